/*
 * Brings degrees, hours and other periodic values into range and measures angles between
 * directions given in hours and degrees. The functions share no state and don't call one another,
 * so they can be used in any order.
 */
#include "compute/angles.h"

#include <algorithm>

double Mod360(double degrees) {
  const double r = degrees - std::floor(degrees / 360.0) * 360.0;
  return r >= 360.0 ? 0.0 : r;  // a tiny negative input rounds up to 360
}

double NormalizeHours(double hours) {
  if (std::fabs(hours) >= 100000.0) return hours;
  while (hours > 12.0) hours -= 24.0;
  while (hours < -12.0) hours += 24.0;
  return hours;
}

double WrapToPeriod(double value, double period) {
  if (!std::isfinite(value)) return 0.0;
  if (value < 0) {
    // fmod keeps the sign, so the remainder is still negative or zero and the loop below adds at
    // most one period.
    if (value < -1e6 * period) value = std::fmod(value, period);
    while (value < 0) value += period;
  }
  if (value > period) {
    if (value > 1e6 * period) value = std::fmod(value, period);
    while (value > period) value -= period;
  }
  return value;
}

double Atan2Positive(double x, double y) {
  double a;
  if (x != 0) {
    a = std::atan(y / x);
  } else {
    a = y > 0 ? kHalfPi : (y < 0 ? kThreeHalfPi : 0.0);
  }
  // atan alone can't tell opposite quadrants apart: (-1, -1) gives pi/4 here, and adding pi makes
  // it 5pi/4.
  if (x < 0) a += kPi;
  if (a < 0) a += kTwoPi;
  return a;
}

double AngularSeparation(double ra1Hours, double dec1Deg, double ra2Hours, double dec2Deg) {
  const double a1 = ra1Hours * kHoursToRad, d1 = dec1Deg * kDegToRad;
  const double a2 = ra2Hours * kHoursToRad, d2 = dec2Deg * kDegToRad;
  const double c = std::sin(d2) * std::sin(d1) + std::cos(d2) * std::sin(a2) * std::cos(d1) * std::sin(a1) +
                   std::cos(d2) * std::cos(a2) * std::cos(d1) * std::cos(a1);
  // Rounding can take the cosine of nearly equal directions past 1.
  double theta = std::acos(std::clamp(c, -1.0, 1.0));
  // Within a milliradian of a pole the flat formula no longer holds.
  constexpr double kFlatLimit = kHalfPi - 1e-3;
  // Near 1 the cosine hardly changes (1e-5 rad lowers it by only 5e-11), so acos loses digits that
  // the coordinate differences still hold.
  if (theta < 1e-5 && std::fabs(d1) < kFlatLimit && std::fabs(d2) < kFlatLimit) {
    double da = a2 - a1;
    if (da > kPi) da -= kTwoPi;
    if (da < -kPi) da += kTwoPi;
    const double dd = d2 - d1, dx = da * std::cos((d1 + d2) / 2.0);
    theta = std::sqrt(dd * dd + dx * dx);
  }
  return theta;
}

double AngularDistanceDeg(double ra1Hours, double dec1Deg, double ra2Hours, double dec2Deg) {
  const double d1 = dec1Deg * kDegToRad, d2 = dec2Deg * kDegToRad;
  // (1 - cos x) / 2 is sin^2(x/2), and the factor is pi/12, radians per hour.
  const double t1 = (1.0 - std::cos((ra1Hours - ra2Hours) * 0.26179938779914946)) * std::cos(d2) * std::cos(d1) / 2.0;
  const double t2 = (1.0 - std::cos(d1 - d2)) / 2.0;
  const double s = std::clamp(t1 + t2, 0.0, 1.0);
  return std::asin(std::sqrt(s)) * 114.59155902616465;
}
