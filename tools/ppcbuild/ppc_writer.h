// Writing catalogue files: a 16-byte little-endian header and fixed records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ppc {

// Bytes of records under construction, little-endian whatever the host.
class RecordWriter {
 public:
  void U8(uint8_t v) { bytes_.push_back(v); }
  void I8(int8_t v) { bytes_.push_back(uint8_t(v)); }
  void U16(uint16_t v) {
    U8(uint8_t(v));
    U8(uint8_t(v >> 8));
  }
  void I16(int16_t v) { U16(uint16_t(v)); }
  void U32(uint32_t v) {
    U16(uint16_t(v));
    U16(uint16_t(v >> 16));
  }
  void I32(int32_t v) { U32(uint32_t(v)); }
  void F32(float v);
  void Zeros(size_t n) { bytes_.insert(bytes_.end(), n, 0); }
  // A zero-terminated text in a field of n bytes (cut to n - 1).
  void Text(const std::string& s, size_t n);
  const std::vector<uint8_t>& bytes() const { return bytes_; }
  size_t size() const { return bytes_.size(); }

 private:
  std::vector<uint8_t> bytes_;
};

inline constexpr uint32_t kFileVersion = 24;

// Writes header (with the check sum of the header and records, never 0) and
// records to path (records.size() must be a multiple of recordSize, of at
// most kMaxCatalogRecords records). Returns false with a message in error on
// failure.
[[nodiscard]] bool WriteCatalogFile(const std::string& path, uint32_t recordSize,
                                    const std::vector<uint8_t>& records, std::string& error,
                                    uint32_t version = kFileVersion);
// A header and count zero-filled records: cheap to write for any count (the
// records are a hole of the file).
[[nodiscard]] bool WriteBlankCatalogFile(const std::string& path, uint32_t recordSize, uint32_t count,
                                         std::string& error, uint32_t version = kFileVersion);

}  // namespace ppc
