/*
 * Keeps the user's folder path and replaces files whole through a temporary neighbour.
 */
#include "shell/user_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {
std::string userFolder;
}

void SetUserFolder(std::string folder) {
  // An empty folder stays empty instead of turning into the root "/".
  if (!folder.empty() && folder.back() != '/') folder += '/';
  userFolder = std::move(folder);
}

const std::string& UserFolder() { return userFolder; }

bool WriteFileWhole(const std::string& path, const std::vector<uint8_t>& data) {
  const std::string temp = path + ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  size_t done = 0;
  bool ok = true;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    // An interrupted write is retried; a short one continues from done.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    done += static_cast<size_t>(n);
  }
  if (ok && ::fsync(fd) != 0) ok = false;
  // Close can report a late write error, so it must succeed before the rename.
  if (::close(fd) != 0) ok = false;
  if (ok && std::rename(temp.c_str(), path.c_str()) != 0) ok = false;
  if (!ok) std::remove(temp.c_str());
  return ok;
}
