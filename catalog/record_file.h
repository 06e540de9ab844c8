// Read-only catalogue files: a 16-byte little-endian header followed by
// fixed-size records, read one record at a time into a buffer owned by the
// open file. Catalogue slots hold one open file each; an empty slot answers
// every count with 0 and every read with failure.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Results: 1 = success, 0 = failure; record reads return the record or nullptr.

struct CatalogFileHeader {
  uint32_t Version;      // only the low 16 bits are read
  uint32_t Unused;
  uint32_t RecordCount;  // only the low 16 bits are used
  uint32_t RecordSize;   // bytes
};
static_assert(sizeof(CatalogFileHeader) == 16);

inline constexpr long kCatalogHeaderSize = 16;

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

struct RecordFile {
  uint32_t Version = 0;
  uint32_t RecordSize = 0;
  uint32_t RecordCount = 0;
  std::vector<uint8_t> Buffer;  // the last record read; zero-filled at open
  // Offset of the stream after the last record read, -1 when unknown; code
  // that moves the stream itself sets it to -1.
  long Position = -1;
  std::unique_ptr<std::FILE, FileCloser> Stream;
};

// The folder that holds data/ and the other program files, ending in '/':
// the platform's program folder (by default the executable's; the start-up
// and the tests may change it). A folder given without a trailing '/' gets one.
std::string ProgramFolder();
void SetProgramFolder(std::string_view folder);

// True for a plain file name (the platform's rule: no separator, no "..").
bool IsPlainFileName(std::string_view name);

// Opens a file relative to the program folder. Backslashes of the relative
// name become '/'; absolute names and ".." parts are refused. Fails (nullptr,
// nothing left open) when the file can't be opened or its header is short.
std::unique_ptr<RecordFile> OpenRecordFile(std::string_view relativeName);
void CloseRecordFile(std::unique_ptr<RecordFile>& file);

// Reads record index (taken as 16 bits) into the file's buffer and returns
// the buffer, valid until the next read; nullptr when it can't be read whole.
const uint8_t* ReadRecord(RecordFile& file, int32_t index);
const uint8_t* QueryRecord(RecordFile* file, int32_t index);
inline void ReleaseRecord(const uint8_t*) {}
uint16_t RecordFileCount(const RecordFile* file);
void RecordFileInfo(const RecordFile& file, uint16_t* version, uint16_t* count);

struct CatalogSlot {
  std::unique_ptr<RecordFile> File;
};

// Opens folder + name into the slot (the slot is emptied first). The folder is
// the program's own ("data\\"); the name must be a plain file name. Returns 1
// when the slot holds the file; shows nothing.
int OpenCatalogFile(CatalogSlot& slot, std::string_view folder, std::string_view name);
void CloseCatalogFile(CatalogSlot& slot);
int32_t CatalogRecordCount(const CatalogSlot& slot, int32_t factor);
// Copies size bytes of record index into dest. A failed read, or a record
// shorter than size, shows "Could not retrieve record!" and leaves dest
// untouched.
int ReadCatalogRecord(CatalogSlot& slot, int32_t index, void* dest, size_t size);
int CatalogFileVersion(const CatalogSlot& slot, uint16_t* version);

// Little-endian field access of records.
inline uint16_t ReadU16LE(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline int16_t ReadI16LE(const uint8_t* p) { return int16_t(ReadU16LE(p)); }
inline uint32_t ReadU32LE(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline int32_t ReadI32LE(const uint8_t* p) { return int32_t(ReadU32LE(p)); }
float ReadF32LE(const uint8_t* p);
inline void WriteU16LE(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
inline void WriteU32LE(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
void WriteF32LE(uint8_t* p, float f);
