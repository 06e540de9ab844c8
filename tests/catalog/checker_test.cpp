// ppccheck on damaged and odd files: names it does not know, versions, codes
// and fields out of range, lengths that disagree with the header, things that
// are not files.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "catalog/catalog_set.h"
#include "catalog/record_file.h"
#include "tests/catalog/deepsky_fixture.h"
#include "tests/catalog/star_fixture.h"
#include "tools/ppcbuild/mars_features.h"
#include "tools/ppcbuild/moon_features.h"
#include "tools/ppcbuild/ppc_checker.h"
#include "tools/ppcbuild/ppc_writer.h"

namespace fs = std::filesystem;

namespace {

// Every file the builders write, built once into one folder.
class CheckerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new TempFolder;
    ASSERT_EQ(BuildStarFixture(folder_->path(), FixtureSources(), FixtureOptions()), "");
    ASSERT_EQ(BuildObjectFixture(folder_->path()), "");
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }
  // A copy of a built file in a folder of its own, with its companions.
  void SetUp() override {
    fs::copy(folder_->data(), scratch_.data(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
  std::string Path(const std::string& name) const { return scratch_.data() + "/" + name; }
  ppc::CheckResult Check(const std::string& name) const { return ppc::CheckPpcFile(Path(name), name); }
  void Patch(const std::string& name, long offset, const std::vector<uint8_t>& bytes) const {
    std::fstream f(Path(name), std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(offset);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    ASSERT_TRUE(f.good()) << name;
  }
  static std::vector<uint8_t> Le32(uint32_t v) {
    return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
  }
  static bool Mentions(const ppc::CheckResult& r, const std::string& text) {
    for (const std::string& p : r.problems)
      if (p.find(text) != std::string::npos) return true;
    return false;
  }

  static TempFolder* folder_;
  TempFolder scratch_;
};
TempFolder* CheckerTest::folder_ = nullptr;

const char* const kBuiltFiles[] = {
    "orvinelle_default_stars.ppc", "orvinelle_brightstar.ppc", "orvinelle_hr.ppc",
    "orvinelle_hr_idx.ppc",        "orvinelle_hip_16k.ppc",    "orvinelle_hip_110k.ppc",
    "orvinelle_hip_110k_idx.ppc",  kSmallObjectFile,           kLargeObjectFile,
    kObjectIndexFile,
};

TEST_F(CheckerTest, EveryBuiltFilePasses) {
  for (const char* name : kBuiltFiles) {
    const ppc::CheckResult r = Check(name);
    EXPECT_TRUE(r.ok) << r.summary << (r.problems.empty() ? "" : "\n" + r.problems.front());
  }
}

TEST_F(CheckerTest, NamesItDoesNotKnowAreRefused) {
  // A good file under a name no check is written for: an "ok" would vouch
  // for a file nobody looked at.
  for (const char* name : {"stars.ppc", "orvinelle_hip_20k.ppc", "orvinelle_venus.ppc",
                           "orvinelle_obj_1k.ppc.tmp", "orvinelle_tycho_1k.ppc", "x_idx.ppc"}) {
    fs::copy_file(Path("orvinelle_default_stars.ppc"), Path(name),
                  fs::copy_options::overwrite_existing);
    const ppc::CheckResult r = Check(name);
    EXPECT_FALSE(r.ok) << r.summary;
    EXPECT_TRUE(Mentions(r, "no check for the file name")) << name;
  }
}

TEST_F(CheckerTest, EveryFileMustCarryTheCatalogueVersion) {
  for (const char* name : kBuiltFiles) {
    for (uint32_t version : {0u, 23u, 25u, 0x10017u}) {
      SetUp();
      Patch(name, 0, Le32(version));
      const ppc::CheckResult r = Check(name);
      EXPECT_FALSE(r.ok) << r.summary;
      EXPECT_TRUE(Mentions(r, "version " + std::to_string(version) + ", expected 24")) << name;
    }
  }
}

TEST_F(CheckerTest, CatalogueCodesBeyondTheTableAreReportedNotLookedUp) {
  // Two records of one code of 2^31 or more, out of number order: the
  // out-of-order message must not look the code up in the code table.
  for (uint32_t code : {68u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
    SetUp();
    for (int record : {0, 1}) {
      Patch(kSmallObjectFile, 16 + 60 * record, Le32(code));
      Patch(kSmallObjectFile, 16 + 60 * record + 4, Le32(uint32_t(100 - record)));
    }
    const ppc::CheckResult r = Check(kSmallObjectFile);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(Mentions(r, "record 1: code " + std::to_string(code) + " number 99 out of order"))
        << code << ": " << (r.problems.empty() ? "" : r.problems.front());
  }
}

TEST_F(CheckerTest, LengthIsCheckedAgainstTheHeaderBeforeAnyRecord) {
  // Header, record size and length disagreeing, for a file of each kind.
  const struct {
    const char* name;
    long offset;  // into the header
    uint32_t value;
    const char* problem;
  } cases[] = {
      {"orvinelle_default_stars.ppc", 8, 7, "is not 16 + 7 x 44"},
      {"orvinelle_default_stars.ppc", 12, 45, "record size 45, expected 44"},
      {"orvinelle_brightstar.ppc", 8, 65536, "more than 65535 records"},
      {"orvinelle_hr.ppc", 12, 0, "record size 0, expected 504"},
      {"orvinelle_hr_idx.ppc", 12, 42, "record size 42, expected 84"},
      {kObjectIndexFile, 8, 0xFFFFFFFF, "more than 65535 records"},
      {kSmallObjectFile, 12, 0x80000000, "record size 2147483648, expected 60"},
  };
  for (const auto& c : cases) {
    SetUp();
    Patch(c.name, c.offset, Le32(c.value));
    const ppc::CheckResult r = Check(c.name);
    EXPECT_FALSE(r.ok) << c.name;
    EXPECT_TRUE(Mentions(r, c.problem)) << c.name << ": "
                                        << (r.problems.empty() ? "" : r.problems.front());
  }
}

// The check sum covers the header as well as the records, and 0 is none:
// a file of the earlier check (its records alone) and one without any are
// refused, their records still checked.
TEST_F(CheckerTest, TheCheckSumCoversTheHeaderAndIsNeverZero) {
  const std::string name = kSmallObjectFile;
  std::ifstream in(Path(name), std::ios::binary);
  const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const uint32_t recordsAlone = CatalogChecksum(file.data() + 16, file.size() - 16);
  const struct {
    uint32_t checksum;
    std::string problem;
  } cases[] = {
      {0, "no check sum"},
      {recordsAlone, "check sum " + std::to_string(recordsAlone) + ", the header and records give "},
  };
  for (const auto& c : cases) {
    SetUp();
    Patch(name, 4, Le32(c.checksum));
    const ppc::CheckResult r = Check(name);
    EXPECT_FALSE(r.ok) << c.problem;
    EXPECT_TRUE(Mentions(r, c.problem)) << c.problem << ": " << (r.problems.empty() ? "" : r.problems.front());
  }
}

TEST_F(CheckerTest, AHugeFileIsRefusedByItsLengthWithoutBeingRead) {
  // A sparse file of 3 GiB behind a good header: with the address space
  // limited to far less, a checker that reads the whole file dies.
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer reserves more address space than the limit";
#else
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "the address sanitizer reserves more address space than the limit";
#endif
#endif
  const std::string name = "orvinelle_default_stars.ppc";
  fs::resize_file(Path(name), 3ull << 30);
  const auto checkWithinOneGiB = [&] {
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = 1ull << 30;
    setrlimit(RLIMIT_AS, &limit);
    const ppc::CheckResult r = Check(name);
    std::exit(!r.ok && Mentions(r, "length 3221225472 is not 16 +") ? 0 : 1);
  };
  EXPECT_EXIT(checkWithinOneGiB(), ::testing::ExitedWithCode(0), "");
#endif
}

TEST_F(CheckerTest, WhatIsNotAPlainFileIsRefusedWithoutWaiting) {
  // A named pipe would block a reader until a writer comes.
  const std::string name = "orvinelle_hr.ppc";
  fs::remove(Path(name));
  ASSERT_EQ(mkfifo(Path(name).c_str(), 0600), 0);
  ppc::CheckResult r = Check(name);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(Mentions(r, "not a regular file")) << r.summary;
  // The index checks its star file the same way.
  r = Check("orvinelle_hr_idx.ppc");
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(Mentions(r, "its star file orvinelle_hr.ppc can't be read")) << r.summary;

  fs::remove(Path(kSmallObjectFile));
  fs::create_directory(Path(kSmallObjectFile));
  EXPECT_TRUE(Mentions(Check(kSmallObjectFile), "not a regular file"));
  EXPECT_TRUE(Mentions(Check(kObjectIndexFile), "its object file orvinelle_obj_1k.ppc can't be read"));
}

TEST_F(CheckerTest, IndexFieldsAreCheckedBeforeUse) {
  // Object index entry 0: its record number beyond the small object file;
  // star index slot 1 (HR 1): a block beyond the star file.
  Patch(kObjectIndexFile, 16 + 6, {0xFF, 0xFF});
  ppc::CheckResult r = Check(kObjectIndexFile);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(Mentions(r, "entry 0: record 65535 beyond the object file")) << r.summary;
  Patch("orvinelle_hr_idx.ppc", 16 + 2 * 5, {0x00, 0x80});
  r = Check("orvinelle_hr_idx.ppc");
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(Mentions(r, "block -32768 for star 5")) << r.summary;
}

// The Mars and Moon feature files: built ones pass; a type the forms don't
// know, a place off the map, a split type run or a Moon file whose halves
// disagree fail, naming the record. A patched record keeps the file's check
// sum right, so that the record's own check is what fails.
TEST_F(CheckerTest, MarsAndMoonFeatureFilesAreChecked) {
  const std::string text =
      "Mars\t1\t_(\"Olympus Mons\",\"mons\")\tMO\t18.65\t226.2\t610\n"
      "Mars\t2\t_(\"Big\",\"crater\")\tAA\t-1.0\t350.0\t100\n"
      "Mars\t3\t_(\"Noachis Terra\",\"terra\")\tTA\t-45\t355\t5500\n"
      "Moon\t4\t_(\"Copernicus\",\"crater\")\tAA\t9.6\t339.9\t96\n"
      "Moon\t5\t_(\"Mare Imbrium\",\"mare\")\tME\t32.8\t344.1\t1146\n"
      "Moon\t6\t_(\"Tycho\",\"crater\")\tAA\t-43.3\t348.8\t86\n";
  std::string error;
  ASSERT_TRUE(ppc::WriteCatalogFile(Path(ppc::kMarsFeatureFile), ppc::kMarsFeatureRecordSize,
                                    ppc::MarsFeatureRecords(ppc::ParseMarsNomenclature(text)), error));
  ASSERT_TRUE(ppc::WriteCatalogFile(Path(ppc::kMoonFeatureFile), ppc::kMoonFeatureRecordSize,
                                    ppc::MoonFeatureRecords(ppc::ParseMoonNomenclature(text)), error));
  for (const char* name : {ppc::kMarsFeatureFile, ppc::kMoonFeatureFile}) {
    const ppc::CheckResult r = Check(name);
    EXPECT_TRUE(r.ok) << r.summary << (r.problems.empty() ? "" : "\n" + r.problems.front());
  }
  const std::string marsPath = Path(ppc::kMarsFeatureFile), moonPath = Path(ppc::kMoonFeatureFile);
  std::ifstream mars(marsPath, std::ios::binary), moon(moonPath, std::ios::binary);
  const std::string marsBytes((std::istreambuf_iterator<char>(mars)), std::istreambuf_iterator<char>());
  const std::string moonBytes((std::istreambuf_iterator<char>(moon)), std::istreambuf_iterator<char>());
  const int16_t badType = 42, offMap = 700, west = 0;
  const char noName = 0;
  const struct {
    const char* name;
    long offset;  // in the file
    const void* bytes;
    size_t size;
    const char* problem;
  } cases[] = {
      {ppc::kMarsFeatureFile, 16 + 36 * 1 + 20, &badType, 2, "record 1: type 42"},
      {ppc::kMarsFeatureFile, 16 + 36 * 0 + 22, &offMap, 2, "record 0: beyond the map"},
      {ppc::kMarsFeatureFile, 16 + 36 * 0, &noName, 1, "record 0: name empty or not terminated"},
      {ppc::kMoonFeatureFile, 16 + 44 * 4 + 20, &noName, 1, "record 4: name empty or not terminated"},
      {ppc::kMoonFeatureFile, 16 + 44 * 5 + 2, &west, 2, "record 5: out of map order"},
  };
  for (const auto& c : cases) {
    const bool isMars = std::string(c.name) == ppc::kMarsFeatureFile;
    std::ofstream(Path(c.name), std::ios::binary | std::ios::trunc) << (isMars ? marsBytes : moonBytes);
    PatchRecords(Path(c.name), c.offset, c.bytes, c.size);
    const ppc::CheckResult r = Check(c.name);
    EXPECT_FALSE(r.ok) << c.problem;
    EXPECT_TRUE(Mentions(r, c.problem)) << c.problem << ": " << (r.problems.empty() ? "" : r.problems.front());
  }
}

}  // namespace
