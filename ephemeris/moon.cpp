/*
 * Computes the Moon's place, phase, magnitude and apparent size from trigonometric series.
 * MoonPosition gets the nutation and passes it to MoonApparentPlace, which evaluates the series,
 * shifts the longitude by the nutation, rotates to the equator with the true obliquity, and
 * derives phase and magnitude from the same ecliptic place. The series sums stay in millionths of
 * a degree and thousandths of a kilometre until the end. Angles are in radians, except that the
 * phase angle is in degrees and the nutation in arcseconds.
 */
#include "ephemeris/moon.h"

#include <cmath>
#include <cstdint>

#include "compute/angles.h"
#include "compute/astrometry.h"
#include "ephemeris/moon_series_table.h"

namespace {

// Divides the series distance into AU and later multiplies it back into km for the diameter. Both
// uses must share one value, or the diameter would be scaled by the ratio of the two.
constexpr double kMoonTheoryAuKm = 149597870.0;

// The coefficients are 16-bit, so a row added here must keep them within -32768..32767; the main
// tables have 32-bit fields.
struct FurtherTermLR {
  int8_t d, m, mp, f;
  int16_t sigmaL, sigmaR;  // 1e-6 degree, 1e-3 km; 0: no term
};
struct FurtherTermB {
  int8_t d, m, mp, f;
  int16_t sigmaB;  // 1e-6 degree
};

// Periodic terms beyond Meeus's tables, added to the same sums.
constexpr FurtherTermLR kFurtherLR[72] = {
    {0, 3, 0, 0, -28, -1419},  {0, 2, 0, 0, 0, 1066},      {1, 1, 1, 0, 0, -933},
    {3, 0, -2, 0, 0, 862},     {1, 1, -1, 0, 0, 851},      {2, -1, 2, 0, 0, -849},
    {1, 1, 1, -2, 0, -796},    {2, 0, -4, 0, 0, 779},      {2, 0, -2, 2, -149, 774},
    {2, 0, 3, 0, 0, -670},     {2, -2, 1, 0, 209, -658},   {2, -1, 0, -2, 0, 657},
    {2, 0, -1, 2, 0, 596},     {4, 1, -1, 0, -176, 579},   {4, 0, -3, 0, 0, -514},
    {4, 0, 0, -2, 0, -508},    {1, -1, 0, 0, -155, 498},   {2, -1, -3, 0, 133, 495},
    {2, 0, -2, -2, -156, 473}, {6, 0, -2, 0, 159, -423},   {0, 1, -3, 0, -186, -422},
    {2, -3, 0, 0, 94, -411},   {1, 0, 2, 0, -162, 379},    {0, 1, 3, 0, -152, 355},
    {2, -2, -2, 0, 82, 343},   {0, 1, -1, 2, 0, 335},      {1, 1, -2, 0, 97, 332},
    {2, -1, -1, -2, 0, 323},   {4, 0, -1, -2, 84, -322},   {2, 0, 1, 2, -275, 0},
    {2, 0, 0, 0, 263, 0},      {1, 0, 0, -2, -162, 0},     {2, 0, 2, -2, -126, 0},
    {2, -1, -1, 2, -118, 0},   {0, 0, 0, 4, 117, 0},       {0, 1, 0, 2, 115, 0},
    {3, 0, 0, 0, 112, 0},      {6, 0, -1, 0, 110, 0},      {2, -1, 0, 2, -106, 0},
    {2, -1, 1, -2, -104, 0},   {4, 1, -2, 0, -99, 0},      {0, 0, 3, 2, -91, 0},
    {4, -2, -1, 0, 86, 0},     {0, 1, -1, -2, 84, 0},      {6, 0, -3, 0, 81, 0},
    {2, 1, 2, 0, -81, 0},      {4, 1, 0, 0, -80, 0},       {4, -1, 1, 0, 78, 0},
    {3, 1, -1, 0, 76, 0},      {0, 1, 1, 2, 73, 0},        {1, 0, 0, 2, 71, 0},
    {3, 0, 0, -2, -70, 0},     {2, 2, -2, 0, -69, 0},      {2, -3, -1, 0, 69, 0},
    {3, -1, -1, 0, -64, 0},    {4, 0, 2, 0, 61, 0},        {4, 0, -1, 2, -56, 0},
    {0, 2, -2, 0, -54, 0},     {2, 2, 0, 0, -52, 0},       {2, 0, -1, -2, 50, 0},
    {2, 1, -3, 0, 49, 0},      {4, 0, -2, 2, -47, 0},      {4, -2, -2, 0, 44, 0},
    {4, -2, 0, 0, 42, 0},      {3, 1, 0, 0, 42, 0},        {1, -1, -1, 0, -38, 0},
    {1, 0, -3, 0, -36, 0},     {6, 0, 0, 0, 35, 0},        {2, 0, 2, 2, -34, 0},
    {1, -1, 1, 0, -34, 0},     {0, 0, 5, 0, 31, 0},        {4, -1, -3, 0, 28, 0},
};

constexpr FurtherTermB kFurtherB[34] = {
    {3, 0, 0, -1, -98},  {4, -1, -1, 1, 94},  {2, 0, -1, -3, 91}, {2, -2, -1, 1, 87},
    {0, 1, 2, -1, -87},  {3, 0, -1, -1, -85}, {0, 1, -2, 1, -84}, {2, 0, 1, -3, -81},
    {2, -2, -1, -1, 75}, {0, 0, 4, 1, 73},    {2, 0, -3, 1, 71},  {2, 0, -1, 3, -68},
    {2, 1, 1, 1, -66},   {4, -1, -2, 1, 59},  {4, 0, 1, 1, 59},   {3, 0, -1, 1, -57},
    {4, 1, -1, -1, -48}, {4, -1, 0, 1, 44},   {2, 0, 3, -1, 41},  {2, 0, 0, 3, -40},
    {1, 0, -1, 1, 39},   {2, 0, 3, 1, 38},    {2, 2, 0, -1, -37}, {2, 0, 0, -1, 37},
    {0, 0, 2, -3, -36},  {2, -1, 2, -1, 36},  {2, -1, 2, 1, 34},  {0, 0, 2, 3, -33},
    {0, 2, -1, -1, -31}, {2, 2, -1, 1, -31},  {4, 1, 0, -1, -31}, {1, 0, -2, -1, -30},
    {2, 2, -1, -1, -29}, {1, 1, 1, 1, 28},
};

// Used by both the position series and the phase-angle formula, so a change here moves both.
double SunMeanAnomaly(double T) {
  return ReducedRad(357.5291092 + 35999.0502909 * T - 0.0001536 * T * T + T * T * T / 24490000.0);
}

double MoonMeanAnomaly(double T) {
  const double T2 = T * T, T3 = T2 * T, T4 = T3 * T;
  return ReducedRad(134.9633964 + 477198.8675055 * T + 0.0087414 * T2 + T3 / 69699.0 -
                    T4 / 14712000.0);
}

// Fundamental arguments (radians) and the eccentricity factors E^|m|.
struct MoonArguments {
  // All four are in radians and must be set, together with efactor, before Arg or E is called;
  // nothing here initialises them.
  double D, M, Mp, F;
  double efactor[4];
  double Arg(int d, int m, int mp, int f) const { return d * D + m * M + mp * Mp + f * F; }
  // The power depends on |m| alone, and |m| may be at most 3: rows such as {0, 3, 0, 0} and {2,
  // -3, 0, 0} above use the last entry.
  double E(int m) const { return efactor[m < 0 ? -m : m]; }
};

}  // namespace

// The polynomial is in arcseconds, so deps is added before the division by 3600. With T = 0 and
// deps = 0 the result is 84381.448 / 3600 = 23.43929 degrees, in radians.
double TrueObliquity(double T, double deps) {
  return (84381.448 - 46.815 * T - 0.00059 * T * T + 0.001813 * T * T * T + deps) / 3600.0 *
         kDegToRad;
}

// Sums sines for longitude and latitude and cosines for distance over the main tables, then over
// the further terms, and scales the sums once at the end. All three pointers are written
// unconditionally, so none may be null.
void MoonEclipticPosition(double T, double* longitude, double* latitude, double* distance) {
  const double T2 = T * T, T3 = T2 * T, T4 = T3 * T;
  const double Lp = ReducedRad(218.3164477 + 481267.88123421 * T - 0.0015786 * T2 +
                               T3 / 538841.0 - T4 / 65194000.0);
  MoonArguments a;
  a.D = ReducedRad(297.8501921 + 445267.1114034 * T - 0.0018819 * T2 + T3 / 545868.0 -
                   T4 / 113065000.0);
  a.M = SunMeanAnomaly(T);
  a.Mp = MoonMeanAnomaly(T);
  a.F = ReducedRad(93.2720950 + 483202.0175233 * T - 0.0036539 * T2 - T3 / 3526000.0 +
                   T4 / 863310000.0);
  // Terms containing the Sun's anomaly scale with the eccentricity of the Earth's orbit, which
  // changes slowly; E is that factor relative to T = 0, where it is 1.
  const double E = 1.0 - 0.002516 * T - 0.0000074 * T2;
  a.efactor[0] = 1.0;
  a.efactor[1] = E;
  a.efactor[2] = E * E;
  a.efactor[3] = E * E * E;
  // Left unreduced, since they only enter sines.
  const double A1 = (119.75 + 131.849 * T) * kDegToRad;
  const double A2 = (53.09 + 479264.290 * T) * kDegToRad;
  const double A3 = (313.45 + 481266.484 * T) * kDegToRad;

  double sl = 0.0, sr = 0.0, sb = 0.0;
  for (const MoonTermLR& t : kMoonTable47A) {
    const double arg = a.Arg(t.d, t.m, t.mp, t.f), e = a.E(t.m);
    // A zero coefficient means no term, so the test merely saves a sine or cosine.
    if (t.sigmaL != 0) sl += t.sigmaL * e * std::sin(arg);
    if (t.sigmaR != 0) sr += t.sigmaR * e * std::cos(arg);
  }
  for (const FurtherTermLR& t : kFurtherLR) {
    // The first row, {0, 3, 0, 0, -28, -1419}, adds -1419 * E^3 * cos(3M), at most 1.419 km in
    // size.
    if (t.sigmaR != 0) sr += t.sigmaR * a.E(t.m) * std::cos(a.Arg(t.d, t.m, t.mp, t.f));
  }
  for (const FurtherTermLR& t : kFurtherLR) {
    if (t.sigmaL != 0) sl += t.sigmaL * a.E(t.m) * std::sin(a.Arg(t.d, t.m, t.mp, t.f));
  }
  // Extra terms outside the D, M, M', F pattern. They are in 1e-6 degree like the table sums and
  // must be added before the scaling below; they take no E factor.
  sl += 3958 * std::sin(A1) + 1962 * std::sin(Lp - a.F) + 318 * std::sin(A2);

  for (const MoonTermB& t : kMoonTable47B) {
    sb += t.sigmaB * a.E(t.m) * std::sin(a.Arg(t.d, t.m, t.mp, t.f));
  }
  for (const FurtherTermB& t : kFurtherB) {
    sb += t.sigmaB * a.E(t.m) * std::sin(a.Arg(t.d, t.m, t.mp, t.f));
  }
  sb += -2235 * std::sin(Lp) + 382 * std::sin(A3) + 175 * std::sin(A1 - a.F) +
        175 * std::sin(A1 + a.F) + 127 * std::sin(Lp - a.Mp) - 115 * std::sin(Lp + a.Mp);

  *longitude = Lp + sl * 1e-6 * kDegToRad;
  *latitude = sb * 1e-6 * kDegToRad;
  *distance = (385000.55 + sr / 1000.0) / kMoonTheoryAuKm;
}

double MoonFormulaPhaseAngle(double lambda, double beta, double sunLongitude, double T,
                             double* illumination) {
  const double M = SunMeanAnomaly(T), Mp = MoonMeanAnomaly(T);
  // The elongation from the Sun, whose latitude is taken as zero. A product of two cosines cannot
  // leave -1..1, so acos needs no clamp.
  const double psi = std::acos(std::cos(beta) * std::cos(lambda - sunLongitude)) * 180.0 / kPi;
  // The small term allows for the Sun's finite distance. With psi = 90 and both anomalies zero, i
  // = 180 - 90 - 0.1468 = 89.853 degrees and the lit fraction is 0.5013.
  const double i = 180.0 - psi -
                   0.1468 * std::sin(psi * kPi / 180.0) * (1.0 - 0.0549 * std::sin(Mp)) /
                       (1.0 - 0.0167 * std::sin(M));
  *illumination = (1.0 + std::cos(i * kPi / 180.0)) / 2.0;
  return i;
}

void EclipticToEquatorial(double lambda, double beta, double eps, double* alpha, double* delta) {
  // Both arguments are the direction's components divided by cos(beta), which is positive away
  // from the poles, so atan2 still finds the right quadrant. At beta = +-90 degrees tan(beta)
  // blows up.
  double a = std::atan2(std::cos(eps) * std::sin(lambda) - std::sin(eps) * std::tan(beta),
                        std::cos(lambda));
  if (a < 0) a += kTwoPi;
  *alpha = a;
  *delta = std::asin(std::sin(lambda) * std::sin(eps) * std::cos(beta) +
                     std::cos(eps) * std::sin(beta));
}

// Expects degrees and is even in i, so waxing and waning match. i = 0 gives -12.73; i = 90 gives
// 2.34 + 0.26 - 12.73 = -10.13.
double MoonMagnitude(double i) { return 0.026 * std::fabs(i) + 4e-9 * i * i * i * i - 12.73; }

// Lets a caller that already has the nutation for T avoid computing it again. dpsi and deps must
// belong to the same T, since one shifts the longitude and the other tilts the equator.
void MoonApparentPlace(BodyPosition* out, double T, double sunLongitude, double dpsi,
                       double deps) {
  const double eps = TrueObliquity(T, deps);
  double lambda = 0, beta = 0, delta = 0;
  MoonEclipticPosition(T, &lambda, &beta, &delta);
  lambda += dpsi / 3600.0 * kDegToRad;  // no aberration for the Moon
  EclipticToEquatorial(lambda, beta, eps, &out->ra, &out->dec);
  out->distance = delta;
  double illumination = 0;
  const double i = MoonFormulaPhaseAngle(lambda, beta, sunLongitude, T, &illumination);
  out->moonIllumination = illumination;
  out->magnitude = MoonMagnitude(i);
  // 716946800: the Moon's diameter in km times the arcseconds in a radian.
  out->diameter = 716946800.0 / (delta * kMoonTheoryAuKm) / 60.0;
}

void MoonPosition(BodyPosition* out, double T, double sunLongitude) {
  double dpsi = 0, deps = 0;
  nutation_angles(T, &dpsi, &deps);
  MoonApparentPlace(out, T, sunLongitude, dpsi, deps);
}
