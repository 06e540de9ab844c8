// The selection list: entries, names, the fill limit, the class filter, the
// sort orders, the selected object and the chart's addition of one object.
#include "catalog/selection_list.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>

#include "catalog/default_stars.h"
#include "catalog/object_record_codec.h"
#include "catalog/object_tables.h"
#include "catalog/selected_object.h"
#include "skyview/chart_choice.h"
#include "skyview/chart_list.h"
#include "skyview/chart_state.h"
#include "skyview/chart_time.h"
#include "catalog/record_file.h"
#include "records/preferences.h"
#include "tests/support/info_recorder.h"

namespace {

ObjectRecord SelRecord(uint32_t catalog, int32_t number, int32_t type = 16, const char* name = "") {
  ObjectRecord r{};
  r.Catalog = catalog;
  r.Number = number;
  r.Type = type;
  r.Ra = 1.5f;
  r.Dec = 41.0f;
  r.Magnitude = 4.5f;
  r.Size1 = 10.0f;
  r.Size2 = 5.0f;
  std::snprintf(r.Name, sizeof r.Name, "%s", name);
  return r;
}

class SelectionListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // No data folder: no bright stars, so the capacity is 25 + 5.
    folder_ = std::filesystem::temp_directory_path() / ("orv_sel_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    SetProgramFolder(folder_.string());
    ForgetDefaultStars();
    Preferences.MaxSelectedItems = 0;
    SelectionFillLimit = -1;
    SelectionList.classFilter = 0;
    ASSERT_EQ(AllocSelectionList(), 1);
    SelectionList.shownCount = 0;
  }
  void TearDown() override {
    FilterSelectionList(0, nullptr, 0);  // every type row drawn again
    FreeSelectionList();
    SelectionFillLimit = -1;
    std::filesystem::remove_all(folder_);
  }
  // Adds as a fill does: the caller counts.
  int Add(int32_t recordIndex, int32_t listCode, const ObjectRecord& r) {
    const int added = AddSelectionEntry(recordIndex, listCode, SelectionList.entries.data(), r);
    if (added) SelectionList.entryCount = ++SelectionList.shownCount;
    return added;
  }
  SelectionEntry& At(int i) { return SelectionList.entries[size_t(i)]; }

  std::filesystem::path folder_;
  InfoRecorder info_;
};

TEST_F(SelectionListTest, CapacityAndMaxSelectedFollowThePreferenceRow) {
  const struct { int row, count; } cases[] = {{0, 25}, {1, 50}, {2, 100}, {3, 150}, {10, 500}, {11, 25}, {-3, 25}};
  for (const auto& c : cases) {
    Preferences.MaxSelectedItems = c.row;
    EXPECT_EQ(MaxSelectedCount(), c.count) << "row " << c.row;
    EXPECT_EQ(GetCatalogCapacity(), c.count + 5) << "row " << c.row;
  }
  Preferences.MaxSelectedItems = 0;
  ASSERT_EQ(AllocSelectionList(), 1);
  EXPECT_EQ(SelectionList.entries.size(), 30u);
  EXPECT_EQ(SelectionList.shownCount, -1);
  EXPECT_EQ(SelectionList.currentRow, -1);
  for (size_t i = 0; i < 30; ++i) {
    EXPECT_EQ(SelectionList.entries[i].ObjectNumber(), -1);
    EXPECT_EQ(SelectionList.shownIndex[i], -1);
    EXPECT_EQ(SelectionList.shownEntries[i], &SelectionList.entries[i]);
  }
}

TEST_F(SelectionListTest, DuplicatesAreTheSameNumberInTheSameCatalogue) {
  EXPECT_EQ(Add(30, kListMessier, SelRecord(40, 31)), 1);
  EXPECT_EQ(Add(0, 99, SelRecord(42, 31)), 1) << "NGC 31 is not M31";
  EXPECT_EQ(Add(30, kListMessier, SelRecord(40, 31)), 0);
  EXPECT_EQ(SelectionList.entryCount, 2);
  EXPECT_EQ(FindSelectionEntry(SelectionList.entries.data(), SelRecord(42, 31)), 1);
  EXPECT_EQ(FindSelectionEntry(SelectionList.entries.data(), SelRecord(42, 32)), -1);
}

// Past catalogue and number an object is told by what the user sees: a
// point of the sky by its place, a body (named by its number) by its number,
// any other object by its name or its place (to a second of arc), so that one of another name
// and another place is another object.
TEST_F(SelectionListTest, AnEntryStandsForAnObjectOfItsNameOrItsPlace) {
  ObjectRecord alpha = SelRecord(63, 7, 16, "Alpha");
  alpha.Ra = 3, alpha.Dec = 60;
  ASSERT_EQ(Add(7, kListMemo, alpha), 1);
  ObjectRecord point{};  // catalogue 0
  point.Ra = 8, point.Dec = -10;
  ASSERT_EQ(Add(0, kListMemo, point), 1);
  ObjectRecord jupiter = SelRecord(45, 5, 27, "Jupiter");
  ASSERT_EQ(Add(5, kListBody, jupiter), 1);
  // A user's own object under Jupiter's number and another name is another
  // object than Jupiter.
  ObjectRecord ownMars = SelRecord(45, 5, 27, "Mars");
  ownMars.Ra = 3, ownMars.Dec = 17;
  ASSERT_EQ(Add(5, kListMemo, ownMars), 1);
  const struct {
    int entry;
    int32_t number;
    int catalog;
    const char* name;
    float ra, dec;
    bool stands;
  } cases[] = {
      {0, 7, 63, "Alpha", 3, 60, true},                   // the same line again
      {0, 7, 63, "Beta", 5, 50, false},                   // another name and place
      {0, 7, 63, "Alpha", 5, 50, true},                   // its place corrected
      {0, 7, 63, "Beta", 3, 60, true},                    // another name for it
      {0, 7, 63, "", 3.00003f, 60.0002f, true},           // 0.8" and 0.7" away
      {0, 7, 63, "", 3.0003f, 60, false},                 // 8" away in RA
      {0, 7, 63, "Alpha and more", 5, 50, false},         // the name an entry holds is 14 characters
      {0, 8, 63, "Alpha", 3, 60, false},                  // another number
      {0, 7, 42, "Alpha", 3, 60, false},                  // another catalogue
      {1, 0, 0, "", 8, -10, true},                        // a point of the sky, where it is
      {1, 0, 0, "", 8.00001f, -10, false},                //   and a hair beside it
      {2, 5, 45, "Jupiter", 11.5f, 4, true},              // a body, wherever it is now
      {2, 5, 45, "jupiter ", 3, 17, true},
      {2, 5, 45, "", 11.5f, 4, false},                    // a line with no name is no body
      {2, 5, 45, "Mars", 3, 17, false},                   // nor one naming another
      {3, 5, 45, "Mars", 3, 17, true},                    // the own object, by its name
      {3, 5, 45, "", 3, 17, true},                        //   or its place
      {3, 5, 45, "Jupiter", 3, 17, false},                // the body is not it
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EntryStandsFor(At(c.entry), c.number, c.catalog, c.name, c.ra, c.dec), c.stands)
        << c.entry << " " << c.name << " " << c.ra << " " << c.dec;
  }
  ObjectRecord beta = SelRecord(63, 7, 16, "Beta");
  beta.Ra = 5, beta.Dec = 50;
  EXPECT_EQ(FindSelectionEntry(SelectionList.entries.data(), beta), -1);
  EXPECT_EQ(Add(7, kListMemo, beta), 1);
  EXPECT_EQ(FindSelectionEntry(SelectionList.entries.data(), beta), 4);
  EXPECT_EQ(Add(7, kListMemo, alpha), 0);
}

TEST_F(SelectionListTest, FillLimitKeepsTheEndMark) {
  SelectionFillLimit = 25;
  for (int i = 0; i < 25; ++i) ASSERT_EQ(Add(0, 99, SelRecord(42, 100 + i)), 1) << i;
  EXPECT_EQ(Add(0, 99, SelRecord(42, 500)), 0);
  EXPECT_EQ(SelectionList.entryCount, 25);
  EXPECT_EQ(At(25).ObjectNumber(), -1);
  // A raised limit still leaves the last spare entry for the end mark.
  SelectionFillLimit = 1000;
  int added = 0;
  while (Add(0, 99, SelRecord(42, 1000 + added))) ++added;
  EXPECT_EQ(SelectionList.entryCount, 29);
  EXPECT_EQ(At(29).ObjectNumber(), -1);
}

TEST_F(SelectionListTest, FieldsOfAnAddedEntry) {
  const struct { float mag; int32_t tenths; float size1, size2; int16_t s1, s2; } cases[] = {
      {-1.46f, -15, 12.7f, 0.4f, 12, 12}, {99.0f, 990, 0.0f, 0.0f, 0, 0}, {0.7f, 7, 3.9f, 2.1f, 3, 2},
      {4.35f, 44, 120.0f, 0.0f, 120, 120}, {-1.4375f, -14, 1.0f, 1.0f, 1, 1}, {0.1875f, 2, 1.0f, 1.0f, 1, 1},
  };
  int number = 1;
  for (const auto& c : cases) {
    ObjectRecord r = SelRecord(42, number++);
    r.Magnitude = c.mag;
    r.Size1 = c.size1;
    r.Size2 = c.size2;
    r.PositionAngle = 300;  // the axis at 120 degrees
    r.ClassCode = 0x0110;  // 272, one of the codes above a byte
    r.Constellation = 7;
    ASSERT_EQ(Add(3, 99, r), 1);
    const SelectionEntry& e = At(SelectionList.entryCount - 1);
    EXPECT_EQ(e.Magnitude10(), c.tenths) << c.mag;
    EXPECT_EQ(e.Size1(), c.s1) << c.size1;
    EXPECT_EQ(e.Size2(), c.s2) << c.size2;
    EXPECT_EQ(e.Extra(), 120);
    EXPECT_EQ(e.ClassCode(), 0x110);  // the whole code, high byte in byte 15
    EXPECT_EQ(e.Constellation(), 7);
    EXPECT_EQ(e.RecordIndex(), 3);
    EXPECT_EQ(e.ChartFlag(), 0);
    EXPECT_FLOAT_EQ(e.Ra(), 1.5f);
    EXPECT_FLOAT_EQ(e.Dec(), 41.0f);
  }
  // The layout is little-endian at fixed offsets: list files carry it as is.
  const SelectionEntry& e = At(0);
  EXPECT_EQ(e.bytes[16], 1);
  EXPECT_EQ(e.bytes[22], 42);
  EXPECT_EQ(e.bytes[52], 99);
  EXPECT_EQ(e.bytes[56], uint8_t(-15));
  EXPECT_EQ(e.bytes[59], 0xFF);
}

TEST_F(SelectionListTest, EntryNames) {
  const struct {
    int listCode, recordIndex;
    uint32_t catalog;
    int32_t number, type;
    const char* recName;
    const char* expected;
  } cases[] = {
      {kListStar, 0, 60, 1234567, 30, "", "TYC12-34567-1"},
      {kListMemo, 0, 70, 5, 0, "", "NoCat70 5"},
      {kListUser, 0, 67, 3, 6, "Westerlund 3", "NoCat67 3"},
      {kListMessier, 30, 40, 31, 16, "NGC 224", "M31"},
      {kListCaldwell, 4, 9, 5, 16, "", "C5"},
      {kListHerschel, 0, 42, 40, 25, "Bow-Tie", "NGC40"},
      {kListBody, 5, 45, 5, 27, "", "Jupiter"},
      {kListConstellation, 0, 13, 0, 14, "", "And"},
      {kListUser, 0, 42, 0, 14, "", "And"},  // type 14 names a constellation too
      {kListUser, 0, 13, 500, 14, "", "NoCat13 500"},
      {kListStar, 0, 54, 2491, 30, "Sirius", "Sirius"},
      {kListStar, 0, 28, 2491, 30, "Sirius", "HR2491"},
      {kListStar, 0, 26, 32349, 30, "", "HIP32349"},
      {kListUser, 0, 42, 224, 16, "Andromeda Galaxy Long", "Andromeda Gala"},
      {kListUser, 0, 42, 224, 16, "", "NGC224"},
      {kListComet, 0, 12, 7, 13, "C/2020 F3 (NEOWISE)", "C/2020 F3 (NEO"},
  };
  for (const auto& c : cases) {
    Preferences.MaxSelectedItems = 0;
    SelectionList.shownCount = 0;
    SelectionList.entryCount = 0;
    ASSERT_EQ(Add(c.recordIndex, c.listCode, SelRecord(c.catalog, c.number, c.type, c.recName)), 1) << c.expected;
    EXPECT_STREQ(At(0).Name(), c.expected);
    EXPECT_EQ(At(0).bytes[14], 0);
  }
}

TEST_F(SelectionListTest, GalaxyFilterAndADeleteThatKeepsTheOthers) {
  const struct { int32_t number, type; } objects[] = {{224, 16}, {869, 6}, {598, 16}, {7000, 30}, {3031, 17}};
  for (const auto& o : objects) ASSERT_EQ(Add(0, 99, SelRecord(42, o.number, o.type)), 1);
  EXPECT_EQ(FilterSelectionList(0, SelectionList.entries.data(), 5), 5);
  const int galaxies = FilterSelectionList(4, SelectionList.entries.data(), 5);
  ASSERT_EQ(galaxies, 3);
  SelectionList.shownCount = galaxies;
  EXPECT_EQ(ShownSelectionEntry(0), 0);
  EXPECT_EQ(ShownSelectionEntry(1), 2);
  EXPECT_EQ(ShownSelectionEntry(2), 4);
  EXPECT_EQ(FindShownSelectionRow(2), 1);
  EXPECT_EQ(FindShownSelectionRow(1), -1);
  EXPECT_EQ(ObjectTypeTable[16].Display, 1);
  EXPECT_EQ(ObjectTypeTable[6].Display, 0);
  SelectionList.classFilter = 4;
  EXPECT_EQ(SelectionEntryPassesFilter(1), 0);
  EXPECT_EQ(SelectionEntryPassesFilter(2), 1);
  EXPECT_EQ(SelectionEntryPassesFilter(99), 1) << "outside the list";

  ASSERT_EQ(DeleteSelectionEntry(2), 1);  // NGC 598
  EXPECT_EQ(SelectionList.entryCount, 4);
  const int32_t left[] = {224, 869, 7000, 3031};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(At(i).ObjectNumber(), left[i]);
  EXPECT_EQ(At(4).ObjectNumber(), -1);
  EXPECT_STREQ(At(4).Name(), "");
  EXPECT_EQ(FilterSelectionList(4, SelectionList.entries.data(), 4), 2);

  for (int32_t bad : {-1, 4, 1000}) EXPECT_EQ(DeleteSelectionEntry(bad), 0) << bad;
  EXPECT_EQ(SelectionList.entryCount, 4);
}

TEST_F(SelectionListTest, TypeClassesAndFilterRows) {
  const struct { int type, cls; } cases[] = {{2, 4}, {39, 10}, {16, 6}, {19, 8}, {30, 11}, {31, 5}, {27, 1},
                                            {0, 99}, {14, 99}, {13, 99}, {15, 99}, {-1, 99}, {42, 99}};
  for (const auto& c : cases) EXPECT_EQ(ObjectTypeClass(c.type), c.cls) << c.type;
  // A bad type index has no row to read: shown only when no filter is set.
  ObjectRecord r = SelRecord(42, 1, 500);
  ASSERT_EQ(Add(0, 99, r), 1);
  EXPECT_EQ(FilterSelectionList(1, SelectionList.entries.data(), 1), 0);
  EXPECT_EQ(FilterSelectionList(0, SelectionList.entries.data(), 1), 1);
}

TEST_F(SelectionListTest, SortOrders) {
  SelectionFillLimit = 25;
  ASSERT_EQ(Add(0, 99, SelRecord(42, 40000)), 1);
  ASSERT_EQ(Add(0, 99, SelRecord(42, 3000)), 1);
  ASSERT_EQ(Add(1, kListCaldwell, SelRecord(9, 2)), 1);
  ASSERT_EQ(Add(30, kListMessier, SelRecord(40, 31)), 1);
  ASSERT_EQ(Add(0, 99, SelRecord(29, 342)), 1);
  ASSERT_EQ(Add(5, kListBody, SelRecord(45, 5, 27)), 1);
  ASSERT_EQ(Add(0, kListMessier, SelRecord(40, 1)), 1);
  ASSERT_EQ(Add(0, kListStar, SelRecord(28, 2491, 30)), 1);
  EXPECT_LT(CompareByCatalogNumber(At(1), At(0)), 0) << "3000 before 40000";
  EXPECT_GT(CompareByCatalogNumber(At(0), At(1)), 0);
  SortSelectionByName(SelectionList.entryCount);
  const char* expected[] = {"Jupiter", "M1", "M31", "C2", "HR2491", "IC342", "NGC3000", "NGC40000"};
  for (int i = 0; i < 8; ++i) EXPECT_STREQ(At(i).Name(), expected[i]) << i;
  EXPECT_EQ(At(8).ObjectNumber(), -1);

  SelectionEntry a{}, b{};
  a.SetMagnitude10(-14);
  b.SetMagnitude10(990);
  EXPECT_LT(CompareByMagnitude(a, b), 0);
  b.SetMagnitude10(-14);
  b.SetCatalogCode(1);
  EXPECT_LT(CompareByMagnitude(a, b), 0);
}

TEST_F(SelectionListTest, EntryBackToAChartObject) {
  ObjectRecord r = SelRecord(42, 224, 16, "Andromeda");
  r.Magnitude = 3.44f;
  r.PositionAngle = 35;
  r.ClassCode = 12;
  ASSERT_EQ(Add(223, 99, r), 1);
  ObjectRecord out = SelRecord(7, 1, 0, "kept");
  SelectionEntryToChartObject(out, At(0));
  EXPECT_EQ(out.Number, 224);
  EXPECT_EQ(out.Catalog, 7u);
  EXPECT_STREQ(out.Name, "kept");
  EXPECT_EQ(out.Type, 16);
  EXPECT_FLOAT_EQ(out.Magnitude, 3.4f);
  EXPECT_FLOAT_EQ(out.Size1, 10.0f);
  EXPECT_FLOAT_EQ(out.Size2, 5.0f);
  EXPECT_EQ(out.PositionAngle, 35);
  EXPECT_EQ(out.ClassCode, 12);
}

TEST_F(SelectionListTest, SelectedObjectNameRules) {
  SetSelectedObject(nullptr, 5);
  ObjectRecord ngc = SelRecord(42, 224, 16, "Andromeda Galaxy");
  SetSelectedObject(&ngc, 7);
  EXPECT_EQ(HasSelectedObject(), 1);
  EXPECT_EQ(GetSelectionKind(), kInfoTabFinder);
  char name[32];
  GetSelectedName(name, sizeof name);
  EXPECT_STREQ(name, "Andromeda Galaxy");
  ObjectRecord unnamed = SelRecord(42, 598, 16, "");
  SetSelectedObject(&unnamed, 8);
  GetSelectedName(name, sizeof name);
  EXPECT_STREQ(name, "Andromeda Galaxy") << "an empty name keeps the last";
  ObjectRecord user = SelRecord(63, 1, 16, "");
  SetSelectedObject(&user, 9);
  GetSelectedName(name, sizeof name);
  EXPECT_STREQ(name, "") << "a user object's empty name empties it";
  ObjectRecord messier = SelRecord(40, 31, 16, "M31");
  SetSelectedObject(&messier, 31);
  EXPECT_EQ(GetSelectionKind(), kInfoTabFinder) << "always the finder kind";

  FinderState.found = 1;
  std::snprintf(FinderState.numberText, sizeof FinderState.numberText, "31");
  ClearSelectedObject();
  EXPECT_EQ(HasSelectedObject(), 0);
  EXPECT_EQ(FinderState.found, 0);
  EXPECT_STREQ(FinderState.numberText, "");
  ObjectRecord back{};
  int32_t source = 0;
  EXPECT_EQ(GetSelectedObject(&back, &source), kInfoTabFinder);
  EXPECT_EQ(back.Number, 31) << "clearing keeps the last record";
  EXPECT_EQ(source, 31);
  EXPECT_EQ(GetSelectedObject(nullptr, &source), -1);

  ObjectRecord named{};
  SetRecordName(&named, "A name far longer than nineteen");
  EXPECT_STREQ(named.Name, "A name far longer t");
}

// The bodies' and the bright stars' catalogues hold a body or star only under
// its number and name: a user's own line there (no name; no bright-star
// catalogue open to name row 0) is of no page.
TEST(SelectedObjectKinds, TabAndListCodeByCatalogue) {
  const struct { uint32_t catalog; int tab, listCode; const char* name = ""; int type = 0; } cases[] = {
      {9, 1, 3},  {12, 2, 12}, {13, 3, 99}, {25, 4, 7},  {40, 5, 2},  {41, 6, 14},
      {45, 7, 1, "Sun", 27}, {49, 8, 9},  {54, 10, 99, "Canopus", 30}, {63, 9, 15}, {42, 10, 99}, {28, 10, 99},
      {500, 10, 99}, {45, 10, 99, "", 27}, {45, 10, 99, "Vulcan", 27},
  };
  for (const auto& c : cases) {
    ObjectRecord r{};
    r.Catalog = c.catalog;
    r.Type = c.type;
    std::snprintf(r.Name, sizeof r.Name, "%s", c.name);
    EXPECT_EQ(KindToInfoTab(&r), c.tab) << c.catalog;
    EXPECT_EQ(KindToListCode(&r), c.listCode) << c.catalog;
  }
}

TEST_F(SelectionListTest, ChartListAddsOrFindsTheObject) {
  SelectionList.shownCount = -1;
  SelectionList.entryCount = 0;
  ObjectRecord m31 = SelRecord(40, 31, 16, "M31");
  AddToChartList(&m31, 2);
  EXPECT_EQ(SelectionList.entryCount, 1);
  EXPECT_EQ(SelectionList.shownCount, 1);
  EXPECT_EQ(SelectionList.currentRow, 0);
  EXPECT_EQ(At(1).ObjectNumber(), -1);
  ObjectRecord ngc = SelRecord(42, 869, 6);
  AddToChartList(&ngc, -1);
  EXPECT_EQ(SelectionList.currentRow, 1);
  EXPECT_EQ(At(1).ListCodeValue(), 99);
  AddToChartList(&m31, 2);
  EXPECT_EQ(SelectionList.entryCount, 2) << "found, not added again";
  EXPECT_EQ(SelectionList.currentRow, 0);

  // A list at the selections' limit (25) takes the object as one entry
  // more: no entry is given up. At the capacity (30, the end mark's entry
  // included) nothing is added or given up, and the object is chosen all
  // the same.
  const auto add = [](int32_t first, int count) {
    for (int i = 0; i < count; ++i) {
      ObjectRecord r = SelRecord(42, first + i);
      AddToChartList(&r, 99);
    }
  };
  add(1000, 23);
  ASSERT_EQ(SelectionList.entryCount, 25);
  add(5000, 1);
  EXPECT_EQ(SelectionList.entryCount, 26);
  EXPECT_EQ(At(24).ObjectNumber(), 1022);
  EXPECT_EQ(At(25).ObjectNumber(), 5000);
  EXPECT_EQ(At(26).ObjectNumber(), -1);
  EXPECT_EQ(SelectionList.currentRow, 25);
  EXPECT_EQ(ChosenEntry(), 25);
  EXPECT_EQ(ChartFrame.listProjected, 0);
  // A place no list file holds is not listed (the next start would call it
  // damaged): RA 73.7 h, Dec -90.5.
  for (const auto& [ra, dec] : {std::pair{73.7f, 10.0f}, std::pair{5.0f, -90.5f}, std::pair{NAN, 0.0f}}) {
    ObjectRecord odd = SelRecord(42, 8000);
    odd.Ra = ra, odd.Dec = dec;
    AddToChartList(&odd, 99);
    EXPECT_EQ(SelectionList.entryCount, 26) << ra << " " << dec;
    EXPECT_EQ(ChosenEntry(), -1);
  }
  add(6000, 3);
  ASSERT_EQ(SelectionList.entryCount, 29);
  add(7000, 1);
  EXPECT_EQ(SelectionList.entryCount, 29);
  EXPECT_EQ(At(28).ObjectNumber(), 6002);
  EXPECT_EQ(SelectionList.currentRow, -1);
  EXPECT_EQ(ChosenEntry(), -1);
  EXPECT_EQ(ChartTarget.Number, 7000);

  SetSelectedObject(&m31, 31);
  SetChartListAdder(AddToChartList);
  EXPECT_EQ(AddSelectedToChartList(), 1);
  EXPECT_EQ(SelectionList.currentRow, 0);
  SetChartListAdder(nullptr);
}

}  // namespace
