// The built program on scripted roads with the mouse wheel and Escape, as a
// desktop user leaves and zooms: the wheel on the sky chart takes the zoom
// popup's step (away from the user the next narrower field, toward the user
// the next wider one), and Escape leaves a form as its OK or back button
// (Ctrl+Q) does, except on the main menu, where it does nothing; with a popup
// open, Escape closes the popup only. Each road's screen is compared with the
// one the form's own step leaves, at the same moments of the program's clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/script_run.h"

namespace wheel_and_escape_roads_test {

namespace fs = std::filesystem;

using WheelAndEscape = ScriptRoadsTest;

// The main menu's sky chart button; the chart's zoom icon (its popup opens
// with the field in use marked); a point of the chart's sky.
const std::vector<std::string> kToChart = {"wait 500", "tap 16 77", "wait 2000"};
constexpr char kZoomIcon[] = "tap 55 12";
constexpr char kSky[] = "120 170";

struct Road {
  const char* name;
  std::vector<std::string> steps;  // after kToChart, before "shot end"
};

// Each road's last screen, by name; the runs' status and errors checked.
std::string EndScreen(const fs::path& root, const Road& road) {
  std::vector<std::string> lines = kToChart;
  lines.insert(lines.end(), road.steps.begin(), road.steps.end());
  lines.push_back("shot end");
  const fs::path home = root / road.name;
  const ScriptRun run = RunProgramScript(home, lines);
  EXPECT_EQ(run.status, 0) << road.name << ": " << run.errors;
  EXPECT_EQ(run.errors, "") << road.name;
  const std::string screen = BytesOf(home / "end.png");
  EXPECT_FALSE(screen.empty()) << road.name << ": no screen at the end";
  return screen;
}

TEST_F(WheelAndEscape, TheWheelOnTheChartTakesTheZoomPopupsStep) {
  if (!HaveBuiltCatalogues()) GTEST_SKIP() << "no catalogue files built";
  const std::string away = std::string("wheel ") + kSky + " 1", toward = std::string("wheel ") + kSky + " -1";
  const std::vector<std::string> nextRow = {kZoomIcon, "wait 300", "key down", "key return"};
  // The same waits on every road: the chart's clock shows the same moment.
  auto road = [](const char* name, std::vector<std::vector<std::string>> steps) {
    Road r{name, {"wait 900"}};
    for (const auto& s : steps) r.steps.insert(r.steps.end(), s.begin(), s.end());
    r.steps.push_back("wait 900");
    return r;
  };
  // The chart opens on the widest field, 180 degrees.
  const std::string start = EndScreen(root_, road("chart", {{"wait 300", "wait 300"}}));
  const std::string narrower = EndScreen(root_, road("popup_narrower", {nextRow, {"wait 300"}}));
  const std::string twoNarrower = EndScreen(root_, road("popup_two_narrower", {nextRow, nextRow}));
  ASSERT_FALSE(narrower == start) << "the popup's next row changed nothing";
  ASSERT_FALSE(twoNarrower == narrower) << "the popup's row after the next changed nothing";
  const struct {
    Road road;
    const std::string& shows;
  } cases[] = {
      {road("wheel_away", {{"wait 300", away, "wait 300"}}), narrower},
      {road("wheel_away_twice", {{"wait 300", away, away, "wait 300"}}), twoNarrower},
      {road("wheel_away_twice_toward_once", {{"wait 300", away, away, toward, "wait 300"}}), narrower},
      {road("wheel_away_toward", {{"wait 300", away, toward, "wait 300"}}), start},
      // Past the widest field a turn toward the user changes nothing.
      {road("wheel_toward_at_the_widest", {{"wait 300", toward, "wait 300"}}), start},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(EndScreen(root_, c.road) == c.shows) << c.road.name << ": not the popup's field";
}

TEST_F(WheelAndEscape, EscapeLeavesAFormAsItsBackButtonDoes) {
  if (!HaveBuiltCatalogues()) GTEST_SKIP() << "no catalogue files built";
  // From the chart back to the main menu: Escape as Ctrl+Q.
  const std::string chart = EndScreen(root_, {"chart", {"wait 900", "wait 900"}});
  const std::string backByCtrlQ = EndScreen(root_, {"ctrl_q", {"wait 900", "key q ctrl", "wait 900"}});
  ASSERT_FALSE(backByCtrlQ == chart) << "Ctrl+Q left the chart in front";
  EXPECT_TRUE(EndScreen(root_, {"escape", {"wait 900", "key escape", "wait 900"}}) == backByCtrlQ)
      << "Escape did not go back as Ctrl+Q does";
  // On the main menu Escape quits nothing: the steps after it still run,
  // as on the road without it.
  const std::vector<std::string> again = {"wait 500", "tap 16 77", "wait 2000", "key q ctrl"};
  Road menu{"menu", {"wait 900", "key escape", "wait 900"}}, escapeOnMenu{"escape_on_the_menu", menu.steps};
  menu.steps.insert(menu.steps.end(), again.begin(), again.end());
  escapeOnMenu.steps.push_back("key escape");
  escapeOnMenu.steps.insert(escapeOnMenu.steps.end(), again.begin(), again.end());
  EXPECT_TRUE(EndScreen(root_, escapeOnMenu) == EndScreen(root_, menu)) << "Escape did something on the main menu";
  // A popup open on the chart: Escape closes the popup, the chart stays.
  EXPECT_TRUE(EndScreen(root_, {"escape_in_a_popup", {kZoomIcon, "wait 900", "key escape", "wait 900"}}) == chart)
      << "Escape in the zoom popup did more than close it";
}

}  // namespace wheel_and_escape_roads_test
