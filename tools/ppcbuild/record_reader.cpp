/*
 * Reads a catalogue file through one descriptor, in a fixed order: Open takes the header,
 * CheckLayout compares it with the file's length and sums the contents, and Read then fetches
 * single records. Problems are added to the caller's list. Until CheckLayout has succeeded, Read
 * returns nullptr, because the record buffer has no size yet.
 */
#include "tools/ppcbuild/record_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "catalog/record_file.h"

namespace ppc {

namespace {

constexpr uint32_t kHeaderSize = 16;
constexpr uint32_t kMaxRecords = kMaxCatalogRecords;

uint32_t RecordReaderU32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// All n bytes at offset, or false.
bool ReadAt(int fd, uint8_t* out, size_t n, uint64_t offset) {
  // pread may deliver less than asked, so the loop goes on from where it stopped. An interrupted
  // call is repeated; the end of the file before n bytes is a failure.
  while (n > 0) {
    const ssize_t got = pread(fd, out, n, off_t(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    out += got;
    n -= size_t(got);
    offset += uint64_t(got);
  }
  return true;
}

}  // namespace

RecordReader::~RecordReader() {
  if (fd_ >= 0) close(fd_);
}

bool RecordReader::Open(const std::string& path, std::vector<std::string>& problems) {
  // O_NONBLOCK keeps the open from waiting for a writer when the path is a pipe; the fstat below
  // then refuses it. Asking the open descriptor, not the path, means the file examined is the one
  // read.
  fd_ = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) {
    problems.push_back("cannot read " + path + ": " + std::strerror(errno));
    return false;
  }
  struct stat st {};
  if (fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    problems.push_back(path + " is not a regular file");
    return false;
  }
  length_ = uint64_t(st.st_size);
  uint8_t* header = header_;
  if (length_ < kHeaderSize || !ReadAt(fd_, header, kHeaderSize, 0)) {
    problems.push_back("shorter than its 16-byte header");
    return false;
  }
  version_ = RecordReaderU32(header);
  checksum_ = RecordReaderU32(header + 4);
  count_ = RecordReaderU32(header + 8);
  size_ = RecordReaderU32(header + 12);
  return true;
}

bool RecordReader::CheckLayout(uint32_t expectedSize, std::vector<std::string>& problems) {
  if (count_ > kMaxRecords) {
    problems.push_back("more than 65535 records");
    return false;
  }
  if (size_ != expectedSize) {
    problems.push_back("record size " + std::to_string(size_) + ", expected " +
                       std::to_string(expectedSize));
    return false;
  }
  // At most 65535 x 2^32: no overflow in 64 bits.
  if (length_ != kHeaderSize + uint64_t(count_) * size_) {
    problems.push_back("length " + std::to_string(length_) + " is not 16 + " +
                       std::to_string(count_) + " x " + std::to_string(size_));
    return false;
  }
  // The program refuses a header and records that don't match the header's
  // check sum, and a file without one.
  std::vector<uint8_t> chunk(1 << 16);
  CatalogCheck check(header_);
  // Sums in pieces of at most 64 KiB, so memory use doesn't grow with the file.
  for (uint64_t at = kHeaderSize; at < length_;) {
    const size_t n = size_t(std::min<uint64_t>(chunk.size(), length_ - at));
    if (!ReadAt(fd_, chunk.data(), n, at)) {
      problems.push_back("the records can't be read");
      return false;
    }
    check.Add(chunk.data(), n);
    at += n;
  }
  // The records are checked all the same: a damaged record says where.
  if (checksum_ == 0)
    problems.push_back("no check sum");
  else if (check.value() != checksum_)
    problems.push_back("check sum " + std::to_string(checksum_) + ", the header and records give " +
                       std::to_string(check.value()));
  // Reached with a wrong check sum too: a caller must look at the problems as well as at the
  // result. The buffer is sized once here and reused by each Read.
  record_.assign(size_, 0);
  laidOut_ = true;
  return true;
}

// Record 3 of a file with 20-byte records starts at 16 + 3 x 20 = 76. The next call overwrites the
// bytes returned.
const uint8_t* RecordReader::Read(uint32_t index) {
  if (!laidOut_ || index >= count_ ||
      !ReadAt(fd_, record_.data(), size_, kHeaderSize + uint64_t(index) * size_))
    return nullptr;
  return record_.data();
}

}  // namespace ppc
