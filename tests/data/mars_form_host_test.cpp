// A test host for the Mars drawings until the Jupiter, Saturn and Mars form
// draws them itself: the program runs headless, the Mars command opens form
// 2460, and the host draws the Mars pages' pieces on that form's window, by
// day and at night, at 240 x 320 and 480 x 640, to be looked at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "assistants/mars_drawings.h"
#include "services/mars_features.h"
#include "platform/color.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "resources/ids.h"
#include "shell/bitmaps.h"
#include "shell/color_scheme.h"
#include "shell/display_scale.h"
#include "shell/draw_target.h"
#include "shell/form_state.h"
#include "tests/support/built_bitmaps.h"
#include "tests/support/program_fixture.h"

namespace fs = std::filesystem;

namespace {

class MarsFormHost : public ProgramTest {
 protected:
  // The drawn bitmaps and the built Mars pictures in one folder.
  void UseAllBitmaps() {
    const std::string missing = UseBuiltBitmaps(ORV_BUILD_DIR, "mars_host_bitmaps", "6012.png");
    ASSERT_EQ(missing, "");
  }
  std::string Shot(const std::string& name) const {
    const fs::path dir = fs::path(ORV_BUILD_DIR) / "screenshots" / "mars";
    fs::create_directories(dir);
    const std::string path = (dir / name).string();
    EXPECT_TRUE(harness_->SaveScreenshot(path)) << path;
    return path;
  }
  void TearDown() override {
    SetBitmapFolder("");
    ReleaseMarsRotationSprite();
    ProgramTest::TearDown();
  }
};

TEST_F(MarsFormHost, MarsPagesOnTheForm) {
  struct Screen {
    int w, h, dpi, night;
  } screens[] = {{240, 320, 96, 0}, {240, 320, 96, 2}, {480, 640, 192, 0}, {480, 640, 192, 2}};
  for (const Screen& s : screens) {
    plat::HarnessOptions options;
    options.width = s.w;
    options.height = s.h;
    options.dpi = s.dpi;
    UseAllBitmaps();
    StartQuietly(options);
    ASSERT_FALSE(HasFatalFailure());
    Preferences.NightMode = s.night;
    ApplyNightColors(s.night);
    Command(kCmdMars);
    ASSERT_TRUE(RunUntilForm(kFormPlanet));
    Settle();

    const plat::Rect client = plat::GetClientRect(OpenFormWindow);
    const int top = ScaledY(26);
    const uint32_t colours[2] = {s.night ? plat::Rgb(GetNightRedLevel(), 0, 0) : plat::kWhite,
                                 s.night ? plat::Rgb(GetNightRedLevel() / 2, 0, 0) : plat::Rgb(120, 200, 255)};
    plat::DC dc = plat::GetDC(OpenFormWindow);
    SetDrawWindow(OpenFormWindow, dc);
    DrawMarsOverview(0, top, client.width(), client.height() - top, 2025, 1, 16, 2, 30, colours, 0);
    const std::string tag = std::to_string(s.w) + (s.night ? "_night" : "_day");
    Shot("host_overview_" + tag + ".png");

    const Rect map{0, top, client.width(), client.height() - top};
    int sx = -ScaledX(300), sy = 0;
    DrawMarsMap(kMarsMapBitmap, &map, &sx, &sy);
    DrawMarsFeatureLabels(&map, sx, sy);
    MarsFeature olympus{};
    std::snprintf(olympus.Name, sizeof olympus.Name, "Olympus Mons");
    olympus.Type = kMarsMons;
    olympus.X = 82;
    olympus.Y = 127;
    olympus.DiameterKm = 610;
    olympus.Latitude = 18.65f;
    olympus.Longitude = -133.8f;
    DrawMarsFeatureInfo(&olympus, sx, sy, &map);
    Shot("host_map_" + tag + ".png");
    FreeDrawContext();
    // No picture of the feature is shipped: the picture button stays hidden.
    const plat::WindowId button = plat::FindChild(OpenFormWindow, kMarsPictureButton);
    EXPECT_TRUE(!button || !plat::IsWindowVisible(button));
    Preferences.NightMode = 0;
    ApplyNightColors(0);
    Quit();
  }
}

}  // namespace
