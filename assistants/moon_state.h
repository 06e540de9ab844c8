// The state the Moon assistant, its views and the Moon map share: the record
// that lives for the whole run, the index of the feature file with its sorts
// and type runs, and the list of features near the terminator.
#pragma once

#include <cstdint>

#include "catalog/feature_records.h"

struct OffscreenWindow;

enum MoonAssistantView : int32_t {
  kMoonViewCalendar = 0,
  kMoonViewMap = 1,
  kMoonViewRiseSet = 2,
  kMoonViewDarkHours = 3,
  kMoonViewFeatures = 4,
  kMoonViewTerminator = 5,
  kMoonViewVisibility = 6,
};

// 6 bytes, one per feature of the file's first half.
struct MoonFeatureIndexEntry {
  uint16_t record;
  int16_t x;
  int16_t type;
};
static_assert(sizeof(MoonFeatureIndexEntry) == 6);

inline constexpr int kTerminatorListCapacity = 100;

// Up to 100 record numbers.
struct TerminatorList {
  uint32_t records[kTerminatorListCapacity];
};

struct MoonAssistantStateRecord {
  // The assistant's own local date and time; year -1 until first set.
  int32_t year = -1, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  int32_t view = kMoonViewCalendar;
  int32_t featureRow = 0;
  int32_t sizeRow = 0;  // 0 All, 1 >40km, 2 >80km, 3 >120km
  int32_t typeRow = 0;  // 0 All, 1 Catena, 2 Crater, 3 Lacus, 4 Mare, 5 Mons, 6 Oceanus
  MoonFeatureIndexEntry* index = nullptr;
  int32_t runStart = 0;
  int32_t runCount = 0;
  TerminatorList* terminatorList = nullptr;
  int32_t terminatorCount = 0;  // rows of the terminator list control
  int32_t terminatorRow = -1;   // -1: build the list again
  int32_t tapColumn = -1, tapRow = -1;
  int32_t cellWidth = 23, cellHeight = 22;
  OffscreenWindow* shadedPicture = nullptr;
  int32_t eraseOnCalendar = 0;
  int32_t screenWidth = 0, screenHeight = 0;
};

extern MoonAssistantStateRecord MoonAssistantState;

// The two-letter label of a feature type code 0..12; "" outside.
const char* FeatureTypeAbbrev(int type);

// Feature type codes of the Moon file.
inline constexpr int kMoonTypeMons = 1, kMoonTypeCrater = 2, kMoonTypeCatena = 6,
                     kMoonTypeOceanus = 10, kMoonTypeLacus = 11, kMoonTypeMare = 12;
// The type a row of the type popup selects (row 0, every type: 0).
int MoonTypeOfRow(int row);
// The minimum diameter in km of a row of the size popup.
int MoonMinDiameterOfRow(int row);

void BuildMoonFeatureIndex();
void FreeMoonFeatureIndex();
// Mode 0 by record number, 1 by type then record number.
void SortMoonFeatureIndex(int mode);
// On the index sorted by type: the first position of the type (-1 and count 0
// when there is none). A missing index gives 0 and leaves count alone.
int32_t FindFeatureTypeRun(int type, int32_t* count);
// The record at a row of the Features list (runStart + row); nonzero when read.
int GetFilteredFeature(int32_t row, MoonFeatureRecord* out);

void AllocTerminatorList(int n);
void FreeTerminatorList();
// Over terminatorCount entries: 0 by size (largest first), 1 by name (record
// number), 2 by latitude (north first); near-equal values by record number.
void SortTerminatorList(int mode);

// Frees the index, the terminator list and the Moon map's picture (at exit).
void FreeMoonAssistantBuffers();
