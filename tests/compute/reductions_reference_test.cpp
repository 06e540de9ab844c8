// The reductions against ERFA over 1900-2100. Tables: tests/reference/
// reductions_*.csv, made by tests/reference/gen_reductions_reference.py.
// Each test prints its worst error and the row it came from.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "compute/angles.h"
#include "compute/astrometry.h"
#include "compute/earth_ephemeris.h"
#include "compute/horizon.h"
#include "tests/support/reference_table.h"
#include "tests/support/joined.h"

namespace {

using Row = ReferenceTable::Row;

constexpr double kRefMasPerRad = kArcsecPerRadian * 1000.0;

// The vector of the columns prefix + "x" + suffix, "y", "z".
void Vec(const Row& r, const std::string& prefix, const std::string& suffix, double v[3]) {
  v[0] = r(prefix + "x" + suffix);
  v[1] = r(prefix + "y" + suffix);
  v[2] = r(prefix + "z" + suffix);
}

// Element (i, j) of the matrix in the columns m00 .. m22.
double RefM(const Row& r, int i, int j) { return r(Joined("m", std::to_string(i), std::to_string(j))); }

// Angle between two directions (any lengths), radians.
double AngleBetween(const double a[3], const double b[3]) {
  const double cx = a[1] * b[2] - a[2] * b[1], cy = a[2] * b[0] - a[0] * b[2], cz = a[0] * b[1] - a[1] * b[0];
  const double dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
  return std::atan2(std::sqrt(cx * cx + cy * cy + cz * cz), dot);
}

TEST(ReductionsReference, PrecessionIau1976) {
  // Tolerance 0.001 mas per matrix element (same formulas; rounding only).
  WorstError worst("precession matrix element", "mas");
  for (const Row& r : ReferenceTable("reductions_precession.csv")) {
    for (int j = 0; j < 3; ++j) {
      double e[3] = {0, 0, 0}, col[3];
      e[j] = 1.0;
      precession(r("jd1"), e, r("jd2"), col);
      for (int i = 0; i < 3; ++i) worst.Add(std::fabs(col[i] - RefM(r, i, j)) * kRefMasPerRad, r.index());
    }
  }
  worst.Report();
  EXPECT_LT(worst.value(), 0.001);
}

TEST(ReductionsReference, NutationIau1980AndSiderealTime) {
  // dpsi, deps, obliquity: 0.001 mas; equation of the equinoxes: 1e-7 s;
  // GMST: 1e-6 s (the two-part IAU 1982 expression in seconds keeps about
  // 1e-7 s at 3e9 s); nutation matrix elements: 0.001 mas.
  WorstError worstAngle("nutation and obliquity", "mas"), worstEqeq("equation of the equinoxes", "s"),
      worstGmst("GMST", "s"), worstMatrix("nutation matrix element", "mas");
  for (const Row& r : ReferenceTable("reductions_nutation.csv")) {
    const double jd = r("jd");
    double dpsi, deps, mobl, tobl, eqeq, psi, eps, gmst;
    nutation_angles((jd - kT0) / 36525.0, &dpsi, &deps);
    worstAngle.Add(std::fabs(dpsi - r("dpsi_as")) * 1000.0, r.index());
    worstAngle.Add(std::fabs(deps - r("deps_as")) * 1000.0, r.index());
    earthtilt(jd, &mobl, &tobl, &eqeq, &psi, &eps);
    worstAngle.Add(std::fabs(mobl * 3600.0 - r("obl_as")) * 1000.0, r.index());
    worstEqeq.Add(std::fabs(eqeq - r("eqeq_s")), r.index());
    sidereal_time(jd, 0.0, 0.0, &gmst);
    worstGmst.Add(std::fabs(std::remainder(gmst - r("gmst_h"), 24.0)) * 3600.0, r.index());
    for (int j = 0; j < 3; ++j) {
      double e[3] = {0, 0, 0}, col[3];
      e[j] = 1.0;
      nutate(jd, 0, e, col);
      for (int i = 0; i < 3; ++i) worstMatrix.Add(std::fabs(col[i] - RefM(r, i, j)) * kRefMasPerRad, r.index());
    }
  }
  for (const WorstError* w : {&worstAngle, &worstEqeq, &worstGmst, &worstMatrix}) w->Report();
  EXPECT_LT(worstAngle.value(), 0.001);
  EXPECT_LT(worstEqeq.value(), 1e-7);
  EXPECT_LT(worstGmst.value(), 1e-6);
  EXPECT_LT(worstMatrix.value(), 0.001);
}

TEST(ReductionsReference, Aberration) {
  // Tolerance 0.001 mas (same relativistic formula).
  WorstError worst("aberration", "mas");
  for (const Row& r : ReferenceTable("reductions_aberration.csv")) {
    double p[3], v[3], ref[3], out[3];
    Vec(r, "p", "", p);
    Vec(r, "v", "_au_d", v);
    Vec(r, "q", "", ref);
    const double star[3] = {p[0] * 1e12, p[1] * 1e12, p[2] * 1e12};
    aberration(star, v, 0.0, out);
    worst.Add(AngleBetween(out, ref) * kRefMasPerRad, r.index());
  }
  worst.Report();
  EXPECT_LT(worst.value(), 0.001);
}

TEST(ReductionsReference, LightDeflectionBySun) {
  // Tolerance 0.001 mas for elongations of 0.5 to 179.5 degrees.
  WorstError worst("light deflection", "mas");
  for (const Row& r : ReferenceTable("reductions_deflection.csv")) {
    // A star with parallax 0 sits at 10 Mpc.
    const double d = kArcsecPerRadian / 1e-7;
    double p[3], earth[3], ref[3], out[3];
    Vec(r, "p", "", p);
    Vec(r, "e", "_au", earth);
    Vec(r, "q", "", ref);
    const double star[3] = {p[0] * d, p[1] * d, p[2] * d};
    sun_field(star, earth, out);
    worst.Add(AngleBetween(out, ref) * kRefMasPerRad, r.index());
  }
  worst.Report();
  EXPECT_LT(worst.value(), 0.001);
}

TEST(ReductionsReference, HorizonConversion) {
  // Tolerance 0.01 mas in zenith distance and in azimuth times sin(zd).
  WorstError worst("horizon conversion", "mas");
  for (const Row& r : ReferenceTable("reductions_horizon.csv")) {
    const site_info site{r("lat_deg"), r("lon_east_deg"), 0.0, 10.0, 1010.0};
    double zd, az, rar, decr;
    equ2hor(r("jd_tt"), r("deltat_s"), 0.0, 0.0, site, r("ra_h"), r("dec_deg"), 0, &zd, &az, &rar, &decr);
    worst.Add(std::fabs(zd - r("zd_deg")) * 3.6e6, r.index());
    worst.Add(std::fabs(std::remainder(az - r("az_deg"), 360.0)) * std::sin(r("zd_deg") * kDegToRad) * 3.6e6,
              r.index());
  }
  worst.Report();
  EXPECT_LT(worst.value(), 0.01);
}

TEST(ReductionsReference, EarthEphemerisWithinItsAccuracy) {
  // The low-accuracy Earth (a 50-term Sun and a four-planet barycentre)
  // against ERFA's Earth (eraEpv00). Measured over 1900-2100: heliocentric
  // position 8.6e-6 AU (1.8" seen from the Sun), barycentric position
  // 6.8e-4 AU (the giant planets on circular orbits), velocities 8.3e-7 AU/day
  // heliocentric and 9.9e-7 AU/day barycentric (1.2 mas of aberration).
  // Tolerances hold some margin.
  WorstError hp("Earth heliocentric position", "AU"), bp("Earth barycentric position", "AU"),
      hv("Earth heliocentric velocity", "AU/day"), bv("Earth barycentric velocity", "AU/day");
  auto distance = [](const double a[3], const double b[3]) {
    const double d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  };
  for (const Row& r : ReferenceTable("reductions_earth.csv")) {
    double p[3], v[3], q[3], w[3];
    ASSERT_EQ(solarsystem(r("jd_tdb"), 3, 0, p, v), 0);
    ASSERT_EQ(solarsystem(r("jd_tdb"), 3, 1, q, w), 0);
    double refBp[3], refBv[3], refHp[3], refHv[3];
    Vec(r, "bp", "", refBp);
    Vec(r, "bv", "", refBv);
    Vec(r, "hp", "", refHp);
    Vec(r, "hv", "", refHv);
    bp.Add(distance(p, refBp), r.index());
    bv.Add(distance(v, refBv), r.index());
    hp.Add(distance(q, refHp), r.index());
    hv.Add(distance(w, refHv), r.index());
  }
  for (const WorstError* e : {&hp, &bp, &hv, &bv}) e->Report();
  EXPECT_LT(hp.value(), 1.2e-5);
  EXPECT_LT(bp.value(), 1e-3);
  EXPECT_LT(hv.value(), 1.2e-6);
  EXPECT_LT(bv.value(), 1.5e-6);
}

TEST(ReductionsReference, ApparentAndTopocentricPlaces) {
  // Whole chain against ERFA's routines with ERFA's Earth: what remains is the
  // Earth ephemeris, mostly its velocity through the aberration: measured
  // 1.23 mas. Tolerance 2 mas.
  body earth{};
  ASSERT_EQ(set_body(0, 3, "Earth", &earth), 0);
  WorstError worstGeo("apparent place", "mas"), worstTopo("topocentric place", "mas");
  for (const Row& r : ReferenceTable("reductions_apparent.csv")) {
    cat_entry star{};
    star.ra = r("ra_h");
    star.dec = r("dec_deg");
    double ra, dec;
    ASSERT_EQ(app_star(r("jd_tt"), earth, star, &ra, &dec), 0);
    double a[3], b[3];
    radec2vector(ra, dec, 1.0, a);
    radec2vector(r("app_ra_h"), r("app_dec_deg"), 1.0, b);
    worstGeo.Add(AngleBetween(a, b) * kRefMasPerRad, r.index());
    const site_info site{r("lat_deg"), r("lon_east_deg"), r("height_m"), 10.0, 1010.0};
    ASSERT_EQ(topo_star(r("jd_tt"), earth, r("deltat_s"), star, site, &ra, &dec), 0);
    radec2vector(ra, dec, 1.0, a);
    radec2vector(r("topo_ra_h"), r("topo_dec_deg"), 1.0, b);
    worstTopo.Add(AngleBetween(a, b) * kRefMasPerRad, r.index());
  }
  worstGeo.Report();
  worstTopo.Report();
  EXPECT_LT(worstGeo.value(), 2.0);
  EXPECT_LT(worstTopo.value(), 2.0);
}

// Stars carried by their proper motion from J2000.0 (1950 to 2100, from the
// pole to the fastest stars) against eraStarpm: within 0.02". Arcturus moves
// 54" south from 2000 to the end of 2026.
TEST(ReductionsReference, StarsCarriedByTheirProperMotion) {
  WorstError worst("place at epoch", "arcsec");
  for (const Row& r : ReferenceTable("star_proper_motion.csv")) {
    double ra = 0, dec = 0;
    StarPlaceAtEpoch(r("ra_h"), r("dec_deg"), r("pm_ra_mas"), r("pm_dec_mas"), r("jd"), &ra, &dec);
    double a[3], b[3];
    radec2vector(ra, dec, 1.0, a);
    radec2vector(r("ra2_h"), r("dec2_deg"), 1.0, b);
    const double error = AngleBetween(a, b) * kRefMasPerRad / 1000.0;
    worst.Add(error, r.index());
    EXPECT_LT(error, 0.02) << r.text("star") << " at " << r.text("jd");
  }
  worst.Report();
}

}  // namespace
