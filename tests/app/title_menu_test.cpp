#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/font.h"
#include "platform/dialog.h"
#include "platform/menu.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "resources/ids.h"
#include "resources/menus.h"
#include "app/app.h"
#include "shell/color_scheme.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "tests/app/app_fixture.h"

namespace {

// The middle of item `item` of a popup that opens under the 26-pixel bar:
// rows are a text line plus 6 pixels inside a 1-pixel frame (no separators above).
int ItemY(int item) {
  const int row = plat::DefaultFont()->metrics().height + 6;
  return 26 + 1 + item * row + row / 2;
}

bool MenuBarShown() {
  for (plat::WindowId w : plat::GetTopLevelWindows())
    if (plat::IsMenuBar(w)) return true;
  return false;
}

TEST_F(AppTest, TitleMenuOpensTheLastPopupAndSendsTheChoice) {
  Start();
  EXPECT_EQ(MenuBarId(), 102);
  auto& in = harness_->input();
  in.Tap(10, 10);        // the title tab: "Tools" opens
  in.Tap(60, 10);        // another title: "Assistants" opens at once
  in.Tap(60, ItemY(0));  // "Finder"
  ASSERT_TRUE(RunUntilForm(2350));
  EXPECT_FALSE(MenuBarShown());
  EXPECT_EQ(MenuAnimationType(), 0);
  EXPECT_EQ(LastTopMenu, 0) << "a new form starts on the first popup";

  in.Tap(10, 10);
  in.Tap(110, 10);        // "Settings"
  // "About...", below five rows and two separators: a message, the form stays.
  in.Tap(110, ItemY(5) + 2 * 7);
  Settle();
  EXPECT_TRUE(Said("Orvinelle 2.4.5\n"));
  EXPECT_EQ(LastTopMenu, 2);
  EXPECT_EQ(GetCurrentFormId(), 2350u);

  // The same form's title now opens "Settings"; a tap below everything closes it.
  int shownPopup = -1;
  in.Tap(10, 10);
  in.Tap(230, 300);
  Settle([&] {
    if (shownPopup >= 0 || !MenuBarShown()) return;
    shownPopup = LastTopMenu;
    harness_->SaveScreenshot(ORV_BUILD_DIR "/app_title_menu.png");
  });
  EXPECT_EQ(shownPopup, 2);
  EXPECT_FALSE(MenuBarShown());
  EXPECT_EQ(GetCurrentFormId(), 2350u);
  EXPECT_EQ(harness_->failure(), "");
}

TEST_F(AppTest, LandscapeMenuHasADevicesPopup) {
  Start({320, 240, 96});
  EXPECT_EQ(MenuBarId(), 103);
  auto& in = harness_->input();
  in.Tap(10, 10);
  in.Tap(150, 10);        // the fourth zone: "Settings"
  in.Tap(150, ItemY(0));  // "Preferences"
  ASSERT_TRUE(RunUntilForm(1400));
  EXPECT_EQ(GetCurrentFormId(), 1400u);
}

// Every title shows whole in its zone, plain and highlighted, on both menus
// at 96 and 192 dpi: the zone's first and last columns hold no ink of it.
TEST_F(AppTest, MenuBarTitlesAreNotClipped) {
  struct Case {
    plat::HarnessOptions screen;
    int titles;
  };
  for (const Case& c : {Case{{240, 320, 96}, 3}, Case{{480, 640, 192}, 3}, Case{{320, 240, 96}, 4},
                        Case{{640, 480, 192}, 4}}) {
    const std::string name = std::to_string(c.screen.width) + "x" + std::to_string(c.screen.height);
    SCOPED_TRACE(name);
    Start(c.screen);
    if (HasFatalFailure()) return;
    const plat::WindowId bar = CreateMenuBar(OpenFormWindow);
    ASSERT_NE(bar, 0u);
    ASSERT_EQ(plat::MenuBarCount(bar), c.titles);
    plat::ShowWindow(bar, true);
    for (int hot = -1; hot < c.titles; ++hot) {
      plat::MenuBarSetHot(bar, hot);
      plat::UpdateWindow(bar);
      if (hot == c.titles - 1) harness_->SaveScreenshot(ORV_BUILD_DIR "/app_title_bar_" + name + ".png");
      int left = 0;
      for (int i = 0; i < c.titles; ++i) {
        const plat::Rect z = plat::MenuBarZone(bar, i);
        EXPECT_EQ(z.left, left) << "zone " << i;
        left = z.right;
        // Ink: any pixel unlike the zone's background, which its second column shows.
        auto inkIn = [&](int x) {
          const plat::Pixel back = plat::Screen().get(z.left + 1, z.top + 2);
          int n = 0;
          for (int y = z.top + 2; y < z.bottom - 1; ++y) n += plat::Screen().get(x, y) != back;
          return n;
        };
        int inside = 0;
        for (int x = z.left + 1; x < z.right - 1; ++x) inside += inkIn(x);
        EXPECT_GT(inside, 0) << "zone " << i << " hot " << hot;
        EXPECT_EQ(inkIn(z.left), 0) << "zone " << i << " hot " << hot;
        EXPECT_EQ(inkIn(z.right - 1), 0) << "zone " << i << " hot " << hot;
      }
      EXPECT_LE(left, c.screen.width);
    }
    plat::DestroyWindow(bar);
    EXPECT_EQ(Quit(), 0);
  }
}

TEST_F(AppTest, NightModeMenuBarIsDarkRed) {
  Start();
  Preferences.NightMode = 2;
  const plat::WindowId bar = CreateMenuBar(OpenFormWindow);
  ASSERT_NE(bar, 0u);
  plat::ShowWindow(bar, true);
  plat::UpdateWindow(bar);
  EXPECT_EQ(plat::Screen().get(235, 3), plat::ToPixel(plat::Rgb(120, 0, 0)));
  plat::DestroyWindow(bar);
}

// At every night level the titles that are not open stand out from the dark
// red bar: some pixel of "Assistants" differs from it by at least 60 in red.
TEST_F(AppTest, NightModeMenuBarTitlesAreReadable) {
  Start();
  for (int level = 1; level <= 3; ++level) {
    Preferences.NightMode = level;
    ApplyNightColors(level);
    const plat::WindowId bar = CreateMenuBar(OpenFormWindow);
    ASSERT_NE(bar, 0u);
    plat::MenuBarSetHot(bar, 0);
    plat::ShowWindow(bar, true);
    plat::UpdateWindow(bar);
    const plat::Rect zone = plat::MenuBarZone(bar, 1);
    const int back = plat::RedOf(plat::ToColor(plat::ToPixel(plat::Rgb(120, 0, 0))));
    int contrast = 0;
    for (int y = zone.top + 1; y < zone.bottom; ++y)
      for (int x = zone.left; x < zone.right; ++x)
        contrast = std::max(contrast, std::abs(plat::RedOf(plat::ToColor(plat::Screen().get(x, y))) - back));
    EXPECT_GE(contrast, 60) << "level " << level;
    plat::DestroyWindow(bar);
  }
  Preferences.NightMode = 0;
  ApplyNightColors(0);
}

}  // namespace

// The checklist row had nothing behind it ("Not Done"): neither menu offers
// it, and every other row carries a command.
TEST(TitleMenuRows, NoRowLeadsNowhere) {
  for (int id : {kMenuPortrait, kMenuLandscape}) {
    for (const plat::MenuItem& top : MenuResource(id)) {
      for (const plat::MenuItem& row : top.popup) {
        if (row.separator()) continue;
        EXPECT_NE(row.text, "Checklist") << id;
        EXPECT_NE(row.command, kCmdChecklist) << id;
        EXPECT_NE(row.command, 0) << id << " " << row.text;
      }
    }
  }
}
