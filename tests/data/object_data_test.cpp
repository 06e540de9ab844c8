// Checks of the object files that scripts/build-data.sh wrote into the build
// folder's data/ from the real catalogues.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "catalog/catalog_set.h"
#include "catalog/named_list_tables.h"
#include "catalog/named_lists.h"
#include "catalog/object_files.h"
#include "catalog/object_record_codec.h"
#include "catalog/object_tables.h"
#include "records/preferences.h"
#include "tests/data/source_root.h"
#include "tests/support/info_recorder.h"
#include "tools/ppcbuild/deepsky_sources.h"
#include "tools/ppcbuild/ppc_checker.h"

namespace fs = std::filesystem;

namespace {

const std::string kObjectData = std::string(ORV_BUILD_DIR) + "/data";

// The build log's line for an object whose sources disagree, "" for none.
std::string LogLineOf(const std::string& prefix, int32_t number) {
  std::ifstream in(kObjectData + "/build.log");
  const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t at = log.find("\n  " + prefix + " " + std::to_string(number) + ":");
  return at == std::string::npos ? std::string() : log.substr(at + 1, log.find('\n', at + 1) - at - 1);
}

// What catlookup prints for an object of the built files: the value of the
// line that label begins ("magnitude"), "" when it prints none.
std::string CatlookupLine(const std::string& object, const std::string& label) {
  const std::string command = std::string(ORV_BUILD_DIR) + "/tools/catlookup/catlookup " + object +
                              " --folder " + ORV_BUILD_DIR + " 2>/dev/null";
  FILE* out = popen(command.c_str(), "r");
  if (!out) return {};
  std::string printed = "\n";
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, out)) printed += buffer;
  pclose(out);
  const size_t at = printed.find("\n" + label + " ");
  if (at == std::string::npos) return {};
  const size_t value = printed.find_first_not_of(' ', at + 1 + label.size());
  return printed.substr(value, printed.find('\n', value) - value);
}

// The magnitude catlookup prints; 99 when it prints none.
double CatlookupMagnitude(const std::string& object) {
  const std::string magnitude = CatlookupLine(object, "magnitude");
  return magnitude.empty() ? 99 : std::atof(magnitude.c_str());
}

class ObjectData : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::is_regular_file(kObjectData + "/" + kLargeObjectFile))
        << "run scripts/build-data.sh " << ORV_BUILD_DIR << " first";
    CloseAllCatalogs();
    CatalogsOpened = false;
    SetProgramFolder(ORV_BUILD_DIR);
    Preferences.CardCatalog = 0;
    ASSERT_EQ(OpenAllCatalogs(), 0);
  }
  void TearDown() override { CloseAllCatalogs(); }
};

TEST_F(ObjectData, EveryFilePassesTheChecker) {
  for (const char* name : {kLargeObjectFile, kSmallObjectFile, kObjectIndexFile}) {
    const ppc::CheckResult r = ppc::CheckPpcFile(kObjectData + "/" + name, name);
    EXPECT_TRUE(r.ok) << r.summary << (r.problems.empty() ? "" : "\n" + r.problems.front());
  }
}

// Places as the source catalogues give them (OpenNGC for the NGC objects,
// the DSO catalogue of stellarium-data for the Pleiades), J2000.0.
TEST_F(ObjectData, MessierObjectsAtTheirCataloguePlaces) {
  struct Case {
    int n, number;
    double raH, raM, raS, decD, decM, decS;
  } cases[] = {
      {31, 224, 0, 42, 44.35, 41, 16, 8.6},   {1, 1952, 5, 34, 31.97, 22, 0, 52.1},
      {45, 1432, 3, 47, 0.0, 24, 7, 0.0},     {110, 205, 0, 40, 22.08, 41, 41, 7.1},
  };
  double worst = 0;
  for (const Case& c : cases) {
    ObjectRecord r;
    ASSERT_EQ(GetMessierObject(c.n - 1, &r), 1) << c.n;
    EXPECT_EQ(int(r.Catalog), kCatNgc);
    EXPECT_EQ(r.Number, c.number) << c.n;
    const double ra = c.raH + c.raM / 60 + c.raS / 3600;
    const double dec = c.decD + c.decM / 60 + c.decS / 3600;
    const double dRa = (r.Ra - ra) * 15 * 60 * std::cos(dec * 3.14159265358979323846 / 180);  // arc minutes
    const double dDec = (r.Dec - dec) * 60;
    const double err = std::hypot(dRa, dDec);
    worst = std::max(worst, err);
    EXPECT_LT(err, 1.0) << "M" << c.n;  // tolerance 1 arc minute
  }
  std::printf("worst place error: %.3f arc minutes\n", worst);
}

TEST_F(ObjectData, EveryListEntryIsItsObject) {
  auto check = [](int (*get)(int32_t, ObjectRecord*), int n, int catalog, int32_t number,
                  const char* list) {
    ObjectRecord r;
    ASSERT_EQ(get(n, &r), 1) << list << " " << n + 1;
    EXPECT_EQ(int(r.Catalog), catalog) << list << " " << n + 1;
    EXPECT_EQ(r.Number, number) << list << " " << n + 1;
  };
  for (int n = 0; n < 110; ++n)
    check(GetMessierObject, n, kMessierList[n].Catalog, kMessierList[n].Number, "M");
  for (int n = 0; n < 109; ++n)
    check(GetCaldwellObject, n, kCaldwellList[n].Catalog, kCaldwellList[n].Number, "C");
  for (int n = 0; n < 400; ++n) check(GetHerschelObject, n, kCatNgc, kHerschelNgcList[n], "H");
  for (int n = 0; n < 110; ++n) check(GetBestNgcObject, n, kCatNgc, kBestNgcList[n], "SAC");
}

// Every object of the named lists has a type a class filter can select:
// none is of no type or "nonexistent" (OpenNGC's duplicate entries name the
// object they repeat).
TEST_F(ObjectData, EveryNamedListObjectHasAType) {
  struct List {
    const char* name;
    int (*get)(int32_t, ObjectRecord*);
    int size;
  } lists[] = {{"M", GetMessierObject, 110},
               {"C", GetCaldwellObject, 109},
               {"H400", GetHerschelObject, 400},
               {"SAC", GetBestNgcObject, 110}};
  constexpr int kNonexistent = 26;
  for (const List& l : lists) {
    for (int n = 0; n < l.size; ++n) {
      ObjectRecord r;
      ASSERT_EQ(l.get(n, &r), 1) << l.name << " " << n + 1;
      EXPECT_TRUE(r.Type > 0 && r.Type != kNonexistent)
          << l.name << " " << n + 1 << " (" << CatalogCodeTable[r.Catalog].Prefix << " "
          << r.Number << ") has type " << r.Type;
    }
  }
}

// Numbers a designation text of the DSO catalogue gives ("19f" -> 19); 0
// for none, and for Abell's southern supplement ("S1").
int32_t TextNumber(const std::string& s, bool digitsOnly) {
  if (s.empty() || !std::isdigit(static_cast<unsigned char>(s[0]))) return 0;
  for (char ch : s)
    if (digitsOnly && !std::isdigit(static_cast<unsigned char>(ch))) return 0;
  return std::atoi(s.c_str());
}

// No object is more than one magnitude fainter in its visual magnitude than
// the DSO catalogue's B of it (no object is that blue), unless the build's
// log names that B as the implausible one of the pair.
TEST_F(ObjectData, NoMagnitudeFainterThanBPlusOne) {
  std::vector<ppc::DsoEntry> dso;
  std::string error;
  const std::string path = SourceRoot() + "/" + ppc::kDsoCatalogSource.relativePath;
  ASSERT_TRUE(ppc::ReadDsoCatalog(path, dso, error)) << error;
  // Catalogue code -> number -> the first entry with it, as the builder joins
  // (the other catalogues take only objects without an IC or NGC number).
  std::map<int, std::map<int32_t, const ppc::DsoEntry*>> byNumber;
  for (const ppc::DsoEntry& e : dso) {
    const bool icNgc = e.ngc || e.ic;
    const std::pair<int, int32_t> numbers[] = {
        {kCatNgc, int32_t(e.ngc)},   {kCatIc, int32_t(e.ic)},   {1, TextNumber(e.aco, true)},
        {2, int32_t(e.b)},           {10, TextNumber(e.ced, false)}, {11, int32_t(e.cr)},
        {34, int32_t(e.ldn)},        {39, int32_t(e.mel)},      {46, int32_t(e.rcw)},
        {48, int32_t(e.ru)},         {52, int32_t(e.sh2)},      {56, int32_t(e.st)},
        {59, int32_t(e.tr)},         {61, int32_t(e.ugc)},      {64, int32_t(e.vdb)},
        {65, int32_t(e.vdbha)},
    };
    for (const auto& [code, number] : numbers)
      if (number > 0 && (!icNgc || code == kCatNgc || code == kCatIc))
        byNumber[code].emplace(number, &e);
  }
  long checked = 0;
  int faint = 0;
  for (int32_t i = 0; i < ObjectCount(); ++i) {
    ObjectRecord r;
    ASSERT_EQ(GetObjectRecord(i, &r), 1);
    auto run = byNumber.find(int(r.Catalog));
    if (run == byNumber.end()) continue;
    auto entry = run->second.find(r.Number);
    if (entry == run->second.end() || !(entry->second->bMag < 98)) continue;
    ++checked;
    const double b = entry->second->bMag;
    if (r.Magnitude > b + 1 + 1e-4 &&
        LogLineOf(CatalogCodeTable[r.Catalog].Prefix, r.Number).find("(B implausible)") == std::string::npos &&
        ++faint <= 20)
      ADD_FAILURE() << CatalogCodeTable[r.Catalog].Prefix << " " << r.Number << ": V "
                    << r.Magnitude << ", B " << b;
  }
  EXPECT_EQ(faint, 0);
  EXPECT_GT(checked, 8000);
  std::printf("%ld objects with a B magnitude checked\n", checked);
}

// Globular clusters at their published visual magnitudes: the integrated
// V of W. E. Harris's catalogue of Milky Way globular clusters (1996; 2010
// edition). M15 once came out at 3.0, the sources' B, brighter than any.
TEST_F(ObjectData, GlobularClustersAtTheirPublishedMagnitudes) {
  const struct {
    int messier;
    double v;
  } cases[] = {{15, 6.20}, {13, 5.78}, {3, 6.19}};
  for (const auto& c : cases) {
    ObjectRecord r;
    ASSERT_EQ(GetMessierObject(c.messier - 1, &r), 1);
    EXPECT_NEAR(r.Magnitude, c.v, 0.3) << "M" << c.messier;
  }
  // What catlookup prints for M15; the log lists its sources' disagreement.
  EXPECT_NEAR(CatlookupMagnitude("M 15"), 6.20, 0.3);
  EXPECT_NE(LogLineOf("NGC", 7078).find("(B implausible)"), std::string::npos) << LogLineOf("NGC", 7078);
}

// catlookup's number is the catalogue number asked for; the four lists'
// records give their row as the record index ("M 31" was printed as 30).
TEST_F(ObjectData, CatlookupPrintsTheCatalogueNumber) {
  const struct {
    const char* lookup;
    const char* number;
    const char* recordIndex;  // "" none printed
  } cases[] = {{"M 31", "31", "30"},   {"M 1", "1", "0"},        {"C 14", "14", "13"},
               {"NGC 224", "224", ""}, {"HR 7001", "7001", ""}, {"45 5", "5", ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(CatlookupLine(c.lookup, "number"), c.number) << c.lookup;
    EXPECT_EQ(CatlookupLine(c.lookup, "record index"), c.recordIndex) << c.lookup;
  }
}

// Objects whose first choice of magnitude lay far from another source's, as
// catlookup prints them: IC 70 once came out at its B of 8.31, NGC 6235 at a
// V of 7.20. References: IC 70's B 16.8 (OpenNGC), NGC 6235's V 10.46 and
// B - V 1.0 (Harris 2010), so a B of 11.5.
TEST_F(ObjectData, MagnitudesCheckedAgainstEverySource) {
  const struct {
    const char *lookup, *prefix;
    int32_t number;
    double low, high;
  } cases[] = {{"IC 70", "IC", 70, 15.8, 17.8}, {"NGC 6235", "NGC", 6235, 10.0, 12.5}};
  for (const auto& c : cases) {
    const double m = CatlookupMagnitude(c.lookup);
    EXPECT_GE(m, c.low) << c.lookup;
    EXPECT_LE(m, c.high) << c.lookup;
    EXPECT_NE(LogLineOf(c.prefix, c.number).find("implausible)"), std::string::npos) << c.lookup;
  }
}

TEST_F(ObjectData, BuildReportsEveryCatalogue) {
  std::ifstream in(kObjectData + "/build.log");
  std::stringstream log;
  log << in.rdbuf();
  for (int i = 0; i < kCatalogRecordOrderCount; ++i) {
    const int code = CatalogRecordOrder[i];
    char head[32];
    std::snprintf(head, sizeof head, "%-8s (%2d):", CatalogCodeTable[code].Prefix, code);
    EXPECT_NE(log.str().find(head), std::string::npos) << head;
  }
  // The catalogues with records hold them as the file has them.
  EXPECT_GT(CatalogCodeTable[kCatNgc].EndRecord - CatalogCodeTable[kCatNgc].FirstRecord, 7000);
  EXPECT_GT(CatalogCodeTable[kCatIc].EndRecord - CatalogCodeTable[kCatIc].FirstRecord, 5000);
}

}  // namespace
