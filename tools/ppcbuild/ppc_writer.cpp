/*
 * Builds record bytes in memory and writes them behind a 16-byte header: version, check sum,
 * record count, record size. Both public writers end in WriteAll, which limits the count, works
 * out the check sum over header and records, and only then opens the file. A blank file takes the
 * same path, with zeros summed instead of stored records.
 */
#include "tools/ppcbuild/ppc_writer.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "catalog/record_file.h"

namespace ppc {

void RecordWriter::F32(float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  U32(bits);
}

// Leaving out n = 0 keeps n - 1 from wrapping. At least one zero follows the text: "Orion" in a
// field of 4 becomes "Ori" and a zero.
void RecordWriter::Text(const std::string& s, size_t n) {
  if (n == 0) return;
  size_t len = s.size() < n - 1 ? s.size() : n - 1;
  bytes_.insert(bytes_.end(), s.begin(), s.begin() + long(len));
  Zeros(n - len);
}

namespace {

// blank: count zero-filled records left as a hole of the file instead of
// records.
[[nodiscard]] bool WriteAll(const std::string& path, uint32_t recordSize, uint32_t count,
                            const std::vector<uint8_t>& records, std::string& error,
                            uint32_t version, bool blank = false) {
  // The program reads no more.
  if (count > kMaxCatalogRecords) {
    error = path + " would hold " + std::to_string(count) + " records, more than " +
            std::to_string(kMaxCatalogRecords);
    return false;
  }
  RecordWriter header;
  header.U32(version);
  // Holds the place of the check sum, which is filled in at byte 4 once the records have been
  // summed.
  header.U32(0);
  header.U32(count);
  header.U32(recordSize);
  // The program refuses a file whose header and records don't match it.
  std::vector<uint8_t> head = header.bytes();
  CatalogCheck check(head.data());
  if (blank) {
    const std::vector<uint8_t> zeros(1 << 16, 0);
    for (uint64_t left = uint64_t(count) * recordSize; left > 0;) {
      const size_t n = size_t(std::min<uint64_t>(left, zeros.size()));
      check.Add(zeros.data(), n);
      left -= n;
    }
  } else {
    check.Add(records.data(), records.size());
  }
  WriteU32LE(head.data() + 4, check.value());
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    error = "cannot write " + path;
    return false;
  }
  bool ok = std::fwrite(head.data(), 1, 16, f) == 16;
  if (ok && !records.empty())
    ok = std::fwrite(records.data(), 1, records.size(), f) == records.size();
  // The header may still sit in the stream's buffer; fclose then writes it at the start, which
  // leaves the extended length alone.
  if (ok && blank) ok = ::ftruncate(::fileno(f), off_t(16 + uint64_t(count) * recordSize)) == 0;
  // Closing comes first in the expression so that the file is closed after a failed write too, and
  // a failed flush counts.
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
