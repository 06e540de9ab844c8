// The body engine: ids, the record's untouched fields, the time chain,
// right ascension range, Kepler's equation, the day number, the obliquity and
// the topocentric correction (Meeus, Astronomical Algorithms, examples 22.a
// and 40.a; the day number after P. Schlyter's worked example).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "compute/angles.h"
#include "ephemeris/body_position.h"
#include "ephemeris/moon.h"
#include "ephemeris/shadow.h"
#include "ephemeris/sun.h"

namespace {

constexpr double kDeltaT = 70.0;  // seconds, about that of 2010-2024

// 45 N, 7 E, 300 m, on UT.
Site TestSite() {
  Site site;
  site.latitudeDeg = 45.0;
  site.longitudeWestDeg = -7.0;
  site.elevationM = 300;
  return site;
}

// The engine's core for a local time at `site`.
bool Place(BodyPosition* p, BodyId body, const CivilTime& t, const Site& site = TestSite(),
           int correction = kGeocentric) {
  return BodyPositionAt(p, body, t, site, correction, kDeltaT);
}

BodyPosition Filled(double v) {
  BodyPosition p;
  double* f = &p.ra;
  for (int k = 0; k < 11; ++k) f[k] = v;
  return p;
}

TEST(BodyEngine, UnknownBodyFailsAndLeavesNothingBehind) {
  const CivilTime t{2010, 5, 6, 7, 8, 9};
  BodyPosition before{};
  ASSERT_TRUE(Place(&before, kBodyJupiter, t));
  const BodyPosition untouched = Filled(7.5);
  for (BodyId bad : {-1, 10, 11, 12, 14, 1000}) {
    BodyPosition p = untouched;
    EXPECT_FALSE(Place(&p, bad, t)) << bad;
    EXPECT_EQ(std::memcmp(&p, &untouched, sizeof p), 0) << bad;
  }
  BodyPosition after{};
  ASSERT_TRUE(Place(&after, kBodyJupiter, t));
  EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
  EXPECT_FALSE(Place(nullptr, kBodySun, t));
}

TEST(BodyEngine, FieldsWrittenPerBody) {
  const CivilTime t{2020, 10, 13, 22, 0, 0};
  BodyPosition mars{};
  ASSERT_TRUE(Place(&mars, kBodyMars, t));  // opposition
  EXPECT_GT(mars.elongation, 175.0);
  EXPECT_GT(mars.illumination, 0.99);
  // The Sun into a record that held Mars keeps Mars's illumination and elongation.
  BodyPosition p = mars;
  ASSERT_TRUE(Place(&p, kBodySun, t));
  EXPECT_EQ(p.illumination, mars.illumination);
  EXPECT_EQ(p.elongation, mars.elongation);
  EXPECT_EQ(p.magnitude, -26.7);
  EXPECT_NEAR(p.diameter, 1919.26 / 60 / p.distance, 1e-12);
  EXPECT_EQ(p.bodyConstant, 3.0);

  struct Case {
    BodyId body;
    double constant;
  } cases[] = {{kBodyMoon, 3.0}, {kBodyMercury, 3.0}, {kBodySaturn, 3.0},
               {kBodyUranus, 0.6}, {kBodyNeptune, 0.6}, {kBodyPluto, 0.1}};
  for (const Case& c : cases) {
    BodyPosition q = Filled(-5.0);
    ASSERT_TRUE(Place(&q, c.body, t));
    EXPECT_EQ(q.bodyConstant, c.constant) << c.body;
  }
  // The shadow writes no constant, illumination or elongation.
  BodyPosition s = Filled(-5.0);
  ASSERT_TRUE(Place(&s, kBodyEarthShadow, t));
  EXPECT_EQ(s.bodyConstant, -5.0);
  EXPECT_EQ(s.illumination, -5.0);
  EXPECT_EQ(s.elongation, -5.0);
  EXPECT_GE(s.eclipticLongitude, 0.0);
  EXPECT_LT(s.eclipticLongitude, 360.0);
}

TEST(BodyEngine, LocalTimeBecomesUniversalTime) {
  // 00:30 local one hour east of Greenwich is 23:30 UT the day before.
  Site east = TestSite();
  east.gmtOffsetMinutes = 60;
  BodyPosition atEast{}, ut{};
  ASSERT_TRUE(Place(&atEast, kBodyMoon, {2011, 3, 1, 0, 30, 0}, east));
  ASSERT_TRUE(Place(&ut, kBodyMoon, {2011, 2, 28, 23, 30, 0}));
  EXPECT_NEAR(atEast.ra * 15 * 3600, ut.ra * 15 * 3600, 1.0);
  EXPECT_NEAR(atEast.dec * 3600, ut.dec * 3600, 1.0);
  // Seconds past 59 carry into the instant.
  BodyPosition carried{};
  ASSERT_TRUE(Place(&carried, kBodyMoon, {2011, 2, 28, 23, 29, 60}));
  EXPECT_NEAR(carried.ra, ut.ra, 1e-12);
  // Delta T in whole seconds: a second of it moves the Moon about 0.5".
  BodyPosition later{};
  ASSERT_TRUE(BodyPositionAt(&later, kBodyMoon, {2011, 2, 28, 23, 30, 0}, TestSite(), kGeocentric, kDeltaT + 0.9));
  EXPECT_EQ(later.ra, ut.ra);
  ASSERT_TRUE(BodyPositionAt(&later, kBodyMoon, {2011, 2, 28, 23, 30, 0}, TestSite(), kGeocentric, kDeltaT + 1.0));
  EXPECT_NEAR((later.ra - ut.ra) * 15 * 3600, 0.55, 0.2);
}

TEST(BodyEngine, MoonIlluminationFollowsTheWholeHour) {
  BodyPosition a{}, b{}, c{};
  ASSERT_TRUE(Place(&a, kBodyMoon, {2015, 6, 10, 10, 0, 0}));
  ASSERT_TRUE(Place(&b, kBodyMoon, {2015, 6, 10, 10, 59, 59}));
  ASSERT_TRUE(Place(&c, kBodyMoon, {2015, 6, 10, 11, 0, 0}));
  EXPECT_EQ(a.illumination, b.illumination);
  EXPECT_NE(b.illumination, c.illumination);
}

TEST(BodyEngine, RightAscensionStaysBelow24Hours) {
  // Around the March equinox of 2024 (03:06 UT) the Sun crosses 0 h. Seen in
  // the morning from the equator its topocentric ra is up to 0.6 s larger, so
  // a geocentric ra just below 24 h is carried across; it must come back
  // into [0, 24).
  Site equator = TestSite();
  equator.latitudeDeg = 0.0;
  equator.longitudeWestDeg = -90.0;  // west positive: 9 h local time
  int crossings = 0;
  double last = 0;
  for (int second = 0; second < 3600; second += 5) {
    BodyPosition p{};
    ASSERT_TRUE(Place(&p, kBodySun, {2024, 3, 20, 2, 40, second}, equator, kTopocentricRefract));
    EXPECT_GE(p.ra, 0.0);
    EXPECT_LT(p.ra, 24.0) << second;
    if (second > 0 && p.ra < last) ++crossings;
    last = p.ra;
  }
  EXPECT_EQ(crossings, 1);
}

TEST(ApparentPlaces, WithTheirOwnNutation) {
  // Meeus 25.b (1992 October 13.0 TD) and 47.a (1992 April 12.0 TD), the
  // nutation now from the full series rather than the book's rounded values.
  BodyPosition p{};
  SunPosition(&p, -0.07218343600273786, 0.0);
  EXPECT_NEAR(p.ra * kRadToDeg, 198.378178, 2e-5);
  EXPECT_NEAR(p.dec * kRadToDeg, -7.783871, 2e-5);
  EarthShadowPosition(&p, -0.07218343600273786, 0.0);
  EXPECT_NEAR(p.ra * kRadToDeg, 18.378191, 2e-5);
  EXPECT_NEAR(p.dec * kRadToDeg, 7.783876, 2e-5);
  MoonPosition(&p, -0.07722108145106092, 22.5 / kRadToDeg);
  EXPECT_NEAR(p.ra * kRadToDeg, 134.687710, 2e-5);  // book: 134.688470 with 47.A/B alone
  EXPECT_NEAR(p.dec * kRadToDeg, 13.768507, 2e-5);
}

TEST(KeplerEquation, ConvergedOnBothHalves) {
  const double e = 0.20561421;  // Mercury
  for (int k = -36; k <= 36; ++k) {
    const double M = k * 10.0 / kRadToDeg;
    const double E = SolveKepler(M, e);
    EXPECT_LE(std::fabs(E - e * std::sin(E) - M), 1e-9) << k;
    // The residual-stopped form, in double and in single precision.
    const double byResidual = SolveKeplerToResidual(M, e, 1e-8);
    EXPECT_LE(std::fabs(byResidual - e * std::sin(byResidual) - M), 1e-8) << k;
    EXPECT_NEAR(SolveKeplerToResidual(static_cast<float>(M), static_cast<float>(e), 1e-5f), E, 2e-5) << k;
  }
  // Return, do not hang.
  EXPECT_FALSE(std::isfinite(SolveKepler(NAN, 0.2)));
  EXPECT_FALSE(std::isfinite(SolveKeplerToResidual<double>(NAN, 0.2, 1e-8)));
}

TEST(DayNumber, FromJanuary0) {
  EXPECT_EQ(DayNumber(2000, 1, 1, 0, 0, 0), 1.0);
  EXPECT_EQ(DayNumber(1990, 4, 19, 0, 0, 0), -3543.0);  // Schlyter
  EXPECT_NEAR(DayNumber(1990, 4, 19, 18, 0, 0), -3542.25, 1e-12);
}

TEST(MeanObliquity, Meeus22) {
  EXPECT_NEAR(MeanObliquity(0.0), 23.4392911111, 1e-10);
  // 1987 April 10 0h TD: 23 26' 27.407".
  EXPECT_NEAR(MeanObliquity(-0.127296372348), 23.0 + 26.0 / 60 + 27.407 / 3600, 0.001 / 3600);
}

TEST(TopocentricParallax, MeeusExample40a) {
  // Mars from Palomar, 2003 August 28 3h17m UT (T of UT so that the
  // sidereal time is the book's): alpha' = 22h38m08.54s, delta' = -15 46' 30.0".
  const double T = (2452879.636806 - 2451545.0) / 36525;
  double ra = 339.530208 / kRadToDeg, dec = -(15 + 46.0 / 60 + 15.9 / 3600) / kRadToDeg;
  TopocentricParallax(T, &ra, &dec, 0.37276, 116.8625, 33.356111, 1706);
  EXPECT_NEAR(ra * kRadToDeg / 15 * 3600, 22 * 3600 + 38 * 60 + 8.54, 0.01);
  EXPECT_NEAR(dec * kRadToDeg * 3600, -(15 * 3600 + 46 * 60 + 30.0), 0.1);
}

}  // namespace
