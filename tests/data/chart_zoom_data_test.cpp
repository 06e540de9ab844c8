// The chart's view direction and star-field mode change on charts drawn from
// the built catalogue files (tools/chartshot's set-up), with the drawing that
// follows each.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "catalog/selection_list.h"
#include "chart/chart_draw.h"
#include "skyview/chart_time.h"
#include "skyview/chart_view.h"
#include "chart/chart_zoom.h"
#include "skyview/star_field.h"
#include "skyview/star_field_pick.h"
#include "platform/harness.h"
#include "records/preferences.h"
#include "shell/draw_target.h"
#include "tools/chartshot/chartshot.h"

namespace {

// Each test draws a Messier chart into an offscreen surface with Open, changes the view through
// the chart's own calls, then checks the global chart state or the sky point found under the
// middle pixel. That state is shared by the whole process, so TearDown resets the preferences,
// view centre and chart state for the next test.
class ChartZoomData : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::is_regular_file(std::string(ORV_BUILD_DIR) + "/data/orvinelle_default_stars.ppc"))
        << "run scripts/build-data.sh " << ORV_BUILD_DIR << " first";
    harness_ = std::make_unique<plat::Harness>(plat::HarnessOptions{480, 640, 192, plat::DateTime{2024, 1, 15, 21, 0, 0}});
  }
  void TearDown() override {
    // The draw target still points at the surface, so it is cleared before the surface is deleted.
    SetDrawTarget(nullptr);
    DeleteOffscreen(surface_);
    harness_.reset();
    Preferences = {};
    ChartViewCentre = {};
    ResetChartState();
  }
  void Open(int mode) {
    ChartShotOptions o;
    o.mode = mode;
    o.zoom = 4;
    o.width = 480, o.height = 640, o.dpi = 192;
    o.list = "messier";
    o.centreRa = 5.919529, o.centreDec = 7.407064;
    o.folder = ORV_BUILD_DIR;
    std::string error;
    surface_ = DrawChartShot(o, &error);
    ASSERT_NE(surface_, nullptr) << error;
    SetDrawTarget(surface_);
    DrawTarget.client = plat::Rect::FromSize(0, 0, surface_->width, surface_->height);
  }
  // The sky place under the chart rectangle's middle pixel, in radians: the fixed-point angles
  // carry 24 fraction bits, hence the division by 2^24.
  static void CentreSky(double* ra, double* dec) {
    const ChartRect r = ChartFrame.chartRect;
    FixAngle a = 0, d = 0;
    ScreenToSky(r.x + r.w / 2, r.y + r.h / 2, &a, &d);
    *ra = a / 16777216.0;
    *dec = d / 16777216.0;
  }
  std::unique_ptr<plat::Harness> harness_;
  OffscreenWindow* surface_ = nullptr;
};

TEST_F(ChartZoomData, ViewDirectionEastTurnsTheMapAndTheStarField) {
  Open(0);
  SetViewDirection(2);
  EXPECT_EQ(ChartFrame.turnAngle, -90) << "facing east turns the map by -90 from south";
  Preferences.ChartType = 2;
  // Starts from a selected row, so that the -1 below proves the call dropped the selection.
  SelectionList.currentRow = 0;
  SetViewDirection(2);
  EXPECT_EQ(SelectionList.currentRow, -1);
  EXPECT_FLOAT_EQ(ChartViewCentre.longitude, 270.0f);
}

// Whole Sky to Equatorial Sky and back, each drawn: the sky point under the
// chart's middle pixel stays there within a pixel (about 0.05 degree at zoom 4
// on this screen).
TEST_F(ChartZoomData, StarFieldModeChangeKeepsTheMiddleOfTheDrawnChart) {
  Open(2);
  SelectionList.currentRow = -1;
  DrawSkyChart();
  // Radians per pixel, the tolerance below; 0.05 degree is about 0.00087. The scale may be
  // negative, hence the absolute value.
  const double pixel = std::abs(1.0 / StarFieldView.scaleX);
  double ra0, dec0, ra1, dec1, ra2, dec2;
  CentreSky(&ra0, &dec0);
  SwitchChartMode(4, 4);
  DrawSkyChart();
  CentreSky(&ra1, &dec1);
  SwitchChartMode(2, 4);
  DrawSkyChart();
  CentreSky(&ra2, &dec2);
  // Great-circle distance in radians. Rounding can lift the cosine of coinciding points just above
  // 1, where acos would give NaN, so it is capped.
  const auto sep = [](double a, double d, double a0, double d0) {
    return std::acos(std::fmin(1.0, std::sin(d) * std::sin(d0) + std::cos(d) * std::cos(d0) * std::cos(a - a0)));
  };
  EXPECT_LT(sep(ra1, dec1, ra0, dec0), pixel);
  // Measured from the first chart, not the second, so drift from both switches counts together.
  EXPECT_LT(sep(ra2, dec2, ra0, dec0), pixel);
}

}  // namespace
