// List files, the kept list, memo names, memo import and export of lists,
// and the user catalogue text.
#include "catalog/list_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include "catalog/default_stars.h"
#include "catalog/memo.h"
#include "catalog/object_record_codec.h"
#include "catalog/record_file.h"
#include "catalog/selection_list.h"
#include "catalog/user_catalog.h"
#include "compute/calendar.h"
#include "platform/core/files.h"
#include "platform/core/options.h"
#include "platform/core/saved_versions.h"
#include "records/preferences.h"
#include "records/selection_criteria.h"
#include "tests/catalog/star_fixture.h"
#include "tests/support/info_recorder.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
void WriteAll(const fs::path& p, const std::string& data) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << data;
}

class ListFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::SetUserFolder(folder_.path());
    SetProgramFolder(folder_.path());
    ForgetDefaultStars();
    Preferences.MaxSelectedItems = 0;  // 25; capacity 30 without bright stars
    Preferences.RaFormat = Preferences.DecFormat = 1;
    SelectionFillLimit = -1;
    SelectionList.classFilter = 0;
    ASSERT_EQ(AllocSelectionList(), 1);
    SelectionList.shownCount = 0;
    SelectionCriteria = {};
    SetCurrentDateTime(2007, 3, 5, 21, 7, 0);
  }
  void TearDown() override {
    FreeSelectionList();
    SelectionFillLimit = -1;
  }
  // n entries of catalogue 42 with numbers 1..n.
  void Fill(int n, const char* name = "x") {
    SelectionList.shownCount = 0;
    SelectionFillLimit = 1000;
    for (int i = 0; i < n; ++i) {
      ObjectRecord r{};
      r.Catalog = 42;
      r.Number = i + 1;
      r.Type = 16;
      r.Magnitude = 8.4f;
      std::snprintf(r.Name, sizeof r.Name, "%s", name);
      ASSERT_EQ(AddSelectionEntry(i, 6, SelectionList.entries.data(), r), 1);
      ++SelectionList.shownCount;
    }
    SelectionList.entryCount = n;
    SelectionFillLimit = -1;
  }
  fs::path Lists() const { return fs::path(folder_.path()) / "userlists"; }
  std::string Header(int32_t count) const {
    std::string h(68, '\0');
    WriteU32LE(reinterpret_cast<uint8_t*>(h.data()) + 44, 2010);
    WriteU32LE(reinterpret_cast<uint8_t*>(h.data()) + 64, uint32_t(count));
    return h;
  }
  TempFolder folder_;
  InfoRecorder info_;
};

TEST_F(ListFiles, SavedListReloadsByteForByteWithItsDate) {
  Fill(3);
  SelectionCriteria.Year = 2007;
  SelectionCriteria.Month = 3;
  SelectionCriteria.Day = 5;
  SelectionCriteria.Hour = 21;
  SelectionCriteria.Minute = 7;
  const std::string saved(reinterpret_cast<const char*>(SelectionList.entries.data()), 3 * 72);
  SaveUserList("tonight");
  const std::string file = ReadAll(Lists() / "tonight.lst");
  ASSERT_EQ(file.size(), 68u + 3 * 72);
  EXPECT_STREQ(file.c_str() + 4, "tonight");
  SelectionCriteria = {};
  ASSERT_EQ(AllocSelectionList(), 1);
  LoadUserList("tonight.lst", 0);
  EXPECT_EQ(SelectionList.entryCount, 3);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(SelectionList.entries.data()), 3 * 72), saved);
  EXPECT_EQ(SelectionList.entries[3].ObjectNumber(), -1);
  EXPECT_EQ(SelectionCriteria.Year, 2007);
  EXPECT_EQ(SelectionCriteria.Minute, 7);
  EXPECT_TRUE(info_.messages().empty());
}

TEST_F(ListFiles, EmptyListWritesNoFile) {
  SaveUserList("empty");
  EXPECT_FALSE(fs::exists(Lists() / "empty.lst"));
}

TEST_F(ListFiles, DamagedFilesLeaveTheListAsItWas) {
  const std::string entry(72, '\0');
  const struct { const char* what; std::string data; const char* message; const char* reason; } cases[] = {
      {"short header", std::string(30, '\0'), "Can't read header.", "the file holds 30 bytes, a header takes 68"},
      {"negative count", Header(-5), "Can't read data.", "the entry count -5 is negative"},
      {"short data", Header(4) + entry, "Can't read data.", "the header counts 4 entries, the file holds 1"},
      {"zero header", std::string(68, '\0'), "Can't read header.", "the header is all zero bytes"},
      {"zero bytes", std::string(68 + 3 * 72, '\0'), "Can't read header.", "the header is all zero bytes"},
  };
  for (const auto& c : cases) {
    Fill(2, "kept");
    info_.clear();
    WriteAll(Lists() / "bad.lst", c.data);
    EXPECT_EQ(LoadListFile("bad.lst"), ListLoad::Damaged) << c.what;
    EXPECT_EQ(SelectionList.entryCount, 2) << c.what;
    EXPECT_STREQ(SelectionList.entries[0].Name(), "kept") << c.what;
    ASSERT_EQ(info_.messages().size(), 1u) << c.what;
    EXPECT_EQ(info_.messages()[0].text1, c.message) << c.what;
    EXPECT_EQ(info_.messages()[0].text2, (Lists() / "bad.lst").string() + ": " + c.reason) << c.what;
  }
  EXPECT_EQ(LoadListFile("none.lst"), ListLoad::Missing);
}

// The list manager's row information: name and count, date and time from
// the header; the list itself stays as it is.
TEST_F(ListFiles, FileInfoShowsTheHeaderAndLeavesTheList) {
  Fill(3);
  SelectionCriteria.Year = 2007;
  SelectionCriteria.Month = 3;
  SelectionCriteria.Day = 5;
  SelectionCriteria.Hour = 21;
  SelectionCriteria.Minute = 7;
  SaveUserList("tonight");
  Fill(2);
  ListFileInfo shown;
  ASSERT_EQ(ShowListFileInfo("tonight.lst", &shown), 1);
  EXPECT_EQ(shown.name, "tonight, 3");
  EXPECT_EQ(shown.date, "03/05/2007");
  EXPECT_EQ(shown.time, "21:07");
  EXPECT_EQ(SelectionList.entryCount, 2);
  EXPECT_TRUE(info_.messages().empty());

  WriteAll(Lists() / "short.lst", std::string(30, 'x'));
  std::string unterminated = Header(7);
  std::memset(unterminated.data() + 4, 'N', 40);
  WriteAll(Lists() / "long.lst", unterminated);
  const struct { const char* file; int result; const char* message; const char* name; } cases[] = {
      {"missing.lst", 0, "Can't open file.", ""},
      {"short.lst", 0, "Can't read header.", ""},
      {"../tonight.lst", 0, "Can't open file.", ""},
      {"long.lst", 1, nullptr, "NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN, 7"},
  };
  for (const auto& c : cases) {
    info_.clear();
    ListFileInfo info;
    EXPECT_EQ(ShowListFileInfo(c.file, &info), c.result) << c.file;
    if (c.message) {
      ASSERT_EQ(info_.messages().size(), 1u) << c.file;
      EXPECT_EQ(info_.messages()[0].text1, c.message) << c.file;
    } else {
      EXPECT_EQ(info.name, c.name) << c.file;
    }
  }
}

int askAnswer = 1;
int askCount = 0;
int Ask(const char*, const char*) {
  ++askCount;
  return askAnswer;
}

// Deleting asks first and never reaches past the lists folder or deletes
// anything but a list file.
TEST_F(ListFiles, DeleteAsksAndStaysInTheListsFolder) {
  struct Case {
    const char* name;
    int answer;  // 0 Yes, 1 No
    int deleted, asked;
    fs::path file;  // that must be gone after a Yes, kept otherwise
  };
  const fs::path outside = fs::path(folder_.path()) / "outside.lst";
  const Case cases[] = {
      {"tonight.lst", 1, 0, 1, Lists() / "tonight.lst"},
      {"tonight.lst", 0, 1, 1, Lists() / "tonight.lst"},
      {"../outside.lst", 0, 0, 0, outside},
      {"notes.txt", 0, 0, 0, Lists() / "notes.txt"},
      {"missing.lst", 0, 0, 0, {}},
      {"", 0, 0, 0, {}},
  };
  for (const Case& c : cases) {
    WriteAll(Lists() / "tonight.lst", Header(0));
    WriteAll(Lists() / "notes.txt", "memo");
    WriteAll(outside, Header(0));
    askAnswer = c.answer;
    askCount = 0;
    EXPECT_EQ(DeleteUserList(c.name, Ask), c.deleted) << c.name;
    EXPECT_EQ(askCount, c.asked) << c.name;
    if (!c.file.empty()) {
      EXPECT_EQ(fs::exists(c.file), c.deleted == 0) << c.name;
    }
    EXPECT_TRUE(fs::exists(outside)) << c.name;
  }
  EXPECT_EQ(DeleteUserList(nullptr, Ask), 0);
  fs::create_directories(Lists() / "folder.lst");
  askCount = 0;
  EXPECT_EQ(DeleteUserList("folder.lst", Ask), 0);
  EXPECT_EQ(askCount, 0);
  EXPECT_TRUE(fs::is_directory(Lists() / "folder.lst"));
}

TEST_F(ListFiles, CountAboveCapacityAndOutOfRangeEntries) {
  // Capacity 30: a count of 40 reads 30, each fault said once.
  std::string data = Header(40);
  for (int i = 0; i < 40; ++i) {
    SelectionEntry e{};
    std::memset(e.bytes, 'n', 16);  // an unterminated name
    e.SetObjectNumber(i);
    e.SetCatalogCode(42);
    e.SetTypeIndex(16);
    e.SetListCode(6);
    if (i == 3) e.SetCatalogCode(500);
    if (i == 4) e.SetListCode(kListMessier), e.SetRecordIndex(200);
    if (i == 5) e.SetTypeIndex(-1);
    if (i == 6) e.SetPosition(NAN, 10.0f);
    if (i == 7) e.SetPosition(5.0f, 95.0f);
    data.append(reinterpret_cast<const char*>(e.bytes), 72);
  }
  // 13/40/2010 25:00 is no moment: the criteria keep their date.
  for (auto [offset, value] : {std::pair{48, 13}, {52, 40}, {56, 25}})
    WriteU32LE(reinterpret_cast<uint8_t*>(data.data()) + offset, uint32_t(value));
  SelectionCriteria.Year = 2024, SelectionCriteria.Month = 2, SelectionCriteria.Day = 10;
  SelectionCriteria.Hour = 22;
  WriteAll(Lists() / "big.lst", data);
  // The damaged entries are named and the load asked for: No leaves the list.
  static std::vector<std::string> asked;
  static int answer = 1;
  const auto ask = [](const char* text1, const char* text2) {
    asked.push_back(std::string(text1) + " | " + text2);
    return answer;
  };
  Fill(2, "Kept");
  const std::string before(reinterpret_cast<const char*>(SelectionList.entries.data()), 3 * sizeof(SelectionEntry));
  EXPECT_EQ(LoadListFile("big.lst", ask), ListLoad::Refused);
  EXPECT_EQ(SelectionList.entryCount, 2);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(SelectionList.entries.data()), 3 * sizeof(SelectionEntry)), before);
  EXPECT_TRUE(info_.messages().empty());
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], "Entries 4, 5, 6, 7 and 8 of " + (Lists() / "big.lst").string() +
                          " are damaged. | Load the 25 readable entries in place of tonight's list?");
  answer = 0;
  EXPECT_EQ(LoadListFile("big.lst", ask), ListLoad::Loaded);
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_EQ(SelectionList.entryCount, 25);  // 30 less 5 left out
  EXPECT_EQ(std::strlen(SelectionList.entries[0].Name()), 14u);
  EXPECT_EQ(SelectionList.entries[3].ObjectNumber(), 8);
  EXPECT_EQ(SelectionList.entries[24].ObjectNumber(), 29);
  ASSERT_EQ(info_.messages().size(), 1u);
  EXPECT_EQ(info_.messages()[0].text1, "25 of 40 entries loaded (the list holds at most 30).");
  EXPECT_EQ(info_.messages()[0].text2, (Lists() / "big.lst").string());
  EXPECT_EQ(SelectionCriteria.Year, 2024);
  EXPECT_EQ(SelectionCriteria.Month, 2);
  EXPECT_EQ(SelectionCriteria.Day, 10);
  EXPECT_EQ(SelectionCriteria.Hour, 22);
}

TEST_F(ListFiles, DamagedKeptListIsPutAside) {
  WriteAll(Lists() / "last_list.lst", Header(-1));
  LoadKeptList();
  EXPECT_FALSE(fs::exists(Lists() / "last_list.lst"));
  EXPECT_EQ(ReadAll(Lists() / "last_list.lst.bad"), Header(-1));
  EXPECT_EQ(SelectionList.entryCount, 0);
}

// What the exit compares with is the list the start parsed: another copy's
// save landing at any step of the start's read of tonight's list, or just
// after it, is never taken for this run's own; it stays, and this session's
// list goes beside it, unless the start read that very save.
TEST_F(ListFiles, ASaveLandingWhileTheKeptListIsReadIsNeverTakenForTheRunsOwn) {
  fs::create_directories(Lists());
  Fill(2, "Read");
  ASSERT_TRUE(WriteUserList("read", nullptr));
  Fill(3, "Theirs");
  ASSERT_TRUE(WriteUserList("theirs", nullptr));
  const std::string read = ReadAll(Lists() / "read.lst"), theirs = ReadAll(Lists() / "theirs.lst");
  const fs::path kept = Lists() / "last_list.lst";
  auto land = [&] {
    WriteAll(Lists() / ".landing", theirs);
    fs::rename(Lists() / ".landing", kept);
  };
  // The lists folder is outside the program folder: root's run walks the
  // way of each read there (decided once only in the program's own folder).
  SetProgramFolder((fs::path(folder_.path()) / "program").string());
  int steps = 0;
  // The steps of the read, then once more: just after it.
  for (int at = -1; at <= steps; ++at) {
    for (const fs::directory_entry& e : fs::directory_iterator(Lists()))
      if (e.path().filename().string().find(".session") != std::string::npos) fs::remove(e.path());
    WriteAll(kept, read);
    plat::ForgetVersionsRead();
    plat::SetSavesBeside(false);
    ForgetKeptList();
    int step = 0;
    plat::SetWayStepHook([&](const std::string&) {
      if (step++ == at) land();
    });
    LoadKeptList();
    plat::SetWayStepHook(nullptr);
    if (at < 0) {
      steps = step;
      EXPECT_EQ(SelectionList.entryCount, 2);
      continue;
    }
    if (at == steps) land();
    const bool readTheirs = SelectionList.entryCount == 3;
    Fill(4, "Mine");
    std::string error;
    ASSERT_TRUE(WriteUserList(kLastListName, &error)) << error;
    const fs::path as = plat::SavedAs(kept.string());
    const std::string mine = ReadAll(as);
    EXPECT_EQ(mine.size(), 68u + 4 * sizeof(SelectionEntry)) << "landing at step " << at;
    if (readTheirs) {
      EXPECT_EQ(as, kept) << "landing at step " << at;
    } else {
      EXPECT_TRUE(ReadAll(kept) == theirs) << "another's save taken for the run's own, landing at step " << at;
      EXPECT_NE(as, kept) << "landing at step " << at;
    }
  }
  EXPECT_GT(steps, 0);
  plat::ForgetVersionsRead();
  plat::SetSavesBeside(false);
}

TEST_F(ListFiles, TypedNamesArePlainFileNames) {
  Fill(1);
  for (const char* name : {"../up", "a/b", "a\\b"}) {
    info_.clear();
    std::string error;
    EXPECT_FALSE(WriteUserList(name, &error)) << name;
    EXPECT_NE(error.find("plain file name"), std::string::npos) << name;
    LoadUserList(name, 0);
    ASSERT_EQ(info_.messages().size(), 1u) << name;
  }
}

TEST_F(ListFiles, MemoNamesNeverReplaceAMemo) {
  fs::create_directories(Lists());
  ASSERT_EQ(WriteMemoFile("a"), 1);
  EXPECT_EQ(ReadAll(Lists() / "20070305_orvimemo_2107.txt"), "a");
  WriteAll(Lists() / "20070305_orvimemo_2107_2.txt", "b");
  ASSERT_EQ(WriteMemoFile("c"), 1);
  EXPECT_EQ(ReadAll(Lists() / "20070305_orvimemo_2107.txt"), "a");
  EXPECT_EQ(ReadAll(Lists() / "20070305_orvimemo_2107_2.txt"), "b");
  EXPECT_EQ(ReadAll(Lists() / "20070305_orvimemo_2107_3.txt"), "c");
}

// One memo a list, however long: the import reads a memo whole.
TEST_F(ListFiles, ExportWritesOneMemoAndCounts) {
  const struct { int entries; size_t files; const char* message; } cases[] = {
      {300, 1, "300 Objects exported.\n"}, {1, 1, "1 Object exported.\n"}};
  for (const auto& c : cases) {
    fs::remove_all(Lists());
    info_.clear();
    ASSERT_EQ(AllocSelectionList(), 1);
    Preferences.MaxSelectedItems = 6;  // room for 300
    ASSERT_EQ(AllocSelectionList(), 1);
    Fill(c.entries, "A long name 14");
    EXPECT_EQ(ExportListToMemo(), 1);
    size_t files = 0, lines = 0;
    for (const auto& f : fs::directory_iterator(Lists())) {
      ++files;
      const std::string text = ReadAll(f.path());
      for (char ch : text) lines += ch == '\n';
    }
    EXPECT_EQ(files, c.files) << c.entries;
    EXPECT_EQ(lines, size_t(c.entries));
    ASSERT_EQ(info_.messages().size(), 1u);
    EXPECT_EQ(info_.messages()[0].text1, c.message);
  }
}

TEST_F(ListFiles, ExportThatCannotWriteSaysSoOnly) {
  Fill(2);
  WriteAll(folder_.path() + std::string("/userlists"), "a file where the folder goes");
  EXPECT_EQ(ExportListToMemo(), 1);
  ASSERT_EQ(info_.messages().size(), 1u);
  EXPECT_EQ(info_.messages()[0].text1, "Can't open memo:");
}

TEST_F(ListFiles, ImportedLines) {
  const std::string line = "M;31;Andromeda;GALXY;Sb;00:42:44;+41:16:09;3.4;178;63;35\n";
  // No object file: the line's own record stays, list code 0.
  ASSERT_EQ(ImportListText((line + "NGC;7000;NA;GALXY;Sb;20:59:00;+44:20:00;4;120;100;0\r\n" + line).c_str()), 1);
  EXPECT_EQ(SelectionList.entryCount, 2);
  EXPECT_EQ(SelectionList.entries[0].ListCodeValue(), kListMemo);
  EXPECT_EQ(SelectionList.entries[0].RecordIndex(), 31);
  // The Messier reader says the object file is not open, once.
  ASSERT_EQ(info_.messages().size(), 2u);
  EXPECT_EQ(info_.messages()[0].text1, "Object database isn't open!");
  EXPECT_EQ(info_.messages()[1].text1, "Already loaded:");
  EXPECT_EQ(info_.messages()[1].text2, line.substr(0, 30));

  // A line that does not read: named, and nothing of the memo is taken.
  info_.clear();
  const std::string before(reinterpret_cast<const char*>(SelectionList.entries.data()), 2 * sizeof(SelectionEntry));
  EXPECT_EQ(ImportListText("M;1;a;GALXY;Sb;1;2;3;4;5;6\nM;2;b;GALXY\nM;3;c;GALXY;Sb;1;2;3;4;5;6\n"), 0);
  EXPECT_EQ(SelectionList.entryCount, 2);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(SelectionList.entries.data()), 2 * sizeof(SelectionEntry)), before);
  ASSERT_EQ(info_.messages().size(), 1u);
  EXPECT_EQ(info_.messages()[0].text1, "Failed to load data. Check line 2:");
  EXPECT_EQ(info_.messages()[0].text2, "it has 4 fields, a line needs 11.");
}

// What the export writes, the import reads back: one line an entry, whatever
// the memo held before.
TEST_F(ListFiles, ExportedLinesImportBack) {
  Fill(3, "Name");
  const std::string memo = ListMemoText();
  EXPECT_EQ(std::count(memo.begin(), memo.end(), '\n'), 3);
  EXPECT_EQ(memo.find("\n;"), std::string::npos) << memo;
  ASSERT_EQ(ImportListText(memo.c_str()), 1);
  ASSERT_EQ(SelectionList.entryCount, 3);
  EXPECT_EQ(ListMemoText(), memo);
}

// Class texts as the object information shows them, also for the codes
// from 256 up that a list entry's class byte cannot hold alone (the globular
// clusters' V to XII): exported as shown, imported back to the same code.
TEST_F(ListFiles, ClassTextsExportAsShownAndImportBack) {
  const struct {
    int16_t code;
    const char* text;
  } cases[] = {{34, "6 S G"}, {255, "SB?"}, {256, "SB+C?"}, {290, "V"}, {293, "VIII"}, {296, "XII"}, {0, ""}};
  SelectionList.shownCount = 0;
  SelectionFillLimit = 1000;
  int i = 0;
  for (const auto& c : cases) {
    ObjectRecord r{};
    r.Catalog = kCatNgc;
    r.Number = 5904 + i;
    r.Type = 2;  // GLOCL
    r.ClassCode = c.code;
    r.Ra = 15.3f;
    r.Dec = 2.08f;
    std::snprintf(r.Name, sizeof r.Name, "M5 like %d", i);
    ASSERT_EQ(AddSelectionEntry(i, 6, SelectionList.entries.data(), r), 1);
    ++SelectionList.shownCount;
    ++i;
  }
  SelectionList.entryCount = i;
  SelectionFillLimit = -1;
  const std::string memo = ListMemoText();
  size_t at = 0;
  for (const auto& c : cases) {
    const size_t end = memo.find('\n', at);
    std::vector<std::string> fields;
    for (size_t p = at;;) {
      const size_t q = memo.find(';', p);
      if (q == std::string::npos || q > end) {
        fields.push_back(memo.substr(p, end - p));
        break;
      }
      fields.push_back(memo.substr(p, q - p));
      p = q + 1;
    }
    ASSERT_EQ(fields.size(), 11u) << memo;
    EXPECT_EQ(fields[4], c.text[0] ? c.text : " ") << c.code;
    at = end + 1;
  }
  ASSERT_EQ(ImportListText(memo.c_str()), 1);
  ASSERT_EQ(SelectionList.entryCount, i);
  for (int k = 0; k < i; ++k) EXPECT_EQ(SelectionList.entries[size_t(k)].ClassCode(), cases[k].code) << k;
  EXPECT_EQ(ListMemoText(), memo);
}

// A user catalogue's own prefix ("MY") stays in the export of its objects;
// the same entry after the catalogue changed under it says "User".
TEST_F(ListFiles, UserCatalogPrefixesExportAsWritten) {
  WriteAll(folder_.path() + std::string("/usercatalogs/garden.txt"),
           "MY;1;Garden A;GALXY;Sb;03:00:00;+60:00:00;9;8;4;0\n"
           " Obs ;2;Garden B;GALXY;Sb;05:00:00;+50:00:00;9;8;4;0\n");
  std::snprintf(Preferences.UserCatalogName, sizeof Preferences.UserCatalogName, "garden.txt");
  ForgetUserCatalog();
  ASSERT_EQ(UserCatalogObjects().size(), 2u);
  SelectionList.shownCount = 0;
  SelectionFillLimit = 1000;
  for (int k = 0; k < 2; ++k) {
    ASSERT_EQ(AddSelectionEntry(k, 6, SelectionList.entries.data(), UserCatalogObjects()[size_t(k)]), 1);
    ++SelectionList.shownCount;
  }
  SelectionList.entryCount = 2;
  SelectionFillLimit = -1;
  const std::string memo = ListMemoText();
  EXPECT_EQ(memo.substr(0, 16), "MY;1;Garden A;GA") << memo;
  EXPECT_EQ(memo.substr(memo.find('\n') + 1, 17), "Obs;2;Garden B;GA") << memo;
  WriteAll(folder_.path() + std::string("/usercatalogs/garden.txt"),
           "MY;7;Another;GALXY;Sb;03:00:00;+60:00:00;9;8;4;0\n");
  ForgetUserCatalog();
  EXPECT_EQ(ListMemoText().substr(0, 18), "User;1;Garden A;GA");
  ASSERT_EQ(ImportListText(memo.c_str()), 1);
  EXPECT_EQ(SelectionList.entries[0].CatalogCode(), kCatUser);
  EXPECT_EQ(SelectionList.entries[0].ObjectNumber(), 1);
  EXPECT_STREQ(SelectionList.entries[0].Name(), "Garden A");
  Preferences.UserCatalogName[0] = '\0';
  ForgetUserCatalog();
}

// The program's names are Windows-1252: a UTF-8 catalogue's or memo's name
// with characters outside it (Greek, CJK) reads as '?', and the reading says
// so once, naming the file and the first such line as it reads; a name that
// Windows-1252 holds ("Café") is kept, and a text that keeps every character
// says nothing.
TEST_F(ListFiles, ANameWindows1252CannotHoldIsSaidAtTheReading) {
  const std::string lines = "U;21;Caf\xC3\xA9;GALXY;Sb;05:00:00;+50:00:00;9;8;4;0\n"
                            "U;20;\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1 \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E;GALXY;Sb;"
                            "03:00:00;+60:00:00;9;8;4;0\n"
                            "U;22;\xCE\xA9;GALXY;Sb;04:00:00;+60:00:00;9;8;4;0\n";
  const std::string said1 =
      "2 lines hold characters a name cannot keep (outside Windows-1252): they read as \"?\". The first is line 2:";
  WriteAll(folder_.path() + std::string("/usercatalogs/garden.txt"), lines);
  std::snprintf(Preferences.UserCatalogName, sizeof Preferences.UserCatalogName, "garden.txt");
  ForgetUserCatalog();
  ASSERT_EQ(UserCatalogObjects().size(), 3u);
  EXPECT_STREQ(UserCatalogObjects()[0].Name, "Caf\xE9");
  EXPECT_STREQ(UserCatalogObjects()[1].Name, "????? ???");
  ASSERT_EQ(info_.messages().size(), 1u);
  EXPECT_EQ(info_.messages()[0].text1, said1);
  EXPECT_EQ(info_.messages()[0].text2.rfind("garden.txt: U;20;????? ???;GALXY;", 0), 0u) << info_.messages()[0].text2;
  // Read again, the same file says nothing more.
  ForgetUserCatalog();
  ASSERT_EQ(UserCatalogObjects().size(), 3u);
  EXPECT_EQ(info_.messages().size(), 1u);

  info_.clear();
  WriteAll(Lists() / "garden.txt", lines);
  std::string text;
  ASSERT_EQ(ReadMemoFile("garden.txt", &text), 1);
  ASSERT_EQ(info_.messages().size(), 1u);
  EXPECT_EQ(info_.messages()[0].text1, said1);

  // Windows-1252 and plain texts keep every character.
  info_.clear();
  WriteAll(Lists() / "old.txt", "U;21;Caf\xE9;GALXY;Sb;05:00:00;+50:00:00;9;8;4;0\n");
  ASSERT_EQ(ReadMemoFile("old.txt", &text), 1);
  WriteAll(folder_.path() + std::string("/usercatalogs/garden.txt"), "U;21;Caf\xC3\xA9;GALXY;Sb;05:00:00;+50:00:00;9;8;4;0\n");
  ForgetUserCatalog();
  ASSERT_EQ(UserCatalogObjects().size(), 1u);
  EXPECT_TRUE(info_.messages().empty());
  Preferences.UserCatalogName[0] = '\0';
  ForgetUserCatalog();
}

// A memo fills the list to its capacity (25 + no bright stars + 5), past
// "Max Selected items"; the lines after it are said once.
TEST_F(ListFiles, FullListDuringImportSaysOnce) {
  std::string text;
  for (int i = 1; i <= 40; ++i) text += "NGC;" + std::to_string(i) + ";n;GALXY;Sb;1;2;3;4;5;6\n";
  ASSERT_EQ(ImportListText(text.c_str()), 1);
  ASSERT_EQ(SelectionList.entries.size(), 30u);
  EXPECT_EQ(SelectionList.entryCount, 30);
  EXPECT_EQ(SelectionList.entries[29].ObjectNumber(), 30);
  ASSERT_EQ(info_.messages().size(), 1u);
  EXPECT_EQ(info_.messages()[0].text1, "The list is full: 10 lines not loaded.");
  // The criteria's builds keep their own limit.
  EXPECT_EQ(SelectionFillLimit, MaxSelectedCount());
}

TEST_F(ListFiles, MemoReadsArePreviewedAndTerminated) {
  // A memo is read whole; one longer than an import holds is refused, never
  // cut inside a line. The preview shows its first 256 bytes, or all of a
  // shorter one; an empty one is said to hold no object lines, with its path.
  const struct { size_t size; const char* preview; size_t read; } cases[] = {
      {0, "The memo holds no object lines.", 0},
      {100, "Beginning of memo data:", 100}, {20000, "Beginning of memo data:", 20000},
      {256, "Beginning of memo data:", 256}, {kMemoImportBytes, "Beginning of memo data:", kMemoImportBytes},
      {kMemoImportBytes + 1, "Beginning of memo data:", 0}};
  for (const auto& c : cases) {
    WriteAll(Lists() / "m.txt", std::string(c.size, 'q'));
    std::string message, second;
    PreviewMemo("m.txt", &message, &second);
    EXPECT_EQ(message, c.preview) << c.size;
    const std::string path = (Lists() / "m.txt").string();
    EXPECT_EQ(second, c.size ? std::string(std::min(c.size, kMemoPreviewBytes), 'q') : path) << c.size;
    std::string text = "z";
    info_.clear();
    EXPECT_EQ(ReadMemoFile("m.txt", &text), c.read > 0 ? 1 : 0);
    EXPECT_EQ(text, std::string(c.read, 'q')) << c.size;
    if (c.read == 0) {
      ASSERT_EQ(info_.messages().size(), 1u);
      EXPECT_EQ(info_.messages()[0].text1, c.size ? "Can't read file." : "The memo holds no object lines.");
      EXPECT_EQ(info_.messages()[0].text2, c.size ? path + ": a memo holds at most 1048576 bytes." : path);
    }
  }
  std::string message, second;
  PreviewMemo("gone.txt", &message, &second);
  EXPECT_EQ(message, "Can't open file.");
}

TEST(NameArrays, GrowToTwiceAndOne) {
  NameArray names;
  InitNameArray(names, 10);
  const struct { int index, capacity, count; } steps[] = {{3, 10, 4}, {10, 21, 11}, {30, 43, 31}, {5, 43, 31}};
  for (const auto& s : steps) {
    char* slot = NameArrayAt(names, s.index);
    ASSERT_NE(slot, nullptr);
    std::snprintf(slot, kNameSlotBytes, "n%d", s.index);
    EXPECT_EQ(names.capacity, s.capacity) << s.index;
    EXPECT_EQ(names.count, s.count) << s.index;
  }
  EXPECT_STREQ(NameArrayAt(names, 3), "n3");  // kept across growth
  NameArray fresh;
  InitNameArray(fresh, 10);
  NameArrayAt(fresh, 30);
  EXPECT_EQ(fresh.capacity, 43);
  EXPECT_EQ(NameArrayAt(fresh, -1), nullptr);
}

TEST(UserCatalogs, BadLinesAreCountedAndSkipped) {
  const std::string text =
      "M;31;Andromeda;GALXY;Sb;00:42:44;+41:16:09;3.4;178;63;35\r\n"
      "\n"
      "broken line\n"
      "X;1;own;GALXY;Sb;01:00:00;+10:00:00;9;1;1;0\n"
      "too;few\n"
      "NGC;1;a;GALXY;Sb;1;2;3;4;5;6";
  const UserCatalogText parsed = ParseUserCatalogText(text);
  ASSERT_EQ(parsed.objects.size(), 3u);
  EXPECT_EQ(parsed.objects[1].Catalog, 63u);
  EXPECT_STREQ(parsed.objects[1].Name, "own");
  EXPECT_EQ(parsed.badLines, 2);
  EXPECT_EQ(parsed.firstBadLine, 3);
  // The reason said is the first bad line's, as the memo import says it.
  EXPECT_EQ(parsed.firstBadWhy, "it has 1 field, a line needs 11");
}

// Eleven fields a line: more are another layout (or two lines run
// together), except blank ones after the last.
TEST(UserCatalogs, FieldCounts) {
  const std::string good = "X;1;n;GALXY;Sb;01:00:00;+10:00:00;9;1;1;0";
  const struct { std::string tail; const char* why; } cases[] = {
      {"", ""}, {";", ""}, {"; ;", ""}, {";7;8", "it has 13 fields, a line needs 11"},
      {";7", "it has 12 fields, a line needs 11"}, {"; ;x", "it has 13 fields, a line needs 11"}};
  for (const auto& c : cases) {
    ObjectRecord rec{};
    std::string why;
    EXPECT_EQ(ReadUserObjectLine(good + c.tail, &rec, &why), c.why[0] == '\0') << c.tail;
    EXPECT_EQ(why, c.why) << c.tail;
  }
}

TEST(UserCatalogs, PlacesOutsideTheSkyAreBadLines) {
  // A right ascension outside 0-24 h or a declination beyond a pole is no
  // place: the line is counted as bad, not placed in some constellation.
  const std::string good = "X;1;n;GALXY;Sb;01:00:00;+10:00:00;9;1;1;0";
  const struct { const char* ra; const char* dec; bool kept; } cases[] = {
      {"00:00:00", "-90:00:00", true}, {"23:59:59", "+90:00:00", true}, {"12:00:00", "+45:30:00", true},
      {"24:00:01", "+10:00:00", false}, {"-01:00:00", "+10:00:00", false}, {"01:00:00", "+90:00:01", false},
      {"01:00:00", "-91:00:00", false}, {"77777777777777777777", "+10:00:00", false},
      {"01:00:00", "999:99:99", false},
  };
  for (const auto& k : cases) {
    const std::string line = "X;2;n;GALXY;Sb;" + std::string(k.ra) + ";" + k.dec + ";9;1;1;0\n";
    const UserCatalogText parsed = ParseUserCatalogText(good + "\n" + line + good + "\n");
    EXPECT_EQ(parsed.objects.size(), k.kept ? 3u : 2u) << k.ra << " " << k.dec;
    EXPECT_EQ(parsed.badLines, k.kept ? 0 : 1) << k.ra << " " << k.dec;
    if (!k.kept) {
      EXPECT_EQ(parsed.firstBadLine, 2);
    }
  }
}

// An ellipse's axis repeats every 180 degrees: the position angle is kept
// as 0 to 179, the nearest whole degree. Left blank it is 0; any other text
// is no angle and the line is refused, naming the field.
TEST(UserCatalogs, PositionAnglesAreAxesOfZeroTo179Degrees) {
  const struct {
    const char* angle;
    int kept;  // -1: the line is refused
  } cases[] = {{"35", 35},   {"300", 120}, {"256", 76},  {"359", 179}, {"180", 0},  {"-30", 150},
               {" 35 ", 35}, {"35.6", 36}, {"179.6", 0}, {"", 0},      {"  ", 0},   {"99999999999", 99},
               {"NE", -1},   {"3O", -1}};
  for (const auto& c : cases) {
    ObjectRecord rec{};
    std::string why;
    const std::string line = std::string("X;1;n;GALXY;Sb;01:00:00;+10:00:00;9;10;5;") + c.angle;
    ASSERT_EQ(ReadUserObjectLine(line, &rec, &why), c.kept >= 0) << c.angle;
    if (c.kept >= 0)
      EXPECT_EQ(rec.PositionAngle, c.kept) << c.angle;
    else
      EXPECT_EQ(why, std::string("its position angle \"") + c.angle + "\" is no number");
  }
}

}  // namespace
