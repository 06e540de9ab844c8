// Mean sidereal time and Delta T (TT - UT).
//
// Conventions: sidereal times in hours; longitudes in degrees, positive WEST;
// dates and times are local civil time with the GMT offset in minutes (local
// time minus UT) passed beside them.
#pragma once

#include <array>
#include <cstdint>

// Delta T in tenths of a second for 1620, 1622 .. 2008 (entry i is the year
// 1620 + 2i), interpolated linearly between entries; used up to 2000.
inline constexpr int kDeltaTTableSize = 195;
extern const std::array<int16_t, kDeltaTTableSize> DeltaTTable;

// Observed Delta T on 1 January of each year from 2000 to the latest year
// known, in hundredths of a second, interpolated linearly between entries.
inline constexpr int kDeltaTObservedFirstYear = 2000;
inline constexpr int kDeltaTObservedYears = 27;  // 2000 .. 2026
extern const std::array<int16_t, kDeltaTObservedYears> DeltaTObserved;

// Greenwich mean sidereal time at 0h UT of the date, hours in [0, 24).
// IAU 1982 expression in the form given by Meeus (formula 12.3).
double SiderealTime0h(int year, int month, int day);

// Local mean sidereal time, hours in [0, 24] (24 itself can come back).
// lonWestDeg: site longitude, degrees positive west. offsetMinutes: local time
// minus UT. The date is the local date; the UT hours may fall outside 0..24.
double LocalSiderealTime(int year, int month, int day, int hour, int minute, int second,
                         double lonWestDeg, int offsetMinutes);

// The user's Delta T and the calendar year it stands for: the present year,
// that of the device clock (not the observing date, which may be any year).
struct DeltaTSetting {
  int year = 0;          // the present year
  double seconds = 0.0;  // the user's value (Preferences.CurrentDeltaT)
};

// Delta T = TT - UT in seconds for a calendar date from the tables and the
// formulas alone; every time of one day gets the same value:
// before 948 31 u^2 (u centuries from 1820); 948..1620 a quadratic in
// centuries from 2000; 1620..2000 the two-year table; 2000 to the last
// observed year the observed values; then on from the last observed value
// with its yearly change, bending to meet at 2100 the long-term formula (a
// quadratic in centuries from 2000) that serves from 2100 on. The pieces meet
// with jumps at 948 and 1620 only (0.03 s at 2000).
double DeltaTModel(int year, int month, int day);

// The user's Delta T before the user sets one: the model's value for
// 1 January of `year` (the clock's), to the hundredth of a second.
double DeltaTStartValue(int year);

// Delta T for a date: the user's value for every date of the setting's year,
// the present; DeltaTModel for every other date.
double DeltaTFor(int year, int month, int day, const DeltaTSetting& setting);
