// The Sun from the Earth's VSOP87 series as abridged by Meeus (Appendix III),
// with the FK5 correction and aberration of Meeus chapter 25.
#pragma once

#include "ephemeris/bodies.h"

// The Sun's visual magnitude.
inline constexpr double kSunMagnitude = -26.7;

// The Earth's heliocentric ecliptic longitude, mean equinox of date, degrees
// [0, 360). T in Julian centuries of TT from J2000.0.
double EarthLongitudeSeries(double T);

// The Sun's geometric geocentric ecliptic longitude and latitude (radians,
// FK5, mean equinox of date, no nutation or aberration) and distance (AU).
// The longitude is not reduced: it lies in about [pi, 3pi).
void SunEclipticPosition(double T, double* longitude, double* latitude, double* distance);

// Writes ra (radians [0, 2pi)), dec (radians), distance (AU), the Moon
// formula's illuminated fraction (phase measured from `sunLongitude`, radians)
// and the magnitude of the apparent Sun. Other fields are left alone.
void SunPosition(BodyPosition* out, double T, double sunLongitude);

// SunPosition with the nutation given (arcseconds) instead of computed.
void SunApparentPlace(BodyPosition* out, double T, double sunLongitude, double dpsi,
                      double deps);

// The equation of time, apparent less mean solar time, in minutes at a UT
// Julian date: the Greenwich hour angle of the apparent Sun (apparent
// sidereal time less its apparent right ascension) less the mean Sun's,
// (UT - 12 h) x 15 degrees. deltaTSeconds: TT - UT. Within about a second
// of time from 1900 to 2100.
double EquationOfTimeMinutesAt(double jdUt, double deltaTSeconds);
