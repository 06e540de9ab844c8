// Rectangles of the form layer. Drawing and controls take Rect (origin and
// extent); window-system rectangles come as edges and are converted once.
#pragma once

#include <cstdint>

struct Rect {
  int32_t x, y, width, height;
};

// Edges as the window system reports them; right and bottom are exclusive.
struct WinRect {
  int32_t left, top, right, bottom;
};
