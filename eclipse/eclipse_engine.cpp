/*
 * Gives the Sun's and Moon's geocentric places to the eclipse computations, from the full theories
 * or by interpolation in five stored rows. Each apparent-place function picks its source, then
 * passes ecliptic coordinates through EclipticToEquatorial and leaves a copy of the result in the
 * shared record EclipseEngine. That conversion reads nutation and obliquity from the same record,
 * so both must be stored there before a place is asked for; NutationShort hands them to its caller
 * and does not store them.
 */
#include "eclipse/eclipse_engine.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "ephemeris/moon.h"
#include "ephemeris/sun.h"
#include "shell/device_utils.h"

EclipseEngineState EclipseEngine;
int32_t FastEphemerisFlag = 1;
FivePointTable SunTable;
FivePointTable MoonTable;

namespace {

constexpr double kEclipseEnginePi = std::numbers::pi;
constexpr double kEclipseEngineDeg = 0.0174532925199433;

using EclipticSource = void (*)(double T, double* longitude, double* latitude, double* distance);

// T0 is the first row, not the middle: the rows span T0 to T0 + 4 step, so a table centred on an
// instant needs T0 = instant - 2 step.
void MakeTable(FivePointTable* table, EclipticSource source, double T0, double step, double offset) {
  *table = FivePointTable{};
  for (int k = 0; k < 5; ++k) {
    ShowWaitCursor(1);
    table->t[k] = T0 + k * step;
    source(table->t[k], &table->longitude[k], &table->latitude[k], &table->distance[k]);
    // Keep the longitudes continuous: the theories reduce them to one turn.
    if (k > 0) {
      const double previous = table->longitude[k - 1];
      // A previous longitude of 6.27 and a new one of 0.01 differ by -6.26, which rounds to -1
      // turn, so the row becomes 6.293. Without this the interpolating polynomial would swing
      // through a jump of a full turn.
      table->longitude[k] -= 2.0 * kEclipseEnginePi * std::round((table->longitude[k] - previous) / (2.0 * kEclipseEnginePi));
    }
  }
  for (double& longitude : table->longitude) longitude += offset;
  table->built = true;
  HideWaitCursor(0);
}

void FromTable(const FivePointTable& table, double T, double* longitude, double* latitude, double* distance) {
  if (!table.built) return;
  *longitude = LagrangeInterpolate(T, 5, table.t, table.longitude);
  *latitude = LagrangeInterpolate(T, 5, table.t, table.latitude);
  *distance = LagrangeInterpolate(T, 5, table.t, table.distance);
}

}  // namespace

void EclipseSetFastEphemeris(int flag) {
  FastEphemerisFlag = flag;
  // Until the cache is filled again EclipticToEquatorial works with an obliquity of 0, as if
  // ecliptic and equator coincided.
  EclipseEngine.dpsi = 0.0;
  EclipseEngine.epsilon = 0.0;
}

void SunApparentPosition(double T, double* ra, double* dec, double* distance) {
  double lambda = 0.0, beta = 0.0, R = 1.0;
  if (FastEphemerisFlag && SunTable.built) {
    SunFromTable(T, &lambda, &beta, &R);
  } else {
    SunEclipticPosition(T, &lambda, &beta, &R);
  }
  // Annual aberration (Meeus 25.10 with the eccentricity of 25.4).
  const double e = 0.016708634 - 0.000042037 * T - 0.0000001267 * T * T;
  // The constant is in arcseconds, hence the division by 3600 before the conversion to radians. At
  // R = 1 the shift is about 0.00569 degrees; it is applied to table and full positions alike.
  lambda -= 20.49554086443936 * (1.0 - e * e) / R / 3600.0 * kEclipseEngineDeg;
  double raHours = 0.0, delta = 0.0;
  EclipticToEquatorial(lambda, beta, &raHours, &delta);
  EclipseEngine.sunRaHours = raHours;
  EclipseEngine.sunDec = delta;
  EclipseEngine.sunDistance = R;
  *ra = raHours * 0.26179938779914946;
  *dec = delta;
  *distance = R;
}

// Same path as the Sun's, but no aberration term is applied to the longitude.
void MoonApparentPosition(double T, double* ra, double* dec, double* distance) {
  double lambda = 0.0, beta = 0.0, Delta = 0.0025;
  if (FastEphemerisFlag && MoonTable.built) {
    MoonFromTable(T, &lambda, &beta, &Delta);
  } else {
    MoonEclipticPosition(T, &lambda, &beta, &Delta);
  }
  double raHours = 0.0, delta = 0.0;
  EclipticToEquatorial(lambda, beta, &raHours, &delta);
  EclipseEngine.moonRaHours = raHours;
  EclipseEngine.moonDec = delta;
  EclipseEngine.moonDistance = Delta;
  *ra = raHours * 15.0 * kEclipseEngineDeg;
  *dec = delta;
  *distance = Delta;
}

void EclipticToEquatorial(double lambda, double beta, double* raHours, double* dec) {
  const double l = lambda + EclipseEngine.dpsi;
  const double eps = EclipseEngine.epsilon;
  *dec = std::asin(std::sin(beta) * std::cos(eps) + std::cos(beta) * std::sin(eps) * std::sin(l));
  // Both arguments are the direction's components divided by cos(beta), which is positive, so
  // atan2 still finds the right quadrant. With beta = 0 and l = 90 degrees it gives 6 hours.
  double alpha = std::atan2(std::sin(l) * std::cos(eps) - std::tan(beta) * std::sin(eps), std::cos(l));
  if (alpha < 0.0) alpha += 2.0 * kEclipseEnginePi;
  *raHours = alpha * 3.819718634205488;
  // Rounding can bring an angle just below a full turn to 24 exactly, which must read as 0.
  if (*raHours >= 24.0) *raHours -= 24.0;
}

// The Moon's anomaly comes before the Sun's in the output list, and every pointer is written, so
// none may be null. For negative T, fmod leaves negative angles, which the sines and cosines
// accept. Om is not reduced, and its T2 term is already in radians.
double FundamentalArguments(double T, double* D, double* Mp, double* M, double* F, double* Om,
                            double* eps0, double* Lp) {
  const double T2 = T * T, T3 = T2 * T, T4 = T3 * T;
  *D = std::fmod(297.8501921 + 445267.1114034 * T - 0.0018819 * T2 + T3 / 545868.0 - T4 / 1.13065e8, 360.0) *
       kEclipseEngineDeg;
  *M = std::fmod(357.5291092 + 35999.0502909 * T - 0.0001536 * T2 + T3 / 2.449e7, 360.0) * kEclipseEngineDeg;
  *Mp = std::fmod(134.9633964 + 477198.8675055 * T + 0.0087414 * T2 + T3 / 69699.0 - T4 / 1.4712e7, 360.0) *
        kEclipseEngineDeg;
  *F = std::fmod(93.2720950 + 483202.0175233 * T - 0.0036539 * T2 - T3 / 3.526e6 + T4 / 8.6331e8, 360.0) *
       kEclipseEngineDeg;
  *Lp = std::fmod(218.3164477 + 481267.88123421 * T - 0.0015786 * T2 + T3 / 538841.0 - T4 / 6.5194e7, 360.0) *
        kEclipseEngineDeg;
  *Om = (125.04452 - 1934.136261 * T + T3 / 450000.0) * kEclipseEngineDeg + 3.614227815029858e-5 * T2;
  // Laskar's mean obliquity (Meeus 22.3) in T, cut after the seventh power.
  const double T5 = T4 * T, T6 = T5 * T, T7 = T6 * T;
  *eps0 = (23.433333333333334 + (21.448 - 46.8093 * T - 0.000155 * T2 + 0.00199925 * T3 - 5.138e-7 * T4 -
                                 2.4967e-8 * T5 - 3.905e-11 * T6 + 7.12e-14 * T7) /
                                    3600.0) *
          kEclipseEngineDeg;
  return *eps0;
}

void NutationShort(double T, double* dpsi, double* epsilon) {
  double D, Mp, M, F, Om, eps0, Lp;
  FundamentalArguments(T, &D, &Mp, &M, &F, &Om, &eps0, &Lp);
  double sumPsi = 0.0, sumEps = 0.0;
  for (const EclipseNutationRow& r : kEclipseNutationRows) {
    // The amplitudes are in units of 0.0001 arcsecond, so dividing a sum by 3.6e7 gives degrees:
    // 36000 units are 3.6 arcseconds, or 0.001 degree.
    const double arg = r.D * D + r.M * M + r.Mp * Mp + r.F * F + r.Om * Om;
    sumPsi += (r.A + r.At * T) * std::sin(arg);
    sumEps += (r.B + r.Bt * T) * std::cos(arg);
  }
  *dpsi = sumPsi / 3.6e7 * kEclipseEngineDeg;
  *epsilon = eps0 + sumEps / 3.6e7 * kEclipseEngineDeg;
}

void MakeSunTable(double T0, double step, double longitudeOffset) {
  FreeSunTable();
  MakeTable(&SunTable, SunEclipticPosition, T0, step, longitudeOffset);
}

void MakeMoonTable(double T0, double step, double longitudeOffset) {
  FreeMoonTable();
  MakeTable(&MoonTable, MoonEclipticPosition, T0, step, longitudeOffset);
}

void FreeSunTable() { SunTable = FivePointTable{}; }
void FreeMoonTable() { MoonTable = FivePointTable{}; }

void SunFromTable(double T, double* longitude, double* latitude, double* distance) {
  FromTable(SunTable, T, longitude, latitude, distance);
}

void MoonFromTable(double T, double* longitude, double* latitude, double* distance) {
  FromTable(MoonTable, T, longitude, latitude, distance);
}

// The xs must be distinct, or a denominator becomes 0. There is no range check: outside the xs the
// polynomial extrapolates. Through (0, 0), (1, 1), (2, 4) at x = 3 the terms are 0, -3 and 12, sum
// 9.
double LagrangeInterpolate(double x, int n, const double* xs, const double* ys) {
  double sum = 0.0;
  for (int i = 0; i < n; ++i) {
    double numerator = 1.0, denominator = 1.0;
    for (int j = 0; j < n; ++j) {
      if (j == i) continue;
      numerator *= x - xs[j];
      denominator *= xs[i] - xs[j];
    }
    sum += ys[i] * numerator / denominator;
  }
  return sum;
}

int32_t EclipseTruncToInt(double value) {
  // NaN fails both comparisons below and would reach the cast, which is undefined for it.
  if (std::isnan(value)) return 0;
  constexpr double lo = std::numeric_limits<int32_t>::min();
  constexpr double hi = std::numeric_limits<int32_t>::max();
  if (value <= lo) return std::numeric_limits<int32_t>::min();
  if (value >= hi) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(value);
}
