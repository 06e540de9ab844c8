// The main menu's summary of tonight at the site, as texts and pictures at
// pixel positions: the site and date, local time, UT and local sidereal time,
// the Sun's rise, set and start of night, the Moon's phase, rise and set.
// Composition is pure: the date, the site's name and GMT offset and the
// values computed for them go in, with the position of the first line;
// the items and the position after the last line come out. The form draws
// the items.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ephemeris/rise_set.h"

struct SummaryItem {
  int x = 0, y = 0;
  int bitmap = 0;  // 0: the text at (x, y); else the bitmap of that id at (x, y)
  std::string text;
};

// Where the lines go, in screen pixels: the column, the current line, and the
// steps of the display scale (at 1: 13 from line to line, labels 20 and
// values 55 right of the column).
struct SummaryPosition {
  int x = 0, y = 0;
  int lineStep = 13;
  int labelOffset = 20, valueOffset = 55;
};

// A part of the summary and the position of its last line.
struct SummaryLines {
  std::vector<SummaryItem> items;
  SummaryPosition end;
};

// The local date and time shown, and the site's GMT offset in minutes.
struct SummaryMoment {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
  int gmtOffsetMinutes = 0;
};

// What a rise, set or start of night line shows: the time, or in its place
// that the day holds no such event (the body crosses its limit only the
// other way that day), or that it stays above or below the limit all day.
enum class DayEventKind { kTime, kNone, kUpAllDay, kDownAllDay };

// What the computations give for the moment at the site. Rise, set and
// twilight times are hours of the day, read where their kind is kTime.
struct SummaryValues {
  double siderealTime = 0;  // local, hours
  double sunRise = 0, sunSet = 0, nightStart = 0;
  double moonRise = 0, moonSet = 0;
  DayEventKind sunRiseKind = DayEventKind::kTime, sunSetKind = DayEventKind::kTime;
  // The start of tonight's astronomical night: the Sun's first descent below
  // -18 degrees after the date's noon, in hours from the date's midnight (past
  // 24 when it falls on the next date, shown with " >").
  DayEventKind nightKind = DayEventKind::kTime;
  DayEventKind moonRiseKind = DayEventKind::kTime, moonSetKind = DayEventKind::kTime;
  // A second rise or set of the day beside the one above. Near the poles the
  // Moon can set just after midnight and again before the next.
  SecondCrossing sunRiseAgain, sunSetAgain, moonRiseAgain, moonSetAgain;
  double moonPhase = 0;  // illuminated fraction
  int moonBitmap = 0;
};

// Line 1 at the position: "<site>, <date>", or "No Location, <date>" when
// the site has no name; the date as month/day/year.
SummaryLines ComposeSiteLine(const SummaryPosition& at, std::string_view siteName, const SummaryMoment& moment);
// The three lines below the position: local time, UT and local sidereal time.
SummaryLines ComposeTimeLines(const SummaryPosition& at, const SummaryMoment& moment, double siderealTime);
// The six lines below the position: the Sun beside its rise, set and start
// of night, the Moon beside its rise, then its set and phase; a rise or set
// line gives both times of a day that holds two.
SummaryLines ComposeSunMoonLines(const SummaryPosition& at, const SummaryValues& values);

// ": %02dh%02d" of a time in hours to the nearest minute (MinuteOfDay), as
// every form gives an event's time; " >" when it falls on the next day (a
// time that rounds to 24h00, or the start of a night after midnight).
std::string HomeTimeText(double hours);
// The value of a rise, set or night line: HomeTimeText of the time, else
// ": " and the word of the kind ("no rise", "up all day", ...). line: 0 rise,
// 1 set, 2 start of night. A second time of the day (again) goes beside it,
// the earlier first: ": 00h12, 21h56".
std::string HomeEventText(double hours, DayEventKind kind, int line, SecondCrossing again = std::nullopt);
// The UT of a local date and time: ": HHhMM", with " <" when UT falls on the
// day before and " >" on the day after.
std::string HomeUtText(int year, int month, int day, int hour, int minute, int gmtOffsetMinutes);
// ": 46%" for an illuminated fraction of 0.456: whole percent, to the nearest.
std::string HomePhaseText(double phase);
// The Moon picture for an illuminated fraction and whether it waxes.
int MoonBitmapId(double phase, bool waxing);
