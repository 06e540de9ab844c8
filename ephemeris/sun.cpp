#include "ephemeris/sun.h"

#include <cmath>

#include "compute/angles.h"
#include "compute/astrometry.h"
#include "ephemeris/moon.h"
#include "ephemeris/sun_series_table.h"

namespace {

// Sum of A cos(B + nu T) over one series, in its own units (1e-8 rad or AU).
double SunSeriesSum(EarthSeriesIndex s, double T) {
  const SeriesSpan& span = kEarthSeries[s];
  double sum = 0.0;
  for (int k = 0; k < span.count; ++k) {
    const SeriesTerm& t = span.terms[k];
    sum += t.a * std::cos(t.b + t.nu * T);
  }
  return sum;
}

}  // namespace

double EarthLongitudeSeries(double T) {
  // Powers of tau (Julian millennia) formed from T.
  const double t1 = T / 10, t2 = T * T / 100, t3 = T * T * T / 1000;
  const double t4 = T * T * T * T / 10000, t5 = T * T * T * T * T / 100000;
  double S = SunSeriesSum(kL0, T) + SunSeriesSum(kL1, T) * t1;
  // Bring the bulk into one turn before the small higher powers are added.
  S -= std::floor(S / 200000000.0 / kPi) * 628318530.7179586;
  S += SunSeriesSum(kL2, T) * t2 + SunSeriesSum(kL3, T) * t3 + SunSeriesSum(kL4, T) * t4 +
       SunSeriesSum(kL5, T) * t5;
  return std::fmod(S / 1e8 * kRadToDeg, 360.0);
}

void SunEclipticPosition(double T, double* longitude, double* latitude, double* distance) {
  const double theta = EarthLongitudeSeries(T) + 180.0;  // degrees, [180, 540)
  const double B = (SunSeriesSum(kB0, T) + SunSeriesSum(kB1, T) * T / 10) / 1e8 * kRadToDeg;
  // FK5 correction (Meeus 25.9).
  const double lp = (theta - 1.397 * T - 0.00031 * T * T) * kDegToRad;
  *latitude = (1.0877777777777778e-5 * (std::cos(lp) - std::sin(lp)) - B) * kDegToRad;
  *longitude = (theta - 2.5091666666666666e-5) * kDegToRad;
  *distance = (SunSeriesSum(kR0, T) + SunSeriesSum(kR1, T) * T / 10 + SunSeriesSum(kR2, T) * T * T / 100 +
               SunSeriesSum(kR3, T) * T * T * T / 1000 +
               SunSeriesSum(kR4, T) * T * T * T * T / 10000) /
              1e8;
}

void SunApparentPlace(BodyPosition* out, double T, double sunLongitude, double dpsi,
                      double deps) {
  const double eps = TrueObliquity(T, deps);
  double lambda = 0, beta = 0, R = 0;
  SunEclipticPosition(T, &lambda, &beta, &R);
  // Nutation, and aberration 20.4898" scaled by the distance.
  lambda += (dpsi / 3600.0 - 0.005691611111111111 / R) * kDegToRad;
  out->distance = R;
  EclipticToEquatorial(lambda, beta, eps, &out->ra, &out->dec);
  double illumination = 0;
  MoonFormulaPhaseAngle(lambda, beta, sunLongitude, T, &illumination);
  out->moonIllumination = illumination;
  out->magnitude = kSunMagnitude;
}

void SunPosition(BodyPosition* out, double T, double sunLongitude) {
  double dpsi = 0, deps = 0;
  nutation_angles(T, &dpsi, &deps);
  SunApparentPlace(out, T, sunLongitude, dpsi, deps);
}

double EquationOfTimeMinutesAt(double jdUt, double deltaTSeconds) {
  const double jdTt = jdUt + deltaTSeconds / 86400.0;
  const double T = (jdTt - 2451545.0) / 36525.0;
  double meanObliquity = 0, trueObliquity = 0, equinoxes = 0, dpsi = 0, deps = 0;
  earthtilt(jdTt, &meanObliquity, &trueObliquity, &equinoxes, &dpsi, &deps);
  BodyPosition sun{};
  SunApparentPlace(&sun, T, 0.0, dpsi, deps);
  // Apparent sidereal time from the UT date split at its day, for precision.
  const double whole = std::floor(jdUt);
  double gast = 0;
  sidereal_time(whole, jdUt - whole, equinoxes, &gast);
  const double utHours = (jdUt + 0.5 - std::floor(jdUt + 0.5)) * 24.0;
  const double degrees = 15.0 * (gast - 12.0 - utHours) - sun.ra * kRadToDeg;
  return 4.0 * std::remainder(degrees, 360.0);
}
