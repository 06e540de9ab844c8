#include "shell/forms.h"

#include <cstdio>

#include "platform/dialog.h"
#include "platform/info.h"
#include "platform/system.h"
#include "platform/window.h"
#include "resources/form_templates.h"
#include "settings/records/preferences.h"
#include "shell/form_colors.h"
#include "shell/form_state.h"
#include "shell/text_utils.h"

FormServices formServices;
int LastTopMenu = 0;

namespace {

plat::DC* paintDC = nullptr;

int Scaled(int designPixels) { return static_cast<int>(designPixels * plat::DisplayScale()); }

plat::Size ScreenSize() { return {plat::Screen().width(), plat::Screen().height()}; }

// The main window back to the full screen, repainting what the form covered.
void RefitMainWindow() {
  const plat::WindowId main = plat::GetMainWindow();
  if (!main) return;
  const plat::Rect old = plat::GetWindowRect(main);
  const plat::Size screen = ScreenSize();
  plat::MoveWindow(main, {0, 0, screen.width, screen.height}, false);
  plat::ShowWindow(main, true);
  SetFullScreenMode(main, kFullScreenFlags);
  const plat::Rect area{0, 0, old.width(), old.height()};
  plat::InvalidateRect(main, &area, false);
  plat::UpdateWindow(main);
}

}  // namespace

void GotoForm(uint32_t formId) {
  formId &= 0xFFFF;
  CloseActiveForm();
  plat::PostMessage(plat::GetMainWindow(), plat::msg::kCommand, plat::MakeCommandParam(kCmdOpenForm),
                    static_cast<intptr_t>(formId));
  SetCurrentFormId(formId);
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
  // Every id left behind, each followed by a blank, as far as the buffer holds.
  size_t used = 0;
  txtBuffer[0] = '\0';
  for (int32_t i = 0; i < ControlRegistry.count; ++i) {
    char id[16];
    const int n = std::snprintf(id, sizeof id, "%d ", ControlRegistry.slots[static_cast<size_t>(i)]);
    if (n <= 0 || used + static_cast<size_t>(n) >= kTxtBufferSize) break;
    std::snprintf(txtBuffer + used, kTxtBufferSize - used, "%s", id);
    used += static_cast<size_t>(n);
  }
  ControlRegistry.count = 0;
  ShowInfo(txtBuffer, "");
}

void PaintForm(plat::WindowId dialog, FormDrawFunc draw, int* justOpened, int margin, int underline) {
  const double s = plat::DisplayScale();
  const plat::Rect client = plat::GetClientRect(dialog);
  const int bandBottom = static_cast<int>(24 * s);
  const plat::Rect band{0, bandBottom - static_cast<int>(2 * s), client.width(), bandBottom};
  if (underline) plat::InvalidateRect(dialog, &band, false);

  plat::DC dc = plat::BeginPaint(dialog);
  plat::DC* outer = paintDC;
  paintDC = &dc;
  const FormColors colors = CurrentFormColors();
  if (justOpened && *justOpened) {
    dc.FillRect(client, colors.background);
    if (draw) draw();
    *justOpened = 0;
    plat::SetFocus(dialog);
  } else {
    // Without a saved picture the form draws itself again; the bottom band
    // of a form with a margin is its own to fill.
    const plat::Rect body{0, 0, client.width(), client.height() - margin};
    dc.FillRect(body, colors.background);
    if (draw) draw();
    if (margin) {
      const int bandHeight = static_cast<int>(22 * s);
      dc.FillRect({0, client.height() - bandHeight, client.width(), client.height()},
                  colors.background);
    }
  }
  if (underline) dc.FillRect(band, colors.selection);
  paintDC = outer;
  plat::EndPaint(dialog);
}

plat::DC* CurrentFormDC() { return paintDC; }

void FitFormToScreen(plat::WindowId dialog) {
  const plat::Rect window = plat::GetWindowRect(dialog);
  const plat::Rect client = plat::GetClientRect(dialog);
  const int screenHeight = ScreenSize().height;
  // The handheld's menu-bar allowance; a form that already covers the screen
  // keeps its size, so refits never make it grow.
  int height = client.height();
  if (height < screenHeight) height += Scaled(26);
  plat::MoveWindow(dialog, plat::Rect::FromSize(window.left, window.top, client.width(), height), false);
  plat::ShowWindow(dialog, true);
  SetFullScreenMode(dialog, kFullScreenFlags);
}

void InitFormDialog(plat::WindowId dialog) { FitFormToScreen(dialog); }

void HandleFormActivate(plat::WindowId dialog, uintptr_t wparam, intptr_t, ShellActivationRecord*, int justOpened) {
  if (justOpened) return;
  if ((wparam & 0xFFFF) == 0) {
    if (formServices.closeAllCatalogs) formServices.closeAllCatalogs();
    return;
  }
  FitFormToScreen(dialog);
  if (formServices.ensureCatalogsOpen) formServices.ensureCatalogsOpen(1);
  plat::SetFocus(dialog);
}

void DrawRuleUnderControl(plat::WindowId dialog, plat::DC& dc, int controlId) {
  const plat::WindowId control = plat::FindChild(dialog, controlId & 0xFFFF);
  if (!control) return;
  const plat::Rect r = plat::GetWindowRect(control);
  const plat::Point bottom = plat::ScreenToClient(dialog, {r.left, r.bottom});
  const int width = plat::GetWindowRect(dialog).width();
  const int height = static_cast<int>(2 * plat::DisplayScale());
  dc.FillRect({0, bottom.y - height, width, bottom.y}, CurrentFormColors().selection);
}

void DrawTitleUnderline(plat::WindowId window, plat::DC& dc) {
  const double s = plat::DisplayScale();
  const int width = plat::GetWindowRect(window).width();
  dc.FillRect({0, static_cast<int>(22 * s), width, static_cast<int>(24 * s)},
              CurrentFormColors().selection);
}

plat::WindowId CreateFormDialog(int formId, FormDialogProc proc) {
  // A form with controls of its own is made from its template.
  if (const plat::DialogTemplate* t = FindFormTemplate(formId)) {
    const plat::WindowId dialog = plat::CreateDialog(*t, plat::GetMainWindow(), proc);
    return dialog && plat::IsWindow(dialog) ? dialog : 0;
  }
  static constexpr char kFormClass[] = "OrvinelleForm";
  if (!plat::IsWindowClassRegistered(kFormClass)) plat::RegisterWindowClass({kFormClass, plat::DefWindowProc, {}});
  // Laid out as under the handheld's menu bar; the form's initialisation
  // takes the bar's height back and covers the screen.
  const plat::Size screen = ScreenSize();
  plat::CreateParams params;
  params.className = kFormClass;
  params.rect = {0, 0, screen.width, screen.height - Scaled(26)};
  params.owner = plat::GetMainWindow();
  params.id = formId;
  const plat::WindowId dialog = plat::CreateWindow(params);
  if (!dialog) return 0;
  plat::SetWindowProc(dialog, proc);
  plat::SendMessage(dialog, plat::msg::kInitDialog);
  if (!plat::IsWindow(dialog)) return 0;
  plat::ShowWindow(dialog, true);
  return dialog;
}
