// Rectangles of the form layer. Drawing and controls take Rect (origin and
// extent); window-system rectangles come as edges (plat::Rect, right and
// bottom exclusive) and are converted at the seam with edges() / FromEdges().
#pragma once

#include <cstdint>

#include "platform/geometry.h"

struct Rect {
  int32_t x, y, width, height;

  // {x, y, x + width, y + height} as the window system takes it.
  plat::Rect edges() const { return plat::Rect::FromSize(x, y, width, height); }
  static Rect FromEdges(const plat::Rect& r) { return {r.left, r.top, r.width(), r.height()}; }
};

// Edges as the window system reports them; right and bottom are exclusive.
using WinRect = plat::Rect;

// width = right - left, height = bottom - top, taken in 64 bits so edges at
// the ends of the range do not overflow.
inline void WinRectToRect(const WinRect* in, Rect* out) {
  if (in == nullptr || out == nullptr) return;
  out->x = in->left;
  out->y = in->top;
  out->width = static_cast<int32_t>(static_cast<int64_t>(in->right) - in->left);
  out->height = static_cast<int32_t>(static_cast<int64_t>(in->bottom) - in->top);
}
