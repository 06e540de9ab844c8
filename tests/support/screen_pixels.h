// The two screen sizes a road runs at, with the harness options that make
// them, and the pixels of a rectangle of the headless screen.
#pragma once

#include <algorithm>
#include <vector>

#include "platform/harness.h"
#include "platform/system.h"

struct NamedSize {
  const char* name;
  plat::HarnessOptions options;
};
inline const NamedSize kBothSizes[] = {{"240x320", {240, 320, 96}}, {"480x640", {480, 640, 192}}};

// The screen's pixels in r (cut to the screen), row by row.
inline std::vector<plat::Pixel> ScreenPixelsIn(const plat::Rect& r) {
  const plat::Surface& s = plat::Screen();
  std::vector<plat::Pixel> out;
  for (int y = std::max(0, r.top); y < std::min(s.height(), r.bottom); ++y)
    for (int x = std::max(0, r.left); x < std::min(s.width(), r.right); ++x) out.push_back(s.get(x, y));
  return out;
}
