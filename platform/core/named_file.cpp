#include "platform/core/named_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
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

#include "platform/core/end_waits.h"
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
// NAME there (".NAME.orvinelle-XXXXXX", mode 0700, set-group-ID where dir
// is): what is in it no other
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
      // Exactly the writer's (a umask may have left less), with the
      // set-group-ID bit it took from a folder dir that has one: what is
      // made in it then takes dir's group, as a file made in dir would. (A
      // change of mode by a writer outside that group would clear the bit.)
      const bool seen = fd_ >= 0 && ::fstat(fd_, &st) == 0;
      const mode_t wanted = 0700 | (st.st_mode & S_ISGID);
      if (seen && st.st_uid == writer && ((st.st_mode & 07777) == wanted || ::fchmod(fd_, wanted) == 0) &&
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
  // The raw entries, as the clean-up of temporary files reads them: the
  // folder may hold many thousand pictures, and this runs at every write.
  const int listed = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listed < 0) return;
  DIR* listing = ::fdopendir(listed);
  if (listing == nullptr) {
    ::close(listed);
    return;
  }
  while (const struct dirent* e = ::readdir(listing)) {
    if ((e->d_type != DT_DIR && e->d_type != DT_UNKNOWN) || !IsLockedFileOf(e->d_name, prefix)) continue;
    const int fd = ::openat(dir, e->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {}, named {};
    if (::fstat(fd, &st) == 0 && st.st_uid == writer && (st.st_mode & 0777) == 0700 &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      RemoveStaleFiles(PathThroughDescriptor(fd), prefix);
      if (::fstatat(dir, e->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(st, named))
        ::unlinkat(dir, e->d_name, AT_REMOVEDIR);
    }
    ::close(fd);
  }
  ::closedir(listing);  // closes listed too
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

// A descriptor closed at the end of its scope.
class NamedFileFd {
 public:
  explicit NamedFileFd(int fd = -1) : fd_(fd) {}
  ~NamedFileFd() { reset(); }
  NamedFileFd(const NamedFileFd&) = delete;
  NamedFileFd& operator=(const NamedFileFd&) = delete;
  void reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }
  int get() const { return fd_; }
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

// The target of the link open as fd (O_PATH | O_NOFOLLOW), or of the link
// name in the folder dir; empty when it cannot be read.
std::string LinkTarget(int dir, const char* name) {
  std::string target(256, '\0');
  for (;;) {
    const ssize_t n = ::readlinkat(dir, name, target.data(), target.size());
    if (n < 0) return {};
    if (static_cast<size_t>(n) < target.size()) {
      target.resize(static_cast<size_t>(n));
      return target;
    }
    target.resize(target.size() * 2);
  }
}

// A symbolic link the write follows: one the run follows (FollowsLinkOf:
// the user's own or root's; another user's may be put, or swapped in, to
// lead it into a folder of the user's that they cannot reach themselves).
bool FollowedLink(const struct stat& link) { return FollowsLinkOf(link.st_uid); }

// Writes data into the named pipe fd (O_NONBLOCK) as its reader takes it.
// An end signal ends the wait (EINTR): the run ends whatever the reader does.
bool WriteToPipe(int fd, std::string_view data, int& err) {
  const unsigned since = EndSignalCount();
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EINTR) {
      err = errno;  // EPIPE: the reader went
      return false;
    }
    struct pollfd ready {fd, POLLOUT, 0};
    if (PollUntilEndSignal(&ready, 1, since) < 0) {
      err = errno;
      return false;
    }
  }
  return true;
}

// The write where only the folder's owner (and root) may change entries:
// the file at the name is written over in place (it keeps its mode and
// group), or made with mode less the umask and the group a file made there
// takes. What holds the name is looked at before it is opened, and the open
// never waits: a named pipe is written into only while a program reads it;
// a device, a socket or a folder is refused. follow: a link at the name is
// followed (root's run, which looked at it).
bool WriteInPrivateFolder(int dir, const std::string& name, std::string_view data, unsigned mode, bool follow,
                          std::string& why) {
  struct stat at {};
  const bool there = ::fstatat(dir, name.c_str(), &at, follow ? 0 : AT_SYMLINK_NOFOLLOW) == 0;
  if (there && !S_ISREG(at.st_mode) && !S_ISFIFO(at.st_mode)) {
    // A folder is said as the shared folders' road says it.
    why = S_ISDIR(at.st_mode) ? std::string(std::strerror(EISDIR)) : NotAFileReason(at.st_mode);
    return false;
  }
  const int flags = O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW) | (there ? 0 : O_CREAT);
  const NamedFileFd fd(::openat(dir, name.c_str(), flags, mode));
  if (fd.get() < 0) {
    why = errno == ENXIO ? "a named pipe that no program reads: nothing was written"
                         : Why(there ? "cannot open the file" : "cannot create the file", errno);
    return false;
  }
  struct stat st {};
  int err = 0;
  bool ok = ::fstat(fd.get(), &st) == 0;
  if (!ok) err = errno;
  else if (S_ISFIFO(st.st_mode)) ok = WriteToPipe(fd.get(), data, err);
  else if (!S_ISREG(st.st_mode)) {
    why = NotAFileReason(st.st_mode);
    return false;
  } else {
    ok = ::ftruncate(fd.get(), 0) == 0 && WriteAll(fd.get(), data, err);
    if (!ok && err == 0) err = errno;
  }
  if (ok) return true;
  why = err == EINTR ? "not written: the run was asked to end while the pipe's reader took nothing"
                     : Why("cannot write", err);
  return false;
}

}  // namespace

bool WriteNamedFile(const std::string& path, std::string_view data, std::string* error, unsigned mode) {
  auto fail = [&](std::string why) {
    if (error) *error = path + ": " + why;
    return false;
  };
  const fs::path named(path);
  std::string name = named.filename().string();
  if (name.empty() || name == "." || name == "..") return fail("no file name");
  // The folder is opened once, and the file reached from it by its name.
  // Run as root, its way is OpenFolderWay's, which acts as the owner of
  // another user's way; no link of another user on it is followed. An
  // ordinary user's way is OpenWayToName's, following only their own links
  // and root's.
  OpenedFolder folder;
  if (::geteuid() == 0) {
    const std::string way = named.has_parent_path() ? named.parent_path().string() : ".";
    if (std::string link = ForeignLinkOn(way); !link.empty()) return fail(link);
    folder = OpenFolderWay(way, false);
  } else {
    const WayToName own = OpenWayToName(path);
    if (!own.refused.empty()) return fail(own.refused);
    folder.fd = own.fd;
    folder.err = own.err;
    name = own.name;
  }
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
  const uid_t writer = ActingUid();
  if (!OthersMayWriteIn(dir)) {
    // Root's run meets a link here, and an ordinary user's only in a
    // process folder (an ordinary user's other links were followed above):
    // root's own is followed, none of the folder's owner's either.
    const bool link = there && S_ISLNK(at.st_mode);
    if (link && !FollowedLink(at))
      return fail(LinkAtNameWhy(at.st_uid, LinkTarget(folder.fd, name.c_str())));
    std::string why;
    return WriteInPrivateFolder(folder.fd, name, data, mode, link, why) || fail(why);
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
  RemoveKilledWritesFolders(folder.fd, name, writer);
  if (there && !(S_ISREG(at.st_mode) && at.st_uid == writer)) return taken(at);
  const OwnFolderIn own(folder.fd, name, writer);
  if (own.fd() < 0) return fail(Why("cannot create a temporary file", own.err()));
  // A new file takes the group the writer's folder took from a set-group-ID
  // folder; one replacing the writer's own keeps its mode and group.
  FileLook look{NewFileMode(mode)};
  if (there) {
    look.perms = at.st_mode & 0777;
    look.gid = at.st_gid;
  }
  NameTaking took;
  const TemporaryWrite w =
      WriteThroughTemporary(PathThroughDescriptor(own.fd()), name, data, look,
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
