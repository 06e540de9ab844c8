// The Sun from its mean elements of date, epoch 1900.0, with Kepler's
// equation (Meeus, Astronomical Formulae for Calculators). Callers: the body
// engine's solar step, which every ComputeBodyPosition route takes (obliquity,
// the Sun's longitude for the Moon-formula phase; the planets take the Earth
// from the precise Sun), and the quick Sun of rise, set and drawing
// (QuickSunPosition). About 0.01 degree; geometric, mean equinox of
// date.
//
// The program's other Suns, each kept for its caller: the precise Sun
// (VSOP87, ephemeris/sun.h), the epoch-1980 Sun of the Moon's quick phase
// (ephemeris/moon_phase.h), the low-accuracy Sun of comet places
// (ephemeris/orbit.cpp) and the Almanac's Sun of the sky-brightness model
// (compute/sky_brightness.cpp).
#pragma once

#include <cmath>

struct MeanSun {
  double obliquity;         // mean obliquity of the ecliptic, radians
  double trueLongitude;     // geometric, radians, not reduced
  double eccentricity;      // of the Earth's orbit
  double eccentricAnomaly;  // radians

  // Earth-Sun distance, AU.
  double Distance() const { return 1.0000002 * (1 - eccentricity * std::cos(eccentricAnomaly)); }
};

// T in Julian centuries of TT from 1900 January 0.5 (JD 2415020.0).
MeanSun MeanSunOfDate(double T);
