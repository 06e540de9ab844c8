/*
 * Turns a solar eclipse's Besselian fit into path curves, drawn either on a flat world map or over
 * a globe. Both drawings take the start and end of the central line, convert them to longitudes,
 * and step eastward between them, asking for the curve latitudes at each step. The flat view draws
 * a table of start, greatest and end, then the curves, then a cross at the place of greatest
 * eclipse. The globe drawing needs its rotation set before any point is projected. Longitudes are
 * positive west, so eastward steps count down.
 */
#include "eclipse/eclipse_path.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "services/globe.h"
#include "compute/calendar.h"
#include "compute/number_text.h"
#include "ephemeris/delta_t.h"
#include "eclipse/eclipse_engine.h"
#include "eclipse/eclipse_state.h"
#include "platform/core/info.h"
#include "shell/angle_draw.h"
#include "shell/bitmaps.h"
#include "shell/color_scheme.h"
#include "shell/device_utils.h"
#include "shell/display_scale.h"
#include "shell/draw_primitives.h"
#include "shell/fonts.h"

namespace {

int EclipsePathTr(double v) { return EclipseTruncToInt(v); }
void EclipsePathTextAt(const char* text, int x, int y) { DrawTextAt(text, static_cast<int>(std::strlen(text)), x, y); }
// Row 0 is the north pole: with H = 60, latitude 30 gives 60 * 60 / 180 = row 20.
int RowOf(double latitude, int H) { return EclipsePathTr((90.0 - latitude) * H / 180.0); }

}  // namespace

// Adding W before the remainder keeps the column non-negative for longitudes a little above 180,
// and the remainder wraps those below -180. With W = 120, longitude -200 gives 126, then 246 % 120
// = 6, the same column as 160 west.
int FlatPathColumn(double longitude, int W) { return (W + EclipsePathTr((180.0 - longitude) * W / 360.0)) % W; }

// Samples the path every 4 degrees of longitude, in map pixels relative to the map's corner. The
// result is empty when there is no central line or an end has no usable longitude, so callers must
// accept zero points.
std::vector<FlatPathPoint> EclipseFlatPath(const BesselianFit& fit, double deltaT, double greatestLatitude, int W,
                                           int H) {
  std::vector<FlatPathPoint> points;
  double b = 0.0, e = 0.0;
  // W must be positive because FlatPathColumn takes a remainder by it.
  if (W <= 0 || !CentralLineEnds(fit, deltaT, &b, &e)) return points;
  double phi = 0.0, ls = 0.0, le = 0.0, dur = 0.0, width = 0.0;
  // 1/7200 hour is half a second: the ends are evaluated just inside the central phase, not at its
  // very limits.
  if (!CentralLineCircumstances(fit, b + 1.0 / 7200.0, deltaT, &phi, &ls, &dur, &width)) return points;
  if (!CentralLineCircumstances(fit, e - 1.0 / 7200.0, deltaT, &phi, &le, &dur, &width)) return points;
  if (!std::isfinite(ls) || !std::isfinite(le)) return points;
  // An eastward path should have its start at the larger longitude. If not, it crossed the 180
  // degree meridian: from -170 to 100 becomes -170 down to -260.
  if (ls < le) {
    // A far southern path is swept round the whole circle instead, 180 to -180, which makes 91
    // points.
    if (greatestLatitude < -60.0) {
      ls = 180.0;
      le = -180.0;
    } else {
      le -= 360.0;
    }
  }
  int previousX = 0;
  for (int L = EclipsePathTr(ls); L >= EclipsePathTr(le); L -= 4) {
    FlatPathPoint p;
    p.longitude = L;
    p.x = FlatPathColumn(L, W);
    p.southPartial = RowOf(CentralLinePosition(fit, L, 0.0, 0.0, deltaT, -1), H);
    p.southCentral = RowOf(CentralLinePosition(fit, L, 0.0, 1.0, deltaT, -1), H);
    p.northPartial = RowOf(CentralLinePosition(fit, L, 0.0, 0.0, deltaT, 1), H);
    // A step normally moves a pixel or so, and a wrap at the map's edge nearly W: 119 to 0 when W
    // is 120. The limit of 100 stops a line being drawn across the whole map. The first point is
    // never joined, so path[i - 1] is valid wherever this is set.
    p.joined = !points.empty() && std::abs(p.x - previousX) < 100;
    previousX = p.x;
    points.push_back(p);
  }
  return points;
}

void EclipsePathView() {
  const EclipseFormStateRecord& s = EclipseFormState;
  const double sX = DisplayScaleX, sY = DisplayScaleY;
  const int W = s.screenWidth, H = s.screenHeight;
  const bool night = NightLevel() > 0;
  Rect area{0, ScaledY(24), W, H - ScaledY(22) - ScaledY(24)};
  SetBackColor(GetBackColor());
  EraseRect(&area, 0);
  // Night: the scheme's foreground, which shows on the black ground.
  SetDrawTextColor(GetForeColor());
  // The previous colour is kept here and must be put back on both ways out.
  const uint32_t fore = SetForeColor(night ? 0xFFFFFF : 0);
  const EclipseRecord* r = EclipseSelectedRecord();
  const int x0 = (W - ScaledX(240)) / 2;
  const int ym = ScaledY(24) + ScaledY(13);
  const int m = ScaledX(120);
  const int d = GetScreenDensity();
  const int mapW = 120 * d, mapH = 60 * d;
  char text[96], date[32];
  if (r) {
    DateToStr(date, r->day, r->month, r->year, sizeof date);
    std::snprintf(text, sizeof text, "Central Path of %s Sun Eclipse", date);
    DrawChars(text, static_cast<int>(std::strlen(text)), x0 + 1, ScaledY(24));
  }
  DrawBitmap(EclipsePathTr(sX) == 2 ? 6010 : 1221, x0, ym);
  // Without a selection the empty map stays on screen under the message; the font has not been
  // changed yet.
  if (!r) {
    ShowInfo("Please select an eclipse!", "");
    SetForeColor(fore);
    return;
  }
  const double deltaT = DeltaT(r->year, r->month, r->day);
  EclipseCircumstances c = EclipseFormCircumstances;
  EclipseCircumstancesAt(&c, r->year, r->month, r->day, r->hour, r->minute, r->second);
  if (d > 1) FontSet(4);
  double b = 0.0, e = 0.0;
  CentralLineEnds(EclipseFormFit, deltaT, &b, &e);
  const int rowY = ym + m + ScaledY(2);
  const int pitch = ScaledY(13);
  const double tg = r->hour + r->minute / 60.0 + r->second / 3600.0;
  struct Row {
    const char* label;
    double t;
    double at;
    int timeColumn;
  };
  // The time shown is the true end, while the place is computed half a second inside it.
  const Row rows[3] = {{"Start", b, b + 1.0 / 7200.0, ScaledX(36)},
                       {"Greatest", tg, tg, ScaledX(36)},
                       {"End", e, e - 1.0 / 7200.0, ScaledX(35)}};
  for (int k = 0; k < 3; ++k) {
    const int y = rowY + k * pitch;
    EclipsePathTextAt(rows[k].label, x0 + ScaledX(1), y);
    // Minutes carry one decimal made from whole seconds: t = 10.5625 gives 33 minutes and 45
    // seconds, 45 * 10 / 60 = 7, shown as 10h33.7.
    if (k == 1)
      std::snprintf(text, sizeof text, ": %02dh%02d.%d UT", r->hour, r->minute, r->second * 10 / 60);
    else
      std::snprintf(text, sizeof text, ": %02dh%02d.%d UT", EclipsePathTr(rows[k].t), EclipsePathTr(std::fmod(60 * rows[k].t, 60)),
                    EclipsePathTr(std::fmod(3600 * rows[k].t, 60)) * 10 / 60);
    EclipsePathTextAt(text, x0 + rows[k].timeColumn, y);
    double phi = 0.0, lambda = 0.0, dur = 0.0, width = 0.0;
    CentralLineCircumstances(EclipseFormFit, rows[k].at, deltaT, &phi, &lambda, &dur, &width);
    DrawAngleWithHemisphere(lambda, 'W', 'E', x0 + ScaledX(120), y);
    DrawAngleWithHemisphere(phi, 'N', 'S', x0 + ScaledX(182), y);
  }
  const std::vector<FlatPathPoint> path = EclipseFlatPath(EclipseFormFit, deltaT, c.latitude, mapW, mapH);
  for (size_t i = 0; i < path.size(); ++i) {
    const FlatPathPoint& p = path[i];
    // A vertical line closes the outline at the first point, and another does so at the last.
    if (i == 0) DrawLine(x0 + p.x, ym + p.southPartial, x0 + p.x, ym + p.northPartial);
    if (p.joined) {
      const FlatPathPoint& q = path[i - 1];
      DrawLine(x0 + q.x, ym + q.southPartial, x0 + p.x, ym + p.southPartial);
      DrawLine(x0 + q.x, ym + q.southCentral, x0 + p.x, ym + p.southCentral);
      DrawLine(x0 + q.x, ym + q.northPartial, x0 + p.x, ym + p.northPartial);
    }
    if (i + 1 == path.size()) DrawLine(x0 + p.x, ym + p.southPartial, x0 + p.x, ym + p.northPartial);
  }
  SetForeColor(NightFilterColor(0x0000FF, NightLevel()));  // red, dimmed at night as the map is
  const int cx = EclipsePathTr((180.0 - c.longitude) * mapW / 360.0), cy = EclipsePathTr((90.0 - c.latitude) * mapH / 180.0);
  DrawLine(x0 + cx, ym + cy - 5 * d, x0 + cx, ym + cy + 5 * d);
  DrawLine(x0 + cx - 5 * d, ym + cy, x0 + cx + 5 * d, ym + cy);
  SetForeColor(fore);
  // The duration takes a fourth row under the table, so it appears only on taller screens.
  if (H > ScaledY(240)) {
    const double D = c.centralDuration;
    std::snprintf(text, sizeof text, "At Greatest time:Central duration: %dm%ds", EclipsePathTr(D) / 60, EclipsePathTr(D + 0.5) % 60);
    EclipsePathTextAt(text, x0 + ScaledX(1), rowY + 3 * pitch);
  }
  if (d > 1) FontSet(0);
  (void)sY;
}

void DrawEclipsePathMap(const BesselianFit& fit, int centreX, int centreY, int /*flag*/, double globeLongitude,
                        double roll, double globeTilt, double radius, double deltaT) {
  // The textured globe's rotation, so that the curves lie on its Earth.
  SetGlobeRotation(DegToQ11(globeLongitude), DegToQ11(roll), DegToQ11(globeTilt), static_cast<int>(radius), false);
  double b = 0.0, e = 0.0;
  if (!CentralLineEnds(fit, deltaT, &b, &e)) return;
  double phi = 0.0, ls = 0.0, le = 0.0, dur = 0.0, width = 0.0;
  if (!CentralLineCircumstances(fit, b + 1.0 / 7200.0, deltaT, &phi, &ls, &dur, &width)) return;
  if (!CentralLineCircumstances(fit, e - 1.0 / 7200.0, deltaT, &phi, &le, &dur, &width)) return;
  if (ls < le) le -= 360.0;
  // Per curve, the last visible point to draw from, plus the first and last visible points for
  // closing the ends.
  struct Curve {
    bool has = false, hasFirst = false;
    int px = 0, py = 0, fx = 0, fy = 0, lx = 0, ly = 0;
    bool hasLast = false;
  };
  Curve curves[10];
  // Shown only after the early returns, so it is always paired with the hide at the end.
  ShowWaitCursor(1);
  const uint32_t fore = SetForeColor(0xCBCBCB);
  for (int L = EclipsePathTr(ls); L >= EclipsePathTr(le); L -= 6) {
    for (int sideIndex = 0; sideIndex < 2; ++sideIndex) {
      const int side = sideIndex ? 1 : -1;
      for (int k = 0; k < 5; ++k) {
        // Slots 0 to 4 are the southern curves and 5 to 9 the northern, for magnitudes 0, 0.25,
        // 0.5, 0.75 and 1; the last is drawn red.
        Curve& cv = curves[5 * sideIndex + k];
        SetForeColor(NightFilterColor(k == 4 ? 0x0000FF : 0xCBCBCB, NightLevel()));
        const double lat = EclipsePathTr(CentralLinePosition(fit, L, 0.0, k / 4.0, deltaT, side));
        int x = 0, y = 0;
        // A point that cannot be projected is skipped and the previous one kept; the 80 pixel
        // limit then prevents a long chord across the gap.
        if (!SpherePoint(&x, &y, centreX, centreY, static_cast<float>(L), static_cast<float>(lat))) continue;
        if (cv.has && std::abs(x - cv.px) < 80) DrawLine(cv.px, cv.py, x, y);
        if (!cv.hasFirst) cv.hasFirst = true, cv.fx = x, cv.fy = y;
        cv.has = true, cv.px = x, cv.py = y;
        cv.hasLast = true, cv.lx = x, cv.ly = y;
      }
    }
  }
  SetForeColor(0xCBCBCB);
  // Joins neighbouring magnitudes at both ends of the curves. Stopping at k = 3 keeps k + 1 on the
  // same side.
  for (int side = 0; side < 2; ++side)
    for (int k = 0; k < 4; ++k) {
      const Curve& a = curves[5 * side + k];
      const Curve& c = curves[5 * side + k + 1];
      if (a.hasFirst && c.hasFirst && std::abs(a.fx - c.fx) < 80) DrawLine(a.fx, a.fy, c.fx, c.fy);
      if (a.hasLast && c.hasLast && std::abs(a.lx - c.lx) < 80) DrawLine(a.lx, a.ly, c.lx, c.ly);
    }
  SetForeColor(fore);
  HideWaitCursor(0);
}
