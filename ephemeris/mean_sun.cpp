/*
 * Evaluates the Sun's mean elements as polynomials in T, solves Kepler's equation and turns the
 * eccentric anomaly into a true longitude.
 */
#include "ephemeris/mean_sun.h"

#include <cmath>

#include "compute/angles.h"
#include "ephemeris/kepler.h"

MeanSun MeanSunOfDate(double T) {
  const double T2 = T * T, T3 = T2 * T;
  MeanSun s;
  s.obliquity = ReducedRad(23.452294 - 0.0130125 * T - 0.00000164 * T2 + 0.000000503 * T3);
  const double L = ReducedRad(279.69668 + 36000.76892 * T + 0.0003025 * T2);
  const double M = ReducedRad(358.47583 + 35999.04975 * T - 0.00015 * T2 - 0.0000033 * T3);
  s.eccentricity = 0.01675104 - 0.0000418 * T - 0.000000126 * T2;
  const double e = s.eccentricity;
  s.eccentricAnomaly = SolveKepler(M, e);
  const double nu = 2.0 * std::atan(std::sqrt((1 + e) / (1 - e)) * std::tan(s.eccentricAnomaly / 2));
  // nu - M is the equation of the centre; nu lies within -pi..pi whatever M is, so a whole turn
  // can remain in the sum.
  s.trueLongitude = L + nu - M;
  return s;
}
