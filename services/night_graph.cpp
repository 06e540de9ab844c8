/*
 * Draws a chart of nights from a month's start, with days running to the right and the hours 14 to
 * 34 downward: bands where the Sun is below three altitudes, dots for an object's set, rise and
 * transit. The Sun's crossings of one date and the next are joined into spans, then painted column
 * by column. DrawNightGraph must run before TrackGraphCursor, as it leaves the screen size in
 * GraphView and the pixels per day in GraphDayScale, which turn a pen position back into a date.
 * GraphCursorPicture holds the pixels under the cursor line.
 */
#include "services/night_graph.h"

#include <cstdio>
#include <cstring>

#include "compute/calendar.h"
#include "compute/number_text.h"
#include "ephemeris/delta_t.h"
#include "compute/site.h"
#include "ephemeris/fast_planets.h"
#include "ephemeris/rise_set.h"
#include "platform/system.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "shell/color_scheme.h"
#include "shell/compat.h"
#include "shell/display_scale.h"
#include "shell/draw_primitives.h"
#include "shell/draw_target.h"
#include "shell/fields.h"
#include "shell/fonts.h"
#include "shell/form_state.h"

float GraphDayScale = 1.0f;
GraphViewRecord GraphView;
GraphCursorPictureRecord GraphCursorPicture;

namespace {
// Packed as 0x00BBGGRR, red in the lowest byte.
constexpr uint32_t Rgb(int r, int g, int b) {
  return static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b) << 16;
}
constexpr uint32_t kBlack = 0;
constexpr uint32_t kSetColour = Rgb(150, 255, 0);
constexpr uint32_t kRiseColour = Rgb(255, 255, 0);
constexpr uint32_t kTransitColour = Rgb(255, 0, 0);
constexpr uint32_t kCursorColour = Rgb(155, 0, 0);
constexpr const char* kMonthInitials[12] = {"J", "F", "M", "A", "M", "J", "J", "A", "S", "O", "N", "D"};

struct Palette {
  uint32_t background, sunSet, twilight, night, lines, text;
};

// At night the text takes the current foreground colour, so this must run before the drawing
// changes it.
Palette CurrentPalette() {
  if (Preferences.NightMode > 0) {
    return {kBlack, Rgb(90, 0, 0), Rgb(65, 0, 0), kBlack, Rgb(60, 0, 0), GetForeColor()};
  }
  return {Rgb(102, 102, 153), Rgb(51, 102, 204), Rgb(0, 0, 102), kBlack, Rgb(60, 60, 102), Rgb(220, 200, 40)};
}

int Sx(double n) { return static_cast<int>(n * DisplayScaleX); }
int Sy(double n) { return static_cast<int>(n * DisplayScaleY); }

int Px(double hours, float pph) { return static_cast<int>(hours * pph); }

void Text(const char* text, int x, int y) { DrawTextAt(text, static_cast<int>(std::strlen(text)), x, y); }
// The width Text draws text at.
int TextWidth(const char* text) { return TextAtWidth(text, static_cast<int>(std::strlen(text))); }

void Swatch(uint32_t colour, int x, int y) {
  SetForeColor(colour);
  const Rect r{x, y, Sx(13), Sy(8)};
  FillRectangle(&r, 0);
}
}  // namespace

namespace night_graph {
// GmtOffset includes the daylight hour while DayLight is on, so that is taken off first. Mode 1
// adds an hour by a rough count of 30 days a month: for month 1 that is d = 81 to 290. The double
// remainder keeps the count in 0..364, also for d beyond a year.
int MinuteOffset(int timeMode, int month, int d) {
  if (timeMode == 2) return 0;
  int offset = ObserverSite.GmtOffset - (ObserverSite.DayLight ? 60 : 0);
  if (timeMode == 1) {
    const int count = ((30 * month + d) % 365 + 365) % 365;
    if (count >= 111 && count <= 320) offset += 60;
  }
  return offset;
}

// The offset is set on a copy, so ObserverSite keeps its own. The day counts on past the month's
// end; the graph passes values up to 720.
BandDay SunBandDay(int year, int month, int day, int offset, double altitude) {
  Site site = SiteOf(ObserverSite);
  site.gmtOffsetMinutes = offset;
  double deltaT[3];
  for (int i = 0; i < 3; ++i) deltaT[i] = DeltaT(year, month, day - 1 + i);
  BandDay out;
  out.count = SunCrossingsAt(site, deltaT, year, month, day, altitude, out.crossings, &out.aboveAtStart);
  return out;
}

// Hours count from the first date's start, so 6 h next morning is 30. A Sun that sets at 18 and
// rises at 30 gives the span 18 to 30; one never below the altitude gives none, one below it
// throughout gives 14 to 34.
int BandSpans(const BandDay& today, const BandDay& tomorrow, BandSpan spans[kMaxBandSpans]) {
  constexpr double kEvening = 14.0, kMidnight = 24.0, kMorning = 34.0;
  // The side at 14 h from the date's start and its crossings before then.
  bool above = today.aboveAtStart;
  for (int i = 0; i < today.count && today.crossings[i].hours < kEvening; ++i) above = today.crossings[i].rising;
  int n = 0;
  double from = kEvening;
  // Each crossing sets the side. The two dates' places can put one crossing
  // on either side of midnight: spans less than a second apart are one.
  constexpr double kJoin = 1.0 / 3600.0;
  auto cross = [&](double hours, bool rising) {
    if (rising == above) return;
    if (rising) {
      if (n > 0 && from - spans[n - 1].morning < kJoin) {
        spans[n - 1].morning = hours;
      } else if (n < kMaxBandSpans && hours > from) {
        spans[n++] = {from, hours};
      }
    } else {
      from = hours;
    }
    above = rising;
  };
  for (int i = 0; i < today.count; ++i)
    if (today.crossings[i].hours >= kEvening) cross(today.crossings[i].hours, today.crossings[i].rising);
  // At midnight the next date's own start decides.
  cross(kMidnight, tomorrow.aboveAtStart);
  for (int i = 0; i < tomorrow.count && tomorrow.crossings[i].hours < kMorning - kMidnight; ++i)
    cross(kMidnight + tomorrow.crossings[i].hours, tomorrow.crossings[i].rising);
  // Still below at 34 h: the span is closed there, or a night without a morning crossing would be
  // lost.
  if (!above) cross(kMorning, true);
  return n;
}

// Puts a clock hour on the graph's scale: 22 stays, 3 becomes 27. Times between 10 and 14 have no
// row and give false.
bool DotHour(double t, double* hour) {
  if (t >= 14) {
    *hour = t;
    return true;
  }
  if (t <= 10) {
    *hour = t + 24;
    return true;
  }
  return false;
}

int DayCount(int screenWidth) { return screenWidth > Sx(240) ? 720 : 380; }

void CursorDate(int x, int year, int month, int* outYear, int* outMonth, int* outDay) {
  *outYear = year;
  *outMonth = month;
  *outDay = 1;
  // The inverse of the column position: at 0.5 pixels a day, 60 pixels right of the graph's edge
  // is 120 days after the first of the month.
  AddDays(outYear, outMonth, outDay, static_cast<int>((x - Sx(20)) / GraphDayScale));
}
}  // namespace night_graph

// A new graph calls this first; otherwise the next cursor move would put back pixels of the old
// one. The strip is emptied too, as TrackGraphCursor tests both.
void FreePlanetOffscreen() {
  if (GraphCursorPicture.saved != nullptr) {
    DeleteOffscreen(GraphCursorPicture.saved);
    GraphCursorPicture.saved = nullptr;
  }
  GraphCursorPicture.strip = {0, 0, 0, 0};
}

void DrawNightGraph(const char* name, float raHours, float decDeg, int planet, int year, int month,
                    int timeMode) {
  using namespace night_graph;
  PushDrawState();
  FreePlanetOffscreen();
  GraphViewRecord& st = GraphView;
  GetScreenSize(&st.screenWidth, &st.screenHeight);
  const int W = st.screenWidth, H = st.screenHeight;
  FontSet(4);
  const Palette pal = CurrentPalette();

  const int top = Sy(24);
  st.viewRect = {0, top, W, H - Sy(22) - top};
  SetForeColor(pal.background);
  SetBackColor(pal.background);
  const Rect area{st.viewRect.x, st.viewRect.y, st.viewRect.w, st.viewRect.h};
  FillRectangle(&area, 0);
  // The view is 24 hours high and starts at 13 h, so y0 lies 13 hours above it. With a height of
  // 240 an hour is 10 pixels: 14 h falls at top + 10 and 34 h at top + 210, with the legend below.
  const float pph = static_cast<float>(st.viewRect.h) / 24.0f;
  const int y0 = top - Px(13, pph);
  const int x0 = Sx(20);
  const int n = DayCount(W);
  GraphDayScale = static_cast<float>(W - Sx(8)) / static_cast<float>(n);

  // The Sun's centre at sunrise and sunset, civil and astronomical twilight:
  // the altitudes of the Sun's times on the other forms (Day & Night).
  const double altitudes[3] = {kSunRiseAltitude, -6, kAstronomicalTwilight};
  const uint32_t bands[3] = {pal.sunSet, pal.twilight, pal.night};
  double ra = raHours, dec = decDeg;
  int last = -1;
  // The next date's days of the bands, kept for the next column.
  BandDay next[3];
  int nextDay = -1, nextOffset = 0;
  for (int d = 0; d < n; ++d) {
    // An arrow key ends only the columns; the hour lines, initials and legend are still drawn.
    if (ArrowKeyDown()) break;
    const int k = static_cast<int>(d * GraphDayScale + 0.5f);
    // A day whose rounded column is already filled is skipped before the Sun is computed. Filling
    // goes up to the truncated position: at 1.5 pixels a day, d = 2 fills columns 2 and 3; below
    // one pixel a day, several days share a column.
    if (k <= last) continue;
    const int end = static_cast<int>(d * GraphDayScale);
    const int offset = MinuteOffset(timeMode, month, d);
    // The night of day d: its evening and the next date's morning, on day d's scale.
    BandDay today[3], tomorrow[3];
    for (int b = 0; b < 3; ++b) {
      // The kept crossings fit only the same date and offset. Where mode 1 changes the offset by
      // an hour their hours no longer hold, so they are computed again.
      today[b] = nextDay == d && nextOffset == offset ? next[b] : SunBandDay(year, month, d, offset, altitudes[b]);
      tomorrow[b] = SunBandDay(year, month, d + 1, offset, altitudes[b]);
      next[b] = tomorrow[b];
    }
    nextDay = d + 1;
    nextOffset = offset;
    for (int col = last + 1; col <= end; ++col) {
      const int x = x0 + col;
      // The bands go from the highest altitude to the lowest, each painted over the middle of the
      // one before, so altitudes and bands must keep their order.
      for (int b = 0; b < 3; ++b) {
        BandSpan spans[kMaxBandSpans];
        const int count = BandSpans(today[b], tomorrow[b], spans);
        SetForeColor(bands[b]);
        for (int i = 0; i < count; ++i)
          DrawLine(x, y0 + Px(spans[i].evening, pph), x, y0 + Px(spans[i].morning, pph));
      }
      // A negative raHours means no object: only the bands are drawn, and the legend leaves out
      // its lines.
      if (raHours >= 0) {
        if (planet >= kFastFirstBody && planet < kFastEarthSlot) {
          float xyz[3 * kFastBodySlots];
          float radec[2 * kFastBodySlots];
          FastPlanetPositions(year, month, d, 0, 0, xyz, radec, 2, planet, planet);
          ra = radec[2 * planet];
          dec = radec[2 * planet + 1];
        }
        double rise = 0, transit = 0, set = 0;
        DayCourse course = DayCourse::kCrosses;
        ObjectRiseSet(year, month, d, ObserverSite.Latitude, ObserverSite.Longitude, offset,
                      ObserverSite.Elevation, 0, ra, dec, &rise, &transit, &set, &course);
        // An object that never sets has its transit alone: no rise or set
        // that day to mark.
        if (course != DayCourse::kDownAllDay) {
          const double times[3] = {set, rise, transit};
          const uint32_t colours[3] = {kSetColour, kRiseColour, kTransitColour};
          // The transit stands last in both arrays so that starting at index 2 leaves it alone.
          for (int i = course == DayCourse::kUpAllDay ? 2 : 0; i < 3; ++i) {
            double hour = 0;
            if (!DotHour(times[i], &hour)) continue;
            SetForeColor(NightFilterColor(colours[i], NightLevel()));
            DrawPixel(x, y0 + Px(hour, pph));
          }
        }
      }
    }
    if (end > last) last = end;
  }
  // The keyboard's repeats that came while drawing go; a key pressed stays.
  plat::DropKeyRepeats();

  // Hour lines and their labels.
  SetDrawTextColor(pal.text);
  SetBackColor(pal.background);
  char label[16];
  for (int h = 14; h <= 22; h += 2) {
    SetForeColor(pal.lines);
    DrawLine(x0, y0 + Px(h, pph), W, y0 + Px(h, pph));
    std::snprintf(label, sizeof label, "%dh", h);
    Text(label, 1, y0 + static_cast<int>(h * pph - Sx(5)));
  }
  // These hours belong to the next date: 24 is added for the position, while the label keeps the
  // clock hour.
  for (int h = 0; h <= 10; h += 2) {
    SetForeColor(pal.lines);
    DrawLine(x0, y0 + Px(h + 24, pph), W, y0 + Px(h + 24, pph));
    std::snprintf(label, sizeof label, "%dh", h);
    Text(label, 1, y0 + static_cast<int>((h + 24) * pph - Sx(6)));
  }
  // Month initials in 30-day steps, just above the midnight line.
  int previous = -1;
  for (int d = 0; d < n; ++d) {
    const int k = static_cast<int>(d * GraphDayScale);
    if (k < previous) continue;
    previous = k;
    // The initials follow 30-day steps, not real months: from month 11, d = 60 gives index (2 +
    // 10) % 12 = 0, a J.
    if (d % 30 != 0) continue;
    // The next year's first month starts at the right edge: left out where
    // its letter would end past it.
    const char* initial = kMonthInitials[(d / 30 + month - 1) % 12];
    if (x0 + k + TextWidth(initial) <= W) Text(initial, x0 + k, y0 + static_cast<int>(24 * pph - Sx(6)));
  }
  // Legend.
  const int y1 = static_cast<int>(y0 + 35 * pph - 2);
  const int y2 = static_cast<int>(Sy(6) + y0 + 35 * pph);
  Swatch(pal.sunSet, static_cast<int>(DisplayScaleX), y1);
  Text("Sun Set", x0 + static_cast<int>(DisplayScaleX), y1 - Sy(4));
  if (raHours >= 0) {
    if (name != nullptr) Text(name, W / 2 - Sx(10), Sx(2) + Sy(24));
    SetForeColor(NightFilterColor(kTransitColour, NightLevel()));  // reds alone at night
    DrawLine(Sx(70), y1 + Sy(2), Sx(20) + Sx(70), y1 + Sy(2));
    Text("Transit", Sx(2) + Sx(70) + Sx(20), y1 - Sy(4));
    SetForeColor(NightFilterColor(kSetColour, NightLevel()));  // reds alone at night
    DrawLine(Sx(140), y1 + Sy(2), Sx(20) + Sx(140), y1 + Sy(2));
    Text("Set", Sx(2) + Sx(140) + Sx(20), y1 - Sy(3));
    SetForeColor(NightFilterColor(kRiseColour, NightLevel()));  // reds alone at night
    DrawLine(Sx(140), y1 + Sy(12), Sx(20) + Sx(140), y1 + Sy(12));
    Text("Rise", Sx(20) + Sy(2) + Sx(140), y1 + 9);
  }
  Swatch(pal.twilight, static_cast<int>(DisplayScaleX), y2);
  Text("Twilight", x0 + static_cast<int>(DisplayScaleX), y2 - Sy(2));
  Swatch(pal.night, Sx(70), y2);
  Text("Night", Sx(2) + Sx(70) + Sx(20), y2 - Sy(2));
  FontSet(0);
  PopDrawState();
}

// Moves the cursor line to x, writes its date into the fields given and returns 1. Outside the
// graph it returns 0 and draws nothing, but still keeps the x, held between the graph's left edge
// and the screen's width.
int TrackGraphCursor(int x, int y, int dateField, int timeField, int year, int month) {
  GraphViewRecord& st = GraphView;
  st.chartCursorX = x;
  const int W = st.screenWidth, H = st.screenHeight;
  const int x0 = Sx(20);
  const Rect active{x0, Sy(24), W - x0, H + Sy(-21) - Sy(22) - Sy(24)};
  if (!PointInRect(x, y, &active)) {
    if (st.chartCursorX < x0) st.chartCursorX = x0;
    if (st.chartCursorX > W) st.chartCursorX = W;
    return 0;
  }
  // The old column goes back before the new one is saved; otherwise a repeated x would save the
  // old line as background.
  if (GraphCursorPicture.strip.x != 0 && GraphCursorPicture.saved != nullptr) {
    RestoreBits(GraphCursorPicture.saved, GraphCursorPicture.strip.x, 0);
    GraphCursorPicture.saved = nullptr;
  }
  GraphCursorPicture.strip = {x, 0, 1, H};
  GraphCursorPicture.saved = SaveBits(&GraphCursorPicture.strip);
  SetForeColor(NightFilterColor(kCursorColour, NightLevel()));
  DrawLine(x, Sy(21) + Sy(24), x, H - Sy(24) - Sy(22));
  int yy = 0, mm = 0, dd = 0;
  night_graph::CursorDate(x, year, month, &yy, &mm, &dd);
  char text[24];
  DateToStr(text, dd, mm, yy, sizeof text);
  if (dateField != 0) SetField(dateField, text);
  // A column stands for whole days, so there is no time of day to read from it.
  if (timeField != 0) SetField(timeField, "00:00");
  // Drawn now: a drag's loop takes the messages, the fields' paints with them.
  for (int id : {dateField, timeField})
    if (id != 0) plat::UpdateWindow(GetObjectPtr(GetActiveForm(), id));
  return 1;
}
