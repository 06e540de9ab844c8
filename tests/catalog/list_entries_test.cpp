// Every kind of entry the program puts into its object list comes back whole
// from the list file it saves: a property over the list's writers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "catalog/list_files.h"
#include "catalog/object_record_codec.h"
#include "catalog/object_tables.h"
#include "catalog/selection_list.h"
#include "skyview/chart_list.h"
#include "chart/chart_zoom.h"
#include "compute/calendar.h"
#include "platform/core/files.h"
#include "platform/core/options.h"
#include "records/preferences.h"
#include "records/selection_criteria.h"
#include "tests/catalog/star_fixture.h"
#include "tests/support/info_recorder.h"

namespace {

ObjectRecord EntryRecordOf(uint32_t catalog, int32_t number, int32_t type, int classCode, const char* name = "") {
  ObjectRecord r{};
  r.Catalog = catalog;
  r.Number = number;
  r.Type = type;
  r.Constellation = 12;
  r.Ra = 5.5f;
  r.Dec = -20.25f;
  r.Magnitude = 7.3f;
  r.Size1 = 12.0f;
  r.Size2 = 4.0f;
  r.PositionAngle = 150;
  r.ClassCode = static_cast<int16_t>(classCode);
  std::snprintf(r.Name, sizeof r.Name, "%s", name);
  return r;
}

// One road into the list: it adds entries as the program does and gives the
// class codes the entries must keep, in order.
struct ListWriter {
  const char* kind;
  std::function<std::vector<int>()> add;
  // The memo line names the entry's catalogue (the bodies, the bright stars
  // and the constellations share a blank prefix).
  bool memo = true;
};

class ListEntries : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::SetUserFolder(folder_.path());
    SetProgramFolder(folder_.path());
    Preferences.MaxSelectedItems = 10;  // 500 entries
    SelectionFillLimit = -1;
    SelectionList.classFilter = 0;
    SelectionCriteria = {};
    SetCurrentDateTime(2026, 12, 15, 21, 30, 0);
    ManualInputCounter = 30000;
  }
  void TearDown() override {
    FreeSelectionList();
    SelectionFillLimit = -1;
  }
  // Through the chart's own adder, as taps, the finder, the object
  // information and the Position input do.
  static void Chart(const ObjectRecord& r, int32_t listCode = -1) { AddToChartList(&r, listCode); }

  TempFolder folder_;
  InfoRecorder info_;
};

TEST_F(ListEntries, EveryWriterIsReadBackWhole) {
  const std::vector<ListWriter> writers = {
      {"Position input, RA and Dec",
       [] {
         std::vector<int> classes;
         for (const char* ra : {"0", "12:30:00", "23h59m59", "24"}) {
           ObjectRecord r{};
           EXPECT_TRUE(MakeManualInputRecord(1, "Manual Input", ra, "-10:00:00", &r));
           Chart(r);
           classes.push_back(0);
         }
         return classes;
       }},
      {"Position input, Az and Alt, numbers past 16 bits",
       [] {
         std::vector<int> classes;
         for (int32_t counter : {30000, 32767, 32768, 65536, 2000000}) {
           ManualInputCounter = counter;
           ObjectRecord r{};
           EXPECT_TRUE(MakeManualInputRecord(0, "Manual Input", "359:59:59", "-89:59", &r));
           Chart(r);
           classes.push_back(0);
         }
         return classes;
       }},
      {"tapped stars of the star files, colours of either sign",
       [] {
         std::vector<int> classes;
         int n = 0;
         for (uint32_t catalog : {26u, 28u, 60u})
           for (int colour : {-5, -1, 0, 14, 25}) {
             Chart(EntryRecordOf(catalog, 123400056 + 40000 * n++, 30, colour));
             classes.push_back(colour);
           }
         return classes;
       }},
      {"bright stars",
       [] {
         std::vector<int> classes;
         for (int hr : {1, 2491, 9110}) {
           Chart(EntryRecordOf(54, hr, 30, -2, "Sirius"));
           classes.push_back(-2);
         }
         return classes;
       },
       false},
      {"Sun, Moon and planets",
       [] {
         std::vector<int> classes;
         for (int body = 0; body <= 9; ++body) {
           Chart(EntryRecordOf(kCatPlanet, body, 27, 0));
           classes.push_back(0);
         }
         return classes;
       },
       false},
      {"comets and asteroids",
       [] {
         std::vector<int> classes;
         for (int i : {0, 7, 2999}) {
           Chart(EntryRecordOf(12, i, 13, 0, "C/2026 A1"));
           classes.push_back(0);
         }
         return classes;
       }},
      {"user objects of every class, from the finder and the user page",
       [] {
         std::vector<int> classes;
         for (int c = 0; c < kObjectClasses; ++c) {
           const ObjectRecord r = EntryRecordOf(kCatUser, 70000 + c, 16, c, "Mine");
           Chart(r, c % 2 ? -1 : static_cast<int32_t>(r.Catalog));
           classes.push_back(c);
         }
         return classes;
       }},
      {"objects of every type by their class (drill-down, selected objects)",
       [] {
         std::vector<int> classes;
         for (int type = 0; type < kObjectTypes; ++type)
           for (uint32_t catalog : {42u, static_cast<uint32_t>(kCatUser)}) {
             const int classCode = (type * 37) % kObjectClasses;
             Chart(EntryRecordOf(catalog, 40000 + type, type, type == 30 ? -3 : classCode),
                   ObjectTypeClass(type));
             classes.push_back(type == 30 ? -3 : classCode);
           }
         return classes;
       }},
  };
  for (const ListWriter& w : writers) {
    SCOPED_TRACE(w.kind);
    ASSERT_EQ(AllocSelectionList(), 1);
    const std::vector<int> classes = w.add();
    const int32_t n = SelectionList.entryCount;
    ASSERT_EQ(n, static_cast<int32_t>(classes.size()));
    const std::string written(reinterpret_cast<const char*>(SelectionList.entries.data()), size_t(n) * 72);
    std::string error;
    ASSERT_TRUE(WriteUserList("round", &error)) << error;
    ASSERT_EQ(AllocSelectionList(), 1);
    info_.clear();
    EXPECT_EQ(LoadListFile("round.lst"), ListLoad::Loaded);
    EXPECT_TRUE(info_.messages().empty()) << info_.messages().front().text1;
    ASSERT_EQ(SelectionList.entryCount, n);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(SelectionList.entries.data()), size_t(n) * 72), written);
    for (int32_t i = 0; i < n; ++i) {
      const SelectionEntry& e = SelectionList.entries[size_t(i)];
      EXPECT_EQ(e.ClassCode(), classes[size_t(i)]) << e.Name();
      ObjectRecord back{};
      SelectionEntryToChartObject(back, e);
      EXPECT_EQ(back.ClassCode, classes[size_t(i)]) << e.Name();
    }
    if (!w.memo) continue;
    // The memo export of the list imports back to the same memo.
    const std::string memo = ListMemoText();
    info_.clear();
    ASSERT_EQ(ImportListText(memo), 1);
    EXPECT_EQ(SelectionList.entryCount, n);
    EXPECT_TRUE(info_.messages().empty()) << info_.messages().front().text1;
    // A class comes back by its text: every class that its text names (a
    // few texts name two classes: the first is read).
    bool named = true;
    for (int32_t i = 0; i < std::min(n, SelectionList.entryCount); ++i) {
      const int c = classes[size_t(i)];
      char text[16];
      ObjectClassToStr(text, c);
      if (c > 0 && ObjectClassCode(text) == c) {
        EXPECT_EQ(SelectionList.entries[size_t(i)].ClassCode(), c) << text;
      } else if (c > 0) {
        named = false;
      }
    }
    if (named) {
      EXPECT_EQ(ListMemoText(), memo);
    }
  }
}

// A list of an older version kept only the class code's low byte and left
// the name's spare byte 0: its entries read as they did.
TEST_F(ListEntries, OlderEntriesKeepTheirClassByte) {
  ASSERT_EQ(AllocSelectionList(), 1);
  SelectionEntry e{};
  e.SetTypeIndex(16);
  e.SetExtraAndClass(0, 0x9C);
  EXPECT_EQ(e.bytes[15], 0);
  EXPECT_EQ(e.ClassCode(), 0x9C);
  e.SetExtraAndClass(0, 271);
  EXPECT_EQ(e.bytes[55], 271 & 0xFF);
  EXPECT_EQ(e.bytes[15], 1);
  EXPECT_EQ(e.ClassCode(), 271);
  e.SetName("A new name");  // the name leaves the class alone
  EXPECT_EQ(e.ClassCode(), 271);
  e.SetTypeIndex(30);
  e.SetExtraAndClass(0, -3);
  EXPECT_EQ(e.bytes[15], 0);
  EXPECT_EQ(e.ClassCode(), -3);
}

}  // namespace
