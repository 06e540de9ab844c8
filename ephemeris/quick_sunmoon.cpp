/*
 * Computes low-cost right ascension and declination of the Sun and Moon from local civil time.
 * QuickSunPosition and QuickMoonPosition take the GMT offset from the global ObserverSite and
 * Delta T from the date, then pass both to the At versions, which do the work without reading that
 * global. The Sun comes from MeanSunOfDate; the Moon comes from ArgumentsAt, whose angles
 * QuickMoonSeriesSum combines with the term tables, followed by a rotation to the equator.
 * MoonPositionFromT uses the same tables but stays in ecliptic coordinates and adds the distance.
 */
#include "ephemeris/quick_sunmoon.h"

#include <cmath>

#include "compute/angles.h"
#include "compute/calendar.h"
#include "ephemeris/delta_t.h"
#include "ephemeris/mean_sun.h"
#include "records/preferences.h"

namespace {

constexpr double kKmPerAu = 149597870.0;  // astronomical unit

// Julian date of TT for a local civil instant: Delta T in whole seconds.
double LocalToJde(const CivilTime& t, int gmtOffsetMinutes, double deltaTSeconds) {
  // The cast drops the fraction, so 63.8 becomes 63; the Moon moves about half an arcsecond in a
  // second, far below the error of the series. The sum passed on can exceed 59 (30 + 63 = 93), so
  // DateTimeToJD has to carry excess seconds.
  const int deltaT = static_cast<int>(deltaTSeconds);
  return DateTimeToJD(t.year, t.month, t.day, t.hour, t.minute, t.second + deltaT, gmtOffsetMinutes);
}

// One periodic term: multiples of D, M, M', F and a coefficient; withE marks
// the terms multiplied by the eccentricity factor E.
struct Term {
  // Explicitly signed, because multiples such as -2 would be lost where plain char is unsigned.
  signed char d, m, mp, f;
  double coefficient;
  // Set in the tables exactly where m is not 0. As m is 1 or -1 in those rows, the first power of
  // E is enough; a term with m of 2 would need its square.
  bool withE;
};

// Longitude, sine terms, 0.000001 degree.
constexpr Term kLongitude[] = {
    {0, 0, 1, 0, 6288763.889, false},  {2, 0, -1, 0, 1276428.849, false}, {2, 0, 0, 0, 660240.94, false},
    {0, 0, 2, 0, 213610.419, false},   {0, 1, 0, 0, -185267.373, true},   {0, 0, 0, 2, -114329.451, false},
    {2, 0, -2, 0, 58793.019, false},   {2, -1, -1, 0, 57067.542, true},   {2, 0, 1, 0, 53321.042, false},
    {2, -1, 0, 0, 45759.606, true},    {0, 1, -1, 0, -40924.039, true},   {1, 0, 0, 0, -34718.906, false},
    {0, 1, 1, 0, -30384.497, true},    {2, 0, 0, -2, 15327.225, false},   {0, 0, 1, 2, -12527.867, false},
    {0, 0, 1, -2, 10981.647, false},   {4, 0, -1, 0, 10674.928, false},   {0, 0, 3, 0, 10034.344, false},
};

// Latitude, sine terms, 0.000001 degree.
constexpr Term kLatitude[] = {
    {0, 0, 0, 1, 5128122, false}, {0, 0, 1, 1, 280602, false},  {0, 0, 1, -1, 277693, false},
    {2, 0, 0, -1, 173237, false}, {2, 0, -1, 1, 55413, false},  {2, 0, -1, -1, 46271, false},
    {2, 0, 0, 1, 32573, false},   {0, 0, 2, 1, 17198, false},   {2, 0, 1, -1, 9266, false},
    {0, 0, 2, -1, 8822, false},   {2, -1, 0, -1, 8216, true},   {2, 0, -2, -1, 4324, false},
    {2, 0, 1, 1, 4200, false},    {2, 1, 0, -1, -3359, true},
};

// Distance, cosine terms, 0.001 km.
constexpr Term kDistance[] = {
    {0, 0, 1, 0, -20904633.237, false}, {2, 0, -1, 0, -3705417.385, false}, {2, 0, 0, 0, -2964633.961, false},
    {0, 0, 2, 0, -569885.876, false},   {2, 0, -2, 0, 246638.316, false},   {2, -1, 0, 0, -205251.95, true},
    {2, 0, 1, 0, -171229.07, false},    {2, -1, -1, 0, -152399.56, true},   {0, 1, -1, 0, -129937.037, true},
    {1, 0, 0, 0, 108977.756, false},    {0, 1, 1, 0, 104975.467, true},     {0, 0, 1, -2, 79625.885, false},
    {0, 1, 0, 0, 48998.34, true},
};

struct LunarArguments {
  double meanLon, d, m, mp, f;  // radians
  double e;                     // eccentricity factor
};

// t counts Julian centuries from J2000.0. The polynomials are in degrees and each is reduced
// before use, since the Moon's longitude alone gains over 481000 degrees a century.
LunarArguments ArgumentsAt(double t) {
  LunarArguments a;
  a.meanLon = ReducedRad(218.3164591 + 481267.88134236 * t - 0.0015786 * t * t);
  a.d = ReducedRad(297.8502042 + 445267.1115168 * t - 0.0018819 * t * t);
  a.m = ReducedRad(357.5291092 + 35999.0502909 * t - 0.0001536 * t * t);
  a.mp = ReducedRad(134.9634114 + 477198.8676313 * t + 0.008997 * t * t);
  a.f = ReducedRad(93.272095 + 483202.0175233 * t - 0.0036539 * t * t);
  a.e = 1.0 - 0.002516 * t;
  return a;
}

// The table's length is deduced from the array, so terms can be added or removed without a count
// to maintain. The result stays in the table's own unit, and the caller picks the cosine for
// distance and the sine for the angles.
template <size_t N>
double QuickMoonSeriesSum(const Term (&terms)[N], const LunarArguments& a, bool cosine) {
  double sum = 0.0;
  for (const Term& term : terms) {
    const double arg = term.d * a.d + term.m * a.m + term.mp * a.mp + term.f * a.f;
    double value = term.coefficient * (cosine ? std::cos(arg) : std::sin(arg));
    if (term.withE) value *= a.e;
    sum += value;
  }
  return sum;
}

}  // namespace

void QuickSunPosition(double* raHours, double* decDeg, int year, int month, int day, int hour,
                      int minute, int second) {
  QuickSunPositionAt(raHours, decDeg, CivilTime{year, month, day, hour, minute, second},
                     ObserverSite.GmtOffset, DeltaT(year, month, day));
}

void QuickMoonPosition(double* raHours, double* decDeg, int year, int month, int day, int hour,
                       int minute, int second) {
  QuickMoonPositionAt(raHours, decDeg, CivilTime{year, month, day, hour, minute, second},
                      ObserverSite.GmtOffset, DeltaT(year, month, day));
}

void QuickSunPositionAt(double* raHours, double* decDeg, const CivilTime& when, int gmtOffsetMinutes,
                        double deltaTSeconds) {
  // Epoch 1900, as MeanSunOfDate expects; the Moon's t below starts at 2451545.0, exactly 36525
  // days later, so mixing them up shifts the result by one whole century.
  const double t = (LocalToJde(when, gmtOffsetMinutes, deltaTSeconds) - 2415020.0) / 36525.0;
  const MeanSun sun = MeanSunOfDate(t);
  const double lambda = sun.trueLongitude, obliquity = sun.obliquity;
  double ra = std::atan2(std::sin(lambda) * std::cos(obliquity), std::cos(lambda)) / kDegToRad / 15.0;
  if (ra < 0.0) ra += 24.0;
  // A tiny negative angle plus 24 can round to exactly 24.0, which would fall outside the
  // half-open range.
  if (ra >= 24.0) ra -= 24.0;
  *raHours = ra;
  *decDeg = std::asin(std::sin(lambda) * std::sin(obliquity)) / kDegToRad;
}

void QuickMoonPositionAt(double* raHours, double* decDeg, const CivilTime& when, int gmtOffsetMinutes,
                         double deltaTSeconds) {
  const double t = (LocalToJde(when, gmtOffsetMinutes, deltaTSeconds) - 2451545.0) / 36525.0;
  const LunarArguments a = ArgumentsAt(t);
  // Left unreduced, since just its sine and cosine are used. The largest term is 6288763.889 /
  // 1e6, or 6.29 degrees.
  const double lambda = a.meanLon + std::fmod(QuickMoonSeriesSum(kLongitude, a, false) / 1e6, 360.0) * kDegToRad;
  const double beta = QuickMoonSeriesSum(kLatitude, a, false) / 1e6 * kDegToRad;
  const double obliquity = (84381.448 - 46.815 * t - 0.00059 * t * t) / 3600.0 * kDegToRad;

  // The two-argument arctangent keeps the quadrant. The tangent of beta stays small because the
  // latitude terms add up to about 6 degrees at most.
  double alpha = std::atan2(std::sin(lambda) * std::cos(obliquity) - std::tan(beta) * std::sin(obliquity),
                            std::cos(lambda));
  if (alpha < 0.0) alpha += kTwoPi;
  double ra = alpha / kDegToRad / 15.0;
  if (ra >= 24.0) ra -= 24.0;
  *raHours = ra;
  *decDeg = std::asin(std::sin(beta) * std::cos(obliquity) +
                      std::cos(beta) * std::sin(obliquity) * std::sin(lambda)) / kDegToRad;
}

double MoonPositionFromT(double t, double* longitudeRad, double* latitudeRad, double* distanceAu) {
  // Expects centuries already in TT, so no calendar or Delta T step is applied. Distance terms are
  // in 0.001 km: with M' at 0 the leading one gives 385000.55 - 20904.63 = 364095.92 km, or
  // 0.002434 AU.
  const LunarArguments a = ArgumentsAt(t);
  *longitudeRad = a.meanLon + std::fmod(QuickMoonSeriesSum(kLongitude, a, false) / 1e6, 360.0) * kDegToRad;
  *latitudeRad = std::fmod(QuickMoonSeriesSum(kLatitude, a, false) / 1e6, 360.0) * kDegToRad;
  // 385000.55 km mean distance.
  *distanceAu = (385000.55 + QuickMoonSeriesSum(kDistance, a, true) / 1000.0) / kKmPerAu;
  return *distanceAu;
}
