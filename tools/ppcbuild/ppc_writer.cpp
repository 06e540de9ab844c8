#include "tools/ppcbuild/ppc_writer.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "catalog/record_file.h"

namespace ppc {

void RecordWriter::F32(float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  U32(bits);
}

void RecordWriter::Text(const std::string& s, size_t n) {
  if (n == 0) return;
  size_t len = s.size() < n - 1 ? s.size() : n - 1;
  bytes_.insert(bytes_.end(), s.begin(), s.begin() + long(len));
  Zeros(n - len);
}

namespace {

// blank: count zero-filled records left as a hole of the file instead of
// records, with no check sum.
[[nodiscard]] bool WriteAll(const std::string& path, uint32_t recordSize, uint32_t count,
                            const std::vector<uint8_t>& records, std::string& error,
                            uint32_t version, bool blank = false) {
  RecordWriter header;
  header.U32(version);
  // The program refuses a file whose records don't match it.
  header.U32(blank ? 0 : CatalogChecksum(records.data(), records.size()));
  header.U32(count);
  header.U32(recordSize);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    error = "cannot write " + path;
    return false;
  }
  bool ok = std::fwrite(header.bytes().data(), 1, 16, f) == 16;
  if (ok && !records.empty())
    ok = std::fwrite(records.data(), 1, records.size(), f) == records.size();
  if (ok && blank) ok = ::ftruncate(::fileno(f), off_t(16 + uint64_t(count) * recordSize)) == 0;
  ok = (std::fclose(f) == 0) && ok;
  if (!ok) error = "short write to " + path;
  return ok;
}

}  // namespace

bool WriteCatalogFile(const std::string& path, uint32_t recordSize,
                      const std::vector<uint8_t>& records, std::string& error, uint32_t version) {
  if (recordSize == 0 || records.size() % recordSize != 0) {
    error = "records of " + path + " are not whole";
    return false;
  }
  return WriteAll(path, recordSize, uint32_t(records.size() / recordSize), records, error,
                  version);
}

bool WriteBlankCatalogFile(const std::string& path, uint32_t recordSize, uint32_t count,
                           std::string& error, uint32_t version) {
  return WriteAll(path, recordSize, count, {}, error, version, true);
}

}  // namespace ppc
