// The Moon assistant's views: the rules behind the day-by-day tables and the
// phase calendar, kept apart from the drawing so they can be checked alone.
#pragma once

#include "ephemeris/rise_set.h"

// One day of a table: the Moon's and the Sun's rise and set in hours of that
// day's local time, as RiseTransitSet gives them (below 0 or above 24: the
// neighbouring day; both 0: the altitude is never reached; 0 and 23.99: never
// left).
struct MoonTableDay {
  double moonRise, moonSet, sunRise, sunSet;
  // Whether each crosses its altitude that day or stays above or below it.
  DayCourse moonCourse = DayCourse::kCrosses, sunCourse = DayCourse::kCrosses;
  // Whether the Moon's rise and set are crossings (RiseTransitSet's rises and
  // sets) rather than the stand-ins of a day it stays up through one of them.
  bool moonRises = true, moonSets = true;
  // A second rise or set of the Moon within the day beside the one above
  // (near the poles it can set just after midnight and again before the
  // next).
  SecondCrossing moonOtherRise, moonOtherSet;
  // DarkHours: the night that begins that day (hours from its midnight).
  MoonlessDark dark;
};

enum MoonTableMode { kMoonTableRiseSet = 0, kMoonTableDarkHours = 1, kMoonTableVisibility = 2 };

// A cell said in words where the day holds no event, as the main menu and
// Day & Night say it: Rise&Set "up all day" or "down all day" for the Moon,
// DarkHours "no dark hours" when the night has no astronomical night (the
// Sun stays above -18 degrees); nullptr where the cell holds times.
const char* MoonTableCellWords(int mode, const MoonTableDay& day);

// "No time": both columns show hyphens.
inline constexpr double kMoonTableNone = 25.0;

// The two times of a cell for day k from days k and k + 1, hours of the
// clock (0 to 24). Rise&Set: the Moon's rise and set of that day, the
// earlier of two; a rise or set it does not hold (a stand-in, or the day
// before's set) is none.
// DarkHours: the longest dark stretch of the night that begins that day
// while the Moon is down (none when the Moon is up all the night).
// Visibility: the Moon at least 20 degrees high while the Sun is down.
void MoonTableCellTimes(int mode, const MoonTableDay& day, const MoonTableDay& next, double* first,
                        double* second);

// Rise&Set: whether the day holds a second rise (first) or a second set
// (second) after the one its cell shows; the cell marks that time with "+",
// as its column has no room for a third.
void MoonTableCellMarks(int mode, const MoonTableDay& day, bool* first, bool* second);

// A cell's time as the table writes it: hours of the clock to the nearest
// minute, "hh" and "mm" with the RA format's separator (24h00 becomes 00h00).
void MoonTableTimeText(double hours, char* out, size_t outSize);

// Step before the cells are drawn, over cells entries of days (cells + 1
// long): a Sun rise below 0 takes the next day's, and a Moon rise below 0
// followed by another below 0 becomes the next day's plus 24.
void AdjustMoonTableDays(MoonTableDay* days, int cells);

// Whether a cell writes its first time (0..24 inclusive) and its second (at
// most 24); otherwise "  -----".
bool MoonTableShowsFirst(double hours);
bool MoonTableShowsSecond(double hours);

// The table's rows and columns for a screen: row height 10 scaled at
// density 1, else 13 scaled + 3; rows fill the height less 46 scaled, columns
// are 120 scaled wide.
struct MoonTableLayout {
  int rowHeight, rows, columns, cells;
};
MoonTableLayout MoonTableLayoutFor(int screenWidth, int screenHeight, double scaleX, double scaleY,
                                   int density);

// Calendar: the column of the month's 1st (Monday 0) and the day of a tapped
// cell, 0 when the cell holds no day.
int MoonCalendarFirstColumn(int year, int month);
int MoonCalendarDayAt(int year, int month, int column, int row);

// The calendar's picture of a day from its phase (illuminated fraction) and
// the next day's, with the full and new marks already drawn in this month.
// Returns the bitmap id: 6094 full, 6095 new, 6081 + n waxing, 6092 - n
// waning (n = phase x 6 truncated).
int MoonCalendarBitmap(double phase, double next, int* fullShown, int* newShown);
// The calendar's days of a month at the observing site: each day's phase at
// its local noon and its bitmap. A full or new moon is marked on the local
// date of its instant (LunarPhasesBetween, LunarPhaseLocalDate: the date the
// Events list gives it), so once over the pages of months side by side; the
// other days are waning from a full moon to the next new one, else waxing.
void MoonCalendarDays(int year, int month, double phases[31], int bitmaps[31]);
