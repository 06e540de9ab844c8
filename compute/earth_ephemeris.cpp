#include "compute/earth_ephemeris.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "compute/angles.h"
#include "compute/precession.h"
#include "compute/series_trig.h"

namespace {


// Bretagnon and Simon's solar series: longitude amplitude (1e-7 rad),
// distance amplitude (1e-7 AU), phase (rad), frequency (rad per 10,000
// Julian years).
struct SunTerm {
  double l, r, alpha, nu;
};
constexpr std::array<SunTerm, 50> kSunTerms = {{
    {403406, 0, 4.721964, 1.621043},
    {195207, -97597, 5.937458, 62830.348067},
    {119433, -59715, 1.115589, 62830.821524},
    {112392, -56188, 5.781616, 62829.634302},
    {3891, -1556, 5.5474, 125660.5691},
    {2819, -1126, 1.512, 125660.9845},
    {1721, -861, 4.1897, 62832.4766},
    {0, 941, 1.163, 0.813},
    {660, -264, 5.415, 125659.31},
    {350, -163, 4.315, 57533.85},
    {334, 0, 4.553, -33.931},
    {314, 309, 5.198, 777137.715},
    {268, -158, 5.989, 78604.191},
    {242, 0, 2.911, 5.412},
    {234, -54, 1.423, 39302.098},
    {158, 0, 0.061, -34.861},
    {132, -93, 2.317, 115067.698},
    {129, -20, 3.193, 15774.337},
    {114, 0, 2.828, 5296.67},
    {99, -47, 0.52, 58849.27},
    {93, 0, 4.65, 5296.11},
    {86, 0, 4.35, -3980.7},
    {78, -33, 2.75, 52237.69},
    {72, -32, 4.5, 55076.47},
    {68, 0, 3.23, 261.08},
    {64, -10, 1.22, 15773.85},
    {46, -16, 0.14, 188491.03},
    {38, 0, 3.44, -7756.55},
    {37, 0, 4.37, 264.89},
    {32, -24, 1.14, 117906.27},
    {29, -13, 2.84, 55075.75},
    {28, 0, 5.96, -7961.39},
    {27, -9, 5.09, 188489.81},
    {27, 0, 1.72, 2132.19},
    {25, -17, 2.56, 109771.03},
    {24, -11, 1.92, 54868.56},
    {21, 0, 0.09, 25443.93},
    {21, 31, 5.98, -55731.43},
    {20, -10, 4.03, 60697.74},
    {18, 0, 4.27, 2132.79},
    {17, -12, 0.79, 109771.63},
    {14, 0, 4.24, -7752.82},
    {13, -5, 2.01, 188491.91},
    {13, 0, 2.65, 207.81},
    {13, 0, 4.98, 29424.63},
    {12, 0, 0.93, -7.99},
    {10, 0, 2.21, 46941.14},
    {10, 0, 3.59, -68.29},
    {10, 0, 1.5, 21463.25},
    {10, -9, 2.55, 157208.4},
}};

// The giant planets that move the barycentre: Sun/planet mass ratio,
// semi-major axis (AU), mean longitude at J2000.0 (rad), mean motion (rad/day).
struct Giant {
  double massRatio, a, lambda0, n;
};
constexpr std::array<Giant, 4> kGiants = {{
    {1047.349, 5.203363, 0.60047, 0.001450138},
    {3497.898, 9.53707, 0.871693, 0.0005841727},
    {22903.0, 19.191264, 5.466933, 0.0002047497},
    {19412.2, 30.068963, 5.32116, 0.0001043891},
}};

// Kept by solarsystem: the obliquity of J2000.0, the mass factor and the last
// barycentre (heliocentric position and velocity of the barycentre).
struct Barycentre {
  bool initialised = false;
  double sinEps = 0.0, cosEps = 0.0, massFactor = 1.0;
  double date = 1.0;
  double pos[3] = {0, 0, 0};
  double vel[3] = {0, 0, 0};
};
Barycentre g_bary;

// Kept by get_earth: date of the last success (0: none) and its state.
struct EarthState {
  double date = 0.0;
  double tdb = 0.0;
  double bp[3] = {0, 0, 0}, bv[3] = {0, 0, 0}, hp[3] = {0, 0, 0}, hv[3] = {0, 0, 0};
};
EarthState g_earth;

void Copy3(const double from[3], double to[3]) {
  for (int i = 0; i < 3; ++i) to[i] = from[i];
}

// The Sun's longitude (not reduced to one turn) and distance of date from the
// series, the mean obliquity of date, and the rates of all three (rad, AU;
// per day): the derivative of each term is taken with the term.
struct SunOfDate {
  double lon, dis, eps;
  double lonRate, disRate, epsRate;
};

SunOfDate SunSeries(double jd) {
  constexpr double kDaysPerUnit = 3652500.0;  // 10,000 Julian years
  const double u = (jd - kT0) / kDaysPerUnit;
  // Two terms at a time; each of the four sums still adds its terms in the
  // table's order: (sumL, sumR) += (l sin, r cos) and (rateL, rateR) +=
  // (l nu cos, -r nu sin). The arguments stay below 1e6 rad (the quick sine's
  // full accuracy) for 12,000 years either side of J2000.0.
  static_assert(kSunTerms.size() % 2 == 0);
  DoublePair sums = {0.0, 0.0}, rates = {0.0, 0.0};
  for (size_t i = 0; i < kSunTerms.size(); i += 2) {
    const SunTerm& a = kSunTerms[i];
    const SunTerm& b = kSunTerms[i + 1];
    DoublePair s, c;
    SeriesSinCosOf<DoublePair, BitsPair>(DoublePair{a.alpha + a.nu * u, b.alpha + b.nu * u}, &s, &c);
    sums += DoublePair{a.l, a.r} * DoublePair{s[0], c[0]};
    rates += DoublePair{a.l * a.nu, -(a.r * a.nu)} * DoublePair{c[0], s[0]};
    sums += DoublePair{b.l, b.r} * DoublePair{s[1], c[1]};
    rates += DoublePair{b.l * b.nu, -(b.r * b.nu)} * DoublePair{c[1], s[1]};
  }
  const double sumL = sums[0], sumR = sums[1], rateL = rates[0], rateR = rates[1];
  SunOfDate sun{};
  sun.lon = 4.9353929 + 62833.196168 * u + 1.0e-7 * sumL;
  sun.dis = 1.0001026 + 1.0e-7 * sumR;
  sun.lonRate = (62833.196168 + 1.0e-7 * rateL) / kDaysPerUnit;
  sun.disRate = 1.0e-7 * rateR / kDaysPerUnit;
  // Mean obliquity of date (IAU 1980), t in Julian centuries.
  const double t = u * 100.0;
  sun.eps = (((0.001813 * t - 0.00059) * t - 46.815) * t + 84381.448) / kArcsecPerRadian;
  sun.epsRate = ((3.0 * 0.001813 * t - 2.0 * 0.00059) * t - 46.815) / (kArcsecPerRadian * 36525.0);
  return sun;
}

// The frame turned by angle a about its z axis (R3(a)), applied to a position
// p and its rate v, a changing at aRate: v' = R3(a) (v + aRate (p1, -p0, 0)).
void TurnAboutZ(double a, double aRate, double p[3], double v[3]) {
  double c = 0.0, s = 0.0;
  SeriesSinCos(a, &s, &c);
  const double w0 = v[0] + aRate * p[1], w1 = v[1] - aRate * p[0];
  const double p0 = c * p[0] + s * p[1], p1 = c * p[1] - s * p[0];
  v[0] = c * w0 + s * w1;
  v[1] = c * w1 - s * w0;
  p[0] = p0;
  p[1] = p1;
}

// The same about y (R2(a)): v' = R2(a) (v + aRate (-p2, 0, p0)).
void TurnAboutY(double a, double aRate, double p[3], double v[3]) {
  double c = 0.0, s = 0.0;
  SeriesSinCos(a, &s, &c);
  const double w0 = v[0] - aRate * p[2], w2 = v[2] + aRate * p[0];
  const double p0 = c * p[0] - s * p[2], p2 = s * p[0] + c * p[2];
  v[0] = c * w0 - s * w2;
  v[2] = s * w0 + c * w2;
  p[0] = p0;
  p[2] = p2;
}

// Heliocentric Earth at tjd: minus the geocentric Sun of date precessed to
// J2000.0. Its velocity is the exact rate of that position: the series'
// own rates and the turning of the equator and equinox of date.
void EarthFromSun(double tjd, double pos[3], double vel[3]) {
  const SunOfDate sun = SunSeries(tjd);
  double cl = 0.0, sl = 0.0, ce = 0.0, se = 0.0;
  SeriesSinCos(sun.lon, &sl, &cl);
  SeriesSinCos(sun.eps, &se, &ce);
  // The Sun of date, latitude zero: dis (cos lon, cos eps sin lon, sin eps sin lon).
  double p[3] = {sun.dis * cl, sun.dis * ce * sl, sun.dis * se * sl};
  double v[3] = {sun.disRate * cl - sun.dis * sl * sun.lonRate,
                 sun.disRate * ce * sl + sun.dis * (ce * cl * sun.lonRate - se * sl * sun.epsRate),
                 sun.disRate * se * sl + sun.dis * (se * cl * sun.lonRate + ce * sl * sun.epsRate)};
  // precession(tjd, ., kT0, .) as R3(-z) R2(theta) R3(-zeta0).
  double angles[3], rates[3];
  precession_angles(tjd, kT0, angles, rates);
  TurnAboutZ(-angles[0] / kArcsecPerRadian, -rates[0] / kArcsecPerRadian, p, v);
  TurnAboutY(angles[2] / kArcsecPerRadian, rates[2] / kArcsecPerRadian, p, v);
  TurnAboutZ(-angles[1] / kArcsecPerRadian, -rates[1] / kArcsecPerRadian, p, v);
  for (int k = 0; k < 3; ++k) {
    pos[k] = -p[k];
    vel[k] = -v[k];
  }
}

// The barycentre seen from the Sun at tjd (kept for dates within 1e-6 day).
const Barycentre& BarycentreAt(double tjd) {
  if (!g_bary.initialised) {
    const double eps = 0.40909280420293637;  // obliquity of J2000.0, 23.43929111 deg
    g_bary.sinEps = std::sin(eps);
    g_bary.cosEps = std::cos(eps);
    double sum = 0.0;
    for (const Giant& g : kGiants) sum += 1.0 / g.massRatio;
    g_bary.massFactor = 1.0 + sum;
    g_bary.date = 1.0;
    g_bary.initialised = true;
  }
  if (std::fabs(tjd - g_bary.date) >= 1.0e-6) {
    double bp[3] = {0, 0, 0}, bv[3] = {0, 0, 0};
    for (const Giant& g : kGiants) {
      double c = 0.0, s = 0.0;
      SeriesSinCos(g.lambda0 + g.n * (tjd - kT0), &s, &c);
      const double f = 1.0 / (g.massRatio * g_bary.massFactor);
      bp[0] += g.a * c * f;
      bp[1] += g.a * s * g_bary.cosEps * f;
      bp[2] += g.a * s * g_bary.sinEps * f;
      bv[0] += -g.a * g.n * s * f;
      bv[1] += g.a * g.n * c * g_bary.cosEps * f;
      bv[2] += g.a * g.n * c * g_bary.sinEps * f;
    }
    Copy3(bp, g_bary.pos);
    Copy3(bv, g_bary.vel);
    g_bary.date = tjd;
  }
  return g_bary;
}

}  // namespace

int16_t get_earth(double tjd, const body& earth, double* tdb, double bary_earthp[3], double bary_earthv[3],
                  double helio_earthp[3], double helio_earthv[3]) {
  if (std::fabs(tjd - g_earth.date) > 1.0e-6) {
    double dummy = 0.0, secdiff = 0.0;
    tdb2tdt(tjd, &dummy, &secdiff);
    const double t = tjd + secdiff / 86400.0;
    EarthState next;
    // The heliocentric state once; the barycentric one is it less the
    // barycentre, as solarsystem with origin 0 gives it.
    const int16_t code = solarsystem(t, earth.number, 1, next.hp, next.hv);
    if (code != 0) {
      g_earth.date = 0.0;
      return code;
    }
    const Barycentre& bary = BarycentreAt(t);
    for (int k = 0; k < 3; ++k) {
      next.bp[k] = next.hp[k] - bary.pos[k];
      next.bv[k] = next.hv[k] - bary.vel[k];
    }
    next.tdb = t;
    next.date = tjd;
    g_earth = next;
  }
  *tdb = g_earth.tdb;
  Copy3(g_earth.bp, bary_earthp);
  Copy3(g_earth.bv, bary_earthv);
  Copy3(g_earth.hp, helio_earthp);
  Copy3(g_earth.hv, helio_earthv);
  return 0;
}

int16_t solarsystem(double tjd, int16_t body, int16_t origin, double pos[3], double vel[3]) {
  if (tjd < kEphemerisFirstJD || tjd > kEphemerisLastJD) return 1;
  double p[3] = {0, 0, 0}, v[3] = {0, 0, 0};
  if (body == 0 || body == 1 || body == 10) {
    // The Sun relative to itself.
  } else if (body == 2 || body == 3) {
    EarthFromSun(tjd, p, v);
  } else {
    return 2;
  }
  if (origin == 0) {
    const Barycentre& bary = BarycentreAt(tjd);
    for (int k = 0; k < 3; ++k) {
      p[k] -= bary.pos[k];
      v[k] -= bary.vel[k];
    }
  }
  Copy3(p, pos);
  Copy3(v, vel);
  return 0;
}

void sun_eph(double jd, double* ra, double* dec, double* dis) {
  const SunOfDate sun = SunSeries(jd);
  double lon = std::fmod(sun.lon, kTwoPi);
  if (lon < 0.0) lon += kTwoPi;
  *dis = sun.dis;
  // The Sun's latitude is taken as zero.
  const double sinLon = std::sin(lon);
  double raDeg = std::fmod(std::atan2(std::cos(sun.eps) * sinLon, std::cos(lon)) * kRadToDeg, 360.0);
  if (raDeg < 0.0) raDeg += 360.0;
  *ra = raDeg / 15.0;
  *dec = std::asin(std::sin(sun.eps) * sinLon) * kRadToDeg;
}

void radec2vector(double ra, double dec, double dist, double vector[3]) {
  const double a = ra * kHoursToRad;
  const double d = dec * kDegToRad;
  vector[0] = dist * std::cos(d) * std::cos(a);
  vector[1] = dist * std::cos(d) * std::sin(a);
  vector[2] = dist * std::sin(d);
}

void tdb2tdt(double tdb, double* tdtjd, double* secdiff) {
  const double d = tdb - kT0;
  const double m = ArcsecWithinTurn((357.51716 + 0.985599987 * d) * 3600.0) / kArcsecPerRadian;
  const double l = ArcsecWithinTurn((280.46435 + 0.9856091 * d) * 3600.0) / kArcsecPerRadian;
  const double lj = ArcsecWithinTurn((34.40438 + 0.083086762 * d) * 3600.0) / kArcsecPerRadian;
  // Eccentric anomaly to second order in e = 0.01671022 (sin 2M = 2 sin M cos M).
  double sinM = 0.0, cosM = 0.0, sinE = 0.0, cosE = 0.0, sinLLj = 0.0, cosLLj = 0.0;
  SeriesSinCos(m, &sinM, &cosM);
  const double e = m + 0.01671022 * sinM + 0.00013961572622420002 * (2.0 * sinM * cosM);
  SeriesSinCos(e, &sinE, &cosE);
  SeriesSinCos(l - lj, &sinLLj, &cosLLj);
  *secdiff = 1.658e-3 * sinE + 20.73e-6 * sinLLj;
  *tdtjd = tdb - *secdiff / 86400.0;
}

int16_t set_body(int16_t type, int16_t number, const char* name, body* cel_obj) {
  cel_obj->type = 0;
  cel_obj->number = 0;
  std::snprintf(cel_obj->name, sizeof cel_obj->name, "%s", "  ");
  if (type < 0 || type > 1) return 1;
  cel_obj->type = type;
  if ((type == 0 && (number < 1 || number > 11)) || (type == 1 && number < 1)) return 2;
  cel_obj->number = number;
  std::snprintf(cel_obj->name, sizeof cel_obj->name, "%s", name ? name : "");
  return 0;
}
