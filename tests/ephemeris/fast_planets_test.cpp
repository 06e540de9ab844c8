#include "ephemeris/fast_planets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "compute/angles.h"
#include "tests/support/reference_table.h"

namespace {

const PlanetStripFrame kFrame{};  // the default strip

// Bodies first..last at a moment of UT.
void PlacesUt(int year, int month, int day, int hour, int minute, float* xyz, float* radec, int mode, int first,
              int last) {
  FastPlanetPositionsAt(year, month, day, hour, minute, 0, kFrame, xyz, radec, mode, first, last);
}

double SeparationDeg(double ra1h, double dec1, double ra2h, double dec2) {
  const double c = std::sin(dec1 * kDegToRad) * std::sin(dec2 * kDegToRad) +
                   std::cos(dec1 * kDegToRad) * std::cos(dec2 * kDegToRad) * std::cos((ra1h - ra2h) * kHoursToRad);
  return std::acos(std::fmin(1.0, c)) * kRadToDeg;
}

}  // namespace

// Against PyEphem's astrometric J2000 places (VSOP87 and the like) 1960-2040.
// Pure Keplerian elements leave out the perturbations: JPL quotes heliocentric
// errors up to 600" for Saturn and 400" for Jupiter over 1800-2050, and a
// near planet magnifies the heliocentric error in the geocentric place. Light
// time (up to 40" for Mercury) and single precision (about 20" at 1e4 days of
// mean longitude) add to it; PyEphem's heliocentric places are light-time
// corrected (Mercury moves 0.02 degree meanwhile). Tolerances by body, degrees:
TEST(FastPlanets, PlacesMatchPyEphem) {
  // index = body number; helio in AU (relative radius error).
  const double kGeoTolDeg[11] = {0, 0, 0.03, 0.05, 0.1, 0.2, 0.25, 0.05, 0.03, 0.03, 0.02};
  const double kHelioTolDeg[11] = {0, 0, 0.05, 0.03, 0.04, 0.2, 0.25, 0.05, 0.03, 0.04, 0};
  const ReferenceTable table(ORV_TEST_DATA "/fast_planets.csv");
  ASSERT_GT(table.size(), 500u);
  std::vector<WorstError> worstGeo, worstHelio;
  for (int b = 0; b <= kFastEarthSlot; ++b) {
    worstGeo.emplace_back("fast planets body " + std::to_string(b) + " geocentric", "deg");
    worstHelio.emplace_back("fast planets body " + std::to_string(b) + " heliocentric", "deg");
  }
  for (const ReferenceTable::Row& row : table) {
    const int b = static_cast<int>(row("body"));
    float xyz[33] = {}, radec[22] = {};
    PlacesUt(static_cast<int>(row("year")), static_cast<int>(row("month")), static_cast<int>(row("day")),
             static_cast<int>(row("hour")), static_cast<int>(row("minute")), xyz, radec, 2, b, b);
    const double geo = SeparationDeg(radec[2 * b], radec[2 * b + 1], row("ra_h"), row("dec_deg"));
    EXPECT_LT(geo, kGeoTolDeg[b]) << "body " << b << " row " << row.index();
    EXPECT_GE(radec[2 * b], 0.0f);
    EXPECT_LT(radec[2 * b], 24.0f);
    worstGeo[b].Add(geo, row.index());
    if (b == kFastEarthSlot) continue;
    const double hx = row("helio_x"), hy = row("helio_y"), hz = row("helio_z");
    const float* p = &xyz[3 * b];
    const double r = std::sqrt(hx * hx + hy * hy + hz * hz);
    const double dot = (p[0] * hx + p[1] * hy + p[2] * hz) / (r * std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]));
    const double helio = std::acos(std::fmin(1.0, dot)) * kRadToDeg;
    EXPECT_LT(helio, kHelioTolDeg[b]) << "body " << b << " row " << row.index();
    worstHelio[b].Add(helio, row.index());
  }
  for (int b = kFastFirstBody; b <= kFastEarthSlot; ++b) {
    worstGeo[b].Report();
    if (b != kFastEarthSlot) worstHelio[b].Report();
  }
}

// Bodies outside 2..10 are clamped; an empty range still writes the Earth's
// triple in modes 1 and 2; mode 0 leaves the third value alone.
TEST(FastPlanets, RangeAndModes) {
  float xyz[33], radec[22];
  for (float& v : xyz) v = -99;
  for (float& v : radec) v = -99;
  PlacesUt(2010, 6, 1, 0, 0, xyz, radec, 2, 0, 12);
  EXPECT_EQ(radec[0], -99.0f);  // Sun and Moon slots untouched
  EXPECT_EQ(radec[3], -99.0f);
  for (int b = 2; b <= 10; ++b) EXPECT_NE(radec[2 * b], -99.0f) << b;
  const float earthX = xyz[30], earthY = xyz[31];
  EXPECT_NEAR(std::hypot(earthX, earthY), 1.014, 0.003);  // near aphelion in June
  EXPECT_EQ(xyz[32], 0.0f);

  float plot[33], plotRadec[22];
  for (float& v : plot) v = -99;
  PlacesUt(2010, 6, 1, 0, 0, plot, plotRadec, 1, 5, 3);  // first > last
  EXPECT_EQ(plot[15], -99.0f);
  EXPECT_FLOAT_EQ(plot[30], -40.5f * earthY);
  EXPECT_FLOAT_EQ(plot[31], -40.5f * earthX);
  EXPECT_EQ(plot[32], 0.0f);

  PlacesUt(2010, 6, 1, 0, 0, plot, plotRadec, 1, 5, 5);
  EXPECT_FLOAT_EQ(plot[15], -14.85f * xyz[16]);
  EXPECT_FLOAT_EQ(plot[16], -14.85f * xyz[15]);
  EXPECT_NEAR(plot[17], -14.85f * 5.2034f * 0.04839f, 0.01);

  const PlanetStripFrame frame{10, 20, 240, 80};
  float strip[33];
  for (float& v : strip) v = -99;
  FastPlanetPositionsAt(2010, 6, 1, 0, 0, 0, frame, strip, radec, 0, 2, 10);
  for (int b = 2; b <= 10; ++b) {
    EXPECT_EQ(strip[3 * b], 10.0f + std::floor(240.0f * radec[2 * b] / 24.0f)) << b;
    EXPECT_EQ(strip[3 * b + 1], 20.0f + 40.0f - std::floor(radec[2 * b + 1])) << b;
    EXPECT_EQ(strip[3 * b + 2], -99.0f) << b;
  }
}

// The Sun's slot stays in [0, 24) hours all year, and the local time goes
// through the GMT offset: 01:00 at +60 minutes is 00:00 UT.
TEST(FastPlanets, SunSlotAndLocalTime) {
  float xyz[33], radec[22];
  for (int month = 1; month <= 12; ++month) {
    for (int day = 1; day <= 28; day += 3) {
      PlacesUt(2020, month, day, 0, 0, xyz, radec, 2, 10, 10);
      EXPECT_GE(radec[20], 0.0f);
      EXPECT_LT(radec[20], 24.0f);
    }
  }
  float utRadec[22], localRadec[22];
  PlacesUt(2020, 3, 20, 0, 0, xyz, utRadec, 2, 2, 10);
  FastPlanetPositionsAt(2020, 3, 20, 1, 0, 60, kFrame, xyz, localRadec, 2, 2, 10);
  for (int b = 2; b <= 10; ++b) EXPECT_NEAR(localRadec[2 * b], utRadec[2 * b], 1e-5) << b;
}
