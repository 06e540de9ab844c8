// Two copies of the program on one user folder: a windowed copy (on SDL's
// display-less video driver) runs while a second one starts on its folder.
// The second never runs beside the first, so no exit writes over what the
// other saved, and it says which copy holds the folder and where.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "records/settings_file.h"

extern char** environ;

namespace fs = std::filesystem;

namespace two_copies {

const std::string kProgram = std::string(ORV_BUILD_DIR) + "/orvinelle";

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

// The program with args; env: variables set for it (others as the test's,
// SDL's video driver the display-less one, no Wayland display).
Copy Start(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& errors) {
  std::vector<std::string> all{kProgram};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> vars;
  for (char** e = environ; *e; ++e) {
    const std::string v = *e;
    const std::string name = v.substr(0, v.find('='));
    if (name == "SDL_VIDEODRIVER" || name == "DISPLAY" || name == "WAYLAND_DISPLAY" || name == "LSAN_OPTIONS") continue;
    vars.push_back(v);
  }
  vars.push_back("SDL_VIDEODRIVER=dummy");
  // Under the leak checker, what the display libraries keep is theirs, not ours.
  vars.push_back("LSAN_OPTIONS=print_suppressions=0:suppressions=" + std::string(ORV_SOURCE_DIR) +
                  "/tests/x11/data/lsan.supp");
  vars.insert(vars.end(), env.begin(), env.end());
  std::vector<char*> envp;
  for (std::string& v : vars) envp.push_back(v.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  Copy c;
  c.errors = errors;
  if (::posix_spawn(&c.pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) c.pid = -1;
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

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class TwoCopies : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(kProgram)) GTEST_SKIP() << "the program is not built";
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override {
    if (first_.pid > 0 && Running(first_)) {
      ::kill(first_.pid, SIGKILL);
      ::waitpid(first_.pid, nullptr, 0);
    }
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  // The windowed copy on the folder, on display `display`, once it listens.
  void StartFirst(const std::string& display = ":7") {
    first_ = Start({"--home", home_.string(), "--clock", "2026-12-15T21:30:00"}, {"DISPLAY=" + display},
                   (root_ / "first.txt").string());
    ASSERT_GT(first_.pid, 0);
    ASSERT_TRUE(Await([&] { return fs::exists(home_ / "orvinelle.sock") || !Running(first_); }));
    ASSERT_TRUE(Running(first_)) << Read((root_ / "first.txt").string());
  }
  // Ends the windowed copy as the desktop does at logout; its exit status.
  int EndFirst() {
    ::kill(first_.pid, SIGTERM);
    const int code = Wait(first_);
    first_.pid = -1;
    return code;
  }
  // The exit year of the saved settings, or 0 without a settings file.
  int SavedExitYear() const {
    const std::string data = Read((home_ / kSettingsFileName).string());
    PreferencesRecord prefs;
    ObserverSiteRecord site;
    if (!DecodeSettings(reinterpret_cast<const uint8_t*>(data.data()), data.size(), prefs, site)) return 0;
    return prefs.ExitDateTime[0];
  }
  // "(process N on display D)", as a second start names the first.
  std::string Holder(const std::string& display) const {
    return "(process " + std::to_string(first_.pid) + " on display " + display + ")";
  }

  // Short: the socket's path must fit a socket address (108 bytes) for the
  // tests to see its file, whatever the temporary folder.
  const fs::path root_ = fs::temp_directory_path() /
                         ("orv2c_" + std::to_string(::getpid()) + "_" +
                          std::to_string(std::hash<std::string>{}(
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name()) %
                                         100000));
  const fs::path home_ = root_ / "home";
  Copy first_;
};

// A headless run on the folder of a running copy, then the running copy's
// end: a run that says it worked keeps what it saved. The headless run ends
// at once with status 1, naming the copy that holds the folder.
TEST_F(TwoCopies, AHeadlessRunNeverLosesItsSaveToTheRunningCopy) {
  StartFirst();
  ASSERT_FALSE(HasFatalFailure());
  const std::string errors = (root_ / "second.txt").string(), holder = Holder(":7");
  const int second = Wait(Start({"--headless", "--home", home_.string(), "--clock", "2007-03-26T21:00:00"}, {}, errors));
  EXPECT_EQ(EndFirst(), 0) << Read((root_ / "first.txt").string());
  if (second == 0) {
    EXPECT_EQ(SavedExitYear(), 2007) << "the headless run's save was written over";
  }
  EXPECT_EQ(second, 1);
  EXPECT_EQ(Read(errors), "orvinelle: the program already runs with the user folder " + home_.string() + " " +
                              holder + "; a headless run takes a folder of its own: add --home DIR.\n");
  EXPECT_EQ(SavedExitYear(), 2026);
}

// The running copy's socket removed: a second start, windowed or headless,
// still finds the folder held, says so and ends with status 1; the first
// runs on and saves at its end.
TEST_F(TwoCopies, WithTheSocketGoneASecondCopyStillNeverRunsBeside) {
  StartFirst();
  ASSERT_FALSE(HasFatalFailure());
  fs::remove(home_ / "orvinelle.sock");
  const std::string windowed = (root_ / "windowed.txt").string(), headless = (root_ / "headless.txt").string();
  EXPECT_EQ(Wait(Start({"--home", home_.string()}, {"DISPLAY=:7"}, windowed)), 1) << Read(windowed);
  EXPECT_EQ(Read(windowed), "orvinelle: the program already runs with the user folder " + home_.string() + " " +
                                Holder(":7") + ", but it does not answer at " + (home_ / "orvinelle.sock").string() +
                                "; this copy ends, so that neither writes over what the other saves.\n");
  EXPECT_EQ(Wait(Start({"--headless", "--home", home_.string()}, {}, headless)), 1) << Read(headless);
  EXPECT_TRUE(Running(first_));
  EXPECT_EQ(EndFirst(), 0);
  EXPECT_EQ(SavedExitYear(), 2026);
}

// A second start on another display brings the first to the front on its
// own display, and says so, naming it; it ends with status 0.
TEST_F(TwoCopies, ASecondStartOnAnotherDisplaySaysWhereTheProgramRuns) {
  StartFirst(":7");
  ASSERT_FALSE(HasFatalFailure());
  const std::string errors = (root_ / "second.txt").string();
  EXPECT_EQ(Wait(Start({"--home", home_.string()}, {"DISPLAY=:8"}, errors)), 0);
  EXPECT_EQ(Read(errors), "orvinelle: already runs with the user folder " + home_.string() + " " + Holder(":7") +
                              "; it was brought to the front.\n");
  EXPECT_TRUE(Running(first_));
  EXPECT_EQ(EndFirst(), 0);
}

// The folder itself is the lock: its record file removed, or a folder or a
// link in the record's place, never lets a second copy run beside the first;
// a link there is never written through.
TEST_F(TwoCopies, TheLockRecordRemovedOrReplacedChangesNothing) {
  const fs::path precious = root_ / "precious.txt";
  struct Case {
    const char* what;
    std::function<void()> put;
  } cases[] = {
      {"record removed", [&] { fs::remove(home_ / "orvinelle.lock"); }},
      {"a folder in its place", [&] { fs::remove(home_ / "orvinelle.lock"), fs::create_directory(home_ / "orvinelle.lock"); }},
      {"a link in its place", [&] { fs::remove(home_ / "orvinelle.lock"), fs::create_symlink(precious, home_ / "orvinelle.lock"); }},
  };
  for (const Case& c : cases) {
    std::ofstream(precious) << "precious";
    StartFirst();
    ASSERT_FALSE(HasFatalFailure()) << c.what;
    c.put();
    const std::string errors = (root_ / "second.txt").string();
    EXPECT_EQ(Wait(Start({"--headless", "--home", home_.string(), "--clock", "2007-03-26T21:00:00"}, {}, errors)), 1)
        << c.what << ": " << Read(errors);
    EXPECT_EQ(EndFirst(), 0) << c.what;
    EXPECT_EQ(SavedExitYear(), 2026) << c.what;
    // The folder free again: a run with the link or the folder in the
    // record's place works and leaves the link's target alone.
    EXPECT_EQ(Wait(Start({"--headless", "--home", home_.string()}, {}, errors)), 0) << c.what << ": " << Read(errors);
    EXPECT_EQ(Read(precious.string()), "precious") << c.what;
    fs::remove_all(home_);
  }
}

// Once the first has ended, the folder is free again for either kind of run.
TEST_F(TwoCopies, TheFolderIsFreeOnceTheFirstHasEnded) {
  StartFirst();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(EndFirst(), 0);
  const std::string errors = (root_ / "second.txt").string();
  EXPECT_EQ(Wait(Start({"--headless", "--home", home_.string()}, {}, errors)), 0) << Read(errors);
  EXPECT_EQ(Read(errors), "");
  StartFirst();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(EndFirst(), 0);
}

}  // namespace two_copies
