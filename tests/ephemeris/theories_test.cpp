// Worked examples of the Sun, Moon, shadow, Pluto, planetary elements and
// physical data. References: Meeus, Astronomical Algorithms (2nd ed.),
// examples 25.b, 37.a, 47.a; the tolerances follow the printed digits.
#include <gtest/gtest.h>

#include <cmath>

#include "ephemeris/magnitude.h"
#include "ephemeris/moon.h"
#include "ephemeris/planets.h"
#include "ephemeris/shadow.h"
#include "ephemeris/sun.h"
#include "compute/calendar.h"
#include "compute/sidereal.h"
#include "tests/support/reference_table.h"

namespace {

constexpr double kRad = 57.29577951308232;  // degrees per radian
constexpr double kT1992Oct13 = -0.07218343600273786;  // JDE 2448908.5
constexpr double kT1992Apr12 = -0.07722108145106092;  // JDE 2448724.5

BodyPosition TheoryFilled(double v) {
  BodyPosition p;
  p.ra = p.dec = p.distance = p.moonIllumination = p.magnitude = p.illumination = v;
  p.diameter = p.bodyConstant = p.elongation = p.eclipticLongitude = p.eclipticLatitude = v;
  return p;
}

TEST(PreciseSun, MeeusExample25b) {
  EXPECT_NEAR(EarthLongitudeSeries(kT1992Oct13), 19.907372, 1e-6);
  double lon, lat, r;
  SunEclipticPosition(kT1992Oct13, &lon, &lat, &r);
  EXPECT_NEAR(lon, 3.4890414, 1e-7);
  EXPECT_NEAR(lat, 3.0109e-6, 1e-10);
  EXPECT_NEAR(r, 0.99760775, 1e-8);  // book: 0.99760775

  // Apparent place with the book's nutation: RA 198.378178, Dec -7.783871.
  BodyPosition p = TheoryFilled(42.0);
  SunApparentPlace(&p, kT1992Oct13, 0.0, 15.908, -0.308);
  EXPECT_NEAR(p.ra * kRad, 198.378178, 2e-6);
  EXPECT_NEAR(p.dec * kRad, -7.783871, 2e-6);
  EXPECT_NEAR(p.distance, 0.99760775, 1e-8);
  EXPECT_EQ(p.magnitude, -26.7);
  // Fields the Sun does not write keep the caller's contents.
  for (double f : {p.illumination, p.diameter, p.bodyConstant, p.elongation,
                   p.eclipticLongitude, p.eclipticLatitude})
    EXPECT_EQ(f, 42.0);
}

TEST(PreciseSun, J2000AndEquinoxWrap) {
  EXPECT_NEAR(EarthLongitudeSeries(0.0), 100.3777767, 1e-7);
  double lon, lat, r;
  SunEclipticPosition(0.0, &lon, &lat, &r);
  EXPECT_NEAR(lon, 4.8935149, 1e-7);
  EXPECT_NEAR(lat, 3.5257e-6, 1e-10);
  EXPECT_NEAR(r, 0.98332758, 1e-8);

  // The longitude is left unreduced: it drops from near 3pi to near pi when
  // the Sun passes 180 deg (2000 September 22.7 TT, about T = 0.00724).
  double before = 0, after = 0;
  for (double T = 0.0070; T < 0.0075; T += 1.0 / 36525 / 24) {
    SunEclipticPosition(T, &lon, &lat, &r);
    if (lon > 2 * M_PI) before = lon;
    else if (before > 0) { after = lon; break; }
  }
  EXPECT_NEAR(before, 3 * M_PI, 0.002);
  EXPECT_NEAR(after, M_PI, 0.002);
}

// The equation of time against ERFA's apparent sidereal time less the
// apparent Sun (tests/reference/equation_of_time_erfa.csv, 1900-2100): the
// mean equinox, a series of the Sun or UT taken for TT miss by 5 to 40 s.
TEST(PreciseSun, EquationOfTimeAgainstErfa) {
  WorstError worst("equation of time vs ERFA", "s");
  for (const ReferenceTable::Row& r : ReferenceTable("equation_of_time_erfa.csv")) {
    const double jd = DateTimeToJD(int(r("year")), int(r("month")), int(r("day")), int(r("hour")), int(r("minute")), 0,
                                   int(r("offset")));
    const double deltaT = DeltaTModel(int(r("year")), int(r("month")), int(r("day")));
    const double seconds = 60.0 * EquationOfTimeMinutesAt(jd, deltaT);
    worst.Add(std::fabs(seconds - r("eot_seconds")), r.index());
    EXPECT_NEAR(seconds, r("eot_seconds"), 0.2) << r.text("site") << " " << r.text("year");
  }
  worst.Report();
}

TEST(PreciseMoon, MeeusExample47a) {
  double lon, lat, dist;
  MoonEclipticPosition(kT1992Apr12, &lon, &lat, &dist);
  // The book's rows alone: 133.162655, -3.229126, 368409.7 km; the further
  // terms move these by -2.7", -0.26" and -1.96 km.
  EXPECT_NEAR(lon * kRad + 360.0, 133.162655 - 2.7 / 3600, 0.05 / 3600);
  EXPECT_NEAR(lat * kRad, -3.229126 - 0.26 / 3600, 0.05 / 3600);
  EXPECT_NEAR(dist * 149597870.0, 368409.7 - 1.96, 0.1);
  // Full values with the further terms.
  EXPECT_NEAR(lon, -3.959071595, 1e-9);
  EXPECT_NEAR(lat, -0.056360153, 1e-9);
  EXPECT_NEAR(dist, 0.0024626536, 1e-10);

  MoonEclipticPosition(0.0, &lon, &lat, &dist);
  EXPECT_NEAR(lon, 3.897647300, 1e-9);
  EXPECT_NEAR(lat, 0.090248884, 1e-9);
  EXPECT_NEAR(dist, 0.002690174411, 1e-12);

  BodyPosition p = TheoryFilled(-7.0);
  MoonApparentPlace(&p, kT1992Apr12, 22.5 / kRad, 16.596, 1.226);
  EXPECT_NEAR(p.ra, 2.350744006, 1e-9);
  EXPECT_NEAR(p.dec, 0.240305778, 1e-9);
  EXPECT_NEAR(p.distance, 0.0024626536, 1e-10);
  EXPECT_NEAR(p.moonIllumination, 0.677319, 1e-6);
  EXPECT_NEAR(p.magnitude, -10.8382, 1e-4);
  EXPECT_NEAR(p.diameter, 32.4345, 1e-4);
  for (double f : {p.illumination, p.bodyConstant, p.elongation, p.eclipticLongitude,
                   p.eclipticLatitude})
    EXPECT_EQ(f, -7.0);
}

TEST(PreciseMoon, MeanLongitudeSignAcrossDecember1999) {
  // The reduced mean longitude keeps its sign: negative before about
  // 1999 December 14.9 TT (T = -0.00045363), positive after.
  double a, b, lat, dist;
  MoonEclipticPosition(-0.0006, &a, &lat, &dist);
  MoonEclipticPosition(-0.0003, &b, &lat, &dist);
  EXPECT_LT(a, 0.0);
  EXPECT_GT(b, 0.0);
  // It drops by 2 pi when the mean longitude wraps (T = 0.000294, L' = 360).
  MoonEclipticPosition(0.000294 - 0.000002, &a, &lat, &dist);
  MoonEclipticPosition(0.000294 + 0.000002, &b, &lat, &dist);
  EXPECT_NEAR(b - a, -2 * M_PI, 0.05);
}

TEST(EarthShadow, AntisolarPointAndUmbra) {
  BodyPosition p = TheoryFilled(5.0);
  // The engine's mean Sun at that moment is near 199.9 deg.
  EarthShadowApparentPlace(&p, kT1992Oct13, 199.9 / kRad, 15.908, -0.308);
  EXPECT_NEAR(p.ra, 0.3207599, 1e-7);
  EXPECT_NEAR(p.ra * kRad, 18.378191, 2e-6);
  EXPECT_NEAR(p.dec * kRad, 7.783876, 2e-6);
  double lon, lat, moonDist;
  MoonEclipticPosition(kT1992Oct13, &lon, &lat, &moonDist);
  EXPECT_EQ(p.distance, moonDist);
  EXPECT_NEAR(p.moonIllumination, 1.0, 0.01);
  EXPECT_NEAR(p.magnitude, -12.73, 0.1);
  for (double f : {p.illumination, p.bodyConstant, p.elongation, p.eclipticLongitude,
                   p.eclipticLatitude})
    EXPECT_EQ(f, 5.0);

  EXPECT_NEAR(UmbraRadiusKm(0.0025695, 1.0), 4608.73, 0.01);
  EXPECT_NEAR(UmbraRadiusKm(0.0025695, 1.0) / 0.0025695, 1793627.6, 0.1);
}

TEST(Pluto, MeeusExample37a) {
  struct Case {
    double T, l, b, r;
  } cases[] = {
      {0.0, 250.545, 11.160, 30.228},
      {-0.0721834360, 232.747, 14.579, 29.709},  // 1992 October 13.0
  };
  for (const Case& c : cases) {
    double l, b, r;
    PlutoPosition(c.T, &l, &b, &r);
    EXPECT_NEAR(l * kRad, c.l, 0.0005) << c.T;
    EXPECT_NEAR(b * kRad, c.b, 0.0005) << c.T;
    EXPECT_NEAR(r, c.r, 0.0005) << c.T;
  }
  // Against the book's full series (232.74009, 14.58782, 29.711111): the
  // seven leading terms stay within 0.01 deg and 0.003 AU.
  double l, b, r;
  PlutoPosition(-0.0721834360, &l, &b, &r);
  EXPECT_NEAR(l * kRad, 232.74009, 0.01);
  EXPECT_NEAR(b * kRad, 14.58782, 0.01);
  EXPECT_NEAR(r, 29.711111, 0.003);
}

TEST(PlanetTheory, ElementsAndPerturbations) {
  double L = -1, a = -1, e = -1, i = -1, w = -1, N = -1;
  PlanetMeanElements(kBodyMercury, 0.0, &L, &a, &e, &i, &w, &N);
  EXPECT_EQ(L, 178.179078);
  PlanetMeanElements(kBodyJupiter, 0.0, &L, &a, &e, &i, &w, &N);
  EXPECT_EQ(a, 5.202561);
  for (BodyId none : {kBodySun, kBodyMoon, kBodyEarth}) {
    double x[6] = {-1, -1, -1, -1, -1, -1};
    PlanetMeanElements(none, 0.5, &x[0], &x[1], &x[2], &x[3], &x[4], &x[5]);
    for (double v : x) EXPECT_EQ(v, -1);
  }
  // Inner planets pass through the perturbations unchanged.
  for (BodyId body : {kBodyMercury, kBodyVenus, kBodyMars}) {
    double pl = 10, pa = 1, pe = 0.1, pm = 20;
    GiantPlanetPerturbations(body, 0.7, &pl, &pa, &pe, &pm, nullptr);
    EXPECT_EQ(pl, 10);
    EXPECT_EQ(pa, 1);
    EXPECT_EQ(pe, 0.1);
    EXPECT_EQ(pm, 20);
  }
  // Saturn's semi-major axis moves by up to about 0.04 AU (33629e-6 cos zeta).
  double largest = 0;
  for (double T = 0.0; T < 2.0; T += 0.01) {
    PlanetMeanElements(kBodySaturn, T, &L, &a, &e, &i, &w, &N);
    const double a0 = a;
    double M = L - w - N;
    PerturbationArguments g;
    GiantPlanetPerturbations(kBodySaturn, T, &L, &a, &e, &M, &g);
    largest = std::max(largest, std::fabs(a - a0));
    EXPECT_NEAR(g.v, T / 5 + 0.1, 1e-15);
  }
  EXPECT_GT(largest, 0.035);
  EXPECT_LT(largest, 0.05);
}

TEST(PhysicalData, DiameterPhaseMagnitude) {
  EXPECT_NEAR(ApparentDiameter(kBodyJupiter, 4.2), 0.7815, 1e-4);
  EXPECT_NEAR(ApparentDiameter(kBodySun, 1.0), 1919.26 / 60, 1e-12);
  EXPECT_EQ(ApparentDiameter(kBodyEarthShadow, 1.0), 0.0);
  EXPECT_EQ(ApparentDiameter(-1, 1.0), 0.0);

  double mag, illum, elong;
  // Mercury at r 0.4, Delta 0.75 and phase angle 100 deg: magnitude 0.04.
  const double R = std::sqrt(0.4 * 0.4 + 0.75 * 0.75 - 2 * 0.4 * 0.75 * std::cos(100 / kRad));
  ASSERT_EQ(PhaseAndMagnitude(kBodyMercury, 0.75, 0.4, R, &mag, &illum, &elong), 0);
  EXPECT_NEAR(mag, 0.036, 0.001);
  EXPECT_NEAR(illum, (1 + std::cos(100 / kRad)) / 2, 1e-9);

  // Aligned triangles stay finite: Jupiter at opposition, Venus at inferior
  // conjunction.
  ASSERT_EQ(PhaseAndMagnitude(kBodyJupiter, 4.2, 5.2, 1.0, &mag, &illum, &elong), 0);
  EXPECT_NEAR(elong, 180.0, 1e-6);
  EXPECT_NEAR(illum, 1.0, 1e-12);
  ASSERT_EQ(PhaseAndMagnitude(kBodyVenus, 1.0 - 0.7233316, 0.7233316, 1.0, &mag, &illum, &elong), 0);
  EXPECT_NEAR(elong, 0.0, 1e-6);
  EXPECT_NEAR(illum, 0.0, 1e-12);

  // Uranus has no phase term.
  double m1, m2;
  PhaseAndMagnitude(kBodyUranus, 19.0, 19.5, 1.0, &m1, &illum, &elong);
  PhaseAndMagnitude(kBodyUranus, 19.0, 19.5, 0.99, &m2, &illum, &elong);
  EXPECT_EQ(m1, m2);
  EXPECT_NEAR(m1, -7.19 + 5 * std::log10(19.0 * 19.5), 1e-12);

  // Bodies outside 2..9 are refused and nothing is written.
  mag = illum = elong = 3.0;
  EXPECT_EQ(PhaseAndMagnitude(kBodyMoon, 0.0025, 1.0, 1.0, &mag, &illum, &elong), -1);
  EXPECT_EQ(mag, 3.0);
  EXPECT_EQ(elong, 3.0);
}

TEST(PhysicalData, SaturnRings) {
  const double node = 169.51 / kRad, incl = 28.06 / kRad;
  // Rings edge-on: lambda on the node, beta 0.
  EXPECT_NEAR(SaturnRingTerm(node, 0.0, 0.0), 0.0, 1e-12);
  // Tilt +-26.7 deg: -0.93 either way (beta = 0, lambda - N chosen for B).
  const double x = std::asin(std::sin(26.7 / kRad) / std::sin(incl));
  EXPECT_NEAR(SaturnRingTerm(node - x, 0.0, 0.0), -0.93, 0.005);
  EXPECT_NEAR(SaturnRingTerm(node + x, 0.0, 0.0), -0.93, 0.005);
}

}  // namespace
