#include "catalog/constellation_lines.h"

#include <new>

#include "catalog/catalog_files.h"
#include "catalog/default_stars.h"
#include "platform/core/info.h"

ConstellationLineSet ConstellationLines;

namespace {

int32_t loadedSet = -1;
bool lastLoadFailed = false;

int Fail() {
  lastLoadFailed = true;
  return 0;
}

}  // namespace

void FreeConstellationLines() {
  ConstellationLines.Entries.clear();
  ConstellationLines.Entries.shrink_to_fit();
  ConstellationLines.Count = 0;
}

void ForgetConstellationLines() {
  FreeConstellationLines();
  loadedSet = -1;
  lastLoadFailed = false;
}

void ForgetFailedConstellationLoad() {
  if (lastLoadFailed) loadedSet = -1;
  lastLoadFailed = false;
}

int LoadConstellationLines(int32_t set) {
  if (set == loadedSet) return 1;
  loadedSet = set;
  lastLoadFailed = false;
  FreeConstellationLines();
  CatalogSlot slot;
  // Said once per reason until the files are opened again, naming it: the
  // chart asks at every paint.
  // The title says what is true: a file that is there but damaged was found.
  if (!OpenCatalogFile(slot, kDataFolder, kConstellationFile)) {
    TellSlotFault(slot,
                  slot.Check.fault == FileFault::kMissing ? "Could not find orvinelle_constellation.ppc"
                                                          : "Could not read orvinelle_constellation.ppc",
                  "The chart shows no constellation figures.");
    return Fail();
  }
  // A record smaller than the layout belongs to some other file.
  if (slot.File->RecordSize < uint32_t(kConstellationLineRecordSize)) {
    TellRecordFault(slot, 0, kConstellationLineRecordSize, "Could not read orvinelle_constellation.ppc");
    return Fail();
  }
  const int32_t records = CatalogRecordCount(slot, 1);
  bool complete = true;
  try {
    for (int32_t i = 0; i < records; ++i) {
      uint8_t r[kConstellationLineRecordSize];
      // The file ends before its header's count: one message, not one a record.
      if (!ReadCatalogRecord(slot, i, r, sizeof r)) {
        complete = false;
        break;
      }
      const int16_t recordSet = ReadI16LE(r), start = ReadI16LE(r + 4), end = ReadI16LE(r + 6);
      if (recordSet != set) continue;
      // The chart uses the stars as indexes into the list.
      if (start < 0 || start >= kDefaultStarCount || end < 0 || end >= kDefaultStarCount) continue;
      ConstellationLines.Entries.push_back({ReadI16LE(r + 2), start, end});
    }
  } catch (const std::bad_alloc&) {
    FreeConstellationLines();
    ShowInfo("Not enough memory for the constellation figures.", "");
    return Fail();
  }
  ConstellationLines.Count = int32_t(ConstellationLines.Entries.size());
  if (!complete || ConstellationLines.Count == 0) return Fail();
  return 1;
}
