// What may run inside what: boxes asked for inside a paint wait for it to end,
// no modal loop runs inside a paint, a window destroyed while its procedure
// runs goes when that returns, and a quit ends every nested loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/diagnostics.h"
#include "platform/dialog.h"
#include "platform/end_signals.h"
#include "platform/harness.h"
#include "platform/menu.h"
#include "platform/msgbox.h"
#include "platform/nesting.h"
#include "platform/window.h"

namespace plat {
namespace nesting_test {

constexpr uint32_t kAct = msg::kUser + 40;

// A window class whose procedure a test fills per message.
struct Handlers {
  std::map<uint32_t, std::function<intptr_t(WindowId, uintptr_t, intptr_t)>> on;
  std::vector<uint32_t> got;
};

WindowId MakeWindow(Handlers& h, const std::string& cls, Rect rect, WindowId parent = 0) {
  if (!IsWindowClassRegistered(cls))
    RegisterWindowClass({cls, [&h](WindowId w, uint32_t m, uintptr_t wp, intptr_t lp) -> intptr_t {
                           h.got.push_back(m);
                           if (auto it = h.on.find(m); it != h.on.end()) return it->second(w, wp, lp);
                           return DefWindowProc(w, m, wp, lp);
                         },
                         kWhite});
  CreateParams p;
  p.className = cls;
  p.style = style::kVisible;
  p.rect = rect;
  p.parent = parent;
  return CreateWindow(p);
}

WindowId ShownBox(std::string_view caption) {
  const WindowId b = FindWindow("#messagebox", caption);
  return b && IsWindowVisible(b) ? b : 0;
}

// A paint that asks for the same notice twice: nothing shows inside it, and
// the notice shows once, after the paint has returned, over a screen the
// paint has finished. A question, a modal loop, a popup menu or a modal
// dialog asked for there is the program's error and does not run.
TEST(PaintRule, ABoxAskedInsideAPaintShowsOnceAfterIt) {
  Handlers form;
  Harness h;  // after the handlers: its end destroys the windows that use them
  bool painting = false;
  int paints = 0, nestedPaints = 0;
  std::vector<int> answers;
  std::vector<std::string> errors;
  int dialogCalls = 0;
  bool boxDuringPaint = false;
  form.on[msg::kPaint] = [&](WindowId w, uintptr_t, intptr_t) -> intptr_t {
    if (painting) ++nestedPaints;
    painting = true;
    ++paints;
    DC dc = BeginPaint(w);
    EXPECT_TRUE(DrawingUnderWay());
    if (paints == 1) {
      answers.push_back(MessageBox(w, "The star file is cut short.", "Information", mb::kOk));
      answers.push_back(MessageBox(w, "The star file is cut short.", "Information", mb::kOk));
      boxDuringPaint = ShownBox("Information") != 0;
      // A question, a modal loop or a popup menu asked for here is the
      // program's error: none of them runs.
      const ProgramErrorHandler before = SetProgramErrorHandler([&](std::string_view what) { errors.emplace_back(what); });
      MessageBox(w, "Replace the list?", "Question", mb::kYesNo);
      EXPECT_FALSE(RunModalLoop(w, [] { return false; }));
      const MenuItem items[] = {{"Item", 5}};
      EXPECT_EQ(TrackPopupMenu(items, {10, 10}, w).command, 0);
      // A modal dialog is refused before it is built: its procedure never runs.
      const DialogTemplate dialog{.id = 1, .title = "Position input", .cx = 100, .cy = 60};
      EXPECT_EQ(RunModalDialog(dialog, w, [&](WindowId, uint32_t, uintptr_t, intptr_t) -> intptr_t {
                  ++dialogCalls;
                  return 0;
                }),
                -1);
      SetProgramErrorHandler(before);
      boxDuringPaint = boxDuringPaint || ShownBox("Question") != 0;
    }
    dc.FillRect(GetClientRect(w), Rgb(0, 0, 255));
    EndPaint(w);
    painting = false;
    return 0;
  };
  const WindowId w = MakeWindow(form, "paintrule_form", {0, 0, 240, 320});
  ASSERT_NE(w, 0u);
  int boxes = 0;
  WindowId seen = 0;
  bool paintedBeforeBox = false;
  h.OnIdle([&] {
    const WindowId b = ShownBox("Information");
    if (!b || b == seen) return false;
    seen = b;
    ++boxes;
    EXPECT_FALSE(painting);
    // The paint ran to its end before the box came up.
    paintedBeforeBox = Screen().get(5, 300) == ToPixel(Rgb(0, 0, 255));
    h.input().Key(key::kReturn);
    return true;
  });
  EXPECT_TRUE(h.RunUntil([&] { return boxes == 1 && !ShownBox("Information") && !GetUpdateRect(w, nullptr); }));
  EXPECT_FALSE(boxDuringPaint);
  EXPECT_EQ(answers, (std::vector<int>{kIdOk, kIdOk}));
  EXPECT_EQ(errors, (std::vector<std::string>{"a question asked while a form draws: Replace the list?",
                                              "a modal loop asked for while a form draws",
                                              "a popup menu asked for while a form draws",
                                              "a modal dialog asked for while a form draws"}));
  EXPECT_EQ(dialogCalls, 0);
  EXPECT_EQ(nestedPaints, 0);
  EXPECT_TRUE(paintedBeforeBox);
  EXPECT_EQ(ShownBox("Question"), 0u);
  EXPECT_FALSE(DrawingUnderWay());
}

// A box already open is not opened again from inside its own loop (a timer
// that keeps asking): one box, answered once.
TEST(PaintRule, TheSameBoxIsNotOpenedInsideItself) {
  Handlers form;
  Harness h;  // after the handlers: its end destroys the windows that use them
  int asked = 0;
  form.on[msg::kTimer] = [&](WindowId w, uintptr_t, intptr_t) -> intptr_t {
    ++asked;
    if (asked == 1) MessageBox(w, "No answer from the mount.", "Information", mb::kOk);
    else EXPECT_EQ(MessageBox(w, "No answer from the mount.", "Information", mb::kOk), kIdOk);
    return 0;
  };
  const WindowId w = MakeWindow(form, "paintrule_timer", {0, 0, 240, 320});
  SetTimer(w, 1, 100);
  int boxes = 0;
  bool answered = false;
  std::vector<WindowId> seen;
  h.OnIdle([&] {
    const WindowId b = ShownBox("Information");
    if (!b) return false;
    if (std::find(seen.begin(), seen.end(), b) == seen.end()) {
      seen.push_back(b);
      ++boxes;
    }
    if (asked < 4 || answered) return false;  // the timer asks again meanwhile
    answered = true;
    KillTimer(w, 1);
    h.input().Key(key::kReturn);
    return true;
  });
  EXPECT_TRUE(h.RunUntil([&] { return answered && !ShownBox("Information"); }));
  EXPECT_EQ(boxes, 1);
  EXPECT_GE(asked, 4);
}

// A window destroyed by its own procedure, or by a child's, stays until
// those return: to the program it is gone at once (IsWindow, no paints, no
// posted messages), but its procedure hears kDestroy only afterwards.
TEST(DestroyRule, AWindowDestroyedInsideItsProcedureGoesWhenItReturns) {
  Handlers parent, child;
  Harness h;  // after the handlers: its end destroys the windows that use them
  const WindowId p = MakeWindow(parent, "destroyrule_parent", {0, 0, 240, 320});
  const WindowId c = MakeWindow(child, "destroyrule_child", {10, 10, 100, 40}, p);
  ASSERT_TRUE(p && c);
  bool destroyedInside = true, sentInside = false;
  child.on[kAct] = [&](WindowId self, uintptr_t, intptr_t) -> intptr_t {
    EXPECT_TRUE(DestroyWindow(p));
    EXPECT_FALSE(IsWindow(p));
    EXPECT_FALSE(IsWindow(self));
    EXPECT_FALSE(IsWindowVisible(p));
    EXPECT_FALSE(PostMessage(self, kAct));
    // The procedure on the stack may still talk to its own window.
    SendMessage(self, kAct + 1);
    destroyedInside = std::count(parent.got.begin(), parent.got.end(), msg::kDestroy) > 0 ||
                      std::count(child.got.begin(), child.got.end(), msg::kDestroy) > 0;
    return 0;
  };
  child.on[kAct + 1] = [&](WindowId, uintptr_t, intptr_t) -> intptr_t {
    sentInside = true;
    return 0;
  };
  SendMessage(c, kAct);
  EXPECT_FALSE(destroyedInside);
  EXPECT_TRUE(sentInside);
  EXPECT_EQ(std::count(parent.got.begin(), parent.got.end(), msg::kDestroy), 1);
  EXPECT_EQ(std::count(child.got.begin(), child.got.end(), msg::kDestroy), 1);
  EXPECT_TRUE(GetTopLevelWindows().empty());
}

// The road of a list whose paint was still running when a quit closed its
// form: the form is destroyed inside a box's loop that its own procedure
// runs; the box goes on until answered, and only then does the form go.
TEST(DestroyRule, AWindowDestroyedInsideANestedLoopOfItsProcedureGoesAfterIt) {
  Handlers form, other;
  Harness h;  // after the handlers: its end destroys the windows that use them
  const WindowId keeper = MakeWindow(other, "destroyrule_keeper", {0, 0, 10, 10});
  const WindowId f = MakeWindow(form, "destroyrule_form", {0, 0, 240, 320});
  bool formAliveAfterBox = false;
  form.on[kAct] = [&](WindowId self, uintptr_t, intptr_t) -> intptr_t {
    MessageBox(0, "Object database isn't open.", "Information", mb::kOk);
    formAliveAfterBox = std::count(form.got.begin(), form.got.end(), msg::kDestroy) == 0;
    EXPECT_FALSE(IsWindow(self));
    return 0;
  };
  bool closed = false, answered = false;
  h.OnIdle([&] {
    if (!ShownBox("Information") || answered) return false;
    if (!closed) {
      closed = true;
      EXPECT_TRUE(DestroyWindow(f));
      return true;
    }
    answered = true;
    h.input().Key(key::kReturn);
    return true;
  });
  PostMessage(f, kAct);
  EXPECT_TRUE(h.RunUntil([&] { return closed && !ShownBox("Information") &&
                                   std::count(form.got.begin(), form.got.end(), msg::kDestroy) == 1; }));
  EXPECT_TRUE(formAliveAfterBox);
  EXPECT_EQ(std::count(form.got.begin(), form.got.end(), msg::kDestroy), 1);
  EXPECT_TRUE(IsWindow(keeper));
}

// An end signal inside two nested boxes ends both loops and the run with
// status 0; boxes asked for afterwards show nothing and wait for nothing.
TEST(QuitRule, AnEndSignalInsideNestedBoxesEndsEveryLoop) {
  Handlers form;
  Harness h;  // after the handlers: its end destroys the windows that use them
  std::vector<int> results;
  form.on[kAct] = [&](WindowId w, uintptr_t, intptr_t) -> intptr_t {
    results.push_back(MessageBox(w, "First box", "Information", mb::kOk));
    results.push_back(MessageBox(w, "After the quit", "Information", mb::kOk));
    return 0;
  };
  form.on[kAct + 1] = [&](WindowId w, uintptr_t, intptr_t) -> intptr_t {
    results.push_back(MessageBox(w, "Second box", "Question", mb::kYesNo));
    return 0;
  };
  const WindowId w = MakeWindow(form, "quitrule_form", {0, 0, 240, 320});
  CatchEndSignals();
  bool nested = false, signalled = false;
  h.OnIdle([&] {
    if (!nested && ShownBox("Information")) {
      nested = true;
      PostMessage(w, kAct + 1);  // a second box from inside the first one's loop
      return true;
    }
    if (!signalled && ShownBox("Question") && ShownBox("Information")) {
      signalled = true;
      std::raise(SIGTERM);
      return true;
    }
    return false;
  });
  PostMessage(w, kAct);
  testing::internal::CaptureStderr();
  const int code = h.Run();
  const std::string errors = testing::internal::GetCapturedStderr();
  ReleaseEndSignals();
  EXPECT_TRUE(signalled);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(h.failure(), "");
  EXPECT_EQ(results, (std::vector<int>{-1, -1, -1}));
  EXPECT_NE(errors.find("After the quit"), std::string::npos) << errors;
}

// Boxes still waiting when a quit comes are not shown: standard error has them.
TEST(QuitRule, BoxesWaitingForAPaintToEndGoToStandardErrorOnAQuit) {
  Handlers form;
  Harness h;  // after the handlers: its end destroys the windows that use them
  form.on[msg::kPaint] = [&](WindowId w, uintptr_t, intptr_t) -> intptr_t {
    BeginPaint(w);
    MessageBox(w, "Could not read the comet file.", "Information", mb::kOk);
    PostQuitMessage(0);
    EndPaint(w);
    return 0;
  };
  MakeWindow(form, "quitrule_paint", {0, 0, 240, 320});
  testing::internal::CaptureStderr();
  EXPECT_EQ(h.Run(), 0);
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("Could not read the comet file."), std::string::npos) << errors;
  EXPECT_EQ(FindWindow("#messagebox", "Information"), 0u);
}

}  // namespace nesting_test
}  // namespace plat
