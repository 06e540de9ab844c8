// One running copy per user folder: a second copy asks the first to come to
// the front, a headless one is told the folder is held. The program's own
// runs are in tests/app/two_copies_test.cpp.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>

#include "platform/instance.h"
#include "tests/platform_dialogs/rig.h"
#include "tests/support/nobody.h"
#include "tests/support/program_fixture.h"

using namespace plat;
namespace fs = std::filesystem;

namespace {

// In the run's own folder: as root, a user folder is not made in one that
// all may write in (/tmp when TMPDIR is not set).
std::string FreshFolder(const char* name) {
  const fs::path p = TestHomesFolder() / (std::string(name) + "_" + std::to_string(::getpid()));
  fs::remove_all(p);
  return p.string();
}

// A runtime folder of the test's own for the rendezvous sockets.
struct RuntimeFolder {
  RuntimeFolder() {
    fs::create_directories(path);
    fs::permissions(path, fs::perms::owner_all);
    ::setenv("XDG_RUNTIME_DIR", path.c_str(), 1);
  }
  ~RuntimeFolder() {
    ::unsetenv("XDG_RUNTIME_DIR");
    fs::remove_all(path);
  }
  // Made here and kept short: a socket's path has room for 107 bytes.
  const fs::path path = fs::path(testing::TempDir()) / ("orv_run_" + std::to_string(::getpid()));
};

// A second copy's Acquire, which waits for the first's answer, on a thread
// of its own while turn() lets the first take requests; its result.
SingleInstance::Result AcquireBeside(SingleInstance& second, const std::string& folder,
                                     const std::function<void()>& turn) {
  auto result = std::async(std::launch::async, [&] { return second.Acquire(folder); });
  for (int i = 0; i < 1000 && result.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready; ++i)
    turn();
  return result.get();
}

TEST(SingleInstance, SecondCopyAsksTheFirstToRaiseAndTheLockGoesWithTheFirst) {
  const RuntimeFolder run;
  const std::string folder = FreshFolder("orv_instance");
  std::string socket;
  {
    SingleInstance first;
    ASSERT_EQ(first.Acquire(folder), SingleInstance::Result::First);
    EXPECT_TRUE(first.first());
    EXPECT_TRUE(fs::exists(folder + "/orvinelle.lock"));
    socket = first.socketPath();
    EXPECT_EQ(fs::path(socket).parent_path(), run.path);
    EXPECT_TRUE(fs::is_socket(socket));
    EXPECT_EQ(first.PollRaiseRequests(), 0);
    int requests = 0;
    for (int i = 0; i < 2; ++i) {
      SingleInstance second;
      EXPECT_EQ(AcquireBeside(second, folder, [&] { requests += first.PollRaiseRequests(); }),
                SingleInstance::Result::RaisedOther);
      EXPECT_FALSE(second.first());
    }
    EXPECT_EQ(requests, 2);
    EXPECT_EQ(first.PollRaiseRequests(), 0);
  }
  // The first copy has ended: the next start is first again, over a stale
  // socket at the name.
  EXPECT_FALSE(fs::exists(socket));
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", socket.c_str());
  const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_EQ(::bind(stale, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ::close(stale);
  SingleInstance again;
  EXPECT_EQ(again.Acquire(folder), SingleInstance::Result::First);
  EXPECT_TRUE(again.listening());
  fs::remove_all(folder);
}

TEST(SingleInstance, ListenerRaisesTheMainWindowFromTheMessageLoop) {
  const RuntimeFolder run;
  const std::string folder = FreshFolder("orv_listener");
  Rig rig;
  RegisterWindowClass({"main", DefWindowProc, kWhite});
  CreateParams cp;
  cp.className = "main";
  cp.rect = {0, 0, 240, 320};
  const WindowId main = CreateWindow(cp);  // hidden, as if the user had put it away
  SetMainWindow(main);
  SingleInstance first;
  ASSERT_EQ(first.Acquire(folder), SingleInstance::Result::First);
  int raised = 0;
  StartRaiseListener(first, [&] {
    ++raised;
    RaiseMainWindow();
  });
  SingleInstance second;
  EXPECT_EQ(AcquireBeside(second, folder,
                          [&] {
                            rig.in().Wait(300);
                            rig.Settle();
                          }),
            SingleInstance::Result::RaisedOther);
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(IsWindowVisible(main));
  EXPECT_EQ(GetActiveWindow(), main);
  fs::remove_all(folder);
}

// A headless copy neither asks nor answers: whichever of the two holds the
// folder, the other is Held and told who holds it.
TEST(SingleInstance, AHeadlessCopyIsNeverRaisedNorRaises) {
  const std::string folder = FreshFolder("orv_headless");
  const std::string pid = std::to_string(::getpid());
  ::setenv("DISPLAY", ":5", 1);
  ::unsetenv("WAYLAND_DISPLAY");
  struct Case {
    bool firstWindowed, secondWindowed;
    std::string holder, reason;
  } cases[] = {
      {true, false, "process " + pid + " on display :5", ""},
      {false, true, "process " + pid + ", headless", "it runs without a window"},
      {false, false, "process " + pid + ", headless", ""},
  };
  for (const Case& c : cases) {
    SingleInstance first;
    ASSERT_EQ(first.Acquire(folder, nullptr, c.firstWindowed), SingleInstance::Result::First);
    SingleInstance second;
    EXPECT_EQ(second.Acquire(folder, nullptr, c.secondWindowed), SingleInstance::Result::Held);
    EXPECT_FALSE(second.first());
    EXPECT_EQ(second.holder(), c.holder);
    EXPECT_EQ(second.heldReason(), c.reason);
    EXPECT_EQ(first.PollRaiseRequests(), 0);
  }
  ::unsetenv("DISPLAY");
  fs::remove_all(folder);
}

// The folders a run writes in under the folder's path are held in the folder
// taken: one made at that path after the start names another folder, which
// the next start on the path finds free.
TEST(SingleInstance, PlacesUnderAFolderReplacedAtItsPathAreHeldInTheFolderTaken) {
  const std::string folder = FreshFolder("orv_places"), moved = folder + "_moved";
  fs::remove_all(moved);
  fs::create_directories(folder + "/userlists");
  // Whether the folder's lock file is locked.
  auto locked = [](const std::string& path) {
    const int fd = ::open((path + "/orvinelle.lock").c_str(), O_RDONLY | O_CLOEXEC);
    const bool busy = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    if (fd >= 0) ::close(fd);
    return busy;
  };
  {
    SingleInstance first;
    ASSERT_EQ(first.Acquire(folder, nullptr, false), SingleInstance::Result::First);
    fs::rename(folder, moved);
    fs::create_directories(folder + "/userlists");
    ASSERT_TRUE(first.HoldPlaces({folder, folder + "/userlists"}));
    EXPECT_TRUE(locked(moved + "/userlists"));
    EXPECT_FALSE(locked(folder));
    EXPECT_FALSE(locked(folder + "/userlists"));
    SingleInstance next;
    EXPECT_EQ(next.Acquire(folder, nullptr, false), SingleInstance::Result::First);
    EXPECT_TRUE(next.warnings().empty()) << next.warnings().front();
  }
  fs::remove_all(folder);
  fs::remove_all(moved);
}

// A record that cannot be written (here past a file-size limit of 0 bytes,
// in a child so that the limit stays there) leaves the folder held by its
// locks, and the start says that another start learns less of this copy
// (and, when it listens, may not find it).
TEST(SingleInstance, ARecordThatCannotBeWrittenIsSaid) {
  const RuntimeFolder run;
  const std::string folder = FreshFolder("orv_unwritten"), record = folder + "/orvinelle.lock";
  struct Case {
    bool windowed;
    std::string said;
  } cases[] = {
      {false, "The record " + record + " cannot be written (File too large): another start tells less of this copy."},
      {true, "The record " + record +
                 " cannot be written (File too large): another start tells less of this copy and may not bring it "
                 "to the front."},
  };
  for (const Case& c : cases) {
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeFds[0]);
      std::signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead
      rlimit limit{};
      ::getrlimit(RLIMIT_FSIZE, &limit);
      limit.rlim_cur = 0;
      ::setrlimit(RLIMIT_FSIZE, &limit);
      SingleInstance copy;
      std::string said = copy.Acquire(folder, nullptr, c.windowed) == SingleInstance::Result::First &&
                                 copy.listening() == c.windowed
                             ? "first\n"
                             : "not first, or listening where the case does not\n";
      for (const std::string& warning : copy.warnings()) said += warning + "\n";
      said += fs::file_size(record) == 0 ? "empty\n" : "written\n";
      const bool sent = ::write(pipeFds[1], said.data(), said.size()) == static_cast<ssize_t>(said.size());
      ::_exit(sent ? 0 : 1);
    }
    ::close(pipeFds[1]);
    std::string said;
    char buf[512];
    for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) > 0;) said.append(buf, static_cast<size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(said, "first\n" + c.said + "\nempty\n");
  }
  // Without the limit the record is written and nothing is said.
  SingleInstance copy;
  ASSERT_EQ(copy.Acquire(folder, nullptr, false), SingleInstance::Result::First);
  EXPECT_TRUE(copy.warnings().empty()) << copy.warnings().front();
  EXPECT_GT(fs::file_size(record), 0u);
  fs::remove_all(folder);
}

// A lock file that cannot hold its folder stops the start, named, whether it
// is the user folder's or a place's: a link (its target left alone), a
// folder, a named pipe; run as root, one of another user (who may not write
// in root's folder). One of the user's own that others may open is theirs
// to close: it is given the folder's rights, and the start goes on.
TEST(SingleInstance, ALockFileThatCannotHoldItsFolderIsNamed) {
  const std::string folder = FreshFolder("orv_lock_file"), target = folder + "_target";
  const std::string lists = folder + "/userlists";
  struct Case {
    const char* what;
    std::string at;  // the folder whose lock file it is
    std::function<void(const std::string& lock)> put;
    std::string said;  // after the lock file's path; empty: the start goes on
    bool asRoot = false;
  } cases[] = {
      {"a link", folder, [&](const std::string& lock) { fs::create_symlink(target, lock); },
       " is a symbolic link, not a regular file"},
      {"a link in a place", lists, [&](const std::string& lock) { fs::create_symlink(target, lock); },
       " is a symbolic link, not a regular file"},
      {"a folder", folder, [](const std::string& lock) { fs::create_directory(lock); },
       " is a folder, not a regular file"},
      {"a named pipe", lists, [](const std::string& lock) { ::mkfifo(lock.c_str(), 0600); },
       " is a special file, not a regular file"},
      {"another user's", folder,
       [](const std::string& lock) {
         std::ofstream(lock).flush();
         ASSERT_EQ(::chown(lock.c_str(), UidWithoutAccount(), UidWithoutAccount()), 0);
       },
       " belongs to uid " + std::to_string(UidWithoutAccount()) + ", not to root nor to the owner of " + folder, true},
      {"the user's own, open to others", lists,
       [](const std::string& lock) {
         std::ofstream(lock).flush();
         fs::permissions(lock, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                   fs::perms::others_read | fs::perms::others_write);
       },
       ""},
  };
  bool leftOut = false;
  for (const Case& c : cases) {
    if (c.asRoot && ::geteuid() != 0) {
      leftOut = true;
      continue;
    }
    fs::remove_all(folder);
    fs::create_directories(lists);
    std::ofstream(target) << "target";
    const std::string lock = c.at + "/orvinelle.lock";
    c.put(lock);
    ASSERT_FALSE(testing::Test::HasFatalFailure()) << c.what;
    SingleInstance copy;
    std::string error;
    const SingleInstance::Result result = copy.Acquire(folder, &error, false, false, {folder, lists});
    if (c.said.empty()) {
      EXPECT_EQ(result, SingleInstance::Result::First) << c.what << ": " << error;
      EXPECT_EQ(fs::status(lock).permissions(), fs::perms::owner_read | fs::perms::owner_write) << c.what;
    } else {
      EXPECT_EQ(result, SingleInstance::Result::Error) << c.what;
      EXPECT_EQ(error, lock + c.said) << c.what;
      EXPECT_FALSE(copy.first()) << c.what;
    }
    std::string left;
    std::getline(std::ifstream(target), left);
    EXPECT_EQ(left, "target") << c.what;
  }
  fs::remove_all(folder);
  fs::remove(target);
  if (leftOut) GTEST_SKIP() << "another user's lock file is made only as root";
}

// Run as root on a folder of another user (one without an account), the
// places a run writes in are opened as that user: with userlists exchanged
// in a loop for a link to a folder of root's, no start holds root's folder.
TEST(SingleInstance, RunAsRootPlacesInAnotherUsersFolderNeverLeadToRootsFolder) {
  if (::geteuid() != 0) GTEST_SKIP() << "runs as root, on a folder of another user";
  if (Nobody().base.empty()) GTEST_SKIP() << Nobody().why;
  const uid_t user = UidWithoutAccount();
  const fs::path base = Nobody().base / ("orv_places_swap_" + std::to_string(::getpid()));
  const fs::path roots = base / "roots", home = base / "home", lists = home / "userlists", bait = home / "bait";
  fs::remove_all(base);
  fs::create_directories(roots / "lists");
  fs::permissions(base, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  fs::permissions(roots, fs::perms::owner_all);
  fs::create_directories(lists);
  fs::create_directory_symlink(roots / "lists", bait);
  for (const fs::path& p : {home, lists, bait}) ASSERT_EQ(::lchown(p.c_str(), user, user), 0);
  const int rootsFd = ::open((roots / "lists").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(rootsFd, 0);
  const pid_t swapper = ForkAs(user, [&] {
    for (;;) ::renameat2(AT_FDCWD, lists.c_str(), AT_FDCWD, bait.c_str(), RENAME_EXCHANGE);
    return 0;
  });
  ASSERT_GT(swapper, 0);
  int started = 0, rootsHeld = 0;
  for (int i = 0; i < 2000; ++i) {
    SingleInstance copy;
    if (copy.Acquire(home.string(), nullptr, false, false, {lists.string()}) != SingleInstance::Result::First)
      continue;
    ++started;
    if (::flock(rootsFd, LOCK_EX | LOCK_NB) != 0)
      ++rootsHeld;
    else
      ::flock(rootsFd, LOCK_UN);
  }
  ::kill(swapper, SIGKILL);
  ::waitpid(swapper, nullptr, 0);
  ::close(rootsFd);
  EXPECT_GT(started, 0);
  EXPECT_EQ(rootsHeld, 0);
  fs::remove_all(base);
}

}  // namespace
