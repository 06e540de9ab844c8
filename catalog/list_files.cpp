#include "catalog/list_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/catalog_lookup.h"
#include "catalog/catalog_set.h"
#include "catalog/list_build.h"
#include "catalog/memo.h"
#include "catalog/named_lists.h"
#include "catalog/object_record_codec.h"
#include "catalog/object_tables.h"
#include "catalog/record_file.h"
#include "catalog/selection_list.h"
#include "catalog/text_lines.h"
#include "catalog/user_catalog.h"
#include "compute/angle_format.h"
#include "compute/calendar.h"
#include "compute/number_text.h"
#include "platform/core/files.h"
#include "platform/core/info.h"
#include "platform/core/saved_versions.h"
#include "records/preferences.h"
#include "records/selection_criteria.h"
#include "resources/ids.h"
#include "shell/control_blocks.h"
#include "shell/device_utils.h"
#include "shell/forms.h"
#include "shell/messages.h"

namespace {

constexpr size_t kListHeaderBytes = 68;
constexpr size_t kEntryNameBytes = 15;  // 14 characters and the terminator

// A list file of the user folder; empty for a name that is not a plain file name.
std::string ListPath(const std::string& name) {
  return plat::IsSafeFileName(name) ? plat::MapPath("userlists\\" + name) : std::string();
}

// Record indexes by list code. The codes that a type's class gives (object
// file and drill-down objects), the user catalogue's and that of objects of
// any other catalogue hold the object's number cut to 16 bits there (a
// Tycho star, a manual position from 30000 on), read as it is.
bool EntryIsSound(const SelectionEntry& e) {
  if (e.CatalogCode() < 0 || e.CatalogCode() >= kCatalogCodes) return false;
  if (e.TypeIndex() < 0 || e.TypeIndex() >= kObjectTypes) return false;
  if (e.Constellation() < -1 || e.Constellation() >= 89) return false;
  const float ra = e.Ra(), dec = e.Dec();
  if (!(ra >= 0.0f && ra <= 24.0f && dec >= -90.0f && dec <= 90.0f)) return false;  // NaN fails too
  const int index = e.RecordIndex();
  switch (e.ListCodeValue()) {
    case kListMemo: return true;
    // A planet-class object of another catalogue carries its own number.
    case kListBody: return (index >= 0 && index <= 9) || e.CatalogCode() != kCatPlanet;
    case kListMessier: return index >= 0 && index < 110;
    case kListCaldwell: return index >= 0 && index < 109;
    case kListHerschel: return index >= 0 && index < 400;
    case kListBestNgc: return index >= 0 && index < 110;
    case kListConstellation: return index >= 0 && index < 89;
    case kListMeteorShower: return index >= 0 && index < 70;
    // A bright star's index is its record; a star of another catalogue
    // (chart drill-down) carries its number.
    case kListStar: return index >= 0 || e.CatalogCode() != kCatBrightStars;
    case kListComet: return index >= 0;
    // The object information's user page lists its objects under their
    // catalogue's code.
    case 4: case 5: case 6: case 8: case 10: case kListUserCatalog: case kCatUser: case kListUser: return true;
    default: return false;
  }
}

// An older version listed a user's line of the comets' catalogue under its
// type's class code, its record index the line's place in the user
// catalogue; this one lists the program's comets and minor planets under the
// comet code alone. Such an entry is the comet its number and name name
// (then under its record), or else the line's own object.
void TakeOlderCometLine(SelectionEntry& e) {
  if (e.Frame() != kFrameByType || e.CatalogCode() != kCatComet || e.ListCodeValue() == kListComet) return;
  ObjectRecord line{};
  line.Catalog = kCatComet;
  line.Number = e.ObjectNumber();
  line.Type = e.TypeIndex();
  std::snprintf(line.Name, sizeof line.Name, "%.14s", e.Name());
  // The comet file read for its name: the start reads the kept list before
  // it opens the catalogue files.
  EnsureCatalogsOpen(0);
  int32_t index = 0;
  if (ProgramObjectOfLine(line, &index) == kListComet && index >= 0 && index <= INT16_MAX) {
    e.SetListCode(kListComet);
    e.SetRecordIndex(int16_t(index));
  } else {
    e.SetListCode(kListMemo);
  }
}

void CommitList(const std::vector<SelectionEntry>& scratch, const uint8_t* header) {
  const int32_t n = static_cast<int32_t>(scratch.size());
  std::copy(scratch.begin(), scratch.end(), SelectionList.entries.begin());
  // A list of the whole capacity has no entry after its last.
  if (size_t(n) < SelectionList.entries.size()) SelectionList.entries[size_t(n)].SetObjectNumber(-1);
  SelectionList.currentRow = 0;
  // The list's date and time, when they are a real moment; otherwise the
  // criteria keep theirs.
  const int32_t year = ReadI32LE(header + 44), month = ReadI32LE(header + 48), day = ReadI32LE(header + 52),
                hour = ReadI32LE(header + 56), minute = ReadI32LE(header + 60);
  if (IsCalendarDate(year, month, day) && IsTimeOfDay(hour, minute, 0)) {
    SelectionCriteria.Year = static_cast<int16_t>(year);
    SelectionCriteria.Month = static_cast<int16_t>(month);
    SelectionCriteria.Day = static_cast<int16_t>(day);
    SelectionCriteria.Hour = static_cast<int16_t>(hour);
    SelectionCriteria.Minute = static_cast<int16_t>(minute);
  }
  SelectionList.entryCount = n;
  NotifyChartCacheStale();
  SelectionList.shownCount = FilterSelectionList(SelectionList.classFilter, SelectionList.entries.data(), n);
}

}  // namespace

namespace {

// What the last load of a list file left behind: the file name when the list
// was cut to the capacity, so that a save does not put the cut list over it
// unasked.
std::string cutSource;
int32_t cutStored = 0;
// The kept list could not be put aside: the exit leaves it as it is.
bool keptListStays = false;
// The kept list has been read this run: until then (a quit over a start-up
// box) the exit leaves its file alone instead of saving the empty list.
bool keptListRead = false;

struct ListNote {
  std::string text1, text2;
};

bool AllZero(const uint8_t* bytes, size_t n) {
  return std::all_of(bytes, bytes + n, [](uint8_t b) { return b == 0; });
}

// Asked before a list with damaged entries replaces tonight's list: the
// damaged entries' numbers (from 1), the readable count, the file's path;
// true to load the readable ones.
using DamagedListQuestion =
    std::function<bool(const std::vector<int32_t>& damaged, size_t readable, const std::string& path)>;

// Reads a list file into the list; notes say what was wrong (the box texts),
// dropped whether anything of the file was left out (damaged entries,
// entries past the capacity, bytes after the last entry). With ask, a file
// with damaged entries is loaded only when ask says so (otherwise Refused,
// the list as it was).
ListLoad ReadListFile(const char* name, std::vector<ListNote>& notes, bool& dropped,
                      DamagedListQuestion ask = nullptr, plat::FileContent* read = nullptr) {
  dropped = false;
  const std::string path = ListPath(name);
  // Read whole from one descriptor: what is parsed is what a save later
  // compares with, handed out as read.
  plat::FileContent scratchContent;
  plat::FileContent& content = read ? *read : scratchContent;
  content = plat::ReadRegularFile(path);
  // A missing file is no list; anything else that cannot be read (a folder
  // or a named pipe in its place) is a damaged one.
  if (content.failure == plat::ReadFailure::Missing) return ListLoad::Missing;
  if (content.failure != plat::ReadFailure::None) {
    constexpr std::string_view kOpen = "cannot open: ";
    const std::string why = content.failure == plat::ReadFailure::NotAFile ? std::string("it is no regular file")
                            : content.failure == plat::ReadFailure::Error && content.reason.starts_with(kOpen)
                                ? content.reason.substr(kOpen.size())
                                : content.reason;
    notes.push_back({"Can't read header.", path + ": " + why});
    return ListLoad::Damaged;
  }
  const std::string& bytes = content.data;
  const uint64_t size = bytes.size();
  uint8_t header[kListHeaderBytes];
  const size_t got = std::min(bytes.size(), sizeof header);
  std::memcpy(header, bytes.data(), got);
  auto damaged = [&](const char* text1, const std::string& why) {
    notes.push_back({text1, path + ": " + why});
    return ListLoad::Damaged;
  };
  if (got != sizeof header)
    return damaged("Can't read header.", "the file holds " + std::to_string(got) + " bytes, a header takes " +
                                             std::to_string(kListHeaderBytes));
  // Every written header names its list: one of zero bytes is a file that was
  // never written whole.
  if (AllZero(header, sizeof header)) return damaged("Can't read header.", "the header is all zero bytes");
  const int32_t capacity = static_cast<int32_t>(SelectionList.entries.size());
  const int32_t stored = ReadI32LE(header + 64);
  if (stored < 0) return damaged("Can't read data.", "the entry count " + std::to_string(stored) + " is negative");
  const uint64_t wanted = kListHeaderBytes + uint64_t(stored) * sizeof(SelectionEntry);
  if (size < wanted) {
    const uint64_t held = (size - kListHeaderBytes) / sizeof(SelectionEntry);
    return damaged("Can't read data.", "the header counts " + std::to_string(stored) + " entries, the file holds " +
                                           std::to_string(held));
  }
  const int32_t n = std::min(stored, capacity);
  std::vector<SelectionEntry> scratch(static_cast<size_t>(n));
  if (n > 0) std::memcpy(scratch.data(), bytes.data() + kListHeaderBytes, scratch.size() * sizeof(SelectionEntry));
  for (SelectionEntry& e : scratch) e.bytes[kEntryNameBytes - 1] = 0;
  std::vector<int32_t> damagedEntries;
  for (size_t i = 0; i < scratch.size(); ++i)
    if (!EntryIsSound(scratch[i])) damagedEntries.push_back(static_cast<int32_t>(i + 1));
  const auto sound = std::stable_partition(scratch.begin(), scratch.end(), EntryIsSound);
  const long leftOut = scratch.end() - sound;
  scratch.erase(sound, scratch.end());
  for (SelectionEntry& e : scratch) TakeOlderCometLine(e);
  if (ask && leftOut > 0 && !ask(damagedEntries, scratch.size(), path)) return ListLoad::Refused;
  CommitList(scratch, header);
  char text[96];
  if (leftOut > 0) {
    std::snprintf(text, sizeof text, "%ld damaged entr%s left out.", leftOut, leftOut == 1 ? "y" : "ies");
    notes.push_back({text, path});
  }
  if (stored > n) {
    std::snprintf(text, sizeof text, "%d of %d entries loaded (the list holds at most %d).",
                  static_cast<int>(scratch.size()), stored, capacity);
    notes.push_back({text, path});
    cutSource = name;
    cutStored = stored;
  }
  if (size > wanted) {
    std::snprintf(text, sizeof text, "%llu bytes after the last entry left out.",
                  static_cast<unsigned long long>(size - wanted));
    notes.push_back({text, path});
  }
  dropped = leftOut > 0 || stored > n || size > wanted;
  return ListLoad::Loaded;
}

void ShowNotes(const std::vector<ListNote>& notes) {
  for (const ListNote& note : notes) ShowFileProblem(note.text1, note.text2);
}

}  // namespace

namespace {

// "Entries 1, 4, 7, 10, 13 and 5 more of PATH are damaged." and "Load the 15
// readable entries in place of tonight's list?"; Yes loads them.
bool AskToLoadReadable(const std::vector<int32_t>& damaged, size_t readable, const std::string& path,
                       int (*ask)(const char*, const char*)) {
  std::string which;
  const size_t named = std::min<size_t>(damaged.size(), 5);
  for (size_t i = 0; i < named; ++i) {
    if (i > 0) which += i + 1 == named && named == damaged.size() ? " and " : ", ";
    which += std::to_string(damaged[i]);
  }
  if (damaged.size() > named) which += " and " + std::to_string(damaged.size() - named) + " more";
  const std::string text1 = std::string(damaged.size() == 1 ? "Entry " : "Entries ") + which + " of " + path +
                            (damaged.size() == 1 ? " is" : " are") + " damaged.";
  const std::string text2 = readable == 0 ? std::string("Nothing of it can be loaded; empty tonight's list?")
                                          : "Load the " + std::to_string(readable) + " readable entr" +
                                                (readable == 1 ? "y" : "ies") + " in place of tonight's list?";
  return (ask ? ask : AskYesNo)(text1.c_str(), text2.c_str()) == 0;
}

}  // namespace

ListLoad LoadListFile(const char* name, int (*ask)(const char* text1, const char* text2)) {
  if (!name || SelectionList.entries.empty()) return ListLoad::Missing;
  if (!plat::IsSafeFileName(name)) {
    ShowInfo("A list name is a plain file name:", name);
    return ListLoad::Missing;
  }
  std::vector<ListNote> notes;
  bool dropped = false;
  const std::string previousCut = cutSource;
  cutSource.clear();
  const ListLoad result = ReadListFile(
      name, notes, dropped, [ask](const std::vector<int32_t>& damaged, size_t readable, const std::string& path) {
        return AskToLoadReadable(damaged, readable, path, ask);
      });
  if (result == ListLoad::Refused) {
    cutSource = previousCut;  // the list is the one it was
    return result;
  }
  // The question named the damaged entries already.
  if (result == ListLoad::Loaded)
    notes.erase(std::remove_if(notes.begin(), notes.end(),
                               [](const ListNote& n) { return n.text1.find("damaged entr") != std::string::npos; }),
                notes.end());
  ShowNotes(notes);
  return result;
}

bool ListWasCutFrom(const char* fileName, int32_t* stored) {
  if (!fileName || cutSource.empty() || cutSource != fileName) return false;
  if (stored) *stored = cutStored;
  return true;
}

int LoadUserCatalog(const char* name) {
  if (!name) return 0;
  if (!plat::IsSafeFileName(name)) {
    ShowInfo("A catalogue name is a plain file name:", name);
    return 0;
  }
  // A longer name would be cut into the name of another file.
  static_assert(sizeof Preferences.UserCatalogName == kUserCatalogNameMax + 1);
  if (std::strlen(name) > size_t(kUserCatalogNameMax)) {
    ShowInfo(kUserCatalogNameTooLong, name);
    return 0;
  }
  const std::string path = plat::MapPath(std::string("usercatalogs\\") + name);
  if (!plat::FileExists(path)) {
    ShowInfo("Can't open file.", path);
    return 0;
  }
  std::snprintf(Preferences.UserCatalogName, sizeof Preferences.UserCatalogName, "%s", name);
  CloseUserCatalog();
  NotifyChartCacheStale();
  SelectionList.shownCount =
      FilterSelectionList(SelectionList.classFilter, SelectionList.entries.data(), SelectionList.entryCount);
  return 1;
}

void LoadUserList(const char* name, int userCatalogFlag) {
  if (!name) return;
  if (userCatalogFlag) {
    LoadUserCatalog(name);
    return;
  }
  LoadListFile(name);
}

void LoadKeptList() {
  keptListStays = false;
  cutSource.clear();
  // A folder in its place holds no list: the start's trial of the user
  // folder has said so, and that this session's list is not saved.
  struct stat st {};
  if (::lstat(ListPath(kLastListFile).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    keptListRead = true;
    return;
  }
  std::vector<ListNote> notes;
  bool dropped = false;
  plat::FileContent read;
  const ListLoad result = ReadListFile(kLastListFile, notes, dropped, nullptr, &read);
  keptListRead = true;
  // What the exit may replace: the list as read here (or set aside below).
  // What is no file that can be read (a pipe in its place) is no version.
  const std::string path = ListPath(kLastListFile);
  if (read.failure == plat::ReadFailure::None) plat::NoteVersionRead(path, std::move(read.data));
  else if (read.failure == plat::ReadFailure::Missing) plat::NoteVersionRead(path, std::nullopt);
  else plat::ForgetVersionRead(path);
  // Whatever the reader could not use stays as it was, beside the list the
  // exit writes. A pipe or a folder in its place is left alone.
  if ((result == ListLoad::Damaged || dropped) && plat::FileExists(path)) {
    std::string aside, why;
    if (plat::MoveAside(path, &aside, &why)) {
      plat::NoteVersionRead(path, std::nullopt);
      notes.back().text2 += "\nThe file as it was is kept as " + aside + ".";
    } else {
      keptListStays = true;
      notes.back().text2 += "\nIt cannot be kept as " + aside + " (" + why + "), so the list is not saved over it.";
    }
  }
  cutSource.clear();  // the kept list is never saved over its source
  ShowNotes(notes);
}

void ForgetKeptList() { keptListRead = false; }

bool WriteUserList(const char* name, std::string* error) {
  if (!name) return true;
  const bool kept = std::strcmp(name, kLastListName) == 0;
  if (kept && (keptListStays || !keptListRead)) return true;
  const std::string keptPath = ListPath(kLastListFile);
  // A link to a file in place of the kept list stays: an empty list is written
  // through it below, and what it points at is never deleted.
  const bool linked = kept && plat::FollowLinks(keptPath) != keptPath && plat::FileExists(keptPath);
  // Saved beside another copy's files, an empty list has nothing to keep and
  // takes nothing away.
  if (SelectionList.entryCount <= 0 && plat::SavesBeside()) return true;
  if (SelectionList.entryCount <= 0 && !linked) {
    // An emptied list stays empty in the next run: the kept list goes,
    // unless another copy saved one there since.
    if (!kept || !plat::FileExists(keptPath)) return true;
    return plat::DeleteOwnVersion(keptPath, error);
  }
  // The file is named in UTF-8, for the user's other programs; the header
  // keeps the narrow name.
  const std::string path = ListPath(WidenText(name) + ".lst");
  if (path.empty()) {
    if (error) *error = std::string("A list name is a plain file name: ") + name;
    return false;
  }
  std::vector<uint8_t> data(kListHeaderBytes, 0);
  std::snprintf(reinterpret_cast<char*>(data.data() + 4), 35, "%s", name);
  WriteU32LE(data.data() + 44, uint32_t(SelectionCriteria.Year));
  WriteU32LE(data.data() + 48, uint32_t(SelectionCriteria.Month));
  WriteU32LE(data.data() + 52, uint32_t(SelectionCriteria.Day));
  WriteU32LE(data.data() + 56, uint32_t(SelectionCriteria.Hour));
  WriteU32LE(data.data() + 60, uint32_t(SelectionCriteria.Minute));
  const int32_t count =
      std::clamp<int32_t>(SelectionList.entryCount, 0, static_cast<int32_t>(SelectionList.entries.size()));
  WriteU32LE(data.data() + 64, uint32_t(count));
  const auto* bytes = reinterpret_cast<const uint8_t*>(SelectionList.entries.data());
  data.insert(data.end(), bytes, bytes + static_cast<size_t>(count) * sizeof(SelectionEntry));
  plat::CreateFolder(plat::UserFolderPath() + "userlists");
  const std::string_view image(reinterpret_cast<const char*>(data.data()), data.size());
  if (plat::SavesBeside()) return plat::WriteBeside(path, image, nullptr, error);
  return plat::SaveOverOwnVersion(path, image, error);
}

void SaveUserList(const char* name) {
  std::string error;
  if (!WriteUserList(name, &error)) ShowInfo("Can't write header.", error.c_str());
}

namespace {
// A list file the list manager may name: a plain file name ending in ".lst"
// of any case, as the listing matches it.
bool IsListFileName(const std::string& name) {
  return plat::IsSafeFileName(name) && name.size() > 4 && plat::MatchWildcard("*.lst", name);
}
}  // namespace

int DeleteUserList(const char* fileName, int (*ask)(const char*, const char*)) {
  if (!fileName || !*fileName) return 0;
  if (!IsListFileName(fileName)) {
    ShowInfo("A list name is a plain file name:", fileName);
    return 0;
  }
  const std::string path = ListPath(fileName);
  if (!plat::FileExists(path)) return 0;
  if ((ask ? ask : AskYesNo)("Delete the list?", fileName) != 0) return 0;
  // A link to a list goes itself; what it points to is left alone. Gone by
  // this run's hand, tonight's list is no other's change.
  if (plat::DeleteFile(path)) {
    plat::NoteOwnDeletion(path);
    return 1;
  }
  return plat::FollowLinks(path) != path && plat::DeleteLink(path) ? 1 : 0;
}

int ShowListFileInfo(const char* fileName, ListFileInfo* out) {
  if (!fileName || !*fileName || !out) return 0;
  const std::string path = ListPath(fileName);
  std::FILE* f = path.empty() ? nullptr : plat::OpenFileForReading(path);
  if (!f) {
    ShowInfo("Can't open file.", path.empty() ? fileName : path);
    return 0;
  }
  uint8_t header[kListHeaderBytes];
  const size_t read = std::fread(header, 1, sizeof header, f);
  std::fclose(f);
  if (read != sizeof header) {
    ShowFileProblem("Can't read header.", path + ": the file holds " + std::to_string(read) +
                                              " bytes, a header takes " + std::to_string(kListHeaderBytes));
    return 0;
  }
  char name[41];
  std::snprintf(name, sizeof name, "%.40s", reinterpret_cast<const char*>(header + 4));
  char text[80];
  std::snprintf(text, sizeof text, "%s, %d", name, static_cast<int>(ReadI32LE(header + 64)));
  out->name = text;
  DateToStr(text, static_cast<int>(ReadI32LE(header + 52)), static_cast<int>(ReadI32LE(header + 48)),
            static_cast<int>(ReadI32LE(header + 44)), sizeof text);
  out->date = text;
  std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(ReadI32LE(header + 56)),
                static_cast<int>(ReadI32LE(header + 60)));
  out->time = text;
  return 1;
}

namespace {

std::string MemoPlace(float raHours, float decDegrees);

// The user catalogue's objects by catalogue and number, sorted once for a
// whole memo. A memo line or a list entry is the catalogue's object of its
// catalogue, number, name (the first 14 characters, as an entry keeps it)
// and place as a memo line writes it (to the second). Such a line is the
// user's own object, even under the prefix of a catalogue the program holds
// ("M;31;Andromeda" with the user's sizes).
class UserObjectMatcher {
 public:
  UserObjectMatcher() : objects_(UserCatalogObjects()) {
    byNumber_.reserve(objects_.size());
    for (size_t i = 0; i < objects_.size(); ++i)
      byNumber_.push_back({Key(objects_[i].Catalog, objects_[i].Number), static_cast<int32_t>(i)});
    std::sort(byNumber_.begin(), byNumber_.end());
  }
  // The object's index in the user catalogue; -1 when it holds none such.
  int32_t Find(uint32_t catalog, int32_t number, const char* name, float raHours, float decDegrees) const {
    const uint64_t key = Key(catalog, number);
    auto it = std::lower_bound(byNumber_.begin(), byNumber_.end(), std::pair<uint64_t, int32_t>(key, INT32_MIN));
    std::string place;
    for (; it != byNumber_.end() && it->first == key; ++it) {
      const ObjectRecord& rec = objects_[size_t(it->second)];
      if (std::strncmp(rec.Name, name, 14) != 0) continue;
      if (place.empty()) place = MemoPlace(raHours, decDegrees);
      if (MemoPlace(rec.Ra, rec.Dec) == place) return it->second;
    }
    return -1;
  }

 private:
  static uint64_t Key(uint32_t catalog, int32_t number) {
    return (uint64_t(catalog) << 32) | uint32_t(number);
  }
  // The catalogue as read when the memo began: a box shown on the way that
  // reads it anew leaves this copy whole.
  const std::vector<ObjectRecord> objects_;
  std::vector<std::pair<uint64_t, int32_t>> byNumber_;  // (catalogue, number), index
};

}  // namespace

int ImportListText(std::string_view memo, std::string_view source) {
  // Every line is read and checked before the list changes: a memo with a
  // line that does not read leaves tonight's list as it was.
  struct Line {
    ObjectRecord rec;
    std::string_view text;
  };
  std::vector<Line> lines;
  size_t pos = 0;
  int lineNumber = 0;
  ShowWaitCursor(1);
  while (pos < memo.size()) {
    size_t end = memo.find('\n', pos);
    if (end == std::string_view::npos) end = memo.size();
    std::string_view line = memo.substr(pos, end - pos);
    pos = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Blank: nothing but spaces, tabs and zero bytes (a file never written).
    if (line.find_first_not_of(std::string_view(" \t\r\0", 4)) == std::string_view::npos) continue;
    Line read{ObjectRecord{}, line};
    std::string why;
    if (!ReadUserObjectLine(line, &read.rec, &why)) {
      ShowWaitCursor(0);
      char where[64];
      std::snprintf(where, sizeof where, "Failed to load data. Check line %d:", lineNumber);
      ShowInfo(where, why + ".");
      return 0;
    }
    lines.push_back(read);
  }
  if (lines.empty()) {
    ShowWaitCursor(0);
    ShowInfo("The memo holds no object lines.", source);
    return 0;
  }
  if (!AllocSelectionList()) {
    ShowWaitCursor(0);
    return 0;
  }
  cutSource.clear();  // the list comes from the memo now
  // A memo fills the list to its capacity ("Max Selected items" bounds what
  // the criteria pick, not what the user brings), as a list file does: the
  // entries are gathered apart, with room for the end mark after the last.
  const int32_t capacity = static_cast<int32_t>(SelectionList.entries.size());
  std::vector<SelectionEntry> filled(size_t(capacity) + 1);
  SelectionList.shownCount = 0;
  SelectionFillLimit = capacity;
  for (size_t k = 0; k < lines.size(); ++k) {
    ObjectRecord rec = lines[k].rec;
    // The program's object when its number and name both name it, else the
    // line's own (ListRecordOfLine).
    int32_t recordIndex = 0;
    const ObjectRecord line = rec;
    const int listCode = ListRecordOfLine(&rec, &recordIndex);
    // A body's or comet's entry keeps the place its line was written with,
    // the list's moment's (every road places it anew): a list comes back
    // from its memo as it left.
    if (listCode == kListBody || listCode == kListComet) rec.Ra = line.Ra, rec.Dec = line.Dec;
    if (SelectionList.shownCount >= SelectionFillLimit) {
      const size_t left = lines.size() - k;
      char message[64];
      std::snprintf(message, sizeof message, "The list is full: %zu line%s not loaded.", left, left == 1 ? "" : "s");
      ShowInfo(message, "");
      break;
    }
    if (AddSelectionEntry(recordIndex, listCode, filled.data(), rec)) {
      // A line's own object keeps the line's name, a constellation its
      // genitive, as the list build names them.
      if (ListNameOfLine(listCode, rec.Name)) filled[size_t(SelectionList.shownCount)].SetName(rec.Name);
      ++SelectionList.shownCount;
    } else {
      char cut[31];
      std::snprintf(cut, sizeof cut, "%.30s", std::string(lines[k].text.substr(0, 30)).c_str());
      ShowInfo("Already loaded:", cut);
    }
  }
  ShowWaitCursor(0);
  SelectionFillLimit = MaxSelectedCount();
  const int32_t n = SelectionList.shownCount;
  std::copy(filled.begin(), filled.begin() + n, SelectionList.entries.begin());
  SelectionList.entryCount = n;
  if (size_t(n) < SelectionList.entries.size()) SelectionList.entries[size_t(n)].SetObjectNumber(-1);
  NotifyChartCacheStale();
  SelectionList.shownCount = FilterSelectionList(SelectionList.classFilter, SelectionList.entries.data(), n);
  return 1;
}

namespace {

// A place as a memo line gives it: RA to the second of time, Dec to the
// second of arc.
std::string MemoPlace(float raHours, float decDegrees) {
  char ra[kTxtBufferSize], dec[kTxtBufferSize];
  HoursText(ra, raHours, kAngleTextColons, sizeof ra);
  DegreesText(dec, decDegrees, kAngleTextColons, sizeof dec);
  return std::string(ra) + " " + dec;
}

// The prefix of the user catalogue line an entry was made from; "" for any
// other entry, or when the current catalogue holds another object there. An
// entry read from a memo stands for the catalogue's object of its number,
// name and place (as the memo gave it); userObjects is made at the first such
// entry.
std::string UserObjectPrefix(const SelectionEntry& e, std::optional<UserObjectMatcher>& userObjects) {
  if (e.CatalogCode() != kCatUser) return {};
  if (e.ListCodeValue() == kListMemo) {
    if (!userObjects) userObjects.emplace();
    return UserCatalogPrefix(userObjects->Find(kCatUser, e.ObjectNumber(), e.Name(), e.Ra(), e.Dec()));
  }
  const std::vector<ObjectRecord>& objects = UserCatalogObjects();
  const int index = e.RecordIndex();
  if (index < 0 || size_t(index) >= objects.size()) return {};
  const ObjectRecord& rec = objects[size_t(index)];
  if (rec.Number != e.ObjectNumber() || rec.Ra != e.Ra() || rec.Dec != e.Dec() ||
      std::strncmp(rec.Name, e.Name(), 14) != 0)
    return {};
  return UserCatalogPrefix(index);
}

}  // namespace

std::string ListMemoText() {
  std::string memo;
  std::optional<UserObjectMatcher> userObjects;
  const int32_t n = std::min<int32_t>(SelectionList.entryCount, int32_t(SelectionList.entries.size()));
  for (int32_t i = 0; i < n; ++i) {
    if (i % 5 == 0) ShowWaitCursor(1);
    SelectionEntry e = SelectionList.entries[size_t(i)];
    const int index = e.RecordIndex();
    switch (e.ListCodeValue()) {
      // A planet-class object of another catalogue is named by its own.
      case kListBody:
        if (e.CatalogCode() == kCatPlanet) e.SetObjectNumber(index);
        break;
      case kListMessier: e.SetCatalogCode(kCatMessier), e.SetObjectNumber(index + 1); break;
      case kListCaldwell: e.SetCatalogCode(kCatCaldwell), e.SetObjectNumber(index + 1); break;
      case kListHerschel: e.SetCatalogCode(kCatHerschel), e.SetObjectNumber(index + 1); break;
      case kListBestNgc: e.SetCatalogCode(kCatBestNgc), e.SetObjectNumber(index + 1); break;
      default: break;
    }
    std::string line;
    FormatObjectLine(line, e);
    // An object of the user catalogue keeps the prefix its line was written
    // with ("MY"), when the catalogue is still the one the entry came from.
    const std::string prefix = UserObjectPrefix(e, userObjects);
    if (!prefix.empty()) line = prefix + line.substr(line.find(';'));
    memo += line;
  }
  ShowWaitCursor(0);
  return memo;
}

int ExportListToMemo() {
  std::string path;
  if (!WriteMemoFile(ListMemoText(), &path)) return 1;
  EndMemoExport();
  const int32_t n = std::max<int32_t>(SelectionList.entryCount, 0);
  char message[64];
  std::snprintf(message, sizeof message, "%d Object%s exported.\n", n, n > 1 ? "s" : "");
  // Where the memo went: its name is the next free one of the moment's.
  ShowInfo(message, "In " + path);
  return 1;
}
