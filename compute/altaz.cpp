#include "compute/altaz.h"

#include <cmath>

namespace {

constexpr double kHoursPerRadian = 3.819718634205;
constexpr double kRadiansPerDegree = 0.0174532925199433;
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kFullTurn = 6.283185307179586;

}  // namespace

double NormalizeHours(double hours) {
  if (std::fabs(hours) >= 100000.0) return hours;
  while (hours > 12.0) hours -= 24.0;
  while (hours < -12.0) hours += 24.0;
  return hours;
}

double AltitudeDeg(double lstHours, double raHours, double decDeg, double latDeg) {
  const double h = NormalizeHours(lstHours - raHours) / kHoursPerRadian;
  const double dec = decDeg * kRadiansPerDegree;
  const double lat = latDeg * kRadiansPerDegree;
  double s = std::cos(h) * std::cos(dec) * std::cos(lat) + std::sin(dec) * std::sin(lat);
  // Rounding can push the sine just past 1 at the zenith or nadir.
  if (s > 1.0) s = 1.0;
  if (s < -1.0) s = -1.0;
  return std::asin(s) * kDegreesPerRadian;
}

double AzimuthDeg(double lstHours, double raHours, double decDeg, double latDeg) {
  const double h = NormalizeHours(lstHours - raHours) / kHoursPerRadian;
  const double dec = decDeg * kRadiansPerDegree;
  const double lat = latDeg * kRadiansPerDegree;
  double a = std::atan2(-std::sin(h) * std::cos(dec),
                        std::sin(dec) * std::cos(lat) - std::cos(h) * std::cos(dec) * std::sin(lat));
  if (a < 0.0) a += kFullTurn;
  // Just west of the meridian, north of the zenith, a is a tiny negative
  // angle, and a full turn added to it rounds up to 360 degrees: that is north.
  const double degrees = a * kDegreesPerRadian;
  return degrees >= 360.0 ? 0.0 : degrees;
}
