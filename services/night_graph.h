// The night graph: a year (or two) of nights at the observing site, one pixel
// column per day and the hours from 13h down to 13h of the next day, with the
// Sun's bands below its rising altitude, -6 and -18 degrees and the rise, transit and set of
// an object or planet as dots. Also the graph cursor that the time graphs
// (the planet assistant's charts, the twilight form) move to read a date,
// and FreePlanetOffscreen, which every drawing of a graph starts with.
//
// All three draw on the current draw target and read the screen size, the
// display scale and the observing site; they keep the view's rectangle, the
// cursor's column and the screen size in GraphView, which the planet
// assistant's views lay themselves out in too.
#pragma once

#include <cstdint>

#include "ephemeris/rise_set.h"
#include "shell/rect.h"

struct OffscreenWindow;

// Pixels per day of the last time graph drawn (night graph or charts).
extern float GraphDayScale;

// Where the time graphs draw (pixels): the view under the title, the graph
// cursor's column and the screen size when the view was last laid out.
struct GraphViewRect {
  int32_t x, y, w, h;
};
struct GraphViewRecord {
  GraphViewRect viewRect{0, 0, 240, 65};
  int32_t chartCursorX = 15;
  int32_t screenWidth = 0, screenHeight = 0;
};
extern GraphViewRecord GraphView;

// The picture under the graph cursor's line: the strip it covers and the
// saved pixels (null when none).
struct GraphCursorPictureRecord {
  Rect strip{0, 0, 0, 0};
  OffscreenWindow* saved = nullptr;
};
extern GraphCursorPictureRecord GraphCursorPicture;

// Deletes the cursor's saved picture, if any, and clears its handle.
void FreePlanetOffscreen();

// Draws the graph over the whole screen for `year`/`month` from its day 0
// (the day before the 1st). raHours < 0: no object, only the Sun's bands;
// planet 2..9 replaces raHours/decDeg day by day, -1 keeps them fixed.
// name: the title when an object is shown. timeMode: 0 standard local time,
// 1 with an hour added in the summer period, 2 UT. The day loop stops at once
// while an arrow or page key is held.
void DrawNightGraph(const char* name, float raHours, float decDeg, int planet, int year, int month,
                    int timeMode);

// Moves the graph cursor to x: inside the graph it draws the line, writes the
// column's date into dateField ("%02d/%02d/%04d", month first) and "00:00"
// into timeField (zero ids are skipped) and returns 1; outside it clamps
// chartCursorX to the graph and returns 0. year/month: the graph's first day
// is the 1st of that month.
int TrackGraphCursor(int x, int y, int dateField, int timeField, int year, int month);

// Pieces of the graph, exposed for tests and for the charts.
namespace night_graph {
// The minute offset of day d: the site's standard offset (daylight hour
// removed), plus an hour in the summer period for mode 1, 0 for mode 2.
int MinuteOffset(int timeMode, int month, int d);
// The Sun's day against one band's altitude: its crossings within the local
// date (SunCrossingsAt) and whether it is above the altitude at 0 h.
struct BandDay {
  LimitCrossing crossings[kMaxDayCrossings];
  int count = 0;
  bool aboveAtStart = true;
};
// The Sun's day at the observing site for a band's altitude (degrees, of the
// centre), with the day's times on the scale of minute offset `offset`.
BandDay SunBandDay(int year, int month, int day, int offset, double altitude);
// The spans of one night's column where the Sun is below the band's
// altitude: hours after the midnight that starts the date, from 14 (the
// column's evening) to 34 (10 h the next morning), from the date's crossings
// after 14 h and the next date's before 10 h; the ends are the crossings'
// times, so they match the Sun's rise, set and twilight times of those dates.
// Writes at most kMaxBandSpans spans in time order and returns their count.
inline constexpr int kMaxBandSpans = 4;
struct BandSpan {
  double evening, morning;
};
int BandSpans(const BandDay& today, const BandDay& tomorrow, BandSpan spans[kMaxBandSpans]);
// Where a time t (hours) is drawn: t, t + 24, or false between 10h and 14h.
bool DotHour(double t, double* hour);
// Days of the graph at a screen width.
int DayCount(int screenWidth);
// The date of the column at x: the 1st of year/month plus the whole days
// from the left margin at GraphDayScale.
void CursorDate(int x, int year, int month, int* outYear, int* outMonth, int* outDay);
}  // namespace night_graph
