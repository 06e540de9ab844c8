// The Moon's quick phase and age by the epoch-1980 method of Duffett-Smith's
// Practical Astronomy with your Calculator: its own Sun (mean elements and
// Kepler's equation) and a Moon from its mean longitude with six corrections.
// Callers: the main menu, the date form, the observing log, the chart, the
// Moon assistant's phase calendar and tables, and the body engine's
// illuminated fraction of the Moon. The fraction agrees with Swiss Ephemeris
// to about 0.003.
#pragma once

// Illuminated fraction 0..1 (0 new, 1 full) at local civil date and hours of
// ObserverSite (its GMT offset turns them into UT); writes the age in whole
// days 0..29 (the elongation scaled to 29 days). Hours may lie outside 0..24.
double MoonPhase(int year, int month, int day, double hours, int* age);

// MoonPhase with the GMT offset (minutes, local time minus UT) as an argument.
double MoonPhaseAt(int year, int month, int day, double hours, int gmtOffsetMinutes, int* age);

// Julian date of a calendar date with a fractional day (Julian calendar up
// to 1582 October 15.0, Gregorian after).
double MoonPhaseJulianDate(int year, int month, double day);

// The Sun's ecliptic longitude in degrees [0, 360), D days from JD 2444238.5.
double SunLongitude1980(double D);

// The Moon's true ecliptic longitude in degrees (not reduced), D as above,
// sunLongitude in degrees.
double MoonLongitude1980(double D, double sunLongitude);
