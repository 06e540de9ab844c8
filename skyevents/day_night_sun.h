// The computation behind the day and night map (form 2423): the program's
// own low-precision Sun (Greenwich hour angle from an equation-of-time
// series, declination from a mean-anomaly series), the spherical terminator
// and its shadow columns on the map, the Sun's day, night and twilight times
// at the site, and the texts of the form's fields. Nothing here draws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ephemeris/rise_set.h"

// Day count of both Sun functions (valid 1901-2099: no century rule).
int32_t SunDayNumber(int day, int month, int year);

// Greenwich hour angle of the true Sun in degrees, westward, below 360 (a UT
// far outside the day may leave it below 0). utHours may lie outside 0-24:
// the count simply runs on from the given date.
double SunHourAngleGreenwich(int day, int month, int year, double utHours);

// Declination of the Sun in degrees (a mean-anomaly series, about 0.01
// degree).
double SunDeclinationLow(int day, int month, int year, double utHours);

// Latitude in whole degrees of the terminator on the meridian h degrees east
// of the subsolar one, with kappa = cot(declination). At declination 0
// (kappa infinite) the two meridians 90 degrees from the subsolar one have no
// single latitude: they take 0.
int TerminatorLatitude(int h, double kappa);

// Column of the subsolar meridian in whole degrees from the map's left edge
// (180 W), 0 to 360, from the Greenwich hour angle in degrees.
int SubsolarColumnDegrees(double hourAngleDeg);

// Equation of time in minutes (apparent minus mean solar time) at utHours
// UT of the date (any hour, as SunHourAngleGreenwich takes): the Sun's hour
// angle less the mean Sun's, times 4.
double EquationOfTimeMinutes(int day, int month, int year, double utHours);

// One darkened column of the map: the pixels from min(top, end) to one before
// max(top, end), as DrawVerticalRun plots them.
struct ShadowRun {
  int x, top, end;
};

// The night side of a map of 120 d by 60 d pixels (d the screen density) for
// the subsolar column s (degrees from the left edge) and the declination in
// whole degrees: one run per darkened column, from the terminator to the pole
// in darkness. Coarse (while the stylus drags): 4-degree steps and no
// in-between columns; fine: 2-degree steps, gaps filled. `out` is cleared.
void TerminatorRuns(int density, int subsolarColumn, int declination, bool coarse, std::vector<ShadowRun>* out);

// The Sun's day at the observing site on a local date: rise and set at
// -0.8333 degrees (the day length and its change since the day before), and
// the morning and evening times of the three twilights. Hours of local time
// as RiseTransitSetAt gives them, with whether the Sun crosses each altitude
// that day or stays above or below it all day.
// The day length runs from the rise to the set: at a white-night site the set
// of the date may fall after local midnight (before the rise on the clock),
// and the length then runs on past midnight. 24 when the Sun stays up all
// day, 0 when it stays down.
struct SunDayTimes {
  double rise, set;                  // -0.8333 degrees
  DayCourse course;                  // of the -0.8333 degree altitude
  double dayLength;                  // hours, 0 to 24
  double lengthChange;               // hours, since the day before
  double twilightRise[3], twilightSet[3];  // civil, nautical, astronomical
  DayCourse twilightCourse[3];
};
// The hours from a rise to a set as above (both hours of local time).
double DayLengthHours(DayCourse course, double rise, double set);
inline constexpr double kTwilightAltitudes[3] = {-6.0, -12.0, -18.0};
void ComputeSunDayTimes(int year, int month, int day, SunDayTimes* out);

// Texts of the form.
// "13m42s", "-3m30s", "-0m30s": minutes and seconds, truncated, the sign kept
// below one minute.
void EquationOfTimeText(char* out, size_t size, double minutes);
// " +01m05s", " -00m20s": the change of the day length (hours).
void DayLengthChangeText(char* out, size_t size, double hours);
// "+1", "-5", "+5:30", "-3:30": the GMT offset (minutes).
void GmtOffsetText(char* out, size_t size, int minutes);
// A twilight row in words when the Sun does not cross its altitude that day:
// "no dark hours" when it stays above (the sky never gets that dark), "no
// twilight" when it stays below; nullptr when it crosses.
const char* TwilightWords(DayCourse course);
// "07h05m": hours and minutes, truncated.
void HoursMinutesText(char* out, size_t size, double hours);
// "23\xB0" (degree sign in Windows-1252).
void SunDeclinationText(char* out, size_t size, int degrees);
