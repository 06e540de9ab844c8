// Tonight's list (the NightTripper) through the built program, headless at
// 240 x 320 and 480 x 640, on the Messier list the main menu's "M" builds:
// each road's last screen is compared with the screen of a road that gets
// to the same state plainly.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/script_run.h"

namespace night_tripper_roads_test {

namespace fs = std::filesystem;

using NightTripperRoads = ScriptRoadsTest;

// The main menu's "M" (the Messier list, on the chart), back to the main
// menu, then Tools -> NightTripper: M1 marked, its panel "Easy".
const std::vector<std::string> kTripper{"wait 500", "tap 177 258", "wait 2500", "key q ctrl", "wait 1000",
                                        "tap 40 10", "wait 300",    "tap 40 178", "wait 1500"};
// The class filter's popup and its rows.
const std::string kFilter = "tap 30 32";
const std::string kPlanet = "tap 30 144";
// The sort buttons, the slide show, the panel's picture button; a tap on a
// picture closes it.
const std::string kByName = "tap 20 286", kByMagnitude = "tap 60 286";
const std::string kSlideShow = "tap 202 308", kPicture = "tap 186 54", kClosePicture = "tap 120 160";
// The list's rows, 16 design pixels each from y 42.
std::string TapRow(int row) { return "tap 40 " + std::to_string(50 + 16 * row); }

std::vector<std::string> Road(std::vector<std::string> steps) {
  std::vector<std::string> road = kTripper;
  for (std::string& s : steps) {
    road.push_back(std::move(s));
    road.push_back("wait 800");
  }
  return road;
}

// Runs both roads at both sizes, each ending with "shot end"; their last
// screens must be the same. Differing ones are kept in the build folder.
void SameEnd(const fs::path& root, const std::string& name, const std::vector<std::string>& road,
             const std::vector<std::string>& plain) {
  for (int scale : {1, 2}) {
    const std::string label = name + "_x" + std::to_string(scale);
    SCOPED_TRACE(label);
    std::string ends[2];
    for (int i = 0; i < 2; ++i) {
      const fs::path home = root / (label + (i ? "_plain" : "_road"));
      std::vector<std::string> lines = i ? plain : road;
      lines.push_back("shot end");
      const ScriptRun run = RunProgramScript(home, lines, scale, "2026-12-17T21:00:00");
      EXPECT_EQ(run.status, 0) << run.errors;
      ends[i] = BytesOf(home / "end.png");
      ASSERT_FALSE(ends[i].empty());
    }
    if (ends[0] != ends[1]) {
      ADD_FAILURE() << "the screen is not the one the plain road shows";
      for (const char* which : {"road", "plain"})
        fs::copy_file(root / (label + "_" + which) / "end.png",
                      fs::path(ORV_BUILD_DIR) / ("night_tripper_" + label + "_" + which + ".png"),
                      fs::copy_options::overwrite_existing);
    }
  }
}

// A picture shown over the form from a tapped row (the slide show from that
// row on, or the panel's picture button) and closed: the form is back as it
// was, not its panel drawn again higher up.
TEST_F(NightTripperRoads, AClosedPictureLeavesTheFormAsItWas) {
  if (!HaveBuiltCatalogues()) GTEST_SKIP() << "no catalogue files built";
  for (const std::string& open : {kSlideShow, kPicture}) {
    SCOPED_TRACE(open);
    const std::string name = open == kSlideShow ? "slide_show" : "picture";
    SameEnd(root_, name, Road({TapRow(2), open, "wait 1000", "shot open", kClosePicture}), Road({TapRow(2)}));
    // The viewer did come up between.
    EXPECT_NE(BytesOf(root_ / (name + "_x1_road") / "open.png"), BytesOf(root_ / (name + "_x1_plain") / "end.png"));
  }
}

// A sort moves the marked object to another row: the mark and the panel go
// with it. The clusters of the list (M2 to M25) by name run M2, M3, M4, M5,
// M6, M7, M8 ...; by magnitude M7, M6, M25, M8, M22 ... Every mark here
// stays in the rows first shown, so the list never scrolls. The plain
// roads pick M8 where it stands in the order asked for, then tap the same
// sort button, which leaves that order (and the mark) as it is and is the
// last button tapped as on the road.
TEST_F(NightTripperRoads, TheMarkFollowsItsObjectThroughASort) {
  if (!HaveBuiltCatalogues()) GTEST_SKIP() << "no catalogue files built";
  const std::string kCluster = "tap 30 80";
  // M7 picked, the list by magnitude (M7 first), M8 picked, by name.
  SameEnd(root_, "by_name", Road({kFilter, kCluster, TapRow(5), kByMagnitude, TapRow(3), kByName}),
          Road({kFilter, kCluster, TapRow(6), kByName}));
  // M8 picked by name, then the list by magnitude.
  SameEnd(root_, "by_magnitude", Road({kFilter, kCluster, TapRow(6), kByMagnitude}),
          Road({kFilter, kCluster, TapRow(5), kByMagnitude, TapRow(3), kByMagnitude}));
}

// A list emptied (a filter that shows no row, or every shown row deleted)
// keeps no rating or rise-and-set bar of the object it showed: the form is
// the one opened on that empty list.
TEST_F(NightTripperRoads, AnEmptiedListShowsNoRating) {
  if (!HaveBuiltCatalogues()) GTEST_SKIP() << "no catalogue files built";
  // Back to the main menu and the NightTripper again, the filter kept.
  const std::vector<std::string> reopen{"tap 14 308", "wait 700", "tap 40 10", "wait 300", "tap 40 178", "wait 1200"};
  std::vector<std::string> plain = Road({kFilter, kPlanet});
  plain.insert(plain.end(), reopen.begin(), reopen.end());
  SameEnd(root_, "emptied", Road({kFilter, kPlanet}), plain);
  // The three nebulae of the list (M16, M17, M20) deleted one by one; Del on
  // the empty list reopened does nothing but take the focus, as on the road.
  const std::string kNebula = "tap 30 128", kDel = "tap 105 32";
  plain = Road({kFilter, kNebula, kDel, kDel, kDel});
  plain.insert(plain.end(), reopen.begin(), reopen.end());
  plain.insert(plain.end(), {kDel, "wait 800"});
  SameEnd(root_, "deleted", Road({kFilter, kNebula, kDel, kDel, kDel}), plain);
}

}  // namespace night_tripper_roads_test
