/*
 * Turns dialog controls into bitmap buttons by attaching a data block and putting IconButtonProc
 * in front of the control's previous procedure. InitButtonIcon must run first; SetButtonIcon then
 * changes the picture in the block already there. The procedure follows the pen through down, move
 * and up, keeping the state that IconButtonPressed reports, and passes a release on only when it
 * falls on the button. Painting is done here from the block, without the previous procedure.
 */
#include "shell/icon_buttons.h"

#include <cstdio>

#include "platform/window.h"
#include "shell/bitmaps.h"
#include "shell/color_scheme.h"
#include "shell/control_blocks.h"
#include "shell/display_scale.h"
#include "shell/form_state.h"
#include "shell/program_slips.h"

namespace {

struct IconButtonData : ControlBlock {
  uint16_t bitmap = 0, secondBitmap = 0;
  // tracking is set from pen down to pen up; pressed follows whether the pen is over the button
  // meanwhile.
  uint8_t transparent = 0, pressed = 0, tracking = 0;
  plat::Color color = 0;
};

// Keeps the button's top-left in the dialog and sizes it to the bitmap at the display scale.
void SizeToBitmap(plat::WindowId button, const plat::Size& size) {
  plat::WindowId parent = plat::GetParent(button);
  plat::Rect r = plat::GetWindowRect(button);
  // The window rectangle is in screen pixels, but a child is moved in its parent's: with the
  // dialog's origin at (10, 20), a button at (30, 50) goes to (20, 30).
  plat::Point p = parent ? plat::ScreenToClient(parent, {r.left, r.top}) : plat::Point{r.left, r.top};
  plat::MoveWindow(button, plat::Rect::FromSize(p.x, p.y, ScaledX(size.width), ScaledY(size.height)),
                   false);
  // Painted with the form's next paint, over its whole new size.
  plat::InvalidateRect(button, nullptr, false);
}

void Fill(IconButtonData& b, int bitmapId, int transparent, plat::Color color) {
  b.bitmap = b.secondBitmap = static_cast<uint16_t>(bitmapId);
  b.transparent = static_cast<uint8_t>(transparent);
  b.color = color;
  b.pressed = b.tracking = 0;
}

bool Inside(plat::WindowId w, intptr_t lparam) {
  return plat::GetClientRect(w).contains({plat::ParamX(lparam), plat::ParamY(lparam)});
}

}  // namespace

void InitButtonIcon(plat::WindowId dialog, int buttonId, int bitmapId, int transparent, plat::Color color) {
  RegisterControlId(buttonId);
  plat::WindowId button = ControlOf(dialog, buttonId);
  if (!button) return;
  auto block = std::make_shared<IconButtonData>();
  block->id = buttonId;
  Fill(*block, bitmapId, transparent, color);
  AttachControlBlock(button, block, IconButtonProc);
  plat::Size size;
  // Without a bitmap the block stays attached and the button keeps its size; painting then draws
  // nothing.
  if (BitmapSize(bitmapId, &size)) SizeToBitmap(button, size);
}

void SetButtonIcon(plat::WindowId dialog, int buttonId, int bitmapId, int transparent, plat::Color color) {
  plat::WindowId button = ControlOf(dialog, buttonId);
  if (!button) {
    ReportProgramSlip("no icon button on the form to set:", buttonId);
    return;
  }
  auto* block = FindBlock<IconButtonData>(button);
  if (!block) {
    ReportProgramSlip("a control set as an icon button is none:", buttonId);
    return;
  }
  plat::Size size;
  // Checked before Fill, so that a bad id leaves the old picture and size in place.
  if (!BitmapSize(bitmapId, &size)) {
    char text[64];
    std::snprintf(text, sizeof text, "no picture %d for the icon button", bitmapId);
    ReportProgramSlip(text, buttonId);
    return;
  }
  Fill(*block, bitmapId, transparent, color);
  SizeToBitmap(button, size);
}

bool IconButtonPressed(plat::WindowId button) {
  auto* block = FindBlock<IconButtonData>(button);
  return block && block->pressed;
}

// The focus ring: inverted dots by day; at night inverting would light the
// dark background in white, so the dots take the night foreground instead.
static void DrawFocusRing(plat::DC& dc, const plat::Rect& r) {
  if (NightLevel() == 0) {
    dc.DrawFocusRect(r);
    return;
  }
  const plat::Color fore = GetForeColor();
  for (int x = r.left; x < r.right; ++x)
    for (int y : {r.top, r.bottom - 1})
      if (((x + y) & 1) == 0) dc.SetPixel(x, y, fore);
  // Starts and ends one row in, as the corners belong to the loop above.
  for (int y = r.top + 1; y < r.bottom - 1; ++y)
    for (int x : {r.left, r.right - 1})
      if (((x + y) & 1) == 0) dc.SetPixel(x, y, fore);
}

intptr_t IconButtonProc(plat::WindowId w, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  auto* b = FindBlock<IconButtonData>(w);
  if (!b) return CallPrevious(w, message, wparam, lparam);
  switch (message) {
    case plat::msg::kLButtonDown:
    case plat::msg::kLButtonDoubleClick: {
      intptr_t result = CallPrevious(w, message, wparam, lparam);
      // The previous procedure may run code that frees the block, so it is looked up again before
      // use.
      if ((b = FindBlock<IconButtonData>(w))) {
        b->pressed = b->tracking = 1;
        plat::InvalidateRect(w, nullptr, false);
      }
      return result;
    }
    case plat::msg::kMouseMove:
      if (b->tracking) {
        uint8_t inside = Inside(w, lparam) ? 1 : 0;
        if (inside != b->pressed) {
          b->pressed = inside;
          plat::InvalidateRect(w, nullptr, false);
        }
      }
      return 0;
    case plat::msg::kLButtonUp:
      // Cleared before the previous procedure runs, so that code it calls finds the button
      // released and b is not touched afterwards.
      b->pressed = b->tracking = 0;
      plat::InvalidateRect(w, nullptr, false);
      if (Inside(w, lparam)) return CallPrevious(w, message, wparam, lparam);
      // The previous procedure is not told of this release, so the capture is given up here.
      plat::ReleaseCapture();
      return 0;
    case plat::msg::kEraseBackground:
      // Reported as done, since the paint fills the client area itself before drawing the bitmap.
      return 1;
    case plat::msg::kPaint: {
      plat::DC dc = plat::BeginPaint(w);
      plat::Rect client = plat::GetClientRect(w);
      if (BitmapSize(b->bitmap, nullptr)) {
        dc.FillRect(client, SchemeBackground());
        {
          // DrawControlBitmap takes no DC, so the scope makes this one the draw target; the inner
          // braces end it before the focus ring and EndPaint.
          DrawWindowScope scope(w, dc);
          DrawControlBitmap(b->bitmap, 0, 0, b->transparent != 0, b->color);
        }
        if (plat::GetFocus() == w) DrawFocusRing(dc, client);
      }
      plat::EndPaint(w);
      return 0;
    }
    default:
      return CallPrevious(w, message, wparam, lparam);
  }
}
