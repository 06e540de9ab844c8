/*
 * Holds the shared scope-following state and turns a horizontal direction into right ascension and
 * declination by spherical trigonometry, without any J2000 reduction.
 */
#include "skyview/chart_scope.h"

#include <cmath>

#include "records/preferences.h"

int32_t ScopeTracking = 0;
ScopeMarkerPoint ScopeMarkerPos;

void AltAzToRaDec(double lstHours, double azimuth, double altitude, double* raHours, double* decDeg) {
  constexpr double kDeg = 57.29577951308232;
  const double lat = ObserverSite.Latitude / kDeg;
  const double sinDec = std::sin(lat) * std::sin(altitude) + std::cos(lat) * std::cos(altitude) * std::cos(azimuth);
  const double dec = std::asin(std::fmax(-1.0, std::fmin(1.0, sinDec)));
  // Hour angle, west positive.
  const double h = std::atan2(-std::sin(azimuth) * std::cos(altitude),
                              std::cos(lat) * std::sin(altitude) - std::sin(lat) * std::cos(altitude) * std::cos(azimuth));
  // fmod keeps the sign of its argument, so negatives get 24 added; a tiny negative can then round
  // to 24.0, hence the second test.
  double ra = std::fmod(lstHours - h * kDeg / 15.0, 24.0);
  if (ra < 0) ra += 24.0;
  if (ra >= 24.0) ra -= 24.0;
  *raHours = ra;
  *decDeg = dec * kDeg;
}
