// The built program on a user's road to the Moon's Rise&Set table at
// Longyearbyen in March 2027 (title menu -> Assistants -> Moon, the view
// popup's Rise&Set), where a circumpolar spell begins on the 10th: the table
// is kept beside the build for a look at both sizes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/script_run.h"

namespace moon_table_road_test {

namespace fs = std::filesystem;

using MoonTableRoad = ScriptRoadsTest;

TEST_F(MoonTableRoad, RiseAndSetAtLongyearbyenAroundASpell) {
  if (!HaveBuiltCatalogues()) GTEST_SKIP() << "no catalogue files built";
  ScriptOptions options;
  options.keepHome = true;
  for (int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    const fs::path home = root_ / ("home" + std::to_string(scale));
    ASSERT_FALSE(PrepareHomeAt(home, "Longyearb", 78.0 + 13.0 / 60, 15.0 + 38.0 / 60, 60, options).empty());
    std::vector<std::string> road = RoadToSite2();
    road.insert(road.end(), {"tap 40 10", "wait 300", "tap 60 10", "wait 300", "tap 60 170", "wait 1500",
                             "shot calendar", "tap 155 11", "wait 300", "tap 150 58", "wait 1500", "shot rise_set"});
    const ScriptRun run = RunProgramScript(home, road, scale, "2027-03-10T12:00:00", options);
    EXPECT_EQ(run.status, 0) << run.errors;
    const std::string calendar = BytesOf(home / "calendar.png"), table = BytesOf(home / "rise_set.png");
    ASSERT_FALSE(table.empty());
    EXPECT_TRUE(calendar != table) << "the Rise&Set view did not open";
    fs::create_directories(fs::path(ORV_BUILD_DIR) / "moon");
    const std::string name = "road_moon_rise_set_longyearbyen_" + std::to_string(240 * scale) + ".png";
    fs::copy_file(home / "rise_set.png", fs::path(ORV_BUILD_DIR) / "moon" / name, fs::copy_options::overwrite_existing);
  }
}

// The same road at Alert from 2027-06-10: the table holds the 11th, when the
// Moon sets at 00:12 and again at 21:56, and the 25th, when it rises at 00:34
// and again at 22:22 (tests/reference/moon_two_crossings.csv); each cell
// marks its first time with a small "+". Kept beside the build for a look at
// both sizes.
TEST_F(MoonTableRoad, RiseAndSetAtAlertWhereTheMoonSetsTwice) {
  if (!HaveBuiltCatalogues()) GTEST_SKIP() << "no catalogue files built";
  ScriptOptions options;
  options.keepHome = true;
  for (int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    const fs::path home = root_ / ("alert" + std::to_string(scale));
    ASSERT_FALSE(PrepareHomeAt(home, "Alert", 82.5018, -62.3481, -300, options).empty());
    std::vector<std::string> road = RoadToSite2();
    road.insert(road.end(), {"tap 40 10", "wait 300", "tap 60 10", "wait 300", "tap 60 170", "wait 1500",
                             "shot calendar", "tap 155 11", "wait 300", "tap 150 58", "wait 1500", "shot rise_set"});
    const ScriptRun run = RunProgramScript(home, road, scale, "2027-06-10T12:00:00", options);
    EXPECT_EQ(run.status, 0) << run.errors;
    const std::string calendar = BytesOf(home / "calendar.png"), table = BytesOf(home / "rise_set.png");
    ASSERT_FALSE(table.empty());
    EXPECT_TRUE(calendar != table) << "the Rise&Set view did not open";
    fs::create_directories(fs::path(ORV_BUILD_DIR) / "moon");
    const std::string name = "road_moon_rise_set_alert_" + std::to_string(240 * scale) + ".png";
    fs::copy_file(home / "rise_set.png", fs::path(ORV_BUILD_DIR) / "moon" / name, fs::copy_options::overwrite_existing);
  }
}

}  // namespace moon_table_road_test
