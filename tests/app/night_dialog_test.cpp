// The night-mode dialog driven by scripted taps and keys: a stray Escape at
// the eyepiece closes it and keeps the level in force; "Off" is a button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/syscolor.h"

#include "platform/color.h"
#include "platform/surface.h"
#include "platform/system.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "resources/ids.h"
#include "resources/planet_form_template.h"
#include "shell/popups.h"
#include "shell/color_scheme.h"
#include "shell/form_state.h"
#include "tests/app/app_fixture.h"

namespace {

plat::WindowId NightDialog() {
  const plat::WindowId active = plat::GetActiveWindow();
  return plat::IsDialog(active) && plat::GetDialogItem(active, kCtlNightModeDark) ? active : 0;
}

// The box the first time it is up, else 0: a test queues its input once.
plat::WindowId BoxOnce(bool& seen) {
  const plat::WindowId box = NightDialog();
  if (seen || !box) return 0;
  seen = true;
  return box;
}

// A tap in the middle of a control of the box.
void TapItem(plat::Harness& harness, plat::WindowId box, int id) {
  const plat::Rect r = plat::GetWindowRect(plat::GetDialogItem(box, id));
  harness.input().Tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

TEST_F(AppTest, EscapeInTheNightModeDialogKeepsTheLevel) {
  struct Case {
    const char* name;
    int levelBefore;
    std::vector<int> buttons;  // tapped in turn, then Escape
    int levelAfter;
  };
  const Case cases[] = {
      {"Escape alone", 2, {}, 2},
      {"a level, then Escape", 0, {kCtlNightModeBright}, 3},
      {"Off, then Escape", 3, {kCtlNightModeOff}, 0},
      {"Off and a level, then Escape", 1, {kCtlNightModeOff, kCtlNightModeMedium}, 2},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Preferences.NightMode = c.levelBefore;
    ApplyNightColors(c.levelBefore);
    Command(kCmdNightMode);
    bool scripted = false;
    Settle([&] {
      const plat::WindowId dialog = BoxOnce(scripted);
      if (!dialog) return;
      for (int id : c.buttons) TapItem(*harness_, dialog, id);
      if (c.name == std::string("Escape alone")) harness_->SaveScreenshot(ORV_BUILD_DIR "/app_night_dialog.png");
      harness_->input().Key(plat::key::kEscape);
    });
    EXPECT_TRUE(scripted);
    EXPECT_EQ(NightDialog(), 0u) << "Escape closes the dialog";
    EXPECT_EQ(Preferences.NightMode, c.levelAfter);
    EXPECT_EQ(Title(), "Orvinelle Menu");
    EXPECT_EQ(harness_->failure(), "");
  }
  Preferences.NightMode = 0;
  ApplyNightColors(0);
}


// The two day palettes: each button says which one it installs, and either
// turns night mode off with that palette in force.
TEST_F(AppTest, DayColourButtonsInstallTheirPaletteAndEndNightMode) {
  struct Case {
    int button;
    const char* caption;
    plat::Color buttonFace, activeCaption, titleTab;
  };
  // Blue's title tabs are its lighter blue (they kept Beige's before).
  const Case cases[] = {
      {kCtlNightModeColors2005, "Blue", 0xE9DCC9, 0xD39137, 0xD39137},
      {kCtlNightModeColors2003, "Beige", 0xC0CCD9, 0x990000, 0xC8403E},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    Preferences.NightMode = 2;
    ApplyNightColors(2);
    Command(kCmdNightMode);
    bool scripted = false;
    Settle([&] {
      const plat::WindowId dialog = BoxOnce(scripted);
      if (!dialog) return;
      EXPECT_EQ(plat::GetWindowText(plat::GetDialogItem(dialog, c.button)), c.caption);
      TapItem(*harness_, dialog, c.button);
      TapItem(*harness_, dialog, plat::kIdOk);
    });
    EXPECT_TRUE(scripted);
    EXPECT_EQ(NightDialog(), 0u);
    EXPECT_EQ(Preferences.NightMode, 0);
    EXPECT_EQ(plat::GetSysColor(plat::syscolor::kButtonFace), c.buttonFace);
    EXPECT_EQ(plat::GetSysColor(plat::syscolor::kActiveCaption), c.activeCaption);
    EXPECT_EQ(Title(), "Orvinelle Menu");
    EXPECT_EQ(GetSelectColor(), c.titleTab);
    // The main menu's title tab on the screen, in the top rows.
    Settle();
    int tab = 0;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < plat::Screen().width(); ++x) tab += plat::Screen().get(x, y) == plat::ToPixel(c.titleTab);
    EXPECT_GT(tab, 200) << "title tab pixels";
    EXPECT_EQ(harness_->failure(), "");
  }
}

}  // namespace

namespace {

// The pixels of the screen that carry green or blue.
int GreenOrBluePixels() {
  const plat::Surface& screen = plat::Screen();
  int n = 0;
  for (int y = 0; y < screen.height(); ++y)
    for (int x = 0; x < screen.width(); ++x) n += (screen.line(y)[x] & 0x03FF) != 0;
  return n;
}

// The satellites' strip of each planet with its cursor moved by day, then the
// night level chosen in the dialog and the cursor moved again: nothing of the
// day's colours comes back with the band the cursor leaves.
TEST_F(AppTest, TheStripCursorLeavesNoDayColoursAtNight) {
  for (int command : {kCmdJupiter, kCmdSaturn, kCmdMars}) {
    SCOPED_TRACE(command);
    Start();
    Preferences.NightMode = 0;
    ApplyNightColors(0);
    Command(command);
    ASSERT_TRUE(RunUntilForm(kFormPlanet));
    Settle();
    SetActiveForm(OpenFormWindow);
    SetListSelection(kCtlPfPageList, 0);  // the strip
    plat::PostMessage(OpenFormWindow, plat::msg::kCommand, plat::MakeCommandParam(kCtlPfPage, kCtlPfPageList));
    Settle();
    const plat::Rect form = plat::GetWindowRect(OpenFormWindow);
    const int stripX = form.left + form.width() / 4;
    for (int dy : {60, 90}) {
      harness_->input().Tap(stripX, form.top + dy);
      Settle();
    }
    Command(kCmdNightMode);
    bool scripted = false;
    Settle([&] {
      const plat::WindowId dialog = NightDialog();
      if (scripted || !dialog) return;
      scripted = true;
      const plat::Rect r = plat::GetWindowRect(plat::GetDialogItem(dialog, kCtlNightModeDark));
      harness_->input().Tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
      harness_->input().Key(plat::key::kEscape);
    });
    ASSERT_TRUE(scripted);
    ASSERT_EQ(Preferences.NightMode, kNightDark);
    EXPECT_EQ(GreenOrBluePixels(), 0) << "as the form opens again at night";
    for (int dy : {120, 70, 100}) {
      harness_->input().Tap(stripX, form.top + dy);
      Settle();
      EXPECT_EQ(GreenOrBluePixels(), 0) << "after a tap " << dy << " pixels down";
    }
    harness_->SaveScreenshot(ORV_BUILD_DIR "/screens/strip_cursor_night_" + std::to_string(command) + ".png");
    Preferences.NightMode = 0;
    ApplyNightColors(0);
    Quit();
  }
}

}  // namespace
