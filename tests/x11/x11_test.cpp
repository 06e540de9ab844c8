// The program on a real X display: a virtual one from Xvfb. Skipped where
// Xvfb or xwininfo is missing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/image.h"

// Last: their macros must not reach the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

const std::string kProgram = std::string(ORV_BUILD_DIR) + "/orvinelle";

bool Installed(const char* path) { return access(path, X_OK) == 0; }

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Starts Xvfb on a free display; returns its pid and display number, or pid 0.
// Its output goes to `log`: a server left running must not hold the test
// runner's pipe open.
pid_t StartXvfb(int& display, const std::string& log) {
  int fds[2];
  if (pipe(fds) != 0) return 0;
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    if (!std::freopen("/dev/null", "r", stdin) || !std::freopen(log.c_str(), "a", stdout) ||
        !std::freopen(log.c_str(), "a", stderr))
      _exit(126);
    std::string fd = std::to_string(fds[1]);
    // -noreset: by default the server starts afresh each time its last
    // client leaves (the test's xwininfo, polling for the window), and a
    // program connecting just then is turned away.
    execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x700x24", "-nolisten", "tcp",
          "-noreset", static_cast<char*>(nullptr));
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

// Starts the program on the display, its standard error going to errors;
// returns its pid.
pid_t StartProgram(const std::string& display, const std::string& home, const std::string& errors,
                   const std::vector<std::string>& extra) {
  pid_t program = fork();
  if (program == 0) {
    if (!std::freopen(errors.c_str(), "w", stderr) || !std::freopen("/dev/null", "w", stdout)) _exit(126);
    setenv("DISPLAY", display.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    // Under the leak checker, what the display libraries keep is theirs, not ours.
    const std::string suppressions = "print_suppressions=0:suppressions=" + std::string(ORV_TEST_DATA) + "/lsan.supp";
    setenv("LSAN_OPTIONS", suppressions.c_str(), 1);
    std::vector<std::string> args = {"orvinelle", "--dpi", "96", "--zoom", "2", "--home", home};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(kProgram.c_str(), argv.data());
    _exit(127);
  }
  return program;
}

// Ends a child of this test that is still running: one already reaped, or
// ended and waiting to be, is left alone (its pid may be another's by now).
void EndChild(pid_t& pid, int signal) {
  if (pid <= 0) return;
  int status = 0;
  if (waitpid(pid, &status, WNOHANG) == 0) {
    kill(pid, signal);
    waitpid(pid, &status, 0);
  }
  pid = 0;
}

// The program and its Xvfb; whatever still runs when a test leaves (an
// assertion that failed included) is ended.
struct WindowRun {
  pid_t xvfb = 0, program = 0;
  std::string display, info;
  std::string errors;  // the file of the program's standard error
  std::string serverLog;
  bool ended = false;  // the program ended before its window showed
  int status = 0;

  WindowRun() = default;
  WindowRun(WindowRun&& o) noexcept { *this = std::move(o); }
  WindowRun& operator=(WindowRun&& o) noexcept {
    std::swap(xvfb, o.xvfb);
    std::swap(program, o.program);
    display = std::move(o.display);
    info = std::move(o.info);
    errors = std::move(o.errors);
    serverLog = std::move(o.serverLog);
    ended = o.ended;
    status = o.status;
    return *this;
  }
  ~WindowRun() {
    EndChild(program, SIGKILL);
    EndChild(xvfb, SIGTERM);
    if (!serverLog.empty()) std::filesystem::remove(serverLog);
  }
};

// A fresh Xvfb and the program on it, until its window is mapped
// (at most about 60 s on a loaded machine) or the program ends.
WindowRun Start(const std::string& home, const std::vector<std::string>& extra) {
  WindowRun run;
  run.serverLog = home + ".xvfb";
  int display = 0;
  // Xvfb servers starting at the same moment can race for a display number
  // and one gives up; a few tries settle it.
  for (int attempt = 0; attempt < 5 && run.xvfb == 0; ++attempt) {
    if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(200 * attempt));
    run.xvfb = StartXvfb(display, run.serverLog);
  }
  if (run.xvfb == 0) return run;
  run.display = ":" + std::to_string(display);
  run.errors = home + ".stderr";
  run.program = StartProgram(run.display, home, run.errors, extra);
  for (int i = 0; i < 600; ++i) {
    run.info = Capture("xwininfo -display " + run.display + " -name Orvinelle 2>/dev/null");
    if (run.info.find("Map State: IsViewable") != std::string::npos) break;
    if (waitpid(run.program, &run.status, WNOHANG) == run.program) {
      run.program = 0;
      run.ended = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return run;
}

void StopXvfb(WindowRun& run) { EndChild(run.xvfb, SIGTERM); }

// A user folder of its own for each run: a copy of the program already
// running for the same folder (another test run, the user's) would be raised
// instead.
std::string FreshHome(const std::string& name) {
  const std::string home = testing::TempDir() + "orv_x11_" + name + "_" + std::to_string(getpid());
  std::filesystem::remove_all(home);
  return home;
}

// The program on a fresh Xvfb with its window shown. A program that ends
// before its window shows has failed: its standard error says why.
WindowRun Launch(const std::string& home, const std::vector<std::string>& extra = {}) {
  WindowRun run = Start(home, extra);
  if (run.xvfb == 0) {
    ADD_FAILURE() << "Xvfb did not start";
    return run;
  }
  EXPECT_FALSE(run.ended) << "the program ended with status " << run.status << " before its window showed: "
                          << ReadText(run.errors) << "\nXvfb's log:\n" << ReadText(run.serverLog);
  return run;
}

// The program's status once it ends within the time given; nothing (and the
// program killed) when it is still running then. Either way it is reaped.
std::optional<int> WaitForEnd(pid_t& program, std::chrono::seconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  int status = 0;
  std::optional<int> out;
  while (std::chrono::steady_clock::now() < end) {
    if (waitpid(program, &status, WNOHANG) == program) {
      out = status;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (!out) {
    kill(program, SIGKILL);
    waitpid(program, &status, 0);
  }
  program = 0;
  return out;
}

bool HasXvfb() { return Installed("/usr/bin/Xvfb") && Installed("/usr/bin/xwininfo"); }


// --- a user's keys and clicks through XTest

constexpr int kZoom = 2;  // the program's pixels as the window shows them
const char kClock[] = "2026-12-15T21:30:00";

Window WindowOf(const WindowRun& run) {
  const size_t at = run.info.find("Window id: ");
  return at == std::string::npos ? 0 : std::stoul(run.info.substr(at + 11), nullptr, 16);
}

// The window's pixels in a rectangle of the program's pixels, as 5-5-5 values
// (each component's top five bits: the window shows the program's own).
std::vector<plat::Pixel> WindowPixels(Display* d, Window w, int x, int y, int width, int height) {
  std::vector<plat::Pixel> out;
  XImage* image = XGetImage(d, w, x * kZoom, y * kZoom, static_cast<unsigned>(width * kZoom),
                            static_cast<unsigned>(height * kZoom), AllPlanes, ZPixmap);
  if (!image) return out;
  for (int j = 0; j < height; ++j)
    for (int i = 0; i < width; ++i) {
      const unsigned long p = XGetPixel(image, i * kZoom, j * kZoom);
      const unsigned r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      out.push_back(static_cast<plat::Pixel>(((r & 0xF8) << 7) | ((g & 0xF8) << 2) | (b >> 3)));
    }
  XDestroyImage(image);
  return out;
}

std::vector<plat::Pixel> PicturePixels(const plat::Surface& s, int x, int y, int width, int height) {
  std::vector<plat::Pixel> out;
  for (int j = 0; j < height; ++j)
    for (int i = 0; i < width; ++i) out.push_back(s.get(x + i, y + j));
  return out;
}

struct Area {
  int x, y, width, height;
};

// The headless program's screens along a script, on a fresh user folder at
// the same clock: the references the real window is compared with.
std::vector<plat::Surface> HeadlessShots(const std::string& name, const std::vector<std::string>& steps) {
  const std::string home = FreshHome(name + "_headless");
  std::filesystem::create_directories(home);
  const std::string script = home + "/script.txt";
  std::vector<std::string> shots;
  {
    std::ofstream out(script);
    for (const std::string& step : steps) {
      if (step == "shot") {
        shots.push_back(home + "/shot" + std::to_string(shots.size()) + ".png");
        out << "screenshot " << shots.back() << "\n";
      } else {
        out << step << "\n";
      }
    }
    out << "quit\n";
  }
  const std::string command = kProgram + " --headless --dpi 96 --home " + home + " --clock " + kClock +
                              " --script " + script + " >/dev/null 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::vector<plat::Surface> out;
  for (const std::string& path : shots) {
    plat::ImageResult image = plat::LoadImageFile(path);
    EXPECT_TRUE(image.ok()) << image.error;
    out.push_back(std::move(image.surface));
  }
  std::filesystem::remove_all(home);
  return out;
}

class XUser {
 public:
  XUser(const WindowRun& run) : display_(XOpenDisplay(run.display.c_str())), window_(WindowOf(run)) {}
  ~XUser() {
    if (display_) XCloseDisplay(display_);
  }
  bool ok() const { return display_ && window_; }
  Display* display() const { return display_; }
  Window window() const { return window_; }

  // A click at a point of the program's screen: press and release.
  void Click(int x, int y) {
    int rootX = 0, rootY = 0;
    Window child = 0;
    XTranslateCoordinates(display_, window_, DefaultRootWindow(display_), x * kZoom + 1, y * kZoom + 1, &rootX, &rootY,
                          &child);
    XTestFakeMotionEvent(display_, DefaultScreen(display_), rootX, rootY, CurrentTime);
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    XSync(display_, False);
  }
  // A key down for about `ms` (a quick tap of a real key lasts 50-150 ms).
  void Tap(KeySym key, int ms) {
    const KeyCode code = XKeysymToKeycode(display_, key);
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XSync(display_, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    XSync(display_, False);
  }
  bool Shows(const plat::Surface& reference, const Area& a) {
    return WindowPixels(display_, window_, a.x, a.y, a.width, a.height) ==
           PicturePixels(reference, a.x, a.y, a.width, a.height);
  }

 private:
  Display* display_;
  Window window_;
};


TEST(X11, ProgramShowsARealWindow) {
  if (!HasXvfb()) GTEST_SKIP() << "Xvfb or xwininfo missing";
  const std::string home = FreshHome("window");
  WindowRun run = Launch(home);
  ASSERT_FALSE(run.ended || run.xvfb == 0);
  EXPECT_NE(run.info.find("Map State: IsViewable"), std::string::npos) << run.info;
  EXPECT_NE(run.info.find("Width: 480"), std::string::npos) << run.info;  // 240 pixels at zoom 2
  EXPECT_NE(run.info.find("Height: 640"), std::string::npos) << run.info;

  // Asked to end, as a window manager would on close, it ends cleanly.
  kill(run.program, SIGTERM);
  int status = 0;
  waitpid(run.program, &status, 0);
  run.program = 0;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  StopXvfb(run);
  std::filesystem::remove_all(home);
  std::filesystem::remove(run.errors);
}

// Each signal that asks a program to end closes the window and saves the
// settings as Quit does, and the program ends with status 0.
TEST(X11, EachEndSignalSavesTheSettingsAndEnds) {
  if (!HasXvfb()) GTEST_SKIP() << "Xvfb or xwininfo missing";
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    const std::string home = FreshHome("signal" + std::to_string(signal));
    WindowRun run = Launch(home);
    ASSERT_FALSE(run.ended || run.xvfb == 0) << signal;
    kill(run.program, signal);
    const std::optional<int> status = WaitForEnd(run.program, std::chrono::seconds(30));
    ASSERT_TRUE(status) << "still running 30 s after signal " << signal;
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "signal " << signal << ", status " << *status;
    EXPECT_TRUE(std::filesystem::is_regular_file(home + "/orvinelle_settings.dat")) << "signal " << signal;
    StopXvfb(run);
    std::filesystem::remove_all(home);
    std::filesystem::remove(run.errors);
  }
}

// The X server ends under the running program: it saves the settings, says
// so, and ends with a failure instead of waiting on the dead connection.
TEST(X11, ALostDisplaySavesTheSettingsAndEndsWithAFailure) {
  if (!HasXvfb()) GTEST_SKIP() << "Xvfb or xwininfo missing";
  const std::string home = FreshHome("lost");
  WindowRun run = Launch(home);
  ASSERT_FALSE(run.ended || run.xvfb == 0);
  kill(run.xvfb, SIGKILL);
  waitpid(run.xvfb, nullptr, 0);
  run.xvfb = 0;
  // What a killed server leaves behind: a later server would take it as
  // stale, or as a live one when its pid has been given to another process.
  const std::string number = run.display.substr(1);
  std::filesystem::remove("/tmp/.X11-unix/X" + number);
  std::filesystem::remove("/tmp/.X" + number + "-lock");
  const std::optional<int> status = WaitForEnd(run.program, std::chrono::seconds(30));
  ASSERT_TRUE(status) << "still running 30 s after its display went away";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) != 0) << *status;
  const std::string errors = ReadText(run.errors);
  EXPECT_NE(errors.find("display was lost"), std::string::npos) << errors;
  EXPECT_NE(errors.find(home + "/orvinelle_settings.dat"), std::string::npos) << errors;
  EXPECT_TRUE(std::filesystem::is_regular_file(home + "/orvinelle_settings.dat"));
  std::filesystem::remove_all(home);
  std::filesystem::remove(run.errors);
}

// How many of the built catalogue files the process holds open.
int OpenCatalogueFiles(pid_t pid) {
  const std::string data = std::string(ORV_BUILD_DIR) + "/data/";
  int n = 0;
  std::error_code ec;
  for (const auto& fd : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
    std::error_code linkError;
    const std::string target = std::filesystem::read_symlink(fd.path(), linkError).string();
    if (!linkError && target.rfind(data, 0) == 0) ++n;
  }
  return n;
}

bool Eventually(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(20)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return done();
}

// An exit save that fails in a windowed run is said in a box on the window,
// as the headless run shows it to a script that goes on after its quit: the
// program waits there for the answer, then ends with status 1.
TEST(X11, AFailedExitSaveIsSaidInABox) {
  if (!HasXvfb()) GTEST_SKIP() << "Xvfb or xwininfo missing";
  // The settings file a link into a folder that is gone: nothing to read at
  // the start, no place to write at the exit.
  const std::string home = FreshHome("failedsave");
  std::filesystem::create_directories(home);
  std::filesystem::create_symlink(home + "-gone/orvinelle_settings.dat", home + "/orvinelle_settings.dat");
  const std::string shot = home + ".png", script = home + ".script";
  std::ofstream(script) << "quit\nwait 100\nscreenshot " << shot << "\nkey return\n";
  const std::string command = kProgram + " --headless --dpi 96 --home " + home + " --clock " + kClock +
                              " --script " + script + " >/dev/null 2>&1";
  const int headless = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(headless) && WEXITSTATUS(headless) == 1) << command;
  plat::ImageResult box = plat::LoadImageFile(shot);
  ASSERT_TRUE(box.ok()) << "the headless run showed no box: " << box.error;

  WindowRun run = Launch(home, {"--clock", kClock});
  ASSERT_FALSE(run.ended || run.xvfb == 0);
  {
    XUser user(run);
    ASSERT_TRUE(user.ok());
    kill(run.program, SIGTERM);
    const Area screen{0, 0, 240, 320};
    EXPECT_TRUE(Eventually([&] { return user.Shows(box.surface, screen); }))
        << "no box on the window: " << ReadText(run.errors);
    user.Tap(XK_Return, 100);
  }
  const std::optional<int> status = WaitForEnd(run.program, std::chrono::seconds(30));
  ASSERT_TRUE(status) << "still running 30 s after the box was answered";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << *status;
  EXPECT_NE(ReadText(run.errors).find("Could not save " + home + "/orvinelle_settings.dat"), std::string::npos)
      << ReadText(run.errors);
  StopXvfb(run);
  std::filesystem::remove_all(home);
  std::filesystem::remove(run.errors);
  std::filesystem::remove(shot);
  std::filesystem::remove(script);
}

// Another program taking the keyboard focus deactivates the form, which
// closes the catalogue files; the focus coming back reopens them.
TEST(X11, AnotherProgramInFrontClosesTheCatalogueFiles) {
  if (!HasXvfb()) GTEST_SKIP() << "Xvfb or xwininfo missing";
  if (!std::filesystem::exists(std::string(ORV_BUILD_DIR) + "/data/orvinelle_default_stars.ppc"))
    GTEST_SKIP() << "no catalogue files: run scripts/build-data.sh first";
  const std::string home = FreshHome("focus");
  WindowRun run = Launch(home);
  ASSERT_FALSE(run.ended || run.xvfb == 0);
  const size_t at = run.info.find("Window id: ");
  ASSERT_NE(at, std::string::npos) << run.info;
  const Window ours = std::stoul(run.info.substr(at + 11), nullptr, 16);
  Display* display = XOpenDisplay(run.display.c_str());
  ASSERT_NE(display, nullptr);
  // The other program: a window of this test's own.
  const Window other = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 100, 100, 0, 0, 0);
  XMapWindow(display, other);
  XSync(display, False);
  auto focus = [&](Window w) {
    XSetInputFocus(display, w, RevertToParent, CurrentTime);
    XSync(display, False);
  };
  focus(ours);
  EXPECT_TRUE(Eventually([&] { return OpenCatalogueFiles(run.program) > 0; })) << "not open at the start";
  focus(other);
  EXPECT_TRUE(Eventually([&] { return OpenCatalogueFiles(run.program) == 0; })) << "still open with the focus away";
  focus(ours);
  EXPECT_TRUE(Eventually([&] { return OpenCatalogueFiles(run.program) > 0; })) << "not reopened";
  XCloseDisplay(display);
  kill(run.program, SIGTERM);
  EXPECT_TRUE(WaitForEnd(run.program, std::chrono::seconds(30)));
  StopXvfb(run);
  std::filesystem::remove_all(home);
  std::filesystem::remove(run.errors);
}

// A quick tap of Right on the planet assistant steps one day, as the script's
// `key right` does, and a tap of Left steps it back (a tap stepped 10 to 27
// days before: the form stepped as fast as it drew while the key was down).
TEST(X11, AQuickKeyTapStepsOneDay) {
  if (!HasXvfb()) GTEST_SKIP() << "Xvfb or xwininfo missing";
  if (!std::filesystem::exists(std::string(ORV_BUILD_DIR) + "/data/orvinelle_default_stars.ppc"))
    GTEST_SKIP() << "no catalogue files: run scripts/build-data.sh first";
  const Area date{96, 300, 72, 20};  // the date field
  const int planetsX = 215, planetsY = 207;  // the main menu's Planets button
  const std::vector<plat::Surface> shots =
      HeadlessShots("keytap", {"wait 500", "shot", "tap " + std::to_string(planetsX) + " " + std::to_string(planetsY),
                               "wait 500", "shot", "key right", "shot", "key left", "shot"});
  ASSERT_EQ(shots.size(), 4u);
  const std::vector<plat::Surface> menu(shots.begin(), shots.begin() + 1);
  const std::vector<plat::Surface> days(shots.begin() + 1, shots.end());
  const Area button{planetsX - 12, planetsY - 12, 24, 24};
  ASSERT_NE(PicturePixels(days[0], date.x, date.y, date.width, date.height),
            PicturePixels(days[1], date.x, date.y, date.width, date.height))
      << "the date field does not change in the headless run";

  const std::string home = FreshHome("keytap");
  WindowRun run = Launch(home, {"--clock", kClock});
  ASSERT_FALSE(run.ended || run.xvfb == 0);
  {
    XUser user(run);
    ASSERT_TRUE(user.ok());
    // The window is mapped before the main menu is drawn: a click before
    // then would be taken by nothing.
    ASSERT_TRUE(Eventually([&] { return user.Shows(menu[0], button); })) << "the main menu never showed";
    user.Click(planetsX, planetsY);
    ASSERT_TRUE(Eventually([&] { return user.Shows(days[0], date); })) << "the assistant's date never showed";
    user.Tap(XK_Right, 100);
    EXPECT_TRUE(Eventually([&] { return user.Shows(days[1], date); })) << "the next day never showed";
    user.Tap(XK_Left, 100);
    // Keys are taken in turn: the date back where it was shows that each
    // tap stepped as many days as the other, one each.
    EXPECT_TRUE(Eventually([&] { return user.Shows(days[2], date); })) << "Left did not step back to the first day";
  }
  kill(run.program, SIGTERM);
  EXPECT_TRUE(WaitForEnd(run.program, std::chrono::seconds(30)));
  StopXvfb(run);
  std::filesystem::remove_all(home);
  std::filesystem::remove(run.errors);
}

// A quick click (press and release together, as a touchpad tap gives) on the
// sky chart's compass opens the compass chart, whose Back then leads to the
// chart: the release reached the bare main window before, which opened the
// main menu's form over the compass chart with boxes of its controls.
TEST(X11, AQuickClickOnTheChartsCompassOpensTheCompassChart) {
  if (!HasXvfb()) GTEST_SKIP() << "Xvfb or xwininfo missing";
  if (!std::filesystem::exists(std::string(ORV_BUILD_DIR) + "/data/orvinelle_default_stars.ppc"))
    GTEST_SKIP() << "no catalogue files: run scripts/build-data.sh first";
  const Area title{0, 0, 80, 20};  // the form's title tab, the chart's first icons
  const int skyX = 15, skyY = 110;  // the main menu's Sky button
  const int pointX = 120, pointY = 160, compassX = 20, compassY = 285, backX = 12, backY = 308;
  auto tap = [](int x, int y) { return "tap " + std::to_string(x) + " " + std::to_string(y); };
  const std::vector<plat::Surface> shots =
      HeadlessShots("compass", {"wait 500", "shot", tap(skyX, skyY), "wait 500", tap(pointX, pointY), "wait 300", "shot",
                                tap(compassX, compassY), "wait 300", "shot", tap(backX, backY), "wait 500", "shot"});
  ASSERT_EQ(shots.size(), 4u);
  const Area button{0, skyY - 12, 30, 24};

  const std::string home = FreshHome("compass");
  WindowRun run = Launch(home, {"--clock", kClock});
  ASSERT_FALSE(run.ended || run.xvfb == 0);
  {
    XUser user(run);
    ASSERT_TRUE(user.ok());
    ASSERT_TRUE(Eventually([&] { return user.Shows(shots[0], button); })) << "the main menu never showed";
    user.Click(skyX, skyY);
    ASSERT_TRUE(Eventually([&] { return user.Shows(shots[1], title); })) << "the chart never showed";
    user.Click(pointX, pointY);
    user.Click(compassX, compassY);
    EXPECT_TRUE(Eventually([&] { return user.Shows(shots[2], title); })) << "the compass chart never showed";
    user.Click(backX, backY);
    EXPECT_TRUE(Eventually([&] { return user.Shows(shots[3], title); })) << "Back did not lead to the chart";
  }
  kill(run.program, SIGTERM);
  EXPECT_TRUE(WaitForEnd(run.program, std::chrono::seconds(30)));
  StopXvfb(run);
  std::filesystem::remove_all(home);
  std::filesystem::remove(run.errors);
}

}  // namespace
