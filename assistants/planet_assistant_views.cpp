/*
 * Draws the assistant's ecliptic strip, heliocentric plan, star field, and body tables with their
 * rise and set bars. A view reads the screen size, stores its area in GraphView.viewRect, clears
 * it, then computes and paints from the date, time and options held in PlanetAssistant. While a
 * held key steps, the strip and the rise/set table switch to quick positions and the plan leaves
 * out its paths. The sky view leaves its entry list, count and centre in PlanetAssistant, and
 * DrawPlanetSkyField repaints from those alone, so PlanetSkyView has to run before it. Night mode
 * replaces the colours with shades of red.
 */
#include "assistants/planet_assistant_views.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "services/night_graph.h"
#include "assistants/planet_assistant_state.h"
#include "services/planet_labels.h"
#include "catalog/catalog_files.h"
#include "catalog/constellation_lines.h"
#include "catalog/constellations.h"
#include "catalog/default_stars.h"
#include "catalog/limiting_magnitudes.h"
#include "catalog/object_place.h"
#include "catalog/object_tables.h"
#include "catalog/rise_set_bar.h"
#include "catalog/selection_list.h"
#include "skyview/chart_moon.h"
#include "skyview/chart_symbols.h"
#include "skyview/projection_engine.h"
#include "skyview/star_field.h"
#include "skyview/star_layers.h"
#include "compute/altaz.h"
#include "compute/angle_format.h"
#include "compute/calendar.h"
#include "compute/fixed_trig.h"
#include "compute/number_text.h"
#include "compute/sidereal.h"
#include "ephemeris/body_position.h"
#include "ephemeris/fast_planets.h"
#include "ephemeris/observer_altaz.h"
#include "ephemeris/quick_sunmoon.h"
#include "ephemeris/rise_set.h"
#include "records/preferences.h"
#include "shell/bitmaps.h"
#include "shell/color_scheme.h"
#include "shell/device_utils.h"
#include "shell/display_scale.h"
#include "shell/draw_primitives.h"
#include "shell/draw_target.h"
#include "shell/fonts.h"

namespace {
constexpr double kPlanetAssistantViewsPi = 3.14159265358979323846;
constexpr double kRadPerDeg = kPlanetAssistantViewsPi / 180.0;
// Fixed at the J2000.0 value, so the strip's ecliptic curve does not move with the date shown.
constexpr double kObliquityJ2000 = 23.4392911 * kRadPerDeg;
constexpr int kPlanetType = 27;                    // "Planet" of the object types

// Red sits in the low byte and blue in the third, so Rgb(0, 0, 230) is 0xE60000. Nothing is
// masked: an argument outside 0..255, above all a negative one, would spill into the other bytes,
// which is why a reduced red level is clamped at 0 before it comes here.
constexpr uint32_t Rgb(int r, int g, int b) {
  return static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b) << 16;
}
// Truncates, so a sum of scaled parts can differ from the scaled sum: at scale 1.25, 10 and 15
// give 12 + 18 = 30, while 25 gives 31. Areas that must meet have to be built from the same parts.
int PlanetAssistantViewsSx(double n) { return static_cast<int>(n * DisplayScaleX); }
int PlanetAssistantViewsSy(double n) { return static_cast<int>(n * DisplayScaleY); }
int Len(const char* s) { return static_cast<int>(std::strlen(s)); }
void PlanetAssistantViewsText(const char* text, int x, int y) { DrawTextAt(text, Len(text), x, y); }
// Measures with the font selected at the moment of the call, so FontSet has to come first.
void TextRight(const char* text, int right, int y) { PlanetAssistantViewsText(text, right - CharsWidth(text, Len(text)), y); }
bool Night() { return Preferences.NightMode > 0; }
int RedLevel() { return GetNightRedLevel(); }

// Times and angles to the nearest minute in the RA and Dec formats, as every
// form rounds a shown minute.
void Hours(char* out, size_t size, double h) { HMToStr(out, h, size); }
void Degrees(char* out, size_t size, double d) { DMToStr(out, d, size); }

// Paints whatever GraphView.viewRect holds now, so a view sets its rectangle before calling this.
// The fill colour stays selected as the fore colour afterwards; set another before drawing lines.
void FillView(uint32_t colour) {
  const GraphViewRect& v = GraphView.viewRect;
  const Rect r{v.x, v.y, v.w, v.h};
  SetForeColor(colour);
  FillRectangle(&r, 0);
}

// Gives the place of one body for the assistant's date and time. On the quick path the Sun and the
// Moon have their own routines, and the others are read from radec, which the caller must have
// filled with FastPlanetPositions: body 4 is taken from radec[8] and radec[9]. On the full path
// radec is not read at all.
void BodyPlace(int body, bool quick, const float* radec, double* ra, double* dec) {
  const PlanetAssistantState& st = PlanetAssistant;
  if (quick) {
    if (body == kBodySun) {
      QuickSunPosition(ra, dec, st.year, st.month, st.day, st.hour, st.minute, 0);
    } else if (body == kBodyMoon) {
      QuickMoonPosition(ra, dec, st.year, st.month, st.day, st.hour, st.minute, 0);
    } else {
      *ra = radec[2 * body];
      *dec = radec[2 * body + 1];
    }
    return;
  }
  BodyPosition p{};
  ComputeBodyPosition(&p, body, st.year, st.month, st.day, st.hour, st.minute, 0);
  *ra = p.ra;
  *dec = p.dec;
}

}  // namespace

namespace planet_views {
// RA grows to the left: 24 h falls on x = 0 and 0 h on x = width, one past the last column. With a
// width of 240, 6 h gives 240 * 18 / 24 = 180.
int StripX(int width, double raHours) { return static_cast<int>(width * (24.0 - raHours) / 24.0); }

// Shifts by one day at most, so the input must lie within a day of the range: -0.5 gives 23.5, 24
// gives 0 and 25.2 gives 1.2.
double WrapDayHours(double hours) {
  if (hours < 0) return hours + 24;
  if (hours >= 24) return hours - 24;
  return hours;
}

void DiameterText(char* out, int size, int body, double arcminutes) {
  if (body <= kBodyMoon) {
    // The whole part and the tenth are rounded alike, so a carry reaches both: 31.96 gives 32 from
    // 32.01 and 0 from 320, shown as 32.0' and not 31.0'.
    const int whole = static_cast<int>(arcminutes + 0.05);
    const int tenth = static_cast<int>(arcminutes * 10 + 0.5) % 10;
    std::snprintf(out, static_cast<size_t>(size), "%d.%d'", whole, tenth);
    return;
  }
  char number[32];
  // The other bodies are too small for arcminutes, so the value is turned into arcseconds.
  DoubleToStr(number, arcminutes * 60 + 0.5, 0, sizeof number);
  std::snprintf(out, static_cast<size_t>(size), "%s''", number);
}

void DistanceText(char* out, int size, int body, double au) {
  if (body == kBodyMoon) {
    std::snprintf(out, static_cast<size_t>(size), "-");
    return;
  }
  DoubleToStr(out, au, 1, static_cast<size_t>(size));
}

void PhaseText(char* out, int size, int body, double illumination) {
  if (body == kBodySun) {
    std::snprintf(out, static_cast<size_t>(size), "-");
    return;
  }
  // Takes a fraction from 0 to 1 and rounds it to a whole percentage: 0.504 becomes 50.9 and is
  // cut to 50%.
  std::snprintf(out, static_cast<size_t>(size), "%d%%", static_cast<int>(illumination * 100 + 0.5));
}

void ElongationText(char* out, int size, int body, double degrees) {
  if (body <= kBodyMoon) {
    std::snprintf(out, static_cast<size_t>(size), "-");
    return;
  }
  std::snprintf(out, static_cast<size_t>(size), "%d\xB0", static_cast<int>(degrees + 0.5));
}

namespace {
// Builds one list entry from scratch, so nothing of an earlier fill survives in a reused slot. The
// name carries the month and day, which tells the points of one body's path apart.
void SetSkyEntry(SelectionEntry& e, int body, float raHours, float decDeg, int year, int month, int day) {
  e = SelectionEntry{};
  char name[24];
  std::snprintf(name, sizeof name, "%s %02d/%02d", BodyNames[body], month, day);
  e.SetName(name);
  e.SetObjectNumber(body);
  e.SetRecordIndex(static_cast<int16_t>(body));
  e.SetTypeIndex(kPlanetType);
  // The constellation is looked up for 0 h local time of the entry's date, the same hour for which
  // FillSkyEntries asks the positions.
  const double jd = DateTimeToJD(year, month, day, 0, 0, 0, ObserverSite.GmtOffset);
  e.SetConstellation(static_cast<int16_t>(FindConstellation(raHours, decDeg, jd)));
  e.SetPosition(raHours, decDeg);
  e.SetFrame(kFrameJ2000);  // the fast positions are J2000.0
  e.SetListCode(kListBody);
  e.SetMagnitude10(0);
}
}  // namespace

// Fills the list with start markers followed by ten path points for each body of the period's
// group, and returns the number of entries in use. Three bodies give 17 + 20 = 37 entries and five
// give 57, which fits the 60 allocated; a larger group or more steps would need a larger list.
int FillSkyEntries(SelectionEntry* entries, int year, int month, int day, int periodRow) {
  int first = 0, last = 0;
  SkyPathGroup(periodRow, &first, &last);
  const int period = SkyViewPeriodDays[periodRow < 0 ? 0 : periodRow > 8 ? 8 : periodRow];
  float xyz[3 * kFastBodySlots];
  float radec[2 * kFastBodySlots] = {};
  // Start markers of Mercury to Pluto; Pluto's entry goes to the paths.
  FastPlanetPositions(year, month, day, 0, 0, xyz, radec, 2, 2, 9);
  // Bodies 2 to 9 go to entries 0 to 7. Entry 0 must stay Mercury's, because PlanetSkyView takes
  // its first centre from it.
  for (int b = 2; b <= 9; ++b) SetSkyEntry(entries[b - 2], b, radec[2 * b], radec[2 * b + 1], year, month, day);
  int y = year, m = month, d = day;
  for (int step = 0; step < 10; ++step) {
    // The date moves on before the positions are taken, so the first path point lies one period
    // after the start date and the last ten periods after it: 50 days for the 5-day row.
    AddDays(&y, &m, &d, period);
    FastPlanetPositions(y, m, d, 0, 0, xyz, radec, 2, first, last);
    // Each body has a block of ten from entry 7 on, so the first block begins over the marker
    // written for body 9. With the group 2 to 4, body 4 at step 3 lands on 7 + 3 + 20 = 30.
    for (int b = first; b <= last; ++b)
      SetSkyEntry(entries[7 + step + 10 * (b - first)], b, radec[2 * b], radec[2 * b + 1], y, m, d);
  }
  // The seven markers left plus ten points for the first body make 17; each further body adds ten.
  return 17 + 10 * (last - first);
}

// Turns a fixed-point unit vector, where 16777216 stands for 1, into degrees. The longitude counts
// from the +y axis towards +x and is brought into 0..360: x = -16777216 with y = 0 gives -90,
// stored as 270. The height is clamped before the arcsine because rounding can carry z just past
// 1, and asin would then return NaN.
void VectorToCentre(int32_t x, int32_t y, int32_t z, float* longitudeDeg, float* altitudeDeg) {
  constexpr double q = 1.0 / 16777216.0;
  double longitude = std::atan2(x * q, y * q) / kRadPerDeg;
  if (longitude < 0) longitude += 360;
  *longitudeDeg = static_cast<float>(longitude);
  *altitudeDeg = static_cast<float>(std::asin(std::fmax(-1.0, std::fmin(1.0, z * q))) / kRadPerDeg);
}

// Matches the step to how fast the bodies move: steps of 1 to 5 days trace bodies 2 to 4, 7 to 14
// days bodies 4 to 6, and 30 to 90 days the slow bodies 5 to 9. Rows outside 0..8 fall into the
// first or last group. FillSkyEntries sizes its list by these groups.
void SkyPathGroup(int periodRow, int* first, int* last) {
  if (periodRow <= 2) {
    *first = 2, *last = 4;
  } else if (periodRow <= 5) {
    *first = 4, *last = 6;
  } else {
    *first = 5, *last = 9;
  }
}
}  // namespace planet_views

// Paints the strip from back to front: background, stars and figures, ecliptic, scales, and last
// the bodies, so that no line crosses a body's picture. The places worked out for the strip are
// kept and written into the table as well, so both show the same positions.
void PlanetEclipticView() {
  using planet_views::StripX;
  using planet_views::WrapDayHours;
  PlanetAssistantState& st = PlanetAssistant;
  GetScreenSize(&GraphView.screenWidth, &GraphView.screenHeight);
  const int W = GraphView.screenWidth, H = GraphView.screenHeight;
  const Rect below{0, PlanetAssistantViewsSy(24), W, H - PlanetAssistantViewsSy(24)};
  EraseRect(&below, 0);
  // Pixels per degree of declination, a whole number so that the strip's lines fall evenly, and at
  // least 1. A scale of 1.5 gives 90 / 60 = 1, a scale of 2 gives 2. The strip is 90 degrees high,
  // 45 to either side of the equator.
  const int k = static_cast<int>(DisplayScaleY * 60) / 60 > 0 ? static_cast<int>(DisplayScaleY * 60) / 60 : 1;
  const int stripH = 90 * k;
  const bool night = Night();
  const uint32_t grid = night ? Rgb(150 * RedLevel() / 255, 0, 0) : Rgb(150, 150, 150);
  // The rectangle is the strip alone at first, because FillView paints all of it; on a tall screen
  // it is enlarged at the end.
  GraphView.viewRect = {0, st.top, W, stripH};
  FillView(night ? 0 : Rgb(255, 255, 255));
  const int middle = st.top + stripH / 2;

  // Legend: one row a body, in two columns on a short screen. On a tall
  // screen the rows are a little closer, leaving room for the headings of
  // the RA/Dec table beside them.
  const bool tall = H > PlanetAssistantViewsSy(240);
  const int tableTop = st.top + stripH + (tall ? PlanetAssistantViewsSy(15) : PlanetAssistantViewsSy(2));
  const int pitch = tall ? PlanetAssistantViewsSy(17) : PlanetAssistantViewsSy(18);
  SetDrawTextColor(GetForeColor());
  SetBackColor(GetBackColor());
  for (int i = 0; i < 10; ++i) {
    // On a short screen bodies 5 to 9 start again at the top of the second column: body 7 goes to
    // row 2 there.
    const int row = tall || i < 5 ? i : i - 5;
    const int dx = tall || i < 5 ? 0 : PlanetAssistantViewsSx(104);
    const int y = tableTop + PlanetAssistantViewsSy(3) + pitch * row;
    DrawIconStrip(i, 0, PlanetAssistantViewsSx(10) + dx, y + PlanetAssistantViewsSy(8));
    PlanetAssistantViewsText(BodyNames[i], PlanetAssistantViewsSx(10) + PlanetAssistantViewsSx(15) + dx, y);
  }

  // Stars and figures of the strip's band; a line that would cross the
  // 0 h / 24 h seam is left out.
  LoadDefaultStars(1);
  LoadConstellationLines(Preferences.ConstLineStyle);
  {
    // The figures are 40 levels darker than the full red; the clamp at 0 keeps a low level from
    // passing a negative value to Rgb.
    const uint32_t figure = night ? Rgb(RedLevel() > 40 ? RedLevel() - 40 : 0, 0, 0) : Rgb(0, 0, 230);
    OffscreenWindow* surface = GetDrawTarget();
    for (const ConstellationLine& l : ConstellationLines.Entries) {
      // The line ends are indexes into DefaultStarList, so an end outside the list has to be
      // dropped before the two lookups below.
      if (l.Start < 0 || l.Start >= kDefaultStarCount || l.End < 0 || l.End >= kDefaultStarCount) continue;
      const DefaultStarRecord& a = DefaultStarList[static_cast<size_t>(l.Start)];
      const DefaultStarRecord& b = DefaultStarList[static_cast<size_t>(l.End)];
      const double decA = a.Dec / kFixPerDegree, decB = b.Dec / kFixPerDegree;
      // A line with one end beyond 40 degrees is left out whole, and its stars with it. The stars
      // are drawn from the line ends, so a star that belongs to no figure does not appear on the
      // strip.
      if (decA < -40 || decA > 40 || decB < -40 || decB > 40) continue;
      const int xa = StripX(W, WrapDayHours(a.Ra / kFixPerHour)), ya = middle - static_cast<int>(decA * k);
      const int xb = StripX(W, WrapDayHours(b.Ra / kFixPerHour)), yb = middle - static_cast<int>(decB * k);
      DrawStarSprite(surface, 0, a.Magnitude16 >> 4, a.ColourCode, xa, ya);
      DrawStarSprite(surface, 0, b.Magnitude16 >> 4, b.ColourCode, xb, yb);
      SetForeColor(figure);
      // Ends at 23 h and 1 h on a strip 240 wide lie at x = 10 and x = 230. They are neighbours in
      // the sky but 220 pixels apart here, more than half the width, so no line joins them.
      if (std::abs(xa - xb) < W / 2) DrawLine(xa, ya, xb, yb);
    }
  }

  // Ecliptic, not closed from 346 degrees back to 1.
  SetForeColor(grid);
  int px = 0, py = 0;
  for (int i = 0; i < 24; ++i) {
    // A point every 15 degrees of ecliptic longitude, at latitude 0, turned into RA and
    // declination through the obliquity. Starting at 1 degree puts the first point just after 0 h,
    // at the right edge, and the curve then runs left without meeting the seam.
    const double lambda = (1 + 15 * i) * kRadPerDeg;
    double ra = std::atan2(std::sin(lambda) * std::cos(kObliquityJ2000), std::cos(lambda)) * 12 / kPlanetAssistantViewsPi;
    if (ra < 0) ra += 24;
    const double dec = std::asin(std::sin(lambda) * std::sin(kObliquityJ2000)) / kRadPerDeg;
    const int x = StripX(W, ra), y = middle - static_cast<int>(dec * k);
    if (i > 0 && std::abs(x - px) < PlanetAssistantViewsSx(120)) DrawLine(px, py, x, y);
    px = x, py = y;
  }
  // Hour scale.
  FontSet(2);
  const uint32_t textColour = night ? GetForeColor() : Rgb(0, 0, 0);
  SetDrawTextColor(textColour);
  SetBackColor(night ? 0 : Rgb(255, 255, 255));
  // Chosen so that b + 10, where the ticks end, is the strip's last pixel row.
  const int b = st.top + stripH - 11;
  char label[32];
  for (int h = 0; h < 24; ++h) {
    // h counts from the left edge while RA counts from the right, hence the label 24 - h: 24h at
    // the left edge, 18h at a quarter of the width, 12h in the middle.
    const int x = W * h / 24;
    SetForeColor(grid);
    if (h % 6 == 0) {
      DrawLine(x, b + 5, x, b + 10);
      std::snprintf(label, sizeof label, "%dh", 24 - h);
      PlanetAssistantViewsText(label, h == 0 ? x + 2 : x - 3 * Len(label) + 2, b - 2);
    } else {
      DrawLine(x, b + 8, x, b + 10);
    }
  }
  std::snprintf(label, sizeof label, "%dh", 0);
  TextRight(label, W - 2, b - 2);  // ends inside the strip at any scale
  SetForeColor(grid);
  DrawLine(W - 1, b + 5, W - 1, b + 10);
  // Declination lines.
  DrawLine(0, middle, W, middle);
  PlanetAssistantViewsText("0\xB0", 1, middle + 2);
  SetForeColor(grid);
  // Screen y grows downwards, so +20 degrees lies above the middle and -20 below it.
  DrawLine(0, middle - 20 * k, W, middle - 20 * k);
  TextRight("20\xB0", W - 1, middle - 29 * k);
  SetForeColor(grid);
  DrawLine(0, middle + 20 * k, W, middle + 20 * k);
  PlanetAssistantViewsText("-20\xB0", 1, middle + 20 * k + 2);
  FontSet(0);

  // Bodies.
  const bool quick = st.stepping == 1;
  float xyz[3 * kFastBodySlots];
  float radec[2 * kFastBodySlots] = {};
  // Filled on the quick path alone; otherwise BodyPlace computes each body by itself and the zeros
  // in radec go unused.
  if (quick) FastPlanetPositions(st.year, st.month, st.day, st.hour, st.minute, xyz, radec, 2, 2, 10);
  double places[10][2] = {};
  for (int body : EclipticDrawOrder) {
    double ra = 0, dec = 0;
    BodyPlace(body, quick, radec, &ra, &dec);
    // Stored by body number, not in drawing order, so the table below can list the bodies in the
    // same rows as the legend.
    places[body][0] = ra;
    places[body][1] = dec;
    const int x = StripX(W, ra), y = middle - static_cast<int>(dec * k);
    if (body == kBodyMoon) {
      DrawBitmapTransparent(ComputeMoonState(st.year, st.month, st.day, st.hour), x - 3, y - 3, 0);
    } else {
      DrawIconStrip(body, 0, x, y);
    }
  }
  // RA/Dec table beside the legend on a tall screen.
  if (tall) {
    // Whose place the RA and Dec are: the Earth's centre's or the site's.
    const bool topocentric = Preferences.Correction >= kTopocentric;
    const int headingY = st.top + stripH + PlanetAssistantViewsSy(2);
    DrawHighlightedLabel(RaLabelOf(topocentric), HighlightedLabelEndingAs(RaLabelOf(topocentric), "", PlanetAssistantViewsSx(140)),
                         headingY);
    DrawHighlightedLabel(DecLabelOf(topocentric), HighlightedLabelEndingAs(DecLabelOf(topocentric), "", PlanetAssistantViewsSx(210)),
                         headingY);
    SetDrawTextColor(GetForeColor());
    SetBackColor(GetBackColor());
    for (int i = 0; i < 10; ++i) {
      const int y = tableTop + pitch * i;
      char text[32];
      HMSToStr(text, places[i][0], sizeof text);
      TextRight(text, PlanetAssistantViewsSx(140), y);
      DMSToStr(text, places[i][1], sizeof text);
      TextRight(text, PlanetAssistantViewsSx(210), y);
    }
    // Now that the strip is painted, the rectangle grows to take in the table. With top at 24 and
    // scale 1 it ends 14 pixels above the bottom of the screen.
    GraphView.viewRect.h = H - PlanetAssistantViewsSy(38);
  }
}

// Shows the planets around the Sun from above. The positions come back as pixel offsets from the
// centre, and the time of day is passed as 0, so changes of the hour or minute within a date leave
// the picture as it is.
void PlanetSunView() {
  PlanetAssistantState& st = PlanetAssistant;
  GetScreenSize(&GraphView.screenWidth, &GraphView.screenHeight);
  const int W = GraphView.screenWidth, H = GraphView.screenHeight;
  GraphView.viewRect = {0, PlanetAssistantViewsSy(24), W, H - PlanetAssistantViewsSy(24) - PlanetAssistantViewsSy(22)};
  const int cx = W / 2, cy = PlanetAssistantViewsSy(24) + (H - PlanetAssistantViewsSy(24) - PlanetAssistantViewsSy(22)) / 2;
  const bool night = Night();
  const int red = RedLevel();
  FillView(night ? 0 : Rgb(238, 238, 255));
  const int scale = static_cast<int>(DisplayScaleX) > 0 ? static_cast<int>(DisplayScaleX) : 1;

  float xyz[3 * kFastBodySlots];
  float radec[2 * kFastBodySlots];
  FastPlanetPositions(st.year, st.month, st.day, 0, 0, xyz, radec, 1, 2, 10);
  int ox[kFastBodySlots] = {}, oy[kFastBodySlots] = {};
  for (int b = 2; b <= 10; ++b) {
    // The offset is cut to whole pixels first and scaled afterwards: 10.7 at scale 2 gives 20, not
    // 21. The path below rounds in the same order, so its first point coincides with the planet's
    // picture.
    ox[b] = static_cast<int>(xyz[3 * b]) * scale;
    oy[b] = static_cast<int>(xyz[3 * b + 1]) * scale;
  }
  const uint32_t textColour = night ? Rgb(red > 10 ? red - 10 : 0, 0, 0) : 0;
  SetDrawTextColor(textColour);
  SetBackColor(night ? 0 : Rgb(238, 238, 255));
  // The transparent-text flag is shared by all drawing, so the value found is put back at the end
  // of the view.
  const int32_t transparent = TransparentTextFlag;
  SetTransparentText(1);
  DrawTextInRect("Heliocentric planet positions for the next 30 days.", 2, PlanetAssistantViewsSy(24) + 2, cx - 10, PlanetAssistantViewsSy(60));
  PlanetAssistantViewsText("0\xB0", cx - 4, PlanetAssistantViewsSy(24) + 2);
  // The longitudes run anticlockwise: 0 at the top, 90 at the left, 180 at the bottom and 270 at
  // the right.
  PlanetAssistantViewsText("90\xB0", 2, cy);
  TextRight("270\xB0", W, cy);
  PlanetAssistantViewsText("180\xB0", cx - 4, 2 * (cy - PlanetAssistantViewsSy(22)));
  // Orbits through the present places of Mercury, Venus, Mars and the Earth.
  SetForeColor(night ? Rgb(red, 0, 0) : Rgb(0, 0, 150));
  for (int b : {2, 3, 4, 10}) {
    // Each circle's radius is the planet's present distance from the centre, so the planet sits on
    // its circle: offsets of 30 and 40 give 50. The circle is not the true, slightly oval orbit.
    const int r = static_cast<int>(std::lround(std::hypot(ox[b], oy[b])));
    DrawCircle(cx, cy, r);
  }
  // The paths take fifteen more position calls, so they are left out while a held key steps and
  // the picture has to keep up.
  if (st.stepping != 1) {
    const int32_t correction = Preferences.Correction;
    // The correction is switched off for the path positions. Preferences is shared by the whole
    // program, so the old value must be restored below; do not add a return in between.
    Preferences.Correction = 0;
    SetForeColor(night ? Rgb(red, 0, 0) : Rgb(100, 100, 250));
    float path[3 * kFastBodySlots];
    float pathRadec[2 * kFastBodySlots];
    for (int d = 0; d <= 28; d += 2) {
      // The day is not carried into the next month here: day 20 with d = 28 is passed as 48, so
      // the call relies on FastPlanetPositions accepting such days.
      FastPlanetPositions(st.year, st.month, st.day + d, 0, 0, path, pathRadec, 1, 2, 4);
      for (int b = 2; b <= 4; ++b) {
        const int x = cx + static_cast<int>(path[3 * b]) * scale, y = cy + static_cast<int>(path[3 * b + 1]) * scale;
        DrawPixel(x, y);
        // Lines from the Sun to the first and last points bound the sector each planet sweeps.
        if (d == 0 || d == 28) DrawLine(cx, cy, x, y);
      }
    }
    Preferences.Correction = correction;
  }
  // The Sun and then the planets are drawn last, over the circles and sector lines that run
  // through them.
  DrawIconStrip(0, 0, cx, cy);
  for (int b = 2; b <= 10; ++b) {
    DrawIconStrip(b == 10 ? 10 : b, 0, cx + ox[b], cy + oy[b]);
    DrawPlanetLabel(b == 10 ? "Earth" : BodyNames[b], cx + ox[b], cy + oy[b], cx);
  }
  SetTransparentText(transparent);
}

// Rebuilds the whole field for the current date, period and zoom, in a fixed order: the entries
// are filled, the projection is set, the centre is chosen, and the list is transformed before it
// is drawn. TransformObjectArray works on the entries just filled, so it cannot move ahead of
// FillSkyEntries.
void PlanetSkyView() {
  PlanetAssistantState& st = PlanetAssistant;
  GetScreenSize(&GraphView.screenWidth, &GraphView.screenHeight);
  const int W = GraphView.screenWidth, H = GraphView.screenHeight;
  GraphView.viewRect = {0, PlanetAssistantViewsSy(24), W, H - PlanetAssistantViewsSy(22) - PlanetAssistantViewsSy(24)};
  const Rect r{0, PlanetAssistantViewsSy(24), W, H - PlanetAssistantViewsSy(22) - PlanetAssistantViewsSy(24)};
  EraseRect(&r, 0);
  st.tapX = W / 2;
  st.tapY = PlanetAssistantViewsSy(24) + (H - PlanetAssistantViewsSy(22) - PlanetAssistantViewsSy(24)) / 2;
  if (st.skyEntries == nullptr) return;  // the form allocates them at its first opening

  ShowWaitCursor(1);
  st.skyEntryCount = planet_views::FillSkyEntries(st.skyEntries, st.year, st.month, st.day, st.skyPeriod);
  HideWaitCursor(0);
  SetSkyProjection(1, st.year, st.month, st.day, st.hour, st.minute, 0, 0);
  // The pair 0, 0 means that no centre is chosen. Once set here, the centre stays in the state, so
  // stepping the date moves the planets across a fixed field instead of following Mercury.
  if (st.skyCentreAz == 0 && st.skyCentreAlt == 0) {
    // Centred on Mercury's start marker until the user moves the view.
    const SelectionEntry& mercury = st.skyEntries[0];
    int32_t x = 0, y = 0, z = 0;
    RaDecToVector(HoursToFix(mercury.Ra()), DegreesToFix(mercury.Dec()), &x, &y, &z);
    planet_views::VectorToCentre(x, y, z, &st.skyCentreAz, &st.skyCentreAlt);
  }
  TransformObjectArray(st.skyEntries, st.skyEntryCount);
  if (Preferences.CardCatalog != 0) OpenStarFile(st.skyField);
  UpdateLimitingMagnitudes();
  DrawPlanetSkyField(1);
}

// Repaints from the stored entries, centre and zoom without computing positions, which suits a
// change of centre or detail. Returns -1 when the list is not allocated, otherwise DrawStarField's
// result. The count is -1 until the list is first filled and is then passed as 0.
int DrawPlanetSkyField(int detail) {
  PlanetAssistantState& st = PlanetAssistant;
  if (st.skyEntries == nullptr) return -1;
  const Rect r{GraphView.viewRect.x, GraphView.viewRect.y, GraphView.viewRect.w, GraphView.viewRect.h};
  return DrawStarField(st.skyEntries, st.skyEntryCount > 0 ? st.skyEntryCount : 0, r, st.drawSurface, st.skyField,
                       st.skyCentreAz, st.skyCentreAlt, detail);
}

// Draws three views with one table: position, info and rise/set differ in the columns that shown
// lets through, and rise/set adds the bars in a second pass. Every row works out the same column
// edges, so the headings are written together with the first row.
void PlanetInfoView() {
  using namespace planet_views;
  PlanetAssistantState& st = PlanetAssistant;
  GetScreenSize(&GraphView.screenWidth, &GraphView.screenHeight);
  const int W = GraphView.screenWidth, H = GraphView.screenHeight;
  GraphView.viewRect = {0, PlanetAssistantViewsSy(24), W, H - PlanetAssistantViewsSy(22) - PlanetAssistantViewsSy(24)};
  const Rect area{0, PlanetAssistantViewsSy(24), W, H - PlanetAssistantViewsSy(22) - PlanetAssistantViewsSy(24)};
  EraseRect(&area, 0);
  // Selected before any width is measured, because the column edges below come from CharsWidth in
  // this font.
  FontSet(4);
  // Height of one of the ten rows, after 24 scaled pixels are kept for the headings. A screen 320
  // high at scale 1 leaves 274 for the view, and (274 - 24) / 10 = 25.
  const int r = (GraphView.viewRect.h - PlanetAssistantViewsSy(24)) / 10;
  const bool night = Night();
  const int red = RedLevel();
  const uint32_t textColour = night ? Rgb(red > 10 ? red - 10 : 0, 0, 0) : Rgb(230, 230, 60);
  const uint32_t evenRow = night ? Rgb(red / 2, 0, 0) : Rgb(41, 41, 140);
  const uint32_t oddRow = night ? 0 : Rgb(21, 21, 120);
  const double lst = LocalSiderealTime(st.year, st.month, st.day, st.hour, st.minute, 0, ObserverSite.Longitude,
                                       ObserverSite.GmtOffset);
  const int view = st.view;
  const int32_t transparent = TransparentTextFlag;
  const bool quick = view == kPlanetViewRiseSet && st.stepping == 1;
  float xyz[3 * kFastBodySlots];
  float radec[2 * kFastBodySlots] = {};
  if (quick) FastPlanetPositions(st.year, st.month, st.day, st.hour, st.minute, xyz, radec, 2, 2, 9);

  // The order matters: the test c.id >= kPhase below picks out Phase, Elon, Rise, Transit and Set
  // as the columns that may be dropped. Keep it in step with the columns table.
  enum Col { kRa, kDec, kAz, kAlt, kELon, kELat, kCnst, kMag, kDiam, kDist, kPhase, kElon, kRise, kTransit, kSet };
  struct Column {
    Col id;
    const char* heading;
    // The sample text's width is the distance from the previous column's right edge to this one's;
    // its leading blanks make the gap.
    const char* templ;
    int plus, minus;  // heading at edge + plus sx - minus sx + extra
    int extra;
  };
  const Column columns[] = {
      {kRa, "RA", "00h00", 0, 20, 0},
      {kDec, "Dec", " -00h00", 0, 20, 0},
      {kAz, "Az ", " 000h00", 0, 25, 0},
      {kAlt, "Alt ", " -00h00", 0, 20, 0},
      {kELon, "eLon", " 000\xB0" "00", 0, 20, 0},
      {kELat, "eLat", " -00\xB0" "00", 0, 20, 0},
      {kCnst, "Cnst", " Www", 8, 20, 0},
      {kMag, "Mag", "  -00.0", 8, 20, 0},
      {kDiam, "Diam", " 000.0", 8, 20, 0},
      {kDist, "Dist", " 00.0", 10, 20, 0},
      {kPhase, "Phase", " 100%", 8, 20, 0},
      {kElon, "Elon", " 000\xB0", 8, 20, 0},
      {kRise, "Rise", "  00h00", 0, 20, 0},
      {kTransit, "Transit", "  00h00", 0, 20, 4},
      {kSet, "Set", " 00h00", 0, 20, 8},
  };
  const auto shown = [&](Col c) {
    switch (c) {
      case kRa:
      // A screen wider than 240 scaled pixels has room for RA and Dec in the rise/set view too.
      case kDec: return view == kPlanetViewPosition || view == kPlanetViewInfo || W > PlanetAssistantViewsSx(240);
      case kAz:
      case kAlt:
      case kELon:
      case kELat: return view == kPlanetViewPosition;
      case kCnst: return view == kPlanetViewPosition || view == kPlanetViewInfo;
      case kMag:
      case kDiam:
      case kDist:
      case kPhase:
      case kElon: return view == kPlanetViewInfo;
      default: return view == kPlanetViewInfo || view == kPlanetViewRiseSet;
    }
  };

  struct RiseSetRow {
    int edge, y;
    float rise, transit, set;
    DayCourse course;
    SecondCrossing otherRise, otherSet;
  } bars[10] = {};
  for (int i = 0; i < 10; ++i) {
    BodyPosition p{};
    ComputeBodyPosition(&p, i, st.year, st.month, st.day, st.hour, st.minute, 0);
    if (quick && i >= 2) {
      // The quick place replaces RA and Dec only; the other fields of p remain those of the full
      // computation.
      p.ra = radec[2 * i];
      p.dec = radec[2 * i + 1];
    }
    const int y = r * i + PlanetAssistantViewsSy(24) + PlanetAssistantViewsSy(13) + r / 4;
    const Rect band{0, y - static_cast<int>(DisplayScaleY), W, r};
    SetForeColor(i % 2 == 0 ? evenRow : oddRow);
    FillRectangle(&band, 0);
    DrawIconStrip(i, 0, PlanetAssistantViewsSx(8), y + r / 4 + PlanetAssistantViewsSy(2));
    SetDrawTextColor(textColour);
    SetBackColor(i % 2 == 0 ? evenRow : oddRow);
    SetTransparentText(1);

    // Every body's rise and set for the site's horizon, one rule for all.
    double rise = 0, transit = 0, set = 0;
    // A set found just after the date: the next morning's, marked ">".
    bool setNextMorning = false;
    DayCourse course = DayCourse::kCrosses;
    // A rise or a set the date does not hold: the body is up through the
    // date's start or end (a circumpolar spell begins or ends), and the
    // crossing found is none or the day before's; a rise found after the
    // date's end is the next day's.
    bool noRise = false, noSet = false;
    // A second rise or set that day (the Moon near a pole sets just after
    // midnight and again before the next): the column gives the earlier,
    // marked "+", and the bar both.
    SecondCrossing otherRise, otherSet;
    if (shown(kRise)) {
      if (quick && i >= 2) {
        // While stepping, the events come from the one quick RA and Dec, so noRise, noSet and the
        // second crossings keep their empty values and no marks are drawn.
        ObjectRiseSet(st.year, st.month, st.day, ObserverSite.Latitude, ObserverSite.Longitude,
                      ObserverSite.GmtOffset, ObserverSite.Elevation, GetHorizonAltitude(), p.ra, p.dec, &rise,
                      &transit, &set, &course);
      } else {
        const RiseTransitSetTimes t = BodyRiseSetAtHorizon(i, st.year, st.month, st.day, GetHorizonAltitude());
        course = t.course;
        // Times are hours from the date's start. A rise at -0.3 belongs to the day before and one
        // at 24.2 to the next, so neither counts. A set at 25.2 does count: it is shown as 1.2
        // with the next-morning mark.
        noRise = course == DayCourse::kCrosses && (!t.rises || t.rise < 0 || t.rise >= 24);
        noSet = course == DayCourse::kCrosses && (!t.sets || t.set < 0);
        // The bar: up from the date's start without a rise, to its end without a set.
        rise = noRise ? 0.0 : WrapDayHours(t.rise);
        transit = t.transit;
        set = noSet ? kNeverSetsEnd : WrapDayHours(t.set);
        // A crossing found just after the date: the next morning's.
        setNextMorning = !noSet && t.set >= 24;
        if (!noRise && t.otherRise) {
          // The later time is stored first, because the next line overwrites rise. The sets below
          // work the same way: 23.4 with a second set at 0.2 leaves 0.2 in the column and 23.4 in
          // otherSet.
          otherRise = std::fmax(rise, *t.otherRise);
          rise = std::fmin(rise, *t.otherRise);
        }
        if (!noSet && t.otherSet) {
          otherSet = std::fmax(set, *t.otherSet);
          set = std::fmin(set, *t.otherSet);
        }
      }
    }
    // A body that stays up or down all day: its rise, transit and set said in
    // words over their columns.
    const char* words = DayCourseWords(course);
    // Altitude and azimuth as the observer sees them: with parallax whatever
    // the RA and Dec columns are.
    struct {
      double altitude = 0, azimuth = 0;
    } seen;
    // When BodyAltAz gives no result, altitude and azimuth are worked out from RA, Dec and the
    // sidereal time instead.
    if (shown(kAlt) && !BodyAltAz(i, st.year, st.month, st.day, st.hour, st.minute, 0, &seen.altitude, &seen.azimuth)) {
      seen.altitude = AltitudeDeg(lst, p.ra, p.dec, ObserverSite.Latitude);
      seen.azimuth = AzimuthDeg(lst, p.ra, p.dec, ObserverSite.Latitude);
    }
    // edge is the right edge of the current column, since texts are right-aligned. The first
    // column shown starts from this fixed width and its sample text is not used.
    int edge = CharsWidth("00h00", 5) + PlanetAssistantViewsSx(20);
    int lastEdge = edge;
    bool first = true;
    for (const Column& c : columns) {
      if (!shown(c.id)) continue;
      if (!first) edge += CharsWidth(c.templ, Len(c.templ));
      first = false;
      // Edges only grow, so once one of these columns starts past the screen the later ones would
      // as well. lastEdge keeps the last column really drawn, and the bar begins from there.
      if (c.id >= kPhase && edge >= W) break;
      char text[48];
      switch (c.id) {
        case kRa: Hours(text, sizeof text, p.ra); break;
        case kDec: Degrees(text, sizeof text, p.dec); break;
        case kAz: Degrees(text, sizeof text, seen.azimuth); break;
        case kAlt: Degrees(text, sizeof text, seen.altitude); break;
        case kELon: Degrees(text, sizeof text, p.eclipticLongitude); break;
        case kELat: Degrees(text, sizeof text, p.eclipticLatitude); break;
        case kCnst: {
          const double jd = DateTimeToJD(st.year, st.month, st.day, st.hour, 0, 0, ObserverSite.GmtOffset);
          const int row = FindConstellation(p.ra, p.dec, jd);
          std::snprintf(text, sizeof text, "%s",
                        row >= 0 && row < kConstellationRows ? ConstellationTable[row].Abbreviation : "");
          break;
        }
        case kMag: MagnitudeToStr(text, p.magnitude, sizeof text); break;
        case kDiam: DiameterText(text, sizeof text, i, p.diameter); break;
        case kDist: DistanceText(text, sizeof text, i, p.distance); break;
        case kPhase: PhaseText(text, sizeof text, i, p.illumination); break;
        case kElon: ElongationText(text, sizeof text, i, p.elongation); break;
        case kRise: Hours(text, sizeof text, rise); break;
        case kTransit: Hours(text, sizeof text, transit); break;
        case kSet: Hours(text, sizeof text, set); break;
      }
      // The words go into the Set column and, being right-aligned, spread left over the Rise and
      // Transit columns, which are emptied for them.
      if (words && (c.id == kRise || c.id == kTransit || c.id == kSet)) {
        std::snprintf(text, sizeof text, "%s", c.id == kSet ? words : "");
      }
      // Hyphens, as the Moon table writes them: "no rise" ran into the body's
      // picture at 240 x 320.
      if ((noRise && c.id == kRise) || (noSet && c.id == kSet)) std::snprintf(text, sizeof text, "-----");
      TextRight(text, edge, y);
      // The day's mark just after the time, in the gap before the next column.
      if (c.id == kSet && setNextMorning && !words) PlanetAssistantViewsText(">", edge + 1, y);
      if (!words && ((c.id == kRise && otherRise) || (c.id == kSet && otherSet))) PlanetAssistantViewsText("+", edge + 1, y);
      lastEdge = edge;
      if (i == 0) {
        // The RA heading says whose place the RA and Dec are: the Earth's
        // centre's or the site's, as the Correction setting asks.
        const char* heading = c.id == kRa ? RaLabelOf(Preferences.Correction >= kTopocentric) : c.heading;
        DrawHighlightedLabel(heading,
                             HighlightedLabelEndingAs(heading, c.heading, edge + PlanetAssistantViewsSx(c.plus) - PlanetAssistantViewsSx(c.minus) + c.extra),
                             PlanetAssistantViewsSy(28));
      }
    }
    // The bar is built around the transit; a transit outside the span the
    // date holds (up from its start, or up to its end) would fill the whole
    // day, so any hour within the span stands in for it.
    const double barTransit = (noRise || noSet) && !(transit > rise && transit < set) ? (rise + set) / 2 : transit;
    bars[i] = {lastEdge, y, static_cast<float>(rise), static_cast<float>(barTransit), static_cast<float>(set), course,
               otherRise, otherSet};
  }
  if (view == kPlanetViewRiseSet) {
    // The day's 24 hours with the time of the view and the body's events.
    // Bottom row first: each bar covers the hour labels that the bar below
    // writes over its lower edge, so the top bar's labels head the column.
    FontSet(2);
    for (int i = 9; i >= 0; --i) {
      const RiseSetRow& b = bars[i];
      SetForeColor(i % 2 == 0 ? evenRow : oddRow);
      SetBackColor(i % 2 == 0 ? evenRow : oddRow);
      // The bar starts 10 scaled pixels after the last column and ends about 20 before the
      // screen's edge. The time of the view is passed in hours, 18:30 as 18.5.
      DrawRiseSetBar(b.edge + PlanetAssistantViewsSx(10), b.y + static_cast<int>(DisplayScaleX), W - PlanetAssistantViewsSx(30) - b.edge, r - PlanetAssistantViewsSy(2),
                     static_cast<float>(st.hour + st.minute / 60.0), b.rise, b.transit, b.set, b.course, b.otherRise,
                     b.otherSet);
    }
    FontSet(4);
  }
  SetTransparentText(transparent);
  if (st.stepping == 1) GraphView.viewRect = {0, PlanetAssistantViewsSy(24), W, H - PlanetAssistantViewsSy(22) - PlanetAssistantViewsSy(24)};
  FontSet(0);
}
