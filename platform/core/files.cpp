#include "platform/core/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/fsuid.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/path_text.h"
#include "platform/core/write_steps.h"

namespace plat {

namespace fs = std::filesystem;

namespace {

// What is done to the entry at path itself, which is not followed when it
// is a link (removed, renamed, never replaced), is done in the folder the
// walk of its way reached (see OpenFolderWay), through none of another
// user's links (refused() says so), as who acts there, at path().
class AtEntry {
 public:
  explicit AtEntry(const std::string& path) : name_(fs::path(path).filename().string()) {
    const std::string folder =
        name_.empty() ? path : fs::path(path).has_parent_path() ? fs::path(path).parent_path().string() : ".";
    if (name_.empty()) {
      // The folder itself: as the owner of its way.
      as_.emplace(folder);
      at_ = as_->path();
      ok_ = static_cast<bool>(*as_);
      return;
    }
    OpenedFolder opened = OpenFolderWay(folder, false);
    fd_ = opened.fd;
    refused_ = std::move(opened.refused);
    if (fd_ < 0) {
      errno = opened.err ? opened.err : ELOOP;
      return;
    }
    as_.emplace(opened.owner);
    ok_ = static_cast<bool>(*as_);
    at_ = PathThroughDescriptor(fd_) + "/" + name_;
  }
  ~AtEntry() {
    const int err = errno;
    as_.reset();
    if (fd_ >= 0) ::close(fd_);
    errno = err;
  }
  AtEntry(const AtEntry&) = delete;
  AtEntry& operator=(const AtEntry&) = delete;
  explicit operator bool() const { return ok_; }
  const std::string& path() const { return at_; }
  // Why not, when the way goes through a link the run does not follow or a
  // folder root's run does not use.
  const std::string& refused() const { return refused_; }

 private:
  std::string name_;
  int fd_ = -1;
  std::optional<AsOwnerOf> as_;
  bool ok_ = false;
  std::string at_, refused_;
};

constexpr std::array<std::string_view, 4> kUserFolders = {"userlists", "userlogs", "usercatalogs", "shots"};
constexpr std::array<std::string_view, 1> kUserFiles = {"last_list.lst"};
// The settings file the exit writes in the folder itself.
constexpr std::string_view kSettingsFile = "orvinelle_settings.dat";

bool EqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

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

namespace {

// A size for a message: "700 bytes", "16 MB", "2.1 GB" (powers of 1024).
std::string SizeText(uint64_t bytes) {
  static constexpr const char* kUnits[] = {"KB", "MB", "GB", "TB"};
  if (bytes < 1024) return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
  double size = double(bytes) / 1024;
  size_t unit = 0;
  while (size >= 1024 && unit + 1 < std::size(kUnits)) size /= 1024, ++unit;
  char text[32];
  // Whole sizes without a decimal, others with one (cut, never rounded up
  // to the limit they exceed).
  if (size == std::floor(size))
    std::snprintf(text, sizeof text, "%.0f %s", size, kUnits[unit]);
  else
    std::snprintf(text, sizeof text, "%.1f %s", std::floor(size * 10) / 10, kUnits[unit]);
  return text;
}

}  // namespace

std::string NotAFileReason(mode_t mode) {
  const char* kind = S_ISDIR(mode)    ? "a folder"
                     : S_ISFIFO(mode) ? "a named pipe"
                     : S_ISCHR(mode)  ? "a character device"
                     : S_ISBLK(mode)  ? "a block device"
                     : S_ISSOCK(mode) ? "a socket"
                                      : "a special file";
  return std::string(kind) + ", not a regular file";
}

namespace {

// A descriptor on path, which must be a regular file, opened from the walk
// of its way that looked at it (see OpenFileWay): its type is looked at
// before opening (opening a device can act on it), and the open never waits
// (a named pipe without a writer would).
int OpenRegular(const std::string& path, ReadFailure& failure, std::string& reason, std::string* dangling = nullptr) {
  auto refuse = [&](ReadFailure why, std::string text) {
    failure = why;
    reason = std::move(text);
    return -1;
  };
  // Root reads behind another user's link as that user (see AsOwnerOf); an
  // ordinary user's run, which cannot, reads nothing there.
  const OpenedFile file = OpenFileWay(path, true);
  if (!file.refused.empty()) return refuse(ReadFailure::Refused, file.refused);
  if (dangling) *dangling = file.dangling;
  if (file.err != 0)
    return refuse(file.err == ENOENT || file.err == ENOTDIR ? ReadFailure::Missing : ReadFailure::Error,
                  Why("cannot open", file.err));
  if (file.fd < 0) return refuse(ReadFailure::NotAFile, NotAFileReason(file.st.st_mode));
  // Reads of a regular file never wait; a stream on it expects blocking reads.
  ::fcntl(file.fd, F_SETFL, ::fcntl(file.fd, F_GETFL) & ~O_NONBLOCK);
  failure = ReadFailure::None;
  reason.clear();
  return file.fd;
}

// Temporary files of the writes below are ".NAME.orvinelle-XXXXXX" beside
// NAME, the start's trial files ".orvinelle-probe.XXXXXX": names no user
// picks for a file of theirs. The writer holds a lock on its own until it is
// renamed or removed.
constexpr std::string_view kTemporaryMark = ".orvinelle-";
constexpr std::string_view kProbePrefix = ".orvinelle-probe.";

}  // namespace

std::string TemporaryPrefix(const std::string& name) { return "." + name + std::string(kTemporaryMark); }

bool IsLockedFileOf(std::string_view entry, std::string_view prefix) {
  return entry.size() == prefix.size() + kRandomTail && entry.substr(0, prefix.size()) == prefix &&
         std::all_of(entry.end() - kRandomTail, entry.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

namespace {

// A trial's file: ".orvinelle-probe." and six letters or digits, with as
// many '-' between as make it as long as the names a save gives (see TrialWrite).
bool IsProbeName(std::string_view entry) {
  if (!entry.starts_with(kProbePrefix) || entry.size() < kProbePrefix.size() + kRandomTail) return false;
  const std::string_view pad = entry.substr(kProbePrefix.size(), entry.size() - kProbePrefix.size() - kRandomTail);
  return pad.find_first_not_of('-') == std::string_view::npos &&
         IsLockedFileOf(entry, entry.substr(0, entry.size() - kRandomTail));
}

// Removes the files in dir that isStale picks (prefix + XXXXXX) and nobody
// holds: left by a write or a trial that was killed, since a dead process
// holds no lock. Only those of the identity that acts now: root never takes
// another user's file that looks like one of ours from a folder they share.
template <typename Match>
void RemoveStaleFilesIf(const std::string& dir, Match isStale) {
  // The raw entries of the folder: a write in a folder of many thousand
  // files (a notes export) reads it once a file, so nothing is allocated
  // for an entry that is not a candidate.
  const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return;
  DIR* listing = ::fdopendir(dfd);
  if (listing == nullptr) {
    ::close(dfd);
    return;
  }
  const uid_t acting = static_cast<uid_t>(::setfsuid(static_cast<uid_t>(-1)));  // -1 changes nothing
  while (const struct dirent* e = ::readdir(listing)) {
    const std::string_view entry(e->d_name);
    if (!isStale(entry)) continue;
    // Looked at before it is opened: another user's file (or anything that
    // is no regular file) is never opened, which their watchers would see.
    struct stat seen {}, st {};
    if (e->d_type != DT_REG && e->d_type != DT_UNKNOWN) continue;
    if (::fstatat(dfd, e->d_name, &seen, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(seen.st_mode) ||
        seen.st_uid != acting)
      continue;
    // Open for writing: NFS locks only such a descriptor. A killed write of
    // a read-only file left a read-only temporary, which a local folder
    // locks through a reading one (on NFS its lock fails and it stays).
    constexpr int kHow = O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
    int fd = ::openat(dfd, e->d_name, O_RDWR | kHow);
    if (fd < 0 && errno == EACCES) fd = ::openat(dfd, e->d_name, O_RDONLY | kHow);
    if (fd < 0) continue;
    // Still the file looked at: another may have been put at the name.
    if (::fstat(fd, &st) == 0 && st.st_dev == seen.st_dev && st.st_ino == seen.st_ino && S_ISREG(st.st_mode) &&
        st.st_uid == acting && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
      ::unlinkat(dfd, e->d_name, 0);
    ::close(fd);
  }
  ::closedir(listing);  // closes dfd too
}

}  // namespace

void RemoveStaleFiles(const std::string& dir, std::string_view prefix) {
  RemoveStaleFilesIf(dir, [prefix](std::string_view entry) { return IsLockedFileOf(entry, prefix); });
}

namespace {

// A new file prefix + XXXXXX in dir, locked; -1 with errno when none can be made.
int CreateLockedFile(const std::string& dir, std::string_view prefix, std::string& temp) {
  for (int attempt = 0; attempt < 5; ++attempt) {
    temp = WithSlash(dir) + std::string(prefix) + std::string(kRandomTail, 'X');
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    // Another writer's clean-up may have taken it between its creation and
    // the lock: then it is gone from the folder, and another is made.
    struct stat mine {}, named {};
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &mine) == 0 && ::lstat(temp.c_str(), &named) == 0 &&
        mine.st_ino == named.st_ino && mine.st_dev == named.st_dev)
      return fd;
    ::close(fd);
  }
  errno = EAGAIN;
  return -1;
}

}  // namespace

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
  // The folder the walk of its way reached, listed as who acts there.
  const OpenedFile look = OpenFileWay(folder, false);
  if (look.fd < 0) return names;
  const AsOwnerOf as(look.owner);
  const std::string through = PathThroughDescriptor(look.fd);
  const int dfd = as && S_ISDIR(look.st.st_mode) ? ::open(through.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
  ::close(look.fd);
  if (dfd < 0) return names;
  DIR* listing = ::fdopendir(dfd);
  if (listing == nullptr) {
    ::close(dfd);
    return names;
  }
  while (const struct dirent* e = ::readdir(listing)) {
    const std::string_view name(e->d_name);
    if (name == "." || name == ".." || !MatchWildcard(pattern, name)) continue;
    // The kind of what a link leads to, as the files it lists are opened.
    struct stat st {};
    if (e->d_type == DT_DIR || e->d_type == DT_REG) st.st_mode = e->d_type == DT_DIR ? S_IFDIR : S_IFREG;
    else if (::fstatat(dfd, e->d_name, &st, 0) != 0) continue;
    const bool isDir = S_ISDIR(st.st_mode);
    if (isDir != folders || (!isDir && !S_ISREG(st.st_mode))) continue;
    names.emplace_back(name);
  }
  ::closedir(listing);  // closes dfd too
  std::sort(names.begin(), names.end());
  return names;
}

bool CreateFolder(const std::string& path, unsigned mode) {
  const OpenedFolder made = OpenFolderWay(path, true, mode);
  if (made.fd < 0) return false;
  ::close(made.fd);
  return true;
}

namespace {

std::string BesideName(const std::string& path, std::string_view tail = {});
// How many names beside a file one save tries: the first, then unique ones.
constexpr int kBesideTries = 8;

// The longest name a save of the file name gives in its folder: the
// temporary of its save beside another copy's (".NAME.session.EXT.orvinelle-
// XXXXXX", longer than the name it takes, "NAME.session-XXXXXX.EXT").
size_t LongestSaveName(const std::string& name) {
  return std::max(TemporaryPrefix(BesideName(name)).size() + kRandomTail, BesideName(name, "XXXXXX").size());
}

// A new file in folder with a byte written and synced, then removed: what a
// save needs of the folder. Its name is nameSize bytes long when that is
// longer than its own, as long as what the saves there make: a folder whose
// path leaves no room for those is found here. Empty, or why not.
std::string TrialWrite(const std::string& folder, size_t nameSize = 0) {
  // A start killed during its trial left its file.
  RemoveStaleFilesIf(folder, IsProbeName);
  const size_t shortest = kProbePrefix.size() + kRandomTail;
  const std::string prefix = std::string(kProbePrefix) + std::string(nameSize > shortest ? nameSize - shortest : 0, '-');
  std::string probe;
  const int fd = CreateLockedFile(folder, prefix, probe);
  if (fd < 0) return Why("cannot make a file in it", errno);
  int err = 0;
  bool written = WriteAll(fd, "\n", err);
  if (written && ::fsync(fd) != 0) {
    err = errno;
    written = false;
  }
  if (::close(fd) != 0 && written) {
    err = errno;
    written = false;
  }
  ::unlink(probe.c_str());
  return written ? std::string() : Why("cannot write in it", err);
}

// Why nothing is done at path: a link on its way the run does not follow
// (root's run writes behind no link of another user, and reads behind one as
// that user), or one whose target is missing; empty, with what is there
// (look.fd -1 when nothing is), when it may be used.
std::string RefusedWay(const std::string& path, bool write, OpenedFile& look) {
  if (::geteuid() == 0 && write)
    if (std::string link = ForeignLinkOn(path); !link.empty()) return link;
  look = OpenFileWay(path, false);
  if (!look.refused.empty()) return look.refused;
  return look.dangling;
}

// A place of the folder at path: empty when it is missing (made when first
// used) or a folder that takes a written byte (write) or can be read;
// otherwise why not, naming it. What is tried is the folder the walk of its
// way reached, as its owner.
std::string TryPlace(const std::string& path, bool write, size_t nameSize) {
  // A written place is made when first used: root acting as itself makes
  // none where others may write.
  if (std::string why = OthersMayChangeWayTo(path, write); !why.empty()) return why;
  OpenedFile look;
  if (std::string why = RefusedWay(path, write, look); !why.empty()) return why;
  if (look.fd < 0) return look.err == ENOENT ? std::string() : path + ": " + Why("cannot reach it", look.err);
  const struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{look.fd};
  if (!S_ISDIR(look.st.st_mode)) return path + " is not a folder";
  // Tried as its owner: a place of another user's in a folder of root's too.
  const AsOwnerOf as(look.owner);
  if (!as) return path + ": " + Why("cannot act as its owner", errno);
  const std::string at = PathThroughDescriptor(look.fd);
  if (!write) return ::access(at.c_str(), R_OK | X_OK) == 0 ? std::string() : path + ": " + Why("cannot read it", errno);
  const std::string why = TrialWrite(at, nameSize);
  return why.empty() ? why : path + ": " + why;
}

}  // namespace

FolderCheck CheckFolderHoldsFiles(const std::string& folder, const std::string& folderFile) {
  FolderCheck out;
  // The folder cannot be had at all: no place of it can.
  auto refuse = [&](std::string reason) {
    out.reason = std::move(reason);
    out.places.fill(out.reason);
    return out;
  };
  // The folder opened (made when missing) by walking its way, which decides
  // who acts there. The trials then go by its path, as the saves of a run
  // that does not hold it would; in another user's folder, from the folder
  // opened, as that user.
  // Nothing is tried behind another user's link, and a folder is never made
  // where a dangling link points: its target may be on a drive that is not
  // mounted, or mistyped.
  struct stat st {};
  OpenedFile look;
  if (std::string why = RefusedWay(folder, true, look); !why.empty()) return refuse(why);
  const bool there = look.fd >= 0;
  if (there) ::close(look.fd);
  if (there && !S_ISDIR(look.st.st_mode)) return refuse("not a folder");
  const OpenedFolder opened = OpenFolderWay(folder, true);
  if (!opened.refused.empty()) return refuse(opened.refused);
  if (opened.fd < 0) return refuse(Why(there ? "cannot reach it" : "cannot make it", opened.err));
  out.made = opened.made;
  std::optional<FolderThroughDescriptor> through;
  if (opened.owner.uid != 0) through.emplace(opened.fd, opened.owner);
  const std::string at = through ? through->path() : folder;
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{opened.fd};
  const AsOwnerOf as(opened.owner);
  if (!as) return refuse(Why("cannot act as its owner", errno));
  // The trials' names are as long as the exit's: its settings in the
  // folder, tonight's list in userlists, or in the folder as
  // "userlists/NAME" while userlists is missing.
  const std::string listsPath = WithSlash(at) + std::string(kUserFolders[0]);
  const size_t listsName = LongestSaveName(std::string(kUserFiles[0]));
  size_t folderName = folderFile.empty() ? 0 : LongestSaveName(folderFile);
  if (::lstat(listsPath.c_str(), &st) != 0) folderName = std::max(folderName, kUserFolders[0].size() + 1 + listsName);
  out.places[0] = TrialWrite(at, folderName);
  // The places inside are tried even when the folder itself takes no file:
  // what they can keep is kept.
  static_assert(kUserFolders.size() + 1 == kUserPlaces);
  for (size_t i = 0; i < kUserFolders.size(); ++i) {
    const auto place = static_cast<UserPlace>(i + 1);
    const bool written = place == UserPlace::kLists || place == UserPlace::kNotes;
    out.places[i + 1] = TryPlace(WithSlash(at) + std::string(kUserFolders[i]), written,
                                 place == UserPlace::kLists ? listsName : 0);
  }
  // Tonight's list is replaced at the exit: a folder at its name would take
  // the rename. (A settings file that is no file is set aside at the start.)
  std::string& lists = out.places[static_cast<size_t>(UserPlace::kLists)];
  const std::string kept = WithSlash(at) + "userlists/" + std::string(kUserFiles[0]);
  if (lists.empty() && ::lstat(kept.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
    lists = kept + " is a folder, not a file";
  // A file the exit replaces through a link goes where the link points: one
  // whose target is missing (a drive not mounted, a mistyped name) would be
  // lost then, so it is refused now. Another user's link there, which the
  // save would refuse to follow, is refused now too.
  const std::pair<UserPlace, std::string> replaced[] = {
      {UserPlace::kFolder, WithSlash(at) + std::string(kSettingsFile)}, {UserPlace::kLists, kept}};
  for (const auto& [place, path] : replaced) {
    std::string& trouble = out.places[static_cast<size_t>(place)];
    if (!trouble.empty()) continue;
    OpenedFile seen;
    trouble = RefusedWay(path, true, seen);
    if (seen.fd >= 0) ::close(seen.fd);
    if (!trouble.empty()) continue;
    if (const std::string dir = WrittenFolderOf(path); dir != fs::path(path).parent_path().string()) {
      // Through a link of the user's, the save writes where it leads: a
      // folder the user may only read (a shared set of preferences) keeps
      // nothing of this session, which is said now, naming the link.
      const std::string to = FollowLinks(path);
      if (std::string why = TryPlace(dir, true, LongestSaveName(fs::path(to).filename().string())); !why.empty())
        trouble = path + " is a symbolic link to " + to + ", which this run cannot replace (" + why + ")";
    }
  }
  // What is said names the folder by its path.
  std::string named = folder;
  while (named.size() > 1 && named.back() == '/') named.pop_back();
  for (std::string& trouble : out.places) trouble = Renamed(std::move(trouble), at, named);
  for (const std::string& trouble : out.places)
    if (!trouble.empty()) {
      out.reason = trouble;
      return out;
    }
  out.usable = true;
  return out;
}

bool DeleteFile(const std::string& path, std::string* error) {
  const AtEntry as(path);
  struct stat st {};
  int err = 0;
  if (!as && !as.refused().empty()) {
    if (error) *error = as.refused();
    return false;
  }
  if (!as) err = errno;
  else if (::lstat(as.path().c_str(), &st) != 0) err = errno;
  else if (!S_ISREG(st.st_mode)) err = S_ISLNK(st.st_mode) ? ELOOP : EISDIR;
  else if (::unlink(as.path().c_str()) != 0) err = errno;
  if (err == 0) return true;
  if (error) {
    if (err == ELOOP) *error = "a link, not the file itself";
    else if (err == EISDIR) *error = "not a regular file";
    else *error = std::strerror(err);
  }
  return false;
}

bool DeleteLink(const std::string& path) {
  const AtEntry as(path);
  struct stat st {};
  return as && ::lstat(as.path().c_str(), &st) == 0 && S_ISLNK(st.st_mode) && ::unlink(as.path().c_str()) == 0;
}

bool DeleteFolder(const std::string& path) {
  const AtEntry as(path);
  std::error_code ec;
  return as && fs::is_directory(fs::symlink_status(as.path(), ec)) && fs::is_empty(as.path(), ec) &&
         fs::remove(as.path(), ec);
}

bool FileExists(const std::string& path) {
  const OpenedFile look = OpenFileWay(path, false);
  if (look.fd >= 0) ::close(look.fd);
  return look.fd >= 0 && S_ISREG(look.st.st_mode);
}

// A file system without the kernel's no-replace rename gets a hard link and
// an unlink for what is no folder, and a look before the rename for a folder.
int RenameNoReplaceAt(int fromDir, const std::string& from, int toDir, const std::string& to) {
  if (::renameat2(fromDir, from.c_str(), toDir, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  struct stat st {};
  if (::fstatat(fromDir, from.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno;
  if (S_ISDIR(st.st_mode)) {
    if (::fstatat(toDir, to.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return EEXIST;
    return ::renameat(fromDir, from.c_str(), toDir, to.c_str()) == 0 ? 0 : errno;
  }
  if (::linkat(fromDir, from.c_str(), toDir, to.c_str(), 0) != 0) return errno;
  if (::unlinkat(fromDir, from.c_str(), 0) != 0) {
    const int err = errno;
    ::unlinkat(toDir, to.c_str(), 0);
    return err;
  }
  return 0;
}

namespace {

int RenameNoReplace(const std::string& from, const std::string& to) {
  return RenameNoReplaceAt(AT_FDCWD, from, AT_FDCWD, to);
}

}  // namespace

bool MoveAside(const std::string& path, std::string* aside, std::string* error) {
  const AtEntry as(path);
  if (!as) {
    if (error) *error = as.refused().empty() ? std::strerror(errno) : as.refused();
    return false;
  }
  std::string suffix = ".bad";
  for (long k = 2;; ++k) {
    const int err = RenameNoReplace(as.path(), as.path() + suffix);
    if (err == 0) {
      if (aside) *aside = path + suffix;
      return true;
    }
    if (err != EEXIST && err != ENOTEMPTY) {
      if (aside) *aside = path + suffix;
      if (error) *error = std::strerror(err);
      return false;
    }
    suffix = ".bad" + std::to_string(k);
  }
}

FileContent ReadRegularFile(const std::string& path, size_t limit) {
  FileContent out;
  const int fd = OpenRegular(path, out.failure, out.reason, &out.dangling);
  if (fd < 0) return out;
  // A file whose size is already past the limit (a sparse file of gigabytes)
  // is refused unread; one that grows while it is read stops at the limit.
  auto tooLong = [&](uint64_t size) {
    out.failure = ReadFailure::TooLong;
    out.reason = SizeText(size) + ", larger than " + SizeText(limit);
  };
  struct stat st {};
  if (::fstat(fd, &st) == 0 && uint64_t(st.st_size) > limit) {
    tooLong(uint64_t(st.st_size));
    ::close(fd);
    return out;
  }
  std::array<char, 65536> buf;
  for (;;) {
    const ssize_t n = ::read(fd, buf.data(), buf.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      out.failure = ReadFailure::Error;
      out.reason = Why("cannot read", errno);
      break;
    }
    if (n == 0) break;
    out.data.append(buf.data(), static_cast<size_t>(n));
    if (out.data.size() > limit) {
      tooLong(out.data.size());
      break;
    }
  }
  ::close(fd);
  if (out.failure != ReadFailure::None) out.data.clear();
  return out;
}

std::optional<std::string> ReadWholeFile(const std::string& path, size_t limit) {
  FileContent content = ReadRegularFile(path, limit);
  if (content.failure != ReadFailure::None) return std::nullopt;
  return std::move(content.data);
}

std::FILE* OpenFileForReading(const std::string& path, ReadFailure* failure, std::string* reasonOut) {
  ReadFailure why;
  std::string reason;
  const int fd = OpenRegular(path, why, reason);
  std::FILE* f = fd >= 0 ? ::fdopen(fd, "rb") : nullptr;
  if (fd >= 0 && !f) {
    ::close(fd);
    why = ReadFailure::Error;
  }
  if (failure) *failure = why;
  if (reasonOut) *reasonOut = reason;
  return f;
}

std::string FollowLinks(const std::string& path) {
  std::string p = path;
  // The kernel's own limit on a chain of links. Each link's owner and
  // target are read from the one entry opened, not followed.
  for (int hops = 0; hops < 40; ++hops) {
    const int fd = ::open(p.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    struct stat st {};
    std::string target(PATH_MAX, '\0');
    const bool link = fd >= 0 && ::fstat(fd, &st) == 0 && S_ISLNK(st.st_mode);
    const ssize_t n = link ? ::readlinkat(fd, "", target.data(), target.size()) : -1;
    if (fd >= 0) ::close(fd);
    // Another user's link leads nowhere further (see ForeignLinkOn).
    if (!link || !FollowsLinkOf(st.st_uid) || n <= 0) return p;
    target.resize(static_cast<size_t>(n));
    p = target.starts_with('/') ? target : (fs::path(p).parent_path() / target).string();
  }
  return p;
}

namespace {

// The file a save of path replaces: the target of the links the run follows,
// unless that is something other than a regular file (a link to a device)
// or cannot be looked at (a link loop): then the link itself.
std::string ReplacedFile(const std::string& path) {
  std::string target = FollowLinks(path);
  if (target != path) {
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0 ? !S_ISREG(st.st_mode) : errno != ENOENT) target = path;
  }
  return target;
}

}  // namespace

std::string WrittenFolderOf(const std::string& path) {
  const fs::path target(ReplacedFile(path));
  return target.has_parent_path() ? target.parent_path().string() : std::string(".");
}

mode_t NewFileMode(unsigned mode) {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return (static_cast<mode_t>(mode) & ~mask & 0777) | S_IRUSR | S_IWUSR;
}

// Run as root in another user's folder, root's files there would lock the
// user out of their next run.
namespace {

// The look of a file in dir replacing old, or a new one without.
FileLook LookReplacing(const struct stat* old, const std::string& dir, unsigned mode) {
  FileLook look;
  struct stat folder {};
  const bool replacing = old != nullptr;
  look.perms = replacing ? old->st_mode & 0777 : NewFileMode(mode);
  if (replacing) look.gid = old->st_gid;
  if (::geteuid() == 0 && ::stat(dir.c_str(), &folder) == 0 && folder.st_uid != 0) {
    look.uid = folder.st_uid;
    if (!replacing || old->st_uid != folder.st_uid) look.gid = folder.st_gid;
  }
  return look;
}

}  // namespace

FileLook LookOfFile(const std::string& path, const std::string& dir, unsigned mode) {
  struct stat old {};
  const bool replacing = ::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  return LookReplacing(replacing ? &old : nullptr, dir, mode);
}

TemporaryWrite WriteThroughTemporary(const std::string& dir, const std::string& name, std::string_view data,
                                     const FileLook& look, const PlaceTemporary& place) {
  std::string temp;
  const int fd = CreateLockedFile(dir, TemporaryPrefix(name), temp);
  if (fd < 0) return {errno, false};
  if (::fchown(fd, look.uid, look.gid) != 0) {
    // A group the writer may not give: the file keeps the writer's.
  }
  // Set after the owner, whose change may clear bits; the descriptor stays
  // writable whatever the bits.
  ::fchmod(fd, look.perms);
  int err = 0;
  bool ok = WriteAll(fd, data, err);
  if (ok && ::fsync(fd) != 0) {
    err = errno;
    ok = false;
  }
  if (ok) {
    err = place(temp, fd);
    ok = err == 0;
  }
  if (!ok) ::unlink(temp.c_str());
  ::close(fd);
  if (!ok) return {err};
  // The rename itself reaches the disk with the folder.
  if (int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return {};
}

namespace {

// What this run last wrote to each file by WriteWholeFile: a digest of it.
std::map<std::string, size_t>& LastWrites() {
  static std::map<std::string, size_t> writes;
  return writes;
}

}  // namespace

namespace {

std::function<void(const std::string&)>& SaveStepHook() {
  static std::function<void(const std::string&)> hook;
  return hook;
}

void SaveStep(const char* step) {
  if (SaveStepHook()) SaveStepHook()(step);
}

// Six letters or digits from the kernel's random source, as mkostemp's.
std::string RandomTail() {
  static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::array<unsigned char, kRandomTail> raw{};
  if (::getrandom(raw.data(), raw.size(), 0) != static_cast<ssize_t>(raw.size())) {
    // Never short for six bytes; the clock keeps the names apart if it were.
    const auto now = static_cast<size_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    for (size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<unsigned char>(now >> (8 * i));
  }
  std::string tail;
  for (unsigned char c : raw) tail += kLetters[c % kLetters.size()];
  return tail;
}

// A version a save looks at, open and locked while it is held: a version
// moved to a temporary's name is never taken for a killed save's temporary
// (see RemoveStaleFiles).
class LookedVersion {
 public:
  // What is at name in dir (not followed), read up to one byte past limit.
  LookedVersion(int dir, const std::string& name, size_t limit) {
    fd_ = ::openat(dir, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) {
      known_ = errno == ENOENT;
      return;
    }
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) return;
    ::flock(fd_, LOCK_SH | LOCK_NB);
    std::string bytes;
    std::array<char, 65536> buf;
    for (;;) {
      const ssize_t n = ::read(fd_, buf.data(), std::min(buf.size(), limit + 1 - bytes.size()));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return;
      bytes.append(buf.data(), static_cast<size_t>(n));
      if (n == 0 || bytes.size() > limit) break;
    }
    known_ = true;
    bytes_ = std::move(bytes);
  }
  LookedVersion(const LookedVersion&) = delete;
  LookedVersion& operator=(const LookedVersion&) = delete;
  ~LookedVersion() {
    if (fd_ >= 0) ::close(fd_);
  }
  // The version held there: its bytes, or no file (nullopt).
  bool Is(const std::optional<std::string>& held) const { return known_ && bytes_ == held; }
  // Whether the file looked at is the one at name in dir now.
  bool IsAt(int dir, const std::string& name) const {
    struct stat at {}, mine {};
    return fd_ >= 0 && ::fstatat(dir, name.c_str(), &at, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd_, &mine) == 0 &&
           at.st_dev == mine.st_dev && at.st_ino == mine.st_ino;
  }

 private:
  int fd_ = -1;
  bool known_ = false;  // a regular file read, or nothing there
  std::optional<std::string> bytes_;
};

// Whether name in dir is the file open as fd (a save's temporary, wherever it went).
bool TemporaryIsAt(int dir, const std::string& name, int fd) {
  struct stat at {}, mine {};
  return ::fstatat(dir, name.c_str(), &at, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd, &mine) == 0 &&
         at.st_dev == mine.st_dev && at.st_ino == mine.st_ino;
}

// A save's written temporary (open as fd, locked) put at name in dir, both
// named in the folder the descriptor holds: 0 or an errno value.
using PlaceAt = std::function<int(int dir, const std::string& temp, const std::string& name, int fd)>;

// WriteThroughTemporary's last step: the folder the temporary was made in,
// held while place puts it at name, and only while the temporary is there.
PlaceTemporary PlacedInFolder(const std::string& dir, const std::string& name, const PlaceAt& place) {
  return [&dir, &name, &place](const std::string& temp, int fd) {
    const int folder = ::open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return errno;
    const std::string tempName = fs::path(temp).filename().string();
    const int err = TemporaryIsAt(folder, tempName, fd) ? place(folder, tempName, name, fd) : EAGAIN;
    ::close(folder);
    return err;
  };
}

// What WriteWholeFile does, the temporary put at the name by place.
bool WriteWhole(const std::string& path, std::string_view data, std::string* error, unsigned mode,
                const PlaceAt& place) {
  if (std::string link = ForeignLinkOn(path); !link.empty()) {
    if (error) *error = path + ": " + link;
    return false;
  }
  const AsOwnerOf as(path);
  if (!as) {
    if (error) *error = path + ": " + Why("cannot act as its owner", errno);
    return false;
  }
  const std::string& at = as.path();
  // A link is kept and its target replaced, unless the target is something
  // other than a regular file (or a link loop): then the link itself goes.
  const std::string target = ReplacedFile(at);
  auto fail = [&](std::string why) {
    const fs::path from = fs::path(at).parent_path(), to = fs::path(path).parent_path();
    if (error) *error = (target == at ? path : path + " (" + Renamed(target, from.string(), to.string()) + ")") + ": " + why;
    return false;
  };
  const fs::path targetPath(target);
  const std::string name = targetPath.filename().string();
  if (name.empty()) return fail("no file name");
  std::string dir = targetPath.has_parent_path() ? targetPath.parent_path().string() : std::string(".");
  // An ordinary user's run reaches the folder once, through none of another
  // user's links (one put on the way since the look above is refused), and
  // writes there from its descriptor: nothing of the way is looked up again.
  struct Closer {
    int fd;
    ~Closer() {
      if (fd >= 0) ::close(fd);
    }
  } closer{-1};
  std::string replaced = target;
  if (::geteuid() != 0) {
    const OpenedFolder folder = OpenFolderWay(dir, false);
    closer.fd = folder.fd;
    if (!folder.refused.empty()) return fail(folder.refused);
    if (folder.fd < 0) return fail(Why("cannot create a temporary file", folder.err));
    dir = PathThroughDescriptor(folder.fd);
    replaced = dir + "/" + name;
  }
  RemoveStaleFiles(dir, TemporaryPrefix(name));
  // The same bytes again, which the file still holds, are not written again
  // (the exit saves a second time after the last form has closed).
  const size_t digest = std::hash<std::string_view>{}(data);
  auto& written = LastWrites();
  const std::string& key = target == at ? path : target;
  if (const auto last = written.find(key); last != written.end() && last->second == digest)
    if (const FileContent now = ReadRegularFile(replaced, data.size());
        now.failure == ReadFailure::None && now.data == data)
      return true;
  const TemporaryWrite w =
      WriteThroughTemporary(dir, name, data, LookOfFile(replaced, dir, mode), PlacedInFolder(dir, name, place));
  if (!w.created) return fail(Why("cannot create a temporary file", w.err));
  if (w.err) return fail(Why("cannot write", w.err));
  written[key] = digest;
  return true;
}

}  // namespace

void SetSaveStepHook(std::function<void(const std::string& step)> hook) { SaveStepHook() = std::move(hook); }

bool WriteWholeFile(const std::string& path, std::string_view data, std::string* error, unsigned mode) {
  return WriteWhole(path, data, error, mode, [](int dir, const std::string& temp, const std::string& name, int) {
    return ::renameat(dir, temp.c_str(), dir, name.c_str()) == 0 ? 0 : errno;
  });
}

namespace {

// Another's version at temp in dir, which must not take name from the one
// there now, kept at a unique name beside it.
void KeepBeside(int dir, const std::string& temp, const std::string& name) {
  if (RenameNoReplaceAt(dir, temp, dir, name) != EEXIST) return;
  for (int k = 0; k < kBesideTries; ++k)
    if (RenameNoReplaceAt(dir, temp, dir, BesideName(name, RandomTail())) != EEXIST) return;
}

}  // namespace

namespace {

// The files ReplaceHeldVersion replaced after a look, whichever save asked
// (over the file read, or over the file a save beside made), not yet said.
std::vector<std::string>& ReplacedAfterLook() {
  static std::vector<std::string> files;
  return files;
}

}  // namespace

std::vector<std::string> TakeFilesReplacedAfterLook() { return std::exchange(ReplacedAfterLook(), {}); }

HeldSave ReplaceHeldVersion(const std::string& path, std::string_view data, const std::optional<std::string>& held,
                            std::string* error, unsigned mode) {
  HeldSave out = HeldSave::Replaced;
  // Returns 0 also where the temporary went (another's version is at the
  // name): what is at its name then may be another's, never to be removed.
  const PlaceAt place = [&](int dir, const std::string& temp, const std::string& name, int fd) -> int {
    SaveStep("written");
    if (!held) {
      // No file was there: one that is there now is another's.
      const int err = RenameNoReplaceAt(dir, temp, dir, name);
      if (err != EEXIST) return err;
      out = HeldSave::Changed;
      return ::unlinkat(dir, temp.c_str(), 0) == 0 ? 0 : errno;
    }
    // What is at the name, looked at and locked before it comes back at a
    // temporary's name: another save's clearing of killed saves' temporaries
    // never takes it for one.
    const LookedVersion there(dir, name, held->size());
    if (::renameat2(dir, temp.c_str(), dir, name.c_str(), RENAME_EXCHANGE) != 0) {
      const int err = errno;
      if (err == ENOENT) {  // removed since it was read: another's change
        out = HeldSave::Changed;
        return ::unlinkat(dir, temp.c_str(), 0) == 0 ? 0 : errno;
      }
      if (err != EINVAL && err != ENOSYS) return err;
      // A file system that cannot exchange two files: a look, then the rename.
      if (!there.Is(held)) {
        out = HeldSave::Changed;
        return ::unlinkat(dir, temp.c_str(), 0) == 0 ? 0 : errno;
      }
      SaveStep("looked");
      out = HeldSave::ReplacedAfterLook;
      return ::renameat(dir, temp.c_str(), dir, name.c_str()) == 0 ? 0 : errno;
    }
    // This save is at the name; what was there came back at temp (looked at
    // again when another's landed at the name just before the exchange).
    SaveStep("exchanged");
    std::optional<LookedVersion> landed;
    const LookedVersion& came = there.IsAt(dir, temp) ? there : landed.emplace(dir, temp, held->size());
    const bool own = came.Is(held);
    SaveStep("compared");
    if (own) {
      // The version held went; a save landed on this one since stays.
      ::unlinkat(dir, temp.c_str(), 0);
      if (!TemporaryIsAt(dir, name, fd)) out = HeldSave::Changed;
      return 0;
    }
    // Another's: put back at the name, this save back at temp.
    out = HeldSave::Changed;
    if (::renameat2(dir, temp.c_str(), dir, name.c_str(), RENAME_EXCHANGE) == 0 && TemporaryIsAt(dir, temp, fd))
      return ::unlinkat(dir, temp.c_str(), 0) == 0 ? 0 : errno;
    // A third save landed on this one at the name meanwhile (or removed
    // it): both others' saves stay, the one at temp beside the name.
    KeepBeside(dir, temp, name);
    return 0;
  };
  if (!WriteWhole(path, data, error, mode, place)) return HeldSave::Failed;
  if (out == HeldSave::ReplacedAfterLook &&
      std::find(ReplacedAfterLook().begin(), ReplacedAfterLook().end(), path) == ReplacedAfterLook().end())
    ReplacedAfterLook().push_back(path);
  return out;
}

HeldSave DeleteHeldVersion(const std::string& path, const std::string& held, std::string* error) {
  auto fail = [&](int err) {
    if (error) *error = path + ": cannot delete: " + std::strerror(err);
    return HeldSave::Failed;
  };
  const AtEntry as(path);
  if (!as) return fail(errno);
  const fs::path at(as.path());
  const std::string name = at.filename().string();
  if (name.empty()) return fail(EISDIR);
  // An ordinary user's run acts from the folder it walked to (see WriteWhole).
  OpenedFolder opened;
  if (::geteuid() != 0) {
    opened = OpenFolderWay(at.has_parent_path() ? at.parent_path().string() : ".", false);
    if (!opened.refused.empty()) {
      if (opened.fd >= 0) ::close(opened.fd);
      if (error) *error = path + ": " + opened.refused;
      return HeldSave::Failed;
    }
  } else {
    opened.fd = ::open(at.has_parent_path() ? at.parent_path().c_str() : ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    opened.err = errno;
  }
  if (opened.fd < 0) return fail(opened.err);
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{opened.fd};
  const int dir = opened.fd;
  // Moved to a name of this run's first, looked at there, and removed only
  // when it is the version held: a save that lands meanwhile takes the
  // free name and stays.
  // It is looked at and locked before it moves (see ReplaceHeldVersion).
  const std::string temp = TemporaryPrefix(name) + RandomTail();
  const LookedVersion there(dir, name, held.size());
  const int moved = RenameNoReplaceAt(dir, name, dir, temp);
  if (moved == ENOENT) return HeldSave::Changed;  // removed by another since
  if (moved) return fail(moved);
  SaveStep("moved");
  std::optional<LookedVersion> landed;
  const LookedVersion& looked = there.IsAt(dir, temp) ? there : landed.emplace(dir, temp, held.size());
  SaveStep("compared");
  if (looked.Is(held)) return ::unlinkat(dir, temp.c_str(), 0) == 0 ? HeldSave::Replaced : fail(errno);
  KeepBeside(dir, temp, name);
  return HeldSave::Changed;
}

namespace {

struct Beside {
  bool on = false;
  // The file each path was saved beside as, and what was last written
  // there, in the order of the first saves.
  struct Written {
    std::string path, as, bytes;
  };
  std::vector<Written> written;
};

Beside& BesideState() {
  static Beside state;
  return state;
}

// "NAME.session.EXT", or "NAME.session-TAIL.EXT" with a tail; a name
// without an extension ends in ".session".
std::string BesideName(const std::string& path, std::string_view tail) {
  const fs::path p(path);
  const std::string ext = p.extension().string();
  const std::string stem = p.filename().string().substr(0, p.filename().string().size() - ext.size());
  const std::string name = stem + ".session" + (tail.empty() ? std::string() : "-" + std::string(tail)) + ext;
  return p.has_parent_path() ? (p.parent_path() / name).string() : name;
}

// WriteNewFile's steps, the written temporary put in path's folder (a
// descriptor on it) by place: 0, or the errno value of the step that failed
// (place's own too) with error saying why.
int WriteNewFileAt(const std::string& path, std::string_view data, std::string* error, unsigned mode,
                   const PlaceAt& place) {
  auto fail = [&](int err, std::string why) {
    if (error) *error = path + ": " + why;
    return err;
  };
  const std::string name = fs::path(path).filename().string();
  if (name.empty()) return fail(EINVAL, "no file name");
  if (std::string link = ForeignLinkOn(fs::path(path).has_parent_path() ? fs::path(path).parent_path().string() : ".");
      !link.empty())
    return fail(EPERM, link);
  const AtEntry as(path);
  if (!as) {
    const int err = errno;
    return fail(err ? err : EPERM, as.refused().empty() ? Why("cannot act as its owner", err) : as.refused());
  }
  const fs::path target(as.path());
  const std::string dir = target.has_parent_path() ? target.parent_path().string() : std::string(".");
  RemoveStaleFiles(dir, TemporaryPrefix(name));
  // A new file's look: never that of a file another put at the name.
  const TemporaryWrite w =
      WriteThroughTemporary(dir, name, data, LookReplacing(nullptr, dir, mode), PlacedInFolder(dir, name, place));
  if (!w.created) return fail(w.err ? w.err : EIO, Why("cannot create a temporary file", w.err));
  if (w.err == EEXIST) return fail(EEXIST, "the name is taken");
  if (w.err) return fail(w.err, Why("cannot write", w.err));
  return 0;
}

}  // namespace

void SetSavesBeside(bool beside) {
  BesideState().on = beside;
  if (!beside) BesideState().written.clear();
}

bool SavesBeside() { return BesideState().on; }

namespace {

// Writes data once as a new file beside path: "NAME.session.EXT" when free,
// else a unique name taken without replacing anything, a few tries: what
// others put in the folder costs no more writes nor tries.
bool WriteNewBeside(const std::string& path, std::string_view data, std::string* written, std::string* error,
                    unsigned mode) {
  const std::string first = BesideName(path);
  std::string taken;
  const int err = WriteNewFileAt(first, data, error, mode, [&](int dir, const std::string& temp, const std::string&, int) {
    for (int k = 0; k < kBesideTries; ++k) {
      const std::string name = fs::path(k == 0 ? first : BesideName(path, RandomTail())).filename().string();
      SaveStep("beside");
      const int placed = RenameNoReplaceAt(dir, temp, dir, name);
      if (placed != EEXIST) {
        if (placed == 0) taken = (fs::path(first).parent_path() / name).string();
        return placed;
      }
    }
    return EEXIST;
  });
  if (err == EEXIST && error)
    *error = first + ": it and " + std::to_string(kBesideTries - 1) + " unique names beside it are taken";
  if (err) return false;
  if (written) *written = taken;
  return true;
}

}  // namespace

bool WriteBeside(const std::string& path, std::string_view data, std::string* written, std::string* error,
                 unsigned mode) {
  auto& done = BesideState().written;
  auto mine = std::find_if(done.begin(), done.end(), [&](const auto& w) { return w.path == path; });
  if (mine != done.end()) {
    // The file this run made is replaced while it holds what this run
    // wrote; where another has changed it, it stays too.
    const HeldSave saved = ReplaceHeldVersion(mine->as, data, mine->bytes, error, mode);
    if (saved == HeldSave::Failed) return false;
    if (saved != HeldSave::Changed) {
      mine->bytes = std::string(data);
      if (written) *written = mine->as;
      return true;
    }
  }
  std::string to;
  if (!WriteNewBeside(path, data, &to, error, mode)) return false;
  LastWrites()[to] = std::hash<std::string_view>{}(data);
  mine = std::find_if(done.begin(), done.end(), [&](const auto& w) { return w.path == path; });
  if (mine != done.end()) {
    mine->as = to;
    mine->bytes = std::string(data);
  } else {
    done.push_back({path, to, std::string(data)});
  }
  if (written) *written = to;
  return true;
}

std::vector<std::string> FilesWrittenBeside() {
  std::vector<std::string> out;
  for (const auto& w : BesideState().written) out.push_back(w.as);
  return out;
}

std::string SavedAs(const std::string& path) {
  for (const auto& w : BesideState().written)
    if (w.path == path) return w.as;
  return path;
}

bool WriteNewFile(const std::string& path, std::string_view data, bool* taken, std::string* error, unsigned mode) {
  const int err = WriteNewFileAt(path, data, error, mode, [](int dir, const std::string& temp, const std::string& name, int) {
    return RenameNoReplaceAt(dir, temp, dir, name);
  });
  if (taken) *taken = err == EEXIST;
  return err == 0;
}

}  // namespace plat
