/*
 * Builds the title tab on a form or modal dialog and handles its messages. InitTitle and
 * InitDialogTitle both go through BuildTab, which attaches a TitleData block and TitleProc to the
 * tab's control. TitleProc then finds that block again on each message and paints or opens the
 * menu from it. The block's menuFlag is the difference between the two kinds: 1 for a form, 0 for
 * a dialog.
 */
#include "shell/title.h"

#include <string>

#include "platform/font.h"
#include "platform/core/info.h"
#include "platform/window.h"
#include "shell/program_slips.h"
#include "shell/control_blocks.h"
#include "shell/display_scale.h"
#include "shell/draw_target.h"
#include "shell/form_state.h"
#include "shell/forms.h"

namespace {

// State of one tab, held by its control. The dialog is kept so that a paint or a tap on the tab
// can reach the form behind it.
struct TitleData : ControlBlock {
  plat::WindowId dialog = 0;
  int16_t menuFlag = 0;
  int16_t tabWidth = 0;
  uint8_t pressed = 0, tracking = 0;
  std::string title;  // narrow, at most 63 characters
};

// Does nothing more than register the id when the dialog lacks the control. A null title becomes
// an empty one and a long one is cut to kTitleMaxText.
void BuildTab(plat::WindowId dialog, int titleId, const char* title, int16_t menuFlag) {
  RegisterControlId(titleId);
  plat::WindowId tab = ControlOf(dialog, titleId);
  if (!tab) return;
  auto block = std::make_shared<TitleData>();
  block->id = titleId;
  block->dialog = dialog;
  block->menuFlag = menuFlag;
  block->title = title ? title : "";
  if (block->title.size() > static_cast<size_t>(kTitleMaxText)) block->title.resize(kTitleMaxText);
  AttachControlBlock(tab, block, TitleProc);

  LastTopMenu = 0;
  std::shared_ptr<const plat::Font> font = SlotFont(1);
  int w = font ? font->TextWidth(ToDrawText(block->title)) : 0;
  // The padding covers both sides of the text. At scale 1 a text 40 pixels wide gives a tab of 52:
  // TitleProc starts the text 5 pixels in and 7 remain on the right. Without a font the tab is the
  // padding alone.
  block->tabWidth = static_cast<int16_t>(w + ScaledX(12));
  plat::MoveWindow(tab, plat::Rect::FromSize(0, 0, block->tabWidth, ScaledY(24)), false);
  plat::InvalidateRect(tab, nullptr, true);
  plat::UpdateWindow(tab);
}

}  // namespace

// The earlier form is closed while OpenFormWindow still names it, and only then is the new dialog
// recorded. Without a tab the dialog's own DC becomes the draw window.
void InitTitle(plat::WindowId dialog, int titleId, const char* title) {
  if (OpenFormWindow) {
    ReportProgramSlip("a form opened while another was open; that one is closed");
    CloseForm(0);
  }
  OpenFormWindow = dialog;
  SetActiveForm(dialog);
  if (titleId < 0) SetDrawWindow(dialog, plat::GetDC(dialog));
  if (titleId >= 0) BuildTab(dialog, titleId, title, 1);
  plat::SetFocus(dialog);
}

void InitDialogTitle(plat::WindowId dialog, int titleId, const char* title) {
  plat::SetFocus(dialog);
  if (titleId < 0) return;
  BuildTab(dialog, titleId, title, 0);
}

int TitleTabWidth(plat::WindowId titleControl) {
  auto* t = FindBlock<TitleData>(titleControl);
  return t ? t->tabWidth : 0;
}

// A window without a block gets the previous handling for every message.
intptr_t TitleProc(plat::WindowId w, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  auto* t = FindBlock<TitleData>(w);
  if (!t) return CallPrevious(w, message, wparam, lparam);
  switch (message) {
    case plat::msg::kEraseBackground:
      // The paint fills the whole client area, so a separate erase would only flicker.
      return 1;
    case plat::msg::kPaint: {
      plat::DC dc = plat::BeginPaint(w);
      plat::Rect client = plat::GetClientRect(w);
      plat::Color selection = SchemeSelection(), selectedText = SchemeSelectedText();
      dc.FillRect(client, SchemeBackground());
      // A tab 24 pixels high gives r = 16, and the square fill below starts 8 pixels from the top.
      int h = client.height(), r = 2 * h / 3;
      dc.SetPen({plat::Pen::Solid, 1, selectedText});
      dc.SetBrush({plat::Brush::Solid, selection});
      dc.RoundRect(client, r, r);
      // Only the top corners stay round.
      dc.FillRect({client.left, client.top + r / 2, client.right, client.bottom}, selection);
      if (auto font = SlotFont(1)) dc.SetFont(font);
      dc.SetTextColor(selectedText);
      dc.SetBackColor(selection);
      dc.SetBackMode(plat::BackMode::Transparent);
      plat::Rect text{client.left + r / 3, client.top, client.right, client.bottom};
      dc.DrawText(ToDrawText(t->title), text, plat::text::kLeft | plat::text::kVCenter | plat::text::kSingleLine);
      plat::EndPaint(w);
      // The form draws the title's underline in this strip.
      if (plat::IsWindow(t->dialog)) {
        plat::Rect dialogClient = plat::GetClientRect(t->dialog);
        plat::Rect strip{0, ScaledY(24) - ScaledY(2), dialogClient.right, ScaledY(24)};
        plat::InvalidateRect(t->dialog, &strip, false);
      }
      return 0;
    }
    case plat::msg::kLButtonDown:
    case plat::msg::kLButtonDoubleClick: {
      // A double click counts as a press too, so a quick second tap also reaches the menu.
      t->pressed = t->tracking = 1;
      bool inside = plat::GetClientRect(w).contains({plat::ParamX(lparam), plat::ParamY(lparam)});
      if (inside && t->menuFlag == 1 && formServices.trackTitleMenu) formServices.trackTitleMenu(t->dialog);
      return 0;
    }
    case plat::msg::kLButtonUp:
      t->pressed = t->tracking = 0;
      return 0;
    case plat::msg::kKillFocus:
      plat::InvalidateRect(w, nullptr, true);
      return CallPrevious(w, message, wparam, lparam);
    case plat::msg::kMouseMove:
      return 0;
    default:
      return CallPrevious(w, message, wparam, lparam);
  }
}
