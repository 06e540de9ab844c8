// Look angles, the sub-satellite point, sidereal time and the visibility tests.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "records/preferences.h"
#include "skyevents/look_angles.h"
#include "tests/skyevents/fixture_sets.h"
#include "tests/support/reference_table.h"

namespace {

// The cases are written in degrees and the functions under test work in radians: multiply by this
// going in, divide by it coming out.
constexpr double kDeg = M_PI / 180;

TEST(GreenwichSiderealAngle, J2000AndErfaGmst82) {
  // At J2000 the sidereal angle is 280.46062 degrees, which is 4.8949612 rad.
  EXPECT_NEAR(GreenwichSiderealAngle(2451545.0), 4.8949612, 1e-7);
  ReferenceTable table("satellite_gmst82.csv");
  WorstError worst("GMST against eraGmst82", "rad");
  for (const auto& row : table) {
    // The remainder folds the difference into -pi..pi, so two angles on either side of the wrap,
    // such as 0.0001 and 6.2831, count as close rather than a full turn apart.
    double d = std::remainder(GreenwichSiderealAngle(row("jd_ut")) - row("gmst_rad"), 2 * M_PI);
    EXPECT_LE(std::fabs(d), row("tol_rad")) << "row " << row.index();
    worst.Add(std::fabs(d), row.index());
  }
  // An empty or shortened table would pass the loop with little or nothing checked, so the row
  // count is tested too.
  EXPECT_EQ(table.size(), 20u);
  worst.Report();
}

// A point seen from the observer at azimuth and elevation (degrees) and
// distance (km), in the inertial frame of the instant: the observer's local
// north, east and up vectors are written out here from its latitude and
// sidereal angle.
StateVector PointSeenAt(double jd, SatelliteObserver observer, double azDeg, double elDeg,
                        double km) {
  StateVector obsPos, obsVel;
  // This must run before theta is read below, as the callers pass an observer without one. The
  // observer is a by-value copy, so the caller's own stays as it was.
  ObserverStateAt(jd, &observer, &obsPos, &obsVel);
  const double f = observer.latitude, th = observer.theta;
  const double up[] = {std::cos(f) * std::cos(th), std::cos(f) * std::sin(th), std::sin(f)};
  const double north[] = {-std::sin(f) * std::cos(th), -std::sin(f) * std::sin(th), std::cos(f)};
  const double east[] = {-std::sin(th), std::cos(th), 0};
  const double a = azDeg * kDeg, e = elDeg * kDeg;
  double p[3];
  // Azimuth runs from north through east. At azimuth 90, elevation 45 and 800 km the point lies
  // 565.7 km east and 565.7 km up. At elevation 90 the cosine is nearly zero, so the azimuth
  // hardly matters.
  for (int i = 0; i < 3; ++i) {
    p[i] = (&obsPos.x)[i] +
           km * (std::cos(e) * (std::cos(a) * north[i] + std::sin(a) * east[i]) + std::sin(e) * up[i]);
  }
  return {p[0], p[1], p[2], 0};
}

TEST(ComputeLookAngles, DirectionsAroundTheObserver) {
  const double jd = 2460410.3;
  SatelliteObserver observer;
  observer.latitude = 48 * kDeg;
  observer.longitude = 11 * kDeg;
  observer.height = 0.5;
  // The last field is the expected return value: 1 with the satellite above the horizon, 0 below
  // it. The angles and range must come out right in both cases.
  struct Case { double az, el, km; int above; };
  const Case cases[] = {
      {0, 10, 1500, 1},   {180, 10, 1500, 1}, {90, 45, 800, 1}, {270, 5, 2500, 1},
      {359.5, 30, 900, 1}, {45, -5, 2000, 0},  {200, -60, 9000, 0},
  };
  for (const Case& c : cases) {
    const StateVector sat = PointSeenAt(jd, observer, c.az, c.el, c.km);
    LookAngles look;
    SatelliteObserver o = observer;
    EXPECT_EQ(ComputeLookAngles(jd, sat, StateVector{}, &o, &look), c.above) << c.az;
    // Taken modulo 360, this check alone would accept -90 for 270; the two range checks after it
    // pin the result to 0 up to, but not including, 2 pi.
    EXPECT_NEAR(std::remainder(look.azimuth / kDeg - c.az, 360.0), 0.0, 1e-9) << c.az;
    EXPECT_GE(look.azimuth, 0.0);
    EXPECT_LT(look.azimuth, 2 * M_PI);
    EXPECT_NEAR(look.elevation / kDeg, c.el, 1e-9) << c.az;
    EXPECT_NEAR(look.range, c.km, 1e-6) << c.az;
  }
}

TEST(ComputeLookAngles, ZenithAndRangeRate) {
  const double jd = 2460410.3;
  SatelliteObserver observer;
  observer.latitude = -33 * kDeg;
  observer.longitude = -70 * kDeg;
  const StateVector sat = PointSeenAt(jd, observer, 0, 90, 420);
  SatelliteObserver o = observer;
  // Moving straight up at 2 km/s on top of the Earth's rotation.
  StateVector obsPos, obsVel;
  ObserverStateAt(jd, &o, &obsPos, &obsVel);
  const double upX = std::cos(observer.latitude) * std::cos(o.theta);
  const double upY = std::cos(observer.latitude) * std::sin(o.theta);
  const double upZ = std::sin(observer.latitude);
  // Rotation about the polar axis gives the observer no z speed, so only the upward part stands
  // there. Less the observer's velocity, 2 km/s along the unit up vector remains, hence the range
  // rate of 2.0.
  const StateVector vel{obsVel.x + 2 * upX, obsVel.y + 2 * upY, 2 * upZ, 0};
  LookAngles look;
  EXPECT_EQ(ComputeLookAngles(jd, sat, vel, &o, &look), 1);
  EXPECT_NEAR(look.elevation / kDeg, 90.0, 1e-6);
  EXPECT_NEAR(look.range, 420.0, 1e-6);
  EXPECT_NEAR(look.rangeRate, 2.0, 1e-9);
  // Straight overhead the horizontal part of the direction vanishes and no azimuth is right, so it
  // only has to be finite.
  EXPECT_TRUE(std::isfinite(look.azimuth));
}

TEST(ComputeLookAngles, RecordAzimuthIsNever360) {
  // Due north, a hair west or east of it: the record keeps 0 to below 360.
  for (double az : {0.0, -1e-13, 1e-13, 180.0}) {
    SatelliteObserver observer;
    observer.latitude = 10 * kDeg;
    LookAngles look;
    const StateVector sat = PointSeenAt(2460410.3, observer, az, 20, 1000);
    ComputeLookAngles(2460410.3, sat, StateVector{}, &observer, &look);
    // A hair west of north the azimuth is just under a full turn. Adding 360 can then round to
    // exactly 720, which the modulo has to bring to 0, not 360.
    const double deg = PositiveModulo(look.azimuth * 57.29577951308232 + 360.0, 360.0);
    EXPECT_GE(deg, 0.0);
    EXPECT_LT(deg, 360.0) << az;
  }
}

TEST(LookAnglesToRaDec, DirectionOfTheRangeVector) {
  // Topocentric right ascension and declination are the direction of the
  // range vector in the inertial frame of date.
  const double jd = 2460411.61;
  SatelliteObserver observer;
  observer.latitude = 52 * kDeg;
  observer.longitude = 4 * kDeg;
  for (double az : {10.0, 100.0, 230.0, 300.0}) {
    for (double el : {-20.0, 5.0, 60.0}) {
      const StateVector sat = PointSeenAt(jd, observer, az, el, 3000);
      SatelliteObserver o = observer;
      StateVector obsPos, obsVel;
      ObserverStateAt(jd, &o, &obsPos, &obsVel);
      const double rx = sat.x - obsPos.x, ry = sat.y - obsPos.y, rz = sat.z - obsPos.z;
      LookAngles out;
      // The result is 1 for the elevation of -20 as well, where ComputeLookAngles returns 0 for
      // points below the horizon.
      EXPECT_EQ(LookAnglesToRaDec(jd, sat, StateVector{}, &o, &out), 1);
      // Here azimuth carries the right ascension and elevation the declination. The remainder is
      // needed because atan2 gives -pi..pi.
      EXPECT_NEAR(std::remainder(out.azimuth - std::atan2(ry, rx), 2 * M_PI), 0.0, 1e-10);
      EXPECT_NEAR(out.elevation, std::asin(rz / std::sqrt(rx * rx + ry * ry + rz * rz)), 1e-10);
    }
  }
}

TEST(ComputeSubSatellitePoint, InvertsTheEllipsoid) {
  // A point at a geodetic latitude, east longitude and height, placed with
  // the WGS-84 shape on the SGP radius, comes back as that point.
  const double jd = 2460410.3;
  const double e2 = 0.006694379990141316, a = 6378.135;
  struct Case { double lat, lonEast, h; };
  const Case cases[] = {{0, 30, 400}, {51.6, -120, 420}, {-80, 170, 800}, {63, 5, 39000}, {89.9, 0, 700}};
  for (const Case& c : cases) {
    const double f = c.lat * kDeg;
    // The point is placed in the inertial frame, so the Earth's rotation angle is added to the
    // east longitude.
    const double lon = c.lonEast * kDeg + GreenwichSiderealAngle(jd);
    // Distance from the surface to the polar axis along the local vertical. At the equator it
    // equals a, so the first case lies 6778.135 km from the centre.
    const double n = a / std::sqrt(1 - e2 * std::sin(f) * std::sin(f));
    const StateVector p{(n + c.h) * std::cos(f) * std::cos(lon), (n + c.h) * std::cos(f) * std::sin(lon),
                        (n * (1 - e2) + c.h) * std::sin(f), 0};
    SubSatellitePoint point;
    ComputeSubSatellitePoint(jd, p, &point);
    EXPECT_NEAR(point.latitude / kDeg, c.lat, 1e-8) << c.lat;
    // Longitude comes back positive to the west, so it cancels against the east longitude: -120
    // east is 120 west, sum 0.
    EXPECT_NEAR(std::remainder(point.longitude / kDeg + c.lonEast, 360.0), 0.0, 1e-8) << c.lat;
    EXPECT_NEAR(point.altitude, c.h, 1e-5) << c.lat;
  }
}

TEST(PassPossible, LatitudeBandAndFootprint) {
  const FixtureSet iss = ReadFixture("iss_like.tle");
  TLEElements el;
  // Column 9 holds the inclination, its leading blank keeping the field's width; column 27 holds
  // the eccentricity's digits, here zero for a circular orbit.
  DecodeTLE(iss.line1, WithColumns(WithColumns(iss.line2, 9, " 51.6000"), 27, "0000000"), &el);
  struct Case { double lat; int possible; };
  // At about 420 km the satellite is visible up to arccos(6378 / 6798), some 20 degrees, from the
  // point below it. Added to 51.6 that gives nearly 72, so 71 is reached and 72 is not.
  for (const Case& c : {Case{50, 1}, Case{-71, 1}, Case{72, 0}, Case{-75, 0}, Case{0, 1}}) {
    SatelliteObserver observer;
    observer.latitude = c.lat * kDeg;
    EXPECT_EQ(PassPossible(el, observer), c.possible) << c.lat;
  }
  // Retrograde orbits fold: 128.4 deg reaches the latitudes of 51.6.
  TLEElements retro;
  DecodeTLE(iss.line1, WithColumns(WithColumns(iss.line2, 9, "128.4000"), 27, "0000000"), &retro);
  SatelliteObserver north;
  north.latitude = 71 * kDeg;
  EXPECT_EQ(PassPossible(retro, north), 1);
  north.latitude = 72 * kDeg;
  EXPECT_EQ(PassPossible(retro, north), 0);
  // An apogee below the Earth's radius (17.1 rev/day, circular): no pass, no NaN.
  TLEElements low;
  // 17.1 revolutions a day means a radius near 6364 km, less than the Earth's 6378. The ratio for
  // the footprint exceeds 1, where an arc cosine would be NaN.
  DecodeTLE(iss.line1, WithColumns(WithColumns(iss.line2, 53, "17.10000000"), 27, "0000000"), &low);
  SatelliteObserver equator;
  EXPECT_EQ(PassPossible(low, equator), 0);
}

TEST(IsGeostationary, MeanMotionWindow) {
  const FixtureSet geo = ReadFixture("geostationary.tle");
  struct Case { const char* n; int geostationary; };
  // One turn per sidereal day is about 1.0027 revolutions a day. The cases step just inside and
  // just outside the window on both sides.
  const Case cases[] = {{" 1.00270000", 1}, {" 1.00289000", 1}, {" 1.00251000", 1},
                        {" 1.00300000", 0}, {" 1.00240000", 0}, {"15.50000000", 0}};
  for (const Case& c : cases) {
    TLEElements el;
    DecodeTLE(geo.line1, WithColumns(geo.line2, 53, c.n), &el);
    EXPECT_EQ(IsGeostationary(el), c.geostationary) << c.n;
  }
}

TEST(SatelliteAt, RecordFieldsFollowTheSite) {
  // The satellites form's wrappers: the current record, the site, the record's units.
  const FixtureSet iss = ReadFixture("iss_like.tle");
  CurrentSatelliteRecord = {iss.name, iss.line1, iss.line2};
  TLEElements el;
  // 9 April 2024 12:30 UT, the site at UT+2.
  const int16_t savedOffset = ObserverSite.GmtOffset;
  // The offset is in minutes: 14:30 at the site less 120 is 12:30 UT.
  ObserverSite.GmtOffset = 120;
  ASSERT_EQ(SatellitePositionAt(2024, 4, 9, 14, 30, 0, &el), 1);
  ObserverSite.GmtOffset = savedOffset;
  // Julian days begin at noon, so 12:30 UT is half an hour past 2460410.0.
  EXPECT_NEAR(el.lastJD, 2460410.0 + 0.5 / 24, 1e-9);
  EXPECT_NEAR(el.epochJD, 2460410.0, 1e-9);
  EXPECT_LE(std::fabs(el.latDeg), 51.7);
  EXPECT_GE(el.azimuthDeg, 0);
  EXPECT_LT(el.azimuthDeg, 360);
  EXPECT_GE(el.raHours, 0);
  EXPECT_LT(el.raHours, 24);
  EXPECT_NEAR(el.altitudeKm, 420, 30);
  TLEElements ground = el;
  ASSERT_EQ(SatelliteGroundPointAt(el.lastJD, &ground), 1);
  EXPECT_DOUBLE_EQ(ground.latDeg, el.latDeg);
  EXPECT_DOUBLE_EQ(ground.lonWestDeg, el.lonWestDeg);
  // The record is a global, so it is emptied for the tests that follow.
  CurrentSatelliteRecord = {};
}

}  // namespace
