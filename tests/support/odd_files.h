// Odd things in place of the program's files, for tests of the readers: a
// named pipe without a writer stalls any open that waits, for ever.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

// Ends the test program (SIGALRM) when the scope is still running after the
// given seconds, so that a read that waits for ever fails the test instead
// of hanging it.
class Deadline {
 public:
  explicit Deadline(unsigned seconds) { ::alarm(seconds); }
  ~Deadline() { ::alarm(0); }
  Deadline(const Deadline&) = delete;
  Deadline& operator=(const Deadline&) = delete;
};

// A named pipe with the given permissions; false when it cannot be made.
inline bool MakeFifo(const std::string& path, mode_t mode = 0644) {
  return ::mkfifo(path.c_str(), mode) == 0 && ::chmod(path.c_str(), mode) == 0;
}

// A file of that many bytes that holds none (one hole): a reader that takes
// it whole would need all of them in memory.
inline bool MakeSparseFile(const std::string& path, off_t size) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool made = ::ftruncate(fd, size) == 0;
  return ::close(fd) == 0 && made;
}
