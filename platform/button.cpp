// Static text and buttons (push, check box, radio button).
#include <algorithm>

#include "platform/control_state.h"
#include "platform/controls.h"
#include "platform/syscolor.h"

namespace plat {

using detail::Scaled;

namespace {

// While tracking, pressed follows the pointer in and out of the button; tracking itself lasts
// until release or loss of capture.
struct ButtonState {
  int check = ctl::kUnchecked;
  bool pressed = false;   // drawn pressed: the stylus is down on it
  bool tracking = false;  // the stylus went down on it and is not yet up
};

// One map serves all buttons: ButtonProc adds an entry on kCreate and erases it on kDestroy, so
// users of Find check for null.
detail::StateMap<ButtonState>& Buttons() {
  static detail::StateMap<ButtonState> map;
  return map;
}

uint32_t Kind(WindowId w) { return GetStyle(w) & ctl::kButtonKindMask; }
bool IsPush(uint32_t kind) { return kind == ctl::kPushButton || kind == ctl::kDefPushButton; }
bool IsRadio(uint32_t kind) { return kind == ctl::kRadioButton || kind == ctl::kAutoRadioButton; }

// --- static text

intptr_t StaticProc(WindowId w, uint32_t message, uintptr_t wp, intptr_t lp) {
  switch (message) {
    // Nothing needs erasing first, because kPaint fills the whole client area.
    case msg::kEraseBackground:
      return 1;
    case msg::kPaint: {
      DC dc = BeginPaint(w);
      const Rect r = GetClientRect(w);
      dc.FillRect(r, GetSysColor(syscolor::kStaticBack));
      const uint32_t style = GetStyle(w);
      uint32_t flags = (style & ctl::kAlignMask) == ctl::kAlignCenter  ? text::kCenter
                       : (style & ctl::kAlignMask) == ctl::kAlignRight ? text::kRight
                                                                       : text::kLeft;
      flags |= (style & ctl::kNoWrap) ? text::kSingleLine : text::kWordBreak;
      Rect tr = r;
      dc.SetTextColor(GetSysColor(IsWindowEnabled(w) ? syscolor::kStaticText : syscolor::kGrayText));
      dc.SetBackMode(BackMode::Transparent);
      dc.DrawText(Utf8ToU32(GetWindowText(w)), tr, flags);
      if (style & ctl::kBorder) dc.FrameRect(r, GetSysColor(syscolor::kWindowFrame));
      EndPaint(w);
      return 0;
    }
    case ctl::kTextChanged:
      InvalidateRect(w, nullptr, true);
      return 0;
    default:
      return DefWindowProc(w, message, wp, lp);
  }
}

// --- buttons

void PaintPush(DC& dc, WindowId w, const ButtonState& s) {
  const Rect r = GetClientRect(w);
  // A push button whose check is set to kChecked stays highlighted even when no stylus is on it.
  const bool down = s.pressed || s.check == ctl::kChecked;
  dc.FillRect(r, GetSysColor(down ? syscolor::kHighlight : syscolor::kButtonFace));
  const Color frame = GetSysColor(syscolor::kWindowFrame);
  dc.FrameRect(r, frame);
  if (Kind(w) == ctl::kDefPushButton) dc.FrameRect({r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, frame);
  const int syscol = !IsWindowEnabled(w) ? syscolor::kGrayText : down ? syscolor::kHighlightText : syscolor::kButtonText;
  detail::DrawLabel(dc, GetWindowText(w), r, text::kCenter, GetSysColor(syscol));
  if (GetFocus() == w) detail::DrawDottedFrame(dc, {r.left + 3, r.top + 3, r.right - 3, r.bottom - 3}, GetSysColor(syscol));
}

// A check box or radio button: the mark at the left, the text after it.
void PaintMark(DC& dc, WindowId w, const ButtonState& s) {
  const Rect r = GetClientRect(w);
  dc.FillRect(r, GetSysColor(syscolor::kStaticBack));
  // The mark shrinks to fit a low control and is centred in a tall one: a 13-pixel box in a height
  // of 20 starts (20 - 13) / 2 = 3 pixels down.
  const int box = std::min(Scaled(13), r.height());
  const Rect b = Rect::FromSize(r.left, r.top + (r.height() - box) / 2, box, box);
  const Color ink = GetSysColor(syscolor::kWindowText);
  const Color face = GetSysColor(s.pressed ? syscolor::kButtonFace : syscolor::kWindow);
  Pen pen{Pen::Solid, 1, ink};
  dc.SetPen(pen);
  // The margin between the box edge and its mark: a box of 13 gives 13 / 4 = 3, leaving a mark 7
  // pixels wide.
  const int pad = std::max(2, box / 4);
  if (IsRadio(Kind(w))) {
    dc.SetBrush({Brush::Solid, face});
    dc.Ellipse(b);
    if (s.check != ctl::kUnchecked) {
      dc.SetBrush({Brush::Solid, ink});
      dc.Ellipse({b.left + pad, b.top + pad, b.right - pad, b.bottom - pad});
    }
  } else {
    dc.FillRect(b, face);
    dc.FrameRect(b, ink);
    const Rect in{b.left + pad, b.top + pad, b.right - pad, b.bottom - pad};
    if (s.check == ctl::kIndeterminate) {
      dc.FillRect(in, GetSysColor(syscolor::kGrayText));
    } else if (s.check == ctl::kChecked) {
      // A tick, two pixels thick.
      dc.SetPen({Pen::Solid, std::max(2, box / 6), ink});
      // The tick runs from the left edge at half height down to a point a third of the way across,
      // then up to the top right corner. With a 7-pixel interior the low point is 2 pixels in.
      const int midX = in.left + in.width() / 3, botY = in.bottom - 1;
      dc.Line(in.left, in.top + in.height() / 2, midX, botY);
      dc.Line(midX, botY, in.right - 1, in.top);
    }
  }
  Rect tr{b.right + Scaled(4), r.top, r.right, r.bottom};
  const int syscol = IsWindowEnabled(w) ? syscolor::kStaticText : syscolor::kGrayText;
  detail::DrawLabel(dc, GetWindowText(w), tr, text::kLeft, GetSysColor(syscol));
  if (GetFocus() == w) {
    // The focus frame hugs the measured text rather than the whole control, and its right side is
    // held within the client area when the text is too long.
    Size ext = dc.TextExtent(Utf8ToU32(GetWindowText(w)));
    const int top = r.top + (r.height() - ext.height) / 2;
    detail::DrawDottedFrame(dc, {tr.left - 1, top - 1, std::min(tr.left + ext.width + 1, r.right), top + ext.height + 1},
                            GetSysColor(syscol));
  }
}

// Clears the check of the other automatic radio buttons of w's group: the
// siblings from the nearest kGroup at or before w up to the next kGroup.
void ClearRadioGroup(WindowId w) {
  const std::vector<WindowId> sibs = GetChildren(GetParent(w));
  auto at = std::find(sibs.begin(), sibs.end(), w);
  if (at == sibs.end()) return;
  auto first = at;
  while (first != sibs.begin() && !(GetStyle(*first) & ctl::kGroup)) --first;
  for (auto it = first; it != sibs.end(); ++it) {
    // The first sibling may itself carry kGroup, so only a later one ends the group. With A
    // (kGroup), B, C (kGroup), D, a click on B starts at A, clears it and stops at C.
    if (it != first && (GetStyle(*it) & ctl::kGroup)) break;
    if (*it != w && GetClassName(*it) == kButtonClass && Kind(*it) == ctl::kAutoRadioButton)
      SetButtonCheck(*it, ctl::kUnchecked);
  }
}

// What a completed tap does: the automatic kinds change their check, then the parent hears of it.
void Clicked(WindowId w) {
  // Reached from a tap, a key or kClick, so it relies on no tracking state; without a state entry
  // the parent hears nothing.
  ButtonState* s = Buttons().Find(w);
  if (!s) return;
  switch (Kind(w)) {
    case ctl::kAutoCheckBox:
      SetButtonCheck(w, s->check == ctl::kChecked ? ctl::kUnchecked : ctl::kChecked);
      break;
    case ctl::kAuto3State:
      // The remainder wraps the cycle: after state 2 comes (2 + 1) % 3 = 0.
      SetButtonCheck(w, (s->check + 1) % 3);
      break;
    case ctl::kAutoRadioButton:
      SetButtonCheck(w, ctl::kChecked);
      ClearRadioGroup(w);
      break;
    default:
      break;
  }
  // Sent after the check has changed, so a handler that asks for it gets the new value. Neither
  // this method nor its callers use the state pointer afterwards; keep it so, since a handler
  // could destroy the button and its entry.
  if (WindowId parent = GetParent(w))
    SendMessage(parent, msg::kCommand, MakeCommandParam(GetControlId(w), ctl::kClicked), static_cast<intptr_t>(w));
}

void SetPressed(WindowId w, ButtonState& s, bool pressed) {
  // Mouse moves call this repeatedly during a drag; only a real change causes a repaint.
  if (s.pressed == pressed) return;
  s.pressed = pressed;
  InvalidateRect(w, nullptr, false);
}

intptr_t ButtonProc(WindowId w, uint32_t message, uintptr_t wp, intptr_t lp) {
  // Looked up before the switch, so it is not the entry that kCreate makes, and it dangles once
  // kDestroy has erased the entry.
  ButtonState* s = Buttons().Find(w);
  switch (message) {
    case msg::kCreate:
      Buttons().Make(w);
      return 0;
    case msg::kDestroy:
      Buttons().Erase(w);
      return 0;
    case msg::kEraseBackground:
      return 1;
    case msg::kPaint: {
      DC dc = BeginPaint(w);
      if (s) {
        if (IsPush(Kind(w))) PaintPush(dc, w, *s);
        else PaintMark(dc, w, *s);
      }
      EndPaint(w);
      return 0;
    }
    case msg::kLButtonDown:
    // The second press of a quick pair arrives as a double click and must start a tap like the
    // first, or fast tapping would lose every other click.
    case msg::kLButtonDoubleClick:
      if (!s) return 0;
      SetFocus(w);
      // With the capture, moves and the release still arrive here when the stylus slides off the
      // button.
      SetCapture(w);
      s->tracking = true;
      SetPressed(w, *s, true);
      return 0;
    case msg::kMouseMove:
      // Sliding off lifts the highlight and sliding back restores it, without ending the tap.
      if (s && s->tracking)
        SetPressed(w, *s, GetClientRect(w).contains({ParamX(lp), ParamY(lp)}));
      return 0;
    case msg::kLButtonUp: {
      if (!s || !s->tracking) return 0;
      const bool inside = GetClientRect(w).contains({ParamX(lp), ParamY(lp)});
      // Cleared before the capture is released, so a kCaptureChanged caused by that release finds
      // no tap left to cancel.
      s->tracking = false;
      SetPressed(w, *s, false);
      if (GetCapture() == w) ReleaseCapture();
      // A release outside the button abandons the tap: no check changes and no command is sent.
      if (inside) Clicked(w);
      return 0;
    }
    case msg::kCaptureChanged:
      // Another window took the capture, so the release may never come here; the tap is dropped
      // without a click.
      if (s && s->tracking && static_cast<WindowId>(lp) != w) {
        s->tracking = false;
        SetPressed(w, *s, false);
      }
      return 0;
    case msg::kKeyDown:
      // Keys act at once on the way down, with no pressed look and no wait for the key to come up.
      if (wp == static_cast<uintptr_t>(key::kSpace) || wp == static_cast<uintptr_t>(key::kReturn)) {
        Clicked(w);
        return 1;
      }
      return 0;
    case msg::kSetFocus:
    case msg::kKillFocus:
    case ctl::kTextChanged:
      InvalidateRect(w, nullptr, false);
      return 0;
    case ctl::kGetCheck:
      return s ? s->check : 0;
    case ctl::kSetCheck: {
      if (!s) return 0;
      int state = static_cast<int>(wp);
      // Any value outside the known states counts as checked: -1, for example, becomes kChecked.
      if (state < ctl::kUnchecked || state > ctl::kIndeterminate) state = ctl::kChecked;
      // Only the three-state kinds can hold kIndeterminate; the others take it as checked.
      if (state == ctl::kIndeterminate && Kind(w) != ctl::k3State && Kind(w) != ctl::kAuto3State)
        state = ctl::kChecked;
      // Setting the check sends no command to the parent, so code can call SetButtonCheck, even
      // from a command handler, without starting a new click.
      if (s->check != state) {
        s->check = state;
        InvalidateRect(w, nullptr, false);
      }
      return 0;
    }
    case ctl::kClick:
      // A click made by code runs the full action, including the parent's kCommand.
      Clicked(w);
      return 0;
    default:
      return DefWindowProc(w, message, wp, lp);
  }
}

}  // namespace

void RegisterControlClasses() {
  // The test lets this be called again without registering the class a second time.
  if (!IsWindowClassRegistered(kStaticClass)) RegisterWindowClass({std::string(kStaticClass), StaticProc});
  if (!IsWindowClassRegistered(kButtonClass)) RegisterWindowClass({std::string(kButtonClass), ButtonProc});
  RegisterEditClass();
  RegisterListViewClass();
}

void SetControlText(WindowId control, std::string text) {
  // The text is stored first because kTextChanged makes statics and buttons repaint, and painting
  // reads the window text.
  SetWindowText(control, std::move(text));
  SendMessage(control, ctl::kTextChanged);
}

int ScrollBarWidth() { return Scaled(13); }

int GetButtonCheck(WindowId button) { return static_cast<int>(SendMessage(button, ctl::kGetCheck)); }
void SetButtonCheck(WindowId button, int state) {
  SendMessage(button, ctl::kSetCheck, static_cast<uintptr_t>(state));
}
// A button in the kIndeterminate state counts as not checked here.
bool IsButtonChecked(WindowId button) { return GetButtonCheck(button) == ctl::kChecked; }

}  // namespace plat
