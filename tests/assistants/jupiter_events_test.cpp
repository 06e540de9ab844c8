// The Galilean events table: sampling, the minute refinement at the day's
// ends, merging and ordering (a scripted phenomenon function), the cache by
// date, and the whole table against PyEphem's events.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "assistants/jupiter_events.h"
#include "records/preferences.h"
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
      {"in progress at midnight starts at 00h00", {{0, 4, 0, 95}}, {"Io 00h00 01h35 Eclipse"}},
      {"a start before midnight also stops at 00h00", {{1, 5, -300, 30}}, {"Europa 00h00 00h30 Occultation"}},
      {"in progress at 24:00 ends at its last minute", {{2, 1, 1400, 24 * 60 + 25}},
       {"Ganymede 23h20 00h25 Transit"}},
      {"still in progress at 01:00 ends at 00h59", {{3, 3, 1420, 26 * 60}}, {"Callisto 23h40 00h59 Shadow"}},
      {"an end before 24:00 is searched only to 23h59", {{0, 1, 1380, 1439}}, {"Io 23h00 23h59 Transit"}},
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
    int gotStart = -1, gotEnd = -1;
    for (const JupiterEvent& e : Listed(events)) {
      if (e.satellite != s || (mask >> e.kind & 1) == 0) continue;
      const int a = e.startHour * 60 + e.startMinute, b = e.endHour * 60 + e.endMinute;
      if (b < start - 30 || a > end + 30) continue;
      gotStart = gotStart < 0 ? a : std::min(gotStart, a);
      gotEnd = std::max(gotEnd, b);
    }
    ASSERT_GE(gotStart, 0) << "event not listed";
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

}  // namespace
