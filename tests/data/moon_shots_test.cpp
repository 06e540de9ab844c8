// The Moon assistant and the Moon map with the built feature file and map
// pictures: the calendar, the three tables, Features, Terminator and the map
// with Copernicus picked, at 240 x 320 and 480 x 640, by day and at night,
// written to screenshots/moon/ to be looked at.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "assistants/moon_assistant.h"
#include "assistants/moon_map.h"
#include "assistants/moon_map_form.h"
#include "assistants/moon_state.h"
#include "catalog/catalog_set.h"
#include "catalog/feature_records.h"
#include "compute/calendar.h"
#include "platform/core/files.h"
#include "platform/dialog.h"
#include "platform/image.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "resources/ids.h"
#include "resources/moon_templates.h"
#include "shell/bitmaps.h"
#include "shell/color_scheme.h"
#include "shell/display_scale.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "shell/popups.h"
#include "tests/support/built_bitmaps.h"
#include "tests/support/program_fixture.h"

namespace fs = std::filesystem;

namespace {

// Fixture for the Moon screenshots. The bitmap folder and both Moon state records are globals that
// outlive a test, so the teardown puts them back before the base class finishes its own.
class MoonShots : public ProgramTest {
 protected:
  void TearDown() override {
    SetBitmapFolder("");
    FreeMoonAssistantBuffers();
    MoonAssistantState = MoonAssistantStateRecord{};
    MoonMapState = MoonMapStateRecord{};
    ProgramTest::TearDown();
  }
  // Saves the current screen under the build folder and returns the path for Colours. A failed
  // save is an EXPECT, so the test goes on with the remaining screens.
  std::string Shot(const std::string& name) const {
    const fs::path dir = fs::path(ORV_BUILD_DIR) / "screenshots" / "moon";
    fs::create_directories(dir);
    const std::string path = (dir / name).string();
    EXPECT_TRUE(harness_->SaveScreenshot(path)) << path;
    return path;
  }
  // Distinct colours in a band of a screenshot: a drawn picture has many.
  static size_t Colours(const std::string& path, int top, int bottom) {
    const plat::ImageResult image = plat::LoadImageFile(path);
    EXPECT_TRUE(image.ok()) << image.error;
    std::set<plat::Pixel> seen;
    // Rows run from top up to but not including bottom, and stop at the picture's last row if the
    // band reaches further.
    for (int y = top; y < bottom && y < image.surface.height(); ++y)
      for (int x = 0; x < image.surface.width(); ++x) seen.insert(image.surface.get(x, y));
    return seen.size();
  }
  // Takes a popup row without opening the popup: the list selection is set first, because the
  // posted command carries only the two control ids and not the row. Settle then lets the posted
  // message run before the caller checks anything.
  void Choose(int trigger, int list, int row) {
    SetActiveForm(OpenFormWindow);
    SetListSelection(list, row);
    plat::PostMessage(OpenFormWindow, plat::msg::kCommand, plat::MakeCommandParam(trigger, list));
    Settle();
  }
  // Index of the feature with exactly this name, counted from 0, or -1 when none matches.
  static int32_t Find(const char* name) {
    for (int32_t i = 0; i < MoonFeatureCount(); ++i) {
      MoonFeatureRecord r{};
      if (GetMoonFeatureRecord(i, &r) && std::strcmp(r.Name, name) == 0) return i;
    }
    return -1;
  }
};

}  // namespace

TEST_F(MoonShots, AssistantViewsAndMapAtTwoSizesByDayAndNight) {
  struct Screen {
    int w, h, dpi, night;
  } screens[] = {{240, 320, 96, 0}, {240, 320, 96, 2}, {480, 640, 192, 0}, {480, 640, 192, 2}};
  for (const Screen& s : screens) {
    SCOPED_TRACE(std::to_string(s.w) + (s.night ? " night" : " day"));
    // Keeps the four passes from overwriting each other's pictures: the second pass writes
    // calendar_240_night.png, the third calendar_480_day.png.
    const std::string suffix = "_" + std::to_string(s.w) + (s.night ? "_night" : "_day") + ".png";
    ASSERT_EQ(UseBuiltBitmaps(ORV_BUILD_DIR, "moon_bitmaps", "6025.png"), "");
    plat::SetProgramFolder(std::string(ORV_BUILD_DIR) + "/");
    StartQuietly({.width = s.w, .height = s.h, .dpi = s.dpi});
    // A fatal assertion inside a helper leaves only that helper, so the test has to check for it
    // here and stop itself.
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_GT(MoonFeatureCount(), 100) << "run scripts/build-data.sh " << ORV_BUILD_DIR << " first";
    Preferences.NightMode = s.night;
    ApplyNightColors(s.night);
    Preferences.TimeUpdate = 1;
    // 2026 June 21: a waxing Moon past first quarter, Copernicus near the
    // terminator.
    SetCurrentDateTime(2026, 6, 21, 21, 0, 0);
    // All four passes run inside one test, before any teardown, so the view and the picked feature
    // of the previous pass are cleared here.
    MoonAssistantState = MoonAssistantStateRecord{};
    MoonMapState = MoonMapStateRecord{};
    GotoForm(kFormMoonAssistant);
    ASSERT_TRUE(RunUntilForm(kFormMoonAssistant));
    Settle();
    const std::string calendar = Shot("calendar" + suffix);
    EXPECT_GT(Colours(calendar, ScaledY(50), ScaledY(200)), 8u) << "the phase pictures";
    const struct {
      int view;
      const char* name;
    } views[] = {{kMoonViewRiseSet, "rise_set"},  {kMoonViewDarkHours, "dark_hours"},
                 {kMoonViewVisibility, "visibility"}, {kMoonViewFeatures, "features"},
                 {kMoonViewTerminator, "terminator"}};
    for (const auto& v : views) {
      Choose(kCtlMoonView, kCtlMoonViewList, v.view);
      EXPECT_EQ(MoonAssistantState.view, v.view) << v.name;
      Shot(std::string(v.name) + suffix);
    }
    // The map row opens a form of its own instead of switching the assistant's view, so the check
    // is on the open form's id and not on the view field.
    Choose(kCtlMoonView, kCtlMoonViewList, kMoonViewMap);
    ASSERT_NE(OpenFormWindow, 0u);
    ASSERT_EQ(plat::GetControlId(OpenFormWindow), static_cast<int>(kFormMoonMap));
    Shot("map_open" + suffix);
    const int copernicus = Find("Copernicus");
    ASSERT_GE(copernicus, 0);
    // The record index serves directly as the list row, which requires the feature list to keep
    // the order of the records.
    Choose(kCtlMoonMapFeature, kCtlMoonMapFeatureList, copernicus);
    EXPECT_EQ(MoonMapState.selected, copernicus);
    // The zoom after picking a feature depends on the screen, so it goes into the file name.
    const std::string map = Shot("map_zoom" + std::to_string(MoonMapState.zoom) + suffix);
    // By day the Moon's greys; at night the red filter leaves few colours.
    EXPECT_GT(Colours(map, ScaledY(40), s.h - ScaledY(40)), s.night ? 2u : 8u) << "the Moon's picture";
    if (MoonMapState.zoom == 1) {  // zoom 2 from the button on a single-scale screen
      plat::PostMessage(OpenFormWindow, plat::msg::kCommand, plat::MakeCommandParam(kCtlMoonMapZoomIn, 0));
      Settle();
      EXPECT_EQ(MoonMapState.zoom, 2);
      Shot("map_zoom2" + suffix);
    }
    // Day colours return before the program quits, so the next pass does not start from the night
    // scheme.
    ApplyNightColors(0);
    Quit();
  }
}
