// The program on a real X display, a virtual one from Xvfb, for the tests of
// this folder: the server, the program's run on it, and a user's keys and
// clicks through XTest compared with the headless program's screens.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/image.h"
#include "tests/support/program_fixture.h"

// Last: their macros must not reach the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "tests/support/display_leaks.h"

namespace x11window {

inline const std::string kProgram = std::string(ORV_BUILD_DIR) + "/orvinelle";

bool Installed(const char* path) { return access(path, X_OK) == 0; }

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Starts Xvfb on a free display, with the server options `extra` (-auth
// FILE); returns its pid and display number, or pid 0. Its output goes to
// `log`: a server left running must not hold the test runner's pipe open.
inline pid_t StartXvfb(int& display, const std::string& log, const std::vector<std::string>& extra = {}) {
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
    std::vector<std::string> args = {"Xvfb", "-displayfd", fd, "-screen", "0", "800x700x24", "-nolisten", "tcp",
                                     "-noreset"};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv("/usr/bin/Xvfb", argv.data());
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

inline std::string Capture(const std::string& command) {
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
    setenv("LSAN_OPTIONS", DisplayLeakOptions().c_str(), 1);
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
inline void EndChild(pid_t& pid, int signal) {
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
// (at most about 60 s on a loaded machine) or the program ends. `before`
// acts on the display (":N") before the program starts.
inline WindowRun Start(const std::string& home, const std::vector<std::string>& extra,
                       const std::function<void(const std::string&)>& before = {}) {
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
  if (before) before(run.display);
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
inline std::string FreshHome(const std::string& name) {
  // In the run's own folder: as root the program makes no user folder in a
  // folder all may write in (/tmp when TMPDIR is not set).
  const std::string home = (TestHomesFolder() / ("orv_x11_" + name + "_" + std::to_string(getpid()))).string();
  std::filesystem::remove_all(home);
  return home;
}

// The program on a fresh Xvfb with its window shown. A program that ends
// before its window shows has failed: its standard error says why.
inline WindowRun Launch(const std::string& home, const std::vector<std::string>& extra = {},
                        const std::function<void(const std::string&)>& before = {}) {
  WindowRun run = Start(home, extra, before);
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
inline std::optional<int> WaitForEnd(pid_t& program, std::chrono::seconds limit) {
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

inline constexpr int kZoom = 2;  // the program's pixels as the window shows them
inline constexpr char kClock[] = "2026-12-15T21:30:00";

inline Window WindowOf(const WindowRun& run) {
  const size_t at = run.info.find("Window id: ");
  return at == std::string::npos ? 0 : std::stoul(run.info.substr(at + 11), nullptr, 16);
}

// The window's pixels in a rectangle of the program's pixels, as 5-5-5 values
// (each component's top five bits: the window shows the program's own).
inline std::vector<plat::Pixel> WindowPixels(Display* d, Window w, int x, int y, int width, int height) {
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

inline std::vector<plat::Pixel> PicturePixels(const plat::Surface& s, int x, int y, int width, int height) {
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
inline std::vector<plat::Surface> HeadlessShots(const std::string& name, const std::vector<std::string>& steps) {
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
    MoveTo(x, y);
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    XSync(display_, False);
  }
  // Clicks sent together, reaching the program at once: the second click of
  // a double click comes so to a program still busy with the first.
  void ClicksAtOnce(const std::vector<std::pair<int, int>>& points) {
    std::vector<std::pair<int, int>> root;
    for (auto [x, y] : points) root.push_back(RootPoint(x, y));  // round trips, before any event
    for (auto [x, y] : root) {
      XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, CurrentTime);
      XTestFakeButtonEvent(display_, 1, True, CurrentTime);
      XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    }
    XSync(display_, False);
  }
  void DoubleClick(int x, int y) { ClicksAtOnce({{x, y}, {x, y}}); }
  // The pointer to a point of the program's screen, the button as it is.
  void MoveTo(int x, int y) {
    const auto [rootX, rootY] = RootPoint(x, y);
    XTestFakeMotionEvent(display_, DefaultScreen(display_), rootX, rootY, CurrentTime);
    XSync(display_, False);
  }
  // The mouse wheel turned a notch at a point of the program's screen: away
  // from the user (the X server's button 4) or toward the user (button 5).
  void Wheel(int x, int y, bool away) {
    MoveTo(x, y);
    const unsigned button = away ? 4 : 5;
    XTestFakeButtonEvent(display_, button, True, CurrentTime);
    XTestFakeButtonEvent(display_, button, False, CurrentTime);
    XSync(display_, False);
  }
  void Button(bool down) {
    XTestFakeButtonEvent(display_, 1, down ? True : False, CurrentTime);
    XSync(display_, False);
  }
  void Key(KeySym key, bool down) {
    XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, key), down ? True : False, CurrentTime);
    XSync(display_, False);
  }
  // A key down for about `ms` (a quick tap of a real key lasts 50-150 ms).
  void Tap(KeySym key, int ms) {
    Key(key, true);
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    Key(key, false);
  }
  // Control held over a quick tap of key.
  void CtrlTap(KeySym key) {
    Key(XK_Control_L, true);
    Tap(key, 80);
    Key(XK_Control_L, false);
  }
  // From now on this connection hears the key presses the server sends the
  // program's window, the keyboard's auto-repeat ones among them.
  void HearKeys() {
    XSelectInput(display_, window_, KeyPressMask);
    XSync(display_, False);
  }
  // Waits until `count` presses of key have been heard since the last wait;
  // false when they have not come within the limit.
  bool AwaitKeyPresses(KeySym key, int count, std::chrono::seconds limit = std::chrono::seconds(20)) {
    const unsigned code = XKeysymToKeycode(display_, key);
    const auto end = std::chrono::steady_clock::now() + limit;
    int heard = 0;
    while (heard < count && std::chrono::steady_clock::now() < end) {
      while (XPending(display_) > 0) {
        XEvent e;
        XNextEvent(display_, &e);
        if (e.type == KeyPress && e.xkey.keycode == code) ++heard;
      }
      if (heard < count) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return heard >= count;
  }
  bool Shows(const plat::Surface& reference, const Area& a) {
    return WindowPixels(display_, window_, a.x, a.y, a.width, a.height) ==
           PicturePixels(reference, a.x, a.y, a.width, a.height);
  }

 private:
  // A point of the program's screen on the desktop.
  std::pair<int, int> RootPoint(int x, int y) {
    int rootX = 0, rootY = 0;
    Window child = 0;
    XTranslateCoordinates(display_, window_, DefaultRootWindow(display_), x * kZoom + 1, y * kZoom + 1, &rootX, &rootY,
                          &child);
    return {rootX, rootY};
  }

  Display* display_;
  Window window_;
};

// A key held while the program is stopped, the keys a busy program finds
// queued: `held` pressed and kept down until this connection has heard
// `repeats` of its presses (the server's auto-repeat; the first press
// included), `tapped` pressed and released, `held` released, the program
// continued. False when the server did not repeat the key.
inline bool HoldWhileStopped(XUser& user, pid_t program, KeySym held, KeySym tapped, int repeats = 8) {
  user.HearKeys();
  if (kill(program, SIGSTOP) != 0) return false;
  user.Key(held, true);
  const bool repeated = user.AwaitKeyPresses(held, repeats);
  user.Tap(tapped, 0);
  user.Key(held, false);
  return kill(program, SIGCONT) == 0 && repeated;
}

inline bool Eventually(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(20)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return done();
}

// A quiet period: the area keeps showing `shown` for the time given, looked
// at as often as Eventually looks; a failure at the caller's line, with the
// moment it changed, when it does not (something came after all).
inline bool ExpectNothingFor(std::chrono::milliseconds quiet, XUser& user, const plat::Surface& shown, const Area& a,
                             // The caller's place (the compilers' builtins: clang 14 has no
                             // std::source_location with this library).
                             const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
  const auto start = std::chrono::steady_clock::now();
  while (true) {
    const auto now = std::chrono::steady_clock::now();
    if (!user.Shows(shown, a)) {
      ADD_FAILURE_AT(file, line)
          << "the screen changed " << std::chrono::duration_cast<std::chrono::milliseconds>(now - start).count()
          << " ms into a quiet period of " << quiet.count() << " ms";
      return false;
    }
    if (now - start >= quiet) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

}  // namespace x11window
