#include "platform/instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/core/clock.h"
#include "platform/core/files.h"
#include "platform/system.h"

namespace plat {

namespace {

constexpr std::string_view kListenerClass = "#instance";
constexpr uint32_t kPollTimer = 1;
constexpr int kConnectTries = 20;     // a first copy still starting gets this many chances
constexpr uint32_t kConnectWaitMs = 100;

std::string Why(const std::string& what, int err) { return what + ": " + std::strerror(err); }

// The socket's address: its path in the folder, or, when that is too long for
// a socket address, a name in the abstract namespace derived from the path.
socklen_t Address(const std::string& path, sockaddr_un& addr) {
  std::memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  if (path.size() < sizeof addr.sun_path) {
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + 1);
  }
  const std::string name = "orvinelle-" + std::to_string(std::hash<std::string>{}(path));
  std::memcpy(addr.sun_path + 1, name.data(), name.size());
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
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
// about the copy holding the folder.
std::string Record(bool windowed) {
  return "pid " + std::to_string(::getpid()) + "\nhost " + OwnHost() + "\n" +
         (windowed ? "display " + OwnDisplay() : std::string("headless")) + "\n";
}

// "process 123 on display :0", "process 123 on display :0 of host h",
// "process 123, headless"; "another process" while the record is not written.
std::string DescribeHolder(int fd, bool& headless) {
  char buf[512];
  const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
  const std::string text(buf, n > 0 ? static_cast<size_t>(n) : 0);
  std::string pid, host, display;
  headless = false;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    const size_t space = line.find(' ');
    const std::string key = line.substr(0, space), value = space == std::string::npos ? "" : line.substr(space + 1);
    if (key == "pid") pid = value;
    if (key == "host") host = value;
    if (key == "display") display = value;
    if (key == "headless") headless = true;
  }
  if (pid.empty()) return "another process";
  std::string out = "process " + pid;
  if (headless) out += ", headless";
  else if (!display.empty()) out += " on display " + display;
  if (!host.empty() && host != OwnHost()) out += (headless ? ", on host " : " of host ") + host;
  return out;
}

bool AskToRaise(const std::string& path) {
  sockaddr_un addr;
  const socklen_t len = Address(path, addr);
  for (int i = 0; i < kConnectTries; ++i) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), len) == 0) {
      static constexpr char kRequest[] = "raise\n";
      const bool sent = ::write(fd, kRequest, sizeof kRequest - 1) == static_cast<ssize_t>(sizeof kRequest - 1);
      ::close(fd);
      return sent;
    }
    ::close(fd);
    GetClock().Sleep(kConnectWaitMs);
  }
  return false;
}

}  // namespace

SingleInstance::~SingleInstance() {
  if (listenFd_ >= 0) ::close(listenFd_);
  if (unlinkSocket_) ::unlink(socketPath_.c_str());
  if (lockFd_ >= 0) ::close(lockFd_);  // releases the lock
}

SingleInstance::Result SingleInstance::Acquire(const std::string& folderIn, std::string* error, bool windowed) {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return Result::Error;
  };
  std::string folder = folderIn.empty() ? std::string(".") : folderIn;
  if (folder.back() == '/') folder.pop_back();
  if (!CreateFolder(folder)) return fail("cannot make the folder " + folder);
  const std::string lockPath = folder + "/orvinelle.lock";
  socketPath_ = folder + "/orvinelle.sock";
  // The lock is the folder itself: a file of its name could be removed, or
  // replaced by a folder or a link, under a running copy.
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return fail(Why(folder, errno));
  // The record beside it says who holds the folder; never through a link.
  const int recordFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  struct stat st {};
  const bool recordUsable = recordFd >= 0 && ::fstat(recordFd, &st) == 0 && S_ISREG(st.st_mode);
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    bool headless = false;
    holder_ = recordUsable ? DescribeHolder(recordFd, headless) : "another process";
    ::close(fd);
    if (recordFd >= 0) ::close(recordFd);
    if (err != EWOULDBLOCK) return fail(Why(folder, err));
    // Whatever the answer, this copy never runs beside the one holding the
    // folder: the last to end would write over what the other saved.
    heldReason_.clear();
    if (!windowed) return Result::Held;
    if (headless) {
      heldReason_ = "it runs without a window";
      return Result::Held;
    }
    if (AskToRaise(socketPath_)) return Result::RaisedOther;
    heldReason_ = "it does not answer at " + socketPath_;
    return Result::Held;
  }
  lockFd_ = fd;
  // What a second start tells of this copy; without it, it says less.
  if (recordUsable) {
    const std::string record = Record(windowed);
    const bool recorded = ::ftruncate(recordFd, 0) == 0 && ::pwrite(recordFd, record.data(), record.size(), 0) > 0;
    (void)recorded;
  }
  if (recordFd >= 0) ::close(recordFd);
  // Holding the lock, any socket file left here is stale.
  sockaddr_un addr;
  const socklen_t len = Address(socketPath_, addr);
  if (addr.sun_path[0] != '\0') ::unlink(socketPath_.c_str());
  if (!windowed) return Result::First;
  listenFd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (listenFd_ < 0) return fail(Why("socket", errno));
  if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), len) != 0 || ::listen(listenFd_, 8) != 0)
    return fail(Why(socketPath_, errno));
  unlinkSocket_ = addr.sun_path[0] != '\0';
  return Result::First;
}

int SingleInstance::PollRaiseRequests() {
  if (listenFd_ < 0) return 0;
  int n = 0;
  while (true) {
    const int c = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (c < 0) {
      if (errno == EINTR) continue;
      break;
    }
    // Any connection is a request to raise; what it says does not matter.
    ::close(c);
    ++n;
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
