#include "catalog/eyepieces.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "catalog/catalog_files.h"

namespace {

bool OpenEyepieces(CatalogSlot& slot) {
  if (!OpenCatalogFile(slot, kDataFolder, kEyepieceFile)) return false;
  if (slot.File->RecordSize >= uint32_t(kEyepieceRecordSize)) return true;
  slot.Check.fault = FileFault::kLayout;
  slot.Check.length = slot.File->RecordSize;
  slot.Check.expected = kEyepieceRecordSize;
  slot.File.reset();
  return false;
}

// The file, opened at its first use and held until the catalogue files
// close: a popup paints a row a record, the chart its eyepiece each frame.
CatalogSlot eyepieceSlot;
bool eyepiecesLooked = false;
uint32_t eyepiecesLookedFolder = 0;  // ProgramFolderChanges when looked

CatalogSlot& Eyepieces() {
  if (!eyepiecesLooked || eyepiecesLookedFolder != ProgramFolderChanges()) {
    eyepiecesLooked = true;
    eyepiecesLookedFolder = ProgramFolderChanges();
    OpenEyepieces(eyepieceSlot);
  }
  return eyepieceSlot;
}

}  // namespace

void CloseEyepieces() {
  CloseCatalogFile(eyepieceSlot);
  eyepiecesLooked = false;
}

int32_t EyepieceCount() {
  const CatalogSlot& slot = Eyepieces();
  if (slot.File) return CatalogRecordCount(slot, 1);
  // Without the file the lists offer no eyepiece, silently as ever; a file
  // that is there but can't be used is told once.
  if (slot.Check.fault != FileFault::kMissing) TellSlotFault(slot, "", "No eyepiece can be chosen.");
  return 0;
}

int GetEyepiece(int32_t index, float* apparentField, float* focalLength, char* name, int32_t size) {
  if (size >= 1) std::snprintf(name, size_t(size), "%s", "None");
  CatalogSlot& slot = Eyepieces();
  if (!slot.File) return 0;
  uint8_t r[kEyepieceRecordSize];
  if (!ReadCatalogRecord(slot, int32_t(int16_t(index)), r, sizeof r)) return 0;
  const float focal = ReadF32LE(r + 64), field = ReadF32LE(r + 68);
  // Beyond these no eyepiece exists: a damaged record, and the callers keep
  // focal lengths in 16-bit millimetres.
  constexpr float kMaxFocalMm = 10000.0f, kMaxFieldDeg = 360.0f;
  if (!(std::isfinite(focal) && focal > 0.0f && focal <= kMaxFocalMm && std::isfinite(field) && field > 0.0f &&
        field <= kMaxFieldDeg))
    return 0;
  // Each label ends within its field, whatever the file holds.
  char first[5] = {}, second[33] = {};
  std::memcpy(first, r + 28, 4);
  std::memcpy(second, r + 32, 32);
  if (size >= 1) std::snprintf(name, size_t(size), "%s-%s", first, second);
  *apparentField = field;
  *focalLength = focal;
  return 1;
}
