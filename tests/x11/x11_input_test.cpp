// A user's keys and clicks through XTest on the program's real window: lists
// paged before a tap, a drag then a key, held keys, Ctrl+Q after a road back
// to the main menu, double clicks. Each screen is compared with the headless
// program's along the same road. Skipped where Xvfb or xwininfo is missing.
#include "tests/x11/x11_window.h"

namespace {

using namespace x11window;

bool HasCatalogue() {
  return std::filesystem::exists(std::string(ORV_BUILD_DIR) + "/data/orvinelle_default_stars.ppc");
}

std::string TapAt(int x, int y) { return "tap " + std::to_string(x) + " " + std::to_string(y); }

std::vector<std::string> Repeated(const std::vector<std::string>& steps, int times) {
  std::vector<std::string> out;
  for (int i = 0; i < times; ++i) out.insert(out.end(), steps.begin(), steps.end());
  return out;
}

std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

using Taps = std::vector<std::pair<int, int>>;

// Roads through the title menu at 240 x 320: a tap on the title opens Tools,
// a tap on a zone of the bar opens that menu, a tap on a row chooses it.
const Taps kToLocation = {{40, 10}, {120, 10}, {130, 58}};
const Taps kToTwilight = {{40, 10}, {70, 10}, {65, 282}};
const Taps kToDayNight = {{40, 10}, {70, 10}, {65, 262}};

// A road's taps as script lines, the screen shot before each when asked.
std::vector<std::string> RoadSteps(const Taps& taps, bool shots = false) {
  std::vector<std::string> out{"wait 500"};
  for (auto [x, y] : taps) {
    if (shots) out.push_back("shot");
    out.push_back(TapAt(x, y));
    out.push_back("wait 800");
  }
  return out;
}

// The program, fresh, on a new Xvfb at the tests' clock, and its user; the
// user folder is removed when the test ends.
struct Session {
  std::string home;
  WindowRun run;
  std::optional<XUser> user;
  explicit Session(const std::string& name) : home(FreshHome(name)), run(Launch(home, {"--clock", kClock})) {
    if (ok()) user.emplace(run);
  }
  ~Session() {
    user.reset();
    EndChild(run.program, SIGKILL);
    StopXvfb(run);
    std::filesystem::remove_all(home);
    if (!run.errors.empty()) std::filesystem::remove(run.errors);
  }
  bool ok() const { return !run.ended && run.xvfb != 0 && (!user || user->ok()); }
};

const Area kWholeScreen{0, 0, 240, 320};
// The main menu's title and first rows of buttons, and the title menus over
// them: none of it follows the clock, which runs on in the window.
const Area kMenuTop{0, 0, 240, 92};

// Clicks a road's taps in the window, each once the screen shows what the
// headless program showed before it: a click sent earlier could reach a
// form not there yet.
void Walk(XUser& user, const std::string& name, const Taps& taps) {
  const std::vector<plat::Surface> before = HeadlessShots(name + "_road", RoadSteps(taps, true));
  ASSERT_EQ(before.size(), taps.size());
  for (size_t i = 0; i < taps.size(); ++i) {
    ASSERT_TRUE(Eventually([&] { return user.Shows(before[i], kMenuTop); })) << name << ": step " << i;
    user.Click(taps[i].first, taps[i].second);
  }
}

// Each test: skipped without Xvfb or the catalogue files; Open starts the
// program afresh (ending the one before), walks a road and waits for the
// screen that the headless program showed at its end.
class X11Input : public testing::Test {
 protected:
  void SetUp() override {
    if (!HasXvfb()) GTEST_SKIP() << "Xvfb or xwininfo missing";
    if (!HasCatalogue()) GTEST_SKIP() << "no catalogue files: run scripts/build-data.sh first";
  }
  // Fails fatally where the program does not come so far: call it within
  // ASSERT_NO_FATAL_FAILURE.
  void Open(const std::string& name, const Taps& road, const plat::Surface& shown, const Area& area,
            const char* what) {
    session_.reset();
    session_.emplace(name);
    ASSERT_TRUE(session_->ok());
    if (!road.empty()) {
      ASSERT_NO_FATAL_FAILURE(Walk(User(), name, road));
    }
    ASSERT_TRUE(Eventually([&] { return User().Shows(shown, area); })) << what << " never showed";
  }
  XUser& User() { return *session_->user; }
  pid_t& Program() { return session_->run.program; }

 private:
  std::optional<Session> session_;
};

// Page Up and Page Down in the city list move by the rows shown (14 at 240 x
// 320), from the top row before any row is chosen and from the chosen row
// after a typed letter, as Down and Up move row by row: before a tap, Page
// Down from the top jumped to the last city, and after a letter Page Up moved
// one row down.
TEST_F(X11Input, CityListPagesByTheRowsShownBeforeATap) {
  constexpr int kRowsShown = 14;
  const Area fields{80, 258, 130, 34};  // the chosen city's latitude and longitude
  const std::vector<plat::Surface> shots =
      HeadlessShots("citypage", Joined({RoadSteps(kToLocation), {"shot", "tap 112 308", "wait 500", "shot"},
                                        Repeated({"key down"}, kRowsShown + 1), {"shot", "type j", "shot"},
                                        Repeated({"key up"}, kRowsShown), {"shot"}}));
  ASSERT_EQ(shots.size(), 5u);
  ASSERT_NE(PicturePixels(shots[2], fields.x, fields.y, fields.width, fields.height),
            PicturePixels(shots[4], fields.x, fields.y, fields.width, fields.height));

  const Area locationFields{0, 150, 240, 170};  // below its map, which may show the night
  ASSERT_NO_FATAL_FAILURE(Open("citypage", kToLocation, shots[0], locationFields, "the Location form"));
  XUser& user = User();
  user.Click(112, 308);
  ASSERT_TRUE(Eventually([&] { return user.Shows(shots[1], kWholeScreen); })) << "the city list never showed";
  user.Tap(XK_Next, 80);
  EXPECT_TRUE(Eventually([&] { return user.Shows(shots[2], fields); })) << "Page Down from the top";
  user.Tap(XK_j, 80);
  ASSERT_TRUE(Eventually([&] { return user.Shows(shots[3], fields); })) << "the letter j";
  user.Tap(XK_Prior, 80);
  EXPECT_TRUE(Eventually([&] { return user.Shows(shots[4], fields); })) << "Page Up after the letter";
}

// After a drag across the twilight graph the first Right steps from where
// the pen was lifted, where the cursor is drawn: the date a tap a pixel
// right of the lift shows (it stepped from where the pen went down).
TEST_F(X11Input, TwilightKeyStepsOnFromWhereTheDragEnded) {
  const Area date{140, 296, 80, 22};
  const int fromX = 200, toX = 120, y = 160;
  const std::vector<plat::Surface> shots =
      HeadlessShots("twilightdrag", Joined({RoadSteps(kToTwilight), {"shot", TapAt(toX + 1, y), "wait 300", "shot"}}));
  ASSERT_EQ(shots.size(), 2u);

  ASSERT_NO_FATAL_FAILURE(Open("twilightdrag", kToTwilight, shots[0], kWholeScreen, "the twilight graph"));
  XUser& user = User();
  user.MoveTo(fromX, y);
  user.Button(true);
  for (int x = fromX - 10; x >= toX; x -= 10) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    user.MoveTo(x, y);
  }
  user.Button(false);
  user.Tap(XK_Right, 80);
  EXPECT_TRUE(Eventually([&] { return user.Shows(shots[1], date); })) << "Right did not step on from the lift";
}

// The date, time and UT line of Day & Night.
const Area kDayNightLine{0, 160, 240, 18};

// Left held in Day & Night while the program is stopped, the X server's
// auto-repeat queueing its key presses, then Up tapped and Left released:
// once going on, the program takes the press as one step and the
// keyboard's own repeats as none (it stepped at the server's rate), and the
// Up pressed during the hold after it (it was dropped with the repeats): its
// line shows exactly what the headless program shows after Left and Up.
TEST_F(X11Input, DayAndNightHeldKeyTakesNoKeyboardRepeatsAndKeepsOtherKeys) {
  constexpr int kRepeats = 8;  // presses the server sends before the release, the first one's included
  const std::vector<plat::Surface> shots =
      HeadlessShots("daynighthold", Joined({RoadSteps(kToDayNight), {"shot", "key left", "key up", "shot"}}));
  ASSERT_EQ(shots.size(), 2u);

  ASSERT_NO_FATAL_FAILURE(Open("daynighthold", kToDayNight, shots[0], kDayNightLine, "Day & Night"));
  XUser& user = User();
  ASSERT_TRUE(HoldWhileStopped(user, Program(), XK_Left, XK_Up, kRepeats))
      << "the server did not repeat the held key";
  EXPECT_TRUE(Eventually([&] { return user.Shows(shots[1], kDayNightLine); }))
      << "the line is not the one of one Left step and one Up step";
}

// F12, the power key, held in Day & Night while the program is stopped, the
// X server repeating it, with Right, Up and a click on the map meanwhile;
// then F12 released and Left tapped. Once going on, the program takes
// nothing pressed during the hold (it stepped and tapped with the catalogue
// files closed) and the Left after it: the line shows exactly what the
// headless program shows after Left alone.
TEST_F(X11Input, KeysAndClicksWhileThePowerKeyIsHeldGoNowhere) {
  constexpr int kRepeats = 8;  // presses of F12 the server sends before its release, the first one's included
  const std::vector<plat::Surface> shots =
      HeadlessShots("powerhold", Joined({RoadSteps(kToDayNight), {"shot", "key left", "shot"}}));
  ASSERT_EQ(shots.size(), 2u);
  const Area& line = kDayNightLine;
  ASSERT_NE(PicturePixels(shots[0], line.x, line.y, line.width, line.height),
            PicturePixels(shots[1], line.x, line.y, line.width, line.height));

  ASSERT_NO_FATAL_FAILURE(Open("powerhold", kToDayNight, shots[0], line, "Day & Night"));
  XUser& user = User();
  user.HearKeys();
  ASSERT_EQ(kill(Program(), SIGSTOP), 0);
  user.Key(XK_F12, true);
  const bool repeated = user.AwaitKeyPresses(XK_F12, kRepeats);
  user.Tap(XK_Right, 0);
  user.Tap(XK_Up, 0);
  user.Click(120, 100);
  user.Key(XK_F12, false);
  user.Tap(XK_Left, 0);
  ASSERT_EQ(kill(Program(), SIGCONT), 0);
  ASSERT_TRUE(repeated) << "the server did not repeat the held key";
  EXPECT_TRUE(Eventually([&] { return user.Shows(shots[1], line); }))
      << "the line is not the one of Left alone after the hold";
}

// A form that steps on a held key shows each step while the key is down: the
// planet assistant's table of places moves on the screen during the hold (it
// showed only once the key was up).
TEST_F(X11Input, AHeldKeysStepsShowWhileTheKeyIsDown) {
  const Area date{96, 300, 72, 20}, places{60, 125, 180, 165};
  const int planetsX = 215, planetsY = 207;  // the main menu's Planets button
  const std::vector<plat::Surface> shots = HeadlessShots("heldshows", {"wait 500", "shot", TapAt(planetsX, planetsY),
                                                                       "wait 500", "shot"});
  ASSERT_EQ(shots.size(), 2u);
  ASSERT_NO_FATAL_FAILURE(Open("heldshows", {}, shots[0], kMenuTop, "the main menu"));
  XUser& user = User();
  user.Click(planetsX, planetsY);
  ASSERT_TRUE(Eventually([&] { return user.Shows(shots[1], date); })) << "the assistant's date never showed";
  user.Key(XK_Right, true);
  const bool moved = Eventually([&] { return !user.Shows(shots[1], places); });
  user.Key(XK_Right, false);
  EXPECT_TRUE(moved) << "the planets' places did not move while Right was held";
}

// Ctrl+Q once on the main menu ends the program with status 0, whatever road
// led back to it: a double click on the chart's back icon (its second click
// opened the title menu over the new main menu, where Ctrl+Q did nothing), a
// press slid off a main-menu button (the button kept the keyboard and took
// the command), the scope control's Ok and the wizard, each double clicked.
TEST_F(X11Input, CtrlQOnceEndsTheProgramAfterTheRoadBackToTheMainMenu) {
  const std::vector<plat::Surface> menu = HeadlessShots("ctrlq_menu", {"wait 500", "shot"});
  const std::vector<plat::Surface> chart = HeadlessShots("ctrlq_chart", {"wait 500", "tap 15 110", "wait 800", "shot"});
  // The scope control once its simulated mount has settled, Ok shown; its
  // title menu's Tools.
  const std::vector<plat::Surface> scope =
      HeadlessShots("ctrlq_scope", {"wait 500", "tap 15 175", "wait 8000", "shot", "tap 40 10", "wait 300", "shot"});
  ASSERT_EQ(menu.size() + chart.size() + scope.size(), 4u);
  const Area okButton{5, 276, 55, 16}, titleTab{0, 0, 90, 22}, wizardRow{0, 28, 110, 20};
  const struct {
    const char* road;
    std::function<void(XUser&)> walk;
  } roads[] = {
      {"the chart's back icon double clicked",
       [&](XUser& u) {
         u.Click(15, 110);
         ASSERT_TRUE(Eventually([&] { return u.Shows(chart[0], titleTab); })) << "the chart never showed";
         u.DoubleClick(8, 8);
       }},
      {"a press slid off a main-menu button",
       [&](XUser& u) {
         u.MoveTo(15, 110);
         u.Button(true);
         u.MoveTo(120, 200);
         u.Button(false);
       }},
      {"the scope control's Ok double clicked",
       [&](XUser& u) {
         u.Click(15, 175);
         ASSERT_TRUE(Eventually([&] { return u.Shows(scope[0], okButton); }, std::chrono::seconds(40)))
             << "the scope control's Ok never showed";
         u.DoubleClick(30, 283);
       }},
      {"the wizard double clicked in the scope control's title menu",
       [&](XUser& u) {
         u.Click(15, 175);
         ASSERT_TRUE(Eventually([&] { return u.Shows(scope[0], okButton); }, std::chrono::seconds(40)))
             << "the scope control's Ok never showed";
         u.Click(40, 10);
         ASSERT_TRUE(Eventually([&] { return u.Shows(scope[1], wizardRow); })) << "the title menu never showed";
         u.DoubleClick(30, 37);
       }},
  };
  for (const auto& r : roads) {
    SCOPED_TRACE(r.road);
    ASSERT_NO_FATAL_FAILURE(Open("ctrlq", {}, menu[0], kMenuTop, "the main menu"));
    XUser& user = User();
    ASSERT_NO_FATAL_FAILURE(r.walk(user));
    ASSERT_TRUE(Eventually([&] { return user.Shows(menu[0], titleTab); })) << "the main menu never came back";
    // The road's last click has had its say: the menu stays.
    ExpectNothingFor(std::chrono::milliseconds(300), user, menu[0], titleTab);
    user.CtrlTap(XK_q);
    const std::optional<int> status = WaitForEnd(Program(), std::chrono::seconds(20));
    ASSERT_TRUE(status) << "still running 20 s after one Ctrl+Q";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
  }
}

// Ctrl and Q already held down when the program starts (a Ctrl+Q that ended
// the last run, kept down) end nothing: the window shows the main menu and
// stays while the keyboard repeats Q at it; once both are let go, one Ctrl+Q
// ends the program with status 0.
TEST_F(X11Input, CtrlQHeldWhenTheProgramStartsDoesNothingUntilPressedAgain) {
  const std::vector<plat::Surface> menu = HeadlessShots("heldq_menu", {"wait 500", "shot"});
  ASSERT_EQ(menu.size(), 1u);
  const std::string home = FreshHome("heldq");
  Display* holder = nullptr;  // the connection whose keys stay down
  const auto press = [&](KeySym key, bool down) {
    XTestFakeKeyEvent(holder, XKeysymToKeycode(holder, key), down ? True : False, CurrentTime);
    XSync(holder, False);
  };
  WindowRun run = Launch(home, {"--clock", kClock}, [&](const std::string& display) {
    holder = XOpenDisplay(display.c_str());
    if (!holder) return;
    press(XK_Control_L, true);
    press(XK_q, true);
  });
  ASSERT_TRUE(holder) << "no connection to the display";
  struct Closer {
    Display*& d;
    ~Closer() {
      if (d) XCloseDisplay(d);
      d = nullptr;
    }
  } closer{holder};
  ASSERT_FALSE(run.ended);
  {
    XUser user(run);
    ASSERT_TRUE(user.ok());
    user.HearKeys();
    EXPECT_TRUE(user.AwaitKeyPresses(XK_q, 10)) << "the server did not repeat the held Q at the window";
    EXPECT_TRUE(Eventually([&] { return user.Shows(menu[0], kMenuTop); })) << "the main menu never showed";
    int status = 0;
    ASSERT_EQ(waitpid(run.program, &status, WNOHANG), 0) << "the held Ctrl+Q ended the program: " << status << " "
                                                          << ReadText(run.errors);
    press(XK_q, false);
    press(XK_Control_L, false);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(waitpid(run.program, &status, WNOHANG), 0) << "letting the keys go ended the program";
    user.CtrlTap(XK_q);
  }
  const std::optional<int> status = WaitForEnd(run.program, std::chrono::seconds(20));
  ASSERT_TRUE(status) << "still running 20 s after Ctrl+Q pressed again";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
  XCloseDisplay(holder);  // before its server goes
  holder = nullptr;
  StopXvfb(run);
  std::filesystem::remove_all(home);
  if (!run.errors.empty()) std::filesystem::remove(run.errors);
}

// A double click on a main-menu button opens its form and nothing more: its
// second click goes nowhere, whether it comes before the form has shown (it
// reached the bare window between the two forms and brought the main menu
// back) or after, a desktop double click's 80 ms later (it raised the Moon
// assistant's day box, or chose a point of the sky chart), and so does a
// click elsewhere that comes with the first.
TEST_F(X11Input, TheSecondClickOfADoubleClickOnAMenuButtonGoesNowhere) {
  const struct {
    const char* road;
    int x, y;          // the button
    int nextX, nextY;  // the second click
    int gapMs;         // from the first click to the second; 0: sent together
    Area shown;        // where the form shows what a single click gave
  } cases[] = {{"Moon, double clicked at once", 215, 110, 215, 110, 0, {0, 24, 240, 230}},
               {"Sky, double clicked at once", 15, 110, 15, 110, 0, {0, 0, 170, 20}},
               {"Moon, then a day of its calendar at once", 215, 110, 120, 160, 0, {0, 24, 240, 230}},
               {"Moon, double clicked", 215, 110, 215, 110, 80, {0, 24, 240, 230}},
               {"Sky, double clicked", 15, 110, 15, 110, 80, {0, 0, 170, 20}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.road);
    const std::vector<plat::Surface> shots =
        HeadlessShots("formclicks", {"wait 500", "shot", TapAt(c.x, c.y), "wait 800", "shot"});
    ASSERT_EQ(shots.size(), 2u);
    ASSERT_NO_FATAL_FAILURE(Open("formclicks", {}, shots[0], kMenuTop, "the main menu"));
    XUser& user = User();
    if (c.gapMs == 0) {
      user.ClicksAtOnce({{c.x, c.y}, {c.nextX, c.nextY}});
    } else {
      user.Click(c.x, c.y);
      std::this_thread::sleep_for(std::chrono::milliseconds(c.gapMs));
      user.Click(c.nextX, c.nextY);
    }
    EXPECT_TRUE(Eventually([&] { return user.Shows(shots[1], c.shown); }))
        << "the form never showed as one click opens it";
    // Nothing comes after it.
    ExpectNothingFor(std::chrono::milliseconds(800), user, shots[1], c.shown);
  }
}

// Title menu -> Assistants -> Comets&Asteroids at 240 x 320, below Finder and ObserverLog.
const Taps kToComets = {{40, 10}, {70, 10}, {65, 86}};

// Down held in Comets & Asteroids while the program is stopped, the X
// server's auto-repeat queueing its key presses, then Right tapped and Down
// released: once going on, the program takes the press as one comet step and
// the keyboard's own repeats as none (it stepped a comet at each), then the
// Right pressed during the hold, a step of the date: the form shows exactly
// what the headless program shows after Down and Right.
TEST_F(X11Input, CometsHeldKeyTakesNoKeyboardRepeatsAndKeepsOtherKeys) {
  const std::vector<plat::Surface> shots = HeadlessShots(
      "cometshold", Joined({RoadSteps(kToComets), {"shot", "key down", "key right", "wait 300", "shot"}}));
  ASSERT_EQ(shots.size(), 2u);
  ASSERT_NE(PicturePixels(shots[0], 0, 0, 240, 320), PicturePixels(shots[1], 0, 0, 240, 320));

  ASSERT_NO_FATAL_FAILURE(Open("cometshold", kToComets, shots[0], kWholeScreen, "Comets & Asteroids"));
  XUser& user = User();
  ASSERT_TRUE(HoldWhileStopped(user, Program(), XK_Down, XK_Right))
      << "the server did not repeat the held key";
  EXPECT_TRUE(Eventually([&] { return user.Shows(shots[1], kWholeScreen); }))
      << "the form is not the one of one Down step and one Right step";
}

// Right held in Comets & Asteroids steps the date, and the date field shows
// the steps while the key is down (the table moved; the field kept the date
// from before the press until the release).
TEST_F(X11Input, CometsDateFieldShowsItsStepsWhileTheKeyIsDown) {
  const Area date{0, 296, 240, 24};  // the date strip along the bottom
  const std::vector<plat::Surface> shots =
      HeadlessShots("cometsdate", Joined({RoadSteps(kToComets), {"shot", "key right", "wait 300", "shot"}}));
  ASSERT_EQ(shots.size(), 2u);
  ASSERT_NE(PicturePixels(shots[0], date.x, date.y, date.width, date.height),
            PicturePixels(shots[1], date.x, date.y, date.width, date.height));

  ASSERT_NO_FATAL_FAILURE(Open("cometsdate", kToComets, shots[0], kWholeScreen, "Comets & Asteroids"));
  XUser& user = User();
  user.Key(XK_Right, true);
  const bool moved = Eventually([&] { return !user.Shows(shots[0], date); });
  user.Key(XK_Right, false);
  EXPECT_TRUE(moved) << "the date field did not change while Right was held";
}

}  // namespace

// Two Page Downs pressed while the program is stopped reach tonight's list
// together and each moves the mark by the rows shown: from M1 of the 25
// Messier rows to M25, as the headless program pressed them one at a time
// (the second was dropped, the mark stopping at M15).
TEST_F(X11Input, TonightsListTakesBothPageDownsQueuedWhileStopped) {
  // The menu's M builds tonight's Messier list and shows it on the chart;
  // Ctrl+Q goes back to the menu, whose list button opens the list.
  const std::vector<plat::Surface> shots =
      HeadlessShots("trippage", {"wait 500", "shot", "tap 177 258", "wait 2500", "shot", "key q ctrl", "wait 1500",
                                 "shot", "tap 133 258", "wait 2500", "shot", "key pagedown", "wait 500", "shot",
                                 "key pagedown", "wait 500", "shot"});
  ASSERT_EQ(shots.size(), 6u);
  const Area chartBar{0, 0, 240, 20};
  const Area list{0, 38, 118, 240};  // the rows and the mark; the panel beside follows the clock
  ASSERT_NE(PicturePixels(shots[4], list.x, list.y, list.width, list.height),
            PicturePixels(shots[5], list.x, list.y, list.width, list.height));

  ASSERT_NO_FATAL_FAILURE(Open("trippage", {}, shots[0], kMenuTop, "the main menu"));
  XUser& user = User();
  user.Click(177, 258);
  ASSERT_TRUE(Eventually([&] { return user.Shows(shots[1], chartBar); })) << "the chart never showed";
  user.CtrlTap(XK_q);
  ASSERT_TRUE(Eventually([&] { return user.Shows(shots[2], kMenuTop); })) << "the menu never came back";
  user.Click(133, 258);
  ASSERT_TRUE(Eventually([&] { return user.Shows(shots[3], list); })) << "tonight's list never showed";
  ASSERT_EQ(kill(Program(), SIGSTOP), 0);
  // Two presses a user makes, apart: a release and a press at the same
  // moment would read as the keyboard's own repeat.
  user.Tap(XK_Next, 80);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  user.Tap(XK_Next, 80);
  ASSERT_EQ(kill(Program(), SIGCONT), 0);
  EXPECT_TRUE(Eventually([&] { return user.Shows(shots[5], list); }))
      << "the mark is not on the last row after two Page Downs"
      << (user.Shows(shots[4], list) ? " (one page only)" : "");
}
