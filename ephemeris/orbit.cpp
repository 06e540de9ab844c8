#include "ephemeris/orbit.h"

#include <cmath>
#include <numbers>

#include "compute/angles.h"
#include "compute/calendar.h"
#include "compute/earth_ephemeris.h"
#include "compute/precession.h"
#include "ephemeris/delta_t.h"

namespace {

constexpr double kGauss = 0.01720209895;  // Gaussian gravitational constant, AU^1.5 / day
constexpr int kMaxPasses = 80;
constexpr double kTolerance = 1e-12;

// Solves s^3/3 + s = w by Newton's method from the given start; s is tan(v/2)
// of a parabola. Returns false when 80 passes do not converge.
[[nodiscard]] bool SolveBarker(double w, double& s) {
  for (int pass = 0; pass < kMaxPasses; ++pass) {
    const double next = (2.0 * s * s * s / 3.0 + w) / (s * s + 1.0);
    const double step = next - s;
    s = next;
    if (std::fabs(step) <= kTolerance) return true;
  }
  return false;
}

}  // namespace

int SolveEllipticOrbit(const OrbitElements* elements, double jd, float position[3]) {
  const double q = elements->PerihelionDistance;
  if (q == 0.0) return 0;
  const double e = elements->Eccentricity;
  const double a = q / (1.0 - e);
  const double m = kGauss * (jd - elements->PerihelionJD) / (a * std::sqrt(a));  // radians

  double E = m + e * std::sin(m);
  bool converged = false;
  if (e < 0.6) {
    // A contraction for small e: E' = M + e sin E.
    for (int pass = 0; pass < kMaxPasses && !converged; ++pass) {
      const double next = m + e * std::sin(E);
      converged = std::fabs(next - E) <= kTolerance;
      E = next;
    }
  } else {
    for (int pass = 0; pass < kMaxPasses && !converged; ++pass) {
      const double f = m + e * std::sin(E) - E;
      const double df = 1.0 - e * std::cos(E);
      if (std::fabs(f) < kTolerance || std::fabs(df) < kTolerance) {
        converged = true;
        break;
      }
      const double step = f / df;
      E += step;
      converged = std::fabs(step) <= kTolerance;
    }
  }
  if (!converged) return 0;

  const float e2 = elements->Eccentricity * elements->Eccentricity;
  position[0] = static_cast<float>(a * (std::cos(E) - e));
  position[1] = static_cast<float>(a * std::sqrt(1.0 - static_cast<double>(e2)) * std::sin(E));
  position[2] = 0.0f;
  return 1;
}

int SolveParabolicOrbit(const OrbitElements* elements, double jd, float position[3]) {
  const double q = elements->PerihelionDistance;
  if (q == 0.0) return 0;
  const double w = kGauss * (jd - elements->PerihelionJD) / (q * std::sqrt(q) * std::numbers::sqrt2);
  double s = w;
  if (!SolveBarker(w, s)) return 0;
  position[0] = static_cast<float>(q * (1.0 - s * s));
  position[1] = static_cast<float>(2.0 * q * s);
  position[2] = 0.0f;
  return 1;
}

int SolveNearParabolicOrbit(const OrbitElements* elements, double jd, float position[3]) {
  const double q = elements->PerihelionDistance;
  if (q == 0.0) return 0;
  const double e = elements->Eccentricity;
  const double oneMinusE = static_cast<float>(1.0f - elements->Eccentricity);
  const double g = std::sqrt((9.0 * e + 1.0) / 10.0);
  const double h = 5.0 * oneMinusE / (9.0 * e + 1.0);
  const double w0 = kGauss * (jd - elements->PerihelionJD) * g / (q * std::sqrt(q) * std::numbers::sqrt2);

  double c = 1.0, previousA = 1.0, s = 1.0, a = 1.0;
  bool converged = false;
  for (int pass = 0; pass < kMaxPasses && !converged; ++pass) {
    if (!SolveBarker(w0 * c, s)) return 0;
    a = h * s * s;
    c = 1.0 - 0.017142857 * a * a - 0.003809524 * a * a * a;
    converged = std::fabs(a - previousA) <= kTolerance;
    previousA = a;
  }
  if (!converged) return 0;

  const double b = 1.0 + 0.4 * a + 0.21714286 * a * a + 0.12495238 * a * a * a;
  const double d = 1.0 - a + 0.2 * a * a + 0.00571429 * a * a * a;
  const double tau = std::sqrt(5.0 * (1.0 + e) / (9.0 * e + 1.0)) * b * s;
  position[0] = static_cast<float>((1.0 - tau * tau) * q * d);
  position[1] = static_cast<float>(2.0 * q * tau * d);
  position[2] = 0.0f;
  return 1;
}

int SolveHyperbolicOrbit(const OrbitElements* elements, double jd, float position[3]) {
  const double q = elements->PerihelionDistance;
  const double e = elements->Eccentricity;
  if (q <= 0.0 || !(e > 1.0)) return 0;
  const double eMinus1 = e - 1.0;  // exact: e is a float
  const double a = q / eMinus1;
  const double m = kGauss * (jd - elements->PerihelionJD) / (a * std::sqrt(a));
  if (!std::isfinite(m)) return 0;
  // e sinh H - H = M by Newton's method from asinh(M / e), which lies on the
  // side of the root from which the convex function converges.
  double H = std::asinh(m / e);
  bool converged = false;
  for (int pass = 0; pass < 2 * kMaxPasses && !converged; ++pass) {
    const double f = e * std::sinh(H) - H - m;
    const double df = e * std::cosh(H) - 1.0;
    const double step = f / df;
    H -= step;
    converged = std::fabs(step) <= kTolerance * std::fmax(1.0, std::fabs(H));
  }
  if (!converged || !std::isfinite(H)) return 0;
  // cosh H - 1 as 2 sinh^2(H / 2): no cancellation near perihelion.
  const double sh = std::sinh(H / 2.0);
  position[0] = static_cast<float>(a * (eMinus1 - 2.0 * sh * sh));
  position[1] = static_cast<float>(a * std::sqrt(eMinus1 * (e + 1.0)) * std::sinh(H));
  position[2] = 0.0f;
  return 1;
}

namespace {

// The near-parabolic series hold near perihelion only: at 0.005 of a period
// from it they are 5e-6 off in position, at a tenth of a period 2 %, and
// further out they converge on places inside the perihelion distance. An
// ellipse farther out than this is solved by Kepler's equation, which double
// precision keeps exact for any e below 1.
constexpr double kNearParabolicPeriods = 0.003;

bool FarFromPerihelionOnEllipse(const OrbitElements* elements, double jd) {
  const double e = elements->Eccentricity;
  const double q = elements->PerihelionDistance;
  if (e >= 1.0 || q <= 0.0) return false;
  const double a = q / (1.0 - e);
  const double period = kTwoPi * a * std::sqrt(a) / kGauss;  // days
  return std::fabs(jd - elements->PerihelionJD) > kNearParabolicPeriods * period;
}

// The solver for the eccentricity; false when it fails.
[[nodiscard]] bool SolveByEccentricity(const OrbitElements* elements, double jd, float position[3]) {
  const float e = elements->Eccentricity;
  if (e < 0.98f) return SolveEllipticOrbit(elements, jd, position) != 0;
  if (e == 1.0f) return SolveParabolicOrbit(elements, jd, position) != 0;
  if (e > 1.0f) return SolveHyperbolicOrbit(elements, jd, position) != 0;
  if (FarFromPerihelionOnEllipse(elements, jd)) return SolveEllipticOrbit(elements, jd, position) != 0;
  return SolveNearParabolicOrbit(elements, jd, position) != 0;
}

}  // namespace

int ComputeOrbitPosition(const OrbitElements* elements, double jd, float position[3]) {
  if (SolveByEccentricity(elements, jd, position)) return 1;
  position[0] = position[1] = position[2] = 0.0f;
  return 0;
}

namespace {

// Heliocentric ecliptic J2000 place (AU) of the object at jd, from the
// solution in its plane.
bool HeliocentricPlace(const OrbitElements* elements, double jd, double out[3]) {
  float plane[3];
  if (!SolveByEccentricity(elements, jd, plane)) return false;
  const double nu = std::atan2(plane[1], plane[0]);
  const double r = std::hypot(static_cast<double>(plane[0]), static_cast<double>(plane[1]));
  const double u = elements->ArgPerihelion * kDegToRad + nu;
  const double node = elements->AscendingNode * kDegToRad;
  const double incl = elements->Inclination * kDegToRad;
  out[0] = r * (std::cos(u) * std::cos(node) - std::cos(incl) * std::sin(u) * std::sin(node));
  out[1] = r * (std::cos(incl) * std::sin(u) * std::cos(node) + std::cos(u) * std::sin(node));
  out[2] = r * std::sin(incl) * std::sin(u);
  return true;
}

constexpr double kOrbitObliquity = 0.4090928042221351;  // 23.4392911 degrees, J2000
constexpr double kOrbitLightDaysPerAu = 0.0057755183;

// The geocentric Sun (AU), ecliptic and equinox J2000.0, at jd (TT): from
// the Earth ephemeris, else (outside its span) the low-accuracy Sun of
// Meeus, Astronomical Algorithms, ch. 25 (about 0.01 degree).
void SunFromEarth(double jd, double sun[3]) {
  static const body earth = [] {
    body b{};
    set_body(0, 3, "Earth", &b);
    return b;
  }();
  double tdb = 0, bary[3], baryVel[3], helio[3], helioVel[3];
  if (get_earth(jd, earth, &tdb, bary, baryVel, helio, helioVel) == 0) {
    sun[0] = -helio[0];
    sun[1] = -(helio[1] * std::cos(kOrbitObliquity) + helio[2] * std::sin(kOrbitObliquity));
    sun[2] = -(-helio[1] * std::sin(kOrbitObliquity) + helio[2] * std::cos(kOrbitObliquity));
    return;
  }
  const double t = (jd - 2451545.0) / 36525.0;
  const double l0 = std::fmod(280.46646 + 36000.76983 * t + 0.0003032 * t * t, 360.0);
  const double mSun = std::fmod(357.52911 + 35999.05029 * t - 0.0001537 * t * t, 360.0);
  const double eSun = 0.016708634 - 0.000042037 * t - 0.0000001267 * t * t;
  const double mRad = mSun * kDegToRad;
  const double centre = (1.914602 - 0.004817 * t - 0.000014 * t * t) * std::sin(mRad) +
                        (0.019993 - 0.000101 * t) * std::sin(2.0 * mRad) + 0.000289 * std::sin(3.0 * mRad);
  const double nuSun = (mSun + centre) * kDegToRad;
  const double rSun = 1.000001018 * (1.0 - eSun * eSun) / (1.0 + eSun * std::cos(nuSun));
  const double lonSun = (l0 + centre) * kDegToRad;
  // Of date (mean obliquity of date) carried back to J2000.0: left of date,
  // the precession between the frames would stand as a displacement of the
  // Earth, some 55" of its orbit in 2026.
  const double epsDate =
      (23.43929111111111 - (46.815 * t + 0.00059 * t * t - 0.001813 * t * t * t) / 3600.0) * kDegToRad;
  const double sunDate[3] = {rSun * std::cos(lonSun), rSun * std::sin(lonSun) * std::cos(epsDate),
                             rSun * std::sin(lonSun) * std::sin(epsDate)};
  double sunJ2000[3];
  precession(jd, sunDate, kT0, sunJ2000);
  sun[0] = sunJ2000[0];
  sun[1] = sunJ2000[1] * std::cos(kOrbitObliquity) + sunJ2000[2] * std::sin(kOrbitObliquity);
  sun[2] = -sunJ2000[1] * std::sin(kOrbitObliquity) + sunJ2000[2] * std::cos(kOrbitObliquity);
}

}  // namespace

int ComputeCometPosition(const OrbitElements* elements, double jd, int equinoxYear, float* raHours,
                         float* decDeg, float* distanceAu, float* elongationRad) {
  // jd is UT (local time less the site's offset); the orbit and the Earth
  // run on TT.
  double tt = jd;  // not finite: no place, below
  if (std::isfinite(jd)) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    JDToDate(jd, &year, &month, &day, &hour, &minute, &second);
    tt = jd + DeltaT(year, month, day) / 86400.0;
  }
  double object[3];
  if (!std::isfinite(tt) || !HeliocentricPlace(elements, tt, object)) {
    *raHours = *decDeg = *distanceAu = *elongationRad = 0.0f;
    return 0;
  }
  double sun[3];
  SunFromEarth(tt, sun);
  const double xs = sun[0], ys = sun[1], zs = sun[2];
  const double rSun = std::sqrt(xs * xs + ys * ys + zs * zs);
  // Seen where it stood when the light left it (two passes: the second
  // changes the place by microarcseconds).
  for (int pass = 0; pass < 2; ++pass) {
    const double gx = object[0] + xs, gy = object[1] + ys, gz = object[2] + zs;
    const double lightTime = std::sqrt(gx * gx + gy * gy + gz * gz) * kOrbitLightDaysPerAu;
    double earlier[3];
    if (!HeliocentricPlace(elements, tt - lightTime, earlier)) break;
    for (int k = 0; k < 3; ++k) object[k] = earlier[k];
  }
  const double x = object[0], y = object[1], z = object[2];

  // Geocentric, ecliptic J2000.0; the angle at the Earth between the Sun and
  // the object.
  const double xj = x + xs, yj = y + ys, zj = z + zs;
  const double delta = std::sqrt(xj * xj + yj * yj + zj * zj);
  const double cosElongation = (xj * xs + yj * ys + zj * zs) / (delta * rSun);
  const double elongation = std::acos(std::fmax(-1.0, std::fmin(1.0, cosElongation)));

  // Carried to the equinox of the year by a fixed 50" a year in longitude.
  const double lonGeo = std::atan2(yj, xj) + (equinoxYear - 2000) * 50.0 / 3600.0 * kDegToRad;
  const double latGeo = std::atan2(zj, std::hypot(xj, yj));
  const double xg = delta * std::cos(latGeo) * std::cos(lonGeo);
  const double yg = delta * std::cos(latGeo) * std::sin(lonGeo);
  const double zg = delta * std::sin(latGeo);

  const double xq = xg;
  const double yq = yg * std::cos(kOrbitObliquity) - zg * std::sin(kOrbitObliquity);
  const double zq = yg * std::sin(kOrbitObliquity) + zg * std::cos(kOrbitObliquity);

  double ra = std::atan2(yq, xq) / kDegToRad / 15.0;
  if (ra < 0.0) ra += 24.0;
  float raF = static_cast<float>(ra);
  if (raF >= 24.0f) raF = 0.0f;  // a tiny negative angle rounds up to 24 in float
  *raHours = raF;
  *decDeg = static_cast<float>(std::atan2(zq, std::hypot(xq, yq)) / kDegToRad);
  *distanceAu = static_cast<float>(std::sqrt(xq * xq + yq * yq + zq * zq));
  *elongationRad = static_cast<float>(elongation);
  return 1;
}
