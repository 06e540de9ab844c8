// Observing notes: the record files of userlogs/, their list, and the text
// export. Nothing here may lose a note.
#include "catalog/observer_log.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/files.h"
#include "platform/core/options.h"
#include "records/preferences.h"
#include "tests/catalog/star_fixture.h"
#include "tests/support/info_recorder.h"

namespace fs = std::filesystem;

namespace {

std::string LogReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
void LogWriteAll(const fs::path& p, const std::string& data) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << data;
}
std::string Bytes(const ObsLogRecord& rec) { return std::string(reinterpret_cast<const char*>(&rec), sizeof rec); }

ObsLogRecord Note(const char* name, const std::string& comments = "seen well") {
  ObsLogRecord r{};
  r.CheckWord = kObsLogCheckWord;
  std::snprintf(r.Name, sizeof r.Name, "%s", name);
  r.Year = 2007, r.Month = 3, r.Day = 26, r.Hour = 21, r.Minute = 5;
  r.Ra = 0.7123f, r.Dec = 41.27f;
  r.MoonPercent = 55, r.SunAltitude = -24, r.VisualLimit10 = 58, r.Type = 3, r.Magnitude = 3;
  r.Transparency = 1, r.Seeing = 2, r.Eyepiece = 4, r.Difficulty = 2, r.Brightness = 1;
  std::snprintf(r.Scope, sizeof r.Scope, "200mm");
  std::snprintf(r.Location, sizeof r.Location, "Back garden");
  std::snprintf(r.Filter, sizeof r.Filter, "None");
  std::snprintf(r.Comments, sizeof r.Comments, "%s", comments.c_str());
  return r;
}

std::vector<std::string> Files(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class ObsLog : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::SetUserFolder(folder_.path());
    Preferences.RaFormat = Preferences.DecFormat = 1;
    ASSERT_EQ(AllocObsLogRecord(), 1);
    *ObsLogData = ObsLogRecord{};
  }
  void TearDown() override { FreeObsLogRecord(); }
  fs::path Logs() const { return fs::path(folder_.path()) / "userlogs"; }
  // Writes the note through SaveObsLog as a new note.
  void Save(const ObsLogRecord& rec) {
    *ObsLogData = rec;
    ASSERT_EQ(SaveObsLog(-1), 1) << rec.Name;
  }
  int RowOf(const std::string& file) {
    ScanObsLogs();
    for (int i = 0; i < ObsLogCount(); ++i)
      if (file == ObsLogFileName(i)) return i;
    return -1;
  }
  bool Said(const std::string& text) const {
    for (const auto& m : info_.messages())
      if (m.text1 == text) return true;
    return false;
  }

  TempFolder folder_;
  InfoRecorder info_;
};

TEST_F(ObsLog, ANoteRoundTripsByteForByte) {
  ObsLogRecord note = Note("M 31, Andromeda", std::string(287, 'c'));
  std::memset(note.Name, 'n', 19);
  note.Name[19] = '\0';
  Save(note);
  const std::string file = std::string(19, 'n') + ".log";
  const std::string stored = LogReadAll(Logs() / file);
  ASSERT_EQ(stored.size(), 456u);
  EXPECT_EQ(stored, Bytes(note));
  uint32_t check = 0;
  std::memcpy(&check, stored.data(), 4);
  EXPECT_EQ(check, 123456789u);

  *ObsLogData = ObsLogRecord{};
  const int row = RowOf(file);
  ASSERT_EQ(ReadObsLog(row), 1);
  note.ListIndex = row;
  EXPECT_EQ(Bytes(*ObsLogData), Bytes(note));
  EXPECT_TRUE(info_.messages().empty());
}

// Files the user may have in userlogs/: each refused with one message naming
// it, the current record left as it was and the file itself untouched.
TEST_F(ObsLog, DamagedFilesAreRefusedAndLeftAlone) {
  ObsLogRecord wrongCheck = Note("x");
  wrongCheck.CheckWord = 123456788;
  const struct {
    const char* file;
    std::string content;
    const char* message;
    const char* why;
  } cases[] = {
      {"empty.log", "", "Fail to read log file.", "the file holds 0 bytes, a note takes 456"},
      {"short.log", Bytes(Note("short")).substr(0, 455), "Fail to read log file.",
       "the file holds 455 bytes, a note takes 456"},
      {"wrong.log", Bytes(wrongCheck), "It seems your log data are corrupted.",
       "it does not begin with a note's check word"},
      {"text.log", std::string(600, 'x'), "It seems your log data are corrupted.",
       "it does not begin with a note's check word"},
  };
  const ObsLogRecord before = Note("kept");
  for (const auto& c : cases) {
    LogWriteAll(Logs() / c.file, c.content);
    *ObsLogData = before;
    info_.clear();
    EXPECT_EQ(ReadObsLog(RowOf(c.file)), 0) << c.file;
    ASSERT_EQ(info_.messages().size(), 1u) << c.file;
    EXPECT_EQ(info_.messages()[0].text1, c.message) << c.file;
    EXPECT_EQ(info_.messages()[0].text2, (Logs() / c.file).string() + ": " + c.why);
    EXPECT_EQ(Bytes(*ObsLogData), Bytes(before)) << c.file;
    EXPECT_EQ(LogReadAll(Logs() / c.file), c.content) << c.file;
  }
  // A row outside the list, and a file gone since the scan.
  const struct {
    int row;
    const char* message;
  } rows[] = {{-1, "Please select an observation log."}, {ObsLogCount(), "Please select an observation log."}};
  for (const auto& r : rows) {
    info_.clear();
    EXPECT_EQ(ReadObsLog(r.row), 0);
    ASSERT_EQ(info_.messages().size(), 1u);
    EXPECT_EQ(info_.messages()[0].text1, r.message);
  }
  const int row = RowOf("empty.log");
  fs::remove(Logs() / "empty.log");
  info_.clear();
  EXPECT_EQ(ReadObsLog(row), 0);
  EXPECT_TRUE(Said("Fail to read log file."));
  EXPECT_NE(info_.messages().back().text2.find("No such file or directory"), std::string::npos)
      << info_.messages().back().text2;
}

// A note followed by more bytes opens, says what it left out, and keeps the
// file as it was as ".bad": the next save cannot drop the bytes unsaid.
TEST_F(ObsLog, BytesAfterTheNoteAreSaidAndKept) {
  const ObsLogRecord note = Note("M1");
  const std::string bytes = Bytes(note) + "tail bytes";
  LogWriteAll(Logs() / "M1.log", bytes);
  const int row = RowOf("M1.log");
  info_.clear();
  ASSERT_EQ(ReadObsLog(row), 1);
  ASSERT_EQ(info_.messages().size(), 1u);
  EXPECT_EQ(info_.messages()[0].text1, "10 bytes after the note left out.");
  EXPECT_NE(info_.messages()[0].text2.find("M1.log.bad"), std::string::npos) << info_.messages()[0].text2;
  EXPECT_EQ(LogReadAll(Logs() / "M1.log.bad"), bytes);
  EXPECT_EQ(LogReadAll(Logs() / "M1.log"), Bytes(note));
  EXPECT_STREQ(ObsLogData->Comments, "seen well");
  // Opened again: a note alone, nothing said.
  info_.clear();
  ASSERT_EQ(ReadObsLog(RowOf("M1.log")), 1);
  EXPECT_TRUE(info_.messages().empty());
}

// A save onto the name of a file that is no note sets the file aside and
// says so, naming where it went.
TEST_F(ObsLog, ADamagedNoteSetAsideIsSaid) {
  LogWriteAll(Logs() / "M1.log", "not a note");
  info_.clear();
  Save(Note("M1"));
  EXPECT_EQ(LogReadAll(Logs() / "M1.log.bad"), "not a note");
  EXPECT_EQ(LogReadAll(Logs() / "M1.log"), Bytes(Note("M1")));
  ASSERT_TRUE(Said("A file that is no readable note was set aside:"));
  EXPECT_NE(info_.messages()[0].text2.find("It is kept as " + (Logs() / "M1.log.bad").string()), std::string::npos)
      << info_.messages()[0].text2;
}

// Notes are saved under the UTF-8 text of their names; a note saved by an
// older version under a Windows-1252 name is edited in its own file.
TEST_F(ObsLog, FileNamesAreUtf8AndOlderNamesStay) {
  Save(Note("M\xB0" "31"));
  EXPECT_EQ(Files(Logs()), std::vector<std::string>{"M\xC2\xB0" "31.log"});
  EXPECT_EQ(RowOf("M\xC2\xB0" "31.log"), 0);
  EXPECT_STREQ(NameArrayAt(ObsLogNames, 0), "M\xB0" "31.log");
  fs::remove(Logs() / "M\xC2\xB0" "31.log");
  LogWriteAll(Logs() / "M\xB0" "31.log", Bytes(Note("M\xB0" "31")));
  const int row = RowOf("M\xB0" "31.log");
  ASSERT_EQ(ReadObsLog(row), 1);
  std::snprintf(ObsLogData->Comments, sizeof ObsLogData->Comments, "edited");
  ASSERT_EQ(SaveObsLog(row), 1);
  EXPECT_EQ(Files(Logs()), std::vector<std::string>{"M\xB0" "31.log"});
  EXPECT_EQ(LogReadAll(Logs() / "M\xB0" "31.log").substr(153, 6), "edited");
}

// Texts that fill their fields end inside them; popup rows outside their
// lists show row 0; the list index keeps its low 16 bits.
TEST_F(ObsLog, ReadRecordsAreTerminatedAndClamped) {
  ObsLogRecord raw = Note("x");
  std::memset(raw.Name, 'N', sizeof raw.Name);
  std::memset(raw.Scope, 'S', sizeof raw.Scope);
  std::memset(raw.Location, 'L', sizeof raw.Location);
  std::memset(raw.Filter, 'F', sizeof raw.Filter);
  std::memset(raw.Comments, 'C', sizeof raw.Comments);
  raw.ListIndex = 0x7FFF0003;
  const struct {
    int32_t transparency, seeing, difficulty, brightness, eyepiece;
    int32_t want[5];
  } cases[] = {
      {2, 2, 2, 1, 7, {2, 2, 2, 1, 7}},
      {3, -1, 99, 2, -4, {0, 0, 0, 0, 0}},
      {INT32_MIN, INT32_MAX, 3, -1, 0, {0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    raw.Transparency = c.transparency, raw.Seeing = c.seeing, raw.Difficulty = c.difficulty;
    raw.Brightness = c.brightness, raw.Eyepiece = c.eyepiece;
    ObsLogRecord rec{};
    ASSERT_EQ(DecodeObsLogRecord(&raw, sizeof raw, &rec), 1);
    EXPECT_EQ(strnlen(rec.Name, sizeof rec.Name), 19u);
    EXPECT_EQ(strnlen(rec.Scope, sizeof rec.Scope), 19u);
    EXPECT_EQ(strnlen(rec.Location, sizeof rec.Location), 29u);
    EXPECT_EQ(strnlen(rec.Filter, sizeof rec.Filter), 14u);
    EXPECT_EQ(strnlen(rec.Comments, sizeof rec.Comments), 287u);
    EXPECT_EQ(rec.ListIndex, 3);
    const int32_t got[5] = {rec.Transparency, rec.Seeing, rec.Difficulty, rec.Brightness, rec.Eyepiece};
    EXPECT_TRUE(std::equal(got, got + 5, c.want)) << c.transparency << " " << c.seeing;
  }
  ObsLogRecord untouched = Note("u");
  const std::string before = Bytes(untouched);
  EXPECT_EQ(DecodeObsLogRecord(&raw, 455, &untouched), 0);
  EXPECT_EQ(Bytes(untouched), before);
}

// Which files a save leaves: a new note never deletes nor replaces one (it
// takes a free name); an edited note saved under a new name moves; one saved
// under its own name is replaced.
TEST_F(ObsLog, SavingKeepsEveryOtherNote) {
  const struct {
    const char* what;
    const char* edited;  // file read before the save, or null for a new note
    const char* name;
    const char* file;  // where the note lands
    std::vector<std::string> after;
  } cases[] = {
      {"new note", nullptr, "C", "C.log", {"A.log", "B.log", "C.log"}},
      {"new note over an old name", nullptr, "B", "B_2.log", {"A.log", "B.log", "B_2.log"}},
      {"edited, same name", "A.log", "A", "A.log", {"A.log", "B.log"}},
      {"edited, new name", "A.log", "Z", "Z.log", {"B.log", "Z.log"}},
      {"edited, another note's name", "A.log", "B", "B_2.log", {"B.log", "B_2.log"}},
  };
  for (const auto& c : cases) {
    fs::remove_all(Logs());
    Save(Note("A"));
    Save(Note("B"));
    int editIndex = -1;
    if (c.edited) {
      ASSERT_EQ(ReadObsLog(RowOf(c.edited)), 1);
      editIndex = ObsLogData->ListIndex;
    } else {
      *ObsLogData = Note("");
    }
    std::snprintf(ObsLogData->Name, sizeof ObsLogData->Name, "%s", c.name);
    std::snprintf(ObsLogData->Comments, sizeof ObsLogData->Comments, "%s", c.what);
    ASSERT_EQ(SaveObsLog(editIndex), 1) << c.what;
    EXPECT_EQ(Files(Logs()), c.after) << c.what;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(LogReadAll(Logs() / c.file).data()) + 153), c.what);
  }
  // A note in a taken name's file, edited: saved in place.
  ASSERT_EQ(ReadObsLog(RowOf("B_2.log")), 1);
  std::snprintf(ObsLogData->Comments, sizeof ObsLogData->Comments, "edited again");
  ASSERT_EQ(SaveObsLog(ObsLogData->ListIndex), 1);
  EXPECT_EQ(Files(Logs()), (std::vector<std::string>{"B.log", "B_2.log"}));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(LogReadAll(Logs() / "B_2.log").data()) + 153), "edited again");
  // No row of the list: a new note.
  *ObsLogData = Note("D");
  ASSERT_EQ(SaveObsLog(65535), 1);
  EXPECT_EQ(Files(Logs()), (std::vector<std::string>{"B.log", "B_2.log", "D.log"}));
}

// Names from the user are file names: nothing is written for a refused one.
TEST_F(ObsLog, RefusedNamesWriteNothing) {
  Save(Note("A"));
  const std::vector<std::string> everything = Files(folder_.path());
  const struct {
    const char* name;
    const char* message;
  } cases[] = {
      {"", "You should type an object (or event) name"}, {"a/b", "A note name can't hold / \\ or .."},
      {"a\\b", "A note name can't hold / \\ or .."},      {"..", "A note name can't hold / \\ or .."},
      {"x..y", "A note name can't hold / \\ or .."},      {"tab\there", "A note name can't hold / \\ or .."},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(ReadObsLog(RowOf("A.log")), 1);
    std::snprintf(ObsLogData->Name, sizeof ObsLogData->Name, "%s", c.name);
    info_.clear();
    EXPECT_EQ(SaveObsLog(ObsLogData->ListIndex), 0) << c.name;
    ASSERT_EQ(info_.messages().size(), 1u) << c.name;
    EXPECT_EQ(info_.messages()[0].text1, c.message);
    EXPECT_EQ(Files(Logs()), std::vector<std::string>{"A.log"}) << c.name;
    EXPECT_EQ(Files(folder_.path()), everything) << c.name;
  }
}

// A file of the new name that is no readable note goes aside, never overwritten.
TEST_F(ObsLog, AnUnreadableFileOfTheSameNameIsKeptAside) {
  LogWriteAll(Logs() / "M 42.log", "my own text");
  LogWriteAll(Logs() / "M 42.log.bad", "older");
  Save(Note("M 42"));
  EXPECT_EQ(Files(Logs()), (std::vector<std::string>{"M 42.log", "M 42.log.bad", "M 42.log.bad2"}));
  EXPECT_EQ(LogReadAll(Logs() / "M 42.log.bad2"), "my own text");
  EXPECT_EQ(LogReadAll(Logs() / "M 42.log.bad"), "older");
}

// A full disk: the file size limit makes every write past 16 bytes fail.
TEST_F(ObsLog, AFailedWriteKeepsTheOldNote) {
  for (const char* newName : {"A", "Renamed"}) {
    fs::remove_all(Logs());
    Save(Note("A", "the first night"));
    const std::string old = LogReadAll(Logs() / "A.log");
    ASSERT_EQ(ReadObsLog(RowOf("A.log")), 1);
    std::snprintf(ObsLogData->Name, sizeof ObsLogData->Name, "%s", newName);
    std::snprintf(ObsLogData->Comments, sizeof ObsLogData->Comments, "changed");
    struct rlimit limit {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    auto previous = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = limit;
    small.rlim_cur = 16;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    info_.clear();
    const int saved = SaveObsLog(ObsLogData->ListIndex);
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::signal(SIGXFSZ, previous);
    EXPECT_EQ(saved, 0) << newName;
    ASSERT_EQ(info_.messages().size(), 1u);
    EXPECT_EQ(info_.messages()[0].text1, "Fail to write log file.");
    EXPECT_EQ(info_.messages()[0].text2,
              (Logs() / (std::string(newName) + ".log")).string() + ": cannot write: File too large");
    EXPECT_EQ(Files(Logs()), std::vector<std::string>{"A.log"}) << newName;
    EXPECT_EQ(LogReadAll(Logs() / "A.log"), old) << newName;
  }
}

// A folder under a note's name is no note: not listed, and a save onto its
// name, new or renamed, takes a free name and leaves the folder as it was.
TEST_F(ObsLog, AFolderInPlaceOfANoteIsLeftAlone) {
  for (const char* edited : {static_cast<const char*>(nullptr), "A.log"}) {
    const std::string what = edited ? "renamed onto it" : "new note";
    fs::remove_all(Logs());
    Save(Note("A"));
    const std::string old = LogReadAll(Logs() / "A.log");
    LogWriteAll(Logs() / "M 42.log" / "inside.txt", "mine");
    EXPECT_EQ(RowOf("M 42.log"), -1) << what;
    int editIndex = -1;
    if (edited) {
      ASSERT_EQ(ReadObsLog(RowOf(edited)), 1);
      editIndex = ObsLogData->ListIndex;
    } else {
      *ObsLogData = Note("");
    }
    std::snprintf(ObsLogData->Name, sizeof ObsLogData->Name, "M 42");
    info_.clear();
    EXPECT_EQ(SaveObsLog(editIndex), 1) << what;
    EXPECT_TRUE(info_.messages().empty()) << what;
    const std::vector<std::string> after =
        edited ? std::vector<std::string>{"M 42.log", "M 42_2.log"} : std::vector<std::string>{"A.log", "M 42.log", "M 42_2.log"};
    EXPECT_EQ(Files(Logs()), after) << what;
    EXPECT_EQ(LogReadAll(Logs() / "M 42.log" / "inside.txt"), "mine") << what;
    if (!edited) {
      EXPECT_EQ(LogReadAll(Logs() / "A.log"), old) << what;
    }
  }
}

TEST_F(ObsLog, DeleteNeedsARowAndScansAgain) {
  Save(Note("A"));
  Save(Note("B"));
  ScanObsLogs();
  EXPECT_EQ(DeleteObsLog(-1), 0);
  EXPECT_EQ(DeleteObsLog(2), 0);
  EXPECT_EQ(ObsLogCount(), 2);
  EXPECT_EQ(DeleteObsLog(0), 1);
  EXPECT_EQ(ObsLogCount(), 1);
  EXPECT_STREQ(NameArrayAt(ObsLogNames, 0), "B.log");
  EXPECT_EQ(Files(Logs()), std::vector<std::string>{"B.log"});
  EXPECT_TRUE(info_.messages().empty());
}

// A note's file name is one entry of the folder, taken whole: "..", a tab or
// a line break inside it opens and deletes that file. What cannot be
// deleted (a link in a note's place) says why.
TEST_F(ObsLog, ListedNamesOpenAndDeleteWhole) {
  for (const std::string file : {"M31..M32.log", "a\tb.log", "a\nb.log", "..log"}) {
    fs::remove_all(Logs());
    const ObsLogRecord note = Note("M 31");
    LogWriteAll(Logs() / file, Bytes(note));
    LogWriteAll(Logs() / "Z.log", Bytes(Note("Z")));
    info_.clear();
    const int row = RowOf(file);
    ASSERT_GE(row, 0) << file;
    ASSERT_EQ(ReadObsLog(row), 1) << file;
    EXPECT_STREQ(ObsLogData->Name, "M 31") << file;
    EXPECT_EQ(DeleteObsLog(RowOf(file)), 1) << file;
    EXPECT_EQ(Files(Logs()), std::vector<std::string>{"Z.log"}) << file;
    EXPECT_TRUE(info_.messages().empty()) << file;
  }
  fs::create_symlink("Z.log", Logs() / "L.log");
  info_.clear();
  EXPECT_EQ(DeleteObsLog(RowOf("L.log")), 0);
  ASSERT_EQ(info_.messages().size(), 1u);
  EXPECT_EQ(info_.messages()[0].text1, "The note could not be deleted.");
  EXPECT_EQ(info_.messages()[0].text2, (Logs() / "L.log").string() + ": a link, not the file itself");
  EXPECT_EQ(Files(Logs()), (std::vector<std::string>{"L.log", "Z.log"}));
}

// The lines of an export file after its header, each split at ';' (a field
// between quotes runs to its closing quote, a doubled quote inside is one).
std::vector<std::vector<std::string>> ExportLines(const std::string& text, int* fileNumber) {
  const std::string title = "Orvinelle Observer log ";
  const std::string columns =
      "Date;Time;Object;RA;Dec;Type;Obj Mag;Const;Moon;Sun;Vis. Mag;Transparency;Seeing;Scope;Location;Filter;Log\n";
  std::vector<std::vector<std::string>> lines;
  EXPECT_EQ(text.compare(0, title.size(), title), 0);
  const size_t eol = text.find('\n');
  *fileNumber = std::atoi(text.substr(title.size(), eol - title.size()).c_str());
  EXPECT_EQ(text.compare(eol + 1, columns.size(), columns), 0);
  size_t at = eol + 1 + columns.size();
  while (at < text.size()) {
    const size_t end = text.find('\n', at);
    EXPECT_NE(end, std::string::npos);
    std::vector<std::string> fields(1);
    const std::string line = text.substr(at, end - at);
    bool quoted = false;
    for (size_t p = 0; p < line.size(); ++p) {
      const char c = line[p];
      if (quoted && c == '"' && p + 1 < line.size() && line[p + 1] == '"') {
        fields.back() += '"';
        ++p;
      } else if (c == '"' && (quoted || fields.back().empty())) {
        quoted = !quoted;
      } else if (c == ';' && !quoted) {
        fields.emplace_back();
      } else {
        fields.back() += c;
      }
    }
    lines.push_back(fields);
    at = end + 1;
  }
  return lines;
}

// 60 notes of about 300 characters: several files, each whole lines under the
// 16,384-byte buffer with its own header and running number, named by that
// number; ";" and line breaks in a text never split a line.
TEST_F(ObsLog, ALongExportSplitsIntoNumberedFiles) {
  for (int i = 0; i < 60; ++i) {
    char name[8];
    std::snprintf(name, sizeof name, "n%02d", i);
    std::string comments(287, 'a' + i % 26);
    comments[10] = ';';
    comments[20] = '\n';
    comments[30] = '\r';
    Save(Note(name, comments));
  }
  ScanObsLogs();
  info_.clear();
  EXPECT_EQ(WriteObsLogExport(), 60);
  // The files in the order written, by the running number of their headers.
  struct Written {
    int number;
    std::string file, text;
  };
  std::vector<Written> written;
  for (const std::string& f : Files(Logs()))
    if (f.rfind("logs_", 0) == 0) {
      Written w{0, f, LogReadAll(Logs() / f)};
      ExportLines(w.text, &w.number);
      written.push_back(w);
    }
  std::sort(written.begin(), written.end(), [](const Written& a, const Written& b) { return a.number < b.number; });
  ASSERT_GE(written.size(), 2u);
  int held = 0;
  for (size_t k = 0; k < written.size(); ++k) {
    int number = 0;
    const auto lines = ExportLines(written[k].text, &number);
    EXPECT_EQ(number, static_cast<int>(k) + 1);
    EXPECT_LE(written[k].text.size(), 16384u) << written[k].file;
    for (const auto& fields : lines) {
      ASSERT_EQ(fields.size(), 17u) << written[k].file;
      char name[8];
      std::snprintf(name, sizeof name, "n%02d", held);
      EXPECT_EQ(fields[2], name);
      EXPECT_EQ(fields[16].size(), 287u);
      ++held;
    }
    EXPECT_EQ(written[k].file, "logs_" + std::to_string(number) + ".txt");
  }
  EXPECT_EQ(held, 60);
  ASSERT_EQ(info_.messages().size(), written.size());
  EXPECT_EQ(info_.messages().back().text1, "60 Observer logs exported.");
}

TEST_F(ObsLog, ExportCountsAndSkipsDamagedNotes) {
  const struct {
    int good;
    bool damaged;
    const char* message;
  } cases[] = {
      {1, false, "1 Observer log exported."},
      {2, false, "2 Observer logs exported."},
      {1, true, "1 Observer log exported."},
  };
  for (const auto& c : cases) {
    fs::remove_all(Logs());
    for (int i = 0; i < c.good; ++i) Save(Note(i ? "second" : "first"));
    if (c.damaged) LogWriteAll(Logs() / "bad.log", Bytes(Note("bad")).replace(0, 1, "x"));
    ScanObsLogs();
    info_.clear();
    EXPECT_EQ(WriteObsLogExport(), c.good);
    EXPECT_EQ(info_.messages().back().text1, c.message);
    if (c.damaged) {
      EXPECT_EQ(info_.messages()[0].text1, "It seems your log data are corrupted.");
      EXPECT_EQ(info_.messages()[0].text2,
                (Logs() / "bad.log").string() + ": it does not begin with a note's check word");
    }
    int number = 0;
    EXPECT_EQ(ExportLines(LogReadAll(Logs() / "logs_1.txt"), &number).size(), static_cast<size_t>(c.good));
    EXPECT_EQ(number, 1);
  }
  fs::remove_all(Logs());
  info_.clear();
  EXPECT_EQ(ExportObsLogs(), 0);
  EXPECT_TRUE(Said("Nothing to export."));
}

// A full disk during an export: every file fails with its message, nothing
// is left behind, not even a part of a file, and the count says 0.
TEST_F(ObsLog, AnExportOnAFullDiskLeavesNoFile) {
  for (int i = 0; i < 60; ++i) {
    char name[8];
    std::snprintf(name, sizeof name, "n%02d", i);
    Save(Note(name, std::string(287, 'x')));
  }
  ScanObsLogs();
  const std::vector<std::string> before = Files(Logs());
  struct rlimit limit {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
  auto previous = ::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = limit;
  small.rlim_cur = 16;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  info_.clear();
  const int exported = WriteObsLogExport();
  ::setrlimit(RLIMIT_FSIZE, &limit);
  ::signal(SIGXFSZ, previous);
  EXPECT_EQ(exported, 0);
  EXPECT_EQ(Files(Logs()), before);
  ASSERT_FALSE(info_.messages().empty());
  EXPECT_EQ(info_.messages()[0].text1, "Fail to write log file.");
  EXPECT_EQ(info_.messages()[0].text2, (Logs() / "logs_1.txt").string() + ": cannot write: File too large");
  EXPECT_EQ(info_.messages().back().text1, "0 Observer log exported.");
}

// An export never replaces a file: its numbers follow the highest of the
// folder's exports (an older "logs_N_K.txt" counts as N), a name taken
// otherwise (a dangling link) moves on, and each file's header carries the
// number of its name.
TEST_F(ObsLog, AnExportNeverReplacesAFile) {
  const struct {
    const char* what;
    std::vector<std::string> files, links;
    const char* expected;
    int number;
  } cases[] = {
      {"an empty folder", {}, {}, "logs_1.txt", 1},
      {"an earlier export and a renamed copy", {"logs_1.txt", "logs_1_2.txt"}, {}, "logs_2.txt", 2},
      {"a gap and names of other forms", {"logs_7.txt", "logs_3.txt", "logs_x.txt", "logs_4_.txt", "logs_.txt"},
       {}, "logs_8.txt", 8},
      {"a dangling link", {}, {"logs_1.txt"}, "logs_2.txt", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(Logs());
    Save(Note("only"));
    for (const std::string& f : c.files) LogWriteAll(Logs() / f, "mine " + f);
    for (const std::string& l : c.links) fs::create_symlink("gone", Logs() / l);
    ScanObsLogs();
    EXPECT_EQ(WriteObsLogExport(), 1);
    for (const std::string& f : c.files) EXPECT_EQ(LogReadAll(Logs() / f), "mine " + f);
    for (const std::string& l : c.links) EXPECT_EQ(fs::read_symlink(Logs() / l), "gone");
    int number = 0;
    EXPECT_EQ(ExportLines(LogReadAll(Logs() / c.expected), &number).size(), 1u);
    EXPECT_EQ(number, c.number);
  }
}

}  // namespace
