/*
 * Moves the chart under the pen and draws the moving picture. For chart types 0 and 1 ChartPenDrag
 * gathers the stroke in ChartFrame.dragX and dragY, and DrawShiftedChart redraws stars, lines and
 * objects at their stored pixels plus that offset, without projecting them again. ShiftedCentreSky
 * then works back from the offset to the sky at the middle, which becomes the new view centre. For
 * the other types the stroke changes longitude and latitude and the star field is drawn afresh.
 * Both loops run until the pen lifts and end in a full DrawSkyChart.
 */
#include "chart/chart_pan.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "catalog/constellation_lines.h"
#include "catalog/default_stars.h"
#include "catalog/selection_list.h"
#include "skyview/chart_buffers.h"
#include "skyview/chart_colours.h"
#include "chart/chart_draw.h"
#include "chart/chart_interaction.h"
#include "skyview/chart_labels.h"
#include "skyview/chart_projection.h"
#include "skyview/chart_scope.h"
#include "skyview/chart_state.h"
#include "skyview/chart_symbols.h"
#include "skyview/chart_view.h"
#include "skyview/projection_engine.h"
#include "skyview/star_buffers.h"
#include "skyview/star_field.h"
#include "skyview/star_field_labels.h"
#include "skyview/star_field_view.h"
#include "skyview/star_layers.h"
#include "skyview/zoom_limits.h"
#include "compute/angle_format.h"
#include "compute/fixed_trig.h"
#include "platform/core/info.h"
#include "records/preferences.h"
#include "shell/compat.h"
#include "shell/display_scale.h"
#include "shell/draw_primitives.h"
#include "shell/draw_target.h"
#include "shell/fonts.h"
#include "shell/program_slips.h"

// Indexed by zoom: the pixels of stroke, before display scaling, that move a star field view by
// one field of view. At zoom 0 and a display scale of 2, a stroke of 200 pixels does so.
const std::array<float, 13> PanScaleTable = {100, 100, 110, 110, 130, 140, 150, 155, 160, 160, 160, 160, 170};

namespace {

constexpr double kChartPanRadToDeg = 57.29577951308232;
constexpr double kQ24 = 1.0 / 16777216.0;
constexpr int32_t kTurn = kFixTurn;
constexpr float kTurnF = 105414360.0f;
constexpr double kDegToFix = kFixPerDegree;
constexpr double kHoursToFix = kFixPerHour;

// The pixel width of 360 degrees of azimuth in the Horizon View.
int32_t HorizonWrap() {
  // The scale is pixels per degree times 65536, so 655360 (10 pixels a degree) gives 3600. The
  // sign only tells the direction and is dropped.
  return std::abs(static_cast<int32_t>(static_cast<double>(ChartFrame.pixelScaleX) * kQ24 * 360.0 * 256.0));
}

// Brings a Horizon View x back by one turn at most, so p must lie within a turn of the picture.
// With edges 0 and 240 and a wrap of 3600, -3500 becomes 100.
int32_t Wrapped(int32_t p, bool horizon, int32_t left, int32_t right, int32_t wrap) {
  if (!horizon) return p;
  if (p < left) return p + wrap;
  if (p > right) return p - wrap;
  return p;
}

// (value << 10) in 32 bits, as the shifted redraw forms it, then times 2^24.
int64_t ShiftedQ34(int32_t value) {
  // The shift is done unsigned because a signed one could overflow; offsets from 2097152 pixels up
  // would lose their top bits.
  const int32_t shifted = static_cast<int32_t>(static_cast<uint32_t>(value) << 10);
  return static_cast<int64_t>(shifted) * 16777216;
}

// Draws one default star in either style. The pixel style changes the pen colour and must put the
// line colour back, since the caller goes on drawing figure lines with it.
void DrawStarAt(OffscreenWindow* surface, int zoom, const DefaultStarRecord& s, int x, int y, int density,
                uint32_t line) {
  if (Preferences.StarsAsPixel) {
    SetForeColor(0);
    DrawPixel(x, y);
    SetForeColor(line);
    return;
  }
  // Sixteen steps of Magnitude16 make one sprite class: 40 gives class 2, or 3 on a screen of
  // density 1.
  const int cls = (s.Magnitude16 >> 4) + (density == 1 ? 1 : 0);
  DrawStarSprite(surface, zoom, cls, s.ColourCode, x, y);
}

// Outside the Horizon View points are accepted from 0 rather than from left and top; the clip
// rectangle set by DrawShiftedChart bounds what is drawn.
bool Inside(bool horizon, int x, int y, int left, int top, int right, int bottom) {
  if (horizon) return x >= left && x <= right && y >= top && y <= bottom;
  return x >= 0 && x <= right && y >= 0 && y <= bottom;
}

}  // namespace

// Null when the form has bound no surface function, so callers test the result before drawing.
OffscreenWindow* ChartSurface() { return ChartForm.surface ? ChartForm.surface() : nullptr; }

// Undoes the projection for the pixel (cx, cy) of a shifted picture: pixels to azimuth and
// altitude, those to hour angle and declination, then with the sidereal time to right ascension
// and on to J2000. Angles on the way are radians times 2^24. With a zero scale it returns false
// and leaves the outputs untouched.
bool ShiftedCentreSky(int32_t dragX, int32_t dragY, int32_t cx, int32_t cy, float* raHours, float* decDeg,
                      int32_t* azimuth, int32_t* altitude) {
  int32_t centreX = 0, centreY = 0, psx = 0, psy = 0;
  GetChartFrame(&centreX, &centreY, &psx, &psy);
  if (psx == 0 || psy == 0) return false;
  // The sky now at (cx, cy) stood at (cx - dragX, cy - dragY) before the shift. With the chart
  // centre at cx and a dragX of 30, dx is 30: the point came from 30 pixels left of the middle.
  const int32_t dx = centreX - cx + dragX, dy = centreY - cy + dragY;
  int32_t A = 0, h = 0;
  if (Preferences.ChartType == 1) {
    // 1144 is one degree in radians times 2^24, divided by 256 and rounded; the 256 comes back
    // when the 2^24 below meets the scale's 65536. At 10 pixels a degree a dx of 100 gives
    // 2928640, just over 10 degrees.
    const int32_t ax = static_cast<int32_t>(static_cast<uint32_t>(dx) * 1144u);
    const int32_t ay = static_cast<int32_t>(static_cast<uint32_t>(dy) * 1144u);
    A = static_cast<int32_t>(static_cast<int64_t>(ax) * 16777216 / psx);
    h = static_cast<int32_t>(static_cast<int64_t>(ay) * 16777216 / psy);
  } else {
    const int32_t u = static_cast<int32_t>(ShiftedQ34(dx) / psx);
    const int32_t v = static_cast<int32_t>(ShiftedQ34(dy) / psy);
    int32_t c = 0, s = 0;
    FixSinCos(ChartFrame.turnAngle * kFixDegreeTruncated, &c, &s);
    // Turns the offset by the chart's turn angle, so that q runs along azimuth 0 and p across it.
    const int32_t p = FixedMul24(u, c) + FixedMul24(v, s);
    const int32_t q = FixedMul24(v, c) - FixedMul24(u, s);
    A = FixAtan2(p, q);
    // Inverse of a stereographic projection about the zenith: q / cos A is the distance r from the
    // zenith, and the altitude is 90 degrees less twice the arctangent of r. An r of 0 is the
    // zenith, an r of 1 the horizon.
    h = kFixHalfPi - 2 * FixAtan2(q, FixCos(A));
  }
  // Both angles are folded into 0 to one turn, so an altitude of -10 degrees leaves here as 350;
  // callers that receive it must expect that.
  float fa = static_cast<float>(A), fh = static_cast<float>(h);
  while (fa < 0) fa += kTurnF;
  while (fa > kTurnF) fa -= kTurnF;
  while (fh < 0) fh += kTurnF;
  while (fh > kTurnF) fh -= kTurnF;
  A = static_cast<int32_t>(fa);
  h = static_cast<int32_t>(fh);
  const int32_t phi = static_cast<int32_t>(ObserverSite.Latitude * kDegToFix);
  int32_t cosA = 0, sinA = 0, cosH = 0, sinH = 0, cosP = 0, sinP = 0;
  FixSinCos(A, &cosA, &sinA);
  FixSinCos(h, &cosH, &sinH);
  FixSinCos(phi, &cosP, &sinP);
  // Azimuth counts from north through east. For azimuth 90 and altitude 0 the declination is 0 and
  // the hour angle -90 degrees, a point just rising.
  const int32_t dec = FixAsin(FixedMul24(sinH, sinP) + FixedMul24(FixedMul24(cosH, cosP), cosA));
  const int32_t ha = FixAtan2(-FixedMul24(sinA, cosH), FixedMul24(sinH, cosP) - FixedMul24(FixedMul24(cosA, sinP), cosH));
  float lstHours = 0;
  GetChartLst(&lstHours);
  const int32_t lst = static_cast<int32_t>(lstHours * kHoursToFix);
  // The added turn keeps the difference positive before the unsigned division. Sidereal time 6h
  // and hour angle -6h give 36h, one turn is taken off, and 12h remains.
  int32_t ra = lst - ha + kTurn;
  if (ra > kTurn) {
    const uint32_t turns = static_cast<uint32_t>(ra - (kTurn + 1)) / static_cast<uint32_t>(kTurn) + 1;
    ra -= static_cast<int32_t>(static_cast<uint32_t>(kTurn) * turns);
  }
  // That is the place of date; J2000 out, as ScreenToRaDec gives it.
  double j2000Ra = (ra / 15) * kQ24 * kChartPanRadToDeg, j2000Dec = dec * kQ24 * kChartPanRadToDeg;
  ChartPlaceToJ2000(&j2000Ra, &j2000Dec);
  *raHours = static_cast<float>(j2000Ra);
  *decDeg = static_cast<float>(j2000Dec);
  if (azimuth) *azimuth = A;
  if (altitude) *altitude = h;
  return true;
}

// Draws the whole shifted picture into surface, copies it to the previous draw target and stores
// the new view centre. It relies on the pixel positions left by the last full drawing. Returns the
// shown row of a list object near the middle, or -1 when there is none or nothing could be drawn.
int DrawShiftedChart(OffscreenWindow* surface, int32_t dragX, int32_t dragY, int32_t zoom, uint32_t background,
                     uint32_t line, uint32_t label, uint32_t marker, int32_t left, int32_t top, int32_t right,
                     int32_t bottom) {
  if (!surface) {
    ReportProgramSlip("no chart picture to shift");
    return -1;
  }
  // No drawing yet: nothing to shift, and the inverse steps would divide by 0.
  if (ChartFrame.pixelScaleX == 0 || ChartFrame.pixelScaleY == 0) return -1;
  const SelectionListRecord& l = SelectionList;
  int centred = -1;  // the row of a list object in the centre box
  const int d = ChartDensity();
  const int w = right - left, h = bottom - top;
  // Positions are those of the full drawing, which puts its centre at the
  // middle of the whole picture (the chart's rows start below the top row).
  const int cx = left + w / 2, cy = bottom / 2;
  const bool horizon = Preferences.ChartType == 1;
  const float objectLimit = [&] {
    float star = 0, object = 0;
    GetZoomMagLimits(zoom, &star, &object);
    return object;
  }();
  const int objLimitTenths = static_cast<int>(objectLimit * 10);

  SetBackColor(d > 1 ? 0 : background);
  // Everything goes to the surface first; the former target gets the finished picture at the end
  // and must be restored before returning.
  OffscreenWindow* previous = SetDrawTarget(surface);
  ResetClip();
  SetForeColor(background);
  const Rect all{left, top, w, h};
  FillRectangle(&all, 0);
  SetClip(&all);

  // Horizon circle of the Sky Map.
  if (Preferences.ChartType == 0 && zoom < 7 && d > 1) {
    int32_t zx = 0, zy = 0, nx = 0, ny = 0;
    AltAzToScreen(0, 90, &zx, &zy);
    AltAzToScreen(0, 0, &nx, &ny);
    // Both points are projected without the drag, so the radius does not depend on it and the
    // offset is added only to the circle's centre. Floats keep the squares from overflowing.
    const float ddx = static_cast<float>(zx - nx), ddy = static_cast<float>(zy - ny);
    const int radius = static_cast<int>(std::sqrt(static_cast<double>(ddx * ddx + ddy * ddy)));
    SetForeColor(label);
    DrawCircle(zx + dragX, zy + dragY, radius);
  }

  SetDrawTextColor(ChartColours.red);
  DrawCompassLabels(dragX, dragY);
  SetForeColor(line);
  SetDrawTextColor(label);
  int fontBefore = -1;
  // Only densities other than 1 change the font; fontBefore stays -1 otherwise, and the resets
  // further down are then skipped.
  if (d != 1) fontBefore = FontSet(Preferences.FontSize == 1 ? 4 : 0);

  const int32_t wrap = HorizonWrap();
  // Constellation lines and, without "More Stars", their end stars.
  const int lines = std::min<int>(ConstellationLines.Count, static_cast<int>(ConstellationLines.Entries.size()));
  for (int i = 0; i < lines; ++i) {
    const ConstellationLine& cl = ConstellationLines.Entries[static_cast<size_t>(i)];
    // The line table holds indices into the default stars, so they are checked before use; a line
    // with a flagged end star is left out.
    if (cl.Start < 0 || cl.End < 0 || cl.Start >= kDefaultStarCount || cl.End >= kDefaultStarCount) continue;
    const DefaultStarRecord& a = DefaultStarList[static_cast<size_t>(cl.Start)];
    const DefaultStarRecord& b = DefaultStarList[static_cast<size_t>(cl.End)];
    if (a.Flag != 0 || b.Flag != 0) continue;
    int x1 = a.X + dragX, x2 = b.X + dragX;
    if (horizon) {
      x1 = Wrapped(x1, true, left, right, wrap);
      x2 = Wrapped(x2, true, left, right, wrap);
    } else if ((x1 < 0 || x1 > right) && (x2 < 0 || x2 > right)) {
      continue;
    }
    const int y1 = a.Y + dragY, y2 = b.Y + dragY;
    if (!((y1 >= 0 && y1 <= bottom) || (y2 >= 0 && y2 <= bottom))) continue;
    // The two ends are wrapped separately and can land a turn apart: with a wrap of 3600, ends at
    // -5 and 5 become 3595 and 5. Drawing that would put a streak across the picture, so long
    // Horizon View lines are left out.
    if (Preferences.ConstLines && !(horizon && std::abs(x1 - x2) >= 80 * d)) DrawLine(x1, y1, x2, y2);
    if (!Preferences.MoreStars) {
      DrawStarAt(surface, zoom, b, x2, y2, d, line);
      DrawStarAt(surface, zoom, a, x1, y1, d, line);
    }
  }

  // Every default star.
  if (Preferences.MoreStars && Preferences.StarsShown != 1 && zoom > 0) {
    for (int i = 0; i < kDefaultStarCount; ++i) {
      const DefaultStarRecord& s = DefaultStarList[static_cast<size_t>(i)];
      if (s.Flag != 0) continue;
      const int x = Wrapped(s.X + dragX, horizon, left, right, wrap), y = s.Y + dragY;
      if (!Inside(horizon, x, y, left, top, right, bottom)) continue;
      DrawStarAt(surface, zoom, s, x, y, d, line);
    }
  }

  // Star-file stars as single pixels in the star ink.
  SetForeColor(ChartColours.starInk);
  const int stars = StarBufferCount();
  for (int i = 0; i < stars; ++i) {
    const StarBufferEntry e = GetStarBufferEntry(i);
    const int x = Wrapped(e.x + dragX, horizon, left, right, wrap), y = e.y + dragY;
    if (Inside(horizon, x, y, left, top, right, bottom)) DrawPixel(x, y);
  }

  // Objects of the list.
  if (d > 1) {
    SetForeColor(label);
    // The count is held to the storage, so a stale entryCount cannot run past the vector.
    const int n = std::min<int>(l.entryCount, static_cast<int>(l.entries.size()));
    for (int i = 0; i < n; ++i) {
      const SelectionEntry& e = l.entries[static_cast<size_t>(i)];
      if (e.ScreenMark()) continue;
      const int x = Wrapped(e.ScreenX() + dragX, horizon, left, right, wrap), y = e.ScreenY() + dragY;
      if (x < left || x > right || y < top || y > bottom) continue;
      const int type = e.TypeIndex();
      // Magnitudes are compared in tenths: at a limit of 8.5 an object of 86 is left out, unless
      // it is of type 27 or carries the chart flag.
      if (!(type == 27 || e.Magnitude10() <= objLimitTenths || e.ChartFlag())) continue;
      const int code = e.ListCodeValue();
      // At zoom 0 to 2 only type 27 and list codes 2 and 11 remain.
      if (zoom <= 2 && !(type == 27 || code == 2 || code == 11)) continue;
      if (!SelectionEntryPassesFilter(i)) continue;
      // The first object in list order that has a shown row wins. At density 2 the box runs from
      // cx - 8 to cx + 14 and 14 pixels up and down, edges excluded.
      if (centred == -1 && x > cx - 4 * d && x < cx + 7 * d && y > cy - 7 * d && y < cy + 7 * d)
        centred = FindShownSelectionRow(i);
      // Entries of code 11 get no symbol, and appear by name only while AlignPickMode is on.
      if (code == 11) {
        if (Preferences.AlignPickMode == 0) continue;
      } else {
        DrawObjectSymbol(type, e.RecordIndex(), d, x, y);
      }
      if (Preferences.MoreObjects && Preferences.ObjNames && type != 27 && zoom > 2) {
        const char* name = e.Name();
        // Stops at 15 characters, so a longer name is cut and one without an end mark within them
        // is not overrun.
        const int len = static_cast<int>(strnlen(name, 15));
        if (Preferences.FontSize < 2)
          DrawTextAt(name, len, x + 6, y);
        else
          DrawTextAtCurrentFont(name, len, x + 6, y);
      }
    }
  }

  if (fontBefore >= 0) FontSet(0);
  if (Preferences.Telrad) {
    const uint32_t colour = Preferences.Background == 2 ? label : ChartColours.red;
    DrawTelradCircles(cx, cy, GetZoomSizeFactor(zoom), colour, left, right, top, bottom);
  }
  DrawScopeMarker(marker, cx, cy);

  float ra = 0, dec = 0;
  int32_t A = 0, alt = 0;
  ShiftedCentreSky(dragX, dragY, cx, cy, &ra, &dec, &A, &alt);
  SetBackColor(background);
  SetDrawTextColor(label);
  DrawChartIndicator(bottom, A, alt);
  // The line gives the place of date, as the full drawing's does.
  double placeRa = ra, placeDec = dec;
  // Only the copies are converted for the text; ra and dec stay J2000 for SetChartViewCentre.
  ChartPlaceOfDate(&placeRa, &placeDec);
  char raText[32], decText[32], text[72];
  HmsFixToStr(raText, static_cast<int32_t>(placeRa * kHoursToFix), sizeof raText);
  DmsFixToStr(decText, static_cast<int32_t>(placeDec * kDegToFix), sizeof decText);
  std::snprintf(text, sizeof text, "%s %s", raText, decText);
  const Rect place = ChartInfoBarLayout(bottom).coordinates;
  DrawChars(text, static_cast<int>(std::strlen(text)), place.x, place.y);
  // The full drawing that follows centres where the pan left the view.
  SetChartViewCentre(ra, dec);
  ChartFrame.lastCentred = -3;

  ResetClip();
  SetDrawTarget(previous);
  if (previous && previous != surface) CopyOffscreenRect(surface, previous, &all, left, top, 0);
  if (fontBefore >= 0) FontSet(fontBefore);
  SetBackColor(background);
  return centred;
}

// Once the pen has moved far enough this call keeps control until the pen lifts, reading the pen
// itself and draining its events. ChartPenDown holds the last position handled, so each pass adds
// only the newest movement.
int32_t ChartPenDrag(int32_t x, int32_t y) {
  // Pen coordinates are signed 16-bit values: 65535 means -1, a pen left of or above the form.
  x = static_cast<int16_t>(x);
  y = static_cast<int16_t>(y);
  OffscreenWindow* surface = ChartSurface();
  if (!surface) return 0;
  ChartFrameRecord& f = ChartFrame;
  // Before the first drawing there is nothing to shift (and no scale to
  // divide by).
  if (Preferences.ChartType < 2 && (f.pixelScaleX == 0 || f.pixelScaleY == 0)) return 0;
  if (f.shifted == 0) {
    // Seven pixels along either axis start the drag; until then the stroke can still be a tap.
    if (std::abs(ChartPenDown.x - x) <= 6 && std::abs(ChartPenDown.y - y) <= 6) return 0;
    f.shifted = 1;
  }
  ChartPenDown.flag = 0;
  SelectionListRecord& l = SelectionList;
  const int mode = Preferences.ChartType;
  uint16_t px = static_cast<uint16_t>(x), py = static_cast<uint16_t>(y);
  uint8_t down = 0;
  if (mode >= 2) {
    const int zoom = f.zoom;
    const float fov = GetZoomFovDeg(zoom);
    const int z = std::clamp(zoom, 0, 12);
    // Degrees of view per pixel, signed by the chart's orientation. The horizontal step is later
    // divided by the cosine of 0.8 times the latitude: at a pole that is cos 72, about 0.31, so
    // steps grow to some 3.2 times and never divide by zero.
    float stepX = fov / static_cast<float>(static_cast<int>(PanScaleTable[static_cast<size_t>(z)] * DisplayScaleX)) *
                  static_cast<float>(f.signX);
    const float stepY = fov / static_cast<float>(static_cast<int>(PanScaleTable[static_cast<size_t>(z)] * DisplayScaleY)) *
                        static_cast<float>(f.signY);
    const ChartRect& r = f.chartRect;
    FixAngle ra = 0, dec = 0;
    // The drag starts from the sky at the middle of the chart rectangle, taken through a direction
    // vector whose longitude counts from the y axis.
    ScreenToSky(r.x + r.w / 2, r.y + r.h / 2, &ra, &dec);
    int32_t vx = 0, vy = 0, vz = 0;
    RaDecToVector(ra, dec, &vx, &vy, &vz);
    float longitude = static_cast<float>(std::atan2(vx * kQ24, vy * kQ24) * kChartPanRadToDeg);
    // Rounding can push the fixed-point z just past 1, where asin has no value, hence the clamp.
    float latitude = static_cast<float>(std::asin(std::clamp(vz * kQ24, -1.0, 1.0)) * kChartPanRadToDeg);
    SetChartViewCentre(longitude, latitude);
    // Wider steps towards the poles, fixed for the whole drag.
    stepX = static_cast<float>(stepX / std::fabs(std::cos(0.8 * latitude / kChartPanRadToDeg)));
    const Rect rect{r.x, r.y, r.w, r.h};
    do {
      GetPenState(&px, &py, &down);
      FlushPenEvents();
      const int nx = static_cast<int16_t>(px), ny = static_cast<int16_t>(py);
      longitude += static_cast<float>(nx - ChartPenDown.x) * stepX;
      latitude += static_cast<float>(ny - ChartPenDown.y) * stepY;
      if (longitude >= 360) longitude -= 360;
      if (longitude < 0) longitude += 360;
      if (latitude > 90) latitude = 90;
      if (latitude < -90) latitude = -90;
      // Chart type 3 does not go below latitude 0; the key pan keeps the same floor.
      if (mode == 3 && latitude < 0) latitude = 0;
      // The view moves; the chosen object and its row stay.
      SetChartViewCentre(longitude, latitude);
      DrawStarField(l.entries.empty() ? nullptr : l.entries.data(), l.entryCount, rect, surface, zoom, longitude,
                    latitude, 0, nullptr, ChosenObjectMark());
      ChartPenDown.x = nx;
      ChartPenDown.y = ny;
    } while (down);
    FlushPenEvents();
    if (ScopeTracking) FreeChartBuffers();
    DrawSkyChart();
    return 1;
  }
  f.dragX = f.dragY = 0;
  ResetClip();
  // The pen state is read before the test at the end, so the position where the pen lifted is
  // still drawn.
  do {
    GetPenState(&px, &py, &down);
    FlushPenEvents();
    const int nx = static_cast<int16_t>(px), ny = static_cast<int16_t>(py);
    f.dragX += nx - ChartPenDown.x;
    f.dragY += ny - ChartPenDown.y;
    ChartPenDown.x = nx;
    ChartPenDown.y = ny;
    const ChartColourTable& c = ChartColours;
    DrawShiftedChart(surface, f.dragX, f.dragY, f.zoom, c.background, c.line, c.labels, c.red, f.left, f.top, f.right,
                     f.bottom);
  } while (down);
  // Must be cleared before DrawSkyChart, because the full drawing leaves out the figure lines
  // while shifted is set.
  f.shifted = 0;
  if (ScopeTracking) FreeChartBuffers();
  DrawSkyChart();
  return 1;
}
