/*
 * Cuts an object file into runs of records with the same catalogue code, reading it once from
 * front to back in blocks, then copies the resulting ranges into the global code table. The scan
 * keeps the first and the last run of a code apart, and the apply step takes only the last runs. A
 * range ends one past its last record, and a start of kNoRecords marks a code without records.
 */
#include "catalog/object_file_scan.h"

#include <algorithm>
#include <cstdio>
#include <vector>

bool ScanObjectFile(RecordFile& file, ObjectFileLayout& layout) {
  for (int c = 0; c < kCatalogCodes; ++c) {
    layout.First[c] = layout.SharedFirst[c] = kNoRecords;
    layout.End[c] = layout.SharedEnd[c] = 0;
  }
  layout.Shared.clear();
  const uint32_t count = RecordFileCount(&file);
  const uint32_t size = file.RecordSize;
  if (count == 0) return true;
  if (!file.Stream || size < 8) return false;
  // One sequential pass in chunks; ReadRecord seeks again afterwards.
  file.Position = -1;
  if (std::fseek(file.Stream.get(), kCatalogHeaderSize, SEEK_SET) != 0) return false;
  const uint32_t kChunk = std::max<uint32_t>(1, 65536 / size);
  std::vector<uint8_t> chunk(size_t(kChunk) * size);
  bool seen[kCatalogCodes] = {};
  int runCode = -1;
  uint32_t runStart = 0;
  // No run is open while runCode is -1, at the start or after a code outside the table. If Messier
  // fills records 0-109 and again 500-609, its shared range is 0 to 110 and its main range 500 to
  // 610.
  auto closeRun = [&](uint32_t end) {
    if (runCode < 0) return;
    if (!seen[runCode]) {
      layout.SharedFirst[runCode] = uint16_t(runStart);
      layout.SharedEnd[runCode] = uint16_t(end);
      seen[runCode] = true;
    }
    layout.First[runCode] = uint16_t(runStart);
    layout.End[runCode] = uint16_t(end);
  };
  for (uint32_t i = 0; i < count;) {
    const uint32_t n = std::min(kChunk, count - i);
    if (std::fread(chunk.data(), size, n, file.Stream.get()) != n) return false;
    for (uint32_t k = 0; k < n; ++k, ++i) {
      const uint8_t* rec = chunk.data() + size_t(k) * size;
      const uint32_t code = ReadU32LE(rec);
      const int c = code < uint32_t(kCatalogCodes) ? int(code) : -1;
      if (c != runCode) {
        closeRun(i);
        runCode = c;
        runStart = i;
      }
      const bool listed = c == kCatIc || c == kCatNgc || c == kCatMessier || c == kCatCaldwell;
      // seen turns true only when a run closes, so the whole first run is collected and later runs
      // of that code add nothing.
      if (listed && !seen[c]) layout.Shared.push_back({int16_t(c), ReadI32LE(rec + 4), uint16_t(i)});
    }
  }
  closeRun(count);
  return true;
}

void ApplyObjectFileLayout(const ObjectFileLayout& layout, int32_t recordCount) {
  const bool small = recordCount < 2000;
  for (int c = 0; c < kCatalogCodes; ++c) {
    CatalogCode& row = CatalogCodeTable[c];
    const bool keep = small ? (c == kCatIc || c == kCatNgc) : CatalogHasObjectRecords(c);
    if (keep && layout.First[c] != kNoRecords) {
      row.FirstRecord = layout.First[c];
      row.EndRecord = layout.End[c];
    } else {
      row.FirstRecord = kNoRecords;
      row.EndRecord = 0;
    }
  }
}
