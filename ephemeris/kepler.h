// Kepler's equation E - e sin E = M for the low-eccentricity orbits of the
// Sun and the planets, by Newton's method from E = M. Comets and asteroids,
// up to e = 1, have their own solvers (ephemeris/orbit.h).
//
// Two stopping rules are in use and each caller keeps the one its theory
// prescribes; they differ only in the last bits of E.
#pragma once

#include <cmath>

// Eccentric anomaly (radians) for mean anomaly M (radians) and eccentricity
// e < 1: steps until one changes E by at most 1e-9 rad. The mean-element Sun
// and planets of the body engine use it.
double SolveKepler(double M, double e);

// The same iteration stopped on the residual: ends after the step taken from
// an E whose |E - e sin E - M| is below `tolerance`. In the working precision
// of the caller: the epoch-1980 Sun of the Moon's phase (double, 1e-8) and the
// fast planets (float, 1e-5). The step cap only guards against a non-finite
// input, which would never settle.
template <typename Real>
Real SolveKeplerToResidual(Real M, Real e, Real tolerance) {
  Real E = M;
  for (int step = 0; step < 100; ++step) {
    const Real residual = E - e * std::sin(E) - M;
    E -= residual / (Real(1) - e * std::cos(E));
    if (std::fabs(residual) < tolerance) break;
  }
  return E;
}
