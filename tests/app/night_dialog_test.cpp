// The night-mode dialog driven by scripted taps and keys: a stray Escape at
// the eyepiece closes it and keeps the level in force; "Off" is a button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/syscolor.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "resources/ids.h"
#include "shell/color_scheme.h"
#include "shell/form_state.h"
#include "tests/app/app_fixture.h"

namespace {

plat::WindowId NightDialog() {
  const plat::WindowId active = plat::GetActiveWindow();
  return plat::IsDialog(active) && plat::GetDialogItem(active, kCtlNightModeDark) ? active : 0;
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
      const plat::WindowId dialog = NightDialog();
      if (scripted || !dialog) return;
      scripted = true;
      for (int id : c.buttons) {
        const plat::Rect r = plat::GetWindowRect(plat::GetDialogItem(dialog, id));
        harness_->input().Tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
      }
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
    plat::Color buttonFace, activeCaption;
  };
  const Case cases[] = {
      {kCtlNightModeColors2005, "Blue", 0xE9DCC9, 0xD39137},
      {kCtlNightModeColors2003, "Beige", 0xC0CCD9, 0x990000},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    Preferences.NightMode = 2;
    ApplyNightColors(2);
    Command(kCmdNightMode);
    bool scripted = false;
    Settle([&] {
      const plat::WindowId dialog = NightDialog();
      if (scripted || !dialog) return;
      scripted = true;
      const plat::WindowId button = plat::GetDialogItem(dialog, c.button);
      EXPECT_EQ(plat::GetWindowText(button), c.caption);
      const plat::Rect r = plat::GetWindowRect(button);
      harness_->input().Tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
      const plat::Rect ok = plat::GetWindowRect(plat::GetDialogItem(dialog, plat::kIdOk));
      harness_->input().Tap((ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2);
    });
    EXPECT_TRUE(scripted);
    EXPECT_EQ(NightDialog(), 0u);
    EXPECT_EQ(Preferences.NightMode, 0);
    EXPECT_EQ(plat::GetSysColor(plat::syscolor::kButtonFace), c.buttonFace);
    EXPECT_EQ(plat::GetSysColor(plat::syscolor::kActiveCaption), c.activeCaption);
    EXPECT_EQ(Title(), "Orvinelle Menu");
    EXPECT_EQ(harness_->failure(), "");
  }
}

}  // namespace
