/*
 * Runs a form that consists of a title tab alone. Each open dialog has a record in a map keyed by
 * its window, made at initialisation and dropped on the close command or on destruction; paint,
 * activation and pen input look it up and do without it when it is gone. The tab is measured once
 * at initialisation, and that same rectangle then serves both for drawing and for hit-testing the
 * title menu. The drawing callback takes no arguments, so the paint case hands it the record
 * through a file-level pointer.
 */
#include "shell/plain_form.h"

#include <map>
#include <string>

#include "platform/core/info.h"
#include "platform/window.h"
#include "shell/color_scheme.h"
#include "shell/display_scale.h"
#include "shell/draw_target.h"
#include "shell/fonts.h"
#include "shell/form_state.h"
#include "shell/forms.h"

namespace {

struct PlainForm {
  int justOpened = 0;
  ShellActivationRecord activation;
  std::string title;  // as shown: "&&" is one ampersand
  plat::Rect tab;
};

std::map<plat::WindowId, PlainForm> plainForms;
// Set only for the length of the PaintForm call; DrawPlainForm draws nothing while it is null.
const PlainForm* painting = nullptr;

// Skips the second of two ampersands: "Sun && Moon" becomes "Sun & Moon", and four in a row become
// two. A single one stays, and a null title gives an empty string.
std::string ShownTitle(const char* title) {
  std::string shown;
  for (const char* p = title; p && *p; ++p) {
    shown += *p;
    if (p[0] == '&' && p[1] == '&') ++p;
  }
  return shown;
}

// The tab: the title's width in font slot 1 plus 12 * scale, 24 * scale high.
plat::Rect MeasureTab(plat::WindowId dialog, const std::string& title) {
  // CharsWidth measures with the current font on the current draw target, so the dialog is made
  // the target first; slot 0 and the context are given back before returning.
  SetDrawWindow(dialog, plat::GetDC(dialog));
  FontSet(1);
  const int w = CharsWidth(title.c_str(), static_cast<int>(title.size()));
  FontSet(0);
  FreeDrawContext();
  return plat::Rect::FromSize(0, 0, w + ScaledX(12), ScaledY(24));
}

// The tab's top corners are round; the title sits on it in the selected-text colour.
void DrawPlainForm() {
  plat::DC* dc = GetDrawDC();
  if (!dc || !painting) return;
  const plat::Rect& tab = painting->tab;
  // A tab 24 high gives r = 16: the corners curve over 8 pixels, and the title starts 5 in from
  // the left.
  const int r = 2 * tab.height() / 3;
  dc->SetPen(GetSelectPen());
  dc->SetBrush(GetSelectBrush());
  dc->RoundRect(tab, r, r);
  // RoundRect rounds all four corners; this fill from half of r downward squares the bottom two
  // again.
  dc->FillRect({tab.left, tab.top + r / 2, tab.right, tab.bottom}, GetSelectColor());
  FontSet(1);
  const plat::Color text = dc->SetTextColor(GetSelectTextColor());
  const plat::BackMode mode = dc->SetBackMode(plat::BackMode::Transparent);
  const std::string& title = painting->title;
  const int y = tab.top + (tab.height() - CharsHeight()) / 2;
  DrawChars(title.c_str(), static_cast<int>(title.size()), tab.left + r / 3, y);
  FontSet(0);
  dc->SetTextColor(text);
  dc->SetBackMode(mode);
}

}  // namespace

intptr_t PlainFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam, uint32_t formId,
                       const char* title) {
  namespace msg = plat::msg;
  switch (message) {
    case msg::kInitDialog: {
      InitFormDialog(dialog);
      // One form at a time: one still recorded open is closed first.
      if (OpenFormWindow && OpenFormWindow != dialog) {
        ShowInfo("InitTitle Close Dialog", "");
        // This must come before OpenFormWindow takes the new dialog below, or the record of the
        // earlier form would be lost while it is still open.
        CloseForm(0);
      }
      PlainForm& form = plainForms[dialog];
      // The window text gets the title as passed, doubled ampersands included; only the drawn tab
      // uses the shortened form.
      plat::SetWindowText(dialog, title ? title : "");
      form.title = ShownTitle(title);
      OpenFormWindow = dialog;
      SetActiveForm(dialog);
      LastTopMenu = 0;
      form.tab = MeasureTab(dialog, form.title);
      plat::SetFocus(dialog);
      PushFormHistory(formId);
      form.justOpened = 1;
      return 1;
    }
    case msg::kPaint: {
      auto it = plainForms.find(dialog);
      if (it == plainForms.end()) return 0;
      painting = &it->second;
      PaintForm(dialog, DrawPlainForm, &it->second.justOpened, 0, 1);
      painting = nullptr;
      return 1;
    }
    case msg::kEraseBackground:
      return 1;
    case msg::kActivate: {
      auto it = plainForms.find(dialog);
      if (it != plainForms.end())
        HandleFormActivate(dialog, wparam, lparam, &it->second.activation, it->second.justOpened);
      return 0;
    }
    case msg::kLButtonDown:
    case msg::kLButtonDoubleClick: {
      auto it = plainForms.find(dialog);
      const plat::Point p{plat::ParamX(lparam), plat::ParamY(lparam)};
      // A press outside the tab is still answered with 1, but opens no menu.
      if (it != plainForms.end() && it->second.tab.contains(p) && formServices.trackTitleMenu)
        formServices.trackTitleMenu(dialog);
      return 1;
    }
    case msg::kCommand:
      switch (plat::CommandId(wparam)) {
        case kCmdOk:
          ReturnToPreviousForm();
          return 1;
        case kCmdCloseForm:
          // The record goes first, so messages that arrive while the form closes find none; the
          // erase on destruction then has nothing left to remove, which a map allows.
          plainForms.erase(dialog);
          CloseForm(static_cast<int>(formId));
          return 1;
      }
      return 0;
    case msg::kDestroy:
      plainForms.erase(dialog);
      return 0;
  }
  return 0;
}
