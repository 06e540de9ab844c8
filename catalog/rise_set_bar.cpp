#include "catalog/rise_set_bar.h"

#include <cmath>

#include "platform/color.h"
#include "records/preferences.h"
#include "shell/color_scheme.h"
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
  // At night every part is a red of the night level.
  const bool night = Preferences.NightMode != 0;
  const int level = night ? GetNightRedLevel() : 0;
  const uint32_t base = night ? plat::Rgb(level / 4, 0, 0) : plat::Rgb(40, 40, 90);
  const uint32_t span = night ? plat::Rgb(level / 2, 0, 0) : plat::Rgb(250, 220, 90);
  const uint32_t transitLine = night ? plat::Rgb(level, 0, 0) : plat::Rgb(200, 0, 0);
  const uint32_t marker = night ? plat::Rgb(level, 0, 0) : plat::kWhite;
  const uint32_t oldFore = SetForeColor(base);
  const Rect bar{x, y + 1, width, height - 2};
  FillRectangle(&bar, 0);
  SetForeColor(span);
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
  SetForeColor(transitLine);
  const int t = at(transit);
  DrawLine(t, y + 1, t, y + height - 2);
  if (mark >= 0) {
    SetForeColor(marker);
    DrawLine(at(mark), y, at(mark), y + height - 1);
  }
  SetForeColor(oldFore);
}
