#include "ephemeris/shadow.h"

#include <cmath>

#include "compute/angles.h"
#include "compute/astrometry.h"
#include "ephemeris/moon.h"
#include "ephemeris/sun.h"

double UmbraRadiusKm(double moonDistance, double sunDistance) {
  // Earth's equatorial radius less the cone's narrowing: 688621.86 km is the
  // Sun's radius (695000 km) less the Earth's.
  return 6378.14 - (moonDistance / sunDistance) * 688621.86;
}

void EarthShadowApparentPlace(BodyPosition* out, double T, double sunLongitude, double dpsi,
                              double deps) {
  const double eps = TrueObliquity(T, deps);
  double moonLon = 0, moonLat = 0, delta = 0;
  MoonEclipticPosition(T, &moonLon, &moonLat, &delta);
  double sunLon = 0, sunLat = 0, R = 0;
  SunEclipticPosition(T, &sunLon, &sunLat, &R);
  double lambda = sunLon + kPi;
  const double beta = -sunLat;
  // Nutation, and the constant of aberration (not scaled by the distance).
  lambda += (dpsi / 3600.0 - 0.005691611111111111) * kDegToRad;
  out->distance = delta;
  EclipticToEquatorial(lambda, beta, eps, &out->ra, &out->dec);
  double illumination = 0;
  const double i = MoonFormulaPhaseAngle(lambda, beta, sunLongitude, T, &illumination);
  out->moonIllumination = illumination;
  out->magnitude = MoonMagnitude(i);
  out->diameter = UmbraRadiusKm(delta, R) / delta;
}

void EarthShadowPosition(BodyPosition* out, double T, double sunLongitude) {
  double dpsi = 0, deps = 0;
  nutation_angles(T, &dpsi, &deps);
  EarthShadowApparentPlace(out, T, sunLongitude, dpsi, deps);
}
