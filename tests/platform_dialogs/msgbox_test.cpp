// Message boxes answered by scripted taps and keys, and by a script.
#include <gtest/gtest.h>

#include <string>

#include "platform/dialog.h"
#include "platform/msgbox.h"
#include "platform/syscolor.h"
#include "tests/platform_dialogs/rig.h"

using namespace plat;

namespace {

// Taps the button with that id once the box with that caption shows.
void TapWhenShown(Rig& rig, const char* caption, int id) {
  rig.h.OnIdle([&rig, caption, id, done = false]() mutable {
    WindowId box = FindWindow("#messagebox", caption);
    if (done || !box) return false;
    const Rect r = GetWindowRect(FindChild(box, id));
    rig.in().Tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    done = true;
    return true;
  });
}

TEST(MessageBox, YesAndNoAnsweredByTaps) {
  for (int answer : {kIdYes, kIdNo}) {
    Rig rig;
    TapWhenShown(rig, "Information", answer);
    EXPECT_EQ(MessageBox(0, "Save the list?", "Information", mb::kYesNo), answer);
    EXPECT_EQ(rig.h.failure(), "");
    EXPECT_TRUE(GetTopLevelWindows().empty());
  }
}

TEST(MessageBox, ReturnPressesTheFirstButtonAndEscapeTheLast) {
  struct Case {
    uint32_t type;
    int key;
    int answer;
  } cases[] = {{mb::kYesNo, key::kReturn, kIdYes}, {mb::kYesNo, key::kEscape, kIdNo}, {mb::kOk, key::kEscape, kIdOk}};
  for (const Case& c : cases) {
    Rig rig;
    rig.in().Key(c.key);
    EXPECT_EQ(MessageBox(0, "Text", "Caption", c.type), c.answer);
  }
}

TEST(MessageBox, ScriptAnswersWithTheCutText) {
  std::string seenText, seenCaption;
  SetMessageBoxScript([&](std::string_view text, std::string_view caption, uint32_t type) {
    seenText = text;
    seenCaption = caption;
    return type == mb::kYesNo ? kIdNo : kIdOk;
  });
  EXPECT_EQ(MessageBox(0, std::string(600, 'x'), "Information", mb::kYesNo), kIdNo);
  EXPECT_EQ(seenText.size(), kMessageBoxTextLimit);
  EXPECT_EQ(seenCaption, "Information");
  SetMessageBoxScript(nullptr);
  // Cutting counts characters, not bytes: 600 two-byte letters keep 511 whole ones.
  std::string greek;
  for (int i = 0; i < 600; ++i) greek += "\xCE\xB1";
  EXPECT_EQ(MessageBoxText(greek).size(), 2 * kMessageBoxTextLimit);
}

TEST(MessageBox, LongTextWrapsIntoATallerBoxInTheProgramsColours) {
  Rig rig;
  SetSysColor(syscolor::kActiveCaption, Rgb(120, 0, 0));
  SetSysColor(syscolor::kWindow, Rgb(0, 0, 0));
  int shortHeight = 0, longHeight = 0;
  bool captionRed = false, bodyBlack = false;
  auto measure = [&](int& height) {
    rig.h.OnIdle([&, done = false]() mutable {
      WindowId box = FindWindow("#messagebox", "Information");
      if (done || !box || rig.in().pendingSteps()) return false;
      const Rect r = GetWindowRect(box);
      height = r.height();
      captionRed = ScreenIs(r.right - 3, r.top + 3, Rgb(120, 0, 0));
      bodyBlack = ScreenIs(r.right - 3, r.bottom - 3, Rgb(0, 0, 0));
      rig.in().Key(key::kReturn);
      done = true;
      return true;
    });
  };
  measure(shortHeight);
  MessageBox(0, "No Scope Drive Selected\n", "Information", mb::kOk);
  measure(longHeight);
  std::string text;
  for (int i = 0; i < 40; ++i) text += "word" + std::to_string(i) + " ";
  MessageBox(0, text, "Information", mb::kOk);
  EXPECT_GT(shortHeight, 0);
  EXPECT_GT(longHeight, shortHeight + 4 * 14);  // several more lines
  EXPECT_TRUE(captionRed);
  EXPECT_TRUE(bodyBlack);
}

}  // namespace
