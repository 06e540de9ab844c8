/*
 * Holds the rules of the Moon tables and the phase calendar, without any drawing. For the tables,
 * the day records are first adjusted from their neighbours, then each cell's two times are chosen
 * from a day and the one after it, with 25 meaning no time. For the calendar, a month's days are
 * placed on a grid whose weeks start on Monday, and each gets a phase and a bitmap number. Apart
 * from the observer's offset from UT, the results depend on the arguments alone.
 */
#include "assistants/moon_views.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "compute/angle_format.h"
#include "compute/calendar.h"
#include "ephemeris/lunar_phases.h"
#include "ephemeris/moon_phase.h"
#include "records/preferences.h"

void MoonTableCellTimes(int mode, const MoonTableDay& day, const MoonTableDay& next, double* first,
                        double* second) {
  double mr = day.moonRise, ms = day.moonSet, sr = day.sunRise, ss = day.sunSet;
  const double nmr = next.moonRise, nms = next.moonSet, nsr = next.sunRise;
  double a = kMoonTableNone, b = kMoonTableNone;
  if (mode == kMoonTableRiseSet) {
    // On the day a circumpolar spell begins or ends the Moon only rises or
    // only sets: the other is a stand-in, or the nearest crossing outside the
    // day, which belongs to the day before when below 0.
    a = day.moonRises ? std::min(mr, day.moonOtherRise.value_or(mr)) : kMoonTableNone;
    b = day.moonSets && ms >= 0 ? std::min(ms, day.moonOtherSet.value_or(ms)) : kMoonTableNone;
  } else if (mode == kMoonTableDarkHours) {
    if (day.dark.course == NightDark::kDark) {
      // A night runs past midnight, so hours from 24 on are folded back: 22.5 to 28.25 becomes
      // 22.5 to 4.25.
      a = day.dark.start >= 24 ? day.dark.start - 24 : day.dark.start;
      b = day.dark.end >= 24 ? day.dark.end - 24 : day.dark.end;
    }
  } else if (mode == kMoonTableVisibility) {
    // A time past 24 belongs to the next day, so that day's own value is taken.
    if (mr > 24) mr = nmr;
    if (ms > 24) ms = nms;
    // A zero rise or set leaves the cell empty, as does a day on which the Sun does not rise
    // before it sets.
    if (mr != 0 && ms != 0 && sr < ss) {
      // The Moon rises and sets within the day. A rise at 2 with sunrise at 6 gives 2 to 6; a set
      // at 23 after sunset at 18 gives 18 to 23. When both apply, the evening stretch replaces the
      // morning one.
      if (mr < ms) {
        if (mr < nsr) {
          a = mr;
          b = nsr;
        }
        if (ms > ss) {
          a = ss;
          b = ms;
        }
      } else {
        // The Moon stays up past midnight: from the later of sunset and moonrise to the earlier of
        // the next moonset and sunrise. Sunset 18, rise 20, next set 9 and sunrise 6 give 20 to 6.
        a = std::max(ss, mr);
        b = nms < nsr ? nms : nsr;
      }
    }
  }
  *first = a;
  *second = b;
}

void MoonTableCellMarks(int mode, const MoonTableDay& day, bool* first, bool* second) {
  const bool riseSet = mode == kMoonTableRiseSet && day.moonCourse == DayCourse::kCrosses;
  *first = riseSet && day.moonRises && day.moonOtherRise;
  *second = riseSet && day.moonSets && day.moonSet >= 0 && day.moonOtherSet;
}

const char* MoonTableCellWords(int mode, const MoonTableDay& day) {
  if (mode == kMoonTableRiseSet) return DayCourseWords(day.moonCourse);
  if (mode == kMoonTableDarkHours && day.dark.course == NightDark::kNoNight) return kNoDarkHoursWords;
  return nullptr;
}

// Goes forward so that days[i + 1] is still unadjusted when day i reads it. A Moon rise of -1
// followed by -0.2 becomes 23.8, an hour late in this same day.
void AdjustMoonTableDays(MoonTableDay* days, int cells) {
  for (int i = 0; i < cells; ++i) {
    if (days[i].sunRise < 0) days[i].sunRise = days[i + 1].sunRise;
    if (days[i].moonRise < 0 && days[i + 1].moonRise < 0) days[i].moonRise = days[i + 1].moonRise + 24;
  }
}

void MoonTableTimeText(double hours, char* out, size_t outSize) { HMToStr(out, hours, outSize); }

// kMoonTableNone is 25 and so fails both this test and the one for the second time.
bool MoonTableShowsFirst(double hours) { return hours >= 0 && hours <= 24; }

bool MoonTableShowsSecond(double hours) { return hours <= 24; }

// At scale 1 and a density other than 1, 240 x 320 gives rows of 16, 274 usable pixels, 17 rows, 2
// columns and 34 cells. A zero row height or column width gives no cells instead of a division by
// zero.
MoonTableLayout MoonTableLayoutFor(int screenWidth, int screenHeight, double scaleX, double scaleY,
                                   int density) {
  MoonTableLayout l{};
  l.rowHeight = density == 1 ? static_cast<int>(10 * scaleY) : static_cast<int>(13 * scaleY) + 3;
  const int usable = screenHeight - static_cast<int>(22 * scaleY) - static_cast<int>(24 * scaleY);
  l.rows = l.rowHeight > 0 ? std::max(0, usable / l.rowHeight) : 0;
  const int columnWidth = static_cast<int>(120 * scaleX);
  l.columns = columnWidth > 0 ? screenWidth / columnWidth : 0;
  l.cells = l.rows * l.columns;
  return l;
}

int MoonCalendarFirstColumn(int year, int month) {
  const int first = DayOfWeek(year, month, 1) - 1;
  // DayOfWeek counts Sunday as 0, which becomes -1 here and moves to the last column.
  return first < 0 ? 6 : first;
}

int MoonCalendarDayAt(int year, int month, int column, int row) {
  const int days = DaysInMonth(year, month);
  const int first = MoonCalendarFirstColumn(year, month);
  if (column < 0 || column > 6 || row < 0) return 0;
  if (row == 0 && column < first) return 0;
  // With the 1st in column 2 and 30 days, the last row is 32 / 7 = 4 and its columns from 32 % 7 =
  // 4 on are empty; column 3 gives 28 - 2 + 3 + 1 = 30.
  if (row == (first + days) / 7 && column >= (first + days) % 7) return 0;
  const int day = row * 7 - first + column + 1;
  return day >= 1 && day <= days ? day : 0;
}

// The two flags carry over from day to day, so the days must be passed in order.
int MoonCalendarBitmap(double phase, double next, int* fullShown, int* newShown) {
  if (phase > 0.996 && *fullShown == 0 && next <= phase) {
    *fullShown = 1;
    *newShown = 0;
    return 6094;
  }
  if (phase < 0.004 && *newShown == 0 && next >= phase) {
    *fullShown = 0;
    *newShown = 1;
    return 6095;
  }
  // A phase of exactly 1 would give 6, hence the clamp. Phase 0.5 gives n = 3: 6084 waxing, 6089
  // waning.
  const int n = std::clamp(static_cast<int>(phase * 6), 0, 5);
  return next <= phase || *fullShown == 1 ? 6092 - n : 6081 + n;
}

void MoonCalendarDays(int year, int month, double phases[31], int bitmaps[31]) {
  const int offset = ObserverSite.GmtOffset;
  const int days = DaysInMonth(year, month);
  // The month from its first local midnight, in UT as the instants are;
  // a lunation back for the phase before the 1st.
  const double start = DateToJD(year, month, 1) - offset / 1440.0;
  // A lunation lasts about 29.5 days, so 30 days back there is at least one full or new moon to
  // tell how the month begins.
  const double before = start - 30.0, end = start + days;
  int marks[31] = {};  // 6094 full, 6095 new, 0 none
  bool waning = false;
  double last = 0;
  for (const double phase : {0.5, 0.0}) {
    for (const LunarPhaseEvent& p : LunarPhasesBetween(phase, before, end, false)) {
      if (p.jd < start) {
        // The two phases are searched one after the other, so the latest event before the month is
        // kept across both passes.
        if (p.jd > last) {
          last = p.jd;
          waning = phase > 0;
        }
        continue;
      }
      int y = 0, m = 0, d = 0;
      LunarPhaseLocalDate(p.jd, offset, &y, &m, &d);
      if (y == year && m == month && d >= 1 && d <= days) marks[d - 1] = phase > 0 ? 6094 : 6095;
    }
  }
  // Entries past the month's last day are left as they were.
  for (int i = 0; i < days; ++i) {
    phases[i] = MoonPhase(year, month, i + 1, 12.0, nullptr);  // every day at its noon
    if (marks[i] != 0) {
      bitmaps[i] = marks[i];
      waning = marks[i] == 6094;
      continue;
    }
    const int n = std::clamp(static_cast<int>(phases[i] * 6), 0, 5);
    bitmaps[i] = waning ? 6092 - n : 6081 + n;
  }
}
