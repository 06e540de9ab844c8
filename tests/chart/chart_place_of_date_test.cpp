// The place a chart mode draws a star at, and the Az/Alt its Position input
// reads there, against ERFA's observed place (no refraction): Sky Map,
// Horizon View and Equatorial Sky at Paris and Sydney, now and in 2100
// (tests/reference/chart_place_of_date_erfa.py, tests/chart/data). Places of
// date (planets, comets) are taken as they are, not reduced a second time.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "catalog/object_record_codec.h"
#include "catalog/selection_list.h"
#include "chart/chart_draw.h"
#include "chart/chart_zoom.h"
#include "compute/angle_format.h"
#include "platform/core/clock.h"
#include "records/preferences.h"
#include "skyview/chart_projection.h"
#include "skyview/chart_state.h"
#include "skyview/chart_time.h"
#include "skyview/projection_engine.h"
#include "skyview/star_field_view.h"
#include "tests/chart/chart_fixture.h"

namespace {

constexpr double kPodRad = 57.29577951308232;
constexpr double kPodQ24 = 16777216.0;

struct PodRow {
  std::string site, name;
  double ra, dec, lat, lonW;
  int offset, y, mo, d, h, mi;
  double altObs, azObs, raApp, decApp;
  std::string Label() const { return site + " " + name + " " + std::to_string(y); }
};

std::vector<PodRow> LoadPodRows() {
  return ReadChartTable<PodRow>("chart_place_of_date.csv", [](std::istream& s, PodRow& r) {
    s >> r.site >> r.name >> r.ra >> r.dec >> r.lat >> r.lonW >> r.offset >> r.y >> r.mo >> r.d >> r.h >> r.mi >>
        r.altObs >> r.azObs >> r.raApp >> r.decApp;
  });
}

double PodAzDiff(double a, double b) { return std::remainder(a - b, 360.0); }

// Degrees between two places (RA hours, Dec degrees).
double PodSeparation(double ra1, double dec1, double ra2, double dec2) {
  const double a1 = ra1 * 15 / kPodRad, a2 = ra2 * 15 / kPodRad, d1 = dec1 / kPodRad, d2 = dec2 / kPodRad;
  const double c = std::sin(d1) * std::sin(d2) + std::cos(d1) * std::cos(d2) * std::cos(a1 - a2);
  return std::acos(std::fmin(1.0, std::fmax(-1.0, c))) * kPodRad;
}

class ChartPlaceOfDate : public ChartTest {
 protected:
  // The site and the chart's time of a row; the device clock shows the same.
  void Prepare(const PodRow& r) {
    SetChartSite(r.lat, r.lonW, r.offset);
    clock_ = std::make_unique<plat::FakeClock>(plat::DateTime{r.y, r.mo, r.d, r.h, r.mi, 0}, 1000);
    plat::SetClock(clock_.get());
    SetChartTimeAndTarget(nullptr, r.y, r.mo, r.d, r.h, r.mi);
  }
  std::unique_ptr<plat::FakeClock> clock_;
};

// Tolerances: the fixed point and the program's IAU 1976/1980 models stay
// within 0.005 degree of ERFA; the bug drew Canopus 5', Polaris 9.6' and in
// 2100 Betelgeuse 1.4 degrees away.
constexpr double kPodTol = 0.005;

// Horizon View: the chart plane is azimuth and altitude (degrees x 2^18), by
// the fixed-point and the floating-point route.
TEST_F(ChartPlaceOfDate, HorizonViewPlanesAreTheObservedAltAz) {
  int checked = 0;
  for (const PodRow& r : LoadPodRows()) {
    if (r.altObs < 1.0) continue;
    SCOPED_TRACE(r.Label());
    Preferences.ChartType = 1;
    Prepare(r);
    SetChartRotation(0);
    int32_t v = 0, u = 0, vf = 0, uf = 0;
    ASSERT_EQ(ProjectPoint(ChartLst.fix, HoursToFix(r.ra), DegreesToFix(r.dec), &v, &u), 1);
    ASSERT_EQ(ProjectPointFloat(ChartLst.hours, static_cast<float>(r.ra), static_cast<float>(r.dec), &vf, &uf), 1);
    const double q18 = 262144.0, azTol = kPodTol / std::cos(r.altObs / kPodRad);
    EXPECT_NEAR(v / q18, r.altObs, kPodTol);
    EXPECT_NEAR(vf / q18, r.altObs, kPodTol);
    EXPECT_NEAR(PodAzDiff(u / q18, r.azObs), 0.0, azTol);
    EXPECT_NEAR(PodAzDiff(uf / q18, r.azObs), 0.0, azTol);
    ++checked;
  }
  EXPECT_GE(checked, 20);
}

// Sky Map at a scale of 2^25 (a pixel is under 0.2' anywhere above the
// horizon), turned 35 degrees: the mark's pixel is the stereographic image of
// ERFA's place; the Position input reads ERFA's Az/Alt there, and the RA/Dec
// input the J2000 place; the Az/Alt typed back makes a list object at the
// star's J2000 place.
TEST_F(ChartPlaceOfDate, SkyMapMarkAndPositionInputAreTheObservedPlace) {
  int checked = 0;
  for (const PodRow& r : LoadPodRows()) {
    if (r.altObs < 1.0 || r.altObs > 88.0) continue;
    SCOPED_TRACE(r.Label());
    Preferences.ChartType = 0;
    Prepare(r);
    const int turn = 35;
    SetChartRotation(turn);
    const int32_t scale = 1 << 25;
    ChartFrame.centreX = 120;
    ChartFrame.centreY = 160;
    ChartFrame.pixelScaleX = ChartFrame.pixelScaleY = scale;
    for (int fixed = 0; fixed <= 1; ++fixed) {
      int32_t v = 0, u = 0, x = 0, y = 0;
      ASSERT_EQ(fixed ? ProjectPoint(ChartLst.fix, HoursToFix(r.ra), DegreesToFix(r.dec), &v, &u)
                      : ProjectPointFloat(ChartLst.hours, static_cast<float>(r.ra), static_cast<float>(r.dec), &v, &u),
                1);
      ChartPlaneToPixel(v, u, &x, &y);
      const double rr = std::tan((90.0 - r.altObs) / 2 / kPodRad), a = (r.azObs - turn) / kPodRad;
      const double ex = 120 - rr * std::sin(a) * scale / 1024.0, ey = 160 - rr * std::cos(a) * scale / 1024.0;
      // 0.005 degree is 3 pixels or fewer at this scale.
      EXPECT_NEAR(x, ex, 3.0);
      EXPECT_NEAR(y, ey, 3.0);
      float az = 0, alt = 0, ra = 0, dec = 0;
      ScreenToAltAz(x, y, &az, &alt);
      EXPECT_NEAR(alt, r.altObs, kPodTol);
      EXPECT_NEAR(PodAzDiff(az, r.azObs), 0.0, kPodTol / std::cos(r.altObs / kPodRad));
      ScreenToRaDec(x, y, &ra, &dec);
      EXPECT_LT(PodSeparation(ra, dec, r.ra, r.dec), kPodTol);
      if (!fixed) continue;
      char first[32], second[32];
      DMSToStr(first, az, sizeof first);
      DMSToStr(second, alt, sizeof second);
      ObjectRecord rec{};
      ASSERT_TRUE(MakeManualInputRecord(0, "Manual Input", first, second, &rec)) << first << " " << second;
      // The typed text keeps whole arcseconds (or minutes, by the format).
      EXPECT_LT(PodSeparation(rec.Ra, rec.Dec, r.ra, r.dec), 0.02);
    }
    ++checked;
  }
  EXPECT_GE(checked, 20);
}

// Equatorial Sky: the star field drawn in the equatorial frame (rotate 0) as
// SetSkyProjection sets it up; the star's pixel is read back as ERFA's Az/Alt
// by the Position input and as the J2000 place by the RA/Dec input.
TEST_F(ChartPlaceOfDate, EquatorialSkyPositionInputIsTheObservedPlace) {
  int checked = 0;
  for (const PodRow& r : LoadPodRows()) {
    if (r.altObs < -10.0) continue;
    SCOPED_TRACE(r.Label());
    Preferences.ChartType = 4;
    Prepare(r);
    SetSkyProjection(0, r.y, r.mo, r.d, r.h, r.mi, 0, 1);
    const FixAngle ra = HoursToFix(r.ra), dec = DegreesToFix(r.dec);
    int32_t vx, vy, vz;
    RaDecToVector(ra, dec, &vx, &vy, &vz);
    StarFieldView.centreX = 1000;
    StarFieldView.centreY = 1000;
    StarFieldView.centreRa = static_cast<FixAngle>((std::atan2(double(vx), double(vy)) + 0.05) * kPodQ24);
    StarFieldView.centreDec = static_cast<FixAngle>((std::asin(vz / kPodQ24) - 0.05) * kPodQ24);
    StarFieldView.scaleX = StarFieldView.scaleY = 1 << 20;
    int32_t px = 0, py = 0;
    ASSERT_EQ(SkyToScreen(ra, dec, &px, &py), 1);
    FixAngle az = 0, alt = 0;
    ASSERT_EQ(ScreenToHorizon(0, 0, px, py, &az, &alt), 1);
    EXPECT_NEAR(alt / kPodQ24 * kPodRad, r.altObs, kPodTol);
    if (std::fabs(r.altObs) < 88.0) {
      EXPECT_NEAR(PodAzDiff(az / kPodQ24 * kPodRad, r.azObs), 0.0, kPodTol / std::cos(r.altObs / kPodRad));
    }
    FixAngle ra2 = 0, dec2 = 0;
    ScreenToSky(px, py, &ra2, &dec2);
    EXPECT_LT(PodSeparation(ra2 / kPodQ24 * kPodRad / 15, dec2 / kPodQ24 * kPodRad, r.ra, r.dec), 0.001);
    ++checked;
  }
  EXPECT_GE(checked, 20);
}

// A list entry of a planet holds its apparent place of date: the Sky Map and
// the Horizon View project it as it is, without a second precession (22' in
// 2026, 1.4 degrees in 2100).
TEST_F(ChartPlaceOfDate, PlacesOfDateAreNotReducedAgain) {
  int checked = 0;
  for (const PodRow& r : LoadPodRows()) {
    if (r.altObs < 1.0 || r.altObs > 88.0) continue;
    SCOPED_TRACE(r.Label());
    Preferences.ChartType = 1;
    Prepare(r);
    SetChartRotation(0);
    SelectionListRecord& l = SelectionList;
    l.entries.assign(2, SelectionEntry{});
    l.entryCount = 2;
    l.entries[0].SetTypeIndex(27);  // a planet: its place of date
    l.entries[0].SetPosition(static_cast<float>(r.raApp), static_cast<float>(r.decApp));
    l.entries[1].SetTypeIndex(30);  // a star: J2000
    l.entries[1].SetPosition(static_cast<float>(r.ra), static_cast<float>(r.dec));
    for (int fixed = 0; fixed <= 1; ++fixed) {
      Preferences.Rendering = fixed ? 0 : 1;
      int32_t listProjected = 0;
      ProjectChartCaches(ChartLst.hours, &listProjected, nullptr, nullptr);
      for (const SelectionEntry& e : l.entries) {
        EXPECT_EQ(e.ScreenMark(), 0);
        EXPECT_NEAR(e.Direction(0) / 262144.0, r.altObs, kPodTol) << e.TypeIndex();
        EXPECT_NEAR(PodAzDiff(e.Direction(1) / 262144.0, r.azObs), 0.0, kPodTol / std::cos(r.altObs / kPodRad))
            << e.TypeIndex();
      }
    }
    ++checked;
  }
  EXPECT_GE(checked, 20);
}

// The chart's reduction takes its moment as a UT Julian date, whatever the
// site's zone: the place of date of a J2000 place (RA from the mean equinox)
// against ERFA (tests/reference/chart_reduction_erfa.py), within 1" (the
// program's IAU 1976/1980 models), at sites 11 hours apart.
TEST_F(ChartPlaceOfDate, ReductionOfAUtMomentIsErfasPlaceOfDate) {
  struct Row {
    std::string name;
    double ra = 0, dec = 0, jdUt = 0, raOfDate = 0, decOfDate = 0;
  };
  const std::vector<Row> rows = ReadChartTable<Row>("chart_reduction.csv", [](std::istream& s, Row& r) {
    s >> r.name >> r.ra >> r.dec >> r.jdUt >> r.raOfDate >> r.decOfDate;
  });
  ASSERT_EQ(rows.size(), 20u);
  constexpr double kTol = 1.0 / 3600;
  for (const int offset : {-300, 60, 660}) {
    SetChartSite(48.8566, -2.3522, offset);
    for (const Row& r : rows) {
      SCOPED_TRACE(r.name + " " + std::to_string(r.jdUt) + " offset " + std::to_string(offset));
      SetChartEpoch(r.jdUt);
      double ra = r.ra, dec = r.dec;
      ::ChartPlaceOfDate(&ra, &dec);
      EXPECT_LT(PodSeparation(ra, dec, r.raOfDate, r.decOfDate), kTol);
      double m[9], beta[3];
      ChartReductionAt(r.jdUt, m, beta);
      for (int i = 0; i < 9; ++i) EXPECT_EQ(m[i], ChartEpoch.m[i]);
      ChartPlaceToJ2000(&ra, &dec);
      EXPECT_LT(PodSeparation(ra, dec, r.ra, r.dec), 0.01 / 3600);  // the aberration taken off to first order
    }
  }
}

}  // namespace
