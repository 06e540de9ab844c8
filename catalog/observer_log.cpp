#include "catalog/observer_log.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/constellations.h"
#include "catalog/object_tables.h"
#include "catalog/text_lines.h"
#include "compute/angle_format.h"
#include "compute/number_text.h"
#include "platform/core/files.h"
#include "platform/core/info.h"
#include "shell/control_blocks.h"
#include "shell/messages.h"

static_assert(std::endian::native == std::endian::little, "notes are stored as the little-endian record");

NameArray ObsLogNames;
ObsLogRecord* ObsLogData = nullptr;

namespace {

// The whole file names behind ObsLogNames' rows: a slot holds 63 bytes, and
// a name cut there could name another note.
std::vector<std::string> obsLogFiles;

// A note's file is larger than this only when it is no note.
constexpr size_t kMaxNoteFileBytes = size_t(1) << 20;

constexpr char kReadFailed[] = "Fail to read log file.";
constexpr char kCorrupted[] = "It seems your log data are corrupted.";
constexpr char kWriteFailed[] = "Fail to write log file.";
constexpr char kExportHeader[] =
    "Orvinelle Observer log %d\nDate;Time;Object;RA;Dec;Type;Obj Mag;Const;Moon;Sun;Vis. Mag;Transparency;Seeing;"
    "Scope;Location;Filter;Log\n";

// Anything at path, a dangling link included.
bool EntryExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

void EndText(char* field, size_t width) { field[width - 1] = '\0'; }

// A row of Transparency or Seeing as its word; a row outside the list, none.
const char* SkyConditionWord(int32_t row) { return row >= 0 && row < 3 ? kSkyConditionRows[row] : ""; }

int32_t RowOrZero(int32_t row, int32_t rows) { return row >= 0 && row < rows ? row : 0; }

// The path of a note the folder listed: the name is one entry of the folder,
// taken whole ("..", a tab or a line break inside it is part of the name,
// never a way out of the folder). Empty for what no entry can be named.
std::string ListedPath(const std::string& folder, std::string_view name) {
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos) return {};
  std::string path = folder;
  if (!path.empty() && path.back() != '/') path += '/';
  return path.append(name);
}

const char* NameAt(int row) {
  return row >= 0 && row < ObsLogNames.count && size_t(row) < obsLogFiles.size() ? obsLogFiles[size_t(row)].c_str()
                                                                                  : nullptr;
}

enum class LoadResult { kOk, kUnreadable, kCorrupted };

struct Loaded {
  LoadResult result = LoadResult::kUnreadable;
  std::string why;     // what is wrong, for the message after the path
  size_t trailing = 0;  // bytes after the record of a good note
};

// Reads the record of the file at path into rec (untouched unless kOk).
Loaded LoadRecord(const std::string& path, ObsLogRecord* rec) {
  Loaded out;
  if (path.empty()) {
    out.why = "no plain file name";
    return out;
  }
  const plat::FileContent file = plat::ReadRegularFile(path, kMaxNoteFileBytes);
  if (file.failure != plat::ReadFailure::None) {
    out.why = file.reason;
    return out;
  }
  if (file.data.size() < kObsLogRecordSize) {
    out.why = "the file holds " + std::to_string(file.data.size()) + " bytes, a note takes " +
              std::to_string(kObsLogRecordSize);
    return out;
  }
  if (!DecodeObsLogRecord(file.data.data(), file.data.size(), rec)) {
    out.result = LoadResult::kCorrupted;
    out.why = "it does not begin with a note's check word";
    return out;
  }
  out.result = LoadResult::kOk;
  out.trailing = file.data.size() - kObsLogRecordSize;
  return out;
}

void ShowLoadFailure(const Loaded& loaded, const std::string& path) {
  ShowInfo(loaded.result == LoadResult::kCorrupted ? kCorrupted : kReadFailed, path + ": " + loaded.why);
}

// A file of that path that is no readable note goes aside as ".bad" (".bad2"
// ... when taken), so a save never overwrites what it could not read; the
// user is told where it went.
void KeepAsideUnreadable(const std::string& path) {
  if (!plat::FileExists(path)) return;
  ObsLogRecord probe{};
  const Loaded loaded = LoadRecord(path, &probe);
  if (loaded.result == LoadResult::kOk) return;
  std::string aside;
  if (plat::MoveAside(path, &aside))
    ShowInfo("A file that is no readable note was set aside:",
             path + ": " + loaded.why + ".\nIt is kept as " + aside + ".");
}

// A note's file: "<name>.log", or "<name>_K.log" (K of 2 and more) that a
// later note of the same name took.
bool IsFileOfNoteNamed(const std::string& file, const std::string& name) {
  if (file == name + ".log") return true;
  const std::string stem = name + "_";
  if (file.size() <= stem.size() + 4 || file.compare(0, stem.size(), stem) != 0 ||
      file.compare(file.size() - 4, 4, ".log") != 0)
    return false;
  const std::string number = file.substr(stem.size(), file.size() - 4 - stem.size());
  return number.find_first_not_of("0123456789") == std::string::npos && number[0] != '0' && number != "1";
}

// The file name of a note's name (Windows-1252) is its UTF-8 text; a note
// saved by an older version keeps its Windows-1252 name.
bool IsFileOfNote(const std::string& file, const std::string& name) {
  return IsFileOfNoteNamed(file, WidenText(name)) || IsFileOfNoteNamed(file, name);
}

// The k-th name of a note's series: "<name>.log", "<name>_2.log", ...
std::string NotePath(const std::string& folder, const std::string& name, long k) {
  std::string path = folder + name;
  if (k >= 2) path += '_' + std::to_string(k);
  return path + ".log";
}

// Writes the note as a new file at the first name of its series that nothing
// holds: the series has no end, and a name taken meanwhile is passed over,
// never replaced. The path written, or empty with error saying why not.
std::string WriteNewNote(const std::string& folder, const std::string& name, std::string_view note,
                         std::string* error) {
  for (long k = 1;; ++k) {
    const std::string path = NotePath(folder, name, k);
    if (EntryExists(path)) continue;
    bool taken = false;
    if (plat::WriteNewFile(path, note, &taken, error)) return path;
    if (!taken) return {};
  }
}

// The number after the highest of the folder's "logs_N.txt" (an older
// "logs_N_K.txt" counts as N): an export's files continue the series and
// never meet a file already there.
int FirstFreeExportNumber(const std::string& folder) {
  long highest = 0;
  for (const std::string& name : plat::ListFolder(folder, "logs_*.txt")) {
    const std::string number = name.substr(5, name.size() - 9);
    const size_t digits = number.find_first_not_of("0123456789");
    const std::string head = number.substr(0, digits);
    if (head.empty() || head.size() > 9) continue;
    if (digits != std::string::npos && (number[digits] != '_' || number.size() == digits + 1 ||
                                        number.find_first_not_of("0123456789", digits + 1) != std::string::npos))
      continue;
    highest = std::max(highest, std::stol(head));
  }
  return static_cast<int>(highest + 1);
}

std::string ExportHeader(int number) {
  char header[sizeof kExportHeader + 16];
  std::snprintf(header, sizeof header, kExportHeader, number);
  return header;
}

// Writes the file "logs_<number>.txt" opened by the header of that number;
// a name taken meanwhile moves both to the next number. The number used
// next is left in number, the file written in written.
bool WriteExportFile(const std::string& folder, int* number, const std::string& lines, std::string* written) {
  for (int tries = 0; tries < 1000; ++tries, ++*number) {
    const std::string path = folder + "logs_" + std::to_string(*number) + ".txt";
    bool taken = false;
    std::string error;
    if (plat::WriteNewFile(path, ExportHeader(*number) + lines, &taken, &error)) {
      ++*number;
      *written = path;
      return true;
    }
    if (!taken) {
      ShowInfo(kWriteFailed, error);
      return false;
    }
  }
  ShowInfo(kWriteFailed, folder + "logs_" + std::to_string(*number) + ".txt: the names are taken");
  return false;
}

// The count exported so far, and the file the last of them went to.
void ShowExported(int count, const char* end, const std::string& file) {
  char message[64];
  std::snprintf(message, sizeof message, "%d Observer log%s exported.%s", count, count >= 2 ? "s" : "", end);
  ShowInfo(message, file.empty() ? "" : "In " + file);
}

}  // namespace

int AllocObsLogRecord() {
  if (ObsLogData) return 1;
  ObsLogData = new (std::nothrow) ObsLogRecord{};
  if (!ObsLogData) {
    ShowInfo("Not enough memory for the observer log.", "");
    return 0;
  }
  return 1;
}

void FreeObsLogRecord() {
  delete ObsLogData;
  ObsLogData = nullptr;
}

std::string ObsLogFolder() { return plat::UserFolderPath() + "userlogs/"; }

void CleanObsLogRecord(ObsLogRecord* rec) {
  EndText(rec->Name, sizeof rec->Name);
  EndText(rec->Scope, sizeof rec->Scope);
  EndText(rec->Location, sizeof rec->Location);
  EndText(rec->Filter, sizeof rec->Filter);
  EndText(rec->Comments, sizeof rec->Comments);
  rec->Transparency = RowOrZero(rec->Transparency, 3);
  rec->Seeing = RowOrZero(rec->Seeing, 3);
  rec->Difficulty = RowOrZero(rec->Difficulty, 3);
  rec->Brightness = RowOrZero(rec->Brightness, 2);
  // The eyepiece row is checked against the eyepiece file when it is shown.
  if (rec->Eyepiece < 0) rec->Eyepiece = 0;
}

int DecodeObsLogRecord(const void* bytes, size_t size, ObsLogRecord* rec) {
  if (!bytes || size < kObsLogRecordSize) return 0;
  ObsLogRecord r;
  std::memcpy(&r, bytes, sizeof r);
  if (r.CheckWord != kObsLogCheckWord) return 0;
  r.ListIndex = static_cast<int16_t>(r.ListIndex & 0xFFFF);
  CleanObsLogRecord(&r);
  *rec = r;
  return 1;
}

int ScanObsLogs() {
  if (ObsLogNames.capacity == 0) InitNameArray(ObsLogNames, 10);
  ObsLogNames.count = 0;
  obsLogFiles.clear();
  const std::string folder = ObsLogFolder();
  plat::CreateFolder(folder);
  for (std::string& name : plat::ListFolder(folder, "*.log")) {
    if (name == "." || name == "..") continue;
    // The row shows the name as the program writes texts.
    std::snprintf(NameArrayAt(ObsLogNames, ObsLogNames.count), kNameSlotBytes, "%s", NarrowFileText(name).c_str());
    obsLogFiles.push_back(std::move(name));
  }
  return 1;
}

std::string ObsLogFileName(int row) {
  const char* name = NameAt(row);
  return name ? name : "";
}

int ObsLogCount() { return ObsLogNames.count; }

int ReadObsLog(int row) {
  const char* name = NameAt(row);
  if (!name) {
    ShowInfo("Please select an observation log.", "");
    return 0;
  }
  const std::string folder = ObsLogFolder();
  plat::CreateFolder(folder);
  const std::string path = ListedPath(folder, name);
  ObsLogRecord rec{};
  const Loaded loaded = LoadRecord(path, &rec);
  if (loaded.result != LoadResult::kOk) {
    ShowLoadFailure(loaded, path.empty() ? folder + name : path);
    return 0;
  }
  if (loaded.trailing > 0) {
    // The file as it was goes aside and the note alone takes its place, so
    // that no later save drops the bytes unsaid.
    std::string aside, why;
    char text[96];
    std::snprintf(text, sizeof text, "%zu bytes after the note left out.", loaded.trailing);
    if (!plat::MoveAside(path, &aside, &why)) {
      ShowInfo(text, path + "\nIt cannot be kept aside (" + why + "), so the note is not opened.");
      return 0;
    }
    std::string error;
    const bool rewritten =
        plat::WriteWholeFile(path, std::string_view(reinterpret_cast<const char*>(&rec), sizeof rec), &error);
    ShowInfo(text, path + "\nThe file as it was is kept as " + aside + "." +
                       (rewritten ? "" : "\nThe note could not be written alone: " + error));
  }
  if (!AllocObsLogRecord()) return 0;
  rec.ListIndex = row;
  *ObsLogData = rec;
  return 1;
}

int SaveObsLog(int editIndex) {
  if (!ObsLogData) return 0;
  ObsLogRecord& rec = *ObsLogData;
  CleanObsLogRecord(&rec);
  if (rec.Name[0] == '\0') {
    ShowInfo(kObsLogNoName, "");
    return 0;
  }
  // Files are named in UTF-8, for the user's other programs.
  const std::string stem = WidenText(rec.Name);
  const std::string name = stem + ".log";
  if (!plat::IsSafeFileName(stem) || !plat::IsSafeFileName(name)) {
    ShowInfo(kObsLogBadName, rec.Name);
    return 0;
  }
  const std::string folder = ObsLogFolder();
  plat::CreateFolder(folder);
  const char* oldName = editIndex < 0 ? nullptr : NameAt(editIndex);
  // An edited note of the same name stays in its file; any other takes a
  // free name, so that a second note on an object keeps the first.
  const bool sameFile = oldName && IsFileOfNote(oldName, rec.Name);
  if (!sameFile) KeepAsideUnreadable(folder + name);
  rec.CheckWord = kObsLogCheckWord;
  const std::string_view note(reinterpret_cast<const char*>(&rec), sizeof rec);
  std::string error, path;
  if (sameFile) {
    path = folder + oldName;
    if (!plat::WriteWholeFile(path, note, &error)) path.clear();
  } else {
    path = WriteNewNote(folder, stem, note, &error);
  }
  if (path.empty()) {
    ShowInfo(kWriteFailed, error);
    return 0;
  }
  if (oldName && !sameFile) {
    const std::string oldPath = ListedPath(folder, oldName);
    // On a case-insensitive folder (a FAT card) a rename by case alone
    // names the file just written: removing it would lose the note.
    std::error_code ec;
    const bool justWritten = std::filesystem::equivalent(oldPath, path, ec);
    if (!oldPath.empty() && !justWritten) plat::DeleteFile(oldPath);
  }
  return 1;
}

int DeleteObsLog(int row) {
  const char* name = NameAt(row);
  if (!name) return 0;
  const std::string folder = ObsLogFolder();
  plat::CreateFolder(folder);
  const std::string path = ListedPath(folder, name);
  std::string why = "not a name of a file";
  const int done = !path.empty() && plat::DeleteFile(path, &why) ? 1 : 0;
  if (!done) ShowInfo("The note could not be deleted.", (path.empty() ? folder + name : path) + ": " + why);
  ScanObsLogs();
  return done;
}

int ExportObsLogs() {
  ScanObsLogs();
  if (ObsLogCount() < 1) {
    ShowInfo("Nothing to export.", "");
    return 0;
  }
  if (AskYesNo("Do you want to export your Observer Logs to a text file ?", "")) return 0;
  return WriteObsLogExport();
}

int WriteObsLogExport() {
  const std::string folder = ObsLogFolder();
  plat::CreateFolder(folder);
  const int count = ObsLogCount();
  // Each file's name and header carry the same number; room is kept for a
  // header of the longest number.
  const size_t headerRoom = ExportHeader(std::numeric_limits<int>::max()).size();
  int fileNumber = FirstFreeExportNumber(folder), exported = 0, written = 0;
  std::string lines, line, file;
  lines.reserve(kObsLogExportBytes);
  bool failed = false;
  for (int i = 0; i < count && !failed; ++i) {
    const std::string path = ListedPath(folder, NameAt(i));
    ObsLogRecord rec{};
    const Loaded loaded = LoadRecord(path, &rec);
    if (loaded.result != LoadResult::kOk) {
      ShowLoadFailure(loaded, path);
      continue;
    }
    rec.ListIndex = i;
    line.clear();
    FormatLogLine(line, rec);
    // The export is for the user's other programs: UTF-8.
    line = WidenText(line);
    // A file holds whole lines only: flush before a line that would not fit.
    if (!lines.empty() && headerRoom + lines.size() + line.size() > kObsLogExportBytes) {
      // A failed write stops the reading; the text is tried once more below.
      if (!WriteExportFile(folder, &fileNumber, lines, &file)) {
        failed = true;
        break;
      }
      written = exported;
      ShowExported(exported, "\n", file);
      lines.clear();
    }
    lines += line;
    ++exported;
  }
  if (!lines.empty()) {
    if (WriteExportFile(folder, &fileNumber, lines, &file)) written = exported;
  }
  ShowExported(written, "", file);
  return written;
}

int FormatLogLine(std::string& line, const ObsLogRecord& rec) {
  char text[kTxtBufferSize];
  DateToStr(text, rec.Day, rec.Month, rec.Year, sizeof text);
  AppendTextField(line, text);
  std::snprintf(text, sizeof text, "%02d:%02d", rec.Hour, rec.Minute);
  AppendTextField(line, text);
  AppendQuotedTextField(line, rec.Name, sizeof rec.Name);
  AppendTextField(line, HMSToStr(text, rec.Ra, sizeof text));
  AppendTextField(line, DMSToStr(text, rec.Dec, sizeof text));
  AppendTextField(line, rec.Type >= 0 && rec.Type < kObjectTypes ? ObjectTypeTable[rec.Type].Code : "");
  AppendFloatField(line, rec.Magnitude, 1);
  const int constellation = FindConstellation(rec.Ra, rec.Dec, kJd2000Midnight);
  AppendTextField(line, constellation >= 0 && constellation < kConstellationRows
                            ? ConstellationTable[constellation].Abbreviation
                            : "");
  std::snprintf(text, sizeof text, "%d%%", rec.MoonPercent);
  AppendTextField(line, text);
  std::snprintf(text, sizeof text, "%d\xB0", rec.SunAltitude);
  AppendTextField(line, text);
  AppendFloatField(line, rec.VisualLimit10 / 10.0, 1);
  AppendTextField(line, SkyConditionWord(rec.Transparency));
  AppendTextField(line, SkyConditionWord(rec.Seeing));
  AppendQuotedTextField(line, rec.Scope, sizeof rec.Scope);
  AppendQuotedTextField(line, rec.Location, sizeof rec.Location);
  AppendQuotedTextField(line, rec.Filter, sizeof rec.Filter);
  AppendQuotedTextField(line, rec.Comments, sizeof rec.Comments);
  line += '\n';
  return 1;
}
