// Built against the computation libraries alone (no window system, fonts or
// pictures): placing the Sun must not need any of them. The test program's
// own link line is the proof; these checks make sure it really computes.
#include <gtest/gtest.h>

#include "compute/calendar.h"
#include "ephemeris/sun.h"

TEST(PureComputation, PlacesTheSunOfMeeusExample25b) {
  // 1992 October 13.0 TD; apparent place with the book's nutation.
  const double T = (DateToJD(1992, 10, 13) - 2451545.0) / 36525.0;
  BodyPosition p{};
  SunApparentPlace(&p, T, 0.0, 15.908, -0.308);
  constexpr double kDeg = 180.0 / 3.14159265358979323846;
  EXPECT_NEAR(p.ra * kDeg, 198.378178, 2e-6);
  EXPECT_NEAR(p.dec * kDeg, -7.783871, 2e-6);
  EXPECT_NEAR(p.distance, 0.99760775, 1e-8);
}
