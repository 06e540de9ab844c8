/*
 * Computes where the Sun stands over the lunar surface and, from that, when it rises or sets at a
 * feature and which features lie near the terminator. MoonLibrations turns an ecliptic direction
 * into a selenographic longitude and latitude; SunSelenographic feeds it the Moon's direction as
 * seen from the Sun and derives the colongitude. The altitude, the sunrise search and the
 * terminator scan all start from SunSelenographic. Nothing is kept between calls, so each Julian
 * date is computed afresh.
 */
#include "assistants/moon_physics.h"

#include <cmath>

#include "catalog/feature_records.h"
#include "ephemeris/quick_sunmoon.h"
#include "ephemeris/sun.h"
#include "shell/device_utils.h"

namespace {

constexpr double kMoonPhysicsDeg = 0.0174532925199433;
constexpr double kRad = 57.29577951308232;
constexpr double kInclination = 0.02692030744861094;  // I = 1.54242 deg
constexpr double kSelenographicDayRate = 12.19075;     // deg / day
constexpr double kAltitudeTolerance = 0.001;           // deg
constexpr int kMaxSteps = 50;
constexpr double kMaxStepDays = 15.0;

// One term of the physical libration series: coefficient (deg) times
// E^ePower times sin or cos of a sum of multiples of the arguments.
struct LibrationTerm {
  // The tables below fill these fields by position, so their order cannot change without rewriting
  // the rows. For example {0.02520, 1, true, 0, 1, 0, ...} reads as 0.02520 x E x sin(M).
  double coef;
  int ePower;
  bool isSin;
  int8_t D, M, Mp, F, Om, K1, K2;
};

// Meeus ch. 53, rho, sigma and tau.
constexpr LibrationTerm kRho[] = {
    {-0.02752, 0, false, 0, 0, 1, 0, 0, 0, 0},  {-0.02245, 0, true, 0, 0, 0, 1, 0, 0, 0},
    {0.00684, 0, false, 0, 0, 1, -2, 0, 0, 0},  {-0.00293, 0, false, 0, 0, 0, 2, 0, 0, 0},
    {-0.00085, 0, false, -2, 0, 0, 2, 0, 0, 0}, {-0.00054, 0, false, -2, 0, 1, 0, 0, 0, 0},
    {-0.00020, 0, true, 0, 0, 1, 1, 0, 0, 0},   {-0.00020, 0, false, 0, 0, 1, 2, 0, 0, 0},
    {-0.00020, 0, false, 0, 0, 1, -1, 0, 0, 0}, {0.00014, 0, false, -2, 0, 1, 2, 0, 0, 0},
};
constexpr LibrationTerm kSigma[] = {
    {-0.02816, 0, true, 0, 0, 1, 0, 0, 0, 0},  {0.02244, 0, false, 0, 0, 0, 1, 0, 0, 0},
    {-0.00682, 0, true, 0, 0, 1, -2, 0, 0, 0}, {-0.00279, 0, true, 0, 0, 0, 2, 0, 0, 0},
    {-0.00083, 0, true, -2, 0, 0, 2, 0, 0, 0}, {0.00069, 0, true, -2, 0, 1, 0, 0, 0, 0},
    {0.00040, 0, false, 0, 0, 1, 1, 0, 0, 0},  {-0.00025, 0, true, 0, 0, 2, 0, 0, 0, 0},
    {-0.00023, 0, true, 0, 0, 1, 2, 0, 0, 0},  {0.00020, 0, false, 0, 0, 1, -1, 0, 0, 0},
    {0.00019, 0, true, 0, 0, 1, -1, 0, 0, 0},  {0.00013, 0, true, -2, 0, 1, 2, 0, 0, 0},
    {-0.00010, 0, false, 0, 0, 1, -3, 0, 0, 0},
};
constexpr LibrationTerm kTau[] = {
    {0.02520, 1, true, 0, 1, 0, 0, 0, 0, 0},    {0.00473, 0, true, 0, 0, 2, -2, 0, 0, 0},
    {-0.00467, 0, true, 0, 0, 1, 0, 0, 0, 0},   {0.00396, 0, true, 0, 0, 0, 0, 0, 1, 0},
    {0.00276, 0, true, -2, 0, 2, 0, 0, 0, 0},   {0.00196, 0, true, 0, 0, 0, 0, 1, 0, 0},
    {-0.00183, 0, false, 0, 0, 1, -1, 0, 0, 0}, {0.00115, 0, true, -2, 0, 1, 0, 0, 0, 0},
    {-0.00096, 0, true, -1, 0, 1, 0, 0, 0, 0},  {0.00046, 0, true, -2, 0, 0, 2, 0, 0, 0},
    {-0.00039, 0, true, 0, 0, 1, -1, 0, 0, 0},  {-0.00032, 0, true, -1, -1, 1, 0, 0, 0, 0},
    {0.00027, 0, true, -2, -1, 2, 0, 0, 0, 0},  {0.00023, 0, true, 0, 0, 0, 0, 0, 0, 1},
    {-0.00014, 0, true, 2, 0, 0, 0, 0, 0, 0},   {0.00014, 0, false, 0, 0, 2, -2, 0, 0, 0},
    {-0.00012, 0, true, 0, 0, 1, -2, 0, 0, 0},  {-0.00012, 0, true, 0, 0, 2, 0, 0, 0, 0},
    {0.00011, 0, true, -2, -2, 2, 0, 0, 0, 0},
};

struct Arguments {
  double D, M, Mp, F, Om, K1, K2, E;  // radians, E no unit
};

// The array length is deduced, so a row can be added to a table with no count to update. The sum
// is in degrees, as the coefficients are.
template <size_t N>
double SumSeries(const LibrationTerm (&terms)[N], const Arguments& a) {
  double sum = 0;
  for (const LibrationTerm& t : terms) {
    const double arg = t.D * a.D + t.M * a.M + t.Mp * a.Mp + t.F * a.F + t.Om * a.Om +
                       t.K1 * a.K1 + t.K2 * a.K2;
    // E enters for power 1 alone; another power would count as 1 and needs its own case here.
    const double e = t.ePower == 1 ? a.E : 1.0;
    sum += t.coef * e * (t.isSin ? std::sin(arg) : std::cos(arg));
  }
  return sum;
}

// Degrees reduced with fmod (keeping the sign), to radians.
double MoonPhysicsReducedRad(double degrees) { return std::fmod(degrees, 360.0) * kMoonPhysicsDeg; }

}  // namespace

// W is the direction's longitude counted from the node Om, and A the matching angle along the
// lunar equator; taking F away gives the optical longitude. The physical part needs A and bp, so
// it comes last. The four pointers are written without a test and must be valid.
int MoonLibrations(double jd, double lambda, double beta, double* lOptical, double* bOptical,
                   double* lPhysical, double* bPhysical) {
  // Julian centuries from J2000: jd 2488070 gives T = 1.
  const double T = (jd - 2451545.0) / 36525.0;
  const double T2 = T * T, T3 = T2 * T, T4 = T3 * T;
  const double Lp = MoonPhysicsReducedRad(218.3164477 + 481267.88123421 * T - 0.0015786 * T2 + T3 / 538841.0 -
                               T4 / 65194000.0);
  Arguments a{};
  a.D = MoonPhysicsReducedRad(297.8501921 + 445267.1114034 * T - 0.0018819 * T2 + T3 / 545868.0 -
                   T4 / 113065000.0);
  a.M = MoonPhysicsReducedRad(357.5291092 + 35999.0502909 * T - 0.0001536 * T2 + T3 / 24490000.0);
  a.Mp = MoonPhysicsReducedRad(134.9633964 + 477198.8675055 * T + 0.0087414 * T2 + T3 / 69699.0 -
                    T4 / 14712000.0);
  a.F = MoonPhysicsReducedRad(93.272095 + 483202.0175233 * T - 0.0036539 * T2 - T3 / 3526000.0 +
                   T4 / 863310000.0);
  a.Om = MoonPhysicsReducedRad(125.0445479 - 1934.1362891 * T + 0.0020754 * T2 + T3 / 467441.0 -
                    T4 / 60616000.0);
  const double L = MoonPhysicsReducedRad(280.4665 + 36000.7698 * T);
  a.E = 1.0 - 0.002516 * T - 0.0000074 * T2;
  a.K1 = (119.75 + 131.849 * T) * kMoonPhysicsDeg;
  a.K2 = (72.56 + 20.186 * T) * kMoonPhysicsDeg;

  // Nutation in longitude, arcseconds.
  const double dpsi = -17.20 * std::sin(a.Om) - 1.32 * std::sin(2 * L) - 0.23 * std::sin(2 * Lp) +
                      0.21 * std::sin(2 * a.Om);
  const double lam = lambda * kMoonPhysicsDeg, bet = beta * kMoonPhysicsDeg;
  // dpsi goes from arcseconds to degrees to radians: -17.2 becomes -0.00478 degree, which raises W
  // by that much.
  const double W = lam - a.Om - dpsi / 3600.0 * kMoonPhysicsDeg;
  // atan2 takes both parts separately to keep the quadrant; a plain quotient would merge
  // directions 180 degrees apart.
  const double A = std::atan2(std::sin(W) * std::cos(bet) * std::cos(kInclination) -
                                  std::sin(bet) * std::sin(kInclination),
                              std::cos(W) * std::cos(bet));
  // Not reduced to one turn: A = -170 and F = 300 degrees give -470. SunSelenographic reduces the
  // sum afterwards.
  const double lp = A - a.F;
  const double bp = std::asin(-std::sin(W) * std::cos(bet) * std::sin(kInclination) -
                              std::sin(bet) * std::cos(kInclination));
  // rho, sigma and tau stay in degrees, so the physical results need no kRad, unlike the optical
  // ones.
  const double rho = SumSeries(kRho, a);
  const double sigma = SumSeries(kSigma, a);
  const double tau = SumSeries(kTau, a);
  *lOptical = lp * kRad;
  *bOptical = bp * kRad;
  *lPhysical = -tau + (rho * std::cos(A) + sigma * std::sin(A)) * std::tan(bp);
  *bPhysical = sigma * std::cos(A) - rho * std::sin(A);
  return 1;
}

// MoonLibrations expects the direction in which an observer sees the Moon, so the Sun is made the
// observer: lambdaH and betaH are the Moon's place as seen from there.
int SunSelenographic(double jd, double* l0, double* b0, double* c0) {
  const double T = (jd - 2451545.0) / 36525.0;
  double lamRad = 0, betRad = 0, delta = 0;
  MoonPositionFromT(T, &lamRad, &betRad, &delta);
  const double lambda = std::fmod(lamRad * kRad, 360.0);
  const double beta = std::fmod(betRad * kRad, 360.0);
  double sunLon = 0, sunLat = 0, R = 1;
  SunEclipticPosition(T, &sunLon, &sunLat, &R);
  const double lambda0 = std::fmod(sunLon * kRad, 360.0);
  // Used as a pure number, so delta and R must be in the same unit.
  const double ratio = delta / R;
  // lambda0 + 180 is the Earth's direction from the Sun; the last term shifts it to the Moon. With
  // a ratio of 0.0026 the shift is at most 0.0026 x 57.296 = 0.149 degree.
  const double lambdaH =
      lambda0 + 180.0 + ratio * 57.296 * std::cos(beta * kMoonPhysicsDeg) * std::sin((lambda0 - lambda) * kMoonPhysicsDeg);
  const double betaH = ratio * beta;
  double lp = 0, bp = 0, lpp = 0, bpp = 0;
  MoonLibrations(jd, lambdaH, betaH, &lp, &bp, &lpp, &bpp);
  *l0 = std::fmod(lp + lpp, 360.0);
  *b0 = std::fmod(bp + bpp, 360.0);
  // l0 = 100 gives 350, and l0 = -30 gives 480, reduced to 120.
  double c = std::fmod(450.0 - *l0, 360.0);
  if (c < 0) c += 360.0;  // 450 - l0 lies in (90, 810): only a guard
  *c0 = c;
  return 1;
}

namespace {

// Takes degrees throughout. With b0 = beta = c0 = 0 and eta = 30 the sine is 0.5 and the altitude
// 30.
double AltitudeFrom(double b0, double c0, double eta, double beta) {
  const double s = std::sin(b0 * kMoonPhysicsDeg) * std::sin(beta * kMoonPhysicsDeg) +
                   std::cos(b0 * kMoonPhysicsDeg) * std::cos(beta * kMoonPhysicsDeg) * std::sin((c0 + eta) * kMoonPhysicsDeg);
  // Rounding can push the sine slightly past 1, where asin would give NaN.
  return std::asin(std::fmax(-1.0, std::fmin(1.0, s))) * kRad;
}

}  // namespace

double SunAltitudeAtFeature(double jd, double eta, double beta) {
  double l0 = 0, b0 = 0, c0 = 0;
  SunSelenographic(jd, &l0, &b0, &c0);
  return AltitudeFrom(b0, c0, eta, beta);
}

// Divides the altitude by a fixed rate of change to estimate the time to the crossing, moves there
// and measures again, until the altitude is within kAltitudeTolerance.
double FeatureSunriseSunset(double jd, double eta, double beta, int rising) {
  // Near a pole cos(beta) vanishes and the Sun's altitude hardly follows the
  // colongitude: there is no crossing to iterate to.
  if (!(std::fabs(beta) < 89.9) || !std::isfinite(jd) || !std::isfinite(eta)) {
    // The latitude test is a negated "less than", so a NaN beta ends here too.
    return kNoLunarSunEvent;
  }
  // The Sun climbs more slowly away from the equator: at beta = 60 the rate is 6.095 degrees a
  // day, so an altitude of 6 gives a step of 0.98 day.
  const double rate = kSelenographicDayRate * std::cos(beta * kMoonPhysicsDeg);
  double result = kNoLunarSunEvent;
  for (int i = 0; i < kMaxSteps; ++i) {
    ShowWaitCursor(1);
    const double h = SunAltitudeAtFeature(jd, eta, beta);
    // At high latitudes the rate is tiny and the quotient can reach months; the cap keeps one step
    // within about half a lunar day.
    const double step = std::fmax(-kMaxStepDays, std::fmin(kMaxStepDays, h / rate));
    // With the Sun up, its rise lies in the past and its set in the future, hence the opposite
    // signs. The step is applied before the test, so the returned date includes the last
    // correction.
    jd = rising ? jd - step : jd + step;
    if (std::fabs(h) <= kAltitudeTolerance) {
      result = jd;
      break;
    }
  }
  HideWaitCursor(0);
  return result;
}

double FeatureSunrise(double jd, double eta, double beta) {
  return FeatureSunriseSunset(jd, eta, beta, 1);
}

double FeatureSunset(double jd, double eta, double beta) {
  return FeatureSunriseSunset(jd, eta, beta, 0);
}

// The Sun's place is computed once for the whole scan. The scan stops when capacity is reached, so
// a full list holds the lowest matching record numbers.
int CountFeaturesNearTerminator(double jd, uint32_t* indexes, int capacity, int minDiameterKm,
                                int altitudeLimitDeg) {
  // Sines are compared instead of altitudes, sparing an asin per feature. This relies on the sine
  // growing with the angle, so the limit must lie in 0 to 90.
  const double s = std::sin(altitudeLimitDeg * kMoonPhysicsDeg);
  double l0 = 0, b0 = 0, c0 = 0;
  SunSelenographic(jd, &l0, &b0, &c0);
  const int32_t n = MoonFeatureCount();
  int count = 0;
  if (n > 0) {
    const double sb0 = std::sin(b0 * kMoonPhysicsDeg), cb0 = std::cos(b0 * kMoonPhysicsDeg);
    for (int32_t i = 0; i < n && count < capacity; ++i) {
      ShowWaitCursor(1);
      MoonFeatureRecord r{};
      if (!GetMoonFeatureRecord(i, &r)) continue;
      if (r.DiameterKm < static_cast<float>(minDiameterKm)) continue;
      // The record's latitude has the opposite sign to the north-positive beta used here. beta is
      // in radians, eta stays in degrees.
      const double beta = -static_cast<double>(r.Latitude) * kMoonPhysicsDeg;
      const double eta = static_cast<double>(r.Longitude);
      const double x = std::sin(beta) * sb0 + std::cos(beta) * cb0 * std::sin((eta + c0) * kMoonPhysicsDeg);
      if (x >= 0 && x <= s) indexes[count++] = static_cast<uint32_t>(i);
    }
  }
  HideWaitCursor(0);
  return count;
}
