// What the user keeps, through the built program run headless on prepared
// user folders: tonight's list with a class filter that shows none of its
// rows stays the list on every road that leaves the NightTripper. The files
// each run leaves are read entry by entry.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "catalog/object_tables.h"
#include "catalog/selection_list.h"
#include "resources/ids.h"
#include "tests/support/script_run.h"

namespace list_keeps_roads_test {

namespace fs = std::filesystem;

using ListKeepsRoads = ScriptRoadsTest;

// A list file's entries; none when it cannot be read whole. The header
// (68 bytes) holds the count at byte 64.
std::vector<SelectionEntry> ListFileEntries(const fs::path& path) {
  const std::string bytes = BytesOf(path);
  if (bytes.size() < 68) return {};
  int32_t count = 0;
  std::memcpy(&count, bytes.data() + 64, sizeof count);
  if (count < 0 || bytes.size() != 68 + size_t(count) * sizeof(SelectionEntry)) return {};
  std::vector<SelectionEntry> entries(static_cast<size_t>(count));
  if (count > 0) std::memcpy(entries.data(), bytes.data() + 68, size_t(count) * sizeof(SelectionEntry));
  return entries;
}

// An entry as the user knows it: name, catalogue, number, type, list code,
// record index and place (the chart's screen bytes left out).
std::string Identity(const SelectionEntry& e) {
  char text[128];
  std::snprintf(text, sizeof text, "%.14s %d %d %d %u %d %.6f %.6f", e.Name(), e.CatalogCode(), e.ObjectNumber(),
                e.TypeIndex(), static_cast<unsigned>(e.ListCodeValue()), e.RecordIndex(), e.Ra(), e.Dec());
  return text;
}

std::vector<std::string> Identities(const std::vector<SelectionEntry>& entries) {
  std::vector<std::string> out;
  for (const SelectionEntry& e : entries) out.push_back(Identity(e));
  return out;
}

// The main menu's "M" (the visible Messier objects, the first 25 of them, on
// the chart), back to the main menu.
const std::vector<std::string> kMessierList{"wait 500", "tap 177 258", "wait 2500", "key q ctrl", "wait 1000"};
// Then the main menu's tonight's list, its class filter "Galaxy": the list
// holds no galaxy, so no row is shown.
const std::vector<std::string> kNoRowShown{"tap 137 258", "wait 1500", "tap 30 32", "wait 800", "tap 30 112",
                                           "wait 800"};
const std::vector<std::string> kBackToMainMenu{"tap 14 308", "wait 700"};

std::vector<std::string> Road(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> road;
  for (const std::vector<std::string>& part : parts) road.insert(road.end(), part.begin(), part.end());
  return road;
}

// Every road on from a filter that shows no row leaves tonight's list as it
// was: the kept list after the exit (and a list saved from the list manager)
// holds the Messier objects of the button, entry for entry.
TEST_F(ListKeepsRoads, AFilterThatShowsNoRowKeepsTonightsList) {
  if (!HaveBuiltCatalogues()) GTEST_SKIP() << "no catalogue files built";
  struct Case {
    const char* name;
    std::vector<std::string> road;
    const char* list;  // the list file to read
    bool starsAfter;   // the road adds bright stars after the list's entries
  };
  const Case cases[] = {
      {"main menu's chart button", Road({kNoRowShown, kBackToMainMenu, {"tap 17 110", "wait 2500"}}),
       "last_list.lst", false},
      {"Tools -> CompassChart",
       Road({kNoRowShown, kBackToMainMenu, {"tap 40 10", "wait 300", "tap 40 218", "wait 1500"}}), "last_list.lst",
       false},
      // The object information opens on the list's first object (M1), which
      // its Chart button hands to the chart.
      {"ObjectInfo's Chart button",
       Road({kNoRowShown, kBackToMainMenu, {"tap 40 10", "wait 300", "tap 40 157", "wait 1500", "tap 62 308",
                                            "wait 2000"}}),
       "last_list.lst", false},
      // The list manager's name typed, Save.
      {"list manager's Save",
       Road({kNoRowShown, {"tap 150 308", "wait 1000", "tap 100 55", "wait 500", "type night", "key return",
                           "wait 500", "tap 74 308", "wait 800"}}),
       "night.lst", false},
      // The alignment forms' star picks: the N-Star form's Add hands the
      // list's first entry to the chart; the 2-Star form's Star 1 adds the
      // bright stars between 20 and 60 degrees high to it.
      {"N-Star Add",
       Road({kNoRowShown, kBackToMainMenu, {"tap 40 10", "wait 300", "tap 40 107", "wait 1500", "tap 23 32",
                                            "wait 2500"}}),
       "last_list.lst", false},
      {"2-Star Star 1",
       Road({kNoRowShown, kBackToMainMenu, {"tap 40 10", "wait 300", "tap 40 86", "wait 1500", "tap 26 56",
                                            "wait 2500"}}),
       "last_list.lst", true},
  };
  for (int scale : {1, 2}) {
    SCOPED_TRACE("scale " + std::to_string(scale));
    const fs::path plainHome = root_ / ("plain_x" + std::to_string(scale));
    const ScriptRun plain = RunProgramScript(plainHome, kMessierList, scale);
    EXPECT_EQ(plain.status, 0) << plain.errors;
    const std::vector<SelectionEntry> kept = ListFileEntries(plainHome / "userlists" / "last_list.lst");
    ASSERT_EQ(kept.size(), 25u);
    for (const SelectionEntry& e : kept) ASSERT_NE(ObjectTypeClass(e.TypeIndex()), 6) << e.Name() << " is a galaxy";
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      const fs::path home = root_ / ("road_x" + std::to_string(scale));
      const ScriptRun run = RunProgramScript(home, Road({kMessierList, c.road}), scale);
      EXPECT_EQ(run.status, 0) << run.errors;
      std::vector<SelectionEntry> left = ListFileEntries(home / "userlists" / c.list);
      if (c.starsAfter && left.size() > kept.size()) {
        for (size_t i = kept.size(); i < left.size(); ++i)
          EXPECT_EQ(left[i].CatalogCode(), kCatBrightStars) << left[i].Name();
        left.resize(kept.size());
      }
      EXPECT_EQ(Identities(left), Identities(kept));
      if (std::strcmp(c.list, "last_list.lst") != 0) {
        EXPECT_EQ(Identities(ListFileEntries(home / "userlists" / "last_list.lst")), Identities(kept));
      }
    }
  }
}

}  // namespace list_keeps_roads_test
