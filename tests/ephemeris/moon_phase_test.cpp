// Quick Moon phase and age. Julian dates from Meeus, Astronomical Algorithms,
// chapter 7; the phase itself is checked against Swiss Ephemeris in
// body_position_reference_test.cpp through the body engine.
#include <gtest/gtest.h>

#include "ephemeris/moon_phase.h"

namespace {

TEST(MoonPhase, JulianDates) {
  struct Case {
    int year, month;
    double day, jd;
  } cases[] = {
      {2000, 1, 1.5, 2451545.0},
      {1957, 10, 4.81, 2436116.31},  // Meeus 7.a
      {333, 1, 27.5, 1842713.0},     // Meeus 7.b, Julian calendar
      {1582, 10, 15.0, 2299170.5},   // 15.0 itself still Julian
      {1582, 10, 15.5, 2299161.0},   // Gregorian from then on
      {1600, 2, 29.0, 2305506.5},    // Meeus: 1600 January 1.0 is 2305447.5
  };
  for (const Case& c : cases)
    EXPECT_NEAR(MoonPhaseJulianDate(c.year, c.month, c.day), c.jd, 1e-9) << c.year << "-" << c.month;
}

TEST(MoonPhase, LocalTimeAndAge) {
  int ageEast = -1, ageUt = -1;
  // 00:30 local one hour east of Greenwich is 23:30 UT of the day before.
  const double east = MoonPhaseAt(2024, 3, 1, 0.5, 60, &ageEast);
  const double ut = MoonPhaseAt(2024, 2, 29, 23.5, 0, &ageUt);
  EXPECT_NEAR(east, ut, 1e-12);
  EXPECT_EQ(ageEast, ageUt);
  // Full Moon 2024 March 25 07:00 UT, new Moon 2024 April 8 18:21 UT.
  int age = -1;
  EXPECT_GT(MoonPhaseAt(2024, 3, 25, 7.0, 0, &age), 0.99);
  EXPECT_EQ(age, 14);
  EXPECT_LT(MoonPhaseAt(2024, 4, 8, 18.35, 0, &age), 0.01);
  EXPECT_TRUE(age == 0 || age == 28) << age;
}

}  // namespace
