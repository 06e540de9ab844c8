// The pass search: passes against sgp4 and ERFA, and the search's own
// behaviour (progress, keys, orbits without passes, long passes).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "skyevents/look_angles.h"
#include "skyevents/pass_search.h"
#include "skyevents/satellite_passes.h"
#include "tests/skyevents/fixture_sets.h"
#include "tests/support/reference_table.h"

namespace {

constexpr double kPassDeg = M_PI / 180;
constexpr double kSecond = 1.0 / 86400;

// Hooks that record what the search did; the key is held from the
// `holdFrom`-th poll on (never when 0).
struct Recorder {
  int draws = 0, polls = 0, waits = 0, resets = 0, holdFrom = 0;
  std::vector<std::string> texts;
  int lastX = 0, lastY = 0;
  PassSearchHooks hooks() {
    PassSearchHooks h;
    h.drawText = [this](const char* text, int length, int x, int y) {
      ++draws;
      if (texts.size() < 50) texts.emplace_back(text, length);
      lastX = x, lastY = y;
    };
    h.keyDown = [this] { return ++polls >= holdFrom && holdFrom > 0 ? 1 : 0; };
    h.showWait = [this](int) { ++waits; };
    h.resetIdle = [this] { ++resets; };
    return h;
  }
};

SatelliteObserver Site(double latDeg, double lonWestDeg) {
  SatelliteObserver o;
  o.latitude = latDeg * kPassDeg;
  o.longitude = -lonWestDeg * kPassDeg;
  return o;
}

struct Pass {
  double aos, los;
};

// The passes from `start` to `end`, each search starting a minute after the
// last LOS, as the Pass page chains them.
std::vector<Pass> PassesBetween(TLEElements el, const SatelliteObserver& site, double start,
                                double end) {
  Recorder quiet;
  const PassSearchHooks hooks = quiet.hooks();
  std::vector<Pass> passes;
  while (start < end && passes.size() < 200) {
    Pass p;
    if (!FindAosLos(start, end, &p.aos, &p.los, &el, site, 0, 0, nullptr, &hooks)) break;
    passes.push_back(p);
    start = p.los + 60 * kSecond;
  }
  return passes;
}

double ElevationDeg(TLEElements el, const SatelliteObserver& site, double jd) {
  SatelliteLookAnglesAt(jd, &el, site);
  return el.elevationDeg;
}

// A crossing found: within the elevation tolerance, or a sign change within
// one second of it.
void ExpectCrossing(const TLEElements& el, const SatelliteObserver& site, double jd,
                    const std::string& what) {
  const double e = ElevationDeg(el, site, jd);
  if (std::fabs(e) <= 0.03) return;
  const double before = ElevationDeg(el, site, jd - kSecond);
  const double after = ElevationDeg(el, site, jd + kSecond);
  EXPECT_TRUE((before < 0) != (after < 0)) << what << ": elevation " << e;
}

// Every pass of a reference table is found, each with its own AOS and LOS
// within the row's tolerances and its middle above the horizon; no pass
// inside the window is found that the table lacks. Returns the groups (set
// and site) of the table.
size_t ExpectPassesOfTable(const char* name, double windowDays) {
  ReferenceTable table(name);
  std::map<std::string, std::vector<const ReferenceTable::Row*>> groups;
  for (const auto& row : table) groups[row.text("set") + " " + row.text("site")].push_back(&row);
  WorstError worstAos(std::string(name) + " AOS", "s"), worstLos(std::string(name) + " LOS", "s"),
      worstEl(std::string(name) + " middle elevation", "deg");
  for (const auto& [key, rows] : groups) {
    const auto& first = *rows.front();
    const TLEElements el = DecodedFixture(first.text("set"));
    const SatelliteObserver site = Site(first("lat_deg"), first("lon_west_deg"));
    const double start = first("window_start_jd");
    const std::vector<Pass> found = PassesBetween(el, site, start, start + windowDays);
    size_t matched = 0;
    for (const auto* row : rows) {
      const Pass* best = nullptr;
      for (const Pass& p : found) {
        if (!best || std::fabs(p.aos - (*row)("aos_jd")) < std::fabs(best->aos - (*row)("aos_jd"))) best = &p;
      }
      if (!best) {
        ADD_FAILURE() << key << ": no pass found";
        break;
      }
      const double dAos = std::fabs(best->aos - (*row)("aos_jd")) * 86400;
      const double dLos = std::fabs(best->los - (*row)("los_jd")) * 86400;
      const double midEl = ElevationDeg(el, site, (best->aos + best->los) / 2);
      const double dEl = std::fabs(midEl - (*row)("mid_el_deg"));
      EXPECT_LE(dAos, (*row)("aos_tol_s")) << key << " row " << row->index();
      EXPECT_LE(dLos, (*row)("los_tol_s")) << key << " row " << row->index();
      EXPECT_LE(dEl, (*row)("mid_el_tol_deg")) << key << " row " << row->index();
      EXPECT_GT(midEl, 0.0) << key << " row " << row->index();
      worstAos.Add(dAos, row->index());
      worstLos.Add(dLos, row->index());
      worstEl.Add(dEl, row->index());
      ++matched;
    }
    // Passes the reference leaves out: cut by the window's ends, or grazing
    // the horizon too briefly for its 10-second samples.
    for (const Pass& p : found) {
      const bool inside = p.aos > start && p.los < start + windowDays;
      const double midEl = ElevationDeg(el, site, (p.aos + p.los) / 2);
      bool known = false;
      for (const auto* row : rows) known = known || std::fabs(p.aos - (*row)("aos_jd")) < 60 * kSecond;
      EXPECT_TRUE(known || !inside || midEl < 0.5) << key << ": extra pass at " << p.aos;
      ExpectCrossing(el, site, p.aos, key + " AOS");
      ExpectCrossing(el, site, p.los, key + " LOS");
    }
    EXPECT_EQ(matched, rows.size());
  }
  worstAos.Report();
  worstLos.Report();
  worstEl.Report();
  return groups.size();
}

TEST(FindAosLos, PassesAgainstSgp4AndErfa) { EXPECT_EQ(ExpectPassesOfTable("satellite_passes.csv", 2.0), 6u); }

// Long passes with short gaps below the horizon between them: a Molniya-like
// set (12-hour orbit), a GTO-like one and an inclined geosynchronous one, from
// 48 N (at the longitudes of the shortest gaps too) and 34 S. The search once
// widened its brackets a sixth of the period at a time, stepped over such
// gaps and gave one pass the AOS of one and the LOS of the next, its middle
// below the horizon.
TEST(FindAosLos, LongOrbitPassesAgainstSgp4AndErfa) {
  EXPECT_EQ(ExpectPassesOfTable("satellite_passes_long.csv", 3.0), 15u);
}

TEST(FindAosLos, StartDuringAPassGivesAnEarlierAos) {
  ReferenceTable table("satellite_passes.csv");
  const auto& row = table.rows()[12];  // a pass of the ISS-like set over 48 N
  ASSERT_EQ(row.text("set"), "iss_like.tle");
  TLEElements el = DecodedFixture("iss_like.tle");
  const SatelliteObserver site = Site(row("lat_deg"), row("lon_west_deg"));
  const double start = (row("aos_jd") + row("los_jd")) / 2;
  Recorder rec;
  const PassSearchHooks hooks = rec.hooks();
  double aos, los;
  PassSearchEnd why;
  ASSERT_EQ(FindAosLos(start, start + 0.5, &aos, &los, &el, site, 0, 0, &why, &hooks), 1);
  EXPECT_EQ(why, PassSearchEnd::kFound);
  EXPECT_LT(aos, start);
  EXPECT_NEAR(aos, row("aos_jd"), 20 * kSecond);
  EXPECT_NEAR(los, row("los_jd"), 20 * kSecond);
}

TEST(FindAosLos, HourWithoutARiseDrawsNothing) {
  // The ISS-like set over 48 N: after the day's run of passes, hours go by
  // with none. Start five minutes after the last LOS of such a gap.
  ReferenceTable table("satellite_passes.csv");
  const ReferenceTable::Row* gapStart = nullptr;
  for (size_t i = 0; i + 1 < table.size(); ++i) {
    const auto& a = table.rows()[i];
    const auto& b = table.rows()[i + 1];
    if (a.text("set") == "iss_like.tle" && a.text("site") == "munich" && b.text("site") == "munich" &&
        b("aos_jd") - a("los_jd") > 2.0 / 24) {
      gapStart = &a;
      break;
    }
  }
  ASSERT_NE(gapStart, nullptr);
  TLEElements el = DecodedFixture("iss_like.tle");
  const SatelliteObserver site = Site((*gapStart)("lat_deg"), (*gapStart)("lon_west_deg"));
  const double start = (*gapStart)("los_jd") + 300 * kSecond;
  Recorder rec;
  const PassSearchHooks hooks = rec.hooks();
  double aos = 1, los = 1;
  PassSearchEnd why;
  EXPECT_EQ(FindAosLos(start, start + 1.0 / 24, &aos, &los, &el, site, 10, 20, &why, &hooks), 0);
  EXPECT_EQ(why, PassSearchEnd::kNoPassInWindow);
  EXPECT_EQ(aos, 0.0);
  EXPECT_EQ(los, 0.0);
  EXPECT_EQ(rec.draws, 0);
  EXPECT_GT(rec.resets, 0);
  EXPECT_EQ(rec.polls, rec.resets);  // a short search asks the keys at every trial
}

TEST(FindAosLos, LongSearchDrawsEveryTrialAndPollsEveryFifth) {
  TLEElements el = DecodedFixture("iss_like.tle");
  const SatelliteObserver site = Site(48, -11);
  Recorder rec;
  const PassSearchHooks hooks = rec.hooks();
  double aos, los;
  const double start = el.epochJD;
  ASSERT_EQ(FindAosLos(start, start + 30, &aos, &los, &el, site, 10, 20, nullptr, &hooks), 1);
  EXPECT_GT(rec.resets, 10);
  EXPECT_EQ(rec.draws, rec.resets);
  EXPECT_EQ(rec.polls, rec.resets / 5);
  EXPECT_EQ(rec.waits, rec.polls);
  EXPECT_EQ(rec.lastX, 50);
  EXPECT_EQ(rec.lastY, 20);
  // Day of the month, hour and minute UT: the epoch is 9 April 2024 12:00.
  ASSERT_FALSE(rec.texts.empty());
  EXPECT_EQ(rec.texts.front().substr(0, 5), "9 12:");
  for (const std::string& text : rec.texts) {
    EXPECT_TRUE(std::regex_match(text, std::regex("[0-9]{1,2} [0-9]{2}:[0-9]{2}"))) << text;
  }
}

TEST(FindAosLos, HeldKeyStops) {
  TLEElements el = DecodedFixture("polar.tle");
  const SatelliteObserver site = Site(0, 0);
  Recorder rec;
  rec.holdFrom = 2;  // the first pass takes 13 trials
  const PassSearchHooks hooks = rec.hooks();
  double aos, los;
  PassSearchEnd why;
  EXPECT_EQ(FindAosLos(el.epochJD, el.epochJD + 30, &aos, &los, &el, site, 0, 0, &why, &hooks), 0);
  EXPECT_EQ(why, PassSearchEnd::kStoppedByKey);
  EXPECT_EQ(rec.polls, 2);
  EXPECT_EQ(rec.resets, 10);  // stopped at the second poll, the 10th trial
}

TEST(FindAosLos, OrbitsWithoutPasses) {
  struct Case { const char* file; double latDeg; };
  // Geostationary; and the ISS-like set seen from 80 S.
  for (const Case& c : {Case{"geostationary.tle", 0}, Case{"iss_like.tle", -80}}) {
    TLEElements el = DecodedFixture(c.file);
    Recorder rec;
    const PassSearchHooks hooks = rec.hooks();
    double aos = 1, los = 1;
    PassSearchEnd why;
    EXPECT_EQ(FindAosLos(el.epochJD, el.epochJD + 30, &aos, &los, &el, Site(c.latDeg, 0), 0, 0, &why, &hooks), 0)
        << c.file;
    EXPECT_EQ(why, PassSearchEnd::kNoPassPossible) << c.file;
    EXPECT_EQ(aos, 0.0);
    EXPECT_EQ(los, 0.0);
    EXPECT_EQ(rec.resets, 0) << c.file;  // at once
  }
}

TEST(FindAosLos, LongPassesOfAnEccentricOrbit) {
  // The Molniya-like set dwells for hours over the north: its passes last
  // longer than a sixth of its period on either side of the first trial up.
  TLEElements el = DecodedFixture("molniya_like.tle");
  const SatelliteObserver site = Site(48, -11);
  const std::vector<Pass> passes = PassesBetween(el, site, el.epochJD, el.epochJD + 3);
  ASSERT_GE(passes.size(), 4u);
  double longest = 0;
  for (const Pass& p : passes) {
    EXPECT_GT(p.aos, 0.0);
    EXPECT_GT(p.los, p.aos);
    longest = std::max(longest, p.los - p.aos);
    ExpectCrossing(el, site, p.aos, "AOS");
    ExpectCrossing(el, site, p.los, "LOS");
    // Up in the middle, down a minute outside.
    EXPECT_GT(ElevationDeg(el, site, (p.aos + p.los) / 2), 0.0);
    EXPECT_LT(ElevationDeg(el, site, p.aos - 60 * kSecond), 0.0);
    EXPECT_LT(ElevationDeg(el, site, p.los + 60 * kSecond), 0.0);
  }
  EXPECT_GT(longest * 1440, el.periodMin / 3);
  printf("[ info     ] Molniya-like passes: %zu, longest %.0f min of a %.0f-min period\n", passes.size(),
         longest * 1440, el.periodMin);
}


// The Pass page's list, search after search as the page chains them, against
// skyfield + SGP4 (tests/reference/satellite_pass_lists.csv): LEO, sun-
// synchronous, Molniya-type (Paris, Tromso, Sydney), transfer, geostationary,
// Tundra-type and inclined geosynchronous sets from local midnight. The last
// two share the geostationary mean motion but rise and set daily: they were
// taken for geostationary and listed no pass. Every pass of the reference is
// listed, within its row's tolerances, and the list holds none it lacks. A
// 12-hour orbit once lost every second pass: the next search started a
// period less ten minutes after each LOS, past a pass that rises a few hours
// after the last one set.
TEST(PassPageList, EveryPassOfEveryOrbitAgainstSkyfield) {
  ReferenceTable table("satellite_pass_lists.csv");
  std::map<std::string, std::vector<const ReferenceTable::Row*>> groups;
  for (const auto& row : table) groups[row.text("set") + " " + row.text("site")].push_back(&row);
  WorstError worstAos("pass list AOS", "s"), worstLos("pass list LOS", "s");
  size_t listed = 0;
  for (const auto& [key, rows] : groups) {
    SCOPED_TRACE(key);
    const auto& first = *rows.front();
    TLEElements el = DecodedFixture(first.text("set"));
    const SatelliteObserver site = Site(first("lat_deg"), -first("lon_east_deg"));
    const double start = first("window_start_jd");
    const int offset = static_cast<int>(first("gmt_offset_min"));
    Recorder quiet;
    const PassSearchHooks hooks = quiet.hooks();
    PassSource source;
    source.find = [&](double from, double to, double* aos, double* los) {
      return FindAosLos(from, to, aos, los, &el, site, 0, 0, nullptr, &hooks);
    };
    source.elevation = [&](double jd) { return ElevationDeg(el, site, jd); };
    SatellitePassList list;
    SearchSatellitePasses(start, el.periodMin, 0, offset, 0, source, &list);
    if (first.text("aos_jd").empty()) {
      // Never crosses the horizon: no pass, and the word of where it stands.
      EXPECT_EQ(list.count, 0);
      EXPECT_TRUE(IsGeostationary(el));
      const double e = ElevationDeg(el, site, start);
      EXPECT_GE(e, first("min_el_deg") - 1.0);
      EXPECT_LE(e, first("max_el_deg") + 1.0);
      EXPECT_STREQ(StationKeeperWords(e), first("min_el_deg") >= 0 ? kAlwaysAboveWords : kNotVisibleWords);
      continue;
    }
    std::vector<bool> matched(static_cast<size_t>(list.count), false);
    for (const auto* row : rows) {
      int best = -1;
      for (int i = 0; i < list.count; ++i) {
        const double aos = list.passes[i].aos - offset / 1440.0;
        if (best < 0 || std::fabs(aos - (*row)("aos_jd")) <
                            std::fabs(list.passes[best].aos - offset / 1440.0 - (*row)("aos_jd")))
          best = i;
      }
      ASSERT_GE(best, 0) << "an empty list";
      const SatellitePass& p = list.passes[best];
      const double dAos = std::fabs(p.aos - offset / 1440.0 - (*row)("aos_jd")) * 86400;
      const double dLos = std::fabs(p.los - offset / 1440.0 - (*row)("los_jd")) * 86400;
      EXPECT_LE(dAos, (*row)("aos_tol_s")) << "row " << row->index() << ": the pass is missing or off";
      EXPECT_LE(dLos, (*row)("los_tol_s")) << "row " << row->index();
      EXPECT_NEAR(p.maxElevation, (*row)("max_el_deg"), 1.5) << "row " << row->index();  // whole degrees
      worstAos.Add(dAos, row->index());
      worstLos.Add(dLos, row->index());
      matched[static_cast<size_t>(best)] = true;
    }
    // Within the reference's span (from the start to its last LOS) every
    // listed pass is one of its passes.
    const double lastLos = (*rows.back())("los_jd");
    for (int i = 0; i < list.count; ++i) {
      const double aos = list.passes[i].aos - offset / 1440.0, los = list.passes[i].los - offset / 1440.0;
      if (aos > start && los < lastLos + 60 * kSecond) {
        EXPECT_TRUE(matched[static_cast<size_t>(i)]) << "a pass the reference lacks at " << aos;
      }
    }
    listed += rows.size();
  }
  worstAos.Report();
  worstLos.Report();
  EXPECT_GT(listed, 50u);
}

}  // namespace
