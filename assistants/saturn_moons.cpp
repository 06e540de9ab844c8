/*
 * Works out where Saturn's rings and five satellites appear at an instant and draws them as a
 * satellites view or a ring view. DrawSaturnMoons turns local time into a UT Julian date and has
 * SaturnViewAt fill a SaturnView, from which the offsets or the tilt go into the caller's arrays.
 * The satellites view then draws from those arrays, while the ring view needs just the tilt.
 * Painting order gives the depth: satellites behind the planet, the ring picture, then satellites
 * in front. Font and colours are shared drawing state, so they change after the last early return
 * and are put back at the end.
 */
#include "assistants/saturn_moons.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "assistants/jupiter_moons.h"
#include "ephemeris/civil_time.h"
#include "records/preferences.h"
#include "shell/bitmaps.h"
#include "shell/display_scale.h"
#include "shell/draw_primitives.h"
#include "shell/draw_target.h"
#include "shell/fonts.h"

namespace {
constexpr double kSaturnMoonsPi = 3.14159265358979323846;
constexpr double kSaturnMoonsDeg = 57.29577951308232;
constexpr int kBmpSaturnRings = 6008;  // ten columns of 32 x 15, two rows
constexpr int kSaturnMoonsBmpMoonDot = 4038;

struct Moon {
  const char* label;
  const char* name;
  double L0, W, w, a;
};
// Longitude at 1900.0 (degrees), motion per Julian century as whole turns W
// and remainder w (degrees), orbit radius (Saturn radii).
constexpr Moon kMoons[5] = {
    {"E", "Enceladus", 187.76, 9596160, 124.126763, 4.1},
    {"Te", "Tethys", 355.32, 6964920, 322.62375, 5.08},
    {"D", "Dione", 191.71, 4804200, 114.885173, 6.51},
    {"R", "Rhea", 101.37, 2910600, 80.467853, 9.09},
    {"Ti", "Titan", 271.66, 824400, 225.475797, 21.1},
};

double SaturnMoonsSinD(double x) { return std::sin(x / kSaturnMoonsDeg); }

// Thirteen pixels: a 3 x 3 block with one more pixel beyond the middle of each side, so the disc
// reaches 2 pixels from (x, y).
void SaturnMoonsDrawMoonDisc(int x, int y, uint32_t color) {
  const uint32_t previous = SetForeColor(color);
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) DrawPixel(x + dx, y + dy);
  DrawPixel(x, y - 2);
  DrawPixel(x, y + 2);
  DrawPixel(x - 2, y);
  DrawPixel(x + 2, y);
  SetForeColor(previous);
}
}  // namespace

void SaturnViewAt(double jdUT, int density, int flipX, int flipY, SaturnView* out) {
  SaturnView& v = *out;
  const double jd = jdUT + 0.0007523148148148148;  // 65 s
  // T counts Julian centuries from 1900.0 and F is its fraction, in [0, 1) even before 1900
  // because floor rounds down. A jd of 2460000 gives T = 1.2315 and F = 0.2315.
  const double T = (jd - 2415020) / 36525, F = T - std::floor(T);

  // 36000 degrees are 100 whole turns, so multiplying them by F instead of T drops full circles
  // and keeps the angle small; the remainder still needs the full T.
  const double M = 358.47583 + 36000 * F - 0.95025 * T;
  // Equation of the centre in radians, 2e sin M + 5/4 e^2 sin 2M with e = 0.01675. Saturn's below
  // has the same form with e = 0.05589.
  const double zeta = 0.0335 * SaturnMoonsSinD(M) + 0.000350703125 * SaturnMoonsSinD(2 * M);
  const double Le = ReduceRadians((99.697 + 0.76892 * T + 36000 * F) / kSaturnMoonsDeg + zeta);
  const double eps = (23.452294 - 0.0130125 * T) / kSaturnMoonsDeg;

  const double Ms = 175.46622 + 1080 * F + 141.55147 * T;
  const double zetaS = 0.11178 * SaturnMoonsSinD(Ms) + 0.003904615125 * SaturnMoonsSinD(2 * Ms);
  const double lRaw = (266.564 + 1080 * F + 143.509884 * T) / kSaturnMoonsDeg + zetaS;
  const double nodeS = (112.79 + 0.87 * T) / kSaturnMoonsDeg;
  const double betaH = 0.04345869837465881 * std::sin(lRaw - nodeS);
  const double l = ReduceRadians(lRaw);

  // Law of cosines with the Earth at 1 and Saturn at 9.554747 astronomical units: 92.293 is the
  // sum of the squares and 19.109494 twice the product.
  const double delta = std::sqrt(92.29319023400902 - 19.109494 * std::cos(Le - l));
  // The sine rule gives the shift from the Sun's view to the Earth's. delta stays above 8.5, so
  // the arcsine's argument is small; with Le - l at 90 degrees, delta is 9.607 and the shift about
  // 6 degrees.
  const double lambda = l - std::asin(std::sin(Le - l) / delta);
  const double beta = betaH * 9.554747 / delta;
  const double alpha =
      std::atan2(std::sin(lambda) * std::cos(eps) - std::tan(beta) * std::sin(eps), std::cos(lambda));
  const double dec = std::asin(std::sin(beta) * std::cos(eps) + std::cos(beta) * std::sin(eps) * std::sin(lambda));
  const double lt = delta / 6318825;  // light time, Julian centuries

  const double i = 0.4900884539600077;  // 28.08 degrees
  const double nodeR = (168.12 + 1.4 * T) / kSaturnMoonsDeg;
  const double q = std::cos(i) * std::cos(eps) - std::cos(nodeR) * std::sin(i) * std::sin(eps);
  const double N = std::atan(std::sqrt(1 - q * q) / q);
  // The denominator is negative for this geometry, so the arctangent lands in the opposite
  // quadrant and half a turn corrects it: at T = 1.2 about -48 degrees becomes 132.
  const double alphaN = std::atan(std::sin(nodeR) * std::sin(i) /
                                  (std::cos(nodeR) * std::sin(i) * std::cos(eps) + std::cos(i) * std::sin(eps))) +
                        kSaturnMoonsPi;
  const double phi = std::atan(std::sin(nodeR) * std::sin(eps) /
                               (std::cos(nodeR) * std::cos(i) * std::sin(eps) + std::sin(i) * std::cos(eps)));
  // B has the sign of the Earth's side of the ring plane, while U follows the line of sight from
  // the Earth through Saturn. That is why a theta of 0 lies behind the planet.
  const double B = std::asin(std::sin(alpha - alphaN) * std::cos(dec) * std::sin(N) - std::sin(dec) * std::cos(N));
  const double U = std::atan2(std::sin(alpha - alphaN) * std::cos(dec) * std::cos(N) + std::sin(dec) * std::sin(N),
                              std::cos(alpha - alphaN) * std::cos(dec));
  v.B = B * kSaturnMoonsDeg;
  v.U = U;

  // The satellites are seen where they were when the light left, so both the century count and its
  // fraction go back by the light time.
  const double t2 = T - lt, F2 = F - lt;
  const double k = 3.52685 * density;
  for (int s = 0; s < 5; ++s) {
    // W is a whole number of turns per century, Titan's 824400 being 2290 x 360, so it may be
    // multiplied by the fraction alone; w carries the rest over the full time.
    const double L = (kMoons[s].L0 + kMoons[s].w * t2 + kMoons[s].W * F2) / kSaturnMoonsDeg;
    const double theta = ReduceRadians(L - nodeR + phi) - U;
    v.theta[s] = theta;
    const double X = kMoons[s].a * k * std::sin(theta);
    const double Y = kMoons[s].a * k * std::cos(theta) * std::sin(B);
    const double f = s == 4 ? -0.95 : -1.0;  // Titan drawn at 0.95 of its distance
    // Truncated before the sign is applied, so a flipped view is an exact mirror. Titan at its
    // widest, density 1, comes to 70.7 pixels and is stored as 70 or -70.
    v.ox[s] = static_cast<int32_t>(f * X) * flipX;
    v.oy[s] = static_cast<int32_t>(f * Y) * flipY;
    // cos(theta) > 0 puts the satellite on the far side of the planet: it is
    // then behind, and it moves eastward on the sky.
    const double back = ReduceRadians(theta + kSaturnMoonsPi);
    // Half a turn is added so that the far side becomes one unbroken range around pi: theta 0
    // gives 3.14 and state 5, theta pi gives 0 or nearly a full turn and state 0.
    v.state[s] = 1.571 < back && back < 4.712 ? 5 : 0;
  }
}

// Each limit is the exclusive upper end of its column: 0.4 gives 0, 0.5 gives 1, 3 gives 3, and
// 25.5 or more gives 9. The sign is left to SaturnRingRow.
int SaturnRingColumn(double tiltDeg) {
  static constexpr double kLimits[9] = {0.5, 1.5, 2.5, 4, 6.5, 10.5, 15.5, 20.5, 25.5};
  const double b = std::fabs(tiltDeg);
  int j = 0;
  while (j < 9 && !(b < kLimits[j])) ++j;
  return j;
}

// A tilt of exactly 0 counts as not north and takes row 15 before the flip.
int SaturnRingRow(double tiltDeg, int flipY) {
  int row = tiltDeg > 0 ? 0 : 15;
  if (flipY < 0) row = 15 - row;
  return row;
}

int32_t SaturnTiltOffset(double tiltDeg, int density) {
  const int scale = tiltDeg < 0 ? -3 * density : 3 * density;
  return static_cast<int32_t>(scale / 2 * std::fabs(tiltDeg));
}

// The tenths come from truncating ten times the tilt, so 12.37 gives 123 - 120 = 3 and reads 12.3.
// North and south read alike.
void SaturnTiltText(double tiltDeg, char* out, int size) {
  const double b = std::fabs(tiltDeg);
  const int whole = static_cast<int>(b);
  const int tenths = static_cast<int>(10 * b) - 10 * whole;
  std::snprintf(out, static_cast<size_t>(size), "Tilt %d.%d\xB0", whole, tenths);
}

namespace {

// The box the moons are drawn in and where the planet stands in it.
struct SaturnBox {
  int x, y, w, h;
  int cx, cy;
};

// Draws moon s at its offset (X, Y) from the planet: its label and its disc
// (a sprite or the dot bitmap). A moon beyond the box (Titan, far out, leaves
// a low box above or below at a wide tilt) stays in it at the edge, its label
// and an arrow pointing out, as on Jupiter's strip.
void DrawSaturnMoon(const SaturnBox& b, int s, double X, double Y, uint32_t colour, bool sprite) {
  const int px = b.cx + static_cast<int>(X), py = b.cy + static_cast<int>(Y);
  SetDrawTextColor(colour);
  const int n = static_cast<int>(std::strlen(kMoons[s].label));
  const int lineHeight = CharsHeight();
  const int edge = CharsWidth("<Ti", 3) + 3;
  // Below the legend's line, above the box's bottom.
  const int top = b.y + 2 + lineHeight, bottom = std::max(top, b.y + b.h - lineHeight);
  if (px < b.x + edge || px >= b.x + b.w - edge || py < b.y || py > b.y + b.h - lineHeight) {
    // Room for a two-letter label, the arrow and the terminator; a longer label in kMoons would be
    // cut.
    char mark[4] = {};
    int mx = px, my = py;
    // The sides are tested first, so a moon beyond a corner gets the sideways arrow, with its
    // height clamped into the box.
    if (px < b.x + edge || px >= b.x + b.w - edge) {
      const bool left = px < b.x + edge;
      std::snprintf(mark, sizeof mark, left ? "<%s" : "%s>", kMoons[s].label);
      mx = left ? b.x + 2 : b.x + b.w - 2 - CharsWidth(mark, n + 1);
      my = std::clamp(py - lineHeight / 2, top, bottom);
    } else {
      const bool above = py < b.y;
      std::snprintf(mark, sizeof mark, above ? "%s^" : "%sv", kMoons[s].label);
      // The inner max keeps the upper bound from falling below the lower one in a narrow box,
      // which std::clamp does not allow.
      mx = std::clamp(px - CharsWidth(mark, n + 1) / 2, b.x + 2,
                      std::max(b.x + 2, b.x + b.w - 2 - CharsWidth(mark, n + 1)));
      my = above ? top : bottom;
    }
    DrawTextAt(mark, n + 1, mx, my);
    return;
  }
  DrawTextAt(kMoons[s].label, n, px + 3, py);
  if (sprite)
    SaturnMoonsDrawMoonDisc(px, py, colour);
  else
    DrawBitmap(kSaturnMoonsBmpMoonDot, px, py);
}

// The names along the box's top: Mimas, Tethys and Dione from the left,
// Titan and Rhea at the right, each in its moon's colour.
void DrawSaturnLegend(const SaturnBox& b, const uint32_t colours[5]) {
  int lx = 1;
  // Takes the first three entries of kMoons, each name starting 4 pixels after the end of the one
  // before.
  for (int s = 0; s < 3; ++s) {
    const int n = static_cast<int>(std::strlen(kMoons[s].name));
    SetDrawTextColor(colours ? colours[s] : 0xFFFFFF);
    DrawTextAt(kMoons[s].name, n, lx, b.y + 2);
    lx += CharsWidth(kMoons[s].name, n) + 4;
  }
  const int rhea = b.w - CharsWidth("Rhea", 4) - 4;
  const int titan = rhea - CharsWidth("Titan", 5) - 4;
  SetDrawTextColor(colours ? colours[3] : 0xFFFFFF);
  DrawTextAt("Rhea", 4, rhea, b.y + 2);
  SetDrawTextColor(colours ? colours[4] : 0xFFFFFF);
  DrawTextAt("Titan", 5, titan, b.y + 2);
}

}  // namespace

void DrawSaturnMoons(int year, int month, int day, int hour, int minute, int x, int y, int w, int h, double X[5],
                     double Y[5], int32_t state[5], int mode, const uint32_t colours[5], int flipX, int flipY) {
  const int density = GetScreenDensity();
  const double jd = CivilTimeToJdUt({year, month, day, hour, minute, 0}, ObserverSite.GmtOffset);
  SaturnView v;
  SaturnViewAt(jd, density, flipX, flipY, &v);
  if (X && Y && state) {
    for (int s = 0; s < 5; ++s) {
      if (mode == 0 || mode == 2) {
        X[s] = v.ox[s];
        Y[s] = v.oy[s];
        state[s] = v.state[s];
      } else {
        // All five slots get the same tilt offset, and state is left as the caller had it.
        X[s] = SaturnTiltOffset(v.B, density);
        Y[s] = 0;
      }
    }
  }
  if (mode != 2 && mode != 4) return;
  if (mode == 2 && !(X && Y && state)) return;  // the view draws from the stored offsets

  // At density 1 the font is read without being changed, so the FontSet at the end works for both
  // cases.
  const int previousFont = density > 1 ? FontSet(4) : GetCurrentFont();
  const uint32_t previousText = SetDrawTextColor(0);
  const uint32_t previousBack = SetBackColor(0);
  const uint32_t previousFore = SetForeColor(0);
  const SaturnBox box{x, y, w, h, x + w / 2, y + h / 2};
  const int column = SaturnRingColumn(v.B), row = SaturnRingRow(v.B, flipY);
  const Rect view{x, y, w, h};
  FillRectangle(&view, 0);
  SetClip(&view);
  const auto colour = [&](int s) { return colours ? colours[s] : 0xFFFFFFu; };

  // The moons behind the planet first, the rings over them.
  if (mode == 2)
    for (int s = 0; s < 5; ++s)
      if (state[s] != 0) DrawSaturnMoon(box, s, X[s], Y[s], colour(s), density > 1);

  // If the ring picture cannot be loaded, the satellites or the tilt text are still drawn.
  if (OffscreenWindow* rings = LoadBitmapOffscreen16(kBmpSaturnRings)) {
    rings->transparentColor = 0;
    const Rect cell{32 * column, row, 32, 15};
    // 16 and 7 are half of the 32 x 15 cell, which puts its middle on the planet's centre.
    CopyOffscreenRect(rings, GetDrawTarget(), &cell, box.cx - 16, box.cy - 7, 4);
    DeleteOffscreen(rings);
  }

  if (mode == 4) {
    char text[32];
    SaturnTiltText(v.B, text, sizeof text);
    SetDrawTextColor(colour(0));
    DrawTextAt(text, static_cast<int>(std::strlen(text)), x + 1, y + 2);
  } else {
    DrawSaturnLegend(box, colours);
    // Satellites in front use the pixel disc at every density; those behind use it above density 1
    // and the dot bitmap otherwise.
    for (int s = 0; s < 5; ++s)
      if (state[s] == 0) DrawSaturnMoon(box, s, X[s], Y[s], colour(s), true);
  }

  SetDrawTextColor(previousText);
  SetBackColor(previousBack);
  SetForeColor(previousFore);
  ResetClip();
  FontSet(previousFont);
}
