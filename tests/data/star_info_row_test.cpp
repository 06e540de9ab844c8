// A star tapped on the chart, then the chart's "?": ObjectInfo's object row
// names the star as its catalogue does, with its proper name or Flamsteed
// designation after the number, as a Messier object's row gives its NGC
// number. Over the built catalogue files, at 240 x 320 and 480 x 640.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "catalog/default_stars.h"
#include "catalog/object_info_state.h"
#include "platform/system.h"
#include "records/preferences.h"
#include "resources/ids.h"
#include "resources/object_info_template.h"
#include "resources/sky_chart_template.h"
#include "skyview/chart_view.h"
#include "shell/form_state.h"
#include "tests/support/program_fixture.h"

namespace fs = std::filesystem;

namespace {

class StarInfoRow : public ProgramTest {
 protected:
  // The program over the build folder's catalogue files at that size.
  void StartAt(int width, int height, int dpi) {
    const fs::path built = fs::path(ORV_BUILD_DIR) / "data";
    if (!fs::exists(built / "orvinelle_default_stars.ppc")) GTEST_SKIP() << "run scripts/build-data.sh first";
    plat::SetProgramFolder(std::string(ORV_BUILD_DIR) + "/");
    plat::HarnessOptions options{width, height, dpi};
    options.start = {2026, 12, 15, 21, 30, 0};
    Start(options, /*noSimulation=*/true);
    ASSERT_FALSE(HasFatalFailure());
    Settle();
  }
  // A scripted tap where the chart drew the default star of that HR number.
  void TapStar(int hr) {
    for (const DefaultStarRecord& s : DefaultStarList) {
      if (s.Hr != hr) continue;
      ASSERT_EQ(s.Flag, 0) << "HR " << hr << " is not on the chart";
      const ChartRect& r = ChartFrame.chartRect;
      const int x = Preferences.ChartType >= 2 ? s.X + r.x : s.X, y = Preferences.ChartType >= 2 ? s.Y + r.y : s.Y;
      harness_->input().Tap(x, y);
      Settle();
      return;
    }
    FAIL() << "no HR " << hr;
  }
};

TEST_F(StarInfoRow, ATappedStarIsNamedByItsCatalogue) {
  struct Case {
    int hr;
    const char* row;
  };
  // The Bright Star Catalogue's numbers; Vega and Deneb by their proper
  // names, 1 and 6 Lacertae (no proper name) by Flamsteed's.
  const Case cases[] = {{8498, "HR8498, 1 Lac"}, {8579, "HR8579, 6 Lac"}, {7001, "HR7001, Vega"},
                        {7924, "HR7924, Deneb"}};
  for (const int scale : {1, 2}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.row) + " x" + std::to_string(scale));
      ResetProgramState();
      fs::remove_all(home_);
      StartAt(240 * scale, 320 * scale, 96 * scale);
      if (IsSkipped()) return;
      ASSERT_FALSE(HasFatalFailure());
      // The main menu's "C": the Caldwell list on the chart, in Whole Sky.
      std::string error;
      ASSERT_TRUE(harness_->input().ParseScriptLine(scale == 1 ? "tap 205 247" : "tap 410 494", &error)) << error;
      Settle();
      ASSERT_EQ(GetCurrentFormId(), kFormSkyChart);
      TapStar(c.hr);
      ASSERT_FALSE(HasFatalFailure());
      Tap(kCtlChartInfo);
      if (GetCurrentFormId() != kFormObjectInfo) {
        ASSERT_TRUE(RunUntilForm(kFormObjectInfo));
      }
      Settle();
      EXPECT_EQ(std::string(ObjectInfoState.name), c.row);
      if (c.hr == 8498) {
        const fs::path dir = fs::path(ORV_BUILD_DIR) / "screenshots";
        fs::create_directories(dir);
        EXPECT_TRUE(harness_->SaveScreenshot((dir / ("star_info_row_x" + std::to_string(scale) + ".png")).string()));
      }
      Quit();
    }
  }
}

}  // namespace
