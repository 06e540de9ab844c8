/*
 * Drives the shell's message boxes and modal dialogs through the platform harness and checks their
 * results, texts and side effects. Message boxes are answered by a script. Modal dialogs run their
 * own loop inside the call under test, so the tests install an idle callback first, and that
 * callback finds the open dialog, fills its controls and queues taps. The test then reads the
 * returned value, the caller's buffers and the messages recorded by the fixture. The callback has
 * to be set before the dialog opens, because the opening call doesn't return until the dialog
 * ends.
 */
#include <cstring>

#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/font.h"
#include "platform/msgbox.h"
#include "platform/system.h"
#include "app/app.h"
#include "shell/color_scheme.h"
#include "shell/control_blocks.h"
#include "shell/fields.h"
#include "shell/messages.h"
#include "shell/modal_dialogs.h"
#include "shell/title.h"
#include "resources/ids.h"
#include "tests/support/info_recorder.h"
#include "tests/shell_controls/fixture.h"

namespace {

struct Box {
  std::string text, caption;
  uint32_t type;
};

// Answers message boxes with `answer` and records what they showed.
class ScriptedBoxes {
 public:
  explicit ScriptedBoxes(int answer) {
    // The script captures this, so the object has to stay where it is until the destructor puts
    // the previous script back. Each box is recorded before the answer is returned, so a box
    // answered with -1 still counts as shown here.
    previous_ = plat::SetMessageBoxScript([this, answer](std::string_view text, std::string_view caption, uint32_t type) {
      shown.push_back({std::string(text), std::string(caption), type});
      return answer;
    });
  }
  ~ScriptedBoxes() { plat::SetMessageBoxScript(previous_); }
  std::vector<Box> shown;

 private:
  plat::MessageBoxScript previous_;
};

using MessagesTest = ControlsTest;

TEST_F(MessagesTest, InformationBoxJoinsTheTextsUnderItsCaption) {
  ScriptedBoxes boxes(plat::kIdOk);
  EXPECT_TRUE(ShowInfoBox("No Scope Drive Selected", ""));
  EXPECT_TRUE(ShowInfoBox(nullptr, "second"));
  std::string longer(600, 'x');
  EXPECT_TRUE(ShowInfoBox(longer.c_str(), "y"));
  // From here ShowInfo ends in the same box, which the fourth recorded entry proves: its text is
  // joined with a newline as in the direct calls.
  InstallInfoBox();
  ShowInfo("through", "the sink");
  ASSERT_EQ(boxes.shown.size(), 4u);
  EXPECT_EQ(boxes.shown[0].text, "No Scope Drive Selected\n");
  EXPECT_EQ(boxes.shown[0].caption, "Information");
  EXPECT_EQ(boxes.shown[0].type, plat::mb::kOk);
  // A null first text counts as empty, but the newline between the two texts stays.
  EXPECT_EQ(boxes.shown[1].text, "\nsecond");
  // 600 characters, the newline and "y" make 602, cut to 511.
  EXPECT_EQ(boxes.shown[2].text.size(), 511u);
  EXPECT_EQ(boxes.shown[3].text, "through\nthe sink");

  plat::SetMainWindow(0);  // before the main window exists nothing is shown
  EXPECT_FALSE(ShowInfoBox("early", ""));
  EXPECT_EQ(boxes.shown.size(), 4u);
}

TEST_F(MessagesTest, AskYesNoCountsOnlyAYesAsConsent) {
  struct Case {
    int answer;
    bool mainWindow;
    int result;
    size_t shown;
  };
  // Result 0 means yes. A no and a box that failed with -1 both give 1. In the last row the script
  // would say yes, but without a main window no box is asked, so the result is again 1.
  const Case cases[] = {{plat::kIdYes, true, 0, 1}, {plat::kIdNo, true, 1, 1}, {-1, true, 1, 1}, {plat::kIdYes, false, 1, 0}};
  for (const Case& c : cases) {
    ScriptedBoxes boxes(c.answer);
    plat::SetMainWindow(c.mainWindow ? form : 0);
    EXPECT_EQ(AskYesNo("Delete the list?", "It has 3 objects."), c.result) << "answer " << c.answer;
    ASSERT_EQ(boxes.shown.size(), c.shown);
    if (c.shown) {
      EXPECT_EQ(boxes.shown[0].type, plat::mb::kYesNo);
    }
  }
}

TEST_F(MessagesTest, NoticesNeedAnActiveWindow) {
  ScriptedBoxes boxes(plat::kIdOk);
  plat::SetActiveWindow(form);
  EXPECT_EQ(ShowMessage("Not Done", "OrvinelleMenuCheckList"), 1);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].caption, "OrvinelleMenuCheckList");
  // Destroying the form leaves no active window, so the second notice returns 0 and the count of
  // boxes stays at one.
  plat::DestroyWindow(form);
  EXPECT_EQ(ShowMessage("Not Done", "x"), 0);
  EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST_F(MessagesTest, ANoticeThatCouldNotBeShownIsNotReportedShown) {
  ScriptedBoxes boxes(-1);  // the box could not be made
  plat::SetActiveWindow(form);
  EXPECT_EQ(ShowMessage("Not Done", "OrvinelleMenuCheckList"), 0);
  EXPECT_FALSE(ShowInfoBox("No Scope Drive Selected", ""));
}

TEST_F(MessagesTest, GetFieldWithABadIdIsAProgramSlipNotABox) {
  ScriptedBoxes boxes(plat::kIdOk);
  char out[8];
  testing::internal::CaptureStderr();
  EXPECT_EQ(GetField(4242, out, 8), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "orvinelle: no field on the form to read: 4242\n");
  EXPECT_TRUE(boxes.shown.empty());
}

class ModalDialogTest : public ControlsTest {
 protected:
  // Acts once inside the modal dialog of that template id, when it is shown and idle.
  void InDialog(std::function<void(plat::WindowId)> act) {
    acted = false;
    h.OnIdle([this, act] {
      plat::WindowId d = TopDialog();
      // Waiting until no input steps are pending lets the tap that opened the dialog, and anything
      // queued after it, play out before the dialog is touched. The acted flag keeps later idle
      // passes from repeating the action.
      if (acted || !d || h.input().pendingSteps() > 0) return false;
      acted = true;
      act(d);
      return true;
    });
  }
  void TapOn(plat::WindowId dialog, int id) {
    plat::Point p = CentreOf(dialog, id);
    h.input().Tap(p.x, p.y);
  }
  bool acted = false;
};

TEST_F(ModalDialogTest, TextEntryReturnsTheTypedTextCutToItsMaximum) {
  AddChild(300, plat::Rect::FromSize(10, 40, 100, 20));
  InitField(form, 300, 0);
  // The dialog is opened from inside the form's message handler, so it runs nested in the dispatch
  // that Settle started. The maximum of 5 includes the terminator: typing "abcdefg" leaves "abcd".
  onMessage = [&](uint32_t m, uintptr_t wp) {
    if (m == kMsgFieldTapped) EditFieldDialog(form, static_cast<int>(wp), "Name:", 5);
  };
  struct Case {
    const char* before;
    int button;
    const char* after;
  };
  for (const Case& c : {Case{"", plat::kIdOk, "abcd"}, Case{"xyz", plat::kIdCancel, "xyz"}}) {
    SetField(300, c.before);
    std::string label;
    InDialog([&](plat::WindowId d) {
      label = plat::GetWindowText(plat::GetDialogItem(d, 136));
      // Emptied first so that the result comes from the typed keys alone. For the Cancel case this
      // also shows that changes in the entry don't reach the field.
      plat::SetControlText(plat::GetDialogItem(d, 137), "");
      h.input().Type("abcdefg");
      TapOn(d, c.button);
    });
    // The point lies inside field 300, which covers x 10 to 110 and y 40 to 60.
    h.input().Tap(20, 50);
    Settle();
    EXPECT_TRUE(acted);
    EXPECT_EQ(label, "Name:");
    char out[16];
    GetField(300, out, sizeof out);
    EXPECT_STREQ(out, c.after);
  }
  EXPECT_EQ(h.failure(), "");
}

TEST_F(ModalDialogTest, PositionInputGivesItsThreeTextsOnOkAndZeroOnCancel) {
  struct Case {
    int mode;
    int button;
    const char* firstLabel;
    int result;
    const char* name;
  };
  // The name is cut to 14 characters on either button. Ok takes the typed name, giving "A name
  // longer ", while Cancel keeps the caller's own name but still shortens it to "Given name tha".
  const Case cases[] = {{1, 2955, "RA", 1, "A name longer "}, {0, 2956, "Az", 0, "Given name tha"}};
  for (const Case& c : cases) {
    char name[32] = "Given name that is long", first[32] = "10h", second[32] = "20d";
    std::string firstLabel, secondLabel;
    InDialog([&](plat::WindowId d) {
      firstLabel = plat::GetWindowText(plat::GetDialogItem(d, 2951));
      secondLabel = plat::GetWindowText(plat::GetDialogItem(d, 2953));
      plat::SetControlText(plat::GetDialogItem(d, 2957), "A name longer than fourteen");
      plat::SetControlText(plat::GetDialogItem(d, 2952), "05h35m");
      // The control holds UTF-8, so the degree sign is two bytes here and comes back as the single
      // Windows-1252 byte B0. The literal is split because a hex escape would otherwise swallow
      // the digits 23.
      plat::SetControlText(plat::GetDialogItem(d, 2954), "-05\xC2\xB0" "23'");
      TapOn(d, c.button);
    });
    EXPECT_EQ(PositionInputDialog(form, c.mode, name, first, second), c.result);
    EXPECT_TRUE(acted);
    EXPECT_EQ(firstLabel, c.firstLabel);
    EXPECT_EQ(secondLabel, c.mode == 0 ? "Alt" : "Dec");
    EXPECT_STREQ(name, c.name);
    EXPECT_STREQ(first, c.result ? "05h35m" : "10h");
    EXPECT_STREQ(second, c.result ? "-05\xB0" "23'" : "20d");
    // Closing the dialog has to release its control ids and make the calling form active again,
    // whichever button ended it.
    EXPECT_FALSE(IsControlIdRegistered(2957));
    EXPECT_EQ(GetActiveForm(), form);
  }
}

// Ok with a place the list could not hold says which field, keeps the
// dialog open with the typed texts, and takes the mended place.
TEST_F(ModalDialogTest, PositionInputRefusesWhatAFieldCannotHold) {
  struct Case {
    int mode;
    const char* first;
    const char* second;
    const char* said;
  };
  // Each row has one bad field, and the message must name that one. The rows cover numbers far too
  // large, a negative hour, an empty text, "nan", and "+90:00:01", which is one second past the
  // limit.
  const Case cases[] = {
      {1, "2147483648", "10", "RA: type hh:mm:ss from 0 to 24 hours."},
      {1, "-1:00:00", "10", "RA: type hh:mm:ss from 0 to 24 hours."},
      {1, "", "10", "RA: type hh:mm:ss from 0 to 24 hours."},
      {1, "12:00:00", "nan", "Dec: type dd:mm:ss from -90 to 90 degrees."},
      {1, "12", "+90:00:01", "Dec: type dd:mm:ss from -90 to 90 degrees."},
      {0, "99999999999999", "0", "Az: type ddd:mm:ss from 0 to 360 degrees."},
      {0, "10", "-1e308", "Alt: type dd:mm:ss from -90 to 90 degrees."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    InfoRecorder info;
    char name[32] = "Manual Input", first[32] = "1", second[32] = "2";
    int step = 0;
    std::string keptFirst;
    h.OnIdle([&] {
      plat::WindowId d = TopDialog();
      if (!d || h.input().pendingSteps() > 0) return false;
      // The first pass enters the bad place and taps Ok. The next pass runs once that tap has
      // played, with the dialog still open, so it can read the kept text before overwriting it
      // with a valid place and tapping Ok again.
      if (step == 0) {
        plat::SetControlText(plat::GetDialogItem(d, kCtlPositionFirst), c.first);
        plat::SetControlText(plat::GetDialogItem(d, kCtlPositionSecond), c.second);
        TapOn(d, kCtlPositionOk);
        step = 1;
        return false;
      }
      keptFirst = plat::GetWindowText(plat::GetDialogItem(d, kCtlPositionFirst));
      plat::SetControlText(plat::GetDialogItem(d, kCtlPositionFirst), "05h35m");
      plat::SetControlText(plat::GetDialogItem(d, kCtlPositionSecond), "10");
      TapOn(d, kCtlPositionOk);
      step = 2;
      return true;
    });
    EXPECT_EQ(PositionInputDialog(form, c.mode, name, first, second), 1);
    EXPECT_EQ(step, 2);
    // Exactly one message: the refusal speaks once and the mended place is accepted silently.
    ASSERT_EQ(info.messages().size(), 1u);
    EXPECT_EQ(info.messages()[0].text1, c.said);
    EXPECT_EQ(keptFirst, c.first);
    EXPECT_STREQ(first, "05h35m");
    EXPECT_STREQ(second, "10");
  }
}

TEST_F(ModalDialogTest, NightModeButtonsApplyTheirLevelAtOnce) {
  // This window shares the recording procedure of the "form" class, so its messages land in the
  // same list as the form's and are told apart by their window.
  plat::WindowId main = plat::CreateWindow({"form", "", 0, plat::Rect::FromSize(0, 0, 240, 320)});
  plat::SetMainWindow(main);
  OpenFormWindow = form;
  SetCurrentFormId(1950);
  struct Step {
    int button;
    int level;
    const char* status;
  };
  const Step steps[] = {{139, 2, "Current Mode: <Medium> mode"}, {138, 1, "Current Mode: <Dark> mode"},
                        {142, 0, "Current Mode: <Normal> mode"}, {140, 3, "Current Mode: <Bright> mode"}};
  size_t next = 0;
  std::vector<std::string> statuses;
  std::vector<int> levels;
  h.OnIdle([&] {
    plat::WindowId d = TopDialog();
    if (!d || h.input().pendingSteps() > 0) return false;
    // Reads the outcome of the previous tap, one idle pass after it was queued. The first pass
    // only taps 139; the second records level 2 and its status, then taps 138.
    if (next > 0 && statuses.size() < next) {
      statuses.push_back(plat::GetWindowText(plat::GetDialogItem(d, 136)));
      levels.push_back(Preferences.NightMode);
    }
    if (next < std::size(steps)) {
      TapOn(d, steps[next++].button);
      return true;
    }
    // Reached when all four outcomes are recorded. Moving next on to 5 makes both conditions on it
    // fail, so Ok is tapped once.
    if (statuses.size() == next && next == std::size(steps)) {
      TapOn(d, plat::kIdOk);
      ++next;
      return true;
    }
    return false;
  });
  NightModeDialog();
  for (size_t i = 0; i < std::size(steps); ++i) {
    EXPECT_EQ(statuses.at(i), steps[i].status);
    EXPECT_EQ(levels.at(i), steps[i].level);
  }
  EXPECT_EQ(Preferences.NightMode, 3);
  EXPECT_EQ(GetBackColor(), plat::kBlack);
  EXPECT_EQ(GetActiveForm(), form);
  Settle();
  // The current form is closed and opened again, now in night colours.
  bool closed = false, reopened = false;
  // The close command goes to the form itself, while the open command goes to the main window with
  // form id 1950, the current id set above.
  for (const FormMessage& m : received) {
    if (m.window == form && m.message == plat::msg::kCommand && plat::CommandId(m.wparam) == kCmdCloseForm) closed = true;
    if (m.window == main && plat::CommandId(m.wparam) == kCmdOpenForm && m.lparam == 1950) reopened = true;
  }
  EXPECT_TRUE(closed);
  EXPECT_TRUE(reopened);
  ApplyNightColors(0);
}

class LandscapeTest : public ControlsTest {
 protected:
  LandscapeTest() : ControlsTest({320, 240, 96}) {}
};

// The menu popup's item rows: a text line plus 6 pixels, inside a 1-pixel frame under the 26-pixel bar.
int ItemY(int item) {
  // Gives the middle of a row, so a tap can't fall on a border. With a font 12 pixels high a row
  // is 18, and item 0 is at 27 + 9 = 36.
  const int row = plat::DefaultFont()->metrics().height + 6;
  return 26 + 1 + item * row + row / 2;
}

TEST_F(LandscapeTest, TitleTabOpensTheTitleMenuAndItsChoiceReachesTheMainWindow) {
  plat::WindowId main = plat::CreateWindow({"form", "", 0, plat::Rect::FromSize(0, 0, 320, 240)});
  MainWindow = main;
  plat::SetMainWindow(main);
  // The services are global, so they are copied here and put back at the end for the tests that
  // follow.
  FormServices saved = formServices;
  formServices.trackTitleMenu = TrackTitleMenu;
  AddChild(8001, plat::Rect::FromSize(0, 0, 40, 16));
  InitTitle(form, 8001, "Twilight");
  Settle();
  h.input().Tap(10, 10);          // the tab: the first popup opens
  h.input().Tap(170, 10);         // the fourth title, live only in the landscape menu
  h.input().Tap(170, ItemY(0));   // its first item
  Settle();
  std::vector<int> commands;
  for (const FormMessage& m : received)
    if (m.window == main && m.message == plat::msg::kCommand) commands.push_back(plat::CommandId(m.wparam));
  EXPECT_EQ(commands, (std::vector<int>{1001}));  // "Preferences" of the "Settings" popup
  // Counted from 0, so 3 is the fourth title.
  EXPECT_EQ(LastTopMenu, 3);
  formServices = saved;
  MainWindow = 0;
}


class WideNightModeTest : public ControlsTest {
 protected:
  WideNightModeTest() : ControlsTest({480, 640, 192}) {}
};

TEST_F(WideNightModeTest, LevelButtonsKeepToTheRightEdge) {
  struct Case {
    int width;
    double scale;
    int shift;  // width - 240 * scale
  };
  // The shift is what the scaled 240-pixel layout leaves free on the right: 480 - 480 = 0 at scale
  // 2, and 480 - 240 = 240 at scale 1.
  for (const Case& c : {Case{480, 2.0, 0}, Case{480, 1.0, 240}}) {
    DisplayScaleX = DisplayScaleY = c.scale;
    plat::Rect template138 = plat::DialogUnitsToPixels(75, 38, 15, 10);
    int left = -1;
    h.OnIdle([&] {
      plat::WindowId d = TopDialog();
      // The value -1 means not yet measured, so the callback measures and taps Ok once per case.
      if (!d || left >= 0) return false;
      left = plat::GetWindowRect(plat::GetDialogItem(d, 138)).left;
      plat::Point ok = CentreOf(d, plat::kIdOk);
      h.input().Tap(ok.x, ok.y);
      return true;
    });
    NightModeDialog();
    Settle();
    // The callback holds references to locals of this loop pass, so it is removed before they go
    // out of scope.
    h.OnIdle({});
    EXPECT_EQ(left, template138.left + c.shift) << "scale " << c.scale;
  }
}

}  // namespace
