#include "ephemeris/rise_set.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "compute/altaz.h"
#include "compute/angles.h"
#include "compute/sidereal.h"
#include "ephemeris/body_position.h"
#include "ephemeris/delta_t.h"
#include "records/preferences.h"
#include "tests/support/observer_site.h"
#include "tests/support/reference_table.h"

namespace {

// TT - UT in 2024 (IERS), for the quick positions and the interpolation.
constexpr double kDeltaT2024 = 69.2;
constexpr double kDeltaTs2024[3] = {kDeltaT2024, kDeltaT2024, kDeltaT2024};

// A site with the sine and cosine of its latitude in single precision, as the
// program stores them.
Site SiteAt(double latDeg, double lonWestDeg, int gmtOffset) {
  Site site;
  site.latitudeDeg = latDeg;
  site.longitudeWestDeg = lonWestDeg;
  site.gmtOffsetMinutes = gmtOffset;
  site.sinLatitude = std::sin(static_cast<float>(latDeg * kDegToRad));
  site.cosLatitude = std::cos(static_cast<float>(latDeg * kDegToRad));
  return site;
}

Site SiteOfRow(const ReferenceTable::Row& row) {
  return SiteAt(row("lat"), row("lon_west"), static_cast<int>(row("gmt_offset")));
}

int Int(const ReferenceTable::Row& row, std::string_view column) { return static_cast<int>(row(column)); }

// The site of a row of the Moon's grazes (lat, lon_east, offset) made the
// observer's, at sea level; the row's site, date and turn, for messages.
std::string PutGrazeSite(const ReferenceTable::Row& row) {
  const double lat = row("lat");
  ObserverSite.Latitude = static_cast<float>(lat);
  ObserverSite.Longitude = static_cast<float>(-row("lon_east"));
  ObserverSite.SinLatitude = std::sin(static_cast<float>(lat * kDegToRad));
  ObserverSite.CosLatitude = std::cos(static_cast<float>(lat * kDegToRad));
  ObserverSite.GmtOffset = static_cast<int16_t>(row("offset"));
  ObserverSite.Elevation = 0;
  return row.text("site") + " " + row.text("year") + "-" + row.text("month") + "-" + row.text("day") + " (turn " +
         row.text("turn_arcmin") + "')";
}

// A ";"-separated list of numbers; empty text gives an empty list.
std::vector<double> List(const ReferenceTable::Row& row, std::string_view column) {
  std::vector<double> values;
  const std::string& text = row.text(column);
  size_t from = 0;
  while (from < text.size()) {
    size_t to = text.find(';', from);
    if (to == std::string::npos) to = text.size();
    if (to > from) values.push_back(std::stod(text.substr(from, to - from)));
    from = to + 1;
  }
  return values;
}

const ReferenceTable& RiseSetTable() {
  static const ReferenceTable table(ORV_TEST_DATA "/riseset.csv");
  return table;
}

// Minutes from value to the nearest reference event (hours); a large number
// when there is none.
double MinutesToNearest(double value, const std::vector<double>& events) {
  double best = 1e9;
  for (double e : events) best = std::fmin(best, std::fabs(value - e) * 60.0);
  return best;
}

// Grazing geometry: where the day's highest or lowest altitude passes within
// a degree of the limit, or the altitude changes by less than 2 degrees an
// hour at the event, the time hangs on a few arcminutes of position (the short
// lunar series, the Moon's parallax folded into a fixed +0.125 degree).
constexpr double kGrazingMarginDeg = 1.0;
constexpr double kGrazingRateDegPerHour = 2.0;

// The reference event nearest the value, with its rate.
double NearestRate(double value, const std::vector<double>& events, const std::vector<double>& rates) {
  double best = 1e9, rate = 1e9;
  for (size_t k = 0; k < events.size() && k < rates.size(); ++k) {
    if (std::fabs(value - events[k]) < best) best = std::fabs(value - events[k]), rate = rates[k];
  }
  return rate;
}

bool Grazing(const ReferenceTable::Row& row, double rise, double set) {
  if (row("margin") < kGrazingMarginDeg) return true;
  return (rise != -99 && NearestRate(rise, List(row, "rises"), List(row, "rise_rates")) < kGrazingRateDegPerHour) ||
         NearestRate(set, List(row, "sets"), List(row, "set_rates")) < kGrazingRateDegPerHour;
}

// A day the body stays above (state "up") or below ("down") the limit: the
// course says so, with no crossing, and the meridian passage lies within 2
// minutes of the reference's.
void ExpectNever(const ReferenceTable::Row& row, int result, const RiseTransitSetTimes& t,
                 const std::string& where) {
  const bool up = row.text("state") == "up";
  EXPECT_EQ(result, up ? 0 : 1) << where;
  EXPECT_EQ(t.course, up ? DayCourse::kUpAllDay : DayCourse::kDownAllDay) << where;
  EXPECT_FALSE(t.rises || t.sets) << where;
  EXPECT_LT(MinutesToNearest(t.transit, List(row, "transits")), 2.0) << where << " transit " << t.transit;
}

// RiseTransitSetAt from three places given one by one.
int Solve(const Site& site, double deltaT, const CivilTime& at, const double places[6], double h0,
          RiseTransitSetTimes* times) {
  const double ra[3] = {places[0], places[2], places[4]}, dec[3] = {places[1], places[3], places[5]};
  return RiseTransitSetAt(site, deltaT, at, ra, dec, h0, times);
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
// March 20 with Delta T 56 s, h0 = -0.5667 degree: rise 12h25m, transit
// 19h41m, set 2h55m UT.
TEST(RiseSet, MeeusVenusAtBoston) {
  const double places[6] = {40.68021 / 15, 18.04761, 41.73129 / 15, 18.44092, 42.78204 / 15, 18.82742};
  RiseTransitSetTimes t;
  EXPECT_EQ(Solve(SiteAt(42.3333, 71.0833, 0), 56.0, {1988, 3, 20, 0, 0, 0}, places, -0.5667, &t), 1);
  EXPECT_NEAR(t.rise, 12 + 25 / 60.0, 1 / 60.0);
  EXPECT_NEAR(t.transit, 19 + 41 / 60.0, 1 / 60.0);
  EXPECT_NEAR(t.set, 2 + 55 / 60.0, 1 / 60.0);
  std::printf("Venus at Boston: rise %.4f h, transit %.4f h, set %.4f h\n", t.rise, t.transit, t.set);
}

// A body with RA just above 0 h at an eastern longitude: the transit stays on
// the day of its first estimate instead of jumping a day.
TEST(RiseSet, TransitDoesNotJumpADayAtEasternLongitudes) {
  const double places[6] = {23.9, 5.0, 0.02, 5.1, 0.14, 5.2};
  RiseTransitSetTimes t;
  Solve(SiteAt(35.0, -139.7, 540), kDeltaT2024, {2024, 3, 20, 0, 0, 0}, places, -0.5667, &t);  // Tokyo-like
  EXPECT_GT(t.transit, 0.0);
  EXPECT_LT(t.transit, 24.0);
  EXPECT_GT(t.set, t.transit);
}

// Sun, end of astronomical twilight and Moon for 20 sites (latitude -60 to +65)
// every sixth day of 2024 against PyEphem with the same horizon conventions
// (data/riseset.csv): within 2 minutes, away from grazing events.
TEST(RiseSet, SunAndMoonMatchPyEphem) {
  const ReferenceTable& table = RiseSetTable();
  ASSERT_GT(table.size(), 3000u);
  WorstError worst[3] = {{"Sun vs PyEphem", "min"}, {"twilight end vs PyEphem", "min"}, {"Moon vs PyEphem", "min"}};
  int compared = 0, skipped = 0;
  for (const ReferenceTable::Row& row : table) {
    const Site site = SiteOfRow(row);
    const int y = Int(row, "year"), m = Int(row, "month"), d = Int(row, "day");
    const std::string& body = row.text("body");
    const std::string& state = row.text("state");
    RiseTransitSetTimes t{-1, -1, -1};
    double twilight = -1;
    int kind, result;
    if (body == "moon") {
      kind = 2;
      result = MoonRiseSetAt(site, kDeltaTs2024, y, m, d, &t);
    } else {
      kind = body == "sun" ? 0 : 1;
      result = SunRiseSetAt(site, kDeltaTs2024, y, m, d, &t, &twilight);
    }
    const std::string where = row.text("site") + " " + std::to_string(m) + "/" + std::to_string(d) + " " + body;
    if (kind == 1) {
      // Only the evening end of twilight is kept.
      if (state != "cross" && row("margin") < kGrazingMarginDeg) {
        ++skipped;
      } else if (state == "up") {
        EXPECT_EQ(twilight, kNeverSetsEnd) << where;
      } else if (state == "down") {
        EXPECT_EQ(twilight, 0.0) << where;
      } else if (Grazing(row, -99, twilight)) {
        ++skipped;
      } else {
        const double err = MinutesToNearest(twilight, List(row, "sets"));
        EXPECT_LT(err, 2.0) << where << " twilight " << twilight;
        worst[kind].Add(err, row.index());
        ++compared;
      }
      continue;
    }
    if (state != "cross" && row("margin") < kGrazingMarginDeg) {
      ++skipped;
      continue;
    }
    if (state != "cross") {
      ExpectNever(row, result, t, where);
      continue;
    }
    if (Grazing(row, t.rise, t.set)) {
      ++skipped;
      continue;
    }
    const double errs[3] = {MinutesToNearest(t.rise, List(row, "rises")),
                            MinutesToNearest(t.transit, List(row, "transits")),
                            MinutesToNearest(t.set, List(row, "sets"))};
    for (int e = 0; e < 3; ++e) {
      EXPECT_LT(errs[e], 2.0) << where << " event " << e << " err " << errs[e] << " rise " << t.rise << " transit "
                              << t.transit << " set " << t.set;
      worst[kind].Add(errs[e], row.index());
      ++compared;
    }
  }
  for (const WorstError& w : worst) w.Report();
  std::printf("%d events compared, %d grazing days or events left out\n", compared, skipped);
}

// At the poles and for a body at a celestial pole the altitude is the same all
// day: the course says "up all day" or "down all day" with no time in rise
// and set, never a NaN; the entry points of three doubles give their
// encodings, rise 0 and set 23.99 for a body up all day.
TEST(RiseSet, PolesGiveTheNeverEncodings) {
  const ObserverSiteRecord saved = ObserverSite;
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
    const double places[6] = {5.9, c.dec, 6.0, c.dec, 6.1, c.dec};
    RiseTransitSetTimes t{-1, -1, -1};
    const int result = Solve(SiteAt(c.lat, 10.0, 60), kDeltaT2024, {2024, 6, 21, 0, 0, 0}, places, c.h0, &t);
    EXPECT_EQ(result, c.up ? 0 : 1) << c.lat << " " << c.dec;
    EXPECT_EQ(t.course, c.up ? DayCourse::kUpAllDay : DayCourse::kDownAllDay) << c.lat << " " << c.dec;
    EXPECT_FALSE(t.rises || t.sets) << c.lat << " " << c.dec;
    EXPECT_EQ(t.rise, 0.0) << c.lat << " " << c.dec;
    EXPECT_EQ(t.transit, c.up ? 12.0 : 0.0) << c.lat << " " << c.dec;
    EXPECT_EQ(t.set, 0.0) << c.lat << " " << c.dec;
    double rise = -1, transit = -1, set = -1;
    ObserverSite.Latitude = static_cast<float>(c.lat);
    ObserverSite.Longitude = 10.0f;
    ObserverSite.SinLatitude = std::sin(static_cast<float>(c.lat * kDegToRad));
    ObserverSite.CosLatitude = std::cos(static_cast<float>(c.lat * kDegToRad));
    ObserverSite.GmtOffset = 60;
    RiseTransitSet(2024, 6, 21, 0, 0, 0, places[0], places[1], places[2], places[3], places[4], places[5], c.h0, &rise,
                   &transit, &set);
    EXPECT_EQ(rise, 0.0) << c.lat << " " << c.dec;
    EXPECT_EQ(set, c.up ? kNeverSetsEnd : 0.0) << c.lat << " " << c.dec;

    DayCourse course = DayCourse::kCrosses;
    ObjectRiseSet(2024, 6, 21, c.lat, 10.0, 60, 0, 0.0, 6.0, c.dec, &rise, &transit, &set, &course);
    EXPECT_EQ(course, c.objectUp ? DayCourse::kUpAllDay : DayCourse::kDownAllDay) << c.lat << " " << c.dec;
    EXPECT_EQ(rise, 0.0) << c.lat << " " << c.dec;
    EXPECT_EQ(set, c.objectUp ? kNeverSetsEnd : 0.0) << c.lat << " " << c.dec;
    EXPECT_FALSE(std::isnan(transit));
  }
  // The Sun at the North Pole: up in June, down in December.
  const Site pole = SiteAt(90.0, 0.0, 0);
  RiseTransitSetTimes t;
  double twilight;
  EXPECT_EQ(SunRiseSetAt(pole, kDeltaTs2024, 2024, 6, 21, &t, &twilight), 0);
  EXPECT_EQ(t.course, DayCourse::kUpAllDay);
  EXPECT_EQ(twilight, kNeverSetsEnd);
  EXPECT_EQ(SunRiseSetAt(pole, kDeltaTs2024, 2024, 12, 21, &t, &twilight), 1);
  EXPECT_EQ(t.course, DayCourse::kDownAllDay);
  EXPECT_EQ(twilight, 0.0);
  ObserverSite = saved;
}

// High-latitude summer: the Sun stays above -18 degrees all night while it
// still rises and sets.
TEST(RiseSet, TwilightEndAtHighLatitude) {
  RiseTransitSetTimes t;
  double twilight;
  EXPECT_EQ(SunRiseSetAt(SiteAt(60.0, -25.0, 120), kDeltaTs2024, 2024, 6, 21, &t, &twilight), 1);  // 60 N, 25 E
  EXPECT_EQ(twilight, kNeverSetsEnd);
  EXPECT_GT(t.rise, 2.0);
  EXPECT_LT(t.set, 24.0);
}

// Fixed objects against PyEphem (data/object_riseset.csv): six sites, eight
// dates, horizon altitudes 0 and 5 degrees and an elevation of 1500 m; within
// 0.5 minute. Every event is the one within the date: on the "wrap" days the
// rise comes after the transit or the set before it, one sidereal day (23.9345
// h) from the transit's own. Treating sidereal hours as civil hours, wrapping
// by 24 h, or the observing site's stored latitude in place of the argument,
// would be off by minutes.
TEST(RiseSet, ObjectRiseSetMatchesPyEphem) {
  const ReferenceTable table(ORV_TEST_DATA "/object_riseset.csv");
  ASSERT_GT(table.size(), 1500u);
  WorstError worst("ObjectRiseSet vs PyEphem", "min");
  WorstError worstWrapped("ObjectRiseSet vs PyEphem, rise or set wrapped", "min");
  int wrapped = 0;
  for (const ReferenceTable::Row& row : table) {
    double rise = -1, transit = -1, set = -1;
    EXPECT_EQ(ObjectRiseSet(Int(row, "year"), Int(row, "month"), Int(row, "day"), row("lat"), row("lon_west"),
                            Int(row, "gmt_offset"), Int(row, "elevation"), row("horizon"), row("ra_h"),
                            row("dec_deg"), &rise, &transit, &set),
              0);
    const std::string& state = row.text("state");
    const std::string where = row.text("site") + " row " + std::to_string(row.index());
    if (state == "down") {
      EXPECT_EQ(rise, 0.0) << where;
      EXPECT_EQ(transit, 0.0) << where;
      EXPECT_EQ(set, 0.0) << where;
      continue;
    }
    const double transitErr = std::fabs(transit - row("transit")) * 60.0;
    EXPECT_LT(transitErr, 0.5) << where;
    worst.Add(transitErr, row.index());
    if (state == "up") {
      EXPECT_EQ(rise, 0.0) << where;
      EXPECT_EQ(set, kNeverSetsEnd) << where;
      continue;
    }
    const double riseErr = std::fabs(rise - row("rise")) * 60.0;
    const double setErr = std::fabs(set - row("set")) * 60.0;
    EXPECT_LT(riseErr, 0.5) << where << " rise " << rise;
    EXPECT_LT(setErr, 0.5) << where << " set " << set;
    if (state == "wrap") {
      ++wrapped;
      worstWrapped.Add(std::fmax(riseErr, setErr), row.index());
    } else {
      worst.Add(std::fmax(riseErr, setErr), row.index());
    }
  }
  EXPECT_GT(wrapped, 100);  // the table holds such days
  worst.Report();
  worstWrapped.Report();
}

// The noon sidereal time is remembered per date, longitude and GMT offset: a
// change of any one of them moves the transit as the sky does.
TEST(RiseSet, ObjectRiseSetFollowsDateLongitudeAndOffset) {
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
TEST(RiseSet, HighLatitudeTimesStayNearTheDate) {
  const double latitudes[] = {-87.9, -75.0, -66.6, -62.1, 62.1, 65.0, 69.6, 78.2, 87.9};
  int checked = 0;
  double worst = 0.0;
  for (double lat : latitudes) {
    for (double lonWest = -180.0; lonWest < 180.0; lonWest += 30.0) {
      const Site site = SiteAt(lat, lonWest, static_cast<int>(std::lround(-lonWest / 15.0)) * 60);
      for (int month = 1; month <= 12; ++month) {
        for (int day = 1; day <= 28; day += 3) {
          for (int moon = 0; moon < 2; ++moon) {
            RiseTransitSetTimes t;
            if (moon) {
              MoonRiseSetAt(site, kDeltaTs2024, 2024, month, day, &t);
            } else {
              SunRiseSetAt(site, kDeltaTs2024, 2024, month, day, &t, nullptr);
            }
            for (double time : {t.rise, t.transit, t.set}) {
              EXPECT_GE(time, -4.0) << lat << ' ' << lonWest << ' ' << month << '/' << day << " moon " << moon;
              EXPECT_LE(time, 28.0) << lat << ' ' << lonWest << ' ' << month << '/' << day << " moon " << moon;
              worst = std::fmax(worst, std::fmax(-time, time - 24.0));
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
// off by a day or more, against PyEphem (data/riseset.csv): the set of
// 2024-06-05 falls 1.85 h before the date, and on 2024-09-09 the Moon stays
// below the limit all day.
TEST(RiseSet, GrazingMoonAtFairbanksMatchesPyEphem) {
  int found = 0;
  for (const ReferenceTable::Row& row : RiseSetTable()) {
    if (row.text("site") != "Fairbanks-S" || row.text("body") != "moon") continue;
    const int m = Int(row, "month"), d = Int(row, "day");
    if (!((m == 6 && d == 5) || (m == 9 && d == 9))) continue;
    ++found;
    RiseTransitSetTimes t{-99, -99, -99};
    const int result = MoonRiseSetAt(SiteOfRow(row), kDeltaTs2024, 2024, m, d, &t);
    if (m == 6) {
      ASSERT_EQ(List(row, "rises").size(), 1u);
      ASSERT_EQ(List(row, "sets").size(), 1u);
      EXPECT_EQ(result, 1);
      EXPECT_LT(MinutesToNearest(t.rise, List(row, "rises")), 2.0) << t.rise;
      EXPECT_LT(MinutesToNearest(t.set, List(row, "sets")), 2.0) << t.set;
    } else {
      ASSERT_EQ(row.text("state"), "down");
      ExpectNever(row, result, t, "Fairbanks 9/9");
    }
  }
  EXPECT_EQ(found, 2);
}

// The Moon far north and south (63.75 to 71.3 degrees, every second day of
// 2024 and 2009 March 14-26) against PyEphem's altitude searched every five
// minutes (data/moon_high_latitude.csv). Its declination changes enough in a
// day to make it set and rise again on a day whose midnight declination keeps
// it up (65 S, 1.8 W on 2009 March 20: set 19h11, rise 22h47), or the
// reverse; "never rises" and "never sets" come only on days without a
// crossing, with the day's meridian passage. Days whose highest or lowest
// altitude passes within a degree of the limit are left out; the times are
// held to 2 minutes plus what 3' of lunar place means at the event's altitude
// rate.
TEST(RiseSet, MoonFarNorthAndSouthMatchesPyEphem) {
  const ReferenceTable table(ORV_TEST_DATA "/moon_high_latitude.csv");
  ASSERT_GT(table.size(), 1000u);
  constexpr double kPlaceErrorDeg = 0.05;
  WorstError worst("Moon far north and south vs PyEphem", "min");
  int days = 0, skipped = 0;
  for (const ReferenceTable::Row& row : table) {
    if (row("margin") < kGrazingMarginDeg) {
      ++skipped;
      continue;
    }
    ++days;
    const int y = Int(row, "year"), m = Int(row, "month"), d = Int(row, "day");
    const double deltaT = y == 2009 ? 65.8 : kDeltaT2024;  // IERS
    const double deltaTs[3] = {deltaT, deltaT, deltaT};
    RiseTransitSetTimes t{-1, -1, -1};
    const int result = MoonRiseSetAt(SiteOfRow(row), deltaTs, y, m, d, &t);
    const std::string where = row.text("site") + " " + row.text("year") + "-" + std::to_string(m) + "-" +
                              std::to_string(d) + " rise " + std::to_string(t.rise) + " transit " +
                              std::to_string(t.transit) + " set " + std::to_string(t.set);
    if (row.text("state") != "cross") {
      ExpectNever(row, result, t, where);
      continue;
    }
    EXPECT_EQ(result, 1) << where;
    const double transitErr = MinutesToNearest(t.transit, List(row, "transits"));
    EXPECT_LT(transitErr, 2.0) << where;
    worst.Add(transitErr, row.index());
    // A rise or set of the reference within 4 h of the date, or the
    // encoding of its absence: up at 0 h, or still up at the day's end.
    struct Event {
      double time;
      const char *events, *rates;
      double absent;
    } events[] = {{t.rise, "rises", "rise_rates", 0.0}, {t.set, "sets", "set_rates", kNeverSetsEnd}};
    for (const Event& e : events) {
      const std::vector<double> times = List(row, e.events);
      if (times.empty()) {
        EXPECT_EQ(e.time, e.absent) << where << " " << e.events;
        continue;
      }
      const double rate = NearestRate(e.time, times, List(row, e.rates));
      const double err = MinutesToNearest(e.time, times);
      EXPECT_LT(err, 2.0 + 60.0 * kPlaceErrorDeg / rate) << where << " " << e.events << " rate " << rate;
      worst.Add(err, row.index());
    }
  }
  worst.Report();
  std::printf("%d days compared, %d days grazing the limit left out\n", days, skipped);
}

// Days on which the Moon turns 1.5' to 8' from its limit at McMurdo,
// Longyearbyen, Alert and Tromso, 2026-2028 (astronomy-engine,
// tests/reference/moon_grazes.csv): a dip below it gives a set and a rise
// minutes apart, a turn above it none, each time within the row's tolerance.
// Mended: at McMurdo on 2027-10-11 (a dip of 3') the set read 10h09 and the
// rise 11h04 for 10:13:45 and 10:59:29, the hour's search about each time
// holding both crossings.
TEST(RiseSet, MoonGrazingItsLimitAgreesWithAstronomyEngine) {
  const ReferenceTable table("moon_grazes.csv");
  const ObserverSiteRecord saved = ObserverSite;
  WorstError worst("grazing Moon vs astronomy-engine", "s");
  for (const ReferenceTable::Row& row : table) {
    const std::string where = PutGrazeSite(row);
    RiseTransitSetTimes t{};
    MoonTimesOfDay(Int(row, "year"), Int(row, "month"), Int(row, "day"), &t);
    const std::string& course = row.text("course");
    const DayCourse expected = course == "up"     ? DayCourse::kUpAllDay
                               : course == "down" ? DayCourse::kDownAllDay
                                                  : DayCourse::kCrosses;
    EXPECT_EQ(t.course, expected) << where;
    if (course != "cross") continue;
    const struct {
      const char* column;
      bool found;
      double hours;
    } events[] = {{"rise", t.rises && t.rise >= 0 && t.rise < 24, t.rise}, {"set", t.sets && t.set >= 0 && t.set < 24, t.set}};
    for (const auto& e : events) {
      if (row.text(e.column) == "none") {
        EXPECT_FALSE(e.found) << where << " " << e.column << " " << e.hours;
        continue;
      }
      ASSERT_TRUE(e.found) << where << " " << e.column;
      const double error = std::fabs(e.hours - row(e.column)) * 3600.0;
      EXPECT_LE(error, row(std::string(e.column) + "_tol")) << where << " " << e.column << " " << e.hours;
      worst.Add(error, row.index());
    }
  }
  worst.Report();
  ObserverSite = saved;
}

// The same dips and turns at McMurdo, Longyearbyen and Alert against PyEphem
// (tests/reference/moon_grazes_pyephem.py): each time within the time the
// Moon takes to move 0.1' against the limit there (14 to 30 s). The limit is
// lowered by the parallax at the site's own distance from the Earth's centre;
// with the equator's, 9" higher at the poles, the dip of 3.3' at McMurdo on
// 2027-10-11 set at 10:13:18 and rose at 10:59:57 for 10:13:54 and 10:59:19.
TEST(RiseSet, MoonGrazingItsLimitAgreesWithPyEphem) {
  const ReferenceTable table("moon_grazes_pyephem.csv");
  const ObserverSiteRecord saved = ObserverSite;
  const PreferencesRecord savedPreferences = Preferences;
  // The device clock's year takes the user's Delta T: the program starts it
  // at the model's value, as every other year has it (0 put the 2026 Moon
  // 38" along its path, a minute at these grazes).
  Preferences.CurrentDeltaT = static_cast<float>(DeltaTStartValue(CurrentDeltaTSetting().year));
  WorstError worst("grazing Moon vs PyEphem", "s");
  for (const ReferenceTable::Row& row : table) {
    const std::string where = PutGrazeSite(row);
    RiseTransitSetTimes t{};
    MoonTimesOfDay(Int(row, "year"), Int(row, "month"), Int(row, "day"), &t);
    EXPECT_EQ(t.course, DayCourse::kCrosses) << where;
    const struct {
      const char* column;
      bool found;
      double hours;
    } events[] = {{"rise", t.rises, t.rise}, {"set", t.sets, t.set}};
    for (const auto& e : events) {
      ASSERT_TRUE(e.found) << where << " " << e.column;
      const double error = std::fabs(e.hours - row(e.column)) * 3600.0;
      EXPECT_LE(error, row(std::string(e.column) + "_per_tenth")) << where << " " << e.column << " " << e.hours;
      worst.Add(error, row.index());
    }
  }
  worst.Report();
  ObserverSite = saved;
  Preferences = savedPreferences;
}

// Days the Moon sets twice or rises twice at Alert, Longyearbyen, McMurdo
// and Tromso in 2026-2027 (PyEphem, tests/reference/moon_two_crossings.csv):
// the day holds both, each within its tolerance, and the one crossing of the
// other way between them. Mended: only the one nearest the first estimate was
// kept (Alert, 2027-06-11: the set of 00:12, not that of 21:56).
TEST(RiseSet, DaysWithTwoMoonsetsOrTwoMoonrisesHoldBoth) {
  const ReferenceTable table("moon_two_crossings.csv");
  const ObserverSiteRecord saved = ObserverSite;
  const PreferencesRecord savedPreferences = Preferences;
  Preferences.CurrentDeltaT = static_cast<float>(DeltaTStartValue(CurrentDeltaTSetting().year));
  WorstError worst("second moonrise or moonset vs PyEphem", "minutes");
  for (const ReferenceTable::Row& row : table) {
    PlaceObserverSite(row("lat"), row("lon_east"), Int(row, "offset"));
    ObserverSite.Elevation = 0;
    const std::string where = row.text("site") + " " + row.text("year") + "-" + row.text("month") + "-" +
                              row.text("day") + " " + row.text("twice");
    RiseTransitSetTimes t{};
    MoonTimesOfDay(Int(row, "year"), Int(row, "month"), Int(row, "day"), &t);
    ASSERT_EQ(t.course, DayCourse::kCrosses) << where;
    const bool sets = row.text("twice") == "set";
    ASSERT_TRUE(sets ? t.otherSet : t.otherRise) << where;
    EXPECT_FALSE(sets ? t.otherRise : t.otherSet) << where;
    const double a = sets ? t.set : t.rise, b = *(sets ? t.otherSet : t.otherRise), other = sets ? t.rise : t.set;
    const double tol = row("tol_minutes");
    const double errors[] = {std::fabs(std::fmin(a, b) - row("first")) * 60,
                             std::fabs(std::fmax(a, b) - row("second")) * 60, std::fabs(other - row("other")) * 60};
    for (const double e : errors) {
      EXPECT_LE(e, tol) << where << ": " << a << " " << b << " " << other;
      worst.Add(e, row.index());
    }
  }
  worst.Report();
  ObserverSite = saved;
  Preferences = savedPreferences;
}

// A body moving fast in RA and Dec (10 degrees and 5 degrees a day, more
// than Mercury or the Moon do): at each returned time its place of that
// time stands at the limit (34' below the horizon) or on the meridian, at
// Sydney and at 64 degrees north.
TEST(MovingBodyRiseSet, EachEventStandsAtItsOwnTimesPlace) {
  const auto place = [](double hours, double* ra, double* dec) {
    *ra = 10.0 + hours / 24.0 * 10.0 / 15.0;
    *dec = 5.0 + hours / 24.0 * 5.0;
  };
  const struct {
    double lat, lonWest;
    int offset;
  } sites[] = {{-33.8667, -151.2167, 600}, {64.1333, 21.9333, 0}};
  for (const auto& site : sites) {
    SCOPED_TRACE(site.lat);
    double rise = 0, transit = 0, set = 0;
    MovingBodyRiseSet(2026, 12, 15, site.lat, site.lonWest, site.offset, 0, 0.0, place, &rise, &transit, &set);
    const auto lstAt = [&](double hours) {
      const int seconds = static_cast<int>(std::lround(hours * 3600));
      return LocalSiderealTime(2026, 12, 15, 0, seconds / 60, seconds % 60, site.lonWest, site.offset);
    };
    for (double t : {rise, set}) {
      double ra = 0, dec = 0;
      place(t, &ra, &dec);
      EXPECT_NEAR(AltitudeDeg(lstAt(t), ra, dec, site.lat), -34.0 / 60.0, 0.01) << t;
    }
    double ra = 0, dec = 0;
    place(transit, &ra, &dec);
    const double hourAngle = std::remainder(lstAt(transit) - ra, 24.0);
    EXPECT_NEAR(hourAngle * 60.0, 0.0, 0.1) << transit;  // minutes of time
  }
}

namespace {

// The longest stretch in which two bodies are both below their limits over
// a window [12, 36]: a table of nights with the Sun below from 20 to 29.
TEST(MoonlessDark, LongestStretchBothBelow) {
  const auto sides = [](bool below, std::initializer_list<double> hours) {
    LimitSides s;
    s.belowAtStart = below;
    for (double h : hours) s.hours[s.count++] = h;
    return s;
  };
  const LimitSides sun = sides(false, {20, 29});
  const struct {
    const char* night;
    LimitSides sun, moon;
    bool found;
    double start, end;
  } cases[] = {
      {"Moon down all night", sun, sides(false, {19, 31}), true, 20, 29},
      {"Moon up all night", sun, sides(false, {31}), false, 0, 0},
      {"Moon sets at 23", sun, sides(false, {23}), true, 23, 29},
      {"Moon rises at 22", sun, sides(true, {22, 35}), true, 20, 22},
      {"Moon up 21 to 23: the longer, later stretch", sun, sides(true, {21, 23}), true, 23, 29},
      {"Moon up 26 to 28: the longer, earlier stretch", sun, sides(true, {26, 28}), true, 20, 26},
      {"two as long: the earlier", sun, sides(true, {23, 26}), true, 20, 23},
      {"dusk after midnight", sides(false, {24.5, 26.25}), sides(true, {}), true, 24.5, 26.25},
      {"Sun below at noon and after", sides(true, {}), sides(false, {13, 30}), true, 13, 30},
      {"Sun below till the window's end", sides(false, {20}), sides(true, {}), true, 20, 36},
      {"Sun never below", sides(false, {}), sides(true, {}), false, 0, 0},
  };
  for (const auto& c : cases) {
    double start = 0, end = 0;
    EXPECT_EQ(LongestBothBelow(c.sun, c.moon, 12, 36, &start, &end), c.found) << c.night;
    if (!c.found) continue;
    EXPECT_DOUBLE_EQ(start, c.start) << c.night;
    EXPECT_DOUBLE_EQ(end, c.end) << c.night;
    // The same with the bodies swapped.
    EXPECT_TRUE(LongestBothBelow(c.moon, c.sun, 12, 36, &start, &end)) << c.night;
    EXPECT_DOUBLE_EQ(start, c.start) << c.night;
    EXPECT_DOUBLE_EQ(end, c.end) << c.night;
  }
}

// The night beginning on each date against PyEphem (tests/reference/
// moon_dark_hours.csv): whether it has an astronomical night, whether the
// Moon is up all of it, and its longest moonless stretch to 20 seconds:
// Reykjavik with dusk after midnight, Tromso with the Moon up all night,
// Paris.
TEST(MoonlessDark, NightsMatchPyEphem) {
  WorstError worst("moonless dark vs PyEphem", "s");
  int compared = 0;
  for (const ReferenceTable::Row& row : ReferenceTable("moon_dark_hours.csv")) {
    const Site site = SiteAt(row("lat"), -row("lon_east"), Int(row, "offset"));
    const int y = Int(row, "year"), m = Int(row, "month"), d = Int(row, "day");
    const MoonlessDark dark = MoonlessDarkAt(site, kDeltaT2024, y, m, d);
    const std::string where = row.text("site") + " " + std::to_string(m) + "/" + std::to_string(d);
    const std::string& course = row.text("course");
    const NightDark want = course == "none" ? NightDark::kNoNight : course == "moon" ? NightDark::kMoonUp : NightDark::kDark;
    EXPECT_EQ(static_cast<int>(dark.course), static_cast<int>(want)) << where;
    if (want != NightDark::kDark || dark.course != NightDark::kDark) continue;
    const double errors[2] = {std::fabs(dark.start - row("start")) * 3600, std::fabs(dark.end - row("end")) * 3600};
    for (double e : errors) {
      EXPECT_LT(e, 20.0) << where << " " << dark.start << " " << dark.end;
      worst.Add(e, row.index());
      ++compared;
    }
  }
  EXPECT_GT(compared, 80);
  worst.Report();
}

}  // namespace

namespace {

// The Sun's morning and evening at a grazing slant against PyEphem
// (tests/reference/day_night_grazing.csv): on the Sun's place at each
// moment and seen from the site (its 8.8" of parallax), within 2 s, where
// the quick Sun put them 10 to 20 s off.
TEST(SunTurns, GrazingSunMatchesPyEphem) {
  WorstError worst("grazing sunrise and sunset vs PyEphem", "s");
  for (const ReferenceTable::Row& row : ReferenceTable("day_night_grazing.csv")) {
    const Site site = SiteAt(row("lat"), -row("lon_east"), Int(row, "offset"));
    const int y = Int(row, "year"), m = Int(row, "month"), d = Int(row, "day");
    const std::string where = row.text("site") + " " + std::to_string(m) + "/" + std::to_string(d);
    const SunEvent rise = SunMorningAt(site, kDeltaT2024, y, m, d, -0.8333);
    const SunEvent set = SunEveningAt(site, kDeltaT2024, y, m, d, -0.8333);
    ASSERT_EQ(static_cast<int>(rise.course), static_cast<int>(DayCourse::kCrosses)) << where;
    ASSERT_EQ(static_cast<int>(set.course), static_cast<int>(DayCourse::kCrosses)) << where;
    const double errors[2] = {std::fabs(rise.hours - row("rise")) * 3600, std::fabs(set.hours - row("set")) * 3600};
    for (double e : errors) {
      EXPECT_LT(e, 2.0) << where << " rise " << rise.hours << " set " << set.hours;
      worst.Add(e, row.index());
    }
  }
  worst.Report();
}

}  // namespace

namespace {

struct ShortDipCrossing {
  double hours;
  bool rising;
};

std::vector<ShortDipCrossing> ShortDipReference(const std::string& text) {
  std::vector<ShortDipCrossing> out;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(';', at);
    if (end == std::string::npos) end = text.size();
    const std::string item = text.substr(at, end - at);
    out.push_back({std::atof(item.c_str()), item.back() == 'r'});
    at = end + 1;
  }
  return out;
}

// Short dips below the rising limit and brief rises above it against
// PyEphem (tests/reference/short_dips.csv): the Sun at Ny-Alesund, Alert and
// McMurdo as the midnight sun ends and begins, at several offsets (at GMT +2
// on 2027-08-27 below -50' from 00:58:38 to 01:31:44), the Moon near a
// circumpolar spell at Longyearbyen, Venus near its circumpolar limit at
// Ny-Alesund. Every crossing of the local date is found, of its way, within
// 3 minutes (the altitude moves by a tenth of an arc minute a minute there);
// a planet's first rise and first set. Mended: a dip shorter than the
// search's step went unseen: "up all day".
TEST(ShortDips, EveryCrossingOfTheDayAgainstPyEphem) {
  constexpr double kTolerance = 3.0 / 60.0;  // hours
  // A planet's place is geocentric: Venus near the Earth stands up to half
  // an arc minute off, a few minutes at a grazing slant.
  constexpr double kPlanetTolerance = 4.0 / 60.0;
  int rows = 0;
  for (const ReferenceTable::Row& row : ReferenceTable("short_dips.csv")) {
    const Site site = SiteAt(row("lat"), -row("lon_east"), Int(row, "offset"));
    const int y = Int(row, "year"), m = Int(row, "month"), d = Int(row, "day");
    const std::string body = row.text("body");
    SCOPED_TRACE(row.text("site") + " " + body + " GMT " + row.text("offset") + " " + std::to_string(y) + "-" +
                 std::to_string(m) + "-" + std::to_string(d));
    const std::vector<ShortDipCrossing> want = ShortDipReference(row.text("crossings"));
    double deltaT[3];
    for (int i = 0; i < 3; ++i) deltaT[i] = DeltaT(y, m, d - 1 + i);
    std::vector<ShortDipCrossing> got;
    if (body == "sun") {
      LimitCrossing out[kMaxDayCrossings];
      bool above = false;
      const int n = SunCrossingsAt(site, deltaT, y, m, d, kSunRiseAltitude, out, &above);
      for (int i = 0; i < n; ++i) got.push_back({out[i].hours, out[i].rising});
    } else if (body == "moon") {
      RiseTransitSetTimes t;
      MoonRiseSetAt(site, deltaT, y, m, d, &t);
      const auto add = [&](bool has, double hours, bool rising) {
        if (has && hours >= 0 && hours < 24) got.push_back({hours, rising});
      };
      add(t.course == DayCourse::kCrosses && t.rises, t.rise, true);
      add(t.otherRise.has_value(), t.otherRise.value_or(0), true);
      add(t.course == DayCourse::kCrosses && t.sets, t.set, false);
      add(t.otherSet.has_value(), t.otherSet.value_or(0), false);
      std::sort(got.begin(), got.end(), [](const auto& a, const auto& b) { return a.hours < b.hours; });
    } else {
      double rise = 0, transit = 0, set = 0;
      DayCourse course = DayCourse::kUpAllDay;
      MovingBodyRiseSet(y, m, d, site.latitudeDeg, site.longitudeWestDeg, site.gmtOffsetMinutes, 0, 0.0,
                        GeocentricPlaceOf(kBodyVenus, y, m, d, site, deltaT[1]), &rise, &transit, &set, &course);
      ASSERT_EQ(static_cast<int>(course), static_cast<int>(DayCourse::kCrosses));
      // The first of each way.
      std::vector<ShortDipCrossing> first;
      for (bool way : {true, false})
        for (const ShortDipCrossing& c : want)
          if (c.rising == way) {
            first.push_back(c);
            break;
          }
      for (const ShortDipCrossing& c : first) {
        const double shown = c.rising ? rise : set;
        EXPECT_NEAR(shown, c.hours, kPlanetTolerance) << (c.rising ? "rise" : "set");
      }
      ++rows;
      continue;
    }
    ASSERT_EQ(got.size(), want.size()) << row.text("crossings");
    for (size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(got[i].rising, want[i].rising) << i;
      EXPECT_NEAR(got[i].hours, want[i].hours, kTolerance) << i;
    }
    ++rows;
  }
  EXPECT_GE(rows, 40);
}

}  // namespace

namespace {

// Planets near their circumpolar limit at Ny-Alesund against PyEphem
// (tests/reference/planet_grazing_days.csv): the days about each stretch
// below or above the limit shorter than three hours, at GMT 0, +1 and +2.
// The first rise and the first set the local date holds, each within 4
// minutes, as the Rise&Set view and the information panels take them; a way
// the date does not hold is none, never a crossing of the day before or
// after nor the day's start. Mended: a day with a set and no rise gave a rise
// at 00:00, and a grazing day's times wrapped from the next day.
TEST(GrazingPlanets, EachWayTheDateHoldsAgainstPyEphem) {
  constexpr double kTolerance = 4.0 / 60.0;  // hours
  int rows = 0;
  for (const ReferenceTable::Row& row : ReferenceTable("planet_grazing_days.csv")) {
    const int y = Int(row, "year"), m = Int(row, "month"), d = Int(row, "day");
    const std::string name = row.text("body");
    SCOPED_TRACE(name + " GMT " + row.text("offset") + " " + std::to_string(y) + "-" + std::to_string(m) + "-" +
                 std::to_string(d) + ": " + row.text("crossings"));
    const BodyId body = name == "mercury" ? kBodyMercury : name == "venus" ? kBodyVenus : kBodyMars;
    PlaceObserverSite(78.0 + 55.0 / 60.0, 11.0 + 56.0 / 60.0, Int(row, "offset"));
    const RiseTransitSetTimes t = BodyRiseSetAtHorizon(body, y, m, d, 0.0);
    double firstRise = -1, firstSet = -1;
    for (const ShortDipCrossing& c : ShortDipReference(row.text("crossings"))) {
      double& slot = c.rising ? firstRise : firstSet;
      if (slot < 0) slot = c.hours;
    }
    ASSERT_EQ(static_cast<int>(t.course), static_cast<int>(DayCourse::kCrosses));
    EXPECT_EQ(t.rises, firstRise >= 0) << "rise " << t.rise;
    EXPECT_EQ(t.sets, firstSet >= 0) << "set " << t.set;
    if (t.rises && firstRise >= 0) {
      EXPECT_NEAR(t.rise, firstRise, kTolerance);
    }
    if (t.sets && firstSet >= 0) {
      EXPECT_NEAR(t.set, firstSet, kTolerance);
    }
    ++rows;
  }
  EXPECT_GE(rows, 20);
}

}  // namespace
