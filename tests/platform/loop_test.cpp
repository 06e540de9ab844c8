// Windows and the message loop, run headless on the fake clock.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <tuple>
#include <vector>

#include "platform/dialog.h"
#include "platform/end_signals.h"
#include "platform/harness.h"
#include "platform/image.h"
#include "platform/window.h"
#include "tests/support/nobody.h"

namespace plat {
namespace {

constexpr uint32_t kPosted = msg::kUser + 1, kSent = msg::kUser + 2, kEndModal = msg::kUser + 3;

// Records what a window receives and lets a test add behaviour per message.
struct Recorder {
  std::vector<uint32_t> messages;
  std::map<uint32_t, std::function<intptr_t(WindowId, uintptr_t, intptr_t)>> on;
  intptr_t Proc(WindowId w, uint32_t m, uintptr_t wp, intptr_t lp) {
    messages.push_back(m);
    auto it = on.find(m);
    if (it != on.end()) return it->second(w, wp, lp);
    return DefWindowProc(w, m, wp, lp);
  }
  int Count(uint32_t m) const { return static_cast<int>(std::count(messages.begin(), messages.end(), m)); }
};

WindowId Make(Recorder& rec, const std::string& cls, Rect rect, WindowId parent = 0, int id = 0,
              std::optional<Color> background = kWhite) {
  if (!IsWindowClassRegistered(cls))
    RegisterWindowClass({cls, [&rec](WindowId w, uint32_t m, uintptr_t wp, intptr_t lp) { return rec.Proc(w, m, wp, lp); },
                         background});
  CreateParams p;
  p.className = cls;
  p.text = cls;
  p.style = style::kVisible;
  p.rect = rect;
  p.parent = parent;
  p.id = id;
  return CreateWindow(p);
}

// The scenario of a small program: a timer, a posted and a sent message, a
// tap that starts a stylus-tracking loop of its own, painting, a screenshot.
TEST(Loop, DrivesAWindowHeadless) {
  Recorder rec;
  Harness h;
  std::vector<uint64_t> timerTicks;
  std::vector<Point> taps;
  bool trackedUp = false;
  int timersDuringTracking = 0;
  rec.on[msg::kCreate] = [](WindowId w, uintptr_t, intptr_t) { return SetTimer(w, 7, 100) ? 0 : -1; };
  rec.on[msg::kTimer] = [&](WindowId w, uintptr_t id, intptr_t) {
    EXPECT_EQ(id, 7u);
    timerTicks.push_back(GetClock().Ticks());
    if (timerTicks.size() == 3) KillTimer(w, 7);
    return 0;
  };
  rec.on[kSent] = [](WindowId, uintptr_t wp, intptr_t lp) { return static_cast<intptr_t>(wp) + lp; };
  rec.on[msg::kLButtonDown] = [&](WindowId w, uintptr_t, intptr_t lp) {
    taps.push_back({ParamX(lp), ParamY(lp)});
    // Track the stylus in a loop of our own until it lifts; other messages still go out.
    SetCapture(w);
    Message m;
    while (GetMessage(m)) {
      if (m.message == msg::kLButtonUp) {
        trackedUp = true;
        break;
      }
      if (m.message == msg::kTimer) ++timersDuringTracking;
      DispatchMessage(m);
    }
    ReleaseCapture();
    InvalidateRect(w, nullptr, true);
    return 0;
  };
  rec.on[msg::kPaint] = [&](WindowId w, uintptr_t, intptr_t) {
    DC dc = BeginPaint(w);
    dc.FrameRect(GetClientRect(w), kBlack);
    for (Point t : taps) dc.FillRect(Rect::FromSize(t.x - 5, t.y - 5, 10, 10), Rgb(0, 0, 255));
    EndPaint(w);
    return 0;
  };
  rec.on[msg::kDestroy] = [](WindowId, uintptr_t, intptr_t) {
    PostQuitMessage(3);
    return 0;
  };
  WindowId w = Make(rec, "Main", {0, 0, 240, 320});
  ASSERT_NE(w, 0u);
  SetMainWindow(w);
  EXPECT_EQ(SendMessage(w, kSent, 40, 2), 42);
  EXPECT_TRUE(PostMessage(w, kPosted));
  h.input().Wait(150);
  h.input().Press(50, 60);
  h.input().Wait(200);
  h.input().Release(52, 61);
  const std::string path = std::string(ORV_BUILD_DIR) + "/test_platform_screen.png";
  h.input().Screenshot(path);  // before quitting takes the window away
  h.input().Quit();
  EXPECT_EQ(h.Run(), 3);
  EXPECT_EQ(h.failure(), "");

  EXPECT_EQ(rec.Count(kPosted), 1);
  EXPECT_EQ(timerTicks, (std::vector<uint64_t>{1100, 1200, 1300}));  // fake clock from tick 1000
  EXPECT_EQ(timersDuringTracking, 2);
  EXPECT_TRUE(trackedUp);
  ASSERT_EQ(taps, (std::vector<Point>{{50, 60}}));
  EXPECT_GE(rec.Count(msg::kPaint), 2);

  // The screen, written as PNG and read back, pixel by pixel.
  ASSERT_EQ(h.input().scriptError(), "");
  ImageResult shot = LoadImageFile(path);
  ASSERT_TRUE(shot.ok()) << shot.error;
  ASSERT_EQ(shot.surface.width(), 240);
  ASSERT_EQ(shot.surface.height(), 320);
  int wrong = 0;
  for (int y = 0; y < 320; ++y)
    for (int x = 0; x < 240; ++x) {
      Color want = kWhite;
      if (x == 0 || y == 0 || x == 239 || y == 319) want = kBlack;
      else if (x >= 45 && x < 55 && y >= 55 && y < 65) want = Rgb(0, 0, 255);
      wrong += ToColor(shot.surface.get(x, y)) != want;
    }
  EXPECT_EQ(wrong, 0);
}

// Each signal that asks the program to end closes the main window through
// the loop, never inside the handler, and the loop then ends as on Quit.
TEST(Loop, EndSignalsCloseTheMainWindowThroughTheLoop) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    Recorder rec;
    Harness h;
    rec.on[msg::kDestroy] = [](WindowId, uintptr_t, intptr_t) {
      PostQuitMessage(0);
      return 0;
    };
    const WindowId main = Make(rec, "main", {0, 0, 100, 100});
    SetMainWindow(main);
    CatchEndSignals();
    bool raised = false;
    h.OnIdle([&] {
      if (raised) return false;
      raised = true;
      std::raise(signal);
      EXPECT_EQ(rec.Count(msg::kClose), 0) << "closed inside the handler, signal " << signal;
      return true;
    });
    EXPECT_EQ(h.Run(), 0) << signal;
    EXPECT_EQ(h.failure(), "") << signal;
    EXPECT_EQ(rec.Count(msg::kClose), 1) << signal;
    EXPECT_FALSE(IsWindow(main)) << signal;
    ReleaseEndSignals();
  }
}

TEST(Loop, NothingLeftToDoIsADeadlock) {
  Recorder rec;
  Harness h;
  bool modalEnded = false;
  rec.on[kPosted] = [&](WindowId, uintptr_t, intptr_t) {
    Message m;  // waits for a message that never comes
    while (GetMessage(m)) DispatchMessage(m);
    modalEnded = true;
    return 0;
  };
  WindowId w = Make(rec, "Stuck", {0, 0, 100, 100});
  PostMessage(w, kPosted);
  h.Run();
  EXPECT_EQ(h.failure(), "deadlock");
  EXPECT_TRUE(modalEnded);  // the inner loop ended too
  Message m;
  EXPECT_FALSE(PeekMessage(m));
}

// A wall-clock timer fires when the clock reaches it, but the headless
// backend never jumps its clock to one: with nothing else to do the run ends
// as a deadlock instead of running its clock on for ever.
TEST(Loop, AClockTimerFiresWhenDueButKeepsNoRunAlive) {
  Recorder rec;
  Harness h;
  int fired = 0;
  rec.on[msg::kTimer] = [&](WindowId, uintptr_t, intptr_t) {
    ++fired;
    return 0;
  };
  WindowId w = Make(rec, "Clock", {0, 0, 100, 100});
  ASSERT_TRUE(SetClockTimer(w, 7, 60000));
  h.clock().Advance(60000);
  h.Run();
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(h.failure(), "deadlock");
  EXPECT_LT(h.clock().Ticks(), 120000u);
}

TEST(Loop, IdleHookActsInsideANestedLoop) {
  Recorder rec;
  Harness h;
  bool inModal = false, sawModal = false;
  rec.on[kPosted] = [&](WindowId w, uintptr_t, intptr_t) {
    inModal = true;
    Message m;
    while (GetMessage(m)) {
      if (m.window == w && m.message == kEndModal) break;
      DispatchMessage(m);
    }
    inModal = false;
    PostQuitMessage(0);
    return 0;
  };
  WindowId w = Make(rec, "Modal", {0, 0, 100, 100});
  PostMessage(w, kPosted);
  h.OnIdle([&] {
    if (!inModal) return false;
    sawModal = true;
    PostMessage(w, kEndModal);
    return true;
  });
  h.Run();
  EXPECT_EQ(h.failure(), "");
  EXPECT_TRUE(sawModal);
}

TEST(Loop, PeekTakesByRangeAndWindow) {
  Recorder ra, rb;
  Harness h;
  WindowId a = Make(ra, "A", {0, 0, 50, 50});
  WindowId b = Make(rb, "B", {60, 0, 110, 50});
  Message m;
  while (PeekMessage(m, 0, 0, 0, true)) DispatchMessage(m);  // settle the first paints
  PostMessage(a, kPosted, 1);
  PostMessage(b, msg::kKeyDown, key::kUp);
  PostMessage(a, msg::kLButtonDown, 0, MakePointParam(3, 4));
  ASSERT_TRUE(PeekMessage(m, 0, msg::kMouseFirst, msg::kMouseLast, false));
  EXPECT_EQ(m.message, msg::kLButtonDown);
  ASSERT_TRUE(PeekMessage(m, 0, msg::kMouseFirst, msg::kMouseLast, true));  // now taken
  EXPECT_FALSE(PeekMessage(m, 0, msg::kMouseFirst, msg::kMouseLast, true));
  ASSERT_TRUE(PeekMessage(m, b, 0, 0, true));
  EXPECT_EQ(m.message, msg::kKeyDown);
  EXPECT_EQ(m.window, b);
  EXPECT_FALSE(PeekMessage(m, b, 0, 0, true));
  ASSERT_TRUE(PeekMessage(m, 0, 0, 0, true));
  EXPECT_EQ(m.message, kPosted);
  EXPECT_FALSE(PeekMessage(m, 0, 0, 0, true)) << m.message << " to " << m.window;
}

// A loop that only peeks (waiting for the stylus without dispatching) still
// receives scripted input, and is stopped when none is left.
TEST(Loop, PollingLoopsGetInputAndEndOnDeadlock) {
  Recorder rec;
  Harness h;
  Make(rec, "Poll", {0, 0, 100, 100});
  h.input().Tap(5, 5);
  Message m;
  bool lifted = false;
  while (!lifted && RunFailure().empty())
    lifted = PeekMessage(m, 0, msg::kMouseFirst, msg::kMouseLast, true) && m.message == msg::kLButtonUp;
  EXPECT_TRUE(lifted);
  while (RunFailure().empty()) PeekMessage(m, 0, msg::kMouseFirst, msg::kMouseLast, true);
  EXPECT_EQ(RunFailure(), "deadlock");
}

TEST(Loop, TakingAPaintWithoutDispatchingValidates) {
  Recorder rec;
  Harness h;
  WindowId w = Make(rec, "Paint", {0, 0, 50, 50});
  Message m;
  int paints = 0;
  while (PeekMessage(m, 0, msg::kPaint, msg::kPaint, true)) ++paints;  // never dispatched
  EXPECT_EQ(paints, 1);
  EXPECT_FALSE(GetUpdateRect(w, nullptr));
  Rect part{5, 5, 10, 10};
  InvalidateRect(w, &part, false);
  Rect got;
  EXPECT_TRUE(GetUpdateRect(w, &got));
  EXPECT_EQ(got, part);
  ASSERT_TRUE(PeekMessage(m, 0, msg::kPaint, msg::kPaint, true));
  DispatchMessage(m);
  EXPECT_FALSE(PeekMessage(m, 0, msg::kPaint, msg::kPaint, true));
}

TEST(Loop, FocusActivationAndCapture) {
  Recorder ra, rb, rc;
  Harness h;
  WindowId a = Make(ra, "A", {0, 0, 100, 100});
  WindowId c = Make(rc, "C", {10, 10, 40, 40}, a, 5);
  WindowId b = Make(rb, "B", {120, 0, 220, 100});
  EXPECT_EQ(GetActiveWindow(), b);  // the last shown
  EXPECT_EQ(FindChild(a, 5), c);
  EXPECT_EQ(GetParent(c), a);
  ra.messages.clear();
  rb.messages.clear();
  SetFocus(c);  // activates c's top-level window
  EXPECT_EQ(GetActiveWindow(), a);
  EXPECT_EQ(GetFocus(), c);
  EXPECT_EQ(ra.Count(msg::kActivate), 1);
  EXPECT_EQ(rb.Count(msg::kActivate), 1);
  EXPECT_EQ(rc.Count(msg::kSetFocus), 1);
  // Keys go to the focus; the stylus to the window under it, or to the capture.
  Message m;
  while (PeekMessage(m)) DispatchMessage(m);
  h.input().Key(key::kDown);
  h.input().Tap(130, 10);
  ASSERT_TRUE(h.RunUntil([&] { return h.input().pendingSteps() == 0 && !PeekMessage(m, 0, 0, 0, false); }));
  EXPECT_EQ(rc.Count(msg::kKeyDown), 1);
  EXPECT_EQ(rb.Count(msg::kLButtonDown), 1);
  EXPECT_EQ(GetActiveWindow(), b);  // a tap activates
  SetCapture(c);
  int downs = rc.Count(msg::kLButtonDown);
  intptr_t where = 0;
  rc.on[msg::kLButtonDown] = [&](WindowId, uintptr_t, intptr_t lp) { return where = lp, 0; };
  h.input().Tap(130, 10);
  ASSERT_TRUE(h.RunUntil([&] { return h.input().pendingSteps() == 0 && !PeekMessage(m, 0, 0, 0, false); }));
  EXPECT_EQ(rc.Count(msg::kLButtonDown), downs + 1);
  EXPECT_EQ(ParamX(where), 120);  // client coordinates of the capture window
  EXPECT_EQ(ParamY(where), 0);
  ReleaseCapture();
  // Destroying a window with the focus moves activation to what remains.
  DestroyWindow(b);
  EXPECT_EQ(GetActiveWindow(), a);
  DestroyWindow(a);
  EXPECT_FALSE(IsWindow(c));
  EXPECT_EQ(GetFocus(), 0u);
}

// A destroy handler may destroy other windows: a child of its own, or the
// window that owns it. Each window hears of it once and none is left behind.
// The desktop's focus leaving and coming back, as scripted steps: the active
// window is deactivated and activated again, keeping the keyboard focus; if
// it went away meanwhile, the topmost window that remains is activated.
TEST(Loop, TheDesktopFocusDeactivatesAndReactivatesTheProgram) {
  using Activations = std::vector<std::pair<WindowId, uintptr_t>>;
  for (const bool closeWhileAway : {false, true}) {
    Activations activations;  // outlives the windows, which Shutdown destroys
    Recorder ra, rb;
    Harness h;
    const WindowId a = Make(ra, "A", {0, 0, 100, 100});
    const WindowId b = Make(rb, "B", {0, 0, 100, 100});
    SetFocus(b);
    for (Recorder* r : {&ra, &rb})
      r->on[msg::kActivate] = [&](WindowId w, uintptr_t wp, intptr_t) { return activations.push_back({w, wp}), 0; };
    // Runs the script line until the loop is idle again.
    auto run = [&](const char* line) {
      std::string error;
      ASSERT_TRUE(h.input().ParseScriptLine(line, &error)) << error;
      bool idle = false;
      h.OnIdle([&] {
        if (idle || h.input().pendingSteps() > 0) return false;
        idle = true;
        PostMessage(0, msg::kNull);
        return true;
      });
      ASSERT_TRUE(h.RunUntil([&] { return idle; }));
    };
    run("focus out");
    EXPECT_EQ(activations, (Activations{{b, 0}}));
    EXPECT_EQ(GetActiveWindow(), 0u);
    EXPECT_EQ(GetFocus(), b);
    if (closeWhileAway) DestroyWindow(b);
    activations.clear();
    run("focus in");
    const WindowId back = closeWhileAway ? a : b;
    EXPECT_EQ(activations, (Activations{{back, 1}})) << closeWhileAway;
    EXPECT_EQ(GetActiveWindow(), back);
    EXPECT_EQ(GetFocus(), back);
  }
  Harness h;
  std::string error;
  EXPECT_FALSE(h.input().ParseScriptLine("focus sideways", &error));
  EXPECT_FALSE(h.input().ParseScriptLine("focus", &error));
}

TEST(Loop, DestroyHandlersMayDestroyOtherWindows) {
  {
    Recorder rp, rc;
    Harness h;
    WindowId p = Make(rp, "Parent", {0, 0, 100, 100});
    WindowId c = Make(rc, "Child", {10, 10, 40, 40}, p);
    rp.on[msg::kDestroy] = [c](WindowId, uintptr_t, intptr_t) { return DestroyWindow(c), 0; };
    EXPECT_TRUE(DestroyWindow(p));
    EXPECT_FALSE(IsWindow(p));
    EXPECT_FALSE(IsWindow(c));
    EXPECT_EQ(rp.Count(msg::kDestroy), 1);
    EXPECT_EQ(rc.Count(msg::kDestroy), 1);
    EXPECT_TRUE(GetTopLevelWindows().empty());
  }
  {
    Recorder ro, rx, rc;
    Harness h;
    WindowId owner = Make(ro, "Owner", {0, 0, 100, 100});
    WindowId child = Make(rc, "OwnerChild", {10, 10, 40, 40}, owner);
    CreateParams cp;
    cp.className = "Popup";
    RegisterWindowClass({cp.className, [&rx](WindowId w, uint32_t m, uintptr_t wp, intptr_t lp) {
                           return rx.Proc(w, m, wp, lp);
                         }});
    cp.style = style::kVisible;
    cp.rect = {20, 20, 60, 60};
    cp.owner = owner;
    WindowId popup = CreateWindow(cp);
    ASSERT_NE(popup, 0u);
    rx.on[msg::kDestroy] = [owner](WindowId, uintptr_t, intptr_t) { return DestroyWindow(owner), 0; };
    EXPECT_TRUE(DestroyWindow(popup));
    for (WindowId w : {owner, child, popup}) EXPECT_FALSE(IsWindow(w));
    EXPECT_EQ(ro.Count(msg::kDestroy), 1);
    EXPECT_EQ(rc.Count(msg::kDestroy), 1);
    EXPECT_EQ(rx.Count(msg::kDestroy), 1);
    EXPECT_TRUE(GetTopLevelWindows().empty());
    EXPECT_EQ(GetActiveWindow(), 0u);
  }
}

// Script coordinates far off the screen are taken as written (the drag's
// points lie between its ends); numbers beyond an int are refused.
TEST(Loop, ScriptNumbersFarOutAreDraggedAcrossOrRefused) {
  Harness h;
  std::string error;
  ASSERT_TRUE(h.input().ParseScriptLine("drag -2000000000 0 2000000000 0 1000", &error)) << error;
  EXPECT_EQ(h.input().pendingSteps(), 1002u);  // press, 999 moves and the release at the end point
  // Numbers too large for an int are refused, not read as 0.
  for (const char* line : {"drag 0 0 99999999999 0", "tap 99999999999 5", "wait 99999999999"})
    EXPECT_FALSE(h.input().ParseScriptLine(line, &error)) << line;
}

// The mouse wheel goes to the top-level window under the pointer, whichever
// of its children is there, with its notches and the point in that window;
// a modal loop drops a turn outside its window, as it drops a tap. A script
// line gives a turn of -100 to 100 notches, never none.
TEST(Loop, TheWheelGoesToTheWindowUnderThePointer) {
  Recorder form, child, box;
  Harness h;
  const WindowId f = Make(form, "WheelForm", {0, 0, 240, 320});
  Make(child, "WheelChild", {10, 10, 50, 20}, f, 5);
  const WindowId b = Make(box, "WheelBox", {100, 100, 200, 200});  // above the form
  struct Turn {
    WindowId window;
    int notches;
    Point at;
  };
  std::vector<Turn> turns;
  for (Recorder* r : {&form, &box})
    r->on[msg::kMouseWheel] = [&turns, &form, r, f, b](WindowId w, uintptr_t wp, intptr_t lp) {
      EXPECT_EQ(w, r == &form ? f : b);
      turns.push_back({w, WheelNotches(wp), {ParamX(lp), ParamY(lp)}});
      return 0;
    };
  // A modal loop on the box: the form's turn goes nowhere, the box's comes.
  h.input().Wheel(60, 200, 1);
  h.input().Wheel(150, 150, 3);
  bool ended = false;
  box.on[kEndModal] = [&](WindowId, uintptr_t, intptr_t) { return ended = true, 0; };
  h.OnIdle([&] { return h.input().pendingSteps() == 0 && !ended && PostMessage(b, kEndModal); });
  EXPECT_TRUE(RunModalLoop(b, [&] { return ended; }));
  h.OnIdle({});
  ASSERT_EQ(turns.size(), 1u);
  EXPECT_EQ(turns[0].window, b);
  EXPECT_EQ(turns[0].notches, 3);

  // No loop but the main one.
  turns.clear();
  h.input().Wheel(20, 15, 2);     // over the form's child
  h.input().Wheel(120, 130, -1);  // over the box
  h.input().Wheel(60, 200, 1);    // over the form
  h.input().Quit();
  h.Run();
  const std::vector<std::tuple<WindowId, int, int, int>> expected = {
      {f, 2, 20, 15}, {b, -1, 20, 30}, {f, 1, 60, 200}};
  ASSERT_EQ(turns.size(), expected.size());
  for (size_t i = 0; i < turns.size(); ++i)
    EXPECT_EQ(std::make_tuple(turns[i].window, turns[i].notches, turns[i].at.x, turns[i].at.y), expected[i]) << i;
  EXPECT_EQ(child.Count(msg::kMouseWheel), 0);

  std::string error;
  EXPECT_TRUE(h.input().ParseScriptLine("wheel 10 20 -100", &error)) << error;
  for (const char* line : {"wheel 10 20", "wheel 10 20 0", "wheel 10 20 101", "wheel 10 20 -101", "wheel x 20 1"})
    EXPECT_FALSE(h.input().ParseScriptLine(line, &error)) << line;
}

// With a finishing action (the program's script runs) the run ends once the
// script is done and every timer left has fired since: a one-shot timer still
// has its turn, repeating ones do not keep the run going. A run still going
// after the finishing action, with only repeating timers, is a deadlock.
TEST(Loop, AFinishedScriptEndsWithOnlyRepeatingTimersLeft) {
  struct Case {
    bool oneShot, finishQuits;
    std::string failure;
  } cases[] = {{false, true, ""}, {true, true, ""}, {false, false, "deadlock"}};
  for (const Case& c : cases) {
    Recorder rec;
    Harness h;
    int ticks = 0, deferred = 0, finished = 0;
    rec.on[msg::kTimer] = [&](WindowId w, uintptr_t id, intptr_t) {
      if (id == 2) {
        ++deferred;
        KillTimer(w, 2);
      } else {
        ++ticks;
      }
      return 0;
    };
    rec.on[msg::kDestroy] = [](WindowId, uintptr_t, intptr_t) { return PostQuitMessage(0), 0; };
    WindowId w = Make(rec, "Ticking", {0, 0, 10, 10});
    SetTimer(w, 1, 250);
    h.input().Wait(1000);
    if (c.oneShot) h.input().Tap(5, 5);
    rec.on[msg::kLButtonDown] = [&](WindowId win, uintptr_t, intptr_t) { return SetTimer(win, 2, 5000), 0; };
    h.input().SetWhenDone([&] {
      ++finished;
      if (c.finishQuits) DestroyWindow(w);
    });
    h.Run();
    EXPECT_EQ(h.failure(), c.failure);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(deferred, c.oneShot ? 1 : 0);
    // The ticks of the wait, then a few more: never an endless run.
    EXPECT_GE(ticks, 4);
    EXPECT_LE(ticks, c.oneShot ? 30 : 10);
  }
}

// A script line has a length limit: a longer one (or a file that is one
// endless line) is refused, naming the line.
TEST(Loop, AScriptLineLongerThanTheLimitIsRefused) {
  const std::string path = testing::TempDir() + "orv_long_line_" + std::to_string(getpid()) + ".txt";
  {
    std::ofstream out(path);
    out << "tap 1 2\n# note\ntype " << std::string(HeadlessBackend::kMaxScriptLine, 'x') << "\n";
  }
  Harness h;
  std::string error;
  EXPECT_FALSE(h.input().LoadScript(path, &error));
  EXPECT_NE(error.find(path + ":3: longer than 4096 bytes"), std::string::npos) << error;
  {
    std::ofstream out(path);
    out << "type " << std::string(HeadlessBackend::kMaxScriptLine - 5, 'x') << "\nquit";
  }
  error.clear();
  EXPECT_TRUE(h.input().LoadScript(path, &error)) << error;
  std::remove(path.c_str());
  EXPECT_FALSE(h.input().LoadScript("/dev/zero", &error));
  EXPECT_NE(error.find("/dev/zero:1: longer than"), std::string::npos) << error;
}

// Run as root, a script reached through another user's link is read as
// that user: a file of root's that they may not read is not opened, and
// none of its lines is shown.
TEST(Loop, RootReadsNoScriptOfRootsThroughAnotherUsersLink) {
  if (::geteuid() != 0) GTEST_SKIP() << "runs as root";
  const uid_t user = UidWithoutAccount();
  const std::string base = testing::TempDir() + "orv_script_" + std::to_string(getpid());
  const std::string roots = base + "_roots.txt", users = base + "_users", link = users + "/script.txt";
  std::ofstream(roots) << "root's secret line\n";
  ASSERT_EQ(::chmod(roots.c_str(), 0600), 0);
  ASSERT_EQ(::mkdir(users.c_str(), 0700), 0);
  ASSERT_EQ(::symlink(roots.c_str(), link.c_str()), 0);
  ASSERT_EQ(::lchown(link.c_str(), user, user), 0);
  ASSERT_EQ(::chown(users.c_str(), user, user), 0);
  Harness h;
  std::string error;
  EXPECT_FALSE(h.input().LoadScript(link, &error));
  EXPECT_EQ(error, "the script " + link + " cannot be read: " + std::strerror(EACCES));
  std::remove(link.c_str());
  ::rmdir(users.c_str());
  std::remove(roots.c_str());
}

// An ordinary user's reads of a file named in a folder others may write in
// (a club's script or picture in a shared 1777 folder): a member's link at
// its name, or on its way, to the user's private file is not followed, nor
// looked through. The read is refused naming the link, its owner and where
// it leads; no line of the private file is read, and nothing of it (its
// size past a picture's) is said.
TEST(Loop, AUsersReadsFollowNoLinkOfAnotherUserInASharedFolder) {
  if (::geteuid() != 0) GTEST_SKIP() << "runs as other users";
  if (Nobody().base.empty()) GTEST_SKIP() << Nobody().why;
  const uid_t user = UidWithoutAccount(), member = UidWithoutAccount(user + 1);
  const std::filesystem::path base = Nobody().base / ("orv_read_links_" + std::to_string(::getpid()));
  const std::filesystem::path shared = base / "S", priv = base / "P", secret = priv / "notes.txt";
  // Each read: false when it took the file, else what it said.
  const struct {
    const char* what;
    std::function<bool(const std::string&, std::string&)> read;
    std::string prefix;  // what the read says before the refusal
  } reads[] = {
      {"a script",
       [](const std::string& path, std::string& said) {
         Harness h;
         return !h.input().LoadScript(path, &said);
       },
       "the script %s cannot be read: "},
      {"a picture",
       [](const std::string& path, std::string& said) {
         said = LoadImageFile(path).error;
         return !said.empty();
       },
       "%s: "},
  };
  const struct {
    const char* what;
    std::filesystem::path path, link, target;
  } ways[] = {
      {"at the name", shared / "club.file", shared / "club.file", secret},
      {"on the way", shared / "club" / "notes.txt", shared / "club", priv},
  };
  for (const auto& read : reads)
    for (const auto& way : ways) {
      const std::string what = std::string(read.what) + ", the member's link " + way.what;
      std::filesystem::remove_all(base);
      ASSERT_EQ(::mkdir(base.c_str(), 0755), 0);
      ASSERT_EQ(::mkdir(shared.c_str(), 01777), 0);
      ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
      ASSERT_EQ(::mkdir(priv.c_str(), 0700), 0);
      // Larger than any picture, as a sparse file: a look through the link
      // would say so.
      std::ofstream(secret) << "quit the user's private line\n";
      ASSERT_EQ(::truncate(secret.c_str(), off_t(kMaxImageFileBytes) * 2), 0);
      ASSERT_EQ(::chown(priv.c_str(), user, user), 0);
      ASSERT_EQ(::chown(secret.c_str(), user, user), 0);
      ASSERT_EQ(::symlink(way.target.c_str(), way.link.c_str()), 0);
      ASSERT_EQ(::lchown(way.link.c_str(), member, member), 0);
      int said[2];
      ASSERT_EQ(::pipe(said), 0);
      const pid_t pid = ForkAs(user, [&] {
        ::close(said[0]);
        std::string text;
        const bool refused = read.read(way.path.string(), text);
        const bool written = ::write(said[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
        return !refused ? 3 : written ? 0 : 4;
      });
      ::close(said[1]);
      std::string text;
      char buf[512];
      for (ssize_t n; (n = ::read(said[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
      ::close(said[0]);
      int status = 0;
      ASSERT_EQ(::waitpid(pid, &status, 0), pid);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << what << ": the private file was taken";
      std::string prefix = read.prefix;
      prefix.replace(prefix.find("%s"), 2, way.path.string());
      EXPECT_EQ(text, prefix + way.link.string() + " is a symbolic link of another user (uid " +
                          std::to_string(member) + "), which the program does not follow (it leads to " +
                          way.target.string() + ")")
          << what;
      EXPECT_EQ(text.find("private line"), std::string::npos) << what;
    }
  std::filesystem::remove_all(base);
}

TEST(Loop, SubclassingAndAccelerators) {
  Recorder rec;
  // Declared before the harness: its end destroys the window, whose new
  // procedure still calls the previous one.
  int intercepted = 0;
  WindowProc previous;
  Harness h;
  WindowId w = Make(rec, "Sub", {0, 0, 100, 100});
  previous = SetWindowProc(w, nullptr);  // an empty procedure is refused
  EXPECT_FALSE(previous);
  previous = SetWindowProc(w, [&](WindowId win, uint32_t m, uintptr_t wp, intptr_t lp) -> intptr_t {
    if (m == kPosted) return ++intercepted, 0;
    return previous(win, m, wp, lp);
  });
  ASSERT_TRUE(previous);
  SendMessage(w, kPosted);
  SendMessage(w, kSent);
  EXPECT_EQ(intercepted, 1);
  EXPECT_EQ(rec.Count(kPosted), 0);
  EXPECT_EQ(rec.Count(kSent), 1);

  std::vector<int> commands;
  bool ctrlHeldAtCommand = false;
  rec.on[msg::kCommand] = [&](WindowId, uintptr_t wp, intptr_t) {
    commands.push_back(CommandId(wp));
    EXPECT_EQ(CommandCode(wp), kCommandFromAccelerator);
    ctrlHeldAtCommand = IsKeyDown(key::kControl);
    return 0;
  };
  const AcceleratorTable table = {{'Q', kModControl, 1}, {'A', kModControl, 40003}};
  h.input().Key('Q', kModControl);
  h.input().Key('Q');  // without Control: a plain key
  h.input().Quit();
  h.Run(&table);
  EXPECT_EQ(commands, (std::vector<int>{1}));
  EXPECT_TRUE(ctrlHeldAtCommand);
  EXPECT_EQ(rec.Count(msg::kKeyDown), 2);  // Control down, then the plain Q
  EXPECT_FALSE(IsKeyDown(key::kControl));
  EXPECT_FALSE(IsKeyDown('Q'));
}

TEST(Loop, TypingReachesTheFocusAsCharacters) {
  Recorder rec;
  Harness h;
  std::u32string typed;
  rec.on[msg::kChar] = [&](WindowId, uintptr_t wp, intptr_t) { return typed.push_back(static_cast<char32_t>(wp)), 0; };
  WindowId w = Make(rec, "Edit", {0, 0, 100, 100});
  SetFocus(w);
  h.input().Type("M31 \xCE\xB1");
  h.input().Quit();
  h.Run();
  EXPECT_EQ(typed, U"M31 \u03B1");
}

TEST(Loop, WindowsAboveAndChildrenAreNotOverdrawn) {
  Recorder ra, rb, rc;
  Harness h;
  WindowId a = Make(ra, "Under", {0, 0, 100, 100});
  WindowId c = Make(rc, "Child", {60, 60, 80, 80}, a);
  WindowId b = Make(rb, "Over", {20, 20, 50, 50}, 0, 0, Rgb(255, 0, 0));
  Message m;
  while (PeekMessage(m)) DispatchMessage(m);
  Surface& screen = Screen();
  EXPECT_EQ(ToColor(screen.get(30, 30)), Rgb(255, 0, 0));
  {
    DC dc = GetDC(a);
    dc.FillRect(GetClientRect(a), Rgb(0, 255, 0));
  }
  EXPECT_EQ(ToColor(screen.get(10, 10)), Rgb(0, 255, 0));
  EXPECT_EQ(ToColor(screen.get(30, 30)), Rgb(255, 0, 0));  // the window above keeps its pixels
  EXPECT_EQ(ToColor(screen.get(70, 70)), kWhite);          // so does the child
  // Hiding the window above lays bare what lies below: it is repainted.
  ShowWindow(b, false);
  Rect update;
  EXPECT_TRUE(GetUpdateRect(a, &update));
  EXPECT_EQ(update, (Rect{20, 20, 50, 50}));
  while (PeekMessage(m)) DispatchMessage(m);
  EXPECT_EQ(ToColor(screen.get(30, 30)), kWhite);
  EXPECT_TRUE(IsWindowVisible(c));
  ShowWindow(a, false);
  EXPECT_FALSE(IsWindowVisible(c));  // hidden with its parent
  EXPECT_EQ(ToColor(screen.get(30, 30)), kBlack);  // the bare screen is black
}

TEST(Loop, TimersWaitOnTheFakeClock) {
  Recorder rec;
  Harness h;
  int fired = 0;
  rec.on[msg::kTimer] = [&](WindowId w, uintptr_t, intptr_t) {
    if (++fired == 600) DestroyWindow(w);  // ten minutes of one-second ticks
    return 0;
  };
  rec.on[msg::kDestroy] = [](WindowId, uintptr_t, intptr_t) { return PostQuitMessage(0), 0; };
  WindowId w = Make(rec, "Clock", {0, 0, 10, 10});
  SetTimer(w, 1, 1000);
  h.Run();
  EXPECT_EQ(fired, 600);
  EXPECT_EQ(h.clock().Ticks(), 1000u + 600'000u);
  EXPECT_EQ(h.clock().LocalTime(), (DateTime{2007, 3, 26, 21, 10, 0}));
}

}  // namespace
}  // namespace plat

namespace plat {
namespace {

// A device context taken once and drawn with later (as a form keeps one for
// its direct drawing) still gets its drawing shown: the screen is presented
// again after each change, and not when nothing changed.
TEST(Loop, DrawingWithAKeptContextIsShown) {
  Recorder rec;
  Harness h;
  WindowId w = Make(rec, "Kept", {0, 0, 100, 100});
  DC dc = GetDC(w);
  int step = 0, before = 0, afterDrawing = 0, afterNothing = 0;
  h.OnIdle([&] {
    switch (step++) {
      case 0:
        before = h.input().presents();
        dc.FillRect({10, 10, 40, 40}, kBlack);  // no new context, no paint
        return true;
      case 1:
        afterDrawing = h.input().presents();
        return true;  // nothing drawn this time
      case 2:
        afterNothing = h.input().presents();
        PostQuitMessage(0);
        return true;
      default:
        return false;
    }
  });
  h.Run();
  EXPECT_EQ(h.failure(), "");
  EXPECT_EQ(afterDrawing, before + 1);
  EXPECT_EQ(afterNothing, afterDrawing);
  EXPECT_EQ(Screen().get(20, 20), ToPixel(kBlack));
}

}  // namespace
}  // namespace plat

namespace plat {
namespace {

// A context kept from before a window came over its window draws around it
// once refreshed, and where it lay once that window is gone again.
TEST(Loop, AKeptContextFollowsTheWindowsOverIt) {
  Recorder rec;
  Harness h;
  WindowId under = Make(rec, "Under", {0, 0, 100, 100});
  DC dc = GetDC(under);
  WindowId over = Make(rec, "Over", {20, 20, 60, 60});
  const Pixel red = ToPixel(Rgb(255, 0, 0)), green = ToPixel(Rgb(0, 255, 0));
  RefreshWindowDC(under, dc);
  dc.FillRect({0, 0, 100, 100}, Rgb(255, 0, 0));
  EXPECT_EQ(Screen().get(10, 10), red);
  EXPECT_NE(Screen().get(40, 40), red);  // the window over it is left alone
  DestroyWindow(over);
  // Kept as it was, the context would still leave the gone window's place out.
  RefreshWindowDC(under, dc);
  dc.FillRect({0, 0, 100, 100}, Rgb(255, 0, 0));
  EXPECT_EQ(Screen().get(40, 40), red);
  // A clip set on the context stays.
  dc.IntersectClip({0, 0, 50, 50});
  RefreshWindowDC(under, dc);
  dc.FillRect({0, 0, 100, 100}, Rgb(0, 255, 0));
  EXPECT_EQ(Screen().get(40, 40), green);
  EXPECT_EQ(Screen().get(60, 60), red);
}

// What shows of a window, as a copy of it reads it: its children are in,
// a window over it (a popup menu) and the part past the screen's edge are
// out, until that window goes.
TEST(Loop, AWindowShowsLessTheWindowsOverItAndTheScreensEdge) {
  Recorder rec;
  Harness h;
  WindowId under = Make(rec, "Under", {100, 200, 300, 400});  // 60 x 80 of it past the 240 x 320 screen
  Make(rec, "Child", {0, 0, 30, 30}, under, 5);
  WindowId over = Make(rec, "Over", {120, 220, 160, 260});
  struct Case {
    Point p;  // client coordinates
    bool shown;
  };
  const Case cases[] = {{{10, 10}, true},   {{19, 19}, true},  {{20, 20}, false}, {{59, 59}, false},
                        {{60, 60}, true},   {{139, 119}, true}, {{140, 50}, false}, {{50, 120}, false}};
  for (const Case& c : cases)
    EXPECT_EQ(ShownRegion(under).contains(c.p), c.shown) << c.p.x << "," << c.p.y;
  DestroyWindow(over);
  EXPECT_TRUE(ShownRegion(under).contains({40, 40}));
  EXPECT_TRUE(ShownRegion(0).empty());
}


InputEvent KeyInput(InputEvent::Type type, int code, uint32_t mods = 0, bool repeat = false) {
  InputEvent e;
  e.type = type;
  e.key = code;
  e.modifiers = mods;
  e.repeat = repeat;
  return e;
}

// The key-downs a window hears: (key, made by the keyboard's auto-repeat).
using KeyDowns = std::vector<std::pair<int, bool>>;
void RecordKeyDowns(Recorder& rec, KeyDowns& downs) {
  rec.on[msg::kKeyDown] = [&downs](WindowId, uintptr_t wp, intptr_t lp) {
    downs.emplace_back(static_cast<int>(wp), IsKeyRepeat(lp));
    return 0;
  };
}

// A held accelerator gives one command a press: the keyboard's repeats of
// Ctrl+Q are taken and do nothing (held, it walked back through the forms
// and quit). A second press is a second command.
TEST(Loop, AHeldAcceleratorGivesOneCommandAPress) {
  Recorder rec;
  Harness h;
  Make(rec, "HeldAccel", {0, 0, 100, 100});
  KeyDowns downs;
  RecordKeyDowns(rec, downs);
  int commands = 0;
  rec.on[msg::kCommand] = [&](WindowId, uintptr_t, intptr_t) { return ++commands, 0; };
  const AcceleratorTable table = {{'Q', kModControl, 1}};
  HeadlessBackend& in = h.input();
  in.Input(KeyInput(InputEvent::KeyDown, key::kControl, kModControl));
  in.Input(KeyInput(InputEvent::KeyDown, 'Q', kModControl));
  for (int i = 0; i < 4; ++i) in.Input(KeyInput(InputEvent::KeyDown, 'Q', kModControl, true));
  in.Input(KeyInput(InputEvent::KeyUp, 'Q', kModControl));
  in.Input(KeyInput(InputEvent::KeyUp, key::kControl));
  in.Key('Q', kModControl);
  in.Quit();
  h.Run(&table);
  EXPECT_EQ(commands, 2);
  EXPECT_EQ(downs, (KeyDowns{{key::kControl, false}, {key::kControl, false}}));
}

// A key that went down before a new form began (DropPenInputUntilShown)
// does not drive it: the keyboard's repeats of it are dropped until it is
// released. A key pressed after, its repeats, and a new press of the first
// key and its repeats are taken.
TEST(Loop, TheRepeatsOfAKeyHeldBeforeANewFormAreDropped) {
  Recorder rec;
  Harness h;
  Make(rec, "HeldOff", {0, 0, 100, 100});
  KeyDowns downs;
  RecordKeyDowns(rec, downs);
  PushInput(KeyInput(InputEvent::KeyDown, key::kReturn));
  DropPenInputUntilShown();
  for (const InputEvent& e :
       {KeyInput(InputEvent::KeyDown, key::kReturn, 0, true), KeyInput(InputEvent::KeyDown, key::kLeft),
        KeyInput(InputEvent::KeyDown, key::kLeft, 0, true), KeyInput(InputEvent::KeyDown, key::kReturn, 0, true),
        KeyInput(InputEvent::KeyUp, key::kReturn), KeyInput(InputEvent::KeyDown, key::kReturn),
        KeyInput(InputEvent::KeyDown, key::kReturn, 0, true)})
    h.input().Input(e);
  h.input().Quit();
  h.Run();
  EXPECT_EQ(downs, (KeyDowns{{key::kReturn, false},
                           {key::kLeft, false},
                           {key::kLeft, true},
                           {key::kReturn, false},
                           {key::kReturn, true}}));
}


// While the device sleeps (SleepUntilReleased, here on the window's own F12
// as the program's loop does it) a key press, a typed character and the
// stylus go nowhere, and so does the rest of the press under way, whose
// window loses the capture; a key's release still reaches the focus. The
// sleep key's release is taken and wakes the device: a key pressed while
// asleep and still down then gives no repeats, and a press after the wake is
// taken. A look for mouse messages alone, made while asleep, takes the tap
// queued after the release and none before it.
TEST(Loop, InputWhileAsleepGoesNowhereUntilTheSleepKeyIsReleased) {
  constexpr int kSleepKey = key::kF1 + 11;
  Recorder rec;
  Harness h;
  Make(rec, "Sleeper", {0, 0, 100, 100});
  KeyDowns downs;
  rec.on[msg::kKeyDown] = [&downs](WindowId, uintptr_t wp, intptr_t lp) {
    downs.emplace_back(static_cast<int>(wp), IsKeyRepeat(lp));
    if (static_cast<int>(wp) == kSleepKey) SleepUntilReleased(kSleepKey);
    return 0;
  };
  std::vector<int> ups;
  rec.on[msg::kKeyUp] = [&ups](WindowId, uintptr_t wp, intptr_t) { return ups.push_back(static_cast<int>(wp)), 0; };
  std::vector<Point> presses;
  rec.on[msg::kLButtonDown] = [&presses](WindowId win, uintptr_t, intptr_t lp) {
    presses.push_back({ParamX(lp), ParamY(lp)});
    SetCapture(win);
    return 0;
  };
  rec.on[msg::kLButtonUp] = [](WindowId, uintptr_t, intptr_t) { return ReleaseCapture(), 0; };
  const auto pen = [](InputEvent::Type type, int x, int y) {
    InputEvent e;
    e.type = type;
    e.point = {x, y};
    return e;
  };
  InputEvent typed;
  typed.type = InputEvent::Text;
  typed.ch = U'a';
  HeadlessBackend& in = h.input();
  in.Input(pen(InputEvent::MouseDown, 10, 10));
  for (const InputEvent& e :
       {KeyInput(InputEvent::KeyDown, kSleepKey), KeyInput(InputEvent::KeyDown, kSleepKey, 0, true),
        pen(InputEvent::MouseMove, 20, 20), pen(InputEvent::MouseUp, 20, 20), KeyInput(InputEvent::KeyDown, key::kLeft),
        typed, KeyInput(InputEvent::KeyUp, key::kLeft),
        pen(InputEvent::MouseDown, 30, 30), pen(InputEvent::MouseUp, 30, 30)})
    in.Input(e);
  // Right still down: queued at once from here, the release, then a tap and
  // keys of the device awake.
  in.Input(KeyInput(InputEvent::KeyDown, key::kRight));
  bool looked = false;
  h.OnIdle([&] {
    if (looked || in.pendingSteps() > 0) return false;
    looked = true;
    EXPECT_EQ(GetCapture(), 0u);
    PushInput(KeyInput(InputEvent::KeyUp, kSleepKey));
    PushInput(pen(InputEvent::MouseDown, 40, 40));
    PushInput(pen(InputEvent::MouseUp, 40, 40));
    Message m;
    EXPECT_TRUE(PeekMessage(m, 0, msg::kMouseFirst, msg::kMouseLast, false));
    EXPECT_EQ(m.message, msg::kLButtonDown);
    EXPECT_EQ(ParamX(m.lparam), 40);
    PushInput(KeyInput(InputEvent::KeyDown, key::kRight, 0, true));
    PushInput(KeyInput(InputEvent::KeyDown, key::kDown));
    in.Quit();
    return true;
  });
  h.Run();
  EXPECT_TRUE(looked);
  EXPECT_EQ(downs, (KeyDowns{{kSleepKey, false}, {key::kDown, false}}));
  EXPECT_EQ(ups, (std::vector<int>{key::kLeft, kSleepKey}));
  EXPECT_EQ(presses, (std::vector<Point>{{10, 10}, {40, 40}}));
  EXPECT_EQ(rec.Count(msg::kChar), 0);
  EXPECT_EQ(rec.Count(msg::kLButtonUp), 1);
}

// A power key's press sleeps wherever it is looked at: here a loop that
// looks only for stylus messages and takes none (a box's, a hold's), so the
// press reaches no window. The sleep's work runs at the press; a key queued
// before it is still taken, the keys until the release go nowhere; the
// wake's work runs once, after the release, free to look at the queue itself
// (a box it shows), and the keys after it are taken.
TEST(Loop, APowerKeyPressSleepsInWhicheverLoopLooksAtIt) {
  constexpr int kPower = key::kF1 + 11;
  Recorder rec;
  Harness h;
  Make(rec, "Sleeper", {0, 0, 100, 100});
  KeyDowns downs;
  rec.on[msg::kKeyDown] = [&downs](WindowId, uintptr_t wp, intptr_t lp) {
    return downs.emplace_back(static_cast<int>(wp), IsKeyRepeat(lp)), 0;
  };
  int sleeps = 0, wakes = 0;
  bool downAtWake = true;
  SetPowerKeyHooks({{key::kPower, kPower}, [&] { ++sleeps; }, [&] {
                      ++wakes;
                      downAtWake = PowerKeyDown();
                      Message m;
                      while (PeekMessage(m)) DispatchMessage(m);
                    }});
  bool looked = false;
  h.OnIdle([&] {
    if (looked) return false;
    looked = true;
    for (const InputEvent& e :
         {KeyInput(InputEvent::KeyDown, key::kLeft), KeyInput(InputEvent::KeyUp, key::kLeft),
          KeyInput(InputEvent::KeyDown, kPower), KeyInput(InputEvent::KeyDown, key::kUp),
          KeyInput(InputEvent::KeyDown, kPower, 0, true), KeyInput(InputEvent::KeyUp, key::kUp),
          KeyInput(InputEvent::KeyUp, kPower), KeyInput(InputEvent::KeyDown, key::kDown),
          KeyInput(InputEvent::KeyUp, key::kDown)})
      PushInput(e);
    Message m;
    EXPECT_FALSE(PeekMessage(m, 0, msg::kMouseFirst, msg::kMouseLast, false));
    EXPECT_EQ(sleeps, 1);
    h.input().Quit();
    return true;
  });
  h.Run();
  EXPECT_TRUE(looked);
  EXPECT_EQ(sleeps, 1);
  EXPECT_EQ(wakes, 1);
  EXPECT_FALSE(downAtWake);
  EXPECT_EQ(downs, (KeyDowns{{key::kLeft, false}, {key::kDown, false}}));
}

}  // namespace
}  // namespace plat
