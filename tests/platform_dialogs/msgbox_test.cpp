// Message boxes answered by scripted taps and keys, and by a script.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dc.h"
#include "platform/dialog.h"
#include "platform/font.h"
#include "platform/msgbox.h"
#include "platform/syscolor.h"
#include "platform/text.h"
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


// A path longer than the box's line breaks after a slash, and a name longer
// than a line only where the line is full; the other words wrap at blanks.
// Every line is drawn inside the box, and the lines put back together are
// the text.
TEST(MessageBox, LongPathsBreakAfterSlashes) {
  const std::string name(90, 'n');
  const struct {
    const char* what;
    std::string text;
  } texts[] = {
      {"a path", "It seems your log data are corrupted.\n/home/observer/a_rather_long_folder_name/"
                 "user_folder_of_orvinelle/userlogs/Messier 31 Andromeda.log: it does not begin with a note's "
                 "check word"},
      {"a name longer than a line", "Fail to write log file.\n/tmp/" + name + ".log: No space left on device"},
  };
  for (int scale : {1, 2}) {
    for (const auto& t : texts) {
      SCOPED_TRACE(std::string(t.what) + " x" + std::to_string(scale));
      Rig rig({.width = 240 * scale, .height = 320 * scale, .dpi = 96 * scale});
      std::vector<TextDraw> lines;
      Rect box{};
      // The text's lines of the box's last paint: the caption starts a
      // paint, the button's label is no line of the text.
      auto before = SetTextDrawWatcher([&](const TextDraw& d) {
        const WindowId w = FindWindow("#messagebox", "Information");
        if (!w) return;
        box = GetWindowRect(w);
        if (d.text == U"Information") lines.clear();
        else if (d.text != U"OK") lines.push_back(d);
      });
      rig.h.OnIdle([&, done = false]() mutable {
        if (done || !FindWindow("#messagebox", "Information") || rig.in().pendingSteps()) return false;
        EXPECT_TRUE(rig.h.SaveScreenshot(OutputPath("msgbox_path_" + std::to_string(240 * scale) + "_" +
                                                    (t.what[2] == 'p' ? "path" : "name") + ".png")));
        rig.in().Key(key::kReturn);
        done = true;
        return true;
      });
      MessageBox(0, t.text, "Information", mb::kOk);
      SetTextDrawWatcher(before);
      std::vector<std::string> shown;
      for (const TextDraw& d : lines) shown.push_back(U32ToUtf8(d.text));
      ASSERT_GE(shown.size(), 3u);
      for (const TextDraw& d : lines) {
        EXPECT_GE(d.ink.left, box.left) << U32ToUtf8(d.text);
        EXPECT_LE(d.ink.right, box.right) << U32ToUtf8(d.text);
      }
      std::string joined;
      for (size_t i = 0; i < shown.size(); ++i) {
        const std::string& line = shown[i];
        if (i > 0) {
          const char last = joined.back();
          // A break inside a word falls after a slash; elsewhere only in a
          // piece of the word without one, where the line is full.
          const bool inWord = t.text.compare(joined.size(), line.size(), line) == 0;
          if (inWord && last != '/') {
            const std::string& previous = shown[i - 1];
            const size_t blank = previous.rfind(' ');
            const std::string piece = previous.substr(blank == std::string::npos ? 0 : blank + 1);
            EXPECT_EQ(piece.find('/', 1), std::string::npos) << "[" << previous << "|" << line << "]";
            EXPECT_GT(DefaultFont()->TextWidth(lines[i - 1].text + lines[i].text.substr(0, 1)),
                      lines[i - 1].box.width())
                << "[" << previous << "|" << line << "]";
          } else if (!inWord) {
            joined += t.text[joined.size()];  // the blank or line break the wrap took
          }
        }
        joined += line;
      }
      EXPECT_EQ(joined, t.text);
    }
  }
}

}  // namespace
