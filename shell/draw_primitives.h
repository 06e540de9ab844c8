// Drawing primitives on the draw target: pixels, lines, circles, frames and
// filled rectangles in the current drawing colour (the colour forms are in
// color_forms.h).
// On a surface with pixel rows, pixels, lines and circles are written straight
// into memory with the packed value made once per SetForeColor.
#pragma once

#include <cstdint>

#include "platform/messages.h"
#include "shell/color_forms.h"
#include "shell/rect.h"

// Colours are 0x00BBGGRR. Returns the previous drawing colour, or the
// scheme's background colour when no pen existed yet.
uint32_t SetForeColor(uint32_t color);
uint32_t SetBackColor(uint32_t color);      // the DC's text background; returns the previous
uint32_t SetDrawTextColor(uint32_t color);  // returns the previous
uint32_t GetSystemColor(int index);
void PushDrawState();
void PopDrawState();

void DrawPixel(int x, int y);
// On a surface with pixels `value` is a pixel of the surface's format and
// stays the packed value until the next SetForeColor; on a window it is a colour.
void DrawPixelColor(int x, int y, uint32_t value);
// Both end points included.
void DrawLine(int x1, int y1, int x2, int y2);
void DrawCircle(int cx, int cy, int radius);
// Spans cx - d/2 .. cx + d/2 inclusive; filled with the scheme's background.
void FillCircle(int cx, int cy, int diameter, int spare);
int DrawEdgeFrame(const Rect* r, int spare);
void DrawRectFrame(int spare, const Rect* r);
int DrawRoundRect(const WinRect* r, int corner);
int FillRectangle(const Rect* r, int corner);
int EraseRect(const Rect* r, int spare);
void EraseWindow(plat::WindowId window);

// Text and background colours for a stretch of drawing, with the drawing
// colour set to the background (fills); the destructor puts the three back.
class DrawColoursScope {
 public:
  DrawColoursScope(uint32_t text, uint32_t back)
      : text_(SetDrawTextColor(text)), back_(SetBackColor(back)), fore_(SetForeColor(back)) {}
  ~DrawColoursScope() {
    SetDrawTextColor(text_);
    SetBackColor(back_);
    SetForeColor(fore_);
  }
  DrawColoursScope(const DrawColoursScope&) = delete;
  DrawColoursScope& operator=(const DrawColoursScope&) = delete;

 private:
  uint32_t text_, back_, fore_;
};
void EraseBottomBand(plat::WindowId window);
