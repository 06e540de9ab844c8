#include "platform/instance.h"

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/files.h"
#include "platform/system.h"

namespace plat {

namespace {

constexpr std::string_view kListenerClass = "#instance";
constexpr uint32_t kPollTimer = 1;
constexpr char kLockName[] = "orvinelle.lock";
constexpr int kConnectTries = 20;  // a first copy still starting gets this many chances
constexpr int kConnectWaitMs = 100;
constexpr int kAnswerWaitMs = 3000;  // a copy that takes longer is stopped or hung
constexpr std::string_view kRequest = "raise\n";
constexpr std::string_view kAnswer = "raised\n";

std::string Why(const std::string& what, int err) { return what + ": " + std::strerror(err); }

void SleepMs(int ms) { ::poll(nullptr, 0, ms); }

enum class Lock { Taken, Busy, Unsupported, Failed };

// An exclusive lock on fd, without waiting. Unsupported: the file system
// cannot lock that descriptor (NFS locks only descriptors open for writing).
Lock TryLock(int fd, int& err) {
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return Lock::Taken;
  err = errno;
  if (err == EWOULDBLOCK) return Lock::Busy;
  if (err == EBADF || err == ENOLCK || err == EOPNOTSUPP || err == EINVAL) return Lock::Unsupported;
  return Lock::Failed;
}

// What is at a path, for a message.
std::string InstanceKind(const struct stat& st) {
  if (S_ISDIR(st.st_mode)) return "a folder";
  if (S_ISREG(st.st_mode)) return "a file";
  if (S_ISLNK(st.st_mode)) return "a symbolic link";
  if (S_ISSOCK(st.st_mode)) return "a socket";
  return "a special file";
}

// Empty when path is a folder of the user's own that no one else may enter;
// otherwise why not. A link is followed only when follow is set.
std::string NotPrivate(const std::string& path, bool follow) {
  struct stat st {};
  if ((follow ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st)) != 0) return Why(path, errno);
  if (!S_ISDIR(st.st_mode)) return path + " is " + InstanceKind(st) + ", not a folder";
  if (st.st_uid != ::geteuid()) return path + " belongs to another user";
  if ((st.st_mode & 077) != 0) return path + " is open to other users";
  return {};
}

constexpr size_t kMaxSocketPath = sizeof(sockaddr_un::sun_path) - 1;

// The rendezvous socket's name for the folder of that device and inode.
std::string SocketName(dev_t dev, ino_t ino) {
  char name[64];
  std::snprintf(name, sizeof name, "orvinelle-%llx-%llx.sock", static_cast<unsigned long long>(dev),
                static_cast<unsigned long long>(ino));
  return name;
}

// The rendezvous socket in $XDG_RUNTIME_DIR, when that is a folder only the
// user may enter and the path fits a socket address; empty otherwise.
std::string RuntimeSocket(dev_t dev, ino_t ino) {
  if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && run[0] == '/') {
    const std::string path = std::string(run) + "/" + SocketName(dev, ino);
    if (path.size() <= kMaxSocketPath && NotPrivate(run, true).empty()) return path;
  }
  return {};
}

// Without a runtime folder, the socket goes in a folder of a random name
// only the user may enter, "orvinelle-UID-XXXXXX" in $TMPDIR (when the
// socket's path fits an address) or /tmp: a name another user cannot take
// first. The record names it; the one an earlier run on the folder recorded
// is taken again when it is still such a folder of the user's. Empty, with
// why, when none can be made.
std::string PrivateSocketFolder(const std::string& recordedSocket, size_t nameSize, std::string* why) {
  const std::string own = "orvinelle-" + std::to_string(::geteuid()) + "-";
  constexpr size_t kRandom = 6;
  std::string base = "/tmp";
  if (const char* tmp = std::getenv("TMPDIR");
      tmp && tmp[0] == '/' && std::strlen(tmp) + 1 + own.size() + kRandom + 1 + nameSize <= kMaxSocketPath)
    base = tmp;
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  const size_t slash = recordedSocket.rfind('/');
  if (slash != std::string::npos && slash > 0) {
    const std::string earlier = recordedSocket.substr(0, slash);
    const size_t up = earlier.rfind('/');
    const std::string_view name = std::string_view(earlier).substr(up + 1);
    if (up != std::string::npos && earlier.substr(0, up) == base && name.size() == own.size() + kRandom &&
        name.starts_with(own) && NotPrivate(earlier, false).empty())
      return earlier;
  }
  std::string folder = base + "/" + own + std::string(kRandom, 'X');
  if (!::mkdtemp(folder.data())) {
    *why = Why(base, errno);
    return {};
  }
  return folder;
}

socklen_t Address(const std::string& path, sockaddr_un& addr) {
  std::memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  const size_t n = std::min(path.size(), kMaxSocketPath);
  std::memcpy(addr.sun_path, path.data(), n);
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + n + 1);
}

bool SameUser(int fd) {
  ucred cred {};
  socklen_t len = sizeof cred;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == ::geteuid();
}

// The display this copy's window goes to, as the window library picks it;
// empty when the environment does not name one.
std::string OwnDisplay() {
  for (const char* name : {"WAYLAND_DISPLAY", "DISPLAY"})
    if (const char* v = std::getenv(name); v && *v) return v;
  return {};
}

std::string OwnHost() {
  char host[256] = {};
  if (::gethostname(host, sizeof host - 1) != 0) return {};
  return host;
}

// The lock file's text, one "key value" a line: what a second start tells
// about the copy holding the folder, and where its socket is (a second start
// may see another runtime folder: one from a login shell, one from cron).
std::string Record(bool windowed, const std::string& socket) {
  return "pid " + std::to_string(::getpid()) + "\nhost " + OwnHost() + "\n" +
         (windowed ? "display " + OwnDisplay() : std::string("headless")) + "\n" +
         (socket.empty() ? std::string() : "socket " + socket + "\n");
}

struct RecordFields {
  std::string pid, host, display, socket;
  bool headless = false;
};

RecordFields ReadRecord(int fd) {
  char buf[1024];
  const ssize_t n = fd >= 0 ? ::pread(fd, buf, sizeof buf - 1, 0) : 0;
  const std::string text(buf, n > 0 ? static_cast<size_t>(n) : 0);
  RecordFields out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    const size_t space = line.find(' ');
    const std::string key = line.substr(0, space), value = space == std::string::npos ? "" : line.substr(space + 1);
    if (key == "pid") out.pid = value;
    if (key == "host") out.host = value;
    if (key == "display") out.display = value;
    if (key == "socket") out.socket = value;
    if (key == "headless") out.headless = true;
  }
  return out;
}

// The running copy of pid as a second start names it: "process 123 on
// display :0", "process 123 on display :0 of host h", "process 123,
// headless", from the record file when that copy wrote it; "process 123"
// while it has not (the record then may name a copy long ended), and
// without a record to believe (fd -1).
std::string DescribeHolder(int fd, pid_t copy, bool& headless) {
  headless = false;
  std::string out = "process " + std::to_string(copy);
  if (fd < 0) return out;
  const RecordFields r = ReadRecord(fd);
  if (r.pid != std::to_string(copy)) return out;
  headless = r.headless;
  if (r.headless) out += ", headless";
  else if (!r.display.empty()) out += " on display " + r.display;
  if (!r.host.empty() && r.host != OwnHost()) out += (r.headless ? ", on host " : " of host ") + r.host;
  return out;
}

// Puts text in place of what the file held; false, with errno, when it
// cannot be written whole (a full disk, a file-size limit).
bool Rewrite(int fd, std::string_view text) {
  if (::ftruncate(fd, 0) != 0) return false;
  for (size_t done = 0; done < text.size();) {
    const ssize_t n = ::pwrite(fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// The socket the record names, when it has the name the folder's own
// device and inode give (name), and is a socket of the user's own in a
// folder only the user may enter (the peer's credentials are checked too);
// empty otherwise. The record chooses only the runtime folder: a socket of
// another folder's copy is never asked.
std::string RecordedSocket(int fd, const std::string& name) {
  const std::string path = ReadRecord(fd).socket;
  if (path.empty() || path[0] != '/' || path.size() > kMaxSocketPath) return {};
  if (path.substr(path.rfind('/') + 1) != name) return {};
  const std::string folder = path.substr(0, path.rfind('/'));
  struct stat st {};
  if (folder.empty() || !NotPrivate(folder, true).empty() || ::lstat(path.c_str(), &st) != 0 ||
      !S_ISSOCK(st.st_mode) || st.st_uid != ::geteuid())
    return {};
  return path;
}

// The processes holding an flock on the file of st: those listed in
// /proc/locks by device and inode (by inode alone where no device matches:
// stacked file systems may show another one). A listed process may have
// ended, the lock living on in a descriptor it handed on.
std::vector<pid_t> FlockHolders(const struct stat& st) {
  std::vector<pid_t> exact, byInode;
  FILE* f = std::fopen("/proc/locks", "re");
  if (!f) return exact;
  char line[256];
  while (std::fgets(line, sizeof line, f)) {
    // "1: FLOCK  ADVISORY  WRITE 1234 08:02:5678 0 EOF"; "1: -> ..." waits.
    char kind[16], mode[16], access[16];
    long pid = 0;
    unsigned major = 0, minor = 0;
    unsigned long long inode = 0;
    if (std::sscanf(line, "%*d: %15s %15s %15s %ld %x:%x:%llu", kind, mode, access, &pid, &major, &minor, &inode) !=
            7 ||
        std::strcmp(kind, "FLOCK") != 0 || inode != static_cast<unsigned long long>(st.st_ino) || pid <= 0)
      continue;
    const bool sameDevice = major == ::major(st.st_dev) && minor == ::minor(st.st_dev);
    (sameDevice ? exact : byInode).push_back(static_cast<pid_t>(pid));
  }
  std::fclose(f);
  return exact.empty() ? byInode : exact;
}

bool Alive(pid_t pid) { return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM); }

// Whether process pid runs this program's own executable, as far as this
// user may look (another user's process is not shown to one who is not
// root): false when it cannot be told.
bool RunsThisProgram(pid_t pid) {
  struct stat self {}, other {};
  const std::string exe = "/proc/" + std::to_string(pid) + "/exe";
  return ::stat("/proc/self/exe", &self) == 0 && ::stat(exe.c_str(), &other) == 0 && self.st_dev == other.st_dev &&
         self.st_ino == other.st_ino;
}

// Which classes of users the folder's mode lets write in it besides its
// owner: its group, and all. Root's group counts here for every run: its
// members who may write in the folder must open its lock file too (whether
// they are others than the user is OthersMayWriteIn's question).
bool GroupWrites(const struct stat& folder) { return (folder.st_mode & S_IWGRP) != 0; }
bool AllWrite(const struct stat& folder) { return (folder.st_mode & S_IWOTH) != 0; }

// Whether the lock file of who acts is theirs alone: root's in a sticky
// folder of root's (a shared /tmp-like folder), which no one else may remove
// or replace. Open to all, anyone could hold it against root or write its
// record.
bool RootsStickyFolder(const struct stat& folder) {
  return folder.st_uid == 0 && (folder.st_mode & S_ISVTX) != 0 && ::setfsuid(static_cast<uid_t>(-1)) == 0;
}

// The rights of a folder's lock file of that group: those who may write in
// the folder may open it, no one else.
mode_t LockFileMode(const struct stat& folder, gid_t fileGroup) {
  if (RootsStickyFolder(folder)) return 0600;
  const bool group = (GroupWrites(folder) && fileGroup == folder.st_gid) || AllWrite(folder);
  return 0600 | (group ? 0060 : 0) | (AllWrite(folder) ? 0006 : 0);
}

// Whether no one but those who may write in the folder may open it, and so
// lock it: no class of users reads it that may not write in it, and no
// access list names anyone (its entries are not looked into).
bool OnlyWritersOpen(int dirFd, const struct stat& folder) {
  const mode_t m = folder.st_mode;
  if (((m & S_IRGRP) != 0 && (m & S_IWGRP) == 0) || ((m & S_IROTH) != 0 && (m & S_IWOTH) == 0)) return false;
  return ::fgetxattr(dirFd, "system.posix_acl_access", nullptr, 0) < 0;
}

// A user as a message names them: "user NAME (uid N)", or "uid N" without
// an account.
std::string UserNamed(uid_t uid) {
  char buf[1024];
  passwd pw {};
  passwd* found = nullptr;
  if (::getpwuid_r(uid, &pw, buf, sizeof buf, &found) == 0 && found && found->pw_name && *found->pw_name)
    return "user " + std::string(found->pw_name) + " (uid " + std::to_string(uid) + ")";
  return "uid " + std::to_string(uid);
}

std::string NotAFile(const std::string& path, const struct stat& st) {
  return path + " is " + InstanceKind(st) + ", not a regular file";
}

// The locks that hold a folder, tried without waiting: its lock file's, and
// where only those who may write in it may open it, its own. The lock file
// closes with this; the folder's descriptor is the caller's.
struct FolderLocks {
  std::string folder, file;  // as the start names them
  int fileFd = -1;           // the lock file, open for reading and writing
  struct stat folderStat {}, fileStat {};
  Lock fileLock = Lock::Failed;
  Lock folderLock = Lock::Unsupported;  // Unsupported: not used
  std::string problem;                  // why the lock file cannot hold the folder
  uid_t acting = 0;                     // who acted in the folder

  bool busy() const { return fileLock == Lock::Busy || folderLock == Lock::Busy; }
  // The lock file when it is a regular file, for its record; else -1.
  int recordFd() const { return fileFd >= 0 && S_ISREG(fileStat.st_mode) ? fileFd : -1; }
  // The lock file when its record is believed: a file only who acts may
  // write (theirs, of one name, writable by no group nor others); else -1.
  // It is read through this descriptor, never by its name again, so a file
  // put at the name since is never read, whoever may write in the folder.
  int believedRecordFd() const {
    return recordFd() >= 0 && fileStat.st_uid == acting && fileStat.st_nlink == 1 &&
                   (fileStat.st_mode & (S_IWGRP | S_IWOTH)) == 0
               ? fileFd
               : -1;
  }
  FolderLocks() = default;
  FolderLocks(const FolderLocks&) = delete;
  FolderLocks& operator=(const FolderLocks&) = delete;
  ~FolderLocks() {
    if (fileFd >= 0) ::close(fileFd);
  }
};

// Empty when the lock file may hold the folder: a regular file of someone
// who may write in the folder (its owner, a user of its group where that may
// write in it, anyone where all may; root acting as itself, of root's or the
// owner's), which no one else may open. One of the identity acting gets
// those rights first (one root made acting as itself in another user's
// folder goes to that user).
std::string CheckLockFile(FolderLocks& l) {
  const struct stat& folder = l.folderStat;
  struct stat& st = l.fileStat;
  if (!S_ISREG(st.st_mode)) return NotAFile(l.file, st);
  // A file of more names may be any file of the user's, linked there by
  // another who may write in the folder (where the system lets one link
  // another's file): its owner, rights and bytes are never changed.
  if (st.st_nlink > 1)
    return l.file + " has " + std::to_string(st.st_nlink) +
           " names (hard links): it may be another file, which the start does not change";
  const uid_t acting = static_cast<uid_t>(::setfsuid(static_cast<uid_t>(-1)));  // -1 changes nothing
  if (st.st_uid == acting) {
    // What a file system without owners or rights refuses stays as it is,
    // for the checks below.
    const bool toOwner = acting == 0 && folder.st_uid != 0;
    const bool toGroup = !toOwner && GroupWrites(folder) && st.st_gid != folder.st_gid;
    if ((toOwner || toGroup) &&
        ::fchown(l.fileFd, toOwner ? folder.st_uid : static_cast<uid_t>(-1), folder.st_gid) == 0)
      ::fstat(l.fileFd, &st);
    const mode_t mode = LockFileMode(folder, st.st_gid);
    if ((st.st_mode & 07777) != mode && ::fchmod(l.fileFd, mode) == 0) ::fstat(l.fileFd, &st);
  }
  const bool writer = acting == 0 ? st.st_uid == 0 || st.st_uid == folder.st_uid
                                  : st.st_uid == folder.st_uid || (GroupWrites(folder) && st.st_gid == folder.st_gid) ||
                                        AllWrite(folder);
  if (!writer)
    return l.file + " belongs to uid " + std::to_string(st.st_uid) + ", not to " + (acting == 0 ? "root nor to " : "") +
           "the owner of " + l.folder + (acting != 0 && GroupWrites(folder) ? " nor to its group" : "");
  if ((st.st_mode & 0066 & ~LockFileMode(folder, st.st_gid)) != 0) {
    char mode[16];
    std::snprintf(mode, sizeof mode, "%03o", static_cast<unsigned>(st.st_mode & 07777));
    return l.file + " may be opened by users who may not write in " + l.folder + " (mode " + mode + ")";
  }
  return {};
}

// Tries the locks of the folder open as dirFd (for reading), as the
// identity that acts in it, which makes the lock file when it is missing.
// The lock file is opened never through a link. A busy lock file leaves the
// folder's own lock untried: its holder holds the folder.
void TryFolderLocks(int dirFd, FolderLocks& l) {
  l.file = (l.folder == "/" ? "" : l.folder) + "/" + kLockName;
  l.acting = static_cast<uid_t>(::setfsuid(static_cast<uid_t>(-1)));
  if (::fstat(dirFd, &l.folderStat) != 0) {
    l.problem = Why(l.folder, errno);
    return;
  }
  l.fileFd = ::openat(dirFd, kLockName, O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                      LockFileMode(l.folderStat, l.folderStat.st_gid));
  if (l.fileFd < 0) {
    const int err = errno;
    struct stat st {};
    const bool there = ::fstatat(dirFd, kLockName, &st, AT_SYMLINK_NOFOLLOW) == 0;
    l.problem = there && !S_ISREG(st.st_mode) ? NotAFile(l.file, st) : Why(l.file, err);
    // Another's file that this user may not open: whose it is.
    if (there && S_ISREG(st.st_mode) && err == EACCES && st.st_uid != l.acting)
      l.problem += " (the file of " + UserNamed(st.st_uid) + ")";
  } else if (::fstat(l.fileFd, &l.fileStat) != 0) {
    l.problem = Why(l.file, errno);
  } else {
    l.problem = CheckLockFile(l);
  }
  if (l.problem.empty()) {
    int err = 0;
    l.fileLock = TryLock(l.fileFd, err);
    if (l.fileLock == Lock::Busy) return;
    if (l.fileLock != Lock::Taken) l.problem = "it cannot be locked (" + Why(l.file, err) + ")";
  }
  if (OnlyWritersOpen(dirFd, l.folderStat)) {
    int err = 0;
    l.folderLock = TryLock(dirFd, err);
    // A folder the file system cannot lock (NFS) is held by its lock file.
    if (l.folderLock != Lock::Taken && l.folderLock != Lock::Busy) l.folderLock = Lock::Unsupported;
  }
}

// The live process holding the busy lock: the one the record names when
// /proc/locks lists it among the holders (or lists none), else the first
// listed that lives; 0 when none can be told (a holder that ended, its
// descriptor handed on, or one /proc does not show).
pid_t BusyHolder(const FolderLocks& l, pid_t recorded) {
  const std::vector<pid_t> pids = FlockHolders(l.fileLock == Lock::Busy ? l.fileStat : l.folderStat);
  if (Alive(recorded) && (pids.empty() || std::find(pids.begin(), pids.end(), recorded) != pids.end()))
    return recorded;
  for (pid_t pid : pids)
    if (Alive(pid)) return pid;
  return 0;
}

// A busy lock's holder as a refusal names it when no process can be told.
std::string UntoldHolder(const FolderLocks& l) {
  return l.fileLock == Lock::Busy ? "its lock " + l.file + " is held" : "the folder itself is locked";
}

// What the start says of a folder that others may change: another user's,
// or one that others may write in. Root is not told of the owner: it reaches
// a user's own folder so (sudo) and may change every file anyway.
std::string OpenFolderWarning(const std::string& folder, const struct stat& st) {
  std::vector<std::string> what;
  if (st.st_uid != ::geteuid() && ::geteuid() != 0)
    what.push_back("belongs to another user (uid " + std::to_string(st.st_uid) + ")");
  if (OthersMayWriteIn(st, ::geteuid())) {
    char mode[16];
    std::snprintf(mode, sizeof mode, "%03o", static_cast<unsigned>(st.st_mode & 07777));
    what.push_back(std::string("is writable by other users (mode ") + mode + ")");
  }
  if (what.empty()) return {};
  return "The user folder " + folder + " " + what[0] + (what.size() > 1 ? " and " + what[1] : "") +
         ": others may change or replace your files there.";
}

enum class Answer { Raised, Silent, Stranger };

// The request on a connection, then its answer, waited for a while.
Answer Exchange(int fd) {
  if (!SameUser(fd)) return Answer::Stranger;
  if (::send(fd, kRequest.data(), kRequest.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(kRequest.size()))
    return Answer::Silent;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerWaitMs);
  std::string got;
  while (got.find('\n') == std::string::npos) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) return Answer::Silent;
    pollfd p{fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return Answer::Silent;
    char buf[64];
    const ssize_t n = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return Answer::Silent;  // closed unanswered
    got.append(buf, static_cast<size_t>(n));
  }
  return got == kAnswer ? Answer::Raised : Answer::Silent;
}

// Asks the copy at the socket where() names (looked at again on each try:
// a copy still starting names it once it listens); tried: the last one.
Answer AskToRaise(const std::function<std::string()>& where, std::string& tried) {
  for (int i = 0; i < kConnectTries; ++i) {
    tried = where();
    // A copy still starting names its socket once it listens.
    if (tried.empty()) {
      SleepMs(kConnectWaitMs);
      continue;
    }
    sockaddr_un addr;
    const socklen_t len = Address(tried, addr);
    // Never waits to connect: a full backlog is a copy that takes no requests.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return Answer::Silent;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), len) == 0) {
      const Answer a = Exchange(fd);
      ::close(fd);
      return a;
    }
    const int err = errno;
    ::close(fd);
    // Not there yet: the first copy may still be starting.
    if (err != ENOENT && err != ECONNREFUSED) return Answer::Silent;
    SleepMs(kConnectWaitMs);
  }
  return Answer::Silent;
}

}  // namespace

SingleInstance::~SingleInstance() {
  if (listenFd_ >= 0) {
    // The name goes with the socket, unless another socket has taken it since.
    struct stat st {};
    if (::lstat(socketPath_.c_str(), &st) == 0 && st.st_dev == socketDev_ && st.st_ino == socketIno_)
      ::unlink(socketPath_.c_str());
    ::close(listenFd_);
  }
  // The private folder made for the socket goes with it, when nothing else is there.
  if (!socketFolder_.empty()) ::rmdir(socketFolder_.c_str());
  if (recordFd_ >= 0) ::close(recordFd_);
  for (int fd : placeFds_) ::close(fd);
  if (folderFd_ >= 0) ::close(folderFd_);  // releases the locks
}

bool SingleInstance::HoldPlaces(const std::vector<std::string>& places, std::string* problem) {
  heldPlace_.clear();
  struct stat st {};
  if (folderFd_ < 0 || ::fstat(folderFd_, &st) != 0) return true;
  std::vector<std::pair<dev_t, ino_t>> held = {{st.st_dev, st.st_ino}};
  for (const std::string& place : places) {
    if (place == folderPath_) continue;
    // A place in the folder is reached from the folder held, not by its path:
    // a folder made at that path since names another.
    std::optional<FolderThroughDescriptor> through;
    std::string way = place;
    if (place.size() > folderPath_.size() + 1 && place.compare(0, folderPath_.size(), folderPath_) == 0 &&
        place[folderPath_.size()] == '/') {
      through.emplace(folderFd_, folderOwner_);
      way = through->path() + place.substr(folderPath_.size());
    }
    // A place is opened by the walk of its way, from the folder held, as
    // who acts there (see platform/core/folders.h), and it is the folder the
    // walk looked at: another user's link on the way or in its place, put
    // there whenever, is not followed (the start refused the place behind
    // one), and none leads to a folder of root's. A place not there yet is
    // made when first used.
    const OpenedFolder opened = OpenFolderWay(way, false);
    if (opened.fd < 0) continue;
    const int fd = opened.fd;
    const AsOwnerOf as(opened.owner);
    if (!as || ::fstat(fd, &st) != 0 ||
        std::find(held.begin(), held.end(), std::pair{st.st_dev, st.st_ino}) != held.end()) {
      ::close(fd);
      continue;
    }
    FolderLocks locks;
    locks.folder = place;
    TryFolderLocks(fd, locks);
    if (locks.busy() || !locks.problem.empty()) {
      ::close(fd);
      if (!locks.busy()) {
        if (problem) *problem = locks.problem;
        return false;
      }
      const pid_t copy = BusyHolder(locks, 0);
      holder_ = copy ? "process " + std::to_string(copy) : UntoldHolder(locks);
      heldByCopy_ = copy && RunsThisProgram(copy);
      heldPlace_ = place;
      return false;
    }
    held.emplace_back(st.st_dev, st.st_ino);
    placeFds_.push_back(fd);
    placeFds_.push_back(std::exchange(locks.fileFd, -1));
    placeLockFiles_.push_back(locks.file);
  }
  return true;
}

// The user folder opened, and its locks tried; what is still open closes
// with it. Its lock file is its record.
struct SingleInstance::Opening {
  int dirFd = -1;
  WayOwner owner;  // who acts in the folder
  FolderLocks locks;

  Opening() = default;
  Opening(const Opening&) = delete;
  Opening& operator=(const Opening&) = delete;
  ~Opening() {
    if (dirFd >= 0) ::close(dirFd);
  }
};

SingleInstance::Result SingleInstance::Acquire(const std::string& folderIn, std::string* error, bool windowed,
                                                bool rendezvous, const std::vector<std::string>& places) {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return Result::Error;
  };
  std::string folder = folderIn.empty() ? std::string(".") : folderIn;
  if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  Opening o;
  if (std::string why = OpenFolderAndLocks(folder, o); !why.empty()) return fail(std::move(why));
  if (o.locks.busy()) return AskToComeToTheFront(o, windowed, rendezvous);
  if (!o.locks.problem.empty()) return fail(o.locks.problem);
  // The rendezvous folder an earlier run recorded is taken again only from
  // a record this user alone could write.
  const std::string recordedSocket =
      o.locks.believedRecordFd() >= 0 ? ReadRecord(o.locks.believedRecordFd()).socket : std::string();
  TakeFolder(o);
  std::string placeProblem;
  if (!HoldPlaces(places, &placeProblem)) {
    LetFolderGo();
    return placeProblem.empty() ? Result::PlaceHeld : fail(std::move(placeProblem));
  }
  WarnOfFolder(o);
  if (windowed && rendezvous) Listen(recordedSocket);
  WriteRecord(o.locks.file, windowed);
  return Result::First;
}

// Opens the folder (made when missing) and tries its locks without waiting:
// empty, or why the folder cannot be opened.
std::string SingleInstance::OpenFolderAndLocks(const std::string& folder, Opening& o) {
  // The folder is opened once, by walking its way from descriptors, which
  // decides who acts there: run as root on another user's folder, that
  // user, for its lock file here and for all the run does there after (see
  // platform/core/folders.h). No link of theirs leads to root's files.
  const OpenedFolder opened = OpenFolderWay(folder, true);
  if (!opened.refused.empty()) return opened.refused;
  if (opened.fd < 0) return Why(folder, opened.err);
  o.dirFd = opened.fd;
  o.owner = opened.owner;
  // The runtime folder and the socket after are root's own.
  const AsOwnerOf asOwner(o.owner);
  if (!asOwner) return Why(folder, errno);
  o.locks.folder = folder;
  TryFolderLocks(o.dirFd, o.locks);
  return {};
}

// A lock this start cannot take is a copy holding the folder, whoever holds
// it: this copy never runs beside it, whatever the answer (the last to end
// would write over what the other saved). Only a windowed start asks, and
// only a windowed copy is asked.
SingleInstance::Result SingleInstance::AskToComeToTheFront(Opening& o, bool windowed, bool rendezvous) {
  // Where others may write the record, only the holder the kernel gives
  // is said, and the record names neither the host nor the display.
  const int record = o.locks.believedRecordFd();
  const pid_t copy = BusyHolder(o.locks, record >= 0 ? static_cast<pid_t>(std::atol(ReadRecord(record).pid.c_str())) : 0);
  bool headless = false;
  // A process seen not to run the program is only the one that holds the
  // lock, whatever the record says of a copy.
  heldByCopy_ = copy && RunsThisProgram(copy);
  holder_ = heldByCopy_ ? DescribeHolder(record, copy, headless)
            : copy      ? "process " + std::to_string(copy)
                        : UntoldHolder(o.locks);
  heldReason_.clear();
  if (!windowed || headless || !rendezvous) {
    if (windowed && headless) heldReason_ = "it runs without a window";
    return Result::Held;
  }
  // The record is read again while asking; nothing stays locked meanwhile.
  if (o.locks.fileLock == Lock::Taken) ::flock(o.locks.fileFd, LOCK_UN);
  if (o.locks.folderLock == Lock::Taken) ::flock(o.dirFd, LOCK_UN);
  const std::string own = RuntimeSocket(o.locks.folderStat.st_dev, o.locks.folderStat.st_ino);
  const std::string name = SocketName(o.locks.folderStat.st_dev, o.locks.folderStat.st_ino);
  // The record, believed or not, may tell only in which of the user's
  // private folders the socket of this folder's name lies.
  const int anyRecord = o.locks.recordFd();
  auto where = [&] {
    std::string recorded = anyRecord >= 0 ? RecordedSocket(anyRecord, name) : std::string();
    return recorded.empty() ? own : recorded;
  };
  const Answer answer = AskToRaise(where, socketPath_);
  if (socketPath_.empty()) {
    heldReason_ = "it cannot be asked to come to the front (" + o.locks.file + " names no socket of yours)";
    return Result::Held;
  }
  switch (answer) {
    case Answer::Raised: return Result::RaisedOther;
    case Answer::Stranger: heldReason_ = "the socket " + socketPath_ + " is another user's"; break;
    case Answer::Silent: heldReason_ = "it does not answer at " + socketPath_; break;
  }
  return Result::Held;
}

// No lock is held by another: this copy holds the folder, by its descriptor
// and the locks taken.
void SingleInstance::TakeFolder(Opening& o) {
  folderFd_ = std::exchange(o.dirFd, -1);
  recordFd_ = std::exchange(o.locks.fileFd, -1);
  folderOwner_ = o.owner;
  folderPath_ = o.locks.folder;
  recordPath_ = o.locks.file;
}

std::vector<std::string> SingleInstance::LockFilesLost() const {
  std::vector<std::string> lost;
  auto look = [&](int dirFd, int fileFd, const std::string& file) {
    struct stat folder {}, held {}, now {};
    // A folder deleted under the run is the saves' to say.
    if (dirFd < 0 || fileFd < 0 || ::fstat(dirFd, &folder) != 0 || folder.st_nlink == 0 ||
        ::fstat(fileFd, &held) != 0)
      return;
    if (::fstatat(dirFd, kLockName, &now, AT_SYMLINK_NOFOLLOW) != 0)
      lost.push_back(file + " was removed");
    else if (now.st_dev != held.st_dev || now.st_ino != held.st_ino)
      lost.push_back(file + " was replaced");
  };
  look(folderFd_, recordFd_, recordPath_);
  for (size_t i = 0; i + 1 < placeFds_.size() && i / 2 < placeLockFiles_.size(); i += 2)
    look(placeFds_[i], placeFds_[i + 1], placeLockFiles_[i / 2]);
  return lost;
}

void SingleInstance::LetFolderGo() {
  for (int fd : placeFds_) ::close(fd);
  placeFds_.clear();
  placeLockFiles_.clear();
  ::close(std::exchange(recordFd_, -1));
  ::close(std::exchange(folderFd_, -1));
  folderOwner_ = {};
  folderPath_.clear();
}

// What the start says of the folder taken: one others may change.
void SingleInstance::WarnOfFolder(const Opening& o) {
  warnings_.clear();
  if (std::string open = OpenFolderWarning(o.locks.folder, o.locks.folderStat); !open.empty())
    warnings_.push_back(std::move(open));
}

// The record, in the lock file held while this copy runs: what a second
// start tells of this copy, and where it listens. Without it, that start
// says less and may not reach this copy; the start says so.
void SingleInstance::WriteRecord(const std::string& recordPath, bool windowed) {
  const std::string record = Record(windowed, listening() ? socketPath_ : std::string());
  if (!Rewrite(recordFd_, record)) {
    const int err = errno;
    warnings_.push_back("The record " + recordPath + " cannot be written (" + std::strerror(err) +
                        "): another start tells less of this copy" +
                        (listening() ? " and may not bring it to the front." : "."));
  }
}

void SingleInstance::Listen(const std::string& recordedSocket) {
  struct stat st {};
  if (::fstat(folderFd_, &st) != 0) {
    rendezvousProblem_ = Why("the user folder", errno);
    return;
  }
  const std::string name = SocketName(st.st_dev, st.st_ino);
  socketPath_ = RuntimeSocket(st.st_dev, st.st_ino);
  if (socketPath_.empty()) {
    socketFolder_ = PrivateSocketFolder(recordedSocket, name.size(), &rendezvousProblem_);
    if (socketFolder_.empty()) return;
    socketPath_ = socketFolder_ + "/" + name;
  }
  // Holding the folder, a socket left at this name is stale; anything else
  // there is named and left alone.
  if (::lstat(socketPath_.c_str(), &st) == 0) {
    if (!S_ISSOCK(st.st_mode)) {
      rendezvousProblem_ = socketPath_ + " is in the way: " + InstanceKind(st) + " has its name";
      return;
    }
    ::unlink(socketPath_.c_str());
  }
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) {
    rendezvousProblem_ = Why("socket", errno);
    return;
  }
  sockaddr_un addr;
  const socklen_t len = Address(socketPath_, addr);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0 || ::listen(fd, 8) != 0 ||
      ::lstat(socketPath_.c_str(), &st) != 0) {
    rendezvousProblem_ = Why(socketPath_, errno);
    ::close(fd);
    return;
  }
  socketDev_ = st.st_dev;
  socketIno_ = st.st_ino;
  listenFd_ = fd;
}

int SingleInstance::PollRaiseRequests() {
  if (listenFd_ < 0) return 0;
  int n = 0;
  while (true) {
    const int c = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (c < 0) {
      if (errno == EINTR) continue;
      break;
    }
    // Only the user's own requests are obeyed, and answered; what one says
    // does not matter.
    if (SameUser(c)) {
      char buf[64];
      while (::recv(c, buf, sizeof buf, MSG_DONTWAIT) > 0) {
      }
      ::send(c, kAnswer.data(), kAnswer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
      ++n;
    }
    ::close(c);
  }
  return n;
}

WindowId StartRaiseListener(SingleInstance& instance, std::function<void()> raise, uint32_t periodMs) {
  if (!instance.listening()) return 0;
  auto state = std::make_shared<std::function<void()>>(std::move(raise));
  SingleInstance* inst = &instance;
  if (!IsWindowClassRegistered(kListenerClass))
    RegisterWindowClass({std::string(kListenerClass), DefWindowProc});
  CreateParams cp;
  cp.className = std::string(kListenerClass);
  cp.style = style::kNoActivate;
  const WindowId w = CreateWindow(cp);
  if (!w) return 0;
  SetWindowProc(w, [state, inst](WindowId win, uint32_t m, uintptr_t wp, intptr_t lp) -> intptr_t {
    if (m == msg::kTimer && wp == kPollTimer) {
      for (int n = inst->PollRaiseRequests(); n > 0; --n)
        if (*state) (*state)();
      return 0;
    }
    return DefWindowProc(win, m, wp, lp);
  });
  SetTimer(w, kPollTimer, periodMs);
  return w;
}

void RaiseMainWindow() {
  const WindowId w = GetMainWindow();
  if (w) {
    // The open form (or a dialog over it) stays active and keeps the keys;
    // when none of the program's windows is active, the one that was before
    // the program lost the desktop's focus is activated again.
    ShowWindow(w, true);
    if (!GetActiveWindow()) ReactivateProgram();
  }
  if (Backend* b = GetBackend()) b->Raise();
}

}  // namespace plat
