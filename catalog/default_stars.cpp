#include "catalog/default_stars.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "catalog/catalog_files.h"
#include "catalog/record_file.h"
#include "compute/astrometry.h"
#include "compute/fixed_trig.h"
#include "platform/core/info.h"

std::array<DefaultStarRecord, kDefaultStarCapacity> DefaultStarList{};
std::array<DefaultStarMotion, kDefaultStarCapacity> DefaultStarMotions{};

namespace {

bool defaultStarsLoaded = false;
bool defaultStarsLoading = false;
bool lastLoadIncomplete = false;
int loadedCount = 0;  // records read by the last load
// Whether BrightStarSlot was opened (or tried) since the files were last
// closed: a missing file is not looked for at every record.
bool brightStarsLooked = false;
uint32_t brightStarsLookedFolder = 0;  // ProgramFolderChanges when looked

constexpr double kHoursToFix = kFixPerHour;
constexpr double kDegreesToFix = kFixPerDegree;

// Truncated toward zero; a damaged value that no i32 holds becomes 0.
int32_t ToFix(float value, double scale) {
  const double v = double(value) * scale;
  if (!std::isfinite(v) || v >= 2147483648.0 || v <= -2147483649.0) return 0;
  return int32_t(v);
}

}  // namespace

int GetDefaultStarRecord(int32_t index, DefaultStarRecord* dest) {
  if (index < 0 || index >= kDefaultStarCount) return 0;
  RecordFile* file = DefaultStarSlot.File.get();
  // Once per file and reason, naming them: a box for every record (or every
  // paint that asks) would never end.
  if (!file) {
    TellSlotFault(DefaultStarSlot, "Could not retrieve star record!");
    return 0;
  }
  const bool wide = file->RecordSize >= sizeof(DefaultStarRecord);
  const uint8_t* record = wide ? QueryRecord(file, index) : nullptr;
  if (!record) {
    TellRecordFault(DefaultStarSlot, index, sizeof(DefaultStarRecord), "Could not retrieve star record!");
    return 0;
  }
  std::memcpy(dest, record, sizeof(DefaultStarRecord));
  ReleaseRecord(record);
  return 1;
}

int LoadDefaultStars(int waitCursor) {
  (void)waitCursor;  // the form layer shows no wait cursor for this
  // A box raised on the way may paint a form that asks again.
  if (defaultStarsLoaded || defaultStarsLoading) return 1;
  defaultStarsLoading = true;
  DefaultStarMotions = {};
  loadedCount = 0;
  lastLoadIncomplete = false;
  for (int i = 0; i < kDefaultStarCount; ++i) {
    DefaultStarRecord& star = DefaultStarList[size_t(i)];
    if (!GetDefaultStarRecord(i, &star)) {
      lastLoadIncomplete = true;
      break;
    }
    loadedCount = i + 1;
    DefaultStarMotion& motion = DefaultStarMotions[size_t(i)];
    static_assert(offsetof(DefaultStarRecord, Direction) == 20);
    std::memcpy(&motion.pmRaCosDecMas, reinterpret_cast<const uint8_t*>(&star) + 20, 4);
    std::memcpy(&motion.pmDecMas, reinterpret_cast<const uint8_t*>(&star) + 24, 4);
    std::memcpy(&motion.hip, reinterpret_cast<const uint8_t*>(&star) + 28, 4);
    // A damaged value moves nothing.
    if (!std::isfinite(motion.pmRaCosDecMas) || !std::isfinite(motion.pmDecMas) ||
        std::fabs(motion.pmRaCosDecMas) > 20000 || std::fabs(motion.pmDecMas) > 20000)
      motion.pmRaCosDecMas = motion.pmDecMas = 0;
    const float hours = star.RaHours;
    const float degrees = star.DecDegrees;
    star.Ra = ToFix(hours, kHoursToFix);
    star.Dec = ToFix(degrees, kDegreesToFix);
    star.Flag = 0;
  }
  defaultStarsLoaded = true;
  defaultStarsLoading = false;
  return 1;
}

int DefaultStarOfHr(int hr) {
  if (!defaultStarsLoaded) return -1;
  const auto end = DefaultStarList.begin() + loadedCount;
  const auto it = std::lower_bound(DefaultStarList.begin(), end, hr,
                                   [](const DefaultStarRecord& s, int n) { return s.Hr < n; });
  return it != end && it->Hr == hr ? int(it - DefaultStarList.begin()) : -1;
}

int DefaultStarOfHip(int32_t hip) {
  if (!defaultStarsLoaded || hip <= 0) return -1;
  for (int i = 0; i < loadedCount; ++i)
    if (DefaultStarMotions[size_t(i)].hip == hip) return i;
  return -1;
}

float StarFileMagnitude(int32_t catalog, int32_t number, int magnitudeCode) {
  const int star = catalog == 28 ? DefaultStarOfHr(number) : catalog == 26 ? DefaultStarOfHip(number) : -1;
  return float(star >= 0 ? DefaultStarList[size_t(star)].Magnitude16 : magnitudeCode) / 16.0f;
}

void DefaultStarPlaceAt(int index, double jd, double* raHours, double* decDeg) {
  const DefaultStarRecord& s = DefaultStarList[size_t(index)];
  const DefaultStarMotion& m = DefaultStarMotions[size_t(index)];
  constexpr double kFixToDeg = 180.0 / 3.14159265358979323846 / 16777216.0;  // Q24 radians
  const double ra = s.Ra * kFixToDeg / 15.0, dec = s.Dec * kFixToDeg;
  StarPlaceAtEpoch(ra, dec, m.pmRaCosDecMas, m.pmDecMas, jd, raHours, decDeg);
}

namespace {

// The bright-star file, opened once until the files are closed: the builds
// and the lookups read hundreds of its records.
CatalogSlot& BrightStars() {
  if (!brightStarsLooked || brightStarsLookedFolder != ProgramFolderChanges()) {
    brightStarsLooked = true;
    brightStarsLookedFolder = ProgramFolderChanges();
    OpenCatalogFile(BrightStarSlot, kDataFolder, kBrightStarFileName);
    NoteSlotFault(BrightStarSlot);
  }
  return BrightStarSlot;
}

}  // namespace

void OpenBrightStars() {
  CloseBrightStars();
  BrightStars();
}

void CloseBrightStars() {
  CloseCatalogFile(BrightStarSlot);
  brightStarsLooked = false;
}

int32_t BrightStarCount() { return CatalogRecordCount(BrightStars(), 1) / 2; }

int GetBrightStarRecord(int32_t index, BrightStarRecord* dest) {
  CatalogSlot& slot = BrightStars();
  if (!slot.File) return 0;
  if (!ReadCatalogRecord(slot, uint16_t(index), dest, sizeof(BrightStarRecord))) return 0;
  dest->Name[sizeof dest->Name - 1] = '\0';
  return 1;
}

bool BrightStarMagnitude(int32_t index, float* magnitude) {
  BrightStarRecord bright{};
  if (!GetBrightStarRecord(index, &bright)) return false;
  if (bright.StarIndex < 0 || bright.StarIndex >= kDefaultStarCount) return false;
  *magnitude = DefaultStarList[size_t(bright.StarIndex)].Magnitude16 / 16.0f;
  return true;
}

void ForgetDefaultStars() {
  defaultStarsLoaded = false;
  lastLoadIncomplete = false;
  CloseBrightStars();
}

void ForgetFailedDefaultStarLoad() {
  if (lastLoadIncomplete) ForgetDefaultStars();
  // A bright-star file that could not be opened is looked for again.
  if (!BrightStarSlot.File) brightStarsLooked = false;
}
