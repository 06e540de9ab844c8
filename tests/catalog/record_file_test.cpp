#include "catalog/record_file.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <utility>
#include <vector>

#include "shell/text_buffer.h"
#include "tests/catalog/star_fixture.h"
#include "tests/support/info_recorder.h"
#include "tests/support/nobody.h"
#include "tests/support/odd_files.h"
#include "tools/ppcbuild/ppc_writer.h"

namespace {

// A file of count records of 4 bytes each holding its own index.
void WriteNumbered(const std::string& path, uint32_t count, uint32_t headerCount) {
  ppc::RecordWriter w;
  for (uint32_t i = 0; i < count; ++i) w.U32(i);
  std::string error;
  ASSERT_TRUE(ppc::WriteCatalogFile(path, 4, w.bytes(), error)) << error;
  if (headerCount != count) {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(8);
    const char c[4] = {char(headerCount), char(headerCount >> 8), char(headerCount >> 16),
                       char(headerCount >> 24)};
    f.write(c, 4);
  }
}

// A file of count records of 1 byte, its check sum made to match.
std::string Image(uint32_t count) {
  const std::vector<uint8_t> records(count, 7);
  const std::vector<uint8_t> image = CatalogFileImage(24, 1, records.data(), count);
  return std::string(image.begin(), image.end());
}

// The file with header words replaced (offset, value), its check sum left.
std::string Patched(std::string file, std::initializer_list<std::pair<size_t, uint32_t>> words) {
  for (const auto& [at, value] : words) WriteU32LE(reinterpret_cast<uint8_t*>(file.data()) + at, value);
  return file;
}

class RecordFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetCatalogs(folder.path()); }
  TempFolder folder;
  InfoRecorder info;
};

TEST_F(RecordFileTest, ReadsRecordsAndRefusesReadsPastTheCount) {
  WriteNumbered(folder.data() + "/three.ppc", 3, 3);
  auto file = OpenRecordFile("data\\three.ppc");
  ASSERT_TRUE(file);
  EXPECT_EQ(RecordFileCount(file.get()), 3);
  EXPECT_EQ(ReadU32LE(ReadRecord(*file, 2)), 2u);
  // Index equal to the count fails and hands out no stale record.
  EXPECT_EQ(ReadRecord(*file, 3), nullptr);
  EXPECT_EQ(QueryRecord(file.get(), -1), nullptr);
  EXPECT_EQ(QueryRecord(nullptr, 0), nullptr);
  // The index is taken as 16 bits.
  EXPECT_EQ(ReadU32LE(ReadRecord(*file, 65537)), 1u);
  uint16_t version = 0, count = 0;
  RecordFileInfo(*file, &version, &count);
  EXPECT_EQ(version, 24);
  EXPECT_EQ(count, 3);
  CloseRecordFile(file);
  EXPECT_FALSE(file);
  EXPECT_EQ(RecordFileCount(nullptr), 0);
}

TEST_F(RecordFileTest, HeaderEdgeCases) {
  WriteNumbered(folder.data() + "/empty.ppc", 0, 0);
  WriteNumbered(folder.data() + "/widest.ppc", kMaxCatalogRecords, kMaxCatalogRecords);
  std::ofstream(folder.data() + "/short.ppc") << "0123456789abcde";  // 15 bytes

  auto empty = OpenRecordFile("data/empty.ppc");
  ASSERT_TRUE(empty);
  EXPECT_EQ(RecordFileCount(empty.get()), 0);
  EXPECT_EQ(ReadRecord(*empty, 0), nullptr);

  auto widest = OpenRecordFile("data/widest.ppc");
  ASSERT_TRUE(widest);
  EXPECT_EQ(RecordFileCount(widest.get()), 65535);
  EXPECT_EQ(ReadU32LE(ReadRecord(*widest, 65534)), 65534u);

  EXPECT_FALSE(OpenRecordFile("data/short.ppc"));
  EXPECT_FALSE(OpenRecordFile("data/missing.ppc"));

  // The builder makes no file of more records than the program reads.
  std::string error;
  EXPECT_FALSE(ppc::WriteCatalogFile(folder.data() + "/wider.ppc", 1, std::vector<uint8_t>(65536), error));
  EXPECT_NE(error.find("65536 records, more than 65535"), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(folder.data() + "/wider.ppc"));
}

// A named pipe, a device or a folder in place of a catalogue file is no
// catalogue: the open neither waits nor reads it as data.
TEST_F(RecordFileTest, OnlyRegularFilesOpenAndNothingWaits) {
  const Deadline deadline(20);
  WriteNumbered(folder.data() + "/three.ppc", 3, 3);
  ASSERT_TRUE(MakeFifo(folder.data() + "/pipe.ppc"));
  std::filesystem::create_directory(folder.data() + "/folder.ppc");
  std::filesystem::create_symlink(folder.data() + "/pipe.ppc", folder.data() + "/to_pipe.ppc");
  std::filesystem::create_symlink("/dev/zero", folder.data() + "/zero.ppc");
  std::filesystem::create_symlink("three.ppc", folder.data() + "/to_three.ppc");
  for (const char* name : {"pipe.ppc", "folder.ppc", "to_pipe.ppc", "zero.ppc"}) {
    CatalogSlot slot;
    EXPECT_EQ(OpenCatalogFile(slot, "data\\", name), 0) << name;
  }
  auto linked = OpenRecordFile("data/to_three.ppc");
  ASSERT_TRUE(linked);
  EXPECT_EQ(RecordFileCount(linked.get()), 3);
}

TEST_F(RecordFileTest, NamesStayInsideTheProgramFolder) {
  WriteNumbered(folder.data() + "/three.ppc", 3, 3);
  CatalogSlot slot;
  EXPECT_EQ(OpenCatalogFile(slot, "data\\", "three.ppc"), 1);
  EXPECT_STREQ(txtBuffer, "data\\three.ppc");
  for (const char* name : {"../data/three.ppc", "sub/three.ppc", "sub\\three.ppc", "..", ""})
    EXPECT_EQ(OpenCatalogFile(slot, "data\\", name), 0) << name;
  EXPECT_FALSE(slot.File);
  EXPECT_FALSE(OpenRecordFile("data/../data/three.ppc"));
  EXPECT_FALSE(OpenRecordFile((folder.data() + "/three.ppc").c_str()));  // absolute
  EXPECT_TRUE(info.messages().empty());
}

TEST_F(RecordFileTest, ProgramFolderEndsInASeparator) {
  SetProgramFolder("/");
  EXPECT_EQ(ProgramFolder(), "/");
  SetProgramFolder(folder.path());
  EXPECT_EQ(ProgramFolder(), folder.path() + "/");
}

TEST_F(RecordFileTest, SlotReadsCopyOrReportOnce) {
  WriteNumbered(folder.data() + "/three.ppc", 3, 3);
  CatalogSlot slot;
  uint16_t version = 99;
  EXPECT_EQ(CatalogFileVersion(slot, &version), 0);
  EXPECT_EQ(version, 0);
  uint32_t dest = 0xDEADBEEF;
  EXPECT_EQ(ReadCatalogRecord(slot, 0, &dest, 4), 0);  // empty slot: silent
  EXPECT_EQ(CatalogRecordCount(slot, 1), 0);
  EXPECT_TRUE(info.messages().empty());

  ASSERT_EQ(OpenCatalogFile(slot, "data\\", "three.ppc"), 1);
  EXPECT_EQ(CatalogRecordCount(slot, 1), 3);
  EXPECT_EQ(CatalogFileVersion(slot, &version), 1);
  EXPECT_EQ(version, 24);
  EXPECT_EQ(ReadCatalogRecord(slot, 1, &dest, 4), 1);
  EXPECT_EQ(dest, 1u);

  dest = 0xDEADBEEF;
  EXPECT_EQ(ReadCatalogRecord(slot, 3, &dest, 4), 0);
  EXPECT_EQ(dest, 0xDEADBEEF);
  // The same failure again is not told again.
  EXPECT_EQ(ReadCatalogRecord(slot, 3, &dest, 4), 0);
  ASSERT_EQ(info.messages().size(), 1u);
  EXPECT_EQ(info.messages()[0].text1, "Could not retrieve record!");
  EXPECT_EQ(info.messages()[0].text2,
            "The catalogue file three.ppc in " + folder.data() + "/ can't be read at record 3.");

  // A record shorter than the caller's layout (a damaged file) is a failed
  // read too, not a partial copy reported as success.
  uint32_t wide[2] = {0xDEADBEEF, 0xDEADBEEF};
  EXPECT_EQ(ReadCatalogRecord(slot, 1, wide, sizeof wide), 0);
  EXPECT_EQ(wide[0], 0xDEADBEEF);
  ASSERT_EQ(info.messages().size(), 2u);
  EXPECT_EQ(info.messages()[1].text1, "Could not retrieve record!");
  EXPECT_NE(info.messages()[1].text2.find("holds records of 4 bytes, not 8"), std::string::npos);

  CloseCatalogFile(slot);
  EXPECT_EQ(CatalogRecordCount(slot, 1), 0);
}

// A file is used only when it holds what its header says: its length is
// the header's count times its record size and its records match the
// header's check sum. Otherwise the slot stays empty and keeps the reason.
TEST_F(RecordFileTest, DamagedFilesAreRefusedWithTheReason) {
  WriteNumbered(folder.data() + "/good.ppc", 100, 100);
  std::ifstream in(folder.data() + "/good.ppc", std::ios::binary);
  const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(good.size(), 416u);
  auto flipped = [&](size_t at) {
    std::string s = good;
    s[at] = char(s[at] ^ 0x01);
    return s;
  };
  const struct {
    const char* what;
    std::string bytes;  // none: no file
    FileFault fault;
    const char* reason;
  } cases[] = {
      {"whole", good, FileFault::kNone, ""},
      {"absent", "", FileFault::kMissing, "is missing"},
      {"empty", "", FileFault::kShortHeader, "is empty"},
      {"shorter than a header", good.substr(0, 10), FileFault::kShortHeader,
       "is too short to hold its header (10 bytes)"},
      {"cut in half", good.substr(0, 208), FileFault::kCutShort, "is cut short (208 of 416 bytes)"},
      {"one byte more", good + "x", FileFault::kTooLong, "is longer than its header says (417 bytes, not 416)"},
      {"a record byte flipped", flipped(300), FileFault::kChecksum, "is damaged (its check sum does not match)"},
      {"the check sum flipped", flipped(5), FileFault::kChecksum, "is damaged (its check sum does not match)"},
      {"the count flipped", flipped(8), FileFault::kCutShort, "is cut short (416 of 420 bytes)"},
      {"the record size flipped", flipped(13), FileFault::kCutShort, "is cut short (416 of 26016 bytes)"},
      {"a huge record size", flipped(15), FileFault::kBadHeader, "has a damaged header"},
      // 200 records of 2 bytes: the same length and the same records.
      {"the count and record size lying together", Patched(good, {{8, 200}, {12, 2}}), FileFault::kChecksum,
       "is damaged (its check sum does not match)"},
      {"a check sum of 0", Patched(good, {{4, 0}}), FileFault::kNoChecksum, "has no check sum"},
      // Whole, with a check sum of its own: the program would read 16 bits of the count.
      {"65536 records", Image(65536), FileFault::kTooMany, "holds 65536 records, more than the 65535 the program reads"},
  };
  for (const auto& c : cases) {
    const std::string path = folder.data() + "/test.ppc";
    std::filesystem::remove(path);
    if (std::string(c.what) != "absent") std::ofstream(path, std::ios::binary) << c.bytes;
    CatalogSlot slot;
    EXPECT_EQ(OpenCatalogFile(slot, "data\\", "test.ppc"), c.fault == FileFault::kNone ? 1 : 0) << c.what;
    EXPECT_EQ(slot.Check.fault, c.fault) << c.what;
    if (c.fault != FileFault::kNone) {
      EXPECT_EQ(FileFaultSentence("test.ppc", slot.Check),
                "The catalogue file test.ppc in " + folder.data() + "/ " + c.reason + ".")
          << c.what;
    }
  }
  // The check sum is verified again when the file changes on disk.
  std::ofstream(folder.data() + "/test.ppc", std::ios::binary) << good;
  EXPECT_TRUE(OpenRecordFile("data/test.ppc"));
  std::ofstream(folder.data() + "/test.ppc", std::ios::binary) << flipped(200);
  FileCheck check;
  EXPECT_FALSE(OpenRecordFile("data/test.ppc", &check));
  EXPECT_EQ(check.fault, FileFault::kChecksum);
  EXPECT_TRUE(info.messages().empty());
}

// A fault is told once per file and reason, naming both, until the faults are
// forgotten (the files opened again after the power key or a return of the
// focus); a closed slot says its own message once.
TEST_F(RecordFileTest, FaultsAreToldOncePerFileAndReason) {
  CatalogSlot slot;
  EXPECT_EQ(OpenCatalogFile(slot, "data\\", "gone.ppc"), 0);
  NoteSlotFault(slot);
  EXPECT_TRUE(IsFileFaultKnown("gone.ppc"));
  EXPECT_TRUE(info.messages().empty());
  for (int i = 0; i < 3; ++i) EXPECT_EQ(TellSlotFault(slot, "Gone database isn't open!", "Nothing is shown."), 1);
  ASSERT_EQ(info.messages().size(), 1u);
  EXPECT_EQ(info.messages()[0].text1, "Gone database isn't open!");
  EXPECT_EQ(info.messages()[0].text2,
            "The catalogue file gone.ppc in " + folder.data() + "/ is missing.\nNothing is shown.");
  // Another reason is told.
  std::ofstream(folder.data() + "/gone.ppc") << "";
  EXPECT_EQ(OpenCatalogFile(slot, "data\\", "gone.ppc"), 0);
  EXPECT_EQ(TellSlotFault(slot, "Gone database isn't open!"), 1);
  ASSERT_EQ(info.messages().size(), 2u);
  EXPECT_NE(info.messages()[1].text2.find("is empty"), std::string::npos);
  // A closed slot: its message alone, once.
  CloseCatalogFile(slot);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(TellSlotFault(slot, "Gone database isn't open!"), 0);
  ASSERT_EQ(info.messages().size(), 3u);
  EXPECT_EQ(info.messages()[2].text2, "");
  ForgetCatalogFaults();
  EXPECT_FALSE(IsFileFaultKnown("gone.ppc"));
  EXPECT_EQ(TellSlotFault(slot, "Gone database isn't open!"), 0);
  EXPECT_EQ(info.messages().size(), 4u);
}

// An ordinary user's run refuses a catalogue file behind another user's
// link and says so, naming the link and its owner; a file it may not read
// is named with the system's reason. Seen as such a user, in a child when
// the test runs as root.
TEST_F(RecordFileTest, RefusedFilesSayWhyToAnOrdinaryUser) {
  namespace fs = std::filesystem;
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to own files of two other users";
  if (Nobody().base.empty()) GTEST_SKIP() << "no temporary folder that other users may reach";
  const uid_t user = UidWithoutAccount(), other = UidWithoutAccount(user + 1);
  const fs::path base = Nobody().base / ("orv_record_refused_" + std::to_string(::getpid()));
  fs::remove_all(base);
  fs::create_directories(base / "program" / "data");
  fs::create_directories(base / "theirs");
  for (const fs::path& f : {base, base / "program", base / "program" / "data", base / "theirs"})
    fs::permissions(f, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                           fs::perms::others_read | fs::perms::others_exec);
  WriteNumbered((base / "theirs" / "good.ppc").string(), 10, 10);
  fs::permissions(base / "theirs" / "good.ppc", fs::perms::owner_read | fs::perms::others_read);
  const fs::path data = base / "program" / "data";
  fs::create_symlink(base / "theirs" / "good.ppc", data / "linked.ppc");
  ASSERT_EQ(::lchown((data / "linked.ppc").c_str(), other, other), 0);
  fs::create_directories(base / "program" / "sub");
  fs::create_symlink(base / "theirs", base / "program" / "sub" / "data");
  ASSERT_EQ(::lchown((base / "program" / "sub" / "data").c_str(), other, other), 0);
  WriteNumbered((data / "private.ppc").string(), 10, 10);
  fs::permissions(data / "private.ppc", fs::perms::owner_read);
  // Said with where the link leads.
  const auto refused = [other](const fs::path& target) {
    return " is a symbolic link of another user (uid " + std::to_string(other) +
           "), which the program does not follow (it leads to " + target.string() + ").";
  };
  const struct {
    const char* what;
    std::string program;  // the program folder
    const char* name;
    std::string sentence;
  } cases[] = {
      {"the file another user's link", (base / "program").string(), "linked.ppc",
       "The catalogue file linked.ppc in " + data.string() + "/ is not read: " + (data / "linked.ppc").string() +
           refused(base / "theirs" / "good.ppc")},
      {"the data folder another user's link", (base / "program" / "sub").string(), "good.ppc",
       "The catalogue file good.ppc in " + (base / "program" / "sub" / "data").string() + "/ is not read: " +
           (base / "program" / "sub" / "data").string() + refused(base / "theirs")},
      {"a file the user may not read", (base / "program").string(), "private.ppc",
       "The catalogue file private.ppc in " + data.string() + "/ can't be read (Permission denied)."},
  };
  const std::string saved = ProgramFolder();
  const pid_t pid = ForkAs(user, [&cases] {
    int wrong = 0;
    for (const auto& c : cases) {
      SetProgramFolder(c.program);
      CatalogSlot slot;
      const int opened = OpenCatalogFile(slot, "data\\", c.name);
      const std::string said = FileFaultSentence(c.name, slot.Check);
      if (opened || said != c.sentence) {
        ++wrong;
        std::fprintf(stderr, "%s: said \"%s\"\n  not \"%s\"\n", c.what, said.c_str(), c.sentence.c_str());
      }
    }
    return wrong;
  });
  ASSERT_GT(pid, 0);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  SetProgramFolder(saved);
  fs::remove_all(base);
}

}  // namespace
