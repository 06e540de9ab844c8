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

TEST(X11, ProgramShowsARealWindow) {
  if (!Installed("/usr/bin/Xvfb") || !Installed("/usr/bin/xwininfo")) GTEST_SKIP() << "Xvfb or xwininfo missing";
  int display = 0;
  // Xvfb servers starting at the same moment can race for a display number
  // and one gives up; a few tries settle it.
  pid_t xvfb = 0;
  for (int attempt = 0; attempt < 5 && xvfb == 0; ++attempt) {
    if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(200 * attempt));
    xvfb = StartXvfb(display);
  }
  ASSERT_NE(xvfb, 0) << "Xvfb did not start";
  const std::string name = ":" + std::to_string(display);
  // A user folder of its own: a copy of the program already running for the
  // same folder (another test run, the user's) would be raised instead.
  const std::string home = testing::TempDir() + "orv_x11_home_" + std::to_string(getpid());

  pid_t program = fork();
  if (program == 0) {
    setenv("DISPLAY", name.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    // Under the leak checker, what the display libraries keep is theirs, not ours.
    const std::string suppressions = "suppressions=" + std::string(ORV_TEST_DATA) + "/lsan.supp";
    setenv("LSAN_OPTIONS", suppressions.c_str(), 1);
    execl(kProgram.c_str(), "orvinelle", "--dpi", "96", "--zoom", "2", "--home", home.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  // Wait for the window to be mapped (at most about 60 s on a loaded machine).
  std::string info;
  for (int i = 0; i < 600; ++i) {
    info = Capture("xwininfo -display " + name + " -name Orvinelle 2>/dev/null");
    if (info.find("Map State: IsViewable") != std::string::npos) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_NE(info.find("Map State: IsViewable"), std::string::npos) << info;
  EXPECT_NE(info.find("Width: 480"), std::string::npos) << info;   // 240 pixels at zoom 2
  EXPECT_NE(info.find("Height: 640"), std::string::npos) << info;

  // Asked to end, as a window manager would on close, it ends cleanly.
  kill(program, SIGTERM);
  int status = 0;
  waitpid(program, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  kill(xvfb, SIGTERM);
  waitpid(xvfb, nullptr, 0);
  std::filesystem::remove_all(home);
}

}  // namespace
