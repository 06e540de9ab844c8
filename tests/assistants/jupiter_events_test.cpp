// The Galilean events table: sampling, the minute refinement across
// midnight, merging and ordering (a scripted phenomenon function), the cache
// by date, and the whole table against PyEphem's and astronomy-engine's
// events.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "assistants/jupiter_events.h"
#include "records/preferences.h"
#include "tests/support/delta_t_of.h"
#include "tests/support/observer_site.h"
#include "tests/support/reference_table.h"

namespace {

// A scripted day: per satellite, minute ranges [from, to] of the local day
// (minutes past 24:00 run into the next day) in which a code holds.
struct Span {
  int satellite, code, from, to;
};
std::vector<Span> script;

void ScriptedCodes(int, int, int, int hour, int minute, int, int32_t codes[4]) {
  const int m = hour * 60 + minute;
  for (int s = 0; s < 4; ++s) codes[s] = 0;
  for (const Span& sp : script)
    if (m >= sp.from && m <= sp.to) codes[sp.satellite] = sp.code;
}

std::vector<JupiterEvent> Listed(const JupiterEvent* table) {
  std::vector<JupiterEvent> out;
  for (int k = 0; k < kJupiterEventSlots; ++k)
    if (table[k].startDay != 0) out.push_back(table[k]);
  return out;
}

std::string Row(const JupiterEvent& e) {
  char start[12], end[12], text[64];
  FormatEventTime(e.startHour, e.startMinute, start, sizeof start);
  FormatEventTime(e.endHour, e.endMinute, end, sizeof end);
  std::snprintf(text, sizeof text, "%s %s %s %s", JupiterSatelliteName(e.satellite), start, end,
                JupiterEventText(e.kind));
  return text;
}

TEST(JupiterEvents, DayEndsMergingAndOrder) {
  const struct Case {
    const char* what;
    std::vector<Span> spans;
    std::vector<std::string> rows;
  } cases[] = {
      {"in progress at midnight, begun then", {{0, 4, 0, 95}}, {"Io 00h00 01h35 Eclipse"}},
      {"a start the day before is found and marked", {{1, 5, -300, 30}}, {"Europa 19h00-1 00h30 Occultation"}},
      {"an event ending before the first sample at 00:12", {{0, 4, -100, 5}}, {"Io 22h20-1 00h05 Eclipse"}},
      {"in progress at 24:00 ends at its last minute", {{2, 1, 1400, 24 * 60 + 25}},
       {"Ganymede 23h20 00h25+1 Transit"}},
      {"still in progress at 01:00 ends when it ends", {{3, 3, 1420, 26 * 60}}, {"Callisto 23h40 02h00+1 Shadow"}},
      {"the state that runs on from one under way at 24:00", {{0, 2, 1380, 1450}, {0, 3, 1451, 1500}},
       {"Io 23h00 00h10+1 Transit+Shadow", "Io 00h11+1 01h00+1 Shadow"}},
      {"a state that ends before 00:00 is the day before's, the one it leads into keeps its start",
       {{0, 4, -119, -106}, {0, 5, -105, 31}},
       {"Io 22h15-1 00h31 Occultation"}},
      {"a transit under way at 00:00 starts before its shadow came", {{0, 1, -120, -61}, {0, 2, -60, 30}, {0, 3, 31, 60}},
       {"Io 22h00-1 22h59-1 Transit", "Io 23h00-1 00h30 Transit+Shadow", "Io 00h31 01h00 Shadow"}},
      {"a shadow under way at 00:00 starts on the disc with its satellite, whose transit ended before",
       {{1, 1, -200, -100}, {1, 2, -99, -80}, {1, 3, -79, 20}},
       {"Europa 22h21-1 22h40-1 Transit+Shadow", "Europa 22h41-1 00h20 Shadow"}},
      {"a short state just before a sampled one", {{0, 3, 590, 590}, {0, 2, 591, 650}},
       {"Io 09h50 09h50 Shadow", "Io 09h51 10h50 Transit+Shadow"}},
      {"an end before 24:00 stays on the date", {{0, 1, 1380, 1439}}, {"Io 23h00 23h59 Transit"}},
      {"two eclipses of one satellite are one row", {{0, 4, 100, 200}, {0, 4, 900, 1000}},
       {"Io 01h40 16h40 Eclipse"}},
      {"equal starts are ordered by their ends", {{1, 1, 300, 500}, {0, 4, 300, 400}},
       {"Io 05h00 06h40 Eclipse", "Europa 05h00 08h20 Transit"}},
      {"kinds of one satellite are rows of their own", {{0, 1, 600, 650}, {0, 2, 651, 700}},
       {"Io 10h00 10h50 Transit", "Io 10h51 11h40 Transit+Shadow"}},
      {"a day without events lists nothing", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    script = c.spans;
    JupiterEvent table[kJupiterEventSlots];
    ComputeJupiterEvents(table, 2026, 3, 10, 0, ScriptedCodes);
    std::vector<std::string> rows;
    for (const JupiterEvent& e : Listed(table)) rows.push_back(Row(e));
    EXPECT_EQ(rows, c.rows);
  }
  script.clear();
}

// The days of month of times on the day before and after, across the ends
// of a month and of a year.
TEST(JupiterEvents, DaysOfMonthAcrossMonthEnds) {
  script = {{1, 5, -300, 30}, {2, 1, 1400, 24 * 60 + 25}};
  const struct {
    int year, month, day, startDay, endDay;
  } cases[] = {{2026, 3, 1, 28, 2}, {2027, 1, 1, 31, 2}, {2026, 12, 31, 30, 1}, {2028, 2, 29, 28, 1}};
  for (const auto& c : cases) {
    JupiterEvent table[kJupiterEventSlots];
    ComputeJupiterEvents(table, c.year, c.month, c.day, 0, ScriptedCodes);
    const std::vector<JupiterEvent> rows = Listed(table);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ((std::vector<int>{rows[0].startDay, rows[0].endDay, rows[1].startDay, rows[1].endDay}),
              (std::vector<int>{c.startDay, c.day, c.day, c.endDay}))
        << c.year << "-" << c.month << "-" << c.day;
  }
  script.clear();
}

TEST(JupiterEvents, RecordKeepsTheFirstStartAndTheLastEnd) {
  JupiterEvent e{};
  RecordJupiterEvent(&e, 2, 4, 9, 3, 12);
  RecordJupiterEvent(&e, 2, 4, 9, 5, 48);
  EXPECT_EQ((std::vector<int>{e.satellite, e.kind, e.startDay, e.startHour, e.startMinute, e.endDay, e.endHour,
                              e.endMinute}),
            (std::vector<int>{2, 4, 9, 3, 12, 9, 5, 48}));
}

TEST(JupiterEvents, CompareTakesStartThenEnd) {
  const struct {
    JupiterEvent a, b;
    int sign;
  } cases[] = {
      {{0, 1, 1, 3, 0, 1, 4, 0}, {0, 1, 1, 2, 59, 1, 9, 0}, 1},
      {{0, 1, 1, 3, 5, 1, 4, 0}, {0, 1, 1, 3, 6, 1, 3, 0}, -1},
      {{0, 1, 1, 3, 5, 1, 24, 10}, {0, 1, 1, 3, 5, 1, 23, 50}, 1},
      {{0, 1, 1, 3, 5, 1, 4, 10}, {1, 4, 1, 3, 5, 1, 4, 10}, 0},
  };
  for (const auto& c : cases) {
    const int r = CompareJupiterEvents(&c.a, &c.b);
    EXPECT_EQ((r > 0) - (r < 0), c.sign);
  }
}

TEST(JupiterEvents, TheSameDateIsComputedOnce) {
  ForgetJupiterEvents();
  const int before = JupiterEventComputations();
  JupiterEventsFor(2024, 1, 7);
  JupiterEventsFor(2024, 1, 7);
  EXPECT_EQ(JupiterEventComputations(), before + 1);
  JupiterEventsFor(2024, 1, 8);
  EXPECT_EQ(JupiterEventComputations(), before + 2);
  ForgetJupiterEvents();
}

// The first start and the last end, minutes after the table's midnight, of
// the rows of a satellite whose kinds are in `mask` and that lie within half
// an hour of [start, end]; INT_MAX and INT_MIN when there are none.
std::pair<int, int> ListedExtent(const JupiterEvent* events, int satellite, int mask, double start, double end) {
  int first = INT_MAX, last = INT_MIN;
  for (const JupiterEvent& e : Listed(events)) {
    if (e.satellite != satellite || (mask >> e.kind & 1) == 0) continue;
    const int a = e.startHour * 60 + e.startMinute, b = e.endHour * 60 + e.endMinute;
    if (b < start - 30 || a > end + 30) continue;
    first = std::min(first, a);
    last = std::max(last, b);
  }
  return {first, last};
}

int EventKindMask(const std::string& kind) {
  if (kind == "transit") return 1 << 1 | 1 << 2;
  if (kind == "shadow") return 1 << 2 | 1 << 3;
  if (kind == "eclipse") return 1 << 4;
  return 1 << 5;
}

// Every PyEphem event of the reference days, against the table's rows of that
// satellite and kind (a transit is its "Transit" and "Transit+Shadow" rows
// together, a shadow its "Transit+Shadow" and "Shadow" rows), UT.
TEST(JupiterEvents, TableAgainstPyEphem) {
  const ReferenceTable table("galilean_events.csv");
  const double tolerance[4] = {5, 8, 10, 20};
  int compared = 0;
  for (const auto& row : table) {
    int y = 0, mo = 0, d = 0;
    ASSERT_EQ(std::sscanf(row.text("date").c_str(), "%d-%d-%d", &y, &mo, &d), 3);
    const int s = static_cast<int>(row("satellite"));
    const int mask = EventKindMask(row.text("kind"));
    const int start = static_cast<int>(row("start_minute")), end = static_cast<int>(row("end_minute"));
    SCOPED_TRACE(row.text("date") + " satellite " + std::to_string(s) + " " + row.text("kind"));
    JupiterEvent events[kJupiterEventSlots];
    ComputeJupiterEvents(events, y, mo, d, 0);
    const auto [gotStart, gotEnd] = ListedExtent(events, s, mask, start, end);
    // A state of a minute or two may be absent where the theories put its
    // contacts a minute or two apart (GalileanTest.EventsAgainstPyEphem).
    if (gotStart == INT_MAX && end - start < tolerance[s]) continue;
    ASSERT_NE(gotStart, INT_MAX) << "event not listed";
    const bool grazing = row("impact") > 0.7;
    const bool whole = start > 0 && end < 24 * 60 + 59;
    if (grazing && whole) {
      EXPECT_NEAR((gotStart + gotEnd) / 2.0, (start + end) / 2.0, tolerance[s]) << "middle";
    } else {
      if (start > 0) {
        EXPECT_NEAR(gotStart, start, tolerance[s]);
      }
      // Past 24:00 a row follows only the kind it had at the last sample.
      if (end <= 24 * 60) {
        EXPECT_NEAR(gotEnd, end, tolerance[s]);
      }
    }
    ++compared;
  }
  EXPECT_GT(compared, 0);
}

// Every row of the reference days' tables is an event of the date, or a state
// that runs on without a break from one under way at 24:00: a row that starts
// on or before 24:00 lies within one of astronomy-engine's events of that
// satellite and kind (2 minutes either way), and one that starts after it
// follows on from the satellite's row before. Paris, 2027-09-15: Io's eclipse
// of 22:01 to 22:14 on the 14th, which leads into the occultation under way
// at midnight, once took a row and pushed Io's transit of 21:36 off the page.
TEST(JupiterEvents, RowsAreTheDatesEventsAgainstAstronomyEngine) {
  const ReferenceTable table("galilean_contacts.csv");
  std::vector<std::vector<const ReferenceTable::Row*>> days;
  for (const auto& row : table) {
    if (days.empty() || days.back()[0]->text("place") != row.text("place") ||
        days.back()[0]->text("date") != row.text("date"))
      days.emplace_back();
    days.back().push_back(&row);
  }
  for (const auto& events : days) {
    const ReferenceTable::Row& first = *events[0];
    int y = 0, mo = 0, d = 0;
    ASSERT_EQ(std::sscanf(first.text("date").c_str(), "%d-%d-%d", &y, &mo, &d), 3);
    SCOPED_TRACE(first.text("place") + " " + first.text("date"));
    const DeltaTOf deltaT(y, first("delta_t_s"));
    JupiterEvent computed[kJupiterEventSlots];
    ComputeJupiterEvents(computed, y, mo, d, static_cast<int>(first("gmt_offset")));
    const std::vector<JupiterEvent> rows = Listed(computed);
    for (const JupiterEvent& e : rows) {
      const int start = e.startHour * 60 + e.startMinute, end = e.endHour * 60 + e.endMinute;
      if (start > 24 * 60) {
        const auto before = std::find_if(rows.begin(), rows.end(), [&](const JupiterEvent& o) {
          return o.satellite == e.satellite && o.endHour * 60 + o.endMinute == start - 1;
        });
        EXPECT_NE(before, rows.end()) << Row(e) << " follows on from no row";
        continue;
      }
      // A state of a minute or two may be the reference's next one, where the
      // theories put the contacts between them a minute or two apart.
      const bool brief = end - start < 2;
      const bool within = std::any_of(events.begin(), events.end(), [&](const ReferenceTable::Row* r) {
        return (*r)("satellite") == e.satellite && (brief || (EventKindMask(r->text("kind")) >> e.kind & 1) != 0) &&
               start >= (*r)("start_s") / 60 - 2 && end <= (*r)("end_s") / 60 + 2;
      });
      EXPECT_TRUE(within) << Row(e) << " is no event of the date";
    }
  }
}

// The table of local days at several sites, every event under way at some
// moment of the date with its whole extent, against astronomy-engine's
// satellites seen with light time (tests/reference/galilean_contacts.csv,
// galilean_contacts_astronomy_engine.js). A row's start is the first minute
// in the state and its end the last: they are compared with the minutes the
// reference's contacts give so, within 2 minutes (the satellite theories
// differ by up to 1000 km along the orbits of Ganymede and Callisto).
TEST(JupiterEvents, TableAgainstAstronomyEngine) {
  const ReferenceTable table("galilean_contacts.csv");
  WorstError worst("event rows against astronomy-engine", "min");
  std::string day;
  JupiterEvent events[kJupiterEventSlots];
  for (const auto& row : table) {
    int y = 0, mo = 0, d = 0;
    ASSERT_EQ(std::sscanf(row.text("date").c_str(), "%d-%d-%d", &y, &mo, &d), 3);
    const int gmt = static_cast<int>(row("gmt_offset")), s = static_cast<int>(row("satellite"));
    SCOPED_TRACE(row.text("place") + " " + row.text("date") + " satellite " + std::to_string(s) + " " +
                 row.text("kind"));
    if (day != row.text("place") + row.text("date")) {
      day = row.text("place") + row.text("date");
      const DeltaTOf deltaT(y, row("delta_t_s"));
      ComputeJupiterEvents(events, y, mo, d, gmt);
    }
    const int mask = EventKindMask(row.text("kind"));
    const double start = row("start_s") / 60, end = row("end_s") / 60;
    const auto [gotStart, gotEnd] = ListedExtent(events, s, mask, start, end);
    ASSERT_NE(gotStart, INT_MAX) << "event not listed";
    const double startError = gotStart - std::ceil(start), endError = gotEnd - std::floor(end);
    EXPECT_LE(std::fabs(startError), 2) << gotStart << " for " << start;
    EXPECT_LE(std::fabs(endError), 2) << gotEnd << " for " << end;
    worst.Add(std::max(std::fabs(startError), std::fabs(endError)), row.index());
  }
  worst.Report();
}

}  // namespace

namespace {

// The Sun's bar on the Jupiter Events page against PyEphem
// (tests/reference/short_dips.csv): at polar sites near the start and end of
// the midnight sun and the polar night, a dip below the horizon (or a rise
// above it) shorter than an hour is on the bar: the day's first rise and
// first set within 3 minutes, and a way the day does not hold stands as its
// start or end. Mended: the bar took the Sun's place at 21:00 and missed
// such dips ("up all day" at Ny-Alesund, GMT +2, on 2027-08-27).
TEST(JupiterEventsSunBar, ShortDipsAgainstPyEphem) {
  constexpr double kTolerance = 3.0 / 60.0;  // hours
  const PlanetFormDateRecord savedDate = PlanetFormDate;
  const auto savedSite = ObserverSite;
  const auto savedHorizon = Preferences.Horizon;
  Preferences.Horizon = 0;
  int rows = 0;
  for (const ReferenceTable::Row& row : ReferenceTable("short_dips.csv")) {
    if (row.text("body") != "sun") continue;
    SCOPED_TRACE(row.text("site") + " GMT " + row.text("offset") + " " + row.text("year") + "-" +
                 row.text("month") + "-" + row.text("day") + ": " + row.text("crossings"));
    PlaceObserverSite(row("lat"), row("lon_east"), static_cast<int>(row("offset")));
    PlanetFormDate.year = static_cast<int>(row("year"));
    PlanetFormDate.month = static_cast<int>(row("month"));
    PlanetFormDate.day = static_cast<int>(row("day"));
    double firstRise = -1, firstSet = -1;
    const std::string crossings = row.text("crossings");
    for (size_t at = 0; at < crossings.size();) {
      size_t end = crossings.find(';', at);
      if (end == std::string::npos) end = crossings.size();
      const std::string item = crossings.substr(at, end - at);
      double& slot = item.back() == 'r' ? firstRise : firstSet;
      if (slot < 0) slot = std::atof(item.c_str());
      at = end + 1;
    }
    const RiseTransitSetTimes t = JupiterEventsBarTimes(0);
    ASSERT_EQ(static_cast<int>(t.course), static_cast<int>(DayCourse::kCrosses));
    EXPECT_EQ(t.rises, firstRise >= 0);
    EXPECT_EQ(t.sets, firstSet >= 0);
    if (t.rises && firstRise >= 0) {
      EXPECT_NEAR(t.otherRise ? std::fmin(t.rise, *t.otherRise) : t.rise, firstRise, kTolerance);
    } else {
      EXPECT_EQ(t.rise, 0.0) << "up from the day's start";
    }
    if (t.sets && firstSet >= 0) {
      EXPECT_NEAR(t.otherSet ? std::fmin(t.set, *t.otherSet) : t.set, firstSet, kTolerance);
    } else {
      EXPECT_EQ(t.set, kNeverSetsEnd) << "up to the day's end";
    }
    ++rows;
  }
  EXPECT_GE(rows, 30);
  PlanetFormDate = savedDate;
  ObserverSite = savedSite;
  Preferences.Horizon = savedHorizon;
}

}  // namespace
