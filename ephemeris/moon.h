// The Moon from Meeus's chapter 47 series (abridged ELP-2000/82), extended
// with further periodic terms.
#pragma once

#include "ephemeris/bodies.h"

// The Moon's geometric geocentric ecliptic longitude and latitude (radians,
// mean equinox of date) and distance (AU of 149597870 km). The longitude is
// the reduced mean longitude plus the periodic terms, not reduced to one turn
// (it is negative before about 1999 December 14.9 TT). T in Julian centuries
// of TT from J2000.0.
void MoonEclipticPosition(double T, double* longitude, double* latitude, double* distance);

// Writes ra (radians [0, 2pi)), dec (radians), distance (AU), the illuminated
// fraction (the phase from `sunLongitude`, radians), the magnitude and the
// apparent diameter (arcminutes) of the apparent Moon. Other fields are left.
void MoonPosition(BodyPosition* out, double T, double sunLongitude);

// MoonPosition with the nutation given (arcseconds) instead of computed.
void MoonApparentPlace(BodyPosition* out, double T, double sunLongitude, double dpsi,
                       double deps);

// The Moon's phase-angle formula applied to any place: ecliptic lambda, beta
// and the Sun's longitude in radians, T as above. Returns the phase angle i in
// degrees and writes the illuminated fraction (1 + cos i) / 2.
double MoonFormulaPhaseAngle(double lambda, double beta, double sunLongitude, double T,
                             double* illumination);

// Visual magnitude of the Moon for a phase angle in degrees.
double MoonMagnitude(double phaseAngleDeg);

// True obliquity of the ecliptic in radians from the IAU 1980 mean obliquity
// and the nutation in obliquity deps (arcseconds).
double TrueObliquity(double T, double deps);

// Ecliptic longitude and latitude to right ascension in [0, 2 pi) and
// declination, for the obliquity eps; all radians.
void EclipticToEquatorial(double lambda, double beta, double eps, double* alpha, double* delta);
