#include "catalog/record_file.h"

#include <cstring>

#include "platform/core/files.h"
#include "platform/core/info.h"
#include "shell/text_buffer.h"

std::string ProgramFolder() { return plat::ProgramFolderPath(); }

void SetProgramFolder(std::string_view folder) { plat::SetProgramFolder(std::string(folder)); }

bool IsPlainFileName(std::string_view name) { return plat::IsSafeFileName(name); }

std::unique_ptr<RecordFile> OpenRecordFile(std::string_view relativeName) {
  // Backslashes become '/'; absolute paths and ".." are refused.
  const std::string path = plat::MapPath(relativeName);
  if (path.empty()) return nullptr;
  // Only a regular file, opened without waiting on a pipe or a device.
  std::unique_ptr<std::FILE, FileCloser> stream(plat::OpenFileForReading(path));
  if (!stream) return nullptr;
  uint8_t header[kCatalogHeaderSize];
  if (std::fread(header, 1, sizeof header, stream.get()) != sizeof header) return nullptr;
  auto file = std::make_unique<RecordFile>();
  file->Version = ReadU32LE(header);
  file->RecordCount = ReadU32LE(header + 8);
  file->RecordSize = ReadU32LE(header + 12);
  // A record larger than any catalogue layout is a damaged header.
  if (file->RecordSize > (1u << 20)) return nullptr;
  file->Buffer.assign(file->RecordSize, 0);
  file->Stream = std::move(stream);
  return file;
}

void CloseRecordFile(std::unique_ptr<RecordFile>& file) { file.reset(); }

const uint8_t* ReadRecord(RecordFile& file, int32_t index) {
  if (!file.Stream || file.RecordSize == 0) return nullptr;
  uint16_t i = uint16_t(index);
  if (i >= RecordFileCount(&file)) return nullptr;
  long offset = kCatalogHeaderSize + long(i) * long(file.RecordSize);
  // Sequential reads keep the stream's buffer: a seek would drop it.
  if (file.Position != offset) {
    file.Position = -1;
    if (std::fseek(file.Stream.get(), offset, SEEK_SET) != 0) return nullptr;
  }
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

int OpenCatalogFile(CatalogSlot& slot, std::string_view folder, std::string_view name) {
  slot.File.reset();
  if (!IsPlainFileName(name)) return 0;
  std::string path(folder);
  path += name;
  // The composed name stays in the shared scratch buffer.
  std::snprintf(txtBuffer, sizeof txtBuffer, "%s", path.c_str());
  slot.File = OpenRecordFile(path);
  return slot.File ? 1 : 0;
}

void CloseCatalogFile(CatalogSlot& slot) { slot.File.reset(); }

int32_t CatalogRecordCount(const CatalogSlot& slot, int32_t factor) {
  return slot.File ? int32_t(RecordFileCount(slot.File.get())) * factor : 0;
}

int ReadCatalogRecord(CatalogSlot& slot, int32_t index, void* dest, size_t size) {
  if (!slot.File) return 0;
  // A record shorter than the caller's layout belongs to a damaged file.
  const uint8_t* record = ReadRecord(*slot.File, index);
  if (!record || size > slot.File->RecordSize) {
    ShowInfo("Could not retrieve record!", "");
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
