// SGP propagation (Spacetrack Report No. 3): secular J2, J2 short-period and
// J3 long-period terms, and a mean motion that changes by the element set's
// first and second derivatives. Every element set goes through SGP, whatever
// its period; there is no deep-space term.
#pragma once

#include "skyevents/tle.h"

// A position or velocity; w is the magnitude, set by VectorMagnitude.
struct StateVector {
  double x = 0, y = 0, z = 0, w = 0;
};

// Mean values of one propagation, for checking it.
struct SGPMeanValues {
  double n = 0, a = 0, e = 0;  // mean motion (rad/min), semi-major axis (earth radii), eccentricity
  double u = 0;                // U = L - Omega_s, the right side of Kepler's equation (rad)
  double ew = 0;               // its solution E + omega (rad)
  double axNSL = 0, ayNSL = 0;
};

// Position (earth radii) and velocity (earth radii per minute) in the
// element set's inertial frame at t minutes since its epoch (negative t runs
// backwards). Returns 1, or 0 with nothing usable written when there is no
// position: the mean motion has fallen to 0 or below, the satellite lies
// below one earth radius (decayed) or the orbit has become hyperbolic.
// Reentrant: the working values are locals.
int PropagateSGP(double t, StateVector* position, StateVector* velocity, const TLEElements& el,
                 SGPMeanValues* mean = nullptr);

// Sets v->w to the length of (x, y, z) and returns it.
double VectorMagnitude(StateVector* v);
double DotProduct(const StateVector& a, const StateVector& b);
