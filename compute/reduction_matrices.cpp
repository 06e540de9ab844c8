/*
 * Builds the rotations that carry J2000.0 directions to the equator of date and on to the local
 * horizon, and applies the first two to single star places. PrecessionMatrix, NutationMatrix and
 * HorizonMatrixAt each fill a matrix from their arguments alone. ApparentPlaceFast multiplies
 * precession and nutation once per date and keeps the product with the Earth's state in g_fast, so
 * runs of stars at one date cost only the vector work. Calls that alternate between dates rebuild
 * it each time.
 */
#include "compute/reduction_matrices.h"

#include <cmath>

#include "compute/angles.h"
#include "compute/astrometry.h"
#include "compute/earth_ephemeris.h"
#include "compute/matrix.h"
#include "compute/series_trig.h"
#include "compute/sidereal.h"
#include "records/preferences.h"

namespace {

// Cache of ApparentPlaceFast: the date, N . P for it, and the Earth's state
// when the ephemeris covers the date.
struct FastPlaceCache {
  // The date as the caller passed it, not the TDB derived from it. The starting -1.0 stands for a
  // cache not yet filled.
  double jd = -1.0;
  double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  // When false, the three vectors below must not be used.
  bool haveEarth = false;
  double baryPos[3] = {0, 0, 0}, baryVel[3] = {0, 0, 0}, helioPos[3] = {0, 0, 0};
};
FastPlaceCache g_fast;

}  // namespace

void PrecessionMatrix(double jd, double m[9]) {
  // Angles of the precession from jd back to J2000.0; the matrix is its
  // inverse, rearranged for the chart's vector order.
  const double T = (jd - kT0) / 36525.0;
  // The interval runs backwards: a century after J2000.0, T is 1 and t is -1. The coefficients
  // repeat those of kPrecessionAngles in precession.cpp, so the two must stay in step.
  const double t = (kT0 - jd) / 36525.0;
  const double t2 = t * t, t3 = t2 * t;
  const double zeta = ((2306.2181 + 1.39656 * T - 0.000139 * T * T) * t + (0.30188 - 0.000344 * T) * t2 +
                       0.017998 * t3) / kArcsecPerRadian;
  const double z = ((2306.2181 + 1.39656 * T - 0.000139 * T * T) * t + (1.09468 + 0.000066 * T) * t2 +
                    0.018203 * t3) / kArcsecPerRadian;
  const double theta = ((2004.3109 - 0.85330 * T - 0.000217 * T * T) * t + (-0.42665 - 0.000217 * T) * t2 -
                        0.041833 * t3) / kArcsecPerRadian;
  double cz0 = 0.0, sz0 = 0.0, cz = 0.0, sz = 0.0, ct = 0.0, st = 0.0;
  SeriesSinCos(zeta, &sz0, &cz0);
  SeriesSinCos(z, &sz, &cz);
  SeriesSinCos(theta, &st, &ct);
  // The transpose of the matrix in precession(), with the first two rows and columns exchanged;
  // m[2], for example, is its yz. At J2000.0 all angles are zero and this is the identity.
  m[0] = cz0 * cz - sz0 * ct * sz;
  m[1] = -sz0 * ct * cz - cz0 * sz;
  m[2] = -sz0 * st;
  m[3] = cz0 * ct * sz + sz0 * cz;
  m[4] = cz0 * ct * cz - sz0 * sz;
  m[5] = cz0 * st;
  m[6] = -st * sz;
  m[7] = -st * cz;
  m[8] = ct;
}

void NutationMatrix(double jd, double m[9]) {
  double mobl = 0.0, tobl = 0.0, eqeq = 0.0, dpsi = 0.0, deps = 0.0;
  earthtilt(jd, &mobl, &tobl, &eqeq, &dpsi, &deps);
  // The obliquities are converted from degrees, the nutation in longitude from arcseconds. With
  // psi = 0 and e = e0 the matrix below reduces to the identity.
  const double e0 = mobl * kDegToRad, e = tobl * kDegToRad, psi = dpsi / kArcsecPerRadian;
  double ce0 = 0.0, se0 = 0.0, ce = 0.0, se = 0.0, cp = 0.0, sp = 0.0;
  SeriesSinCos(e0, &se0, &ce0);
  SeriesSinCos(e, &se, &ce);
  SeriesSinCos(psi, &sp, &cp);
  // R1(-eps) R3(-dpsi) R1(eps0) with the first two axes swapped.
  m[0] = cp * ce0 * ce + se0 * se;
  m[1] = sp * ce;
  m[2] = cp * se0 * ce - ce0 * se;
  m[3] = -sp * ce0;
  m[4] = cp;
  m[5] = -sp * se0;
  m[6] = cp * ce0 * se - se0 * ce;
  m[7] = sp * se;
  m[8] = cp * se0 * se + ce0 * ce;
}

void HorizonMatrix(int year, int month, int day, int hour, int minute, int second, double m[9]) {
  HorizonMatrixAt(SiteOf(ObserverSite), year, month, day, hour, minute, second, m);
}

void HorizonMatrixAt(const Site& site, int year, int month, int day, int hour, int minute, int second,
                     double m[9]) {
  const double lst =
      LocalSiderealTime(year, month, day, hour, minute, second, site.longitudeWestDeg, site.gmtOffsetMinutes);
  // The half turn sets the signs: the first row gives cos d sin(ra + a), which equals cos d
  // sin(lst - ra), positive in the west. A sidereal time of 18 h gives -6, then 18.
  double a = 12.0 - lst;
  if (a < 0.0) a += 24.0;
  a *= kHoursToRad;
  const double phi = site.latitudeDeg * kDegToRad;
  const double ca = std::cos(a), sa = std::sin(a), cphi = std::cos(phi), sphi = std::sin(phi);
  m[0] = ca;
  m[1] = sa;
  m[2] = 0.0;
  m[3] = -sa * sphi;
  m[4] = ca * sphi;
  m[5] = cphi;
  // For a star on the meridian with declination equal to the latitude, this row gives cos^2 +
  // sin^2 = 1, the zenith.
  m[6] = sa * cphi;
  m[7] = -ca * cphi;
  m[8] = sphi;
}

void ApparentPlaceFast(double jd, double* ra, double* dec) {
  if (jd != g_fast.jd) {
    // The Earth's state for aberration and deflection, and the matrices at
    // TDB as app_star uses them.
    static const body earth = [] {
      body b{};
      set_body(0, 3, "Earth", &b);
      return b;
    }();
    double tdb = 0.0, helioVel[3];
    g_fast.haveEarth = get_earth(jd, earth, &tdb, g_fast.baryPos, g_fast.baryVel, g_fast.helioPos, helioVel) == 0;
    // Without the Earth's state the TDB date is worked out here, secdiff being seconds turned into
    // days.
    if (!g_fast.haveEarth) {
      double tt = 0.0, secdiff = 0.0;
      tdb2tdt(jd, &tt, &secdiff);
      tdb = jd + secdiff / 86400.0;
    }
    double p[9], n[9];
    PrecessionMatrix(tdb, p);
    NutationMatrix(tdb, n);
    // Precession stands on the right because it acts on the vector first.
    MatMul3(n, p, g_fast.m);
    g_fast.jd = jd;
  }

  const double a = *ra * kHoursToRad, d = *dec * kDegToRad;
  double sinA = 0.0, cosA = 0.0, sinD = 0.0, cosD = 0.0;
  SeriesSinCos(a, &sinA, &cosA);
  SeriesSinCos(d, &sinD, &cosD);
  double u[3] = {cosD * sinA, cosD * cosA, sinD};
  if (g_fast.haveEarth) {
    // A star without parallax stands at 10 Mpc (as in starvectors).
    const double dist = kArcsecPerRadian / 1.0e-7;
    // Back to the (cos d cos a, cos d sin a, sin d) order of astrometry.h, hence the exchanged
    // indices here and again when seen is read.
    const double pos[3] = {u[1] * dist, u[0] * dist, u[2] * dist};
    double geo[3], bent[3], seen[3], lighttime = 0.0;
    // The order matters: this call sets the lighttime that aberration needs, and the deflected
    // vector is what aberration shifts.
    bary_to_geo(pos, g_fast.baryPos, geo, &lighttime);
    sun_field(geo, g_fast.helioPos, bent);
    aberration(bent, g_fast.baryVel, lighttime, seen);
    // The vector still has the star's distance as its length; asin below needs a unit vector.
    const double r = std::sqrt(seen[0] * seen[0] + seen[1] * seen[1] + seen[2] * seen[2]);
    u[0] = seen[1] / r;
    u[1] = seen[0] / r;
    u[2] = seen[2] / r;
  }
  double v[3];
  MatVecMul3(g_fast.m, u, v);
  // Rounding can push the component slightly past 1 near a pole, where asin would return NaN.
  const double s = std::fmax(-1.0, std::fmin(1.0, v[2]));
  *dec = std::asin(s) * kRadToDeg;
  // The sine component comes first in this vector order. atan2 gives -12 to 12 hours, so -6
  // becomes 18 below.
  double h = std::atan2(v[0], v[1]) * kRadToHours;
  while (h >= 24.0) h -= 24.0;
  while (h < 0.0) h += 24.0;
  // h + 24 of a tiny negative value can round to 24.
  if (h >= 24.0) h = 0.0;
  *ra = h;
}
