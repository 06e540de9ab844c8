// Star places, nutation and the Earth ephemeris against published worked values.
#include "compute/astrometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "compute/earth_ephemeris.h"
#include "compute/reduction_matrices.h"

namespace {

constexpr double kThetaPersei_jd = 2462088.69;

// Right ascension is in hours and declination in degrees. Fields not set here stay zero through
// the empty initializer.
cat_entry ThetaPersei() {
  cat_entry star{};
  std::snprintf(star.catalog, sizeof star.catalog, "FK5");
  std::snprintf(star.starname, sizeof star.starname, "Theta Persei");
  star.ra = 2.0 + 44.0 / 60.0 + 11.986 / 3600.0;
  star.dec = 49.0 + 13.0 / 60.0 + 42.48 / 3600.0;
  star.promora = 3.425;
  star.promodec = -8.95;
  return star;
}

body Earth() {
  body earth{};
  // EXPECT is used because ASSERT needs a function that returns void, and this one returns the
  // body.
  EXPECT_EQ(set_body(0, 3, "Earth", &earth), 0);
  return earth;
}

// The parts are simply added, so a negative angle would need the minus sign on each of them: -16
// with 42 minutes would give -15.3.
double HoursOfHms(double h, double m, double s) { return h + m / 60.0 + s / 3600.0; }
double DegreesOfDms(double d, double m, double s) { return d + m / 60.0 + s / 3600.0; }

TEST(Astrometry, ThetaPerseiApparentPlace) {
  // Apparent place 2h46m14.392s, +49 21' 07.44" (printed to 1 ms and 0.01").
  double ra = 0, dec = 0;
  ASSERT_EQ(app_star(kThetaPersei_jd, Earth(), ThetaPersei(), &ra, &dec), 0);
  // The tolerance is half of the last printed digit, 0.5 ms, with a little to spare; the one for
  // declination follows the same rule.
  EXPECT_NEAR(ra, HoursOfHms(2, 46, 14.392), 0.0006 / 3600.0);
  EXPECT_NEAR(dec, DegreesOfDms(49, 21, 7.44), 0.006 / 3600.0);

  // Precession alone of the catalogue direction: 2h46m10.341s, +49 20' 57.15".
  const cat_entry star = ThetaPersei();
  double p[3], out[3];
  radec2vector(star.ra, star.dec, 1.0, p);
  // The catalogue direction goes in as a unit vector at kT0 and is turned to the date, with no
  // proper motion applied. The 4.051 s of right ascension missing against the apparent place come
  // from the other effects in app_star, so a failure above with a pass here points away from
  // precession.
  precession(kT0, p, kThetaPersei_jd, out);
  vector2radec(out, &ra, &dec);
  EXPECT_NEAR(ra, HoursOfHms(2, 46, 10.341), 0.0006 / 3600.0);
  EXPECT_NEAR(dec, DegreesOfDms(49, 20, 57.15), 0.006 / 3600.0);
}

TEST(Astrometry, NutationOf1987April10) {
  // Meeus, Astronomical Algorithms, example 22.a: dpsi -3.788", deps +9.443";
  // the full series gives -3.7878" and +9.4425".
  double dpsi = 0, deps = 0;
  // Time is given in Julian centuries from kT0, here about -0.1273, and both angles come back in
  // arcseconds.
  EXPECT_EQ(nutation_angles((2446895.5 - kT0) / 36525.0, &dpsi, &deps), 0);
  EXPECT_NEAR(dpsi, -3.7878, 0.00005);
  EXPECT_NEAR(deps, 9.4425, 0.00005);
  // The same after the work tables were released.
  FreeNutationTable();
  double dpsi2 = 0, deps2 = 0;
  nutation_angles((2446895.5 - kT0) / 36525.0, &dpsi2, &deps2);
  // Exact equality: after a release the next call must work again and arrive at the very same
  // numbers.
  EXPECT_EQ(dpsi2, dpsi);
  EXPECT_EQ(deps2, deps);
  // Meeus example 22.a also gives the mean obliquity 23 26' 27.407".
  double mobl, tobl, eqeq, psi, eps;
  earthtilt(2446895.5, &mobl, &tobl, &eqeq, &psi, &eps);
  EXPECT_NEAR(mobl, DegreesOfDms(23, 26, 27.407), 0.0005 / 3600.0);
  // True obliquity is the mean one plus the nutation in obliquity: 27.407" + 9.443" = 36.850".
  EXPECT_NEAR(tobl, DegreesOfDms(23, 26, 36.850), 0.0005 / 3600.0);
}

TEST(Astrometry, EarthtiltReusesNutationWithinAMicroday) {
  double m, t, e, psi1, eps1, psi2, eps2, psi3, eps3;
  earthtilt(2455000.5, &m, &t, &e, &psi1, &eps1);
  // 1e-7 day is about 9 ms, close enough for earthtilt to hand back the angles of the call before,
  // bit for bit. The order of the calls matters, as the result depends on the previous date. The
  // third date is more than 1e-6 day from both earlier ones, so its angles must be new.
  earthtilt(2455000.5 + 1e-7, &m, &t, &e, &psi2, &eps2);
  EXPECT_EQ(psi1, psi2);
  EXPECT_EQ(eps1, eps2);
  earthtilt(2455000.5 + 2e-6, &m, &t, &e, &psi3, &eps3);
  EXPECT_NE(psi1, psi3);
}

TEST(Astrometry, SunEphemerisWorkedValues) {
  struct Case {
    double jd, ra, dec, dis;
  } cases[] = {
      {2451545.0, 18.752544, -23.033549, 0.98332583},
      {2448908.5, 13.225291, -7.784568, 0.99760735},
  };
  for (const Case& c : cases) {
    double ra, dec, dis;
    sun_eph(c.jd, &ra, &dec, &dis);
    // Each tolerance is half a unit of the last digit in the table, plus a margin.
    EXPECT_NEAR(ra, c.ra, 6e-7) << c.jd;
    EXPECT_NEAR(dec, c.dec, 6e-7) << c.jd;
    EXPECT_NEAR(dis, c.dis, 6e-9) << c.jd;
  }
  double tt, diff;
  tdb2tdt(2451545.0, &tt, &diff);
  EXPECT_NEAR(diff, -9.199e-5, 6e-9);
  // The difference is in seconds, TDB less TT. A double near this date moves in steps of about
  // 5e-10 day, so this tolerance asks for the same rounded number.
  EXPECT_NEAR(tt, 2451545.0 - diff / 86400.0, 1e-12);
}

TEST(Astrometry, VectorToRaDec) {
  struct Case {
    double v[3];
    double ra, dec;
    int16_t code;
  } cases[] = {
      {{0, 0, 0}, 0, 0, 1},
      {{0, 0, -5}, 0, -90, 2},
      {{0, 0, 3}, 0, 90, 2},
      {{-1, 0, 0}, 12, 0, 0},
      {{0, -2, 0}, 18, 0, 0},
      {{1, 1, std::sqrt(2.0)}, 3, 45, 0},
  };
  for (const Case& c : cases) {
    double ra = -1, dec = -1;
    EXPECT_EQ(vector2radec(c.v, &ra, &dec), c.code);
    EXPECT_NEAR(ra, c.ra, 1e-12);
    EXPECT_NEAR(dec, c.dec, 1e-12);
  }
}

TEST(Astrometry, RoundTripsOfPrecessionAndNutation) {
  const double v[3] = {0.3, -0.5, 0.8};
  double a[3], b[3];
  precession(2455000.5, v, 2455000.5, a);
  // Equal dates must return the vector untouched, not merely close to it.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(a[i], v[i]);
  precession(kT0, v, kT0 + 36525.0, a);
  precession(kT0 + 36525.0, a, kT0, b);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(b[i], v[i], 1e-15);
  // Direction 0 applies nutation and 1 takes it off again.
  nutate(2460000.5, 0, v, a);
  nutate(2460000.5, 1, a, b);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(b[i], v[i], 1e-15);
}

TEST(Astrometry, OutsideTheEphemerisSpan) {
  struct Case {
    double jd;
    int16_t code;
  } cases[] = {{2340000.4, 1}, {2340000.5, 0}, {2560000.5, 0}, {2560000.6, 1}};
  for (const Case& c : cases) {
    double p[3], v[3];
    EXPECT_EQ(solarsystem(c.jd, 3, 0, p, v), c.code) << c.jd;
  }
  // The outputs start at 5, so the zeros below show that a failed call clears them instead of
  // leaving old values.
  double ra = 5, dec = 5;
  const site_info site{48.1, -1.8, 0, 10, 1013};
  EXPECT_EQ(app_star(2340000.4, Earth(), ThetaPersei(), &ra, &dec), 1);
  EXPECT_EQ(ra, 0.0);
  EXPECT_EQ(dec, 0.0);
  ra = dec = 5;
  EXPECT_EQ(topo_star(2340000.4, Earth(), 10.0, ThetaPersei(), site, &ra, &dec), 1);
  EXPECT_EQ(ra, 0.0);
  EXPECT_EQ(dec, 0.0);
  // The next call within the span computes afresh.
  EXPECT_EQ(app_star(kThetaPersei_jd, Earth(), ThetaPersei(), &ra, &dec), 0);
  EXPECT_NEAR(ra, HoursOfHms(2, 46, 14.392), 0.0006 / 3600.0);
}

TEST(Astrometry, SunAndBarycentreStates) {
  double p[3], v[3], bp[3], bv[3];
  ASSERT_EQ(solarsystem(2455000.5, 10, 1, p, v), 0);
  // Origin 1 puts the Sun at the centre, origin 0 the barycentre.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(p[i], 0.0);
  ASSERT_EQ(solarsystem(2455000.5, 10, 0, bp, bv), 0);
  // The Sun stands within about 0.01 AU of the barycentre, moving < 2e-5 AU/day.
  const double r = std::sqrt(bp[0] * bp[0] + bp[1] * bp[1] + bp[2] * bp[2]);
  EXPECT_GT(r, 1e-4);
  EXPECT_LT(r, 0.012);
  double ep[3], ev[3], hp[3], hv[3];
  ASSERT_EQ(solarsystem(2455000.5, 3, 0, ep, ev), 0);
  ASSERT_EQ(solarsystem(2455000.5, 3, 1, hp, hv), 0);
  for (int i = 0; i < 3; ++i) {
    // The Earth seen from the barycentre less the Earth seen from the Sun must be the Sun's own
    // place, which ties the two origins together.
    EXPECT_NEAR(ep[i] - hp[i], bp[i], 1e-15);
    EXPECT_NEAR(ev[i] - hv[i], bv[i], 1e-15);
  }
  EXPECT_EQ(solarsystem(2455000.5, 5, 0, p, v), 2);
}

TEST(Astrometry, EarthVelocityIsTheRateOfItsPosition) {
  // The velocity is the derivative of the position, the turning of the
  // equator of date included (its part is 7e-7 AU/day, below what the ERFA
  // comparison can see): against central differences over 0.02 day, whose
  // own error is about 1e-10 AU/day. get_earth gives the same two states.
  const double dates[] = {kEphemerisFirstJD + 0.5, 2378000.3, 2415020.0, 2444000.75, kT0,
                          2462088.69,              2500000.2, 2531234.9, kEphemerisLastJD - 0.5};
  const body earth = Earth();
  for (const double jd : dates) {
    for (const int16_t origin : {0, 1}) {
      // The step as the two dates hold it (a Julian date keeps 5e-10 day).
      const double lo = jd - 0.01, hi = jd + 0.01;
      double p[3], v[3], before[3], after[3], unused[3];
      ASSERT_EQ(solarsystem(jd, 3, origin, p, v), 0);
      ASSERT_EQ(solarsystem(lo, 3, origin, before, unused), 0);
      ASSERT_EQ(solarsystem(hi, 3, origin, after, unused), 0);
      // Dividing by 0.02 would not do: a rounding of 5e-10 day is 2.5e-8 of the step, and at the
      // Earth's 0.017 AU/day that makes 4e-10, twice the tolerance.
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(v[k], (after[k] - before[k]) / (hi - lo), 2e-10) << jd << " " << k;
    }
    double tt = 0.0, secdiff = 0.0;
    tdb2tdt(jd, &tt, &secdiff);
    double tdb = 0.0, bp[3], bv[3], hp[3], hv[3], p[3], v[3];
    ASSERT_EQ(get_earth(jd, earth, &tdb, bp, bv, hp, hv), 0);
    // Equality is exact, so get_earth has to form its date with this same expression.
    EXPECT_EQ(tdb, jd + secdiff / 86400.0);
    for (const int16_t origin : {0, 1}) {
      ASSERT_EQ(solarsystem(tdb, 3, origin, p, v), 0);
      for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(origin == 0 ? bp[k] : hp[k], p[k]) << jd;
        EXPECT_EQ(origin == 0 ? bv[k] : hv[k], v[k]) << jd;
      }
    }
  }
}

TEST(Astrometry, SetBody) {
  struct Case {
    int16_t type, number;
    int16_t code;
    int16_t storedType, storedNumber;
    const char* name;
  } cases[] = {
      {0, 3, 0, 0, 3, "Earth"}, {2, 3, 1, 0, 0, "  "},  {-1, 3, 1, 0, 0, "  "},
      {0, 0, 2, 0, 0, "  "},    {0, 12, 2, 0, 0, "  "}, {1, 0, 2, 1, 0, "  "},
      {1, 2000, 0, 1, 2000, "Earth"},
  };
  for (const Case& c : cases) {
    body b{};
    EXPECT_EQ(set_body(c.type, c.number, "Earth", &b), c.code);
    EXPECT_EQ(b.type, c.storedType);
    EXPECT_EQ(b.number, c.storedNumber);
    EXPECT_STREQ(b.name, c.name);
  }
  // A long name is cut to the record's size, terminated.
  std::string longName(300, 'x');
  body b{};
  EXPECT_EQ(set_body(0, 3, longName.c_str(), &b), 0);
  EXPECT_EQ(std::strlen(b.name), sizeof b.name - 1);
}

}  // namespace
