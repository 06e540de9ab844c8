#include "platform/core/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/core/options.h"

namespace plat {

namespace fs = std::filesystem;

namespace {

std::string WithSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder.push_back('/');
  return folder;
}

std::string& ProgramSlot() {
  static std::string folder = ProgramFolder();
  return folder;
}

constexpr std::array<std::string_view, 4> kUserFolders = {"userlists", "userlogs", "usercatalogs", "shots"};
constexpr std::array<std::string_view, 1> kUserFiles = {"last_list.lst"};

bool EqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::string Why(const char* what, int err) { return std::string(what) + ": " + std::strerror(err); }

bool WriteAll(int fd, std::string_view data, int& err) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      return false;
    }
    if (n == 0) {
      err = ENOSPC;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

void SetProgramFolder(std::string folder) { ProgramSlot() = folder.empty() ? ProgramFolder() : WithSlash(folder); }
const std::string& ProgramFolderPath() { return ProgramSlot(); }
std::string UserFolderPath() { return WithSlash(UserFolder().empty() ? ResolveHome(Options{}) : UserFolder()); }

std::string ToSlashes(std::string_view path) {
  std::string out(path);
  std::replace(out.begin(), out.end(), '\\', '/');
  return out;
}

std::string MapPath(std::string_view relative) {
  const std::string rel = ToSlashes(relative);
  if (rel.empty() || rel.front() == '/') return {};
  size_t start = 0;
  while (start <= rel.size()) {
    size_t end = rel.find('/', start);
    if (end == std::string::npos) end = rel.size();
    if (rel.compare(start, end - start, "..") == 0) return {};
    start = end + 1;
  }
  const std::string_view first = std::string_view(rel).substr(0, rel.find('/'));
  const bool isFolder = rel.find('/') != std::string::npos;
  bool user = false;
  for (std::string_view f : kUserFolders) user = user || (isFolder && EqualNoCase(first, f));
  for (std::string_view f : kUserFiles) user = user || (!isFolder && EqualNoCase(first, f));
  return (user ? UserFolderPath() : ProgramFolderPath()) + rel;
}

bool IsSafeFileName(std::string_view name) {
  if (name.empty() || name.find("..") != std::string_view::npos) return false;
  for (char c : name)
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  return true;
}

std::string JoinName(std::string_view folder, std::string_view name) {
  if (!IsSafeFileName(name)) return {};
  std::string out = WithSlash(std::string(folder));
  out += name;
  return out;
}

bool MatchWildcard(std::string_view p, std::string_view s) {
  // Iterative match with one backtrack point for the last '*'.
  size_t pi = 0, si = 0, star = std::string_view::npos, mark = 0;
  auto same = [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  };
  while (si < s.size()) {
    if (pi < p.size() && (p[pi] == '?' || (p[pi] != '*' && same(p[pi], s[si])))) {
      ++pi;
      ++si;
    } else if (pi < p.size() && p[pi] == '*') {
      star = pi++;
      mark = si;
    } else if (star != std::string_view::npos) {
      pi = star + 1;
      si = ++mark;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  return pi == p.size();
}

std::vector<std::string> ListFolder(const std::string& folder, std::string_view pattern, bool folders) {
  std::vector<std::string> names;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return names;
  for (const fs::directory_entry& e : it) {
    const std::string name = e.path().filename().string();
    std::error_code tec;
    const bool isDir = e.is_directory(tec);
    if (isDir != folders || (!isDir && !e.is_regular_file(tec))) continue;
    if (MatchWildcard(pattern, name)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool CreateFolder(const std::string& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  return fs::is_directory(path, ec);
}

bool DeleteFile(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(fs::symlink_status(path, ec)) && fs::remove(path, ec);
}

bool DeleteFolder(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(fs::symlink_status(path, ec)) && fs::is_empty(path, ec) && fs::remove(path, ec);
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

std::optional<std::string> ReadWholeFile(const std::string& path, size_t limit) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string data;
  std::array<char, 65536> buf;
  while (in) {
    in.read(buf.data(), buf.size());
    data.append(buf.data(), static_cast<size_t>(in.gcount()));
    if (data.size() > limit) return std::nullopt;
  }
  if (in.bad()) return std::nullopt;
  return data;
}

bool WriteWholeFile(const std::string& path, std::string_view data, std::string* error) {
  auto fail = [&](std::string why) {
    if (error) *error = path + ": " + why;
    return false;
  };
  const fs::path target(path);
  const std::string name = target.filename().string();
  if (name.empty()) return fail("no file name");
  const std::string dir = target.has_parent_path() ? target.parent_path().string() : std::string(".");
  std::string temp = dir + "/." + name + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return fail(Why("cannot create a temporary file", errno));
  // The new file keeps the old one's permissions, else the usual 0644 less the umask.
  struct stat old {};
  if (::stat(path.c_str(), &old) == 0) {
    ::fchmod(fd, old.st_mode & 07777);
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0644 & ~mask);
  }
  int err = 0;
  bool ok = WriteAll(fd, data, err);
  if (ok && ::fsync(fd) != 0) {
    err = errno;
    ok = false;
  }
  if (::close(fd) != 0 && ok) {
    err = errno;
    ok = false;
  }
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    err = errno;
    ok = false;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return fail(Why("cannot write", err));
  }
  // The rename itself reaches the disk with the folder.
  if (int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY); dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

}  // namespace plat
