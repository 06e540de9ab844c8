// The rules behind the Moon assistant's tables and calendar: the DarkHours
// and Visibility cells as tables of nights, the table's size, the calendar's
// cells and its full-Moon marks against PyEphem's full Moons.
#include "assistants/moon_views.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "compute/angle_format.h"
#include "compute/calendar.h"
#include "ephemeris/moon_phase.h"
#include "records/preferences.h"
#include "tests/support/reference_table.h"

namespace {

constexpr double kNone = kMoonTableNone;

struct CellCase {
  const char* night;
  MoonTableDay day, next;
  double first, second;
};

void CheckCells(int mode, const std::vector<CellCase>& cases) {
  for (const CellCase& c : cases) {
    double first = -1, second = -1;
    MoonTableCellTimes(mode, c.day, c.next, &first, &second);
    EXPECT_DOUBLE_EQ(first, c.first) << c.night;
    EXPECT_DOUBLE_EQ(second, c.second) << c.night;
  }
}

// A DarkHours cell is the night that begins on its day, found whole by
// MoonlessDarkAt: its stretch in hours from the day's midnight written as
// the clock's, hyphens with the Moon up all night, words without a night.
TEST(MoonTable, DarkHours) {
  const auto night = [](NightDark course, double start, double end) {
    MoonTableDay day{};
    day.dark = MoonlessDark{course, start, end};
    return day;
  };
  const struct {
    const char* night;
    MoonTableDay day;
    double first, second;
    const char* words;
  } cases[] = {
      {"evening to morning", night(NightDark::kDark, 20, 29), 20, 5, nullptr},
      {"dusk after midnight", night(NightDark::kDark, 24.5, 26.25), 0.5, 2.25, nullptr},
      {"Moon sets before midnight", night(NightDark::kDark, 23, 29), 23, 5, nullptr},
      {"ends at midnight", night(NightDark::kDark, 20, 24), 20, 0, nullptr},
      {"Moon up all night", night(NightDark::kMoonUp, 0, 0), kNone, kNone, nullptr},
      {"no astronomical night", night(NightDark::kNoNight, 0, 0), kNone, kNone, "no dark hours"},
  };
  const MoonTableDay next{};
  for (const auto& c : cases) {
    double first = -1, second = -1;
    MoonTableCellTimes(kMoonTableDarkHours, c.day, next, &first, &second);
    EXPECT_DOUBLE_EQ(first, c.first) << c.night;
    EXPECT_DOUBLE_EQ(second, c.second) << c.night;
    const char* words = MoonTableCellWords(kMoonTableDarkHours, c.day);
    EXPECT_STREQ(words ? words : "", c.words ? c.words : "") << c.night;
  }
}

// The clock's time of a cell to the nearest minute, 24h00 as 00h00.
TEST(MoonTable, TimeTextIsTheNearestMinuteOfTheClock) {
  const int savedFormat = Preferences.RaFormat;
  Preferences.RaFormat = kAngleTextUnitLetters;
  const struct {
    double hours;
    const char* text;
  } cases[] = {{20.0, "20h00"}, {5.0 + 29.0 / 3600, "05h00"}, {5.0 + 31.0 / 3600, "05h01"},
               {23.0 + 59.6 / 60, "00h00"}, {26.25, "02h15"}, {-0.25, "23h45"}};
  for (const auto& c : cases) {
    char text[32];
    MoonTableTimeText(c.hours, text, sizeof text);
    EXPECT_STREQ(text, c.text) << c.hours;
  }
  Preferences.RaFormat = kAngleTextTenthsOfMinute;
  char text[32];
  MoonTableTimeText(2.25, text, sizeof text);
  EXPECT_STREQ(text, "02h15");
  Preferences.RaFormat = savedFormat;
}

// Sun at -0.83: set 17:00, next rise 07:00; the Moon's times at 20 degrees.
TEST(MoonTable, Visibility) {
  CheckCells(kMoonTableVisibility, {
      {"Moon never reaches 20 degrees", {0, 0, 7, 17}, {0, 0, 7, 17}, kNone, kNone},
      {"Moon high from 19:00 to 04:00", {19, 3, 7, 17}, {19.8, 4, 7, 17}, 19, 4},
      {"Moon high before sunset until 22:00", {14, 22, 7, 17}, {15, 23, 7, 17}, 17, 22},
      {"Moon high in the morning", {2, 9, 7, 17}, {3, 10, 7.1, 17}, 2, 7.1},
      {"Moon high only in daylight", {10, 14, 7, 17}, {11, 15, 7, 17}, kNone, kNone},
      {"Moon high past sunrise", {20, 3, 7, 17}, {21, 9, 7, 17}, 20, 7},
      {"Sun never rises", {10, 14, 0, 0}, {11, 15, 0, 0}, kNone, kNone},
  });
}

TEST(MoonTable, RiseAndSetAreTheMoonsTimes) {
  // The day a circumpolar spell begins: the Moon rises and stays up, the
  // set found is the day before's (below 0) or the stand-in 23.99; the day
  // one ends: up since midnight (the stand-in rise 0), then it sets.
  const auto day = [](double rise, double set, bool rises, bool sets) {
    MoonTableDay d{rise, set, 7, 17};
    d.moonRises = rises;
    d.moonSets = sets;
    return d;
  };
  CheckCells(kMoonTableRiseSet, {
      {"ordinary day", {6.5, 18.25, 7, 17}, {7.3, 19, 7, 17}, 6.5, 18.25},
      {"no set that day", {22, 25, 7, 17}, {23, 10, 7, 17}, 22, 25},
      {"rises, the day before's set", day(4.68, -3.07, true, true), day(0, 23.99, false, false), 4.68, kNone},
      {"rises and stays up", day(4.68, 23.99, true, false), day(0, 23.99, false, false), 4.68, kNone},
      {"up since midnight, sets", day(0, 22.19, false, true), day(3, 21, true, true), kNone, 22.19},
  });
  EXPECT_FALSE(MoonTableShowsFirst(-0.5));
  EXPECT_TRUE(MoonTableShowsSecond(-0.5));  // a second time below 0 is still written
  EXPECT_TRUE(MoonTableShowsFirst(24));
  EXPECT_TRUE(MoonTableShowsSecond(24));
  EXPECT_FALSE(MoonTableShowsFirst(24.5));
  EXPECT_FALSE(MoonTableShowsSecond(kNone));
}

// A day the Moon sets twice (Alert, 2027-06-11: 00:12, rises 11:42, sets
// 21:56) or rises twice (2027-06-25: 00:34, sets 08:09, rises 22:22): the
// cell gives the earlier of the two and marks it, whichever of them the day's
// set (rise) holds. Mended: the cell gave 00:12 alone, the next day "down all
// day".
TEST(MoonTable, ADayThatSetsTwiceMarksItsFirstSet) {
  const auto day = [](double rise, double set, bool risesTwice, bool setsTwice, double other) {
    MoonTableDay d{rise, set, 7, 17};
    if (risesTwice) d.moonOtherRise = other;
    if (setsTwice) d.moonOtherSet = other;
    return d;
  };
  const MoonTableDay next{12, 1, 7, 17};
  CheckCells(kMoonTableRiseSet, {
      {"sets twice", day(11.7, 0.2, false, true, 21.93), next, 11.7, 0.2},
      {"sets twice, the later held", day(11.7, 21.93, false, true, 0.2), next, 11.7, 0.2},
      {"rises twice", day(22.37, 8.16, true, false, 0.57), next, 0.57, 8.16},
  });
  const struct {
    const char* what;
    MoonTableDay day;
    bool first, second;
  } marks[] = {
      {"sets twice", day(11.7, 0.2, false, true, 21.93), false, true},
      {"rises twice", day(0.57, 8.16, true, false, 22.37), true, false},
      {"ordinary day", day(6.5, 18.25, false, false, 0), false, false},
  };
  for (const auto& m : marks) {
    bool first = true, second = true;
    MoonTableCellMarks(kMoonTableRiseSet, m.day, &first, &second);
    EXPECT_EQ(first, m.first) << m.what;
    EXPECT_EQ(second, m.second) << m.what;
    MoonTableCellMarks(kMoonTableDarkHours, m.day, &first, &second);
    EXPECT_FALSE(first || second) << m.what;
  }
}

TEST(MoonTable, RisesOfThePreviousDayTakeTheNext) {
  MoonTableDay days[4] = {{-0.5, 10, -1, 18}, {-0.2, 11, 6, 18}, {0.6, 12, 6.1, 18}, {1, 1, 1, 1}};
  AdjustMoonTableDays(days, 3);
  EXPECT_DOUBLE_EQ(days[0].sunRise, 6);
  EXPECT_DOUBLE_EQ(days[0].moonRise, 23.8);  // both below 0: next day's + 24
  EXPECT_DOUBLE_EQ(days[1].moonRise, -0.2);  // the next is not below 0
  EXPECT_DOUBLE_EQ(days[2].moonRise, 0.6);
}

TEST(MoonTable, LayoutForTheScreen) {
  struct Case {
    int width, height;
    double scale;
    int density, rows, columns;
  };
  const Case cases[] = {
      {240, 320, 1.0, 2, 17, 2},  // 34 days
      {480, 640, 2.0, 4, 18, 2},
      {320, 240, 1.0, 2, 12, 2},
      {240, 320, 1.0, 1, 27, 2},
  };
  for (const Case& c : cases) {
    const MoonTableLayout l = MoonTableLayoutFor(c.width, c.height, c.scale, c.scale, c.density);
    EXPECT_EQ(l.rows, c.rows) << c.width << "x" << c.height;
    EXPECT_EQ(l.columns, c.columns) << c.width << "x" << c.height;
    EXPECT_EQ(l.cells, c.rows * c.columns);
  }
}

TEST(MoonCalendar, CellsOfTheMonth) {
  EXPECT_EQ(MoonCalendarFirstColumn(2026, 6), 0);  // 1 June 2026 is a Monday
  EXPECT_EQ(MoonCalendarFirstColumn(2026, 2), 6);  // 1 February 2026 is a Sunday
  struct Case {
    int year, month, column, row, day;
  };
  const Case cases[] = {
      {2026, 6, 0, 0, 1},
      {2026, 2, 5, 0, 0},   // before the 1st
      {2026, 2, 6, 0, 1},
      {2026, 2, 6, 3, 22},
      {2026, 2, 5, 4, 28},
      {2026, 2, 6, 4, 0},   // after the 28th
      {2026, 2, 0, 5, 0},
      {2026, 8, 5, 0, 1},   // 31 days from a Saturday reach row 5
      {2026, 8, 0, 5, 31},
      {2026, 8, 1, 5, 0},
      {2026, 3, 1, 5, 31},  // from a Sunday: 30 and 31 in row 5
      {2026, 3, 2, 5, 0},
      {2026, 6, 1, 4, 30},
      {2026, 6, 2, 4, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MoonCalendarDayAt(c.year, c.month, c.column, c.row), c.day)
        << c.year << "-" << c.month << " col " << c.column << " row " << c.row;
  }
}

// Over 2026 the calendar's full-Moon mark falls once per lunation, within a
// day of PyEphem's full Moon (UT).
TEST(MoonCalendar, FullMoonMarkedOncePerLunation) {
  const int16_t savedOffset = ObserverSite.GmtOffset;
  ObserverSite.GmtOffset = 0;
  struct Full {
    int month, day;
  };
  const std::vector<Full> pyephem = {{1, 3}, {2, 1}, {3, 3}, {4, 2}, {5, 1}, {5, 31}, {6, 29},
                                     {7, 29}, {8, 28}, {9, 26}, {10, 26}, {11, 24}, {12, 24}};
  std::vector<Full> marked;
  for (int month = 1; month <= 12; ++month) {
    int age = 0, fullShown = 0, newShown = 0;
    double phase = MoonPhase(2026, month, 1, 16.0, &age);
    const int days = month == 2 ? 28 : (month == 4 || month == 6 || month == 9 || month == 11) ? 30 : 31;
    for (int d = 1; d <= days; ++d) {
      const double next = MoonPhase(2026, month, d + 1, 12.0, &age);
      const int id = MoonCalendarBitmap(phase, next, &fullShown, &newShown);
      EXPECT_TRUE(id == 6094 || id == 6095 || (id >= 6081 && id <= 6092)) << id;
      if (id == 6094) marked.push_back({month, d});
      phase = next;
    }
  }
  ASSERT_EQ(marked.size(), pyephem.size());
  for (size_t i = 0; i < marked.size(); ++i) {
    EXPECT_EQ(marked[i].month, pyephem[i].month) << i;
    EXPECT_NEAR(marked[i].day, pyephem[i].day, 1) << i;
  }
  ObserverSite.GmtOffset = savedOffset;
}

// Pages of months side by side, 2026-01 to 2029-03 at GMT 0, +10, +14 and
// -11: every full and new moon of PyEphem's (tests/reference/
// planet_event_months.csv) is marked once over the pages, within a day of
// its local date, and no day is marked without one. Mended: each page
// started its marks afresh, so that at GMT+14 the full moon of 2026-05-31
// 22:45 local was drawn on 05/31 and again on 06/01.
TEST(MoonCalendar, EachFullAndNewMoonMarkedOnceOverThePages) {
  const int16_t savedOffset = ObserverSite.GmtOffset;
  struct Phase {
    int bitmap;
    double jd;
    std::string name;
  };
  std::vector<Phase> phases;
  for (const ReferenceTable::Row& r : ReferenceTable("planet_event_months.csv")) {
    if (r("kind") != 3) continue;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    ASSERT_EQ(std::sscanf(r.text("ut").c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s), 6);
    phases.push_back({r("value") > 0 ? 6094 : 6095, DateTimeToJD(y, mo, d, h, mi, s, 0), r.text("ut")});
  }
  for (const int offset : {0, 600, 840, -660}) {
    ObserverSite.GmtOffset = static_cast<int16_t>(offset);
    std::vector<int> marks(phases.size(), 0);
    const double first = DateTimeToJD(2026, 1, 1, 0, 0, 0, offset), last = DateTimeToJD(2029, 4, 1, 0, 0, 0, offset);
    for (int year = 2026, month = 1; year * 12 + month <= 2029 * 12 + 3; month == 12 ? (++year, month = 1) : ++month) {
      double dayPhases[31];
      int bitmaps[31];
      MoonCalendarDays(year, month, dayPhases, bitmaps);
      for (int day = 1; day <= DaysInMonth(year, month); ++day) {
        const int bitmap = bitmaps[day - 1];
        if (bitmap != 6094 && bitmap != 6095) continue;
        // The day's local noon, as a UT Julian date less the offset.
        const double noon = DateTimeToJD(year, month, day, 12, 0, 0, offset);
        int nearest = -1;
        for (size_t k = 0; k < phases.size(); ++k) {
          if (phases[k].bitmap == bitmap && std::fabs(phases[k].jd - noon) <= 1.5) nearest = static_cast<int>(k);
        }
        if (nearest < 0) {
          ADD_FAILURE() << "GMT " << offset << ": " << (bitmap == 6094 ? "full" : "new") << " marked on " << year
                        << "-" << month << "-" << day << " with none of PyEphem's near";
          continue;
        }
        ++marks[nearest];
      }
    }
    for (size_t k = 0; k < phases.size(); ++k) {
      if (phases[k].jd < first + 1.5 || phases[k].jd >= last - 1.5) continue;
      EXPECT_EQ(marks[k], 1) << "GMT " << offset << ": " << (phases[k].bitmap == 6094 ? "full " : "new ")
                             << phases[k].name << " UT";
    }
  }
  ObserverSite.GmtOffset = savedOffset;
}

}  // namespace
