// A loop that polls a held key takes no messages: the headless script holds
// a key for a count of reads, and a key never reads as held once the program
// lost the keyboard or was asked to quit.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/harness.h"
#include "platform/window.h"

namespace plat {
namespace {

// A window whose key-down handler polls the key until it is up (at most
// 100000 reads), then calls after(reads).
struct HeldKeyWindow {
  int reads = -1;
  std::function<void(int)> onRead;
  WindowId Make() {
    if (!IsWindowClassRegistered("HeldKey"))
      RegisterWindowClass({"HeldKey",
                           [this](WindowId w, uint32_t m, uintptr_t wp, intptr_t lp) -> intptr_t {
                             if (m != msg::kKeyDown) return DefWindowProc(w, m, wp, lp);
                             reads = 0;
                             while (reads < 100000 && IsKeyDown(static_cast<int>(wp))) {
                               ++reads;
                               if (onRead) onRead(reads);
                             }
                             return 0;
                           },
                           kWhite});
    CreateParams p;
    p.className = "HeldKey";
    p.style = style::kVisible;
    p.rect = {0, 0, 100, 100};
    const WindowId w = CreateWindow(p);
    SetFocus(w);
    return w;
  }
};

// Runs the script lines until the loop is idle with nothing left; false
// when the run quit first.
bool RunHeldKeyScript(Harness& h, std::initializer_list<const char*> lines) {
  for (const char* line : lines) {
    std::string error;
    EXPECT_TRUE(h.input().ParseScriptLine(line, &error)) << error;
  }
  bool idle = false;
  h.OnIdle([&] {
    if (idle || h.input().pendingSteps() > 0) return false;
    idle = true;
    PostMessage(0, msg::kNull);
    return true;
  });
  return h.RunUntil([&] { return idle; });
}

TEST(HeldKey, HoldKeepsTheKeyDownForItsCountOfReads) {
  const struct {
    const char* line;
    int reads;
  } cases[] = {{"hold right 0", 0}, {"hold right 1", 1}, {"hold pageup 25", 25}, {"hold 65 3", 3}};
  for (const auto& c : cases) {
    HeldKeyWindow win;
    Harness h;
    win.Make();
    EXPECT_TRUE(RunHeldKeyScript(h, {c.line}));
    EXPECT_EQ(win.reads, c.reads) << c.line;
    EXPECT_FALSE(IsKeyDown(key::kRight)) << c.line;
    EXPECT_FALSE(IsKeyDown(key::kPageUp)) << c.line;
  }
}

// A loop that looks at the queue between its reads, as a loop stepping on a
// held key does, keeps the key down for all of its reads: the looks that
// find nothing let the program go idle now and then, which lets go only a
// key that nobody reads any more.
TEST(HeldKey, AHoldLastsThroughTheLooksOfALoopStillReadingIt) {
  HeldKeyWindow win;
  win.onRead = [](int) {
    Message m;
    PeekMessage(m, 0, msg::kKeyFirst, msg::kKeyLast, false);
  };
  Harness h;
  win.Make();
  EXPECT_TRUE(RunHeldKeyScript(h, {"hold right 1000"}));
  EXPECT_EQ(win.reads, 1000);
  EXPECT_FALSE(IsKeyDown(key::kRight));
}

// A `key` line is a quick press: a loop polling the key sees it down for
// the press itself and up at its first read, and the script goes on.
TEST(HeldKey, AKeyLineIsReleasedAtTheFirstRead) {
  for (const char* line : {"key right", "key pagedown ctrl", "key q shift"}) {
    HeldKeyWindow win;
    Harness h;
    win.Make();
    EXPECT_TRUE(RunHeldKeyScript(h, {line, "key left"}));
    EXPECT_EQ(win.reads, 0) << line;
    EXPECT_FALSE(IsKeyDown(key::kRight)) << line;
  }
}

// A held key that nobody polls is let go when the program goes idle, so the
// script's next step finds it up.
TEST(HeldKey, AnUnpolledHoldIsReleasedAtTheNextIdle) {
  Harness h;
  EXPECT_TRUE(RunHeldKeyScript(h, {"hold left 50"}));
  EXPECT_FALSE(IsKeyDown(key::kLeft));
  std::string error;
  EXPECT_FALSE(h.input().ParseScriptLine("hold left", &error));
  EXPECT_FALSE(h.input().ParseScriptLine("hold left -1", &error));
  EXPECT_FALSE(h.input().ParseScriptLine("hold nosuchkey 3", &error));
}

// The release that never comes: the window loses the keyboard, or the
// program is asked to quit, while the loop polls.
TEST(HeldKey, TheKeyReadsUpOnceTheKeyboardIsLostOrQuitIsAsked) {
  for (const InputEvent::Type type : {InputEvent::FocusOut, InputEvent::Quit}) {
    HeldKeyWindow win;
    Harness h;
    win.Make();
    win.onRead = [type](int reads) {
      if (reads != 3) return;
      InputEvent e;
      e.type = type;
      PushInput(e);
    };
    EXPECT_EQ(RunHeldKeyScript(h, {"hold right 1000"}), type != InputEvent::Quit);
    EXPECT_EQ(win.reads, 3) << type;
  }
}

}  // namespace
}  // namespace plat
