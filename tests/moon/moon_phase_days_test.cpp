// One local date for each full and new moon: the Moon calendar marks the
// date on which the Planets Events list gives the phase, at offsets whole,
// fractional and at the ends of the range, against PyEphem's instants.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "assistants/moon_views.h"
#include "assistants/planet_events.h"
#include "compute/calendar.h"
#include "records/preferences.h"
#include "tests/support/reference_table.h"

namespace {

struct MoonPhaseDaysPhase {
  bool full;
  double jd;  // UT
  std::string ut;
};

int MoonPhaseDaysKey(int year, int month, int day) { return year * 10000 + month * 100 + day; }

// PyEphem's full and new moons of 2026-2030 (moon_phases_2026_2030.csv) at
// GMT 0 (Reykjavik), +1 (Paris), +5:30, +10, +14 and -11: each lands on its
// local date on the calendar and in the Events list, the same date on both;
// no other day is marked. Within two minutes of local midnight the
// program's instant (within a minute of PyEphem's) may fall on either side,
// but on the same side on both screens. Mended: the calendar marked the day
// whose noon phase was highest, so that Reykjavik's full moon of 2026-06-29
// 23:56 UT was marked on 06/30 and Paris's of 2027-09-16 00:03 local on
// 09/15.
TEST(MoonPhaseDays, CalendarMarksTheEventsListsDateAtEveryOffset) {
  const int16_t savedOffset = ObserverSite.GmtOffset;
  std::vector<MoonPhaseDaysPhase> phases;
  for (const ReferenceTable::Row& r : ReferenceTable("moon_phases_2026_2030.csv")) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    ASSERT_EQ(std::sscanf(r.text("ut").c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s), 6);
    phases.push_back({r.text("kind") == "full", DateTimeToJD(y, mo, d, h, mi, s, 0), r.text("ut")});
  }
  ASSERT_GT(phases.size(), 120u);
  for (const int offset : {0, 60, 330, 600, 840, -660}) {
    SCOPED_TRACE("GMT offset " + std::to_string(offset) + " min");
    ObserverSite.GmtOffset = static_cast<int16_t>(offset);
    // The calendar's marks: local date -> 6094 full, 6095 new.
    std::map<int, int> calendar;
    for (int year = 2026; year <= 2030; ++year) {
      for (int month = 1; month <= 12; ++month) {
        double dayPhases[31];
        int bitmaps[31];
        MoonCalendarDays(year, month, dayPhases, bitmaps);
        for (int day = 1; day <= DaysInMonth(year, month); ++day)
          if (bitmaps[day - 1] == 6094 || bitmaps[day - 1] == 6095)
            calendar[MoonPhaseDaysKey(year, month, day)] = bitmaps[day - 1];
      }
    }
    // The Events list's moon rows, a year at a time: local date -> full.
    std::map<int, bool> events;
    for (int year = 2026; year <= 2030; ++year) {
      FreePlanetEvents();
      SearchPlanetEvents(year, 1, 1, EventSpanDays(year, 1, 1, 3));
      ASSERT_FALSE(PlanetEventsTruncated);
      for (int i = 0; i < PlanetEventCount; ++i) {
        const PlanetEvent& e = PlanetEvents[i];
        if (e.type != kPlanetEventMoonPhase) continue;
        int y, mo, d, h, mi;
        PlanetEventLocalTime(e, offset, &y, &mo, &d, &h, &mi);
        events[MoonPhaseDaysKey(y, mo, d)] = e.value > 50;
      }
    }
    FreePlanetEvents();
    const double first = DateToJD(2026, 1, 1) - offset / 1440.0, last = DateToJD(2031, 1, 1) - offset / 1440.0;
    int compared = 0;
    for (const MoonPhaseDaysPhase& p : phases) {
      const double local = p.jd + offset / 1440.0;
      int y, mo, d, h, mi, s;
      JDToDate(local, &y, &mo, &d, &h, &mi, &s);
      const double fromMidnight = (local + 0.5 - std::floor(local + 0.5)) * 1440.0;  // minutes
      const bool nearMidnight = fromMidnight < 2.0 || fromMidnight > 1438.0;
      if (p.jd < first + 1.0 / 720 || p.jd >= last - 1.0 / 720) continue;
      SCOPED_TRACE(std::string(p.full ? "full " : "new ") + p.ut + " UT");
      int key = MoonPhaseDaysKey(y, mo, d);
      if (nearMidnight && !calendar.count(key)) {
        // The other side of midnight.
        JDToDate(local + (fromMidnight < 2.0 ? -2.0 : 2.0) / 1440.0, &y, &mo, &d, &h, &mi, &s);
        key = MoonPhaseDaysKey(y, mo, d);
      }
      ASSERT_EQ(calendar.count(key), 1u) << "not marked on " << key;
      EXPECT_EQ(calendar[key], p.full ? 6094 : 6095) << key;
      ASSERT_EQ(events.count(key), 1u) << "the Events list has it on another date than " << key;
      EXPECT_EQ(events[key], p.full) << key;
      calendar.erase(key);
      events.erase(key);
      ++compared;
    }
    EXPECT_GE(compared, 120);
    for (const auto& [key, bitmap] : calendar) ADD_FAILURE() << "marked without a phase: " << key << " " << bitmap;
    for (const auto& [key, full] : events) ADD_FAILURE() << "listed without a phase: " << key;
  }
  ObserverSite.GmtOffset = savedOffset;
}

// The two marks named: Reykjavik (GMT 0) on the day of 2026-06-29 23:56 UT,
// Paris (GMT +1) on 2027-09-16 for 00:03 local.
TEST(MoonPhaseDays, FullMoonsNearMidnightOnTheirLocalDates) {
  const int16_t savedOffset = ObserverSite.GmtOffset;
  const struct {
    int offset, year, month, day;
  } cases[] = {{0, 2026, 6, 29}, {60, 2027, 9, 16}};
  for (const auto& c : cases) {
    ObserverSite.GmtOffset = static_cast<int16_t>(c.offset);
    double dayPhases[31];
    int bitmaps[31];
    MoonCalendarDays(c.year, c.month, dayPhases, bitmaps);
    for (int day = 1; day <= DaysInMonth(c.year, c.month); ++day)
      EXPECT_EQ(bitmaps[day - 1] == 6094, day == c.day) << c.year << "-" << c.month << "-" << day;
  }
  ObserverSite.GmtOffset = savedOffset;
}

}  // namespace
