// The built program with the power key (F12) held while keys are pressed and
// the screen is tapped: the catalogue files are closed meanwhile, and none
// of it reaches the form. Once the key is up the form is as it was, on the
// screen and in what the program keeps (the settings file, byte for byte
// against the same road without the hold), and a quit during the hold still
// saves and ends as Quit does.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/script_run.h"

namespace power_key_roads_test {

namespace fs = std::filesystem;

using PowerKeyRoads = ScriptRoadsTest;

// Keys, a held key, a tap, a drag and a typed letter while F12 is down, on
// the sky chart (they panned it and chose a star) and on the object
// information opened from it (Down said "Object database isn't open!"), and
// with a box, the title menu, an entry box or a popup in front of a form,
// each with the keys that would have acted on it (Return closed the box,
// Down Down Return opened the menu's third item, "42" was typed, Down Return
// chose the next site).
TEST_F(PowerKeyRoads, KeysAndTapsWhileThePowerKeyIsDownLeaveTheFormAsItWas) {
  if (!HaveBuiltCatalogues()) GTEST_SKIP() << "no catalogue files built";
  struct Case {
    const char* form;
    std::vector<std::string> road;
    std::vector<std::string> keys;  // besides the ones every case presses
  };
  const std::vector<std::string> location = {"tap 40 10", "wait 300", "tap 120 10", "wait 300", "tap 130 58",
                                             "wait 1000"};
  auto then = [](std::vector<std::string> road, std::initializer_list<std::string> more) {
    road.insert(road.end(), more);
    return road;
  };
  const Case cases[] = {
      {"sky chart", {"tap 177 258", "wait 1000"}, {}},
      {"object information", {"tap 177 258", "wait 1000", "tap 188 289", "wait 1000"}, {}},
      {"information box", {"wait 500", "tap 228 12", "wait 500"}, {"key return"}},
      {"title menu", {"wait 500", "tap 40 10", "wait 500"}, {"key down", "key down", "key return"}},
      {"entry box", then(location, {"tap 130 246", "wait 800"}), {"type 42", "key return"}},
      {"popup", then(location, {"tap 30 155", "wait 500"}), {"key down", "key return"}},
  };
  const std::vector<std::string> held = {"key right",   "key up",  "hold down 60", "key pagedown",
                                         "tap 120 160", "drag 60 100 180 200", "type m"};
  for (const Case& c : cases) {
    for (int scale : {1, 2}) {
      SCOPED_TRACE(std::string(c.form) + " x" + std::to_string(scale));
      std::vector<std::string> plain = c.road, slept = c.road;
      plain.insert(plain.end(), {"shot before", "wait 100"});
      slept.insert(slept.end(), {"shot before", "keydown f12"});
      slept.insert(slept.end(), c.keys.begin(), c.keys.end());
      slept.insert(slept.end(), held.begin(), held.end());
      slept.insert(slept.end(), {"keyup f12", "wait 100", "shot after"});
      const ScriptRun a = RunProgramScript(root_ / "plain", plain, scale);
      const ScriptRun b = RunProgramScript(root_ / "slept", slept, scale);
      EXPECT_EQ(a.status, 0) << a.errors;
      EXPECT_EQ(b.status, 0) << b.errors;
      EXPECT_EQ(b.errors, "");
      const std::string before = BytesOf(root_ / "slept" / "before.png");
      ASSERT_FALSE(before.empty());
      EXPECT_TRUE(BytesOf(root_ / "plain" / "before.png") == before) << "the road itself differs";
      EXPECT_TRUE(BytesOf(root_ / "slept" / "after.png") == before) << "the screen changed during the hold";
      const std::string settings = BytesOf(root_ / "slept" / "orvinelle_settings.dat");
      EXPECT_FALSE(settings.empty());
      EXPECT_TRUE(BytesOf(root_ / "plain" / "orvinelle_settings.dat") == settings) << "the settings kept differ";
    }
  }
}

// F12 pressed while an arrow is held steps on: the chart's pan and Day &
// Night's date take no step after the press, so the screen is the same
// however long the arrow stays down after it (and the hold did step).
TEST_F(PowerKeyRoads, ThePowerKeyPressedDuringAHeldArrowEndsItsSteps) {
  if (!HaveBuiltCatalogues()) GTEST_SKIP() << "no catalogue files built";
  struct Case {
    const char* form;
    std::vector<std::string> road;
  };
  const Case cases[] = {
      {"sky chart", {"tap 177 258", "wait 1000"}},
      {"day and night", {"wait 500", "tap 40 10", "wait 300", "tap 70 10", "wait 300", "tap 65 262", "wait 1500"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    std::string shots[2];
    int i = 0;
    for (const char* hold : {"hold left 300 f12 120", "hold left 900 f12 120"}) {
      std::vector<std::string> road = c.road;
      road.insert(road.end(), {"shot before", hold, "wait 200", "keyup f12", "wait 200", "shot after"});
      const ScriptRun r = RunProgramScript(root_ / "held", road);
      EXPECT_EQ(r.status, 0) << r.errors;
      EXPECT_EQ(r.errors, "");
      shots[i] = BytesOf(root_ / "held" / "after.png");
      ASSERT_FALSE(shots[i].empty());
      EXPECT_FALSE(shots[i] == BytesOf(root_ / "held" / "before.png")) << "the held arrow took no step";
      ++i;
    }
    EXPECT_TRUE(shots[0] == shots[1]) << "steps went on after F12 went down";
  }
}

// A quit that comes while F12 is down (the window closed, the script's end)
// ends the program with status 0 and its settings saved, from the main menu
// and from a form.
TEST_F(PowerKeyRoads, AQuitDuringTheHoldSavesAndEnds) {
  if (!HaveBuiltCatalogues()) GTEST_SKIP() << "no catalogue files built";
  for (const std::vector<std::string>& road :
       {std::vector<std::string>{"wait 500", "keydown f12", "key right"},
        std::vector<std::string>{"tap 177 258", "wait 1000", "keydown f12", "tap 120 160"}}) {
    const ScriptRun r = RunProgramScript(root_ / "quit", road);
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(r.errors, "");
    EXPECT_TRUE(fs::exists(root_ / "quit" / "orvinelle_settings.dat"));
  }
}

}  // namespace power_key_roads_test
