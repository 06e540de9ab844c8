/*
 * Owns the shared MoonAssistantState record and the two heap buffers behind its lists. The feature
 * index is built from the feature file, sorted by type, and searched for the run of one type;
 * GetFilteredFeature then maps a list row through runStart to a record. The terminator list is a
 * fixed array that is filled elsewhere and reordered here. A null pointer marks a buffer that is
 * not there, and the functions test for it.
 */
#include "assistants/moon_state.h"

#include <algorithm>
#include <cstdlib>

#include "assistants/moon_map.h"
#include "shell/device_utils.h"

MoonAssistantStateRecord MoonAssistantState;

namespace {

constexpr const char* kTypeAbbrev[13] = {"Cv", "Mn", "Cr", "Pa", "Pn", "Ld", "Ca",
                                         "Ch", "Ru", "Tr", "Oc", "Lc", "Ma"};
// Row 0 gives 0, which is also the code labelled "Cv", so the row itself tells whether a type was
// chosen.
constexpr int kTypeOfRow[7] = {0, kMoonTypeCatena, kMoonTypeCrater, kMoonTypeLacus,
                               kMoonTypeMare, kMoonTypeMons, kMoonTypeOceanus};
constexpr int kMinDiameterOfRow[4] = {0, 40, 80, 120};

// The length of the index is not stored; its users take it from the file again, so the count must
// stay what it was at the build.
int32_t IndexSize() {
  const int32_t n = MoonFeatureCount();
  return n > 0 ? n : 0;
}

}  // namespace

const char* FeatureTypeAbbrev(int type) {
  return type >= 0 && type < 13 ? kTypeAbbrev[type] : "";
}

int MoonTypeOfRow(int row) { return row >= 0 && row < 7 ? kTypeOfRow[row] : 0; }

int MoonMinDiameterOfRow(int row) { return row >= 0 && row < 4 ? kMinDiameterOfRow[row] : 0; }

// Does nothing when an index exists, so FreeMoonFeatureIndex has to come first to rebuild it. On
// failure the index stays null.
void BuildMoonFeatureIndex() {
  MoonAssistantStateRecord& s = MoonAssistantState;
  if (s.index != nullptr) return;
  const int32_t n = IndexSize();
  if (n <= 0) return;
  s.index = static_cast<MoonFeatureIndexEntry*>(std::calloc(size_t(n), sizeof(MoonFeatureIndexEntry)));
  if (s.index == nullptr) return;
  for (int32_t i = 0; i < n; ++i) {
    ShowWaitCursor(1);
    MoonFeatureRecord r{};
    // An unreadable record keeps calloc's zeros, so positions and record numbers still agree
    // before sorting. The cast to uint16_t limits the file to 65536 records.
    if (GetMoonFeatureRecord(i, &r)) s.index[i] = {uint16_t(i), r.X, r.Type};
  }
  HideWaitCursor(0);
}

void FreeMoonFeatureIndex() {
  std::free(MoonAssistantState.index);
  MoonAssistantState.index = nullptr;
}

// Sorting moves entries, so a runStart found earlier no longer holds and FindFeatureTypeRun must
// be called again.
void SortMoonFeatureIndex(int mode) {
  MoonFeatureIndexEntry* index = MoonAssistantState.index;
  if (index == nullptr) return;
  const int32_t n = IndexSize();
  if (mode == 1) {
    std::sort(index, index + n, [](const MoonFeatureIndexEntry& a, const MoonFeatureIndexEntry& b) {
      return a.type != b.type ? a.type < b.type : a.record < b.record;
    });
  } else {
    std::sort(index, index + n, [](const MoonFeatureIndexEntry& a, const MoonFeatureIndexEntry& b) {
      return a.record < b.record;
    });
  }
}

// Types in the order 1, 1, 2, 2, 2, 6 give position 2 and count 3 for type 2.
int32_t FindFeatureTypeRun(int type, int32_t* count) {
  const MoonFeatureIndexEntry* index = MoonAssistantState.index;
  if (index == nullptr) return 0;
  const int32_t n = IndexSize();
  int32_t first = -1;
  for (int32_t i = 0; i < n; ++i) {
    if (index[i].type == type) {
      first = i;
      break;
    }
  }
  int32_t run = 0;
  if (first >= 0) {
    while (first + run < n && index[first + run].type == type) ++run;
  }
  *count = run;
  return first;
}

int GetFilteredFeature(int32_t row, MoonFeatureRecord* out) {
  const MoonAssistantStateRecord& s = MoonAssistantState;
  if (s.index == nullptr || row < 0 || row >= s.runCount) return 0;
  // runStart may come from an earlier index, so the sum is checked against the current size as
  // well.
  const int32_t pos = s.runStart + row;
  if (pos < 0 || pos >= IndexSize()) return 0;
  return GetMoonFeatureRecord(s.index[pos].record, out);
}

void AllocTerminatorList(int n) {
  if (MoonAssistantState.terminatorList != nullptr || n <= 0) return;
  // The list holds its fixed 100 entries whatever n asks.
  MoonAssistantState.terminatorList = static_cast<TerminatorList*>(std::calloc(1, sizeof(TerminatorList)));
}

void FreeTerminatorList() {
  std::free(MoonAssistantState.terminatorList);
  MoonAssistantState.terminatorList = nullptr;
}

void SortTerminatorList(int mode) {
  MoonAssistantStateRecord& s = MoonAssistantState;
  if (s.terminatorList == nullptr) return;
  // terminatorCount is a row count of the control; the clamp keeps it within the array.
  const int n = std::clamp(s.terminatorCount, 0, kTerminatorListCapacity);
  uint32_t* list = s.terminatorList->records;
  if (mode == 1) {
    std::sort(list, list + n);
    return;
  }
  // Read each record once; an unreadable one sorts as zeros.
  struct Keyed {
    uint32_t record;
    float diameter, latitude;
  };
  // A stack copy spares reading the file at each comparison; the list is rewritten after the sort.
  Keyed keyed[kTerminatorListCapacity];
  for (int i = 0; i < n; ++i) {
    MoonFeatureRecord r{};
    GetMoonFeatureRecord(int32_t(list[i]), &r);
    keyed[i] = {list[i], r.DiameterKm, r.Latitude};
  }
  auto key = [mode](const Keyed& a, const Keyed& b) -> int {
    // Single-precision differences truncated toward zero: less than 1 km
    // (or 0.1 degree) apart counts as equal.
    if (mode == 0) return int(-(a.diameter - b.diameter));
    return int(double(a.latitude - b.latitude) * 10.0);
  };
  std::stable_sort(keyed, keyed + n, [&](const Keyed& a, const Keyed& b) {
    const int k = key(a, b);
    return k != 0 ? k < 0 : a.record < b.record;
  });
  for (int i = 0; i < n; ++i) list[i] = keyed[i].record;
}

// runStart, runCount and terminatorCount keep their values; the null pointers are what stops their
// use.
void FreeMoonAssistantBuffers() {
  FreeMoonFeatureIndex();
  FreeTerminatorList();
  FreeMoonMapSurface();
  MoonAssistantState.shadedPicture = nullptr;  // the map's surface, freed above
}
