#include "compute/altaz.h"

#include <cmath>

#include "compute/angles.h"

double AltitudeDeg(double lstHours, double raHours, double decDeg, double latDeg) {
  const double h = NormalizeHours(lstHours - raHours) * kHoursToRad;
  const double dec = decDeg * kDegToRad;
  const double lat = latDeg * kDegToRad;
  double s = std::cos(h) * std::cos(dec) * std::cos(lat) + std::sin(dec) * std::sin(lat);
  // Rounding can push the sine just past 1 at the zenith or nadir.
  if (s > 1.0) s = 1.0;
  if (s < -1.0) s = -1.0;
  return std::asin(s) * kRadToDeg;
}

double AzimuthDeg(double lstHours, double raHours, double decDeg, double latDeg) {
  const double h = NormalizeHours(lstHours - raHours) * kHoursToRad;
  const double dec = decDeg * kDegToRad;
  const double lat = latDeg * kDegToRad;
  double a = std::atan2(-std::sin(h) * std::cos(dec),
                        std::sin(dec) * std::cos(lat) - std::cos(h) * std::cos(dec) * std::sin(lat));
  if (a < 0.0) a += kTwoPi;
  // Just west of the meridian, north of the zenith, a is a tiny negative
  // angle, and a full turn added to it rounds up to 360 degrees: that is north.
  const double degrees = a * kRadToDeg;
  return degrees >= 360.0 ? 0.0 : degrees;
}
