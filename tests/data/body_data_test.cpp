// Checks of the constellation, comet, satellite and eyepiece files that
// scripts/build-data.sh wrote into the build folder's data/ from the real
// packages, and of the builder's log of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "catalog/catalog_files.h"
#include "catalog/catalog_set.h"
#include "catalog/constellation_lines.h"
#include "catalog/default_stars.h"
#include "catalog/eyepieces.h"
#include "catalog/feature_records.h"
#include "tools/ppcbuild/ppc_checker.h"

namespace fs = std::filesystem;

namespace {

// SetProgramFolder gets the build folder without /data, while direct file access in these tests
// uses this full path.
const std::string kData = std::string(ORV_BUILD_DIR) + "/data";

class BodyData : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here skips the test body, so a missing build gives this one hint instead of
    // a string of later errors. TearDown still runs.
    ASSERT_TRUE(fs::is_regular_file(kData + "/" + kConstellationFile))
        << "run scripts/build-data.sh " << ORV_BUILD_DIR << " first";
    SetProgramFolder(ORV_BUILD_DIR);
    // The loaded lines are global state; they are dropped before and after each test so that no
    // set carries over from one test to another.
    ForgetConstellationLines();
  }
  void TearDown() override {
    // All three slots are closed whichever of them the test opened, even after an assertion ended
    // it early.
    CloseCatalogFile(CometSlot);
    CloseCatalogFile(SatelliteSlot);
    CloseCatalogFile(DefaultStarSlot);
    ForgetConstellationLines();
  }
  // HR number of each default star, by index.
  std::vector<int> DefaultHr() {
    std::vector<int> hr;
    // An empty list reports the failed open; the caller's size check turns it into a test failure.
    if (!OpenCatalogFile(DefaultStarSlot, kDataFolder, kDefaultStarFileName)) return hr;
    DefaultStarRecord r{};
    // A record that cannot be read is skipped, which would shift every later star to a lower
    // index. The result is a valid index table only when its size equals the full star count.
    for (int i = 0; i < CatalogRecordCount(DefaultStarSlot, 1); ++i)
      if (ReadCatalogRecord(DefaultStarSlot, i, &r, sizeof r)) hr.push_back(r.Hr);
    return hr;
  }
};

TEST_F(BodyData, EveryFilePassesTheChecker) {
  for (const char* name : {kConstellationFile, kCometFile, kSatelliteFile, kEyepieceFile}) {
    const ppc::CheckResult r = ppc::CheckPpcFile(kData + "/" + name, name);
    // Only the first problem is printed, and the empty test guards front(), which is undefined on
    // an empty container.
    EXPECT_TRUE(r.ok) << r.summary << (r.problems.empty() ? "" : "\n" + r.problems.front());
  }
}

TEST_F(BodyData, EveryLineOfBothSetsJoinsTwoDefaultStars) {
  const std::vector<int> hr = DefaultHr();
  ASSERT_EQ(hr.size(), size_t(kDefaultStarCount));
  std::set<std::pair<int, int>> classic;
  for (int set : {0, 1}) {
    ASSERT_EQ(LoadConstellationLines(set), 1) << set;
    EXPECT_GT(ConstellationLines.Count, 600) << set;
    for (const ConstellationLine& l : ConstellationLines.Entries) {
      // This must be fatal: Start and End index hr just below, and a bad value would read outside
      // the vector.
      ASSERT_TRUE(l.Start >= 0 && l.Start < int(hr.size()) && l.End >= 0 && l.End < int(hr.size()));
      EXPECT_TRUE(l.Value >= 0 && l.Value <= 88 && l.Value != 11);
      // Pairs are kept as HR numbers in the direction the file draws them, so the check after the
      // loops tries both orders.
      if (set == 0) classic.insert({hr[size_t(l.Start)], hr[size_t(l.End)]});
    }
  }
  // Orion's belt to his shoulder: Alnitak (HR 1948) - Betelgeuse (HR 2061).
  EXPECT_TRUE(classic.count({1948, 2061}) || classic.count({2061, 1948}));
}

TEST_F(BodyData, CometsMinorPlanetsAndSatellitesByName) {
  ASSERT_EQ(OpenCatalogFile(CometSlot, kDataFolder, kCometFile), 1);
  ASSERT_EQ(OpenCatalogFile(SatelliteSlot, kDataFolder, kSatelliteFile), 1);
  std::set<std::string> comets, satellites;
  CometRecord c;
  // Unreadable records are passed over silently; the loss shows only if one of the names expected
  // below is then missing.
  for (int i = 0; i < CometCount(); ++i)
    if (GetCometRecord(i, &c)) comets.insert(c.Name);
  SatelliteRecord s;
  for (int i = 0; i < SatelliteCount(); ++i)
    if (GetSatelliteRecord(i, &s)) satellites.insert(s.Name);
  EXPECT_TRUE(comets.count("C/1995 O1 (Hale-Bopp)"));
  EXPECT_TRUE(comets.count("1 Ceres"));
  EXPECT_TRUE(satellites.count("ISS (ZARYA)"));
  EXPECT_GT(EyepieceCount(), 15);
}

TEST_F(BodyData, TheBuilderLogCountsWhatItKept) {
  std::ifstream in(kData + "/build.log");
  ASSERT_TRUE(in);
  std::stringstream text;
  text << in.rdbuf();
  const std::string log = text.str();
  // The counts are left open as \d+ so that newer packages with other totals still match.
  // regex_search finds each pattern anywhere in the log, so the order of its lines does not
  // matter.
  const char* patterns[] = {
      R"(set 0 Classic: \d+ lines \(\d+ left out without an HR number)",
      R"(set 1 Rey Lines: \d+ lines \(\d+ left out without an HR number)",
      R"(\d+ comets, \d+ minor planets kept of \d+ offered)",
      R"(\d+ satellites kept from )",
  };
  for (const char* p : patterns) EXPECT_TRUE(std::regex_search(log, std::regex(p))) << p;
}

}  // namespace
