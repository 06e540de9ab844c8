// Tonight's list over the object files that scripts/build-data.sh wrote from
// the real catalogues, and the main menu's "M" button in the running program
// with those files: the list kept at exit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "catalog/catalog_set.h"
#include "catalog/default_stars.h"
#include "catalog/list_files.h"
#include "catalog/object_files.h"
#include "catalog/object_tables.h"
#include "catalog/selection_list.h"
#include "compute/calendar.h"
#include "platform/core/files.h"
#include "platform/color.h"
#include "platform/harness.h"
#include "platform/surface.h"
#include "platform/system.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "records/selection_criteria.h"
#include "resources/ids.h"
#include "services/location_site.h"
#include "shell/color_scheme.h"
#include "shell/form_state.h"
#include "tests/support/info_recorder.h"
#include "tests/support/program_fixture.h"
#include "tests/support/joined.h"

namespace fs = std::filesystem;

namespace {

const std::string kListData = std::string(ORV_BUILD_DIR) + "/data";

class ListBuildData : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::is_regular_file(kListData + "/" + kLargeObjectFile))
        << "run scripts/build-data.sh " << ORV_BUILD_DIR << " first";
    ResetProgramRecords();
    SetProgramFolder(ORV_BUILD_DIR);
    Preferences.CardCatalog = 0;
    Preferences.ChartType = 2;  // the whole sky: no elevation criterion
    Preferences.TimeUpdate = 1;
    Preferences.MaxSelectedItems = 10;  // 500 entries
    SetCurrentDateTime(2007, 3, 5, 21, 7, 0);
    ASSERT_EQ(OpenAllCatalogs(), 0);
    ASSERT_EQ(LoadDefaultStars(0), 1);
    ASSERT_EQ(AllocSelectionList(), 1);
  }
  void TearDown() override {
    FreeSelectionList();
    ResetProgramRecords();
    SetProgramFolder("");
  }
  static void Build(int catalog, int type, int magnitudeRow = 0, int classCode = 0) {
    PresetSelectionCriteria(classCode, catalog, type);
    SelectionCriteria.MagnitudeRow = static_cast<int16_t>(magnitudeRow);
    BuildSelectionList();
  }
  InfoRecorder info_;
};

// J2000 places as published: M1 05h34m31.9s +22°00'52", M31 00h42m44.3s
// +41°16'09", M110 00h40m22.1s +41°41'07".
TEST_F(ListBuildData, MessierGivesTheHundredAndTenInOrderAtTheirPlaces) {
  Build(kCatMessier, 0);
  ASSERT_EQ(SelectionList.entryCount, 110);
  for (int i = 0; i < 110; ++i) {
    const SelectionEntry& e = SelectionList.entries[size_t(i)];
    EXPECT_EQ(e.Name(), Joined("M", std::to_string(i + 1)));
    EXPECT_EQ(e.ListCodeValue(), kListMessier);
    EXPECT_EQ(e.RecordIndex(), i);
  }
  struct Place {
    int index;
    double ra, dec;
  } const places[] = {{0, 5 + 34 / 60.0 + 31.9 / 3600, 22 + 0 / 60.0 + 52 / 3600.0},
                      {30, 0 + 42 / 60.0 + 44.3 / 3600, 41 + 16 / 60.0 + 9 / 3600.0},
                      {109, 0 + 40 / 60.0 + 22.1 / 3600, 41 + 41 / 60.0 + 7 / 3600.0}};
  for (const Place& p : places) {
    const SelectionEntry& e = SelectionList.entries[size_t(p.index)];
    EXPECT_NEAR(e.Ra(), p.ra, 0.01 / 15) << e.Name();  // 0.01 degree
    EXPECT_NEAR(e.Dec(), p.dec, 0.01) << e.Name();
  }
}

// Type "Nebula" stands for every kind of nebula: each entry has the nebula
// class, and several kinds of nebula appear.
TEST_F(ListBuildData, NebulaTypeSelectsEveryKindOfNebula) {
  Build(0, 19, 0, ObjectTypeTable[19].Class);  // as the criteria form sets it
  const int n = SelectionList.entryCount;
  ASSERT_GT(n, 20);
  std::set<int> types;
  for (int i = 0; i < n; ++i) {
    const SelectionEntry& e = SelectionList.entries[size_t(i)];
    EXPECT_EQ(ObjectTypeClass(e.TypeIndex()), ObjectTypeClass(19)) << e.Name();
    types.insert(e.TypeIndex());
  }
  EXPECT_GE(types.size(), 3u);
  // The Messier nebulae by their types: planetaries (M27, M57), a bright
  // nebula (M42), clusters with nebulosity (M16, M17, M20) are in; the Crab
  // (M1) is a supernova remnant, a class of its own, and M8's record (NGC
  // 6523) carries its cluster's type: both are out.
  std::set<std::string> names;
  for (int i = 0; i < n; ++i) names.insert(SelectionList.entries[size_t(i)].Name());
  for (const char* in : {"M16", "M17", "M20", "M27", "M42", "M57"}) EXPECT_EQ(names.count(in), 1u) << in;
  for (const char* out : {"M1", "M8", "M31"}) EXPECT_EQ(names.count(out), 0u) << out;
}

// NGC and "<6" scans the NGC records of the object file: each object once,
// none fainter than 6, the Andromeda galaxy (NGC 224, V 3.4) among them, and
// fewer entries than the fill limit, so that the whole range was read.
TEST_F(ListBuildData, NgcBrighterThanSixScansTheWholeRange) {
  Build(kCatNgc, 0, 4);
  const int n = SelectionList.entryCount;
  ASSERT_GT(n, 10);
  EXPECT_LT(n, MaxSelectedCount());
  std::set<int> numbers;
  for (int i = 0; i < n; ++i) {
    const SelectionEntry& e = SelectionList.entries[size_t(i)];
    EXPECT_EQ(e.CatalogCode(), kCatNgc) << e.Name();
    EXPECT_LE(e.Magnitude10(), 60) << e.Name();
    EXPECT_TRUE(numbers.insert(e.ObjectNumber()).second) << e.Name();
  }
  EXPECT_EQ(numbers.count(224), 1u);
}

// The entries' names in list order.
std::vector<std::string> EntryNames() {
  std::vector<std::string> names;
  for (int i = 0; i < SelectionList.entryCount; ++i) names.emplace_back(SelectionList.entries[size_t(i)].Name());
  return names;
}

// Every list the builds make (each catalogue and each kind of object the
// criteria pick by type) comes back from its memo as it left: exported,
// imported and exported again it gives the same lines, its entries the same
// names, catalogues and numbers, and nothing is "Already loaded". The planets,
// the constellations and the bright stars share a blank catalogue prefix.
TEST_F(ListBuildData, EveryListComesBackFromItsMemoAsItLeft) {
  struct Case {
    int catalog, type;
  };
  std::vector<Case> cases{{0, 27}, {0, 14}, {0, 29}, {0, 13}, {0, 18}, {0, 30}};
  for (int code = 1; code < kCatalogCodes; ++code) cases.push_back({code, 0});
  int lists = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE("catalogue " + std::to_string(c.catalog) + ", type " + std::to_string(c.type));
    ASSERT_EQ(AllocSelectionList(), 1);
    SelectionList.classFilter = 0;
    Build(c.catalog, c.type);
    if (SelectionList.entryCount < 1) continue;
    ++lists;
    std::vector<std::string> numbers;
    for (int i = 0; i < SelectionList.entryCount; ++i) {
      const SelectionEntry& e = SelectionList.entries[size_t(i)];
      numbers.push_back(std::to_string(e.CatalogCode()) + " " + std::to_string(e.ObjectNumber()));
    }
    const std::vector<std::string> names = EntryNames();
    const std::string memo = ListMemoText();
    info_.clear();
    ASSERT_EQ(ImportListText(memo), 1);
    for (const auto& m : info_.messages()) ADD_FAILURE() << m.text1 << " " << m.text2;
    EXPECT_EQ(EntryNames(), names);
    for (int i = 0; i < SelectionList.entryCount && i < int(numbers.size()); ++i) {
      const SelectionEntry& e = SelectionList.entries[size_t(i)];
      EXPECT_EQ(std::to_string(e.CatalogCode()) + " " + std::to_string(e.ObjectNumber()), numbers[size_t(i)])
          << e.Name();
    }
    EXPECT_EQ(ListMemoText(), memo);
  }
  EXPECT_GT(lists, 20);
}

class MessierButton : public ProgramTest {
 protected:
  void TearDown() override {
    Preferences.NightMode = 0;
    ApplyNightColors(0);
    ProgramTest::TearDown();
  }
};

// The "M" button of the main menu, then Quit: the kept list holds the first
// 25 Messier objects (the default "Max Selected items"), M1 to M25. The
// build's progress box is left on the screen until the chart form paints:
// at night it holds no pixel outside the night reds.
TEST_F(MessierButton, KeptListHoldsTwentyFiveMessiers) {
  ASSERT_TRUE(fs::is_regular_file(kListData + "/" + kLargeObjectFile))
      << "run scripts/build-data.sh " << ORV_BUILD_DIR << " first";
  for (int night : {0, 2}) {
    SCOPED_TRACE(night);
    ResetProgramState();
    fs::remove_all(home_);
    SetProgramFolder(ORV_BUILD_DIR);
    StartQuietly();
    ASSERT_FALSE(HasFatalFailure());
    SetObserverLocation(-2.35, 48.85, 60);  // a place set: the selection runs
    Preferences.NightMode = night;
    ApplyNightColors(night);
    plat::SendMessage(OpenFormWindow, plat::msg::kCommand, plat::MakeCommandParam(kCtlMainMenuMessier));
    const fs::path dir = fs::path(ORV_BUILD_DIR) / "screenshots" / "list_build";
    fs::create_directories(dir);
    EXPECT_TRUE(harness_->SaveScreenshot((dir / (night ? "progress_night.png" : "progress_day.png")).string()));
    if (night) {
      const plat::Surface& screen = plat::Screen();
      const int x = (screen.width() - 140) / 2, y = std::max((screen.height() - 80) / 2, 60);
      int other = 0;
      for (int j = y; j < y + 40; ++j)
        for (int i = x; i < x + 140; ++i) {
          const plat::Color c = plat::ToColor(screen.get(i, j));
          other += plat::GreenOf(c) > 0 || plat::BlueOf(c) > 0;
        }
      EXPECT_EQ(other, 0);
    }
    Settle();
    EXPECT_EQ(Quit(), 0);
    std::ifstream in(home_ / "userlists" / "last_list.lst", std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), 68u + 25u * 72u);
    int32_t count = 0;
    std::memcpy(&count, bytes.data() + 64, 4);
    EXPECT_EQ(count, 25);
    for (int i = 0; i < 25; ++i) {
      SelectionEntry e{};
      std::memcpy(&e, bytes.data() + 68 + 72 * i, 72);
      EXPECT_EQ(e.Name(), Joined("M", std::to_string(i + 1)));
      EXPECT_EQ(e.ListCodeValue(), kListMessier);
    }
  }
}

}  // namespace
