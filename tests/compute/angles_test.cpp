// The shared angle constants and helpers.
#include "compute/angles.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(AngleConstants, AgreeWithErfa) {
  // ERFA's erfam.h, to the last digit a double holds (one unit in the last place).
  struct Case { const char* name; double value, erfa; };
  const Case cases[] = {
      {"kDegToRad", kDegToRad, 1.745329251994329576923691e-2},   // ERFA_DD2R
      {"kRadToDeg", kRadToDeg, 57.29577951308232087679815},      // ERFA_DR2D
      {"kArcsecPerRadian", kArcsecPerRadian, 206264.8062470963551564734},  // ERFA_DR2AS
      {"kArcsecPerTurn", kArcsecPerTurn, 1296000.0},             // ERFA_TURNAS
      {"kTwoPi", kTwoPi, 6.283185307179586476925287},            // ERFA_D2PI
      {"kPi", kPi, 3.141592653589793238462643},                  // ERFA_DPI
      {"kHoursToRad", kHoursToRad, 15.0 * 1.745329251994329576923691e-2},  // 15 ERFA_DD2R
      {"kRadToHours", kRadToHours, 57.29577951308232087679815 / 15.0},
      {"kHalfPi", kHalfPi, 1.570796326794896619231322},
      {"kThreeHalfPi", kThreeHalfPi, 4.712388980384689857693965},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.value, c.erfa, std::fabs(c.erfa) * 2.3e-16) << c.name;
}

TEST(AngleHelpers, Mod360) {
  struct Case { double in, out; };
  for (Case c : {Case{-30.0, 330.0}, Case{720.0, 0.0}, Case{359.5, 359.5}, Case{-720.25, 359.75},
                 Case{-1e-20, 0.0}}) {
    EXPECT_EQ(Mod360(c.in), c.out) << c.in;
  }
}

TEST(AngleHelpers, NormalizeHours) {
  struct Case { double in, out; };
  for (Case c : {Case{13, -11}, Case{36, 12}, Case{-12, -12}, Case{12, 12}, Case{-13, 11},
                 Case{-36, -12}, Case{150000, 150000}, Case{-100000, -100000}, Case{0, 0}}) {
    EXPECT_EQ(NormalizeHours(c.in), c.out) << c.in;
  }
}

TEST(AngleHelpers, WrapToPeriodKeepsBothEnds) {
  struct Case { double in, period, out; };
  const Case cases[] = {
      {24.0, 24.0, 24.0}, {0.0, 24.0, 0.0},   {-1.0, 24.0, 23.0}, {49.5, 24.0, 1.5},
      {-25.0, 24.0, 23.0}, {-1e-14, 360.0, 360.0},  // a tiny negative angle rounds up to the period
      {3.6e9 + 90.0, 360.0, 90.0},              // far out: cut down with fmod first
      {NAN, 24.0, 0.0},    {INFINITY, 360.0, 0.0},
  };
  for (const Case& c : cases) EXPECT_EQ(WrapToPeriod(c.in, c.period), c.out) << c.in << " / " << c.period;
}

TEST(AngleHelpers, Atan2PositiveXFirst) {
  struct Case { double x, y, angle; };
  const Case cases[] = {{-1, 0, 3.14159265358979}, {0, -1, 4.712388980384685},
                        {1, -1, 5.497787143782132}, {0, 0, 0.0}, {0, 2, 1.570796326794895},
                        {1, 1, M_PI / 4}};
  for (const Case& c : cases) EXPECT_NEAR(Atan2Positive(c.x, c.y), c.angle, 1e-14) << c.x << ' ' << c.y;
}

TEST(AngleHelpers, AngularSeparation) {
  const double arcsec = 1.0 / 3600;
  // One arcsecond of declination is 4.8481e-6 rad (ERFA_DAS2R).
  EXPECT_NEAR(AngularSeparation(5.0, 20.0, 5.0, 20.0 + arcsec), 4.848136811095360e-6, 1e-12);
  EXPECT_EQ(AngularSeparation(7.3, -41.2, 7.3, -41.2), 0.0);  // not NaN
  // Close points on either side of 0h (0.00002 h apart, on the equator) are
  // compared the short way round.
  EXPECT_NEAR(AngularSeparation(23.99999, 0.0, 0.00001, 0.0), 0.00002 * 15 * M_PI / 180, 1e-12);
  EXPECT_NEAR(AngularSeparation(0.0, 0.0, 6.0, 0.0), M_PI / 2, 1e-12);
  // Sirius (6h45m08.917s, -16 42' 58.02") to Betelgeuse (5h55m10.305s,
  // +7 24' 25.43"): 27.10452940154 degrees by ERFA's eraSeps.
  EXPECT_NEAR(AngularSeparation(6 + 45 / 60.0 + 8.917 / 3600, -(16 + 42 / 60.0 + 58.02 / 3600),
                                5 + 55 / 60.0 + 10.305 / 3600, 7 + 24 / 60.0 + 25.43 / 3600) * 180 / M_PI,
              27.10452940154, 1e-9);
}

// AngularDistanceDeg against ERFA's eraSeps (values printed by pyerfa's
// erfa.seps), antipodes and coincident places included: the root's argument
// is held in [0, 1], so rounding past 1 never gives NaN.
struct SeparationCase {
  double ra1, dec1, ra2, dec2, degrees;
};

TEST(AngularDistance, MatchesErfaSeparation) {
  static constexpr SeparationCase kCases[] = {
      {0, 0, 0, 0, 0.0},
      {6.0, 30.0, 6.0, 30.0, 0.0},
      {0, 0, 12, 0, 180.0},
      {1.0, 45.0, 13.0, -45.0, 180.0},                            // antipodes off the equator
      {3.64, 15.6, 15.64, -15.6, 180.0},                          // antipodes whose sum rounds above 1
      {5.919529, 7.407064, 5.242298, -8.201638, 18.6059565465},   // Betelgeuse - Rigel
      {18.615649, 38.783689, 2.530301, 89.264109, 51.5728246344}, // Vega - Polaris
      {14.2612, 19.1825, 13.4199, -11.1614, 32.7939238170},       // Arcturus - Spica
      {10.0, -89.9, 22.0, -89.9, 0.2},                            // across the south pole
      {23.99, 10, 0.01, 10, 0.2954423157},                        // across 0 h
  };
  for (const SeparationCase& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.ra1 << " " << c.dec1 << " / " << c.ra2 << " " << c.dec2);
    const double d = AngularDistanceDeg(c.ra1, c.dec1, c.ra2, c.dec2);
    ASSERT_TRUE(std::isfinite(d));
    EXPECT_NEAR(d, c.degrees, 1e-6);
    EXPECT_NEAR(AngularDistanceDeg(c.ra2, c.dec2, c.ra1, c.dec1), c.degrees, 1e-6);
  }
}

}  // namespace
