#include "ephemeris/quick_sunmoon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "compute/angles.h"

// Meeus, example 47.a, 1992 April 12 0h TD: geometric longitude 133.162655,
// latitude -3.229126 degrees, distance 368409.7 km. The short series keeps the
// leading terms only: 0.05 degree and 20 km. Its own 13 distance terms at the
// arguments Meeus prints give 368425.566 km
// (tests/reference/quick_moon_distance.py): the distance in AU times the
// astronomical unit of 149597870 km must come back to that within 20 m, which
// a unit 100 km off (0.25 km here) does not.
TEST(QuickMoon, MeeusSeries) {
  const double t = (2448724.5 - 2451545.0) / 36525.0;
  double lon, lat, dist;
  const double returned = MoonPositionFromT(t, &lon, &lat, &dist);
  EXPECT_EQ(returned, dist);
  EXPECT_NEAR(std::fmod(lon * kRadToDeg + 720.0, 360.0), 133.162655, 0.05);
  EXPECT_NEAR(lat * kRadToDeg, -3.229126, 0.05);
  EXPECT_NEAR(dist * 149597870.0, 368409.7, 20.0);
  EXPECT_NEAR(dist * 149597870.0, 368425.566, 0.02);
  std::printf("Moon 1992-04-12: lon %.5f lat %.5f deg, %.3f km\n", std::fmod(lon * kRadToDeg + 720.0, 360.0),
              lat * kRadToDeg, dist * 149597870.0);
}

// Meeus 47.a and 25.a give apparent places (with nutation and, for the Sun,
// aberration): alpha 134.688470, delta 13.768368 for the Moon on 1992 April 12
// 0h TD; alpha 198.38083, delta -7.78507 for the Sun on 1992 October 13 0h TD.
// Ours are geometric, mean equinox of date; Delta T 0 puts them at 0h TD.
TEST(QuickSunMoon, MeeusPlaces) {
  double ra, dec;
  QuickMoonPositionAt(&ra, &dec, {1992, 4, 12, 0, 0, 0}, 0, 0.0);
  EXPECT_NEAR(ra * 15.0, 134.688470, 0.06);
  EXPECT_NEAR(dec, 13.768368, 0.06);
  QuickSunPositionAt(&ra, &dec, {1992, 10, 13, 0, 0, 0}, 0, 0.0);
  EXPECT_NEAR(ra * 15.0, 198.38083, 0.02);
  EXPECT_NEAR(dec, -7.78507, 0.02);
}

// Day 0 is the last day of the month before, day 32 of a 31-day month the
// first of the next; a GMT offset of +60 makes 00:30 local the previous
// day's 23:30 UT.
TEST(QuickSunMoon, DatesAndOffset) {
  using Position = void (*)(double*, double*, const CivilTime&, int, double);
  constexpr double kDeltaT = 69.2;  // 2023
  for (Position position : {Position(QuickSunPositionAt), Position(QuickMoonPositionAt)}) {
    double ra1, dec1, ra2, dec2;
    position(&ra1, &dec1, {2023, 3, 0, 6, 0, 0}, 0, kDeltaT);
    position(&ra2, &dec2, {2023, 2, 28, 6, 0, 0}, 0, kDeltaT);
    EXPECT_NEAR(ra1, ra2, 1e-9);
    EXPECT_NEAR(dec1, dec2, 1e-9);
    position(&ra1, &dec1, {2023, 1, 32, 6, 0, 0}, 0, kDeltaT);
    position(&ra2, &dec2, {2023, 2, 1, 6, 0, 0}, 0, kDeltaT);
    EXPECT_NEAR(ra1, ra2, 1e-9);
    EXPECT_NEAR(dec1, dec2, 1e-9);
    position(&ra2, &dec2, {2023, 5, 31, 23, 30, 0}, 0, kDeltaT);
    position(&ra1, &dec1, {2023, 6, 1, 0, 30, 0}, 60, kDeltaT);
    EXPECT_NEAR(ra1, ra2, 1e-7);
    EXPECT_NEAR(dec1, dec2, 1e-6);
  }
}

// Around the March equinox the Sun's right ascension passes from just below
// 24 h to just above 0 h, never negative.
TEST(QuickSunMoon, RightAscensionStaysInRange) {
  bool sawLate = false, sawEarly = false;
  for (int hour = 0; hour < 72; ++hour) {
    double ra, dec;
    QuickSunPositionAt(&ra, &dec, {2024, 3, 19 + hour / 24, hour % 24, 0, 0}, 0, 69.2);
    EXPECT_GE(ra, 0.0);
    EXPECT_LT(ra, 24.0);
    sawLate = sawLate || ra > 23.9;
    sawEarly = sawEarly || ra < 0.1;
  }
  EXPECT_TRUE(sawLate);
  EXPECT_TRUE(sawEarly);
}
