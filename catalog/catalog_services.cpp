/*
 * Keeps the one shared object list in memory and moves it to and from files in the user folder.
 * Allocation comes first, since loading does nothing while the list has no entries; then either
 * the installed builder or a list file fills it and sets its counts. The date and time in the
 * shared selection criteria travel with a saved list and are put back on loading. Near the end
 * stand the finder's opening and the plain form procedures.
 */
#include "catalog/catalog_services.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <string>

#include "catalog/record_file.h"
#include "records/selection_criteria.h"
#include "platform/core/files.h"
#include "platform/core/info.h"
#include "records/preferences.h"
#include "shell/device_utils.h"
#include "shell/forms.h"
#include "shell/plain_form.h"

SelectionListRecord SelectionList;

namespace {

uint32_t finderCaller = 0;
SelectionListBuilder selectionListBuilder = nullptr;

// A file is this header and then the raw entries: the name is at byte 4, five date and time
// numbers are at 44 to 63 and the entry count is at 64. Three entries thus make 68 + 3 * 72 = 284
// bytes.
constexpr size_t kListHeaderBytes = 68;

// A list file of the user folder; empty for a name that is not a plain file name.
std::string ListPath(const std::string& name) {
  // Load and save both take the empty string as the sign to stop before they touch the disk.
  return plat::IsSafeFileName(name) ? plat::MapPath("userlists\\" + name) : std::string();
}

}  // namespace

int32_t SelectionEntry::ObjectNumber() const { return ReadI32LE(bytes + 16); }
void SelectionEntry::SetObjectNumber(int32_t number) { WriteU32LE(bytes + 16, uint32_t(number)); }

float SelectionEntry::Ra() const {
  // Copied bytewise because a byte array need not be aligned for a float.
  float v;
  std::memcpy(&v, bytes + 28, sizeof v);
  return v;
}

float SelectionEntry::Dec() const {
  float v;
  std::memcpy(&v, bytes + 32, sizeof v);
  return v;
}

void SelectionEntry::SetPosition(float raHours, float decDegrees) {
  std::memcpy(bytes + 28, &raHours, sizeof raHours);
  std::memcpy(bytes + 32, &decDegrees, sizeof decDegrees);
}

void PresetSelectionCriteria(int classFilter, int catalogCode, int typeIndex) {
  SelectionCriteriaRecord& c = SelectionCriteria;
  c.CatalogCode = static_cast<int16_t>(catalogCode);
  c.ClassCode = static_cast<int16_t>(classFilter);
  c.TypeIndex = static_cast<int16_t>(typeIndex);
  c.VisibilityRow = 0;
  c.EyepieceNumber = 0;
  c.EyepieceFocal = 0;
  c.MagnitudeRow = 0;
  // Otherwise the criteria keep the date they hold, such as one restored from a list file.
  if (Preferences.TimeUpdate == 0 || c.Year == 0) {
    int year, month, day, hour, minute, second;
    GetLocalDateTime(&year, &month, &day, &hour, &minute, &second);
    c.Year = static_cast<int16_t>(year);
    c.Month = static_cast<int16_t>(month);
    c.Day = static_cast<int16_t>(day);
    c.Hour = static_cast<int16_t>(hour);
    c.Minute = static_cast<int16_t>(minute);
  }
  if (SelectionList.shownCount <= 0) {
    // The minimum keeps this within bounds when the list has been freed and has no entries.
    const size_t n = std::min<size_t>(SelectionList.entries.size(), 2);
    for (size_t i = 0; i < n; ++i) SelectionList.entries[i].SetObjectNumber(-1);
    SelectionList.shownCount = 0;
  }
}

int BuildSelectionList() {
  // The builder writes the entries itself and returns only their number; without one the list
  // counts as empty and no row is current.
  const int shown = selectionListBuilder ? selectionListBuilder() : 0;
  SelectionList.shownCount = shown;
  SelectionList.entryCount = shown;
  SelectionList.currentIndex = shown > 0 ? 0 : -1;
  return shown;
}

void SetSelectionListBuilder(SelectionListBuilder builder) { selectionListBuilder = builder; }

int GetCatalogCapacity() { return 512; }

int AllocSelectionList() {
  const int capacity = GetCatalogCapacity();
  SelectionList.entries.assign(static_cast<size_t>(capacity > 0 ? capacity : 1), SelectionEntry{});
  // Fresh entries are all zero bytes, and 0 is not the free mark, so each must be marked.
  for (SelectionEntry& e : SelectionList.entries) e.SetObjectNumber(-1);
  SelectionList.shownCount = -1;
  SelectionList.entryCount = 0;
  SelectionList.currentIndex = -1;
  return 1;
}

void FreeSelectionList() {
  SelectionList.entries.clear();
  // Clearing alone keeps the vector's memory; this asks for its release.
  SelectionList.entries.shrink_to_fit();
  SelectionList.shownCount = -1;
  SelectionList.entryCount = -1;
  SelectionList.currentIndex = -1;
}

void LoadUserList(const char* name, int userCatalogFlag) {
  if (userCatalogFlag || !name || SelectionList.entries.empty()) return;
  const std::string path = ListPath(name);
  if (path.empty()) return;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return;
  uint8_t header[kListHeaderBytes];
  if (std::fread(header, 1, sizeof header, f) != sizeof header) {
    ShowInfo("Can't read header.", "");
    std::fclose(f);
    return;
  }
  const int32_t capacity = static_cast<int32_t>(SelectionList.entries.size());
  int32_t n = ReadI32LE(header + 64);
  if (n < 0) n = 0;
  // One entry is held back for the end mark written after reading. With 512 entries, a header
  // count of 600 is cut to 511 and the mark goes into entry 511.
  if (n >= capacity) n = capacity - 1;
  SelectionCriteria.Year = static_cast<int16_t>(ReadI32LE(header + 44));
  SelectionCriteria.Month = static_cast<int16_t>(ReadI32LE(header + 48));
  SelectionCriteria.Day = static_cast<int16_t>(ReadI32LE(header + 52));
  SelectionCriteria.Hour = static_cast<int16_t>(ReadI32LE(header + 56));
  SelectionCriteria.Minute = static_cast<int16_t>(ReadI32LE(header + 60));
  SelectionList.currentIndex = 0;
  if (std::fread(SelectionList.entries.data(), sizeof(SelectionEntry), static_cast<size_t>(n), f) !=
      static_cast<size_t>(n)) {
    ShowInfo("Can't read data.", "");
    std::fclose(f);
    return;
  }
  std::fclose(f);
  // Entries past the loaded ones keep their earlier contents, so this mark shows where the new
  // list ends.
  SelectionList.entries[static_cast<size_t>(n)].SetObjectNumber(-1);
  SelectionList.shownCount = SelectionList.entryCount = n;
}

void SaveUserList(const char* name) {
  if (!name || SelectionList.entryCount <= 0) return;
  // The extension is added here, whereas loading uses its name as given, so a caller must pass
  // that one with ".lst".
  const std::string path = ListPath(std::string(name) + ".lst");
  if (path.empty()) return;
  std::vector<uint8_t> data(kListHeaderBytes, 0);
  // At most 39 characters and the closing zero fit, so a longer name is cut in the header but not
  // in the file name.
  std::snprintf(reinterpret_cast<char*>(data.data() + 4), 40, "%s", name);
  WriteU32LE(data.data() + 44, uint32_t(SelectionCriteria.Year));
  WriteU32LE(data.data() + 48, uint32_t(SelectionCriteria.Month));
  WriteU32LE(data.data() + 52, uint32_t(SelectionCriteria.Day));
  WriteU32LE(data.data() + 56, uint32_t(SelectionCriteria.Hour));
  WriteU32LE(data.data() + 60, uint32_t(SelectionCriteria.Minute));
  // Bounds the copy below by the entries that really exist, should the count be larger.
  const int32_t count = std::min<int32_t>(SelectionList.entryCount, static_cast<int32_t>(SelectionList.entries.size()));
  WriteU32LE(data.data() + 64, uint32_t(count));
  const auto* bytes = reinterpret_cast<const uint8_t*>(SelectionList.entries.data());
  data.insert(data.end(), bytes, bytes + static_cast<size_t>(count) * sizeof(SelectionEntry));
  plat::CreateFolder(plat::UserFolderPath() + "userlists");
  if (!plat::WriteWholeFile(path, std::string_view(reinterpret_cast<const char*>(data.data()), data.size())))
    ShowInfo("Can't write header.", "");
}

int ImportListFromMemo() { return 0; }
int ExportListToMemo() { return 1; }
void FreeConstellationLines() {}
void FreeObsLogRecord() {}

void OpenFinder(uint32_t callerFormId, int) {
  finderCaller = callerFormId;
  // This is the number the FinderAssistant form is declared with below; the two must stay equal.
  GotoForm(2350);
}

ORV_PLAIN_FORM(ObjectInfoFormProc, 112, "ObjectInfo")
ORV_PLAIN_FORM(ListManagerFormProc, 1050, "ListManager")
ORV_PLAIN_FORM(SelectionCriteriaFormProc, 1700, "Choose Selection Criteria")
ORV_PLAIN_FORM(NightTripperFormProc, 1800, "NightTripper")
ORV_PLAIN_FORM(ImageViewerFormProc, 1940, "Image")
ORV_PLAIN_FORM(FinderAssistantFormProc, 2350, "FinderAssistant")
ORV_PLAIN_FORM(ObserverLogFormProc, 2600, "ObserverLog")
