// The program on a real X display: a virtual one from Xvfb. Skipped where
// Xvfb or xwininfo is missing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

namespace {

const std::string kProgram = std::string(ORV_BUILD_DIR) + "/orvinelle";

bool Installed(const char* path) { return access(path, X_OK) == 0; }

// Starts Xvfb on a free display; returns its pid and display number, or pid 0.
pid_t StartXvfb(int& display) {
  int fds[2];
  if (pipe(fds) != 0) return 0;
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    std::string fd = std::to_string(fds[1]);
    execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x700x24", "-nolisten", "tcp",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  // Xvfb writes the number and then a newline, in two writes, once it listens;
  // closing the pipe before the newline arrives makes its second write fail,
  // and it gives up.
  char buf[32] = {};
  size_t n = 0;
  while (n < sizeof buf - 1) {
    ssize_t got = read(fds[0], buf + n, sizeof buf - 1 - n);
    if (got <= 0) break;
    n += static_cast<size_t>(got);
    if (buf[n - 1] == '\n') break;
  }
  close(fds[0]);
  if (n == 0 || buf[n - 1] != '\n') {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    return 0;
  }
  display = std::atoi(buf);
  return pid;
}

std::string Capture(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[256];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  return out;
}

// Starts the program on the display; returns its pid.
pid_t StartProgram(const std::string& display, const std::string& home) {
  pid_t program = fork();
  if (program == 0) {
    setenv("DISPLAY", display.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    // Under the leak checker, what the display libraries keep is theirs, not ours.
    const std::string suppressions = "suppressions=" + std::string(ORV_TEST_DATA) + "/lsan.supp";
    setenv("LSAN_OPTIONS", suppressions.c_str(), 1);
    execl(kProgram.c_str(), "orvinelle", "--dpi", "96", "--zoom", "2", "--home", home.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  return program;
}

struct WindowRun {
  pid_t xvfb = 0, program = 0;
  std::string display, info;
  bool ended = false;  // the program ended before its window showed
  int status = 0;
};

// One try: a fresh Xvfb and the program on it, until its window is mapped
// (at most about 60 s on a loaded machine) or the program ends.
WindowRun TryOnce(const std::string& home) {
  WindowRun run;
  int display = 0;
  // Xvfb servers starting at the same moment can race for a display number
  // and one gives up; a few tries settle it.
  for (int attempt = 0; attempt < 5 && run.xvfb == 0; ++attempt) {
    if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(200 * attempt));
    run.xvfb = StartXvfb(display);
  }
  if (run.xvfb == 0) return run;
  run.display = ":" + std::to_string(display);
  run.program = StartProgram(run.display, home);
  for (int i = 0; i < 600; ++i) {
    run.info = Capture("xwininfo -display " + run.display + " -name Orvinelle 2>/dev/null");
    if (run.info.find("Map State: IsViewable") != std::string::npos) break;
    if (waitpid(run.program, &run.status, WNOHANG) == run.program) {
      run.ended = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return run;
}

void StopXvfb(WindowRun& run) {
  if (run.xvfb == 0) return;
  kill(run.xvfb, SIGTERM);
  waitpid(run.xvfb, nullptr, 0);
  run.xvfb = 0;
}

TEST(X11, ProgramShowsARealWindow) {
  if (!Installed("/usr/bin/Xvfb") || !Installed("/usr/bin/xwininfo")) GTEST_SKIP() << "Xvfb or xwininfo missing";
  // A user folder of its own: a copy of the program already running for the
  // same folder (another test run, the user's) would be raised instead.
  const std::string home = testing::TempDir() + "orv_x11_home_" + std::to_string(getpid());

  // A display server that goes away under a busy machine (another job
  // stopping its Xvfb servers) is not the program's fault: a program that
  // ended without a window gets two more tries on fresh servers.
  WindowRun run;
  for (int attempt = 0; attempt < 3; ++attempt) {
    run = TryOnce(home);
    ASSERT_NE(run.xvfb, 0) << "Xvfb did not start";
    if (!run.ended) break;
    std::fprintf(stderr, "try %d: the program ended with status %d before its window showed\n", attempt + 1,
                 run.status);
    StopXvfb(run);
    std::this_thread::sleep_for(std::chrono::seconds(1));
  }
  ASSERT_FALSE(run.ended) << "the program ended with status " << run.status << " three times";
  EXPECT_NE(run.info.find("Map State: IsViewable"), std::string::npos) << run.info;
  EXPECT_NE(run.info.find("Width: 480"), std::string::npos) << run.info;  // 240 pixels at zoom 2
  EXPECT_NE(run.info.find("Height: 640"), std::string::npos) << run.info;

  // Asked to end, as a window manager would on close, it ends cleanly.
  kill(run.program, SIGTERM);
  int status = 0;
  waitpid(run.program, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  StopXvfb(run);
  std::filesystem::remove_all(home);
}

}  // namespace
