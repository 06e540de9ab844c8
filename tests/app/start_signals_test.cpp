// The built program asked to end while it starts, before it has taken its
// user folder: the start is stopped after one of its steps
// (ORVINELLE_START_STOP; "libraries": while they start, before main), sent
// an end signal there and continued. It ends at
// once with status 1 and says on standard error what the start was doing;
// the user folder (a filled one) is as it was, without a lock record or a
// settings file saved.
// What the start has loaded by a step is looked at there too.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <thread>

#include "tests/support/display_leaks.h"

namespace fs = std::filesystem;

namespace {

const std::string kStartingProgram = std::string(ORV_BUILD_DIR) + "/orvinelle";

std::string ContentOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every entry under folder, by its path there: a file's bytes, or "/" for a
// folder.
std::map<std::string, std::string> Tree(const fs::path& folder) {
  std::map<std::string, std::string> out;
  std::error_code ec;  // no folder: nothing in it
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder, ec))
    out[fs::relative(e.path(), folder).string()] = e.is_directory() ? "/" : ContentOf(e.path());
  return out;
}

// Whether the system call may wait on a pipe: its open, a read, a poll.
bool WaitsOnAFile(long number) {
#ifdef SYS_poll
  if (number == SYS_poll) return true;
#endif
  return number == SYS_openat || number == SYS_read || number == SYS_ppoll || number == SYS_pselect6;
}

class StartSignals : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::path(ORV_BUILD_DIR) / "test_files" / ("start_signals_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "run");
    fs::permissions(root_ / "run", fs::perms::owner_all);
    std::ofstream(root_ / "quit.txt") << "quit\n";
  }
  void TearDown() override { fs::remove_all(root_); }

  // The program on home, stopped by itself after step: headless on a
  // script that quits, or windowed on SDL's display-less driver. Every
  // signal the test process ignores or blocks has its default again, as a
  // shell starts a program. Standard error goes to stderr.txt.
  // script: the script a headless start reads (quit.txt when empty); input,
  // when not -1, its standard input.
  pid_t Launch(const fs::path& home, const char* step, bool windowed, const std::string& scriptPath = {},
               int input = -1) const {
    const std::string homeArg = home.string(), run = (root_ / "run").string(),
                      errors = (root_ / "stderr.txt").string();
    const std::string script = scriptPath.empty() ? (root_ / "quit.txt").string() : scriptPath;
    const pid_t pid = ::fork();
    if (pid == 0) {
      if (input >= 0) ::dup2(input, 0);
      ::setenv("ORVINELLE_START_STOP", step, 1);
      if (std::strcmp(step, "libraries") == 0) ::setenv("LD_PRELOAD", ORV_STOP_WHILE_LIBRARIES_START, 1);
      ::setenv("SDL_VIDEODRIVER", "dummy", 1);
      ::unsetenv("DISPLAY");
      ::unsetenv("WAYLAND_DISPLAY");
      ::setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
      ::setenv("LSAN_OPTIONS", DisplayLeakOptions().c_str(), 1);
      for (int s = 1; s < NSIG; ++s)
        if (s != SIGKILL && s != SIGSTOP) ::signal(s, SIG_DFL);
      sigset_t none;
      sigemptyset(&none);
      ::sigprocmask(SIG_SETMASK, &none, nullptr);
      const int fd = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd >= 0) ::dup2(fd, 2);
      if (windowed)
        ::execl(kStartingProgram.c_str(), "orvinelle", "--home", homeArg.c_str(), "--clock", "2026-12-15T21:30:00",
                static_cast<char*>(nullptr));
      ::execl(kStartingProgram.c_str(), "orvinelle", "--headless", "--home", homeArg.c_str(), "--clock",
              "2026-12-15T21:30:00", "--script", script.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    return pid;
  }

  // Waits until the process stops (true) or ends (false, its status in
  // *status); the bound of a few minutes only keeps a broken run from
  // hanging the test (it is then killed).
  static bool AwaitStop(pid_t pid, int* status) {
    for (int i = 0; i < 180000; ++i) {
      const pid_t got = ::waitpid(pid, status, WUNTRACED | WNOHANG);
      if (got == pid) return WIFSTOPPED(*status);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, status, 0);
    return false;
  }

  // Waits until the process sleeps in a system call that waits on its
  // script (the open of a named pipe, a read, a poll) and nothing is left
  // for it in the pipe `writer` writes into (when not -1): true then, false
  // when it ended or never came there (killed after a bound that only keeps
  // a broken run from hanging the test).
  static bool AwaitScriptWait(pid_t pid, int writer = -1) {
    const std::string proc = "/proc/" + std::to_string(pid);
    for (int i = 0; i < 180000; ++i) {
      int status = 0;
      if (::waitpid(pid, &status, WNOHANG) == pid) return false;
      const std::string stat = ContentOf(proc + "/stat"), call = ContentOf(proc + "/syscall");
      const size_t close = stat.rfind(')');
      const bool sleeping = close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'S';
      long number = -1;
      if (!call.empty() && call[0] >= '0' && call[0] <= '9') number = std::stol(call);
      int unread = 0;
      if (writer >= 0 && ::ioctl(writer, FIONREAD, &unread) != 0) unread = -1;
      if (sleeping && unread == 0 && WaitsOnAFile(number)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return false;
  }

  // Waits until the process ends (its status, true), or kills it after a
  // bound that only keeps a start that ignores the signal from hanging the
  // test (false).
  static bool AwaitEnd(pid_t pid, int* status) {
    for (int i = 0; i < 60000; ++i) {
      if (::waitpid(pid, status, WNOHANG) == pid) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, status, 0);
    return false;
  }

  fs::path root_;
};

TEST_F(StartSignals, AnEndSignalBeforeTheFolderIsTakenEndsTheStartWritingNothing) {
  const fs::path filled = fs::path(ORV_SOURCE_DIR) / "tests" / "monkey" / "home";
  const std::string untouched = ", before the user folder was looked at; nothing was written.\n";
  const std::string tried = "while trying the user folder " + (root_ / "home").string() +
                            " (a trial file written, locked and removed in each place the run writes), before "
                            "taking it; nothing of the run was saved.\n";
  const std::string made = "while trying the user folder " + (root_ / "home").string() +
                           " (a trial file written, locked and removed in each place the run writes; the folder "
                           "was made for it), before taking it; nothing of the run was saved.\n";
  struct Case {
    const char* step;  // the step just done when the signal comes
    bool windowed;
    int signal;
    const char* name;
    std::string stage;  // what the start says it was doing
    bool made = false;  // no folder before: the start's look makes it, empty
  } cases[] = {
      {"libraries", false, SIGTERM, "SIGTERM", "while starting" + untouched},  // before main, as the libraries start
      {"start", false, SIGTERM, "SIGTERM", "while starting" + untouched},  // before the command line is read
      {"options", false, SIGINT, "SIGINT", "while reading the command line" + untouched},
      {"fonts", false, SIGHUP, "SIGHUP", "while loading the fonts" + untouched},
      // A long script still being read: its locks and trials not yet made.
      {"script", false, SIGTERM, "SIGTERM", "while reading the script " + (root_ / "quit.txt").string() + untouched},
      {"folder", false, SIGTERM, "SIGTERM", tried},
      {"folder", true, SIGQUIT, "SIGQUIT", tried},
      {"display", true, SIGTERM, "SIGTERM", "while opening the display" + untouched},
      {"folder", false, SIGTERM, "SIGTERM", made, true},
      {"folder", true, SIGINT, "SIGINT", made, true},
  };
  for (const Case& c : cases) {
    const std::string what = std::string(c.step) + (c.windowed ? ", windowed, " : ", headless, ") + c.name +
                             (c.made ? ", the folder made" : "");
    const fs::path home = root_ / "home";
    fs::remove_all(home);
    if (!c.made) fs::copy(filled, home, fs::copy_options::recursive);
    const std::map<std::string, std::string> before = Tree(home);
    const pid_t pid = Launch(home, c.step, c.windowed);
    ASSERT_GT(pid, 0) << what;
    int status = 0;
    if (!AwaitStop(pid, &status)) {
      ADD_FAILURE() << what << ": the start never stopped; it ended with status " << status << ": "
                    << ContentOf(root_ / "stderr.txt");
      continue;
    }
    ::kill(pid, c.signal);
    ::kill(pid, SIGCONT);
    ASSERT_EQ(::waitpid(pid, &status, 0), pid) << what;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1)
        << what << ": "
        << (WIFSIGNALED(status) ? "ended by signal " + std::to_string(WTERMSIG(status))
                                : "status " + std::to_string(WEXITSTATUS(status)));
    EXPECT_EQ(ContentOf(root_ / "stderr.txt"), "orvinelle: ended by " + std::string(c.name) + " " + c.stage)
        << what;
    EXPECT_TRUE(Tree(home) == before) << what << ": the user folder changed";
    EXPECT_TRUE(fs::is_directory(home)) << what;
  }
}

// A start that waits on its script: a named pipe no one writes to (a
// member's pipe put at a club's script name), one a writer came to and left
// before the start, one whose writer holds it silent before or in the middle
// of a line, and a pipe on standard input whose writer is silent (`sleep 30
// | orvinelle --script /dev/stdin`). Each end signal, sent while the start
// sleeps in that wait, ends it at once with status 1 and the start's line;
// the user folder is not looked at.
TEST_F(StartSignals, AnEndSignalWhileTheStartWaitsForItsScriptEndsIt) {
  enum class Way { kNoWriter, kWriterLeft, kSilentWriter, kHalfALine, kStandardInput };
  const struct {
    Way way;
    const char* what;
  } ways[] = {
      {Way::kNoWriter, "a named pipe no one writes to"},
      {Way::kWriterLeft, "a named pipe whose writer left before the start"},
      {Way::kSilentWriter, "a named pipe whose writer is silent"},
      {Way::kHalfALine, "a named pipe whose writer stopped in a line"},
      {Way::kStandardInput, "standard input, a pipe whose writer is silent"},
  };
  const struct {
    int signal;
    const char* name;
  } signals[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}, {SIGQUIT, "SIGQUIT"}};
  const fs::path home = root_ / "home", fifo = root_ / "club.script";
  for (const auto& w : ways) {
    for (const auto& sig : signals) {
      const std::string what = std::string(w.what) + ", " + sig.name;
      fs::remove(fifo);
      ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0) << what;
      int writer = -1, input = -1;
      std::string script = fifo.string();
      if (w.way == Way::kWriterLeft) {
        ::close(::open(fifo.c_str(), O_RDWR | O_CLOEXEC));
      } else if (w.way == Way::kSilentWriter || w.way == Way::kHalfALine) {
        // Reader and writer both: the test's end never reads.
        writer = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
      } else if (w.way == Way::kStandardInput) {
        int ends[2];
        ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0) << what;
        input = ends[0];
        writer = ends[1];
        script = "/dev/stdin";
      }
      ASSERT_TRUE(w.way == Way::kNoWriter || w.way == Way::kWriterLeft || writer >= 0) << what;
      if (w.way == Way::kHalfALine) {
        ASSERT_EQ(::write(writer, "wait 10\nqu", 10), 10) << what;
      }
      const pid_t pid = Launch(home, "none", false, script, input);
      if (input >= 0) ::close(input);
      ASSERT_GT(pid, 0) << what;
      // In the half line's case the start has read what was there.
      const bool waits = AwaitScriptWait(pid, w.way == Way::kHalfALine ? writer : -1);
      if (!waits) {
        ADD_FAILURE() << what << ": the start never waited on its script: " << ContentOf(root_ / "stderr.txt");
        if (writer >= 0) ::close(writer);
        continue;
      }
      ::kill(pid, sig.signal);
      int status = 0;
      const bool ended = AwaitEnd(pid, &status);
      if (writer >= 0) ::close(writer);
      EXPECT_TRUE(ended) << what << ": the signal did not end the start";
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1)
          << what << ": "
          << (WIFSIGNALED(status) ? "ended by signal " + std::to_string(WTERMSIG(status))
                                  : "status " + std::to_string(WEXITSTATUS(status)));
      EXPECT_EQ(ContentOf(root_ / "stderr.txt"),
                "orvinelle: ended by " + std::string(sig.name) + " while reading the script " + script +
                    ", before the user folder was looked at; nothing was written.\n")
          << what;
      EXPECT_FALSE(fs::exists(home)) << what << ": the user folder was made";
    }
  }
}

// A script piped in slowly still plays: the start waits for each part of
// it and runs it when its writer closes the pipe.
TEST_F(StartSignals, AScriptPipedInSlowlyStillPlays) {
  const fs::path home = root_ / "home", fifo = root_ / "slow.script";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const pid_t pid = Launch(home, "none", false, fifo.string());
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(AwaitScriptWait(pid)) << ContentOf(root_ / "stderr.txt");
  const int writer = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  const std::string picture = (root_ / "slow.png").string();
  for (const std::string& part : {std::string("wa"), std::string("it 10\n"), std::string("screenshot "), picture,
                                  std::string("\nqu"), std::string("it\n")}) {
    ASSERT_EQ(::write(writer, part.data(), part.size()), ssize_t(part.size()));
    EXPECT_TRUE(AwaitScriptWait(pid, writer)) << part;
  }
  ::close(writer);
  int status = 0;
  ASSERT_TRUE(AwaitEnd(pid, &status));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ContentOf(root_ / "stderr.txt");
  EXPECT_EQ(ContentOf(root_ / "stderr.txt"), "");
  EXPECT_TRUE(fs::is_regular_file(root_ / "slow.png"));
  EXPECT_TRUE(fs::is_directory(home));
}

// The window system is loaded only for a window: a headless start has taken
// its user folder without SDL or Xlib (and the fifty-odd libraries they
// bring, each of them loaded before the end signals are caught when the
// program linked them); a windowed one has them once it has its display.
TEST_F(StartSignals, OnlyAWindowedStartLoadsTheWindowSystem) {
  for (const bool windowed : {false, true}) {
    const char* const step = windowed ? "display" : "folder";
    const pid_t pid = Launch(root_ / "home", step, windowed);
    ASSERT_GT(pid, 0) << step;
    int status = 0;
    ASSERT_TRUE(AwaitStop(pid, &status)) << step << ": the start never stopped; it ended with status " << status
                                         << ": " << ContentOf(root_ / "stderr.txt");
    const std::string maps = ContentOf("/proc/" + std::to_string(pid) + "/maps");
    ::kill(pid, SIGKILL);
    ::kill(pid, SIGCONT);
    ::waitpid(pid, &status, 0);
    ASSERT_FALSE(maps.empty()) << step;
    for (const char* library : {"/libSDL2-2.0.so", "/libX11.so"})
      EXPECT_EQ(maps.find(library) != std::string::npos, windowed) << step << ": " << library;
  }
}

}  // namespace
