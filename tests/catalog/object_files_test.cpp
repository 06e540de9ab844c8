// Object records, the catalogue set's object half and the named lists, on
// object files the builder makes from the small catalogues under data/.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "catalog/catalog_set.h"
#include "catalog/named_lists.h"
#include "catalog/object_files.h"
#include "catalog/object_record_codec.h"
#include "catalog/object_tables.h"
#include "compute/fixed_trig.h"
#include "platform/core/files.h"
#include "records/preferences.h"
#include "tests/catalog/deepsky_fixture.h"
#include "tests/catalog/star_fixture.h"
#include "tests/support/info_recorder.h"
#include "tools/ppcbuild/deepsky_builder.h"
#include "tools/ppcbuild/ppc_writer.h"

namespace fs = std::filesystem;

namespace {

class ObjectFiles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new TempFolder;
    log_ = new std::string;
    const std::string error = BuildObjectFixture(folder_->path(), log_);
    ASSERT_EQ(error, "");
  }
  static void TearDownTestSuite() {
    CloseAllCatalogs();
    delete folder_;
    folder_ = nullptr;
    delete log_;
    log_ = nullptr;
  }
  void SetUp() override { ResetObjectCatalogs(folder_->path()); }
  void TearDown() override { CloseAllCatalogs(); }
  static std::string Data() { return folder_->data(); }

  static TempFolder* folder_;
  static std::string* log_;  // the builder's
};
TempFolder* ObjectFiles::folder_ = nullptr;
std::string* ObjectFiles::log_ = nullptr;

// The record of an object in the open object file; false when it has none.
bool FindObject(int catalog, int32_t number, ObjectRecord& out) {
  for (int32_t i = 0; i < ObjectCount(); ++i)
    if (GetObjectRecord(i, &out) == 1 && int(out.Catalog) == catalog && out.Number == number)
      return true;
  return false;
}

// Writes an object file of the given catalogue runs, each record named
// "stale name" so that a reader must empty it.
void WriteRuns(const std::string& path, std::initializer_list<std::pair<int, int>> runs,
               uint32_t version = 24) {
  std::vector<uint8_t> bytes;
  for (auto [code, n] : runs) {
    for (int i = 1; i <= n; ++i) {
      ObjectRecord r{};
      r.Catalog = uint32_t(code);
      r.Number = i;
      r.Magnitude = 99;
      std::snprintf(r.Name, sizeof r.Name, "stale name");
      uint8_t rec[60];
      EncodeObjectRecord(r, rec);
      bytes.insert(bytes.end(), rec, rec + 60);
    }
  }
  std::string error;
  ASSERT_TRUE(ppc::WriteCatalogFile(path, 60, bytes, error, version)) << error;
}

// An index file of records whose first entries lie at the given declinations.
void WriteIndex(const std::string& path, std::initializer_list<int32_t> firstDecs) {
  ppc::RecordWriter w;
  for (int32_t dec : firstDecs)
    for (int i = 0; i < kIndexEntriesPerRecord; ++i) {
      w.U32(1);
      w.I16(kCatNgc);
      w.U16(0);
      w.I32(0);
      w.I32(dec);
      w.I16(16);
      w.I16(100);
    }
  std::string error;
  ASSERT_TRUE(ppc::WriteCatalogFile(path, 300, w.bytes(), error)) << error;
}

TEST(ObjectTables, ClassTexts) {
  struct Case {
    int code;
    const char* text;
    int picture;
  } cases[] = {{297, " ", 0}, {-1, " ", 0}, {0, "        ", 0}, {289, "SNR     ", 1},
               {252, "Sb      ", 31}, {296, "XII     ", 0}};
  for (const Case& c : cases) {
    char text[9] = "xxxxxxxx";
    EXPECT_EQ(ObjectClassToStr(text, c.code), c.picture) << c.code;
    EXPECT_STREQ(text, c.text) << c.code;
  }
  EXPECT_EQ(ObjectClassToStr(nullptr, 289), 1);
  // Texts cut to 8 characters repeat; a lookup by text takes the lowest code.
  EXPECT_EQ(ObjectClassCode("III 1 m"), 144);
  EXPECT_EQ(ObjectClassCode("SNR"), 289);
  EXPECT_EQ(ObjectClassCode("nothing"), 0);
}

TEST(ObjectTables, MorphologyToClass) {
  struct Case {
    const char* morphology;
    int type;
    const char* text;  // expected class text, "" for none
  } cases[] = {
      {"SA(s)b", 16, "Sb"},        {"SAB(rs)bc", 16, "SBbc"}, {"E5 pec", 16, "E5"},
      {"S0a", 16, "S0-a"},         {"3", 16, "Sb"},           {"-4.9", 16, "E"},
      {"IB(s)m", 16, "IBm"},       {"SBb/Sc", 16, "SBb"},     {"", 16, ""},
      {"I3rn", 6, "I3r"},          {"II2m", 6, "II2m"},       {"3, 2, 3", 6, "OCL"},
      {"IV-V", 2, "IV"},           {"", 2, "GCL"},            {"EN+RN; 3, 2, 3", 20, "EN+RN"},
      {"F; 2, 3, 3", 39, "SNR"},   {"", 25, "PN"},            {"", 21, ""},
  };
  for (const Case& c : cases) {
    char text[9];
    ObjectClassToStr(text, ppc::MorphologyClass(c.morphology, c.type));
    std::string got(text);
    got.erase(got.find_last_not_of(' ') + 1);
    EXPECT_EQ(got, c.text) << c.morphology << " type " << c.type;
  }
}

TEST(ObjectTables, TypesOfSourcesAndMagellanicClouds) {
  EXPECT_EQ(ppc::NgcObjectType(ppc::kNgcGlobularCluster, 18.0, -30.0), 2);
  EXPECT_EQ(ppc::NgcObjectType(ppc::kNgcGlobularCluster, 5.4, -69.0), 4);   // LMC
  EXPECT_EQ(ppc::NgcObjectType(ppc::kNgcOpenCluster, 0.9, -72.5), 8);       // SMC
  EXPECT_EQ(ppc::NgcObjectType(ppc::kNgcGalaxy, 5.4, -69.0), 16);
  EXPECT_EQ(ppc::NgcObjectType(ppc::kNgcUnknown, 1.0, 10.0), 26);
  EXPECT_EQ(ppc::DsoObjectType(ppc::kDsoClusterNebula, 3.8, 24.0), 9);
  EXPECT_EQ(ppc::DsoObjectType(ppc::kDsoHii, 5.6, -69.1), 23);
  EXPECT_EQ(ppc::DsoObjectType(ppc::kDsoGalaxyCluster, 3.3, 41.5), 17);
}

TEST(DsoStream, RejectsUnknownVersionAndTruncation) {
  TempFolder t;
  std::vector<ppc::DsoEntry> read;
  std::string error;
  WriteDsoCatalog(t.path() + "/v4.dat", FixtureDsoEntries(), "4.0");
  EXPECT_FALSE(ppc::ReadDsoCatalog(t.path() + "/v4.dat", read, error));
  EXPECT_NE(error.find("version"), std::string::npos);

  WriteDsoCatalog(t.path() + "/ok.dat", FixtureDsoEntries());
  ASSERT_TRUE(ppc::ReadDsoCatalog(t.path() + "/ok.dat", read, error)) << error;
  ASSERT_EQ(read.size(), FixtureDsoEntries().size());
  EXPECT_EQ(read[6].morphology, "F; 2, 3, 3");
  EXPECT_EQ(read[12].aco, "426");
  EXPECT_EQ(read[1].m, 45u);
  EXPECT_EQ(read[1].mel, 22u);

  // The same stream cut inside its last object.
  gzFile f = gzopen((t.path() + "/ok.dat").c_str(), "rb");
  std::vector<uint8_t> bytes(1 << 16);
  bytes.resize(size_t(gzread(f, bytes.data(), unsigned(bytes.size()))));
  gzclose(f);
  bytes.resize(bytes.size() - 3);
  EXPECT_FALSE(ppc::DecodeDsoStream(bytes, read, error));
}

TEST(OpenNgcReader, MarksComponents) {
  TempFolder t;
  WriteOpenNgc(t.path() + "/ngc.kscat", FixtureNgcRows());
  std::vector<ppc::NgcEntry> read;
  std::string error;
  ASSERT_TRUE(ppc::ReadOpenNgc(t.path() + "/ngc.kscat", read, error)) << error;
  int components = 0;
  bool m31 = false;
  for (const ppc::NgcEntry& e : read) {
    if (e.component) {
      EXPECT_TRUE((e.ic && e.number == 80) || (!e.ic && e.number == 1530)) << e.number;
      ++components;
    }
    if (!e.ic && e.number == 224) {
      EXPECT_FALSE(e.component);
      m31 = true;
      EXPECT_DOUBLE_EQ(e.positionAngle, 35);
    }
    if (!e.ic && e.number == 1432) {
      EXPECT_EQ(e.magnitude, 99);  // NULL in the database
    }
  }
  EXPECT_EQ(components, 2);
  EXPECT_TRUE(m31);
  EXPECT_FALSE(ppc::ReadOpenNgc(t.path() + "/missing.kscat", read, error));
}

TEST(DeepSkyBuilder, MissingSourceNamesItsPackage) {
  TempFolder t;
  ppc::DeepSkySources s{t.path() + "/none.dat", t.path() + "/none.kscat", t.path() + "/none"};
  std::string log, error;
  EXPECT_FALSE(ppc::BuildObjectFiles(s, t.data(), {}, log, error));
  EXPECT_NE(error.find("stellarium-data"), std::string::npos) << error;
  EXPECT_TRUE(fs::is_empty(t.data()));
}

TEST_F(ObjectFiles, LargeFileRangesFollowTheFile) {
  InfoRecorder info;
  ASSERT_EQ(OpenAllCatalogs(), 0);
  EXPECT_TRUE(info.messages().empty());
  ASSERT_GE(ObjectCount(), 2000);
  // Each catalogue with records: a run of its code, numbers ascending.
  for (int code = 0; code < kCatalogCodes; ++code) {
    const CatalogCode& row = CatalogCodeTable[code];
    if (row.FirstRecord == kNoRecords) continue;
    int32_t previous = -1;
    for (int i = row.FirstRecord; i < row.EndRecord; ++i) {
      ObjectRecord r;
      ASSERT_EQ(GetObjectRecord(i, &r), 1);
      ASSERT_EQ(int(r.Catalog), code) << "record " << i;
      ASSERT_GT(r.Number, previous);
      previous = r.Number;
    }
  }
  // The full IC and NGC ranges follow the shared records; Maffei, with no
  // source, has none (the range of the large file's table would cover other
  // catalogues' records).
  EXPECT_GT(CatalogCodeTable[kCatNgc].FirstRecord, CatalogCodeTable[kCatCaldwell].FirstRecord);
  EXPECT_EQ(CatalogCodeTable[kCatCaldwell].EndRecord - CatalogCodeTable[kCatCaldwell].FirstRecord,
            3);
  EXPECT_EQ(CatalogCodeTable[kCatMaffei].FirstRecord, kNoRecords);
  EXPECT_EQ(CatalogCodeTable[kCatMessier].FirstRecord, kNoRecords);
  // Abell 426 is there, the southern supplement's S1 is not; two UGC
  // galaxies are bright enough (UGC 7 by its B: its V is implausible).
  EXPECT_EQ(CatalogCodeTable[kCatAbell].EndRecord - CatalogCodeTable[kCatAbell].FirstRecord, 1);
  EXPECT_EQ(CatalogCodeTable[61].EndRecord - CatalogCodeTable[61].FirstRecord, 2);
}

TEST_F(ObjectFiles, NamedListsReadTheirObjects) {
  InfoRecorder info;
  ASSERT_EQ(OpenAllCatalogs(), 0);
  ObjectRecord r;
  struct Case {
    int (*get)(int32_t, ObjectRecord*);
    int n;
    int catalog;
    int number;
  } cases[] = {
      {GetMessierObject, 0, kCatNgc, 1952},    {GetMessierObject, 30, kCatNgc, 224},
      {GetMessierObject, 39, kCatMessier, 40}, {GetMessierObject, 44, kCatNgc, 1432},
      {GetMessierObject, 109, kCatNgc, 205},   {GetCaldwellObject, 8, kCatCaldwell, 9},
      {GetCaldwellObject, 98, kCatCaldwell, 99}, {GetCaldwellObject, 108, kCatNgc, 3195},
      {GetHerschelObject, 0, kCatNgc, 40},     {GetBestNgcObject, 109, kCatNgc, 7662},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(c.get(c.n, &r), 1) << c.n;
    EXPECT_EQ(int(r.Catalog), c.catalog) << c.n;
    EXPECT_EQ(r.Number, c.number) << c.n;
  }
  // Messier 45 carries the Pleiades' place, magnitude and size.
  GetMessierObject(44, &r);
  EXPECT_NEAR(r.Ra, 56.75 / 15, 1e-5);
  EXPECT_NEAR(r.Dec, 24.11667, 1e-5);
  EXPECT_FLOAT_EQ(r.Magnitude, 1.2f);
  EXPECT_NEAR(r.Size1, 110, 1e-4);
  EXPECT_EQ(r.Type, 9);
  // M31 from OpenNGC, with the DSO catalogue's V magnitude and Hubble type.
  GetMessierObject(30, &r);
  EXPECT_NEAR(r.Ra, 10.6847916666667 / 15, 1e-6);
  EXPECT_NEAR(r.Dec, 41.2690555555556, 1e-5);
  EXPECT_FLOAT_EQ(r.Magnitude, 3.4f);
  EXPECT_EQ(r.PositionAngle, 35);
  EXPECT_EQ(r.ClassCode, ObjectClassCode("Sb"));
  GetMessierObject(0, &r);
  EXPECT_EQ(r.ClassCode, 289);
  // The Herschel 400 and the Best of NGC are in ascending record order.
  for (int n = 1; n < 400; ++n) EXPECT_LT(HerschelRecordTable[n - 1], HerschelRecordTable[n]);
  for (int n = 1; n < 110; ++n) EXPECT_LT(BestNgcRecordTable[n - 1], BestNgcRecordTable[n]);
  // Outside a list: 0, and the file is not read.
  EXPECT_EQ(GetMessierObject(-1, &r), 0);
  EXPECT_EQ(GetMessierObject(110, &r), 0);
  EXPECT_EQ(GetCaldwellObject(109, &r), 0);
  EXPECT_TRUE(info.messages().empty());
}

// Entries of OpenNGC without a type take type, magnitude and sizes from the
// entry they repeat (at their place), or else the type of the DSO catalogue.
// A V magnitude more than one magnitude fainter than B (no object is that
// blue) is refused, OpenNGC's magnitude (unless it is as faint) or else B
// taking its place, unless B is the less credible: M15's B of 3.0 would make
// it brighter per square arc minute than any globular cluster. The log lists
// every object whose sources lie more than a magnitude apart.
TEST_F(ObjectFiles, DuplicatesAndImplausibleMagnitudes) {
  ASSERT_EQ(OpenAllCatalogs(), 0);
  struct Case {
    int catalog;
    int32_t number;
    int type;
    float magnitude, size1, size2;
  } cases[] = {
      {kCatNgc, 2244, 6, 4.8f, 9.3f, 0},          // an open cluster: DSO V, sizes of NGC 2239
      {kCatNgc, 3190, 16, 12.12f, 3.64f, 1.22f},  // NGC 3189's galaxy
      {kCatIc, 381, 16, 14.5f, 1.48f, 1.35f},     // the component NGC 1530A
      {kCatNgc, 6994, 6, 8.9f, 2.8f, 2.8f},       // Messier 73: the DSO catalogue's cluster
      {kCatNgc, 651, 26, 99, 0, 0},               // nothing at its place: nonexistent
      {kCatNgc, 157, 16, 11.0f, 3.7f, 1.9f},      // V 19.0, B 11.0: OpenNGC's 11.0
      {kCatNgc, 6745, 16, 13.3f, 2.3f, 0},        // V 17.38, no OpenNGC magnitude: B
      {kCatNgc, 1932, 30, 11.84f, 1.3f, 1.3f},    // V and OpenNGC's 13.8 outvote B 8.1
      {kCatNgc, 224, 16, 3.4f, 177.83f, 69.66f},  // a plausible V stays
      {61, 7, 16, 13.0f, 1, 1},                   // UGC 7: V 15.5, B 13.0
      {kCatNgc, 7078, 2, 6.3f, 11.1f, 0},         // M15: V 6.3 against B and OpenNGC 3.0
  };
  for (const Case& c : cases) {
    ObjectRecord r;
    ASSERT_TRUE(FindObject(c.catalog, c.number, r)) << c.catalog << " " << c.number;
    EXPECT_EQ(r.Type, c.type) << c.number;
    EXPECT_FLOAT_EQ(r.Magnitude, c.magnitude) << c.number;
    EXPECT_NEAR(r.Size1, c.size1, 1e-4) << c.number;
    EXPECT_NEAR(r.Size2, c.size2, 1e-4) << c.number;
  }
  // The component is no object of its own; the log counts each choice.
  ObjectRecord r;
  int components = 0;
  for (int32_t i = 0; i < ObjectCount(); ++i)
    components += GetObjectRecord(i, &r) == 1 && r.Catalog == kCatNgc && r.Number == 1530;
  EXPECT_EQ(components, 0);
  for (const char* line : {
           "OpenNGC entries of no type (duplicates, lost objects): 5; 3 followed to the entry at "
           "their place (1 of them a component), 1 typed by the DSO catalogue, 1 left "
           "nonexistent\n",
           "V fainter than B + 1 refused: 2, kept against B: 1\n",
           "other magnitudes (DSO catalogue): ",
           "magnitudes of the sources more than one apart: 7 objects\n",
           "  NGC 157: V 19.00, B 11.00, OpenNGC 11.00, took OpenNGC 11.00 (V implausible)\n",
           "  NGC 7078: V 6.30, B 3.00, OpenNGC 3.00, took V 6.30 (B implausible)\n",
           "  UGC 7: V 15.50, B 13.00, took B 13.00 (V implausible)\n",
       })
    EXPECT_NE(log_->find(line), std::string::npos) << line << "\nin\n" << *log_;
}

// Whatever magnitudes an object's sources carry, a first choice more than a
// magnitude from another source's value is checked against it: the one giving
// a surface brightness typical of the object's kind is taken, or, where that
// cannot tell, the value two sources agree on. The log names each.
TEST_F(ObjectFiles, FirstMagnitudeCheckedAgainstEverySource) {
  ASSERT_EQ(OpenAllCatalogs(), 0);
  const struct {
    int catalog;
    int32_t number;
    float magnitude;
    const char* logLine;
  } cases[] = {
      // A 0.42' galaxy of B 8.31 would outshine any per square arc minute.
      {kCatIc, 70, 16.77f, "  IC 70: B 8.31, OpenNGC 16.77, took OpenNGC 16.77 (B implausible)\n"},
      // A V 4.8 magnitudes above B and OpenNGC: a 4.2' globular far too bright.
      {kCatNgc, 6235, 11.99f, "  NGC 6235: V 7.20, B 11.99, OpenNGC 11.99, took B 11.99 (V implausible)\n"},
      // A star, of no typical surface brightness: V and OpenNGC (B - V 2) outvote B.
      {kCatNgc, 1932, 11.84f, "  NGC 1932: V 11.84, B 8.10, OpenNGC 13.80, took V 11.84 (B implausible)\n"},
      // M15's V stays against the B of 3.0 both sources carry.
      {kCatNgc, 7078, 6.3f, "  NGC 7078: V 6.30, B 3.00, OpenNGC 3.00, took V 6.30 (B implausible)\n"},
  };
  for (const auto& c : cases) {
    ObjectRecord r;
    ASSERT_TRUE(FindObject(c.catalog, c.number, r)) << c.number;
    EXPECT_FLOAT_EQ(r.Magnitude, c.magnitude) << c.number;
    EXPECT_NE(log_->find(c.logLine), std::string::npos) << c.logLine << "in\n" << *log_;
  }
  const std::string counted = "first choices of magnitude overruled by another source's more credible value: 3\n";
  EXPECT_NE(log_->find(counted), std::string::npos) << *log_;
}

TEST_F(ObjectFiles, SmallFileLayout) {
  TempFolder small;
  fs::copy_file(Data() + "/orvinelle_default_stars.ppc", small.data() + "/orvinelle_default_stars.ppc");
  fs::copy_file(Data() + "/orvinelle_obj_1k.ppc", small.data() + "/orvinelle_obj_1k.ppc");
  ResetObjectCatalogs(small.path());
  InfoRecorder info;
  ASSERT_EQ(OpenAllCatalogs(), 0);
  const int32_t count = ObjectCount();
  ASSERT_LT(count, 2000);
  EXPECT_EQ(CatalogCodeTable[kCatIc].FirstRecord, 0);
  EXPECT_EQ(CatalogCodeTable[kCatIc].EndRecord, CatalogCodeTable[kCatNgc].FirstRecord);
  EXPECT_EQ(CatalogCodeTable[kCatNgc].EndRecord, count);
  EXPECT_EQ(CatalogCodeTable[kCatCaldwell].FirstRecord, kNoRecords);
  EXPECT_EQ(CatalogCodeTable[kCatCaldwell].EndRecord, 0);
  ObjectRecord r;
  // Messier 40 and Caldwell 9, 41 and 99 are beyond the small file: 0, silently.
  EXPECT_EQ(GetMessierObject(39, &r), 0);
  EXPECT_EQ(GetCaldwellObject(40, &r), 0);
  EXPECT_EQ(GetMessierObject(30, &r), 1);
  EXPECT_EQ(r.Number, 224);
  EXPECT_TRUE(info.messages().empty());
}

TEST_F(ObjectFiles, RecordCountSwitchesToTheSmallLayout) {
  struct Case {
    int abell;
    bool small;
  } cases[] = {{1999 - 1126, true}, {2000 - 1126, false}};
  for (const Case& c : cases) {
    TempFolder t;
    fs::copy_file(Data() + "/orvinelle_default_stars.ppc", t.data() + "/orvinelle_default_stars.ppc");
    WriteRuns(t.data() + "/orvinelle_obj_18k.ppc", {{kCatIc, 72}, {kCatNgc, 1054}, {kCatAbell, c.abell}});
    ResetObjectCatalogs(t.path());
    ASSERT_EQ(OpenAllCatalogs(), 0);
    EXPECT_EQ(CatalogCodeTable[kCatIc].FirstRecord, 0);
    EXPECT_EQ(CatalogCodeTable[kCatIc].EndRecord, 72);
    EXPECT_EQ(CatalogCodeTable[kCatNgc].FirstRecord, 72);
    EXPECT_EQ(CatalogCodeTable[kCatNgc].EndRecord, 1126);
    EXPECT_EQ(CatalogCodeTable[kCatAbell].FirstRecord, c.small ? kNoRecords : 1126) << c.abell;
    // Whatever the file holds in its name field, a read record has none.
    ObjectRecord r;
    std::snprintf(r.Name, sizeof r.Name, "caller's");
    ASSERT_EQ(GetObjectRecord(5, &r), 1);
    EXPECT_EQ(r.Name[0], 0);
    EXPECT_EQ(r.Number, 6);
    CloseAllCatalogs();
  }
}

TEST_F(ObjectFiles, ReadFailuresAndMessages) {
  ObjectRecord r{};
  r.Number = 77;
  {
    InfoRecorder info;  // no object file open
    EXPECT_EQ(GetObjectRecord(0, &r), 0);
    EXPECT_EQ(GetMessierObject(0, &r), 0);
    // Once until the files are opened again.
    ASSERT_EQ(info.messages().size(), 1u);
    EXPECT_EQ(info.messages()[0].text1, "Object database isn't open!");
    // No user catalogue: no objects, silently.
    EXPECT_EQ(GetUserObjectRecord(0, &r), 0);
    EXPECT_EQ(info.messages().size(), 1u);
    EXPECT_EQ(r.Number, 77);
  }
  ASSERT_EQ(OpenAllCatalogs(), 0);
  InfoRecorder info;
  EXPECT_EQ(GetObjectRecord(ObjectCount(), &r), 0);  // beyond the end: silent
  EXPECT_EQ(GetObjectRecord(-1, &r), 0);
  EXPECT_TRUE(info.messages().empty());
  EXPECT_EQ(r.Number, 77);
}

TEST_F(ObjectFiles, OpeningMessages) {
  struct Case {
    bool objectFile;
    uint32_t version;
    int result;
    const char* message;  // "" none
  } cases[] = {
      {false, 24, -1, "Could not open object database"},
      {true, 23, 0, "You did not install the last version of orvinelle_obj_1k.ppc"},
      {true, 24, 0, ""},
  };
  for (const Case& c : cases) {
    TempFolder t;
    fs::copy_file(Data() + "/orvinelle_default_stars.ppc", t.data() + "/orvinelle_default_stars.ppc");
    if (c.objectFile) WriteRuns(t.data() + "/orvinelle_obj_1k.ppc", {{kCatNgc, 3}}, c.version);
    ResetObjectCatalogs(t.path());
    InfoRecorder info;
    EXPECT_EQ(OpenAllCatalogs(), c.result);
    if (*c.message) {
      ASSERT_EQ(info.messages().size(), 1u);
      EXPECT_EQ(info.messages()[0].text1, c.message);
    } else {
      EXPECT_TRUE(info.messages().empty());
    }
    // An outdated file is used all the same.
    EXPECT_EQ(ObjectCount(), c.objectFile ? 3 : 0);
    CloseAllCatalogs();
  }
}

TEST_F(ObjectFiles, EnsureCatalogsOpenReopensOnlyWhenAsked) {
  EXPECT_EQ(EnsureCatalogsOpen(0), 1);
  EXPECT_GT(ObjectCount(), 0);
  CloseAllCatalogs();  // the power key
  EXPECT_EQ(EnsureCatalogsOpen(0), 1);
  EXPECT_EQ(ObjectCount(), 0);
  EXPECT_EQ(EnsureCatalogsOpen(1), 1);
  EXPECT_GT(ObjectCount(), 0);
  EXPECT_EQ(IsStarFileOpen(), 0);
  EXPECT_EQ(StarsPerBlock, 0);
}

TEST_F(ObjectFiles, CatalogChoices) {
  ASSERT_EQ(OpenAllCatalogs(), 0);
  int32_t codes[9];
  const char* names[9];
  ASSERT_EQ(ListCatalogChoices(codes, names), 7);
  EXPECT_STREQ(names[0], "Caldwell");
  EXPECT_STREQ(names[6], "Stars (Brightest)");
  // A comet file and user objects add their rows.
  std::string error;
  ASSERT_TRUE(ppc::WriteBlankCatalogFile(Data() + "/orvinelle_comet.ppc", 128, 1, error));
  // User objects are the lines of the settings' user catalogue.
  const std::string users = plat::UserFolderPath() + "usercatalogs";
  fs::create_directories(users);
  std::snprintf(Preferences.UserCatalogName, sizeof Preferences.UserCatalogName, "mine.txt");
  std::ofstream(users + "/mine.txt") << "X;1;own;GALXY;Sb;01:00:00;+10:00:00;9;1;1;0\n";
  ASSERT_EQ(OpenAllCatalogs(), 0);
  ASSERT_EQ(ListCatalogChoices(codes, names), 9);
  EXPECT_EQ(codes[1], kCatComet);
  EXPECT_STREQ(names[1], "Comet&Asteroid");
  EXPECT_EQ(codes[8], kCatUser);
  EXPECT_STREQ(names[8], "User catalog");
  fs::remove(Data() + "/orvinelle_comet.ppc");
  fs::remove(users + "/mine.txt");
  CloseUserCatalog();
}

TEST_F(ObjectFiles, ObjectIndex) {
  EXPECT_EQ(FindObjectBlockByDec(0), -1);  // not open
  ASSERT_EQ(OpenAllCatalogs(), 0);
  const int32_t n = CatalogRecordCount(ObjectIndexSlot, 1);
  ASSERT_GT(n, 2);
  // The first entries ascend, and a band's search lands where they pass it.
  int32_t previous = INT32_MIN;
  for (int32_t i = 0; i < n; ++i) {
    const uint8_t* rec = QueryRecord(ObjectIndexSlot.File.get(), i);
    ASSERT_NE(rec, nullptr);
    ObjectIndexEntry e;
    DecodeObjectIndexEntry(rec, e);
    EXPECT_GE(e.Dec, previous);
    previous = e.Dec;
    const int32_t found = FindObjectBlockByDec(e.Dec);
    if (i > 0) {
      const uint8_t* hit = QueryRecord(ObjectIndexSlot.File.get(), found);
      EXPECT_EQ(ReadI32LE(hit + 12), e.Dec) << i;
    }
  }
  // One record: 0. Two records: always 1.
  const std::string one = Data() + "/one_idx.ppc", two = Data() + "/two_idx.ppc";
  WriteIndex(one, {1000});
  WriteIndex(two, {-5000, 5000});
  ASSERT_EQ(OpenCatalogFile(ObjectIndexSlot, kDataFolder, "one_idx.ppc"), 1);
  for (int32_t dec : {-kFixHalfPi, 0, kFixHalfPi}) EXPECT_EQ(FindObjectBlockByDec(dec), 0);
  ASSERT_EQ(OpenCatalogFile(ObjectIndexSlot, kDataFolder, "two_idx.ppc"), 1);
  for (int32_t dec : {-kFixHalfPi, -5000, 0, 5000, kFixHalfPi}) EXPECT_EQ(FindObjectBlockByDec(dec), 1);
  EXPECT_EQ(OpenObjectIndexFile(7), 1);
  EXPECT_EQ(CatalogRecordCount(ObjectIndexSlot, 1), n);
  fs::remove(one);
  fs::remove(two);
}

}  // namespace
