/*
 * Turns one record of the comet file into a sky place and a brightness. ComputeCometPlace fills
 * the orbit, solves it in its own plane for the Sun distance, gets the geocentric place, and then
 * picks the magnitude law by the record's type. The result is built in a local and copied out at
 * the end, so a failed step leaves the caller's place as it was.
 */
#include "catalog/comet_position.h"

#include <cmath>

#include "ephemeris/mean_sun.h"
#include "ephemeris/orbit.h"

double CometMagnitude(double h, double n, double r, double delta) {
  if (n == 0.0) n = 4.0;
  return h + 5.0 * std::log10(delta) + 2.5 * n * std::log10(r);
}

double MinorPlanetMagnitude(double h, double g, double r, double delta, double earthSun) {
  if (g == 0.0) g = 0.15;
  // Cosine rule in the triangle Sun, Earth, body: r 2, delta 1 and earthSun 1 give 4 / 4 = 1, a
  // phase angle of 0.
  double cosPhase = (r * r + delta * delta - earthSun * earthSun) / (2.0 * r * delta);
  cosPhase = std::fmax(-1.0, std::fmin(1.0, cosPhase));
  const double halfTan = std::tan(std::acos(cosPhase) / 2.0);
  const double phi1 = std::exp(-3.33 * std::pow(halfTan, 0.63));
  const double phi2 = std::exp(-1.87 * std::pow(halfTan, 1.22));
  return h + 5.0 * std::log10(r * delta) - 2.5 * std::log10((1.0 - g) * phi1 + g * phi2);
}

bool ComputeCometPlace(CometRecord* record, double jd, int equinoxYear, CometPlace* place) {
  OrbitElements orbit;
  if (!CometOrbitElements(record, &orbit)) return false;
  float plane[3];
  if (!ComputeOrbitPosition(&orbit, jd, plane)) return false;
  CometPlace p;
  if (!ComputeCometPosition(&orbit, jd, equinoxYear, &p.raHours, &p.decDeg, &p.distanceAu, &p.elongationRad))
    return false;
  const double r = std::hypot(double(plane[0]), double(plane[1]));
  const double delta = p.distanceAu;
  // Written as negated tests so that a NaN distance fails too.
  if (!(r > 0.0) || !(delta > 0.0)) return false;
  p.sunDistanceAu = static_cast<float>(r);
  double m;
  if (record->Type == kCometTypeMinorPlanet) {
    const double earthSun = MeanSunOfDate((jd - 2415020.0) / 36525.0).Distance();
    m = MinorPlanetMagnitude(record->AbsoluteMagnitude, record->Slope, r, delta, earthSun);
  } else {
    m = CometMagnitude(record->AbsoluteMagnitude, record->Slope, r, delta);
  }
  if (!std::isfinite(m)) return false;
  p.magnitude = static_cast<float>(m);
  *place = p;
  return true;
}
