// Inverse projections of the star-field view: SkyToScreen, ScreenToSky and
// ScreenToHorizon in the equatorial and the horizon frame, against ERFA's
// places (tests/reference/gen_chart_projection.py, tests/chart/data).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "skyview/chart_time.h"
#include "skyview/projection_engine.h"
#include "skyview/star_field.h"
#include "skyview/star_field_pick.h"
#include "records/preferences.h"
#include "tests/chart/chart_fixture.h"

namespace {

constexpr double kPickRad = 57.29577951308232;
constexpr double kQ24 = 16777216.0;

double AngleDiff(double a, double b) { return std::remainder(a - b, 2 * M_PI); }

// Angle between two (RA, Dec) directions, radians.
double Separation(double ra1, double dec1, double ra2, double dec2) {
  const double c = std::sin(dec1) * std::sin(dec2) + std::cos(dec1) * std::cos(dec2) * std::cos(ra1 - ra2);
  return std::acos(std::fmin(1.0, std::fmax(-1.0, c)));
}

class StarFieldPick : public ChartTest {
 protected:
  void SetUp() override {
    ChartTest::SetUp();
    StarFieldView.centreX = 1000;
    StarFieldView.centreY = 1000;
  }
  // A view centred 0.1 rad east and south of the star's frame position, at
  // 2^20 pixels per unit (a pixel is 1e-6 rad near the centre).
  void CentreNear(FixAngle ra, FixAngle dec) {
    int32_t x, y, z;
    RaDecToVector(ra, dec, &x, &y, &z);
    const double l = std::atan2(static_cast<double>(x), static_cast<double>(y));
    const double b = std::asin(z / kQ24);
    StarFieldView.centreRa = static_cast<FixAngle>((l + 0.1) * kQ24);
    StarFieldView.centreDec = static_cast<FixAngle>((b - 0.1) * kQ24);
    StarFieldView.scaleX = StarFieldView.scaleY = 1 << 20;
  }
};

// For each star, site and time of the table and both frames: the pixel of
// the star taken back by ScreenToSky gives its J2000 place (the horizon frame
// undoes precession and nutation too: ~20' at 2024 otherwise), and
// ScreenToHorizon gives ERFA's observed altitude and azimuth: in the
// equatorial frame of date (aberration included: 0.005 degree) and in the
// horizon frame (aberration left out: 0.02 degree).
TEST_F(StarFieldPick, RoundTripAndHorizonPlacesInBothFrames) {
  const std::vector<ProjectionRow> rows = LoadProjectionRows();
  ASSERT_GT(rows.size(), 10u);
  for (int frame = 0; frame <= 1; ++frame) {
    for (const ProjectionRow& r : rows) {
      SCOPED_TRACE(r.name + " " + std::to_string(r.y) + " frame " + std::to_string(frame));
      SetChartSite(r.lat, r.lonW, r.offset);
      ComputeProjectionMatrix(r.y, r.mo, r.d, r.h, r.mi, 0);
      ProjectionState.rotate = frame;
      ProjectionState.ofDate = frame == 0 ? 1 : 0;
      const FixAngle ra = HoursToFix(r.ra), dec = DegreesToFix(r.dec);
      CentreNear(ra, dec);
      int32_t px = 0, py = 0;
      ASSERT_EQ(SkyToScreen(ra, dec, &px, &py), 1);
      FixAngle ra2 = 0, dec2 = 0;
      ScreenToSky(px, py, &ra2, &dec2);
      EXPECT_GE(ra2, 0);
      EXPECT_LT(ra2, static_cast<FixAngle>(2 * M_PI * kQ24) + 1);
      EXPECT_LT(Separation(ra / kQ24, dec / kQ24, ra2 / kQ24, dec2 / kQ24), 1e-5);
      FixAngle az = 0, alt = 0;
      EXPECT_EQ(ScreenToHorizon(0, 0, px, py, &az, &alt), 1);
      const double refAlt = r.altObs, refAz = r.azObs;
      const double tol = (frame ? 0.02 : 0.005) / kPickRad;
      EXPECT_NEAR(alt / kQ24, refAlt / kPickRad, tol);
      if (std::fabs(refAlt) < 89.0) {
        EXPECT_NEAR(AngleDiff(az / kQ24, refAz / kPickRad), 0.0, tol / std::cos(refAlt / kPickRad));
      }
    }
  }
}

// The centre pixel is the view centre; a pixel beyond the visible hemisphere
// (the corner of a 110-degree field: r = sqrt(2) sin 55 > 1) comes back on its
// rim, 90 degrees from the centre, as a number.
TEST_F(StarFieldPick, CentreAndRimOfTheEquatorialView) {
  struct Case {
    double raDeg, decDeg;
  };
  const Case cases[] = {{0.0, 0.0}, {83.8, -5.4}, {279.2, 38.8}, {350.0, -60.0}};
  // Pixels per unit of the tangent plane: the field edge (sin 55) at 120 px.
  const int32_t scale = static_cast<int32_t>(120 / std::sin(55.0 / kPickRad));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raDeg);
    StarFieldView.centreRa = DegreesToFix(c.raDeg);
    StarFieldView.centreDec = DegreesToFix(c.decDeg);
    StarFieldView.scaleX = StarFieldView.scaleY = scale;
    FixAngle ra = 0, dec = 0;
    ScreenToSky(1000, 1000, &ra, &dec);
    EXPECT_LT(Separation(ra / kQ24, dec / kQ24, c.raDeg / kPickRad, c.decDeg / kPickRad), 2e-6);
    for (const int corner : {-1, 1}) {
      ScreenToSky(1000 + 120 * corner, 1000 - 120, &ra, &dec);
      const double sep = Separation(ra / kQ24, dec / kQ24, c.raDeg / kPickRad, c.decDeg / kPickRad);
      EXPECT_NEAR(sep * kPickRad, 90.0, 0.01);
    }
  }
}

// Behind the viewer: no pixel.
TEST_F(StarFieldPick, SkyToScreenRefusesThePointBehindTheViewer) {
  StarFieldView.centreRa = DegreesToFix(10.0);
  StarFieldView.centreDec = DegreesToFix(20.0);
  StarFieldView.scaleX = StarFieldView.scaleY = 100 << 10;
  int32_t x = -7, y = -7;
  EXPECT_EQ(SkyToScreen(DegreesToFix(190.0), DegreesToFix(-20.0), &x, &y), 0);
  EXPECT_EQ(SkyToScreen(DegreesToFix(12.0), DegreesToFix(21.0), &x, &y), 1);
  EXPECT_LT(x, 1000);  // east to the left
  EXPECT_LT(y, 1000);  // north up
}

// Zooms outside the table answer the default field.
TEST(StarFieldZoom, FieldOfViewOutsideTheZoomsIsTheDefault) {
  const struct {
    int zoom;
    float deg;
  } cases[] = {{-1, 75.0f}, {13, 75.0f}, {0, 110.0f}, {12, 0.7f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(GetZoomFovDeg(c.zoom), c.deg) << c.zoom;
}

}  // namespace
