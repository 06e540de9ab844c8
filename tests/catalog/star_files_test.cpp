#include "catalog/star_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "catalog/catalog_files.h"
#include "compute/fixed_trig.h"
#include "records/preferences.h"
#include "tests/catalog/star_fixture.h"
#include "tests/support/info_recorder.h"
#include "tools/ppcbuild/ppc_writer.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

TEST(StarDecoding, SignedPartsToFixAngles) {
  // The shift of the 64-bit product rounds toward minus infinity.
  EXPECT_EQ(StarRaToFix(12, 0, 0), kFixPi);
  EXPECT_EQ(StarRaToFix(0, -30, 0), -2196133);
  // Other positions agree with radians x 2^24 to a few units.
  struct Case {
    int a, b, c;
    bool ra;
  } cases[] = {{23, 59, 59, true}, {6, 45, 9, true}, {-16, -42, -58, false},
               {89, 15, 51, false}, {0, 0, -1, false}, {-90, 0, 0, false}};
  for (const Case& k : cases) {
    const double value = k.a + k.b / 60.0 + k.c / 3600.0;
    const double radians = value * (k.ra ? kPi / 12 : kPi / 180);
    const int32_t fix = k.ra ? StarRaToFix(k.a, k.b, k.c) : StarDecToFix(k.a, k.b, k.c);
    EXPECT_NEAR(fix, radians * 16777216.0, 3.0) << k.a << " " << k.b << " " << k.c;
  }
}

class StarFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetCatalogs(folder.path());
    Preferences.CardCatalog = 4;
  }
  void TearDown() override { ResetCatalogs(folder.path()); }

  // Builds from the small sources with a synthetic Hipparcos catalogue.
  void Build(int hipStars, double decFrom, double decStep) {
    ppc::StarSources sources = FixtureSources();
    sources.hipparcos = folder.path() + "/hip.json";
    WriteSyntheticHipparcos(sources.hipparcos, hipStars, decFrom, decStep);
    ASSERT_EQ(BuildStarFixture(folder.path(), sources, FixtureOptions()), "");
  }
  int OpenFullHipparcos() { return OpenStarFile(8); }

  TempFolder folder;
  InfoRecorder info;
};

TEST_F(StarFileTest, FindStarBlockByDecAnswersTheFirstBlockThatCanHoldIt) {
  // 126 stars from -80 degrees one degree apart: blocks start at -80, -38, 4.
  // The answer is the first block that can hold a star of that declination:
  // block 0 for the far south, and the block before one that starts exactly
  // there (its last stars may share the arcminute).
  Build(126, -80.0, 1.0);
  ASSERT_EQ(OpenFullHipparcos(), 1);
  ASSERT_EQ(RecordFileCount(StarFileSlot.File.get()), 3);
  const struct {
    float dec;
    int32_t block;
  } cases[] = {{-38.0f, 0}, {-37.5f, 1}, {10.0f, 2}, {-60.0f, 0},      {4.0f, 1},
               {4.1f, 2},   {90.0f, 2},   {-90.0f, 0}, {90.0001f, -1}, {-90.0001f, -1},
               {-0.5f, 1},
               {NAN, -1}};  // a damaged Tycho index can hand in NaN
  for (const auto& c : cases) EXPECT_EQ(FindStarBlockByDec(c.dec), c.block) << c.dec;
  EXPECT_TRUE(info.messages().empty());
}

TEST_F(StarFileTest, OneBlockFileAnswersBlockZero) {
  Build(30, -10.0, 0.5);
  ASSERT_EQ(OpenFullHipparcos(), 1);
  ASSERT_EQ(RecordFileCount(StarFileSlot.File.get()), 1);
  for (float dec : {-90.0f, -5.0f, 0.0f, 89.9f}) EXPECT_EQ(FindStarBlockByDec(dec), 0) << dec;
}

TEST_F(StarFileTest, EntriesDecodeToTheirCataloguePositions) {
  Build(126, -80.0, 1.0);
  ASSERT_EQ(OpenFullHipparcos(), 1);
  EXPECT_EQ(StarFileStarCount(), 126);
  StarPosition star{};
  // Star 43 is the first of block 1 (declination -38).
  EXPECT_EQ(GetStarEntry(42, star), 43u);
  EXPECT_EQ(star.Dec, StarDecToFix(-38, 0, 0));
  EXPECT_EQ(star.MagnitudeCode, 128);
  EXPECT_EQ(star.ColourCode, 5);
  // Without a star file: one message, nothing decoded.
  CloseCatalogFile(StarFileSlot);
  EXPECT_EQ(GetStarEntry(0, star), 0u);
  ASSERT_EQ(info.messages().size(), 1u);
  EXPECT_EQ(info.messages()[0].text1, "Database Hipparcos isn't open!");
  EXPECT_EQ(FindStarBlockByDec(0.0f), -1);
  EXPECT_EQ(StarFileStarCount(), 0);
}

TEST_F(StarFileTest, FindStarByNumberUsesTheHrIndex) {
  // 9100 HR stars fill 217 blocks: a star count that the HR index serves.
  ppc::StarSources sources = FixtureSources();
  sources.brightStars = folder.path() + "/bsc";
  WriteSyntheticBrightStars(sources.brightStars, 9100);
  ASSERT_EQ(BuildStarFixture(folder.path(), sources, FixtureOptions()), "");
  ASSERT_EQ(OpenStarFile(0), 1);
  ASSERT_EQ(StarFileStarCount(), 9114);

  StarPosition star{};
  const int32_t block = FindStarByNumber(42, star);
  ASSERT_GE(block, 0);
  EXPECT_EQ(star.Number, 42);
  for (int32_t n : {0, 121001, 9101}) EXPECT_EQ(FindStarByNumber(n, star), -1) << n;

  // HR 42 is looked up in index record 1, slot 0: point that slot elsewhere
  // (and give the file the check sum of its new records).
  const char other[2] = {char(block == 0 ? 1 : 0), 0};
  PatchRecords(folder.data() + "/orvinelle_hr_idx.ppc", 16 + 84 * 1 + 0, other, 2);
  EXPECT_EQ(FindStarByNumber(42, star), -1);
  EXPECT_TRUE(info.messages().empty());

  std::filesystem::remove(folder.data() + "/orvinelle_hr_idx.ppc");
  EXPECT_EQ(FindStarByNumber(42, star), -1);
  EXPECT_EQ(FindStarByNumber(43, star), -1);
  // Once, naming the file and the reason.
  ASSERT_EQ(info.messages().size(), 1u);
  EXPECT_EQ(info.messages()[0].text1, "Could not open Hipparcos index file");
  EXPECT_EQ(info.messages()[0].text2,
            "The star index file orvinelle_hr_idx.ppc in " + folder.data() + "/ is missing.");
}

TEST_F(StarFileTest, FindStarByNumberNeedsAnIndexedStarCount) {
  Build(126, -80.0, 1.0);
  Preferences.CardCatalog = 1;
  ASSERT_EQ(OpenStarFile(12), 1);  // capped to the 16k extract
  StarPosition star{};
  EXPECT_EQ(FindStarByNumber(1, star), -1);
  EXPECT_TRUE(info.messages().empty());
}

TEST_F(StarFileTest, BlockSizeFollowsTheRecordCount) {
  std::string error;
  for (uint32_t count : {25000u, 25001u}) {
    ResetCatalogs(folder.path());
    const uint32_t perBlock = count > 25000 ? 80 : 42;
    ASSERT_TRUE(ppc::WriteBlankCatalogFile(folder.data() + "/orvinelle_hr.ppc", 12 * perBlock, count,
                                        error));
    ASSERT_EQ(OpenStarFile(0), 1);
    EXPECT_EQ(StarsPerBlock, int32_t(perBlock)) << count;
  }
}

TEST_F(StarFileTest, OpenStarFileChoosesAndCapsTheFile) {
  std::string error;
  for (int row = 0; row < 5; ++row)
    ASSERT_TRUE(ppc::WriteBlankCatalogFile(folder.data() + "/" + StarFileTable[row], 504,
                                        uint32_t(row + 1), error));
  Preferences.CardCatalog = 3;
  const struct {
    int level, records;
  } cases[] = {{9, 4}, {2, 1}, {5, 2}, {6, 3}, {15, 4}};
  for (const auto& c : cases) {
    ASSERT_EQ(OpenStarFile(c.level), 1) << c.level;
    EXPECT_EQ(CatalogRecordCount(StarFileSlot, 1), c.records) << c.level;
    EXPECT_EQ(CurrentStarLevel, c.level);
  }
  // The same level again keeps the open file, even once it is gone on disk.
  std::filesystem::remove(folder.data() + "/orvinelle_hip_64k.ppc");
  EXPECT_EQ(OpenStarFile(15), 1);
  EXPECT_EQ(IsStarFileOpen(), 1);
  EXPECT_TRUE(info.messages().empty());

  // A reset level opens again and reports the missing file.
  CurrentStarLevel = -1;
  EXPECT_EQ(OpenStarFile(15), 0);
  ASSERT_EQ(info.messages().size(), 1u);
  // The message names the file, the folder where it was looked for and why.
  EXPECT_EQ(info.messages()[0].text1, "Could not open optional stellar database");
  EXPECT_EQ(info.messages()[0].text2, "The star file orvinelle_hip_64k.ppc in " + folder.data() +
                                          "/ is missing.\nUse only default stars.");
  EXPECT_EQ(StarsPerBlock, 0);
  EXPECT_EQ(CurrentStarLevel, -1);
  EXPECT_EQ(IsStarFileOpen(), 0);

  Preferences.CardCatalog = 0;
  for (int level : {0, 8, 15}) EXPECT_EQ(OpenStarFile(level), 0);
  Preferences.CardCatalog = 3;
  for (int level : {-1, 16}) EXPECT_EQ(OpenStarFile(level), 0);
}

}  // namespace
