// Sidereal time and Delta T: worked values. Reference tables against ERFA are
// in time_reference_test.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "compute/calendar.h"
#include "compute/sidereal.h"
#include "ephemeris/delta_t.h"
#include "records/preferences.h"
#include "tests/support/device_clock.h"
#include "tests/support/saved_settings.h"

namespace {

TEST(SiderealTime, GreenwichAt0hUT) {
  struct Case { int y, m, d; double hours, tol; };
  const Case cases[] = {
      {2000, 1, 1, 6.664520, 1e-6},
      {2007, 3, 26, 12.204166, 1e-6},
      {1987, 4, 10, 13 + 10 / 60.0 + 46.3668 / 3600.0, 1e-7},  // Meeus example 12.a
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(SiderealTime0h(c.y, c.m, c.d), c.hours, c.tol) << c.y << '-' << c.m;
  }
}

TEST(SiderealTime, LocalTimeLongitudeOffsetAndWrap) {
  // Meeus example 12.b: 1987-04-10 19:21:00 UT, 8h34m57.0896s.
  EXPECT_NEAR(LocalSiderealTime(1987, 4, 10, 19, 21, 0, 0.0, 0), 8 + 34 / 60.0 + 57.0896 / 3600.0,
              1e-6);
  // The same instant in local time UT-5, and 90 degrees west subtracts 6 h.
  EXPECT_NEAR(LocalSiderealTime(1987, 4, 10, 14, 21, 0, 0.0, -300),
              LocalSiderealTime(1987, 4, 10, 19, 21, 0, 0.0, 0), 1e-12);
  EXPECT_NEAR(LocalSiderealTime(1987, 4, 10, 19, 21, 0, 90.0, 0),
              8 + 34 / 60.0 + 57.0896 / 3600.0 - 6.0, 1e-6);

  const double s0 = SiderealTime0h(2000, 1, 1);
  EXPECT_NEAR(LocalSiderealTime(2000, 1, 1, 0, 0, 0, (s0 + 0.5) * 15.0, 0), 23.5, 1e-9);
  EXPECT_NEAR(LocalSiderealTime(2000, 1, 1, 0, 0, 0, (s0 - 24.5) * 15.0, 0), 0.5, 1e-9);
  EXPECT_NEAR(LocalSiderealTime(2000, 1, 1, 0, 0, 0, (s0 - 48.5) * 15.0, 0), 0.5, 1e-9);
}

TEST(DeltaT, WorkedValuesAndJumps) {
  struct Case { int y, m, d; double seconds, tol; };
  // From 2000 on, published values: the IERS Rapid Service / Prediction
  // Center's determinations of TT - UT1 (USNO deltat.data) on the 1st of a
  // month, and its predictions (deltat.preds) for 2030 and 2031.
  const Case cases[] = {
      {1998, 1, 1, 63.0 + 0.4 / 365, 5e-5},  // the two-year table, 1/730 of the way
      {1999, 12, 31, 63.8285, 0.005},  // fractional year 2000.0: USNO 2000-01-01
      {2000, 1, 1, 63.8285, 0.005},
      {1700, 1, 1, 7.0, 1e-4},        {1690, 1, 1, 7.9986, 5e-5},
      {2005, 12, 31, 64.8452, 0.005},  // USNO 2006-01-01
      {2007, 6, 15, 65.3346, 0.05},    // USNO 2007-06-01 65.3279, 07-01 65.3413
      {2017, 1, 1, 68.5927, 0.005},    {2024, 1, 1, 69.1752, 0.005},
      {2025, 12, 31, 69.1099, 0.005},  // the last observed year, 2026.0
      // On from the last observed value: USNO 2026-06-01 69.1662, 2026-09-01
      // 69.1816; predictions 2030.0 69.97 and 2031.0 70.32.
      {2026, 6, 1, 69.1662, 0.1},      {2026, 9, 1, 69.1816, 0.1},
      {2029, 12, 31, 69.97, 1.0},      {2030, 12, 31, 70.32, 1.0},
      // 2100.0: the long-term formula's value, joined without a jump. Meeus,
      // Astronomical Algorithms (2nd ed., ch. 10): 102 + 102 t + 25.3 t^2
      // seconds, t in centuries from 2000: t = 1 gives 229.3.
      {2099, 12, 31, 229.3, 1e-6},
      {2100, 6, 1, 229.936, 5e-4},    {2200, 1, 1, 407.206, 5e-4},
      {947, 12, 31, 1830.584, 5e-4},  // fractional year exactly 948
      {947, 12, 30, 2357.0, 0.5},     {900, 1, 1, 2623.824, 5e-4},
      {1619, 12, 31, 121.0, 1e-9},    // exactly 1620: first table value
      {1619, 12, 30, 119.0, 0.05},
      {1620, 1, 1, 121.0 - 9.0 / 732, 1e-9},  // a 732nd of the way to 1622
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(DeltaTModel(c.y, c.m, c.d), c.seconds, c.tol) << c.y << '-' << c.m << '-' << c.d;
  }
}

TEST(DeltaT, UserValueServesOnlyTheSettingsYear) {
  const DeltaTSetting user{2030, 69.5};
  EXPECT_EQ(DeltaTFor(2030, 1, 1, user), 69.5);
  EXPECT_EQ(DeltaTFor(2030, 12, 31, user), 69.5);
  // The days of other years, 31 December of the year before included, get the model.
  for (const auto& date : {std::array{2029, 12, 31}, std::array{2031, 1, 1}, std::array{2007, 6, 15}})
    EXPECT_EQ(DeltaTFor(date[0], date[1], date[2], user), DeltaTModel(date[0], date[1], date[2])) << date[0];
  EXPECT_EQ(DeltaTFor(2007, 6, 15, DeltaTSetting{2007, 69.5}), 69.5);
}

// The user's value stands for the present: the year of the device clock, not
// that of the observing date. With the device clock in 2030 and the observing
// date in the year 1000, the year 1000 takes the formula.
TEST(DeltaT, TheProgramsSettingIsTheDeviceClocksYearAndTheUsersValue) {
  const SavedSettings saved;
  const DeviceClockAt clock({2030, 6, 15, 21, 0, 0});
  Preferences.CurrentDeltaT = 69.5f;
  CurrentYear = 1000;
  EXPECT_EQ(CurrentDeltaTSetting().year, 2030);
  EXPECT_EQ(CurrentDeltaTSetting().seconds, 69.5);
  struct Case { int y, m, d; double seconds, tol; };
  const Case cases[] = {
      // Meeus, Astronomical Algorithms (2nd ed., ch. 10), after Stephenson and
      // Morrison (1984), for 948..1600: 50.6 + 67.5 t + 22.5 t^2 seconds, t in
      // centuries from 2000. 1 January 1000 is the year 1000 + 1/366 (a
      // Julian leap year), 1 July the year 1000.5: t = -9.999973 and -9.995.
      {1000, 1, 1, 1625.590, 0.001},
      {1000, 7, 1, 1623.688, 0.001},
      {2030, 1, 1, 69.5, 0.0},  {2030, 6, 15, 69.5, 0.0}, {2030, 12, 31, 69.5, 0.0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(DeltaT(c.y, c.m, c.d), c.seconds, c.tol) << c.y << '-' << c.m << '-' << c.d;
  }
  // The days of the years around take the model.
  EXPECT_EQ(DeltaT(2029, 12, 31), DeltaTModel(2029, 12, 31));
  EXPECT_EQ(DeltaT(2031, 1, 1), DeltaTModel(2031, 1, 1));
}

// From 2000 to 2100 Delta T moves by at most 0.015 s from one day to the
// next: no jump where the observed values end (once 35-40 s at the year
// boundary of the device clock's year), none where the curve meets the
// long-term formula at 2100. The start value of a year is the curve's at
// 1 January.
TEST(DeltaT, NoJumpFromTheObservedYearsTo2100) {
  int y = 2000, m = 1, d = 1;
  double previous = DeltaTModel(y, m, d), largest = 0;
  while (y < 2101) {
    AddDays(&y, &m, &d, 1);
    const double now = DeltaTModel(y, m, d);
    largest = std::max(largest, std::fabs(now - previous));
    previous = now;
  }
  std::printf("[ worst    ] Delta T change in a day, 2000-2101: %.4f s\n", largest);
  EXPECT_LT(largest, 0.015);
  for (int year : {2007, 2024, 2026, 2027, 2040, 2099}) {
    EXPECT_NEAR(DeltaTStartValue(year), DeltaTModel(year, 1, 1), 0.005) << year;
  }
  EXPECT_EQ(DeltaTStartValue(2007), 65.15);  // USNO 2007-01-01: 65.1464
  EXPECT_EQ(DeltaTStartValue(2026), 69.11);  // USNO 2026-01-01: 69.1099
}

TEST(DeltaTTable, EntriesAtKnownYears) {
  struct Case { int year, tenths; };
  for (Case c : {Case{1620, 1210}, Case{1700, 70}, Case{1800, 131}, Case{1870, 14},
                 Case{1900, -28}, Case{1950, 291}, Case{2000, 638}, Case{2008, 660}}) {
    EXPECT_EQ(DeltaTTable[(c.year - 1620) / 2], c.tenths) << c.year;
  }
}

}  // namespace
