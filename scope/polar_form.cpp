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

constexpr char kTitle[] = "PolarAssistant";
constexpr plat::Color kInfoKey = plat::Rgb(0, 255, 0);
constexpr const char* kMethodRows[] = {"Quick"};

plat::WindowId formDialog = 0;
int justOpened = 1;
ShellActivationRecord activation;

void TakeDeviceClock() {
  int32_t* t = PolarAssistantDateTime;
  int v[6];
  GetLocalDateTime(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
  for (int i = 0; i < 6; ++i) t[i] = v[i];
}

// Draws the page on the form's window and keeps the picture.
void Redraw() {
  if (!formDialog) return;
  plat::DC dc = plat::GetDC(formDialog);
  SetDrawWindow(formDialog, dc);
  PolarAssistantShowPage();
  DrawTitleUnderline(formDialog, dc);  // the page's erase took it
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
    if (formDialog) EraseWindow(formDialog);
    ShowControl(GetActiveForm(), kCtlPolarDate, 1);
    ShowControl(GetActiveForm(), kCtlPolarTime, 1);
    // The dials end above the bottom row's controls.
    Rect back{};
    if (formDialog) GetObjectBounds(formDialog, kCtlPolarBack, &back);
    DrawPolarFinderView(back.height > 0 ? back.y - 1 : 0);
  }
}

void PolarAssistantCommand(int controlId) {
  switch (controlId) {
    case kCtlPolarBack: ReturnToPreviousForm(); break;
    case kCtlPolarMethod:
      if (const int row = GetListSelection(kCtlPolarMethodList); row >= 0) PolarAssistantMethod = row;
      Redraw();
      break;
    case kCtlPolarDate:
    case kCtlPolarTime: {
      int32_t* t = PolarAssistantDateTime;
      int v[6] = {t[0], t[1], t[2], t[3], t[4], t[5]};
      SelectDateTime(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
      for (int i = 0; i < 6; ++i) t[i] = v[i];
      Redraw();
      break;
    }
    case kCtlPolarClock:
      TakeDeviceClock();
      Redraw();
      break;
    case kCtlPolarInfo:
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
  justOpened = 1;
}

intptr_t PolarAssistantFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  namespace msg = plat::msg;
  switch (message) {
    case msg::kInitDialog:
      InitFormDialog(dialog);
      plat::SetWindowText(dialog, kTitle);
      InitTitle(dialog, kCtlPolarTitle, kTitle);
      formDialog = dialog;
      InitButtonIcon(dialog, kCtlPolarInfo, kBmpInfo, 1, kInfoKey);
      InitButtonIcon(dialog, kCtlPolarClock, kBmpClock, 0, 0);
      InitButtonIcon(dialog, kCtlPolarBack, kBmpBack, 0, 0);
      SetListChoices(plat::GetDialogItem(dialog, kCtlPolarMethodList), kMethodRows, 1);
      InitPopup(dialog, kCtlPolarMethod, kCtlPolarMethodList, 1, -1, PolarAssistantMethod);
      InitField(dialog, kCtlPolarDate, 0);
      InitField(dialog, kCtlPolarTime, 0);
      justOpened = 1;
      return 1;
    case msg::kPaint:
      if (justOpened) {
        const plat::Rect client = plat::GetClientRect(dialog);
        PolarAssistantRelayout(dialog, client.width(), client.height());
      }
      PaintForm(dialog, PolarAssistantFirstPaint, &justOpened, ScaledY(22), 1);
      return 1;
    case msg::kEraseBackground:
      return 1;
    case msg::kActivate:
      HandleFormActivate(dialog, wparam, lparam, &activation, justOpened);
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
        PolarAssistantClose(dialog);
        if (formDialog == dialog) formDialog = 0;
        CloseForm(static_cast<int>(kFormPolarAssistant));
        return 1;
      }
      PolarAssistantCommand(id);
      return 1;
    }
    case msg::kClose:
      PolarAssistantClose(dialog);
      if (formDialog == dialog) formDialog = 0;
      return 0;
    case msg::kDestroy:
      if (formDialog == dialog) formDialog = 0;
      return 0;
  }
  return 0;
}
