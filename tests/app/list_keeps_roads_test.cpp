// What the user keeps, through the built program run headless on prepared
// user folders: tonight's list with a class filter that shows none of its
// rows stays the list on every road that leaves the NightTripper. The files
// each run leaves are read entry by entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "catalog/default_stars.h"
#include "catalog/object_tables.h"
#include "catalog/record_file.h"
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

// At 240 x 320: the title menu's Settings, "Export List to Memo" and its box
// answered; "Import Memo to List", the first memo, its preview answered,
// Import.
const std::vector<std::string> kExportMemo{"tap 10 10", "wait 200", "tap 110 10", "wait 200", "tap 140 126",
                                           "wait 500", "key return", "wait 300"};
const std::vector<std::string> kImportFirstMemo{"tap 10 10",  "wait 200", "tap 110 10", "wait 200",
                                                "tap 140 106", "wait 300", "tap 30 34",  "wait 200",
                                                "key return",  "wait 200", "tap 210 308", "wait 500"};

// The user catalogue the user-objects button reads (the settings' default
// name), with its own prefix, and an object of a catalogue the program holds
// under the user's own name and sizes.
constexpr char kGardenCatalogue[] =
    "MY;1;Garden A;GALXY;Sb;03:00:00;+60:00:00;9;8;4;0\n"
    "M;31;Andromeda;GALXY;Sb;00:42:44;+41:16:09;3.4;178;63;35\n"
    "MY;2;Garden B;GALXY;Sb;05:00:00;+50:00:00;9;8;4;0\n"
    "MY;3;Garden C;OPNCL; ;07:00:00;+40:00:00;7;10;10;0\n";

std::vector<std::string> MemosIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(folder))
    if (e.path().extension() == ".txt") names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// An entry as its memo line carries it: name, catalogue, number and type.
std::vector<std::string> MemoIdentities(const std::vector<SelectionEntry>& entries) {
  std::vector<std::string> out;
  for (const SelectionEntry& e : entries)
    out.push_back(std::string(e.Name(), strnlen(e.Name(), 14)) + " " + std::to_string(e.CatalogCode()) + " " +
                  std::to_string(e.ObjectNumber()) + " " + std::to_string(e.TypeIndex()));
  return out;
}

// Each list the main menu's board builds, exported to a memo (Settings ->
// Export List to Memo), imported in the next run (Import Memo to List) and
// exported again: the second memo is the first line for line, and tonight's
// list holds the same objects under the same names, catalogues and numbers.
// The planets and the bright stars share a blank catalogue prefix with the
// constellations; the user's objects keep their catalogue's prefix.
TEST_F(ListKeepsRoads, EveryListComesBackFromItsMemoAsItLeft) {
  if (!HaveBuiltCatalogues()) GTEST_SKIP() << "no catalogue files built";
  const struct {
    const char* list;
    const char* button;
  } cases[] = {{"planets", "tap 17 77"},   {"galaxies", "tap 57 77"},   {"comets and asteroids", "tap 177 77"},
               {"bright stars", "tap 216 77"}, {"Messier", "tap 177 258"}, {"Caldwell", "tap 216 258"},
               {"user objects", "tap 97 258"}};
  ScriptOptions keep;
  keep.keepHome = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list);
    const fs::path home = root_ / "memo_road", lists = home / "userlists";
    fs::remove_all(home);
    fs::create_directories(home / "usercatalogs");
    std::ofstream(home / "usercatalogs" / "orvinelle_user_catalog.pdb", std::ios::binary) << kGardenCatalogue;
    ScriptRun run = RunProgramScript(home, Road({{"wait 500", c.button, "wait 2500", "key q ctrl", "wait 1000"},
                                                 kExportMemo}),
                                     1, "2026-12-15T21:30:00", keep);
    EXPECT_EQ(run.status, 0) << run.errors;
    const std::vector<SelectionEntry> made = ListFileEntries(lists / "last_list.lst");
    ASSERT_FALSE(made.empty());
    const std::vector<std::string> first = MemosIn(lists);
    ASSERT_EQ(first.size(), 1u);
    const std::string memo = BytesOf(lists / first[0]);
    EXPECT_EQ(std::count(memo.begin(), memo.end(), '\n'), static_cast<long>(made.size()));

    run = RunProgramScript(home, Road({{"wait 500"}, kImportFirstMemo, kExportMemo}), 1, "2026-12-15T21:30:00", keep);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors.find("Already loaded"), std::string::npos) << run.errors;
    const std::vector<std::string> both = MemosIn(lists);
    ASSERT_EQ(both.size(), 2u);
    const std::string& second = both[0] == first[0] ? both[1] : both[0];
    EXPECT_EQ(BytesOf(lists / second), memo);
    EXPECT_EQ(MemoIdentities(ListFileEntries(lists / "last_list.lst")), MemoIdentities(made));
  }
}

// A user catalogue whose lines of the blank prefix (a planet, a bright star,
// as the planet and star lists export them) stand after ten objects of the
// user's own: the user-objects list names Jupiter and Deneb by their numbers,
// not by the lines' rows (row 10 is no body: the next start would set the
// kept list aside as damaged), its memo gives their lines back with their
// numbers, and the list comes back from that memo as it left.
TEST_F(ListKeepsRoads, AUserCataloguesPlanetAndBrightStarGoByTheirNumbers) {
  if (!HaveBuiltCatalogues()) GTEST_SKIP() << "no catalogue files built";
  std::string catalogue;
  for (int i = 1; i <= 10; ++i)
    catalogue += "MY;" + std::to_string(i) + ";Spot " + std::to_string(i) + ";OPNCL; ;0" + std::to_string(i % 10) +
                 ":00:00;+40:00:00;7;10;10;0\n";
  const std::string jupiter = "      ;5;Jupiter;PLANET; ;09:58:07;+13:19:01;-2.3;0;0;0\n";
  const std::string deneb = "      ;108;Deneb;1STAR;*Grp;20:41:26;+45:16:49;1.3;0;0;0\n";
  catalogue += jupiter + deneb;
  ScriptOptions keep;
  keep.keepHome = true;
  const fs::path home = root_ / "blank_prefix", lists = home / "userlists";
  fs::remove_all(home);
  fs::create_directories(home / "usercatalogs");
  std::ofstream(home / "usercatalogs" / "orvinelle_user_catalog.pdb", std::ios::binary) << catalogue;
  ScriptRun run = RunProgramScript(home, Road({{"wait 500", "tap 97 258", "wait 2500", "key q ctrl", "wait 1000"},
                                               kExportMemo}),
                                   1, "2026-12-15T21:30:00", keep);
  EXPECT_EQ(run.status, 0) << run.errors;
  // Their entries are those of the planet and bright-star lists: the body's
  // or the star's record under its list code.
  int named = 0;
  for (const SelectionEntry& e : ListFileEntries(lists / "last_list.lst")) {
    if (e.CatalogCode() != kCatPlanet && e.CatalogCode() != kCatBrightStars) continue;
    ++named;
    SCOPED_TRACE(e.Name());
    EXPECT_EQ(e.ListCodeValue(), e.CatalogCode() == kCatPlanet ? kListBody : kListStar);
    EXPECT_EQ(e.RecordIndex(), e.ObjectNumber());
  }
  EXPECT_EQ(named, 2);
  const std::vector<std::string> first = MemosIn(lists);
  ASSERT_EQ(first.size(), 1u);
  const std::string memo = BytesOf(lists / first[0]);
  EXPECT_NE(memo.find(";5;Jupiter;PLANET;"), std::string::npos) << memo;
  EXPECT_NE(memo.find(";108;Deneb;1STAR;"), std::string::npos) << memo;

  run = RunProgramScript(home, Road({{"wait 500"}, kImportFirstMemo, kExportMemo}), 1, "2026-12-15T21:30:00", keep);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors.find("damaged"), std::string::npos) << run.errors;
  EXPECT_FALSE(fs::exists(lists / "last_list.lst.bad"));
  const std::vector<std::string> both = MemosIn(lists);
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(BytesOf(lists / (both[0] == first[0] ? both[1] : both[0])), memo);
}

// Lines of the blank prefix and a star's type whose numbers name no bright
// star (below 0, past the catalogue's last, past what a list entry's record
// index holds): each is the line's own object on the user-objects list, as
// a body's line of a number no body has is. The next start reads the kept
// list whole, each entry with its line's name and place, and none names a
// bright star of the catalogue.
TEST_F(ListKeepsRoads, AUserCataloguesStarOfNoBrightStarNumberIsItsLinesObject) {
  if (!HaveBuiltCatalogues()) GTEST_SKIP() << "no catalogue files built";
  const struct {
    const char* name;
    const char* line;
  } cases[] = {
      {"Below", "      ;-3;Below;1STAR; ;01:00:00;+10:00:00;5.1;0;0;0\n"},
      {"Past", "      ;20000;Past;1STAR; ;02:00:00;+20:00:00;5.2;0;0;0\n"},
      {"Wide", "      ;40000;Wide;1STAR; ;03:00:00;+30:00:00;5.3;0;0;0\n"},
  };
  std::string catalogue = "MY;1;Spot;OPNCL; ;04:00:00;+40:00:00;7;10;10;0\n";
  for (const auto& c : cases) catalogue += c.line;
  ScriptOptions keep;
  keep.keepHome = true;
  const fs::path home = root_ / "no_bright_star", lists = home / "userlists";
  fs::remove_all(home);
  fs::create_directories(home / "usercatalogs");
  std::ofstream(home / "usercatalogs" / "orvinelle_user_catalog.pdb", std::ios::binary) << catalogue;
  ScriptRun run = RunProgramScript(home, {"wait 500", "tap 97 258", "wait 2500"}, 1, "2026-12-15T21:30:00", keep);
  EXPECT_EQ(run.status, 0) << run.errors;
  run = RunProgramScript(home, {"wait 500"}, 1, "2026-12-15T21:30:00", keep);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors.find("damaged"), std::string::npos) << run.errors;
  EXPECT_FALSE(fs::exists(lists / "last_list.lst.bad"));
  const std::vector<SelectionEntry> kept = ListFileEntries(lists / "last_list.lst");
  EXPECT_EQ(kept.size(), 4u);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    const auto e = std::find_if(kept.begin(), kept.end(),
                                [&](const SelectionEntry& k) { return std::strcmp(k.Name(), cases[i].name) == 0; });
    ASSERT_NE(e, kept.end());
    EXPECT_NE(e->ListCodeValue(), kListStar);
    EXPECT_NEAR(e->Ra(), 1.0 + double(i), 1e-3);
    EXPECT_NEAR(e->Dec(), 10.0 * double(i + 1), 1e-3);
  }
}

// A user-object line of the blank prefix is one object on both roads that
// read it, the user-objects list and a memo's import: the bright star or body
// its number names when its name names it too (Achernar as bright star 1,
// Mars as body 4), else the line's own object with its own name, place and
// magnitude (Vega under 1, Achernar's number; Mars under 5, Jupiter's). The
// kept list of each road holds those entries; the own objects shown, in the
// list panel and ObjectInfo, are the lines' (Vega at Vega's place, 0.0).
TEST_F(ListKeepsRoads, AUserLineIsOneObjectOnBothRoads) {
  if (!HaveBuiltCatalogues()) GTEST_SKIP() << "no catalogue files built";
  SetProgramFolder(ORV_BUILD_DIR);
  BrightStarRecord first{};
  ASSERT_EQ(GetBrightStarRecord(1, &first), 1);
  ASSERT_STREQ(first.Name, "Achernar");
  const std::string lines =
      "      ;1;Vega;1STAR; ;18:36:56;+38:47:01;0.0;0;0;0\n"
      "      ;5;Mars;PLANET; ;03:00:00;+17:00:00;-1.0;0;0;0\n"
      "      ;1;Achernar;1STAR; ;01:37:43;-57:14:12;0.5;0;0;0\n"
      "      ;4;Mars;PLANET; ;03:00:00;+17:00:00;-1.0;0;0;0\n";
  const struct {
    const char* name;
    int catalog, number;
    uint16_t listCode;
    double ra, dec;  // the line's place, for its own object
    int magnitude10;
  } expected[] = {
      {"Vega", kCatBrightStars, 1, kListMemo, 18 + 36 / 60.0 + 56 / 3600.0, 38 + 47 / 60.0 + 1 / 3600.0, 0},
      {"Mars", kCatPlanet, 5, kListMemo, 3.0, 17.0, -10},
      {"Achernar", kCatBrightStars, 1, kListStar, 0, 0, 0},
      {"Mars", kCatPlanet, 4, kListBody, 0, 0, 0},
  };
  ScriptOptions keep;
  keep.keepHome = true;
  const fs::path listed = root_ / "line_listed", imported = root_ / "line_imported";
  fs::remove_all(listed);
  fs::create_directories(listed / "usercatalogs");
  std::ofstream(listed / "usercatalogs" / "orvinelle_user_catalog.pdb", std::ios::binary) << lines;
  fs::remove_all(imported);
  fs::create_directories(imported / "userlists");
  std::ofstream(imported / "userlists" / "lines.txt", std::ios::binary) << lines;
  const struct {
    const char* road;
    fs::path home;
    std::vector<std::string> script;
  } roads[] = {
      {"user-objects list", listed, {"wait 500", "tap 97 258", "wait 2500", "key q ctrl", "wait 1000"}},
      {"memo import", imported, Road({{"wait 500"}, kImportFirstMemo})},
  };
  std::vector<std::vector<std::string>> identities;
  for (const auto& road : roads) {
    SCOPED_TRACE(road.road);
    const ScriptRun run = RunProgramScript(road.home, road.script, 1, "2026-12-15T21:30:00", keep);
    EXPECT_EQ(run.status, 0) << run.errors;
    const std::vector<SelectionEntry> kept = ListFileEntries(road.home / "userlists" / "last_list.lst");
    EXPECT_EQ(kept.size(), 4u);
    for (const auto& x : expected) {
      SCOPED_TRACE(std::string(x.name) + " " + std::to_string(x.number));
      const auto e = std::find_if(kept.begin(), kept.end(), [&](const SelectionEntry& k) {
        return k.CatalogCode() == x.catalog && k.ObjectNumber() == x.number && std::strcmp(k.Name(), x.name) == 0;
      });
      ASSERT_NE(e, kept.end());
      EXPECT_EQ(e->ListCodeValue(), x.listCode);
      if (x.listCode != kListMemo) {
        EXPECT_EQ(e->RecordIndex(), x.number);
        continue;
      }
      EXPECT_NEAR(e->Ra(), x.ra, 1e-4);
      EXPECT_NEAR(e->Dec(), x.dec, 1e-3);
      EXPECT_EQ(e->Magnitude10(), x.magnitude10);
    }
    std::vector<std::string> both;
    for (const SelectionEntry& e : kept)
      both.push_back(std::string(e.Name(), strnlen(e.Name(), 14)) + " " + std::to_string(e.CatalogCode()) + " " +
                     std::to_string(e.ObjectNumber()) + " " + std::to_string(e.ListCodeValue()));
    std::sort(both.begin(), both.end());
    identities.push_back(both);
  }
  EXPECT_EQ(identities[0], identities[1]);
}

// Objects of the user catalogue under prefixes the program knows, handed to
// the chart from the object information's User Catalog page (Tools ->
// ObjectInfo, the page popup, the object popup, Chart): tonight's list takes
// each as the user-objects list has it, and the next start reads the kept
// list whole (a catalogue's code as the list code named another list's
// record, or none: the entry was left out as damaged).
TEST_F(ListKeepsRoads, AUserObjectFromObjectInfoIsListedAsTheUserObjectsListHasIt) {
  if (!HaveBuiltCatalogues()) GTEST_SKIP() << "no catalogue files built";
  constexpr char kCatalogue[] =
      "MY;7;Alpha;GALXY;Sb;03:00:00;+60:00:00;9;8;4;0\n"
      "M;31;Andromeda;GALXY;Sb;00:42:44;+41:16:09;3.4;178;63;35\n"
      "C;14;My Double;OPNCL; ;02:20:00;+57:08:00;4.3;60;30;0\n"
      "      ;0;Sun;PLANET; ;17:33:31;-23:17:57;-26.7;32;32;0\n";
  ScriptOptions keep;
  keep.keepHome = true;
  const auto prepare = [&](const fs::path& home) {
    fs::remove_all(home);
    fs::create_directories(home / "usercatalogs");
    std::ofstream(home / "usercatalogs" / "orvinelle_user_catalog.pdb", std::ios::binary) << kCatalogue;
  };
  const fs::path listed = root_ / "user_objects";
  prepare(listed);
  ScriptRun run = RunProgramScript(listed, {"wait 500", "tap 97 258", "wait 2500"}, 1, "2026-12-15T21:30:00", keep);
  EXPECT_EQ(run.status, 0) << run.errors;
  const std::vector<SelectionEntry> userList = ListFileEntries(listed / "userlists" / "last_list.lst");
  const struct {
    const char* name;
    int row;  // of the object popup
  } cases[] = {{"Andromeda", 63}, {"My Double", 79}, {"Sun", 95}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto same = std::find_if(userList.begin(), userList.end(),
                                   [&](const SelectionEntry& e) { return std::strcmp(e.Name(), c.name) == 0; });
    ASSERT_NE(same, userList.end());
    const fs::path home = root_ / "info_user_page";
    prepare(home);
    run = RunProgramScript(home,
                           {"wait 500", "tap 40 10", "wait 300", "tap 40 157", "wait 1500", "tap 130 10", "wait 500",
                            "tap 120 170", "wait 800", "tap 40 33", "wait 500", "tap 40 " + std::to_string(c.row),
                            "wait 800", "tap 62 308", "wait 2500"},
                           1, "2026-12-15T21:30:00", keep);
    EXPECT_EQ(run.status, 0) << run.errors;
    const std::vector<SelectionEntry> kept = ListFileEntries(home / "userlists" / "last_list.lst");
    ASSERT_FALSE(kept.empty());
    const SelectionEntry& chosen = kept.back();
    EXPECT_STREQ(chosen.Name(), c.name);
    EXPECT_EQ(chosen.ListCodeValue(), same->ListCodeValue());
    EXPECT_EQ(chosen.CatalogCode(), same->CatalogCode());
    EXPECT_EQ(chosen.ObjectNumber(), same->ObjectNumber());
    run = RunProgramScript(home, {"wait 500"}, 1, "2026-12-15T21:30:00", keep);
    EXPECT_EQ(run.errors.find("damaged"), std::string::npos) << run.errors;
    EXPECT_FALSE(fs::exists(home / "userlists" / "last_list.lst.bad"));
  }
}

// The brightest stars keep their magnitudes: Vega (V = 0.03, the Yale Bright
// Star Catalogue, 5th ed., HR 7001) rounds to 0.0, which the lists took for
// no magnitude (99.0). The main menu's bright-star list holds it at 0.0, and
// a list of the bright stars under 4 (Choose Selection Criteria: magnitude
// "<4", catalogue "Stars (Brightest)", N) holds it.
TEST_F(ListKeepsRoads, VegaKeepsItsMagnitudeOnTheLists) {
  if (!HaveBuiltCatalogues()) GTEST_SKIP() << "no catalogue files built";
  const std::vector<std::string> roads[] = {
      {"wait 500", "tap 216 77", "wait 2500"},
      {"wait 500", "tap 137 258", "wait 1500", "tap 172 308", "wait 1000", "tap 150 92", "wait 500", "tap 150 156",
       "wait 500", "tap 150 136", "wait 500", "tap 150 136", "wait 500", "tap 48 308", "wait 3000"},
  };
  for (const std::vector<std::string>& road : roads) {
    SCOPED_TRACE(road[1]);
    const fs::path home = root_ / "vega";
    const ScriptRun run = RunProgramScript(home, road);
    EXPECT_EQ(run.status, 0) << run.errors;
    const std::vector<SelectionEntry> kept = ListFileEntries(home / "userlists" / "last_list.lst");
    EXPECT_GT(kept.size(), 100u);
    const auto vega =
        std::find_if(kept.begin(), kept.end(), [](const SelectionEntry& e) { return std::strcmp(e.Name(), "Vega") == 0; });
    ASSERT_NE(vega, kept.end());
    EXPECT_NEAR(vega->Magnitude10(), 0, 1);
  }
}

// Two of the user's objects under one catalogue and number, another name and
// place each, and the first of them again (a true duplicate).
constexpr char kAlpha[] = "MY;7;Alpha;GALXY;Sb;03:00:00;+60:00:00;9;8;4;0\n";
constexpr char kBeta[] = "MY;7;Beta;GALXY;Sb;05:00:00;+50:00:00;9;8;4;0\n";

std::vector<std::string> EntryNames(const std::vector<SelectionEntry>& entries) {
  std::vector<std::string> names;
  for (const SelectionEntry& e : entries) names.emplace_back(e.Name(), strnlen(e.Name(), 14));
  return names;
}

// A fresh user folder whose userlists hold the memo mine.txt, imported as the
// user does (Import Memo to List); the run, its folder kept.
ScriptRun ImportFreshMemo(const fs::path& home, const std::string& memo) {
  ScriptOptions keep;
  keep.keepHome = true;
  fs::remove_all(home);
  fs::create_directories(home / "userlists");
  std::ofstream(home / "userlists" / "mine.txt", std::ios::binary) << memo;
  return RunProgramScript(home, Road({{"wait 500"}, kImportFirstMemo}), 1, "2026-12-15T21:30:00", keep);
}

// Objects that share catalogue and number but neither name nor place are
// two: a memo imported (Import Memo to List) and the user catalogue built
// (the main menu's user-objects button) keep both; the same line twice is
// one object.
TEST_F(ListKeepsRoads, ObjectsOfOneNumberAndAnotherNameAndPlaceStayTwo) {
  if (!HaveBuiltCatalogues()) GTEST_SKIP() << "no catalogue files built";
  ScriptOptions keep;
  keep.keepHome = true;
  const fs::path home = root_ / "one_number", lists = home / "userlists";
  ScriptRun run = ImportFreshMemo(home, std::string(kAlpha) + kBeta + kAlpha);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(EntryNames(ListFileEntries(lists / "last_list.lst")), (std::vector<std::string>{"Alpha", "Beta"}));

  fs::remove_all(home);
  fs::create_directories(home / "usercatalogs");
  std::ofstream(home / "usercatalogs" / "orvinelle_user_catalog.pdb", std::ios::binary) << kAlpha << kBeta;
  run = RunProgramScript(home, {"wait 500", "tap 97 258", "wait 2500"}, 1, "2026-12-15T21:30:00", keep);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(EntryNames(ListFileEntries(lists / "last_list.lst")), (std::vector<std::string>{"Alpha", "Beta"}));
}

// A hand-made memo whose blank-prefix planet lines give numbers no body has
// (past Pluto, below 0, past a record index): each imports as the line's own
// object, and the next start reads the kept list whole.
TEST_F(ListKeepsRoads, AMemosPlanetLineOfNoBodysNumberIsItsOwnObject) {
  if (!HaveBuiltCatalogues()) GTEST_SKIP() << "no catalogue files built";
  ScriptOptions keep;
  keep.keepHome = true;
  const fs::path home = root_ / "no_body", lists = home / "userlists";
  ScriptRun run = ImportFreshMemo(home,
                                  "      ;5;Jupiter;PLANET; ;09:58:07;+13:19:01;-2.3;0;0;0\n"
                                  "      ;12;Far;PLANET; ;01:00:00;+10:00:00;9;0;0;0\n"
                                  "      ;-2;Below;PLANET; ;02:00:00;+20:00:00;9;0;0;0\n"
                                  "      ;40000;Wide;PLANET; ;03:00:00;+30:00:00;9;0;0;0\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  run = RunProgramScript(home, {"wait 500"}, 1, "2026-12-15T21:30:00", keep);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors.find("damaged"), std::string::npos) << run.errors;
  EXPECT_FALSE(fs::exists(lists / "last_list.lst.bad"));
  const std::vector<SelectionEntry> kept = ListFileEntries(lists / "last_list.lst");
  EXPECT_EQ(EntryNames(kept), (std::vector<std::string>{"Jupiter", "Far", "Below", "Wide"}));
  for (const SelectionEntry& e : kept) {
    SCOPED_TRACE(e.Name());
    EXPECT_EQ(e.ListCodeValue(), std::strcmp(e.Name(), "Jupiter") == 0 ? kListBody : kListMemo);
  }
}

}  // namespace list_keeps_roads_test
