// The monkey's scripts: reproducible from their seed, every step one the
// program reads, and over many seeds every kind of run and of step.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "platform/harness.h"
#include "tools/monkey/monkey_script.h"

namespace {

const std::vector<monkey::Rect>& Places() {
  static const std::vector<monkey::Rect> places = monkey::ControlPlaces();
  return places;
}

TEST(MonkeyScript, TheSameSeedGivesTheSameScript) {
  EXPECT_EQ(monkey::MakeRun(7, 500, Places()).Text(), monkey::MakeRun(7, 500, Places()).Text());
  EXPECT_NE(monkey::MakeRun(7, 500, Places()).Text(), monkey::MakeRun(8, 500, Places()).Text());
}

// Neighbouring seeds are other runs, not the same steps shifted by a draw.
TEST(MonkeyScript, NeighbouringSeedsShareFewSteps) {
  for (uint64_t seed : {1, 2, 7, 1000}) {
    const std::vector<std::string> a = monkey::MakeRun(seed, 300, Places()).lines;
    const std::vector<std::string> b = monkey::MakeRun(seed + 1, 300, Places()).lines;
    std::multiset<std::string> left(a.begin(), a.end());
    size_t shared = 0;
    for (const std::string& line : b) {
      const auto it = left.find(line);
      if (it == left.end()) continue;
      ++shared;
      left.erase(it);
    }
    EXPECT_LT(shared, b.size() / 4) << "seeds " << seed << " and " << seed + 1;
  }
}

TEST(MonkeyScript, ThePlacesAreTheFormsControlsOnTheScreen) {
  ASSERT_GT(Places().size(), 100u);  // every form's controls, not a handful
  for (const monkey::Rect& p : Places()) {
    EXPECT_GE(p.x, 0);
    EXPECT_GE(p.y, 0);
    EXPECT_LE(p.x + p.cx, 240);
    EXPECT_LE(p.y + p.cy, 320);
  }
}

// Every step parses; the header gives the run's options.
TEST(MonkeyScript, EveryStepIsOneTheProgramReads) {
  plat::Harness h;
  std::set<std::string> kinds, runs;
  for (uint64_t seed = 1; seed <= 200; ++seed) {
    const monkey::RunPlan plan = monkey::MakeRun(seed, 300, Places());
    for (const std::string& line : plan.lines) {
      std::string error;
      ASSERT_TRUE(h.input().ParseScriptLine(line, &error)) << "seed " << seed << ": " << error;
      kinds.insert(line.substr(0, line.find(' ')) + (line.rfind("key power", 0) == 0 ? " power" : ""));
    }
    std::istringstream text(plan.Text());
    std::string first;
    std::getline(text, first);
    EXPECT_EQ(first, "# monkey seed " + std::to_string(seed));
    const int year = std::stoi(plan.clock.substr(0, 4));
    EXPECT_GE(year, 1900);
    EXPECT_LE(year, 2100);
    runs.insert(plan.scale == 2 ? "480x640" : "240x320");
    runs.insert(plan.filledHome ? "filled" : "fresh");
    runs.insert(plan.drive == 0 ? "no mount" : plan.mountsim.empty() ? "simulated" : "mountsim");
    if (plan.mountsim.find("--") != std::string::npos) runs.insert("line faults");
  }
  for (const char* kind : {"tap", "drag", "down", "key", "key power", "hold", "type", "wait", "focus", "quit"})
    EXPECT_TRUE(kinds.count(kind)) << kind;
  for (const char* run : {"480x640", "240x320", "filled", "fresh", "no mount", "simulated", "mountsim", "line faults"})
    EXPECT_TRUE(runs.count(run)) << run;
}

// The moves that once left the chart holding another object than the one
// chosen: a tap, a held key and a form button in a row; the horizon mode
// switched between picks in the chart's object list; tonight's list
// filtered, a row picked, back and the chart.
TEST(MonkeyScript, MovesThatMoveTheChartAwayFromItsObject) {
  const auto starts = [](const std::string& line, const char* word) { return line.rfind(word, 0) == 0; };
  int held = 0, switched = 0, handed = 0;
  for (uint64_t seed = 1; seed <= 200; ++seed) {
    const std::vector<std::string> lines = monkey::MakeRun(seed, 300, Places()).lines;
    for (size_t i = 0; i + 4 < lines.size(); ++i) {
      if (lines[i] == "# move: a tap, a held key, a form button") {
        ++held;
        EXPECT_TRUE(starts(lines[i + 1], "tap ") && starts(lines[i + 2], "hold ") && starts(lines[i + 3], "tap "))
            << "seed " << seed << " line " << i;
      } else if (lines[i] == "# move: the list filter switched between picks") {
        ++switched;
        for (size_t k = 1; k <= 4; ++k) EXPECT_TRUE(starts(lines[i + k], "tap ")) << "seed " << seed << " line " << i;
      } else if (lines[i] == "# move: filter, pick, back, chart" && i + 8 < lines.size()) {
        ++handed;
        // Two back arrows, the board's NT, the filter's trigger and row, a
        // sort now and then, a row of the list, then the chart.
        for (size_t k = 1; k <= 7; ++k) EXPECT_TRUE(starts(lines[i + k], "tap ")) << "seed " << seed << " line " << i;
      }
    }
  }
  EXPECT_GT(held, 0);
  EXPECT_GT(switched, 0);
  EXPECT_GT(handed, 0);
}

}  // namespace
