/*
 * Evaluates short trigonometric series in the time since J2000 for the ecliptic positions of the
 * Sun and Moon, then turns them into right ascension and declination. The Sun stays geocentric,
 * while the Moon is moved to the observer's place by a vector subtraction. Output pointers may be
 * null, and those results are skipped.
 */
#include "compute/almanac_sun_moon.h"

#include <cmath>

#include "compute/angles.h"

namespace {

double SinDeg(double deg) { return std::sin(deg * kDegToRad); }
double CosDeg(double deg) { return std::cos(deg * kDegToRad); }

}  // namespace

void LowPrecisionSun(double jd, double* raHours, double* decDeg) {
  const double n = jd - 2451545.0;
  const double L = 280.46 + 0.9856474 * n;
  const double g = 357.528 + 0.9856003 * n;
  const double lambda = L + 1.915 * SinDeg(g) + 0.02 * SinDeg(2.0 * g);
  const double eps = 23.439 - 4e-7 * n;
  // The Sun's ecliptic latitude is taken as zero, so longitude and obliquity alone fix both
  // coordinates.
  if (raHours) *raHours = Atan2Positive(CosDeg(lambda), CosDeg(eps) * SinDeg(lambda)) * kRadToHours;
  if (decDeg) *decDeg = std::asin(SinDeg(eps) * SinDeg(lambda)) * kRadToDeg;
}

void LowPrecisionMoon(double jd, double lstHours, double latDeg, double* raHours, double* decDeg,
                      double* distanceEarthRadii) {
  const double T = (jd - 2451545.0) / 36525.0;
  const double lambda = 218.32 + 481267.883 * T + 6.29 * SinDeg(134.9 + 477198.85 * T) -
                        1.27 * SinDeg(259.2 - 413335.38 * T) + 0.66 * SinDeg(235.7 + 890534.23 * T) +
                        0.21 * SinDeg(269.9 + 954397.7 * T) - 0.19 * SinDeg(357.5 + 35999.05 * T) -
                        0.11 * SinDeg(186.6 + 966404.05 * T);
  const double beta = 5.13 * SinDeg(93.3 + 483202.03 * T) + 0.28 * SinDeg(228.2 + 960400.87 * T) -
                      0.28 * SinDeg(318.3 + 6003.18 * T) - 0.17 * SinDeg(217.6 - 407332.2 * T);
  const double parallax = 0.9508 + 0.0518 * CosDeg(134.9 + 477198.85 * T) +
                          0.0095 * CosDeg(259.2 - 413335.38 * T) + 0.0078 * CosDeg(235.7 + 890534.23 * T) +
                          0.0028 * CosDeg(269.9 + 954397.7 * T);
  // The sine of the horizontal parallax is the Earth's radius over the distance, so r is in Earth
  // radii: 0.9508 degrees gives about 60.3.
  const double r = 1.0 / SinDeg(parallax);
  const double l = CosDeg(beta) * CosDeg(lambda);
  // 0.9175 and 0.3978 are the cosine and sine of the obliquity, about 23.44 degrees.
  const double m = 0.9175 * CosDeg(beta) * SinDeg(lambda) - 0.3978 * SinDeg(beta);
  const double n = 0.3978 * CosDeg(beta) * SinDeg(lambda) + 0.9175 * SinDeg(beta);
  // From the Earth's centre to the observer (geodetic latitude used as is).
  const double theta = lstHours * kHoursToRad, phi = latDeg * kDegToRad;
  // The observer stands on a unit sphere, with the sidereal time as right ascension. At some 60
  // radii this moves the Moon by up to about a degree.
  const double x = r * l - std::cos(phi) * std::cos(theta);
  const double y = r * m - std::cos(phi) * std::sin(theta);
  const double z = r * n - std::sin(phi);
  const double rr = std::sqrt(x * x + y * y + z * z);
  if (raHours) *raHours = Atan2Positive(x / rr, y / rr) * kRadToHours;
  if (decDeg) *decDeg = std::asin(z / rr) * kRadToDeg;
  if (distanceEarthRadii) *distanceEarthRadii = rr;
}
