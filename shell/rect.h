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
