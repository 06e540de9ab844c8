// A star tapped on the chart, then the chart's "?": ObjectInfo's object row
// names the star as its catalogue does, with its proper name or Flamsteed
// designation after the number, as a Messier object's row gives its NGC
// number; and the bright stars' magnitudes read alike in the NightTripper
// panel and the memo export. Over the built catalogue files, at 240 x 320
// and 480 x 640.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "catalog/default_stars.h"
#include "catalog/list_build.h"
#include "catalog/object_info_state.h"
#include "catalog/selection_list.h"
#include "platform/window.h"
#include "records/selection_criteria.h"
#include "resources/night_tripper_template.h"
#include "shell/fields.h"
#include "shell/popups.h"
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

// Bright stars whose catalogue magnitude (sixteenths) lies on a twentieth,
// as Deneb and Mimosa at 1.25 and Acamar at 3.25: the NightTripper panel
// reads the tenths the list holds (what its magnitude sort, the finder and
// the memo export take), MagnitudeTenths's "1.3", and the export line
// writes the same. Mended: the panel printed the catalogue value to one
// decimal, "1.2", beside the finder's and the export's "1.3".
TEST_F(StarInfoRow, AMagnitudeOnATwentiethReadsAlikeInThePanelAndTheExport) {
  StartAt(240, 320, 96);
  if (IsSkipped()) return;
  SelectionCriteria.CatalogCode = kCatBrightStars;
  SelectionCriteria.TypeIndex = 0;
  SelectionCriteria.ClassCode = 0;
  SelectionCriteria.MagnitudeRow = 0;
  SelectionCriteria.ElevationRow = 0;
  SelectionCriteria.ConstellationRow = 0;
  Preferences.MaxSelectedItems = 3;
  LoadDefaultStars(0);
  ASSERT_EQ(AllocSelectionList(), 1);
  ASSERT_GT(BuildSelectionList(), 0);
  GotoForm(kFormNightTripper);
  ASSERT_TRUE(RunUntilForm(kFormNightTripper));
  Settle();
  int checked = 0;
  for (int row = 0; row < SelectionList.shownCount; ++row) {
    const SelectionEntry& e = *SelectionList.shownEntries[size_t(row)];
    float magnitude = 0;
    if (e.ListCodeValue() != kListStar || !BrightStarMagnitude(e.RecordIndex(), &magnitude)) continue;
    // 1.25 and 3.25, not 1.75 or 0.75 (to tenths 1.8, 0.8 either way).
    const int hundredths = static_cast<int>(std::lround(std::fabs(magnitude) * 100));
    if (hundredths % 10 != 5) continue;
    SelectListRow(Control(kCtlTripList), row);
    plat::PostMessage(OpenFormWindow, plat::msg::kCommand, plat::MakeCommandParam(kCtlTripList));
    Settle();
    char shown[32] = "";
    ::GetField(kCtlTripMag, shown, sizeof shown);
    const int tenths = e.Magnitude10();
    char expected[16];
    std::snprintf(expected, sizeof expected, "%s%d.%d", tenths < 0 ? "-" : "", std::abs(tenths) / 10,
                  std::abs(tenths) % 10);
    EXPECT_EQ(std::string(shown), expected) << e.Name() << " " << magnitude;
    std::string line;
    FormatObjectLine(line, e);
    EXPECT_NE(line.find(std::string(";") + expected + ";"), std::string::npos) << line;
    ++checked;
  }
  EXPECT_GE(checked, 3);
  Quit();
}

}  // namespace
