// Roads through the built program, run headless at 240 x 320 and 480 x 640,
// where a form leaves for another and comes back, or shows a picture over
// itself and takes it away: the screen it comes back to is the one it left.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/image.h"
#include "tests/support/script_run.h"

namespace shown_state_roads_test {

namespace fs = std::filesystem;

using ShownStateRoads = ScriptRoadsTest;

// The main menu's "M": the Messier list, on the chart in Whole Sky.
const std::vector<std::string> kMessierChart{"wait 500", "tap 177 258", "wait 2500"};

// Runs `road` (with "shot before", "shot between" and "shot after" in it)
// at both sizes: the screen between must differ (the road went somewhere),
// the two others must be the same. Differing ones are kept in the build
// folder under `name`.
void BeforeIsAfter(const fs::path& root, const std::string& name, const std::vector<std::string>& road) {
  for (int scale : {1, 2}) {
    const std::string label = name + "_x" + std::to_string(scale);
    SCOPED_TRACE(label);
    const fs::path home = root / label;
    const ScriptRun run = RunProgramScript(home, road, scale, "2026-12-17T21:00:00");
    EXPECT_EQ(run.status, 0) << run.errors;
    const std::string before = BytesOf(home / "before.png");
    ASSERT_FALSE(before.empty());
    EXPECT_NE(BytesOf(home / "between.png"), before) << "the road did not leave the screen";
    if (BytesOf(home / "after.png") != before) {
      ADD_FAILURE() << "the screen is not the one left";
      for (const char* shot : {"before", "after"})
        fs::copy_file(home / (std::string(shot) + ".png"), fs::path(ORV_BUILD_DIR) / (label + "_" + shot + ".png"),
                      fs::copy_options::overwrite_existing);
    }
  }
}

// An object picked in the chart's list shows its altitude and azimuth in the
// corner; the chart's "?" and ObjectInfo's back arrow bring the chart back
// as it was, corner and all.
TEST_F(ShownStateRoads, TheChartBackFromObjectInfoShowsThePickedObjectAsBefore) {
  if (!HaveBuiltCatalogues()) GTEST_SKIP() << "no catalogue files built";
  std::vector<std::string> road = kMessierChart;
  // The list popup (top right), its third row (M3), then "?" and back.
  road.insert(road.end(), {"tap 175 10", "wait 800", "tap 170 60", "wait 1500", "shot before", "tap 188 290",
                           "wait 2000", "shot between", "tap 10 307", "wait 2000", "shot after"});
  BeforeIsAfter(root_, "object_info_and_back", road);
}

// The same in the Sky Map, on the chart's own list (the bodies): the corner
// gives the object picked, not the one picked before it, and gives it again
// back from ObjectInfo (the sky itself is drawn anew for the time then).
TEST_F(ShownStateRoads, TheSkyMapsCornerGivesThePickedObjectBeforeAndAfterObjectInfo) {
  if (!HaveBuiltCatalogues()) GTEST_SKIP() << "no catalogue files built";
  // The main menu's chart button, the gear's "Sky Map", the list popup's
  // third row (Uranus, after the Sun), "?" and back.
  const std::vector<std::string> road{"wait 500",   "tap 15 110",  "wait 2500",    "tap 32 11",  "wait 800",
                                      "tap 60 108", "wait 1500",   "tap 175 10",   "wait 800",   "tap 170 60",
                                      "wait 1500",  "shot before", "tap 188 290",  "wait 2000",  "shot between",
                                      "tap 10 307", "wait 2000",   "shot after"};
  for (int scale : {1, 2}) {
    const std::string label = "sky_map_x" + std::to_string(scale);
    SCOPED_TRACE(label);
    const fs::path home = root_ / label;
    const ScriptRun run = RunProgramScript(home, road, scale, "2026-12-17T21:00:00");
    EXPECT_EQ(run.status, 0) << run.errors;
    const plat::ImageResult before = plat::LoadImageFile((home / "before.png").string());
    const plat::ImageResult after = plat::LoadImageFile((home / "after.png").string());
    ASSERT_TRUE(before.ok() && after.ok()) << before.error << after.error;
    // The corner: the altitude and azimuth over the compass, 70 x 45 above
    // the bottom lines.
    bool same = true;
    for (int y = 250 * scale; same && y < 295 * scale; ++y)
      for (int x = 0; same && x < 70 * scale; ++x) same = before.surface.get(x, y) == after.surface.get(x, y);
    if (!same) {
      ADD_FAILURE() << "the corner is not the one left";
      for (const char* shot : {"before", "after"})
        fs::copy_file(home / (std::string(shot) + ".png"), fs::path(ORV_BUILD_DIR) / (label + "_" + shot + ".png"),
                      fs::copy_options::overwrite_existing);
    }
  }
}

// In Whole Sky a tap on the list object's thumbnail (top left) shows its
// picture; the tap that closes it puts the chart back where it was.
TEST_F(ShownStateRoads, TheListObjectsPictureClosedLeavesTheChartWhereItWas) {
  if (!HaveBuiltCatalogues()) GTEST_SKIP() << "no catalogue files built";
  std::vector<std::string> road = kMessierChart;
  road.insert(road.end(),
              {"shot before", "tap 20 40", "wait 1500", "shot between", "tap 120 200", "wait 1500", "shot after"});
  BeforeIsAfter(root_, "list_picture_closed", road);
}

}  // namespace shown_state_roads_test
