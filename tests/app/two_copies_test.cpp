// Two copies of the program on one user folder: a windowed copy (on SDL's
// display-less video driver) runs while a second one starts on its folder.
// The second never runs beside the first, so no exit writes over what the
// other saved, and it says which copy holds the folder and where. Each test
// gives the copies a runtime folder of its own, where the windowed copy's
// socket lies.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <grp.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/instance.h"
#include "records/settings_file.h"
#include "tests/support/nobody.h"
#include "tests/support/display_leaks.h"
#include "tests/support/raise_request.h"
#include "tests/support/settings_images.h"

extern char** environ;

namespace fs = std::filesystem;

namespace two_copies {

const std::string kProgram = std::string(ORV_BUILD_DIR) + "/orvinelle";
// What a headless start on a folder held by a running copy is told, after
// the holder, when it named the folder with --home.
const std::string kHeldAdvice =
    "; this folder is held by that copy: give this run another with --home DIR, or end that copy first.\n";

// Polls a condition, for at most about a minute: the bound only keeps a
// broken run from hanging the test.
template <typename Condition>
bool Await(Condition done) {
  for (int i = 0; i < 3000; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return done();
}

struct Copy {
  pid_t pid = -1;
  std::string errors;  // the file of its standard error
};

// Runs as another user: the command put before the program, which it runs
// in its own process.
const std::vector<std::string> kAsNobody = {"runuser", "-u", "nobody", "--"};
std::vector<std::string> AsUser(uid_t uid, gid_t group) {
  return {"setpriv", "--reuid=" + std::to_string(uid), "--regid=" + std::to_string(uid),
          "--groups=" + std::to_string(group)};
}

// The program with args, as another user when as is given (then the copy
// of the program that user may run); env: variables set for it
// ("NAME=value"; others as the test's, SDL's video driver the display-less
// one, no Wayland display).
Copy Start(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& errors,
           const std::vector<std::string>& as = {}) {
  std::vector<std::string> all = as;
  all.push_back(as.empty() ? kProgram : Nobody().program);
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> set = {"SDL_VIDEODRIVER=dummy",
                                  // Under the leak checker, what the display libraries keep is theirs, not ours.
                                  "LSAN_OPTIONS=" + (as.empty() ? DisplayLeakOptions()
                                                                : DisplayLeakOptions(Nobody().suppressions))};
  set.insert(set.end(), env.begin(), env.end());
  // A variable set is set once, as it was set last.
  auto setAfter = [&](const std::string& v, size_t from) {
    const std::string name = v.substr(0, v.find('='));
    for (size_t i = from; i < set.size(); ++i)
      if (set[i].substr(0, set[i].find('=')) == name) return true;
    return false;
  };
  std::vector<std::string> vars;
  for (char** e = environ; *e; ++e) {
    const std::string name = std::string(*e).substr(0, std::string(*e).find('='));
    if (name != "DISPLAY" && name != "WAYLAND_DISPLAY" && !setAfter(*e, 0)) vars.push_back(*e);
  }
  for (size_t i = 0; i < set.size(); ++i)
    if (!setAfter(set[i], i + 1)) vars.push_back(set[i]);
  std::vector<char*> envp;
  for (std::string& v : vars) envp.push_back(v.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  Copy c;
  c.errors = errors;
  if (::posix_spawnp(&c.pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) c.pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return c;
}

// The exit status once it ended; -1 when it did not end (it is then killed).
int Wait(const Copy& c) {
  int status = 0;
  if (!Await([&] { return ::waitpid(c.pid, &status, WNOHANG) == c.pid; })) {
    ::kill(c.pid, SIGKILL);
    ::waitpid(c.pid, &status, 0);
    return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool Running(const Copy& c) { return ::waitpid(c.pid, nullptr, WNOHANG) == 0; }

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A list file's count and entries (its header's name and dates left out);
// empty without the file.
std::string ListEntries(const fs::path& path) {
  const std::string bytes = Read(path);
  return bytes.size() < 68 ? std::string() : bytes.substr(64);
}

// Whether the program other users run is the test's own file: a start run
// as root then sees their copy run it.
bool OthersRunThisProgram() {
  struct stat own {}, theirs {};
  return ::stat(kProgram.c_str(), &own) == 0 && ::stat(Nobody().program.c_str(), &theirs) == 0 &&
         own.st_dev == theirs.st_dev && own.st_ino == theirs.st_ino;
}

// What a start says of a place whose lock process `by` holds: a copy of
// the program where it could see that process run this program, else only
// that the process holds the lock.
std::string PlaceInUse(const fs::path& place, const fs::path& real, pid_t by, bool seenAsCopy) {
  return "orvinelle: " + place.string() + " (" + real.string() + ")" +
         (seenAsCopy ? " is used by a copy of the program running on another user folder (process " +
                           std::to_string(by) + ")"
                     : " is in use: process " + std::to_string(by) + " holds its lock") +
         "; this copy ends, so that neither writes over what the other saves.\n";
}

class TwoCopies : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(kProgram)) GTEST_SKIP() << "the program is not built";
    fs::remove_all(root_);
    fs::create_directories(run_);
    fs::permissions(run_, fs::perms::owner_all);
  }
  void TearDown() override {
    if (first_.pid > 0 && Running(first_)) {
      ::kill(first_.pid, SIGCONT);
      ::kill(first_.pid, SIGKILL);
      ::waitpid(first_.pid, nullptr, 0);
    }
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  // The windowed copy on the folder, on display `display`, with the test's
  // runtime folder and env, once it holds the folder (its record names its
  // display).
  void StartFirst(const std::string& display = ":7", const std::vector<std::string>& env = {}) {
    std::vector<std::string> all = {"DISPLAY=" + display, "XDG_RUNTIME_DIR=" + run_.string()};
    all.insert(all.end(), env.begin(), env.end());
    first_ = Start({"--home", home_.string(), "--clock", "2026-12-15T21:30:00"}, all, FirstErrors());
    ASSERT_GT(first_.pid, 0);
    ASSERT_TRUE(Await([&] {
      return Read(home_ / "orvinelle.lock").find("display " + display) != std::string::npos || !Running(first_);
    }));
    ASSERT_TRUE(Running(first_)) << Read(FirstErrors());
  }
  // The first copy's socket in the runtime folder, once it listens (or has
  // said why it cannot, or ended): its path, or empty.
  std::string Listening() const {
    Await([&] { return !SocketFile().empty() || !Read(FirstErrors()).empty() || !Running(first_); });
    return SocketFile();
  }
  // Returns once the windowed copy has answered a raise request on its
  // socket: its start is over, and nothing of it reaches the folder's path
  // after the test changes what is there.
  void AwaitStarted() const {
    const std::string socket = Listening();
    ASSERT_FALSE(socket.empty()) << Read(FirstErrors());
    ASSERT_TRUE(AnswersRaise(socket)) << Read(FirstErrors());
  }
  // A second copy on the folder, with the test's runtime folder; its exit status.
  int Second(const std::vector<std::string>& args, const std::string& errors, std::vector<std::string> env = {}) {
    env.push_back("XDG_RUNTIME_DIR=" + run_.string());
    std::vector<std::string> all = {"--home", home_.string()};
    all.insert(all.end(), args.begin(), args.end());
    return Wait(Start(all, env, errors));
  }
  // Ends the windowed copy as the desktop does at logout; its exit status.
  // A failed exit save, or one in a folder that was moved, is said on
  // standard error: no box waits for a click after an end signal.
  int EndFirst() {
    ::kill(first_.pid, SIGTERM);
    const int code = Wait(first_);
    first_.pid = -1;
    return code;
  }
  std::string FirstErrors() const { return (root_ / "first.txt").string(); }
  // The socket in the runtime folder, or empty.
  std::string SocketFile() const {
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(run_, ec))
      if (e.is_socket()) return e.path().string();
    return {};
  }
  // The exit year of the settings saved in folder, or 0 without a settings file.
  static int SavedExitYear(const fs::path& folder) {
    const std::string data = Read(folder / kSettingsFileName);
    PreferencesRecord prefs;
    ObserverSiteRecord site;
    if (!DecodeSettings(reinterpret_cast<const uint8_t*>(data.data()), data.size(), prefs, site)) return 0;
    return prefs.ExitDateTime[0];
  }
  int SavedExitYear() const { return SavedExitYear(home_); }
  // A folder made, then owned by uid and gid with mode.
  static void Own(const fs::path& p, uid_t uid, gid_t gid, mode_t mode) {
    fs::create_directories(p);
    ASSERT_EQ(::chown(p.c_str(), uid, gid), 0);
    ASSERT_EQ(::chmod(p.c_str(), mode), 0);
  }
  // folder/userlists a link of uid's to the shared lists folder.
  static void LinkUserlists(const fs::path& folder, const fs::path& shared, uid_t uid) {
    fs::create_directory_symlink(shared, folder / "userlists");
    ASSERT_EQ(::lchown((folder / "userlists").c_str(), uid, uid), 0);
  }
  // The first copy, on the home folder at the lock tests' moment, run by uid
  // of group on display :7 with `run` as its runtime folder.
  void StartFirstAs(uid_t uid, gid_t group, const fs::path& run) {
    first_ = Start({"--home", home_.string(), "--clock", "2026-12-15T21:30:00"},
                   {"DISPLAY=:7", "XDG_RUNTIME_DIR=" + run.string()}, FirstErrors(), AsUser(uid, group));
  }
  // "(process N on display D)", as a second start names the first.
  std::string Holder(const std::string& display) const {
    return "(process " + std::to_string(first_.pid) + " on display " + display + ")";
  }

  // Short: the socket's path must fit a socket address (108 bytes), whatever
  // the temporary folder. Where another user may reach it when the tests
  // run as root.
  const fs::path root_ = (Nobody().base.empty() ? fs::temp_directory_path() : Nobody().base) /
                         ("orv2c_" + std::to_string(::getpid()) + "_" +
                          std::to_string(std::hash<std::string>{}(
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name()) %
                                         100000));
  const fs::path run_ = root_ / "run";
  fs::path home_ = root_ / "home";
  Copy first_;
};

// A headless run on the folder of a running copy, then the running copy's
// end: a run that says it worked keeps what it saved. The headless run ends
// at once with status 1, naming the copy that holds the folder.
// The way out it is told fits how it named the folder: another --home
// where it gave one, a --home where it took the default folder.
TEST_F(TwoCopies, AHeadlessRunNeverLosesItsSaveToTheRunningCopy) {
  // The default folder of a run with XDG_DATA_HOME=root_/data.
  home_ = root_ / "data" / "orvinelle";
  const struct {
    bool homeGiven;
    std::string advice;
  } cases[] = {
      {true, kHeldAdvice},
      {false, "; a headless run takes a folder of its own: add --home DIR, or end that copy first.\n"},
  };
  for (const auto& c : cases) {
    fs::remove_all(home_);  // the last copy's record: StartFirst waits for the new one's
    StartFirst();
    ASSERT_FALSE(HasFatalFailure());
    const std::string errors = (root_ / "second.txt").string(), holder = Holder(":7");
    const std::vector<std::string> args = {"--headless", "--clock", "2007-03-26T21:00:00"};
    const int second =
        c.homeGiven ? Second(args, errors)
                    : Wait(Start(args, {"XDG_RUNTIME_DIR=" + run_.string(), "XDG_DATA_HOME=" + (root_ / "data").string()},
                                 errors));
    EXPECT_EQ(EndFirst(), 0) << Read(FirstErrors());
    if (second == 0) {
      EXPECT_EQ(SavedExitYear(), 2007) << "the headless run's save was written over";
    }
    EXPECT_EQ(second, 1) << c.homeGiven;
    EXPECT_EQ(Read(errors), "orvinelle: the program already runs with the user folder " + home_.string() + " " +
                                holder + c.advice);
    EXPECT_EQ(SavedExitYear(), 2026) << c.homeGiven;
  }
}

// A running copy that cannot answer, its socket removed or the copy stopped
// (as a hung one): a second start, windowed or headless, still finds the
// folder held; the windowed one waits a moment for the answer, says none
// came, and both end with status 1. The first runs on and saves at its end.
TEST_F(TwoCopies, ASecondCopyNeverRunsBesideOneThatDoesNotAnswer) {
  std::string socket;
  struct Case {
    const char* what;
    std::function<void()> put, back;
  } cases[] = {
      {"socket removed", [&] { fs::remove(socket); }, [] {}},
      {"first copy stopped", [&] { ::kill(first_.pid, SIGSTOP); }, [&] { ::kill(first_.pid, SIGCONT); }},
  };
  for (const Case& c : cases) {
    StartFirst();
    ASSERT_FALSE(HasFatalFailure()) << c.what;
    socket = Listening();
    c.put();
    const std::string windowed = (root_ / "windowed.txt").string(), headless = (root_ / "headless.txt").string();
    EXPECT_EQ(Second({}, windowed, {"DISPLAY=:7"}), 1) << c.what << ": " << Read(windowed);
    EXPECT_EQ(Read(windowed), "orvinelle: the program already runs with the user folder " + home_.string() + " " +
                                  Holder(":7") + ", but it does not answer at " + socket +
                                  "; this copy ends, so that neither writes over what the other saves.\n")
        << c.what;
    EXPECT_EQ(Second({"--headless"}, headless), 1) << c.what << ": " << Read(headless);
    c.back();
    EXPECT_TRUE(Running(first_)) << c.what;
    EXPECT_EQ(EndFirst(), 0) << c.what;
    EXPECT_EQ(SavedExitYear(), 2026) << c.what;
    fs::remove_all(home_);
  }
}

// A second start on another display brings the first to the front on its
// own display, and says so, naming it, once the first has answered; it ends
// with status 0.
TEST_F(TwoCopies, ASecondStartOnAnotherDisplaySaysWhereTheProgramRuns) {
  StartFirst(":7");
  ASSERT_FALSE(HasFatalFailure());
  const std::string errors = (root_ / "second.txt").string();
  EXPECT_EQ(Second({}, errors, {"DISPLAY=:8"}), 0);
  EXPECT_EQ(Read(errors), "orvinelle: already runs with the user folder " + home_.string() + " " + Holder(":7") +
                              "; it was brought to the front.\n");
  EXPECT_TRUE(Running(first_));
  EXPECT_EQ(EndFirst(), 0);
}

// Starts with different runtime folders meet: one from a login shell with
// XDG_RUNTIME_DIR, one from cron or sudo with another or none (the socket then
// in TMPDIR). The second start finds the first's socket where the first's
// record says, brings it to the front and ends with status 0.
TEST_F(TwoCopies, StartsWithDifferentRuntimeFoldersMeet) {
  const fs::path otherRun = root_ / "run2", tmp = root_ / "tmp";
  struct Case {
    const char* what;
    std::vector<std::string> first, second;
    fs::path socketIn;  // where the first copy's socket is
  } cases[] = {
      {"another runtime folder", {}, {"XDG_RUNTIME_DIR=" + otherRun.string()}, run_},
      {"none for the second", {}, {"XDG_RUNTIME_DIR=", "TMPDIR=" + tmp.string()}, run_},
      {"none for the first", {"XDG_RUNTIME_DIR=", "TMPDIR=" + tmp.string()}, {"XDG_RUNTIME_DIR=" + run_.string()},
       tmp},
  };
  for (const Case& c : cases) {
    for (const fs::path& p : {otherRun, tmp}) {
      fs::create_directories(p);
      fs::permissions(p, fs::perms::owner_all);
    }
    StartFirst(":7", c.first);
    ASSERT_FALSE(HasFatalFailure()) << c.what;
    Await([&] {
      std::error_code ec;
      for (const fs::directory_entry& e : fs::recursive_directory_iterator(c.socketIn, ec))
        if (e.is_socket()) return true;
      return !Running(first_);
    });
    const std::string errors = (root_ / "second.txt").string();
    std::vector<std::string> env = {"DISPLAY=:8"};
    env.insert(env.end(), c.second.begin(), c.second.end());
    EXPECT_EQ(Wait(Start({"--home", home_.string()}, env, errors)), 0) << c.what << ": " << Read(errors);
    EXPECT_EQ(Read(errors), "orvinelle: already runs with the user folder " + home_.string() + " " + Holder(":7") +
                                "; it was brought to the front.\n")
        << c.what;
    EXPECT_EQ(EndFirst(), 0) << c.what;
    EXPECT_EQ(SavedExitYear(), 2026) << c.what;
    fs::remove_all(home_);
    fs::remove_all(otherRun);
    fs::remove_all(tmp);
  }
}

// A folder only its owner may open (as a folder the program makes is) is
// locked too: its lock file removed, or a folder or a link in the lock file's
// place, never lets a second copy run beside the first, which the second names.
// Once the first has ended, a folder or a link in the lock file's place stops
// a start with status 2, named, and the link is never written through.
TEST_F(TwoCopies, TheLockFileRemovedOrReplacedChangesNothing) {
  const fs::path precious = root_ / "precious.txt", lock = home_ / "orvinelle.lock";
  struct Case {
    const char* what;
    std::function<void()> put;
    int after;          // the status of a start once the first has ended
    std::string kind;   // what is in the lock file's place then, as said
  } cases[] = {
      {"lock file removed", [&] { fs::remove(lock); }, 0, ""},
      {"a folder in its place", [&] { fs::remove(lock), fs::create_directory(lock); }, 2, "a folder"},
      {"a link in its place", [&] { fs::remove(lock), fs::create_symlink(precious, lock); }, 2, "a symbolic link"},
  };
  for (const Case& c : cases) {
    std::ofstream(precious) << "precious";
    StartFirst();
    ASSERT_FALSE(HasFatalFailure()) << c.what;
    c.put();
    const std::string errors = (root_ / "second.txt").string();
    EXPECT_EQ(Second({"--headless", "--clock", "2007-03-26T21:00:00"}, errors), 1) << c.what << ": " << Read(errors);
    EXPECT_EQ(Read(errors), "orvinelle: the program already runs with the user folder " + home_.string() +
                                " (process " + std::to_string(first_.pid) +
                                ")" + kHeldAdvice)
        << c.what;
    EXPECT_EQ(EndFirst(), 0) << c.what;
    EXPECT_EQ(SavedExitYear(), 2026) << c.what;
    EXPECT_EQ(Second({"--headless"}, errors), c.after) << c.what << ": " << Read(errors);
    EXPECT_EQ(Read(errors), c.kind.empty() ? std::string()
                                           : "orvinelle: the user folder " + home_.string() + " cannot be used: " +
                                                 lock.string() + " is " + c.kind + ", not a regular file\n")
        << c.what;
    EXPECT_EQ(Read(precious), "precious") << c.what;
    fs::remove_all(home_);
  }
}

// A process holding an flock on path (a folder or a file, opened for
// reading) until it goes: as uid (with group as its one group) when uid is
// not root, named name when name is given.
struct LockHolder {
  LockHolder(const fs::path& path, uid_t uid = 0, gid_t group = 0, const char* name = nullptr) {
    int ready[2];
    if (::pipe(ready) != 0) return;
    auto hold = [&] {
      if (name) ::prctl(PR_SET_NAME, name, 0, 0, 0);
      const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::write(ready[1], "x", 1) != 1) return 1;
      ::pause();
      return 0;
    };
    if (uid != 0) {
      pid = ForkAs(uid, group, hold);
    } else if ((pid = ::fork()) == 0) {
      ::_exit(hold());
    }
    ::close(ready[1]);
    char x = 0;
    const bool locked = pid > 0 && ::read(ready[0], &x, 1) == 1;
    ::close(ready[0]);
    if (!locked) End();
  }
  ~LockHolder() { End(); }
  void End() {
    if (pid > 0) ::kill(pid, SIGKILL), ::waitpid(pid, nullptr, 0);
    pid = -1;
  }
  pid_t pid = -1;
};

// A lock on a folder by one who may only read it (the user nobody's `flock`
// on a folder made 755, by a process named as the program is) never stops a
// start, root's on its own folder or another user's on theirs, and is not
// said: the lock file, which only who may write in the folder may open, holds
// the folder. While a windowed copy runs there, a second start is refused.
TEST_F(TwoCopies, AReadersLockOnTheFolderNeverStopsAStart) {
  if (::geteuid() != 0) GTEST_SKIP() << "runs as root, to lock the folder as the user nobody";
  if (!Nobody().why.empty()) GTEST_SKIP() << Nobody().why;
  const uid_t user = UidWithoutAccount();
  const struct {
    const char* what;
    uid_t owner;
    std::vector<std::string> as;
  } starts[] = {
      {"root's start on its folder", 0, {}},
      {"another user's start on theirs", user, AsUser(user, user)},
  };
  for (const auto& s : starts) {
    fs::remove_all(home_);
    fs::create_directories(home_);
    ASSERT_EQ(::chown(home_.c_str(), s.owner, s.owner), 0);
    ASSERT_EQ(::chmod(home_.c_str(), 0755), 0);
    LockHolder reader(home_, kNobody, kNobody, "orvinelle");
    ASSERT_GT(reader.pid, 0) << s.what << ": the user nobody could not lock the folder";
    const std::string errors = (root_ / "headless.txt").string();
    EXPECT_EQ(Wait(Start({"--headless", "--home", home_.string(), "--clock", "2007-03-26T21:00:00"}, {}, errors,
                         s.as)),
              0)
        << s.what << ": " << Read(errors);
    EXPECT_EQ(Read(errors), "") << s.what;
    EXPECT_EQ(SavedExitYear(), 2007) << s.what;
  }
  // Root's folder again, locked by the reader: a windowed copy holds it.
  fs::remove_all(home_);
  fs::create_directories(home_);
  ASSERT_EQ(::chmod(home_.c_str(), 0755), 0);
  LockHolder reader(home_, kNobody, kNobody, "orvinelle");
  ASSERT_GT(reader.pid, 0);
  StartFirst();
  ASSERT_FALSE(HasFatalFailure());
  const std::string second = (root_ / "second.txt").string();
  EXPECT_EQ(Second({"--headless", "--clock", "2007-03-26T21:00:00"}, second), 1) << Read(second);
  EXPECT_EQ(Read(second), "orvinelle: the program already runs with the user folder " + home_.string() + " " +
                              Holder(":7") + kHeldAdvice);
  EXPECT_EQ(EndFirst(), 0) << Read(FirstErrors());
  EXPECT_EQ(SavedExitYear(), 2026);
  EXPECT_EQ(Read(FirstErrors()), "");
}

// A lock a start cannot take is a copy holding the place, whoever holds it
// and whatever its name: the folder's lock file or the lock file of its
// userlists/ held by another program of the user's, or a folder only the
// user may open locked by a process that has ended while its child keeps the
// descriptor (as a shell keeps flock(1)'s). A headless start ends with status
// 1 naming the place and the live holder, or the lock held, and saves nothing.
// A live holder seen not to run the program is said only to hold the lock.
TEST_F(TwoCopies, ALockTheStartCannotTakeStopsItWhoeverHoldsIt) {
  const std::string folder = home_.string(), lists = folder + "/userlists";
  const std::string running = "orvinelle: the program already runs with the user folder " + folder + " (";
  const std::string headless = ")" + kHeldAdvice;
  // A holder that does not run the program is said only to hold the lock.
  const std::string place = "orvinelle: " + lists + " is in use: ", inUse = "orvinelle: " + folder + " is in use: ";
  const std::string ends = " holds its lock; this copy ends, so that neither writes over what the other saves.\n";
  std::optional<LockHolder> holder;
  pid_t keeper = 0;
  struct Keeper {
    pid_t& pid;
    ~Keeper() {
      if (pid > 0) ::kill(pid, SIGKILL);
    }
  } end{keeper};
  struct Case {
    const char* what;
    std::function<void()> lock;
    std::function<std::string()> said;
  } cases[] = {
      {"the folder's lock file held",
       [&] {
         std::ofstream(folder + "/orvinelle.lock") << "pid 1\nhost h\nheadless\n";
         holder.emplace(folder + "/orvinelle.lock");
       },
       [&] { return inUse + "process " + std::to_string(holder->pid) + ends; }},
      {"the lock file of userlists/ held",
       [&] {
         std::ofstream(lists + "/orvinelle.lock").flush();
         holder.emplace(lists + "/orvinelle.lock");
       },
       [&] { return place + "process " + std::to_string(holder->pid) + ends; }},
      {"the folder locked by a process that ended",
       [&] {
         int ready[2];
         ASSERT_EQ(::pipe(ready), 0);
         const pid_t locker = ::fork();
         if (locker == 0) {
           const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
           if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) ::_exit(1);
           if (::fork() == 0) {
             const pid_t self = ::getpid();
             if (::write(ready[1], &self, sizeof self) != sizeof self) ::_exit(1);
             ::pause();
           }
           ::_exit(0);
         }
         ASSERT_GT(locker, 0);
         ::close(ready[1]);
         ASSERT_EQ(::waitpid(locker, nullptr, 0), locker);
         ASSERT_EQ(::read(ready[0], &keeper, sizeof keeper), static_cast<ssize_t>(sizeof keeper));
         ::close(ready[0]);
       },
       [&] { return running + "the folder itself is locked" + headless; }},
  };
  for (const Case& c : cases) {
    fs::remove_all(home_);
    fs::create_directories(lists);
    fs::permissions(home_, fs::perms::owner_all);
    c.lock();
    ASSERT_FALSE(HasFatalFailure()) << c.what;
    ASSERT_TRUE(!holder || holder->pid > 0) << c.what << ": the lock could not be taken";
    const std::string errors = (root_ / "second.txt").string();
    EXPECT_EQ(Second({"--headless", "--clock", "2007-03-26T21:00:00"}, errors), 1) << c.what << ": " << Read(errors);
    EXPECT_EQ(Read(errors), c.said()) << c.what;
    EXPECT_FALSE(fs::exists(home_ / kSettingsFileName)) << c.what;
    // Once the holder has gone, the start runs. The keeper is not this
    // test's child: its lock goes once it has ended.
    holder.reset();
    if (keeper > 0) {
      ::kill(keeper, SIGKILL);
      keeper = 0;
      const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      EXPECT_TRUE(Await([&] { return ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::flock(fd, LOCK_UN) == 0; }));
      ::close(fd);
    }
    EXPECT_EQ(Second({"--headless", "--clock", "2007-03-26T21:00:00"}, errors), 0) << c.what << ": " << Read(errors);
    EXPECT_EQ(SavedExitYear(), 2007) << c.what;
  }
}

// A file system that locks only descriptors open for writing, as NFS does
// (its rule preloaded into the program): the record file is the lock. The
// first copy runs, a second start finds the folder held, and the first's
// save takes away the temporary file that a killed save left.
TEST_F(TwoCopies, WhereOnlyFilesOpenForWritingLockTheRecordFileIsTheLock) {
  const std::string nfs = std::string("LD_PRELOAD=") + ORV_FLOCK_LIKE_NFS;
  fs::create_directories(home_);
  const fs::path stale = home_ / ("." + std::string(kSettingsFileName) + ".orvinelle-AbC123");
  std::ofstream(stale) << "left by a killed save";
  StartFirst(":7", {nfs});
  ASSERT_FALSE(HasFatalFailure());
  const std::string errors = (root_ / "second.txt").string();
  EXPECT_EQ(Second({"--headless", "--clock", "2007-03-26T21:00:00"}, errors, {nfs}), 1) << Read(errors);
  EXPECT_EQ(Read(errors), "orvinelle: the program already runs with the user folder " + home_.string() + " " +
                              Holder(":7") + kHeldAdvice);
  EXPECT_EQ(EndFirst(), 0) << Read(FirstErrors());
  EXPECT_EQ(SavedExitYear(), 2026);
  EXPECT_FALSE(fs::exists(stale));
}

// The folder moved away (mv H H.old), deleted, or moved to another disk and
// linked back (mv across file systems copies the folder and deletes it) under
// a running copy, and a second copy made or found a folder at its path, kept
// the Messier list there and ended: the first copy's end leaves the second's
// files as they were. Moved on its disk, the first saves in the folder it
// holds, where that is now, and says so; otherwise it holds the folder at the
// path and saves its list and settings beside the files there, under names
// that were free, and says so. With nothing at the path, it makes the
// folder again, the user's alone, saves there and says so, as a start would
// make it. With a folder another copy holds, it says nothing could be saved
// and ends with status 1.
TEST_F(TwoCopies, AFolderMovedUnderARunningCopyKeepsWhatTheNextCopySaved) {
  if (!fs::exists(fs::path(ORV_BUILD_DIR) / "data" / "orvinelle_default_stars.ppc"))
    GTEST_SKIP() << "no catalogue files built";
  const fs::path old = root_ / "home.old", script = root_ / "messier.txt";
  // Another file system when /dev/shm is one; the copy and the removal are
  // what a move across file systems does either way.
  struct stat shm {}, here {};
  const bool otherDisk = ::stat("/dev/shm", &shm) == 0 && ::stat(root_.c_str(), &here) == 0 &&
                         shm.st_dev != here.st_dev && ::access("/dev/shm", W_OK) == 0;
  const fs::path elsewhere = (otherDisk ? fs::path("/dev/shm") : root_) / (root_.filename().string() + "_disk");
  // Tonight's list of the first copy, read at its start.
  const fs::path filled = fs::path(ORV_SOURCE_DIR) / "tests" / "monkey" / "home" / "userlists" / "last_list.lst";
  // 240 x 320: the main menu's Messier button, then back to the main menu.
  std::ofstream(script) << "tap 178 258\nwait 1000\ntap 4 7\nwait 500\nquit\n";
  const std::string deletedSaid = "orvinelle: The user folder " + home_.string() +
                                  " was deleted while the program ran; another folder is at its path now, and this "
                                  "session's files are saved there beside its files, as "
                                  "userlists/last_list.session.lst, orvinelle_settings.session.dat.\n";
  std::optional<plat::SingleInstance> holder;
  enum class Next { kRuns, kNone, kHolds };
  struct Case {
    const char* what;
    std::function<void()> change;
    Next second;
    int status;
    std::string said;
    fs::path kept;  // where the first copy's files are, beside the second's when that is home
  } cases[] = {
      {"moved", [&] { fs::rename(home_, old); }, Next::kRuns, 0,
       "orvinelle: The user folder " + home_.string() +
           " was moved while the program ran; this session's files are saved in it where it is now, " +
           old.string() + ".\n",
       old},
      {"deleted and made again", [&] { fs::remove_all(home_); }, Next::kRuns, 0, deletedSaid, home_},
      {"moved to another disk and linked back",
       [&] {
         fs::copy(home_, elsewhere, fs::copy_options::recursive);
         fs::remove_all(home_);
         fs::create_directory_symlink(elsewhere, home_);
       },
       Next::kRuns, 0, deletedSaid, home_},
      {"deleted", [&] { fs::remove_all(home_); }, Next::kNone, 0,
       "orvinelle: The user folder " + home_.string() +
           " was deleted while the program ran; it was made again, and this session's files are saved in it.\n",
       {}},
      {"deleted, and another holds the folder made again (this test's process, no copy of the program)",
       [&] {
         fs::remove_all(home_);
         std::string error;
         ASSERT_EQ(holder.emplace().Acquire(home_.string(), &error, false), plat::SingleInstance::Result::First)
             << error;
       },
       Next::kHolds, 1,
       "orvinelle: Could not save " + home_.string() +
           ": the folder was deleted while the program ran, and the folder now at its path is in use: process " +
           std::to_string(::getpid()) + " holds its lock\n",
       {}},
  };
  const fs::path list = home_ / "userlists" / "last_list.lst", settings = home_ / kSettingsFileName;
  fs::remove_all(elsewhere);
  for (const Case& c : cases) {
    fs::create_directories(home_ / "userlists");
    fs::copy_file(filled, list);
    StartFirst();
    ASSERT_FALSE(HasFatalFailure()) << c.what;
    // Raised, it is in its loop: it has read tonight's list.
    const std::string raised = (root_ / "raised.txt").string();
    ASSERT_EQ(Second({}, raised, {"DISPLAY=:8"}), 0) << c.what << ": " << Read(raised);
    c.change();
    ASSERT_FALSE(HasFatalFailure()) << c.what;
    std::string listSaved, settingsSaved;
    if (c.second == Next::kRuns) {
      const std::string errors = (root_ / "second.txt").string();
      EXPECT_EQ(Second({"--headless", "--clock", "2007-03-26T21:00:00", "--script", script.string()}, errors), 0)
          << c.what << ": " << Read(errors);
      listSaved = Read(list), settingsSaved = Read(settings);
      ASSERT_FALSE(listSaved.empty()) << c.what;
      ASSERT_NE(listSaved, Read(filled)) << c.what;
    }
    EXPECT_EQ(EndFirst(), c.status) << c.what;
    EXPECT_EQ(Read(FirstErrors()), c.said) << c.what;
    if (c.second == Next::kRuns) {
      EXPECT_EQ(Read(list), listSaved) << c.what;
      EXPECT_EQ(Read(settings), settingsSaved) << c.what;
      EXPECT_EQ(SavedExitYear(), 2007) << c.what;
    }
    if (c.kept == old) {
      EXPECT_EQ(SavedExitYear(old), 2026) << c.what;
      EXPECT_TRUE(ListEntries(old / "userlists" / "last_list.lst") == ListEntries(filled)) << c.what;
    } else if (!c.kept.empty()) {
      const std::string beside = Read(c.kept / "orvinelle_settings.session.dat");
      PreferencesRecord prefs;
      ObserverSiteRecord site;
      EXPECT_TRUE(DecodeSettings(reinterpret_cast<const uint8_t*>(beside.data()), beside.size(), prefs, site))
          << c.what;
      EXPECT_EQ(prefs.ExitDateTime[0], 2026) << c.what;
      EXPECT_TRUE(ListEntries(c.kept / "userlists" / "last_list.session.lst") == ListEntries(filled)) << c.what;
    }
    if (c.second == Next::kNone) {
      EXPECT_EQ(SavedExitYear(), 2026) << c.what;
      EXPECT_TRUE(ListEntries(list) == ListEntries(filled)) << c.what;
      struct stat st {};
      EXPECT_EQ(::stat(home_.c_str(), &st) == 0 ? st.st_mode & 07777 : 0, 0700u) << c.what;
    }
    if (c.second == Next::kHolds) {
      std::vector<std::string> left;
      for (const fs::directory_entry& e : fs::directory_iterator(home_)) left.push_back(e.path().filename());
      EXPECT_EQ(left, std::vector<std::string>{"orvinelle.lock"}) << c.what;
      holder.reset();
    }
    fs::remove_all(home_);
    fs::remove_all(old);
    fs::remove_all(elsewhere);
  }
}

// Two user folders whose lists (or settings) are one place through a link,
// one set of lists for two sites: while a copy runs on one, a start on the
// other, headless or windowed, ends with status 1 naming the place and the
// copy, and writes nothing; the first runs on and saves at its end.
TEST_F(TwoCopies, TwoFoldersLeadingToOnePlaceNeverRunAtOnce) {
  const fs::path other = root_ / "site2", shared = root_ / "shared";
  struct Case {
    const char* what;
    std::function<void()> make;
    fs::path place;  // the second's place the first holds
  } cases[] = {
      {"both lists linked to one folder",
       [&] {
         fs::create_directories(shared);
         fs::create_symlink(shared, home_ / "userlists");
         fs::create_symlink(shared, other / "userlists");
       },
       other / "userlists"},
      {"the second's lists linked to the first's",
       [&] {
         fs::create_directories(home_ / "userlists");
         fs::create_symlink(home_ / "userlists", other / "userlists");
       },
       other / "userlists"},
      {"the second's settings linked to the first's",
       [&] {
         const std::vector<uint8_t> image = SettingsImageOfFormat(1);
         std::ofstream(home_ / kSettingsFileName, std::ios::binary)
             .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
         fs::create_symlink(home_ / kSettingsFileName, other / kSettingsFileName);
       },
       home_},
  };
  for (const Case& c : cases) {
    for (const fs::path& p : {home_, other, shared}) fs::remove_all(p);
    fs::create_directories(home_);
    fs::create_directories(other);
    c.make();
    StartFirst();
    ASSERT_FALSE(HasFatalFailure()) << c.what;
    const std::string real = fs::canonical(c.place).string();
    for (const bool headless : {true, false}) {
      const std::string what = std::string(c.what) + (headless ? ", headless" : ", windowed");
      const std::string errors = (root_ / "second.txt").string();
      std::vector<std::string> args = {"--home", other.string(), "--clock", "2007-03-26T21:00:00"};
      if (headless) args.push_back("--headless");
      const int code = Wait(Start(args, {"DISPLAY=:8", "XDG_RUNTIME_DIR=" + run_.string()}, errors));
      EXPECT_EQ(code, 1) << what;
      EXPECT_EQ(Read(errors), "orvinelle: " + c.place.string() + (real == c.place.string() ? "" : " (" + real + ")") +
                                  " is used by a copy of the program running on another user folder (process " +
                                  std::to_string(first_.pid) +
                                  "); this copy ends, so that neither writes over what the other saves.\n")
          << what;
      std::vector<std::string> left;
      for (const fs::directory_entry& e : fs::directory_iterator(other)) left.push_back(e.path().filename());
      std::sort(left.begin(), left.end());
      const std::vector<std::string> withLists = {"orvinelle.lock", "userlists"},
                                     withSettings = {"orvinelle.lock", kSettingsFileName};
      EXPECT_TRUE(left == withLists || left == withSettings) << what;
      EXPECT_TRUE(Running(first_)) << what;
    }
    EXPECT_EQ(EndFirst(), 0) << c.what << ": " << Read(FirstErrors());
    EXPECT_EQ(SavedExitYear(), 2026) << c.what;
  }
}

// The first copy's folder deleted and another made at its path, then the
// first's end: what it says tells first why its files have new names there,
// then what a start on that folder would say of it, or why nothing could be
// saved there (its writes past a file size limit fail). The record of
// the folder it took names its display, not a headless run.
TEST_F(TwoCopies, TheExitInAFolderMadeAgainSaysWhyItsFilesHaveNewNames) {
  const std::string deleted = "The user folder " + home_.string() + " was deleted while the program ran";
  const fs::path beside = home_ / "orvinelle_settings.session.dat";
  struct Case {
    const char* what;
    fs::perms mode;
    bool writesFail;
    int status;
    std::string said;
  } cases[] = {
      {"open to others", fs::perms::all | fs::perms::sticky_bit, false, 0,
       "orvinelle: " + deleted + "; another folder is at its path now, and this session's files are saved there "
           "beside its files, as orvinelle_settings.session.dat. The user folder " + home_.string() +
           " is writable by other users (mode 1777): others may change or replace your files there.\n"},
      {"nothing can be written", fs::perms::owner_all, true, 1,
       "orvinelle: Could not save " + home_.string() + ": the folder was deleted while the program ran, and "
           "another folder is at its path now; " + beside.string() + ": "},
  };
  for (const Case& c : cases) {
    StartFirst();
    AwaitStarted();
    ASSERT_FALSE(HasFatalFailure()) << c.what;
    fs::remove_all(home_);
    fs::create_directory(home_);
    fs::permissions(home_, c.mode);
    // Room for the lines said on standard error, a file too, not for the settings.
    const rlimit none{512, 512};
    if (c.writesFail) {
      ASSERT_EQ(::prlimit(first_.pid, RLIMIT_FSIZE, &none, nullptr), 0) << c.what;
    }
    EXPECT_EQ(EndFirst(), c.status) << c.what;
    const std::string said = Read(FirstErrors());
    if (c.writesFail) {
      EXPECT_EQ(said.substr(0, c.said.size()), c.said) << c.what;
      EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << c.what << ": " << said;
      EXPECT_FALSE(fs::exists(beside)) << c.what;
    } else {
      EXPECT_EQ(said, c.said) << c.what;
      EXPECT_TRUE(fs::is_regular_file(beside)) << c.what;
      EXPECT_FALSE(fs::exists(home_ / kSettingsFileName)) << c.what;
      const std::string record = Read(home_ / "orvinelle.lock");
      EXPECT_NE(record.find("display :7\n"), std::string::npos) << c.what << ": " << record;
      EXPECT_EQ(record.find("headless"), std::string::npos) << c.what << ": " << record;
    }
    fs::remove_all(home_);
  }
}

// The lock record's socket line, which the user's own programs may write,
// names another program's socket in a private folder (one that takes the
// connection and never answers): a second start asks the first copy at its
// own socket, brings it to the front and ends with status 0.
TEST_F(TwoCopies, ASecondStartAsksOnlyTheProgramsOwnSocket) {
  StartFirst();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_FALSE(Listening().empty()) << Read(FirstErrors());
  const fs::path agentRun = root_ / "agent", agent = agentRun / "agent.sock";
  fs::create_directory(agentRun);
  fs::permissions(agentRun, fs::perms::owner_all);
  const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un addr;
  const socklen_t len = SocketAddress(agent.string(), addr);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&addr), len), 0);
  ASSERT_EQ(::listen(listener, 4), 0);
  std::string record = Read(home_ / "orvinelle.lock");
  const size_t line = record.find("socket ");
  ASSERT_NE(line, std::string::npos) << record;
  record = record.substr(0, line) + "socket " + agent.string() + "\n";
  std::ofstream(home_ / "orvinelle.lock", std::ios::binary | std::ios::trunc) << record;
  const std::string errors = (root_ / "second.txt").string();
  EXPECT_EQ(Second({}, errors, {"DISPLAY=:8"}), 0) << Read(errors);
  EXPECT_EQ(Read(errors), "orvinelle: already runs with the user folder " + home_.string() + " " + Holder(":7") +
                              "; it was brought to the front.\n");
  ::close(listener);
  EXPECT_EQ(EndFirst(), 0);
}

// The folder moved while a run that can still answer a box goes on (a
// window; here a script with steps after its quit): where the files went is
// said in a box, not only on standard error. The script's pictures go to
// named pipes, open for reading before the run starts (a picture is written
// into a pipe only while a program reads it): the first one read says the
// start is over; the second, whose room is cut to a page, holds the run
// until the folder has moved and it is read.
TEST_F(TwoCopies, AMovedFolderIsSaidInABox) {
  const fs::path old = root_ / "home.old", started = root_ / "started.pipe", pipe = root_ / "before.pipe",
                 box = root_ / "box.png";
  const fs::path script = root_ / "script.txt";
  ASSERT_EQ(::mkfifo(started.c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  std::ofstream(script) << "screenshot " << started.string() << "\nscreenshot " << pipe.string()
                        << "\nquit\nwait 100\nscreenshot " << box.string() << "\nkey return\n";
  // Opened without waiting for a writer, so that a run that ended early
  // fails the test instead of holding it.
  const int first = ::open(started.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(first, 0);
  const int held = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_GT(::fcntl(held, F_SETPIPE_SZ, 4096), 0);
  first_ = Start({"--headless", "--home", home_.string(), "--clock", "2026-12-15T21:30:00", "--script",
                  script.string()},
                 {}, FirstErrors());
  ASSERT_GT(first_.pid, 0);
  // Read to its end once the picture comes.
  pollfd p{first, POLLIN, 0};
  const bool came = Await([&] { return ::poll(&p, 1, 0) == 1 || !Running(first_); });
  ::fcntl(first, F_SETFL, 0);
  char buffer[4096];
  while (came && ::read(first, buffer, sizeof buffer) > 0) {
  }
  ::close(first);
  ASSERT_TRUE(came && Running(first_)) << Read(FirstErrors());
  fs::rename(home_, old);
  // The run goes on once its picture is read, from its first bytes to the
  // end the run's close gives.
  std::string before;
  pollfd h{held, POLLIN, 0};
  ASSERT_TRUE(Await([&] { return ::poll(&h, 1, 0) == 1 || !Running(first_); })) << Read(FirstErrors());
  ::fcntl(held, F_SETFL, 0);
  for (ssize_t n; (n = ::read(held, buffer, sizeof buffer)) > 0;) before.append(buffer, static_cast<size_t>(n));
  ::close(held);
  EXPECT_EQ(Wait(first_), 0) << Read(FirstErrors());
  first_.pid = -1;
  EXPECT_EQ(Read(FirstErrors()), "orvinelle: The user folder " + home_.string() +
                                     " was moved while the program ran; this session's files are saved in it where "
                                     "it is now, " + old.string() + ".\n");
  ASSERT_TRUE(fs::exists(box)) << "the run ended before the box";
  EXPECT_NE(Read(box), before);
  EXPECT_EQ(SavedExitYear(old), 2026);
  EXPECT_FALSE(fs::exists(home_));
}

// Nothing in the socket's way stops a windowed start: not another user's
// socket at the name its old place took for a long folder path (a name in
// the abstract namespace, open to all), nor other users' folders where the
// socket would go, nor a folder at the old place orvinelle.sock or at the
// socket's own name. The copy runs, says why another start cannot bring it to
// the front when it has no socket, and saves at its end.
TEST_F(TwoCopies, NothingInTheSocketsWayStopsAStart) {
  const fs::path shortHome = root_ / "home", longHome = root_ / std::string(100, 'h');
  const fs::path nobodysRun = root_ / "nobodys_run", tmp = root_ / "tmp";
  // Where an older run put its socket without a runtime folder.
  const fs::path nobodysOwn = tmp / ("orvinelle-" + std::to_string(::geteuid()));
  struct Squatter {
    pid_t pid = -1;
    void End() {
      if (pid > 0) ::kill(pid, SIGKILL), ::waitpid(pid, nullptr, 0);
      pid = -1;
    }
    ~Squatter() { End(); }
  } squatter;
  // Another user's socket bound at the old abstract name of the long path's socket.
  auto squat = [&] {
    sockaddr_un addr;
    const std::string name =
        "orvinelle-" + std::to_string(std::hash<std::string>{}(longHome.string() + "/orvinelle.sock"));
    const socklen_t len = SocketAddress(name, addr, true);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    squatter.pid = ForkAsNobody([&] {
      const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
      if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0 || ::listen(fd, 8) != 0) return 1;
      if (::write(ready[1], "x", 1) != 1) return 1;
      ::pause();
      return 0;
    });
    ::close(ready[1]);
    char x = 0;
    EXPECT_EQ(::read(ready[0], &x, 1), 1) << "the user nobody could not bind the name";
    ::close(ready[0]);
  };
  std::string socket;
  struct Case {
    const char* what;
    fs::path home;
    bool nobody;  // another user's doing: only when the tests run as root
    std::function<void()> put;
    std::vector<std::string> env;
    std::function<std::string()> said;
  } cases[] = {
      {"another user's socket at the old name", longHome, true, squat, {}, [] { return std::string(); }},
      {"other users' folders in the socket's places", shortHome, true,
       [&] {
         fs::create_directories(nobodysRun);
         fs::create_directories(nobodysOwn);
         fs::permissions(tmp, fs::perms::all | fs::perms::sticky_bit);
         for (const fs::path& p : {nobodysRun, nobodysOwn}) ASSERT_EQ(::chown(p.c_str(), kNobody, kNobody), 0);
         fs::permissions(nobodysRun, fs::perms::owner_all);
         fs::permissions(nobodysOwn, fs::perms::owner_all);
       },
       {"XDG_RUNTIME_DIR=" + nobodysRun.string(), "TMPDIR=" + tmp.string()}, [] { return std::string(); }},
      {"a folder at orvinelle.sock", shortHome, false,
       [&] { fs::create_directories(shortHome / "orvinelle.sock"); }, {}, [] { return std::string(); }},
      {"a folder at the socket's name", shortHome, false,
       [&] {
         // The name is the folder's own: learnt from a run.
         StartFirst();
         socket = Listening();
         ASSERT_FALSE(socket.empty()) << Read(FirstErrors());
         EXPECT_EQ(EndFirst(), 0);
         fs::create_directory(socket);
       },
       {},
       [&] { return "orvinelle: another start cannot bring this window to the front: " + socket +
                    " is in the way: a folder has its name.\n"; }},
  };
  bool leftOut = false;
  for (const Case& c : cases) {
    if (c.nobody && ::geteuid() != 0) {
      leftOut = true;
      continue;
    }
    home_ = c.home;
    fs::create_directories(home_);
    c.put();
    ASSERT_FALSE(HasFatalFailure()) << c.what;
    StartFirst(":7", c.env);
    ASSERT_FALSE(HasFatalFailure()) << c.what;
    // Listening, in the runtime folder or in one of its own in tmp, or said why not.
    Await([&] {
      std::error_code ec;
      for (const fs::path& in : {run_, tmp})
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(in, ec))
          if (e.is_socket()) return true;
      return !Read(FirstErrors()).empty() || !Running(first_);
    });
    EXPECT_EQ(Read(FirstErrors()), c.said()) << c.what;
    EXPECT_EQ(EndFirst(), 0) << c.what;
    EXPECT_EQ(SavedExitYear(), 2026) << c.what;
    squatter.End();
    fs::remove_all(home_);
    if (!socket.empty()) fs::remove_all(socket);
  }
  if (leftOut) GTEST_SKIP() << "the cases of another user's doing run only as root";
}

// Another user can neither have the window brought to the front nor be told
// it was: a windowed start of the program as the user nobody on a folder
// open to all (its path too long for the socket's old place) ends with
// status 1, and a request sent straight to the running copy's socket, were
// the runtime folder open to all, is closed unanswered. The user's own
// request is answered.
TEST_F(TwoCopies, AnotherUserCannotRaiseTheWindow) {
  if (::geteuid() != 0) GTEST_SKIP() << "runs as root, to run the program as the user nobody";
  if (!Nobody().why.empty()) GTEST_SKIP() << Nobody().why;
  home_ = root_ / std::string(100, 'h');
  // Root makes no folder there: the places its run writes in are made first.
  for (const fs::path& folder : {home_, home_ / "userlists", home_ / "userlogs"}) {
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::all | fs::perms::sticky_bit);
  }
  const fs::path tmp = root_ / "tmp";
  fs::create_directories(tmp);
  fs::permissions(tmp, fs::perms::all | fs::perms::sticky_bit);
  StartFirst();
  ASSERT_FALSE(HasFatalFailure());
  const std::string errors = (root_ / "nobody.txt").string();
  EXPECT_EQ(Wait(Start({"--home", home_.string()}, {"DISPLAY=:8", "TMPDIR=" + tmp.string()}, errors, kAsNobody)), 1)
      << Read(errors);
  EXPECT_EQ(Read(errors).find("brought to the front"), std::string::npos) << Read(errors);

  // Only the peer's credentials stand in the way now.
  const std::string socket = Listening();
  ASSERT_FALSE(socket.empty()) << Read(FirstErrors());
  fs::permissions(run_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  fs::permissions(socket, fs::perms::all);
  sockaddr_un addr;
  const socklen_t len = SocketAddress(socket, addr);
  const pid_t nobody = ForkAsNobody([&] {
    char answer[16];
    // Unanswered for a few seconds: a later answer could only hide the fault.
    const ssize_t n = RequestRaise(addr, len, answer, sizeof answer, 5000);
    return n < 0 ? 2 : n > 0 ? 1 : 0;
  });
  int status = -1;
  ASSERT_EQ(::waitpid(nobody, &status, 0), nobody);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "0: unanswered, 1: answered, 2: unreached; status " << status;
  char answer[16] = {};
  EXPECT_EQ(RequestRaise(addr, len, answer, sizeof answer - 1, 180000), 7);
  EXPECT_STREQ(answer, "raised\n");
  EXPECT_EQ(EndFirst(), 0);
}

// Without a runtime folder, the socket goes in a folder of a random name
// that only the user may enter, in TMPDIR: another user who made first the
// name such a folder once had (orvinelle-UID) changes nothing. A second
// start finds the socket where the record says and brings the running copy
// to the front; the next run takes the same folder again, and the last end
// removes it.
TEST_F(TwoCopies, WithoutARuntimeFolderNoOtherUserCanTakeTheSocketsPlace) {
  if (::geteuid() != 0) GTEST_SKIP() << "runs as root, to make a folder of another user";
  const fs::path tmp = root_ / "tmp", squat = tmp / ("orvinelle-" + std::to_string(::geteuid()));
  fs::create_directories(tmp);
  fs::permissions(tmp, fs::perms::all | fs::perms::sticky_bit);
  ASSERT_EQ(std::system((AsUserCommand(UidWithoutAccount()) + "mkdir -m 700 " + squat.string()).c_str()), 0);
  const std::vector<std::string> noRuntime = {"XDG_RUNTIME_DIR=", "TMPDIR=" + tmp.string()};
  // The folders in tmp but the other user's, and whether one holds a socket.
  auto own = [&] {
    std::vector<fs::path> out;
    for (const fs::directory_entry& e : fs::directory_iterator(tmp))
      if (e.path() != squat) out.push_back(e.path());
    return out;
  };
  std::vector<fs::path> used;
  for (const char* round : {"first run", "next run"}) {
    // Another display each time: the killed run's record names its own.
    const std::string display = used.empty() ? ":7" : ":9";
    StartFirst(display, noRuntime);
    ASSERT_FALSE(HasFatalFailure()) << round;
    Await([&] {
      std::error_code ec;
      for (const fs::directory_entry& e : fs::recursive_directory_iterator(tmp, ec))
        if (e.is_socket()) return true;
      return !Running(first_);
    });
    const std::string errors = (root_ / "second.txt").string();
    std::vector<std::string> env = {"DISPLAY=:8"};
    env.insert(env.end(), noRuntime.begin(), noRuntime.end());
    EXPECT_EQ(Wait(Start({"--home", home_.string()}, env, errors)), 0)
        << round << ": " << Read(errors) << "; the first copy said: " << Read(FirstErrors());
    EXPECT_EQ(Read(errors), "orvinelle: already runs with the user folder " + home_.string() + " " +
                                Holder(display) + "; it was brought to the front.\n")
        << round;
    const std::vector<fs::path> folders = own();
    ASSERT_EQ(folders.size(), 1u) << round;
    struct stat st {};
    ASSERT_EQ(::lstat(folders[0].c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 07777) == 0700) << round;
    EXPECT_NE(Read(home_ / "orvinelle.lock").find("socket " + folders[0].string() + "/"), std::string::npos) << round;
    used.push_back(folders[0]);
    if (used.size() == 1) {
      ::kill(first_.pid, SIGKILL);  // leaves its folder
      Wait(first_);
      first_.pid = -1;
    } else {
      EXPECT_EQ(EndFirst(), 0) << round;
    }
    EXPECT_EQ(Read(FirstErrors()), "") << round;
  }
  EXPECT_EQ(used[0], used[1]) << "the folder the killed run left is taken again";
  EXPECT_TRUE(own().empty()) << "the end removes it";
}

// Run as root (sudo) on a folder of another user (one without an account),
// whose owner deletes it while it runs and puts a link to a folder of
// root's at its path: the end reaches what is behind the link only as that
// user could. Root's folder stays as it was (no lock record, no lists, no
// settings), and the run says nothing could be saved and why.
TEST_F(TwoCopies, RootsEndNeverWorksThroughALinkTheFoldersOwnerPutAtItsPath) {
  if (::geteuid() != 0) GTEST_SKIP() << "runs as root, on a folder of another user";
  const uid_t user = UidWithoutAccount();
  const fs::path users = root_ / "users", roots = root_ / "roots";
  home_ = users / "h";
  fs::create_directories(home_);
  fs::create_directories(roots);
  fs::permissions(roots, fs::perms::owner_all);
  std::ofstream(roots / "root.txt") << "root's own";
  for (const fs::path& p : {users, home_}) ASSERT_EQ(::chown(p.c_str(), user, user), 0);
  fs::permissions(home_, fs::perms::owner_all);
  StartFirst();
  AwaitStarted();
  ASSERT_FALSE(HasFatalFailure());
  const std::string swap = AsUserCommand(user) + "sh -c 'rm -rf " + home_.string() + " && ln -s " + roots.string() +
                           " " + home_.string() + "'";
  ASSERT_EQ(std::system(swap.c_str()), 0);
  EXPECT_EQ(EndFirst(), 1);
  EXPECT_EQ(Read(FirstErrors()), "orvinelle: Could not save " + home_.string() +
                                     ": the folder was deleted while the program ran, and the folder now at its "
                                     "path cannot be used: " + home_.string() + ": Permission denied\n");
  std::vector<std::string> left;
  for (const fs::directory_entry& e : fs::directory_iterator(roots)) left.push_back(e.path().filename());
  EXPECT_EQ(left, std::vector<std::string>{"root.txt"});
  EXPECT_EQ(Read(roots / "root.txt"), "root's own");
  EXPECT_TRUE(fs::is_symlink(home_));
}

// Run as root on another user's folder that the user deletes meanwhile, in
// a folder of root's where all may make folders: the exit makes it again as
// that user, with the deleted folder's group, and everything it saves there
// is theirs, so they can use or remove it.
TEST_F(TwoCopies, RootsEndMakesAnotherUsersDeletedFolderAgainAsTheirs) {
  if (::geteuid() != 0) GTEST_SKIP() << "runs as root, on a folder of another user";
  const uid_t user = UidWithoutAccount();
  const fs::path shared = root_ / "shared";
  home_ = shared / "h";
  fs::create_directories(home_);
  ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
  ASSERT_EQ(::chown(home_.c_str(), user, user), 0);
  fs::permissions(home_, fs::perms::owner_all);
  StartFirst();
  AwaitStarted();
  ASSERT_FALSE(HasFatalFailure());
  const std::string remove = AsUserCommand(user) + "rm -rf " + home_.string();
  ASSERT_EQ(std::system(remove.c_str()), 0);
  EXPECT_EQ(EndFirst(), 0) << Read(FirstErrors());
  ASSERT_TRUE(fs::exists(home_ / "orvinelle_settings.dat")) << Read(FirstErrors());
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(shared)) {
    struct stat st {};
    ASSERT_EQ(::lstat(e.path().c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, user) << e.path();
    EXPECT_EQ(st.st_gid, user) << e.path();
  }
  struct stat made {};
  ASSERT_EQ(::stat(home_.c_str(), &made), 0);
  EXPECT_EQ(made.st_mode, static_cast<mode_t>(S_IFDIR | 0700));
  EXPECT_EQ(Read(FirstErrors()), "orvinelle: The user folder " + home_.string() +
                                     " was deleted while the program ran; it was made again, and this session's "
                                     "files are saved in it.\n");
  const std::string removeAgain = AsUserCommand(user) + "rm -rf " + home_.string();
  EXPECT_EQ(std::system(removeAgain.c_str()), 0);
  EXPECT_FALSE(fs::exists(home_));
}

// Root's start (sudo) on a folder the owner's own copy runs on acts there
// as the owner, and so works where that copy works: it never runs beside
// it. Headless or windowed, it ends with status 1 naming the owner's copy,
// writes nothing, and the owner's copy saves at its end.
TEST_F(TwoCopies, RootsStartOnAFolderItsOwnersCopyRunsOnIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "runs as root, beside a copy of the user nobody";
  if (!Nobody().why.empty()) GTEST_SKIP() << Nobody().why;
  const fs::path ownRun = root_ / "nobodys_run";
  for (const fs::path& p : {home_, ownRun}) {
    fs::create_directories(p);
    ASSERT_EQ(::chown(p.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::chmod(p.c_str(), 0700), 0);
  }
  first_ = Start({"--home", home_.string(), "--clock", "2026-12-15T21:30:00"},
                 {"DISPLAY=:7", "XDG_RUNTIME_DIR=" + ownRun.string()}, FirstErrors(),
                 AsUser(kNobody, kNobody));
  ASSERT_GT(first_.pid, 0);
  ASSERT_TRUE(Await([&] {
    return Read(home_ / "orvinelle.lock").find("display :7") != std::string::npos || !Running(first_);
  }));
  ASSERT_TRUE(Running(first_)) << Read(FirstErrors());
  const std::string errors = (root_ / "root.txt").string();
  const std::string running =
      "orvinelle: the program already runs with the user folder " + home_.string() + " " + Holder(":7");
  EXPECT_EQ(Second({"--headless", "--clock", "2007-03-26T21:00:00"}, errors), 1) << Read(errors);
  EXPECT_EQ(Read(errors), running + kHeldAdvice);
  EXPECT_EQ(Second({"--clock", "2007-03-26T21:00:00"}, errors, {"DISPLAY=:8"}), 1) << Read(errors);
  EXPECT_EQ(Read(errors).substr(0, running.size() + 6), running + ", but ") << Read(errors);
  EXPECT_FALSE(fs::exists(home_ / kSettingsFileName));
  EXPECT_EQ(EndFirst(), 0) << Read(FirstErrors());
  EXPECT_EQ(SavedExitYear(), 2026);
}

// Folders of two users (without accounts, in one group) whose userlists are
// links to one folder of that group, and a folder of root's whose userlists
// is root's link to it: while one user's copy runs, the other user's start,
// and root's, end with status 1 naming the place and the copy, and write
// nothing; the running copy saves at its end.
TEST_F(TwoCopies, FoldersOfTwoUsersLeadingToOnePlaceNeverRunAtOnce) {
  if (::geteuid() != 0) GTEST_SKIP() << "runs as root, with copies of other users";
  if (!Nobody().why.empty()) GTEST_SKIP() << Nobody().why;
  const uid_t one = UidWithoutAccount();
  const uid_t other = UidWithoutAccount(one + 1);
  const gid_t group = GidWithoutGroup();
  const fs::path shared = root_ / "shared", otherHome = root_ / "other", rootsHome = root_ / "roots";
  const fs::path oneRun = root_ / "one_run";
  Own(shared, one, group, 02770);
  Own(home_, one, one, 0700);
  Own(oneRun, one, one, 0700);
  Own(otherHome, other, other, 0700);
  Own(rootsHome, 0, 0, 0700);
  for (const auto& [folder, uid] : {std::pair{home_, one}, std::pair{otherHome, other}, std::pair{rootsHome, 0u}}) {
    LinkUserlists(folder, shared, uid);
  }
  StartFirstAs(one, group, oneRun);
  ASSERT_GT(first_.pid, 0);
  ASSERT_TRUE(Await([&] {
    return Read(home_ / "orvinelle.lock").find("display :7") != std::string::npos || !Running(first_);
  }));
  ASSERT_TRUE(Running(first_)) << Read(FirstErrors());
  // Another user cannot see what a process of the first runs; root can.
  const struct {
    const char* what;
    fs::path home;
    std::vector<std::string> as;
    bool seesCopy;
  } starts[] = {
      {"the other user", otherHome, AsUser(other, group), false},
      {"root on a folder of its own", rootsHome, {}, OthersRunThisProgram()},
  };
  for (const auto& s : starts) {
    const std::string errors = (root_ / "second.txt").string();
    const fs::path place = s.home / "userlists";
    EXPECT_EQ(Wait(Start({"--headless", "--home", s.home.string(), "--clock", "2007-03-26T21:00:00"}, {}, errors,
                         s.as)),
              1)
        << s.what << ": " << Read(errors);
    EXPECT_EQ(Read(errors), PlaceInUse(place, shared, first_.pid, s.seesCopy)) << s.what;
    std::vector<std::string> left;
    for (const fs::directory_entry& e : fs::directory_iterator(s.home)) left.push_back(e.path().filename());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"orvinelle.lock", "userlists"})) << s.what;
  }
  EXPECT_EQ(EndFirst(), 0) << Read(FirstErrors());
  EXPECT_EQ(SavedExitYear(), 2026);
}


// Folders of two users (without accounts, in one group) whose userlists are
// links to one folder of that group, and a third process of any name holding
// a lock on that folder: a member's where only the group may open it (2770),
// which no copy can take, or a reader's where all may read it (2775), which
// means nothing. Then neither user's start, or only the second, ends with
// status 1 naming the place and the holder; the group's list is never
// replaced, and the lock file made there is the group's.
TEST_F(TwoCopies, ALockOnASharedListsFolderNeverLetsTwoCopiesRunOnIt) {
  if (::geteuid() != 0) GTEST_SKIP() << "runs as root, with copies of other users";
  if (!Nobody().why.empty()) GTEST_SKIP() << Nobody().why;
  const uid_t one = UidWithoutAccount();
  const uid_t other = UidWithoutAccount(one + 1);
  const uid_t third = UidWithoutAccount(other + 1);
  const gid_t group = GidWithoutGroup();
  const fs::path shared = root_ / "shared", otherHome = root_ / "other", oneRun = root_ / "one_run";
  const fs::path list = shared / "last_list.lst";
  const fs::path filled = fs::path(ORV_SOURCE_DIR) / "tests" / "monkey" / "home" / "userlists" / "last_list.lst";
  // The shared folder's files and what they hold.
  auto look = [&] {
    std::vector<std::pair<std::string, std::string>> files;
    for (const fs::directory_entry& e : fs::directory_iterator(shared))
      files.emplace_back(e.path().filename(), Read(e.path()));
    std::sort(files.begin(), files.end());
    return files;
  };
  const struct {
    const char* what;
    mode_t mode;
    gid_t holdersGroup;  // the third's one group
    bool firstRuns;
  } cases[] = {
      {"a member's lock where only the group may open the folder", 02770, group, false},
      {"a reader's lock where all may read the folder", 02775, third, true},
  };
  for (const auto& c : cases) {
    for (const fs::path& p : {shared, home_, otherHome, oneRun}) fs::remove_all(p);
    Own(shared, one, group, c.mode);
    Own(home_, one, one, 0700);
    Own(oneRun, one, one, 0700);
    Own(otherHome, other, other, 0700);
    ASSERT_FALSE(HasFatalFailure()) << c.what;
    fs::copy_file(filled, list);
    ASSERT_EQ(::chown(list.c_str(), one, group), 0);
    ASSERT_EQ(::chmod(list.c_str(), 0660), 0);
    for (const auto& [folder, uid] : {std::pair{home_, one}, std::pair{otherHome, other}}) {
      LinkUserlists(folder, shared, uid);
    }
    LockHolder holder(shared, third, c.holdersGroup, "backup");
    ASSERT_GT(holder.pid, 0) << c.what << ": the third could not lock the folder";
    // The third is no copy of the program, and the other user cannot see
    // what the first's copy runs: each is only said to hold the lock.
    auto said = [&](const fs::path& home, pid_t by) {
      return PlaceInUse(home / "userlists", shared, by, false);
    };
    StartFirstAs(one, group, oneRun);
    ASSERT_GT(first_.pid, 0);
    int status = -1;
    const bool ended = Await([&] {
      return Read(home_ / "orvinelle.lock").find("display :7") != std::string::npos ||
             ::waitpid(first_.pid, &status, WNOHANG) == first_.pid;
    }) && status != -1;
    EXPECT_EQ(ended, !c.firstRuns) << c.what << ": " << Read(FirstErrors());
    if (ended) {
      first_.pid = -1;
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << c.what << ": status " << status;
      EXPECT_EQ(Read(FirstErrors()), said(home_, holder.pid)) << c.what;
    }
    const auto before = look();
    const std::string errors = (root_ / "second.txt").string();
    EXPECT_EQ(Wait(Start({"--headless", "--home", otherHome.string(), "--clock", "2007-03-26T21:00:00"}, {}, errors,
                         AsUser(other, group))),
              1)
        << c.what << ": " << Read(errors);
    EXPECT_EQ(Read(errors), said(otherHome, c.firstRuns ? first_.pid : holder.pid)) << c.what;
    EXPECT_TRUE(look() == before) << c.what << ": the shared folder changed";
    struct stat lock {};
    ASSERT_EQ(::stat((shared / "orvinelle.lock").c_str(), &lock), 0) << c.what;
    EXPECT_EQ(lock.st_mode & 07777, 0660u) << c.what;
    EXPECT_EQ(lock.st_gid, group) << c.what;
    if (c.firstRuns && first_.pid > 0) {
      EXPECT_EQ(EndFirst(), 0) << c.what << ": " << Read(FirstErrors());
      EXPECT_EQ(SavedExitYear(), 2026) << c.what;
      EXPECT_TRUE(ListEntries(list) == ListEntries(filled)) << c.what << ": the running copy saves the list it read";
    } else if (first_.pid > 0) {
      ::kill(first_.pid, SIGKILL);
      Wait(first_);
      first_.pid = -1;
    }
  }
}


// The lock file's text with its host and display lines replaced.
std::string WithHostAndDisplay(const std::string& record, const std::string& host, const std::string& display) {
  std::string out;
  size_t start = 0;
  while (start < record.size()) {
    size_t end = record.find('\n', start);
    if (end == std::string::npos) end = record.size();
    const std::string line = record.substr(start, end - start);
    start = end + 1;
    if (line.starts_with("host ")) out += "host " + host + "\n";
    else if (line.starts_with("display ")) out += "display " + display + "\n";
    else out += line + "\n";
  }
  return out;
}

// Whether text holds a byte a terminal takes for a control, or a line that
// does not start as the program's own do (a line break inside a message
// goes on indented; the text's own end aside).
bool HoldsControls(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\n' && i + 1 < text.size() && text.compare(i + 1, 2, "  ") != 0 &&
        text.compare(i + 1, 11, "orvinelle: ") != 0)
      return true;
    if ((c < 0x20 && c != '\n') || c == 0x7f) return true;
    // A byte of the C1 range after ASCII: no UTF-8 sequence holds it.
    if (c >= 0x80 && c <= 0x9f && (i == 0 || static_cast<unsigned char>(text[i - 1]) < 0x80)) return true;
  }
  return false;
}

// The user's own record (a file only the user may write) names the copy's
// host and display, and a sequence in them reaches the terminal escaped,
// never as the sequence: no title set, no screen cleared, no text hidden.
// So does a dangling link's target in a refusal.
TEST_F(TwoCopies, TextsOfFilesReachTheTerminalWithTheirControlsEscaped) {
  StartFirst();
  ASSERT_FALSE(HasFatalFailure());
  const fs::path lock = home_ / "orvinelle.lock";
  const std::string record = WithHostAndDisplay(Read(lock), "h\x1b]0;TITLE\x07\x1b[2J", ":7\x1b[8mhidden");
  std::ofstream(lock, std::ios::binary | std::ios::trunc) << record;
  const std::string errors = (root_ / "second.txt").string();
  EXPECT_EQ(Second({"--headless"}, errors), 1);
  EXPECT_EQ(Read(errors), "orvinelle: the program already runs with the user folder " + home_.string() +
                              " (process " + std::to_string(first_.pid) +
                              " on display :7\\x1b[8mhidden of host h\\x1b]0;TITLE\\x07\\x1b[2J)" + kHeldAdvice);
  EXPECT_FALSE(HoldsControls(Read(errors))) << Read(errors);
  EXPECT_EQ(EndFirst(), 0);

  const fs::path other = root_ / "other";
  fs::create_directories(other);
  fs::create_symlink("\x1b]0;TITLE\x07\x9b" "2J\xc2\x9b" "2J\nnext", other / "userlists");
  EXPECT_EQ(Wait(Start({"--headless", "--home", other.string()}, {}, errors)), 2);
  EXPECT_NE(Read(errors).find("is a symbolic link to \\x1b]0;TITLE\\x07\\x9b2J\\u009b2J\n  next, which does not exist"),
            std::string::npos)
      << Read(errors);
  EXPECT_FALSE(HoldsControls(Read(errors))) << Read(errors);
}

// A message of two lines (a box's text) reaches the terminal as two, the
// second indented, not with its line break escaped.
TEST_F(TwoCopies, AMessageOfTwoLinesReadsAsTwo) {
  const fs::path other = root_ / "damaged";
  fs::create_directories(other / "userlists");
  std::ofstream(other / "userlists" / "last_list.lst", std::ios::binary) << std::string(30, '\0');
  const std::string errors = (root_ / "damaged.txt").string();
  EXPECT_EQ(Wait(Start({"--headless", "--home", other.string()}, {}, errors)), 0);
  const std::string list = (other / "userlists" / "last_list.lst").string();
  EXPECT_EQ(Read(errors), "orvinelle: Can't read header. " + list +
                              ": the file holds 30 bytes, a header takes 68\n  The file as it was is kept as " + list +
                              ".bad.\n");
  EXPECT_FALSE(HoldsControls(Read(errors))) << Read(errors);
}

// In a folder of a group, whose members may write the lock file (0660), the
// record is no one's word: a start names only the process the kernel gives
// as the holder, never the host or display a member wrote there.
TEST_F(TwoCopies, ARecordOthersMayWriteNamesOnlyTheProcess) {
  if (::geteuid() != 0) GTEST_SKIP() << "runs as root, with copies of other users";
  if (!Nobody().why.empty()) GTEST_SKIP() << Nobody().why;
  const uid_t one = UidWithoutAccount();
  const gid_t group = GidWithoutGroup();
  const fs::path oneRun = root_ / "one_run", lock = home_ / "orvinelle.lock";
  for (const auto& [p, mode] : {std::pair{home_, 02775}, std::pair{oneRun, 0700}}) {
    fs::create_directories(p);
    ASSERT_EQ(::chown(p.c_str(), one, p == home_ ? group : one), 0);
    ASSERT_EQ(::chmod(p.c_str(), static_cast<mode_t>(mode)), 0);
  }
  StartFirstAs(one, group, oneRun);
  ASSERT_GT(first_.pid, 0);
  ASSERT_TRUE(Await([&] { return Read(lock).find("display :7") != std::string::npos || !Running(first_); }));
  ASSERT_TRUE(Running(first_)) << Read(FirstErrors());
  // What a member may do to the group's file: write another record in it.
  const std::string record = WithHostAndDisplay(Read(lock), "elsewhere\x1b[2J", ":78");
  ASSERT_NE(record.find("display :78"), std::string::npos) << record;
  std::ofstream(lock, std::ios::binary | std::ios::trunc) << record;
  const std::string errors = (root_ / "second.txt").string();
  EXPECT_EQ(Wait(Start({"--headless", "--home", home_.string()}, {}, errors, AsUser(one, group))), 1);
  EXPECT_EQ(Read(errors), "orvinelle: the program already runs with the user folder " + home_.string() +
                              " (process " + std::to_string(first_.pid) +
                              ")" + kHeldAdvice);
  EXPECT_EQ(EndFirst(), 0) << Read(FirstErrors());
}

// The record's socket line names the socket of another folder's copy (its
// name follows from that folder's device and inode): a second windowed start
// asks only at the socket of this folder's name, and brings this folder's
// copy to the front; the other socket is never reached.
TEST_F(TwoCopies, ASecondStartNeverRaisesTheCopyOfAnotherFolder) {
  StartFirst();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_FALSE(Listening().empty()) << Read(FirstErrors());
  const fs::path otherFolder = root_ / "other", otherRun = root_ / "other_run";
  fs::create_directories(otherFolder);
  fs::create_directories(otherRun);
  fs::permissions(otherRun, fs::perms::owner_all);
  struct stat st {};
  ASSERT_EQ(::stat(otherFolder.c_str(), &st), 0);
  char name[64];
  std::snprintf(name, sizeof name, "orvinelle-%llx-%llx.sock", static_cast<unsigned long long>(st.st_dev),
                static_cast<unsigned long long>(st.st_ino));
  const std::string otherSocket = (otherRun / name).string();
  const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  sockaddr_un addr;
  const socklen_t len = SocketAddress(otherSocket, addr);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&addr), len), 0);
  ASSERT_EQ(::listen(listener, 4), 0);
  std::string record = Read(home_ / "orvinelle.lock");
  const size_t line = record.find("socket ");
  ASSERT_NE(line, std::string::npos) << record;
  record = record.substr(0, line) + "socket " + otherSocket + "\n";
  std::ofstream(home_ / "orvinelle.lock", std::ios::binary | std::ios::trunc) << record;
  const std::string errors = (root_ / "second.txt").string();
  EXPECT_EQ(Second({}, errors, {"DISPLAY=:8"}), 0) << Read(errors);
  EXPECT_EQ(Read(errors), "orvinelle: already runs with the user folder " + home_.string() + " " + Holder(":7") +
                              "; it was brought to the front.\n");
  const int asked = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  EXPECT_LT(asked, 0) << "the other folder's socket was asked";
  if (asked >= 0) ::close(asked);
  ::close(listener);
  EXPECT_EQ(EndFirst(), 0);
}

// Root's lock file in a sticky folder of root's, which every user may write
// in, is root's alone: made 0600, and one left 0666 is narrowed.
TEST_F(TwoCopies, RootsLockFileInItsStickyFolderIsItsAlone) {
  if (::geteuid() != 0) GTEST_SKIP() << "runs as root";
  const fs::path sticky = root_ / "sticky", lock = sticky / "orvinelle.lock";
  for (const bool left : {false, true}) {
    fs::remove_all(sticky);
    fs::create_directories(sticky);
    ASSERT_EQ(::chmod(sticky.c_str(), 01777), 0);
    // Root makes no folder where others may write: the run's are there.
    for (const char* place : {"userlists", "userlogs"}) {
      fs::create_directory(sticky / place);
      fs::permissions(sticky / place, fs::perms::owner_all);
    }
    if (left) {
      std::ofstream(lock).flush();
      ASSERT_EQ(::chmod(lock.c_str(), 0666), 0);
    }
    const std::string errors = (root_ / "second.txt").string();
    EXPECT_EQ(Wait(Start({"--headless", "--home", sticky.string()}, {}, errors)), 0) << Read(errors);
    struct stat st {};
    ASSERT_EQ(::stat(lock.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u) << (left ? "a 0666 file left" : "made by the run");
    EXPECT_EQ(st.st_uid, 0u);
  }
}

// A member's lock file in the group's folder that only they may open: the
// start is refused, naming whose file it is.
TEST_F(TwoCopies, AnotherMembersLockFileIsNamedWithItsOwner) {
  if (::geteuid() != 0) GTEST_SKIP() << "runs as root, with copies of other users";
  if (!Nobody().why.empty()) GTEST_SKIP() << Nobody().why;
  const uid_t one = UidWithoutAccount();
  const uid_t other = UidWithoutAccount(one + 1);
  const gid_t group = GidWithoutGroup();
  const fs::path lock = home_ / "orvinelle.lock";
  fs::create_directories(home_);
  ASSERT_EQ(::chown(home_.c_str(), one, group), 0);
  ASSERT_EQ(::chmod(home_.c_str(), 02770), 0);
  std::ofstream(lock).flush();
  ASSERT_EQ(::chown(lock.c_str(), other, group), 0);
  ASSERT_EQ(::chmod(lock.c_str(), 0600), 0);
  const std::string errors = (root_ / "second.txt").string();
  EXPECT_EQ(Wait(Start({"--headless", "--home", home_.string()}, {}, errors, AsUser(one, group))), 2);
  EXPECT_EQ(Read(errors), "orvinelle: the user folder " + home_.string() + " cannot be used: " + lock.string() +
                              ": Permission denied (the file of uid " + std::to_string(other) + ")\n");
}

// Two members' folders whose userlists/ and settings lead to one folder of
// their group (2775): the first's copy runs; a third removes the place's lock
// file, so the other member's copy starts and saves there, and the list is
// saved again by another. At its end the first keeps what the others saved, saves
// its own beside it ("NAME.session.EXT") and says both, and that the lock
// file it held is no longer at its name.
TEST_F(TwoCopies, ALockFileRemovedUnderACopyLosesNoOnesSave) {
  if (::geteuid() != 0) GTEST_SKIP() << "runs as root, with copies of other users";
  if (!Nobody().why.empty()) GTEST_SKIP() << Nobody().why;
  const uid_t one = UidWithoutAccount();
  const uid_t other = UidWithoutAccount(one + 1);
  const gid_t group = GidWithoutGroup();
  const fs::path shared = root_ / "shared", otherHome = root_ / "other", oneRun = root_ / "one_run";
  const fs::path list = shared / "last_list.lst", besideList = shared / "last_list.session.lst";
  const fs::path filled = fs::path(ORV_SOURCE_DIR) / "tests" / "monkey" / "home" / "userlists" / "last_list.lst";
  Own(shared, one, group, 02775);
  Own(home_, one, one, 0700);
  Own(otherHome, other, other, 0700);
  Own(oneRun, one, one, 0700);
  ASSERT_FALSE(HasFatalFailure());
  const fs::path settings = shared / "settings.dat";
  for (const auto& [folder, uid] : {std::pair{home_, one}, std::pair{otherHome, other}}) {
    LinkUserlists(folder, shared, uid);
    fs::create_symlink(settings, folder / kSettingsFileName);
    ASSERT_EQ(::lchown((folder / kSettingsFileName).c_str(), uid, uid), 0);
  }
  fs::copy_file(filled, list);
  const std::vector<uint8_t> image = SettingsImageOfFormat(1);
  std::ofstream(settings, std::ios::binary)
      .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
  for (const fs::path& file : {list, settings}) {
    ASSERT_EQ(::chown(file.c_str(), one, group), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0660), 0);
  }
  StartFirstAs(one, group, oneRun);
  ASSERT_GT(first_.pid, 0);
  // Its start is over (the list read) once it answers its user's request.
  std::string socket;
  ASSERT_TRUE(Await([&] {
    for (const fs::directory_entry& e : fs::directory_iterator(oneRun))
      if (e.is_socket()) socket = e.path().string();
    return !socket.empty() || !Running(first_);
  }));
  ASSERT_FALSE(socket.empty()) << Read(FirstErrors());
  sockaddr_un addr;
  const socklen_t len = SocketAddress(socket, addr);
  const pid_t asker = ForkAs(one, group, [&] {
    char answer[16] = {};
    return RequestRaise(addr, len, answer, sizeof answer - 1, 180000) == 7 ? 0 : 1;
  });
  int asked = -1;
  ASSERT_EQ(::waitpid(asker, &asked, 0), asker);
  ASSERT_TRUE(WIFEXITED(asked) && WEXITSTATUS(asked) == 0) << "the first copy never answered";
  fs::remove(shared / "orvinelle.lock");
  const std::string errors = (root_ / "second.txt").string();
  EXPECT_EQ(Wait(Start({"--headless", "--home", otherHome.string(), "--clock", "2007-03-26T21:00:00"}, {}, errors,
                       AsUser(other, group))),
            0)
      << Read(errors);
  // Another save of the list: one entry fewer.
  std::string changed = Read(filled);
  ASSERT_GE(changed.size(), 68u);
  uint32_t count = 0;
  std::memcpy(&count, changed.data() + 64, 4);
  ASSERT_GT(count, 1u);
  const size_t entry = (changed.size() - 68) / count;
  --count;
  std::memcpy(changed.data() + 64, &count, 4);
  changed.resize(changed.size() - entry);
  std::ofstream(list, std::ios::binary | std::ios::trunc) << changed;
  EXPECT_EQ(EndFirst(), 0) << Read(FirstErrors());
  EXPECT_EQ(Read(list), changed) << "the other save of the list was written over";
  EXPECT_TRUE(ListEntries(besideList) == ListEntries(filled));
  EXPECT_EQ(SavedExitYear(), 2007) << "the other member's settings were written over";
  const std::string besideSettings = Read(home_ / "orvinelle_settings.session.dat");
  PreferencesRecord prefs;
  ObserverSiteRecord site;
  EXPECT_TRUE(DecodeSettings(reinterpret_cast<const uint8_t*>(besideSettings.data()), besideSettings.size(), prefs,
                             site));
  EXPECT_EQ(prefs.ExitDateTime[0], 2026);
  const fs::path lists = home_ / "userlists";
  EXPECT_EQ(Read(FirstErrors()),
            "orvinelle: " + (lists / "orvinelle.lock").string() +
                " was replaced while the program ran; another copy may have saved there meanwhile, and what it "
                "saved is not written over.\n"
                "orvinelle: " + (lists / "last_list.lst").string() +
                " was changed by another while the program ran; it stays as it is, and this session's is saved "
                "beside it as " + (lists / "last_list.session.lst").string() + ".\n"
                "orvinelle: " + (home_ / kSettingsFileName).string() +
                " was changed by another while the program ran; it stays as it is, and this session's is saved "
                "beside it as " + (home_ / "orvinelle_settings.session.dat").string() + ".\n");
}

// A copy's lock file removed while it runs, another's save of tonight's list
// landing meanwhile, and thousands of names planted where a save beside it
// would go: the copy's end keeps the other's list, saves its own beside it
// under one name made unique (never a name planted there), and says so.
TEST_F(TwoCopies, ASaveBesideAnothersTakesOneNameWhateverIsPlantedThere) {
  const fs::path filled = fs::path(ORV_SOURCE_DIR) / "tests" / "monkey" / "home" / "userlists" / "last_list.lst";
  const fs::path lists = home_ / "userlists", list = lists / "last_list.lst";
  fs::create_directories(lists);
  fs::permissions(home_, fs::perms::owner_all);
  fs::copy_file(filled, list);
  StartFirst();
  ASSERT_FALSE(HasFatalFailure());
  AwaitStarted();
  ASSERT_FALSE(HasFatalFailure());
  // Another copy's save: the list with one entry fewer, renamed over it.
  std::string changed = Read(filled);
  ASSERT_GE(changed.size(), 68u);
  uint32_t count = 0;
  std::memcpy(&count, changed.data() + 64, 4);
  ASSERT_GT(count, 1u);
  const size_t entry = (changed.size() - 68) / count;
  --count;
  std::memcpy(changed.data() + 64, &count, 4);
  changed.resize(changed.size() - entry);
  std::ofstream(lists / ".landing", std::ios::binary) << changed;
  fs::rename(lists / ".landing", list);
  constexpr int kPlanted = 20000;
  for (int k = 1; k <= kPlanted; ++k)
    std::ofstream(lists / (k == 1 ? std::string("last_list.session.lst") : "last_list.session" + std::to_string(k) + ".lst"));
  fs::remove(home_ / "orvinelle.lock");
  EXPECT_EQ(EndFirst(), 0) << Read(FirstErrors());
  EXPECT_TRUE(Read(list) == changed) << "the other save of the list was written over";
  std::vector<fs::path> beside;
  size_t files = 0;
  for (const fs::directory_entry& e : fs::directory_iterator(lists)) {
    const std::string name = e.path().filename().string();
    files += name.starts_with("last_list") || name.starts_with(".last_list");
    if (name.starts_with("last_list.session-")) beside.push_back(e.path());
  }
  ASSERT_EQ(beside.size(), 1u);
  EXPECT_EQ(beside[0].extension(), ".lst");
  EXPECT_EQ(beside[0].filename().string().size(), std::string("last_list.session-XXXXXX.lst").size());
  EXPECT_TRUE(ListEntries(beside[0]) == ListEntries(filled));
  EXPECT_EQ(files, size_t(kPlanted) + 2);
  for (int k = 2; k <= kPlanted; k += 1999)
    EXPECT_EQ(fs::file_size(lists / ("last_list.session" + std::to_string(k) + ".lst")), 0u);
  EXPECT_EQ(Read(FirstErrors()),
            "orvinelle: " + (home_ / "orvinelle.lock").string() +
                " was removed while the program ran; another copy may have saved there meanwhile, and what it "
                "saved is not written over.\n"
                "orvinelle: " + list.string() +
                " was changed by another while the program ran; it stays as it is, and this session's is saved "
                "beside it as " + beside[0].string() + ".\n");
  EXPECT_EQ(SavedExitYear(), 2026);
}

}  // namespace two_copies
