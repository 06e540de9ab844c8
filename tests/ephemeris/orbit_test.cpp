#include "ephemeris/orbit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "compute/angles.h"
#include "tests/support/reference_table.h"

namespace {

OrbitElements Elements(double t, double e, double q, double omega, double node, double incl) {
  OrbitElements el{};
  el.PerihelionJD = t;
  el.Eccentricity = static_cast<float>(e);
  el.PerihelionDistance = static_cast<float>(q);
  el.SemiMajorAxis = e < 1.0 ? static_cast<float>(q / (1.0 - e)) : 0.0f;
  el.ArgPerihelion = static_cast<float>(omega);
  el.AscendingNode = static_cast<float>(node);
  el.Inclination = static_cast<float>(incl);
  el.Equinox = 2000.0f;
  return el;
}

OrbitElements RowElements(const ReferenceTable::Row& row) {
  return Elements(row("T"), row("e"), row("q"), row("omega"), row("node"), row("incl"));
}

const ReferenceTable& Orbits() {
  static const ReferenceTable table(ORV_TEST_DATA "/orbits.csv");
  return table;
}

std::string OrbitWhere(const ReferenceTable::Row& row) {
  return row.text("name") + " jd " + row.text("jd") + " (row " + std::to_string(row.index()) + ")";
}

double AngleDiffDeg(double a, double b) {
  double d = std::fmod(a - b, 360.0);
  if (d > 180.0) d -= 360.0;
  if (d < -180.0) d += 360.0;
  return std::fabs(d);
}

}  // namespace

// Radius and true anomaly in the orbit's plane against PyEphem's heliocentric
// places (data/orbits.csv): elliptic (simple iteration and Newton), parabolic,
// near-parabolic elliptic and hyperbolic, before and after perihelion.
TEST(OrbitSolvers, PlanePositionsMatchPyEphem) {
  const ReferenceTable& table = Orbits();
  ASSERT_GT(table.size(), 40u);
  WorstError worstR("orbit plane r vs PyEphem", "relative"), worstNu("orbit plane anomaly vs PyEphem", "deg");
  for (const ReferenceTable::Row& row : table) {
    const OrbitElements el = RowElements(row);
    float p[3] = {-1, -1, -1};
    ASSERT_EQ(ComputeOrbitPosition(&el, row("jd"), p), 1) << OrbitWhere(row);
    EXPECT_EQ(p[2], 0.0f);
    const double r = std::hypot(p[0], p[1]);
    const double nu = std::atan2(p[1], p[0]) * kRadToDeg;
    const double rRef = row("r_au");
    // Single-precision results and elements (PyEphem stores elements and
    // distances in single precision too): 8e-6 relative in r, 0.005 degree in
    // the anomaly. PyEphem's own parabola is the looser one near perihelion:
    // 3 days after it, Barker's equation solved exactly gives 5.29809 degrees,
    // PyEphem 5.30185 and we 5.29809.
    const double errR = std::fabs(r - rRef) / rRef;
    const double errNu = AngleDiffDeg(nu, row("nu_deg"));
    EXPECT_LT(errR, 8e-6) << OrbitWhere(row);
    EXPECT_LT(errNu, 5e-3) << OrbitWhere(row);
    worstR.Add(errR, row.index());
    worstNu.Add(errNu, row.index());
  }
  worstR.Report();
  worstNu.Report();
}

// Geocentric places against PyEphem's astrometric places of the mean equinox
// of date. Ours are geometric (no light time) with a fixed 50"/year precession
// from J2000 to the calendar year: 0.03 degree covers light time for objects
// within 1 AU and the year's fraction of precession; the distance differs by
// the object's radial motion during the light time (5e-4 relative).
TEST(OrbitSolvers, CometPlacesMatchPyEphem) {
  WorstError worstSep("comet place vs PyEphem", "deg"), worstDelta("comet distance vs PyEphem", "relative");
  WorstError worstElong("comet elongation vs PyEphem", "deg");
  for (const ReferenceTable::Row& row : Orbits()) {
    const OrbitElements el = RowElements(row);
    float ra = -1, dec = -1, delta = -1, elong = -1;
    ASSERT_EQ(ComputeCometPosition(&el, row("jd"), static_cast<int>(row("year")), &ra, &dec, &delta, &elong), 1);
    EXPECT_GE(ra, 0.0f);
    EXPECT_LT(ra, 24.0f);
    const double raRef = row("ra_h") * 15.0 / kRadToDeg, decRef = row("dec_deg") / kRadToDeg;
    const double cosSep = std::sin(decRef) * std::sin(dec / kRadToDeg) +
                          std::cos(decRef) * std::cos(dec / kRadToDeg) * std::cos(ra * 15.0 / kRadToDeg - raRef);
    const double sep = std::acos(std::fmin(1.0, cosSep)) * kRadToDeg;
    const double errDelta = std::fabs(delta - row("delta_au")) / row("delta_au");
    const double errElong = std::fabs(elong * kRadToDeg - std::fabs(row("elong_deg")));
    EXPECT_LT(sep, 0.03) << OrbitWhere(row);
    EXPECT_LT(errDelta, 5e-4) << OrbitWhere(row);
    EXPECT_LT(errElong, 0.03) << OrbitWhere(row);
    worstSep.Add(sep, row.index());
    worstDelta.Add(errDelta, row.index());
    worstElong.Add(errElong, row.index());
  }
  worstSep.Report();
  worstDelta.Report();
  worstElong.Report();
}

// Meeus, Astronomical Algorithms, example 33.b: comet Encke on 1990 October
// 6.0 TD, astrometric J2000 alpha 158.558965 deg, delta +19.158496 deg,
// distance 0.8243689 AU. Precessed to the mean equinox of that date (PyEphem):
// alpha 158.43404 deg, delta +19.20635 deg. The perihelion time 1990 Oct
// 28.54502 is kept whole; what is left is light time (about 0.01 degree) and
// the low-accuracy Sun.
TEST(OrbitSolvers, MeeusEncke) {
  const OrbitElements el = Elements(2448193.04502, 0.8502196, 0.3308858, 186.23352, 334.75006, 11.94524);
  ASSERT_EQ(el.PerihelionJD, 2448193.04502);
  float ra, dec, delta, elong;
  ASSERT_EQ(ComputeCometPosition(&el, 2448170.5, 1990, &ra, &dec, &delta, &elong), 1);
  EXPECT_NEAR(ra * 15.0, 158.43404, 0.03);
  EXPECT_NEAR(dec, 19.20635, 0.03);
  EXPECT_NEAR(delta, 0.8243689, 0.002);
  std::printf("Encke: ra %.5f deg (%.5f), dec %.5f (%.5f), distance %.6f (0.8243689)\n", ra * 15.0, 158.43404,
              dec, 19.20635, delta);
}

// Near-parabolic and hyperbolic comets at their closest approach to the
// Earth, at perihelion and far out, against PyEphem's astrometric places from
// the same elements (data/comet_near_parabolic.csv, written by
// tests/reference/comet_near_parabolic_pyephem.py). C/2022 E3 0.28 AU from
// the Earth was 1.7' off with the low-accuracy Sun as the Earth's place, and
// NEOWISE at perihelion 37" without light time. What is left is the fixed
// 50"/year precession to the year's equinox (a few arcseconds).
TEST(OrbitSolvers, NearParabolicAndHyperbolicCometsMatchPyEphem) {
  const ReferenceTable table(ORV_TEST_DATA "/comet_near_parabolic.csv");
  ASSERT_GE(table.size(), 15u);
  WorstError worst("near-parabolic comet place vs PyEphem", "arcsec");
  for (const ReferenceTable::Row& row : table) {
    const OrbitElements el = RowElements(row);
    float ra = -1, dec = -1, delta = -1, elong = -1;
    ASSERT_EQ(ComputeCometPosition(&el, row("jd"), static_cast<int>(row("year")), &ra, &dec, &delta, &elong), 1)
        << OrbitWhere(row);
    const double raRef = row("ra_h") * 15.0 / kRadToDeg, decRef = row("dec_deg") / kRadToDeg;
    const double cosSep = std::sin(decRef) * std::sin(dec / kRadToDeg) +
                          std::cos(decRef) * std::cos(dec / kRadToDeg) * std::cos(ra * 15.0 / kRadToDeg - raRef);
    const double sep = std::acos(std::fmin(1.0, cosSep)) * kRadToDeg * 3600.0;
    EXPECT_LT(sep, 10.0) << OrbitWhere(row);
    EXPECT_NEAR(delta, row("delta_au"), 2e-5 * row("delta_au") + 2e-6) << OrbitWhere(row);
    worst.Add(sep, row.index());
  }
  worst.Report();
}

// Far out on a hyperbola the hyperbolic solver agrees with the series where
// both hold (near perihelion) and keeps r = a (e cosh H - 1) with
// M = e sinh H - H far out.
TEST(OrbitSolvers, HyperbolicSolverHoldsFarOut) {
  const OrbitElements el = Elements(2458826.0528, 3.356633, 2.006548, 209.1246, 308.1481, 44.0526);
  for (const double days : {-2000.0, -200.0, -5.0, 0.0, 3.0, 400.0, 5000.0}) {
    float p[3];
    ASSERT_EQ(SolveHyperbolicOrbit(&el, el.PerihelionJD + days, p), 1) << days;
    const double e = el.Eccentricity, a = el.PerihelionDistance / (e - 1.0);
    const double r = std::hypot(p[0], p[1]);
    const double coshH = (r / a + 1.0) / e;
    const double H = std::copysign(std::acosh(std::fmax(1.0, coshH)), static_cast<double>(p[1]));
    const double m = 0.01720209895 * days / (a * std::sqrt(a));
    EXPECT_NEAR(e * std::sinh(H) - H, m, 1e-5 * std::fmax(1.0, std::fabs(m))) << days;
  }
  // The near-parabolic series diverges there: such an orbit had no place.
  const OrbitElements far = Elements(2451000.5, 3.0, 1.0, 0, 0, 0);
  float series[3] = {7, 8, 9}, chosen[3];
  EXPECT_EQ(SolveNearParabolicOrbit(&far, far.PerihelionJD + 2000.0, series), 0);
  ASSERT_EQ(ComputeOrbitPosition(&far, far.PerihelionJD + 2000.0, chosen), 1);
  EXPECT_GT(std::hypot(chosen[0], chosen[1]), 45.0);  // 2000 days at over 40 km/s
  const OrbitElements near = Elements(2459957.2841, 1.00027, 1.11232, 145.8157, 302.5557, 109.1686);
  for (const double days : {-30.0, 0.0, 20.0}) {
    float h[3], s[3];
    ASSERT_EQ(SolveHyperbolicOrbit(&near, near.PerihelionJD + days, h), 1);
    ASSERT_EQ(SolveNearParabolicOrbit(&near, near.PerihelionJD + days, s), 1);
    EXPECT_NEAR(h[0], s[0], 2e-6) << days;
    EXPECT_NEAR(h[1], s[1], 2e-6) << days;
  }
}

// At the perihelion every solver puts the object at (q, 0).
TEST(OrbitSolvers, PerihelionInEverySolver) {
  const OrbitElements el = Elements(2451000.5, 0.9, 0.75, 0, 0, 0);
  int (*solvers[])(const OrbitElements*, double, float*) = {SolveEllipticOrbit, SolveParabolicOrbit,
                                                           SolveNearParabolicOrbit};
  for (auto solve : solvers) {
    float p[3] = {9, 9, 9};
    ASSERT_EQ(solve(&el, 2451000.5, p), 1);
    EXPECT_FLOAT_EQ(p[0], 0.75f);
    EXPECT_EQ(p[1], 0.0f);
    EXPECT_EQ(p[2], 0.0f);
  }
}

// The choice of solver by the single-precision eccentricity.
TEST(OrbitSolvers, SolverChosenByEccentricity) {
  struct Case {
    float e;
    int (*expected)(const OrbitElements*, double, float*);
  } cases[] = {
      {0.5999f, SolveEllipticOrbit},  {0.6f, SolveEllipticOrbit},      {0.979f, SolveEllipticOrbit},
      {0.98f, SolveNearParabolicOrbit}, {0.99999994f, SolveNearParabolicOrbit},
      {1.0f, SolveParabolicOrbit},    {1.0000001f, SolveHyperbolicOrbit}, {1.5f, SolveHyperbolicOrbit},
  };
  for (const Case& c : cases) {
    OrbitElements el = Elements(2451000.5, c.e, 0.8, 10, 20, 30);
    el.Eccentricity = c.e;
    float chosen[3], direct[3];
    ASSERT_EQ(ComputeOrbitPosition(&el, 2451030.25, chosen), 1) << c.e;
    ASSERT_EQ(c.expected(&el, 2451030.25, direct), 1) << c.e;
    EXPECT_EQ(chosen[0], direct[0]) << c.e;
    EXPECT_EQ(chosen[1], direct[1]) << c.e;
  }
}

// A zero perihelion distance or an iteration that does not converge is a
// failure: the solvers leave the position alone, ComputeOrbitPosition and
// ComputeCometPosition return 0 with zeros, never an undefined value.
TEST(OrbitSolvers, FailuresAreReportedWithDefinedOutputs) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    OrbitElements el;
    double jd;
  } cases[] = {
      {"q = 0, elliptic", Elements(2451000.5, 0.5, 0.0, 0, 0, 0), 2451010.0},
      {"q = 0, parabolic", Elements(2451000.5, 1.0, 0.0, 0, 0, 0), 2451010.0},
      {"q = 0, near-parabolic", Elements(2451000.5, 0.99, 0.0, 0, 0, 0), 2451010.0},
      {"q = 0, hyperbolic", Elements(2451000.5, 1.1, 0.0, 0, 0, 0), 2451010.0},
      {"no convergence, elliptic", Elements(2451000.5, 0.3, 1.0, 0, 0, 0), nan},
      {"no convergence, Newton", Elements(2451000.5, 0.9, 1.0, 0, 0, 0), nan},
      {"no convergence, parabolic", Elements(2451000.5, 1.0, 1.0, 0, 0, 0), nan},
      {"no convergence, near-parabolic", Elements(2451000.5, 0.99, 1.0, 0, 0, 0), nan},
      {"no convergence, hyperbolic", Elements(2451000.5, 1.1, 1.0, 0, 0, 0), nan},
  };
  for (const Case& c : cases) {
    const float e = c.el.Eccentricity;
    int (*solve)(const OrbitElements*, double, float*) =
        e < 0.98f    ? SolveEllipticOrbit
        : e == 1.0f ? SolveParabolicOrbit
        : e > 1.0f  ? SolveHyperbolicOrbit
                    : SolveNearParabolicOrbit;
    float p[3] = {7, 8, 9};
    EXPECT_EQ(solve(&c.el, c.jd, p), 0) << c.what;
    EXPECT_EQ(p[0], 7.0f) << c.what;
    EXPECT_EQ(p[1], 8.0f) << c.what;
    EXPECT_EQ(ComputeOrbitPosition(&c.el, c.jd, p), 0) << c.what;
    EXPECT_EQ(p[0], 0.0f) << c.what;
    EXPECT_EQ(p[1], 0.0f) << c.what;
    EXPECT_EQ(p[2], 0.0f) << c.what;
    float ra = 5, dec = 5, delta = 5, elong = 5;
    EXPECT_EQ(ComputeCometPosition(&c.el, c.jd, 2000, &ra, &dec, &delta, &elong), 0) << c.what;
    EXPECT_EQ(ra, 0.0f) << c.what;
    EXPECT_EQ(dec, 0.0f) << c.what;
    EXPECT_EQ(delta, 0.0f) << c.what;
    EXPECT_EQ(elong, 0.0f) << c.what;
  }
}
