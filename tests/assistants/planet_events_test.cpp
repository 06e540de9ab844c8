// The planet assistant's event list: the merge and the cap, the order and the
// filters, the moon phases per span, and the alignments against a PyEphem
// table of 2000-2030.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "assistants/planet_assistant_state.h"
#include "assistants/planet_events.h"
#include "compute/calendar.h"
#include "records/preferences.h"
#include "tests/assistants/planet_event_reference.h"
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

// The full and new moons of each span against PyEphem: every one whose
// instant falls within the span from the date's local midnight, within 2 min,
// and no other (mended: the span started at the lunation nearest its date,
// so one month from 2025-03-01 held February 28's new moon, not March 29's).
TEST_F(PlanetEventsTest, MoonPhasesPerSpan) {
  const ReferenceTable table("planet_event_phases.csv");
  int spans = 0;
  for (size_t i = 0; i < table.size();) {
    const ReferenceTable::Row& first = table.rows()[i];
    const int span = static_cast<int>(first("span"));
    ObserverSite.GmtOffset = static_cast<int16_t>(first("offset"));
    FreePlanetEvents();
    SearchPlanetEvents(static_cast<int>(first("year")), static_cast<int>(first("month")),
                       static_cast<int>(first("day")), static_cast<int>(first("days")));
    const std::string where = first.text("year") + "-" + first.text("month") + "-" + first.text("day") + " +" +
                              first.text("days") + " at " + first.text("offset");
    int expected[2] = {0, 0};
    for (; i < table.size() && table.rows()[i]("span") == span; ++i) {
      const ReferenceTable::Row& r = table.rows()[i];
      const float phase = static_cast<float>(r("phase"));
      ++expected[phase > 0 ? 1 : 0];
      const double jd = DateTimeToJD(static_cast<int>(r("ev_year")), static_cast<int>(r("ev_month")),
                                     static_cast<int>(r("ev_day")), static_cast<int>(r("ev_hour")),
                                     static_cast<int>(r("ev_minute")), 0, 0);
      bool found = false;
      for (const auto& e : Events()) {
        if (e.type != kPlanetEventMoonPhase || e.value != phase) continue;
        found = found || std::fabs(DateTimeToJD(e.year, e.month, e.day, e.hour, e.minute, 0, 0) - jd) <= 2.0 / 1440;
      }
      EXPECT_TRUE(found) << where << " phase " << phase << " of " << r.text("ev_month") << "-" << r.text("ev_day");
    }
    EXPECT_EQ(CountOf(kPlanetEventMoonPhase, 0), expected[0]) << where;
    EXPECT_EQ(CountOf(kPlanetEventMoonPhase, 100), expected[1]) << where;
    ++spans;
  }
  EXPECT_EQ(spans, 9);
  ObserverSite.GmtOffset = 0;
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

// One month from 2025-03-01: the total lunar eclipse of March 14 (greatest
// about 06:59 UT) and the partial solar eclipse of March 29 (greatest about
// 10:47 UT) as the published eclipse canons give them, within 5 min, with
// their full and new moons.
TEST_F(PlanetEventsTest, MarchTwentyTwentyFiveHoldsBothEclipses) {
  SearchPlanetEvents(2025, 3, 1, EventSpanDays(2025, 3, 1, 0));
  const struct {
    int type, day, hour, minute;
    float value;
  } expected[] = {
      {kPlanetEventMoonPhase, 14, 6, 55, 100},
      {kPlanetEventLunarEclipse, 14, 6, 59, 4},
      {kPlanetEventMoonPhase, 29, 10, 58, 0},
      {kPlanetEventSolarEclipse, 29, 10, 47, 2},
  };
  for (const auto& c : expected) {
    bool found = false;
    for (const auto& e : Events()) {
      if (e.type != c.type || e.value != c.value || e.year != 2025 || e.month != 3) continue;
      found = found || std::fabs((e.day * 24 + e.hour) * 60 + e.minute - ((c.day * 24 + c.hour) * 60 + c.minute)) <= 5;
    }
    EXPECT_TRUE(found) << c.type << " on March " << c.day;
  }
  EXPECT_EQ(CountOf(kPlanetEventLunarEclipse) + CountOf(kPlanetEventSolarEclipse), 2);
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

// A reference row's "YYYY-MM-DD HH:MM" as a Julian date (the clock it reads).
double StampJD(const std::string& stamp) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0;
  EXPECT_EQ(std::sscanf(stamp.c_str(), "%d-%d-%d %d:%d", &y, &mo, &d, &h, &mi), 5) << stamp;
  return DateTimeToJD(y, mo, d, h, mi, 0, 0);
}

// Close pairs of slow planets, 2000-2100: Jupiter, Saturn, Uranus and
// Neptune with one another and Mars with Uranus, against PyEphem
// (tests/reference/planet_pairs_slow_pyephem.py), each searched over the 40
// days about it: one event of the pair, its least separation within 1' and
// its instant within 10 minutes and the time the pair's offset takes to move
// 1.5' then (the program's outer planets stand within about 1.5' of
// PyEphem's, and a slow pair's instant hangs on that for hours). Mended:
// followed from places a day apart, Mars and Uranus of 2099-11-16 (Mars
// stationary) read 11-11 08:00, and Jupiter and Neptune of 2099-05-07 (0.96
// degree) were missing, or listed 2.7 degrees apart 12 days early.
TEST_F(PlanetEventsTest, SlowPairsAgainstPyEphem) {
  const ReferenceTable table("planet_pairs_slow.csv");
  WorstError worstSeparation("slow pair separation", "arcmin");
  WorstError worstInstant("slow pair instant", "minutes");
  for (const ReferenceTable::Row& r : table) {
    SCOPED_TRACE(r.text("pair") + " " + r.text("ut"));
    const double jd = StampJD(r.text("ut"));
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
    JDToDateTime(jd - 20.0, &y, &mo, &d, &h, &mi, &sec);
    FreePlanetEvents();
    SearchPlanetEvents(y, mo, d, 40);
    int found = 0;
    double error = 1e9, separation = 0;
    for (const PlanetEvent& e : Events()) {
      if (e.type != kPlanetEventConjunction || e.body1 != r("body1") || e.body2 != r("body2")) continue;
      const double at = DateTimeToJD(e.year, e.month, e.day, e.hour, e.minute, 0, 0);
      if (std::fabs(at - jd) > 12.0) continue;
      ++found;
      error = std::fabs(at - jd) * 1440.0;
      separation = e.value;
    }
    ASSERT_EQ(found, 1);
    EXPECT_NEAR(separation, r("separation"), 1.0 / 60.0);
    EXPECT_LE(error, 10.0 + 90.0 / r("rate_arcsec_day") * 1440.0);
    worstSeparation.Add(std::fabs(separation - r("separation")) * 60.0, r.index());
    worstInstant.Add(error, r.index());
  }
  worstSeparation.Report();
  worstInstant.Report();
}

// Every event's instant is UT, whatever the site's offset: the pairs, the
// Sun conjunctions, the inferior conjunctions and the oppositions of spans
// at sites from GMT-11 to GMT+14 and in half-hour zones, against
// astronomy-engine (planet_event_instants.csv), each within its row's
// tolerance (the pair's motion then). Mended: a pair's instant was the
// site's clock (Sydney's Mars-Jupiter of 2100-11-07 06:57 UT read 16:57),
// and an alignment stood at noon of its sample's date.
TEST_F(PlanetEventsTest, EventsHoldTheirInstantsInUt) {
  const ReferenceTable table("planet_event_instants.csv");
  WorstError worst("event instant", "minutes");
  std::string searched;
  for (const ReferenceTable::Row& r : table) {
    const std::string span = r.text("site") + " " + r.text("year") + "-" + r.text("month") + "-" + r.text("day");
    if (span != searched) {
      searched = span;
      ObserverSite.GmtOffset = static_cast<int16_t>(r("offset"));
      FreePlanetEvents();
      SearchPlanetEvents(int(r("year")), int(r("month")), int(r("day")), int(r("days")));
    }
    SCOPED_TRACE(span + ": " + r.text("type") + " " + r.text("body1") + "-" + r.text("body2") + " " + r.text("ut"));
    const double jd = StampJD(r.text("ut"));
    const PlanetEvent* nearest = nullptr;
    double error = 1e9;
    for (int i = 0; i < PlanetEventCount; ++i) {
      const PlanetEvent& e = PlanetEvents[i];
      if (e.type != r("type") || e.body1 != r("body1") || e.body2 != r("body2")) continue;
      const double d = std::fabs(DateTimeToJD(e.year, e.month, e.day, e.hour, e.minute, 0, 0) - jd) * 1440.0;
      if (d < error) error = d, nearest = &e;
    }
    ASSERT_NE(nearest, nullptr);
    EXPECT_LE(error, r("tol_minutes"));
    worst.Add(error, r.index());
    if (int(r("type")) == kPlanetEventConjunction) {
      EXPECT_NEAR(nearest->value, r("separation"), 0.02);
    }
  }
  worst.Report();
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

// A search lists the pairs, oppositions and inferior conjunctions whose
// instants fall within its span, as it lists the phases: a slow pair whose
// approach lies days before or after the span is another span's event, not
// this one's, so that spans side by side give it once. Instants from
// tests/reference/planet_pairs_slow.csv (PyEphem): Jupiter-Saturn
// 2020-12-21 18:21, Jupiter-Neptune 2020-11-12, Jupiter-Uranus 2038-02-19
// and 2038-03-30, Saturn-Uranus 2079-09-01 and 2079-10-22 (UT, the site at
// GMT+0).
TEST_F(PlanetEventsTest, EachEventLiesInTheSpanThatListsIt) {
  const struct {
    int year, month, day, span, body1, body2, pairs;
  } cases[] = {
      {2020, 12, 22, 30, 5, 6, 0}, {2020, 12, 25, 30, 5, 6, 0}, {2020, 11, 21, 30, 5, 6, 0},
      {2020, 11, 22, 30, 5, 6, 1}, {2020, 12, 21, 1, 5, 6, 1},  {2020, 11, 21, 30, 5, 8, 0},
      {2038, 3, 1, 30, 5, 7, 1},   {2038, 2, 19, 1, 5, 7, 1},   {2079, 9, 10, 30, 6, 7, 0},
      {2079, 8, 1, 90, 6, 7, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day) + " +" +
                 std::to_string(c.span));
    FreePlanetEvents();
    SearchPlanetEvents(c.year, c.month, c.day, c.span);
    const double start = DateTimeToJD(c.year, c.month, c.day, 0, 0, 0, 0), end = start + c.span;
    int pairs = 0;
    for (const PlanetEvent& e : Events()) {
      if (e.type != kPlanetEventConjunction && e.type != kPlanetEventOpposition) continue;
      const double at = DateTimeToJD(e.year, e.month, e.day, e.hour, e.minute, 0, 0);
      EXPECT_TRUE(at >= start - 1.0 / 1440 && at < end) << e.type << " " << e.body1 << "-" << e.body2 << " " << e.year
                                                        << "-" << e.month << "-" << e.day;
      pairs += e.type == kPlanetEventConjunction && e.body1 == c.body1 && e.body2 == c.body2;
    }
    EXPECT_EQ(pairs, c.pairs) << c.body1 << "-" << c.body2;
  }
}

// Spans of a month that end just after or just before an opposition, an
// inferior conjunction, a Sun conjunction, a fast pair (Mercury moving 2 to
// 3 degrees a day against Venus or Saturn), a pair that meets twice in eight
// days or a slow pair, and the spans that follow them, at GMT 0, +10, +14
// and -11, and a year of months side by side from 2026-10-05 at GMT 0: each
// lists every such event of PyEphem's whose instant lies in it once, within
// its tolerance, and none other (tests/reference/planet_event_edges.csv).
// Mended: candidates came from local midnights only, so Mercury's inferior
// conjunction of 2026-11-04 14:24 UT and its 0 deg 22' Sun conjunction were
// in no month from 2026-10-06, nor the transit of Mercury of 2052-11-09 at
// Pago Pago; a fast pair was listed only when it stood under 2 degrees at a
// midnight; and the second meeting of a pair within 10 days was dropped.
TEST_F(PlanetEventsTest, SpansListTheEventsOfTheirInstantsOnce) {
  const std::vector<ReferencePlanetEvent> reference = ReadReferencePlanetEvents();
  PlanetEventTally edges(reference), road(reference);
  for (const std::string set : {"edge", "road"}) {
    PlanetEventTally& tally = set == "edge" ? edges : road;
    const std::vector<ReferenceSpan> spans = ReadReferenceSpans(set);
    ASSERT_FALSE(spans.empty()) << set;
    for (const ReferenceSpan& span : spans) {
      const std::string where = span.name + " at " + std::to_string(span.offset) + " from " +
                                std::to_string(span.year) + "-" + std::to_string(span.month) + "-" +
                                std::to_string(span.day);
      ObserverSite.GmtOffset = static_cast<int16_t>(span.offset);
      FreePlanetEvents();
      SearchPlanetEvents(span.year, span.month, span.day, span.days);
      EXPECT_FALSE(PlanetEventsTruncated) << where;
      tally.Match(PlanetEvents, PlanetEventCount, where);
      tally.CheckSpan(span.StartJd(), span.EndJd(), where);
    }
    if (set == "road") tally.CheckTotal(spans.front().StartJd(), spans.back().EndJd(), "the year of months");
  }
  for (const bool fast : {true, false}) {
    WorstError worst(fast ? "event instant (tolerance under 2 h)" : "event instant (slow)", "minutes");
    worst.Add(std::fmax(edges.worstMinutes(fast), road.worstMinutes(fast)));
    worst.Report();
  }
}

// A span row's days from a date: to the same date so many months later, the
// day clamped to the month's length.
TEST_F(PlanetEventsTest, SpanRowsEndOnTheSameDateMonthsLater) {
  const struct {
    int year, month, day, span, days;
  } cases[] = {
      {2028, 12, 1, 0, 31}, {2029, 2, 1, 0, 28},  {2028, 2, 1, 0, 29},  {2026, 5, 31, 0, 30},
      {2029, 1, 31, 0, 28}, {2026, 1, 31, 1, 89}, {2026, 8, 31, 2, 181}, {2028, 1, 1, 3, 366},
      {2028, 2, 29, 3, 365}, {2026, 3, 1, 3, 365}, {2027, 3, 1, 3, 366},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EventSpanDays(c.year, c.month, c.day, c.span), c.days)
        << c.year << "-" << c.month << "-" << c.day << " row " << c.span;
  }
}

// Months looked at from their firsts one after the other, at GMT 0, +10, +14
// and -11, 2026-01 to 2029-03 and 2033-01 to 2033-04, and spans of 3, 6 and
// 12 months: each lists every new and full moon, opposition and inferior
// conjunction of PyEphem's (tests/reference/planet_event_months.csv) whose
// instant lies in it once, within its tolerance, and none other; the months
// of a run list each once between them. December 2028 at GMT 0 holds the
// total lunar eclipse of 12-31 (greatest 16:52 UT, published canons).
// Mended: "1 month" was 30 days, so the Full Moon of 2026-05-31 08:45 UT and
// the Full Moon and eclipse of 2028-12-31 16:48 UT (GMT 0) and Saturn's
// opposition of 2028-10-31 03:33 local (Sydney) were in no month, and the
// New Moon of 2033-03-01 (GMT 0) and the Full Moon of 2029-03-01 (Sydney) in
// February's and March's.
TEST_F(PlanetEventsTest, MonthsFromTheirFirstsListTheirEventsOnce) {
  struct Reference {
    int kind, body;
    float value;
    double jd, tolDays;
    std::string name;
  };
  std::vector<Reference> reference;
  for (const ReferenceTable::Row& r : ReferenceTable("planet_event_months.csv")) {
    reference.push_back({int(r("kind")), int(r("body")), float(r("value")), StampJD(r.text("ut")),
                         r("tol_minutes") / 1440.0, r.text("kind") + "/" + r.text("body") + " " + r.text("ut")});
  }
  ASSERT_FALSE(reference.empty());
  // How often the spans listed each reference event, matched by kind, body
  // (a phase by its value) and the tolerance.
  std::vector<int> counts(reference.size(), 0);
  const auto search = [&](int offset, int year, int month, int day, int span, const std::string& where) {
    ObserverSite.GmtOffset = static_cast<int16_t>(offset);
    FreePlanetEvents();
    const int days = EventSpanDays(year, month, day, span);
    SearchPlanetEvents(year, month, day, days);
    EXPECT_FALSE(PlanetEventsTruncated) << where;
    const std::vector<int> before = counts;
    for (const PlanetEvent& e : Events()) {
      if (e.type != kPlanetEventMoonPhase && e.type != kPlanetEventOpposition) continue;
      const double jd = DateTimeToJD(e.year, e.month, e.day, e.hour, e.minute, 0, 0);
      int best = -1;
      for (size_t k = 0; k < reference.size(); ++k) {
        const Reference& r = reference[k];
        const bool same = e.type == kPlanetEventMoonPhase ? r.kind == 3 && r.value == e.value
                                                          : r.kind == 1 && r.body == e.body1;
        if (same && std::fabs(r.jd - jd) <= r.tolDays) best = static_cast<int>(k);
      }
      if (best < 0) {
        ADD_FAILURE() << where << ": type " << e.type << " body " << e.body1 << " at " << e.year << "-" << e.month
                      << "-" << e.day << " " << e.hour << ":" << e.minute << " UT, no such event in PyEphem's";
      } else {
        ++counts[best];
      }
    }
    const double start = DateTimeToJD(year, month, day, 0, 0, 0, offset), end = start + days;
    for (size_t k = 0; k < reference.size(); ++k) {
      const Reference& r = reference[k];
      const int n = counts[k] - before[k];
      if (r.jd >= start + r.tolDays && r.jd < end - r.tolDays) {
        EXPECT_EQ(n, 1) << where << ": " << r.name;
      } else if (r.jd < start - r.tolDays || r.jd >= end + r.tolDays) {
        EXPECT_EQ(n, 0) << where << ": " << r.name;
      } else {
        EXPECT_LE(n, 1) << where << ": " << r.name;
      }
    }
    return start;
  };
  const struct {
    int year, month, months;
  } runs[] = {{2026, 1, 39}, {2033, 1, 4}};
  for (const int offset : {0, 600, 840, -660}) {
    for (const auto& run : runs) {
      std::fill(counts.begin(), counts.end(), 0);
      int year = run.year, month = run.month, day = 1;
      const double first = DateTimeToJD(year, month, 1, 0, 0, 0, offset);
      for (int m = 0; m < run.months; ++m) {
        search(offset, year, month, 1, 0,
               "GMT " + std::to_string(offset) + " month " + std::to_string(year) + "-" + std::to_string(month));
        if (offset == 0 && year == 2028 && month == 12) {
          int eclipses = 0;
          for (const PlanetEvent& e : Events()) {
            eclipses += e.type == kPlanetEventLunarEclipse && e.value == 4 && e.month == 12 && e.day == 31 &&
                        std::abs(e.hour * 60 + e.minute - (16 * 60 + 52)) <= 5;
          }
          EXPECT_EQ(eclipses, 1) << "December 2028";
        }
        AddMonths(&year, &month, &day, 1);
      }
      const double last = DateTimeToJD(year, month, 1, 0, 0, 0, offset);
      for (size_t k = 0; k < reference.size(); ++k) {
        if (reference[k].jd >= first && reference[k].jd < last) {
          EXPECT_EQ(counts[k], 1) << "GMT " << offset << " months from " << run.year << "-" << run.month << ": "
                                  << reference[k].name;
        }
      }
    }
  }
  const struct {
    int offset, year, month, day, span;
  } longer[] = {{0, 2028, 1, 1, 3}, {600, 2026, 1, 31, 1}, {840, 2028, 8, 31, 2}, {-660, 2028, 2, 29, 3}};
  for (const auto& c : longer) {
    search(c.offset, c.year, c.month, c.day, c.span,
           "GMT " + std::to_string(c.offset) + " row " + std::to_string(c.span) + " from " + std::to_string(c.year) +
               "-" + std::to_string(c.month) + "-" + std::to_string(c.day));
  }
}

// Mercury and Pluto of January 2016 (PyEphem, tests/reference/
// planet_pair_stepped_over_pyephem.py): a least of 1.6948 degrees at
// 01-23 13:57 UT, 4" of rise, and the meeting of 01-30 14:45, 0.5127 degree.
// Both are listed, once each, by the months from 01-01 and from 01-10 at
// GMT 0, +10, +14 and -11 (the separation's instant within 3 h where it is
// flat for a day, 30 min at the meeting). Mended: at GMT 0 the daily samples
// fell through the bump and the first least was missing.
TEST_F(PlanetEventsTest, ALeastTheDailySamplesStepOverIsListed) {
  const struct {
    double jd, separation, minutes;
  } leasts[] = {{DateTimeToJD(2016, 1, 23, 13, 57, 20, 0), 1.6948, 180},
                {DateTimeToJD(2016, 1, 30, 14, 45, 25, 0), 0.5127, 30}};
  for (const int offset : {0, 600, 840, -660}) {
    for (const int first : {1, 10}) {
      SCOPED_TRACE("GMT " + std::to_string(offset) + " from 2016-01-" + std::to_string(first));
      ObserverSite.GmtOffset = static_cast<int16_t>(offset);
      FreePlanetEvents();
      SearchPlanetEvents(2016, 1, first, EventSpanDays(2016, 1, first, 0));
      for (const auto& least : leasts) {
        int listed = 0;
        for (const PlanetEvent& e : Events()) {
          if (e.type != kPlanetEventConjunction || e.body1 != 2 || e.body2 != 9) continue;
          const double jd = DateTimeToJD(e.year, e.month, e.day, e.hour, e.minute, 0, 0);
          if (std::fabs(jd - least.jd) > 2.0) continue;
          ++listed;
          EXPECT_NEAR(e.value, least.separation, 0.02);
          EXPECT_LE(std::fabs(jd - least.jd) * 1440, least.minutes) << e.day << " " << e.hour << ":" << e.minute;
        }
        EXPECT_EQ(listed, 1) << least.separation;
      }
    }
  }
}

}  // namespace
