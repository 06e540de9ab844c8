/*
 * Draws the basic shapes on the target held in the global DrawTarget, by two routes. When the
 * target has pixel rows, pixels, lines and circles end in DrawPixel, which writes the packed value
 * into memory; otherwise they go through the draw DC, as frames, rectangles and filled circles do
 * on either kind of target. SetForeColor feeds both routes, so it comes before the drawing.
 * Without a DC, the shapes that need one draw nothing.
 */
#include "shell/draw_primitives.h"

#include <cstdlib>

#include "platform/syscolor.h"
#include "platform/window.h"
#include "shell/color_scheme.h"
#include "shell/display_scale.h"
#include "shell/draw_target.h"

namespace {

plat::Color BrushColor() { return static_cast<plat::Color>(DrawTarget.color); }

// Picks the route: null sends the caller to the DC. A window's record has no pixels, and neither
// has a surface from CreateOffscreen.
const OffscreenWindow* PixelTarget() {
  const OffscreenWindow* t = DrawTarget.current;
  return t && t->pixels ? t : nullptr;
}

}  // namespace

uint32_t SetForeColor(uint32_t color) {
  const uint32_t previous = DrawTarget.hasPen ? static_cast<uint32_t>(DrawTarget.color) : GetBackColor();
  DrawTarget.hasPen = true;
  DrawTarget.color = static_cast<int32_t>(color);
  // Red is the low byte: 0x00FF8000 splits into red 0x00, green 0x80 and blue 0xFF. DrawPixel
  // stores this packed form on pixel surfaces, while FillRectangle reads color.
  DrawTarget.packed = static_cast<int32_t>(PackColor16(0, color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF));
  if (DrawTarget.dc) DrawTarget.dc->SetPen({plat::Pen::Solid, 1, color});
  return previous;
}

uint32_t SetBackColor(uint32_t color) { return DrawTarget.dc ? DrawTarget.dc->SetBackColor(color) : 0; }
uint32_t SetDrawTextColor(uint32_t color) { return DrawTarget.dc ? DrawTarget.dc->SetTextColor(color) : 0; }

uint32_t GetSystemColor(int index) { return plat::GetSysColor(index); }
void PushDrawState() {}
void PopDrawState() {}

void DrawPixel(int x, int y) {
  const OffscreenWindow* t = PixelTarget();
  if (!t) {
    if (DrawTarget.dc) DrawTarget.dc->SetPixel(x, y, static_cast<plat::Color>(DrawTarget.color));
    return;
  }
  // The DC's clip does not hold for memory writes. This test alone lets lines and circles run off
  // the surface without writing outside it.
  if (x < 0 || y < 0 || x >= t->width || y >= t->height) return;
  const auto v = static_cast<uint32_t>(DrawTarget.packed);
  // Rows are bottom-up: on a surface 100 high, y = 0 lies in memory row 99.
  uint8_t* p = t->pixels + static_cast<ptrdiff_t>(t->height - 1 - y) * t->rowBytes + t->bytesPerPixel * x;
  switch (t->depth) {
    case 16: *reinterpret_cast<uint16_t*>(p) = static_cast<uint16_t>(v); break;
    case 32: *reinterpret_cast<uint32_t*>(p) = v; break;
    case 8: *p = static_cast<uint8_t>(v); break;
    case 4: {
      const int shift = (x & 1) ? 0 : 4;
      *p = static_cast<uint8_t>((*p & ~(0xF << shift)) | ((v & 0xF) << shift));
      break;
    }
    case 2: {
      const int shift = 6 - 2 * (x & 3);
      *p = static_cast<uint8_t>((*p & ~(3 << shift)) | ((v & 3) << shift));
      break;
    }
    case 1: {
      const int shift = 7 - (x & 7);
      *p = static_cast<uint8_t>((*p & ~(1 << shift)) | ((v & 1) << shift));
      break;
    }
    default: break;
  }
}

void DrawPixelColor(int x, int y, uint32_t value) {
  // On a pixel surface only the packed value changes; color and the DC's pen keep the earlier
  // colour for fills and frames.
  if (PixelTarget())
    DrawTarget.packed = static_cast<int32_t>(value);
  else
    SetForeColor(value);
  DrawPixel(x, y);
}

void DrawLine(int x1, int y1, int x2, int y2) {
  if (!PixelTarget()) {
    if (!DrawTarget.dc) return;
    DrawTarget.dc->MoveTo(x1, y1);
    DrawTarget.dc->LineTo(x2, y2);
    return;
  }
  plat::ForEachLinePoint(x1, y1, x2, y2, [](int x, int y) { DrawPixel(x, y); });
}

void DrawCircle(int cx, int cy, int r) {
  if (r < 0) return;
  // One eighth of the circle is computed and mirrored into the other seven; the sign of d tells
  // whether b steps inward. For r = 3 the points (a, b) are (0,3), (1,3), (2,2), with d going -3,
  // 3, 5. For r = 0 only the centre is drawn.
  int a = 0, b = r, d = 3 - 2 * r;
  do {
    DrawPixel(cx + a, cy + b);
    DrawPixel(cx + a, cy - b);
    DrawPixel(cx - a, cy + b);
    DrawPixel(cx - a, cy - b);
    DrawPixel(cx + b, cy + a);
    DrawPixel(cx + b, cy - a);
    DrawPixel(cx - b, cy + a);
    DrawPixel(cx - b, cy - a);
    if (d >= 0) {
      d += 4 * (a - b) + 10;
      --b;
    } else {
      d += 4 * a + 6;
    }
    ++a;
  } while (a <= b);
}

void FillCircle(int cx, int cy, int diameter, int) {
  if (!DrawTarget.dc) return;
  const int h = diameter / 2;
  const plat::Brush previous = DrawTarget.dc->SetBrush(GetBackBrush());
  // Right and bottom are exclusive, hence the + 1. Halving rounds down, so diameters 8 and 9 both
  // cover 9 pixels.
  DrawTarget.dc->Ellipse({cx - h, cy - h, cx + h + 1, cy + h + 1});
  DrawTarget.dc->SetBrush(previous);
}

int DrawEdgeFrame(const Rect* r, int) {
  if (!DrawTarget.dc || !r) return 0;
  DrawTarget.dc->DrawEdge(r->edges(), plat::Edge::Raised, true);
  return 1;
}

void DrawRectFrame(int, const Rect* r) {
  if (!DrawTarget.dc || !r) return;
  plat::DC& dc = *DrawTarget.dc;
  // The far sides lie on x + width and y + height: x = 5 with width 10 puts the sides at 5 and 15.
  dc.MoveTo(r->x, r->y);
  dc.LineTo(r->x, r->y + r->height);
  dc.LineTo(r->x + r->width, r->y + r->height);
  dc.LineTo(r->x + r->width, r->y);
  dc.LineTo(r->x, r->y);
}

int DrawRoundRect(const WinRect* r, int corner) {
  if (!DrawTarget.dc || !r) return 0;
  const int c = corner & 0xFFFF;
  DrawTarget.dc->RoundRect(*r, c, c);
  return 1;
}

int FillRectangle(const Rect* r, int corner) {
  // FreeDrawContext drops the pen, so a fill needs a SetForeColor after each new SetDrawWindow.
  if (!DrawTarget.dc || !r || !DrawTarget.hasPen) return 0;
  const int c = corner & 0xFFFF;
  if (c == 0) {
    DrawTarget.dc->FillRect(r->edges(), BrushColor());
  } else {
    DrawTarget.dc->SetBrush({plat::Brush::Solid, BrushColor()});
    // The corner is doubled here but not in DrawRoundRect: a corner of 4 passes 8 to RoundRect.
    DrawTarget.dc->RoundRect(r->edges(), 2 * c, 2 * c);
  }
  return 1;
}

int EraseRect(const Rect* r, int) {
  if (!DrawTarget.dc || !r) return 0;
  DrawTarget.dc->FillRect(r->edges(), GetBackColor());
  return 1;
}

void EraseWindow(plat::WindowId window) {
  if (!plat::IsWindow(window)) return;
  // This takes the window's own DC, so the draw target may be another one or none.
  plat::DC dc = plat::GetDC(window);
  const plat::Rect client = plat::GetClientRect(window);
  dc.FillRect(client, GetBackColor());
  // The form's paint draws the rule under the title again.
  const plat::Rect rule{0, ScaledY(24) - ScaledY(2), client.width(), ScaledY(24)};
  plat::InvalidateRect(window, &rule, false);
}

void EraseBottomBand(plat::WindowId window) {
  if (!DrawTarget.dc || !plat::IsWindow(window)) return;
  plat::Rect r = plat::GetClientRect(window);
  // The band is measured on the window but filled through the draw DC, so the window has to be the
  // draw target.
  r.top = r.bottom - BottomBandHeight();
  DrawTarget.dc->FillRect(r, GetBackColor());
}
