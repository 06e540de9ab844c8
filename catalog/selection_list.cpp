#include "catalog/selection_list.h"

#include <algorithm>
#include <cstring>

#include "catalog/record_file.h"
#include "records/preferences.h"
#include "records/selection_criteria.h"
#include "shell/device_utils.h"

SelectionListRecord SelectionList;

namespace {
SelectionListBuilder selectionListBuilder = nullptr;
}  // namespace

int32_t SelectionEntry::ObjectNumber() const { return ReadI32LE(bytes + 16); }
void SelectionEntry::SetObjectNumber(int32_t number) { WriteU32LE(bytes + 16, uint32_t(number)); }

float SelectionEntry::Ra() const {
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
    const size_t n = std::min<size_t>(SelectionList.entries.size(), 2);
    for (size_t i = 0; i < n; ++i) SelectionList.entries[i].SetObjectNumber(-1);
    SelectionList.shownCount = 0;
  }
}

int BuildSelectionList() {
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
  for (SelectionEntry& e : SelectionList.entries) e.SetObjectNumber(-1);
  SelectionList.shownCount = -1;
  SelectionList.entryCount = 0;
  SelectionList.currentIndex = -1;
  return 1;
}

void FreeSelectionList() {
  SelectionList.entries.clear();
  SelectionList.entries.shrink_to_fit();
  SelectionList.shownCount = -1;
  SelectionList.entryCount = -1;
  SelectionList.currentIndex = -1;
}
