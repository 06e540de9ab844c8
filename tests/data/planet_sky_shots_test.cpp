// The planet assistant with the built catalogues: the Ecliptic strip's stars
// and figures (none beyond 40 degrees, no line across the 0 h / 24 h seam),
// the Sky View's star field with the planets' paths, and the Events view
// with an event's rise-set bars, at 240 x 320 and 480 x 640, by day and at
// night, written to screenshots/planets/ to be looked at.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "services/night_graph.h"
#include "assistants/planet_assistant_state.h"
#include "assistants/planet_events.h"
#include "catalog/constellation_lines.h"
#include "catalog/default_stars.h"
#include "compute/calendar.h"
#include "platform/core/files.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "resources/ids.h"
#include "resources/planet_assistant_template.h"
#include "shell/color_scheme.h"
#include "shell/display_scale.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "shell/popups.h"
#include "tests/support/program_fixture.h"
#include "tests/support/joined.h"

namespace fs = std::filesystem;

namespace {

class PlanetSkyShots : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    ForgetDefaultStars();
    ForgetConstellationLines();
    PlanetAssistant = PlanetAssistantState{};
    GraphView = GraphViewRecord{};
    FreePlanetEvents();
  }
  void TearDown() override {
    FreePlanetEvents();
    PlanetAssistant = PlanetAssistantState{};
    GraphView = GraphViewRecord{};
    ForgetDefaultStars();
    ForgetConstellationLines();
    ProgramTest::TearDown();
  }
  void Shot(const std::string& name) const {
    const fs::path dir = fs::path(ORV_BUILD_DIR) / "screenshots" / "planets";
    fs::create_directories(dir);
    const std::string path = (dir / name).string();
    EXPECT_TRUE(harness_->SaveScreenshot(path)) << path;
  }
  void Choose(int trigger, int list, int row) {
    SetActiveForm(OpenFormWindow);
    SetListSelection(list, row);
    plat::PostMessage(OpenFormWindow, plat::msg::kCommand, plat::MakeCommandParam(trigger, list));
    Settle();
  }
};

TEST_F(PlanetSkyShots, StripStarsSkyViewAndEventBars) {
  struct Screen {
    int w, h, dpi, night;
  } screens[] = {{240, 320, 96, 0}, {240, 320, 96, 2}, {480, 640, 192, 0}, {480, 640, 192, 2}};
  for (const Screen& s : screens) {
    SCOPED_TRACE(std::to_string(s.w) + (s.night ? " night" : " day"));
    const std::string suffix = Joined("_", std::to_string(s.w), s.night ? "_night" : "_day", ".png");
    ForgetDefaultStars();  // a fresh process each time
    ForgetConstellationLines();
    plat::SetProgramFolder(std::string(ORV_BUILD_DIR) + "/");
    StartQuietly({.width = s.w, .height = s.h, .dpi = s.dpi});
    ASSERT_FALSE(HasFatalFailure());
    Preferences.NightMode = s.night;
    ApplyNightColors(s.night);
    PlanetAssistant = PlanetAssistantState{};
    GraphView = GraphViewRecord{};
    FreePlanetEvents();
    PlanetAssistant.savedYear = 2025;
    PlanetAssistant.savedMonth = 11;
    PlanetAssistant.savedDay = 3;
    SetCurrentDateTime(2025, 11, 3, 21, 0, 0);
    GotoForm(kFormPlanetAssistant);
    ASSERT_TRUE(RunUntilForm(kFormPlanetAssistant));
    Settle();
    ASSERT_GT(ConstellationLines.Count, 500) << "run scripts/build-data.sh " << ORV_BUILD_DIR << " first";

    // The strip: figure lines in their colour only between +-40 degrees of
    // declination, and no run of it longer than half the width.
    const PlanetAssistantState& st = PlanetAssistant;
    const int k = static_cast<int>(DisplayScaleY * 60) / 60;
    const int middle = st.top + 45 * k;
    const int red = GetNightRedLevel();
    const plat::Pixel figure = plat::ToPixel(s.night ? plat::Rgb(red - 40, 0, 0) : plat::Rgb(0, 0, 230));
    const plat::Surface& screen = plat::Screen();
    int inside = 0, outside = 0, longest = 0;
    for (int y = st.top; y < st.top + 90 * k; ++y) {
      int run = 0;
      for (int x = 0; x < s.w; ++x) {
        const bool f = screen.get(x, y) == figure;
        run = f ? run + 1 : 0;
        longest = std::max(longest, run);
        if (!f) continue;
        (y >= middle - 40 * k - 1 && y <= middle + 40 * k + 1 ? inside : outside)++;
      }
    }
    EXPECT_GT(inside, 200) << "the figures";
    // At night the star sprites' red row can match the figures' red.
    if (!s.night) {
      EXPECT_EQ(outside, 0);
    }
    EXPECT_LT(longest, s.w / 2);
    Shot("ecliptic" + suffix);

    // The Sky View: the renderer draws the default stars, many colours.
    Choose(kCtlPlanetView, kCtlPlanetViewList, kPlanetViewSky);
    std::set<plat::Pixel> colours;
    for (int y = GraphView.viewRect.y; y < GraphView.viewRect.y + GraphView.viewRect.h; ++y)
      for (int x = 0; x < s.w; ++x) colours.insert(plat::Screen().get(x, y));
    EXPECT_GT(colours.size(), s.night ? 4u : 12u);
    Shot("sky_view_5d" + suffix);
    Choose(kCtlPlanetSkyPeriod, kCtlPlanetSkyPeriodList, 6);
    Shot("sky_view_30d" + suffix);
    Choose(kCtlPlanetSkyField, kCtlPlanetSkyFieldList, 6);
    Shot("sky_view_30d_field30" + suffix);

    // The Events view with its first conjunction chosen: three bars.
    Choose(kCtlPlanetView, kCtlPlanetViewList, kPlanetViewEvents);
    Choose(kCtlPlanetSpan, kCtlPlanetSpanList, 2);
    Choose(kCtlPlanetFilter, kCtlPlanetFilterList, 1);
    const plat::WindowId list = plat::GetDialogItem(OpenFormWindow, kCtlPlanetEvents);
    ASSERT_GT(GetListRowCount(list), 0);
    SetActiveForm(OpenFormWindow);
    SetListSelection(kCtlPlanetEvents, 0);
    plat::PostMessage(OpenFormWindow, plat::msg::kCommand, plat::MakeCommandParam(kCtlPlanetEvents, 0));
    Settle();
    Shot("events_conjunction" + suffix);

    GotoForm(kFormMainMenu);
    ASSERT_TRUE(RunUntilForm(kFormMainMenu));
    Settle();
    ApplyNightColors(0);
    Quit();
  }
}

}  // namespace
