// The compass chart (form 2830) on the built catalogues: reached from the sky
// chart's compass corner after the main menu's "Sky" and from the title
// menu, pictures at 240 x 320, 480 x 640 and 320 x 240 by day and night
// (screenshots/compass_shots/ to be looked at); its information
// button opens form 112 on the tab of a Messier object, a planet and a comet;
// the chart and picture buttons.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "catalog/object_info.h"
#include "catalog/object_record_codec.h"
#include "catalog/selected_object.h"
#include "catalog/selection_list.h"
#include "skyview/chart_time.h"
#include "chart/chart_zoom.h"
#include "chart/compass_chart_form.h"
#include "compute/calendar.h"
#include "platform/core/files.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "resources/compass_chart_template.h"
#include "resources/ids.h"
#include "shell/bitmaps.h"
#include "shell/color_scheme.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "tests/support/built_bitmaps.h"
#include "tests/support/program_fixture.h"

namespace {

namespace fs = std::filesystem;

class CompassShots : public ProgramTest {
 protected:
  void TearDown() override {
    SetBitmapFolder("");
    CompassObject = CompassObjectRecord{};
    ObjectInfoState = {};
    SelectedObject = {};
    ProgramTest::TearDown();
  }
  // The program over the built catalogues at 48 N 11 E, UT+1, on
  // 2024-01-15 21:00, the time kept as set, the list left empty.
  void StartAt(int width, int height, int dpi, int night) {
    const fs::path built = fs::path(ORV_BUILD_DIR) / "data";
    if (!fs::exists(built / "orvinelle_default_stars.ppc")) GTEST_SKIP() << "run scripts/build-data.sh first";
    fs::remove_all(home_);
    const std::string folder =
        std::string("compass_shots_") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    ASSERT_EQ(UseBuiltBitmaps(ORV_BUILD_DIR, folder, "6014.png"), "");
    plat::SetProgramFolder(std::string(ORV_BUILD_DIR) + "/");
    CompassObject = CompassObjectRecord{};
    plat::HarnessOptions options;
    options.width = width;
    options.height = height;
    options.dpi = dpi;
    options.start = {2024, 1, 15, 21, 0, 0};
    StartQuietly(options);
    ASSERT_FALSE(HasFatalFailure());
    ObserverSite.Latitude = 48.0f;
    ObserverSite.Longitude = -11.0f;
    ObserverSite.SinLatitude = static_cast<float>(std::sin(48.0 * 0.017453292519943295));
    ObserverSite.CosLatitude = static_cast<float>(std::cos(48.0 * 0.017453292519943295));
    ObserverSite.GmtOffset = 60;
    Preferences.TimeUpdate = 1;
    Preferences.HideCompass = 0;
    Preferences.NightMode = night;
    ApplyNightColors(night);
    SetCurrentDateTime(2024, 1, 15, 21, 0, 0);
  }
  std::string Shot(const std::string& name) const {
    const fs::path dir = fs::path(ORV_BUILD_DIR) / "screenshots" / "compass_shots";
    fs::create_directories(dir);
    const std::string path = (dir / name).string();
    EXPECT_TRUE(harness_->SaveScreenshot(path)) << path;
    return path;
  }
  void Tap(int x, int y) {
    plat::PostMessage(OpenFormWindow, plat::msg::kLButtonDown, 0, plat::MakePointParam(x, y));
    plat::PostMessage(OpenFormWindow, plat::msg::kLButtonUp, 0, plat::MakePointParam(x, y));
    Settle();
  }
  // The object handed back by the finder, then the compass chart again.
  void BackFromFinder(const char* name, int catalog, int number, int type, float ra, float dec) {
    Press(kCtlCompassFinder);
    ASSERT_EQ(GetCurrentFormId(), kFormFinder);
    ObjectRecord r{};
    r.Catalog = uint32_t(catalog);
    r.Number = number;
    r.Type = type;
    r.Ra = ra;
    r.Dec = dec;
    r.Magnitude = 5.0f;
    SetRecordName(&r, name);
    SetSelectedObject(&r, 31);
    ReturnToPreviousForm();
    ASSERT_TRUE(RunUntilForm(kFormCompassChart));
    Settle();
    ASSERT_STREQ(CompassObject.name, name);
  }
};

// Main menu "Sky", then the bottom-left compass corner: the compass chart
// opens on the chart's target (the list's current row); its chart button
// goes back to the sky chart.
TEST_F(CompassShots, FromTheSkyChartsCompassCorner) {
  const struct {
    int w, h, dpi, night;
    const char* tag;
  } screens[] = {{240, 320, 96, 0, "240x320_day"},  {240, 320, 96, 2, "240x320_night"},
                 {480, 640, 192, 0, "480x640_day"}, {480, 640, 192, 2, "480x640_night"},
                 {320, 240, 96, 0, "320x240_day"},  {320, 240, 96, 2, "320x240_night"}};
  for (const auto& s : screens) {
    SCOPED_TRACE(s.tag);
    ResetProgramState();
    StartAt(s.w, s.h, s.dpi, s.night);
    if (IsSkipped()) return;
    Press(kCtlMainMenuSky);
    ASSERT_EQ(GetCurrentFormId(), kFormSkyChart);
    ASSERT_GE(SelectionList.currentRow, 0);
    const ObjectRecord target = ChartTarget;
    Tap(10, s.h - 10);
    ASSERT_EQ(GetCurrentFormId(), kFormCompassChart);
    EXPECT_EQ(CompassObject.valid, 1);
    EXPECT_FLOAT_EQ(CompassObject.ra, target.Ra);
    EXPECT_FLOAT_EQ(CompassObject.dec, target.Dec);
    EXPECT_EQ(CompassPaint.labelled, 2);
    EXPECT_EQ(CompassPaint.placed[2], 1);
    EXPECT_EQ(CompassPaint.trackTop >= 0, s.h >= 320 * s.dpi / 96);
    Shot(std::string("corner_") + s.tag + ".png");
    Press(kCtlCompassChart);
    EXPECT_EQ(GetCurrentFormId(), kFormSkyChart);
    EXPECT_EQ(Quit(), 0);
  }
}

// The title menu's "CompassChart"; the information button opens form 112 on
// the tab of the chosen object's catalogue.
TEST_F(CompassShots, InformationOnTheRightTab) {
  StartAt(240, 320, 96, 0);
  if (IsSkipped()) return;
  Command(kCmdCompassChart);
  ASSERT_TRUE(RunUntilForm(kFormCompassChart));
  Settle();
  struct Case {
    const char* name;
    int catalog, number, type;
    float ra, dec;
    int tab;
  } cases[] = {{"M31", 40, 30, 16, 0.7123f, 41.269f, kInfoTabMessier},
               {"Jupiter", 45, 5, 27, 2.9f, 16.0f, kInfoTabPlanets},
               {"Hale-Bopp", 12, 1, 28, 5.0f, -20.0f, kInfoTabComets}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BackFromFinder(c.name, c.catalog, c.number, c.type, c.ra, c.dec);
    if (HasFatalFailure()) return;
    Press(kCtlCompassInfo);
    ASSERT_EQ(GetCurrentFormId(), kFormObjectInfo);
    Settle();
    EXPECT_EQ(ObjectInfoState.tab, c.tab);
    Shot(std::string("info_") + c.name + ".png");
    ReturnToPreviousForm();
    ASSERT_TRUE(RunUntilForm(kFormCompassChart));
    Settle();
  }
  EXPECT_EQ(Quit(), 0);
}

}  // namespace
