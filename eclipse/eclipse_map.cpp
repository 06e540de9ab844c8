/*
 * Draws eclipses on a world map whose columns and rows are linear in longitude, positive west, and
 * latitude. For a solar eclipse EclipseMapView has the shadow's track computed into
 * EclipseTrackState, projects its points to the screen and draws outlines, curves and time labels;
 * for a lunar one it draws the Moon's horizon at the contacts. The finished full view is kept as
 * saved bits, which EclipseMapTapBox copies back before drawing the box of a tapped place. A track
 * is computed only while the stored count is 0, so the count has to be cleared before another
 * eclipse's track can appear.
 */
#include "eclipse/eclipse_map.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <vector>

#include "compute/altaz.h"
#include "compute/angles.h"
#include "compute/calendar.h"
#include "compute/sidereal.h"
#include "ephemeris/delta_t.h"
#include "eclipse/eclipse_engine.h"
#include "eclipse/eclipse_state.h"
#include "ephemeris/body_position.h"
#include "ephemeris/quick_sunmoon.h"
#include "platform/color.h"
#include "platform/core/info.h"
#include "platform/surface.h"
#include "records/preferences.h"
#include "resources/ids.h"
#include "shell/angle_draw.h"
#include "shell/bitmaps.h"
#include "shell/color_scheme.h"
#include "shell/compat.h"
#include "shell/device_utils.h"
#include "shell/display_scale.h"
#include "shell/draw_primitives.h"
#include "shell/draw_target.h"
#include "shell/fonts.h"

EclipseTrack EclipseTrackState;
EclipseMapTap EclipseMapLastTap;

namespace {

// A colour of the map's drawing as the night filter leaves it: at night
// only red may reach the screen.
uint32_t NightColour(uint32_t colour) {
  const int level = NightLevel();
  return level > 0 ? NightFilterColor(colour, level) : colour;
}

constexpr double kEclipseMapDeg = std::numbers::pi / 180.0;
constexpr int kBmpWest = 6015, kBmpEast = 6016;
// Five fractions, each taken on both sides of the central line, give the ten entries of curveRows;
// the loops that fill and draw them have 5 and 10 written out, so all must change together.
constexpr double kCurveQ[5] = {0.0, 0.25, 0.5, 0.75, 0.99};

// The screen bits of the last full map, owned by this pointer and deleted through
// EclipseMapFreeSaved; null until a full view has been drawn.
OffscreenWindow* savedView = nullptr;
Rect savedRect{0, 0, 0, 0};

uint32_t Rgb(int r, int g, int b) { return static_cast<uint32_t>(r | (g << 8) | (b << 16)); }

// Labels over the map: the text alone, no background.
void EclipseMapText(const char* text, int x, int y) { DrawTextAtCurrentFont(text, static_cast<int>(std::strlen(text)), x, y); }

// An ellipse of semi-axes a (along `angle`, degrees from the x axis towards
// the y axis) and b (across it), as line segments.
void DrawTiltedEllipse(int cx, int cy, int a, int b, int angle) {
  const double c = std::cos(angle * kEclipseMapDeg), s = std::sin(angle * kEclipseMapDeg);
  int px = 0, py = 0;
  // Chords of 10 degrees: step 0 only sets the starting point, and step 36 returns to it and
  // closes the outline.
  for (int k = 0; k <= 36; ++k) {
    const double t = k * 10.0 * kEclipseMapDeg;
    const double u = a * std::cos(t), v = b * std::sin(t);
    const int x = cx + static_cast<int>(std::lround(u * c - v * s));
    const int y = cy + static_cast<int>(std::lround(u * s + v * c));
    if (k > 0) DrawLine(px, py, x, y);
    px = x, py = y;
  }
}

// The label's text of a time in hours: to the nearest minute.
void TimeLabel(double hours, char* out, size_t size) {
  // The remainder keeps the sign of a negative time, so 1440 is added and the remainder taken
  // again: -0.25 h is -15 minutes and reads 23:45. Rounding comes first, so 23.995 h becomes 1440
  // and reads 00:00.
  const long minutes = ((std::lround(hours * 60.0) % 1440) + 1440) % 1440;
  std::snprintf(out, size, "%02ld:%02ld", minutes / 60, minutes % 60);
}

// The outline of the shadow.
void DrawTrackOutline(const EclipseTrackPoint& p, int x, int y) {
  const int A = static_cast<int>(10.0 * p.semiMajorAxis / 125.0);
  const int B = static_cast<int>(10.0 * p.shadowRadius / 125.0);
  DrawTiltedEllipse(x, y, B, A, p.majorAxisDirection);
}

// A point's leader and time, on the side away from the track's last point
// (above when the track goes down the map). A label whose text would overlap
// one already drawn (kept in *drawn) is left out with its leader; false then.
bool DrawTrackLabel(const EclipseTrackPoint& p, const char* label, int x, int y, int previousY,
                    std::vector<EclipseTrackLabel>* drawn) {
  const int A = static_cast<int>(10.0 * p.semiMajorAxis / 125.0);
  const int B = static_cast<int>(10.0 * p.shadowRadius / 125.0);
  // Rows grow downwards, so a point lower than the previous one gets its label above. With B = 8
  // the text starts 2 x 13 = 26 rows above or below the point; equal rows count as below.
  const int side = y > previousY ? -1 : 1;
  const int length = static_cast<int>(std::strlen(label));
  const Rect box{x + A + 5, y + 2 * side * (B + 5), CharsWidth(label, length), CharsHeight()};
  if (drawn)
    for (const EclipseTrackLabel& l : *drawn) {
      const Rect& o = l.box;
      if (box.x < o.x + o.width && o.x < box.x + box.width && box.y < o.y + o.height && o.y < box.y + box.height)
        return false;
    }
  DrawLine(x, y, x + A + 5, y + static_cast<int>(20.0 * side * p.shadowRadius / 125.0) + 5 * side);
  EclipseMapText(label, box.x, box.y);
  if (drawn) {
    EclipseTrackLabel l;
    std::snprintf(l.text, sizeof l.text, "%s", label);
    l.box = box;
    drawn->push_back(l);
  }
  return true;
}

// A west half that starts left of the view has the east half on its right; otherwise the east half
// goes to its left, so the map can be scrolled past the 180-degree meridian.
void DrawHalves(int mapX, int mapY) {
  DrawBitmapTransparentUnscaled(kBmpWest, mapX, mapY, 0);
  const int east = mapX < 0 ? mapX + kEclipseMapHeight : mapX - kEclipseMapHeight;
  DrawBitmapTransparentUnscaled(kBmpEast, east, mapY, 0);
}

// Wrap and clamp the map offset as the drawing does.
void ReduceOffset(int* mapX, int* mapY, int viewHeight) {
  if (*mapY > 0) *mapY = 0;
  if (*mapY < viewHeight - kEclipseMapHeight) *mapY = viewHeight - kEclipseMapHeight;
  // The remainder keeps the sign of the offset, and the branches bring it within one half width of
  // 0. On a map of 360 by 180, say, 200 becomes 20 - 180 = -160, which is 200 less one full turn.
  const int r = *mapX % kEclipseMapWidth;
  int w;
  if (std::abs(r) < kEclipseMapHeight)
    w = r;
  else
    w = r >= 0 ? (r % kEclipseMapHeight) - kEclipseMapHeight : (r % kEclipseMapHeight) + kEclipseMapHeight;
  *mapX = w;
}

void ShowProgress(int hour, int minute) {
  char text[48];
  std::snprintf(text, sizeof text, "%02d:%02d UT position computed      ", hour, minute);
  ShowWaitCursor(1);
  DrawTextAt(text, static_cast<int>(std::strlen(text)), 0, ScaledY(13) + ScaledY(60));
}

}  // namespace

// Points whose minute is not a multiple of 10 get no label and leave `out` untouched. The text
// comes from utHours, not from the hour and minute that choose the mark.
bool EclipseTrackLabelText(const EclipseTrackPoint& p, char* out, size_t size) {
  if (p.minute % 10 != 0) return false;
  TimeLabel(p.utHours, out, size);
  return true;
}

// Returns indices into the track, earliest first. ComputeEclipseTrack stores a backward run and
// then a forward one, both beginning with the start: 12:00, 11:55, 11:50, 12:00, 12:05 gives 2, 1,
// 0, 4, the second 12:00 being dropped.
std::vector<int> EclipseTrackTimeOrder(const EclipseTrack& track) {
  std::vector<int> order;
  for (int i = 0; i < track.count; ++i) order.push_back(i);
  // Minutes of each step from the first (the start), across midnight too.
  auto key = [&](int i) {
    const EclipseTrackPoint& p = track.points[i];
    // With a start at 23:00, a point at 01:00 gives 60 - 1380 = -1320, which the next test lifts
    // to 120.
    double m = p.hour * 60.0 + p.minute - (track.points[0].hour * 60.0 + track.points[0].minute);
    if (m < -720) m += 1440;
    if (m > 720) m -= 1440;
    return m;
  };
  // The stable sort leaves the first stored of two equal times in front, and that is the one the
  // next line keeps; it removes only neighbours, so the sort must come first.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return key(a) < key(b); });
  order.erase(std::unique(order.begin(), order.end(), [&](int a, int b) { return key(a) == key(b); }), order.end());
  return order;
}

// Does nothing when points exist already, so n counts only on the first call after a release.
// ComputeEclipseTrack relies on room for kEclipseTrackCapacity points.
void AllocEclipseTrack(int n) {
  if (EclipseTrackState.points) return;
  EclipseTrackState.points = new EclipseTrackPoint[n]();
  EclipseTrackState.count = 0;
}

void FreeEclipseTrack() {
  delete[] EclipseTrackState.points;
  EclipseTrackState.points = nullptr;
  EclipseTrackState.count = 0;
}

// Longitude 180 west falls on column 0, Greenwich on the middle and 180 east on kEclipseMapWidth,
// one past the last column.
int EclipseMapColumn(double longitude) { return static_cast<int>((180.0 - longitude) * kEclipseMapWidth / 360.0); }
int EclipseMapRow(double latitude) { return static_cast<int>((90.0 - latitude) * kEclipseMapHeight / 180.0); }

// Walks from the whole hour in 5-minute steps, first back and then forward, until the engine
// reports no circumstances or the array is full. Points are appended to those already counted, and
// `c` is left as the last call of the engine made it.
void ComputeEclipseTrack(EclipseTrack* track, EclipseCircumstances* c, const BesselianFit& fit, const EclipseRecord& r,
                         int hour, double deltaT, void (*progress)(int, int)) {
  if (!track->points) return;
  for (const int step : {-5, 5}) {
    int year = r.year, month = r.month, day = r.day, h = hour, minute = 0;
    for (int steps = 0; steps < kEclipseTrackCapacity && track->count < kEclipseTrackCapacity; ++steps) {
      if (!EclipseCircumstancesAt(c, year, month, day, h, minute, 0)) break;
      if (progress) progress(h, minute);
      EclipseTrackPoint& p = track->points[track->count];
      p = EclipseTrackPoint{};
      p.latitude = c->latitude;
      p.longitude = c->longitude;
      p.utHours = c->utHours;
      p.semiMajorAxis = c->semiMajorAxis;
      p.shadowRadius = c->shadowRadius;
      p.majorAxisDirection = c->majorAxisDirection;
      p.trackDirection = c->trackDirection;
      p.hour = h;
      p.minute = minute;
      for (int q = 0; q < 5; ++q)
        for (int side = 0; side < 2; ++side) {
          // Even entries take side -1 and odd ones +1, so q = 2 fills rows 4 and 5. Only the row
          // is kept, since the curve's point shares the track point's longitude and so its column.
          const double phi = CentralLinePosition(fit, p.longitude, p.latitude, kCurveQ[q], deltaT, side ? 1 : -1);
          p.curveRows[2 * q + side] = EclipseMapRow(phi);
        }
      ++track->count;
      AddMinutes(&year, &month, &day, &h, &minute, step);
    }
  }
}

// On the horizon tan(latitude) = -cos(hour angle) / tan(dec). The column's longitude is 180 -
// 360i/w west, which makes the hour angle a - 180; phi is the latitude with its sign reversed, so
// the row grows southwards. With i = 0, gha 0, dec 20 and h = 180, phi is -70 and the row 180 -
// 160 = 20, latitude 70 north.
int LunarHorizonRow(int i, int w, int h, double decDeg, double ghaDeg) {
  const double a = i * 360.0 / w + ghaDeg;
  const double s = std::sin(decDeg * kEclipseMapDeg);
  double phi;
  if (s == 0.0) {
    // The horizon is the pair of meridians 90 degrees from the sub-lunar
    // point: the column lies wholly on one side (rows h or 0).
    phi = std::cos(a * kEclipseMapDeg) > 0.0 ? -90.0 : 90.0;
    if (std::fabs(std::cos(a * kEclipseMapDeg)) < 1e-12) phi = 0.0;
  } else {
    const double k = -std::cos(decDeg * kEclipseMapDeg) / s;
    phi = std::atan(k * std::cos(a * kEclipseMapDeg)) / kEclipseMapDeg;
  }
  return static_cast<int>(h + (phi - 90.0) * h / 180.0);
}

void MoonGreenwichPlace(int year, int month, int day, int hour, int minute, int second, double* gha, double* dec) {
  double ra = 0.0;
  // The time given is UT, so the site's GMT offset goes into the minute for the Moon's position,
  // while the sidereal time is asked for with offset 0.
  QuickMoonPosition(&ra, dec, year, month, day, hour, minute + ObserverSite.GmtOffset, second);
  const double theta = LocalSiderealTime(year, month, day, hour, minute, second, 0.0, 0);
  // The Greenwich hour angle is sidereal time less right ascension, 15 degrees to the hour: 2 h
  // less 20 h gives -270, brought to 90 below.
  double g = std::fmod((theta - ra) * 15.0, 360.0);
  if (g < 0) g += 360.0;
  *gha = g;
}

LunarEclipseContacts LunarContactsOf(const EclipseRecord& r) {
  LunarEclipseContacts contacts{};
  double type = 0.0, greatest = 0.0;
  int lunation = 0;
  // The search starts 15 days before the eclipse, about half a lunation, and the day is not
  // normalised: the 3rd is passed as -12. The contacts start zeroed, so one that is not filled in
  // fails the callers' tests for > 0.
  const int day = r.day - 15, month = r.month, year = r.year;
  MoonPhaseAndEclipse(0.5, 1, &type, &greatest, &lunation, &day, &month, &year, 0, 0, &contacts);
  return contacts;
}

// Draws the line where the Moon stands on the horizon at each contact that occurs, then marks the
// place where it is overhead at greatest eclipse. A null `given` has the contacts worked out here.
void DrawLunarVisibilityMap(const EclipseList* list, const LunarEclipseContacts* given, int index, int x0, int y0,
                            int w, int h) {
  if (!list || index < 0 || index >= list->count || w <= 0) return;
  const EclipseRecord& r = list->records[index];
  const LunarEclipseContacts contacts = given ? *given : LunarContactsOf(r);
  const bool night = NightLevel() > 0;
  const uint32_t fore = SetForeColor(night ? NightFilterColor(Rgb(255, 0, 0), NightLevel()) : Rgb(231, 231, 231));
  const uint32_t text = SetDrawTextColor(night ? GetForeColor() : Rgb(231, 231, 231));
  SetTransparentText(1);
  struct Contact {
    double jd;
    const char* name;
    bool lower;
  };
  const Contact all[6] = {{contacts.p1, "P1", true},  {contacts.u1, "U1", false}, {contacts.u2, "U2", true},
                          {contacts.u3, "U3", false}, {contacts.u4, "U4", true},  {contacts.p4, "P4", false}};
  for (int c = 0; c < 6; ++c) {
    const bool umbral = c >= 1 && c <= 4;
    if (umbral && !(all[c].jd > 0.0)) continue;
    int y, mo, d, hh, mi, s;
    JDToDate(all[c].jd, &y, &mo, &d, &hh, &mi, &s);
    double gha = 0.0, dec = 0.0;
    MoonGreenwichPlace(y, mo, d, hh, mi, s, &gha, &dec);
    int A = -1, B = -1, px = 0, py = 0;
    for (int i = 0; i < w; ++i) {
      const int x = x0 + i;
      const int yy = y0 + LunarHorizonRow(i, w, h, dec, gha);
      if (i == 0) px = x, py = yy;
      DrawLine(px, py, x, yy);
      px = x, py = yy;
      // A is the first column where the curve is within 5 rows of the map's middle and B the last,
      // so the names sit near the crossings of the equator. Both stay -1 on a curve too steep to
      // have such a column, hence the tests before the text.
      if (std::abs(yy - h / 2 - y0) < 5) {
        if (A < 0)
          A = x;
        else
          B = x;
      }
    }
    const int shift = c == 5 ? 2 : 3;
    const int row = y0 + h / 2 + (all[c].lower ? ScaledY(10) : 0);
    if (A >= 0) EclipseMapText(all[c].name, A - shift, row);
    if (B >= 0) EclipseMapText(all[c].name, B - shift, row);
  }
  double gha = 0.0, dec = 0.0;
  MoonGreenwichPlace(r.year, r.month, r.day, r.hour, r.minute, r.second, &gha, &dec);
  // The Moon is overhead at longitude gha west, and columns run from 180 west: 90 gives a quarter
  // of the width, and 270 gives -90, brought to 270 or three quarters.
  double m = std::fmod(180.0 - gha, 360.0);
  if (m < 0) m += 360.0;
  const int ix = static_cast<int>(w * m / 360.0 + x0 - 2);
  const int iy = static_cast<int>(-(h / 2) * dec / 90.0 + h / 2 + y0 - 2);
  DrawBitmapTransparent(4076 + EclipseTruncToInt(r.type), ix, iy, 0);
  EclipseMapText("All Eclipse", ix - ScaledX(10), iy + ScaledY(8));
  EclipseMapText("Visible", ix - ScaledX(5), iy + ScaledY(16));
  SetDrawTextColor(text);
  SetForeColor(fore);
}

void EclipseMapFreeSaved() {
  if (savedView) DeleteOffscreen(savedView);
  savedView = nullptr;
}

// With `full` set, the map is built offscreen and copied to the screen, the track is drawn on top,
// and rect->y is changed for the caller. Otherwise only the current outline is added offscreen
// before the copy. Both use the offset in EclipseFormState, which is wrapped, clamped and stored
// back here.
void EclipseMapView(int full, Rect* rect) {
  EclipseFormStateRecord& s = EclipseFormState;
  const EclipseRecord* r = EclipseSelectedRecord();
  if (!rect || rect->width <= 0 || rect->height <= 0) return;
  const double deltaT = r ? DeltaT(r->year, r->month, r->day) : 0.0;
  AllocEclipseTrack(kEclipseTrackCapacity);
  const bool night = NightLevel() > 0;
  OffscreenWindow* surface = CreateOffscreen(s.screenWidth, s.screenHeight, 2, 0);
  if (!surface) {
    ShowInfo("Not enough memory to draw the map.", "");
    return;
  }
  OffscreenWindow* screen = SetDrawTarget(surface);
  EclipseCircumstances& c = EclipseFormCircumstances;
  // A one-time request: the place goes to the middle of the view and the flag is cleared, so later
  // scrolling stands. With a view 320 wide from x 0 and the place in column 200, mapX becomes 160
  // - 200 = -40.
  if (s.recentre == -1) {
    s.mapX = (rect->x + rect->width) / 2 - EclipseMapColumn(c.placeLongitude);
    s.mapY = rect->height / 2 - EclipseMapRow(c.placeLatitude);
    s.recentre = 0;
  }
  const uint32_t sea = night ? 0 : Rgb(153, 153, 203);
  {
    const uint32_t previous = SetForeColor(sea);
    Rect all{0, 0, rect->width, rect->height};
    FillRectangle(&all, 0);
    SetForeColor(previous);
  }
  ReduceOffset(&s.mapX, &s.mapY, rect->height);
  DrawHalves(s.mapX, s.mapY);
  // At night the white land would glare: it takes the night filter's colour.
  if (night && surface->bitmap) {
    const plat::Pixel white = plat::ToPixel(plat::kWhite);
    const uint32_t land = NightFilterColor(0xFFFFFF, NightLevel());
    const plat::Pixel dim = plat::ToPixel(plat::Rgb(static_cast<int>(land & 0xFF) / 2, 0, 0));
    for (int y = 0; y < rect->height; ++y)
      for (int x = 0; x < rect->width; ++x)
        if (surface->bitmap->get(x, y) == white) surface->bitmap->set(x, y, dim);
  }
  SetDrawTextColor(night ? NightColour(Rgb(255, 255, 255)) : 0);

  const bool solar = r && r->kind != 0;
  const int t = ScaledY(24);
  if (full) {
    if (solar && EclipseTrackState.count == 0 && EclipseSelectedHasNoCentralLine() == false) {
      EclipseSetFastEphemeris(1);
      // The wait text and the progress go straight to the screen, so the target is switched for
      // the length of the computation and set back to the surface afterwards.
      SetDrawTarget(screen);
      EraseRect(rect, 0);
      SetDrawTextColor(GetForeColor());
      SetBackColor(GetBackColor());
      ShowWaitCursor(1);
      EclipseMapText("Please wait until positions are computated.", 0, ScaledY(40));
      // The form's time of interest keeps its minute and second: the track
      // starts at the whole hour of a copy.
      ComputeEclipseTrack(&EclipseTrackState, &c, EclipseFormFit, *r, s.hour, deltaT, ShowProgress);
      // The track's walk leaves `c` away from greatest eclipse, so the circumstances of the
      // record's own time are computed again.
      EclipseCircumstancesAt(&c, r->year, r->month, r->day, r->hour, r->minute, r->second);
      HideWaitCursor(0);
      SetDrawTarget(surface);
    }
    SetDrawTarget(screen);
    Rect area{0, 0, rect->width, rect->height};
    CopyOffscreenRect(surface, screen, &area, rect->x, rect->y, 0);
    rect->y = t;
    ResetClip();
    SetClip(rect);
    if (!solar && r) {
      DrawLunarVisibilityMap(&EclipseFormList, nullptr, s.rememberedRow, s.mapX, s.mapY + t, kEclipseMapWidth,
                             kEclipseMapHeight);
      // The eastern half may lie left of the western one.
      if (s.mapX > 0)
        DrawLunarVisibilityMap(&EclipseFormList, nullptr, s.rememberedRow, s.mapX - kEclipseMapWidth, s.mapY + t,
                               kEclipseMapWidth, kEclipseMapHeight);
    }
    const uint32_t fore = SetForeColor(night ? NightColour(Rgb(255, 255, 255)) : 0);
    const uint32_t text = SetDrawTextColor(night ? NightColour(Rgb(255, 255, 255)) : 0);
    SetTransparentText(1);
    EclipseTrack& tr = EclipseTrackState;
    for (int i = 0; i < tr.count; ++i) {
      EclipseTrackPoint& p = tr.points[i];
      int x = EclipseMapColumn(p.longitude) + s.mapX;
      if (x > kEclipseMapWidth) x -= kEclipseMapWidth;
      p.screenX = x;
      p.screenY = EclipseMapRow(p.latitude) + s.mapY + t;
    }
    for (int i = 0; i < tr.count; ++i) {
      const EclipseTrackPoint& p = tr.points[i];
      c.latitude = p.latitude, c.longitude = p.longitude, c.utHours = p.utHours;
      c.semiMajorAxis = p.semiMajorAxis, c.shadowRadius = p.shadowRadius;
      c.majorAxisDirection = p.majorAxisDirection, c.trackDirection = p.trackDirection;
      const int x = p.screenX, y = p.screenY;
      if (x > 0 && y > 0) DrawTrackOutline(p, x, y);
      if (i > 0 && EclipseTrackJoined(x, tr.points[i - 1].screenX)) {
        const EclipseTrackPoint& q = tr.points[i - 1];
        for (int k = 0; k < 10; ++k)
          DrawLine(x, s.mapY + t + p.curveRows[k], q.screenX, s.mapY + t + q.curveRows[k]);
      }
    }
    // The times on 10-minute marks, earliest first, each beside its point.
    tr.labels.clear();
    int previousY = -1;
    for (const int i : EclipseTrackTimeOrder(tr)) {
      const EclipseTrackPoint& p = tr.points[i];
      const int x = p.screenX, y = p.screenY;
      char label[8];
      if (x > 0 && y > 0 && EclipseTrackLabelText(p, label, sizeof label) &&
          DrawTrackLabel(p, label, x, y, previousY < 0 ? y : previousY, &tr.labels))
        tr.labels.back().point = i;
      previousY = y;
    }
    SetForeColor(fore);
    SetDrawTextColor(text);
    ResetClip();
    // The old bits are released before the pointer is overwritten, and the new ones are taken
    // last, so they include the track and its labels.
    EclipseMapFreeSaved();
    savedRect = *rect;
    savedView = SaveBits(rect);
  } else {
    // Quick: the current circumstances' outline only.
    const uint32_t fore = SetForeColor(night ? NightColour(Rgb(255, 255, 255)) : 0);
    SetTransparentText(1);
    if (solar) {
      EclipseTrackPoint p;
      p.latitude = c.latitude, p.longitude = c.longitude, p.utHours = c.utHours;
      p.semiMajorAxis = c.semiMajorAxis, p.shadowRadius = c.shadowRadius;
      p.majorAxisDirection = c.majorAxisDirection;
      int x = EclipseMapColumn(p.longitude) + s.mapX;
      if (x > kEclipseMapWidth) x -= kEclipseMapWidth;
      const int y = EclipseMapRow(p.latitude) + s.mapY;
      if (x > 0 && y > 0 && !EclipseSelectedHasNoCentralLine()) {
        DrawTrackOutline(p, x, y);
        char label[8];
        TimeLabel(p.utHours, label, sizeof label);
        // Below the point, or above it when the small map ends before the
        // label does.
        const int B = static_cast<int>(10.0 * p.shadowRadius / 125.0);
        // Repeats the text offset of DrawTrackLabel: with B = 8, a font height of 12 and y = 180
        // the label ends at 180 + 26 + 12 = 218, below a map 200 high. Passing y - 1 as the
        // previous row then puts it above.
        const bool cut = y + 2 * (B + 5) + CharsHeight() > rect->height;
        DrawTrackLabel(p, label, x, y, cut ? y - 1 : y, nullptr);
      }
    }
    SetForeColor(fore);
    SetDrawTarget(screen);
    Rect area{rect->x, 0, rect->width, rect->height};
    CopyOffscreenRect(surface, screen, &area, rect->x, rect->y, 0);
  }
  SetForeColor(night ? NightColour(Rgb(255, 255, 255)) : 0);
  SetBackColor(night ? 0 : Rgb(255, 255, 255));
  SetDrawTextColor(GetForeColor());
  DeleteOffscreen(surface);
}

void EclipseMapTapBox(int x, int y, double lambda, double phi, void (*showPlace)(double, double)) {
  const EclipseRecord* r = EclipseSelectedRecord();
  if (!r) return;
  const double sY = DisplayScaleY;
  // k is minus one text line, so subtracting it adds height. At scale 1 it is -13, and before the
  // adjustments below the box is 4 + 170 + 52 = 226 wide and 4 + 52 = 56 high, its last 56 columns
  // holding the sky square.
  const int k = static_cast<int>(-13.0 * sY);
  const int bottom24 = ScaledY(24);
  EclipseFormStateRecord& s = EclipseFormState;
  Rect box{1, s.screenHeight + 4 * k - bottom24 - 4, 4 - static_cast<int>(-170.0 * DisplayScaleX) - 4 * k, 4 - 4 * k};
  if (GetScreenDensity() <= 1) {
    box.y -= 3;
    box.height += 3;
    box.width += 25;
  }
  // The box's last line stays above the bottom-row buttons.
  if (const plat::WindowId dialog = EclipseFormDialog()) {
    Rect button{};
    GetObjectBounds(dialog, kCtlEclipseBack, &button);
    if (button.height > 0 && box.y + box.height > button.y - 1) box.y = button.y - 1 - box.height;
  }
  // Copying the saved map back wipes the box and pointer line of an earlier tap.
  if (savedView && savedView->dc && GetDrawDC())
    GetDrawDC()->BitBlt(savedRect.x, bottom24, savedView->width, savedView->height, *savedView->dc, 0, 0);
  const bool night = NightLevel() > 0;
  const uint32_t fore = night ? SetForeColor(NightColour(0xFFFFFF)) : SetForeColor(GetForeColor());
  EraseRect(&box, 0);
  DrawRectFrame(0, &box);
  const int right = box.x + box.width;
  if (y < box.y - bottom24 || x < right)
    DrawLine(x, y, box.x + box.width / 2, box.y - 1);
  else
    DrawLine(x, y, right, box.y + box.height / 2);
  if (lambda > 180.0) lambda -= 360.0;
  if (lambda < -180.0) lambda += 360.0;

  const double deltaT = DeltaT(r->year, r->month, r->day);
  BesselianLocalTimesAt(EclipseFormFit, phi, lambda, deltaT, r->hour + r->minute / 60.0, &EclipseMapLastTap.local);
  EclipseMapLastTap.longitude = lambda;
  EclipseMapLastTap.latitude = phi;
  const double* times = EclipseMapLastTap.local.times;
  const bool* found = EclipseMapLastTap.local.found;
  const double obscuration = EclipseMapLastTap.local.obscuration;
  const int fontWas = GetScreenDensity() > 1 ? FontSet(4) : GetCurrentFont();
  const uint32_t textWas = SetDrawTextColor(GetForeColor());
  const uint32_t backWas = SetBackColor(GetBackColor());
  SetTransparentText(1);
  const int x0 = ScaledX(5);
  const int y1 = box.y + 1;
  EclipseMapText("At ", x0, y1);
  // The place after the label and its space, in whatever font the box uses.
  const int placeX = std::max(x0 + ScaledX(12), x0 + CharsWidth("At ", 3));
  DrawAngleWithHemisphere(lambda, 'W', 'E', placeX, y1);
  DrawAngleWithHemisphere(phi, 'N', 'S', placeX + ScaledX(63), y1);
  const char* labels[3] = {"Partial Start at", "Greatest at", "Partial End at"};
  const int lines[3] = {y1 - k, y1 - 2 * k, y1 - 3 * k};
  for (int m = 0; m < 3; ++m) {
    char text[64];
    const double t = times[m];
    if (!found[m]) {
      std::snprintf(text, sizeof text, m == 1 ? "%s -- UT, 0%%" : "%s -- UT", labels[m]);
    } else if (m == 1) {
      // Minutes and seconds are cut, not rounded: 13.7625 h gives 13h, 825.75 mod 60 = 45m and
      // 49545 mod 60 = 45s. The obscuration is rounded to a whole percent.
      std::snprintf(text, sizeof text, "%s %dh%02dm%02d UT, %d%%", labels[m], static_cast<int>(t),
                    static_cast<int>(std::fmod(60 * t, 60)), static_cast<int>(std::fmod(3600 * t, 60)),
                    static_cast<int>(obscuration + 0.5));
    } else {
      std::snprintf(text, sizeof text, "%s %dh%02dm%02d UT", labels[m], static_cast<int>(t),
                    static_cast<int>(std::fmod(60 * t, 60)), static_cast<int>(std::fmod(3600 * t, 60)));
    }
    EclipseMapText(text, x0, lines[m]);
  }
  showPlace(lambda, phi);

  // The sky at greatest eclipse.
  const int side = 4 - 4 * k;
  Rect sky{right - side, box.y, side, side};
  {
    const uint32_t was = SetForeColor(0);
    FillRectangle(&sky, 0);
    SetForeColor(was);
  }
  if (found[1]) {
    SetClip(&sky);
    const double t = times[1];
    const int hh = static_cast<int>(t), mm = static_cast<int>(std::fmod(60 * t, 60)),
              ss = static_cast<int>(std::fmod(3600 * t, 60));
    const int correction = Preferences.Correction;
    Preferences.Correction = 0;
    BodyPosition sun{}, moon{};
    ComputeBodyPosition(&sun, BodyId(0), r->year, r->month, r->day, hh, mm + ObserverSite.GmtOffset, ss);
    ComputeBodyPosition(&moon, BodyId(1), r->year, r->month, r->day, hh, mm + ObserverSite.GmtOffset, ss);
    Preferences.Correction = correction;
    const double T = (DateTimeToJD(r->year, r->month, r->day, hh, mm, ss, 0) - 2451545.0) / 36525.0;
    const double lst = LocalSiderealTime(r->year, r->month, r->day, hh, mm, ss, lambda, 0);
    double altAz[2][2];
    BodyPosition* bodies[2] = {&sun, &moon};
    for (int b = 0; b < 2; ++b) {
      // TopocentricParallax works in place on radians, hence the factors pi / 12 and pi / 180 here
      // and the divisions afterwards. The Moon's parallax can reach about a degree, twice its
      // disc, so without it the overlap would not be that of the tapped place.
      double ra = bodies[b]->ra * 0.2617993877991494, dec = bodies[b]->dec * 0.017453292519943295;
      TopocentricParallax(T, &ra, &dec, bodies[b]->distance, lambda, phi, 0.0);
      altAz[b][0] = AltitudeDeg(lst, ra / 0.2617993877991494, dec / 0.017453292519943295, phi);
      altAz[b][1] = AzimuthDeg(lst, ra / 0.2617993877991494, dec / 0.017453292519943295, phi);
    }
    const int cx = sky.x + side / 2, cy = sky.y + side / 2;
    const uint32_t was = SetForeColor(NightColour(Rgb(255, 255, 0)));
    const int sw = static_cast<int>((sun.diameter + 0.5) * DisplayScaleX),
              sh = static_cast<int>((sun.diameter + 0.5) * DisplayScaleY);
    Rect sunDisc{cx - sw / 2, cy - sh / 2, sw, sh};
    FillRectangle(&sunDisc, sw / 2);
    SetForeColor(NightColour(Rgb(53, 53, 53)));
    const int mw = static_cast<int>((moon.diameter + 0.5) * DisplayScaleX),
              mh = static_cast<int>((moon.diameter + 0.5) * DisplayScaleY);
    // A pixel an arcminute (the discs' scale): the azimuths' difference is an
    // angle along the Sun's almucantar only once shrunk by cos(altitude).
    const double dAz = std::remainder(altAz[0][1] - altAz[1][1], 360.0) * std::cos(altAz[0][0] * kDegToRad);
    // Sun less Moon, so a Moon at greater azimuth goes to the right. With the Sun at 359.9, the
    // Moon at 0.1 and altitude 60, the remainder is -0.2, shrunk to -0.1 degrees, and the Moon
    // stands 6 pixels right at scale 1.
    const int mx = cx - static_cast<int>(std::lround(dAz * 60.0 * DisplayScaleX));
    const int my = cy + static_cast<int>(std::lround((altAz[0][0] - altAz[1][0]) * 60.0 * DisplayScaleY));
    Rect moonDisc{mx - mw / 2, my - mh / 2, mw, mh};
    FillRectangle(&moonDisc, mh / 2);
    SetForeColor(was);
    ResetClip();
  }
  FontSet(GetScreenDensity() > 1 ? 0 : fontWas);
  SetDrawTextColor(textWas);
  SetBackColor(backWas);
  SetForeColor(fore);
}
