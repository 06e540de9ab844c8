#include "platform/instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/socket.h>
#include <sys/un.h>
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
constexpr char kRecordName[] = "orvinelle.lock";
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
std::string Kind(const struct stat& st) {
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
  if (!S_ISDIR(st.st_mode)) return path + " is " + Kind(st) + ", not a folder";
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
// while it has not (the record then may name a copy long ended).
std::string DescribeHolder(int fd, pid_t copy, bool& headless) {
  const RecordFields r = ReadRecord(fd);
  headless = false;
  std::string out = "process " + std::to_string(copy);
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

// Whether name is one SocketName gives, "orvinelle-DEV-INO.sock" in
// hexadecimal: the record never sends a start to another program's socket.
bool RendezvousName(std::string_view name) {
  constexpr std::string_view kStart = "orvinelle-", kEnd = ".sock";
  if (!name.starts_with(kStart) || !name.ends_with(kEnd)) return false;
  const std::string_view numbers = name.substr(kStart.size(), name.size() - kStart.size() - kEnd.size());
  const size_t dash = numbers.find('-');
  auto hex = [](std::string_view s) {
    return !s.empty() && s.find_first_not_of("0123456789abcdef") == std::string_view::npos;
  };
  return dash != std::string_view::npos && hex(numbers.substr(0, dash)) && hex(numbers.substr(dash + 1));
}

// The socket the record names, when it is a socket of the user's own in a
// folder only the user may enter (the peer's credentials are checked too);
// empty otherwise.
std::string RecordedSocket(int fd) {
  const std::string path = ReadRecord(fd).socket;
  if (path.empty() || path[0] != '/' || path.size() > kMaxSocketPath) return {};
  if (!RendezvousName(path.substr(path.rfind('/') + 1))) return {};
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

// What /proc tells of a process: whether it lives, its name (the kernel's,
// from its program's file name) and its effective user.
struct ProcessLook {
  bool alive = false;
  std::string name;
  uid_t uid = 0;
};

ProcessLook LookAt(const std::string& pid) {
  ProcessLook look;
  FILE* f = std::fopen(("/proc/" + pid + "/status").c_str(), "re");
  if (!f) return look;
  char line[256];
  unsigned long ids[4];
  while (std::fgets(line, sizeof line, f)) {
    if (std::strncmp(line, "Name:\t", 6) == 0) {
      look.name = line + 6;
      if (!look.name.empty() && look.name.back() == '\n') look.name.pop_back();
    } else if (std::sscanf(line, "Uid: %lu %lu %lu %lu", &ids[0], &ids[1], &ids[2], &ids[3]) == 4) {
      look.uid = static_cast<uid_t>(ids[1]);
      look.alive = true;
    }
  }
  std::fclose(f);
  return look;
}

// The first of pids that is a running copy of this program: alive, of this
// program's name or named by the record, which only a copy writes; 0 when
// none is. Whoever runs it: the user, root acting as the user, another user
// on a folder or a place they share; every one of them saves what it holds.
// A process that has ended, another program: neither holds the folder for a
// copy of the program.
pid_t RunningCopyAmong(const std::vector<pid_t>& pids, pid_t recorded) {
  static const std::string own = LookAt("self").name;
  for (pid_t pid : pids) {
    const ProcessLook look = LookAt(std::to_string(pid));
    if (look.alive && (look.name == own || pid == recorded)) return pid;
  }
  return 0;
}

// What the start says of a lock on what that is no running copy's: a live
// holder by its process number and whether it is another user's.
std::string ForeignLock(const std::vector<pid_t>& pids, const std::string& what) {
  for (pid_t pid : pids) {
    const ProcessLook look = LookAt(std::to_string(pid));
    if (look.alive)
      return std::string(look.uid != ::geteuid() ? "Another user" : "Another program") + " holds a lock on " + what +
             " (process " + std::to_string(pid) + ")";
  }
  return "Another process holds a lock on " + what;
}

// What the start says of a folder that others may change: another user's,
// or one that others may write in. Root is not told of the owner: it reaches
// a user's own folder so (sudo) and may change every file anyway.
std::string OpenFolderWarning(const std::string& folder, const struct stat& st) {
  std::vector<std::string> what;
  if (st.st_uid != ::geteuid() && ::geteuid() != 0)
    what.push_back("belongs to another user (uid " + std::to_string(st.st_uid) + ")");
  if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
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

bool SingleInstance::HoldPlaces(const std::vector<std::string>& places) {
  struct stat st {};
  if (folderFd_ < 0 || ::fstat(folderFd_, &st) != 0) return true;
  std::vector<std::pair<dev_t, ino_t>> held = {{st.st_dev, st.st_ino}};
  for (const std::string& place : places) {
    if (place == folderPath_) continue;
    // A place in the folder is reached from the folder held, not by its path:
    // a folder made at that path since names another.
    int base = AT_FDCWD;
    std::string name = place;
    if (place.size() > folderPath_.size() + 1 && place.compare(0, folderPath_.size(), folderPath_) == 0 &&
        place[folderPath_.size()] == '/') {
      base = folderFd_;
      name = place.substr(folderPath_.size() + 1);
    }
    // Run as root, another user's link is never followed (the start refused
    // the place behind it).
    if (::geteuid() == 0 && ::fstatat(base, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode) &&
        st.st_uid != 0)
      continue;
    // A place not there yet is made when first used. It is opened as who
    // acts on its way, from the folder held (see platform/core/folders.h): a
    // link another user put in its place after the look above never leads
    // to a folder of root's.
    std::optional<FolderThroughDescriptor> through;
    if (base == folderFd_) through.emplace(folderFd_, folderOwner_);
    const std::string way = through ? through->path() + "/" + name : place;
    int fd = -1;
    if (const AsOwnerOf as(way); as) fd = ::open(as.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) continue;
    if (::fstat(fd, &st) != 0 ||
        std::find(held.begin(), held.end(), std::pair{st.st_dev, st.st_ino}) != held.end()) {
      ::close(fd);
      continue;
    }
    int err = 0;
    const Lock lock = TryLock(fd, err);
    if (lock == Lock::Busy)
      if (const pid_t copy = RunningCopyAmong(FlockHolders(st), 0)) {
        ::close(fd);
        holder_ = "process " + std::to_string(copy);
        heldPlace_ = place;
        return false;
      }
    if (lock != Lock::Taken) {
      ::close(fd);
      continue;
    }
    held.emplace_back(st.st_dev, st.st_ino);
    placeFds_.push_back(fd);
  }
  return true;
}

// The user folder and its record, opened and each tried for its lock; what
// is still open closes with it.
struct SingleInstance::Opening {
  std::string folder, recordPath;
  int dirFd = -1, recordFd = -1;
  WayOwner owner;  // who acts in the folder
  Lock dirLock = Lock::Failed, recordLock = Lock::Unsupported;
  int dirErr = 0, recordErr = 0;
  struct stat folderStat {}, recordStat {};
  bool recordUsable = false;  // a regular file, reached without a link
  // The holders of a lock that was busy.
  std::vector<pid_t> folderHolders, recordHolders;

  bool folderTaken() const { return dirLock == Lock::Taken; }
  bool recordTaken() const { return recordLock == Lock::Taken; }
  // A lock taken, or one another holds: the folder can be locked.
  bool lockable() const {
    return folderTaken() || recordTaken() || dirLock == Lock::Busy || recordLock == Lock::Busy;
  }
  Opening() = default;
  Opening(const Opening&) = delete;
  Opening& operator=(const Opening&) = delete;
  ~Opening() {
    if (recordFd >= 0) ::close(recordFd);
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
  if (std::string why = OpenFolderAndRecord(folder, o); !why.empty()) return fail(std::move(why));
  if (const pid_t copy = FindRunningCopy(o)) return AskToComeToTheFront(o, copy, windowed, rendezvous);
  if (!o.lockable()) return fail("it cannot be locked (" + WhyNoLock(o) + ")");
  TakeFolder(o);
  if (!HoldPlaces(places)) {
    LetFolderGo();
    return Result::PlaceHeld;
  }
  WarnOfFolder(o);
  if (windowed && rendezvous) Listen(o.recordUsable ? ReadRecord(o.recordFd).socket : std::string());
  if (o.recordTaken()) WriteRecord(o, windowed);
  return Result::First;
}

// Opens the folder (made when missing) and its record, and tries the lock of
// each without waiting: empty, or why the folder cannot be used.
std::string SingleInstance::OpenFolderAndRecord(const std::string& folder, Opening& o) {
  o.folder = folder;
  o.recordPath = folder + "/" + kRecordName;
  // The folder is opened once, by walking its way from descriptors, which
  // decides who acts there: run as root on another user's folder, that
  // user, for its record here and for all the run does there after (see
  // platform/core/folders.h). No link of theirs leads to root's files.
  const OpenedFolder opened = OpenFolderWay(folder, true);
  if (!opened.refused.empty()) return opened.refused;
  if (opened.fd < 0) return Why(folder, opened.err);
  o.dirFd = opened.fd;
  o.owner = opened.owner;
  std::optional<AsOwnerOf> asOwner(std::in_place, o.owner);
  if (!*asOwner) return Why(folder, errno);
  o.dirLock = TryLock(o.dirFd, o.dirErr);
  // The record, never through a link, and only when it is a regular file.
  o.recordFd = ::openat(o.dirFd, kRecordName, O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (o.recordFd < 0) o.recordErr = errno;
  const uid_t actingAs = o.owner.uid;
  asOwner.reset();  // the runtime folder and the socket are root's own
  o.recordUsable = o.recordFd >= 0 && ::fstat(o.recordFd, &o.recordStat) == 0 && S_ISREG(o.recordStat.st_mode);
  // The record is the user's alone.
  if (o.recordUsable && (o.recordStat.st_uid == ::geteuid() || (actingAs != 0 && o.recordStat.st_uid == actingAs)) &&
      (o.recordStat.st_mode & 077) != 0)
    ::fchmod(o.recordFd, 0600);
  o.recordLock = o.recordUsable ? TryLock(o.recordFd, o.recordErr) : Lock::Unsupported;
  ::fstat(o.dirFd, &o.folderStat);
  return {};
}

// The running copy of the program among the holders of the locks, or 0. A
// running copy holds both locks (or one, when the record was removed or
// replaced under it, or the folder cannot be locked). A lock held by
// anything else (another user's process, another program, a descriptor a
// process that ended handed on) never stops a start.
pid_t SingleInstance::FindRunningCopy(Opening& o) {
  if (o.dirLock == Lock::Busy) o.folderHolders = FlockHolders(o.folderStat);
  if (o.recordLock == Lock::Busy) o.recordHolders = FlockHolders(o.recordStat);
  const pid_t recordedPid = o.recordUsable ? static_cast<pid_t>(std::atol(ReadRecord(o.recordFd).pid.c_str())) : 0;
  if (const pid_t copy = RunningCopyAmong(o.folderHolders, recordedPid)) return copy;
  return RunningCopyAmong(o.recordHolders, recordedPid);
}

// Whatever the answer, this copy never runs beside the one holding the
// folder: the last to end would write over what the other saved. Only a
// windowed start asks, and only a windowed copy is asked.
SingleInstance::Result SingleInstance::AskToComeToTheFront(Opening& o, pid_t copy, bool windowed, bool rendezvous) {
  bool headless = false;
  holder_ = DescribeHolder(o.recordUsable ? o.recordFd : -1, copy, headless);
  heldReason_.clear();
  if (!windowed || headless || !rendezvous) {
    if (windowed && headless) heldReason_ = "it runs without a window";
    return Result::Held;
  }
  // The record is read again while asking; nothing stays locked meanwhile.
  if (o.recordTaken()) ::flock(o.recordFd, LOCK_UN);
  if (o.folderTaken()) ::flock(o.dirFd, LOCK_UN);
  const std::string own = RuntimeSocket(o.folderStat.st_dev, o.folderStat.st_ino);
  auto where = [&] {
    std::string recorded = o.recordUsable ? RecordedSocket(o.recordFd) : std::string();
    return recorded.empty() ? own : recorded;
  };
  const Answer answer = AskToRaise(where, socketPath_);
  if (socketPath_.empty()) {
    heldReason_ = "it cannot be asked to come to the front (" + o.recordPath + " names no socket of yours)";
    return Result::Held;
  }
  switch (answer) {
    case Answer::Raised: return Result::RaisedOther;
    case Answer::Stranger: heldReason_ = "the socket " + socketPath_ + " is another user's"; break;
    case Answer::Silent: heldReason_ = "it does not answer at " + socketPath_; break;
  }
  return Result::Held;
}

// Why the folder cannot be locked at all: neither lock taken nor held by another.
std::string SingleInstance::WhyNoLock(const Opening& o) {
  if (o.dirLock == Lock::Failed) return Why(o.folder, o.dirErr);
  if (o.recordFd < 0) return Why(o.recordPath, o.recordErr);
  if (!o.recordUsable) return o.recordPath + " is " + Kind(o.recordStat) + ", not a regular file";
  return Why(o.recordPath, o.recordErr);
}

// No running copy holds the folder: this copy does, by its descriptor, with
// the locks it could take.
void SingleInstance::TakeFolder(Opening& o) {
  folderFd_ = std::exchange(o.dirFd, -1);
  folderOwner_ = o.owner;
  folderPath_ = o.folder;
}

void SingleInstance::LetFolderGo() {
  for (int fd : placeFds_) ::close(fd);
  placeFds_.clear();
  ::close(std::exchange(folderFd_, -1));
  folderOwner_ = {};
  folderPath_.clear();
}

// What the start says of the folder taken: a lock on it or its record that no
// running copy holds, and a folder others may change.
void SingleInstance::WarnOfFolder(const Opening& o) {
  warnings_.clear();
  const std::string theFolder = "the user folder " + o.folder;
  if (o.dirLock == Lock::Busy && o.recordTaken())
    warnings_.push_back(ForeignLock(o.folderHolders, theFolder) + "; this copy holds it by " + o.recordPath + ".");
  else if (o.recordLock == Lock::Busy && o.folderTaken())
    warnings_.push_back(ForeignLock(o.recordHolders, o.recordPath) + "; this copy holds the user folder itself.");
  else if (!o.folderTaken() && !o.recordTaken())
    warnings_.push_back(ForeignLock(o.folderHolders.empty() ? o.recordHolders : o.folderHolders, theFolder) +
                        "; this copy runs without a lock on it: start no other copy on this folder while it runs.");
  if (std::string open = OpenFolderWarning(o.folder, o.folderStat); !open.empty()) warnings_.push_back(std::move(open));
}

// The record, held while this copy runs: what a second start tells of this
// copy, and where it listens. Without it, that start says less and may not
// reach this copy; the start says so.
void SingleInstance::WriteRecord(Opening& o, bool windowed) {
  recordFd_ = std::exchange(o.recordFd, -1);
  const std::string record = Record(windowed, listening() ? socketPath_ : std::string());
  if (!Rewrite(recordFd_, record)) {
    const int err = errno;
    warnings_.push_back("The record " + o.recordPath + " cannot be written (" + std::strerror(err) +
                        "): another start tells less of this copy" +
                        (listening() ? " and may not bring it to the front." : "."));
  }
  // Made by root in another user's folder, the record is that user's: their
  // next start opens it to take its lock.
  if (::geteuid() == 0 && o.recordStat.st_uid == 0 && o.folderStat.st_uid != 0 &&
      ::fchown(recordFd_, o.folderStat.st_uid, o.folderStat.st_gid) != 0) {
    // A file system without owners: it stays root's.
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
      rendezvousProblem_ = socketPath_ + " is in the way: " + Kind(st) + " has its name";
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
