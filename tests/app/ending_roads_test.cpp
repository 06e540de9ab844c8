// The built program ended from outside while it works, on a user folder that
// holds tonight's list: end signals in pairs and in bursts (a closing
// terminal sends two SIGHUPs), a standard error whose reader has gone. Every
// run ends with status 0, its settings saved and tonight's list written
// again byte for byte.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "records/settings_file.h"
#include "tests/support/raise_request.h"
#include "tests/support/display_leaks.h"
#include "tests/support/settings_images.h"

namespace fs = std::filesystem;

namespace {

const std::string kEndingProgram = std::string(ORV_BUILD_DIR) + "/orvinelle";

std::string FileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Dates the file long ago, so that a save of it shows in its time (a file
// system may give a replaced file's inode number to the next one).
constexpr time_t kLongAgo = 1000000000;
void DateLongAgo(const fs::path& path) {
  const struct timespec times[2] = {{kLongAgo, 0}, {kLongAgo, 0}};
  ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

bool WrittenSince(const fs::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && st.st_mtime > kLongAgo;
}

// Whether the process has ended, without reaping it.
bool ProcessEnded(pid_t pid) {
  siginfo_t info{};
  return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid == pid;
}

struct NamedSignal {
  int signal;
  const char* name;
};

class EndingRoads : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::path(ORV_BUILD_DIR) / "test_files" / ("ending_roads_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  static bool HaveData() { return fs::exists(fs::path(ORV_BUILD_DIR) / "data" / "orvinelle_default_stars.ppc"); }

  // A user folder whose tonight's list the Messier button made, as a first
  // run left it; list_ holds its bytes.
  void Prepare() {
    const fs::path script = root_ / "messier.txt";
    std::ofstream(script) << "tap 178 258\nwait 1000\nquit\n";
    const std::string command = kEndingProgram + " --headless --home " + (root_ / "prepared").string() +
                                " --clock 2026-12-15T21:30:00 --script " + script.string() + " 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    list_ = FileText(root_ / "prepared" / "userlists" / "last_list.lst");
    ASSERT_GT(list_.size(), 68u);
    // A script that keeps the program busy without touching the list: the
    // Moon assistant opened and left, again and again.
    std::ofstream busy(root_ / "busy.txt");
    for (int i = 0; i < 4000; ++i) busy << "tap 215 110\nwait 300\ntap 4 7\nwait 300\n";
    busy << "quit\n";
  }

  // The prepared folder afresh, without its settings: a settings file after
  // the run is one the run saved.
  fs::path FreshHome(const std::string& name) {
    const fs::path home = root_ / name;
    fs::remove_all(home);
    fs::copy(root_ / "prepared", home, fs::copy_options::recursive);
    fs::remove(home / "orvinelle.lock");
    fs::remove(home / kSettingsFileName);
    return home;
  }

  // Starts the program on home with the busy script (or steps); its standard error
  // goes to errorFd, or with errorFd -1 its standard input and error are
  // closed (`<&- 2>&-`). Every signal the test process ignores or blocks is
  // given back its default first, as a shell starts a program; ignored, when
  // given, is then ignored, as nohup starts one. windowed: a windowed run on
  // SDL's display-less driver instead of the headless script.
  pid_t Launch(const fs::path& home, int errorFd, const fs::path& steps = {}, int ignored = 0,
               bool windowed = false) const {
    const std::string homeArg = home.string(), script = (steps.empty() ? root_ / "busy.txt" : steps).string(),
                      run = (root_ / "run").string();
    const pid_t pid = ::fork();
    if (pid == 0) {
      if (windowed) {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        ::mkdir(run.c_str(), 0700);
        ::setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
        ::setenv("LSAN_OPTIONS", DisplayLeakOptions().c_str(), 1);
      }
      for (int s : {SIGPIPE, SIGHUP, SIGINT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPWR})
        ::signal(s, SIG_DFL);
      if (ignored) ::signal(ignored, SIG_IGN);
      sigset_t none;
      sigemptyset(&none);
      ::sigprocmask(SIG_SETMASK, &none, nullptr);
      if (errorFd >= 0) {
        ::dup2(errorFd, 2);
      } else {
        ::close(0);
        ::close(2);
      }
      if (windowed)
        ::execl(kEndingProgram.c_str(), "orvinelle", "--home", homeArg.c_str(), "--clock", "2026-12-15T21:30:00",
                static_cast<char*>(nullptr));
      ::execl(kEndingProgram.c_str(), "orvinelle", "--headless", "--home", homeArg.c_str(), "--clock",
              "2026-12-15T21:30:00", "--script", script.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    return pid;
  }

  // Launch with standard error into stderr.txt; -1 when it cannot be made.
  pid_t LaunchLogged(const fs::path& home, int ignored = 0, bool windowed = false) const {
    const int errors = ::open((root_ / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (errors < 0) return -1;
    const pid_t pid = Launch(home, errors, {}, ignored, windowed);
    ::close(errors);
    return pid;
  }

  // The prepared folder afresh with a settings file that cannot be used
  // (damaged_), which the start sets aside and tells of on standard error;
  // tonight's list dated long ago.
  fs::path HomeWithDamagedSettings() {
    Prepare();
    if (HasFatalFailure()) return {};
    const fs::path home = FreshHome("home");
    std::ofstream(home / kSettingsFileName, std::ios::binary)
        .write(reinterpret_cast<const char*>(damaged_.data()), static_cast<std::streamsize>(damaged_.size()));
    DateLongAgo(home / "userlists" / "last_list.lst");
    return home;
  }
  // The damaged file, kept aside as the start's message says.
  void ExpectDamagedKeptAside(const fs::path& home) const {
    EXPECT_EQ(FileText(home / (std::string(kSettingsFileName) + ".bad")),
              std::string(damaged_.begin(), damaged_.end()));
  }

  // True once the process holds its user folder (the lock record there
  // names it): an end signal from then on ends the run as Quit does, saved.
  // A windowed run has its start over too (it answered a raise request on
  // the socket its record names, wherever the length of the runtime
  // folder's path put it), so that nothing of the start reaches the folder's
  // path after the test changes what is there. The bound of a few minutes
  // only keeps a broken run from hanging the test; a run that never gets
  // there is said and ended.
  bool AwaitBusy(pid_t pid, const fs::path& home, bool windowed = false) const {
    const std::string named = "pid " + std::to_string(pid) + "\n";
    std::string socket;
    auto holds = [&] {
      const std::string record = FileText(home / "orvinelle.lock");
      const size_t line = record.find("\nsocket "), end = record.find('\n', line + 1);
      socket = line == std::string::npos || end == std::string::npos ? "" : record.substr(line + 8, end - line - 8);
      return record.rfind(named, 0) == 0 && (!windowed || !socket.empty());
    };
    for (int i = 0; i < 180000 && !holds() && !ProcessEnded(pid); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    bool busy = holds();
    if (busy && windowed) busy = AnswersRaise(socket);
    if (!busy) {
      ADD_FAILURE() << "the run never " << (holds() ? "answered on the socket its record names" : "took its folder")
                    << ": " << FileText(home / "orvinelle.lock") << FileText(root_ / "stderr.txt");
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
    return busy;
  }

  // Waits for the end of the process; its status, or nothing (and the
  // process killed) when it still runs after a minute.
  // Given a shorter wait, a process still running then is left running.
  static std::optional<int> Reap(pid_t pid, const std::function<void()>& meanwhile = {},
                                 std::chrono::milliseconds wait = std::chrono::minutes(1)) {
    const auto end = std::chrono::steady_clock::now() + wait;
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
      if (::waitpid(pid, &status, WNOHANG) == pid) return status;
      if (meanwhile) meanwhile();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (wait < std::chrono::minutes(1)) return std::nullopt;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return std::nullopt;
  }

  // Status 0, the settings saved, tonight's list written again as it was.
  void ExpectSaved(const std::optional<int>& status, const fs::path& home, const std::string& what) const {
    ASSERT_TRUE(status) << what << ": still running after a minute";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
        << what << ": "
        << (WIFSIGNALED(*status) ? "ended by signal " + std::to_string(WTERMSIG(*status))
                                 : "status " + std::to_string(WEXITSTATUS(*status)));
    const std::string settings = FileText(home / kSettingsFileName);
    PreferencesRecord prefs;
    ObserverSiteRecord site;
    EXPECT_TRUE(DecodeSettings(reinterpret_cast<const uint8_t*>(settings.data()), settings.size(), prefs, site))
        << what << ": no settings saved";
    const fs::path list = home / "userlists" / "last_list.lst";
    EXPECT_EQ(FileText(list), list_) << what;
    EXPECT_TRUE(WrittenSince(list)) << what << ": tonight's list was not written";
  }

  fs::path root_;
  std::string list_;
  const std::vector<uint8_t> damaged_ = SettingsImageOfFormat(0);
};

// Two end signals 5 ms apart while the program works, and a burst of them
// every millisecond from the first until the program has ended, through its
// exit save: the first ends the program as Quit does, the others change
// nothing.
TEST_F(EndingRoads, FurtherEndSignalsWaitForTheExitSave) {
  if (!HaveData()) GTEST_SKIP() << "no catalogue files built";
  Prepare();
  ASSERT_FALSE(HasFatalFailure());
  const NamedSignal signals[] = {{SIGHUP, "HUP"}, {SIGTERM, "TERM"}, {SIGINT, "INT"}};
  for (const auto& s : signals)
    for (bool burst : {false, true}) {
      const std::string what = std::string(s.name) + (burst ? ", a burst until the end" : ", two 5 ms apart");
      const fs::path home = FreshHome("home");
      DateLongAgo(home / "userlists" / "last_list.lst");
      const pid_t pid = LaunchLogged(home);
      ASSERT_GT(pid, 0);
      ASSERT_TRUE(AwaitBusy(pid, home)) << what;
      ::kill(pid, s.signal);
      std::optional<int> status;
      if (burst) {
        status = Reap(pid, [&] { ::kill(pid, s.signal); });
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ::kill(pid, s.signal);
        status = Reap(pid);
      }
      ExpectSaved(status, home, what);
      EXPECT_EQ(FileText(root_ / "stderr.txt"), "") << what;
    }
}

// The exit saves tonight's list and the settings once, then again after the
// form in front has closed only what that changed: ended by Quit on the main
// menu, from the Moon assistant, or by a signal while busy, each file takes
// its name once (one rename into the folder).
TEST_F(EndingRoads, EachExitWritesTheListAndTheSettingsOnce) {
  if (!HaveData()) GTEST_SKIP() << "no catalogue files built";
  Prepare();
  ASSERT_FALSE(HasFatalFailure());
  const fs::path quitMenu = root_ / "quit_menu.txt", quitMoon = root_ / "quit_moon.txt";
  std::ofstream(quitMenu) << "wait 500\nquit\n";
  std::ofstream(quitMoon) << "tap 215 110\nwait 500\nquit\n";
  struct Case {
    const char* what;
    fs::path steps;  // empty: the busy script, ended by SIGTERM
  } cases[] = {{"Quit on the main menu", quitMenu}, {"Quit in the Moon assistant", quitMoon}, {"SIGTERM", {}}};
  for (const Case& c : cases) {
    const fs::path home = FreshHome("home");
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, home.c_str(), IN_MOVED_TO), 0);
    ASSERT_GE(::inotify_add_watch(watch, (home / "userlists").c_str(), IN_MOVED_TO), 0);
    const int errors = ::open((root_ / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(errors, 0);
    const pid_t pid = Launch(home, errors, c.steps);
    ::close(errors);
    ASSERT_GT(pid, 0);
    if (c.steps.empty()) {
      ASSERT_TRUE(AwaitBusy(pid, home)) << c.what;
      ::kill(pid, SIGTERM);
    }
    ExpectSaved(Reap(pid), home, c.what);
    EXPECT_EQ(FileText(root_ / "stderr.txt"), "") << c.what;
    std::map<std::string, int> renames;
    alignas(inotify_event) char buf[65536];
    for (ssize_t n; (n = ::read(watch, buf, sizeof buf)) > 0;)
      for (ssize_t at = 0; at < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
        // A file replaced comes back at the temporary's name (the save
        // exchanges the two and compares what came back), then goes.
        const bool temporary = e->len > 0 && std::string_view(e->name).starts_with(".") &&
                               std::string_view(e->name).find(".orvinelle-") != std::string_view::npos;
        if (e->len > 0 && !temporary) ++renames[e->name];
        at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      }
    ::close(watch);
    EXPECT_EQ(renames, (std::map<std::string, int>{{kSettingsFileName, 1}, {"last_list.lst", 1}})) << c.what;
  }
}

// Standard error a pipe whose reader has gone (`orvinelle 2>&1 | head -1`, a
// launcher's dead log): the start's message about a damaged settings file
// cannot be written there, and the run goes on to its end as ever.
TEST_F(EndingRoads, AStandardErrorNobodyReadsNeverEndsTheRun) {
  if (!HaveData()) GTEST_SKIP() << "no catalogue files built";
  const fs::path home = HomeWithDamagedSettings();
  ASSERT_FALSE(HasFatalFailure());
  int pipeFds[2];
  ASSERT_EQ(::pipe2(pipeFds, O_CLOEXEC), 0);
  ::close(pipeFds[0]);
  const pid_t pid = Launch(home, pipeFds[1]);
  ::close(pipeFds[1]);
  ASSERT_GT(pid, 0);
  // The busy script would run for long: the end comes from a signal.
  ASSERT_TRUE(AwaitBusy(pid, home));
  ::kill(pid, SIGTERM);
  ExpectSaved(Reap(pid), home, "standard error a closed pipe");
  // The damaged file was kept aside, as the message would have said.
  ExpectDamagedKeptAside(home);
}

// Standard input and error closed at the start (`<&- 2>&-`): the message
// about a damaged settings file goes nowhere, never into a file the program
// opened in their place, and the lock file holds the run's record alone.
TEST_F(EndingRoads, ClosedStandardStreamsTakeNoFileOfTheProgram) {
  if (!HaveData()) GTEST_SKIP() << "no catalogue files built";
  const fs::path home = HomeWithDamagedSettings();
  ASSERT_FALSE(HasFatalFailure());
  const pid_t pid = Launch(home, -1);
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(AwaitBusy(pid, home));
  ::kill(pid, SIGTERM);
  ExpectSaved(Reap(pid), home, "standard input and error closed");
  const std::string record = FileText(home / "orvinelle.lock");
  EXPECT_EQ(record.rfind("pid " + std::to_string(pid) + "\n", 0), 0u) << record;
  EXPECT_EQ(record.find("orvinelle:"), std::string::npos) << record;
  ExpectDamagedKeptAside(home);
}

// The other signals whose default action ends a program (a user's
// `kill -USR1`, a stray alarm, a power failure's SIGPWR) end this one as
// the first end signal does: saved, status 0.
TEST_F(EndingRoads, EverySignalThatWouldEndTheProgramEndsItSaved) {
  if (!HaveData()) GTEST_SKIP() << "no catalogue files built";
  Prepare();
  ASSERT_FALSE(HasFatalFailure());
  const NamedSignal signals[] = {
      {SIGUSR1, "USR1"}, {SIGUSR2, "USR2"}, {SIGALRM, "ALRM"}, {SIGVTALRM, "VTALRM"}, {SIGPWR, "PWR"}};
  for (const auto& s : signals) {
    const fs::path home = FreshHome("home");
    DateLongAgo(home / "userlists" / "last_list.lst");
    const pid_t pid = LaunchLogged(home);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(AwaitBusy(pid, home)) << s.name;
    ::kill(pid, s.signal);
    ExpectSaved(Reap(pid), home, s.name);
    EXPECT_EQ(FileText(root_ / "stderr.txt"), "") << s.name;
  }
}

// Started with SIGHUP ignored (nohup), the program keeps it ignored: the
// terminal's hang-up leaves the window open; it ends, saved, when asked to.
// (A windowed run on SDL's display-less driver, which lasts until it is ended.)
TEST_F(EndingRoads, ASignalIgnoredAtTheStartStaysIgnored) {
  if (!HaveData()) GTEST_SKIP() << "no catalogue files built";
  Prepare();
  ASSERT_FALSE(HasFatalFailure());
  const fs::path home = FreshHome("home");
  DateLongAgo(home / "userlists" / "last_list.lst");
  const pid_t pid = LaunchLogged(home, SIGHUP, true);
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(AwaitBusy(pid, home, true));
  ::kill(pid, SIGHUP);
  // Far longer than a run that took the hang-up needs to save and end.
  const std::optional<int> ended = Reap(pid, {}, std::chrono::seconds(3));
  ASSERT_FALSE(ended) << "ended by the hang-up it was started to ignore";
  ::kill(pid, SIGTERM);
  ExpectSaved(Reap(pid), home, "after the hang-up, TERM");
}

// A windowed run ended by a closing terminal (two SIGHUPs, the second during
// the exit save) whose save fails (a full disk) or has something to say (the
// folder moved) says it on standard error and ends: no box is left waiting
// for a click that nobody will give.
TEST_F(EndingRoads, ARunEndedBySignalsLeavesNoBoxWaiting) {
  if (!HaveData()) GTEST_SKIP() << "no catalogue files built";
  Prepare();
  ASSERT_FALSE(HasFatalFailure());
  struct Case {
    const char* what;
    bool fullDisk;  // else the folder moved
    int status;
    std::string said;
  } cases[] = {
      {"a full disk", true, 1, "orvinelle: Could not save "},
      {"the folder moved", false, 0, "orvinelle: The user folder "},
  };
  for (const Case& c : cases) {
    const fs::path home = FreshHome("home"), moved = root_ / "moved";
    fs::remove_all(moved);
    DateLongAgo(home / "userlists" / "last_list.lst");
    const pid_t pid = LaunchLogged(home, 0, true);
    ASSERT_GT(pid, 0) << c.what;
    ASSERT_TRUE(AwaitBusy(pid, home, true)) << c.what;
    if (c.fullDisk) {
      // Room for the lines said on standard error, not for the settings.
      const rlimit small{512, 512};
      ASSERT_EQ(::prlimit(pid, RLIMIT_FSIZE, &small, nullptr), 0) << c.what;
    } else {
      fs::rename(home, moved);
    }
    // A closing terminal's two, at once: the second comes during the save.
    ::kill(pid, SIGHUP);
    ::kill(pid, SIGHUP);
    const std::optional<int> status = Reap(pid, {}, std::chrono::seconds(20));
    if (!status) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
    EXPECT_TRUE(status) << c.what << ": still waiting after the two hang-ups";
    if (!status) continue;
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == c.status) << c.what;
    const std::string said = FileText(root_ / "stderr.txt");
    EXPECT_EQ(said.substr(0, c.said.size()), c.said) << c.what << ": " << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << c.what << ": " << said;
    if (!c.fullDisk) ExpectSaved(status, moved, c.what);
    fs::remove_all(moved);
  }
}

}  // namespace
