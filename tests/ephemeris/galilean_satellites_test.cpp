// Jupiter's four large satellites (E5 as Meeus gives it) against PyMeeus's
// independent typing of the same method, Meeus's worked example among the
// instants.
#include <cmath>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "ephemeris/galilean_satellites.h"
#include "tests/support/reference_table.h"

namespace {

// The offsets are in Jupiter's IAU equatorial radius (71492 km), Meeus's in
// E5's unit (71410 km).
constexpr double kToE5 = 71492.0 / 71410.0;

// tests/reference/galilean_places.csv (galilean_places_pymeeus.py), 1950 to
// 2060: Meeus's offsets with his corrections for the satellites' own light
// time and for perspective; ours, made otherwise, agree to 1e-4 radii (10 km).
TEST(GalileanSatellites, OffsetsAgainstPyMeeus) {
  const ReferenceTable table("galilean_places.csv");
  WorstError worstX("Galilean X against PyMeeus", "radii"), worstY("Galilean Y against PyMeeus", "radii");
  for (const auto& row : table) {
    GalileanSky sky;
    GalileanSkyAt(row("jd_tt"), &sky);
    const int i = static_cast<int>(row("satellite"));
    SCOPED_TRACE(row.text("jd_tt") + " satellite " + std::to_string(i));
    EXPECT_NEAR(sky.x[i] * kToE5, row("x"), 2e-4);
    EXPECT_NEAR(sky.y[i] * kToE5, row("y"), 1e-4);
    EXPECT_NEAR(sky.z[i] * kToE5, row("z"), 1e-3);
    worstX.Add(std::fabs(sky.x[i] * kToE5 - row("x")), row.index());
    worstY.Add(std::fabs(sky.y[i] * kToE5 - row("y")), row.index());
  }
  worstX.Report();
  worstY.Report();
}

// The places are E5's: Io's orbit radius stays within its eccentricity and
// the forced terms of 5.90569 radii, and the pole is a unit vector tilted
// about 2.2 degrees from the ecliptic's.
TEST(GalileanSatellites, PlacesAndPole) {
  for (double jd : {2433282.5, 2451545.0, 2469807.5}) {
    double places[4][3], pole[3];
    GalileanPlaces(jd, places, pole);
    const double* p = places[0];
    const double io = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
    EXPECT_NEAR(io, 5.90569, 0.03) << jd;
    EXPECT_NEAR(pole[0] * pole[0] + pole[1] * pole[1] + pole[2] * pole[2], 1, 1e-12) << jd;
    EXPECT_NEAR(std::acos(pole[2]) * 180 / 3.14159265358979323846, 2.2, 0.2) << jd;
  }
}

}  // namespace
