/*
 * Turns a finished orbit model into lines, icons and labels with integer arithmetic. DrawOrbitView
 * builds one view matrix from the three angles, combines it with the matrix of each body it draws,
 * draws the ellipse or parabola, and places icon and name from the position turned by the view
 * alone. Matrices are Q24, so Turn returns a vector in the scale it came in, and the callers shift
 * out the fraction bits that remain.
 */
#include "skyevents/orbit_view3d.h"

#include <cstdio>
#include <cstring>

#include "services/planet_labels.h"
#include "skyview/chart_colours.h"
#include "compute/fixed_trig.h"
#include "shell/bitmaps.h"
#include "shell/color_scheme.h"
#include "shell/display_scale.h"
#include "shell/draw_primitives.h"
#include "shell/draw_target.h"
#include "shell/fonts.h"

namespace {
constexpr int32_t kViewPerDegree = kFixDegreeTruncated;

uint32_t Rgb(int r, int g, int b) {
  const RgbEntry e{0, uint8_t(r), uint8_t(g), uint8_t(b)};
  return RgbToColor(&e);
}

// R * v with 64-bit sums; the callers' vectors are small.
void Turn(const int32_t R[9], const int64_t v[3], int64_t out[3]) {
  for (int r = 0; r < 3; ++r) out[r] = (R[3 * r] * v[0] + R[3 * r + 1] * v[1] + R[3 * r + 2] * v[2]) >> 24;
}
}  // namespace

void DrawOrbitEllipse(const int32_t R[9], int x0, int y0, int a, int b, int, int, int, int, uint32_t colourA,
                      uint32_t colourB) {
  // Bodies without axes, such as the Sun, carry 0 here; the return also protects the two divisions
  // that follow.
  if (a == 0 || b == 0) return;
  // Both integer quotients are 1 only for equal axes: 40 and 39 give 1 and 0. A circle takes 15
  // chords per half, other ellipses 45; both steps divide 180, so the walk ends exactly on 90.
  const int step = (a / b == 1 && b / a == 1) ? 12 : 4;
  // Point (a sin, b cos), turned: 270 and 90 degrees are the ends of the major axis. Twelve
  // fraction bits survive the turn and are dropped last.
  auto point = [&](int deg, int64_t out[3]) {
    int32_t c, s;
    FixSinCos(deg * kViewPerDegree, &c, &s);
    const int64_t v[3] = {((int64_t(a) << 12) * s) >> 24, ((int64_t(b) << 12) * c) >> 24, 0};
    Turn(R, v, out);
    for (int i = 0; i < 3; ++i) out[i] >>= 12;
  };
  int64_t p270[3], p90[3];
  point(270, p270);
  point(90, p90);
  // The sum of the two ends mirrors a point p to s - p. Rounding down can make the ends -11 and
  // 10; with s = -1 the mirror of -11 is 10, so the halves meet.
  const int64_t sx = p90[0] + p270[0], sy = p90[1] + p270[1];
  SetForeColor(colourB);
  int64_t first[3], prev[3], cur[3];
  point(270, first);
  std::memcpy(prev, first, sizeof prev);
  for (int th = 270 - step; th >= 90; th -= step) {
    point(th, cur);
    DrawLine(int(x0 + prev[0]), int(y0 + prev[1]), int(x0 + cur[0]), int(y0 + cur[1]));
    DrawLine(int(x0 + sx - prev[0]), int(y0 + sy - prev[1]), int(x0 + sx - cur[0]), int(y0 + sy - cur[1]));
    std::memcpy(prev, cur, sizeof prev);
  }
  // Closing lines between the two halves.
  SetForeColor(prev[1] < 0 ? colourA : colourB);
  DrawLine(int(x0 + sx - first[0]), int(y0 + sy - first[1]), int(x0 + prev[0] + sx / 2),
           int(y0 + prev[1] + sy / 2));
  SetForeColor(prev[1] <= 0 ? colourB : colourA);
  DrawLine(int(x0 + first[0]), int(y0 + first[1]), int(x0 + sx - prev[0]), int(y0 + sy - prev[1]));
}

// Plots x = q(1 - t^2), y = 2qt, where t is the tangent of half the true anomaly; stopping at 80
// keeps t finite and covers 160 degrees on either side of perihelion. q has 12 fraction bits of a
// pixel and the division by 16 leaves 8: for 1 AU at zoom 5, q is 131072, x starts at 8192, and
// the shift by 8 gives 32 px.
void DrawOrbitParabola(const int32_t R[9], int x0, int y0, int q, int, int, int, int, uint32_t,
                       uint32_t colourB) {
  SetForeColor(colourB);
  int64_t prev[2][3] = {};
  for (int u = 0; u <= 80; u += 4) {
    const int64_t t = FixTan(u * kViewPerDegree);
    const int64_t t2 = (t * t) >> 24;
    const int64_t x = (int64_t(q) * (16777216 - t2) >> 24) / 16;
    const int64_t y = (2 * int64_t(q) * t >> 24) / 16;
    for (int branch = 0; branch < 2; ++branch) {
      const int64_t v[3] = {x, branch ? -y : y, 0};
      int64_t p[3];
      Turn(R, v, p);
      for (int i = 0; i < 3; ++i) p[i] >>= 8;
      if (u > 0)
        DrawLine(int(x0 + prev[branch][0]), int(y0 + prev[branch][1]), int(x0 + p[0]), int(y0 + p[1]));
      std::memcpy(prev[branch], p, sizeof p);
    }
  }
}

void DrawOrbitAxes(const int32_t M[9], int x0, int y0, int, int, int, int, int, uint32_t, uint32_t colourB) {
  SetForeColor(colourB);
  SetDrawTextColor(colourB);
  static const char* const kLetters[3] = {"x", "y", "z"};
  for (int k = 0; k < 3; ++k) {
    int dx, dy;
    OrbitAxisEnd(M, k, &dx, &dy);
    DrawLine(x0, y0, x0 + dx, y0 + dy);
    if (k == 2) {
      dx += dx < 0 ? -4 : 4;
      dy += dy < 0 ? -4 : 4;
    }
    DrawTextAt(kLetters[k], 1, x0 + dx, y0 + dy);
  }
}

void DrawOrbitView(OffscreenWindow* surface, const Rect* rect, const OrbitBody* bodies, int count, int angle1,
                   int angle2, int angle3, int zoom) {
  const int cx = (rect->x + rect->width) / 2;
  const int cy = (rect->y + rect->height) / 2;
  OffscreenWindow* previous = GetDrawTarget();
  if (surface) SetDrawTarget(surface);
  const bool night = NightLevel() != 0;
  const uint32_t background = night ? RgbToColor(&StarFieldColours[kSfBackground]) : Rgb(0, 0, 70);
  SetForeColor(background);
  SetBackColor(background);
  FillRectangle(rect, 0);
  // Orbits: the half behind the Sun darker than the half in front, the
  // comet's in red; at night every line is a shade of the night red.
  const int red = GetNightRedLevel();
  const uint32_t c1 = night ? Rgb(red, 0, 0) : Rgb(200, 200, 200);
  const uint32_t c2 = night ? Rgb(red / 2, 0, 0) : Rgb(0, 0, 153);
  const uint32_t c3 = night ? Rgb(red, 0, 0) : Rgb(0, 0, 203);
  const uint32_t c4 = night ? Rgb(red * 3 / 5, 0, 0) : Rgb(153, 0, 0);
  const uint32_t c5 = night ? Rgb(red * 4 / 5, 0, 0) : Rgb(204, 0, 0);
  int32_t M[9];
  FixRotationMatrix(M, angle1 * kViewPerDegree, angle2 * kViewPerDegree, angle3 * kViewPerDegree);
  DrawOrbitAxes(M, 2 * ScaledX(10), 2 * ScaledX(35), 0, 1, angle1, angle2, angle3, c1, c1);
  // Brings model lengths to the zoom: 0.5 AU of focal distance is 2048, and at zoom 5 the shift by
  // 7 gives 16 px, or 0.5 * 2^5. On q it leaves the 12 fraction bits DrawOrbitParabola expects.
  const int shift = 12 - zoom;
  for (int k = 0; k < count; ++k) {
    const OrbitBody& b = bodies[k];
    if (!OrbitBodyDrawn(b, k)) continue;
    int32_t R[9];
    FixMatMul(M, b.matrix, R);
    const bool comet = k == kOrbitCometBody;
    // The Sun is a focus and perihelion lies on +x, so the centre is e * a towards -x before the
    // turn. Kind 2 gets no curve, just icon and label.
    if (b.kind == 0) {
      const int64_t f[3] = {-int64_t(b.focal), 0, 0};
      int64_t v[3];
      Turn(R, f, v);
      DrawOrbitEllipse(R, int(cx + (v[0] >> shift)), int(cy + (v[1] >> shift)), b.semiMajor, b.semiMinor, 1,
                       angle1, angle2, angle3, comet ? c4 : c2, comet ? c5 : c3);
    } else if (b.kind == 1) {
      DrawOrbitParabola(R, cx, cy, b.q >> shift, 1, angle1, angle2, angle3, c4, c5);
    }
    // Already in ecliptic axes, so the body's own matrix must not be applied again.
    const int64_t pos[3] = {b.pos[0], b.pos[1], b.pos[2]};
    int64_t p[3];
    Turn(M, pos, p);
    const int64_t X = cx + (p[0] >> 12), Y = cy + (p[1] >> 12);
    SetBackColor(background);
    SetDrawTextColor(c1);
    // Outside the signed 16-bit range icon and label are skipped; the comet's distances are still
    // written.
    const bool onScreen = X > -32768 && X < 32768 && Y > -32768 && Y < 32768;
    if (onScreen) DrawIconStrip(comet ? 11 : k, 0, int(X), int(Y));
    if (comet) {
      char text[48];
      const int y = rect->y + rect->height - ScaledY(13);
      std::snprintf(text, sizeof text, "Earth (AU): %.3f", double(b.earthDistance));
      DrawTextAt(text, int(std::strlen(text)), ScaledX(5), y);
      std::snprintf(text, sizeof text, "Sun (AU): %.3f", double(b.sunDistance));
      DrawTextAt(text, int(std::strlen(text)), ScaledX(120), y);
    }
    if (onScreen) DrawPlanetLabel(b.name, int(X), int(Y), cx);
  }
  if (surface) {
    CopyOffscreenRect(surface, previous, rect, rect->x, rect->y, 0);
    SetDrawTarget(previous);
  }
  SetForeColor(Rgb(255, 0, 0));
  SetBackColor(0);
}
