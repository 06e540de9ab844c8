/*
 * Fetches single objects by index from two sources, the record file in the object slot and the
 * user's objects held in a vector, and checks the index before touching either. Reads from the
 * file go through one helper that decodes the record, releases it and reports faults. The
 * catalogue choices and the declination search use the same slots and their record counts.
 */
#include "catalog/object_files.h"

#include <cstdio>

#include "catalog/catalog_files.h"
#include "catalog/object_tables.h"
#include "catalog/record_file.h"
#include "catalog/user_catalog.h"
#include "platform/core/info.h"

int32_t ObjectCount() { return CatalogRecordCount(ObjectSlot, 1); }

namespace {
// One record of a slot holding an object file; shows notOpen or failed when
// it can't be read.
[[nodiscard]] bool ReadObjectSlot(CatalogSlot& slot, int32_t index, ObjectRecord* out,
                                  const char* notOpen, const char* failed) {
  // The unsigned comparison also rejects negative indexes: -1 becomes 4294967295, above any count.
  if (uint32_t(index) >= uint32_t(CatalogRecordCount(slot, 1))) {
    // Nothing to read beyond an empty slot either, but say why, once.
    if (!slot.File) TellSlotFault(slot, notOpen);
    return false;
  }
  // A record narrower than the decoder needs is not read at all; the null pointer sends it down
  // the same fault path as a failed read.
  const bool wide = slot.File->RecordSize >= kObjectRecordSize;
  const uint8_t* bytes = wide ? ReadRecord(*slot.File, index) : nullptr;
  if (!bytes) {
    TellRecordFault(slot, index, kObjectRecordSize, failed);
    return false;
  }
  if (out) DecodeObjectRecord(bytes, *out);
  ReleaseRecord(bytes);
  return true;
}
}  // namespace

int GetObjectRecord(int32_t index, ObjectRecord* out) {
  if (!ReadObjectSlot(ObjectSlot, index, out, "Object database isn't open!",
                      "Could not retrieve object record!"))
    return 0;
  if (out) out->Name[0] = 0;
  return 1;
}

int32_t UserObjectCount() { return static_cast<int32_t>(UserCatalogObjects().size()); }

int GetUserObjectRecord(int32_t index, ObjectRecord* out) {
  const std::vector<ObjectRecord>& objects = UserCatalogObjects();
  if (index < 0 || size_t(index) >= objects.size()) return 0;
  if (out) *out = objects[size_t(index)];
  return 1;
}

// Seven choices are unconditional, while comets and user objects appear only when there are some,
// so a position in the arrays does not identify a catalogue; use codes.
int ListCatalogChoices(int32_t* codes, const char** names) {
  int n = 0;
  auto add = [&](int code) {
    codes[n] = code;
    names[n] = CatalogCodeTable[code].LongName;
    ++n;
  };
  add(kCatCaldwell);
  // The comet count is the record count of the comet file.
  if (CatalogRecordCount(CometSlot, 1) > 0) add(kCatComet);
  add(kCatConstellation);
  add(kCatHerschel);
  add(kCatMessier);
  add(kCatPlanet);
  add(kCatBestNgc);
  add(kCatBrightStars);
  if (UserObjectCount() > 0) add(kCatUser);
  return n;
}

int32_t FindObjectBlockByDec(int32_t dec) {
  if (!ObjectIndexSlot.File) return -1;
  const int32_t n = CatalogRecordCount(ObjectIndexSlot, 1);
  if (n - 1 <= 0) return 0;
  int32_t lo = 1, hi = n - 1, mid = 1;
  while (lo <= hi) {
    mid = (lo + hi) / 2;
    const bool wide = ObjectIndexSlot.File->RecordSize >= 16;
    const uint8_t* rec = wide ? QueryRecord(ObjectIndexSlot.File.get(), mid) : nullptr;
    if (!rec) {
      char text[64];
      std::snprintf(text, sizeof text, "Can't find Object record number %d", int(mid));
      TellRecordFault(ObjectIndexSlot, mid, 16, text);
      return -1;
    }
    // The difference is taken in 64 bits, since two declinations of opposite sign could overflow
    // 32 bits and turn the search the wrong way.
    const int64_t diff = int64_t(dec) - ReadI32LE(rec + 12);
    ReleaseRecord(rec);
    if (diff == 0) return mid;
    if (diff < 0)
      hi = mid - 1;
    else
      lo = mid + 1;
  }
  return mid;
}
