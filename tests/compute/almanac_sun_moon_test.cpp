// The low-precision Sun and Moon against Meeus's worked examples.
#include "compute/almanac_sun_moon.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(AlmanacSunMoon, MeeusExamples) {
  // Meeus, Astronomical Algorithms, example 25.a (1992 Oct 13.0 TD): the Sun
  // at RA 13h13m31.4s, Dec -7 47' 06"; the low-precision formulas hold to 0.01 deg.
  double ra, dec;
  LowPrecisionSun(2448908.5, &ra, &dec);
  EXPECT_NEAR(ra, 13.225389, 0.001);
  EXPECT_NEAR(dec, -7.785, 0.01);
  // Meeus example 47.a (1992 Apr 12.0 TD): geocentric RA 134.688470 deg, Dec
  // 13.768368 deg, distance 368409.7 km. An observer at the north pole moves
  // the Moon's direction only in declination, so the right ascension and the
  // distance less sin(dec) Earth radii can be compared; the formulas hold to
  // about 0.3 deg.
  double mra, mdec, dist;
  LowPrecisionMoon(2448724.5, 0.0, 90.0, &mra, &mdec, &dist);
  EXPECT_NEAR(mra * 15, 134.688470, 0.3);
  EXPECT_NEAR(dist, 368409.7 / 6378.14 - std::sin(13.768368 * M_PI / 180), 0.2);
}

}  // namespace
