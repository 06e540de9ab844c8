/*
 * Draws the satellite form's pages: a flat map with ground track and figures, a globe, and the
 * element lines as text. The map and globe pages load the record, compute its position at the
 * form's time into one shared TLEElements and read their figures from there. Track walks overwrite
 * those same fields, so PositionAtFormTime has to run after a walk before they are read.
 * SatelliteFormState carries the rest between calls: whether the background still stands, the
 * pixels under the symbol, and the direction the globe faces.
 */
#include "skyevents/satellite_pages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "services/globe.h"
#include "skyview/chart_colours.h"
#include "skyview/chart_symbols.h"
#include "skyview/star_field_labels.h"
#include "compute/angle_format.h"
#include "compute/calendar.h"
#include "compute/number_text.h"
#include "records/preferences.h"
#include "resources/satellites_template.h"
#include "shell/bitmaps.h"
#include "shell/color_scheme.h"
#include "shell/display_scale.h"
#include "shell/draw_primitives.h"
#include "shell/draw_target.h"
#include "shell/fields.h"
#include "shell/fonts.h"
#include "shell/form_state.h"
#include "shell/popups.h"

namespace {

constexpr int kSatelliteType = 15;  // "SATEL" of the object type table
constexpr double kSatellitePagesDegPerRad = 57.29577951308232;

// Truncates towards zero, so scaled lengths lose their fraction: 13 at a scale of 1.5 is 19.
int Tr(double v) { return static_cast<int>(v); }
double SatellitePagesSx() { return DisplayScaleX; }
double SatellitePagesSy() { return DisplayScaleY; }

void SatellitePagesText(const char* text, int x, int y) { DrawTextAt(text, static_cast<int>(std::strlen(text)), x, y); }

// Above density 1 the font is 4 on return, whatever was set before.
void Heading(const char* text, int x, int y) {
  if (GetScreenDensity() > 1) FontSet(5);
  SatellitePagesText(text, x, y);
  if (GetScreenDensity() > 1) FontSet(4);
}

std::string OneDecimal(double v, const char* unit) {
  char text[48];
  DoubleToStr(text, v, 1, sizeof text);
  return std::string(text) + unit;
}

std::string Cut(const char* text, size_t n) { return std::string(text).substr(0, n); }

// The width Text draws text at.
int TextWidth(const char* text) { return TextAtWidth(text, static_cast<int>(std::strlen(text))); }

struct InfoRow {
  const char* label;
  std::string value;
};

// A heading (none when null) and its rows below it, each value a little
// after the group's widest label.
void InfoGroup(const char* heading, const std::vector<InfoRow>& rows, int x, int y, int k) {
  // Row i stands at y + (i + 1) * k even without a heading, so groups placed side by side keep
  // their rows level.
  if (heading) Heading(heading, x, y);
  int widest = 0;
  for (const InfoRow& r : rows) widest = std::max(widest, TextWidth(r.label));
  const int valueX = x + widest + Tr(4 * SatellitePagesSx());
  for (size_t i = 0; i < rows.size(); ++i) {
    const int rowY = y + static_cast<int>(i + 1) * k;
    SatellitePagesText(rows[i].label, x, rowY);
    SatellitePagesText(rows[i].value.c_str(), valueX, rowY);
  }
}

// Restores the pixels under the last symbol, saves those under the new
// place and draws the symbol there.
void MoveSymbol(int x, int y) {
  SatelliteFormStateRecord& s = SatelliteFormState;
  // The restore must come before the save: otherwise the new patch could contain the old symbol
  // and bring it back at the next move.
  if (s.marker) RestoreBits(s.marker, s.markerRect.x, s.markerRect.y);
  s.marker = nullptr;
  // A patch of 15 by 15 scaled units with the symbol's place in the middle, 7 + 1 + 7.
  s.markerRect = {x - Tr(7 * SatellitePagesSx()), y - Tr(7 * SatellitePagesSy()), Tr(15 * SatellitePagesSx()), Tr(15 * SatellitePagesSy())};
  s.marker = SaveBits(&s.markerRect);
  DrawObjectSymbol(kSatelliteType, 0, 0, x, y);
}

// Drops the saved pixels without putting them back. This is needed before the background is
// redrawn, or the next MoveSymbol would paste a piece of the old picture into the new one.
void DeleteMarker() {
  SatelliteFormStateRecord& s = SatelliteFormState;
  if (s.marker) DeleteOffscreen(s.marker);
  s.marker = nullptr;
}

// Leaves 24 scaled units at the top and 22 at the bottom: on a screen 320 high at scale 1 the band
// starts at 24, is 274 high and ends at 298.
Rect ContentBand() {
  const SatelliteFormStateRecord& s = SatelliteFormState;
  return {0, Tr(24 * SatellitePagesSy()), s.screenWidth, s.screenHeight - Tr(22 * SatellitePagesSy()) - Tr(24 * SatellitePagesSy())};
}

// Allocated at first use, so callers need no null test. The form has one set, and a reference held
// by a page sees the results of later computations.
TLEElements& SatellitePagesElements() {
  SatelliteFormStateRecord& s = SatelliteFormState;
  if (!s.elements) s.elements = std::make_unique<TLEElements>();
  return *s.elements;
}

void PositionAtFormTime() {
  const SatelliteFormDateRecord& d = SatelliteFormDate;
  SatellitePositionAt(d.year, d.month, d.day, d.hour, d.minute, d.second, &SatellitePagesElements());
}

void DrawInfoTrack(int mx, int my, int W, int H) {
  TLEElements& el = SatellitePagesElements();
  const int step = InfoTrackStepMinutes(el.periodMin);
  SatelliteFormDateRecord d = SatelliteFormDate;
  // The date goes back one step and t a second one, so the track starts two steps before the
  // form's time. With a period of 100 minutes the step is 4, and 25 points run from -8 to +88
  // minutes.
  AddMinutes(&d.year, &d.month, &d.day, &d.hour, &d.minute, -step);
  double t = DateTimeToJD(d.year, d.month, d.day, d.hour, d.minute, d.second, ObserverSite.GmtOffset) -
             step / 1440.0;
  const int period = Tr(el.periodMin + 0.5);
  // The globe's track colour: a line of the scheme's colour is lost on the map.
  SetForeColor(NightFilterColor(0x0000FF, NightLevel()));  // red, dimmed at night as the map is
  int prevX = 0, prevY = 0;
  bool first = true;
  for (int minutes = 0; minutes < period; minutes += step) {
    // Writes into the shared elements; DrawSatelliteInfoPage recomputes the form's position after
    // the track.
    SatelliteGroundPointAt(t, &el);
    t += step / 1440.0;
    int x = 0, y = 0;
    SatelliteMapPoint(mx, my, W, H, el.lonWestDeg, el.latDeg, &x, &y);
    if (!first) {
      TrackLine lines[2];
      const int n = SplitTrackSegment(mx, W, prevX, prevY, x, y, lines);
      for (int i = 0; i < n; ++i) DrawLine(lines[i].x1, lines[i].y1, lines[i].x2, lines[i].y2);
    }
    first = false;
    prevX = x;
    prevY = y;
  }
  SetForeColor(GetForeColor());
}

}  // namespace

// Linear map with north at the top and longitude 180 west at the left edge, 0 in the middle. On a
// 240 by 120 map, 90 west gives x = mx + 60 and latitude 45 gives y = my + 30. Longitudes are
// expected from -180 to 180, east negative; others fall outside the map.
void SatelliteMapPoint(int mx, int my, int W, int H, double lonWest, double lat, int* x, int* y) {
  *x = mx + static_cast<int>(W * (lonWest - 180.0) * -1.0 / 360.0);
  *y = my + static_cast<int>(H * (lat - 90.0) * -1.0 / 180.0);
}

// A step wider than half the map is taken as a crossing of its left or right edge and becomes two
// lines, one to each edge. With mx = 0 and W = 240, going from x = 230 to 10 gives a line from 10
// to 0 and one from 240 to 230. out[1] is written only when 2 is returned.
int SplitTrackSegment(int mx, int W, int prevX, int prevY, int x, int y, TrackLine out[2]) {
  if (std::abs(x - prevX) <= W / 2) {
    out[0] = {prevX, prevY, x, y};
    return 1;
  }
  const int middle = mx + W / 2;
  if (x < middle && prevX > middle) {
    out[0] = {x, y, mx, prevY};
    out[1] = {mx + W, y, prevX, prevY};
  } else {
    out[0] = {mx, y, prevX, prevY};
    out[1] = {x, y, mx + W, prevY};
  }
  return 2;
}

// About 25 points a revolution, but at least a minute apart: 92 minutes give a step of 3, and
// periods below 50 give 1.
int InfoTrackStepMinutes(double periodMin) { return std::max(1, static_cast<int>(periodMin / 25.0)); }

// The sign becomes the letter, with 0 counted as west. The literal is split because E is a hex
// digit and would otherwise be read as part of the \xB0 escape.
std::string LongitudeFigure(double lonWest) { return OneDecimal(std::fabs(lonWest), lonWest < 0 ? "\xB0""E" : "\xB0""W"); }

std::string LatitudeFigure(double lat) { return OneDecimal(std::fabs(lat), lat < 0 ? "\xB0""S" : "\xB0""N"); }

// Negative when the form's time lies before the epoch of the elements.
double TLEAgeDays(const SatelliteFormDateRecord& d, int gmtOffset, double epochJD) {
  return DateTimeToJD(d.year, d.month, d.day, d.hour, d.minute, d.second, gmtOffset) - epochJD;
}

// On tall screens the globe stands at the right edge, leaving a column for figures; otherwise it
// is smaller and centred. At scale 1, 240 by 320 gives radius 100, top 61, left 40, and 320 by 240
// gives radius 80, top 46, left 80.
GlobePlace SatelliteGlobePlace(int screenWidth, int screenHeight, double sx, double s) {
  GlobePlace g{};
  if (screenHeight > Tr(240 * sx)) {
    g.radius = Tr(100 * sx);
    g.top = Tr(22 * s) + Tr(15 * sx) + Tr(24 * s);
    g.left = screenWidth - 2 * g.radius;
  } else {
    g.radius = Tr(80 * sx);
    g.top = Tr(22 * s) + Tr(24 * s);
    g.left = (screenWidth - 2 * g.radius) / 2;
  }
  return g;
}

// Number of 5-minute steps that covers one period: 92 minutes give 18 + 1 = 19. A period that is
// not positive gives 300, which is also the cap and reaches 25 hours.
int GlobeWalkLimit(double periodMin) {
  const int steps = periodMin > 0 ? static_cast<int>(periodMin / 5.0) + 1 : 300;
  return std::min(300, std::max(1, steps));
}

void DrawSatelliteInfoPage(int32_t index) {
  SatelliteFormStateRecord& s = SatelliteFormState;
  SetListItemCount(plat::GetDialogItem(OpenFormWindow, kCtlSatNameList), SatelliteCount());
  if (index >= 0) SetPopupList(kCtlSatName, kCtlSatNameList, index);
  SetPopupList(kCtlSatStep, kCtlSatStepList, s.stepRow);
  SetPopupList(kCtlSatPage, kCtlSatPageList, s.page);
  if (NightLevel() > 0) SetDrawTextColor(GetForeColor());
  const int mx = (s.screenWidth - Tr(240 * SatellitePagesSx())) / 2;
  const int my = Tr(22 * SatellitePagesSy()) + Tr(24 * SatellitePagesSy());
  const int W = Tr(240 * SatellitePagesSx()), H = Tr(120 * SatellitePagesSy());
  TLEElements& el = SatellitePagesElements();
  bool usable = false;
  if (SatelliteCount() > 0) {
    // Results other than 1 count as unusable: the map may still be drawn, but no track, symbol or
    // figures.
    usable = LoadSatelliteRecord(index, false) == 1;
    if (usable) PositionAtFormTime();
    // With mapDrawn 0 everything is redrawn, track included. Otherwise map and track stay, and
    // just the figures below them are erased, so a time step costs little and MoveSymbol can still
    // restore the old patch.
    if (!s.mapDrawn) {
      DeleteMarker();
      s.mapDrawn = 1;
      const Rect band = ContentBand();
      EraseRect(&band, 0);
      if (s.record) SetPopupLabel(kCtlSatName, s.record->Name);
      WriteSatelliteDateFields();
      DrawBitmap(GetScreenDensity() == 1 ? 1221 : 6010, mx, my);
      if (usable) {
        s.globeLongitude = Tr(el.lonWestDeg);
        s.globeLatitude = Tr(el.latDeg);
        DrawInfoTrack(mx, my, W, H);
        // DrawInfoTrack left the elements at the track's last point; without this the symbol and
        // figures would belong to that point.
        PositionAtFormTime();
      }
    } else {
      // Ends where ContentBand ends: at scale 1 and height 320 it runs from 166 over 132 to 298.
      const Rect below = {0, Tr(24 * SatellitePagesSy()) + Tr(120 * SatellitePagesSx()) + Tr(22 * SatellitePagesSy()), s.screenWidth,
                          s.screenHeight - Tr(22 * SatellitePagesSy()) - Tr(24 * SatellitePagesSy()) - Tr(22 * SatellitePagesSy()) - Tr(120 * SatellitePagesSx())};
      EraseRect(&below, 0);
    }
  }
  // A damaged element set, or no satellite file, draws nothing of a satellite.
  if (!usable) return;
  // Keeps the point below the satellite, in whole degrees, as the direction in which
  // DrawSatelliteGlobe turns the globe.
  s.globeLongitude = Tr(el.lonWestDeg);
  s.globeLatitude = Tr(el.latDeg);
  int x = 0, y = 0;
  SatelliteMapPoint(mx, my, W, H, el.lonWestDeg, el.latDeg, &x, &y);
  MoveSymbol(x, y);

  const int y0 = Tr(122 * SatellitePagesSy()) + Tr(24 * SatellitePagesSy()) + Tr(22 * SatellitePagesSy());
  const int k = Tr(13 * SatellitePagesSy());
  const bool tall = s.screenHeight > Tr(240 * SatellitePagesSy());
  char angle[32];
  char period[48];
  std::snprintf(period, sizeof period, "%dmin", Tr(el.periodMin + 0.5));
  const double age = TLEAgeDays(SatelliteFormDate, ObserverSite.GmtOffset, el.epochJD);
  const std::vector<InfoRow> earth = {{"Lat", LatitudeFigure(el.latDeg)},
                                      {"Lon", LongitudeFigure(el.lonWestDeg)},
                                      {"Alt", OneDecimal(el.altitudeKm, "km")}};
  std::vector<InfoRow> sky = {{"Az", OneDecimal(el.azimuthDeg, "\xB0")}, {"Alt", OneDecimal(el.elevationDeg, "\xB0")}};
  const std::vector<InfoRow> motion = {{"Velocity", OneDecimal(el.rangeRateKmS, "km/s")},
                                       {"Range", OneDecimal(el.rangeKm, "km")},
                                       {"Orbit period", period}};
  if (!tall) {
    // Three groups side by side, three rows each.
    InfoGroup("Earth Location", earth, mx, y0, k);
    InfoGroup("Sky Location", sky, mx + Tr(77 * SatellitePagesSx()), y0, k);
    InfoGroup("Information", motion, mx + Tr(147 * SatellitePagesSx()), y0, k);
    FontSet(0);
    return;
  }
  // Upright: two columns, the information under the locations, so that
  // every value ends inside the screen however long it is.
  sky.push_back({"RA", Cut(HMSToStr(angle, el.raHours, sizeof angle), 6)});
  // Zero and negative declinations keep one character more than positive ones.
  sky.push_back({"Dec", Cut(DMSToStr(angle, el.decDeg, sizeof angle), el.decDeg > 0 ? 5 : 6)});
  const int c2 = mx + W / 2;
  InfoGroup("Earth Location", earth, mx, y0, k);
  InfoGroup("Sky Location", sky, c2, y0, k);
  // The sky group fills five lines, its heading and four rows, so the next group starts on the
  // sixth.
  const int y1 = y0 + 5 * k;
  InfoGroup("Information", motion, mx, y1, k);
  // The null heading leaves its line blank, which puts Inclination level with Velocity.
  InfoGroup(nullptr, {{"Inclination", OneDecimal(el.inclination * kSatellitePagesDegPerRad, "\xB0")},
                      {"Age Of TLE", OneDecimal(age, " days")}},
            c2, y1, k);
  FontSet(0);
}

// Redraws the globe facing globeLongitude and globeLatitude and stores its place in the form
// state, from which DrawSatelliteGlobePage takes centre and radius. The marker goes first because
// its pixels belong to the old picture. A usable record also gets its track, after which the
// elements are set back to the form's time.
void DrawSatelliteGlobe() {
  SatelliteFormStateRecord& s = SatelliteFormState;
  DeleteMarker();
  SetListItemCount(plat::GetDialogItem(OpenFormWindow, kCtlSatNameList), SatelliteCount());
  const GlobePlace g = SatelliteGlobePlace(s.screenWidth, s.screenHeight, SatellitePagesSx(), SatellitePagesSy());
  s.globeRadius = g.radius;
  s.globeLeft = g.left;
  s.globeTop = g.top;
  const bool night = Preferences.NightMode > 0;
  const uint32_t background = night ? 0x000014 : 0x996666;  // (0x14, 0, 0) or (0x66, 0x66, 0x99)
  const int cx = g.left + g.radius, cy = g.top + g.radius;
  const int density = GetScreenDensity();
  DrawMapOnSphere(density > 1 ? 6042 : 6044, 6044, cx, cy, 1, static_cast<float>(s.globeLongitude), 0.0f,
                  static_cast<float>(s.globeLatitude), static_cast<float>(g.radius), 0, background);
  if (!s.recordUsable) return;
  TLEElements& el = SatellitePagesElements();
  const int limit = GlobeWalkLimit(el.periodMin);
  SetForeColor(NightFilterColor(0x0000FF, NightLevel()));  // red, dimmed at night as the map is
  // Two walks from the form's time, backwards and then forwards, each on its own copy of the date.
  // A walk ends where SpherePoint fails, at the edge of the visible side, or at the limit.
  for (int stepMinutes : {-5, 5}) {
    SatelliteFormDateRecord d = SatelliteFormDate;
    int prevX = 0, prevY = 0;
    for (int n = 0; n < limit; ++n) {
      SatellitePositionAt(d.year, d.month, d.day, d.hour, d.minute, d.second, &el);
      int x = 0, y = 0;
      if (!SpherePoint(&x, &y, cx, cy, static_cast<float>(el.lonWestDeg), static_cast<float>(el.latDeg))) break;
      if (n > 0) DrawLine(prevX, prevY, x, y);
      prevX = x;
      prevY = y;
      AddMinutes(&d.year, &d.month, &d.day, &d.hour, &d.minute, stepMinutes);
    }
  }
  PositionAtFormTime();
  SetForeColor(GetForeColor());
}

void DrawSatelliteGlobePage() {
  SatelliteFormStateRecord& s = SatelliteFormState;
  // Without a usable record the band is erased once; setting mapDrawn keeps later calls from
  // erasing it again.
  if (LoadSatelliteRecord(s.current, false) != 1) {
    if (!s.mapDrawn) {
      s.mapDrawn = 1;
      const Rect band = ContentBand();
      EraseRect(&band, 0);
    }
    return;
  }
  SetPopupLabel(kCtlSatName, s.record->Name);
  SetPopupList(kCtlSatStep, kCtlSatStepList, s.stepRow);
  SetPopupList(kCtlSatPage, kCtlSatPageList, s.page);
  TLEElements& el = SatellitePagesElements();
  PositionAtFormTime();
  int x = 0, y = 0;
  // The first turn tries the globe as it stands. If the satellite is on the far side, mapDrawn is
  // cleared and the second turn redraws the globe centred on it; the limit of two rules out an
  // endless loop.
  for (int turns = 0; turns < 2; ++turns) {
    if (!s.mapDrawn) {
      s.mapDrawn = 1;
      const Rect band = ContentBand();
      EraseRect(&band, 0);
      WriteSatelliteDateFields();
      s.globeLongitude = Tr(el.lonWestDeg);
      s.globeLatitude = Tr(el.latDeg);
      DrawSatelliteGlobe();
    }
    SetDrawTextColor(GetForeColor());
    SetBackColor(GetBackColor());
    SetTransparentText(0);
    const int cx = s.globeLeft + s.globeRadius, cy = s.globeTop + s.globeRadius;
    if (SpherePoint(&x, &y, cx, cy, static_cast<float>(el.lonWestDeg), static_cast<float>(el.latDeg))) break;
    // Turned away by the pen: turn back to the satellite.
    s.mapDrawn = 0;
  }
  MoveSymbol(x, y);
  const int k = Tr(13 * SatellitePagesSy());
  const int tx = Tr(SatellitePagesSx()), fx = Tr(20 * SatellitePagesSx());
  char angle[32];
  int y0 = Tr(22 * SatellitePagesSy()) - Tr(3 * SatellitePagesSy()) + Tr(24 * SatellitePagesSy());
  Heading("Earth", tx, y0);
  SatellitePagesText("Lat", tx, y0 + k);
  SatellitePagesText(LatitudeFigure(el.latDeg).c_str(), fx, y0 + k);
  SatellitePagesText("Lon", tx, y0 + 2 * k);
  SatellitePagesText(LongitudeFigure(el.lonWestDeg).c_str(), fx, y0 + 2 * k);
  SatellitePagesText("Alt", tx, y0 + 3 * k);
  SatellitePagesText(OneDecimal(el.altitudeKm, "km").c_str(), fx, y0 + 3 * k);
  const int R = s.globeRadius;
  // Places the sky figures lower on tall screens: at scale 1 the heading is at 61 + 100 + 50 + 13
  // = 224, otherwise at 46 + 80 + 13 = 139.
  y0 = s.screenHeight > Tr(240 * SatellitePagesSx()) ? s.globeTop + R + R / 2 + k : s.globeTop + R + k;
  Heading("Sky", tx, y0);
  SatellitePagesText("Az", tx, y0 + k);
  SatellitePagesText(OneDecimal(el.azimuthDeg, "\xB0").c_str(), fx, y0 + k);
  SatellitePagesText("Alt", tx, y0 + 2 * k);
  SatellitePagesText(OneDecimal(el.elevationDeg, "\xB0").c_str(), fx, y0 + 2 * k);
  SatellitePagesText("RA", tx, y0 + 3 * k);
  SatellitePagesText(Cut(HMSToStr(angle, el.raHours, sizeof angle), 5).c_str(), fx, y0 + 3 * k);
  SatellitePagesText("Dec", tx, y0 + 4 * k);
  SatellitePagesText(Cut(DMSToStr(angle, el.decDeg, sizeof angle), el.decDeg > 0 ? 5 : 6).c_str(), fx, y0 + 4 * k);
  // The indicator is drawn with the chart colours of another background setting. The preference
  // and the colours are both put back afterwards; without the second SetChartColours, later
  // drawing would keep the borrowed colours.
  const int32_t savedBackground = Preferences.Background;
  Preferences.Background = 2;
  SetChartColours();
  // Degrees to radians in Q24: 90 degrees become about 26353589, which is pi/2 * 2^24.
  const double q = 16777216.0 / kSatellitePagesDegPerRad;
  DrawAltAzIndicator(s.screenWidth - Tr(60 * SatellitePagesSx()), y0 + 4 * k - Tr(8 * SatellitePagesSy()) - k,
                     static_cast<FixAngle>(el.azimuthDeg * q), static_cast<FixAngle>(el.elevationDeg * q));
  Preferences.Background = savedBackground;
  SetChartColours();
  s.view.y = Tr(400 * SatellitePagesSx());
  FontSet(0);
  SetTransparentText(1);
}

void ShowSatelliteData(int32_t index) {
  SatelliteFormStateRecord& s = SatelliteFormState;
  ShowSatelliteControls(kSatData);
  if (OpenFormWindow) EraseWindow(OpenFormWindow);
  // Only a negative result stops here, while the map and globe pages insist on 1, so a record that
  // loads with another result still shows its lines.
  if (LoadSatelliteRecord(index, false) < 0) return;
  SetPopupList(kCtlSatName, kCtlSatNameList, index);
  SetDrawTextColor(GetForeColor());
  DrawTextAtCurrentFont("TLE1:", 5, 5, Tr(24 * SatellitePagesSy()) + Tr(22 * SatellitePagesSy()));
  SetField(kCtlSatLine1, std::string(TLEFieldText(s.record->Line1)).c_str());
  DrawTextAtCurrentFont("TLE2:", 5, 5, Tr(22 * SatellitePagesSy()) + 7 * Tr(13 * SatellitePagesSy()) + Tr(24 * SatellitePagesSy()));
  SetField(kCtlSatLine2, std::string(TLEFieldText(s.record->Line2)).c_str());
}
