/*
 * Turns an equatorial place of date into zenith distance and azimuth for a site, optionally bent
 * by the atmosphere. The site's zenith, north and west directions are built in the Earth-fixed
 * frame and carried to the sky by polar motion, then sidereal rotation; dot products with the
 * star's unit vector give the angles. Refraction is solved by iteration and also moves the
 * returned right ascension and declination. No state is kept between calls.
 */
#include "compute/horizon.h"

#include <cmath>

#include "compute/angles.h"
#include "compute/earth_ephemeris.h"

namespace {

// The refraction iteration converges in at most 11 steps for any real
// atmosphere; the cap keeps absurd site values from looping forever.
constexpr int kMaxRefractionSteps = 50;

}  // namespace

// All four outputs are written unconditionally, so none may be null. Refraction acts within the
// vertical circle, so it changes zd, rar and decr but leaves az alone.
void equ2hor(double tjd, double deltat, double x, double y, const site_info& location, double ra, double dec,
             int16_t ref_option, double* zd, double* az, double* rar, double* decr) {
  const double ujd = tjd - deltat / 86400.0;
  double dummy = 0.0, secdiff = 0.0;
  // TT is passed where TDB is expected; the two differ by about 2 ms at most, which hardly alters
  // secdiff.
  tdb2tdt(tjd, &dummy, &secdiff);
  const double tdb = tjd + secdiff / 86400.0;
  double mobl = 0.0, tobl = 0.0, eqeq = 0.0, dpsi = 0.0, deps = 0.0, gast = 0.0;
  earthtilt(tdb, &mobl, &tobl, &eqeq, &dpsi, &deps);
  sidereal_time(ujd, 0.0, eqeq, &gast);

  *rar = ra;
  *decr = dec;

  // Local zenith, north and west, fixed to the Earth, then to the equator of date.
  const double sinlat = std::sin(location.latitude * kDegToRad);
  const double coslat = std::cos(location.latitude * kDegToRad);
  const double sinlon = std::sin(location.longitude * kDegToRad);
  const double coslon = std::cos(location.longitude * kDegToRad);
  const double uze[3] = {coslat * coslon, coslat * sinlon, sinlat};
  const double une[3] = {-sinlat * coslon, -sinlat * sinlon, coslat};
  const double uwe[3] = {sinlon, -coslon, 0.0};
  double uz[3], un[3], uw[3];
  // A tjd of 0 stops pnsw at the equator of date, the frame of ra and dec.
  pnsw(0.0, gast, x, y, uze, uz);
  pnsw(0.0, gast, x, y, une, un);
  pnsw(0.0, gast, x, y, uwe, uw);

  const double cosdec = std::cos(dec * kDegToRad);
  const double p[3] = {cosdec * std::cos(ra * 15.0 * kDegToRad), cosdec * std::sin(ra * 15.0 * kDegToRad),
                       std::sin(dec * kDegToRad)};
  const double pz = p[0] * uz[0] + p[1] * uz[1] + p[2] * uz[2];
  const double pn = p[0] * un[0] + p[1] * un[1] + p[2] * un[2];
  const double pw = p[0] * uw[0] + p[1] * uw[1] + p[2] * uw[2];
  const double proj = std::sqrt(pn * pn + pw * pw);

  // At the zenith and the nadir the azimuth is undefined; report 0.
  double azimuth = 0.0;
  // West counts positive in pw, hence the minus sign: a star due east has pw = -1, pn = 0, atan2
  // gives -90 and the azimuth is 90.
  if (proj > 0.0) azimuth = -std::atan2(pw, pn) * kRadToDeg;
  if (azimuth < 0.0) azimuth += 360.0;
  // A tiny negative azimuth plus 360 can round to exactly 360, which must become 0.
  if (azimuth >= 360.0) azimuth -= 360.0;
  // Unlike an arccosine of pz, atan2 stays accurate near the zenith.
  double zdist = std::atan2(proj, pz) * kRadToDeg;

  double refr = 0.0;
  if (ref_option != 0) {
    const double zd0 = zdist;
    double zd1 = 0.0;
    int steps = 0;
    do {
      // refract wants the observed distance, but only the true zd0 is known, so zdist = zd0 -
      // refract(zdist) is repeated until it settles within 5e-5 degree (0.18").
      zd1 = zdist;
      refr = refract(location, ref_option, zdist);
      zdist = zd0 - refr;
    } while (std::fabs(zdist - zd1) > 5.0e-5 && ++steps < kMaxRefractionSteps);

    if (refr > 0.0 && zdist > 0.01) {
      // Turn p up its vertical circle to the observed zenith distance.
      const double sinzd = std::sin(zdist * kDegToRad);
      // The horizontal part of p is sin zd0; dividing by f makes it sin zdist. By the law of
      // cosines, g is the length to add along the zenith so that the result is again a unit
      // vector.
      const double f = std::sin(zd0 * kDegToRad) / sinzd;
      const double g = std::sqrt(f * f + 1.0 - 2.0 * f * std::cos(refr * kDegToRad));
      double pr[3];
      for (int j = 0; j < 3; ++j) pr[j] = (p[j] + g * uz[j]) / f;
      const double prxy = std::sqrt(pr[0] * pr[0] + pr[1] * pr[1]);
      // At the celestial pole right ascension is undefined, so rar keeps the input value.
      if (prxy > 0.0) {
        double r = std::atan2(pr[1], pr[0]) * kRadToDeg / 15.0;
        if (r < 0.0) r += 24.0;
        if (r >= 24.0) r -= 24.0;
        *rar = r;
      }
      *decr = std::atan2(pr[2], prxy) * kRadToDeg;
    }
  }
  *zd = zdist;
  *az = azimuth;
}

double refract(const site_info& location, int16_t ref_option, double zd_obs) {
  // The upper limit also keeps h + 4.4 below well above zero.
  if (zd_obs < 0.1 || zd_obs > 91.0) return 0.0;
  double pressure = 0.0, temperature = 0.0;
  if (ref_option == 2) {
    pressure = location.pressure;
    temperature = location.temperature;
  } else {
    pressure = 1010.0 * std::exp(-location.height / 9100.0);
    temperature = 10.0;
  }
  // No air below absolute zero: the formula would divide by zero or bend
  // the ray downward.
  if (!(temperature > -273.0)) return 0.0;
  const double h = 90.0 - zd_obs;
  // At the horizon h = 0, so the angle is 7.31 / 4.4 = 1.661 degrees and r = 0.575 degree; 1010
  // and 10 degrees scale it by 0.9993.
  const double r = 0.016667 / std::tan((h + 7.31 / (h + 4.4)) * kDegToRad);
  return r * (0.28 * pressure / (temperature + 273.0));
}

void pnsw(double tjd, double gast, double x, double y, const double vece[3], double vecs[3]) {
  double tdb = 0.0;
  if (tjd != 0.0) {
    double dummy = 0.0, secdiff = 0.0;
    tdb2tdt(tjd, &dummy, &secdiff);
    tdb = tjd + secdiff / 86400.0;
  }
  double v1[3], v2[3];
  // Zero polar motion would leave the vector unchanged, so the step is skipped.
  if (x == 0.0 && y == 0.0) {
    for (int j = 0; j < 3; ++j) v1[j] = vece[j];
  } else {
    wobble(x, y, vece, v1);
  }
  if (gast == 0.0) {
    for (int j = 0; j < 3; ++j) v2[j] = v1[j];
  } else {
    spin(gast, v1, v2);
  }
  if (tjd == 0.0) {
    for (int j = 0; j < 3; ++j) vecs[j] = v2[j];
  } else {
    double v3[3];
    nutate(tdb, 1, v2, v3);
    precession(tdb, v3, kT0, vecs);
  }
}

void spin(double st, const double pos1[3], double pos2[3]) {
  const double str = st * kHoursToRad;
  const double c = std::cos(str), s = std::sin(str);
  // Copied first, so pos1 and pos2 may be the same array.
  const double x = pos1[0], y = pos1[1], z = pos1[2];
  pos2[0] = c * x - s * y;
  pos2[1] = s * x + c * y;
  pos2[2] = z;
}

void wobble(double x, double y, const double pos1[3], double pos2[3]) {
  // Small-angle rotation: sines become the angles in radians and cosines 1, so length is kept only
  // to first order.
  const double xpole = x / kArcsecPerRadian, ypole = y / kArcsecPerRadian;
  const double px = pos1[0], py = pos1[1], pz = pos1[2];
  pos2[0] = px - xpole * pz;
  pos2[1] = py + ypole * pz;
  pos2[2] = xpole * px - ypole * py + pz;
}
