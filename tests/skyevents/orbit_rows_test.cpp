// The comet form's ephemeris rows and 3D model against Meeus's worked example
// and PyEphem (tests/skyevents/data/orbit_rows_pyephem.csv, written by
// tests/reference/orbit_rows_pyephem.py), the magnitude laws worked by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "catalog/comet_position.h"
#include "compute/calendar.h"
#include "compute/fixed_trig.h"
#include "shell/draw_target.h"
#include "skyevents/orbit_rows.h"
#include "skyevents/orbit_view3d.h"
#include "tests/skyevents/orbit_fixture.h"

namespace {

// Spherical law of cosines, with right ascensions in hours and declinations in degrees. The factor
// 15 turns hours into degrees: on the equator 0.001 h is 0.015 deg, or 0.9 arcminutes.
double OrbitRowsArcmin(double raA, double decA, double raB, double decB) {
  const double d2r = M_PI / 180.0;
  const double c = std::sin(decA * d2r) * std::sin(decB * d2r) +
                   std::cos(decA * d2r) * std::cos(decB * d2r) * std::cos((raA - raB) * 15.0 * d2r);
  // For two nearly equal places rounding can push the cosine just above 1, where acos would give
  // NaN, so it is capped first.
  return std::acos(std::fmin(1.0, c)) / d2r * 60.0;
}

TEST(OrbitRows, EnckeMatchesMeeusPrecessedToTheRowsYear) {
  // Meeus, Astronomical Algorithms, example 33.b: 1990 October 6, 0h TD;
  // J2000 alpha 158.558965, delta +19.158496, Delta 0.8243689; the same place
  // for the equinox of 1990: 158.43404, +19.20635.
  const OrbitRow row = OrbitRowAt(OrbitFixtureRecord(0), DateTimeToJD(1990, 10, 6, 0, 0, 0, 0), 1990);
  ASSERT_TRUE(row.valid);
  // The row holds right ascension in hours and the reference is in degrees, hence the factor 15.
  const double dRa = std::fabs(row.raHours * 15.0 - 158.43404), dDec = std::fabs(row.decDeg - 19.20635);
  std::printf("Encke: |dRA| %.4f deg, |dDec| %.4f deg, |dDelta| %.5f AU\n", dRa, dDec,
              std::fabs(row.distanceAu - 0.8243689));
  // The limit is tight enough to prove the precession. From J2000 to 1990 the place moves 0.125
  // deg in right ascension and 0.048 deg in declination, so a row left at J2000 would fail both
  // checks.
  EXPECT_LT(dRa, 0.03);
  EXPECT_LT(dDec, 0.03);
  EXPECT_NEAR(row.distanceAu, 0.8243689, 0.002);
  EXPECT_NEAR(row.elongationDeg, 40.51, 0.1);
  // An elongation of 40.51 is cut to 40, where rounding would show 41. The degree sign is the
  // single byte B0, not UTF-8.
  EXPECT_STREQ(OrbitRowTexts(row, 1990, 10, 6).elon, "40\xB0");
  EXPECT_STREQ(OrbitRowTexts(row, 1990, 10, 6).cnst, "Leo");
}

TEST(OrbitRows, FixtureOrbitsMatchPyEphem) {
  std::ifstream in(std::string(ORV_TEST_DATA) + "/orbit_rows_pyephem.csv");
  std::string line;
  // Skips the header line, and stops the test here when the file can't be opened, since the loop
  // below would then compare nothing.
  ASSERT_TRUE(std::getline(in, line));
  double worstPlace = 0, worstDelta = 0, worstR = 0;
  int rows = 0;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    std::string f[6];
    // Fields in order: fixture index, Julian date, right ascension in hours, declination in
    // degrees, distance from the Earth and distance from the Sun in AU.
    for (auto& x : f) std::getline(s, x, ',');
    const int index = std::stoi(f[0]);
    const double jd = std::stod(f[1]);
    int y, mo, d, h, mi, sec;
    JDToDate(jd, &y, &mo, &d, &h, &mi, &sec);
    // The year taken from the row's own date is passed as the equinox, so the reference places
    // must be for the equinox of that year too.
    const OrbitRow row = OrbitRowAt(OrbitFixtureRecord(index), jd, y);
    ASSERT_TRUE(row.valid) << line;
    const double place = OrbitRowsArcmin(row.raHours, row.decDeg, std::stod(f[2]), std::stod(f[3]));
    worstPlace = std::fmax(worstPlace, place);
    worstDelta = std::fmax(worstDelta, std::fabs(row.distanceAu - std::stod(f[4])));
    worstR = std::fmax(worstR, std::fabs(row.sunDistanceAu - std::stod(f[5])));
    EXPECT_LT(place, 1.0) << line;
    EXPECT_NEAR(row.distanceAu, std::stod(f[4]), 0.001) << line;
    EXPECT_NEAR(row.sunDistanceAu, std::stod(f[5]), 0.001) << line;
    ++rows;
  }
  std::printf("PyEphem: worst place %.3f', Delta %.5f AU, r %.5f AU over %d rows\n", worstPlace, worstDelta, worstR,
              rows);
  // A file with a header and no rows would otherwise pass without a single comparison.
  EXPECT_GT(rows, 0);
}

// Two comet cases by hand: r 2, Delta 1 gives 6 + 10 log10 2 = 9.0103, and r 1, Delta 2 gives 6 +
// 5 log10 2 = 7.5051. In the minor planet case 2.5, 1.5, 1.0 the three bodies lie on one line, so
// the phase angle is 0 and only 3.34 + 5 log10 3.75 = 6.2102 remains. The case 2.0, 1.0, 1.5 has a
// large phase angle and comes out about 1.76 fainter than its distances alone would give.
TEST(OrbitRows, MagnitudeColumnTakesTheStandardLaws) {
  // Worked from m = H + 5 log10 Delta + 2.5 n log10 r (H 6, n 4) and the H, G
  // system (H 3.34, G 0.15), not the natural-log formula.
  struct Case {
    double r, delta, earthSun, expected;
    bool minorPlanet;
  };
  const Case cases[] = {
      {1.0, 1.0, 1.0, 6.0, false},     {2.0, 1.0, 1.0, 9.0103, false}, {1.0, 2.0, 1.0, 7.5051, false},
      {3.0, 0.5, 1.0, 9.2661, false},  {0.5, 1.2, 1.0, 3.3856, false}, {2.5, 1.5, 1.0, 6.2102, true},
      {2.0, 1.0, 1.5, 6.6096, true},   {2.8, 2.2, 0.99, 8.2313, true},
  };
  for (const Case& c : cases) {
    const double m = c.minorPlanet ? MinorPlanetMagnitude(3.34, 0.15, c.r, c.delta, c.earthSun)
                                   : CometMagnitude(6.0, 4.0, c.r, c.delta);
    EXPECT_NEAR(m, c.expected, 0.0002) << c.r << " " << c.delta;
  }
  // The column takes these laws at the row's own r and Delta.
  const double jd = DateTimeToJD(2024, 1, 10, 0, 0, 0, 0);
  const OrbitRow comet = OrbitRowAt(OrbitFixtureRecord(3), jd, 2024);
  ASSERT_TRUE(comet.valid);
  // The expected value is computed from the row's own distances, so an error in the place can't
  // fail this check; only the law and the record's H 10 and n 4 are tested.
  EXPECT_NEAR(comet.magnitude, CometMagnitude(10.0, 4.0, comet.sunDistanceAu, comet.distanceAu), 1e-4);
  const OrbitRow ceres = OrbitRowAt(OrbitFixtureRecord(6), jd, 2024);
  ASSERT_TRUE(ceres.valid);
  // The phase term can only make the body fainter. This check and the next hold the magnitude
  // between the value at zero phase and one magnitude fainter; the 1e-6 allows for rounding.
  EXPECT_NEAR(ceres.magnitude, 3.34 + 5 * std::log10(ceres.sunDistanceAu * ceres.distanceAu), 1.0);
  EXPECT_GT(ceres.magnitude, 3.34 + 5 * std::log10(ceres.sunDistanceAu * ceres.distanceAu) - 1e-6);
}

TEST(OrbitRows, TextsCutTheElongationAndMarkDamagedRecords) {
  // Filled by hand, so the texts are tested apart from the ephemeris. The elongation is cut (179.9
  // to 179), while magnitude and distance are rounded (7.26 to 7.3, 1.23456 to 1.235).
  OrbitRow row;
  row.valid = true;
  row.raHours = 10.5;
  row.decDeg = -5.25;
  row.elongationDeg = 179.9;
  row.magnitude = 7.26;
  row.distanceAu = 1.23456;
  row.constellation = 46;  // Leo
  const OrbitRowText t = OrbitRowTexts(row, 2024, 3, 9);
  EXPECT_STREQ(t.elon, "179\xB0");
  EXPECT_STREQ(t.date, "03/09/24");
  EXPECT_STREQ(t.mag, "7.3");
  EXPECT_STREQ(t.dist, "1.235");
  EXPECT_STREQ(t.cnst, "Leo");
  // q = 0: readable, but no place.
  const OrbitRow broken = OrbitRowAt(OrbitFixtureRecord(8), DateTimeToJD(2024, 1, 1, 0, 0, 0, 0), 2024);
  EXPECT_FALSE(broken.valid);
  const OrbitRowText b = OrbitRowTexts(broken, 2024, 1, 1);
  // The date is not in this list: only the six columns that depend on a computed place are
  // expected to show dashes.
  for (const char* text : {b.ra, b.dec, b.mag, b.elon, b.cnst, b.dist}) EXPECT_STREQ(text, "--");
}

// --- the 3D model ---

struct OrbitModelAt {
  OrbitBody bodies[kOrbitBodyCount];
  OrbitModelAt(int index, int zoom, int y = 2024, int mo = 6, int d = 1) {
    if (index < 0) {
      BuildOrbitModel(nullptr, y, mo, d, 0, 0, 0, zoom, bodies);
    } else {
      const CometRecord c = OrbitFixtureRecord(index);
      BuildOrbitModel(&c, y, mo, d, 0, 0, 0, zoom, bodies);
    }
  }
};

TEST(OrbitModel, ZoomDecidesWhichOrbitsAreDrawn) {
  const OrbitModelAt z5(5, 5);
  EXPECT_EQ(z5.bodies[10].semiMajor, 32);  // 1 AU = 32 px
  EXPECT_TRUE(OrbitBodyDrawn(z5.bodies[6], 6));  // Saturn, about 305 px
  // Orbits too large for the view are left out: Saturn's at about 305 px still passes, and the
  // three bodies after it do not.
  for (int k : {7, 8, 9}) EXPECT_FALSE(OrbitBodyDrawn(z5.bodies[k], k)) << k;
  EXPECT_GT(z5.bodies[1].semiMajor, 400);  // the 30 AU comet ...
  EXPECT_TRUE(OrbitBodyDrawn(z5.bodies[1], 1));  // ... is drawn however large
  const OrbitModelAt z3(5, 3);
  // There is a lower limit too. Two zoom steps down, the Earth's 32 px have shrunk to 8 px, and an
  // orbit that small is left out.
  EXPECT_FALSE(OrbitBodyDrawn(z3.bodies[10], 10));  // the Earth's orbit, 8 px
  EXPECT_TRUE(OrbitBodyDrawn(z3.bodies[0], 0));     // the Sun always
}

TEST(OrbitModel, EccentricitiesGiveTheirOrbitKinds) {
  struct Case {
    int index, kind;
  };
  // Kind 0 is a closed ellipse, 1 the band around the parabola and 2 a clear hyperbola. The band
  // reaches to both sides of e = 1, so 0.95 falls in it although that orbit is closed.
  const Case cases[] = {{0, 0}, {3, 1}, {1, 1}, {2, 1}, {4, 2}};  // e 0.85, 0.95, 1.0, 1.05, 1.2
  for (const Case& c : cases) {
    const OrbitModelAt m(c.index, 5);
    const OrbitBody& b = m.bodies[1];
    EXPECT_EQ(b.kind, c.kind) << c.index;
    EXPECT_EQ(b.placed, 1) << c.index;
    EXPECT_TRUE(std::isfinite(b.earthDistance) && std::isfinite(b.sunDistance)) << c.index;
    if (c.kind != 0) {
      // Only kind 0 has axes to draw with. The OR of the three is zero only when each of them is
      // zero.
      EXPECT_EQ(b.semiMajor | b.semiMinor | b.focal, 0) << c.index;
    }
    // q is fixed point with 24 fraction bits, so 0.5 AU is stored as 8388608. The cast to float
    // comes first because the record holds a float, and the comparison is exact.
    EXPECT_EQ(b.q, int32_t(float(kOrbitFixture[c.index].q) * 16777216.0)) << c.index;
  }
}

TEST(OrbitModel, MissingOrDamagedCometLeavesThePlanets) {
  // -1 gives no record and 8 the one with q = 0. Both must leave body 1 unplaced and undrawn
  // without disturbing the other bodies.
  for (int index : {-1, 8}) {
    const OrbitModelAt m(index, 5);
    EXPECT_EQ(m.bodies[1].placed, 0) << index;
    EXPECT_FALSE(OrbitBodyDrawn(m.bodies[1], 1)) << index;
    EXPECT_TRUE(OrbitBodyDrawn(m.bodies[3], 3)) << index;  // Venus
    EXPECT_STREQ(m.bodies[3].name, "Venus");
  }
}

TEST(OrbitModel, FarCometDistancesMatchPyEphem) {
  // PyEphem, 2024-06-01 0h UT: 27.082563 AU from the Earth, 27.538170 from
  // the Sun; 32-bit fixed-point sums would wrap beyond 11.3 AU.
  for (int zoom : {1, 5, 7}) {
    const OrbitModelAt m(5, zoom);
    std::printf("zoom %d: Earth %.4f, Sun %.4f AU\n", zoom, m.bodies[1].earthDistance, m.bodies[1].sunDistance);
    EXPECT_NEAR(m.bodies[1].earthDistance, 27.082563, 0.01) << zoom;
    EXPECT_NEAR(m.bodies[1].sunDistance, 27.538170, 0.01) << zoom;
  }
}

TEST(OrbitModel, NameIsCutTo31Characters) {
  // Guards the test itself: with a fixture name of 31 characters or fewer, nothing would be cut
  // and the checks below would prove nothing.
  ASSERT_EQ(std::strlen(kOrbitFixture[7].name), 43u);
  const OrbitModelAt m(7, 5);
  EXPECT_EQ(std::strlen(m.bodies[1].name), 31u);
  EXPECT_EQ(std::strncmp(m.bodies[1].name, kOrbitFixture[7].name, 31), 0);
  EXPECT_STREQ(m.bodies[0].name, "Sun");
  EXPECT_STREQ(m.bodies[10].name, "Earth");
}

// Records of a file the user may replace: absurd, non-finite or impossible
// elements give a row of "--" or finite values, a model whose comet is
// placed with finite distances or not at all, and a drawing at every zoom
// and angle that gives the draw target back (run in the sanitizer build).
TEST(OrbitModel, HostileRecordsGiveDashesOrFiniteValues) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing.
    void (*edit)(CometRecord&);
  };
  const Case cases[] = {
      {"q 1e30", [](CometRecord& c) { c.PerihelionDistance = 1e30f; }},
      {"q max float", [](CometRecord& c) { c.PerihelionDistance = 3.4e38f; }},
      {"q 4000, e 0.5", [](CometRecord& c) { c.PerihelionDistance = 4000.0f; c.Eccentricity = 0.5f; }},
      {"q 500, e 1", [](CometRecord& c) { c.PerihelionDistance = 500.0f; c.Eccentricity = 1.0f; }},
      {"e 1", [](CometRecord& c) { c.Eccentricity = 1.0f; }},
      {"e just below 1", [](CometRecord& c) { c.Eccentricity = std::nextafter(1.0f, 0.0f); }},
      {"e just above 1", [](CometRecord& c) { c.Eccentricity = std::nextafter(1.0f, 2.0f); }},
      {"e 50", [](CometRecord& c) { c.Eccentricity = 50.0f; }},
      {"e 0", [](CometRecord& c) { c.Eccentricity = 0.0f; }},
      {"q 0", [](CometRecord& c) { c.PerihelionDistance = 0.0f; }},
      {"q negative", [](CometRecord& c) { c.PerihelionDistance = -1.0f; }},
      {"e negative", [](CometRecord& c) { c.Eccentricity = -0.5f; }},
      {"q NaN", [](CometRecord& c) { c.PerihelionDistance = NAN; }},
      {"e NaN", [](CometRecord& c) { c.Eccentricity = NAN; }},
      {"e infinite", [](CometRecord& c) { c.Eccentricity = INFINITY; }},
      {"node infinite", [](CometRecord& c) { c.AscendingNode = -INFINITY; }},
      {"angles 1e30", [](CometRecord& c) { c.ArgPerihelion = c.AscendingNode = c.Inclination = 1e30f; }},
      {"day NaN", [](CometRecord& c) { c.PerihelionDay = NAN; }},
      {"day 1e30", [](CometRecord& c) { c.PerihelionDay = 1e30f; }},
      {"month 0", [](CometRecord& c) { c.PerihelionMonth = 0; }},
      {"month 13", [](CometRecord& c) { c.PerihelionMonth = 13; }},
      {"year 32767", [](CometRecord& c) { c.PerihelionYear = 32767; }},
      {"year -32768", [](CometRecord& c) { c.PerihelionYear = -32768; }},
      {"H NaN", [](CometRecord& c) { c.AbsoluteMagnitude = NAN; }},
      {"slope infinite", [](CometRecord& c) { c.Slope = INFINITY; }},
      {"minor planet, G 1e30", [](CometRecord& c) { c.Type = kCometTypeMinorPlanet; c.Slope = 1e30f; }},
      {"type -7, e 1.05", [](CometRecord& c) { c.Type = -7; c.Eccentricity = 1.05f; }},
      {"name without terminator", [](CometRecord& c) { std::memset(c.Name, 'W', sizeof c.Name); }},
  };
  OffscreenWindow* target = CreateOffscreenDIB(240, 320, 16, 0);
  // Drawing goes to this second surface while the first stays the current target, so a view that
  // leaves its own surface selected is noticed.
  OffscreenWindow* surface = CreateOffscreenDIB(240, 320, 16, 0);
  ASSERT_TRUE(target && surface);
  OffscreenWindow* before = GetDrawTarget();
  SetDrawTarget(target);
  const Rect page{0, 46, 240, 252};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy for each case, so the edits don't add up and each one is tried on otherwise
    // sound elements.
    CometRecord record = OrbitFixtureRecord(0);
    c.edit(record);
    // The dates span 22000 days, about 60 years, so the same elements are tried at very different
    // times from perihelion.
    for (const double jd : {2448000.5, 2448193.0, 2460000.5, 2470000.5}) {
      const OrbitRow row = OrbitRowAt(record, jd, 2024);
      // Either outcome is accepted for a damaged record; what may not happen is a row marked valid
      // with values out of range or not finite.
      if (row.valid) {
        EXPECT_TRUE(row.raHours >= 0 && row.raHours < 24) << row.raHours;
        EXPECT_TRUE(row.decDeg >= -90 && row.decDeg <= 90) << row.decDeg;
        EXPECT_TRUE(std::isfinite(row.distanceAu) && row.distanceAu > 0) << row.distanceAu;
        EXPECT_TRUE(std::isfinite(row.magnitude) && std::isfinite(row.elongationDeg));
      }
      const OrbitRowText t = OrbitRowTexts(row, 2024, 1, 1);
      // Also catches a text without its terminator, since the columns are short.
      for (const char* text : {t.ra, t.dec, t.mag, t.elon, t.cnst, t.dist}) EXPECT_LT(std::strlen(text), 16u);
    }
    for (int zoom = 1; zoom <= 7; ++zoom) {
      OrbitBody bodies[kOrbitBodyCount];
      BuildOrbitModel(&record, 2024, 6, 1, 0, 0, 0, zoom, bodies);
      const OrbitBody& b = bodies[kOrbitCometBody];
      EXPECT_LT(std::strlen(b.name), 32u);
      if (b.placed) {
        EXPECT_TRUE(std::isfinite(b.earthDistance) && std::isfinite(b.sunDistance)) << zoom;
      } else {
        // An unplaced comet must have a zero position, not leftovers of a failed computation.
        EXPECT_EQ(b.pos[0] | b.pos[1] | b.pos[2], 0) << zoom;
      }
      for (const int angle : {0, 90, 217}) {
        // The three angles are derived from one: 90 gives 90, 45, 270 and 217 gives 217, 108, 143.
        DrawOrbitView(surface, &page, bodies, kOrbitBodyCount, angle, angle / 2, 360 - angle, zoom);
        EXPECT_EQ(GetDrawTarget(), target);
      }
    }
  }
  // The earlier target goes back before the deletes, so the current target never refers to a
  // deleted window.
  SetDrawTarget(before);
  DeleteOffscreen(surface);
  DeleteOffscreen(target);
}

TEST(OrbitModel, TripodAtZeroAnglesPointsXRight) {
  int32_t M[9];
  // With all angles zero no axis is turned: each arm keeps its full 16 px along its own screen
  // direction, and the other offset is exactly 0.
  FixRotationMatrix(M, 0, 0, 0);
  int dx, dy;
  OrbitAxisEnd(M, 0, &dx, &dy);
  EXPECT_EQ(dx, 16);
  EXPECT_EQ(dy, 0);
  OrbitAxisEnd(M, 1, &dx, &dy);
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(dy, 16);
}

TEST(OrbitModel, CheckedConversionRefusesWhatDoesNotFit) {
  struct Case {
    double v;
    bool ok;
    int32_t out;
  };
  // Values are cut toward zero, not rounded. The limit applies after the cut, so 2147483647.5
  // still fits although it exceeds INT32_MAX.
  const Case cases[] = {{12.9, true, 12},   {-12.9, true, -12},          {NAN, false, 0},
                        {INFINITY, false, 0}, {-INFINITY, false, 0},     {3.0e9, false, 0},
                        {2147483647.5, true, 2147483647}, {-2147483648.0, true, INT32_MIN}};
  for (const Case& c : cases) {
    // A start value that no case expects, which shows that a refused conversion writes 0 and
    // doesn't leave the output untouched.
    int32_t out = 77;
    EXPECT_EQ(OrbitFixInt(c.v, &out), c.ok) << c.v;
    EXPECT_EQ(out, c.out) << c.v;
  }
}

}  // namespace
