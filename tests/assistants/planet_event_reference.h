// The planet events of tests/reference/planet_event_edges.csv (PyEphem:
// oppositions, inferior conjunctions, Sun conjunctions and pairs about
// chosen events and over a year) and the spans of planet_event_spans.csv,
// with the tally that matches a span's list against them.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "assistants/planet_events.h"
#include "compute/calendar.h"
#include "tests/support/reference_table.h"

struct ReferencePlanetEvent {
  int type, body1, body2;
  std::string name;
  double jd;          // UT
  double separation;  // degrees, type 2
  double tolDays;
  bool optional;  // its separation within 0.02 degree of the listing limit
};

inline std::vector<ReferencePlanetEvent> ReadReferencePlanetEvents(const char* table = "planet_event_edges.csv") {
  std::vector<ReferencePlanetEvent> out;
  for (const ReferenceTable::Row& r : ReferenceTable(table)) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    EXPECT_EQ(std::sscanf(r.text("ut").c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s), 6);
    out.push_back({int(r("type")), int(r("body1")), int(r("body2")), r.text("event") + " " + r.text("ut"),
                   DateTimeToJD(y, mo, d, h, mi, s, 0), r("separation"), r("tol_minutes") / 1440.0,
                   r("optional") != 0});
  }
  return out;
}

// A span of the table: its first local date at the site's offset (minutes).
struct ReferenceSpan {
  std::string set, name;
  int offset, year, month, day, days;
  double StartJd() const { return DateTimeToJD(year, month, day, 0, 0, 0, offset); }
  double EndJd() const { return StartJd() + days; }
};

inline std::vector<ReferenceSpan> ReadReferenceSpans(const std::string& set) {
  std::vector<ReferenceSpan> out;
  for (const ReferenceTable::Row& r : ReferenceTable("planet_event_spans.csv")) {
    if (r.text("set") != set) continue;
    out.push_back({set, r.text("span"), int(r("offset")), int(r("year")), int(r("month")), int(r("day")),
                   int(r("days"))});
  }
  return out;
}

inline double PlanetEventJd(const PlanetEvent& e) {
  return DateTimeToJD(e.year, e.month, e.day, e.hour, e.minute, 0, 0);
}

// How often the spans listed each reference event. Match() takes a span's
// list: each opposition, inferior conjunction or pair in it must be a
// reference event of its kind within that event's tolerance (a pair's
// separation within 0.02 degree). The checks say whether the spans listed
// what lies in them: each event well inside once; one within its tolerance
// of an end, or near its limit, at most once; none well outside.
class PlanetEventTally {
 public:
  explicit PlanetEventTally(const std::vector<ReferencePlanetEvent>& reference)
      : reference_(reference), counts_(reference.size(), 0) {}

  void Match(const PlanetEvent* events, int count, const std::string& where) {
    for (int i = 0; i < count; ++i) {
      const PlanetEvent& e = events[i];
      if (e.type != kPlanetEventOpposition && e.type != kPlanetEventConjunction) continue;
      const double jd = PlanetEventJd(e);
      int best = -1;
      for (size_t k = 0; k < reference_.size(); ++k) {
        const ReferencePlanetEvent& r = reference_[k];
        if (r.type != e.type || r.body1 != e.body1 || r.body2 != e.body2) continue;
        if (std::fabs(r.jd - jd) > r.tolDays) continue;
        if (best < 0 || std::fabs(r.jd - jd) < std::fabs(reference_[best].jd - jd)) best = static_cast<int>(k);
      }
      char text[96];
      std::snprintf(text, sizeof text, "type %d %d-%d listed at %04d-%02d-%02d %02d:%02d UT", e.type, e.body1, e.body2,
                    e.year, e.month, e.day, e.hour, e.minute);
      if (best < 0) {
        ADD_FAILURE() << where << ": " << text << ", no such event in PyEphem's";
        continue;
      }
      ++counts_[best];
      const double minutes = std::fabs(reference_[best].jd - jd) * 1440.0;
      worstMinutes_[reference_[best].tolDays < 2.0 / 24 ? 0 : 1] =
          std::fmax(worstMinutes_[reference_[best].tolDays < 2.0 / 24 ? 0 : 1], minutes);
      if (e.type == kPlanetEventConjunction) {
        EXPECT_NEAR(e.value, reference_[best].separation, 0.02) << where << ": " << text;
      }
    }
  }

  // The span [start, end) (UT Julian dates) matched since the last CheckSpan
  // listed what lies in it.
  void CheckSpan(double start, double end, const std::string& where) {
    Check(start, end, checked_, where);
    checked_ = counts_;
  }
  // Spans side by side from start to end, all matched, listed each event
  // once between them.
  void CheckTotal(double start, double end, const std::string& where) {
    Check(start, end, std::vector<int>(counts_.size(), 0), where);
  }

  // The largest difference of a listed instant from PyEphem's, minutes, of
  // the events whose tolerance is under 2 h (fast) and of the others.
  double worstMinutes(bool fast) const { return worstMinutes_[fast ? 0 : 1]; }

 private:
  void Check(double start, double end, const std::vector<int>& before, const std::string& where) const {
    for (size_t k = 0; k < reference_.size(); ++k) {
      const ReferencePlanetEvent& r = reference_[k];
      const int n = counts_[k] - before[k];
      const bool inside = r.jd >= start + r.tolDays && r.jd < end - r.tolDays;
      const bool outside = r.jd < start - r.tolDays || r.jd >= end + r.tolDays;
      if (inside && !r.optional) {
        EXPECT_EQ(n, 1) << where << ": " << r.name;
      } else if (outside) {
        EXPECT_EQ(n, 0) << where << ": " << r.name;
      } else {
        EXPECT_LE(n, 1) << where << ": " << r.name;
      }
    }
  }

  const std::vector<ReferencePlanetEvent>& reference_;
  std::vector<int> counts_;
  std::vector<int> checked_ = std::vector<int>(counts_.size(), 0);
  double worstMinutes_[2] = {0, 0};
};
