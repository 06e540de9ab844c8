// The planet assistant's event list: the merge and the cap, the order and the
// filters, the moon phases per span, and the alignments against a PyEphem
// table of 2000-2030.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "assistants/planet_assistant_state.h"
#include "assistants/planet_events.h"
#include "compute/calendar.h"
#include "records/preferences.h"
#include "tests/support/reference_table.h"

namespace {

class PlanetEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedOffset_ = ObserverSite.GmtOffset;
    ObserverSite.GmtOffset = 0;
    FreePlanetEvents();
  }
  void TearDown() override {
    FreePlanetEvents();
    ObserverSite.GmtOffset = savedOffset_;
  }
  static std::vector<PlanetEvent> Events() {
    std::vector<PlanetEvent> out;
    out.reserve(kPlanetEventCapacity);
    for (int i = 0; i < PlanetEventCount; ++i) out.push_back(PlanetEvents[i]);
    return out;
  }
  static int CountOf(int type, float value = -1) {
    int n = 0;
    for (const auto& e : Events()) n += e.type == type && (value < 0 || e.value == value) ? 1 : 0;
    return n;
  }
  int16_t savedOffset_ = 0;
};

double DayJD(const PlanetEvent& e) { return DateToJD(e.year, e.month, e.day); }

// A week near opposition with other events found on the days between: one
// event, at the day of the smallest angle, wherever the others fall.
TEST_F(PlanetEventsTest, AlignmentDaysMergeIntoTheSmallestAngle) {
  AddPlanetEvent(5, 0, kPlanetEventOpposition, 0.9f, 2024, 12, 4, 12, 0);
  for (int d = 5; d <= 10; ++d) {
    const float angles[] = {0.7f, 0.4f, 0.2f, 0.3f, 0.6f, 0.8f};
    AddPlanetEvent(0, 0, kPlanetEventMoonPhase, 100, 2024, 12, d, 3, 0);
    AddPlanetEvent(4, 6, kPlanetEventConjunction, 1.5f, 2024, 12, d, 12, 0);
    AddPlanetEvent(7, 0, kPlanetEventOpposition, 0.5f, 2024, 12, d, 12, 0);
    AddPlanetEvent(5, 0, kPlanetEventOpposition, angles[d - 5], 2024, 12, d, 12, 0);
  }
  int jupiter = 0;
  for (const auto& e : Events()) {
    if (e.body1 != 5) continue;
    ++jupiter;
    EXPECT_EQ(e.day, 7);
    EXPECT_FLOAT_EQ(e.value, 0.2f);
  }
  EXPECT_EQ(jupiter, 1);
  EXPECT_EQ(CountOf(kPlanetEventConjunction), 1);
  EXPECT_EQ(CountOf(kPlanetEventMoonPhase), 6);  // phases are never merged

  // Beyond ten days, or another body, type or partner: a separate event.
  const struct {
    int body1, body2, type, month, day;
  } separate[] = {{5, 0, 1, 12, 18}, {5, 0, 1, 11, 26}, {5, 0, 2, 12, 7}, {6, 0, 1, 12, 7}, {4, 5, 2, 12, 7}};
  int before = PlanetEventCount;
  for (const auto& c : separate) {
    AddPlanetEvent(c.body1, c.body2, c.type, 0.1f, 2024, c.month, c.day, 12, 0);
    EXPECT_EQ(PlanetEventCount, ++before) << c.body1 << " " << c.body2 << " " << c.type << " " << c.day;
  }
}

TEST_F(PlanetEventsTest, TheHundredthEventIsTheLastAndTheDropIsFlagged) {
  for (int i = 0; i < kPlanetEventCapacity; ++i) AddPlanetEvent(0, 0, kPlanetEventMoonPhase, 0, 2030, 1, 1 + i, 0, 0);
  EXPECT_FALSE(PlanetEventsTruncated);
  AddPlanetEvent(0, 0, kPlanetEventMoonPhase, 100, 2031, 1, 1, 0, 0);
  EXPECT_EQ(PlanetEventCount, kPlanetEventCapacity);
  EXPECT_TRUE(PlanetEventsTruncated);
  EXPECT_EQ(PlanetEvents[kPlanetEventCapacity - 1].year, 2030);

  PlanetAssistant.eventFilter = 3;
  FreePlanetEvents();
  EXPECT_EQ(PlanetEvents, nullptr);
  EXPECT_EQ(PlanetEventCount, 0);
  EXPECT_FALSE(PlanetEventsTruncated);
  EXPECT_EQ(PlanetAssistant.eventFilter, 0);
}

// Same-day events keep a defined order by hour and minute; a filter groups
// the types, and the first passing index and the row count follow it.
TEST_F(PlanetEventsTest, OrderAndFilters) {
  AddPlanetEvent(0, 0, kPlanetEventSolarEclipse, 4, 2024, 4, 8, 18, 17);
  AddPlanetEvent(0, 0, kPlanetEventMoonPhase, 0, 2024, 4, 8, 18, 21);
  AddPlanetEvent(4, 6, kPlanetEventConjunction, 0.5f, 2024, 4, 10, 12, 0);
  AddPlanetEvent(0, 0, kPlanetEventLunarEclipse, 1, 2024, 3, 25, 7, 12);
  AddPlanetEvent(0, 0, kPlanetEventMoonPhase, 100, 2024, 3, 25, 7, 0);
  AddPlanetEvent(2, 0, kPlanetEventOpposition, 0.3f, 2024, 4, 11, 12, 0);

  EXPECT_EQ(SortPlanetEventsFor(0), 6);
  const int allOrder[][3] = {{3, 25, 3}, {3, 25, 5}, {4, 8, 6}, {4, 8, 3}, {4, 10, 2}, {4, 11, 1}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(PlanetEvents[i].month, allOrder[i][0]) << i;
    EXPECT_EQ(PlanetEvents[i].day, allOrder[i][1]) << i;
    EXPECT_EQ(PlanetEvents[i].type, allOrder[i][2]) << i;
  }
  EXPECT_EQ(FirstPlanetEventOfFilter(0), 0);

  const struct {
    int filter, rows, first;
    int types[2];
  } cases[] = {
      {1, 1, 1, {2, 0}}, {2, 2, 2, {3, 3}}, {3, 1, 0, {1, 0}}, {4, 2, 4, {5, 6}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SortPlanetEventsFor(c.filter), c.rows) << c.filter;
    const int first = FirstPlanetEventOfFilter(c.filter);
    EXPECT_EQ(first, c.first) << c.filter;
    for (int r = 0; r < c.rows; ++r) {
      EXPECT_EQ(PlanetEvents[first + r].type, c.types[r]) << c.filter << " row " << r;
      EXPECT_TRUE(PlanetEventPasses(PlanetEvents[first + r], c.filter));
    }
  }
  FreePlanetEvents();
  EXPECT_EQ(FirstPlanetEventOfFilter(3), 0);
  AddPlanetEvent(0, 0, kPlanetEventMoonPhase, 0, 2024, 4, 8, 18, 21);
  SortPlanetEventsFor(3);
  EXPECT_EQ(FirstPlanetEventOfFilter(3), 1);  // none passes: the count
}

// One full and one new moon per month of span; thirteen of each in a year.
TEST_F(PlanetEventsTest, MoonPhasesPerSpan) {
  const struct {
    int year, month, day, span, phases;
  } cases[] = {
      {2024, 1, 1, 30, 1}, {2024, 2, 29, 30, 1}, {2025, 12, 20, 30, 1}, {2024, 1, 1, 90, 3},
      {2024, 6, 15, 180, 6}, {2024, 1, 1, 370, 13}, {2027, 7, 1, 370, 13},
  };
  for (const auto& c : cases) {
    FreePlanetEvents();
    SearchPlanetEvents(c.year, c.month, c.day, c.span);
    EXPECT_EQ(CountOf(kPlanetEventMoonPhase, 100), c.phases) << c.year << "-" << c.month << " " << c.span;
    EXPECT_EQ(CountOf(kPlanetEventMoonPhase, 0), c.phases) << c.year << "-" << c.month << " " << c.span;
  }
  // 2024: lunar eclipses on March 25 (penumbral) and September 18 (partial),
  // solar on April 8 (total) and October 2 (annular).
  FreePlanetEvents();
  SearchPlanetEvents(2024, 1, 1, 370);
  const struct {
    int type, month, day, kind;
  } eclipses[] = {{5, 3, 25, 1}, {5, 9, 18, 2}, {6, 4, 8, 4}, {6, 10, 2, 3}};
  for (const auto& c : eclipses) {
    bool found = false;
    for (const auto& e : Events()) {
      found = found || (e.type == c.type && e.year == 2024 && e.month == c.month && e.day == c.day &&
                        e.value == static_cast<float>(c.kind));
    }
    EXPECT_TRUE(found) << c.type << " " << c.month << "-" << c.day;
  }
  EXPECT_EQ(CountOf(kPlanetEventLunarEclipse) + CountOf(kPlanetEventSolarEclipse), 4);
}

// Pairs refined by the closest approach: PyEphem gives Jupiter-Saturn 0.102
// degree at 2020-12-21 18:20 UT, Mercury 0.089 degree from the Sun at
// 2016-05-09 14:55 UT (the transit), also listed as an inferior conjunction,
// and Saturn-Neptune 0.831 degree at 2026-02-20 20:00 UT, a pair under 2
// degrees for 46 days that is listed once (mended: three events before).
// Three midnight places fix the least separation well but its instant only
// to hours when the pair moves slowly apart (Jupiter and Saturn: 0.1 degree
// a day), hence a tolerance by pair.
TEST_F(PlanetEventsTest, ConjunctionsRefinedToTheClosestApproach) {
  const struct {
    int year, month, startDay, span, body1, body2;
    double separation, jd, days;
  } cases[] = {
      {2020, 12, 1, 30, 5, 6, 0.1018, DateTimeToJD(2020, 12, 21, 18, 20, 0, 0), 0.2},
      {2016, 5, 1, 30, 2, 0, 0.0885, DateTimeToJD(2016, 5, 9, 14, 55, 0, 0), 1.5 / 24},
      {2025, 12, 1, 180, 6, 8, 0.8310, DateTimeToJD(2026, 2, 20, 20, 0, 0, 0), 1.0},
  };
  for (const auto& c : cases) {
    FreePlanetEvents();
    SearchPlanetEvents(c.year, c.month, c.startDay, c.span);
    const PlanetEvent* pair = nullptr;
    int pairs = 0;
    bool opposition = false;
    for (int i = 0; i < PlanetEventCount; ++i) {
      const PlanetEvent& e = PlanetEvents[i];
      if (e.type == kPlanetEventConjunction && e.body1 == c.body1 && e.body2 == c.body2) {
        pair = &e;
        ++pairs;
      }
      opposition = opposition || (e.type == kPlanetEventOpposition && e.body1 == c.body1);
      if (e.type == kPlanetEventConjunction) {
        EXPECT_LT(e.value, 3.0f);
      }
    }
    ASSERT_NE(pair, nullptr) << c.body1 << "-" << c.body2;
    EXPECT_EQ(pairs, 1) << c.body1 << "-" << c.body2;
    EXPECT_NEAR(pair->value, c.separation, 0.01) << c.body1;
    const double jd = DateTimeToJD(pair->year, pair->month, pair->day, pair->hour, pair->minute, 0, 0);
    EXPECT_NEAR(jd, c.jd, c.days) << c.body1;
    EXPECT_EQ(opposition, c.body2 == 0) << c.body1;
  }
}

// Oppositions of Mars, Jupiter and Saturn and inferior conjunctions of Venus
// and Mercury, 2000-2030: each found event lies within a day of the PyEphem
// instant, and every reference event is found. Mercury's heliocentric
// longitude gains 3 to 5 degrees a day on the Earth's, so the daily samples
// often both miss the 1-degree window around its conjunction (mended: 61 of
// 98 were found).
TEST_F(PlanetEventsTest, AlignmentsAgainstPyEphem) {
  const ReferenceTable table("planet_alignments.csv");
  std::vector<PlanetEvent> found;
  for (int year = 2000; year <= 2030; ++year) {
    FreePlanetEvents();
    SearchPlanetEvents(year, 1, 1, 370);
    EXPECT_FALSE(PlanetEventsTruncated) << year;
    for (const auto& e : Events()) {
      if (e.type == kPlanetEventOpposition && e.body1 <= 6 && e.year == year) found.push_back(e);
    }
  }
  std::vector<bool> matched(table.size(), false);
  WorstError worst("alignment date", "days");
  for (const auto& e : found) {
    int best = -1;
    double bestError = 1e9;
    for (const auto& row : table) {
      if (row("body") != e.body1) continue;
      const double jd = DateTimeToJD(static_cast<int>(row("year")), static_cast<int>(row("month")),
                                     static_cast<int>(row("day")), static_cast<int>(row("hour")),
                                     static_cast<int>(row("minute")), 0, 0);
      const double error = std::fabs(DayJD(e) - jd);
      if (error < bestError) bestError = error, best = row.index();
    }
    EXPECT_LE(bestError, 1.0) << e.body1 << " " << e.year << "-" << e.month << "-" << e.day;
    if (best >= 0 && bestError <= 1.0) matched[best] = true;
    worst.Add(bestError, best);
  }
  worst.Report();
  for (const auto& row : table) {
    EXPECT_TRUE(matched[row.index()]) << "body " << row("body") << " " << row.text("year") << "-"
                                      << row.text("month") << "-" << row.text("day");
  }
}

}  // namespace
