#include "catalog/memo.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "compute/calendar.h"
#include "platform/core/files.h"
#include "platform/core/info.h"
#include "platform/text.h"
#include "catalog/user_catalog.h"
#include "shell/control_blocks.h"

NameArray MemoNames;

namespace {

// The whole file names behind MemoNames' rows: a slot holds 63 bytes.
std::vector<std::string> memoFiles;

// The first bytes of a memo as a narrow text: a UTF-8 character cut at the
// end of the preview does not make the rest read as Windows-1252.
std::string NarrowHead(std::string_view head) {
  for (size_t cut = 0; cut < 4 && cut < head.size(); ++cut)
    if (plat::IsUtf8(head.substr(0, head.size() - cut))) return NarrowText(head.substr(0, head.size() - cut));
  return std::string(head);
}

std::string MemoFolder() { return plat::UserFolderPath() + "userlists"; }

// A memo by its whole name as the folder lists it: a tab, a line break, a
// backslash or ".." inside a name are the file's own. Only what no entry of
// the folder can be is refused.
std::string MemoPath(const char* name) {
  const std::string_view entry = name ? name : "";
  if (entry.empty() || entry == "." || entry == ".." || entry.find('/') != std::string_view::npos) return {};
  return MemoFolder() + "/" + std::string(entry);
}

// A row's text: control characters of a name would break the row's line.
std::string RowText(const std::string& name) {
  std::string text = NarrowFileText(name);
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return text;
}

}  // namespace

void InitNameArray(NameArray& names, int32_t capacity) {
  names.capacity = std::max(capacity, 0);
  names.count = 0;
  names.block.assign(static_cast<size_t>(names.capacity) * kNameSlotBytes, 0);
}

std::string NameArrayName(const NameArray& names, int32_t index) {
  if (index < 0 || index >= names.count || static_cast<size_t>(index + 1) * kNameSlotBytes > names.block.size())
    return {};
  const char* slot = names.block.data() + static_cast<size_t>(index) * kNameSlotBytes;
  return std::string(slot, strnlen(slot, kNameSlotBytes));
}

char* NameArrayAt(NameArray& names, int32_t index) {
  if (index < 0) return nullptr;
  if (index >= names.count) {
    names.count = index + 1;
    if (index >= names.capacity) {
      int64_t c = names.capacity;
      while (c <= index) c = 2 * c + 1;
      names.capacity = static_cast<int32_t>(c);
      names.block.resize(static_cast<size_t>(c) * kNameSlotBytes, 0);
    }
  }
  return names.block.data() + static_cast<size_t>(index) * kNameSlotBytes;
}

namespace {

std::string MemoExportStem(int year, int month, int day, int hour, int minute) {
  char stem[64];
  std::snprintf(stem, sizeof stem, "%04d%02d%02d_orvimemo_%02d%02d", year, month, day, hour, minute);
  return stem;
}

std::string NumberedMemoName(const std::string& stem, long k) {
  return k < 2 ? stem + ".txt" : stem + "_" + std::to_string(k) + ".txt";
}

}  // namespace

int WriteMemoFile(const std::string& text, std::string* written) {
  const std::string folder = MemoFolder();
  const std::string stem = MemoExportStem(CurrentYear, CurrentMonth, CurrentDay, CurrentHour, CurrentMinute);
  if (!plat::CreateFolder(folder)) {
    ShowInfo("Can't open memo:", NumberedMemoName(stem, 1) + ": the folder " + folder + " cannot be made");
    return 0;
  }
  // The next free name; one taken meanwhile (by another program) moves on.
  // A memo is for the user's other programs: UTF-8.
  const std::string utf8 = WidenText(text);
  for (long k = 1;; ++k) {
    const std::string name = NumberedMemoName(stem, k);
    bool taken = false;
    std::string error;
    const std::string path = plat::JoinName(folder, name);
    if (plat::WriteNewFile(path, utf8, &taken, &error)) {
      if (written) *written = path;
      return 1;
    }
    if (taken) continue;
    ShowInfo("Error while exporting memo.", error);
    return 0;
  }
}

int ExportToMemo(const std::string& text) { return WriteMemoFile(text); }

void EndMemoExport() {}

int ListMemoFiles() {
  MemoNames.count = 0;
  memoFiles.clear();
  if (MemoNames.capacity == 0) InitNameArray(MemoNames, 10);
  const std::string folder = MemoFolder();
  plat::CreateFolder(folder);
  for (std::string& name : plat::ListFolder(folder, "*.txt")) {
    if (name == "." || name == "..") continue;
    char* slot = NameArrayAt(MemoNames, MemoNames.count);
    std::snprintf(slot, kNameSlotBytes, "%s", RowText(name).c_str());
    memoFiles.push_back(std::move(name));
  }
  return MemoNames.count;
}

const char* MemoFileName(int row) {
  return row >= 0 && row < MemoNames.count && size_t(row) < memoFiles.size() ? memoFiles[size_t(row)].c_str()
                                                                            : nullptr;
}

void PreviewMemo(const char* name, std::string* message, std::string* second) {
  const std::string path = MemoPath(name);
  std::FILE* f = path.empty() ? nullptr : plat::OpenFileForReading(path);
  if (!f) {
    *message = "Can't open file.";
    *second = path.empty() ? std::string(name ? name : "") : path;
    return;
  }
  char head[kMemoPreviewBytes + 1] = {};
  const size_t n = std::fread(head, 1, kMemoPreviewBytes, f);
  const int error = std::ferror(f) ? errno : 0;
  std::fclose(f);
  // A memo shorter than the preview is shown whole.
  if (n > 0) {
    *message = "Beginning of memo data:";
    *second = NarrowHead(std::string_view(head, strnlen(head, n)));
  } else if (error) {
    *message = "Can't read file.";
    *second = path + ": " + std::strerror(error);
  } else {
    *message = "The memo holds no object lines.";
    *second = path;
  }
}

std::string MemoFilePath(const char* name) { return MemoPath(name); }

int ReadMemoFile(const char* name, std::string* text) {
  text->clear();
  const std::string path = MemoPath(name);
  std::FILE* f = path.empty() ? nullptr : plat::OpenFileForReading(path);
  if (!f) {
    ShowInfo("Can't open file.", path.empty() ? (name ? name : "") : path.c_str());
    return 0;
  }
  text->resize(kMemoImportBytes);
  const size_t n = std::fread(text->data(), 1, kMemoImportBytes, f);
  const bool longer = n == kMemoImportBytes && std::fgetc(f) != EOF;
  const int error = std::ferror(f) ? errno : 0;
  std::fclose(f);
  text->resize(longer || error ? 0 : n);
  if (error) {
    ShowInfo("Can't read file.", path + ": " + std::strerror(error));
    return 0;
  }
  // An empty memo: the list is left as it is.
  if (n == 0) {
    ShowInfo("The memo holds no object lines.", path);
    return 0;
  }
  if (longer) {
    ShowInfo("Can't read file.", path + ": a memo holds at most " + std::to_string(kMemoImportBytes) + " bytes.");
    return 0;
  }
  TellNarrowedLines(*text, name);
  *text = NarrowFileText(*text);
  return 1;
}
