// Mars's disc and moons: Meeus's worked example 42.a, the two orientation
// theories against each other, and the moons' geometry at chosen angles.
#include <gtest/gtest.h>

#include <cmath>

#include "assistants/mars_ephemeris.h"
#include "compute/angles.h"
#include "compute/calendar.h"
#include "records/preferences.h"

namespace {

class MarsEphemeris : public ::testing::Test {
 protected:
  void SetUp() override {
    prefs_ = Preferences;
    site_ = ObserverSite;
    ObserverSite.GmtOffset = 0;
  }
  void TearDown() override {
    Preferences = prefs_;
    ObserverSite = site_;
  }

 private:
  PreferencesRecord prefs_;
  ObserverSiteRecord site_;
};

double AngleDiff(double a, double b) { return std::remainder(a - b, 360.0); }

// Meeus, Astronomical Algorithms (2nd ed.), example 42.a, 1992 November 9 at
// 0h TD: De = +12.44, P = 347.64, omega = 111.55, apparent diameter 10.75".
// The central meridian here is taken at 0h UT: Delta T (59 s in 1992) turns
// Mars by 0.24 degree, hence the wider tolerance on omega.
TEST_F(MarsEphemeris, MeeusExample42a) {
  for (int correction : {kGeocentric, kTopocentricRefract}) {
    Preferences.Correction = correction;
    float cm = 0, P = 0, De = 0, diameter = 0;
    MarsPhysicalEphemeris(1992, 11, 9, 0, 0, &cm, &P, &De, &diameter);
    EXPECT_NEAR(De, 12.44, 0.05);
    EXPECT_NEAR(P, 347.64, 0.05);
    EXPECT_NEAR(diameter * 60.0, 10.75, 0.05);  // arcseconds
    EXPECT_NEAR(AngleDiff(cm, 111.55), 0.0, 0.3);
    // The forced geocentric place is the caller's setting again afterwards.
    EXPECT_EQ(Preferences.Correction, correction);
  }
}

// The site's GMT offset turns local time into UT: 2 h ahead of UT is the same
// instant as 0h UT.
TEST_F(MarsEphemeris, LocalTimeIsTakenAtTheSitesOffset) {
  float cm0 = 0, p0 = 0, de0 = 0, d0 = 0, cm1 = 0, p1 = 0, de1 = 0, d1 = 0;
  MarsPhysicalEphemeris(1992, 11, 9, 0, 0, &cm0, &p0, &de0, &d0);
  ObserverSite.GmtOffset = 120;
  MarsPhysicalEphemeris(1992, 11, 9, 2, 0, &cm1, &p1, &de1, &d1);
  EXPECT_NEAR(AngleDiff(cm0, cm1), 0.0, 1e-3);
  EXPECT_NEAR(de0, de1, 1e-4);
}

// Other dates against the IAU 2009 rotation model on PyEphem's astrometric
// place (tests/reference/mars_orientation_iau.py). The central meridian here
// runs on UT where the model runs on TT: Delta T (64-72 s) turns Mars by about
// 0.27 degree, and the theories' prime meridians differ by a few hundredths.
// P is referred to the equator of date here and to J2000 there (at most about
// 0.3 degree by 2035).
TEST_F(MarsEphemeris, OrientationAgreesWithTheIauRotationModel) {
  struct Case {
    int year, month, day, hour, minute;
    double cm, De, P;
  } cases[] = {
      {2003, 8, 27, 9, 51, 122.224, -18.805, 346.189}, {2010, 1, 29, 20, 0, 340.010, 14.834, 357.324},
      {2018, 7, 31, 12, 0, 209.179, -10.617, 6.730},   {2020, 10, 6, 0, 0, 242.145, -19.443, 324.476},
      {2025, 1, 16, 3, 0, 0.350, 10.218, 348.517},     {2035, 9, 15, 0, 0, 252.549, -21.037, 336.668},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    float cm = 0, P = 0, De = 0, diameter = 0;
    MarsPhysicalEphemeris(c.year, c.month, c.day, c.hour, c.minute, &cm, &P, &De, &diameter);
    EXPECT_NEAR(AngleDiff(cm, c.cm), -0.27, 0.15);
    EXPECT_NEAR(De, c.De, 0.05);
    EXPECT_NEAR(AngleDiff(P, c.P), 0.0, 0.35);
    MarsPositionRecord m{};
    MarsPosition(DateTimeToJD(c.year, c.month, c.day, c.hour, c.minute, 0, 0), &m);
    EXPECT_NEAR(AngleDiff(m.centralMeridian, c.cm), 0.0, 1.0);
    EXPECT_NEAR(m.De, c.De, 0.5);
    EXPECT_NEAR(AngleDiff(m.P, c.P), 0.0, 0.5);
  }
}

// The series of Van Flandern and Pulkkinen and Meeus's chapter on the full
// ephemeris describe the same planet: the central meridians stay within a
// degree, De and P within half a degree, over three decades.
TEST_F(MarsEphemeris, SeriesAgreesWithThePhysicalEphemeris2000To2030) {
  double worstCm = 0, worstDe = 0, worstP = 0;
  for (double jd = DateTimeToJD(2000, 1, 1, 0, 0, 0, 0); jd < DateTimeToJD(2030, 12, 31, 0, 0, 0, 0); jd += 37.3) {
    int y, mo, d, h, mi, s;
    JDToDate(jd, &y, &mo, &d, &h, &mi, &s);
    const double jdUT = DateTimeToJD(y, mo, d, h, mi, 0, 0);
    MarsPositionRecord m{};
    ASSERT_EQ(MarsPosition(jdUT, &m), 1);
    ASSERT_GE(m.centralMeridian, 0.0);
    ASSERT_LT(m.centralMeridian, 360.0);
    ASSERT_GE(m.P, 0.0);
    ASSERT_LT(m.P, 360.0);
    ASSERT_GE(m.phaseAngle, 0.0);
    ASSERT_LE(m.phaseAngle, 50.0);  // Mars is never seen more than ~47 degrees from full
    ASSERT_GT(m.fromOpposition, -180.0);
    ASSERT_LE(m.fromOpposition, 180.0);
    float cm = 0, P = 0, De = 0, diameter = 0;
    MarsPhysicalEphemeris(y, mo, d, h, mi, &cm, &P, &De, &diameter);
    ASSERT_GE(cm, 0.0f);
    ASSERT_LE(cm, 360.0f);
    worstCm = std::fmax(worstCm, std::fabs(AngleDiff(m.centralMeridian, cm)));
    worstDe = std::fmax(worstDe, std::fabs(m.De - De));
    worstP = std::fmax(worstP, std::fabs(AngleDiff(m.P, P)));
  }
  std::printf("worst: CM %.3f, De %.3f, P %.3f degrees\n", worstCm, worstDe, worstP);
  EXPECT_LT(worstCm, 1.0);
  EXPECT_LT(worstDe, 0.5);
  EXPECT_LT(worstP, 0.5);
}

constexpr double kPhobosEpoch = 2452821.84222;
constexpr double kPhobosPeriod = 0.318887909408;

// At the Phobos epoch its mean angle is 0: it lies on the line of the pole,
// along P when the north pole faces us and opposite when the south pole does,
// at twice r0 |sin De|, and in front of the disc.
TEST_F(MarsEphemeris, PhobosAtItsEpochLiesAlongThePole) {
  const double r0 = 12.0;
  struct Case {
    double De, P, sign;
  } cases[] = {{20.0, 30.0, 1}, {10.0, 300.0, 1}, {-15.0, 30.0, -1}, {-25.0, 200.0, -1}};
  for (const Case& c : cases) {
    MarsPositionRecord m{};
    m.De = c.De;
    m.P = c.P;
    double x[2], y[2];
    int32_t flags[2];
    MarsMoonPositionsAt(kPhobosEpoch, m, r0, x, y, flags);
    const double dist = 2.0 * r0 * std::fabs(std::sin(c.De * kDegToRad));
    EXPECT_NEAR(x[0], c.sign * dist * std::sin(c.P * kDegToRad), 1e-6) << c.De << " " << c.P;
    EXPECT_NEAR(y[0], c.sign * dist * std::cos(c.P * kDegToRad), 1e-6) << c.De << " " << c.P;
    EXPECT_EQ(flags[0], 1);
  }
}

// Seen edge-on, a moon beyond the planet and inside its disc is hidden; one
// on the near half never is, even at the centre.
TEST_F(MarsEphemeris, EdgeOnMoonsHiddenOnlyBehindTheDisc) {
  const double r0 = 12.0;
  struct Case {
    double thetaDeg;
    int32_t flag;
  } cases[] = {{0.0, 1}, {180.0, 0}, {170.0, 0}, {100.0, 1}, {270.5, 1}, {89.0, 1}, {350.0, 1}};
  MarsPositionRecord m{};
  m.De = 0.0;
  m.P = 20.0;
  for (const Case& c : cases) {
    double x[2], y[2];
    int32_t flags[2];
    MarsMoonPositionsAt(kPhobosEpoch + kPhobosPeriod * c.thetaDeg / 360.0, m, r0, x, y, flags);
    EXPECT_EQ(flags[0], c.flag) << c.thetaDeg;
    // The orbit is a line through the centre, square to the pole's direction.
    EXPECT_NEAR(x[0] * std::sin(20.0 * kDegToRad) + y[0] * std::cos(20.0 * kDegToRad), 0.0, 1e-6);
  }
}

TEST_F(MarsEphemeris, DeimosRunsOnThreeTimesTheRadius) {
  MarsPositionRecord m{};
  m.De = 90.0;
  m.P = 0.0;
  double x[2], y[2];
  int32_t flags[2];
  MarsMoonPositionsAt(2452900.3, m, 10.0, x, y, flags);
  EXPECT_NEAR(std::hypot(x[0], y[0]), 20.0, 1e-6);
  EXPECT_NEAR(std::hypot(x[1], y[1]), 60.0, 1e-6);
}

}  // namespace
