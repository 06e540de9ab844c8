// The centre of the Earth's shadow: the antisolar point at the Moon's
// distance, with the umbra's radius there.
#pragma once

#include "ephemeris/bodies.h"

// Writes ra (radians [0, 2pi)), dec (radians), distance (the Moon's, AU), the
// Moon formula's illuminated fraction and magnitude, and in `diameter` the
// umbra's radius at the Moon's distance in km divided by that distance in AU.
// T in Julian centuries of TT from J2000.0; sunLongitude (radians) enters only
// the phase.
void EarthShadowPosition(BodyPosition* out, double T, double sunLongitude);

// EarthShadowPosition with the nutation given (arcseconds).
void EarthShadowApparentPlace(BodyPosition* out, double T, double sunLongitude, double dpsi,
                              double deps);

// Umbra radius in km at `moonDistance` AU with the Sun at `sunDistance` AU.
double UmbraRadiusKm(double moonDistance, double sunDistance);
