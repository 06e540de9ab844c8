/*
 * Runs the polar assistant's page as a dialog, with PolarAssistantFormProc turning window messages
 * into painting, commands and closing. The first paint goes through PaintForm with
 * PolarAssistantFirstPaint as its callback; later changes go through PolarAssistantCommand, which
 * stores the new date, time or method and then calls PolarRedraw. Both ways end in
 * PolarAssistantShowPage, which takes its values from the shared PolarAssistantDateTime and
 * PolarAssistantMethod, so these must be stored before it runs. The date and time outlive the
 * window.
 */
#include "scope/polar_form.h"

#include <cstdio>

#include "compute/number_text.h"
#include "platform/color.h"
#include "platform/core/info.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "resources/ids.h"
#include "resources/scope_templates.h"
#include "scope/polar_finder.h"
#include "services/datetime_form.h"
#include "shell/compat.h"
#include "shell/device_utils.h"
#include "shell/display_scale.h"
#include "shell/draw_primitives.h"
#include "shell/draw_target.h"
#include "shell/fields.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "shell/icon_buttons.h"
#include "shell/popups.h"
#include "shell/title.h"

int32_t PolarAssistantMethod = 0;

namespace {

constexpr char kPolarTitle[] = "PolarAssistant";
constexpr plat::Color kPolarInfoKey = plat::Rgb(0, 255, 0);
constexpr const char* kMethodRows[] = {"Quick"};

// The open form's window, or 0 when there is none. It is cleared only by the window it names, so a
// late message from another one cannot wipe it.
plat::WindowId polarFormDialog = 0;
int polarJustOpened = 1;
ShellActivationRecord polarActivation;

void TakeDeviceClock() {
  int32_t* t = PolarAssistantDateTime;
  // The clock call fills int variables while the shared array is int32_t, so the values pass
  // through a local copy.
  int v[6];
  GetLocalDateTime(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
  for (int i = 0; i < 6; ++i) t[i] = v[i];
}

// Draws the page on the form's window and keeps the picture.
void PolarRedraw() {
  if (!polarFormDialog) return;
  plat::DC dc = plat::GetDC(polarFormDialog);
  // The page draws on the current draw target, so the window is selected first; the picture is
  // kept last, so that it includes the title's underline.
  SetDrawWindow(polarFormDialog, dc);
  PolarAssistantShowPage();
  DrawTitleUnderline(polarFormDialog, dc);  // the page's erase took it
  SaveFormOffscreen();
}

}  // namespace

void PolarAssistantRelayout(plat::WindowId dialog, int clientWidth, int clientHeight) {
  int dx = 0, dy = 0;
  if (!LayoutOffset(dialog, clientWidth, clientHeight, &dx, &dy)) return;
  if (dy)
    for (int id : {kCtlPolarBack, kCtlPolarDate, kCtlPolarTime, kCtlPolarClock}) MoveControlBy(dialog, id, 0, dy, 0, 0);
  if (dx) MoveControlBy(dialog, kCtlPolarInfo, dx, 0, 0, 0);
}

void PolarAssistantFirstPaint() {
  // A negative year means the time was never set. Later openings skip this and keep the date and
  // time chosen before.
  if (PolarAssistantDateTime[0] < 0) TakeDeviceClock();
  PushFormHistory(kFormPolarAssistant);
  // The view reduces its own FK5 record of Polaris: the default star list
  // is not needed here.
  PolarAssistantShowPage();
}

void PolarAssistantShowPage() {
  const int32_t* t = PolarAssistantDateTime;
  char text[32];
  DateToStr(text, t[2], t[1], t[0], sizeof text);
  SetField(kCtlPolarDate, text);
  std::snprintf(text, sizeof text, "%02d:%02d", t[3], t[4]);
  SetField(kCtlPolarTime, text);
  SetPopupList(kCtlPolarMethod, kCtlPolarMethodList, PolarAssistantMethod);
  if (PolarAssistantMethod == 0) {
    // The erase comes before the fields are shown and the dials drawn, since it would wipe them
    // out.
    if (polarFormDialog) EraseWindow(polarFormDialog);
    ShowControl(GetActiveForm(), kCtlPolarDate, 1);
    ShowControl(GetActiveForm(), kCtlPolarTime, 1);
    // The dials end above the bottom row's controls.
    Rect back{};
    // Without a window the rectangle stays empty and 0 is passed, which makes the dials use the
    // whole screen height. With the button's top at 290 they must end at 289.
    if (polarFormDialog) GetObjectBounds(polarFormDialog, kCtlPolarBack, &back);
    DrawPolarFinderView(back.height > 0 ? back.y - 1 : 0);
  }
}

void PolarAssistantCommand(int controlId) {
  switch (controlId) {
    case kCtlPolarBack: ReturnToPreviousForm(); break;
    case kCtlPolarMethod:
      // A negative row means that nothing is selected: the method stays, and the page is redrawn
      // all the same.
      if (const int row = GetListSelection(kCtlPolarMethodList); row >= 0) PolarAssistantMethod = row;
      PolarRedraw();
      break;
    case kCtlPolarDate:
    case kCtlPolarTime: {
      int32_t* t = PolarAssistantDateTime;
      int v[6] = {t[0], t[1], t[2], t[3], t[4], t[5]};
      SelectDateTime(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
      for (int i = 0; i < 6; ++i) t[i] = v[i];
      PolarRedraw();
      break;
    }
    case kCtlPolarClock:
      TakeDeviceClock();
      PolarRedraw();
      break;
    case kCtlPolarInfo:
      // The space after \x95 is needed: a hex escape runs on through every hex digit that follows,
      // and the D of "Displays" is one.
      ShowInfo("\x95 Displays the current position of Polaris as seen through a PolarFinder scope for a quick "
               "alignment.",
               "\x95 Use clock button to update time or tap on date and time to manually adjust.");
      break;
  }
}

void PolarAssistantClose(plat::WindowId dialog) {
  for (int id : {kCtlPolarTitle, kCtlPolarInfo, kCtlPolarMethod, kCtlPolarBack, kCtlPolarDate, kCtlPolarTime,
                 kCtlPolarClock})
    FreeControl(dialog, id);
  // Set again so that the next opening is laid out and painted as a first one. Clearing
  // polarFormDialog is left to the caller.
  polarJustOpened = 1;
}

intptr_t PolarAssistantFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  namespace msg = plat::msg;
  switch (message) {
    case msg::kInitDialog:
      InitFormDialog(dialog);
      plat::SetWindowText(dialog, kPolarTitle);
      InitTitle(dialog, kCtlPolarTitle, kPolarTitle);
      polarFormDialog = dialog;
      InitButtonIcon(dialog, kCtlPolarInfo, kBmpInfo, 1, kPolarInfoKey);
      InitButtonIcon(dialog, kCtlPolarClock, kBmpClock, 0, 0);
      InitButtonIcon(dialog, kCtlPolarBack, kBmpBack, 0, 0);
      SetListChoices(plat::GetDialogItem(dialog, kCtlPolarMethodList), kMethodRows, 1);
      InitPopup(dialog, kCtlPolarMethod, kCtlPolarMethodList, 1, -1, PolarAssistantMethod);
      InitField(dialog, kCtlPolarDate, 0);
      InitField(dialog, kCtlPolarTime, 0);
      polarJustOpened = 1;
      return 1;
    case msg::kPaint:
      // The layout moves controls by an offset, not to fixed places, so it runs only while the
      // form counts as just opened; repeating it would shift them again.
      if (polarJustOpened) {
        const plat::Rect client = plat::GetClientRect(dialog);
        PolarAssistantRelayout(dialog, client.width(), client.height());
      }
      PaintForm(dialog, PolarAssistantFirstPaint, &polarJustOpened, ScaledY(22), 1);
      return 1;
    case msg::kEraseBackground:
      // Reported as handled, because PolarAssistantShowPage erases the window itself.
      return 1;
    case msg::kActivate:
      HandleFormActivate(dialog, wparam, lparam, &polarActivation, polarJustOpened);
      return 0;
    case kMsgFieldTapped:
      PolarAssistantCommand(static_cast<int>(wparam));
      return 1;
    case msg::kCommand: {
      const int id = plat::CommandId(wparam);
      if (id == kCmdOk) {
        ReturnToPreviousForm();
        return 1;
      }
      if (id == kCmdCloseForm) {
        // The controls are freed while the dialog still exists, and CloseForm comes last. The
        // kClose message does the same cleanup without calling CloseForm.
        PolarAssistantClose(dialog);
        if (polarFormDialog == dialog) polarFormDialog = 0;
        CloseForm(static_cast<int>(kFormPolarAssistant));
        return 1;
      }
      PolarAssistantCommand(id);
      return 1;
    }
    case msg::kClose:
      PolarAssistantClose(dialog);
      if (polarFormDialog == dialog) polarFormDialog = 0;
      return 0;
    case msg::kDestroy:
      if (polarFormDialog == dialog) polarFormDialog = 0;
      return 0;
  }
  return 0;
}
