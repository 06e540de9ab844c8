// The planet assistant in the running program, headless: its date at
// opening, stepping with the keys, the Sky View's limits, the event list's
// span and filter, the chart settings it borrows, and PNGs of the eight views
// at 240 x 320 and 480 x 640, by day and at night, under build/assistants/.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "assistants/planet_assistant.h"
#include "assistants/planet_assistant_state.h"
#include "assistants/planet_events.h"
#include "compute/calendar.h"
#include "platform/color.h"
#include "platform/dialog.h"
#include "platform/system.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "resources/ids.h"
#include "resources/planet_assistant_template.h"
#include "shell/color_scheme.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "shell/popups.h"
#include "tests/support/device_clock.h"
#include "tests/support/program_fixture.h"

namespace {

class PlanetAssistantForm : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    PlanetAssistant = PlanetAssistantState{};
    FreePlanetEvents();
  }
  void TearDown() override {
    FreePlanetEvents();
    PlanetAssistant = PlanetAssistantState{};
    ProgramTest::TearDown();
  }
  void Open() {
    GotoForm(kFormPlanetAssistant);
    ASSERT_TRUE(RunUntilForm(kFormPlanetAssistant));
    Settle();
  }
  void Leave() {
    GotoForm(kFormMainMenu);
    ASSERT_TRUE(RunUntilForm(kFormMainMenu));
    Settle();
  }
  void Choose(int trigger, int list, int row) {
    SetActiveForm(OpenFormWindow);
    SetListSelection(list, row);
    plat::PostMessage(OpenFormWindow, plat::msg::kCommand, plat::MakeCommandParam(trigger, list));
    Settle();
  }
  // Presses one at a time: a handled key flushes the keys queued behind it.
  void Key(int key, int times = 1) {
    for (int i = 0; i < times; ++i) {
      plat::PostMessage(OpenFormWindow, plat::msg::kKeyDown, static_cast<uintptr_t>(key), plat::MakeKeyParam(0));
      Settle();
    }
  }
  std::string FieldText(int id) const { return plat::GetDialogItemText(OpenFormWindow, id); }
  void Shot(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(ORV_BUILD_DIR) / "assistants";
    std::filesystem::create_directories(dir);
    std::string error;
    EXPECT_TRUE(harness_->SaveScreenshot((dir / name).string(), &error)) << error;
  }
  static int DateKey() { return PlanetAssistant.year * 10000 + PlanetAssistant.month * 100 + PlanetAssistant.day; }
};

TEST_F(PlanetAssistantForm, OpeningDate) {
  StartQuietly();
  {
    // No program date: the device clock gives date and time.
    DeviceClockAt clock({2026, 7, 14, 22, 41, 0});
    CurrentYear = 0;
    Open();
    EXPECT_EQ(DateKey(), 20260714);
    EXPECT_EQ(PlanetAssistant.hour * 100 + PlanetAssistant.minute, 2241);
    EXPECT_EQ(FieldText(kCtlPlanetDate), "07/14/2026");
    EXPECT_EQ(FieldText(kCtlPlanetTime), "22:41");
    Leave();
  }
  // With a program date: it becomes the saved date; later openings keep it
  // and take only the hour and minute.
  SetCurrentDateTime(2024, 3, 10, 21, 30, 0);
  Open();
  EXPECT_EQ(DateKey(), 20240310);
  Leave();
  SetCurrentDateTime(2025, 1, 1, 5, 7, 0);
  Open();
  EXPECT_EQ(DateKey(), 20240310);
  EXPECT_EQ(PlanetAssistant.hour * 100 + PlanetAssistant.minute, 507);
  Leave();
  Quit();
}

// One day per key in the Info view, across month and year ends.
TEST_F(PlanetAssistantForm, RightAndLeftStepTheDate) {
  StartQuietly();
  const struct {
    int year, month, day, key, expected;
  } cases[] = {
      {2024, 12, 31, plat::key::kRight, 20250101}, {2024, 2, 28, plat::key::kRight, 20240229},
      {2023, 2, 28, plat::key::kRight, 20230301},  {2025, 1, 1, plat::key::kLeft, 20241231},
      {2025, 3, 1, plat::key::kLeft, 20250228},
  };
  PlanetAssistant.view = kPlanetViewInfo;
  for (const auto& c : cases) {
    PlanetAssistant.savedYear = c.year;
    PlanetAssistant.savedMonth = c.month;
    PlanetAssistant.savedDay = c.day;
    Open();
    Key(c.key);
    EXPECT_EQ(DateKey(), c.expected) << c.year << "-" << c.month << "-" << c.day;
    EXPECT_EQ(PlanetAssistant.stepping, 0);
    Leave();
  }
  Quit();
}

TEST_F(PlanetAssistantForm, SkyViewAltitudeStopsAndAzimuthWraps) {
  StartQuietly();
  PlanetAssistant.view = kPlanetViewSky;
  Open();
  Key(plat::key::kPageUp, 30);
  EXPECT_FLOAT_EQ(PlanetAssistant.skyCentreAlt, -90.0f);
  Key(plat::key::kPageDown, 60);
  EXPECT_FLOAT_EQ(PlanetAssistant.skyCentreAlt, 90.0f);
  Key(plat::key::kDown);
  EXPECT_LT(PlanetAssistant.skyCentreAlt, 90.0f);
  PlanetAssistant.skyCentreAz = 0;
  Key(plat::key::kLeft);
  EXPECT_NEAR(PlanetAssistant.skyCentreAz, 360.0f - 180.0f / 50.0f, 1e-3);
  Key(plat::key::kRight, 2);
  EXPECT_NEAR(PlanetAssistant.skyCentreAz, 180.0f / 50.0f, 1e-3);
  // In other views the vertical keys are not used.
  Choose(kCtlPlanetView, kCtlPlanetViewList, kPlanetViewInfo);
  const float alt = PlanetAssistant.skyCentreAlt;
  Key(plat::key::kPageUp);
  EXPECT_EQ(PlanetAssistant.skyCentreAlt, alt);
  Leave();
  Quit();
}

TEST_F(PlanetAssistantForm, BorrowedChartSettingsComeBack) {
  StartQuietly();
  Preferences.ChartType = 1;
  Preferences.ObjNames = 1;
  Preferences.ChartKeyFlip = 1;
  Open();
  EXPECT_EQ(Preferences.ChartType, 2);
  EXPECT_EQ(Preferences.ObjNames, 0);
  EXPECT_EQ(Preferences.ChartKeyFlip, 0);
  Leave();
  EXPECT_EQ(Preferences.ChartType, 1);
  EXPECT_EQ(Preferences.ObjNames, 1);
  EXPECT_EQ(Preferences.ChartKeyFlip, 1);
  Quit();
}

// A filter re-sorts the list; another span empties it, resets the filter
// and searches again.
TEST_F(PlanetAssistantForm, EventSpanAndFilter) {
  StartQuietly();
  PlanetAssistant.savedYear = 2024;
  PlanetAssistant.savedMonth = 1;
  PlanetAssistant.savedDay = 1;
  PlanetAssistant.view = kPlanetViewEvents;
  Open();
  const int month = PlanetEventCount;
  EXPECT_GE(month, 2);
  Choose(kCtlPlanetFilter, kCtlPlanetFilterList, 2);
  EXPECT_EQ(PlanetAssistant.eventFilter, 2);
  EXPECT_EQ(PlanetEventCount, month);
  EXPECT_EQ(GetListRowCount(plat::GetDialogItem(OpenFormWindow, kCtlPlanetEvents)), 2);
  Choose(kCtlPlanetSpan, kCtlPlanetSpanList, 3);
  EXPECT_EQ(PlanetAssistant.eventFilter, 0);
  EXPECT_GT(PlanetEventCount, 26);
  Leave();
  Quit();
}

// Leaving the Events view hides its controls; the next view draws whole.
TEST_F(PlanetAssistantForm, EventControlsHiddenInOtherViews) {
  StartQuietly();
  PlanetAssistant.view = kPlanetViewEvents;
  Open();
  const plat::WindowId list = plat::GetDialogItem(OpenFormWindow, kCtlPlanetEvents);
  EXPECT_TRUE(plat::IsWindowVisible(list));
  Choose(kCtlPlanetView, kCtlPlanetViewList, kPlanetViewEcliptic);
  for (int id : {kCtlPlanetEvents, kCtlPlanetSpan, kCtlPlanetFilter, kCtlPlanetPeriodLabel, kCtlPlanetFilterLabel})
    EXPECT_FALSE(plat::IsWindowVisible(plat::GetDialogItem(OpenFormWindow, id))) << id;
  // The strip's 0-degree line (grey, 45 pixels under the title) runs where
  // the list stood.
  const plat::Surface& screen = plat::Screen();
  int grey = 0;
  for (int x = 0; x < 240; ++x) grey += screen.get(x, 24 + 45) == plat::ToPixel(plat::Rgb(150, 150, 150));
  EXPECT_GT(grey, 150);
  Leave();
  Quit();
}

TEST_F(PlanetAssistantForm, SkyChartButtonTakesTheAssistantsDate) {
  StartQuietly();
  PlanetAssistant.savedYear = 2023;
  PlanetAssistant.savedMonth = 8;
  PlanetAssistant.savedDay = 27;
  Open();
  PlanetAssistant.hour = 23;
  PlanetAssistant.minute = 15;
  Preferences.TimeUpdate = 0;
  Press(kCtlPlanetSkyChart);
  Settle();
  EXPECT_EQ(CurrentFormId, kFormSkyChart);
  EXPECT_EQ(CurrentYear * 10000 + CurrentMonth * 100 + CurrentDay, 20230827);
  EXPECT_EQ(CurrentHour * 100 + CurrentMinute, 2315);
  EXPECT_EQ(Preferences.TimeUpdate, 1);
  Quit();
}

TEST_F(PlanetAssistantForm, Screenshots) {
  struct Size {
    int width, height, dpi;
  };
  for (const Size size : {Size{240, 320, 96}, Size{480, 640, 192}}) {
    for (int night : {0, 2}) {
      plat::HarnessOptions options;
      options.width = size.width, options.height = size.height, options.dpi = size.dpi;
      StartQuietly(options);
      Preferences.NightMode = night;
      ApplyNightColors(night);
      PlanetAssistant.savedYear = 2025;
      PlanetAssistant.savedMonth = 11;
      PlanetAssistant.savedDay = 3;
      SetCurrentDateTime(2025, 11, 3, 21, 0, 0);
      Open();
      for (int view = 0; view < 8; ++view) {
        Choose(kCtlPlanetView, kCtlPlanetViewList, view);
        EXPECT_EQ(PlanetAssistant.view, view);
        Shot("planet_2450_view" + std::to_string(view) + "_" + std::to_string(size.width) +
             (night ? "_night" : "_day") + ".png");
      }
      Leave();
      ApplyNightColors(0);
      Quit();
    }
  }
}

}  // namespace
