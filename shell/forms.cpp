#include "shell/forms.h"

#include <algorithm>
#include <cstdio>

#include "platform/dialog.h"
#include "platform/system.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "shell/color_scheme.h"
#include "shell/compat.h"
#include "shell/display_scale.h"
#include "shell/draw_target.h"
#include "shell/fonts.h"
#include "shell/form_state.h"
#include "shell/program_slips.h"

FormServices formServices;
int LastTopMenu = 0;

namespace {

plat::Size ScreenPixels() { return {plat::Screen().width(), plat::Screen().height()}; }

// The main window back to the full screen, repainting what the form covered.
void RefitMainWindow() {
  const plat::WindowId main = plat::GetMainWindow();
  if (!main) return;
  const plat::Rect old = plat::GetWindowRect(main);
  const plat::Size screen = ScreenPixels();
  plat::MoveWindow(main, {0, 0, screen.width, screen.height}, false);
  plat::ShowWindow(main, true);
  SetFullScreenMode(main, kFullScreenFlags);
  const plat::Rect area{0, 0, old.width(), old.height()};
  plat::InvalidateRect(main, &area, false);
  plat::UpdateWindow(main);
}

// Set while an activation opens the catalogue files. A box about a missing
// or old file takes the activation and gives it back when answered: those
// changes are the program's own, so they neither close the files being
// opened nor open them again (which would show the box again, for ever).
bool openingCatalogs = false;

// See FormReopenedInPlace.
bool reopenedInPlace = false;

// A control laid out to end a little past the screen's right or bottom edge
// (a rounding of the layout's units, an icon one pixel too far) moves in by
// as much; one that reaches far past is the layout's own fault, left as is.
void KeepControlsOnScreen(plat::WindowId dialog) {
  const plat::Point origin = plat::ClientToScreen(dialog, {0, 0});
  const plat::Rect screen{0, 0, ScreenPixels().width - origin.x, ScreenPixels().height - origin.y};
  for (plat::WindowId c : plat::GetChildren(dialog)) {
    const plat::Rect r = plat::GetWindowRect(c).offset(-origin.x, -origin.y);
    const int dx = std::min(0, screen.right - r.right), dy = std::min(0, screen.bottom - r.bottom);
    if ((dx == 0 && dy == 0) || -dx * 4 > r.width() || -dy * 4 > r.height()) continue;
    if (r.left + dx < 0 || r.top + dy < 0) continue;
    plat::MoveWindow(c, r.offset(dx, dy), false);
  }
}

}  // namespace

void GotoForm(uint32_t formId) {
  formId &= 0xFFFF;
  reopenedInPlace = OpenFormWindow != 0 && formId == CurrentFormId;
  // A click made before the new form shows is not meant for it.
  plat::DropPenInputUntilShown();
  CloseActiveForm();
  plat::PostMessage(plat::GetMainWindow(), plat::msg::kCommand, plat::MakeCommandParam(kCmdOpenForm),
                    static_cast<intptr_t>(formId));
  SetCurrentFormId(formId);
}

bool FormReopenedInPlace() { return reopenedInPlace; }

void ReturnToPreviousForm() {
  PopFormHistory();
  GotoForm(FormHistory[6] & 0xFFFF);
}

void CloseActiveForm() {
  if (!OpenFormWindow) return;
  RefitMainWindow();
  plat::SendMessage(OpenFormWindow, plat::msg::kCommand, plat::MakeCommandParam(kCmdCloseForm));
  RefitMainWindow();
}

void CloseForm(int) {
  if (OpenFormWindow) {
    const plat::WindowId form = OpenFormWindow;
    OpenFormWindow = 0;
    plat::DestroyWindow(form);
  }
  if (ControlRegistry.count <= 0) return;
  // An id left behind is a slip of the form that closed: for the developer.
  for (int32_t i = 0; i < ControlRegistry.count; ++i)
    ReportProgramSlip("a control still registered when its form closed:", ControlRegistry.slots[static_cast<size_t>(i)]);
  ControlRegistry.count = 0;
}

void PaintForm(plat::WindowId dialog, FormDrawFunc draw, int* justOpened, int margin, int underline) {
  const plat::Rect client = plat::GetClientRect(dialog);
  const int bandBottom = ScaledY(24);
  const plat::Rect band{0, bandBottom - ScaledY(2), client.width(), bandBottom};
  if (underline) plat::InvalidateRect(dialog, &band, false);

  plat::DC dc = plat::BeginPaint(dialog);
  SetDrawWindow(dialog, dc);
  // A form's drawing may paint a control, whose bracket replaces the draw
  // context: take the current one after each step, never a kept reference.
  if (justOpened && *justOpened) {
    KeepControlsOnScreen(dialog);
    GetDrawDC()->FillRect(client, GetBackColor());
    if (draw) draw();
    SaveFormOffscreen();
    *justOpened = 0;
    plat::SetFocus(dialog);
  } else {
    RestoreFormOffscreen(margin);
    if (margin)
      GetDrawDC()->FillRect({0, client.height() - ScaledY(22), client.width(), client.height()}, GetBackColor());
  }
  if (underline) GetDrawDC()->FillRect(band, GetSelectColor());
  plat::EndPaint(dialog);
  // The form draws on outside its paints: not only in this paint's area.
  RefreshDrawWindow(dialog, true);
}

void FitFormToScreen(plat::WindowId dialog) {
  const plat::Rect window = plat::GetWindowRect(dialog);
  const plat::Rect client = plat::GetClientRect(dialog);
  const int screenHeight = ScreenPixels().height;
  // The handheld's menu-bar allowance; a form that already covers the screen
  // keeps its size, so refits never make it grow.
  int height = client.height();
  if (height < screenHeight) height += ScaledX(26);
  plat::MoveWindow(dialog, plat::Rect::FromSize(window.left, window.top, client.width(), height), false);
  plat::ShowWindow(dialog, true);
  SetFullScreenMode(dialog, kFullScreenFlags);
}

void InitFormDialog(plat::WindowId dialog) { FitFormToScreen(dialog); }

void HandleFormActivate(plat::WindowId dialog, uintptr_t wparam, intptr_t lparam, ShellActivationRecord*,
                        int justOpened) {
  if (justOpened || openingCatalogs) return;
  // The other window is the program's own (a message box, a popup) or 0 for
  // outside the program (another program, the power key). Only the outside
  // closes and reopens the catalogue files: whoever shows a box may hold
  // their data across it.
  const bool outside = lparam == 0;
  if ((wparam & 0xFFFF) == 0) {
    if (outside && formServices.closeAllCatalogs) formServices.closeAllCatalogs();
    return;
  }
  FitFormToScreen(dialog);
  if (outside && formServices.ensureCatalogsOpen) {
    openingCatalogs = true;
    formServices.ensureCatalogsOpen(1);
    openingCatalogs = false;
  }
  plat::SetFocus(dialog);
}

void DrawRuleUnderControl(plat::WindowId dialog, plat::DC& dc, int controlId) {
  const plat::WindowId control = plat::FindChild(dialog, controlId & 0xFFFF);
  if (!control) return;
  const plat::Rect r = plat::GetWindowRect(control);
  const plat::Point bottom = plat::ScreenToClient(dialog, {r.left, r.bottom});
  const int width = plat::GetWindowRect(dialog).width();
  dc.FillRect({0, bottom.y - ScaledY(2), width, bottom.y}, GetSelectColor());
}

void DrawTitleUnderline(plat::WindowId window, plat::DC& dc) {
  const int width = plat::GetWindowRect(window).width();
  dc.FillRect({0, ScaledY(22), width, ScaledY(24)}, GetSelectColor());
}

plat::WindowId CreateFormDialog(int formId, FormDialogProc proc) {
  // Texts go without boxes unless a drawing asks for them: whatever mode the
  // last form's drawing left (white boxes on a night screen) ends with it.
  SetTransparentText(1);
  // A form without a template of its own is a bare full-screen dialog.
  const plat::DialogTemplate* t = plat::FindDialogTemplate(formId);
  const plat::DialogTemplate bare{formId, "", plat::dlg::kFullScreen};
  return plat::CreateDialog(t ? *t : bare, plat::GetMainWindow(), proc);
}
