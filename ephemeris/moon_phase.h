// The Moon's quick phase and age (the epoch-1980 method of Duffett-Smith's
// Practical Astronomy with your Calculator).
#pragma once

// Illuminated fraction 0..1 (0 new, 1 full) at local civil date and hours of
// ObserverSite (its GMT offset turns them into UT); writes the age in whole
// days 0..29 (the elongation scaled to 29 days). Hours may lie outside 0..24.
double MoonPhase(int year, int month, int day, double hours, int* age);

// Julian date of a calendar date with a fractional day (Julian calendar up
// to 1582 October 15.0, Gregorian after).
double MoonPhaseJulianDate(int year, int month, double day);

// The Sun's ecliptic longitude in degrees [0, 360), D days from JD 2444238.5.
double SunLongitude1980(double D);

// The Moon's true ecliptic longitude in degrees (not reduced), D as above,
// sunLongitude in degrees.
double MoonLongitude1980(double D, double sunLongitude);
