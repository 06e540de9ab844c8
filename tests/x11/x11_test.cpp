// The program on a real X display: a virtual one from Xvfb. Skipped where
// Xvfb or xwininfo is missing.
#include "tests/x11/x11_window.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace x11window;

// The build folder holds the catalogue files scripts/build-data.sh makes.
bool HasCatalogueFiles() {
  return std::filesystem::exists(std::string(ORV_BUILD_DIR) + "/data/orvinelle_default_stars.ppc");
}

// A window run's end: the program ended by a signal (it must end within
// 30 s), then its server; its home folder and error file removed.
void EndWindowRun(WindowRun& run, const std::string& home) {
  kill(run.program, SIGTERM);
  EXPECT_TRUE(WaitForEnd(run.program, std::chrono::seconds(30)));
  StopXvfb(run);
  std::filesystem::remove_all(home);
  std::filesystem::remove(run.errors);
}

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

// Kills the run's X server, and clears what a killed server leaves behind:
// a later server would take it as stale, or as a live one when its pid has
// been given to another process.
void KillServer(WindowRun& run) {
  kill(run.xvfb, SIGKILL);
  waitpid(run.xvfb, nullptr, 0);
  run.xvfb = 0;
  const std::string number = run.display.substr(1);
  std::filesystem::remove("/tmp/.X11-unix/X" + number);
  std::filesystem::remove("/tmp/.X" + number + "-lock");
}

// The X server ends under the running program: it saves the settings, says
// so once, naming the file written, and ends with a failure instead of
// waiting on the dead connection. Its folder deleted and another made at the
// path, the settings go beside that folder's files under a new name; with
// none at the path, the folder is made again and the settings saved there.
TEST(X11, ALostDisplaySavesTheSettingsAndEndsWithAFailure) {
  if (!HasXvfb()) GTEST_SKIP() << "Xvfb or xwininfo missing";
  struct Case {
    const char* name;
    bool deleted, madeAgain;
    std::string settings;  // where the settings go, in the folder
  } cases[] = {
      {"lost", false, false, "orvinelle_settings.dat"},
      {"lostmadeagain", true, true, "orvinelle_settings.session.dat"},
      {"lostdeleted", true, false, "orvinelle_settings.dat"},
  };
  for (const Case& c : cases) {
    const std::string home = FreshHome(c.name);
    WindowRun run = Launch(home);
    ASSERT_FALSE(run.ended || run.xvfb == 0) << c.name;
    if (c.deleted) std::filesystem::remove_all(home);
    if (c.madeAgain) std::filesystem::create_directory(home);
    KillServer(run);
    const std::optional<int> status = WaitForEnd(run.program, std::chrono::seconds(30));
    ASSERT_TRUE(status) << c.name << ": still running 30 s after its display went away";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) != 0) << c.name << ": " << *status;
    const std::string errors = ReadText(run.errors);
    // Each line once.
    std::vector<std::string> lines;
    for (size_t at = 0, end; (end = errors.find('\n', at)) != std::string::npos; at = end + 1)
      lines.push_back(errors.substr(at, end - at));
    for (const std::string& line : lines)
      EXPECT_EQ(std::count(lines.begin(), lines.end(), line), 1) << c.name << ": " << errors;
    EXPECT_NE(errors.find("the display was lost; the settings were saved to " + home + "/" + c.settings + "\n"),
              std::string::npos)
        << c.name << ": " << errors;
    EXPECT_TRUE(std::filesystem::is_regular_file(home + "/" + c.settings)) << c.name;
    EXPECT_EQ(errors.find("Could not save"), std::string::npos) << c.name << ": " << errors;
    if (c.madeAgain) {
      EXPECT_FALSE(std::filesystem::exists(home + "/orvinelle_settings.dat")) << c.name;
    }
    std::filesystem::remove_all(home);
    std::filesystem::remove(run.errors);
  }
}

// Another client destroys the program's window (as `xdotool windowclose`
// does): the program takes it as a lost window, saves the settings, says so
// once in its own words (no raw X error) and ends with a failure.
TEST(X11, AWindowDestroyedByAnotherClientSavesTheSettingsAndEndsWithAFailure) {
  if (!HasXvfb()) GTEST_SKIP() << "Xvfb or xwininfo missing";
  const std::string home = FreshHome("destroyed");
  WindowRun run = Launch(home);
  ASSERT_FALSE(run.ended || run.xvfb == 0);
  const Window window = WindowOf(run);
  ASSERT_NE(window, 0u) << run.info;
  Display* d = XOpenDisplay(run.display.c_str());
  ASSERT_NE(d, nullptr);
  XDestroyWindow(d, window);
  XSync(d, False);
  XCloseDisplay(d);
  const std::optional<int> status = WaitForEnd(run.program, std::chrono::seconds(30));
  ASSERT_TRUE(status) << "still running 30 s after its window was destroyed";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) != 0) << *status;
  const std::string errors = ReadText(run.errors);
  EXPECT_EQ(errors, "orvinelle: the window was destroyed by another program; the settings were saved to " + home +
                        "/orvinelle_settings.dat\n");
  EXPECT_TRUE(std::filesystem::is_regular_file(home + "/orvinelle_settings.dat"));
  StopXvfb(run);
  std::filesystem::remove_all(home);
  std::filesystem::remove(run.errors);
}

// The ways a windowed run is ended from outside, or by its user.
enum class WindowEnd {
  kSignal,     // SIGTERM
  kCtrlQ,      // Ctrl+Q on the main menu
  kDestroyed,  // another client destroys the window (xdotool windowclose)
  kClosed,     // another client asks it to close (a window manager's close button)
  kLost,       // the X server ends
};

void EndWindowedRun(WindowRun& run, XUser& user, WindowEnd end) {
  switch (end) {
    case WindowEnd::kSignal: kill(run.program, SIGTERM); break;
    case WindowEnd::kCtrlQ: user.CtrlTap(XK_q); break;
    case WindowEnd::kDestroyed:
      XDestroyWindow(user.display(), user.window());
      XSync(user.display(), False);
      break;
    case WindowEnd::kClosed: {
      XEvent e{};
      e.xclient.type = ClientMessage;
      e.xclient.window = user.window();
      e.xclient.message_type = XInternAtom(user.display(), "WM_PROTOCOLS", False);
      e.xclient.format = 32;
      e.xclient.data.l[0] = static_cast<long>(XInternAtom(user.display(), "WM_DELETE_WINDOW", False));
      e.xclient.data.l[1] = CurrentTime;
      XSendEvent(user.display(), user.window(), False, NoEventMask, &e);
      XSync(user.display(), False);
      break;
    }
    case WindowEnd::kLost: break;  // KillServer, once this test's connection is closed
  }
}

// The picture of the end (--screenshot) of a windowed run is the screen the
// window showed last, however the run ends: an end signal, Ctrl+Q, the
// window destroyed or closed by another program, the display lost. (It was
// the one colour that closing the forms left, or no picture at all for a
// window or display gone.)
TEST(X11, TheEndsPictureIsTheScreenTheWindowShowedLast) {
  if (!HasXvfb()) GTEST_SKIP() << "Xvfb or xwininfo missing";
  const std::vector<plat::Surface> menu = HeadlessShots("endpicture", {"wait 500", "shot"});
  ASSERT_EQ(menu.size(), 1u);
  const Area title{0, 0, 240, 24};  // the main menu's title tab
  const struct {
    const char* name;
    WindowEnd end;
    int status;
  } cases[] = {
      {"SIGTERM", WindowEnd::kSignal, 0},
      {"Ctrl+Q", WindowEnd::kCtrlQ, 0},
      {"destroyed", WindowEnd::kDestroyed, 1},
      {"closed", WindowEnd::kClosed, 0},
      {"lost", WindowEnd::kLost, 1},
  };
  for (const auto& c : cases) {
    const std::string home = FreshHome(std::string("endpicture_") + (c.name[0] == 'C' ? "ctrlq" : c.name));
    const std::string shot = home + ".end.png";
    std::filesystem::remove(shot);
    WindowRun run = Launch(home, {"--clock", kClock, "--screenshot", shot});
    ASSERT_FALSE(run.ended || run.xvfb == 0) << c.name;
    std::vector<plat::Pixel> shown;
    {
      XUser user(run);
      ASSERT_TRUE(user.ok()) << c.name;
      ASSERT_TRUE(Eventually([&] { return user.Shows(menu[0], title); })) << c.name << ": the main menu never showed";
      shown = WindowPixels(user.display(), user.window(), 0, 0, 240, 320);
      EndWindowedRun(run, user, c.end);
    }
    if (c.end == WindowEnd::kLost) KillServer(run);
    const std::optional<int> status = WaitForEnd(run.program, std::chrono::seconds(30));
    ASSERT_TRUE(status) << c.name << ": still running 30 s after its end";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == c.status)
        << c.name << ": status " << *status << ": " << ReadText(run.errors);
    plat::ImageResult picture = plat::LoadImageFile(shot);
    ASSERT_TRUE(picture.ok()) << c.name << ": " << picture.error << "; " << ReadText(run.errors);
    ASSERT_EQ(picture.surface.width(), 240) << c.name;
    ASSERT_EQ(picture.surface.height(), 320) << c.name;
    EXPECT_TRUE(shown == PicturePixels(picture.surface, 0, 0, 240, 320))
        << c.name << ": the picture is not the screen the window showed";
    StopXvfb(run);
    std::filesystem::remove_all(home);
    std::filesystem::remove(run.errors);
    std::filesystem::remove(shot);
  }
}

// A picture of the end that cannot be written (its folder is missing) is
// said on standard error, naming it, and the run's status is 1: after an end
// signal, and after the window was destroyed under the program.
TEST(X11, AnEndsPictureThatCannotBeWrittenIsSaid) {
  if (!HasXvfb()) GTEST_SKIP() << "Xvfb or xwininfo missing";
  for (WindowEnd end : {WindowEnd::kSignal, WindowEnd::kDestroyed}) {
    const std::string name = end == WindowEnd::kSignal ? "signal" : "destroyed";
    const std::string home = FreshHome("unwritten_" + name), shot = home + ".missing/end.png";
    WindowRun run = Launch(home, {"--clock", kClock, "--screenshot", shot});
    ASSERT_FALSE(run.ended || run.xvfb == 0) << name;
    {
      XUser user(run);
      ASSERT_TRUE(user.ok()) << name;
      EndWindowedRun(run, user, end);
    }
    const std::optional<int> status = WaitForEnd(run.program, std::chrono::seconds(30));
    ASSERT_TRUE(status) << name << ": still running 30 s after its end";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << name << ": status " << *status;
    const std::string errors = ReadText(run.errors);
    const size_t said = errors.find("orvinelle: " + shot + ": ");
    EXPECT_NE(said, std::string::npos) << name << ": " << errors;
    EXPECT_NE(errors.find("No such file or directory", said), std::string::npos) << name << ": " << errors;
    EXPECT_TRUE(std::filesystem::is_regular_file(home + "/orvinelle_settings.dat")) << name;
    StopXvfb(run);
    std::filesystem::remove_all(home);
    std::filesystem::remove(run.errors);
  }
}

// The raise socket (the rendezvous of a second start) and the folder made
// for it go with the program however it ends: an end signal, the window
// destroyed under it, its display lost. Without XDG_RUNTIME_DIR the folder
// is made in TMPDIR; with it, the socket is there.
TEST(X11, TheRaiseSocketGoesWithTheProgramHoweverItEnds) {
  if (!HasXvfb()) GTEST_SKIP() << "Xvfb or xwininfo missing";
  // Made here, not by the program; kept short: the socket's path has room
  // for 107 bytes.
  const std::string runtime = testing::TempDir() + "orv_x11_raise_runtime_" + std::to_string(getpid());
  const struct {
    const char* name;
    WindowEnd end;
    bool runtimeFolder;  // XDG_RUNTIME_DIR set
  } cases[] = {
      {"SIGTERM", WindowEnd::kSignal, false},   {"destroyed", WindowEnd::kDestroyed, false},
      {"lost", WindowEnd::kLost, false},        {"lost, runtime folder", WindowEnd::kLost, true},
  };
  const char* const oldRuntime = std::getenv("XDG_RUNTIME_DIR");
  const std::string keptRuntime = oldRuntime ? oldRuntime : "";
  const char* const oldTmp = std::getenv("TMPDIR");
  const std::string keptTmp = oldTmp ? oldTmp : "";
  for (const auto& c : cases) {
    std::filesystem::remove_all(runtime);
    std::filesystem::create_directories(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    const std::string home = FreshHome("raise");
    // The program's environment is this test's.
    setenv("TMPDIR", runtime.c_str(), 1);
    if (c.runtimeFolder) setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    else unsetenv("XDG_RUNTIME_DIR");
    WindowRun run = Launch(home);
    if (oldRuntime) setenv("XDG_RUNTIME_DIR", keptRuntime.c_str(), 1);
    else unsetenv("XDG_RUNTIME_DIR");
    if (oldTmp) setenv("TMPDIR", keptTmp.c_str(), 1);
    else unsetenv("TMPDIR");
    ASSERT_FALSE(run.ended || run.xvfb == 0) << c.name;
    EXPECT_FALSE(std::filesystem::is_empty(runtime)) << c.name << ": no raise socket made";
    {
      XUser user(run);
      ASSERT_TRUE(user.ok()) << c.name;
      EndWindowedRun(run, user, c.end);
    }
    if (c.end == WindowEnd::kLost) KillServer(run);
    ASSERT_TRUE(WaitForEnd(run.program, std::chrono::seconds(30))) << c.name << ": still running 30 s after its end";
    std::string left;
    for (const auto& entry : std::filesystem::directory_iterator(runtime)) left += " " + entry.path().string();
    EXPECT_EQ(left, "") << c.name << ": left behind";
    StopXvfb(run);
    std::filesystem::remove_all(home);
    std::filesystem::remove(run.errors);
  }
  std::filesystem::remove_all(runtime);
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


// An exit save that fails in a windowed run quit by the user (Ctrl+Q) is
// said in a box on the window, as the headless run shows it to a script that
// goes on after its quit: the program waits there for the answer, then ends
// with status 1. (A run ended by a signal says it on standard error only.)
TEST(X11, AFailedExitSaveIsSaidInABox) {
  if (!HasXvfb()) GTEST_SKIP() << "Xvfb or xwininfo missing";
  // A full disk: no file past 512 bytes (the settings); the headless run's
  // picture goes through a named pipe to a reader without the limit.
  const std::string home = FreshHome("failedsave");
  std::filesystem::create_directories(home);
  // The pipe in a folder of the test's own: in the shared temporary folder
  // the program only ever makes a new file at the name.
  const std::string shot = home + ".png", script = home + ".script", pipes = home + ".pipes",
                    pipe = pipes + "/shot.pipe";
  std::filesystem::create_directories(pipes);
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  std::ofstream(script) << "quit\nwait 100\nscreenshot " << pipe << "\nkey return\n";
  // A picture is written into a pipe only while a program reads it: the
  // shell opens the pipe for reading before the run starts and hands that
  // end to cat, so the pipe has its reader from the start whenever cat runs;
  // it holds a writing end too (so that cat reads no end before the run
  // writes) until the run has ended.
  const std::string command = "sh -c 'exec 4<>" + pipe + " 3<" + pipe + "; timeout 120 cat <&3 >" + shot +
                              " 4<&- & exec 3<&-; ulimit -f 1; " + kProgram + " --headless --dpi 96 --home " + home +
                              " --clock " + kClock + " --script " + script +
                              " 4<&-; code=$?; exec 4<&-; wait; exit $code' >/dev/null 2>&1";
  const int headless = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(headless) && WEXITSTATUS(headless) == 1) << command;
  plat::ImageResult box = plat::LoadImageFile(shot);
  ASSERT_TRUE(box.ok()) << "the headless run showed no box: " << box.error;

  WindowRun run = Launch(home, {"--clock", kClock});
  ASSERT_FALSE(run.ended || run.xvfb == 0);
  const rlimit small{512, 512};
  ASSERT_EQ(::prlimit(run.program, RLIMIT_FSIZE, &small, nullptr), 0);
  {
    XUser user(run);
    ASSERT_TRUE(user.ok());
    user.CtrlTap(XK_q);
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
  std::filesystem::remove_all(pipes);
}

// Another program taking the keyboard focus deactivates the form, which
// closes the catalogue files; the focus coming back reopens them.
TEST(X11, AnotherProgramInFrontClosesTheCatalogueFiles) {
  if (!HasXvfb()) GTEST_SKIP() << "Xvfb or xwininfo missing";
  if (!HasCatalogueFiles()) GTEST_SKIP() << "no catalogue files: run scripts/build-data.sh first";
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
  EndWindowRun(run, home);
}

// A quick tap of Right on the planet assistant steps one day, as the script's
// `key right` does, and a tap of Left steps it back (a tap stepped 10 to 27
// days before: the form stepped as fast as it drew while the key was down).
TEST(X11, AQuickKeyTapStepsOneDay) {
  if (!HasXvfb()) GTEST_SKIP() << "Xvfb or xwininfo missing";
  if (!HasCatalogueFiles()) GTEST_SKIP() << "no catalogue files: run scripts/build-data.sh first";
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
  EndWindowRun(run, home);
}

// A quick click (press and release together, as a touchpad tap gives) on the
// sky chart's compass opens the compass chart, whose Back then leads to the
// chart: the release reached the bare main window before, which opened the
// main menu's form over the compass chart with boxes of its controls.
TEST(X11, AQuickClickOnTheChartsCompassOpensTheCompassChart) {
  if (!HasXvfb()) GTEST_SKIP() << "Xvfb or xwininfo missing";
  if (!HasCatalogueFiles()) GTEST_SKIP() << "no catalogue files: run scripts/build-data.sh first";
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
  EndWindowRun(run, home);
}

// The mouse wheel on the sky chart of a real window takes the zoom's step,
// as the script's wheel does: a notch away from the user the next narrower
// field (the label "FOV 150°" after "FOV 180°"), a notch toward the user
// back to the wider one.
TEST(X11, TheMouseWheelZoomsTheSkyChart) {
  if (!HasXvfb()) GTEST_SKIP() << "Xvfb or xwininfo missing";
  if (!HasCatalogueFiles()) GTEST_SKIP() << "no catalogue files: run scripts/build-data.sh first";
  const Area field{0, 238, 60, 16};  // the chart's field label, bottom left
  const int skyX = 15, skyY = 110, pointX = 120, pointY = 170;  // the main menu's Sky button; the sky
  const std::string at = std::to_string(pointX) + " " + std::to_string(pointY);
  const std::vector<plat::Surface> shots = HeadlessShots(
      "wheel", {"wait 500", "shot", "tap " + std::to_string(skyX) + " " + std::to_string(skyY), "wait 500", "shot",
                "wheel " + at + " 1", "wait 300", "shot"});
  ASSERT_EQ(shots.size(), 3u);
  ASSERT_NE(PicturePixels(shots[1], field.x, field.y, field.width, field.height),
            PicturePixels(shots[2], field.x, field.y, field.width, field.height))
      << "the field label does not change in the headless run";
  const Area button{0, skyY - 12, 30, 24};

  const std::string home = FreshHome("wheel");
  WindowRun run = Launch(home, {"--clock", kClock});
  ASSERT_FALSE(run.ended || run.xvfb == 0);
  {
    XUser user(run);
    ASSERT_TRUE(user.ok());
    ASSERT_TRUE(Eventually([&] { return user.Shows(shots[0], button); })) << "the main menu never showed";
    user.Click(skyX, skyY);
    ASSERT_TRUE(Eventually([&] { return user.Shows(shots[1], field); })) << "the chart never showed";
    user.Wheel(pointX, pointY, true);
    EXPECT_TRUE(Eventually([&] { return user.Shows(shots[2], field); })) << "a notch away did not narrow the field";
    user.Wheel(pointX, pointY, false);
    EXPECT_TRUE(Eventually([&] { return user.Shows(shots[1], field); })) << "a notch toward did not widen it again";
  }
  EndWindowRun(run, home);
}

// An X server that lets in only the holders of its cookie (a desktop's, to
// root's shell in its terminal): without the cookie the program says that
// the server answered and refused it, and how to get in (a mistyped
// XAUTHORITY named as such), with status 1 and nothing made; given the
// cookie through XAUTHORITY, the window shows.
TEST(X11, AServerThatRefusesTheProgramIsToldApartFromNone) {
  if (!HasXvfb() || !Installed("/usr/bin/xauth")) GTEST_SKIP() << "Xvfb, xwininfo or xauth missing";
  const std::string base = FreshHome("refused"), home = base + "_home", serverAuth = base + ".server_auth",
                    clientAuth = base + ".client_auth", errors = base + ".stderr";
  const std::string cookie = "0123456789abcdef0123456789abcdef";
  // The server takes every cookie of its file, whatever display it names.
  ASSERT_EQ(std::system(("xauth -q -f " + serverAuth + " add :0 . " + cookie + " 2>/dev/null").c_str()), 0);
  WindowRun run;
  run.serverLog = base + ".xvfb";
  int number = 0;
  for (int attempt = 0; attempt < 5 && run.xvfb == 0; ++attempt) {
    if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(200 * attempt));
    run.xvfb = StartXvfb(number, run.serverLog, {"-auth", serverAuth});
  }
  ASSERT_NE(run.xvfb, 0) << "Xvfb did not start: " << ReadText(run.serverLog);
  const std::string display = ":" + std::to_string(number);
  // No cookie: a home without one, and XAUTHORITY unset, naming a file that
  // does not exist (mistyped) or a folder: said as such, not as a refusal
  // alone.
  const struct {
    std::string authority, advice;
  } cases[] = {
      {"-u XAUTHORITY", "Run the program as the desktop's user (a clone in a folder only root may enter: copy it "
                        "first, as the README's \"Running it as yourself\" says), or give it that user's cookie: "
                        "set XAUTHORITY"},
      {"XAUTHORITY=" + base + ".none",
       "XAUTHORITY names " + base + ".none, which does not exist: give it the desktop's user's cookie: set "
       "XAUTHORITY"},
      {"XAUTHORITY=" + base + ".folder",
       "XAUTHORITY names " + base + ".folder, which is a folder, not a cookie file: give it the desktop's user's "
       "cookie: set XAUTHORITY"},
  };
  std::filesystem::create_directories(base + ".folder");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.authority);
    const std::string command = "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + c.authority + " DISPLAY=" + display +
                                " HOME=" + base + ".none LSAN_OPTIONS=" + DisplayLeakOptions() + " " + kProgram +
                                " --home " + home + " 2>" + errors;
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    const std::string said = ReadText(errors);
    const std::string start =
        "orvinelle: the X server at DISPLAY=" + display + " answered and refused the connection: ";
    EXPECT_EQ(said.rfind(start, 0), 0u) << said;
    EXPECT_NE(said.find(c.advice), std::string::npos) << said;
    // What a run without a window needs besides --headless.
    EXPECT_NE(said.find("run with --headless and --script FILE"), std::string::npos) << said;
    EXPECT_EQ(said.find("no display server answered"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_FALSE(std::filesystem::exists(home));
  }

  // The cookie given: the program's window shows.
  ASSERT_EQ(std::system(("xauth -q -f " + clientAuth + " add " + display + " . " + cookie + " 2>/dev/null").c_str()),
            0);
  ::setenv("XAUTHORITY", clientAuth.c_str(), 1);
  run.errors = errors;
  run.program = StartProgram(run.display = display, home, errors, {});
  for (int i = 0; i < 600; ++i) {
    run.info = Capture("xwininfo -display " + display + " -name Orvinelle 2>/dev/null");
    if (run.info.find("Map State: IsViewable") != std::string::npos) break;
    if (waitpid(run.program, &run.status, WNOHANG) == run.program) {
      run.program = 0;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ::unsetenv("XAUTHORITY");
  EXPECT_NE(run.info.find("Map State: IsViewable"), std::string::npos) << ReadText(errors);
  if (run.program) {
    kill(run.program, SIGTERM);
    EXPECT_TRUE(WaitForEnd(run.program, std::chrono::seconds(30)));
  }
  StopXvfb(run);
  std::filesystem::remove_all(home);
  for (const std::string& file : {serverAuth, clientAuth, errors}) std::filesystem::remove(file);
}

}  // namespace
