// The finder's search: the chosen catalogue and number text (or object row)
// resolved into the selected object, through the controls the finder binds.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "catalog/catalog_files.h"
#include "catalog/catalog_lookup.h"
#include "catalog/catalog_set.h"
#include "catalog/object_files.h"
#include "catalog/object_tables.h"
#include "catalog/selected_object.h"
#include "compute/calendar.h"
#include "records/preferences.h"
#include "resources/ids.h"
#include "tests/catalog/deepsky_fixture.h"
#include "tests/catalog/star_fixture.h"
#include "tests/support/info_recorder.h"

namespace {

// What the search did to the finder's controls.
struct Controls {
  std::string numberField, label;
  int32_t objectRow = 0, shownRow = -1;
  int redraws = 0, orbitComet = -1;
};
Controls controls;

void Bind() {
  controls = Controls{};
  FinderControls c;
  c.getNumberField = [](char* out, int size) { std::snprintf(out, size_t(size), "%s", controls.numberField.c_str()); };
  c.setObjectLabel = [](const char* text) { controls.label = text; };
  c.getObjectRow = [] { return controls.objectRow; };
  c.setObjectRow = [](int32_t row) { controls.shownRow = row; };
  c.redrawData = [] { ++controls.redraws; };
  SetFinderControls(c);
  SetOrbitCometSetter([](int32_t index) { controls.orbitComet = index; });
  SelectedObject = SelectedObjectRecord{};
  FinderState = FinderStateRecord{};
}

void Search(int32_t code, const char* numberText, int redraw = 0) {
  FinderState.catalogCode = code;
  std::snprintf(FinderState.numberText, sizeof FinderState.numberText, "%s", numberText);
  FindCatalogObject(redraw);
}

TEST(FinderSearch, RowCataloguesTakeThePopupRow) {
  Bind();
  CurrentYear = 2024, CurrentMonth = 2, CurrentDay = 1, CurrentHour = 0;
  const struct { int32_t code, row; const char* name; int kind; } cases[] = {
      {13, 0, "Andromedae", kInfoTabConstellations},  // the genitive replaces the abbreviation
      {41, 10, "February Leonids", kInfoTabMeteorShowers},
      {45, 5, "Jupiter", kInfoTabPlanets},
  };
  for (const auto& c : cases) {
    Bind();
    controls.objectRow = c.row;
    Search(c.code, "1", 1);  // the typed value is not used
    EXPECT_EQ(FinderState.found, 1) << c.name;
    EXPECT_EQ(SelectedObject.isSelected, 1) << c.name;
    EXPECT_STREQ(SelectedObject.name, c.name);
    EXPECT_EQ(controls.label, c.name);
    EXPECT_EQ(controls.shownRow, c.row) << c.name;
    EXPECT_EQ(SelectedObject.sourceIndex, c.row + 1) << c.name;
    EXPECT_EQ(SelectedObject.kind, c.kind) << c.name;
    EXPECT_EQ(FinderState.listChoice, c.row) << c.name;
    EXPECT_EQ(controls.redraws, 1) << c.name;
    EXPECT_EQ(controls.orbitComet, -1) << c.name;
  }
  // A row the table lacks: the popup goes back to row 0, nothing selected.
  Bind();
  controls.objectRow = 89;
  Search(13, "1");
  EXPECT_EQ(FinderState.found, 0);
  EXPECT_EQ(SelectedObject.isSelected, 0);
  EXPECT_EQ(controls.shownRow, 0);
  EXPECT_EQ(controls.redraws, 0);
  // An empty number text ends the search before anything is looked up.
  Bind();
  Search(45, "", 1);
  EXPECT_EQ(FinderState.found, 0);
  EXPECT_EQ(controls.shownRow, -1);
  EXPECT_EQ(controls.redraws, 1);
}

TEST(FinderSearch, TychoTextNeedsARegionAndAStar) {
  Bind();
  InfoRecorder info;
  Preferences.CardCatalog = 0;  // no star file: nothing is found, the number shows
  controls.numberField = "TYC4683-1239-1";
  Search(60, "");
  EXPECT_EQ(FinderState.listChoice, 468301239);
  EXPECT_EQ(FinderState.found, 0);
  EXPECT_EQ(SelectedObject.isSelected, 0);
  ASSERT_FALSE(info.messages().empty());
  EXPECT_EQ(info.messages().back().text1, "Can't find stellar catalog");

  Bind();
  info.clear();
  controls.numberField = "TYC4683";
  Search(60, "");
  ASSERT_EQ(info.messages().size(), 1u);
  EXPECT_EQ(info.messages()[0].text1, "It seems the format is not correct.");
  EXPECT_EQ(info.messages()[0].text2, "Please use this one:\nTYCnnnn-nnnnnn-1");
  EXPECT_EQ(FinderState.listChoice, 0);
}

class FinderStarSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetCatalogs(folder.path());
    Preferences.CardCatalog = 4;
    ppc::StarSources sources = FixtureSources();
    sources.brightStars = folder.path() + "/bsc";
    WriteSyntheticBrightStars(sources.brightStars, 9100);
    ASSERT_EQ(BuildStarFixture(folder.path(), sources, FixtureOptions()), "");
    Bind();
  }
  void TearDown() override { ResetCatalogs(folder.path()); }
  TempFolder folder;
};

// A number the index lacks says so and leaves the selection as it was: the
// last object found stays selected only if it was.
TEST_F(FinderStarSearch, HrNumbersFoundAndNot) {
  InfoRecorder info;
  Search(28, "42");
  EXPECT_EQ(FinderState.found, 1);
  EXPECT_EQ(SelectedObject.isSelected, 1);
  EXPECT_STREQ(SelectedObject.name, "HR42");
  EXPECT_EQ(SelectedObject.record.Number, 42);
  EXPECT_EQ(FinderState.listChoice, 42);
  EXPECT_TRUE(info.messages().empty());

  for (int before : {0, 1}) {
    Bind();
    info.clear();
    SelectedObject.isSelected = uint8_t(before);
    Search(28, "9150");
    EXPECT_EQ(FinderState.found, 0);
    EXPECT_EQ(SelectedObject.isSelected, before);
    EXPECT_EQ(SelectedObject.record.Name[0], 0);
    ASSERT_FALSE(info.messages().empty());  // the index reader may say more first
    EXPECT_EQ(info.messages().back().text1, "Not found");
  }
}

class FinderObjectSearch : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new TempFolder;
    ASSERT_EQ(BuildObjectFixture(folder_->path()), "");
  }
  static void TearDownTestSuite() {
    CloseAllCatalogs();
    delete folder_;
    folder_ = nullptr;
  }
  void SetUp() override {
    ResetObjectCatalogs(folder_->path());
    ASSERT_EQ(OpenAllCatalogs(), 0);
    Bind();
  }
  void TearDown() override { CloseAllCatalogs(); }
  static TempFolder* folder_;
};
TempFolder* FinderObjectSearch::folder_ = nullptr;

TEST_F(FinderObjectSearch, BinarySearchOfOneCatalogue) {
  // Every record of the file is found by its own catalogue and number.
  int searched = 0;
  for (int32_t i = 0; i < ObjectCount(); ++i) {
    ObjectRecord r{};
    ASSERT_EQ(GetObjectRecord(i, &r), 1);
    ASSERT_LT(r.Catalog, uint32_t(kCatalogCodes));
    const CatalogCode& c = CatalogCodeTable[r.Catalog];
    // The named lists are searched by their list position, not here.
    const bool namedList = r.Catalog == 9 || r.Catalog == 25 || r.Catalog == 40 || r.Catalog == 49;
    if (namedList || c.FirstRecord == kNoRecords || i < c.FirstRecord || i > c.EndRecord) continue;
    Bind();
    char text[16];
    std::snprintf(text, sizeof text, "%d", r.Number);
    Search(int32_t(r.Catalog), text);
    ASSERT_EQ(FinderState.found, 1) << c.Prefix << r.Number;
    EXPECT_EQ(SelectedObject.isSelected, 1);
    EXPECT_EQ(SelectedObject.record.Number, r.Number);
    EXPECT_EQ(SelectedObject.record.Catalog, r.Catalog);
    char name[32];
    std::snprintf(name, sizeof name, "%s%d", c.Prefix, r.Number);
    EXPECT_STREQ(SelectedObject.name, name);
    ++searched;
  }
  EXPECT_GT(searched, 0);
  // A number the catalogue lacks: found 0 and an empty name.
  Bind();
  std::snprintf(SelectedObject.name, sizeof SelectedObject.name, "M31");
  Search(kCatNgc, "7999");  // NGC ends at 7840
  EXPECT_EQ(FinderState.found, 0);
  EXPECT_STREQ(SelectedObject.name, "");
  EXPECT_EQ(SelectedObject.isSelected, 0);
}

}  // namespace
