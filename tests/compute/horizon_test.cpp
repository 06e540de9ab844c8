// Horizon coordinates and refraction against published worked values.
#include "compute/horizon.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const site_info kSite{48.1, -1.8, 0.0, 10.0, 1013.0};  // longitude east positive

TEST(Horizon, WorkedExampleWithAndWithoutRefraction) {
  // tjd 2454186.5, deltat 65 s, ra 6 h, dec 20 deg: zenith distance 76.531413,
  // azimuth 285.051774; refracted: 76.464131, same azimuth, 6.003277 h,
  // 20.048928 deg (printed to 1e-6).
  double zd, az, rar, decr;
  equ2hor(2454186.5, 65.0, 0, 0, kSite, 6.0, 20.0, 0, &zd, &az, &rar, &decr);
  EXPECT_NEAR(zd, 76.531413, 6e-7);
  EXPECT_NEAR(az, 285.051774, 6e-7);
  EXPECT_EQ(rar, 6.0);
  EXPECT_EQ(decr, 20.0);
  equ2hor(2454186.5, 65.0, 0, 0, kSite, 6.0, 20.0, 2, &zd, &az, &rar, &decr);
  EXPECT_NEAR(zd, 76.464131, 6e-7);
  EXPECT_NEAR(az, 285.051774, 6e-7);
  EXPECT_NEAR(rar, 6.003277, 6e-7);
  EXPECT_NEAR(decr, 20.048928, 6e-7);
}

TEST(Horizon, RefractionFormulaAndItsLimits) {
  const site_info site{0, 0, 0, 10.0, 1010.0};
  // 0.016667 / tan((45 + 7.31 / 49.4) deg) x 0.28 x 1010 / 283 = 0.016569 deg.
  EXPECT_NEAR(refract(site, 2, 45.0), 0.016569, 6e-7);
  EXPECT_NEAR(refract(site, 1, 45.0), 0.016569, 6e-7);  // standard atmosphere at sea level
  struct Case {
    double zd;
    bool refracted;
  } cases[] = {{0.0999, false}, {0.1, true}, {91.0, true}, {91.0001, false}, {-5.0, false}, {120.0, false}};
  for (const Case& c : cases) EXPECT_EQ(refract(site, 2, c.zd) > 0.0, c.refracted) << c.zd;
}

TEST(Horizon, HorizonRefractionOfTheStandardAtmosphere) {
  // A geometric zenith distance of 90 deg is observed at 89.518 deg (0.4819 deg
  // of refraction) in the standard atmosphere at sea level. Put the object due
  // west on the horizon of an equatorial site: ra = LST - 6 h, dec 0.
  const site_info site{0.0, 0.0, 0.0, 10.0, 1010.0};
  double zd, az, rar, decr, gast;
  const double jd = 2451545.0;
  double m, t, ee, psi, eps, dummy, secdiff;
  tdb2tdt(jd, &dummy, &secdiff);
  earthtilt(jd + secdiff / 86400.0, &m, &t, &ee, &psi, &eps);
  sidereal_time(jd, 0.0, ee, &gast);
  equ2hor(jd, 0.0, 0, 0, site, std::fmod(gast + 18.0, 24.0), 0.0, 1, &zd, &az, &rar, &decr);
  EXPECT_NEAR(zd, 89.518, 0.0005);
  EXPECT_NEAR(az, 270.0, 1e-9);
}

TEST(Horizon, CardinalPointsAndTheZenith) {
  // Latitude 30 N at Greenwich, sidereal time from the date; objects placed by
  // hour angle H and dec give the four cardinal points.
  const site_info site{30.0, 0.0, 0.0, 10.0, 1010.0};
  const double jd = 2455000.5;
  double m, t, ee, psi, eps, dummy, secdiff, gast;
  tdb2tdt(jd, &dummy, &secdiff);
  earthtilt(jd + secdiff / 86400.0, &m, &t, &ee, &psi, &eps);
  sidereal_time(jd, 0.0, ee, &gast);
  struct Case {
    double hourAngle, dec, az;
  } cases[] = {
      {12.0, 80.0, 0.0},   // below the pole: due north
      {-6.0, 0.0, 90.0},   // rising: due east
      {0.0, 0.0, 180.0},   // on the meridian south of the zenith
      {6.0, 0.0, 270.0},   // setting: due west
  };
  for (const Case& c : cases) {
    double zd, az = -1, rar, decr;
    const double ra = std::fmod(gast - c.hourAngle + 48.0, 24.0);
    equ2hor(jd, 0.0, 0, 0, site, ra, c.dec, 0, &zd, &az, &rar, &decr);
    EXPECT_NEAR(std::remainder(az - c.az, 360.0), 0.0, 1e-8) << c.hourAngle;
  }
  // At the zenith the azimuth is whatever rounding makes of it, but defined,
  // and no refraction shift is applied.
  double zd, az = -1000.0, rar, decr;
  equ2hor(jd, 0.0, 0, 0, site, gast, 30.0, 2, &zd, &az, &rar, &decr);
  EXPECT_NEAR(zd, 0.0, 1e-6);
  EXPECT_GE(az, 0.0);
  EXPECT_LT(az, 360.0);
  EXPECT_EQ(rar, gast);
  EXPECT_EQ(decr, 30.0);
}

TEST(Horizon, AbsurdAtmosphereRefractsNothing) {
  // At or below absolute zero the refraction formula divides by zero or turns
  // negative: such a site refracts nothing, and the place is the true one.
  const site_info plain{48.1, -1.8, 0.0, 10.0, 1013.0};
  double zd0, az0, ra0, dec0;
  equ2hor(2454186.5, 65.0, 0, 0, plain, 6.0, 20.0, 0, &zd0, &az0, &ra0, &dec0);
  ASSERT_GT(zd0, 0.1);
  ASSERT_LT(zd0, 91.0);  // within the range where refraction applies
  for (const double temperature : {-273.0, -300.0}) {
    const site_info site{48.1, -1.8, 0.0, temperature, 1013.0};
    EXPECT_EQ(refract(site, 2, zd0), 0.0) << temperature;
    double zd, az, rar, decr;
    equ2hor(2454186.5, 65.0, 0, 0, site, 6.0, 20.0, 2, &zd, &az, &rar, &decr);
    EXPECT_EQ(zd, zd0) << temperature;
    EXPECT_EQ(az, az0) << temperature;
    EXPECT_EQ(rar, 6.0) << temperature;
    EXPECT_EQ(decr, 20.0) << temperature;
  }
}

TEST(Horizon, SpinAndWobble) {
  const double v[3] = {1.0, 0.0, 0.0};
  double out[3];
  spin(6.0, v, out);  // a quarter turn
  EXPECT_NEAR(out[0], 0.0, 1e-15);
  EXPECT_NEAR(out[1], 1.0, 1e-15);
  const double pole[3] = {0.0, 0.0, 1.0};
  wobble(206264.80624709636 * 1e-6, 206264.80624709636 * 2e-6, pole, out);
  EXPECT_NEAR(out[0], -1e-6, 1e-18);
  EXPECT_NEAR(out[1], 2e-6, 1e-18);
  EXPECT_EQ(out[2], 1.0);
  // pnsw with a date reaches J2000.0: back through nutation and precession.
  double p[3], back[3];
  pnsw(2460000.5, 0.0, 0.0, 0.0, pole, p);
  double dummy, secdiff;
  tdb2tdt(2460000.5, &dummy, &secdiff);
  const double tdb = 2460000.5 + secdiff / 86400.0;
  double q[3];
  precession(kT0, p, tdb, q);
  nutate(tdb, 0, q, back);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], pole[i], 1e-15);
}

}  // namespace
