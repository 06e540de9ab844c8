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

// Equation of time in minutes (apparent minus mean solar time) at utHours UT
// of the date (any hour, as SunHourAngleGreenwich takes), with the program's
// Delta T: the precise apparent Sun and the apparent sidereal time
// (EquationOfTimeMinutesAt), not the map's series.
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

// The Sun's day at the observing site on a local date: the morning's rise and
// the evening's set at -0.8333 degrees, the day length and its change since
// the day before, and the morning and evening times of the three twilights.
// A morning time is the Sun's last ascent through the altitude before the
// date's noon, an evening time its first descent after it (SunMorningAt,
// SunEveningAt): at a white-night site the evening's may fall after local
// midnight, hours 24 and more, and the main menu's start of night is the
// astronomical row's evening time.
// The day runs from the morning's rise to the evening's set: 24 hours when the
// Sun stays up all day, 0 when it stays down; a date with only a rise or only
// a set (the Sun up through the other) counts the time the Sun is up within
// the date.
struct SunDayTimes {
  SunEvent rise, set;                          // -0.8333 degrees
  double dayLength;                            // hours, 0 to 24
  double lengthChange;                         // hours, since the day before
  SunEvent twilightRise[3], twilightSet[3];    // civil, nautical, astronomical
};
// The day length from the morning's and the evening's events (hours).
double DayLengthHours(const SunEvent& rise, const SunEvent& set);
inline constexpr double kTwilightAltitudes[3] = {-6.0, -12.0, -18.0};
void ComputeSunDayTimes(int year, int month, int day, SunDayTimes* out);

// Texts of the form.
// "13m42s", "-3m30s", "-0m30s": minutes and seconds, truncated, the sign kept
// below one minute.
void EquationOfTimeText(char* out, size_t size, double minutes);
// " +01m05s", " -00m20s": the change of the day length (hours), to the
// nearest second; from an hour on " +09h15m", to the nearest minute.
void DayLengthChangeText(char* out, size_t size, double hours);
// "+1", "-5", "+5:30", "-3:30": the GMT offset (minutes).
void GmtOffsetText(char* out, size_t size, int minutes);
// A twilight row in words when the Sun crosses its altitude neither in the
// morning nor in the evening, standing on the same side: "no dark hours"
// when above (the sky never gets that dark), "no twilight" when below;
// nullptr otherwise.
const char* TwilightWords(const SunEvent& morning, const SunEvent& evening);
// One column of a twilight row: "05h42m" to the nearest minute, with " <" on
// the day before and " >" on the next day, or "none" when the Sun does not
// cross the altitude that way then.
void TwilightTimeText(char* out, size_t size, const SunEvent& event);
// "07h05m": a length of hours (0 or more) to the nearest minute.
void HoursMinutesText(char* out, size_t size, double hours);
// "23\xB0" (degree sign in Windows-1252).
void SunDeclinationText(char* out, size_t size, int degrees);
