#include "ephemeris/kepler.h"

double SolveKepler(double M, double e) {
  // For e < 0.21 it settles in a few steps. The cap only guards against
  // non-finite input, which would never settle.
  double E = M;
  for (int step = 0; step < 100; ++step) {
    const double dE = (M + e * std::sin(E) - E) / (1.0 - e * std::cos(E));
    E += dE;
    if (std::fabs(dE) <= 1e-9) break;
  }
  return E;
}
