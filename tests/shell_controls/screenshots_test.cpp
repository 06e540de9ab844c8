// Pictures of a form with every control kind and of each modal dialog, by
// day and at night, written to the build folder to be looked at.
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/system.h"
#include "shell/color_scheme.h"
#include "shell/fields.h"
#include "shell/forms.h"
#include "shell/icon_buttons.h"
#include "shell/modal_dialogs.h"
#include "shell/popups.h"
#include "shell/title.h"
#include "tests/shell_controls/fixture.h"

namespace {

// Replaces the base fixture's form with one that paints itself in the current colour scheme, so
// that the pictures show day and night colours behind the controls too.
class ScreenshotTest : public ControlsTest {
 protected:
  ScreenshotTest() {
    plat::RegisterWindowClass({"schemeform", [](plat::WindowId w, uint32_t m, uintptr_t wp, intptr_t lp) -> intptr_t {
                                 // The background colour is asked for at each erase, so a scheme
                                 // change shows once the window is invalidated. Returning 1
                                 // reports the erase as done.
                                 if (m == plat::msg::kEraseBackground) {
                                   plat::DC dc = plat::GetDC(w);
                                   dc.FillRect(plat::GetClientRect(w), GetBackColor());
                                   return 1;
                                 }
                                 if (m == plat::msg::kPaint) {
                                   plat::DC dc = plat::BeginPaint(w);
                                   DrawTitleUnderline(w, dc);
                                   plat::EndPaint(w);
                                   return 0;
                                 }
                                 // The message's wparam is the id of the tapped field. The dialog
                                 // opened here is the one the first ShootDialog call of the dialog
                                 // test waits for.
                                 if (m == kMsgFieldTapped) EditFieldDialog(w, static_cast<int>(wp), "Object:", 32);
                                 return plat::DefWindowProc(w, m, wp, lp);
                               }});
    // The old form goes first; the new one must then be made both the main window and the active
    // form, because calls such as SetField take only a control id and find the control through the
    // active form.
    plat::DestroyWindow(form);
    form = plat::CreateWindow({"schemeform", "", plat::style::kVisible, plat::Rect::FromSize(0, 0, 240, 320)});
    plat::SetMainWindow(form);
    SetActiveForm(form);
  }
  // The scheme outlives the form, and the dialog test finishes at night level 2, so the day
  // colours are put back for whatever test runs next.
  ~ScreenshotTest() override { ApplyNightColors(0); }

  plat::WindowId Make(std::string_view cls, int id, plat::Rect r, const std::string& text = "", uint32_t style = 0) {
    return plat::CreateWindow({std::string(cls), text, plat::style::kVisible | style, r, form, 0, id});
  }

  // Each control is created as a plain window first and then set up by the Init call for its kind,
  // which finds it by form and id. Rows are added last-first, so the lower list reads Venus, Mars,
  // Jupiter, Saturn.
  void BuildForm() {
    Make(plat::kStaticClass, 8001, plat::Rect::FromSize(0, 0, 40, 16));
    InitTitle(form, 8001, "Controls");
    Make(plat::kStaticClass, 310, plat::Rect::FromSize(5, 34, 60, 18), "Drive");
    InitLabel(form, 310);
    Make(plat::kStaticClass, 400, plat::Rect::FromSize(70, 34, 130, 18));
    Make(plat::kListViewClass, 401, plat::Rect::FromSize(70, 52, 130, 40), "", plat::ctl::kBorder);
    for (const char* row : {"SkyCommander", "LX200", "None"}) AddListItem(form, 401, row);
    InitPopup(form, 400, 401, -1, -1, 1);
    Make(plat::kStaticClass, 300, plat::Rect::FromSize(5, 62, 230, 40));
    InitField(form, 300, 0);
    SetField(300, "M 31, the Andromeda Galaxy, a text that wraps onto the next ruled line");
    Make(plat::kEditClass, 302, plat::Rect::FromSize(5, 110, 100, 20), "12h30m", plat::ctl::kBorder);
    InitField(form, 302, 1);
    Make(plat::kButtonClass, 5023, plat::Rect::FromSize(5, 140, 10, 10));
    Make(plat::kButtonClass, 5024, plat::Rect::FromSize(40, 140, 10, 10));
    Make(plat::kButtonClass, 5089, plat::Rect::FromSize(75, 140, 10, 10));
    InitButtonIcon(form, 5023, 5037, 0, 0);
    InitButtonIcon(form, 5024, 5031, 0, 0);
    InitButtonIcon(form, 5089, 5076, 1, plat::Rgb(0, 255, 0));
    Make(plat::kListViewClass, 600, plat::Rect::FromSize(5, 180, 150, 80), "", plat::ctl::kBorder);
    for (const char* row : {"Saturn", "Jupiter", "Mars", "Venus"}) AddListItem(form, 600, row);
    InitList(form, 600, -1, 1, 0);
  }

  void Night(int level) {
    Preferences.NightMode = level;
    ApplyNightColors(level);
    plat::InvalidateRect(form, nullptr, true);
    // Child windows paint themselves, so invalidating the form alone could leave controls in the
    // old colours. Settle then lets the painting finish before a picture is taken.
    for (plat::WindowId c : plat::GetChildren(form)) plat::InvalidateRect(c, nullptr, true);
    Settle();
  }

  void Save(const std::string& name) {
    std::string error;
    EXPECT_TRUE(h.SaveScreenshot(OutputPath(name), &error)) << error;
  }

  // Shows dialog shots by running `open`, which runs a modal dialog; the shot
  // is taken once it is idle, then `close` ends it.
  void ShootDialog(const std::string& name, const std::function<void()>& open, int closeId) {
    bool shot = false;
    // Must be registered before `open` runs, since a modal dialog does not return until something
    // ends it, and that something is the tap queued here.
    h.OnIdle([&] {
      plat::WindowId d = TopDialog();
      if (shot || !d || h.input().pendingSteps() > 0) return false;
      shot = true;
      Save(name);
      plat::Point p = CentreOf(d, closeId);
      h.input().Tap(p.x, p.y);
      return true;
    });
    open();
    // `open` may merely queue a tap, as for the field dialog; the dialog then appears, is pictured
    // and closes during this call.
    Settle();
    // The handler refers to locals of this function and must not outlive it.
    h.OnIdle({});
    EXPECT_TRUE(shot) << name;
  }
};

TEST_F(ScreenshotTest, FormWithEveryControlKind) {
  BuildForm();
  Settle();
  Save("controls_day.png");
  Night(2);
  Save("controls_night.png");
  Night(0);

  bool shot = false;
  h.OnIdle([&] {
    if (shot || !PopupIsOpen(plat::GetDialogItem(form, 400)) || h.input().pendingSteps() > 0) return false;
    shot = true;
    Save("controls_popup_open.png");
    // The open list spans x 70 to 200, so this tap falls outside it and closes it without a
    // choice.
    h.input().Tap(230, 300);
    return true;
  });
  // The trigger covers x 70 to 200 and y 34 to 52, so the tap opens its list.
  h.input().Tap(150, 42);
  Settle();
  EXPECT_TRUE(shot);
}

TEST_F(ScreenshotTest, EachDialogByDayAndNight) {
  BuildForm();
  Settle();
  for (int level : {0, 2}) {
    Night(level);
    std::string when = level ? "night" : "day";
    // The point (20, 70) lies in field 300, which covers x 5 to 235 and y 62 to 102.
    ShootDialog("dialog135_" + when + ".png", [&] { h.input().Tap(20, 70); }, plat::kIdCancel);
    ShootDialog("dialog2950_" + when + ".png", [&] {
      // The buffers are filled afresh for each picture and stay alive for the whole modal call.
      // The degree sign's literal is split because a hex escape takes in all the hex digits after
      // it, and "16" would become part of it.
      char name[32] = "M 31", ra[32] = "00h42m44s", dec[32] = "+41\xB0" "16'";
      PositionInputDialog(form, 1, name, ra, dec);
    }, 2956);
    ShootDialog("dialog1999_" + when + ".png", [&] { NightModeDialog(); }, plat::kIdOk);
  }
  EXPECT_EQ(h.failure(), "");
}

}  // namespace
