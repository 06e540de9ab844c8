// Reading a catalogue file to check it: the header first, the length against
// the header, then one record at a time, so that a damaged header or a huge
// file costs no more memory than one record.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ppc {

class RecordReader {
 public:
  RecordReader() = default;
  ~RecordReader();
  RecordReader(const RecordReader&) = delete;
  RecordReader& operator=(const RecordReader&) = delete;

  // Opens a regular file (a pipe or a device is refused, never waited on)
  // and reads its header. False with a problem.
  [[nodiscard]] bool Open(const std::string& path, std::vector<std::string>& problems);
  // Checks the record count (at most 65535), the record size against the
  // one expected and the file's length against both: false with a problem.
  // A check sum of 0 or one that doesn't match the header and records is a
  // problem too, but the records can still be read and checked.
  [[nodiscard]] bool CheckLayout(uint32_t expectedSize, std::vector<std::string>& problems);
  // Record index, size() bytes valid until the next read; nullptr when it
  // can't be read whole. Only after CheckLayout.
  const uint8_t* Read(uint32_t index);

  uint32_t version() const { return version_; }
  uint32_t count() const { return count_; }
  uint32_t size() const { return size_; }

 private:
  int fd_ = -1;
  uint64_t length_ = 0;
  uint8_t header_[16] = {};
  uint32_t version_ = 0, checksum_ = 0, count_ = 0, size_ = 0;
  bool laidOut_ = false;
  std::vector<uint8_t> record_;
};

// Calls visit(index, record) for records 0 to count - 1 (all by default) in
// turn; false, with a problem, at the first that can't be read.
template <typename Visit>
bool ForEachRecord(RecordReader& file, std::vector<std::string>& problems, Visit visit,
                   uint32_t count = UINT32_MAX) {
  if (count > file.count()) count = file.count();
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* record = file.Read(i);
    if (!record) {
      problems.push_back("record " + std::to_string(i) + " can't be read");
      return false;
    }
    visit(i, record);
  }
  return true;
}

}  // namespace ppc
