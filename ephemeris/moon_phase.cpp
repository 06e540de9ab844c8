/*
 * Gives the Moon's lit fraction and age from a calendar date by a short chain in degrees: date to
 * days since the 1980 epoch, days to the Sun's longitude, then to the Moon's, which needs the
 * Sun's. The difference of the two longitudes sets both results. MoonPhase differs from
 * MoonPhaseAt only in taking the GMT offset from the global ObserverSite.
 */
#include "ephemeris/moon_phase.h"

#include <cmath>

#include "compute/angles.h"
#include "ephemeris/kepler.h"
#include "records/preferences.h"

namespace {

constexpr double kEpochJD = 2444238.5;  // 1980 January 0.0

double SinDeg(double deg) { return std::sin(deg * kDegToRad); }

}  // namespace

double MoonPhaseJulianDate(int year, int month, double day) {
  if (month < 3) {
    year -= 1;
    month += 12;
  }
  int B = 0;
  // The strict day > 15.0 leaves 15.0 itself on the Julian side.
  if (year > 1582 || (year == 1582 && month > 10) || (year == 1582 && month == 10 && day > 15.0)) {
    const int A = year / 100;
    B = 2 - A + A / 4;
  }
  // 1980 January 0.0 becomes month 13 of 1979: -13 + 722829 + 428 + 0 + 1720994.5 = 2444238.5,
  // which is kEpochJD.
  return B + std::trunc(365.25 * year) + std::trunc(30.6001 * (month + 1)) + day + 1720994.5;
}

double SunLongitude1980(double D) {
  constexpr double e = 0.016718;
  double N = 360.0 / 365.2422 * D;
  N -= 360.0 * std::trunc(N / 360.0);
  double M = N - 3.762863;
  if (M < 0) M += 360.0;
  M *= kDegToRad;
  const double E = SolveKeplerToResidual(M, e, 1e-8);
  // The factor is sqrt((1 + e) / (1 - e)) for the e above; change them together.
  const double nu = 2.0 * std::atan(1.01686011182 * std::tan(E / 2.0)) / kDegToRad;
  double lambda = nu + 282.596403;
  lambda -= 360.0 * std::trunc(lambda / 360.0);
  return lambda;
}

double MoonLongitude1980(double D, double sunLongitude) {
  // Whole turns may remain, because only the sine of Ms is used.
  double Ms = 0.985647332099 * D - 3.762863;
  if (Ms < 0) Ms += 360.0;
  double l = 13.176396 * D + 64.975464;
  l -= 360.0 * std::trunc(l / 360.0);
  if (l < 0) l += 360.0;
  double Mm = l - 0.1114041 * D - 349.383063;
  Mm -= 360.0 * std::trunc(Mm / 360.0);
  const double Ev = 1.2739 * SinDeg(2.0 * (l - sunLongitude) - Mm);  // evection
  const double Ae = 0.1858 * SinDeg(Ms);                              // annual equation
  const double A3 = 0.37 * SinDeg(Ms);
  const double Mm1 = Mm + Ev - Ae - A3;
  const double Ec = 6.2886 * SinDeg(Mm1);  // equation of the centre
  const double A4 = 0.214 * SinDeg(2.0 * Mm1);
  const double l1 = l + Ev + Ec - Ae + A4;
  const double V = 0.6583 * SinDeg(2.0 * (l1 - sunLongitude));  // variation
  return l1 + V;
}

double MoonPhase(int year, int month, int day, double hours, int* age) {
  return MoonPhaseAt(year, month, day, hours, ObserverSite.GmtOffset, age);
}

double MoonPhaseAt(int year, int month, int day, double hours, int gmtOffsetMinutes, int* age) {
  const double fractionalDay = day + (hours - gmtOffsetMinutes / 60.0) / 24.0;
  const double D = MoonPhaseJulianDate(year, month, fractionalDay) - kEpochJD;
  const double sun = SunLongitude1980(D);
  const double moon = MoonLongitude1980(D, sun);
  double A = moon - sun;
  // An infinite A would also keep the loops below from ending.
  if (!std::isfinite(A)) A = 0.0;  // only from a non-finite date
  while (A < 0) A += 360.0;
  while (A > 360.0) A -= 360.0;  // 360 itself stays
  // Truncates: A = 180 gives 14.5, so 14, and only A = 360 reaches 29.
  if (age) *age = static_cast<int>(A * 29.0 / 360.0);
  return (1.0 - std::cos(A * kDegToRad)) / 2.0;
}
