// The comet, satellite, eyepiece and description files the builder makes
// from small inputs (data/bodies), and their readers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "catalog/catalog_set.h"
#include "catalog/dreyer.h"
#include "catalog/eyepieces.h"
#include "catalog/feature_records.h"
#include "ephemeris/orbit.h"
#include "tests/catalog/star_fixture.h"
#include "tests/support/info_recorder.h"
#include "tools/ppcbuild/body_builder.h"
#include "tools/ppcbuild/body_sources.h"
#include "tools/ppcbuild/ppc_checker.h"
#include "tools/ppcbuild/ppc_writer.h"

namespace fs = std::filesystem;

namespace {

// Builds the four catalogue files from small source files in a temporary folder, then reads them
// back through the program's own readers and through the checker. The fixture repeats the build
// for each of its tests, so a test may damage or rebuild its files without touching another's. The
// comet, satellite and description files must be opened in their slots before their readers are
// called. The builder's log and the recorded info messages are checked along with the records. One
// comet is also carried through to computed sky places and compared with PyEphem.
const std::string kInputs = std::string(ORV_TEST_DATA) + "/bodies/";

// The eyepiece table is the one in the source tree, not a test input, so editing that table can
// change what the eyepiece test must expect. tleFile is not set here; the test of a user's element
// file sets it.
ppc::BodySources FixtureBodySources() {
  ppc::BodySources s;
  s.comets = kInputs + "cometels.json";
  s.minorPlanets = kInputs + "asteroids.dat";
  s.satellites = kInputs + "satellites.dat";
  s.visualSatellites = kInputs + "visual.cat";
  s.eyepieces = std::string(ORV_SOURCE_DIR) + "/tools/ppcbuild/eyepieces.csv";
  s.descriptions = kInputs + "descriptions.txt";
  return s;
}

class BodyFiles : public ::testing::Test {
 protected:
  // A fatal failure inside Build counts against SetUp too, so gtest then skips the test body
  // instead of reading files that were not built.
  void SetUp() override {
    ResetCatalogs(folder.path());
    Build(FixtureBodySources());
  }
  // Runs before the members are destroyed, so the catalogues are closed while the temporary folder
  // still exists.
  void TearDown() override {
    CloseAllCatalogs();
    ResetCatalogs(folder.path());
  }
  // Also called by tests that change the sources. The log is cleared first, so a text found in it
  // comes from the latest build. A failed build returns before Open.
  void Build(const ppc::BodySources& sources) {
    log.clear();
    std::string error;
    ASSERT_TRUE(ppc::BuildBodyFiles(sources, folder.data(), log, error)) << error;
    Open();
  }
  // The eyepiece file gets no slot here; its test calls the eyepiece readers without opening one.
  void Open() {
    OpenCatalogFile(CometSlot, kDataFolder, kCometFile);
    OpenCatalogFile(SatelliteSlot, kDataFolder, kSatelliteFile);
    OpenCatalogFile(DescriptionSlot, kDataFolder, kDescriptionFile);
  }
  // An index whose record cannot be read adds no name, so the list comes out shorter than
  // CometCount() and the comparison with the expected names fails.
  std::vector<std::string> CometNames() {
    std::vector<std::string> names;
    CometRecord c;
    for (int i = 0; i < CometCount(); ++i)
      if (GetCometRecord(i, &c)) names.push_back(c.Name);
    return names;
  }
  TempFolder folder;
  InfoRecorder info;
  std::string log;
};

TEST_F(BodyFiles, EveryFilePassesTheCheckerAndTheLogCounts) {
  for (const char* name : {kCometFile, kSatelliteFile, kEyepieceFile, kDescriptionFile}) {
    const ppc::CheckResult r = ppc::CheckPpcFile(folder.data() + "/" + name, name);
    EXPECT_TRUE(r.ok) << r.summary << (r.problems.empty() ? "" : "\n" + r.problems.front());
  }
  // The 3 and 4 kept here are the seven records whose names and order the next test checks.
  EXPECT_NE(log.find("3 comets, 4 minor planets kept of 6 offered"), std::string::npos) << log;
  EXPECT_NE(log.find("2 satellites kept"), std::string::npos) << log;
  EXPECT_NE(log.find("1 element sets skipped"), std::string::npos) << log;
  EXPECT_NE(log.find("4 descriptions; left out: 1 unreadable lines, 1 unknown catalogues, 1 "
                     "repeated"),
            std::string::npos)
      << log;
  for (const auto& entry : fs::directory_iterator(folder.data()))
    EXPECT_EQ(entry.path().extension(), ".ppc") << entry.path();  // no temporary left
}

TEST_F(BodyFiles, CometsInTheirOrderThenMinorPlanetsByNumber) {
  // A month of 13 is no date: that comet is left out. The unnumbered body
  // comes last; the faint one and the one without H are left out.
  const std::vector<std::string> expected = {"C/1995 O1 (Hale-Bopp)",
                                             "A/2018 V3",
                                             "2P/Encke",
                                             "1 Ceres",
                                             "4 Vesta",
                                             "433 Eros",
                                             "2020 XX1"};
  EXPECT_EQ(CometNames(), expected);
  // The type does not follow from the source file: A/2018 V3 stands among the three comets, yet
  // has type 18 like the minor planets.
  const int types[] = {13, 18, 13, 18, 18, 18, 18};
  CometRecord c;
  for (int i = 0; i < 7; ++i) {
    ASSERT_EQ(GetCometRecord(i, &c), 1);
    EXPECT_EQ(c.Type, types[i]) << i;
    EXPECT_EQ(c.WorkPerihelionJD, 0.0f);  // working fields stay zero
  }
  ASSERT_EQ(GetCometRecord(0, &c), 1);
  EXPECT_EQ(c.PerihelionYear, 1997);
  EXPECT_EQ(c.PerihelionMonth, 3);
  EXPECT_FLOAT_EQ(c.PerihelionDay, 29.6466f);
  EXPECT_FLOAT_EQ(c.PerihelionDistance, 0.890662f);
  EXPECT_FLOAT_EQ(c.Eccentricity, 0.994972f);
  EXPECT_FLOAT_EQ(c.ArgPerihelion, 130.4139f);
  EXPECT_FLOAT_EQ(c.AscendingNode, 282.7613f);
  EXPECT_FLOAT_EQ(c.Inclination, 89.2742f);
  EXPECT_FLOAT_EQ(c.AbsoluteMagnitude, -2.0f);
  EXPECT_FLOAT_EQ(c.Slope, 4.0f);
  ASSERT_EQ(GetCometRecord(3, &c), 1);
  EXPECT_FLOAT_EQ(c.Slope, 0.12f);  // Ceres' G
  ASSERT_EQ(GetCometRecord(6, &c), 1);
  EXPECT_FLOAT_EQ(c.Slope, 0.15f);  // none given: the usual 0.15
}

// Takes Ceres through the whole chain: source file, stored record, orbit elements, sky position.
TEST_F(BodyFiles, CeresFromItsPerihelionTimeAgreesWithPyEphem) {
  // ceres_pyephem.csv (tests/reference): PyEphem's date of the perihelion
  // passage before JPL's epoch (T = epoch - M / n), then its places of
  // Ceres from the same elements for the equinox of 1 January of three
  // years, the equinox our places are carried to by whole years.
  CometRecord ceres;
  ASSERT_EQ(GetCometRecord(3, &ceres), 1);
  ASSERT_STREQ(ceres.Name, "1 Ceres");
  std::ifstream in(std::string(ORV_TEST_DATA) + "/ceres_pyephem.csv");
  ASSERT_TRUE(in);
  std::string line;
  // The first line read is passed over; the second holds the perihelion date and the rest are the
  // places, so the order of lines in the file matters.
  std::getline(in, line);
  std::getline(in, line);
  int year = 0, month = 0;
  double day = 0;
  ASSERT_EQ(std::sscanf(line.c_str(), "%d,%d,%lf", &year, &month, &day), 3);
  EXPECT_EQ(ceres.PerihelionYear, year);
  EXPECT_EQ(ceres.PerihelionMonth, month);
  EXPECT_NEAR(ceres.PerihelionDay, day, 1e-5);
  OrbitElements orbit;
  ASSERT_EQ(CometOrbitElements(&ceres, &orbit), 1);
  // CometOrbitElements also fills the record's working fields, which the file holds as zero. The
  // cast is needed because a float near 2.4 million moves in steps of a quarter of a day.
  EXPECT_EQ(ceres.WorkPerihelionJD, static_cast<float>(orbit.PerihelionJD));
  EXPECT_FLOAT_EQ(ceres.WorkSemiMajorAxis, 2.7666190f);
  int rows = 0;
  double worst = 0;
  while (std::getline(in, line)) {
    double jd, ra, dec;
    ASSERT_EQ(std::sscanf(line.c_str(), "%lf,%lf,%lf", &jd, &ra, &dec), 3);
    float r = 0, d = 0, distance = 0, elongation = 0;
    // The equinox year is counted from the row number, 2022, 2023, 2024, so the rows must stay in
    // year order.
    ASSERT_EQ(ComputeCometPosition(&orbit, jd, 2022 + rows, &r, &d, &distance, &elongation), 1);
    // Right ascensions are in hours. The remainder takes the short way round: 23.99 against 0.01
    // gives -0.02 h, not 23.98. Times 15 makes degrees, and the cosine of the declination makes
    // them degrees on the sky.
    const double dra = std::remainder(r - ra, 24.0) * 15.0 * std::cos(dec * M_PI / 180.0);
    const double arcmin = std::hypot(dra, d - dec) * 60.0;
    EXPECT_LT(arcmin, 1.0) << line;
    worst = std::max(worst, arcmin);
    ++rows;
  }
  // Without this count a file with no places would pass, as the loop would compare nothing.
  EXPECT_EQ(rows, 3);
  std::printf("Ceres against PyEphem: worst %.2f'\n", worst);
}

// Each case spoils one field of a copy of a good record, so a refusal can only come from that
// field.
TEST_F(BodyFiles, AnUnreadableOrbitIsReportedUnsolvable) {
  CometRecord c;
  ASSERT_EQ(GetCometRecord(0, &c), 1);
  const struct {
    const char* what;
    void (*damage)(CometRecord&);
  } cases[] = {
      {"q NaN", [](CometRecord& r) { r.PerihelionDistance = NAN; }},
      {"q 0", [](CometRecord& r) { r.PerihelionDistance = 0.0f; }},
      {"e negative", [](CometRecord& r) { r.Eccentricity = -0.1f; }},
      {"i infinite", [](CometRecord& r) { r.Inclination = INFINITY; }},
      {"node NaN", [](CometRecord& r) { r.AscendingNode = NAN; }},
      {"day NaN", [](CometRecord& r) { r.PerihelionDay = NAN; }},
      {"month 13", [](CometRecord& r) { r.PerihelionMonth = 13; }},
  };
  for (const auto& k : cases) {
    CometRecord damaged = c;
    k.damage(damaged);
    OrbitElements orbit{};
    // A marker value: it shows that a refused orbit leaves the caller's elements as they were.
    orbit.Eccentricity = 7.0f;
    EXPECT_EQ(CometOrbitElements(&damaged, &orbit), 0) << k.what;
    EXPECT_EQ(orbit.Eccentricity, 7.0f) << k.what;  // untouched
  }
}

TEST_F(BodyFiles, SatellitesOfTheBrightListInItsOrder) {
  ASSERT_EQ(SatelliteCount(), 2);
  SatelliteRecord s;
  ASSERT_EQ(GetSatelliteRecord(0, &s), 1);
  EXPECT_STREQ(s.Name, "HST");
  ASSERT_EQ(GetSatelliteRecord(1, &s), 1);
  EXPECT_STREQ(s.Name, "ISS (ZARYA)");
  EXPECT_STREQ(s.Line1, "1 25544U 98067A   18020.89808844  .00002078  00000-0  38550-4 0  9992");
  EXPECT_STREQ(s.Line2, "2 25544  51.6424  32.9776 0003646  28.7227  39.5332 15.54190080 95614");
  // Index 2 is one past the last record. The reader returns 0 and reports it, and the single
  // message shows that the two good reads before it reported nothing.
  EXPECT_EQ(GetSatelliteRecord(2, &s), 0);
  ASSERT_EQ(info.messages().size(), 1u);
  EXPECT_EQ(info.messages()[0].text1, "Could not retrieve satellite record!");
}

TEST_F(BodyFiles, ElementSetsOfTheUsersFileTakeThePackagedOnesPlace) {
  // The build below writes into the same folder, so the files opened by SetUp are closed first.
  CloseAllCatalogs();
  ppc::BodySources sources = FixtureBodySources();
  sources.tleFile = kInputs + "tle.txt";
  sources.satellites = folder.path() + "/absent.dat";  // not needed then
  Build(sources);
  EXPECT_NE(log.find("2 satellites kept from " + sources.tleFile + ", 1 element sets skipped"),
            std::string::npos)
      << log;
  SatelliteRecord s;
  // HST is now second, where the packaged list had it first.
  ASSERT_EQ(GetSatelliteRecord(1, &s), 1);
  EXPECT_STREQ(s.Name, "HST");  // the "0 " of the name line dropped
}

TEST_F(BodyFiles, TheCheckerFindsDamagedRecords) {
  CloseAllCatalogs();
  // Opening for both reading and writing keeps the rest of the file; opening for writing alone
  // would empty it.
  const auto patch = [](const std::string& path, long offset, const std::string& bytes) {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(offset);
    f.write(bytes.data(), std::streamsize(bytes.size()));
  };
  const struct {
    const char* file;
    long offset;
    // A std::string with a stated length, because the patches contain zero bytes at which a plain
    // C string would end. The offsets go to single fields: 16 + 213 + 71 + 68 is the last
    // character of the second satellite's first line, where 2 becomes 3.
    std::string bytes;
    const char* what;
  } cases[] = {
      {kCometFile, 16 + 128, std::string("\x0E\0\0\0", 4), "object type 14"},
      {kCometFile, 16 + 88, std::string("\0\0\xC0\x7F", 4), "q NaN"},
      {kSatelliteFile, 16 + 213 + 71 + 68, "3", "a checksum"},
      {kSatelliteFile, 16, std::string(71, 'x'), "a name not terminated"},
      {kDescriptionFile, 16 + 60, std::string("\xFF\xFF\0\0", 4), "keys out of order"},
      {kEyepieceFile, 16 + 64, std::string("\0\0\0\0", 4), "focal length 0"},
  };
  for (const auto& c : cases) {
    const std::string path = folder.data() + "/" + c.file;
    // The copy is put back after each case, so damage does not add up. The check before patching
    // shows that the later refusal is due to the patch.
    fs::copy_file(path, path + ".good", fs::copy_options::overwrite_existing);
    ASSERT_TRUE(ppc::CheckPpcFile(path, c.file).ok) << c.what;
    patch(path, c.offset, c.bytes);
    EXPECT_FALSE(ppc::CheckPpcFile(path, c.file).ok) << c.what;
    fs::rename(path + ".good", path);
  }
}

// In a two-line element set the last digit is the sum of the digits before it, with 1 for each
// minus sign, modulo 10. Here the sum is 182, so the line ends in 2; ending in 3 it is refused,
// and so is a line cut to 60 characters.
TEST(ElementSets, ChecksumsAndLayoutDecide) {
  const std::string good = "1 25544U 98067A   18020.89808844  .00002078  00000-0  38550-4 0  9992";
  EXPECT_TRUE(ppc::ElementLineChecksumOk(good));
  EXPECT_FALSE(ppc::ElementLineChecksumOk(good.substr(0, 68) + "3"));
  EXPECT_FALSE(ppc::ElementLineChecksumOk(good.substr(0, 60)));
}

TEST_F(BodyFiles, AMissingSourceStopsTheBuildNamingItsPackage) {
  CloseAllCatalogs();
  // A folder of its own, since SetUp has already put good files in the fixture's and the checks
  // for absent files would fail there.
  TempFolder other;
  ppc::BodySources sources = FixtureBodySources();
  sources.minorPlanets = other.path() + "/absent.dat";
  std::string error, otherLog;
  EXPECT_FALSE(ppc::BuildBodyFiles(sources, other.data(), otherLog, error));
  EXPECT_NE(error.find("kstars-data"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(other.data() + "/" + kCometFile));
  // The satellite sources are all present, yet no satellite file may appear: one missing source
  // stops both files.
  EXPECT_FALSE(fs::exists(other.data() + "/" + kSatelliteFile));
}

// Code and number must both match: 224 is found under 42 but not under 29.
TEST_F(BodyFiles, DescriptionsAreFoundByCodeAndNumber) {
  char text[50];
  const struct {
    uint32_t code, number;
    const char* expected;
  } cases[] = {
      {42, 7009, "!!!,pB,S,R,*10 att"},
      {42, 224, "!!!,eB,eL,vmE"},  // the first of a repeated number
      {29, 434, "F,vL,E ns,np *"},
      {42, 6543, "vB,pS,R,st 12...14 inv,stell N"},
      {42, 7010, nullptr},
      {29, 224, nullptr},
      {0, 0, nullptr},  // record 0 is never searched
  };
  for (const auto& c : cases) {
    // Old text in the buffer shows that a failed search empties it.
    std::snprintf(text, sizeof text, "left over");
    EXPECT_EQ(GetDreyerDescription(c.code, c.number, text), c.expected ? 1 : 0) << c.number;
    EXPECT_STREQ(text, c.expected ? c.expected : "") << c.number;
  }
  EXPECT_TRUE(DreyerDescriptionsInstalled());
  // A description that is not found is no error, so unlike a satellite index out of range it gives
  // no message.
  EXPECT_TRUE(info.messages().empty());
}

TEST_F(BodyFiles, EyepiecesOfOurTable) {
  EXPECT_EQ(EyepieceCount(), 22);
  float field = 0, focal = 0;
  char name[40];
  ASSERT_EQ(GetEyepiece(0, &field, &focal, name, sizeof name), 1);  // popup row 1
  EXPECT_STREQ(name, "PL-Pl\xF6ssl 40mm");                          // Latin-1
  EXPECT_EQ(focal, 40.0f);
  EXPECT_EQ(field, 43.0f);
  // With 22 eyepieces, 21 is the last valid index.
  ASSERT_EQ(GetEyepiece(21, &field, &focal, name, sizeof name), 1);
  EXPECT_STREQ(name, "XWA-Extra-wide 100\xB0 9mm");
}

}  // namespace
