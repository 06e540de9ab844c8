#include "ephemeris/fast_planets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>

#include "records/preferences.h"
#include "tests/ephemeris/quick_tables.h"

namespace {

constexpr double kDeg = 180.0 / std::numbers::pi;

class FastPlanetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedSite_ = ObserverSite;
    savedFrame_ = PlanetEclipticView;
    ObserverSite.GmtOffset = 0;
  }
  void TearDown() override {
    ObserverSite = savedSite_;
    PlanetEclipticView = savedFrame_;
  }
  ObserverSiteRecord savedSite_;
  PlanetStripFrame savedFrame_;
};

double SeparationDeg(double ra1h, double dec1, double ra2h, double dec2) {
  const double c = std::sin(dec1 / kDeg) * std::sin(dec2 / kDeg) +
                   std::cos(dec1 / kDeg) * std::cos(dec2 / kDeg) * std::cos((ra1h - ra2h) * 15.0 / kDeg);
  return std::acos(std::fmin(1.0, c)) * kDeg;
}

}  // namespace

// Against PyEphem's astrometric J2000 places (VSOP87 and the like) 1960-2040.
// Pure Keplerian elements leave out the perturbations: JPL quotes heliocentric
// errors up to 600" for Saturn and 400" for Jupiter over 1800-2050, and a
// near planet magnifies the heliocentric error in the geocentric place. Light
// time (up to 40" for Mercury) and single precision (about 20" at 1e4 days of
// mean longitude) add to it; PyEphem's heliocentric places are light-time
// corrected (Mercury moves 0.02 degree meanwhile). Tolerances by body, degrees:
TEST_F(FastPlanetsTest, PlacesMatchPyEphem) {
  // index = body number; helio in AU (relative radius error).
  const double kGeoTolDeg[11] = {0, 0, 0.03, 0.05, 0.1, 0.2, 0.25, 0.05, 0.03, 0.03, 0.02};
  const double kHelioTolDeg[11] = {0, 0, 0.05, 0.03, 0.04, 0.2, 0.25, 0.05, 0.03, 0.04, 0};
  QuickTable table("fast_planets.csv");
  ASSERT_GT(table.size(), 500u);
  double worstGeo[11] = {}, worstHelio[11] = {};
  for (size_t i = 0; i < table.size(); ++i) {
    const int b = table.Int(i, "body");
    float xyz[33] = {}, radec[22] = {};
    FastPlanetPositions(table.Int(i, "year"), table.Int(i, "month"), table.Int(i, "day"), table.Int(i, "hour"),
                        table.Int(i, "minute"), xyz, radec, 2, b, b);
    const double geo = SeparationDeg(radec[2 * b], radec[2 * b + 1], table.Number(i, "ra_h"),
                                     table.Number(i, "dec_deg"));
    EXPECT_LT(geo, kGeoTolDeg[b]) << "body " << b << " row " << i;
    EXPECT_GE(radec[2 * b], 0.0f);
    EXPECT_LT(radec[2 * b], 24.0f);
    worstGeo[b] = std::fmax(worstGeo[b], geo);
    if (b == kFastEarthSlot) continue;
    const double hx = table.Number(i, "helio_x"), hy = table.Number(i, "helio_y"), hz = table.Number(i, "helio_z");
    const float* p = &xyz[3 * b];
    const double r = std::sqrt(hx * hx + hy * hy + hz * hz);
    const double dot = (p[0] * hx + p[1] * hy + p[2] * hz) / (r * std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]));
    const double helio = std::acos(std::fmin(1.0, dot)) * kDeg;
    EXPECT_LT(helio, kHelioTolDeg[b]) << "body " << b << " row " << i;
    worstHelio[b] = std::fmax(worstHelio[b], helio);
  }
  for (int b = 2; b <= 10; ++b) {
    std::printf("fast planets body %d: worst geocentric %.4f deg, heliocentric %.4f deg\n", b, worstGeo[b],
                worstHelio[b]);
  }
}

// Bodies outside 2..10 are clamped; an empty range still writes the Earth's
// triple in modes 1 and 2; mode 0 leaves the third value alone.
TEST_F(FastPlanetsTest, RangeAndModes) {
  float xyz[33], radec[22];
  for (float& v : xyz) v = -99;
  for (float& v : radec) v = -99;
  FastPlanetPositions(2010, 6, 1, 0, 0, xyz, radec, 2, 0, 12);
  EXPECT_EQ(radec[0], -99.0f);  // Sun and Moon slots untouched
  EXPECT_EQ(radec[3], -99.0f);
  for (int b = 2; b <= 10; ++b) EXPECT_NE(radec[2 * b], -99.0f) << b;
  const float earthX = xyz[30], earthY = xyz[31];
  EXPECT_NEAR(std::hypot(earthX, earthY), 1.014, 0.003);  // near aphelion in June
  EXPECT_EQ(xyz[32], 0.0f);

  float plot[33], plotRadec[22];
  for (float& v : plot) v = -99;
  FastPlanetPositions(2010, 6, 1, 0, 0, plot, plotRadec, 1, 5, 3);  // first > last
  EXPECT_EQ(plot[15], -99.0f);
  EXPECT_FLOAT_EQ(plot[30], -40.5f * earthY);
  EXPECT_FLOAT_EQ(plot[31], -40.5f * earthX);
  EXPECT_EQ(plot[32], 0.0f);

  FastPlanetPositions(2010, 6, 1, 0, 0, plot, plotRadec, 1, 5, 5);
  EXPECT_FLOAT_EQ(plot[15], -14.85f * xyz[16]);
  EXPECT_FLOAT_EQ(plot[16], -14.85f * xyz[15]);
  EXPECT_NEAR(plot[17], -14.85f * 5.2034f * 0.04839f, 0.01);

  PlanetEclipticView = {10, 20, 240, 80};
  float strip[33];
  for (float& v : strip) v = -99;
  FastPlanetPositions(2010, 6, 1, 0, 0, strip, radec, 0, 2, 10);
  for (int b = 2; b <= 10; ++b) {
    EXPECT_EQ(strip[3 * b], 10.0f + std::floor(240.0f * radec[2 * b] / 24.0f)) << b;
    EXPECT_EQ(strip[3 * b + 1], 20.0f + 40.0f - std::floor(radec[2 * b + 1])) << b;
    EXPECT_EQ(strip[3 * b + 2], -99.0f) << b;
  }
}

// The Sun's slot stays in [0, 24) hours all year, and the local time goes
// through the site's GMT offset: 01:00 at +60 minutes is 00:00 UT.
TEST_F(FastPlanetsTest, SunSlotAndLocalTime) {
  float xyz[33], radec[22];
  for (int month = 1; month <= 12; ++month) {
    for (int day = 1; day <= 28; day += 3) {
      FastPlanetPositions(2020, month, day, 0, 0, xyz, radec, 2, 10, 10);
      EXPECT_GE(radec[20], 0.0f);
      EXPECT_LT(radec[20], 24.0f);
    }
  }
  float utRadec[22], localRadec[22];
  FastPlanetPositions(2020, 3, 20, 0, 0, xyz, utRadec, 2, 2, 10);
  ObserverSite.GmtOffset = 60;
  FastPlanetPositions(2020, 3, 20, 1, 0, xyz, localRadec, 2, 2, 10);
  for (int b = 2; b <= 10; ++b) EXPECT_NEAR(localRadec[2 * b], utRadec[2 * b], 1e-5) << b;
}
