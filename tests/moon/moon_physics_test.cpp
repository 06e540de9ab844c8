// The Sun seen from the Moon: Meeus's worked example 53.a, PyEphem's
// librations and colongitudes, the sunrise search and the terminator band.
#include "assistants/moon_physics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/moon/moon_fixture.h"

namespace {

constexpr double kDeg = 0.0174532925199433;
double AngleDiff(double a, double b) { return std::remainder(a - b, 360.0); }

// Meeus, Astronomical Algorithms (2nd ed.), example 53.a: 1992 April 12 at
// 0h TD, the Moon's apparent place lambda 133.167265, beta -3.229126.
constexpr double kJde53a = 2448724.5;

TEST(MoonPhysics, MeeusExample53aLibrations) {
  double lp = 0, bp = 0, lpp = 0, bpp = 0;
  EXPECT_EQ(MoonLibrations(kJde53a, 133.167265, -3.229126, &lp, &bp, &lpp, &bpp), 1);
  EXPECT_NEAR(lp, -1.206, 0.001);
  EXPECT_NEAR(bp, 4.194, 0.001);
  EXPECT_NEAR(lpp, -0.025, 0.001);
  EXPECT_NEAR(bpp, 0.006, 0.001);
}

TEST(MoonPhysics, MeeusExample53aSunAndColongitude) {
  double l0 = 0, b0 = 0, c0 = 0;
  EXPECT_EQ(SunSelenographic(kJde53a, &l0, &b0, &c0), 1);
  EXPECT_NEAR(AngleDiff(l0, 67.89), 0.0, 0.05);
  EXPECT_NEAR(b0, 1.46, 0.05);
  EXPECT_NEAR(c0, 22.11, 0.05);
  // The same example's crater at eta -20, beta 9.7: h = 2.318, and the Sun
  // rose there about 1992 April 11.81.
  EXPECT_NEAR(SunAltitudeAtFeature(kJde53a, -20.0, 9.7), 2.318, 0.05);
  const double sunrise = FeatureSunrise(kJde53a, -20.0, 9.7);
  EXPECT_NEAR(sunrise, 2448723.5 + 0.81, 0.02);
}

// PyEphem (libastro) 4.1: the Moon's apparent ecliptic place of date fed to
// the libration formulas gives the Earth's selenographic place (libastro's
// own series agree to 0.05 degree); its colong and subsolar_lat are c0 and
// b0 (libastro's cruder Sun: 0.5 degree).
struct PyEphemCase {
  double jd, lambda, beta, libLon, libLat, colong, subsolarLat;
};
constexpr PyEphemCase kPyEphem[] = {
    {2451550.250000, 285.622464, 1.635365, -1.861, -2.141, 271.760, 0.498},
    {2455378.625000, 330.904078, 3.993413, -0.883, -5.156, 142.554, 0.067},
    {2460394.791667, 185.119744, 0.961326, -1.589, -1.262, 91.536, -0.304},
    {2446390.000000, 341.218452, -4.471298, 7.295, 5.780, 5.868, -0.518},
    {2463119.437500, 90.883989, -3.236396, 3.111, 4.251, 190.767, -1.392},
    {2461389.500000, 327.689180, 0.488869, -5.705, -0.544, 340.442, -1.348},
};

TEST(MoonPhysics, AgreesWithPyEphem) {
  for (const PyEphemCase& c : kPyEphem) {
    double lp = 0, bp = 0, lpp = 0, bpp = 0;
    MoonLibrations(c.jd, c.lambda, c.beta, &lp, &bp, &lpp, &bpp);
    EXPECT_NEAR(AngleDiff(lp + lpp, c.libLon), 0.0, 0.05) << c.jd;
    EXPECT_NEAR(bp + bpp, c.libLat, 0.05) << c.jd;
    double l0 = 0, b0 = 0, c0 = 0;
    SunSelenographic(c.jd, &l0, &b0, &c0);
    EXPECT_NEAR(AngleDiff(c0, c.colong), 0.0, 0.5) << c.jd;
    EXPECT_NEAR(b0, c.subsolarLat, 0.1) << c.jd;
  }
}

// Over four centuries, also before 2000 where the reduced elements come out
// negative: c0 stays in [0, 360) and l0 + c0 is 90 modulo 360.
TEST(MoonPhysics, ColongitudeStaysInItsRange) {
  for (double jd = 2378496.5; jd < 2524593.5; jd += 13.37) {
    double l0 = 0, b0 = 0, c0 = 0;
    SunSelenographic(jd, &l0, &b0, &c0);
    ASSERT_GE(c0, 0.0) << jd;
    ASSERT_LT(c0, 360.0) << jd;
    ASSERT_GT(l0, -360.0) << jd;
    ASSERT_LT(l0, 360.0) << jd;
    ASSERT_NEAR(AngleDiff(l0 + c0, 90.0), 0.0, 1e-9) << jd;
    ASSERT_LE(std::fabs(b0), 1.7) << jd;  // I plus the physical libration
  }
}

TEST(MoonPhysics, AtTheNorthPoleTheAltitudeIsB0) {
  for (double jd : {2448724.5, 2451550.25, 2461389.5}) {
    double l0 = 0, b0 = 0, c0 = 0;
    SunSelenographic(jd, &l0, &b0, &c0);
    for (double eta : {-90.0, 0.0, 37.0, 90.0}) {
      EXPECT_NEAR(SunAltitudeAtFeature(jd, eta, 90.0), b0, 1e-9) << jd << " " << eta;
    }
  }
}

// On the equator the Sun rises where c0 + eta passes 0 and sets at 180.
TEST(MoonPhysics, EquatorSunriseAndSunsetFollowTheColongitude) {
  for (double eta : {-60.0, -5.0, 30.0, 75.0}) {
    const double start = 2461389.5;
    const double rise = FeatureSunrise(start, eta, 0.0);
    ASSERT_NE(rise, kNoLunarSunEvent) << eta;
    double l0 = 0, b0 = 0, c0 = 0;
    SunSelenographic(rise, &l0, &b0, &c0);
    EXPECT_NEAR(AngleDiff(c0 + eta, 0.0), 0.0, 0.01) << eta;
    const double set = FeatureSunset(rise + 0.05, eta, 0.0);
    ASSERT_NE(set, kNoLunarSunEvent) << eta;
    SunSelenographic(set, &l0, &b0, &c0);
    EXPECT_NEAR(AngleDiff(c0 + eta, 180.0), 0.0, 0.01) << eta;
    EXPECT_GT(set, rise) << eta;
    EXPECT_LT(set - rise, 16.0) << eta;  // half a synodic month
  }
}

// The search is bounded: near the poles and where it cannot settle it
// answers "none"; every answer it gives is a true crossing.
TEST(MoonPhysics, SunriseSearchEndsWithACrossingOrNone) {
  EXPECT_EQ(FeatureSunrise(2461389.5, 10.0, 90.0), kNoLunarSunEvent);
  EXPECT_EQ(FeatureSunset(2461389.5, 10.0, -89.95), kNoLunarSunEvent);
  EXPECT_EQ(FeatureSunrise(NAN, 10.0, 0.0), kNoLunarSunEvent);
  for (double beta : {-89.0, -60.0, 0.0, 45.0, 88.5}) {
    for (double start = 2461389.5; start < 2461420.0; start += 3.1) {
      for (int rising : {0, 1}) {
        const double jd = FeatureSunriseSunset(start, 40.0, beta, rising);
        if (jd == kNoLunarSunEvent) continue;
        EXPECT_LE(std::fabs(SunAltitudeAtFeature(jd, 40.0, beta)), 0.05)
            << beta << " " << start << " " << rising;
      }
    }
  }
}

class Terminator : public MoonFileFixture {
 protected:
  // A feature on the equator at the longitude where the Sun stands at h.
  static double EtaForAltitude(double jd, double h, bool evening) {
    double l0 = 0, b0 = 0, c0 = 0;
    SunSelenographic(jd, &l0, &b0, &c0);
    const double a = std::asin(std::sin(h * kDeg) / std::cos(b0 * kDeg)) / kDeg;
    return std::remainder((evening ? 180.0 - a : a) - c0, 360.0);
  }
};

TEST_F(Terminator, TheBandHoldsBothEndsAndBothTerminators) {
  const double jd = 2461389.5;
  std::vector<FixtureFeature> f = {
      {"Below", 2, 0, EtaForAltitude(jd, -0.01, false), 50},
      {"Low morning", 2, 0, EtaForAltitude(jd, 0.001, false), 50},
      {"High morning", 2, 0, EtaForAltitude(jd, 4.999, false), 50},
      {"Above", 2, 0, EtaForAltitude(jd, 5.01, false), 50},
      {"Low evening", 2, 0, EtaForAltitude(jd, 0.001, true), 10},
      {"High evening", 2, 0, EtaForAltitude(jd, 4.999, true), 130},
  };
  WriteFeatures(f);
  uint32_t out[100] = {};
  ASSERT_EQ(CountFeaturesNearTerminator(jd, out, 100, 0, 5), 4);
  EXPECT_EQ(std::vector<uint32_t>(out, out + 4), (std::vector<uint32_t>{1, 2, 4, 5}));

  struct Case {
    int capacity, minDiameter;
    std::vector<uint32_t> expected;
  };
  const Case cases[] = {
      {100, 40, {1, 2, 5}},  // at least 40 km
      {100, 120, {5}},
      {100, 200, {}},        // larger than every feature
      {1, 0, {1}},           // catalogue order, stops at the capacity
      {0, 0, {}},
  };
  for (const Case& c : cases) {
    uint32_t got[100];
    std::fill(std::begin(got), std::end(got), 777u);
    const int n = CountFeaturesNearTerminator(jd, got, c.capacity, c.minDiameter, 5);
    EXPECT_EQ(std::vector<uint32_t>(got, got + n), c.expected) << c.capacity << " " << c.minDiameter;
    EXPECT_EQ(got[n], 777u);  // nothing written past the count
  }
}

TEST_F(Terminator, NoFileCountsNothing) {
  uint32_t out[4] = {};
  EXPECT_EQ(CountFeaturesNearTerminator(2461389.5, out, 4, 0, 5), 0);
}

}  // namespace
