#include "platform/core/named_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/core/folders.h"
#include "platform/core/write_steps.h"

namespace plat {

namespace fs = std::filesystem;

namespace {

std::string KindOf(const struct stat& st) {
  if (S_ISLNK(st.st_mode)) return "a symbolic link";
  if (S_ISREG(st.st_mode)) return "a file";
  return "something that is no file";
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Who acts on files now: the user root acts as, root, or the user who runs.
uid_t ActingUid() { return static_cast<uid_t>(::setfsuid(static_cast<uid_t>(-1))); }  // -1 changes nothing

// A folder of the writer's alone made in the folder dir for a write of
// NAME there (".NAME.orvinelle-XXXXXX", mode 0700): what is in it no other
// user may rename or replace, whatever they may do in dir. Removed at the
// end when it is still at its name and empty.
class OwnFolderIn {
 public:
  OwnFolderIn(int dir, const std::string& name, uid_t writer) : dir_(dir) {
    for (int attempt = 0; attempt < 5; ++attempt) {
      std::string path = PathThroughDescriptor(dir) + "/" + TemporaryPrefix(name) + std::string(kRandomTail, 'X');
      if (!::mkdtemp(path.data())) {
        err_ = errno;
        return;
      }
      name_ = fs::path(path).filename().string();
      // Another user may have put their folder at the name meanwhile, and
      // another write's clean-up may take it before it is locked (see
      // RemoveKilledWritesFolders): then another is made.
      fd_ = ::openat(dir, name_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      struct stat st {}, named {};
      if (fd_ >= 0 && ::fstat(fd_, &st) == 0 && st.st_uid == writer && ::fchmod(fd_, 0700) == 0 &&
          ::flock(fd_, LOCK_EX | LOCK_NB) == 0 &&
          ::fstatat(dir, name_.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(st, named))
        return;
      err_ = fd_ < 0 ? errno : EAGAIN;
      if (fd_ >= 0) ::close(fd_);
      fd_ = -1;
    }
  }
  ~OwnFolderIn() {
    if (fd_ < 0) return;
    struct stat mine {}, named {};
    if (::fstat(fd_, &mine) == 0 && ::fstatat(dir_, name_.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        SameFile(mine, named))
      ::unlinkat(dir_, name_.c_str(), AT_REMOVEDIR);
    ::close(fd_);
  }
  OwnFolderIn(const OwnFolderIn&) = delete;
  OwnFolderIn& operator=(const OwnFolderIn&) = delete;
  int fd() const { return fd_; }
  int err() const { return err_; }

 private:
  int dir_;
  int fd_ = -1;
  int err_ = 0;
  std::string name_;
};

// Removes what writes of NAME that were killed left in the folder dir: the
// writer's own folders made for them (".NAME.orvinelle-XXXXXX", the
// writer's, mode 0700) that no write holds locked, with the temporary files
// in them that nobody writes; a folder that holds anything else stays.
void RemoveKilledWritesFolders(int dir, const std::string& name, uid_t writer) {
  const std::string prefix = TemporaryPrefix(name);
  std::vector<std::string> found;
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(PathThroughDescriptor(dir), ec)) {
    const std::string entry = e.path().filename().string();
    if (IsLockedFileOf(entry, prefix)) found.push_back(entry);
  }
  for (const std::string& entry : found) {
    const int fd = ::openat(dir, entry.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {}, named {};
    if (::fstat(fd, &st) == 0 && st.st_uid == writer && (st.st_mode & 0777) == 0700 &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      RemoveStaleFiles(PathThroughDescriptor(fd), prefix);
      if (::fstatat(dir, entry.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(st, named))
        ::unlinkat(dir, entry.c_str(), AT_REMOVEDIR);
    }
    ::close(fd);
  }
}

// How a file written in the writer's own folder took its name in a folder
// others may write in.
struct NameTaking {
  enum How : uint8_t { kTaken, kHeld, kMoved, kFailed } how = kFailed;
  // What holds the name: found there (kHeld), or put there by another user
  // once the file had taken it (kMoved); none when nothing does.
  std::optional<struct stat> holder;
  int err = 0;  // kFailed
};

std::optional<struct stat> LookAt(int dir, const std::string& entry) {
  struct stat st {};
  if (::fstatat(dir, entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
  return st;
}

// Gives the file temp in the writer's own folder own (mine its status) the
// name in the folder dir, where other users may add, rename and remove
// entries: only when the name is free, or holds the writer's own regular
// file, which is then replaced (the two exchanged, and the one that came
// back into own, where no one else reaches it, removed once seen to be that
// file; anything else is put back). Then the name is seen to hold the file
// written.
NameTaking TakeNameWhereOthersWrite(int own, const std::string& temp, int dir, const std::string& name,
                                    const struct stat& mine, uid_t writer) {
  auto writers = [&](const std::optional<struct stat>& st) {
    return st && S_ISREG(st->st_mode) && st->st_uid == writer;
  };
  if (const std::optional<struct stat> there = LookAt(dir, name)) {
    if (!writers(there)) return {NameTaking::kHeld, there};
    if (::renameat2(own, temp.c_str(), dir, name.c_str(), RENAME_EXCHANGE) != 0) return {.err = errno};
    // What was at the name when the two were exchanged.
    const std::optional<struct stat> back = LookAt(own, temp);
    if (!writers(back)) {
      ::renameat2(own, temp.c_str(), dir, name.c_str(), RENAME_EXCHANGE);
      return {NameTaking::kHeld, back};
    }
    ::unlinkat(own, temp.c_str(), 0);
  } else if (errno != ENOENT) {
    return {.err = errno};
  } else if (const int err = RenameNoReplaceAt(own, temp, dir, name); err != 0) {
    if (err != EEXIST) return {.err = err};
    return {NameTaking::kHeld, LookAt(dir, name)};
  }
  const std::optional<struct stat> now = LookAt(dir, name);
  if (now && SameFile(*now, mine)) return {NameTaking::kTaken};
  return {NameTaking::kMoved, now};
}

}  // namespace

bool WriteNamedFile(const std::string& path, std::string_view data, std::string* error, unsigned mode) {
  auto fail = [&](std::string why) {
    if (error) *error = path + ": " + why;
    return false;
  };
  const fs::path named(path);
  const std::string name = named.filename().string();
  if (name.empty() || name == "." || name == "..") return fail("no file name");
  const OpenedFolder folder = OpenFolderWay(named.has_parent_path() ? named.parent_path().string() : ".", false);
  if (!folder.refused.empty()) return fail(folder.refused);
  if (folder.fd < 0) return fail(Why("cannot create the file", folder.err));
  const struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{folder.fd};
  const AsOwnerOf as(folder.owner);
  if (!as) return fail(Why("cannot act as its owner", errno));
  struct stat dir {}, at {};
  if (::fstat(folder.fd, &dir) != 0) return fail(Why("cannot create the file", errno));
  const bool there = ::fstatat(folder.fd, name.c_str(), &at, AT_SYMLINK_NOFOLLOW) == 0;
  int err = 0;
  if (!OthersMayWriteIn(dir)) {
    if (there && S_ISLNK(at.st_mode) && ::geteuid() == 0 && as.uid() == 0 && at.st_uid != 0)
      return fail("a symbolic link of another user (uid " + std::to_string(at.st_uid) +
                  "), which the program run as root does not follow");
    const int fd = ::openat(folder.fd, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) return fail(Why("cannot create the file", errno));
    bool ok = WriteAll(fd, data, err);
    if (::close(fd) != 0 && ok) {
      err = errno;
      ok = false;
    }
    if (ok) return true;
    if (::fstatat(folder.fd, name.c_str(), &at, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(at.st_mode))
      ::unlinkat(folder.fd, name.c_str(), 0);
    return fail(Why("cannot write", err));
  }
  // Others may add, rename and remove entries here (sticky: only their
  // own): whatever is at the name may be theirs, or come there between a
  // look and the rename, and a temporary file beside it could be replaced by
  // theirs before it takes the name. The file is written in a folder of the
  // writer's own made here, and taken from there.
  char bits[16];
  std::snprintf(bits, sizeof bits, "%o", static_cast<unsigned>(dir.st_mode & 07777));
  const std::string where = std::string(" in a folder other users may write in (mode ") + bits + ")";
  auto kindOf = [](const struct stat& st) { return KindOf(st) + " of uid " + std::to_string(st.st_uid); };
  auto taken = [&](const std::optional<struct stat>& holder) {
    if (holder && S_ISDIR(holder->st_mode)) return fail(std::strerror(EISDIR));
    return fail("the name is taken by " + (holder ? kindOf(*holder) : std::string("another entry")) + where +
                ": it is not replaced nor followed");
  };
  const uid_t writer = ActingUid();
  RemoveKilledWritesFolders(folder.fd, name, writer);
  if (there && !(S_ISREG(at.st_mode) && at.st_uid == writer)) return taken(at);
  const OwnFolderIn own(folder.fd, name, writer);
  if (own.fd() < 0) return fail(Why("cannot create a temporary file", own.err()));
  NameTaking took;
  const TemporaryWrite w =
      WriteThroughTemporary(PathThroughDescriptor(own.fd()), name, data, FileLook{NewFileMode(mode)},
                            [&](const std::string& temp, int fd) {
                              struct stat mine {};
                              if (::fstat(fd, &mine) != 0) return errno;
                              took = TakeNameWhereOthersWrite(own.fd(), fs::path(temp).filename().string(),
                                                              folder.fd, name, mine, writer);
                              if (took.how == NameTaking::kFailed) return took.err;
                              return took.how == NameTaking::kTaken ? 0 : EEXIST;
                            });
  if (!w.created) return fail(Why("cannot create a temporary file", w.err));
  if (w.err == 0) {
    // The rename itself reaches the disk with the folder.
    ::fsync(folder.fd);
    return true;
  }
  if (took.how == NameTaking::kHeld) return taken(took.holder);
  if (took.how == NameTaking::kMoved)
    return fail("another user took the file off the name once it was written" + where +
                (took.holder ? ", and put " + kindOf(*took.holder) + " there" : std::string()));
  return fail(Why("cannot write", w.err));
}

}  // namespace plat
