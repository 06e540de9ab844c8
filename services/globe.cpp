/*
 * Draws a sphere in 11-bit fixed point (2048 is 1.0) in two ways: as a picture wrapped round it
 * from two half maps, and as a line diagram of parallels and meridians. Both drawings first store
 * a rotation and a signed scale in GlobeState, then turn longitude and latitude into a unit vector
 * and take its products with the stored axes. The results are a depth, where a positive value
 * means the far side, and two screen offsets. Projecting a point or picking a feature reads the
 * same state, so it follows whichever globe set the rotation last.
 */
#include "services/globe.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "compute/fixed_trig.h"
#include "platform/core/info.h"
#include "records/preferences.h"
#include "shell/bitmaps.h"
#include "shell/color_scheme.h"
#include "shell/display_scale.h"
#include "shell/draw_primitives.h"
#include "shell/draw_target.h"
#include "shell/fonts.h"

GlobeStateRecord GlobeState{};

namespace {

constexpr char kAllocMessage[] = "Not enough memory to draw the globe.";
// Larger globes would not fit the 16-bit screen rows and scales.
constexpr int kMaxRadius = 8191;

int16_t Cut16(int32_t v) { return static_cast<int16_t>(v); }

int16_t Dot(int16_t a1, int16_t a2, int16_t a3, int16_t p1, int16_t p2, int16_t p3) {
  return Cut16(MulQ11(a1, p1) + MulQ11(a2, p2) + MulQ11(a3, p3));
}

// Whole degrees as the graticule and the pick take them: trunc(deg) x 36.
int16_t WholeDegreesQ11(double degrees) {
  if (!std::isfinite(degrees)) return 0;
  // A degree is 2048 x pi / 180, about 35.74 units, so the factor 36 runs slightly wide: 180
  // degrees give 6480 where pi is 6434.
  return Cut16(static_cast<int32_t>(std::fmod(degrees, 360.0)) * 36);
}

bool NightOn() { return Preferences.NightMode != 0; }

uint32_t NightRed() { return plat::Rgb(GetNightRedLevel(), 0, 0); }

}  // namespace

// The product is formed in 32 bits and only the shifted result is cut to 16, so 0.5 x 0.5 is 1024
// * 1024 >> 11 = 512, or 0.25. The shift rounds downwards, so a tiny negative product becomes -1,
// not 0.
int16_t MulQ11(int32_t a, int32_t b) { return Cut16((a * b) >> 11); }

int16_t DegToQ11(double degrees) {
  // NaN and infinity become angle 0, because converting them to an integer is undefined. The fmod
  // below keeps the sign and bounds the value before its own cast.
  if (!std::isfinite(degrees)) return 0;
  degrees = std::fmod(degrees, 360.0);
  return Cut16(static_cast<int32_t>(degrees * kFixPerDegree) >> 13);
}

// Fills three axes: D for depth, X for right and Y for the vertical. With all angles 0 they are
// about (0, -1, 0), (1, 0, 0) and (0, 0, 1), so longitude 0, latitude 0 gets depth -1 and offsets
// 0: the middle of the near side. The radius must fit 16 bits, since it becomes the scale.
void SetGlobeRotation(int16_t centralLongitude, int16_t positionAngle, int16_t tilt, int radius, bool graticule) {
  int16_t ca, sa, cg, sg;
  FixSinCos16(centralLongitude, &ca, &sa);
  FixSinCos16(tilt, &cg, &sg);
  // The rotation by the central longitude and the tilt alone: the three-angle
  // rotation with its middle angle 0 (cos 1, sin 0), products kept in Q11.
  int16_t cb, sb;
  FixSinCos16(0, &cb, &sb);
  GlobeStateRecord& g = GlobeState;
  const int16_t casb = MulQ11(ca, sb), sasb = MulQ11(sa, sb);
  g.D1 = Cut16(MulQ11(sa, cg) + MulQ11(sg, casb));
  g.D2 = Cut16(MulQ11(sasb, sg) - MulQ11(cg, ca));
  g.D3 = MulQ11(cb, sg);
  int16_t X[3] = {MulQ11(cb, ca), MulQ11(cb, sa), Cut16(-sb)};
  int16_t Y[3] = {Cut16(MulQ11(cg, casb) - MulQ11(sa, sg)), Cut16(MulQ11(sasb, cg) + MulQ11(sg, ca)),
                  MulQ11(cb, cg)};
  // Then the position angle turns the picture in the screen plane, so the
  // pole leans towards the left for P between 0 and 180 in both drawings. The
  // diagram's screen y runs up where the textured globe's runs down.
  if (positionAngle != 0) {
    int16_t cp, sp;
    FixSinCos16(positionAngle, &cp, &sp);
    if (graticule) sp = Cut16(-sp);
    for (int i = 0; i < 3; ++i) {
      // Both old values are saved first, because the new Y needs the X from before the turn.
      const int16_t x = X[i], y = Y[i];
      X[i] = Cut16(MulQ11(cp, x) + MulQ11(sp, y));
      Y[i] = Cut16(MulQ11(cp, y) - MulQ11(sp, x));
    }
  }
  g.X1 = X[0];
  g.X2 = X[1];
  g.X3 = X[2];
  g.Y1 = Y[0];
  g.Y2 = Y[1];
  g.Y3 = Y[2];
  g.xScale = g.yScale = Cut16(radius);
  // Mirroring changes only the signs of the scales, so depth, and with it which side is visible,
  // stays the same. Whoever converts offsets to pixels must use these signed scales and not the
  // bare radius.
  switch (g.flipMode) {
    case 1: g.yScale = Cut16(-g.yScale); break;
    case 2:
      g.xScale = Cut16(-g.xScale);
      g.yScale = Cut16(-g.yScale);
      break;
    case 3: g.xScale = Cut16(-g.xScale); break;
    default: break;
  }
}

// Needs an earlier SetGlobeRotation. The sine of phi enters negated, so with no rotation a
// positive phi yields a negative v. The outputs are Q11 fractions of the radius, not pixels.
void GlobeProject(int16_t lambda, int16_t phi, int16_t* depth, int16_t* u, int16_t* v) {
  int16_t cl, sl, cp, sp;
  FixSinCos16(lambda, &cl, &sl);
  FixSinCos16(phi, &cp, &sp);
  const int16_t p1 = MulQ11(sl, cp), p2 = MulQ11(cl, cp), p3 = Cut16(-sp);
  const GlobeStateRecord& g = GlobeState;
  *depth = Dot(g.D1, g.D2, g.D3, p1, p2, p3);
  *u = Dot(g.X1, g.X2, g.X3, p1, p2, p3);
  *v = Dot(g.Y1, g.Y2, g.Y3, p1, p2, p3);
}

namespace {

// Sine and cosine for every column of both halves together, computed once so that the inner loop
// needs no trigonometry per texel.
struct Columns {
  std::vector<int16_t> cosines, sines;
};

// Maps the texels of one half onto the work surface; `first` is the index of
// the half's first column in the longitude tables.
void MapHalf(const OffscreenWindow* texture, OffscreenWindow* work, const Columns& columns, int first, float step,
             int keyColor, int r) {
  // Works from texel to pixel: each visible texel is written to the one pixel it falls on, and a
  // later texel overwrites an earlier one. Pixels that none reaches keep the disc colour drawn
  // beforehand.
  const int w = texture->width, h = texture->height;
  const GlobeStateRecord g = GlobeState;
  const int size = 2 * r;
  for (int i = 0; i < h; ++i) {
    // Rows count from the bottom of the bottom-up picture: -pi/2 + i pi/h.
    const auto phi = static_cast<int16_t>(static_cast<int>(-h * step / 2 + i * step));
    int16_t cphi, sphi;
    FixSinCos16(phi, &cphi, &sphi);
    const int16_t p3 = Cut16(-sphi);
    // The latitude part of each axis product is constant along a row, so it is taken out of the
    // column loop.
    const int32_t d3 = MulQ11(g.D3, p3), x3 = MulQ11(g.X3, p3), y3 = MulQ11(g.Y3, p3);
    const auto* row = reinterpret_cast<const uint16_t*>(texture->pixels + static_cast<ptrdiff_t>(i) * texture->rowBytes);
    for (int j = 0; j < w; ++j) {
      const uint16_t texel = row[j];
      // A negative key switches keying off; otherwise texels equal to it are left out and the disc
      // shows through.
      if (keyColor >= 0 && keyColor == texel) continue;
      const int16_t p1 = MulQ11(columns.sines[static_cast<size_t>(first + j)], cphi);
      const int16_t p2 = MulQ11(columns.cosines[static_cast<size_t>(first + j)], cphi);
      const int16_t depth = Cut16(MulQ11(g.D1, p1) + MulQ11(g.D2, p2) + d3);
      if (depth > 0) continue;  // far side
      const int16_t u = Cut16(MulQ11(g.X1, p1) + MulQ11(g.X2, p2) + x3);
      const int16_t v = Cut16(MulQ11(g.Y1, p1) + MulQ11(g.Y2, p2) + y3);
      const int x = r + ((u * g.xScale) >> 11);
      const int y = r - ((v * g.yScale) >> 11);  // rows from the bottom
      // A texel on the limb can reach 2r: it stays off the surface.
      if (x < 0 || x >= size || y < 0 || y >= size) continue;
      reinterpret_cast<uint16_t*>(work->pixels + static_cast<ptrdiff_t>(y) * work->rowBytes)[x] = texel;
    }
  }
}

}  // namespace

// Takes the two halves from textureId and the id after it, and returns 1 only once the finished
// globe is copied to the display. Everything is composed off screen, so a failure on the way
// leaves no half-drawn globe, although GlobeState may already hold the new radius and rotation.
int DrawMapOnSphere(int textureId, int, int centreX, int centreY, int sizeFlag, float centralLongitude,
                    float positionAngle, float tilt, float radius, int keyColor, uint32_t diskColor) {
  OffscreenWindow* texture = LoadBitmapOffscreen(textureId, 16);
  if (!texture || !texture->pixels) {
    DeleteOffscreen(texture);
    ShowInfo(kAllocMessage, "");
    return 0;
  }
  const int w = texture->width, h = texture->height;
  const float step = static_cast<float>(12867.963509103796 / (2.0 * h));  // pi/h, Q11
  int r = sizeFlag ? 8 * h / 32 - 4 : 7 * h / 32 - 4;
  // Without a key the radius follows the map height: 1024 rows give 252 or 220 pixels. With one
  // the caller's radius counts, and the range test comes before the cast because an out-of-range
  // float has no defined integer value. Results below 1 end the call without a message.
  if (keyColor >= 0) r = std::isfinite(radius) && std::fabs(radius) < 1e6f ? static_cast<int>(radius) : 0;
  if (r < 1) {
    DeleteOffscreen(texture);
    return 0;
  }
  OffscreenWindow* work = r <= kMaxRadius ? CreateOffscreenDIB(2 * r, 2 * r, 16, 0) : nullptr;
  if (!work || !work->pixels || !work->dc) {
    DeleteOffscreen(work);
    DeleteOffscreen(texture);
    ShowInfo(kAllocMessage, "");
    return 0;
  }
  GlobeState.radius = Cut16(r);
  work->bitmap->Fill(0);
  // The disc shows where no texel lands; its black outline and the corners
  // stay transparent. At night it is filtered as the map's texels are.
  work->dc->SetPen({plat::Pen::Solid, 1, plat::kBlack});
  work->dc->SetBrush({plat::Brush::Solid, NightFilterColor(diskColor, NightLevel())});
  work->dc->RoundRect(plat::Rect::FromSize(0, 0, 2 * r, 2 * r), 2 * r, 2 * r);

  SetGlobeRotation(DegToQ11(centralLongitude), DegToQ11(positionAngle), DegToQ11(tilt), r, false);

  Columns columns;
  columns.cosines.resize(static_cast<size_t>(2 * w));
  columns.sines.resize(static_cast<size_t>(2 * w));
  for (int k = 0; k < 2 * w; ++k) {
    // The 2w columns span -6434 to just under 6434, that is -pi to pi. Column w gives exactly 0,
    // so the first half covers the negative longitudes and the second begins at the central one.
    const auto lambda = static_cast<int16_t>(k * 12868 / (2 * w) - 6434);
    FixSinCos16(lambda, &columns.cosines[static_cast<size_t>(k)], &columns.sines[static_cast<size_t>(k)]);
  }
  MapHalf(texture, work, columns, 0, step, keyColor, r);
  DeleteOffscreen(texture);

  texture = LoadBitmapOffscreen(textureId + 1, 16);
  // The second half must match the first in size, as the column tables, the row step and the
  // radius were derived from the first.
  if (!texture || !texture->pixels || texture->width != w || texture->height != h) {
    DeleteOffscreen(texture);
    DeleteOffscreen(work);
    ShowInfo(kAllocMessage, "");
    return 0;
  }
  MapHalf(texture, work, columns, w, step, keyColor, r);
  DeleteOffscreen(texture);

  work->transparentColor = 0;
  const Rect all{0, 0, 2 * r, 2 * r};
  CopyOffscreenRect(work, GetDisplayTarget(), &all, centreX - r, centreY - r, 4);
  DeleteOffscreen(work);
  return 1;
}

// Returns 0 for a point on the far side and leaves *x and *y untouched; either pointer may be
// null. With a scale of 200, an offset u of 1024 lands 100 pixels right of the centre.
int SpherePoint(int* x, int* y, int centreX, int centreY, float longitude, float latitude) {
  int16_t depth, u, v;
  GlobeProject(DegToQ11(-static_cast<double>(longitude)), DegToQ11(latitude), &depth, &u, &v);
  if (depth > 0) return 0;
  if (x) *x = centreX + ((u * GlobeState.xScale) >> 11);
  if (y) *y = centreY + ((v * GlobeState.yScale) >> 11);
  return 1;
}

// Uses the rotation of the last drawn globe, so the centre passed in must be the one it was drawn
// at. The first matching record wins, not the nearest one. The caller's record is also the read
// buffer, so after a return of 0 it may hold a feature that did not match.
int PickGlobeFeature(MarsFeature* out, int centreX, int centreY, int penX, int penY) {
  const int32_t n = MarsFeatureTotal();
  if (n <= 0 || !out) return 0;
  const int reachX = ScaledX(15), reachY = ScaledY(15);
  for (int32_t i = 0; i < n; ++i) {
    if (!ReadMarsFeature(i, out)) continue;
    if (out->Type != kMarsPlanitia && out->Type != kMarsPlanum && out->Type != kMarsTerra) continue;
    int16_t depth, u, v;
    GlobeProject(WholeDegreesQ11(out->Longitude), WholeDegreesQ11(out->Latitude), &depth, &u, &v);
    if (depth > 0) continue;
    const int x = centreX + ((u * GlobeState.xScale) >> 11);
    const int y = centreY + ((v * GlobeState.yScale) >> 11);
    if (std::abs(x - penX) >= reachX || std::abs(y - penY) >= reachY) continue;
    const int font = GetScreenDensity() > 1 ? FontSet(5) : GetCurrentFont();
    {
      DrawColoursScope colours(plat::kWhite, 0);
      // The length is bounded by the field size, so a name that fills its field without a
      // terminator is still read correctly.
      DrawTextAtCurrentFont(out->Name, static_cast<int>(strnlen(out->Name, sizeof out->Name)), x, y);
    }
    FontSet(font);
    return 1;
  }
  return 0;
}

namespace {

// One visible point after another is joined by a line; points outside the
// rectangle break the line, so that nothing is drawn outside it.
struct Tracer {
  int cx, cy;
  Rect box;
  bool have = false;
  int lastX = 0, lastY = 0;

  bool Inside(int x, int y) const { return x >= box.x && y >= box.y && x < box.x + box.width && y < box.y + box.height; }
  // Returns true when the point ends a drawn segment.
  bool Add(int16_t p1, int16_t p2, int16_t p3) {
    const GlobeStateRecord& g = GlobeState;
    const int16_t depth = Dot(g.D1, g.D2, g.D3, p1, p2, p3);
    // The margin of 35 is about one degree past the limb, so points on the edge that rounding puts
    // slightly behind it still join the curve.
    if (depth > 35) {
      have = false;
      return false;
    }
    const int x = cx + ((Dot(g.X1, g.X2, g.X3, p1, p2, p3) * g.xScale) >> 11);
    const int y = cy - ((Dot(g.Y1, g.Y2, g.Y3, p1, p2, p3) * g.yScale) >> 11);
    bool drawn = false;
    if (have && Inside(x, y) && Inside(lastX, lastY)) {
      DrawLine(lastX, lastY, x, y);
      drawn = true;
    }
    // A point outside the box is remembered too; the Inside tests on both ends keep its segments
    // from being drawn.
    have = true;
    lastX = x;
    lastY = y;
    return drawn;
  }
};

// Writes at the tracer's last point, so it must follow the Add that reached it. Labels right of or
// below the centre are moved back towards it.
void Label(const Tracer& t, int value, const char* hemisphere) {
  char text[16];
  const int n = std::snprintf(text, sizeof text, "%d\xB0%s", std::abs(value), hemisphere);
  int x = t.lastX, y = t.lastY;
  if (x > t.cx) x -= ScaledX(18);
  if (y > t.cy) y -= static_cast<int>(14 * DisplayScaleX);
  DrawTextAtCurrentFont(text, n, x, y);
}

}  // namespace

void DrawPlanetOrientation(int x, int y, int w, int h, float rotation, float P, float De, float size, int style,
                           float diskScale) {
  const bool night = NightOn();
  const uint32_t background = style == 1 && !night ? plat::kWhite : plat::kBlack;
  const uint32_t text = night ? NightRed() : style == 1 ? plat::kBlack : plat::Rgb(240, 200, 0);
  const uint32_t lines = night ? NightRed() : style == 1 ? plat::kBlack : plat::kWhite;
  const uint32_t oldText = SetDrawTextColor(text);
  const uint32_t oldBack = SetBackColor(background);
  const uint32_t oldFore = SetForeColor(background);

  const Rect box{x, y, w, h};
  SetClip(&box);
  FillRectangle(&box, h > ScaledX(120) ? w / 2 - ScaledX(2) : 0);
  SetForeColor(lines);

  if (size > 0) {
    char line[64];
    int n = std::snprintf(line, sizeof line, "Angle of North Pole (\xB0): %.1f", static_cast<double>(P));
    DrawTextAtCurrentFont(line, n, x + 1, y + 1);
    n = std::snprintf(line, sizeof line, "Diameter (arcsec): %.1f", static_cast<double>(size) * 60.0);
    DrawTextAtCurrentFont(line, n, x + 1, y + ScaledY(10) + 1);
    const char* pole = De > 5 ? "North Pole visible." : De < -5 ? "South Pole visible." : nullptr;
    if (pole) DrawTextAtCurrentFont(pole, static_cast<int>(std::strlen(pole)), x + 1, y + 2 * ScaledY(10) + 1);
  }

  // A positive size is in arc minutes: 0.75 prints as 45.0 arcsec and at disk scale 1 gives 68
  // pixels. A negative size is the radius itself, capped to fit the 16-bit scale, and prints no
  // text. Zero or NaN gives radius 0.
  int r = 0;
  if (size > 0)
    r = std::isfinite(size) && size < 1000.0f && std::isfinite(diskScale) && diskScale > 0 && diskScale < 100
            ? static_cast<int>(size * diskScale * 90 + 0.5)
            : 0;
  else if (size < 0 && std::isfinite(size))
    r = static_cast<int>(std::fmin(-size, 16000.0f));
  const int cx = x + w / 2, cy = y + h / 2;
  DrawCircle(cx, cy, r);
  // The diagram's tilt enters with its sign reversed: its z axis points north.
  SetGlobeRotation(DegToQ11(rotation), DegToQ11(P), DegToQ11(-static_cast<double>(De)), r, true);

  Tracer t{cx, cy, box};
  for (int phi : {-75, -45, -15, 15, 45, 75}) {
    int16_t cphi, sphi;
    FixSinCos16(Cut16(phi * 36), &cphi, &sphi);
    // Starting afresh keeps the end of one parallel from being joined to the start of the next.
    t.have = false;
    for (int lambda = -180; lambda <= 180; lambda += 15) {
      int16_t cl, sl;
      FixSinCos16(Cut16(lambda * 36), &cl, &sl);
      const bool ends = t.Add(MulQ11(sl, cphi), MulQ11(cl, cphi), Cut16(-sphi));
      if (style != 1 || !ends) continue;
      // Negative phi is the northern side here, because the tracer subtracts v from the centre
      // row. The point at -180 only starts the curve and ends no segment, so the 180 degree
      // meridian is labelled once, at +180.
      if ((phi == 45 || phi == -45) && (lambda == 0 || lambda == 180)) Label(t, phi, phi < 0 ? "N" : "S");
      if (phi == -15 && lambda % 30 == 0) Label(t, lambda, lambda < 0 ? "W" : "E");
    }
  }
  for (int lambda0 : {-90, -60, -30, 0, 30, 60}) {
    int16_t cl, sl;
    FixSinCos16(Cut16(lambda0 * 36), &cl, &sl);
    t.have = false;
    // Running s through a full circle makes the cosine negative beyond 90 degrees, which carries
    // the curve onto the opposite meridian: lambda0 30 with s 120 lies on -150. Six circles
    // therefore draw twelve meridians.
    for (int s = -180; s <= 180; s += 15) {
      int16_t ct, st;
      FixSinCos16(Cut16(s * 36), &ct, &st);
      t.Add(MulQ11(sl, ct), MulQ11(cl, ct), Cut16(-st));
    }
  }
  ResetClip();
  SetForeColor(oldFore);
  SetBackColor(oldBack);
  SetDrawTextColor(oldText);
}
