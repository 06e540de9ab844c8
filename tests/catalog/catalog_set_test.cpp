// Opening the catalogue set: the main star file the setting asks for, the
// fall-back when that file is missing, and the star buffer's end mark.
#include "catalog/catalog_set.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "catalog/catalog_files.h"
#include "catalog/named_lists.h"
#include "catalog/object_files.h"
#include "catalog/object_record_codec.h"
#include "catalog/object_tables.h"
#include "records/preferences.h"
#include "shell/shared_buffers.h"
#include "tests/catalog/star_fixture.h"
#include "tests/support/info_recorder.h"
#include "tools/ppcbuild/ppc_writer.h"

namespace fs = std::filesystem;

namespace {

// A data folder with the default-star file, a small object file of three NGC
// records and the main star files whose rows are given; row r holds r + 1
// blocks, the Tycho rows 30000 (so 80 stars to a block).
class CatalogSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(
        ppc::WriteBlankCatalogFile(folder.data() + "/orvinelle_default_stars.ppc", 44, 0, error));
    std::vector<uint8_t> bytes(3 * kObjectRecordSize);
    for (int i = 0; i < 3; ++i) {
      ObjectRecord r{};
      r.Catalog = kCatNgc;
      r.Number = i + 1;
      r.Magnitude = 99;
      EncodeObjectRecord(r, bytes.data() + i * kObjectRecordSize);
    }
    ASSERT_TRUE(ppc::WriteCatalogFile(folder.data() + "/orvinelle_obj_1k.ppc", kObjectRecordSize,
                                      bytes, error));
    Reset();
  }
  void TearDown() override {
    CloseAllCatalogs();
    ClearNamedLists();
    StarBuffer.reset();
  }
  void Reset() {
    CloseAllCatalogs();
    CatalogsOpened = false;
    ClearNamedLists();
    ResetCatalogs(folder.path());
    Preferences.CardCatalog = 0;
  }
  void WriteStarFiles(std::initializer_list<int> rows) {
    std::string error;
    for (int row : rows) {
      const bool tycho = row >= 5;
      ASSERT_TRUE(ppc::WriteBlankCatalogFile(folder.data() + "/" + StarFileTable[row],
                                          tycho ? 960 : 504, tycho ? 30000 : uint32_t(row + 1),
                                          error));
    }
  }

  TempFolder folder;
};

TEST_F(CatalogSetTest, MissingStarFileFallsBackAndObjectsStillLoad) {
  struct Case {
    int setting;
    std::vector<int> rows;  // star files present
    int settingAfter;       // the row open afterwards; 0 none
    const char* missing;    // the file the one message names; "" no message
  } cases[] = {
      {6, {0, 1, 2, 3, 4}, 4, "orvinelle_tycho_2500k.ppc"},
      {5, {0, 1, 2, 3, 4, 6}, 4, "orvinelle_tycho_390k.ppc"},
      {6, {0, 1, 2, 3, 4, 5, 6}, 6, ""},
      {4, {0, 1, 2, 3}, 3, "orvinelle_hip_110k.ppc"},
      {6, {0, 1, 2, 3}, 3, "orvinelle_tycho_2500k.ppc"},
      {6, {0}, 0, "orvinelle_tycho_2500k.ppc"},
      {1, {0, 2, 3, 4}, 0, "orvinelle_hip_16k.ppc"},
      {2, {0, 1, 2, 3, 4}, 2, ""},
      {0, {0, 1, 2, 3, 4}, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "setting " << c.setting << ", " << c.rows.size() << " files");
    for (int row = 0; row < kStarFileRows; ++row)
      fs::remove(folder.data() + "/" + StarFileTable[row]);
    for (int row : c.rows) WriteStarFiles({row});
    Reset();
    Preferences.CardCatalog = c.setting;
    Preferences.StarsShown = 1;
    InfoRecorder info;
    EXPECT_EQ(OpenAllCatalogs(), 0);
    // The deep-sky objects load whatever became of the star file.
    EXPECT_EQ(ObjectCount(), 3);
    EXPECT_EQ(Preferences.CardCatalog, c.settingAfter);
    EXPECT_EQ(IsStarFileOpen(), c.settingAfter != 0 ? 1 : 0);
    if (c.settingAfter != 0) {
      EXPECT_EQ(CatalogRecordCount(StarFileSlot, 1),
                c.settingAfter >= 5 ? 30000 : c.settingAfter + 1);
      EXPECT_EQ(StarsPerBlock, c.settingAfter >= 5 ? 80 : 42);
      EXPECT_EQ(Preferences.StarsShown, 1);
    } else {
      EXPECT_EQ(StarsPerBlock, 0);
      EXPECT_EQ(Preferences.StarsShown, 0);
    }
    if (*c.missing) {
      ASSERT_EQ(info.messages().size(), 1u);
      EXPECT_NE(info.messages()[0].text1.find(c.missing), std::string::npos)
          << info.messages()[0].text1;
      const std::string instead =
          c.settingAfter ? std::string("Using ") + StarFileTable[c.settingAfter] + " instead"
                         : "Using only the default stars";
      const std::string& said = info.messages()[0].text2;
      EXPECT_EQ(said.substr(0, instead.size()), instead) << said;
      // What to do: where the file belongs on this machine and what builds it.
      EXPECT_NE(info.messages()[0].text1.find(folder.data()), std::string::npos) << info.messages()[0].text1;
      EXPECT_NE(said.find(c.setting >= kFirstTychoRow ? "ppcbuild --tycho2" : "scripts/build-data.sh"),
                std::string::npos)
          << said;
    } else {
      EXPECT_TRUE(info.messages().empty());
    }
    // The setting now names a file that opens: the next opening is silent,
    // and the chart's levels stay within it.
    info.clear();
    EXPECT_EQ(EnsureCatalogsOpen(1), 1);
    EXPECT_TRUE(info.messages().empty());
    EXPECT_EQ(OpenStarFile(15), c.settingAfter != 0 ? 1 : 0);
    EXPECT_TRUE(info.messages().empty());
  }
}

TEST_F(CatalogSetTest, OpeningWritesTheStarBufferEndMark) {
  StarBuffer = std::make_unique<int32_t[]>(kStarBufferWords);
  struct Case {
    bool defaultStars;
    int32_t first;  // the buffer's first word afterwards
  } cases[] = {{true, 20000000}, {false, 20000000}};
  for (const Case& c : cases) {
    if (!c.defaultStars) fs::remove(folder.data() + "/orvinelle_default_stars.ppc");
    Reset();
    StarBuffer[0] = 1234;  // stars of an earlier drawing
    StarBuffer[1] = 5678;
    InfoRecorder info;
    EXPECT_EQ(OpenAllCatalogs(), c.defaultStars ? 0 : -1);
    EXPECT_EQ(StarBuffer[0], c.first) << c.defaultStars;
    EXPECT_EQ(StarBuffer[1], 5678);
  }
  // Without a buffer the opening goes on.
  StarBuffer.reset();
  WriteStarFiles({0});
  std::string error;
  ASSERT_TRUE(
      ppc::WriteBlankCatalogFile(folder.data() + "/orvinelle_default_stars.ppc", 44, 0, error));
  Reset();
  EXPECT_EQ(OpenAllCatalogs(), 0);
  EXPECT_EQ(ObjectCount(), 3);
}

}  // namespace
