// The finder on the built catalogue files and the Messier pictures of the
// data step: Messier, keys 3 and 1, "Find" (the panel of M31), the camera's
// picture over the whole screen and "Sky" on the chart, at three screen
// sizes by day and at night, written to screenshots/finder/; the object found
// is still there when one comes back from the chart or the object information.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "catalog/constellations.h"
#include "catalog/finder_form.h"
#include "catalog/selection_list.h"
#include "catalog/selected_object.h"
#include "skyview/chart_time.h"
#include "platform/core/files.h"
#include "platform/image.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "resources/finder_template.h"
#include "resources/ids.h"
#include "resources/object_info_template.h"
#include "resources/observer_log_template.h"
#include "resources/sky_chart_template.h"
#include "shell/color_scheme.h"
#include "shell/fields.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "tests/support/program_fixture.h"

namespace fs = std::filesystem;

namespace {

class FinderShots : public ProgramTest {
 protected:
  std::string Shot(const std::string& name) const {
    const fs::path dir = fs::path(ORV_BUILD_DIR) / "screenshots" / "finder";
    fs::create_directories(dir);
    const std::string path = (dir / name).string();
    EXPECT_TRUE(harness_->SaveScreenshot(path)) << path;
    return path;
  }
  void TapControl(int id) {
    const plat::Rect r = plat::GetWindowRect(plat::GetDialogItem(OpenFormWindow, id));
    harness_->input().Tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    Settle();
  }
  void TearDown() override {
    Preferences.NightMode = 0;
    ApplyNightColors(0);
    ProgramTest::TearDown();
  }
};

// The data step's img/: a picture for each Messier texture, none longer than
// 480 pixels, and the credits.
TEST(MessierPicturesBuilt, EveryPictureAtMost480PixelsWithItsCredit) {
  const fs::path img = fs::path(ORV_BUILD_DIR) / "img";
  ASSERT_TRUE(fs::is_regular_file(img / "CREDITS.txt"));
  std::ifstream credits(img / "CREDITS.txt");
  const std::string text{std::istreambuf_iterator<char>(credits), {}};
  int pictures = 0;
  for (const auto& e : fs::directory_iterator(img)) {
    if (e.path().extension() != ".jpg") continue;
    ++pictures;
    std::ifstream in(e.path(), std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    const plat::ImageResult image = plat::DecodeJpeg(bytes);
    ASSERT_TRUE(image.ok()) << e.path() << image.error;
    EXPECT_LE(std::max(image.surface.width(), image.surface.height()), 480) << e.path();
    EXPECT_NE(text.find(e.path().filename().string() + " ("), std::string::npos) << e.path();
  }
  EXPECT_EQ(pictures, 103);  // 102 m<n> textures and the Pleiades
  EXPECT_NE(text.find("M45.jpg (pleiades.png)"), std::string::npos);
}

TEST_F(FinderShots, M31FoundShownAndOnTheChart) {
  const struct {
    int w, h, dpi, night;
    const char* tag;
  } screens[] = {{240, 320, 96, 0, "240x320_day"},  {240, 320, 96, 2, "240x320_night"},
                 {480, 640, 192, 0, "480x640_day"}, {480, 640, 192, 2, "480x640_night"},
                 {320, 240, 96, 0, "320x240_day"},  {320, 240, 96, 2, "320x240_night"}};
  for (const auto& s : screens) {
    SCOPED_TRACE(s.tag);
    ASSERT_TRUE(fs::is_regular_file(fs::path(ORV_BUILD_DIR) / "img" / "M31.jpg"));
    ResetProgramState();
    plat::SetProgramFolder(std::string(ORV_BUILD_DIR) + "/");
    StartQuietly({s.w, s.h, s.dpi});
    ASSERT_FALSE(HasFatalFailure());
    Preferences.NightMode = s.night;
    ApplyNightColors(s.night);
    Preferences.ChartType = 2;
    OpenFinder(kFormMainMenu, 40);
    ASSERT_TRUE(RunUntilForm(kFormFinder));
    Settle();
    TapControl(kCtlFinderDigit0 + 3);
    TapControl(kCtlFinderDigit0 + 1);
    TapControl(kCtlFinderFind);
    ASSERT_EQ(FinderState.found, 1);
    EXPECT_STREQ(SelectedObject.name, "M31");
    const int constellation = SelectedObject.record.Constellation;
    ASSERT_GE(constellation, 0);
    EXPECT_STREQ(ConstellationTable[constellation].Abbreviation, "And");
    EXPECT_TRUE(plat::IsWindowVisible(plat::GetDialogItem(OpenFormWindow, kCtlFinderCamera)));
    Shot(std::string("data_m31_") + s.tag + ".png");

    bool pictured = false;
    const plat::Rect camera = plat::GetWindowRect(plat::GetDialogItem(OpenFormWindow, kCtlFinderCamera));
    harness_->input().Tap((camera.left + camera.right) / 2, (camera.top + camera.bottom) / 2);
    harness_->OnIdle([&] {
      if (pictured || !plat::IsModalDialogRunning()) return false;
      pictured = true;
      Shot(std::string("data_m31_picture_") + s.tag + ".png");
      harness_->input().Tap(5, 100);
      return true;
    });
    harness_->RunUntil([&] { return pictured && !plat::IsModalDialogRunning(); });
    harness_->OnIdle({});
    Settle();
    EXPECT_TRUE(pictured);

    TapControl(kCtlFinderSky);
    EXPECT_EQ(GetCurrentFormId(), kFormSkyChart);
    EXPECT_NEAR(ChartTarget.Ra, 0.7123, 0.01);
    EXPECT_NEAR(ChartTarget.Dec, 41.27, 0.05);
    Shot(std::string("data_m31_sky_") + s.tag + ".png");
    EXPECT_EQ(Quit(), 0);
  }
}

// Found M31, "Sky", and back to the finder through the chart (and through the
// object information opened from it): the finder shows M31 and its panel
// again, and its Ok leaves M31 chosen for a new note of the log.
TEST_F(FinderShots, TheFoundObjectStaysAfterTheChartAndObjectInfo) {
  struct Road {
    const char* name;
    std::vector<int> backs;  // controls tapped on the way back, in order
  };
  const Road roads[] = {{"chart", {kCtlChartBack}}, {"chart and ObjectInfo", {kCtlChartInfo, kCtlInfoBack, kCtlChartBack}}};
  const auto field = [](int id) {
    char text[32] = "";
    GetField(id, text, sizeof text);
    return std::string(text);
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    ResetProgramState();
    plat::SetProgramFolder(std::string(ORV_BUILD_DIR) + "/");
    StartQuietly();
    ASSERT_FALSE(HasFatalFailure());
    OpenFinder(kFormMainMenu, 40);
    ASSERT_TRUE(RunUntilForm(kFormFinder));
    Settle();
    for (int id : {kCtlFinderDigit0 + 3, kCtlFinderDigit0 + 1, kCtlFinderFind}) TapControl(id);
    ASSERT_EQ(FinderState.found, 1);
    const double ra = FinderPanel.ra;
    FinderPanel = {};
    TapControl(kCtlFinderSky);
    for (int id : road.backs) TapControl(id);
    ASSERT_EQ(GetCurrentFormId(), kFormFinder);
    EXPECT_EQ(FinderState.found, 1);
    EXPECT_STREQ(SelectedObject.name, "M31");
    EXPECT_EQ(field(kCtlFinderNumber), "M31");
    EXPECT_NEAR(FinderPanel.ra, ra, 1e-9);  // the panel drawn again
    EXPECT_NEAR(ra, 0.7123, 0.01);
    TapControl(kCtlFinderOk);
    ASSERT_EQ(GetCurrentFormId(), kFormMainMenu);
    SelectionList.currentRow = -1;  // the note takes the selected object, not the chart's row
    Command(kCmdObserverLog);
    ASSERT_TRUE(RunUntilForm(kFormObserverLog));
    Settle();
    TapControl(kCtlObsLogNew);
    EXPECT_EQ(field(kCtlObsLogObject), "M31");
    EXPECT_EQ(Quit(), 0);
  }
}

}  // namespace
