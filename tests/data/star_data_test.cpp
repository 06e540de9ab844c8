// Checks of the star files that scripts/build-data.sh wrote into the build
// folder's data/ from the real catalogues.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "catalog/catalog_files.h"
#include "catalog/default_stars.h"
#include "catalog/record_file.h"
#include "catalog/star_files.h"
#include "records/preferences.h"
#include "tests/data/source_root.h"
#include "tools/ppcbuild/ppc_checker.h"
#include "tools/ppcbuild/sources.h"

namespace fs = std::filesystem;

namespace {

// Opens the built catalogue files through the program's own readers and compares what comes back
// with known star positions, record counts and the source tables. The fixture points the program
// at the build folder and resets the catalogue state around each test, because slots, star level
// and default star list are globals. Tests that read DefaultStarList open its slot and call
// LoadDefaultStars first, and angles are turned from fixed point into hours or degrees before
// comparison.
constexpr double kPi = 3.14159265358979323846;
const std::string kStarData = std::string(ORV_BUILD_DIR) + "/data";

// Fixed-point angles are radians times 2^24, so 26353589 (a quarter turn, pi/2) gives 6 hours here
// and 90 degrees below.
double FixToHours(int32_t fix) { return fix / 16777216.0 * 12.0 / kPi; }
double FixToDegrees(int32_t fix) { return fix / 16777216.0 * 180.0 / kPi; }

class StarData : public ::testing::Test {
 protected:
  // A failed assertion here skips the test body, but TearDown still runs.
  void SetUp() override {
    ASSERT_TRUE(fs::is_regular_file(kStarData + "/orvinelle_default_stars.ppc"))
        << "run scripts/build-data.sh " << ORV_BUILD_DIR << " first";
    CloseCatalogFile(StarFileSlot);
    CloseCatalogFile(DefaultStarSlot);
    CurrentStarLevel = -1;
    ForgetDefaultStars();
    SetProgramFolder(ORV_BUILD_DIR);
    Preferences.CardCatalog = 4;
  }
  void TearDown() override {
    CloseCatalogFile(StarFileSlot);
    CloseCatalogFile(DefaultStarSlot);
    CurrentStarLevel = -1;
    ForgetDefaultStars();
  }
};

TEST_F(StarData, EveryFilePassesTheChecker) {
  const char* names[] = {"orvinelle_default_stars.ppc", "orvinelle_brightstar.ppc",
                         "orvinelle_hr.ppc",            "orvinelle_hr_idx.ppc",
                         "orvinelle_hip_16k.ppc",       "orvinelle_hip_32k.ppc",
                         "orvinelle_hip_64k.ppc",       "orvinelle_hip_110k.ppc",
                         "orvinelle_hip_110k_idx.ppc"};
  for (const char* name : names) {
    const ppc::CheckResult r = ppc::CheckPpcFile(kStarData + "/" + name, name);
    // front() may not be called on an empty list, hence the test for empty. EXPECT lets the loop
    // go on, so one run reports every bad file.
    EXPECT_TRUE(r.ok) << r.summary << (r.problems.empty() ? "" : "\n" + r.problems.front());
  }
}

// Sirius, J2000.0: RA 6h45m08.917s, Dec -16 42'58.02" (Hipparcos). The star
// entries hold whole seconds of RA (at most 0.5 s off) and of arc.
TEST_F(StarData, FindStarByNumberFindsSiriusInBothIndexedFiles) {
  const double ra = 6 + 45 / 60.0 + 8.917 / 3600.0;
  // The minus stands outside the sum so that minutes and seconds also count southward: -16.7161,
  // where -16 + 42/60 would give about -15.3.
  const double dec = -(16 + 42 / 60.0 + 58.02 / 3600.0);
  const struct {
    int level, number;
  } cases[] = {{8, 32349}, {0, 2491}};  // full Hipparcos file, HR file
  for (const auto& c : cases) {
    // Discards whatever level the previous case left before the next file is opened.
    CurrentStarLevel = -1;
    ASSERT_EQ(OpenStarFile(c.level), 1);
    const int32_t count = StarFileStarCount();
    if (c.level == 0) {
      EXPECT_TRUE(count >= 9101 && count <= 9199) << count;
    } else {
      EXPECT_TRUE(count >= 118001 && count <= 119999) << count;
    }
    StarPosition star{};
    // Fatal, because after a failed search the checks below would compare a zeroed star.
    ASSERT_GE(FindStarByNumber(c.number, star), 0) << c.number;
    EXPECT_EQ(star.Number, c.number);
    // With RA held as 6h45m09s the error is 0.083 s; the limit of 0.55 leaves a little room beyond
    // half a second for the fixed-point step.
    const double raErr = std::fabs(FixToHours(star.Ra) - ra) * 3600.0;       // seconds of time
    const double decErr = std::fabs(FixToDegrees(star.Dec) - dec) * 3600.0;  // arcseconds
    EXPECT_LT(raErr, 0.55) << c.number;
    EXPECT_LT(decErr, 1.0) << c.number;
    EXPECT_LE(star.MagnitudeCode, 0);  // brighter than magnitude 0: clamped
    std::printf("%s %d: RA off by %.2f s, Dec by %.2f\"\n", c.level ? "HIP" : "HR", c.number,
                raErr, decErr);
  }
}

TEST_F(StarData, DefaultStarsHoldTheBrightStarsAndEveryFigureStar) {
  ASSERT_EQ(OpenCatalogFile(DefaultStarSlot, kDataFolder, kDefaultStarFileName), 1);
  ASSERT_EQ(CatalogRecordCount(DefaultStarSlot, 1), kDefaultStarCount);
  ASSERT_EQ(LoadDefaultStars(0), 1);
  std::set<int> hr;
  for (int i = 0; i < kDefaultStarCount; ++i) hr.insert(DefaultStarList[size_t(i)].Hr);
  // The set drops duplicates, so equal sizes prove that each HR number occurs once. The same set
  // serves the lookups below.
  EXPECT_EQ(int(hr.size()), kDefaultStarCount);

  // Sirius, Canopus, Polaris at their J2000.0 places (within 1").
  const struct {
    int hr;
    double ra, dec;
  } bright[] = {{2491, 6.752477, -16.716116},
                {2326, 6.399197, -52.695661},
                {424, 2.530303, 89.264109}};
  for (const auto& b : bright) {
    // Without this, a star missing from the list would pass unnoticed, since the loop below would
    // match nothing.
    ASSERT_TRUE(hr.count(b.hr)) << b.hr;
    for (int i = 0; i < kDefaultStarCount; ++i) {
      const DefaultStarRecord& s = DefaultStarList[size_t(i)];
      if (s.Hr != b.hr) continue;
      // Hours times 15 are degrees, and cos(dec) shrinks them to distance on the sky. At Polaris
      // one second of RA is 15" of coordinate but only about 0.2" of sky, so without the cosine,
      // rounding to whole seconds could break the 1" limit.
      const double dra = (FixToHours(s.Ra) - b.ra) * 15.0 * std::cos(b.dec * kPi / 180.0);
      EXPECT_LT(std::hypot(dra, FixToDegrees(s.Dec) - b.dec) * 3600.0, 1.0) << b.hr;
    }
  }

  std::string error;
  std::set<int> figureHips;
  ppc::CrossIds ids;
  const std::string root = SourceRoot() + "/";
  ASSERT_TRUE(ppc::ReadFigureStars(root + ppc::kFigureSource.relativePath, figureHips, error))
      << error;
  ASSERT_TRUE(ppc::ReadCrossIds(root + ppc::kCrossIdSource.relativePath, ids, error)) << error;
  int figureStars = 0;
  for (int hip : figureHips) {
    auto found = ids.hipToHr.find(hip);
    // Figure stars without an HR number can't be looked up in a list keyed by HR, so they are left
    // out of the count.
    if (found == ids.hipToHr.end()) continue;
    ++figureStars;
    EXPECT_TRUE(hr.count(found->second)) << "HIP " << hip << " HR " << found->second;
  }
  // Keeps the loop from passing on nothing, as it would if the source files gave few or no
  // matches.
  EXPECT_GT(figureStars, 600);
}

TEST_F(StarData, BrightStarNamesPointAtTheirStars) {
  ASSERT_EQ(OpenCatalogFile(DefaultStarSlot, kDataFolder, kDefaultStarFileName), 1);
  // StarIndex below is a position in DefaultStarList, so the list must be loaded before the names
  // are followed.
  ASSERT_EQ(LoadDefaultStars(0), 1);
  const int32_t count = BrightStarCount();
  ASSERT_GT(count, 100);
  bool sirius = false;
  for (int32_t i = 0; i < count; ++i) {
    BrightStarRecord r{};
    ASSERT_EQ(GetBrightStarRecord(i, &r), 1);
    if (std::string(r.Name) == "Sirius") sirius = DefaultStarList[size_t(r.StarIndex)].Hr == 2491;
  }
  // Fails both when no record is named Sirius and when the record with that name leads to another
  // star.
  EXPECT_TRUE(sirius);
}

}  // namespace
