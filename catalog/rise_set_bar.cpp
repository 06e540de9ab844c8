#include "catalog/rise_set_bar.h"

#include <cmath>

#include "platform/color.h"
#include "shell/draw_primitives.h"
#include "shell/rect.h"

namespace {
float Hours24(float h) {
  if (!std::isfinite(h)) return 0;
  h = std::fmod(h, 24.0f);
  return h < 0 ? h + 24.0f : h;
}
}  // namespace

void DrawRiseSetBar(int x, int y, int width, int height, float mark, float rise, float transit, float set) {
  if (width <= 0 || height <= 2) return;
  const auto at = [&](float h) { return x + static_cast<int>(Hours24(h) * static_cast<float>(width) / 24.0f); };
  const uint32_t oldFore = SetForeColor(plat::Rgb(40, 40, 90));
  const Rect bar{x, y + 1, width, height - 2};
  FillRectangle(&bar, 0);
  SetForeColor(plat::Rgb(250, 220, 90));
  const int a = at(rise), b = at(set);
  const auto fill = [&](int from, int to) {
    if (to <= from) return;
    const Rect up{from, y + 1, to - from, height - 2};
    FillRectangle(&up, 0);
  };
  if (a <= b) {
    fill(a, b);
  } else {
    fill(x, b);
    fill(a, x + width);
  }
  SetForeColor(plat::Rgb(200, 0, 0));
  const int t = at(transit);
  DrawLine(t, y + 1, t, y + height - 2);
  if (mark >= 0) {
    SetForeColor(plat::kWhite);
    DrawLine(at(mark), y, at(mark), y + height - 1);
  }
  SetForeColor(oldFore);
}
