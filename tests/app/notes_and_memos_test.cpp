// Notes and memos through the built program on prepared user folders: memos
// whose names hold a tab, a line break, a backslash or "..", a note saved
// past any number of earlier ones of its name, more notes than 16 bits
// count. The files each run leaves are checked byte for byte.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "catalog/observer_log.h"
#include "tests/app/note_script.h"
#include "tests/support/reference_table.h"
#include "tests/support/joined.h"

namespace fs = std::filesystem;

namespace {

const std::string kNotesProgram = std::string(ORV_BUILD_DIR) + "/orvinelle";

constexpr char kMemoLines[] =
    "NGC;7000;North America;GALXY;Sb;20:59:00;+44:20:00;4.0;120;100;0\n"
    "NGC;891;Edge-on;GALXY;Sb;02:22:33;+42:20:57;9.9;13;3;22\n";

// At 240 x 320: the title menu's "Import Memo to List", the first row, its
// preview answered, Import.
constexpr char kImportFirstMemo[] =
    "tap 10 10\nwait 200\ntap 110 10\nwait 200\ntap 140 106\nwait 300\ntap 30 34\nwait 200\nkey return\n"
    "wait 200\ntap 210 308\nwait 500\nquit\n";
// The observer log's Memo button (the text export), Yes.
constexpr char kExportNotes[] = "tap 15 140\nwait 300\ntap 152 308\nwait 200\nkey return\nwait 200\nquit\n";

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class NotesAndMemos : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::path(ORV_BUILD_DIR) / "test_files" / ("notes_and_memos_" + std::to_string(::getpid()));
    home_ = root_ / "home";
    fs::remove_all(root_);
    fs::create_directories(home_);
  }
  void TearDown() override { fs::remove_all(root_); }

  static bool HaveData() { return fs::exists(fs::path(ORV_BUILD_DIR) / "data" / "orvinelle_default_stars.ppc"); }

  // The program on the user folder with the script; its exit status, its
  // standard error in errors_.
  int Run(const std::string& script, const std::string& clock = "2026-12-15T21:30:00") {
    std::ofstream(root_ / "script.txt") << script;
    const std::string command = "TZ=UTC " + kNotesProgram + " --headless --home " + home_.string() + " --clock " +
                                clock + " --script " + (root_ / "script.txt").string() + " 2>" +
                                (root_ / "stderr.txt").string();
    const int status = std::system(command.c_str());
    errors_ = Contents(root_ / "stderr.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  void FreshHome() {
    fs::remove_all(home_);
    fs::create_directories(home_);
  }

  fs::path root_;
  fs::path home_;
  std::string errors_;
};

// A memo is opened by its whole name as the folder lists it: the list it
// imports is the one a memo of a plain name gives.
TEST_F(NotesAndMemos, MemosOfAnyNameImport) {
  if (!HaveData()) GTEST_SKIP() << "no catalogue files built";
  const fs::path lists = home_ / "userlists";
  std::string reference;
  for (const char* name : {"plain.txt", "tab\there.txt", "line\nbreak.txt", "back\\slash.txt", "two..dots.txt"}) {
    FreshHome();
    fs::create_directories(lists);
    std::ofstream(lists / name, std::ios::binary) << kMemoLines;
    EXPECT_EQ(Run(kImportFirstMemo), 0) << name << "\n" << errors_;
    EXPECT_EQ(errors_.find("Can't open file."), std::string::npos) << name << "\n" << errors_;
    const std::string list = Contents(lists / "last_list.lst");
    if (reference.empty()) {
      reference = list;
      ASSERT_GT(reference.size(), 68u) << "the plain memo imported nothing";
    }
    EXPECT_EQ(list, reference) << name;
    EXPECT_EQ(Contents(lists / name), kMemoLines) << name;
  }
}

// A note's name series has no end: with "M1.log" to "M1_99999.log" taken, a
// new note on M1 is "M1_100000.log" and the last older one stays.
TEST_F(NotesAndMemos, ANewNoteTakesAFreeNamePastAnyNumber) {
  if (!HaveData()) GTEST_SKIP() << "no catalogue files built";
  const fs::path logs = home_ / "userlogs";
  fs::create_directories(logs);
  // Names taken by links that lead nowhere: no note to list, but taken.
  fs::create_symlink("elsewhere", logs / "M1.log");
  for (int k = 2; k < 99999; ++k) fs::create_symlink("elsewhere", logs / ("M1_" + std::to_string(k) + ".log"));
  std::ofstream(logs / "M1_99999.log", std::ios::binary) << "the last older note";
  EXPECT_EQ(Run(kNoteOnM1), 0) << errors_;
  EXPECT_EQ(Contents(logs / "M1_99999.log"), "the last older note");
  const std::string note = Contents(logs / "M1_100000.log");
  ASSERT_EQ(note.size(), kObsLogRecordSize);
  ObsLogRecord rec{};
  ASSERT_EQ(DecodeObsLogRecord(note.data(), note.size(), &rec), 1);
  EXPECT_STREQ(rec.Name, "M1");
  EXPECT_STREQ(rec.Comments, "Seen low");
}

// A note written at the start-up site (48.1 N, 1.8 W, on UT) keeps the
// Sun's altitude to the nearest whole number, at moments whose values sit in
// a number's upper half (PyEphem, tests/reference/log_note_sky.csv), and the
// Moon's lit percentage within one of the reference's (the program's phase
// is good to 0.3 %): the note once cut them.
TEST_F(NotesAndMemos, ANoteKeepsTheSkyToTheNearestWholeNumber) {
  if (!HaveData()) GTEST_SKIP() << "no catalogue files built";
  const ReferenceTable table("log_note_sky.csv");
  int notes = 0;
  for (const ReferenceTable::Row& r : table) {
    if (r.text("site") != "Start") continue;
    char clock[32];
    std::snprintf(clock, sizeof clock, "%04d-%02d-%02dT%02d:%02d:00", int(r("year")), int(r("month")),
                  int(r("day")), int(r("hour")), int(r("minute")));
    SCOPED_TRACE(clock);
    FreshHome();
    ASSERT_EQ(Run(kNoteOnM1, clock), 0) << errors_;
    const std::string note = Contents(home_ / "userlogs" / "M1.log");
    ASSERT_EQ(note.size(), kObsLogRecordSize);
    ObsLogRecord rec{};
    ASSERT_EQ(DecodeObsLogRecord(note.data(), note.size(), &rec), 1);
    EXPECT_LE(std::abs(rec.MoonPercent - std::lround(r("moon_percent"))), 1);
    EXPECT_EQ(rec.SunAltitude, std::lround(r("sun_alt")));
    ++notes;
  }
  EXPECT_EQ(notes, 2);
}

// More notes than a 16-bit signed count holds are listed and exported, every
// one of them.
TEST_F(NotesAndMemos, MoreNotesThanSixteenBitsCountAreExported) {
  if (!HaveData()) GTEST_SKIP() << "no catalogue files built";
  ASSERT_EQ(Run(kNoteOnM1), 0) << errors_;
  const fs::path logs = home_ / "userlogs";
  const fs::path note = logs / "M1.log";
  ASSERT_TRUE(fs::is_regular_file(note));
  fs::rename(note, home_ / "M1.note");
  constexpr int kNotes = 32768;
  for (int k = 0; k < kNotes; ++k) fs::create_symlink("../M1.note", logs / Joined("n", std::to_string(k), ".log"));
  EXPECT_EQ(Run(kExportNotes), 0) << errors_;
  // Every note is one line "date;time;M1;...", the files of the export
  // ("logs_N.txt") holding them all between them.
  int files = 0, noted = 0;
  for (const fs::directory_entry& e : fs::directory_iterator(logs)) {
    if (e.path().filename().string().rfind("logs_", 0) != 0) continue;
    ++files;
    const std::string text = Contents(e.path());
    for (size_t at = text.find(";M1;"); at != std::string::npos; at = text.find(";M1;", at + 1)) ++noted;
  }
  EXPECT_GT(files, 1);
  EXPECT_EQ(noted, kNotes);
}

// A note save that was killed left its temporary file: the next save of that
// note takes it away; another note's temporary and other files stay (and the
// lock file of the folder, which the run holds).
TEST_F(NotesAndMemos, AKilledNoteSaveLeavesNothingAfterTheNext) {
  if (!HaveData()) GTEST_SKIP() << "no catalogue files built";
  const fs::path logs = home_ / "userlogs";
  fs::create_directories(logs);
  for (const char* name : {".M1.log.orvinelle-AbC123", ".M2.log.orvinelle-AbC123", "M1.log.orvinelle-AbC123"})
    std::ofstream(logs / name) << "left by a killed save";
  EXPECT_EQ(Run(kNoteOnM1), 0) << errors_;
  std::vector<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(logs)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{".M2.log.orvinelle-AbC123", "M1.log", "M1.log.orvinelle-AbC123",
                                             "orvinelle.lock"}));
}

}  // namespace
