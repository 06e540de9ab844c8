// The catalogue builder's encodings, sources and checks.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "catalog/catalog_files.h"
#include "catalog/default_stars.h"
#include "skyview/projection_engine.h"
#include "compute/calendar.h"
#include "platform/core/clock.h"
#include "records/preferences.h"
#include "tests/catalog/star_fixture.h"
#include "tests/support/info_recorder.h"
#include "tools/ppcbuild/ppc_checker.h"
#include "tools/ppcbuild/sky.h"

namespace fs = std::filesystem;

namespace {

// Codes count sixteenths of a magnitude, held within 0 to 255: 4.5 x 16 = 72, and 15.9 x 16 =
// 254.4 gives 254. Stars brighter than 0 stay at 0. 17.2 x 16 = 275 stays at 255, where a wrapped
// byte would hold 19 and turn a faint star into a bright one.
TEST(BuilderEncoding, MagnitudeCodesClampInsteadOfWrapping) {
  const struct {
    double magnitude;
    int code;
  } cases[] = {{-1.46, 0}, {-0.01, 0}, {0.0, 0}, {4.5, 72}, {15.9, 254}, {15.94, 255},
               {16.0, 255}, {17.2, 255}};
  for (const auto& c : cases) EXPECT_EQ(ppc::MagnitudeCode(c.magnitude), c.code) << c.magnitude;
  // The same scale without the clamp at 0: -1.46 x 16 = -23.36 keeps its sign.
  EXPECT_EQ(ppc::Magnitude16(-1.46), -23);
  // Colours are tenths rounded to the nearest, so 18.5 gives 19 and -2.6 gives -3; cutting the
  // fraction off would give 18 and -2.
  EXPECT_EQ(ppc::ColourCode(1.85), 19);
  EXPECT_EQ(ppc::ColourCode(-0.26), -3);
}

// The sign goes on each part that isn't 0, so -0.5 degrees still reads as south through its -30
// minutes although its degrees are 0. Rounding to whole seconds carries upwards: 23.99999 hours is
// 0.036 s short of 24 and wraps to 0 0 0, while 89.99999 degrees becomes 90 0 0.
TEST(BuilderEncoding, SexagesimalPartsCarryTheSign) {
  const struct {
    double value;
    bool ra;
    int a, b, c;
  } cases[] = {{6.7525, true, 6, 45, 9},        {23.99999, true, 0, 0, 0},
               {-16.7161, false, -16, -42, -58}, {-0.5, false, 0, -30, 0},
               {-0.0001, false, 0, 0, 0},        {89.99999, false, 90, 0, 0}};
  for (const auto& c : cases) {
    const ppc::Sexagesimal s = c.ra ? ppc::RaParts(c.value) : ppc::DecParts(c.value);
    EXPECT_EQ(s.a, c.a) << c.value;
    EXPECT_EQ(s.b, c.b) << c.value;
    EXPECT_EQ(s.c, c.c) << c.value;
  }
}

// 'a' is 0x61, and 0x350 + 0x61 = 0x3B1, alpha. Sigma is 's' and not 'r', because 0x350 + 'r'
// would be 0x3C2, the final sigma. An empty or unknown name gives 0.
TEST(BuilderEncoding, BayerGlyphsAreGreekLettersOfTheSymbolFont) {
  // U+0350 + code is the Greek small letter; final sigma is never used.
  const struct {
    const char* name;
    int code;
  } cases[] = {{"Alp", 'a'}, {"Bet", 'b'}, {"Rho", 'q'}, {"Sig", 's'},
               {"Tau", 't'}, {"Ome", 'y'}, {"", 0},     {"Foo", 0}};
  for (const auto& c : cases) EXPECT_EQ(ppc::BayerGlyph(c.name), c.code) << c.name;
  EXPECT_EQ(0x350 + ppc::BayerGlyph("Ome"), 0x3C9);  // omega
  EXPECT_EQ(ppc::ConstellationIndex("Cnc"), 22);
  EXPECT_EQ(ppc::ConstellationIndex("Vul"), 88);
  // Unknown abbreviations give -1, because 0 is itself a valid index.
  EXPECT_EQ(ppc::ConstellationIndex("XYZ"), -1);
}

TEST(BuilderEncoding, PrecessionToB1875MatchesErfa) {
  // precession_b1875.csv: ERFA's IAU 1976 precession (tests/reference).
  std::ifstream in(std::string(ORV_SOURCE_DIR) + "/tests/reference/precession_b1875.csv");
  ASSERT_TRUE(in);
  std::string line;
  std::getline(in, line);
  double worst = 0;
  int rows = 0;
  while (std::getline(in, line)) {
    double ra, dec, ra1875, dec1875;
    ASSERT_EQ(std::sscanf(line.c_str(), "%lf,%lf,%lf,%lf", &ra, &dec, &ra1875, &dec1875), 4);
    double a, d;
    // This Julian date is B1875.0, the epoch to which the constellation boundaries are drawn.
    ppc::PrecessFromJ2000(ra, dec, 2405889.25855, a, d);
    // The remainder takes the short way round 24 hours: 23.9999 against 0.0001 differs by -0.0002
    // hours, not by 23.9998. The factor 15 and the cosine turn hours into degrees on the sky,
    // comparable with the declination's.
    double da = std::remainder(a - ra1875, 24.0) * 15.0 * std::cos(dec1875 * M_PI / 180);
    const double arcsec = std::hypot(da, d - dec1875) * 3600.0;
    worst = std::max(worst, arcsec);
    ++rows;
  }
  // Without this count a file with nothing after its heading would pass, since the worst error
  // would stay 0.
  EXPECT_EQ(rows, 8);
  EXPECT_LT(worst, 0.01);  // arcseconds
  std::printf("precession to B1875: worst error %.2e arcsec\n", worst);
}

class BuilderTest : public ::testing::Test {
 protected:
  TempFolder folder;
};

// BuildStarFixture returns its error as text, empty on success. The sources are taken afresh
// before the second case, so that the cross-identification file is the only one missing there.
TEST_F(BuilderTest, MissingSourceNamesItsPackageAndWritesNothing) {
  ppc::StarSources sources = FixtureSources();
  sources.hipparcos = folder.path() + "/none.json";
  const std::string error = BuildStarFixture(folder.path(), sources, FixtureOptions());
  EXPECT_NE(error.find("d3-celestial (npm)"), std::string::npos) << error;
  EXPECT_TRUE(fs::is_empty(folder.data()));
  sources = FixtureSources();
  sources.crossIds = folder.path() + "/none.dat";
  EXPECT_NE(BuildStarFixture(folder.path(), sources, FixtureOptions()).find("stellarium-data"),
            std::string::npos);
}

TEST_F(BuilderTest, WritesEveryStarFileThatTheCheckerPasses) {
  ASSERT_EQ(BuildStarFixture(folder.path(), FixtureSources(), FixtureOptions()), "");
  int files = 0;
  for (const auto& entry : fs::directory_iterator(folder.data())) {
    const std::string name = entry.path().filename().string();
    EXPECT_EQ(entry.path().extension(), ".ppc") << name;  // no temporary left
    // The name is passed beside the path because the checker picks its checks by file name.
    const ppc::CheckResult r = ppc::CheckPpcFile(entry.path().string(), name);
    EXPECT_TRUE(r.ok) << r.summary;
    ++files;
  }
  // Default, bright, HR and its index, 16k, 110k and its index, figure lines.
  EXPECT_EQ(files, 8);
}

// The default stars carry the proper motions of the HIP numbers their HR
// numbers cross to (the fixture's excerpt of hip_pm.dat), read apart from the
// working fields at load; a star without one carries none. The chart draws
// them at its date.
TEST_F(BuilderTest, DefaultStarsCarryTheirProperMotion) {
  ASSERT_EQ(BuildStarFixture(folder.path(), FixtureSources(), FixtureOptions()), "");
  ResetCatalogs(folder.path());
  InfoRecorder info;  // six stars of the 1646 the load looks for: it says so
  ASSERT_EQ(OpenCatalogFile(DefaultStarSlot, kDataFolder, kDefaultStarFileName), 1);
  ASSERT_EQ(LoadDefaultStars(0), 1);
  const struct {
    int hr;
    int32_t hip;
    float pmRa, pmDec;
  } cases[] = {{2491, 32349, -546.01f, -1223.07f}, {7001, 91262, 201.03f, 287.47f}, {1713, 24436, 0, 0}};
  // The motions share their index with the star list, so an index found by HR number serves both,
  // and the HIP number must lead back to it. Rigel keeps its HIP number though its motion is 0.
  for (const auto& c : cases) {
    const int i = DefaultStarOfHr(c.hr);
    ASSERT_GE(i, 0) << c.hr;
    EXPECT_EQ(DefaultStarMotions[size_t(i)].hip, c.hip) << c.hr;
    EXPECT_EQ(DefaultStarOfHip(c.hip), i) << c.hr;
    EXPECT_FLOAT_EQ(DefaultStarMotions[size_t(i)].pmRaCosDecMas, c.pmRa) << c.hr;
    EXPECT_FLOAT_EQ(DefaultStarMotions[size_t(i)].pmDecMas, c.pmDec) << c.hr;
  }
  EXPECT_EQ(DefaultStarOfHr(9999), -1);
  EXPECT_EQ(DefaultStarOfHip(0), -1);

  // The chart's directions of the default stars at its date, 2100: Sirius
  // where its motion takes it (2' from its J2000 place), Rigel (none) unmoved.
  plat::FakeClock clock(plat::DateTime{2100, 1, 1, 12, 0, 0}, 1000);
  // The clock is global and the fake one lives on this test's stack, so it is taken out again once
  // the directions are computed.
  plat::SetClock(&clock);
  Preferences.TimeUpdate = 0;
  TransformDefaultStars();
  plat::SetClock(nullptr);
  const double jd = DateTimeToJD(2100, 1, 1, 12, 0, 0, 0);
  // In Q24, 16777216 stands for 1.0, and 206264.806 is the arcseconds in a radian. The straight
  // distance equals the angle closely enough for gaps this small. One unit is about 0.012
  // arcseconds.
  auto gap = [](const int32_t* a, const int32_t* b) {  // arcseconds between Q24 directions
    return std::hypot(double(a[0] - b[0]), double(a[1] - b[1]), double(a[2] - b[2])) / 16777216.0 * 206264.806;
  };
  const int sirius = DefaultStarOfHr(2491), rigel = DefaultStarOfHr(1713);
  ASSERT_GE(sirius, 0);
  ASSERT_GE(rigel, 0);
  double ra = 0, dec = 0;
  DefaultStarPlaceAt(sirius, jd, &ra, &dec);
  int32_t moved[3], fixed[3];
  RaDecToVector(HoursToFix(ra), DegreesToFix(dec), &moved[0], &moved[1], &moved[2]);
  const DefaultStarRecord& s = DefaultStarList[size_t(sirius)];
  RaDecToVector(s.Ra, s.Dec, &fixed[0], &fixed[1], &fixed[2]);
  EXPECT_LT(gap(s.Direction, moved), 0.5);
  // Sirius moves hypot(546.01, 1223.07) = 1339 mas a year, about 134 arcseconds in the century
  // since J2000.
  EXPECT_GT(gap(moved, fixed), 120.0);
  const DefaultStarRecord& r = DefaultStarList[size_t(rigel)];
  RaDecToVector(r.Ra, r.Dec, &fixed[0], &fixed[1], &fixed[2]);
  // The limit is less than one Q24 unit, so Rigel's direction must match its catalogue place
  // exactly.
  EXPECT_LT(gap(r.Direction, fixed), 0.01);
  ResetCatalogs(folder.path());
}

TEST_F(BuilderTest, CheckerFindsDamagedFiles) {
  ASSERT_EQ(BuildStarFixture(folder.path(), FixtureSources(), FixtureOptions()), "");
  const std::string hr = folder.data() + "/orvinelle_hr.ppc";
  // Opened for reading as well as writing, since writing alone would empty the file before the one
  // byte is put.
  const auto patch = [](const std::string& path, long offset, char value) {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(offset);
    f.put(value);
  };
  // A declination beyond the pole; the index of a damaged file fails too.
  patch(hr, 16 + 7, char(-95));
  EXPECT_FALSE(ppc::CheckPpcFile(hr, "orvinelle_hr.ppc").ok);
  EXPECT_FALSE(ppc::CheckPpcFile(folder.data() + "/orvinelle_hr_idx.ppc", "orvinelle_hr_idx.ppc").ok);
  const std::string defaults = folder.data() + "/orvinelle_default_stars.ppc";
  // Past the header and the first record of 44 bytes, this is byte 2 of the second record.
  patch(defaults, 16 + 44 + 2, 11);  // constellation index 11 is never used
  EXPECT_FALSE(ppc::CheckPpcFile(defaults, "orvinelle_default_stars.ppc").ok);
  // One byte less breaks the rule that the length is 16 plus 44 for each record.
  fs::resize_file(defaults, fs::file_size(defaults) - 1);
  EXPECT_FALSE(ppc::CheckPpcFile(defaults, "orvinelle_default_stars.ppc").ok);
}

}  // namespace
