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
    kill(run.xvfb, SIGKILL);
    waitpid(run.xvfb, nullptr, 0);
    run.xvfb = 0;
    // What a killed server leaves behind: a later server would take it as
    // stale, or as a live one when its pid has been given to another process.
    const std::string number = run.display.substr(1);
    std::filesystem::remove("/tmp/.X11-unix/X" + number);
    std::filesystem::remove("/tmp/.X" + number + "-lock");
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
  const std::string command = "sh -c 'timeout 120 cat " + pipe + " >" + shot + " & ulimit -f 1; " + kProgram +
                              " --headless --dpi 96 --home " + home + " --clock " + kClock + " --script " + script +
                              "; code=$?; wait; exit $code' >/dev/null 2>&1";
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
