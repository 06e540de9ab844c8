// The Tycho star files: the reader of the Tycho-2 catalogue as CDS
// distributes it, the two star files and the region index the builder makes
// of it, and the lookup of a Tycho number in them.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "catalog/catalog_files.h"
#include "catalog/star_files.h"
#include "records/preferences.h"
#include "tests/catalog/star_fixture.h"
#include "tests/support/info_recorder.h"
#include "tools/ppcbuild/ppc_checker.h"
#include "tools/ppcbuild/ppc_writer.h"
#include "tools/ppcbuild/star_builder.h"
#include "tools/ppcbuild/tycho_source.h"
#include "tests/support/joined.h"

namespace fs = std::filesystem;

namespace {

constexpr double kTychoPi = 3.14159265358979323846;

// The records of data/tycho2_sample.dat.
std::vector<std::string> SampleRecords() {
  std::ifstream in(std::string(ORV_TEST_DATA) + "/tycho2_sample.dat");
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line))
    if (!line.empty() && line[0] != '#') lines.push_back(line);
  return lines;
}

// Writes the records in order into the twenty parts in dir, the odd parts
// gzip'd; every part ends its lines with ending.
void WriteParts(const std::string& dir, const std::vector<std::string>& records,
                const std::string& ending = "\n") {
  fs::create_directories(dir);
  const size_t n = records.size();
  for (int part = 0; part < ppc::kTycho2Parts; ++part) {
    std::string text;
    for (size_t i = n * size_t(part) / ppc::kTycho2Parts;
         i < n * size_t(part + 1) / ppc::kTycho2Parts; ++i)
      text += records[i] + ending;
    char name[32];
    std::snprintf(name, sizeof name, "/tyc2.dat.%02d", part);
    if (part % 2 == 1) {
      gzFile f = gzopen((dir + name + ".gz").c_str(), "wb");
      ASSERT_NE(f, nullptr);
      gzwrite(f, text.data(), unsigned(text.size()));
      gzclose(f);
    } else {
      std::ofstream(dir + name, std::ios::binary) << text;
    }
  }
}

// Overwrites the columns from at (0-based) of a record with text.
void Put(std::string& record, size_t at, const char* text) {
  record.replace(at, std::strlen(text), text);
}

TEST(Tycho2Reader, ReadsTheCatalogueInItsParts) {
  TempFolder t;
  const std::vector<std::string> records = SampleRecords();
  ASSERT_EQ(records.size(), 35u);
  WriteParts(t.path(), records);
  std::vector<ppc::TychoStar> read;
  std::string error;
  ASSERT_TRUE(ppc::ReadTycho2(t.path(), read, error)) << error;
  ASSERT_EQ(read.size(), 35u);
  std::map<std::tuple<int, int, int>, ppc::TychoStar> byId;
  for (const ppc::TychoStar& s : read) byId[{s.region, s.star, s.component}] = s;
  struct Case {
    int region, star, component;
    double ra, dec, bt, vt;
    bool mean;
  } cases[] = {
      {1, 8, 1, 2.31750494, 2.23184345, 12.146, 12.146, true},
      {1, 13, 2, 1.12567590, 2.26751002, 11.912, 11.302, true},
      {1, 16, 1, 1.05686490, 1.08832750, 12.710, 12.013, false},  // the observed place
      {1, 17, 1, 0.05059802, 1.89665730, 99, 11.812, true},
      {1, 21, 1, 0.72131217, 3.01017483, 12.990, 99, true},
      {4662, 101, 1, 150.12345678, -0.00833333, 10.300, 9.700, true},
      {5949, 2777, 1, 101.28715533, -16.71611586, -0.109, -1.088, true},
      {4591, 103, 1, 270.0, 89.999, 10.440, 9.880, true},
  };
  for (const Case& c : cases) {
    auto it = byId.find({c.region, c.star, c.component});
    ASSERT_NE(it, byId.end()) << c.region << "-" << c.star << "-" << c.component;
    const ppc::TychoStar& s = it->second;
    EXPECT_DOUBLE_EQ(s.raDeg, c.ra) << c.star;
    EXPECT_DOUBLE_EQ(s.decDeg, c.dec) << c.star;
    EXPECT_DOUBLE_EQ(s.bt, c.bt) << c.star;
    EXPECT_DOUBLE_EQ(s.vt, c.vt) << c.star;
    EXPECT_EQ(s.meanPosition, c.mean) << c.star;
  }
  // Lines ended by CR LF read the same.
  TempFolder crlf;
  WriteParts(crlf.path(), records, "\r\n");
  std::vector<ppc::TychoStar> again;
  ASSERT_TRUE(ppc::ReadTycho2(crlf.path(), again, error)) << error;
  EXPECT_EQ(again.size(), 35u);
}

TEST(Tycho2Reader, MissingPartsAndDamagedRecordsStopIt) {
  const std::vector<std::string> records = SampleRecords();
  struct Case {
    const char* what;
    size_t record;    // the record to damage (the first of part 3 is 5)
    size_t at;        // where, 0-based
    const char* put;  // "" removes part 7
    const char* error;
  } cases[] = {
      {"part 7 missing", 0, 0, "", "tyc2.dat.07"},
      {"a separator moved", 5, 27, "0", "tyc2.dat.03.gz line 1: no field separator at column 28"},
      {"letters in the identifier", 5, 0, "00A1", "tyc2.dat.03.gz line 1: a bad TYC identifier"},
      {"a declination beyond the pole", 5, 28, "-90.50000000",
       "tyc2.dat.03.gz line 1: a bad position"},
      {"a letter in VT", 5, 123, "12.1x0", "tyc2.dat.03.gz line 1: a bad magnitude"},
      // strtod would take these; the columns hold plain decimals.
      {"an exponent in BT", 5, 110, " 1e300", "tyc2.dat.03.gz line 1: a bad magnitude"},
      {"a hexadecimal VT", 5, 123, "0x1p99", "tyc2.dat.03.gz line 1: a bad magnitude"},
      {"a VT no star has", 5, 123, "99.000", "tyc2.dat.03.gz line 1: a bad magnitude"},
      {"an exponent in the RA", 5, 15, "2.317505e+00", "tyc2.dat.03.gz line 1: a bad position"},
  };
  for (const Case& c : cases) {
    TempFolder t;
    std::vector<std::string> damaged = records;
    if (*c.put) Put(damaged[c.record], c.at, c.put);
    WriteParts(t.path(), damaged);
    if (!*c.put) fs::remove(t.path() + "/tyc2.dat.07.gz");
    std::vector<ppc::TychoStar> read;
    std::string error;
    EXPECT_FALSE(ppc::ReadTycho2(t.path(), read, error)) << c.what;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
  }
  // A record cut short.
  TempFolder t;
  std::vector<std::string> cut = records;
  cut[5].resize(150);
  WriteParts(t.path(), cut);
  std::vector<ppc::TychoStar> read;
  std::string error;
  EXPECT_FALSE(ppc::ReadTycho2(t.path(), read, error));
  EXPECT_NE(error.find("tyc2.dat.03.gz line 1: a record of 150 characters"), std::string::npos)
      << error;
}

// Damaged parts: each is refused with its name, none read as fewer records.
TEST(Tycho2Reader, DamagedPartsStopIt) {
  const std::vector<std::string> records = SampleRecords();
  struct Case {
    const char* what;
    const char* part;  // written over part 3 or 4 of the sample
    std::string bytes;
    const char* error;
  } cases[] = {
      {"an empty .gz", "tyc2.dat.03.gz", "", "tyc2.dat.03.gz: not gzip'd"},
      {"a .gz of plain text", "tyc2.dat.03.gz", records[5] + "\n",
       "tyc2.dat.03.gz: not gzip'd"},
      {"a gzip header and garbage", "tyc2.dat.03.gz",
       Joined(std::string_view("\x1f\x8b\x08\0\0\0\0\0\0\x03", 10), std::string(300, '\x55')),
       "cannot decompress"},
      {"an empty part", "tyc2.dat.04", "", "tyc2.dat.04 holds no records"},
      {"a NUL in a record", "tyc2.dat.04",
       Joined(records[7].substr(0, 50), std::string_view("\0", 1), records[7].substr(51), "\n"),
       "tyc2.dat.04 line 1: a NUL character"},
  };
  for (const Case& c : cases) {
    TempFolder t;
    WriteParts(t.path(), records);
    std::ofstream(t.path() + "/" + c.part, std::ios::binary | std::ios::trunc) << c.bytes;
    std::vector<ppc::TychoStar> read;
    std::string error;
    EXPECT_FALSE(ppc::ReadTycho2(t.path(), read, error)) << c.what;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
  }
  // A gzip'd part cut short (a broken download) is said to be one.
  TempFolder t;
  WriteParts(t.path(), records);
  const std::string gz = t.path() + "/tyc2.dat.03.gz";
  fs::resize_file(gz, fs::file_size(gz) / 2);
  std::vector<ppc::TychoStar> read;
  std::string error;
  EXPECT_FALSE(ppc::ReadTycho2(t.path(), read, error));
  EXPECT_NE(error.find("cannot decompress " + gz), std::string::npos) << error;
}

class TychoFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(
        ppc::WriteBlankCatalogFile(folder.data() + "/orvinelle_default_stars.ppc", 44, 0, error));
    ResetCatalogs(folder.path());
  }
  void TearDown() override {
    ResetCatalogs(folder.path());
    Preferences.CardCatalog = 0;
  }
  // Builds the Tycho files from records with an extract of the brightest.
  void Build(const std::vector<std::string>& records, int extract) {
    WriteParts(folder.path() + "/tycho2", records);
    ppc::StarBuildOptions options;
    options.tychoExtract = extract;
    std::string error;
    log.clear();
    ASSERT_TRUE(
        ppc::BuildTychoStarFiles(folder.path() + "/tycho2", folder.data(), options, log, error))
        << error;
  }
  // Opens the Tycho file of a star-file setting (5 or 6) at chart level 10.
  void Open(int setting) {
    ResetCatalogs(folder.path());
    Preferences.CardCatalog = setting;
    ASSERT_EQ(OpenStarFile(10), 1);
  }

  TempFolder folder;
  std::string log;
};

TEST_F(TychoFiles, BuildsBothFilesAndTheRegionIndex) {
  Build(SampleRecords(), 10);
  for (const char* name :
       {"orvinelle_tycho_390k.ppc", "orvinelle_tycho_2500k.ppc", "orvinelle_tycho_idx.ppc"}) {
    const ppc::CheckResult r = ppc::CheckPpcFile(folder.data() + "/" + name, name);
    EXPECT_TRUE(r.ok) << r.summary;
    EXPECT_NE(log.find(std::string(name) + ": ok"), std::string::npos) << log;
  }
  EXPECT_NE(log.find("Tycho-2: 35 records read; left out: 1 further components, 0 without a "
                     "magnitude; 1 at their observed place"),
            std::string::npos)
      << log;
  // One record per region up to the last, 9537.
  CatalogSlot index;
  ASSERT_EQ(OpenCatalogFile(index, kDataFolder, kTychoIndexFile), 1);
  EXPECT_EQ(CatalogRecordCount(index, 1), 9538);
  CloseCatalogFile(index);

  // Number, place (degrees), magnitude code (V x 16, V = VT - 0.090 (BT - VT))
  // and colour code ((B-V) x 10, B-V = 0.850 (BT - VT)), worked by hand.
  struct Case {
    int32_t number;
    double ra, dec;
    int magnitude, colour;
    bool inExtract;
  } cases[] = {
      {468301239, 164.2771, -3.4612, 162, 6, false},    // the finder's TYC 4683-1239-1
      {100013, 1.12558304, 2.26739357, 136, 15, true},  // component 1, not 2
      {100016, 1.05686490, 1.08832750, 191, 6, false},  // the observed place
      {100017, 0.05059802, 1.89665730, 189, 0, false},  // VT only
      {100021, 0.72131217, 3.01017483, 208, 0, false},  // BT only
      {100032, 359.98123456, 0.51234567, 167, 4, false},
      {466200101, 150.12345678, -0.00833333, 154, 5, false},
      {466200220, 151.87654321, -1.25, 137, 5, true},  // the tenth brightest
      {594902800, 100.84411111, -17.301, 86, -1, true},
      {953700011, 317.19546, -88.9565, 88, 6, true},
      {459100101, 37.95456067, 89.26410897, 32, 5, true},
  };
  for (int setting : {6, 5}) {
    Open(setting);
    EXPECT_EQ(StarFileStarCount(), 42);  // one block each
    InfoRecorder info;
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "setting " << setting << ", TYC " << c.number);
      StarPosition star{};
      const bool expected = setting == 6 || c.inExtract;
      ASSERT_EQ(FindTychoStar(c.number, star), expected ? 1 : 0);
      if (!expected) continue;
      EXPECT_EQ(star.Number, uint16_t(c.number));
      const double raSeconds =
          std::remainder(star.Ra / 16777216.0 * 12 / kTychoPi - c.ra / 15, 24) * 3600;
      const double decSeconds = (star.Dec / 16777216.0 * 180 / kTychoPi - c.dec) * 3600;
      EXPECT_LT(std::fabs(raSeconds), 0.51);  // places are stored to the whole second
      EXPECT_LT(std::fabs(decSeconds), 0.51);
      EXPECT_EQ(star.MagnitudeCode, c.magnitude);
      EXPECT_EQ(star.ColourCode, uint16_t(int16_t(c.colour)));
    }
    // A region without stars finds nothing; one beyond the index says so.
    StarPosition star{};
    EXPECT_EQ(FindTychoStar(300001, star), 0);
    EXPECT_TRUE(info.messages().empty());
    EXPECT_EQ(FindTychoStar(999900001, star), 0);
    ASSERT_EQ(info.messages().size(), 1u);
    EXPECT_EQ(info.messages()[0].text1, "Could not retrieve tycho record!");
  }
}

// A damaged region index (NaN, infinity) finds nothing and says nothing, as
// for a number that isn't there.
TEST_F(TychoFiles, ADamagedRegionIndexFindsNothing) {
  Build(SampleRecords(), 10);
  const float bad[][2] = {{NAN, 10.0f}, {-10.0f, NAN}, {-INFINITY, INFINITY}};
  for (const auto& range : bad) {
    SCOPED_TRACE(testing::Message() << range[0] << " " << range[1]);
    // Region 1, after the 16-byte header.
    PatchRecords(folder.data() + "/orvinelle_tycho_idx.ppc", 16 + 8 * 1, range, 8);
    Open(6);
    InfoRecorder info;
    StarPosition star{};
    EXPECT_EQ(FindTychoStar(100013, star), 0);
    EXPECT_TRUE(info.messages().empty());
  }
}

// Thousands of stars in narrow declination bands, several blocks to an
// arcminute and regions side by side, some across the equator: the block
// search lands within a block of the region's ends, and every star is found,
// those of block 0 included.
TEST_F(TychoFiles, EveryStarOfADenseFileIsFound) {
  std::vector<std::string> records;
  std::string record = SampleRecords().front();
  char text[32];
  auto add = [&](int region, int star, double ra, double dec, double vt) {
    std::snprintf(text, sizeof text, "%04d %05d 1", region, star);
    Put(record, 0, text);
    std::snprintf(text, sizeof text, "%12.8f|%12.8f", ra, dec);
    Put(record, 15, text);
    std::snprintf(text, sizeof text, "%6.3f", vt + 0.5);
    Put(record, 110, text);
    std::snprintf(text, sizeof text, "%6.3f", vt);
    Put(record, 123, text);
    records.push_back(record);
  };
  for (int region = 1; region <= 4; ++region)
    for (int k = 1; k <= 600; ++k)
      add(region, k, (k * 37 % 3600) / 10.0, -30 + k * 0.0005 + region * 0.0001,
          8 + (k * 7 % 50) / 10.0);
  for (int k = 1; k <= 400; ++k)
    add(5, k, (k * 53 % 3600) / 10.0, -0.1 + k * 0.0005, 8 + (k * 3 % 40) / 10.0);
  Build(records, 1500);

  for (int setting : {6, 5}) {
    Open(setting);
    const int32_t count = StarFileStarCount();
    ASSERT_GT(count, 1000);
    InfoRecorder info;
    int checked = 0, missed = 0;
    for (int32_t i = 0; i < count; ++i) {
      StarPosition entry{}, found{};
      const uint32_t number = GetStarEntry(i, entry);
      if (number == 0) continue;  // the last block's padding
      ++checked;
      if (FindTychoStar(int32_t(number), found) != 1 || found.Ra != entry.Ra ||
          found.Dec != entry.Dec) {
        if (++missed <= 5) ADD_FAILURE() << "TYC " << number << " (entry " << i << ") not found";
      }
    }
    EXPECT_EQ(missed, 0) << "setting " << setting;
    EXPECT_GT(checked, setting == 6 ? 2700 : 1400);
    EXPECT_TRUE(info.messages().empty());
  }
}

}  // namespace
