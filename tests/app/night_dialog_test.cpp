// The night-mode dialog driven by scripted taps and keys: a stray Escape at
// the eyepiece closes it and keeps the level in force; "Off" is a button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dialog.h"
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

}  // namespace
