// The reductions against ERFA over 1900-2100. Tables: tests/reference/
// reductions_*.csv, made by tests/reference/gen_reductions_reference.py.
// Each test prints its worst error.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "compute/astrometry.h"
#include "compute/earth_ephemeris.h"
#include "compute/horizon.h"

namespace {

constexpr double kMasPerRad = 206264806.24709636;

std::vector<std::vector<double>> ReadTable(const char* name) {
  std::vector<std::vector<double>> rows;
  std::ifstream in(std::string(ORV_SOURCE_DIR) + "/tests/reference/" + name);
  EXPECT_TRUE(in.good()) << name;
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    std::vector<double> row;
    std::stringstream cells(line);
    std::string cell;
    while (std::getline(cells, cell, ',')) row.push_back(std::stod(cell));
    rows.push_back(row);
  }
  EXPECT_FALSE(rows.empty()) << name;
  return rows;
}

// Angle between two directions (any lengths), radians.
double AngleBetween(const double a[3], const double b[3]) {
  const double cx = a[1] * b[2] - a[2] * b[1], cy = a[2] * b[0] - a[0] * b[2], cz = a[0] * b[1] - a[1] * b[0];
  const double dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
  return std::atan2(std::sqrt(cx * cx + cy * cy + cz * cz), dot);
}

void Report(const char* what, double worst, const char* unit) {
  std::printf("[ worst    ] %s: %.3g %s\n", what, worst, unit);
}

TEST(ReductionsReference, PrecessionIau1976) {
  // Tolerance 0.001 mas per matrix element (same formulas; rounding only).
  double worst = 0.0;
  for (const auto& r : ReadTable("reductions_precession.csv")) {
    for (int j = 0; j < 3; ++j) {
      double e[3] = {0, 0, 0}, col[3];
      e[j] = 1.0;
      precession(r[0], e, r[1], col);
      for (int i = 0; i < 3; ++i) worst = std::fmax(worst, std::fabs(col[i] - r[2 + i * 3 + j]) * kMasPerRad);
    }
  }
  Report("precession matrix element", worst, "mas");
  EXPECT_LT(worst, 0.001);
}

TEST(ReductionsReference, NutationIau1980AndSiderealTime) {
  // dpsi, deps, obliquity: 0.001 mas; equation of the equinoxes: 1e-7 s;
  // GMST: 1e-6 s (the two-part IAU 1982 expression in seconds keeps about
  // 1e-7 s at 3e9 s); nutation matrix elements: 0.001 mas.
  double worstAngle = 0.0, worstEqeq = 0.0, worstGmst = 0.0, worstMatrix = 0.0;
  for (const auto& r : ReadTable("reductions_nutation.csv")) {
    const double jd = r[0];
    double dpsi, deps, mobl, tobl, eqeq, psi, eps, gmst;
    nutation_angles((jd - kT0) / 36525.0, &dpsi, &deps);
    worstAngle = std::fmax(worstAngle, std::fabs(dpsi - r[1]) * 1000.0);
    worstAngle = std::fmax(worstAngle, std::fabs(deps - r[2]) * 1000.0);
    earthtilt(jd, &mobl, &tobl, &eqeq, &psi, &eps);
    worstAngle = std::fmax(worstAngle, std::fabs(mobl * 3600.0 - r[3]) * 1000.0);
    worstEqeq = std::fmax(worstEqeq, std::fabs(eqeq - r[4]));
    sidereal_time(jd, 0.0, 0.0, &gmst);
    worstGmst = std::fmax(worstGmst, std::fabs(std::remainder(gmst - r[5], 24.0)) * 3600.0);
    for (int j = 0; j < 3; ++j) {
      double e[3] = {0, 0, 0}, col[3];
      e[j] = 1.0;
      nutate(jd, 0, e, col);
      for (int i = 0; i < 3; ++i)
        worstMatrix = std::fmax(worstMatrix, std::fabs(col[i] - r[6 + i * 3 + j]) * kMasPerRad);
    }
  }
  Report("nutation and obliquity", worstAngle, "mas");
  Report("equation of the equinoxes", worstEqeq, "s");
  Report("GMST", worstGmst, "s");
  Report("nutation matrix element", worstMatrix, "mas");
  EXPECT_LT(worstAngle, 0.001);
  EXPECT_LT(worstEqeq, 1e-7);
  EXPECT_LT(worstGmst, 1e-6);
  EXPECT_LT(worstMatrix, 0.001);
}

TEST(ReductionsReference, Aberration) {
  // Tolerance 0.001 mas (same relativistic formula).
  double worst = 0.0;
  for (const auto& r : ReadTable("reductions_aberration.csv")) {
    const double star[3] = {r[1] * 1e12, r[2] * 1e12, r[3] * 1e12};
    const double v[3] = {r[4], r[5], r[6]};
    double out[3];
    aberration(star, v, 0.0, out);
    const double ref[3] = {r[10], r[11], r[12]};
    worst = std::fmax(worst, AngleBetween(out, ref) * kMasPerRad);
  }
  Report("aberration", worst, "mas");
  EXPECT_LT(worst, 0.001);
}

TEST(ReductionsReference, LightDeflectionBySun) {
  // Tolerance 0.001 mas for elongations of 0.5 to 179.5 degrees.
  double worst = 0.0;
  for (const auto& r : ReadTable("reductions_deflection.csv")) {
    // A star with parallax 0 sits at 10 Mpc.
    const double d = 206264.80624709636 / 1e-7;
    const double star[3] = {r[1] * d, r[2] * d, r[3] * d};
    const double earth[3] = {r[4], r[5], r[6]};
    double out[3];
    sun_field(star, earth, out);
    const double ref[3] = {r[7], r[8], r[9]};
    worst = std::fmax(worst, AngleBetween(out, ref) * kMasPerRad);
  }
  Report("light deflection", worst, "mas");
  EXPECT_LT(worst, 0.001);
}

TEST(ReductionsReference, HorizonConversion) {
  // Tolerance 0.01 mas in zenith distance and in azimuth times sin(zd).
  double worst = 0.0;
  for (const auto& r : ReadTable("reductions_horizon.csv")) {
    const site_info site{r[2], r[3], 0.0, 10.0, 1010.0};
    double zd, az, rar, decr;
    equ2hor(r[0], r[1], 0.0, 0.0, site, r[4], r[5], 0, &zd, &az, &rar, &decr);
    worst = std::fmax(worst, std::fabs(zd - r[6]) * 3.6e6);
    worst = std::fmax(worst, std::fabs(std::remainder(az - r[7], 360.0)) * std::sin(r[6] * M_PI / 180.0) * 3.6e6);
  }
  Report("horizon conversion", worst, "mas");
  EXPECT_LT(worst, 0.01);
}

TEST(ReductionsReference, EarthEphemerisWithinItsAccuracy) {
  // The low-accuracy Earth (a 50-term Sun and a four-planet barycentre)
  // against ERFA's Earth (eraEpv00). Measured over 1900-2100: heliocentric
  // position 8.6e-6 AU (1.8" seen from the Sun), barycentric position
  // 6.8e-4 AU (the giant planets on circular orbits), velocities 8.3e-7 AU/day
  // heliocentric and 9.9e-7 AU/day barycentric (1.2 mas of aberration).
  // Tolerances hold some margin.
  double hp = 0, bp = 0, hv = 0, bv = 0;
  for (const auto& r : ReadTable("reductions_earth.csv")) {
    double p[3], v[3], q[3], w[3];
    ASSERT_EQ(solarsystem(r[0], 3, 0, p, v), 0);
    ASSERT_EQ(solarsystem(r[0], 3, 1, q, w), 0);
    const double dbp[3] = {p[0] - r[1], p[1] - r[2], p[2] - r[3]};
    const double dbv[3] = {v[0] - r[4], v[1] - r[5], v[2] - r[6]};
    const double dhp[3] = {q[0] - r[7], q[1] - r[8], q[2] - r[9]};
    const double dhv[3] = {w[0] - r[10], w[1] - r[11], w[2] - r[12]};
    auto norm = [](const double a[3]) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); };
    bp = std::fmax(bp, norm(dbp));
    bv = std::fmax(bv, norm(dbv));
    hp = std::fmax(hp, norm(dhp));
    hv = std::fmax(hv, norm(dhv));
  }
  Report("Earth heliocentric position", hp, "AU");
  Report("Earth barycentric position", bp, "AU");
  Report("Earth heliocentric velocity", hv, "AU/day");
  Report("Earth barycentric velocity", bv, "AU/day");
  EXPECT_LT(hp, 1.2e-5);
  EXPECT_LT(bp, 1e-3);
  EXPECT_LT(hv, 1.2e-6);
  EXPECT_LT(bv, 1.5e-6);
}

TEST(ReductionsReference, ApparentAndTopocentricPlaces) {
  // Whole chain against ERFA's routines with ERFA's Earth: what remains is the
  // Earth ephemeris, mostly its velocity through the aberration: measured
  // 1.23 mas. Tolerance 2 mas.
  body earth{};
  ASSERT_EQ(set_body(0, 3, "Earth", &earth), 0);
  double worstGeo = 0.0, worstTopo = 0.0;
  for (const auto& r : ReadTable("reductions_apparent.csv")) {
    cat_entry star{};
    star.ra = r[1];
    star.dec = r[2];
    double ra, dec;
    ASSERT_EQ(app_star(r[0], earth, star, &ra, &dec), 0);
    double a[3], b[3];
    radec2vector(ra, dec, 1.0, a);
    radec2vector(r[3], r[4], 1.0, b);
    worstGeo = std::fmax(worstGeo, AngleBetween(a, b) * kMasPerRad);
    const site_info site{r[6], r[7], r[8], 10.0, 1010.0};
    ASSERT_EQ(topo_star(r[0], earth, r[5], star, site, &ra, &dec), 0);
    radec2vector(ra, dec, 1.0, a);
    radec2vector(r[9], r[10], 1.0, b);
    worstTopo = std::fmax(worstTopo, AngleBetween(a, b) * kMasPerRad);
  }
  Report("apparent place", worstGeo, "mas");
  Report("topocentric place", worstTopo, "mas");
  EXPECT_LT(worstGeo, 2.0);
  EXPECT_LT(worstTopo, 2.0);
}

}  // namespace
