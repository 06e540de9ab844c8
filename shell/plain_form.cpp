#include "shell/plain_form.h"

#include <map>
#include <string>

#include "platform/dc.h"
#include "platform/font.h"
#include "platform/info.h"
#include "platform/system.h"
#include "platform/text.h"
#include "platform/window.h"
#include "shell/form_colors.h"
#include "shell/form_state.h"
#include "shell/forms.h"

namespace {

struct PlainForm {
  int justOpened = 0;
  ShellActivationRecord activation;
  std::string title;
};

std::map<plat::WindowId, PlainForm> plainForms;
const PlainForm* painting = nullptr;

std::shared_ptr<const plat::Font> TitleFont() {
  static std::shared_ptr<const plat::Font> font;
  static double scale = 0;
  if (!font || scale != plat::DisplayScale()) {
    scale = plat::DisplayScale();
    font = plat::Font::Create({static_cast<int>(-12 * scale), 700, ""});
  }
  return font;
}

// "&&" in a title shows one ampersand.
std::string ShownTitle(const std::string& title) {
  std::string shown;
  for (size_t i = 0; i < title.size(); ++i) {
    shown += title[i];
    if (title[i] == '&' && i + 1 < title.size() && title[i + 1] == '&') ++i;
  }
  return shown;
}

void DrawPlainForm() {
  plat::DC* dc = CurrentFormDC();
  if (!dc || !painting) return;
  const FormColors colors = CurrentFormColors();
  const plat::Rect tab = TitleTabRect(painting->title.c_str());
  const int r = 2 * tab.height() / 3;
  dc->SetPen({plat::Pen::Solid, 1, colors.selection});
  dc->SetBrush({plat::Brush::Solid, colors.selection});
  dc->RoundRect(tab, r, r);
  dc->FillRect({tab.left, tab.top + r / 2, tab.right, tab.bottom}, colors.selection);
  const auto previous = dc->SetFont(TitleFont());
  dc->SetTextColor(colors.selectedText);
  dc->SetBackMode(plat::BackMode::Transparent);
  plat::Rect text = tab;
  text.left += r / 3;
  dc->DrawText(plat::Cp1252ToU32(ShownTitle(painting->title)), text, plat::text::kSingleLine | plat::text::kVCenter);
  dc->SetFont(previous);
}

}  // namespace

plat::Rect TitleTabRect(const char* title) {
  const double s = plat::DisplayScale();
  const auto font = TitleFont();
  const int w = font ? font->TextWidth(plat::Cp1252ToU32(ShownTitle(title ? title : ""))) : 0;
  return plat::Rect::FromSize(0, 0, w + static_cast<int>(12 * s), static_cast<int>(24 * s));
}

intptr_t PlainFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam, uint32_t formId,
                       const char* title) {
  namespace msg = plat::msg;
  switch (message) {
    case msg::kInitDialog: {
      InitFormDialog(dialog);
      // One form at a time: one still recorded open is closed first.
      if (OpenFormWindow && OpenFormWindow != dialog) {
        ShowInfo("InitTitle Close Dialog", "");
        CloseForm(0);
      }
      PlainForm& form = plainForms[dialog];
      form.title = title ? title : "";
      plat::SetWindowText(dialog, form.title);
      OpenFormWindow = dialog;
      SetActiveForm(dialog);
      LastTopMenu = 0;
      plat::SetFocus(dialog);
      PushFormHistory(formId);
      form.justOpened = 1;
      return 1;
    }
    case msg::kPaint: {
      auto it = plainForms.find(dialog);
      if (it == plainForms.end()) break;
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
      const plat::Point p{plat::ParamX(lparam), plat::ParamY(lparam)};
      if (TitleTabRect(title).contains(p) && formServices.trackTitleMenu) formServices.trackTitleMenu(dialog);
      return 0;
    }
    case msg::kCommand:
      switch (plat::CommandId(wparam)) {
        case kCmdOk:
          ReturnToPreviousForm();
          return 1;
        case kCmdCloseForm:
          plainForms.erase(dialog);
          CloseForm(static_cast<int>(formId));
          return 1;
      }
      break;
    case msg::kDestroy:
      plainForms.erase(dialog);
      break;
  }
  return plat::DefWindowProc(dialog, message, wparam, lparam);
}
