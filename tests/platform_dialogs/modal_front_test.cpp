// A scripted tap outside a modal box or dialog is dropped: the window under it
// neither hears of it nor comes forward, and the box keeps the front and the
// keys until it is answered.
#include <gtest/gtest.h>

#include <functional>

#include "platform/dialog.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "tests/platform_dialogs/rig.h"
#include "tests/platform_dialogs/sample_dialog.h"

using namespace plat;

namespace {

// A full-screen window standing for a form (or the bare main window at start).
WindowId MakeTappedForm(int& taps) {
  RegisterWindowClass({"form", [&taps](WindowId w, uint32_t m, uintptr_t wp, intptr_t lp) -> intptr_t {
                         if (m == msg::kLButtonDown) ++taps;
                         return DefWindowProc(w, m, wp, lp);
                       }, kWhite});
  CreateParams cp;
  cp.className = "form";
  cp.style = style::kVisible;
  cp.rect = {0, 0, 240, 320};
  return CreateWindow(cp);
}

// The box or dialog with that caption, once it shows.
WindowId Shown(const char* caption) {
  WindowId w = FindWindow("#messagebox", caption);
  if (!w) w = FindWindow("#dialog", caption);
  return IsWindowVisible(w) ? w : 0;
}

constexpr int kGoInner = 900;  // makes the sample dialog show a box over itself

TEST(ModalFront, ATapOutsideEveryKindOfBoxIsDroppedAndTheBoxStaysInFront) {
  struct Case {
    const char* name;
    std::function<intptr_t(WindowId form)> run;
    const char* caption;  // of the box tapped around
    Point outside;        // on the form, or on the dialog under the box
    int key;              // answers the box
    intptr_t answer;
  };
  const Case cases[] = {
      {"information box without owner",
       [](WindowId) { return MessageBox(0, "Can't read header.", "Information", mb::kOk); }, "Information",
       {120, 300}, key::kReturn, kIdOk},
      {"question owned by the form",
       [](WindowId form) { return MessageBox(form, "Save the list?", "Information", mb::kYesNo); }, "Information",
       {120, 300}, key::kEscape, kIdNo},
      {"message owned by the form",
       [](WindowId form) { return MessageBox(form, "Not Done", "Checklist", mb::kOk); }, "Checklist", {10, 10},
       key::kReturn, kIdOk},
      {"modal dialog over the form, not owned",
       [](WindowId) {
         sample::Seen seen;
         return RunModalDialog(sample::kTemplate, 0, sample::Recorder(seen));
       },
       "Sample", {120, 310}, key::kReturn, kIdOk},
      // The box's answer ends the dialog under it.
      {"box without owner over a modal dialog",
       [](WindowId form) {
         sample::Seen seen;
         auto record = sample::Recorder(seen);
         return RunModalDialog(sample::kTemplate, form, [&](WindowId d, uint32_t m, uintptr_t wp, intptr_t lp) {
           if (m == msg::kInitDialog) PostMessage(d, msg::kCommand, MakeCommandParam(kGoInner));
           if (m == msg::kCommand && CommandId(wp) == kGoInner) {
             EndDialog(d, 100 + MessageBox(0, "Text", "Inner", mb::kOk));
             return intptr_t{1};
           }
           return record(d, m, wp, lp);
         });
       },
       "Inner", {120, 20}, key::kReturn, 100 + kIdOk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    int formTaps = 0;
    const WindowId form = MakeTappedForm(formTaps);
    // Once the box shows: the tap outside it, then (once the tap is handled) the answer.
    WindowId tappedOver = 0;
    WindowId frontAfterTap = 0, activeAfterTap = 0;
    rig.h.OnIdle([&] {
      const WindowId modal = Shown(c.caption);
      if (!modal || rig.in().pendingSteps() > 0) return false;
      if (!tappedOver) {
        tappedOver = modal;
        rig.in().Tap(c.outside.x, c.outside.y);
        return true;
      }
      if (!frontAfterTap) {
        frontAfterTap = GetTopLevelWindows().back();
        activeAfterTap = GetActiveWindow();
        rig.in().Key(c.key);
        return true;
      }
      return false;
    });
    const intptr_t result = c.run(form);
    EXPECT_EQ(rig.h.failure(), "");
    EXPECT_EQ(result, c.answer);
    ASSERT_NE(tappedOver, 0u);
    EXPECT_EQ(frontAfterTap, tappedOver) << "the box went behind";
    EXPECT_EQ(activeAfterTap, tappedOver);
    EXPECT_EQ(formTaps, 0);
    EXPECT_FALSE(IsModalDialogRunning());
  }
}

// A window that a running box blocks cannot be brought forward by the
// program either (a timer, a request from a second start): the box stays above it.
TEST(ModalFront, RaisingABlockedWindowKeepsTheBoxAboveIt) {
  Rig rig;
  int formTaps = 0;
  const WindowId form = MakeTappedForm(formTaps);
  WindowId box = 0;
  bool raised = false;
  rig.h.OnIdle([&] {
    box = FindWindow("#messagebox", "Information");
    if (!box || raised) return false;
    raised = true;
    BringWindowToTop(form);
    SetActiveWindow(form);
    SetFocus(form);
    EXPECT_EQ(GetTopLevelWindows().back(), box);
    EXPECT_EQ(GetActiveWindow(), box);
    EXPECT_NE(GetFocus(), form);
    rig.in().Key(key::kReturn);
    return true;
  });
  EXPECT_EQ(MessageBox(0, "Text", "Information", mb::kOk), kIdOk);
  EXPECT_TRUE(raised);
  // Answered, the box no longer holds anything back.
  SetActiveWindow(form);
  EXPECT_EQ(GetActiveWindow(), form);
}

}  // namespace
