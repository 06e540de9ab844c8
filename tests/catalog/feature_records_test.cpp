// The accessors of the comet, satellite, Moon and Mars files on fixture
// files: counts, the Moon file's two halves, the Mars type runs, missing and
// damaged files.
#include "catalog/feature_records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "catalog/catalog_set.h"
#include "tests/catalog/star_fixture.h"
#include "tests/support/info_recorder.h"
#include "tools/ppcbuild/ppc_writer.h"

namespace {

// Writes small catalogue files into a temporary folder, opens them in their slots and reads them
// back through the accessors. Write only puts a file on disk, so a test that uses it must open the
// slot itself, while WriteMoon and WriteMars do both. The recorder collects the messages, which
// lets the tests tell a silent refusal from a reported failure: counting stays silent, but reading
// a record from a missing database is reported.
class FeatureRecords : public ::testing::Test {
 protected:
  void SetUp() override { ResetCatalogs(folder.path()); }
  void TearDown() override {
    CloseAllCatalogs();
    ResetCatalogs(folder.path());
  }
  // A failed ASSERT returns from this helper only, so the calling test goes on and may show
  // further failures.
  void Write(const char* name, uint32_t size, const std::vector<uint8_t>& records) {
    std::string error;
    ASSERT_TRUE(ppc::WriteCatalogFile(folder.data() + "/" + name, size, records, error)) << error;
  }
  // n Moon features named "Crater <i>" at x = 1000 - i, then sorted by x.
  void WriteMoon(int records) {
    ppc::RecordWriter w;
    for (int r = 0; r < records; ++r) {
      // The second half mirrors the first. With 1000 records, records 499 and 500 both hold i =
      // 499 and record 999 holds i = 0, so x falls from 1000 to 501 and then rises again to 1000.
      const int i = r < records / 2 ? r : records - 1 - r;
      w.I16(1);
      w.I16(int16_t(1000 - i));
      w.I16(int16_t(i));
      w.I16(3);
      w.F32(float(i) / 10);
      w.F32(-float(i) / 10);
      w.F32(25.5f);
      w.Text("Crater " + std::to_string(i), 24);
    }
    // 44 bytes a record: four 16-bit values, three floats and 24 bytes of text.
    Write(kMoonFile, 44, w.bytes());
    ASSERT_EQ(OpenCatalogFile(MoonSlot, kDataFolder, kMoonFile), 1);
  }
  // 20 Mars features: type 1 at 0-9, type 5 at 10-14, type 2 at 15-19.
  void WriteMars() {
    ppc::RecordWriter w;
    for (int i = 0; i < 20; ++i) {
      w.Text("Feature " + std::to_string(i), 20);
      // The type numbers do not ascend through the file, so a lookup can rely only on equal types
      // lying together.
      w.I16(i < 10 ? 1 : i < 15 ? 5 : 2);
      w.I16(int16_t(i));
      w.I16(int16_t(2 * i));
      w.I16(100);
      w.F32(1.5f);
      w.F32(2.5f);
    }
    // 36 bytes a record: 20 of text, four 16-bit values and two floats.
    Write(kMarsFile, 36, w.bytes());
    ASSERT_EQ(OpenCatalogFile(MarsSlot, kDataFolder, kMarsFile), 1);
  }
  TempFolder folder;
  InfoRecorder info;
};

TEST_F(FeatureRecords, MoonFeaturesAreHalfTheRecordsUpToAThousand) {
  // Past the limit the count drops to 0 instead of stopping at 500: 1002 records give no features,
  // not 501.
  const struct { int records, features; } cases[] = {{1000, 500}, {1002, 0}, {2, 1}, {0, 0}};
  for (const auto& c : cases) {
    // Each pass replaces the file and opens the slot again, so the count must follow the new file.
    WriteMoon(c.records);
    EXPECT_EQ(MoonFeatureCount(), c.features) << c.records;
  }
}

TEST_F(FeatureRecords, MoonRecordsOfBothHalves) {
  WriteMoon(1000);
  MoonFeatureRecord m{};
  ASSERT_EQ(GetMoonFeatureRecord(7, &m), 1);
  EXPECT_STREQ(m.Name, "Crater 7");
  EXPECT_EQ(m.X, 993);
  EXPECT_EQ(m.Y, 7);
  EXPECT_EQ(m.Radius, 3);
  EXPECT_FLOAT_EQ(m.Latitude, 0.7f);
  EXPECT_FLOAT_EQ(m.Longitude, -0.7f);
  EXPECT_FLOAT_EQ(m.DiameterKm, 25.5f);
  ASSERT_EQ(GetMoonFeatureRecord(500, &m), 1);  // the x-sorted half starts
  // Record 500 has i = 1000 - 1 - 500 = 499, hence x = 501, the smallest of its half.
  EXPECT_STREQ(m.Name, "Crater 499");
  EXPECT_TRUE(info.messages().empty());
}

TEST_F(FeatureRecords, MoonIndexesBeyondTheRangeAnswerSilently) {
  WriteMoon(1000);
  MoonFeatureRecord m{};
  EXPECT_EQ(GetMoonFeatureRecord(1795, &m), 0);
  EXPECT_EQ(GetMoonFeatureRecord(-1, &m), 0);
  EXPECT_TRUE(info.messages().empty());
  // Within the range but past the file: a failed read.
  EXPECT_EQ(GetMoonFeatureRecord(1000, &m), 0);
  ASSERT_EQ(info.messages().size(), 1u);
  EXPECT_EQ(info.messages()[0].text1, "Could not retrieve moon record!");
}

TEST_F(FeatureRecords, MarsTypeRuns) {
  WriteMars();
  // The odd starting values show that the lookup really writes both outputs.
  int32_t first = -7, count = -7;
  EXPECT_EQ(FindMarsFeatureGroup(5, &first, &count), 10);
  EXPECT_EQ(first, 10);
  EXPECT_EQ(count, 5);
  EXPECT_EQ(FindMarsFeatureGroup(2, &first, &count), 15);
  EXPECT_EQ(count, 5);  // the run ends with the file
  // An unknown type returns -1 but still sets the outputs, to the whole file: start 0, all 20
  // records.
  EXPECT_EQ(FindMarsFeatureGroup(9, &first, &count), -1);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(count, 20);
  MarsFeatureRecord r{};
  ASSERT_EQ(GetMarsFeatureRecord(12, &r), 1);
  EXPECT_STREQ(r.Name, "Feature 12");
  EXPECT_EQ(r.Y, 24);
  // Index 20 is just past the last record and is refused without a message, unlike the Moon read
  // past its file above.
  EXPECT_EQ(GetMarsFeatureRecord(20, &r), 0);
  EXPECT_TRUE(info.messages().empty());
}

TEST_F(FeatureRecords, MissingFilesCountZeroAndReadsSayWhichIsMissing) {
  CometRecord c;
  SatelliteRecord s;
  MoonFeatureRecord m;
  MarsFeatureRecord r;
  int32_t first = 5, count = 5;
  EXPECT_EQ(CometCount(), 0);
  EXPECT_EQ(SatelliteCount(), 0);
  EXPECT_EQ(MoonFeatureCount(), 0);
  EXPECT_EQ(MarsFeatureCount(), 0);
  EXPECT_EQ(FindMarsFeatureGroup(1, &first, &count), -1);
  // With no file the whole-file answer for an unfound type has no records, so count goes from 5 to
  // 0.
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(info.messages().empty());
  EXPECT_EQ(GetCometRecord(0, &c), 0);
  EXPECT_EQ(GetSatelliteRecord(0, &s), 0);
  EXPECT_EQ(GetMoonFeatureRecord(1795, &m), 0);  // the slot is checked first
  EXPECT_EQ(GetMarsFeatureRecord(0, &r), 0);
  const char* expected[] = {"Comet database isn't open!", "Satellite database isn't open!",
                            "Moon Database isn't open!", "Mars Database isn't open!"};
  ASSERT_EQ(info.messages().size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(info.messages()[size_t(i)].text1, expected[i]);
    EXPECT_EQ(info.messages()[size_t(i)].text2, "");
  }
}

TEST_F(FeatureRecords, RecordsSmallerThanTheLayoutCountAsMissing) {
  // Each record size falls short of one the other tests read: 100 against 128, 200 against 213, 40
  // against 44, 30 against 36. Opening still succeeds, so the size is judged when the records are
  // counted or read.
  Write(kCometFile, 100, std::vector<uint8_t>(300, 1));
  Write(kSatelliteFile, 200, std::vector<uint8_t>(400, 'A'));
  Write(kMoonFile, 40, std::vector<uint8_t>(80, 1));
  Write(kMarsFile, 30, std::vector<uint8_t>(60, 1));
  ASSERT_EQ(OpenCatalogFile(CometSlot, kDataFolder, kCometFile), 1);
  ASSERT_EQ(OpenCatalogFile(SatelliteSlot, kDataFolder, kSatelliteFile), 1);
  ASSERT_EQ(OpenCatalogFile(MoonSlot, kDataFolder, kMoonFile), 1);
  ASSERT_EQ(OpenCatalogFile(MarsSlot, kDataFolder, kMarsFile), 1);
  EXPECT_EQ(CometCount(), 0);
  EXPECT_EQ(SatelliteCount(), 0);
  EXPECT_EQ(MoonFeatureCount(), 0);
  EXPECT_EQ(MarsFeatureCount(), 0);
  CometRecord c;
  EXPECT_EQ(GetCometRecord(0, &c), 0);
  // The one message comes from the comet read; the four counts before it added none.
  ASSERT_EQ(info.messages().size(), 1u);
  EXPECT_EQ(info.messages()[0].text1, "Comet database isn't open!");
}

TEST_F(FeatureRecords, TextsEndWithinTheirFieldsWhateverTheFileHolds) {
  // The files hold no zero byte, so the lengths checked below can come only from the reader ending
  // each text itself.
  Write(kCometFile, 128, std::vector<uint8_t>(128, 'C'));
  Write(kSatelliteFile, 213, std::vector<uint8_t>(213, 'S'));
  WriteMars();
  // This replaces the 20 features just opened with a single record. Opening the slot again must
  // pick it up: the old record 0, "Feature 0", is 9 characters long, not 19.
  Write(kMarsFile, 36, std::vector<uint8_t>(36, 'M'));
  ASSERT_EQ(OpenCatalogFile(CometSlot, kDataFolder, kCometFile), 1);
  ASSERT_EQ(OpenCatalogFile(SatelliteSlot, kDataFolder, kSatelliteFile), 1);
  ASSERT_EQ(OpenCatalogFile(MarsSlot, kDataFolder, kMarsFile), 1);
  CometRecord c;
  ASSERT_EQ(GetCometRecord(0, &c), 1);
  EXPECT_EQ(std::strlen(c.Name), 43u);
  SatelliteRecord s;
  ASSERT_EQ(GetSatelliteRecord(0, &s), 1);
  EXPECT_EQ(std::strlen(s.Name), 70u);
  EXPECT_EQ(std::strlen(s.Line1), 70u);
  EXPECT_EQ(std::strlen(s.Line2), 70u);
  MarsFeatureRecord r;
  ASSERT_EQ(GetMarsFeatureRecord(0, &r), 1);
  // The 20-byte name field keeps 19 characters and the terminator.
  EXPECT_EQ(std::strlen(r.Name), 19u);
}

TEST_F(FeatureRecords, CometReadFailureNamesTheIndex) {
  Write(kCometFile, 128, std::vector<uint8_t>(256, 0));
  ASSERT_EQ(OpenCatalogFile(CometSlot, kDataFolder, kCometFile), 1);
  CometRecord c;
  // 256 bytes make two records, 0 and 1, so index 2 is the first one missing, and the message ends
  // with that index.
  EXPECT_EQ(GetCometRecord(2, &c), 0);
  ASSERT_EQ(info.messages().size(), 1u);
  EXPECT_EQ(info.messages()[0].text1, "Could not retrieve comet record! 2");
}

}  // namespace
