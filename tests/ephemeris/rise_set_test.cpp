#include "ephemeris/rise_set.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "records/preferences.h"
#include "tests/ephemeris/quick_tables.h"

namespace {

constexpr double kRad = std::numbers::pi / 180.0;

class RiseSetTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = ObserverSite; }
  void TearDown() override { ObserverSite = saved_; }
  static void Site(double latDeg, double lonWestDeg, int gmtOffset) {
    ObserverSite.Latitude = static_cast<float>(latDeg);
    ObserverSite.Longitude = static_cast<float>(lonWestDeg);
    ObserverSite.SinLatitude = std::sin(static_cast<float>(latDeg * kRad));
    ObserverSite.CosLatitude = std::cos(static_cast<float>(latDeg * kRad));
    ObserverSite.GmtOffset = static_cast<int16_t>(gmtOffset);
  }
  ObserverSiteRecord saved_;
};

// Minutes from value to the nearest reference event (hours); a large number
// when there is none.
double MinutesToNearest(double value, const std::vector<double>& events) {
  double best = 1e9;
  for (double e : events) best = std::fmin(best, std::fabs(value - e) * 60.0);
  return best;
}

// Grazing geometry: where the day's highest or lowest altitude passes within
// 2.5 degrees of the limit, or the altitude changes by less than 2 degrees an
// hour at the event, the time hangs on a few arcminutes of position (the short
// lunar series, the Moon's parallax folded into a fixed +0.125 degree, and the
// declination of local midnight deciding "never rises" or "never sets").
constexpr double kGrazingMarginDeg = 2.5;
constexpr double kGrazingRateDegPerHour = 2.0;

// The reference event nearest the value, with its rate.
double NearestRate(double value, const std::vector<double>& events, const std::vector<double>& rates) {
  double best = 1e9, rate = 1e9;
  for (size_t k = 0; k < events.size() && k < rates.size(); ++k) {
    if (std::fabs(value - events[k]) < best) best = std::fabs(value - events[k]), rate = rates[k];
  }
  return rate;
}

bool Grazing(const QuickTable& table, size_t row, double rise, double set) {
  if (table.Number(row, "margin") < kGrazingMarginDeg) return true;
  return (rise != -99 &&
          NearestRate(rise, table.List(row, "rises"), table.List(row, "rise_rates")) < kGrazingRateDegPerHour) ||
         NearestRate(set, table.List(row, "sets"), table.List(row, "set_rates")) < kGrazingRateDegPerHour;
}

}  // namespace

TEST(RiseSetMath, Interpolate3HitsTheTabularValues) {
  EXPECT_DOUBLE_EQ(Interpolate3(1.5, 2.25, 4.0, -1.0), 1.5);
  EXPECT_DOUBLE_EQ(Interpolate3(1.5, 2.25, 4.0, 0.0), 2.25);
  EXPECT_DOUBLE_EQ(Interpolate3(1.5, 2.25, 4.0, 1.0), 4.0);
  // Exact for a parabola: y = n^2 + 2n + 3.
  EXPECT_DOUBLE_EQ(Interpolate3(2.0, 3.0, 6.0, 0.5), 4.25);
  EXPECT_DOUBLE_EQ(Interpolate3(2.0, 3.0, 6.0, -2.0), 3.0);
}

// Meeus, example 15.a: Venus at Boston (42 deg 20' N, 71 deg 05' W) on 1988
// March 20, h0 = -0.5667 degree: rise 12h25m, transit 19h41m, set 2h55m UT.
TEST_F(RiseSetTest, MeeusVenusAtBoston) {
  Site(42.3333, 71.0833, 0);
  double rise, transit, set;
  EXPECT_EQ(RiseTransitSet(1988, 3, 20, 0, 0, 0, 40.68021 / 15, 18.04761, 41.73129 / 15, 18.44092,
                           42.78204 / 15, 18.82742, -0.5667, &rise, &transit, &set),
            1);
  EXPECT_NEAR(rise, 12 + 25 / 60.0, 1 / 60.0);
  EXPECT_NEAR(transit, 19 + 41 / 60.0, 1 / 60.0);
  EXPECT_NEAR(set, 2 + 55 / 60.0, 1 / 60.0);
  std::printf("Venus at Boston: rise %.4f h, transit %.4f h, set %.4f h\n", rise, transit, set);
}

// A body with RA just above 0 h at an eastern longitude: the transit stays on
// the day of its first estimate instead of jumping a day.
TEST_F(RiseSetTest, TransitDoesNotJumpADayAtEasternLongitudes) {
  Site(35.0, -139.7, 540);  // Tokyo-like, east
  double rise, transit, set;
  RiseTransitSet(2024, 3, 20, 0, 0, 0, 23.9, 5.0, 0.02, 5.1, 0.14, 5.2, -0.5667, &rise, &transit, &set);
  EXPECT_GT(transit, 0.0);
  EXPECT_LT(transit, 24.0);
  EXPECT_GT(set, transit);
}

// Sun, end of astronomical twilight and Moon for 20 sites (latitude -60 to +65)
// every sixth day of 2024 against PyEphem with the same horizon conventions
// (tables/riseset.csv): within 2 minutes, away from grazing events.
TEST_F(RiseSetTest, SunAndMoonMatchPyEphem) {
  QuickTable table("riseset.csv");
  ASSERT_GT(table.size(), 3000u);
  struct Worst {
    double minutes = 0;
    std::string where;
  } worst[3];
  int compared = 0, skipped = 0;
  for (size_t i = 0; i < table.size(); ++i) {
    Site(table.Number(i, "lat"), table.Number(i, "lon_west"), table.Int(i, "gmt_offset"));
    const int y = table.Int(i, "year"), m = table.Int(i, "month"), d = table.Int(i, "day");
    const std::string& body = table.Text(i, "body");
    const std::string& state = table.Text(i, "state");
    double rise = -1, transit = -1, set = -1, twilight = -1;
    int kind;
    if (body == "moon") {
      kind = 2;
      MoonRiseSet(y, m, d, &rise, &transit, &set);
    } else {
      kind = body == "sun" ? 0 : 1;
      SunRiseSet(y, m, d, &rise, &transit, &set, &twilight);
    }
    const std::string where = table.Text(i, "site") + " " + std::to_string(m) + "/" + std::to_string(d) + " " + body;
    if (kind == 1) {
      // Only the evening end of twilight is kept.
      if (state != "cross" && table.Number(i, "margin") < kGrazingMarginDeg) {
        ++skipped;
      } else if (state == "up") {
        EXPECT_EQ(twilight, kNeverSetsEnd) << where;
      } else if (state == "down") {
        EXPECT_EQ(twilight, 0.0) << where;
      } else if (Grazing(table, i, -99, twilight)) {
        ++skipped;
      } else {
        const double err = MinutesToNearest(twilight, table.List(i, "sets"));
        EXPECT_LT(err, 2.0) << where << " twilight " << twilight;
        if (err > worst[kind].minutes) worst[kind] = {err, where};
        ++compared;
      }
      continue;
    }
    if (state != "cross" && table.Number(i, "margin") < kGrazingMarginDeg) {
      ++skipped;
      continue;
    }
    if (state == "up") {
      EXPECT_EQ(rise, 0.0) << where;
      EXPECT_EQ(transit, 12.0) << where;
      EXPECT_EQ(set, kNeverSetsEnd) << where;
      continue;
    }
    if (state == "down") {
      EXPECT_EQ(rise, 0.0) << where;
      EXPECT_EQ(transit, 0.0) << where;
      EXPECT_EQ(set, 0.0) << where;
      continue;
    }
    const double errs[3] = {MinutesToNearest(rise, table.List(i, "rises")),
                            MinutesToNearest(transit, table.List(i, "transits")),
                            MinutesToNearest(set, table.List(i, "sets"))};
    if (Grazing(table, i, rise, set)) {
      ++skipped;
      continue;
    }
    for (int e = 0; e < 3; ++e) {
      EXPECT_LT(errs[e], 2.0) << where << " event " << e << " err " << errs[e] << " rise " << rise << " transit " << transit
                              << " set " << set;
      if (errs[e] > worst[kind].minutes) worst[kind] = {errs[e], where};
      ++compared;
    }
  }
  const char* names[3] = {"Sun", "twilight end", "Moon"};
  for (int k = 0; k < 3; ++k) {
    std::printf("%s vs PyEphem: worst %.2f min (%s)\n", names[k], worst[k].minutes, worst[k].where.c_str());
  }
  std::printf("%d events compared, %d grazing days or events left out\n", compared, skipped);
}

// At the poles and for a body at a celestial pole the altitude is the same all
// day: the result says "never sets" or "never rises", never a NaN.
TEST_F(RiseSetTest, PolesGiveTheNeverEncodings) {
  // objectUp: ObjectRiseSet with a 0 degree horizon, whose limit is -0.61.
  struct Case {
    double lat, dec, h0;
    bool up, objectUp;
  } cases[] = {
      {90.0, 23.0, -0.833333, true, true},   {90.0, -23.0, -0.833333, false, false},
      {-90.0, -23.0, -0.833333, true, true}, {-90.0, 23.0, -0.833333, false, false},
      {45.0, 90.0, 0.125, true, true},       {45.0, -90.0, 0.125, false, false},
      {90.0, 0.0, -0.833333, true, true},    {90.0, 0.0, 0.125, false, true},
      {90.0, -0.7, 0.125, false, false},
  };
  for (const Case& c : cases) {
    Site(c.lat, 10.0, 60);
    double rise = -1, transit = -1, set = -1;
    const int result =
        RiseTransitSet(2024, 6, 21, 0, 0, 0, 5.9, c.dec, 6.0, c.dec, 6.1, c.dec, c.h0, &rise, &transit, &set);
    EXPECT_EQ(result, c.up ? 0 : 1) << c.lat << " " << c.dec;
    EXPECT_EQ(rise, 0.0) << c.lat << " " << c.dec;
    EXPECT_EQ(transit, c.up ? 12.0 : 0.0) << c.lat << " " << c.dec;
    EXPECT_EQ(set, c.up ? kNeverSetsEnd : 0.0) << c.lat << " " << c.dec;

    ObjectRiseSet(2024, 6, 21, c.lat, 10.0, 60, 0, 0.0, 6.0, c.dec, &rise, &transit, &set);
    EXPECT_EQ(rise, 0.0) << c.lat << " " << c.dec;
    EXPECT_EQ(set, c.objectUp ? kNeverSetsEnd : 0.0) << c.lat << " " << c.dec;
    EXPECT_FALSE(std::isnan(transit));
  }
  // The Sun at the North Pole: up in June, down in December.
  Site(90.0, 0.0, 0);
  double rise, transit, set, twilight;
  EXPECT_EQ(SunRiseSet(2024, 6, 21, &rise, &transit, &set, &twilight), 0);
  EXPECT_EQ(set, kNeverSetsEnd);
  EXPECT_EQ(twilight, kNeverSetsEnd);
  EXPECT_EQ(SunRiseSet(2024, 12, 21, &rise, &transit, &set, &twilight), 1);
  EXPECT_EQ(set, 0.0);
  EXPECT_EQ(twilight, 0.0);
}

// High-latitude summer: the Sun stays above -18 degrees all night while it
// still rises and sets; one pointer for set and twilight end gets the sunset.
TEST_F(RiseSetTest, TwilightEndAndSharedPointer) {
  Site(60.0, -25.0, 120);  // 60 N, 25 E
  double rise, transit, set, twilight;
  EXPECT_EQ(SunRiseSet(2024, 6, 21, &rise, &transit, &set, &twilight), 1);
  EXPECT_EQ(twilight, kNeverSetsEnd);
  EXPECT_GT(rise, 2.0);
  EXPECT_LT(set, 24.0);
  double shared, rise2, transit2;
  SunRiseSet(2024, 6, 21, &rise2, &transit2, &shared, &shared);
  EXPECT_EQ(shared, set);
}

// Fixed objects against PyEphem (tables/object_riseset.csv): six sites, four
// dates, horizon altitudes 0 and 5 degrees and an elevation of 1500 m; within
// 0.5 minute. Treating sidereal hours as civil hours, or the site's stored
// latitude in place of the argument, would be off by up to 4 minutes.
TEST_F(RiseSetTest, ObjectRiseSetMatchesPyEphem) {
  QuickTable table("object_riseset.csv");
  ASSERT_GT(table.size(), 600u);
  Site(-45.0, 0.0, 0);  // a site unlike any of the table's: the arguments rule
  double worst = 0;
  for (size_t i = 0; i < table.size(); ++i) {
    double rise = -1, transit = -1, set = -1;
    EXPECT_EQ(ObjectRiseSet(table.Int(i, "year"), table.Int(i, "month"), table.Int(i, "day"), table.Number(i, "lat"),
                            table.Number(i, "lon_west"), table.Int(i, "gmt_offset"), table.Int(i, "elevation"),
                            table.Number(i, "horizon"), table.Number(i, "ra_h"), table.Number(i, "dec_deg"), &rise,
                            &transit, &set),
              0);
    const std::string& state = table.Text(i, "state");
    const std::string where = table.Text(i, "site") + " row " + std::to_string(i);
    if (state == "down") {
      EXPECT_EQ(rise, 0.0) << where;
      EXPECT_EQ(transit, 0.0) << where;
      EXPECT_EQ(set, 0.0) << where;
      continue;
    }
    const double transitErr = std::fabs(transit - table.Number(i, "transit")) * 60.0;
    EXPECT_LT(transitErr, 0.5) << where;
    worst = std::fmax(worst, transitErr);
    if (state == "up") {
      EXPECT_EQ(rise, 0.0) << where;
      EXPECT_EQ(set, kNeverSetsEnd) << where;
      continue;
    }
    const double riseErr = std::fabs(rise - table.Number(i, "rise")) * 60.0;
    const double setErr = std::fabs(set - table.Number(i, "set")) * 60.0;
    EXPECT_LT(riseErr, 0.5) << where;
    EXPECT_LT(setErr, 0.5) << where;
    worst = std::fmax(worst, std::fmax(riseErr, setErr));
  }
  std::printf("ObjectRiseSet vs PyEphem: worst %.3f min\n", worst);
}

// The noon sidereal time is remembered per date, longitude and GMT offset: a
// change of any one of them moves the transit as the sky does.
TEST_F(RiseSetTest, ObjectRiseSetFollowsDateLongitudeAndOffset) {
  double r, t0, s, t;
  ObjectRiseSet(2024, 5, 10, 40.0, 0.0, 0, 0, 0.0, 10.0, 20.0, &r, &t0, &s);
  ObjectRiseSet(2024, 5, 10, 40.0, 0.0, 0, 0, 0.0, 10.0, 20.0, &r, &t, &s);
  EXPECT_EQ(t, t0);
  ObjectRiseSet(2024, 5, 10, 40.0, 15.0, 0, 0, 0.0, 10.0, 20.0, &r, &t, &s);  // 1 h west
  EXPECT_NEAR(t - t0, 1.0 / 1.00273790935, 1e-3);
  ObjectRiseSet(2024, 5, 10, 40.0, 15.0, 60, 0, 0.0, 10.0, 20.0, &r, &t, &s);  // clocks 1 h ahead
  EXPECT_NEAR(t - t0, 1.0 + 1.0 / 1.00273790935, 1e-3);
  ObjectRiseSet(2024, 5, 11, 40.0, 0.0, 0, 0, 0.0, 10.0, 20.0, &r, &t, &s);  // a day later
  EXPECT_NEAR((t - t0) * 60.0, -3.93, 0.01);
}

// Far north and south, where the altitude changes slowly at a grazing rise or
// set, the corrections must not run off by days: every time is one of the
// "never" encodings or lies within 4 h of the date.
TEST_F(RiseSetTest, HighLatitudeTimesStayNearTheDate) {
  const double latitudes[] = {-87.9, -75.0, -66.6, -62.1, 62.1, 65.0, 69.6, 78.2, 87.9};
  int checked = 0;
  double worst = 0.0;
  for (double lat : latitudes) {
    for (double lonWest = -180.0; lonWest < 180.0; lonWest += 30.0) {
      Site(lat, lonWest, static_cast<int>(std::lround(-lonWest / 15.0)) * 60);
      for (int month = 1; month <= 12; ++month) {
        for (int day = 1; day <= 28; day += 3) {
          for (int moon = 0; moon < 2; ++moon) {
            double times[3];
            if (moon) {
              MoonRiseSet(2024, month, day, &times[0], &times[1], &times[2]);
            } else {
              SunRiseSet(2024, month, day, &times[0], &times[1], &times[2], nullptr);
            }
            for (double t : times) {
              EXPECT_GE(t, -4.0) << lat << ' ' << lonWest << ' ' << month << '/' << day << " moon " << moon;
              EXPECT_LE(t, 28.0) << lat << ' ' << lonWest << ' ' << month << '/' << day << " moon " << moon;
              worst = std::fmax(worst, std::fmax(-t, t - 24.0));
            }
            ++checked;
          }
        }
      }
    }
  }
  std::printf("%d high-latitude days: furthest time %.2f h outside the date\n", checked, worst);
}

// Two grazing Moon days at Fairbanks (65 N) where the corrections used to run
// off by a day or more, against PyEphem (tables/riseset.csv): the set of
// 2024-06-05 falls 1.85 h before the date, and on 2024-09-09 the Moon stays
// below the limit all day.
TEST_F(RiseSetTest, GrazingMoonAtFairbanksMatchesPyEphem) {
  QuickTable table("riseset.csv");
  int found = 0;
  for (size_t i = 0; i < table.size(); ++i) {
    if (table.Text(i, "site") != "Fairbanks-S" || table.Text(i, "body") != "moon") continue;
    const int m = table.Int(i, "month"), d = table.Int(i, "day");
    if (!((m == 6 && d == 5) || (m == 9 && d == 9))) continue;
    ++found;
    Site(table.Number(i, "lat"), table.Number(i, "lon_west"), table.Int(i, "gmt_offset"));
    double rise = -99, transit = -99, set = -99;
    const int result = MoonRiseSet(2024, m, d, &rise, &transit, &set);
    if (m == 6) {
      ASSERT_EQ(table.List(i, "rises").size(), 1u);
      ASSERT_EQ(table.List(i, "sets").size(), 1u);
      EXPECT_EQ(result, 1);
      EXPECT_LT(MinutesToNearest(rise, table.List(i, "rises")), 2.0) << rise;
      EXPECT_LT(MinutesToNearest(set, table.List(i, "sets")), 2.0) << set;
    } else {
      ASSERT_EQ(table.Text(i, "state"), "down");
      EXPECT_EQ(result, 1);
      EXPECT_EQ(rise, 0.0);
      EXPECT_EQ(transit, 0.0);
      EXPECT_EQ(set, 0.0);
    }
  }
  EXPECT_EQ(found, 2);
}
