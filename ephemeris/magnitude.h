// Apparent diameter, elongation, phase and visual magnitude of the Sun, the
// planets and Pluto (magnitudes after the Astronomical Almanac formulas).
// Status: PhaseAndMagnitude returns 0 for success, -1 for a body it does not
// handle.
#pragma once

#include "ephemeris/bodies.h"

// Apparent diameter in arcminutes at `distance` AU; 0 for a body outside 0..9.
double ApparentDiameter(BodyId body, double distance);

// From the sides of the Sun-Earth-body triangle (Delta: Earth-body, r:
// Sun-body, R: Sun-Earth, all AU) writes the magnitude, the illuminated
// fraction and the elongation (degrees) and returns 0, for bodies 2..9.
// Any other body returns -1 and writes nothing.
int PhaseAndMagnitude(BodyId body, double Delta, double r, double R, double* magnitude,
                      double* illumination, double* elongation);

// Brightening by Saturn's rings, magnitudes (<= 0), from Saturn's geocentric
// ecliptic longitude and latitude (radians) and the day number from
// 2000 January 0.0.
double SaturnRingTerm(double lambda, double beta, double d);
