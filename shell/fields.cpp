/*
 * Runs the text fields and labels of a form and reads pen, key and command events for loops that
 * wait on input themselves. InitField and InitLabel attach a data block and a window procedure to
 * a control; the procedure finds the block again on each message and passes on what it does not
 * handle. FreeControl undoes the attachment. SetField and GetField work on the active form and
 * convert between the program's narrow text and the control's wide text.
 */
#include "shell/fields.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/controls.h"
#include "platform/font.h"
#include "platform/system.h"
#include "platform/window.h"
#include "resources/ids.h"
#include "shell/program_slips.h"
#include "shell/control_blocks.h"
#include "shell/messages.h"
#include "platform/msgbox.h"
#include "shell/color_scheme.h"
#include "shell/display_scale.h"
#include "shell/draw_target.h"
#include "shell/form_state.h"
#include "shell/forms.h"

namespace {

// The dialog is the window told of a tap. Only the low byte of inPlace is tested; when it is not
// zero, taps and painting are left to the control's previous procedure.
struct FieldData : ControlBlock {
  plat::WindowId dialog = 0;
  int16_t inPlace = 0;
};

struct LabelData : ControlBlock {
  std::shared_ptr<const plat::Font> bold;  // made from the paint DC's font on first use
  // Serves only for comparison, to see whether bold still matches the paint DC's font.
  const plat::Font* boldFrom = nullptr;
};

// The field's dashed ruling: dashes of 3 pixels with gaps of 3.
void DashedLine(plat::DC& dc, int y, int width, plat::Color color) {
  // The last dash is cut at the width: for a width of 8, dashes start at 0 and 6 and are 3 and 2
  // pixels long.
  for (int x = 0; x < width; x += 6) dc.FillRect(plat::Rect::FromSize(x, y, std::min(3, width - x), 1), color);
}

}  // namespace

int SetField(int id, const char* text) {
  plat::WindowId form = GetActiveForm();
  if (!form) return 0;
  plat::WindowId c = ControlOf(form, id);
  if (!c) {
    ReportProgramSlip("no field on the form to set:", id);
    return 0;
  }
  // Null text empties the field.
  std::string narrow(text ? text : "");
  if (narrow.size() > static_cast<size_t>(kSetFieldMaxText)) narrow.resize(kSetFieldMaxText);
  SetControlTextOf(c, WidenText(narrow));
  plat::InvalidateRect(c, nullptr, true);
  return 1;
}

int GetField(int id, char* out, int size) {
  if (!out || size < 1) return 0;
  // Emptied before the lookups, so that the caller has a terminated string even when 0 is
  // returned.
  out[0] = 0;
  plat::WindowId form = GetActiveForm();
  if (!form) return 0;
  plat::WindowId c = ControlOf(form, id);
  if (!c) {
    ReportProgramSlip("no field on the form to read:", id);
    return 0;
  }
  size = std::min(size, kGetFieldMaxSize);
  std::string narrow = NarrowText(plat::GetWindowText(c));
  // One place is kept for the ending zero: a size of 10 returns at most 9 characters.
  size_t n = std::min(narrow.size(), static_cast<size_t>(size - 1));
  narrow.copy(out, n);
  out[n] = 0;
  return 1;
}

int ShowControl(plat::WindowId dialog, int id, int show) {
  plat::WindowId c = ControlOf(dialog, id);
  if (!c) {
    ReportProgramSlip("no control on the form to show or hide:", id);
    return 0;
  }
  plat::ShowWindow(c, show != 0);
  // The form's drawing reaches where a hidden control was, and no longer
  // where a shown one is: drawing that follows draws the form whole.
  RefreshDrawWindow(dialog, false);
  return 0;
}

void InitField(plat::WindowId dialog, int fieldId, int inPlace) {
  RegisterControlId(fieldId);
  plat::WindowId c = ControlOf(dialog, fieldId);
  if (!c) return;
  auto block = std::make_shared<FieldData>();
  block->id = fieldId;
  block->dialog = dialog;
  block->inPlace = static_cast<int16_t>(inPlace);
  AttachControlBlock(c, block, FieldProc);
}

intptr_t FieldProc(plat::WindowId w, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  FieldData* field = FindBlock<FieldData>(w);
  // Once the block is released, or before it is attached, the control behaves as it did without
  // this procedure.
  if (!field) return CallPrevious(w, message, wparam, lparam);
  switch (message) {
    case plat::msg::kLButtonDown:
    case plat::msg::kLButtonDoubleClick:
      if ((field->inPlace & 0xFF) != 0) break;
      plat::ReleaseCapture();
      // SendMessage runs the dialog's handler before it returns, and the handler may call
      // FreeControl, so field must not be used after this line.
      plat::SendMessage(field->dialog, kMsgFieldTapped, static_cast<uintptr_t>(field->id & 0xFFFF), 0);
      return 0;
    case plat::msg::kEraseBackground:
      // Claims the erasing as done; the paint below fills the whole client area itself, which
      // avoids a flash between the two.
      return 1;
    case plat::msg::kPaint: {
      if ((field->inPlace & 0xFF) != 0) break;  // an edit typed in place paints itself
      plat::DC dc = plat::BeginPaint(w);
      plat::Rect client = plat::GetClientRect(w);
      plat::Color bg = SchemeBackground(), fg = SchemeForeground();
      dc.FillRect(client, bg);
      std::string text = NarrowText(plat::GetWindowText(w));
      if (text.size() > static_cast<size_t>(kSetFieldMaxText)) text.resize(kSetFieldMaxText);
      dc.SetTextColor(fg);
      dc.SetBackColor(bg);
      dc.SetBackMode(plat::BackMode::Opaque);
      plat::Rect r = client;
      dc.DrawText(ToDrawText(text), r, plat::text::kLeft | plat::text::kTop | plat::text::kWordBreak);
      int p = ScaledY(13);
      // Guards the division below against a line height of zero.
      if (p > 0) {
        int n = std::max(client.height(), p) / p;
        // The rules come after the text because its opaque background would paint over them. With
        // p = 13 and a height of 45, n is 3 and the rules lie at 14, 28 and 42: each step is p +
        // 1.
        for (int i = 1; i <= n; ++i) DashedLine(dc, client.top + i * (p + 1), client.width(), fg);
      }
      plat::EndPaint(w);
      return 0;
    }
    default:
      break;
  }
  return CallPrevious(w, message, wparam, lparam);
}

void InitLabel(plat::WindowId dialog, int labelId) {
  RegisterControlId(labelId);
  plat::WindowId c = ControlOf(dialog, labelId);
  if (!c) return;
  auto block = std::make_shared<LabelData>();
  block->id = labelId;
  AttachControlBlock(c, block, LabelProc);
}

intptr_t LabelProc(plat::WindowId w, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  LabelData* label = FindBlock<LabelData>(w);
  if (!label || message != plat::msg::kPaint) return CallPrevious(w, message, wparam, lparam);
  plat::DC dc = plat::BeginPaint(w);
  plat::Rect client = plat::GetClientRect(w);
  plat::Color bg = SchemeBackground();
  dc.FillRect(client, bg);
  // The bold font is made again only when the DC brings another font than last time, not on every
  // paint.
  if (dc.font() && label->boldFrom != dc.font()) {
    plat::FontSpec spec = dc.font()->spec();
    spec.weight = 700;
    label->bold = plat::Font::Create(spec);
    label->boldFrom = dc.font();
  }
  // If no bold font could be made, the label is drawn in the DC's own font; boldFrom is set all
  // the same, so it is not tried again for that font.
  if (label->bold) dc.SetFont(label->bold);
  std::string text = NarrowText(plat::GetWindowText(w));
  if (text.size() > static_cast<size_t>(kLabelMaxText)) text.resize(kLabelMaxText);
  dc.SetTextColor(SchemeForeground());
  dc.SetBackColor(bg);
  dc.SetBackMode(plat::BackMode::Opaque);
  // Vertical centring works only together with the single-line flag.
  dc.DrawText(ToDrawText(text), client, plat::text::kLeft | plat::text::kVCenter | plat::text::kSingleLine);
  plat::EndPaint(w);
  return 0;
}

void FreeControl(plat::WindowId dialog, int id) {
  plat::WindowId c = ControlOf(dialog, id);
  if (!c) return;
  // The block and its procedure go while the control still exists; the id taken by InitField or
  // InitLabel is given up after that.
  ReleaseControlBlock(c);
  UnregisterControlId(id);
}

namespace {
// The table is not copied, so it must live until another table or null is set.
const plat::AcceleratorTable* loopAccelerators = nullptr;
LoopEscapeTaker loopEscape = nullptr;
}  // namespace

void SetLoopAccelerators(const plat::AcceleratorTable* table) { loopAccelerators = table; }
void SetLoopEscape(LoopEscapeTaker take) { loopEscape = take; }
const plat::AcceleratorTable* LoopAccelerators() { return loopAccelerators; }

// Takes one message and translates it into event. The result is 0 in every case, and a message of
// no interest leaves event untouched, so the caller clears event->type before each call and looks
// there for what happened.
int GetNextEvent(PenEvent* event) {
  plat::Message m;
  if (!plat::GetMessage(m)) return 0;
  // Accelerators come first, then the escape taker; a message that either of them takes is not
  // reported as an event.
  if (LoopAccelerators() && plat::TranslateAccelerator(0, *LoopAccelerators(), m)) return 0;
  if (loopEscape && loopEscape(m)) return 0;
  plat::TranslateMessage(m);
  if (!event) return 0;
  switch (m.message) {
    case plat::msg::kLButtonDown:
    // The second press of a quick double tap arrives as a double click and counts as an ordinary
    // pen down.
    case plat::msg::kLButtonDoubleClick:
    case plat::msg::kLButtonUp:
    case plat::msg::kMouseMove:
      event->type = m.message == plat::msg::kLButtonUp   ? kPenEventUp
                    : m.message == plat::msg::kMouseMove ? kPenEventMove
                                                          : kPenEventDown;
      event->penDown = m.message == plat::msg::kLButtonUp ? 0 : 1;
      event->x = static_cast<int16_t>(plat::ParamX(m.lparam));
      event->y = static_cast<int16_t>(plat::ParamY(m.lparam));
      break;
    case plat::msg::kKeyDown: {
      int key = static_cast<int>(m.wparam);
      // A modifier alone is no key press: Ctrl held for Ctrl+Q is not taken
      // as a key of its own before the Q (it would stop a follow loop).
      if (key == plat::key::kControl || key == plat::key::kShift || key == plat::key::kAlt) break;
      event->type = kPenEventKey;
      // Page keys are folded into the arrows, so Page Up reads as Up. Keys other than these and
      // Left and Right set the type but leave keyCode as the caller had it.
      if (key == plat::key::kUp || key == plat::key::kPageUp) event->keyCode = plat::key::kUp;
      if (key == plat::key::kDown || key == plat::key::kPageDown) event->keyCode = plat::key::kDown;
      if (key == plat::key::kLeft || key == plat::key::kRight) event->keyCode = static_cast<uint8_t>(key);
      break;
    }
    case plat::msg::kCommand:
      event->type = kPenEventCommand;
      event->commandId = static_cast<uint16_t>(plat::CommandId(m.wparam));
      break;
    case plat::msg::kClose:
      // The window system's request to end the program (its close button, a
      // signal): taken here, it would be lost, so the loop sees the menu's Quit.
      event->type = kPenEventCommand;
      event->commandId = static_cast<uint16_t>(kCmdQuit);
      break;
    default:
      break;
  }
  return 0;
}
