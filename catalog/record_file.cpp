/*
 * Opens catalogue files, proves them whole and hands out their records one at a time.
 * OpenRecordFile checks the header, the length and the check sum before it gives a file away, so
 * ReadRecord can rely on the header's count and record size. Slots wrap such a file with its name
 * and the reason of a failed open, and the Tell functions turn that reason into a box shown once.
 * Two maps shared by all slots carry state between calls: the stamps of files already verified,
 * and the faults already known. The second is emptied by ForgetCatalogFaults, which
 * SetProgramFolder also calls.
 */
#include "catalog/record_file.h"

#include <sys/stat.h>
#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <map>

#include "platform/core/files.h"
#include "platform/core/info.h"
#include "shell/text_buffer.h"

namespace {

// A file on disk as fstat sees it: a new copy or a rewrite changes it.
struct FileStamp {
  // Device and inode tell a replaced file from the old one even when path, size and times agree.
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  // The change time is kept beside the modification time because a copying tool can set the latter
  // back, while the former still moves.
  int64_t modifiedNs = 0, changedNs = 0;
  bool operator==(const FileStamp&) const = default;
};

// The files whose records matched their check sum, by path: a form opening
// reopens every catalogue file, and reading them all each time would cost.
std::map<std::string, FileStamp>& VerifiedFiles() {
  static std::map<std::string, FileStamp> files;
  return files;
}

// The header and the records after it against the header's check sum.
bool RecordsMatch(std::FILE* stream, const uint8_t* header, uint32_t checksum) {
  // Reading goes on from where the stream stands, so the caller must have read exactly the 16
  // header bytes before. Chunks of 64 KiB keep memory use independent of the file's size.
  std::vector<uint8_t> chunk(1 << 16);
  CatalogCheck check(header);
  size_t got = 0;
  while ((got = std::fread(chunk.data(), 1, chunk.size(), stream)) > 0) check.Add(chunk.data(), got);
  // fread returns 0 both at the end and on an error; without ferror a failed read would pass for a
  // short file.
  return !std::ferror(stream) && check.value() == checksum;
}

}  // namespace

uint32_t CatalogChecksum(const uint8_t* data, size_t size, uint32_t previous) {
  // zlib answers 0 for no buffer at all; nothing added keeps the sum.
  return size ? static_cast<uint32_t>(crc32_z(previous, data, size)) : previous;
}

// Works on a copy, so the caller's header keeps its check word while bytes 4 to 7 count as 0 in
// the sum.
CatalogCheck::CatalogCheck(const uint8_t* header) {
  uint8_t copy[kCatalogHeaderSize];
  std::memcpy(copy, header, sizeof copy);
  WriteU32LE(copy + 4, 0);
  crc_ = CatalogChecksum(copy, sizeof copy);
}

// Three records of 20 bytes give an image of 16 + 60 = 76 bytes. With a count of 0, records is not
// touched and may be null.
std::vector<uint8_t> CatalogFileImage(uint32_t version, uint32_t recordSize, const void* records, uint32_t count) {
  const size_t recordBytes = size_t(count) * recordSize;
  std::vector<uint8_t> image(size_t(kCatalogHeaderSize) + recordBytes, 0);
  WriteU32LE(image.data(), version);
  WriteU32LE(image.data() + 8, count);
  WriteU32LE(image.data() + 12, recordSize);
  if (recordBytes > 0) std::memcpy(image.data() + kCatalogHeaderSize, records, recordBytes);
  // The sum is taken once the version, count and record size are in place, since it covers them
  // too; the check word goes in last.
  CatalogCheck check(image.data());
  check.Add(image.data() + kCatalogHeaderSize, image.size() - size_t(kCatalogHeaderSize));
  WriteU32LE(image.data() + 4, check.value());
  return image;
}

// length and expected change meaning with the fault: bytes for a wrong length, counts for
// kTooMany, record sizes for kLayout, versions for kVersion. Whoever fills a FileCheck must follow
// the wording here.
std::string FileFaultText(const FileCheck& c) {
  const std::string length = std::to_string(c.length), expected = std::to_string(c.expected);
  switch (c.fault) {
    case FileFault::kNone: return "is usable";
    case FileFault::kMissing: return "is missing";
    case FileFault::kNotAFile: return "is not a regular file";
    case FileFault::kUnreadable: return std::string("can't be read (") + std::strerror(c.error) + ")";
    case FileFault::kShortHeader:
      return c.length == 0 ? "is empty" : "is too short to hold its header (" + length + " bytes)";
    case FileFault::kBadHeader: return "has a damaged header";
    case FileFault::kCutShort: return "is cut short (" + length + " of " + expected + " bytes)";
    case FileFault::kTooLong: return "is longer than its header says (" + length + " bytes, not " + expected + ")";
    case FileFault::kTooMany:
      return "holds " + length + " records, more than the " + expected + " the program reads";
    case FileFault::kNoChecksum: return "has no check sum";
    case FileFault::kChecksum: return "is damaged (its check sum does not match)";
    case FileFault::kLayout: return "holds records of " + length + " bytes, not " + expected;
    case FileFault::kVersion: return "is of version " + length + ", not " + expected;
    case FileFault::kRecordRead: return "can't be read at record " + expected;
    case FileFault::kRefused: return "is not read: " + c.reason;
  }
  return "can't be used";
}

std::string ProgramFolder() { return plat::ProgramFolderPath(); }

namespace {
uint32_t programFolderChanges = 0;
}  // namespace

uint32_t ProgramFolderChanges() { return programFolderChanges; }

// The verified stamps are kept: they hold device and inode, so another file under the same path is
// still checked afresh.
void SetProgramFolder(std::string_view folder) {
  plat::SetProgramFolder(std::string(folder));
  ++programFolderChanges;
  // Other files: what was known of the last folder's tells nothing.
  ForgetCatalogFaults();
}

bool IsPlainFileName(std::string_view name) { return plat::IsSafeFileName(name); }

// The tests run from cheap to costly, and the check sum, which reads the whole file, comes last.
// At each early return the smart pointers close what was opened.
std::unique_ptr<RecordFile> OpenRecordFile(std::string_view relativeName, FileCheck* check) {
  FileCheck local;
  FileCheck& c = check ? *check : local;
  c = {};
  auto fail = [&](FileFault fault) {
    c.fault = fault;
    return nullptr;
  };
  // Backslashes become '/'; absolute paths and ".." are refused.
  const std::string path = plat::MapPath(relativeName);
  if (path.empty()) return fail(FileFault::kMissing);
  // Only a regular file, opened without waiting on a pipe or a device.
  plat::ReadFailure why = plat::ReadFailure::None;
  std::string reason;
  // Cleared first, so that an older error is not reported as the reason of this open.
  errno = 0;
  std::unique_ptr<std::FILE, FileCloser> stream(plat::OpenFileForReading(path, &why, &reason));
  if (!stream) {
    c.error = errno;
    if (why == plat::ReadFailure::Refused) {
      c.reason = std::move(reason);
      return fail(FileFault::kRefused);
    }
    return fail(why == plat::ReadFailure::Missing    ? FileFault::kMissing
                : why == plat::ReadFailure::NotAFile ? FileFault::kNotAFile
                                                     : FileFault::kUnreadable);
  }
  struct stat st {};
  if (::fstat(::fileno(stream.get()), &st) != 0) {
    c.error = errno;
    return fail(FileFault::kUnreadable);
  }
  c.length = uint64_t(st.st_size);
  uint8_t header[kCatalogHeaderSize];
  if (std::fread(header, 1, sizeof header, stream.get()) != sizeof header) return fail(FileFault::kShortHeader);
  auto file = std::make_unique<RecordFile>();
  file->Version = ReadU32LE(header);
  const uint32_t checksum = ReadU32LE(header + 4);
  file->RecordCount = ReadU32LE(header + 8);
  file->RecordSize = ReadU32LE(header + 12);
  // A record larger than any catalogue layout is a damaged header.
  if (file->RecordSize > (1u << 20) || (file->RecordSize == 0 && file->RecordCount != 0))
    return fail(FileFault::kBadHeader);
  // Computed in 64 bits: with a record size of at most 2^20 the product can't wrap. 100 records of
  // 40 bytes must make a file of 4016 bytes.
  c.expected = uint64_t(kCatalogHeaderSize) + uint64_t(file->RecordCount) * file->RecordSize;
  if (c.length < c.expected) return fail(FileFault::kCutShort);
  if (c.length > c.expected) return fail(FileFault::kTooLong);
  // From here the two numbers are record counts instead of bytes, as the message for kTooMany
  // expects.
  if (file->RecordCount > kMaxCatalogRecords) {
    c.length = file->RecordCount;
    c.expected = kMaxCatalogRecords;
    return fail(FileFault::kTooMany);
  }
  if (checksum == 0) return fail(FileFault::kNoChecksum);
  // Taken from the fstat made before the contents were read: a file rewritten later has another
  // stamp and is verified again at its next open.
  const FileStamp stamp{st.st_dev, st.st_ino, st.st_size, int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                        int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
  auto known = VerifiedFiles().find(path);
  if (known == VerifiedFiles().end() || !(known->second == stamp)) {
    if (!RecordsMatch(stream.get(), header, checksum)) {
      if (known != VerifiedFiles().end()) VerifiedFiles().erase(known);
      return fail(FileFault::kChecksum);
    }
    VerifiedFiles()[path] = stamp;
  }
  // The stream now stands after the header, or at the end if the sum was just computed. Position
  // is still -1, so the first ReadRecord seeks in either case.
  file->Buffer.assign(file->RecordSize, 0);
  file->Stream = std::move(stream);
  return file;
}

void CloseRecordFile(std::unique_ptr<RecordFile>& file) { file.reset(); }

// The index wraps to 16 bits: 65536 reads record 0, and -1 becomes 65535, which is refused because
// a file from OpenRecordFile has at most 65535 records.
const uint8_t* ReadRecord(RecordFile& file, int32_t index) {
  if (!file.Stream || file.RecordSize == 0) return nullptr;
  uint16_t i = uint16_t(index);
  if (i >= RecordFileCount(&file)) return nullptr;
  long offset = kCatalogHeaderSize + long(i) * long(file.RecordSize);
  // Sequential reads keep the stream's buffer: a seek would drop it.
  if (file.Position != offset) {
    // Marked unknown before the seek, so a failed seek makes the next read seek again.
    file.Position = -1;
    if (std::fseek(file.Stream.get(), offset, SEEK_SET) != 0) return nullptr;
  }
  // A short read may have overwritten part of the buffer and left the stream anywhere, hence the
  // unknown position.
  if (std::fread(file.Buffer.data(), 1, file.RecordSize, file.Stream.get()) != file.RecordSize) {
    file.Position = -1;
    return nullptr;
  }
  file.Position = offset + long(file.RecordSize);
  return file.Buffer.data();
}

const uint8_t* QueryRecord(RecordFile* file, int32_t index) {
  return file ? ReadRecord(*file, index) : nullptr;
}

uint16_t RecordFileCount(const RecordFile* file) {
  return file ? uint16_t(file->RecordCount) : 0;
}

void RecordFileInfo(const RecordFile& file, uint16_t* version, uint16_t* count) {
  if (version) *version = uint16_t(file.Version);
  if (count) *count = uint16_t(file.RecordCount);
}

// The name is stored before any test, so that a failed open can still be reported by file name.
// Only the name is tested here; the folder goes to OpenRecordFile as part of the path.
int OpenCatalogFile(CatalogSlot& slot, std::string_view folder, std::string_view name) {
  slot.File.reset();
  slot.Name = name;
  slot.Check = {};
  if (!IsPlainFileName(name)) {
    slot.Check.fault = FileFault::kMissing;
    return 0;
  }
  std::string path(folder);
  path += name;
  // The composed name stays in the shared scratch buffer.
  std::snprintf(txtBuffer, sizeof txtBuffer, "%s", path.c_str());
  slot.File = OpenRecordFile(path, &slot.Check);
  return slot.File ? 1 : 0;
}

// Name stays, but the fault returns to kNone, which TellSlotFault takes as closed and not as
// failed.
void CloseCatalogFile(CatalogSlot& slot) {
  slot.File.reset();
  slot.Check = {};
}

int32_t CatalogRecordCount(const CatalogSlot& slot, int32_t factor) {
  return slot.File ? int32_t(RecordFileCount(slot.File.get())) * factor : 0;
}

// Records longer than size are accepted and only their first size bytes copied. An empty slot
// returns 0 without a box.
int ReadCatalogRecord(CatalogSlot& slot, int32_t index, void* dest, size_t size) {
  if (!slot.File) return 0;
  // A record shorter than the caller's layout belongs to a damaged file.
  const uint8_t* record = size > slot.File->RecordSize ? nullptr : ReadRecord(*slot.File, index);
  if (!record) {
    TellRecordFault(slot, index, uint32_t(size), "Could not retrieve record!");
    return 0;
  }
  std::memcpy(dest, record, size);
  ReleaseRecord(record);
  return 1;
}

int CatalogFileVersion(const CatalogSlot& slot, uint16_t* version) {
  *version = 0;
  if (!slot.File) return 0;
  *version = uint16_t(slot.File->Version);
  return 1;
}

// Copying the bits avoids an unaligned or aliasing float access: bytes 00 00 80 3F become
// 0x3F800000, which is 1.0.
float ReadF32LE(const uint8_t* p) {
  uint32_t bits = ReadU32LE(p);
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

void WriteF32LE(uint8_t* p, float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  WriteU32LE(p, bits);
}

namespace {

struct KnownFault {
  FileCheck check;
  bool told = false;
};

// By file name; a closed slot's message by its text, under a leading '\1'.
std::map<std::string, KnownFault, std::less<>>& KnownFaults() {
  static std::map<std::string, KnownFault, std::less<>> faults;
  return faults;
}

// The entry of the file, started again when the reason changed.
KnownFault& Remember(std::string_view name, const FileCheck& check) {
  auto [it, added] = KnownFaults().try_emplace(std::string(name));
  KnownFault& known = it->second;
  // Only the kind of fault is compared. A file cut short at another length keeps its first numbers
  // and is not told again.
  if (added || known.check.fault != check.fault) {
    known.check = check;
    known.told = false;
  }
  return known;
}

// What the file holds, in the user's words.
std::string_view FileNoun(std::string_view name) {
  // The first match wins, so narrow parts stand before wide ones: a name with "_hip_idx" must meet
  // "_idx" before "_hip", or it would be called a star file.
  auto has = [&](std::string_view part) { return name.find(part) != std::string_view::npos; };
  if (has("default_stars")) return "star file";
  if (has("obj_1k_idx")) return "object index file";
  if (has("tycho_idx")) return "Tycho index file";
  if (has("_idx")) return "star index file";
  if (has("_hr") || has("_hip") || has("_tycho")) return "star file";
  if (has("_desc")) return "description file";
  if (has("_obj_")) return "object file";
  if (has("_moon")) return "Moon feature file";
  if (has("_mars")) return "Mars feature file";
  if (has("_comet")) return "comet file";
  if (has("_satellites")) return "satellite file";
  if (has("_constellation")) return "constellation file";
  if (has("_brightstar")) return "bright-star file";
  if (has("_eyepiece")) return "eyepiece file";
  if (has("_location")) return "city file";
  return "catalogue file";
}

}  // namespace

std::string FileFaultSentence(std::string_view name, const FileCheck& check) {
  std::string text = "The ";
  text += FileNoun(name);
  text += ' ';
  text += name;
  text += " in " + plat::MapPath("data/") + " " + FileFaultText(check) + ".";
  return text;
}

void NoteSlotFault(const CatalogSlot& slot) {
  if (!slot.File && slot.Check.fault != FileFault::kNone) Remember(slot.Name, slot.Check);
}

// The entry is not used after the box opens, since a call of ForgetCatalogFaults from the box's
// loop would destroy it.
void TellFileFault(std::string_view name, const FileCheck& check, std::string_view text1, std::string_view text2) {
  KnownFault& known = Remember(name, check);
  if (known.told) return;
  // Told before the box shows: its loop may repaint the form that asked.
  known.told = true;
  const std::string sentence = FileFaultSentence(name, check);
  if (text1.empty()) {
    ShowFileProblem(sentence, text2);
  } else {
    std::string detail = sentence;
    if (!text2.empty()) detail.append("\n").append(text2);
    ShowFileProblem(text1, detail);
  }
}

int TellSlotFault(const CatalogSlot& slot, std::string_view text1, std::string_view text2) {
  if (slot.File) return 0;
  if (slot.Check.fault == FileFault::kNone) {
    // The empty check has the fault kNone each time, so Remember finds no change and the told mark
    // survives later calls.
    KnownFault& known = Remember(std::string("\1").append(text1), {});
    if (!known.told && !text1.empty()) {
      known.told = true;
      ShowInfo(text1, "");
    }
    return 0;
  }
  TellFileFault(slot.Name, slot.Check, text1, text2);
  return 1;
}

// With 40-byte records and 48 needed the fault is kLayout with 40 and 48; otherwise expected holds
// the index as ReadRecord wrapped it. An empty slot counts as size 0.
void TellRecordFault(const CatalogSlot& slot, int32_t index, uint32_t needed, std::string_view text1) {
  FileCheck check;
  const uint32_t size = slot.File ? slot.File->RecordSize : 0;
  check.fault = size < needed ? FileFault::kLayout : FileFault::kRecordRead;
  check.length = size;
  check.expected = size < needed ? needed : uint64_t(uint16_t(index));
  TellFileFault(slot.Name, check, text1);
}

bool IsFileFaultKnown(std::string_view name) { return KnownFaults().find(name) != KnownFaults().end(); }

// Drops the told marks as well, including those of closed slots, so a fault that persists is shown
// once more.
void ForgetCatalogFaults() { KnownFaults().clear(); }
