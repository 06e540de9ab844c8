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
  uint32_t Checksum;     // CatalogCheck of the header and records; never 0
  uint32_t RecordCount;  // at most kMaxCatalogRecords
  uint32_t RecordSize;   // bytes
};
static_assert(sizeof(CatalogFileHeader) == 16);

inline constexpr long kCatalogHeaderSize = 16;
// Record counts and indexes are 16-bit values: a file of more records could
// only be read in part.
inline constexpr uint32_t kMaxCatalogRecords = 65535;

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// Why a catalogue file can't be used. A file is used only when it is a
// regular file whose length is its header's count times its record size
// (plus the header), of at most kMaxCatalogRecords records, and whose header
// and records match the header's check sum.
enum class FileFault : uint8_t {
  kNone,
  kMissing,
  kNotAFile,     // a folder, a pipe, a device
  kUnreadable,   // it exists but can't be opened or read (errno in FileCheck)
  kShortHeader,  // shorter than the 16-byte header (empty included)
  kBadHeader,    // a record size no catalogue has
  kCutShort,     // shorter than its header says
  kTooLong,      // longer than its header says
  kTooMany,      // more records than the program reads
  kNoChecksum,   // a check sum of 0: no file the builder makes has it
  kChecksum,     // the header and records don't match the header's check sum
  kLayout,       // its records are smaller than the reader's layout
  kRecordRead,   // a record could not be read although the file opened
  kVersion,      // opened, but not of the version the program reads
  kRefused,      // behind a link of another user, not followed (reason names it)
};

struct FileCheck {
  FileFault fault = FileFault::kNone;
  // Bytes on disk (the record size for kLayout, the version for kVersion,
  // the header's count for kTooMany).
  uint64_t length = 0;
  // Bytes the header asks for (the layout's size, the record, the version,
  // kMaxCatalogRecords).
  uint64_t expected = 0;
  int error = 0;          // errno of kUnreadable and kRecordRead
  std::string reason;     // kRefused: the link and its owner, as the walk names them
};

// The reason in the user's words: "is missing", "is cut short (1024 of 72456
// bytes)", "is damaged (its check sum does not match)".
std::string FileFaultText(const FileCheck& check);

// CRC-32 (the zlib polynomial) of the bytes.
uint32_t CatalogChecksum(const uint8_t* data, size_t size, uint32_t previous = 0);

// The check sum a catalogue header carries: the CRC-32 of the 16-byte header
// with its check word taken as 0, then of the records, so that a header whose
// count and record size lie together is caught too. A CRC of 0 is carried as
// 0xFFFFFFFF: 0 is never a check sum.
class CatalogCheck {
 public:
  explicit CatalogCheck(const uint8_t* header);
  void Add(const uint8_t* data, size_t size) { crc_ = CatalogChecksum(data, size, crc_); }
  uint32_t value() const { return crc_ == 0 ? 0xFFFFFFFFu : crc_; }

 private:
  uint32_t crc_ = 0;
};

// A whole catalogue file: the header (version, check sum, count, record size)
// and count records of recordSize bytes from records.
std::vector<uint8_t> CatalogFileImage(uint32_t version, uint32_t recordSize, const void* records, uint32_t count);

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
// and the tests may change it). A folder given without a trailing '/' gets one;
// the faults known of the files of the last folder are forgotten.
std::string ProgramFolder();
void SetProgramFolder(std::string_view folder);
// How often SetProgramFolder was called: a file held open since another
// count belongs to another folder.
uint32_t ProgramFolderChanges();

// True for a plain file name (the platform's rule: no separator, no "..").
bool IsPlainFileName(std::string_view name);

// Opens a file relative to the program folder. Backslashes of the relative
// name become '/'; absolute names and ".." parts are refused. Fails (nullptr,
// nothing left open, the reason in check when given) when the file can't be
// opened or doesn't hold what its header says (see FileFault). The check sum
// is verified once per version of a file on disk, not at every open.
std::unique_ptr<RecordFile> OpenRecordFile(std::string_view relativeName, FileCheck* check = nullptr);
void CloseRecordFile(std::unique_ptr<RecordFile>& file);

// Reads record index (taken as 16 bits) into the file's buffer and returns
// the buffer, valid until the next read; nullptr when it can't be read whole.
const uint8_t* ReadRecord(RecordFile& file, int32_t index);
const uint8_t* QueryRecord(RecordFile* file, int32_t index);
inline void ReleaseRecord(const uint8_t*) {}
uint16_t RecordFileCount(const RecordFile* file);
void RecordFileInfo(const RecordFile& file, uint16_t* version, uint16_t* count);

// A slot remembers the name it was last asked to open and, while it is empty
// after a failed open, why (Check.fault kNone: closed or never opened).
struct CatalogSlot {
  std::unique_ptr<RecordFile> File;
  std::string Name;
  FileCheck Check;
};

// Opens folder + name into the slot (the slot is emptied first). The folder is
// the program's own ("data\\"); the name must be a plain file name. Returns 1
// when the slot holds the file; shows nothing.
int OpenCatalogFile(CatalogSlot& slot, std::string_view folder, std::string_view name);
void CloseCatalogFile(CatalogSlot& slot);
int32_t CatalogRecordCount(const CatalogSlot& slot, int32_t factor);
// Copies size bytes of record index into dest. A failed read, or a record
// shorter than size, leaves dest untouched and shows "Could not retrieve
// record!" naming the file and the reason, once until the files are opened
// again (TellSlotFault).
int ReadCatalogRecord(CatalogSlot& slot, int32_t index, void* dest, size_t size);
int CatalogFileVersion(const CatalogSlot& slot, uint16_t* version);

// What the program remembers of the catalogue files it could not use, so that
// a loader that fails says so once, not at every paint or form opening: one
// box naming the file and the reason, then the forms go on without that data
// until the files are opened again after the power key or a return of the
// focus (ForgetCatalogFaults).
//
// Remembers the slot's fault (when it has one) without showing anything, for
// files whose absence only matters to the forms that read them.
void NoteSlotFault(const CatalogSlot& slot);
// Shows, once per file and reason, text1 with the file's name, folder and
// reason as the second text ("The comet file orvinelle_comet.ppc in
// /opt/orvinelle/data/ is missing."); then text2 when given, on a line of its
// own (with an empty text1 the file's sentence comes first, text2 second).
// Returns 1 when the slot's file has a fault (told now or before), 0 when
// the slot is open or just closed. A closed slot shows text1 alone, once
// until the files are opened again.
int TellSlotFault(const CatalogSlot& slot, std::string_view text1, std::string_view text2 = {});
// The same for a file opened for one call, by name and check.
void TellFileFault(std::string_view name, const FileCheck& check, std::string_view text1,
                   std::string_view text2 = {});
// A record of the slot's open file that could not be read whole (kRecordRead),
// or whose size is below the needed layout (kLayout): TellFileFault's box.
void TellRecordFault(const CatalogSlot& slot, int32_t index, uint32_t needed, std::string_view text1);
// The file's fault is remembered (told or not).
bool IsFileFaultKnown(std::string_view name);
void ForgetCatalogFaults();
// "The comet file orvinelle_comet.ppc in /opt/orvinelle/data/ is missing."
std::string FileFaultSentence(std::string_view name, const FileCheck& check);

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
