#include "assistants/jupiter_moons.h"

#include <cmath>
#include <cstring>

#include "assistants/moon_state.h"
#include "assistants/planet_views.h"
#include "assistants/red_spot.h"
#include "records/preferences.h"
#include "shell/bitmaps.h"
#include "shell/display_scale.h"
#include "shell/draw_primitives.h"
#include "shell/draw_target.h"
#include "shell/fonts.h"

int32_t GalileanVisibility[4];
int32_t GalileanShadowFlags[4];
OffscreenWindow* JupiterPictureStrip = nullptr;
MoonViewSavedBand MoonViewCursorBand;

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kRad = kPi / 180.0;
constexpr double kPolarStretch = 1.071374;  // equatorial / polar radius of Jupiter

constexpr int kBmpJupiterStrip = 1897;  // 29 frames of 47 x 44 at x = 48 n
constexpr int kBmpMoonDot = 4038;       // 3 x 3 satellite dot
constexpr int kBmpShadowDisc = 6006;    // 5 x 5 shadow, white corners transparent
constexpr int kFrameStep = 48;  // frames of 47 x 44
constexpr int kDiscCentreX = 13, kDiscCentreY = 12;  // in an unmirrored frame

const char kNames[4][12] = {"Io", "Europa", "Ganymede", "Callisto"};

double SinD(double deg) { return std::sin(deg * kRad); }
double CosD(double deg) { return std::cos(deg * kRad); }

// A small disc in `color` where the star sprites of the chart will go.
void DrawMoonDisc(int x, int y, uint32_t color) {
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

double GregorianDayToJD(int year, int month, int day) {
  if (month < 3) {
    year -= 1;
    month += 12;
  }
  const double a = std::floor(year / 100.0);
  const double b = 2 - a + std::floor(a / 4);
  return std::floor(365.25 * year) + std::floor(30.6001 * (month + 1)) + day + b + 1720994.5;
}

double ReduceDegrees(double x) {
  if (x > 0) return 360.0 * (x / 360.0 - std::floor(x / 360.0));
  return x + 360.0 * std::ceil(std::fabs(x / 360.0));
}

double ReduceRadians(double x) {
  const double q = (x / 2) / kPi;
  if (x > 0) return 2 * kPi * (q - std::floor(q));
  return x + 2 * kPi * std::ceil(std::fabs(q));
}

void GalileanPositionsAt(double jdUT, GalileanPositions* out) {
  GalileanPositions& g = *out;
  const double d = jdUT - 2451545.0;
  g.d = d;
  const double V = ReduceDegrees(172.74 + 0.00111588 * d);
  const double M = ReduceDegrees(357.529 + 0.9856003 * d);
  const double N = ReduceDegrees(20.02 + 0.0830853 * d + 0.329 * SinD(V));
  const double J = ReduceDegrees(66.115 + 0.9025179 * d - 0.329 * SinD(V));
  const double A = 1.915 * SinD(M) + 0.02 * SinD(2 * M);
  const double B = 5.555 * SinD(N) + 0.168 * SinD(2 * N);
  const double K = J + A - B;
  const double R = 1.00014 - 0.01671 * CosD(M) - 0.00014 * CosD(2 * M);
  const double r = 5.20872 - 0.25208 * CosD(N) - 0.00611 * CosD(2 * N);
  const double delta = std::sqrt(r * r + R * R - 2 * r * R * CosD(K));
  const double psi = std::asin(R / delta * SinD(K)) / kRad;
  const double lambda = ReduceDegrees(34.35 + 0.083091 * d + 0.329 * SinD(V) + B);
  const double DS = 3.12 * SinD(lambda + 42.8);
  const double DE = DS - 2.22 * SinD(psi) * CosD(lambda + 22) - 1.3 * (r - delta) / delta * SinD(lambda - 100.5);
  g.psi = psi;
  g.DE = DE;
  g.DS = DS;

  const double t = d - delta / 173;  // light time
  const double u1 = ReduceDegrees(163.8069 + 203.4058646 * t + psi - B);
  const double u2 = ReduceDegrees(358.414 + 101.2916335 * t + psi - B);
  const double u3 = ReduceDegrees(5.7176 + 50.234518 * t + psi - B);
  const double u4 = ReduceDegrees(224.8092 + 21.48798 * t + psi - B);
  const double G = ReduceDegrees(331.18 + 50.310482 * t);
  const double H = ReduceDegrees(87.45 + 21.569231 * t);
  const double u[4] = {u1 + 0.473 * SinD(2 * (u1 - u2)), u2 + 1.065 * SinD(2 * (u2 - u3)), u3 + 0.165 * SinD(G),
                       u4 + 0.843 * SinD(H)};
  const double rr[4] = {5.9057 - 0.0244 * CosD(2 * (u1 - u2)), 9.3966 - 0.0882 * CosD(2 * (u2 - u3)),
                        14.9883 - 0.0216 * CosD(G), 26.3627 - 0.1939 * CosD(H)};
  const double sinDE = SinD(DE), sinDEDS = SinD(DE - DS), sinPsi = SinD(psi), cosPsi = CosD(psi);
  for (int i = 0; i < 4; ++i) {
    const double ui = u[i] * kRad;
    g.u[i] = ui;
    g.r[i] = rr[i];
    g.X[i] = rr[i] * std::sin(ui);
    g.Y1[i] = -kPolarStretch * rr[i] * std::cos(ui) * sinDE;
    g.Sx[i] = -rr[i] * sinPsi;
    g.Sy[i] = kPolarStretch * rr[i] * cosPsi * sinDEDS;

    g.shadow[i] = 0;
    g.visibility[i] = i + 1;
    if (1.571 < ui && ui < 4.712) g.visibility[i] = -(i + 1);
    if (std::hypot(g.X[i] - g.Sx[i], g.Y1[i] - g.Sy[i]) < 1 && 1.58 < ui && ui < 4.71) g.visibility[i] = 0;
    if (std::hypot(g.X[i], g.Y1[i]) < 1 && 2.79 < ui && ui < 3.49) g.visibility[i] = 0;
    if (std::hypot(g.X[i] + g.Sx[i], g.Y1[i] + g.Sy[i]) < 1 && (ui < 1.04 || ui > 5.23)) g.shadow[i] = i + 1;
  }
}

int JupiterPictureFrame(double t, int flipX) {
  constexpr double kTurn = 9.927943, kHalf = 4.963973, kQuarter = 2.481986;
  if (!std::isfinite(t)) t = 0;
  t = std::fmod(t, kTurn);  // the loops below then run at most once
  while (t < -kHalf) t += kTurn;
  while (t > kHalf) t -= kTurn;
  int frame;
  if (t < -kQuarter)
    frame = static_cast<int>((t + kQuarter) * 3 / kQuarter + 29);
  else if (t > kQuarter)
    frame = static_cast<int>((t - kQuarter) * 3 / kQuarter + 23);
  else
    frame = static_cast<int>((t + kQuarter) * 23 / kHalf);
  if (flipX == -1) frame = 28 - frame;
  if (frame > 28) frame = 28;
  if (frame < 0) frame = 0;
  return frame;
}

int DrawJupiterSprite(int frame, int x, int y, int flipX, int flipY) {
  if (!JupiterPictureStrip) {
    OffscreenWindow* strip = LoadBitmapOffscreen16(kBmpJupiterStrip);
    if (strip && (flipX < 0 || flipY < 0)) {
      OffscreenWindow* mirrored = MirrorOffscreen(strip, flipX < 0 ? 1 : 0, flipY < 0 ? 1 : 0);
      if (mirrored == strip) {  // could not be mirrored: try again next time
        DeleteOffscreen(strip);
        strip = nullptr;
      } else {
        strip = mirrored;
      }
    }
    JupiterPictureStrip = strip;
  }
  if (!JupiterPictureStrip) return 1;
  if (frame < 0) frame = 0;
  if (frame > 28) frame = 28;
  // Only the disc's box is copied: 27 x 25 pixels about the centre, which the
  // mirrored strip holds at the mirrored place (frame n becomes frame 28 - n,
  // one pixel to the right), so that satellites beside the planet stay.
  Rect area{kFrameStep * frame, 0, 2 * kDiscCentreX + 1, 2 * kDiscCentreY + 1};
  if (flipX < 0) area.x += JupiterPictureStrip->width - kFrameStep * 28 - area.width;
  if (flipY < 0) area.y = JupiterPictureStrip->height - area.height;
  CopyOffscreenRect(JupiterPictureStrip, GetDrawTarget(), &area, x, y, 0);
  return 1;
}

void DrawGalileanMoons(int width, int top, int year, int month, int day, int hour, int minute, int flipX,
                       int flipY) {
  const double jd = GregorianDayToJD(year, month, day) + hour / 24.0 + (minute - ObserverSite.GmtOffset) / 1440.0;
  GalileanPositions g;
  GalileanPositionsAt(jd, &g);
  for (int i = 0; i < 4; ++i) {
    GalileanVisibility[i] = g.visibility[i];
    GalileanShadowFlags[i] = g.shadow[i];
  }
  int h0[3], m0[3];
  RedSpotTransitTimes(year, month, day, h0, m0);
  const int frame = JupiterPictureFrame((hour + minute / 60.0) - (h0[0] + m0[0] / 60.0), flipX);

  const int x0 = (width - 160) / 2;
  const int cy = top + static_cast<int>(24 * DisplayScaleY) - static_cast<int>(-13 * DisplayScaleY);
  const bool dense = GetScreenDensity() > 1;

  SetPlanetViewColors();
  const int previousFont = dense ? FontSet(4) : GetCurrentFont();
  const uint32_t background = PlanetViewBackground();
  const uint32_t previousText = SetDrawTextColor(background);
  const uint32_t previousBack = SetBackColor(background);
  const uint32_t previousFore = SetForeColor(background);
  const Rect view{0, top, width, static_cast<int>(86 * DisplayScaleY)};
  FillRectangle(&view, 0);
  SetClip(&view);

  int x = 3;
  for (int i = 0; i < 4; ++i) {
    const int length = static_cast<int>(std::strlen(kNames[i]));
    SetDrawTextColor(PlanetColorTable.moons[i]);
    DrawTextAt(kNames[i], length, x, top + 2);
    x += CharsWidth(kNames[i], length) + 4;
  }

  const auto place = [&](double px, double py, int* sx, int* sy) {
    *sx = static_cast<int>(x0 + (70 + 12 * px * flipX));
    *sy = static_cast<int>(cy - 12 * py * flipY);
  };
  const auto drawMoon = [&](int i) {
    int sx, sy;
    place(g.X[i], g.Y1[i], &sx, &sy);
    // A moon beyond the strip's edge stays on it, at the edge, its letter
    // pointing out: the legend names all four, the strip shows all four.
    const int edge = CharsWidth("<C", 2) + 3;
    if (sx < edge || sx >= width - edge) {
      const bool left = sx < edge;
      char mark[3] = {left ? '<' : kNames[i][0], left ? kNames[i][0] : '>', 0};
      SetDrawTextColor(PlanetColorTable.moons[i]);
      DrawTextAt(mark, 2, left ? 2 : width - 2 - CharsWidth(mark, 2), sy - static_cast<int>(6 * DisplayScaleY));
      return;
    }
    if (dense)
      DrawMoonDisc(sx, sy, PlanetColorTable.moons[i]);
    else
      DrawBitmap(kBmpMoonDot, sx - 1, sy - 1);
    SetDrawTextColor(PlanetColorTable.moons[i]);
    DrawTextAt(kNames[i], 1, sx + 3, sy);
  };

  for (int i = 3; i >= 0; --i)
    if (GalileanVisibility[i] < 0) drawMoon(i);
  DrawJupiterSprite(frame, x0 + 57, cy - 12, flipX, flipY);
  for (int i = 0; i < 4; ++i) {
    if (GalileanVisibility[i] <= 0) continue;
    if (GalileanShadowFlags[i]) {
      int sx, sy;
      place(g.X[i] + g.Sx[i], g.Y1[i] + g.Sy[i], &sx, &sy);
      if (dense) {
        DrawBitmapTransparentUnscaled(kBmpShadowDisc, sx - 1, sy - 1, 0xFFFFFF);
      } else {
        SetForeColor(background);
        DrawPixel(sx, sy);
      }
    }
    drawMoon(i);
  }

  FontSet(previousFont);
  ResetClip();
  SetDrawTextColor(previousText);
  SetBackColor(previousBack);
  SetForeColor(previousFore);
}

void FreeMoonViewBuffers() {
  FreeMoonAssistantBuffers();
  DeleteOffscreen(JupiterPictureStrip);
  JupiterPictureStrip = nullptr;
  if (MoonViewCursorBand.bits) {
    RestoreBits(MoonViewCursorBand.bits, MoonViewCursorBand.x, MoonViewCursorBand.y);
    MoonViewCursorBand = {};
  }
}
