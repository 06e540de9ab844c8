// Great Red Spot transits: the central meridian against Meeus 43.a, the
// transit times, the first transit's range over 2000-2030 and the Adjust fit.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "assistants/jupiter_moons.h"
#include "assistants/red_spot.h"
#include "compute/calendar.h"
#include "records/preferences.h"
#include "tests/support/reference_table.h"

namespace {
constexpr double kTurnHours = 360.0 * 24 / kSystemIIRate;  // 9.9279 h

class RedSpotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedOffset_ = ObserverSite.GmtOffset;
    savedLongitude_ = Preferences.GrsLongitude;
    ObserverSite.GmtOffset = 0;
    Preferences.GrsLongitude = 104.0f;
  }
  void TearDown() override {
    ObserverSite.GmtOffset = savedOffset_;
    Preferences.GrsLongitude = savedLongitude_;
  }
  int16_t savedOffset_ = 0;
  float savedLongitude_ = 0;
};

int Minutes(int32_t h, int32_t m) { return h * 60 + m; }

// Meeus, Astronomical Algorithms 2nd ed., example 43.a: 1992-12-16 0h,
// omega2 = 72.74 degrees.
TEST_F(RedSpotTest, CentralMeridianOfMeeus43a) {
  const double cm = JupiterCentralMeridianII(GregorianDayToJD(1992, 12, 16));
  WorstError worst("System II central meridian, Meeus 43.a", "deg");
  worst.Add(std::fabs(cm - 72.74));
  worst.Report();
  EXPECT_NEAR(cm, 72.74, 1.5);
}

// Forty moments of 1990-2040 against PyEphem's System II meridian (Meeus's
// low-accuracy method, an independent code). The Earth-centred latitude of
// step 6 once took the quadrant of its ratio's terms and came out up to
// 13 degrees off whenever the Earth was on the far side of its orbit.
TEST_F(RedSpotTest, CentralMeridianAgainstPyEphem) {
  const ReferenceTable table("jupiter_cm2.csv");
  WorstError worst("System II central meridian against PyEphem", "deg");
  for (const auto& row : table) {
    const double cm = JupiterCentralMeridianII(row("jd_ut"));
    const double error = std::fabs(std::remainder(cm - row("cm2_deg"), 360.0));
    worst.Add(error, row.index());
    EXPECT_LT(error, 0.3) << "JD " << row.text("jd_ut");
  }
  worst.Report();
}

// With longitude 104 the spot crosses (104 - 72.74) / 870.27 days after 0h:
// 00:52 UT; the next transits one turn apart.
TEST_F(RedSpotTest, TransitsOfMeeus43aDate) {
  int32_t h[3], m[3];
  RedSpotTransitTimes(1992, 12, 16, h, m);
  const double expected = (104 - 72.74) / kSystemIIRate * 1440;
  EXPECT_NEAR(Minutes(h[0], m[0]), expected, 4);
  for (int k = 1; k < 3; ++k) EXPECT_NEAR(Minutes(h[k], m[k]) - Minutes(h[k - 1], m[k - 1]), kTurnHours * 60, 1.01);
}

// Every day of 2000-2030 has its first transit within one turn after local
// midnight (the central meridian once left unreduced gave negative hours).
TEST_F(RedSpotTest, FirstTransitWithinOneTurnEveryDay) {
  for (const int offset : {0, 60, -300}) {
    ObserverSite.GmtOffset = static_cast<int16_t>(offset);
    int year = 2000, month = 1, day = 1, bad = 0;
    while (year <= 2030) {
      int32_t h[3], m[3];
      RedSpotTransitTimes(year, month, day, h, m);
      const int first = Minutes(h[0], m[0]);
      if (first < 0 || first >= kTurnHours * 60) ++bad;
      AddDays(&year, &month, &day, 1);
    }
    EXPECT_EQ(bad, 0) << "GMT offset " << offset;
  }
}

// A transit of the next morning in one day's list is the first of the next
// day's, to the minute, every day of 2024-2026 at GMT 0, +10, +14 and -5
// h: one instant, one rounding. Mended: each day's transits were followed
// from its own midnight and cut to the minute, so that "01h20+1" stood
// beside the next day's 01h19.
TEST_F(RedSpotTest, NextMorningsTransitIsTheNextDaysFirst) {
  for (const int offset : {0, 600, 840, -300}) {
    ObserverSite.GmtOffset = static_cast<int16_t>(offset);
    int year = 2024, month = 1, day = 1, compared = 0, differing = 0;
    int32_t h[3], m[3];
    RedSpotTransitTimes(year, month, day, h, m);
    while (year <= 2026) {
      int ny = year, nm = month, nd = day;
      AddDays(&ny, &nm, &nd, 1);
      int32_t nh[3], nmin[3];
      RedSpotTransitTimes(ny, nm, nd, nh, nmin);
      for (int k = 0; k < 3; ++k) {
        if (h[k] < 24) continue;
        ++compared;
        if (Minutes(h[k], m[k]) - 1440 != Minutes(nh[0], nmin[0])) {
          if (++differing <= 3) {
            ADD_FAILURE() << "GMT " << offset << " " << year << "-" << month << "-" << day << ": " << h[k] << "h"
                          << m[k] << " against the next day's " << nh[0] << "h" << nmin[0];
          }
        }
      }
      year = ny, month = nm, day = nd;
      for (int k = 0; k < 3; ++k) h[k] = nh[k], m[k] = nmin[k];
    }
    EXPECT_GT(compared, 100) << offset;
    EXPECT_EQ(differing, 0) << "GMT " << offset << " of " << compared;
  }
}

TEST_F(RedSpotTest, DamagedLongitudeSettingIsReduced) {
  const struct {
    float setting;
    double used;
  } cases[] = {{104, 104}, {464, 104}, {-256, 104}, {360, 0}, {NAN, 104}, {INFINITY, 104}};
  for (const auto& c : cases) {
    Preferences.GrsLongitude = c.setting;
    EXPECT_NEAR(RedSpotLongitude(), c.used, 1e-4) << c.setting;
  }
}

// The transit of 1992-12-16 nearest 00:52.
struct Entered {
  int hour, minute;
};
Entered TransitPlus(int minutes) {
  int32_t h[3], m[3];
  RedSpotTransitTimes(1992, 12, 16, h, m);
  const int t = Minutes(h[0], m[0]) + minutes;
  return {t / 60, t % 60};
}

TEST_F(RedSpotTest, AdjustFromDifferenceZero) {
  const Entered e = TransitPlus(0);
  const RedSpotFit fit = FitRedSpotLongitude(1992, 12, 16, e.hour, e.minute, 104.0f);
  ASSERT_TRUE(fit.matched);
  EXPECT_TRUE(std::fabs(fit.longitude - 104.2f) < 1e-4 || std::fabs(fit.longitude - 104.0f) < 1e-4) << fit.longitude;
}

// 0.2 degrees move a transit by 0.33 minutes: 5 minutes take 15 steps, give
// or take the three of a minute (the difference is in whole minutes), up or
// down; down after one to three steps up, until the difference grows. The
// fitted longitude puts the transit on the entered time.
TEST_F(RedSpotTest, AdjustFiveMinutes) {
  for (const int shift : {5, -5}) {
    const Entered e = TransitPlus(shift);
    const RedSpotFit fit = FitRedSpotLongitude(1992, 12, 16, e.hour, e.minute, 104.0f);
    ASSERT_TRUE(fit.matched);
    EXPECT_NEAR(fit.steps, 15 + (shift < 0 ? 3 : 0), 3) << shift;
    EXPECT_NEAR(fit.longitude, 104 + shift * kSystemIIRate / 1440, 0.45) << shift;
    int32_t h[3], m[3];
    RedSpotTransitsAfter(GregorianDayToJD(1992, 12, 16), fit.longitude, h, m);
    EXPECT_EQ(Minutes(h[0], m[0]), e.hour * 60 + e.minute) << shift;
  }
}

TEST_F(RedSpotTest, AdjustRefusesATimeFarFromEveryTransit) {
  // Transits near 00:52, 10:48 and 20:44: 05:30 is hours from each.
  const RedSpotFit fit = FitRedSpotLongitude(1992, 12, 16, 5, 30, 104.0f);
  EXPECT_FALSE(fit.matched);
  EXPECT_EQ(fit.longitude, 104.0f);
  EXPECT_EQ(fit.steps, 0);
}

// A difference that never reaches 0 within the hour window still ends: each
// direction stops after 1800 steps of 0.2 degrees, the longitude in [0, 360).
TEST_F(RedSpotTest, AdjustIsBounded) {
  for (const float start : {0.1f, 359.9f, 180.0f}) {
    for (const Entered e : {Entered{1, 59}, Entered{0, 0}, Entered{23, 59}}) {
      const RedSpotFit fit = FitRedSpotLongitude(1992, 12, 16, e.hour, e.minute, start);
      EXPECT_LE(fit.steps, 3600);
      EXPECT_GE(fit.longitude, 0.0f);
      EXPECT_LT(fit.longitude, 360.0f);
    }
  }
}

// The planetmoons diagnostic's Red Spot line at sites of GMT 0, +10 h and
// -5 h against PyEphem's System II meridian (tests/reference/
// red_spot_transits.csv): the three transits after the local midnight, each
// to the nearest minute, within a minute (the meridian stands within 0.3
// degree of PyEphem's, half a minute of time), one of
// the next morning written as the Jupiter assistant's Events page writes a
// time of the next morning, "05h27+1". Mended: it printed "29h27".
TEST_F(RedSpotTest, PlanetmoonsGivesTheNextMorningsTransitAsTheEventsPage) {
  const std::string tool = std::string(ORV_BUILD_DIR) + "/tools/planetmoons/planetmoons";
  WorstError worst("planetmoons Red Spot transit vs PyEphem", "min");
  for (const ReferenceTable::Row& row : ReferenceTable("red_spot_transits.csv")) {
    const std::string where = row.text("date") + " at " + row.text("offset");
    const std::string command = tool + " jupiter " + row.text("date") + "T21:00 --site 45,0," + row.text("offset");
    FILE* out = popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr) << command;
    std::string line;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, out)) {
      if (std::strncmp(buffer, "Red Spot transits", 17) == 0) line = buffer;
    }
    EXPECT_EQ(pclose(out), 0) << command;
    const size_t colon = line.find("):");
    ASSERT_NE(colon, std::string::npos) << where << ": " << line;
    char times[3][16] = {};
    ASSERT_EQ(std::sscanf(line.c_str() + colon + 2, "%15s %15s %15s", times[0], times[1], times[2]), 3) << line;
    const char* const columns[3] = {"first", "second", "third"};
    for (int k = 0; k < 3; ++k) {
      const double hours = row(columns[k]);
      int h = -1, m = -1;
      char mark[8] = "";
      ASSERT_GE(std::sscanf(times[k], "%2dh%2d%7s", &h, &m, mark), 2) << where << ": " << times[k];
      EXPECT_LT(h, 24) << where << ": " << times[k];
      EXPECT_STREQ(mark, hours >= 24 ? "+1" : "") << where << ": " << times[k];
      const double shown = h * 60 + m + (hours >= 24 ? 1440 : 0);
      EXPECT_NEAR(hours * 60 - shown, 0.0, 1.0) << where << ": " << times[k];
      worst.Add(std::fabs(hours * 60 - shown), row.index());
    }
  }
  worst.Report();
}
}  // namespace
