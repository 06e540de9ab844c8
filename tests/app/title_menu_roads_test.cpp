// The built program with the title menu opened over a form that draws on its
// own timer, and closed with Escape: once it is gone, nothing of the menu
// stays on the form, whose screen is the same as on the same road without
// the menu, at both sizes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/script_run.h"

namespace title_menu_roads_test {

namespace fs = std::filesystem;

using TitleMenuRoads = ScriptRoadsTest;

// The title (40, 10) opens the menu on its last popup, Tools at first (the
// chart's own menu there); the Assistants title is at (60, 10). The menu
// stays up long enough for each form's timer to draw meanwhile (the scope's
// position, the chart's time, the passes, the terminator).
TEST_F(TitleMenuRoads, AMenuClosedWithEscapeLeavesNothingOnTheForm) {
  if (!HaveBuiltCatalogues()) GTEST_SKIP() << "no catalogue files built";
  struct Case {
    const char* form;  // also the picture's name when the test fails
    std::vector<std::string> road;
  };
  const Case cases[] = {
      {"scope_control", {"tap 40 10", "tap 10 10", "tap 60 247", "wait 2000"}},
      {"sky_chart", {"tap 177 258", "wait 2000"}},
      {"satellites", {"tap 40 10", "tap 60 10", "tap 60 212", "wait 2000"}},
      {"day_and_night", {"tap 40 10", "tap 60 10", "tap 60 261", "wait 2000"}},
  };
  for (const Case& c : cases) {
    for (int scale : {1, 2}) {
      const std::string name = std::string(c.form) + "_x" + std::to_string(scale);
      SCOPED_TRACE(name);
      std::vector<std::string> plain = c.road, menu = c.road;
      plain.insert(plain.end(), {"shot before", "wait 2500", "wait 1500", "shot after"});
      menu.insert(menu.end(), {"shot before", "tap 40 10", "wait 2500", "shot open", "key escape", "wait 1500",
                               "shot after"});
      const ScriptRun a = RunProgramScript(root_ / "plain", plain, scale);
      const ScriptRun b = RunProgramScript(root_ / "menu", menu, scale);
      EXPECT_EQ(a.status, 0) << a.errors;
      EXPECT_EQ(b.status, 0) << b.errors;
      const std::string before = BytesOf(root_ / "menu" / "before.png");
      ASSERT_FALSE(before.empty());
      EXPECT_TRUE(BytesOf(root_ / "plain" / "before.png") == before) << "the road itself differs";
      EXPECT_FALSE(BytesOf(root_ / "menu" / "open.png") == before) << "the menu never showed";
      const std::string after = BytesOf(root_ / "plain" / "after.png");
      ASSERT_FALSE(after.empty());
      if (BytesOf(root_ / "menu" / "after.png") != after) {
        ADD_FAILURE() << "the menu left pieces on the form";
        fs::copy_file(root_ / "menu" / "after.png", fs::path(ORV_BUILD_DIR) / ("title_menu_left_" + name + ".png"),
                      fs::copy_options::overwrite_existing);
      }
    }
  }
}

// Ctrl+Q in an open title menu takes Escape's step: the menu closes alone and
// the form stays as Escape leaves it, at both sizes. Mended: Ctrl+Q did
// nothing there.
TEST_F(TitleMenuRoads, CtrlQClosesAnOpenMenuAsEscapeDoes) {
  if (!HaveBuiltCatalogues()) GTEST_SKIP() << "no catalogue files built";
  const std::vector<std::string> road = {"tap 40 10", "tap 60 10", "tap 60 261", "wait 2000", "tap 40 10",
                                         "wait 500"};
  for (int scale : {1, 2}) {
    SCOPED_TRACE("x" + std::to_string(scale));
    std::vector<std::string> escape = road, ctrlQ = road;
    escape.insert(escape.end(), {"key escape", "wait 1500", "shot after"});
    ctrlQ.insert(ctrlQ.end(), {"key q ctrl", "wait 1500", "shot after"});
    const ScriptRun a = RunProgramScript(root_ / "escape", escape, scale);
    const ScriptRun b = RunProgramScript(root_ / "ctrlq", ctrlQ, scale);
    EXPECT_EQ(a.status, 0) << a.errors;
    EXPECT_EQ(b.status, 0) << b.errors;
    const std::string after = BytesOf(root_ / "escape" / "after.png");
    ASSERT_FALSE(after.empty());
    EXPECT_TRUE(BytesOf(root_ / "ctrlq" / "after.png") == after) << "Ctrl+Q and Escape left different screens";
  }
}

}  // namespace title_menu_roads_test
