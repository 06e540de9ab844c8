/*
 * Projects unit direction vectors onto the screen in a stereographic view and draws the
 * satellite's track there. DrawSatelliteStarField stores the view in the one `last` record through
 * SetView; SatelliteSkyPoint, SatelliteScreenToView and IdentifySatelliteSkyPoint then work from
 * that record, so a draw has to come before them. Directions are 8.24 fixed point with x east, y
 * north and z up. DrawSatelliteHorizonIndicator stands apart and uses no view.
 */
#include "skyevents/satellite_sky_standin.h"

#include <cmath>
#include <cstring>

#include "chart/star_field.h"
#include "shell/color_scheme.h"
#include "shell/display_scale.h"
#include "shell/draw_primitives.h"
#include "shell/fonts.h"

namespace {

constexpr double kRad = 0.017453292519943295;

// c points to the view centre, e to its right and u upward from it: unit vectors at right angles,
// so a dot product with each gives one component of a direction.
struct View {
  double e[3], u[3], c[3];
  double scale = 1;  // pixels per unit of the stereographic plane
  int cx = 0, cy = 0;
  Rect rect{};
} last;

// Azimuth counts from north through east: azimuth 0 and altitude 0 give c = (0, 1, 0), e = (1, 0,
// 0) and u = (0, 0, 1).
void SetView(const Rect& rect, int zoom, double az, double alt) {
  const double A = az * kRad, a = alt * kRad;
  last.c[0] = std::cos(a) * std::sin(A);
  last.c[1] = std::cos(a) * std::cos(A);
  last.c[2] = std::sin(a);
  last.e[0] = std::cos(A);
  last.e[1] = -std::sin(A);
  last.e[2] = 0;
  last.u[0] = -std::sin(a) * std::sin(A);
  last.u[1] = -std::sin(a) * std::cos(A);
  last.u[2] = std::cos(a);
  const double fov = GetZoomFovDeg(zoom) * kRad;
  // A point at angle t from the centre lies 2 tan(t/2) out on the plane, so the width spans 4
  // tan(fov/4) units: for 90 degrees about 1.657, or 145 pixels per unit at a width of 240.
  last.scale = rect.width / (4.0 * std::tan(fov / 4.0));
  last.cx = rect.x + rect.width / 2;
  last.cy = rect.y + rect.height / 2;
  last.rect = rect;
}

bool Inside(int x, int y) {
  return x >= last.rect.x && x < last.rect.x + last.rect.width && y >= last.rect.y &&
         y < last.rect.y + last.rect.height;
}

}  // namespace

bool SatelliteSkyPoint(const SelectionEntry& entry, int* x, int* y) {
  const double q = 1.0 / 16777216.0;
  const double v[3] = {entry.Direction(0) * q, entry.Direction(1) * q, entry.Direction(2) * q};
  const double d = v[0] * last.c[0] + v[1] * last.c[1] + v[2] * last.c[2];
  // Directions over 120 degrees from the centre are refused and leave x and y unset, which keeps 1
  // + d at 0.5 or more in the divisions below.
  if (d < -0.5) return false;
  const double X = 2 * (v[0] * last.e[0] + v[1] * last.e[1] + v[2] * last.e[2]) / (1 + d);
  const double Y = 2 * (v[0] * last.u[0] + v[1] * last.u[1] + v[2] * last.u[2]) / (1 + d);
  *x = last.cx + static_cast<int>(X * last.scale);
  *y = last.cy - static_cast<int>(Y * last.scale);
  return true;
}

void SatelliteScreenToView(int x, int y, float* azimuthDeg, float* altitudeDeg) {
  // Inverse stereographic projection of the plane point.
  const double X = (x - last.cx) / last.scale, Y = -(y - last.cy) / last.scale;
  const double r2 = X * X + Y * Y;
  // The centre (r2 = 0) gives d = 1; r2 = 4 gives d = 0, a direction 90 degrees away.
  const double d = (4 - r2) / (4 + r2);  // component along the centre
  const double f = (1 + d) / 2;          // plane to sphere
  double v[3];
  for (int i = 0; i < 3; ++i) v[i] = d * last.c[i] + f * (X * last.e[i] + Y * last.u[i]);
  double az = std::atan2(v[0], v[1]) / kRad;
  if (az < 0) az += 360;
  *azimuthDeg = static_cast<float>(az);
  *altitudeDeg = static_cast<float>(std::asin(std::fmax(-1.0, std::fmin(1.0, v[2]))) / kRad);
}

int DrawSatelliteStarField(SelectionEntry* entries, int count, const Rect& rect, OffscreenWindow* /*window*/,
                           int zoom, float azimuthDeg, float altitudeDeg, int detail) {
  SetView(rect, zoom, azimuthDeg, altitudeDeg);
  EraseRect(&rect, 0);
  SetClip(&rect);
  SetForeColor(GetForeColor());
  // The horizon: points of altitude 0 every 5 degrees of azimuth.
  int px = 0, py = 0;
  bool have = false;
  for (int a = 0; a <= 360; a += 5) {
    SelectionEntry h{};
    h.SetDirection(0, static_cast<int32_t>(std::sin(a * kRad) * 16777216.0));
    h.SetDirection(1, static_cast<int32_t>(std::cos(a * kRad) * 16777216.0));
    h.SetDirection(2, 0);
    int x = 0, y = 0;
    const bool ok = SatelliteSkyPoint(h, &x, &y);
    if (ok && have) DrawLine(px, py, x, y);
    // A segment needs both its ends projected; after a refused point the line starts afresh.
    have = ok;
    px = x;
    py = y;
  }
  // Cleared so that the track does not join the horizon's last point.
  have = false;
  for (int i = 0; i < count; ++i) {
    int x = 0, y = 0;
    const bool ok = SatelliteSkyPoint(entries[i], &x, &y);
    if (!ok) {
      have = false;
      continue;
    }
    // `have` stays false here, so the track line begins at entry 1 and leaves the Moon out.
    if (i == 0) {
      DrawCircle(x, y, ScaledX(5));
      DrawTextAt("Moon", 4, x + ScaledX(7), y - ScaledY(6));
      continue;
    }
    if (have) DrawLine(px, py, x, y);
    FillCircle(x - ScaledX(2), y - ScaledY(2), ScaledX(4), 0);
    if (detail && (i == 1 || i == count - 1)) {
      const char* name = entries[i].Name();
      DrawTextAt(name, static_cast<int>(strnlen(name, 14)), x + ScaledX(4), y);
    }
    have = true;
    px = x;
    py = y;
  }
  ResetClip();
  return -1;
}

int IdentifySatelliteSkyPoint(SelectionEntry* entries, int count, const Rect& rect, int x, int y) {
  const int reach = ScaledX(12);
  // The + 1 lets a point exactly `reach` away count; of equal distances the earlier entry wins.
  int best = -1, bestD = reach * reach + 1;
  for (int i = 0; i < count; ++i) {
    int ex = 0, ey = 0;
    if (!SatelliteSkyPoint(entries[i], &ex, &ey) || !Inside(ex, ey)) continue;
    const int d = (ex - x) * (ex - x) + (ey - y) * (ey - y);
    if (d < bestD) {
      bestD = d;
      best = i;
    }
  }
  if (best < 0 || x < rect.x || y < rect.y) return 0;
  int ex = 0, ey = 0;
  SatelliteSkyPoint(entries[best], &ex, &ey);
  const char* name = entries[best].Name();
  DrawTextAt(name, static_cast<int>(strnlen(name, 14)), ex + ScaledX(4), ey - ScaledY(12));
  return 1;
}

void DrawSatelliteHorizonIndicator(int x, int y, FixAngle azimuth, FixAngle altitude) {
  const int r = ScaledX(14);
  const double az = azimuth / 16777216.0, alt = altitude / 16777216.0;
  const int cx = x + r, cy = y + r;
  DrawCircle(cx, cy, r);
  DrawLine(cx, cy, cx + static_cast<int>(r * std::sin(az)), cy - static_cast<int>(r * std::cos(az)));
  DrawTextAt("N", 1, cx - ScaledX(3), y - ScaledY(12));
  // The altitude as a bar beside the dial: the middle is the horizon.
  const int bx = x + 2 * r + ScaledX(6);
  DrawLine(bx, y, bx, y + 2 * r);
  DrawLine(bx - ScaledX(3), cy, bx + ScaledX(3), cy);
  // The altitude is in radians: a quarter turn, 1.5708, moves the mark by the whole radius r,
  // upward for positive values because screen y grows downward.
  const int ay = cy - static_cast<int>(r * alt / 1.5707963267948966);
  FillCircle(bx - ScaledX(2), ay - ScaledY(2), ScaledX(4), 0);
}
