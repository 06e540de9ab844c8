// The sky chart form steered as a user would, through the whole program over
// the built catalogue files: drags across the Whole Sky and the Sky Map, a
// held Right key, taps on Betelgeuse and on M31, and "Goto Object" with the
// simulated LX200 followed by "SkyChart Control". Pictures before, during and
// after, at two sizes by day and night (build/screenshots/chart_interaction).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "catalog/default_stars.h"
#include "catalog/selection_list.h"
#include "chart/chart_draw.h"
#include "skyview/chart_labels.h"
#include "skyview/chart_scope.h"
#include "chart/chart_scope_menu.h"
#include "skyview/chart_time.h"
#include "skyview/chart_view.h"
#include "chart/sky_chart_form.h"
#include "platform/controls.h"
#include "platform/core/files.h"
#include "platform/messages.h"
#include "platform/system.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "resources/ids.h"
#include "resources/sky_chart_template.h"
#include "scope/lx200.h"
#include "shell/bitmaps.h"
#include "shell/color_scheme.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "shell/popups.h"
#include "tests/support/built_bitmaps.h"
#include "tests/support/program_fixture.h"

namespace {

namespace fs = std::filesystem;

struct InteractionShotScreen {
  int w, h, dpi, night;
};
constexpr InteractionShotScreen kInteractionShotScreens[] = {
    {240, 320, 96, 0}, {240, 320, 96, 1}, {480, 640, 192, 0}, {480, 640, 192, 1}};

std::string InteractionShotSuffix(const InteractionShotScreen& s) {
  return "_" + std::to_string(s.w) + (s.night ? "_night" : "_day") + ".png";
}

class ChartInteractionShots : public ProgramTest {
 protected:
  void TearDown() override {
    SimulatedMount = {};
    SetBitmapFolder("");
    ProgramTest::TearDown();
  }
  // The program at 48 N 11 E on 2024-01-15 21:00, the Messier list open on
  // the chart in the given mode.
  bool OpenMessier(const InteractionShotScreen& s, int mode) {
    const fs::path built = fs::path(ORV_BUILD_DIR) / "data";
    if (!fs::exists(built / "orvinelle_default_stars.ppc")) {
      skipped_ = true;
      return false;
    }
    fs::remove_all(home_);
    ScopeTracking = 0;  // not among the records a start resets
    const std::string folder =
        std::string("chart_shots_") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    EXPECT_EQ(UseBuiltBitmaps(ORV_BUILD_DIR, folder, "6014.png"), "");
    plat::SetProgramFolder(std::string(ORV_BUILD_DIR) + "/");
    plat::HarnessOptions options;
    options.width = s.w;
    options.height = s.h;
    options.dpi = s.dpi;
    options.start = {2024, 1, 15, 21, 0, 0};
    StartQuietly(options);
    if (HasFatalFailure()) return false;
    ObserverSite.Latitude = 48.0f;
    ObserverSite.Longitude = -11.0f;
    ObserverSite.SinLatitude = static_cast<float>(std::sin(48.0 * 0.017453292519943295));
    ObserverSite.CosLatitude = static_cast<float>(std::cos(48.0 * 0.017453292519943295));
    ObserverSite.GmtOffset = 60;
    Preferences.NightMode = s.night;
    Preferences.Background = s.night ? 0 : 2;
    ApplyNightColors(s.night);
    // 50 entries: the Messier list reaches M31.
    Preferences.MaxSelectedItems = 1;
    if (AllocSelectionList() != 1) return false;
    scale_ = s.w / 240;
    suffix_ = InteractionShotSuffix(s);
    Press(kCtlMainMenuMessier);
    if (GetCurrentFormId() != kFormSkyChart) return false;
    if (Preferences.ChartType != mode) {
      SetActiveForm(OpenFormWindow);
      SetListSelection(kCtlChartSettingsList, 5 + mode);
      plat::PostMessage(OpenFormWindow, plat::msg::kCommand,
                        plat::MakeCommandParam(kCtlChartSettings, kCtlChartSettingsList));
      Settle();
    }
    return Preferences.ChartType == mode;
  }
  std::string ShotPath(const std::string& name) const {
    const fs::path dir = fs::path(ORV_BUILD_DIR) / "screenshots" / "chart_interaction";
    fs::create_directories(dir);
    return (dir / (name + suffix_)).string();
  }
  void Shot(const std::string& name) { EXPECT_TRUE(harness_->SaveScreenshot(ShotPath(name))) << name; }
  // Screen point of a point of the form's picture.
  plat::Point OnScreen(int x, int y) const {
    const plat::Rect r = plat::GetWindowRect(OpenFormWindow);
    return {r.left + x, r.top + y};
  }
  void TapAt(int x, int y) {
    const plat::Point p = OnScreen(x, y);
    harness_->input().Tap(p.x, p.y);
    Settle();
  }
  // The shown row of Messier object n.
  static int MessierRow(int n) {
    const SelectionListRecord& l = SelectionList;
    for (int r = 0; r < l.shownCount && r < static_cast<int>(l.shownIndex.size()); ++r) {
      const SelectionEntry& e = l.entries[size_t(l.shownIndex[size_t(r)])];
      if (e.ListCodeValue() == kListMessier && e.RecordIndex() == n - 1) return r;
    }
    return -1;
  }
  void ChooseScopeRow(int row) {
    SetActiveForm(OpenFormWindow);
    SetListSelection(kCtlChartScopeList, row);
    plat::PostMessage(OpenFormWindow, plat::msg::kCommand, plat::MakeCommandParam(kCtlChartScope, kCtlChartScopeList));
    Settle();
  }
  bool skipped_ = false;
  int scale_ = 1;
  std::string suffix_;
};

// A drag across the Whole Sky and across the Sky Map: a picture before,
// one while the pen is still down, and one after; the view has moved, the
// chosen object has not.
TEST_F(ChartInteractionShots, DragAcrossTheWholeSkyAndTheSkyMap) {
  for (const InteractionShotScreen& s : kInteractionShotScreens) {
    for (const int mode : {2, 0}) {
      SCOPED_TRACE(std::to_string(mode) + InteractionShotSuffix(s));
      if (!OpenMessier(s, mode)) {
        if (skipped_) GTEST_SKIP() << "run scripts/build-data.sh first";
        FAIL() << "the chart did not open in mode " << mode;
      }
      const std::string name = mode == 2 ? "whole_sky_drag" : "sky_map_drag";
      Shot(name + "_before");
      const float longitude = ChartViewCentre.longitude, ra = ChartTarget.Ra;
      const int cx = s.w / 2, cy = s.h / 2, k = scale_;
      const plat::Point a = OnScreen(cx, cy);
      harness_->input().Press(a.x, a.y);
      for (int step = 1; step <= 6; ++step) harness_->input().MoveTo(a.x - 10 * k * step, a.y + 5 * k * step);
      harness_->input().Screenshot(ShotPath(name + "_during"));
      for (int step = 7; step <= 10; ++step) harness_->input().MoveTo(a.x - 10 * k * step, a.y + 5 * k * step);
      harness_->input().Release(a.x - 100 * k, a.y + 50 * k);
      Settle();
      EXPECT_TRUE(harness_->input().scriptError().empty()) << harness_->input().scriptError();
      EXPECT_TRUE(fs::exists(ShotPath(name + "_during")));
      Shot(name + "_after");
      if (mode == 2)
        EXPECT_GT(std::fabs(std::remainder(ChartViewCentre.longitude - longitude, 360.0f)), 1.0f);
      else
        EXPECT_GT(std::fabs(std::remainder(ChartViewCentre.longitude - ra, 24.0f)), 0.05f);  // RA in the Sky Map
      EXPECT_EQ(ChartViewCentre.panned, 1);
      EXPECT_FLOAT_EQ(ChartTarget.Ra, ra);
      EXPECT_EQ(GetCurrentFormId(), kFormSkyChart);
      EXPECT_EQ(Quit(), 0);
    }
  }
}

// Right held down in the Sky Map pans the chart while it is held; the
// chosen object stays.
TEST_F(ChartInteractionShots, HeldRightKeyPansTheSkyMap) {
  for (const InteractionShotScreen& s : kInteractionShotScreens) {
    SCOPED_TRACE(InteractionShotSuffix(s));
    if (!OpenMessier(s, 0)) {
      if (skipped_) GTEST_SKIP() << "run scripts/build-data.sh first";
      FAIL() << "the chart did not open";
    }
    Shot("held_right_before");
    const float ra = ChartTarget.Ra;
    plat::SetFocus(OpenFormWindow);
    harness_->input().Hold(plat::key::kRight, 15);
    Settle();
    Shot("held_right_after");
    EXPECT_EQ(ChartViewCentre.panned, 1);
    EXPECT_GT(std::fabs(std::remainder(ChartViewCentre.longitude - ra, 24.0f)), 0.05f);
    EXPECT_FLOAT_EQ(ChartTarget.Ra, ra);
    EXPECT_EQ(GetCurrentFormId(), kFormSkyChart);
    EXPECT_EQ(Quit(), 0);
  }
}

// A tap on Betelgeuse in the Sky Map names it and adds it to the list; a
// tap on M31 in the Whole Sky selects its row of the Messier list.
TEST_F(ChartInteractionShots, TapsOnBetelgeuseAndOnM31) {
  for (const InteractionShotScreen& s : kInteractionShotScreens) {
    SCOPED_TRACE(InteractionShotSuffix(s));
    if (!OpenMessier(s, 0)) {
      if (skipped_) GTEST_SKIP() << "run scripts/build-data.sh first";
      FAIL() << "the chart did not open";
    }
    // 55 degrees wide: Betelgeuse, 15 degrees from M1, is on the picture.
    SetActiveForm(OpenFormWindow);
    SetListSelection(kCtlChartZoomList, 5);
    plat::PostMessage(OpenFormWindow, plat::msg::kCommand, plat::MakeCommandParam(kCtlChartZoom, kCtlChartZoomList));
    Settle();
    const int i = FindDefaultStarByHr(2061);
    ASSERT_GE(i, 0);
    const DefaultStarRecord& b = DefaultStarList[size_t(i)];
    ASSERT_GT(b.X, 0);
    ASSERT_GT(b.Y, 24 * scale_) << "Betelgeuse on the picture";
    TapAt(b.X, b.Y);
    EXPECT_EQ(ChartTarget.Number, 2061);
    ASSERT_GE(SelectionList.currentRow, 0);
    EXPECT_EQ(SelectionList.entries[size_t(ShownSelectionEntry(SelectionList.currentRow))].ObjectNumber(), 2061);
    Shot("tap_betelgeuse");
    EXPECT_EQ(Quit(), 0);

    ASSERT_TRUE(OpenMessier(s, 2));
    const int row = MessierRow(31);
    ASSERT_GE(row, 0);
    const SelectionEntry& m31 = SelectionList.entries[size_t(SelectionList.shownIndex[size_t(row)])];
    ASSERT_EQ(m31.ScreenMark(), 0) << "M31 is on the Whole Sky";
    // Star-field positions are within the chart rectangle.
    TapAt(ChartFrame.chartRect.x + m31.ScreenX(), ChartFrame.chartRect.y + m31.ScreenY());
    EXPECT_EQ(SelectionList.currentRow, row);
    // A list entry tapped in a star field gives the target its place and
    // type; the row names it.
    EXPECT_FLOAT_EQ(ChartTarget.Ra, m31.Ra());
    EXPECT_FLOAT_EQ(ChartTarget.Dec, m31.Dec());
    Shot("tap_m31");
    EXPECT_EQ(Quit(), 0);
  }
}

// "Goto Object" on M31 with the simulated LX200, then "SkyChart Control":
// the cross walks to M31 over the 250 ms timer ticks.
TEST_F(ChartInteractionShots, GotoM31WithTheSimulatedLx200) {
  for (const InteractionShotScreen& s : kInteractionShotScreens) {
    SCOPED_TRACE(InteractionShotSuffix(s));
    if (!OpenMessier(s, 2)) {
      if (skipped_) GTEST_SKIP() << "run scripts/build-data.sh first";
      FAIL() << "the chart did not open";
    }
    ASSERT_EQ(SimulationFlag, 1);
    Preferences.ScopeDrive = 5;
    SimulatedMount = {};
    SimulatedMount.Ra = SimulatedMount.TargetRa = 1.5;
    SimulatedMount.Dec = SimulatedMount.TargetDec = 30.0;
    const int row = MessierRow(31);
    ASSERT_GE(row, 0);
    const SelectionEntry& m31 = SelectionList.entries[size_t(SelectionList.shownIndex[size_t(row)])];
    // Star-field positions are within the chart rectangle.
    TapAt(ChartFrame.chartRect.x + m31.ScreenX(), ChartFrame.chartRect.y + m31.ScreenY());
    ASSERT_EQ(SelectionList.currentRow, row);
    // Following first: a goto while the chart follows keeps the chart in
    // front (otherwise the scope control form opens).
    ChooseScopeRow(5);  // "SkyChart Control"
    ASSERT_EQ(ScopeTracking, 1);
    ChooseScopeRow(2);  // "Goto Object"
    ASSERT_EQ(GetCurrentFormId(), kFormSkyChart);
    Shot("goto_m31_before");
    for (int tick = 0; tick < 6; ++tick) harness_->input().Wait(250);
    Settle();
    Shot("goto_m31_during");
    EXPECT_EQ(GetCurrentFormId(), kFormSkyChart);
    const double halfway = std::hypot((ScopePosition.ra - 0.7123) * 15, ScopePosition.dec - 41.269);
    EXPECT_LT(halfway, std::hypot((1.5 - 0.7123) * 15, 30.0 - 41.269));
    for (int tick = 0; tick < 80; ++tick) harness_->input().Wait(250);
    Settle();
    Shot("goto_m31_after");
    EXPECT_NEAR(ScopePosition.ra, 0.7123, 0.07);
    EXPECT_NEAR(ScopePosition.dec, 41.269, 1.0);
    EXPECT_EQ(ScopeTracking, 1);
    // Up held while following: the scope moves north, the chart stays.
    const double decBefore = SimulatedMount.Dec;
    const int zoomBefore = ChartFrame.zoom;
    Shot("held_up_following_before");
    plat::SetFocus(OpenFormWindow);
    // Held for half a second of the clock: the mount moves with time.
    const uint64_t downAt = harness_->clock().Ticks();
    bool released = false;
    plat::InputEvent down;
    down.type = plat::InputEvent::KeyDown;
    down.key = plat::key::kUp;
    plat::PushInput(down);
    Settle([&] {
      if (released || harness_->clock().Ticks() - downAt < 500) return;
      plat::InputEvent up;
      up.type = plat::InputEvent::KeyUp;
      up.key = plat::key::kUp;
      plat::PushInput(up);
      released = true;
    });
    EXPECT_TRUE(released);
    Shot("held_up_following");
    EXPECT_GT(SimulatedMount.Dec, decBefore) << "Up goes north";
    EXPECT_EQ(ChartFrame.zoom, zoomBefore) << "the zoom stays";
    EXPECT_EQ(GetCurrentFormId(), kFormSkyChart);
    ChooseScopeRow(5);
    EXPECT_EQ(ScopeTracking, 0);
    EXPECT_EQ(Quit(), 0);
  }
}

// "SkyChart Control" with no drive chosen says so and leaves tracking off;
// the timer ticks go on without a cross.
TEST_F(ChartInteractionShots, SkyChartControlWithoutADriveStaysOff) {
  const InteractionShotScreen& s = kInteractionShotScreens[0];
  if (!OpenMessier(s, 0)) {
    if (skipped_) GTEST_SKIP() << "run scripts/build-data.sh first";
    FAIL() << "the chart did not open";
  }
  Preferences.ScopeDrive = 0;
  ChooseScopeRow(5);
  EXPECT_EQ(ScopeTracking, 0);
  EXPECT_TRUE(Said("Sorry, no scope drive is selected"));
  harness_->input().Wait(1000);
  Settle();
  EXPECT_EQ(ScopeTracking, 0);
  EXPECT_EQ(GetCurrentFormId(), kFormSkyChart);
  EXPECT_EQ(Quit(), 0);
}

}  // namespace
