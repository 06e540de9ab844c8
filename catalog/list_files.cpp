#include "catalog/list_files.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/record_file.h"
#include "catalog/selection_list.h"
#include "platform/core/files.h"
#include "platform/core/info.h"
#include "records/selection_criteria.h"

namespace {

constexpr size_t kListHeaderBytes = 68;

// A list file of the user folder; empty for a name that is not a plain file name.
std::string ListPath(const std::string& name) {
  return plat::IsSafeFileName(name) ? plat::MapPath("userlists\\" + name) : std::string();
}

}  // namespace

void LoadUserList(const char* name, int userCatalogFlag) {
  if (userCatalogFlag || !name || SelectionList.entries.empty()) return;
  const std::string path = ListPath(name);
  if (path.empty()) return;
  // A missing file is no list; anything else that cannot be read (a folder
  // or a named pipe in its place) is a damaged one.
  plat::ReadFailure failure;
  std::FILE* f = plat::OpenFileForReading(path, &failure);
  if (!f && failure == plat::ReadFailure::Missing) return;
  if (!f) {
    ShowInfo("Can't read header.", "");
    return;
  }
  uint8_t header[kListHeaderBytes];
  if (std::fread(header, 1, sizeof header, f) != sizeof header) {
    ShowInfo("Can't read header.", "");
    std::fclose(f);
    return;
  }
  const int32_t capacity = static_cast<int32_t>(SelectionList.entries.size());
  int32_t n = ReadI32LE(header + 64);
  if (n < 0) n = 0;
  if (n >= capacity) n = capacity - 1;
  SelectionCriteria.Year = static_cast<int16_t>(ReadI32LE(header + 44));
  SelectionCriteria.Month = static_cast<int16_t>(ReadI32LE(header + 48));
  SelectionCriteria.Day = static_cast<int16_t>(ReadI32LE(header + 52));
  SelectionCriteria.Hour = static_cast<int16_t>(ReadI32LE(header + 56));
  SelectionCriteria.Minute = static_cast<int16_t>(ReadI32LE(header + 60));
  SelectionList.currentRow = 0;
  if (std::fread(SelectionList.entries.data(), sizeof(SelectionEntry), static_cast<size_t>(n), f) !=
      static_cast<size_t>(n)) {
    ShowInfo("Can't read data.", "");
    std::fclose(f);
    return;
  }
  std::fclose(f);
  SelectionList.entries[static_cast<size_t>(n)].SetObjectNumber(-1);
  SelectionList.shownCount = SelectionList.entryCount = n;
}

bool WriteUserList(const char* name, std::string* error) {
  if (!name || SelectionList.entryCount <= 0) return true;
  const std::string path = ListPath(std::string(name) + ".lst");
  if (path.empty()) return true;
  std::vector<uint8_t> data(kListHeaderBytes, 0);
  std::snprintf(reinterpret_cast<char*>(data.data() + 4), 40, "%s", name);
  WriteU32LE(data.data() + 44, uint32_t(SelectionCriteria.Year));
  WriteU32LE(data.data() + 48, uint32_t(SelectionCriteria.Month));
  WriteU32LE(data.data() + 52, uint32_t(SelectionCriteria.Day));
  WriteU32LE(data.data() + 56, uint32_t(SelectionCriteria.Hour));
  WriteU32LE(data.data() + 60, uint32_t(SelectionCriteria.Minute));
  const int32_t count = std::min<int32_t>(SelectionList.entryCount, static_cast<int32_t>(SelectionList.entries.size()));
  WriteU32LE(data.data() + 64, uint32_t(count));
  const auto* bytes = reinterpret_cast<const uint8_t*>(SelectionList.entries.data());
  data.insert(data.end(), bytes, bytes + static_cast<size_t>(count) * sizeof(SelectionEntry));
  plat::CreateFolder(plat::UserFolderPath() + "userlists");
  return plat::WriteWholeFile(path, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()), error);
}

void SaveUserList(const char* name) {
  if (!WriteUserList(name, nullptr)) ShowInfo("Can't write header.", "");
}

int ImportListFromMemo() { return 0; }
int ExportListToMemo() { return 1; }
