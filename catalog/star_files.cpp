/*
 * Decodes 12-byte star entries into Q24 radians and finds them by position in the file, by
 * declination or by catalogue number. The lookups share the star file open in StarFileSlot and its
 * StarsPerBlock, and refuse to work while no file is open. A number lookup first narrows the
 * search: FindStarByNumber gets one block from an index file, while FindTychoStar gets a
 * declination band and turns it into a block range through FindStarBlockByDec. Both then scan
 * entries and decode only the match.
 */
#include "catalog/star_files.h"

#include <cstdio>
#include <string>

#include "catalog/catalog_files.h"
#include "catalog/record_file.h"
#include "platform/core/info.h"

namespace {

constexpr int kEntrySize = 12;

// p x 2^17 x factor >> 24 in 64 bits; the shift rounds toward minus infinity.
int32_t ScaledPart(int part, int64_t factor) {
  // The factors are radians per unit x 2^31, so the net effect is factor / 128 per unit: 1 degree
  // gives 292817, -1 degree gives -292818.
  return int32_t((int64_t(part) * (int64_t(1) << 17) * factor) >> 24);
}

// Entries of one block that the record can hold.
int EntriesPerBlock(const RecordFile& file) {
  int n = StarsPerBlock;
  if (n < 0) n = 0;
  // Keeps a scan inside the record when it is shorter than StarsPerBlock entries: 100 bytes hold 8
  // entries, even if 10 are expected.
  if (n * kEntrySize > int(file.RecordSize)) n = int(file.RecordSize) / kEntrySize;
  return n;
}

}  // namespace

int32_t StarRaToFix(int hours, int minutes, int seconds) {
  return ScaledPart(hours, 562209904) + ScaledPart(minutes, 9370165) + ScaledPart(seconds, 156169);
}

int32_t StarDecToFix(int degrees, int minutes, int seconds) {
  return ScaledPart(degrees, 37480660) + ScaledPart(minutes, 624677) + ScaledPart(seconds, 10411);
}

uint32_t DecodeStarEntry(const uint8_t* e, StarPosition& out) {
  const uint32_t number = ReadU32LE(e);
  // Keeps the low 16 bits only, so 118000 becomes 52464; the full number is the return value.
  out.Number = uint16_t(number);
  out.Ra = StarRaToFix(int8_t(e[4]), int8_t(e[5]), int8_t(e[6]));
  out.Dec = StarDecToFix(int8_t(e[7]), int8_t(e[8]), int8_t(e[9]));
  out.MagnitudeCode = e[10];
  out.ColourCode = uint16_t(int16_t(int8_t(e[11])));
  return number;
}

int32_t StarFileStarCount() {
  if (!StarFileSlot.File) return 0;
  // Counts whole blocks, so the result is a multiple of StarsPerBlock even if the last block is
  // partly filled.
  return CatalogRecordCount(StarFileSlot, 1) * StarsPerBlock;
}

uint32_t GetStarEntry(int32_t index, StarPosition& out) {
  if (!StarFileSlot.File || StarsPerBlock <= 0) {
    TellSlotFault(StarFileSlot, "Database Hipparcos isn't open!");
    return 0;
  }
  if (index < 0) return 0;
  // With 10 stars per block, index 25 is slot 5 of block 2.
  const int32_t slot = index % StarsPerBlock;
  const uint8_t* block = ReadRecord(*StarFileSlot.File, index / StarsPerBlock);
  if (!block || slot >= EntriesPerBlock(*StarFileSlot.File)) return 0;
  const uint32_t number = DecodeStarEntry(block + slot * kEntrySize, out);
  ReleaseRecord(block);
  return number;
}

int32_t FindStarBlockByDec(float dec) {
  // Written so that NaN (from a damaged Tycho index) is refused as well.
  if (!StarFileSlot.File || !(dec >= -90.0f && dec <= 90.0f)) return -1;
  const int d = int(dec);
  const int m60 = int(dec * 60.0f);
  // The remainder keeps the sign, as the stored parts do: -10.5 gives d = -10, m60 = -630 and m =
  // -30.
  const int m = m60 - 60 * (m60 / 60);
  const int32_t n = RecordFileCount(StarFileSlot.File.get());
  if (n <= 1) return 0;
  // The last block whose first entry lies south of (D, M), arcminutes
  // compared whole: the first block that can hold a star of that declination
  // (block 0 when none does). Stars of one arcminute may fill several blocks,
  // so a block that starts at (D, M) itself can have such stars before it.
  int32_t lo = 0, hi = n - 1, found = 0;
  while (lo <= hi) {
    const int32_t mid = lo + (hi - lo) / 2;
    const uint8_t* block = ReadRecord(*StarFileSlot.File, mid);
    if (!block || StarFileSlot.File->RecordSize < kEntrySize) {
      TellRecordFault(StarFileSlot, mid, kEntrySize, "Can't find Hipparcos record number " + std::to_string(mid));
      return -1;
    }
    // Bytes 7 and 8 are the signed degrees and minutes of the block's first star; minutes decide
    // only when degrees are equal, which also orders -0°30' before 0°.
    int diff = d - int8_t(block[7]);
    if (diff == 0) diff = m - int8_t(block[8]);
    ReleaseRecord(block);
    // Equality moves the search left, so found stays on a block that starts strictly south of the
    // target.
    if (diff > 0) {
      found = mid;
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  return found;
}

int32_t FindStarByNumber(int32_t number, StarPosition& out) {
  if (!StarFileSlot.File || number < 1 || number > 121000) return -1;
  const int32_t count = StarFileStarCount();
  const char* indexName = nullptr;
  // The star count tells which catalogue is open and so which index fits; any other count has no
  // index here.
  if (count >= 118001 && count <= 119999)
    indexName = kHipparcosIndexFile;
  else if (count >= 9101 && count <= 9199)
    indexName = kHrIndexFile;
  else
    return -1;

  CatalogSlot index;
  if (!OpenCatalogFile(index, kDataFolder, indexName)) {
    TellSlotFault(index, "Could not open Hipparcos index file");
    return -1;
  }
  // Star 424 is in record 10, slot 4, at bytes 8 and 9.
  const int32_t record = number / kIndexSlots;
  const int slot = number % kIndexSlots;
  const uint8_t* entries = ReadRecord(*index.File, record);
  if (!entries || index.File->RecordSize < uint32_t(2 * (slot + 1))) {
    TellRecordFault(index, record, uint32_t(2 * (slot + 1)),
                    "Can't find Hipparcos index record number " + std::to_string(record));
    return -1;
  }
  const int16_t b = ReadI16LE(entries + 2 * slot);
  CloseCatalogFile(index);

  const uint8_t* block = ReadRecord(*StarFileSlot.File, b);
  if (!block) {
    TellRecordFault(StarFileSlot, b, 0, "Can't find Hipparcos record number " + std::to_string(b));
    return -1;
  }
  const int n = EntriesPerBlock(*StarFileSlot.File);
  for (int i = 0; i < n; ++i) {
    const uint8_t* e = block + i * kEntrySize;
    // Compares the full 32-bit number, since StarPosition holds only 16 bits of it.
    if (ReadU32LE(e) == uint32_t(number)) {
      DecodeStarEntry(e, out);
      return b;
    }
  }
  return -1;
}

int ReadTychoIndexRecord(int32_t region, float* lowDec, float* highDec) {
  CatalogSlot index;
  if (!OpenCatalogFile(index, kDataFolder, kTychoIndexFile)) {
    TellSlotFault(index, "Can't open Tycho index.");
    return 0;
  }
  // A record under 8 bytes can't hold both floats and is treated like a failed read, leaving the
  // outputs unchanged.
  const uint8_t* record = index.File->RecordSize < 8 ? nullptr : ReadRecord(*index.File, region);
  if (!record) {
    TellRecordFault(index, region, 8, "Could not retrieve tycho record!");
    return 0;
  }
  *lowDec = ReadF32LE(record);
  *highDec = ReadF32LE(record + 4);
  CloseCatalogFile(index);
  return 1;
}

int FindTychoStar(int32_t number, StarPosition& out) {
  if (!StarFileSlot.File) return 0;
  float low = 0, high = 0;
  // Each index record covers 100000 consecutive numbers: 123456789 uses record 1234.
  if (!ReadTychoIndexRecord(number / 100000, &low, &high)) return 0;
  const int32_t b1 = FindStarBlockByDec(low);
  const int32_t b2 = FindStarBlockByDec(high);
  if (b1 < 0 || b2 < 0 || b1 > b2) return 0;
  for (int32_t b = b1; b <= b2; ++b) {
    const uint8_t* block = ReadRecord(*StarFileSlot.File, b);
    if (!block) {
      TellRecordFault(StarFileSlot, b, 0, "Can't get stellar record");
      // An unreadable block is reported and passed over, so the star can still be found in a later
      // one.
      continue;
    }
    const int n = EntriesPerBlock(*StarFileSlot.File);
    for (int i = 0; i < n; ++i) {
      const uint8_t* e = block + i * kEntrySize;
      if (ReadU32LE(e) == uint32_t(number)) {
        DecodeStarEntry(e, out);
        return 1;
      }
    }
  }
  return 0;
}
