// Places and magnitudes of comet-file records against PyEphem from the same
// elements (tests/catalog/data/comet_places_pyephem.csv, written by
// tests/reference/comet_places_pyephem.py), and the two magnitude laws at
// chosen distances.
#include "catalog/comet_position.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct ReferenceRow {
  std::string name;
  int type, year, month;
  double day, q, e, peri, node, incl, h, slope, jd, ra, dec, delta, r, earthSun, mag;
};

std::vector<ReferenceRow> ReadReference() {
  std::ifstream in(std::string(ORV_TEST_DATA) + "/comet_places_pyephem.csv");
  std::vector<ReferenceRow> rows;
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::stringstream s(line);
    ReferenceRow r;
    std::string f;
    std::getline(s, r.name, ',');
    std::vector<double> v;
    while (std::getline(s, f, ',')) v.push_back(std::stod(f));
    if (v.size() != 18) continue;
    r.type = int(v[0]), r.year = int(v[1]), r.month = int(v[2]);
    r.day = v[3], r.q = v[4], r.e = v[5], r.peri = v[6], r.node = v[7], r.incl = v[8];
    r.h = v[9], r.slope = v[10], r.jd = v[11], r.ra = v[12], r.dec = v[13];
    r.delta = v[14], r.r = v[15], r.earthSun = v[16], r.mag = v[17];
    rows.push_back(r);
  }
  return rows;
}

CometRecord RecordOf(const ReferenceRow& r) {
  CometRecord c{};
  c.Type = r.type;
  std::snprintf(c.Name, sizeof c.Name, "%s", r.name.c_str());
  c.PerihelionYear = int16_t(r.year);
  c.PerihelionMonth = int16_t(r.month);
  c.PerihelionDay = float(r.day);
  c.PerihelionDistance = float(r.q);
  c.Eccentricity = float(r.e);
  c.ArgPerihelion = float(r.peri);
  c.AscendingNode = float(r.node);
  c.Inclination = float(r.incl);
  c.AbsoluteMagnitude = float(r.h);
  c.Slope = float(r.slope);
  return c;
}

double SeparationArcmin(double ra1, double dec1, double ra2, double dec2) {
  const double k = M_PI / 180.0;
  const double c = std::sin(dec1 * k) * std::sin(dec2 * k) +
                   std::cos(dec1 * k) * std::cos(dec2 * k) * std::cos((ra1 - ra2) * 15.0 * k);
  return std::acos(std::fmin(1.0, c)) / k * 60.0;
}

// Our places are geometric with a Sun good to about 0.01 degree, PyEphem's
// astrometric (light time): 1' covers both at these distances (1 AU and
// more). Magnitudes: PyEphem keeps 0.01.
TEST(CometPlace, AgreesWithPyEphemFromTheSameElements) {
  const std::vector<ReferenceRow> rows = ReadReference();
  ASSERT_EQ(rows.size(), 3u) << "tests/catalog/data/comet_places_pyephem.csv";
  for (const ReferenceRow& r : rows) {
    CometRecord c = RecordOf(r);
    CometPlace p;
    const int year = int(std::floor((r.jd - 2451544.5) / 365.25)) + 2000;
    ASSERT_TRUE(ComputeCometPlace(&c, r.jd, year, &p)) << r.name;
    EXPECT_LT(SeparationArcmin(p.raHours, p.decDeg, r.ra, r.dec), 1.0) << r.name;
    // PyEphem's distances of the far-out comet fall 0.05 % short of a
    // double-precision Kepler solution of the same elements (r 45.62255 AU),
    // which ours matches: 0.1 % holds for all three.
    EXPECT_NEAR(p.distanceAu, r.delta, 1e-3 * r.delta) << r.name;
    EXPECT_NEAR(p.sunDistanceAu, r.r, 1e-3 * r.r) << r.name;
    EXPECT_NEAR(p.magnitude, r.mag, 0.02) << r.name;
    // The working copy is filled for the record's other users.
    EXPECT_FLOAT_EQ(c.WorkEquinox, 2000.0f) << r.name;
    EXPECT_FLOAT_EQ(c.WorkPerihelionDistance, float(r.q)) << r.name;
  }
}

TEST(CometPlace, MagnitudeLawsAtChosenDistances) {
  // Comets: H + 5 log delta + 2.5 n log r, n 4 when 0.
  const struct { double h, n, r, delta, m; } comets[] = {
      {5.0, 4.0, 1.0, 1.0, 5.0},   {5.0, 4.0, 1.0, 10.0, 10.0},  // at r = 1 AU the plain H + 5 log delta
      {5.0, 4.0, 3.0, 1.0, 5.0 + 10.0 * std::log10(3.0)},       // 3 AU from the Sun: 4.77 fainter
      {5.0, 0.0, 3.0, 1.0, 5.0 + 10.0 * std::log10(3.0)},       // no stored slope
      {8.0, 2.0, 0.5, 2.0, 8.0 + 5.0 * std::log10(2.0) + 5.0 * std::log10(0.5)},
  };
  for (const auto& c : comets) EXPECT_NEAR(CometMagnitude(c.h, c.n, c.r, c.delta), c.m, 1e-9) << c.r << " " << c.n;

  // Minor planets, H, G: at opposition (phase 0) H + 5 log(r delta); phase
  // 90 degrees (r = delta = 1, R = sqrt 2) with G 0.15: tan 45 = 1, so
  // phi1 = exp(-3.33), phi2 = exp(-1.87).
  const double at90 = 5.0 - 2.5 * std::log10(0.85 * std::exp(-3.33) + 0.15 * std::exp(-1.87));
  const struct { double h, g, r, delta, earthSun, m; } planets[] = {
      {5.0, 0.15, 2.0, 1.0, 1.0, 5.0 + 5.0 * std::log10(2.0)},
      {5.0, 0.40, 3.0, 2.0, 1.0, 5.0 + 5.0 * std::log10(6.0)},
      {5.0, 0.15, 1.0, 1.0, std::sqrt(2.0), at90},
      {5.0, 0.00, 1.0, 1.0, std::sqrt(2.0), at90},  // no stored G
  };
  for (const auto& p : planets)
    EXPECT_NEAR(MinorPlanetMagnitude(p.h, p.g, p.r, p.delta, p.earthSun), p.m, 1e-6) << p.r << " " << p.g;
}

TEST(CometPlace, DamagedOrUnsolvableOrbitsAreNotPlaced) {
  CometRecord good{};
  good.Type = 13;
  good.PerihelionYear = 2022, good.PerihelionMonth = 7, good.PerihelionDay = 30.0f;
  good.PerihelionDistance = 1.0f, good.Eccentricity = 0.5f;
  CometPlace p;
  ASSERT_TRUE(ComputeCometPlace(&good, 2459788.5, 2022, &p));
  const struct { const char* what; void (*damage)(CometRecord&); } cases[] = {
      {"q = 0", [](CometRecord& c) { c.PerihelionDistance = 0.0f; }},
      {"month 13", [](CometRecord& c) { c.PerihelionMonth = 13; }},
      {"NaN node", [](CometRecord& c) { c.AscendingNode = NAN; }},
      {"infinite H", [](CometRecord& c) { c.AbsoluteMagnitude = INFINITY; }},
      {"negative e", [](CometRecord& c) { c.Eccentricity = -0.1f; }},
  };
  for (const auto& c : cases) {
    CometRecord bad = good;
    c.damage(bad);
    CometPlace kept;
    kept.raHours = 7.0f;
    EXPECT_FALSE(ComputeCometPlace(&bad, 2459788.5, 2022, &kept)) << c.what;
    EXPECT_EQ(kept.raHours, 7.0f) << c.what;
  }
}

}  // namespace
