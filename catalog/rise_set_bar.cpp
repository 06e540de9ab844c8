#include "catalog/rise_set_bar.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "catalog/info_panels.h"
#include "platform/color.h"
#include "records/preferences.h"
#include "shell/color_scheme.h"
#include "shell/display_scale.h"
#include "shell/draw_primitives.h"
#include "shell/fonts.h"
#include "shell/rect.h"

namespace {

struct BarColours {
  uint32_t base, span, marker;
};

BarColours Colours() {
  if (Preferences.NightMode != 0) {
    const int level = GetNightRedLevel();
    const int span = level > 51 ? level - 51 : 0;
    // The marker no brighter than the night red: it shows over the dark
    // upper half and the span.
    return {plat::Rgb(level, 0, 0), plat::Rgb(span, 0, 0), plat::Rgb(level, 0, 0)};
  }
  return {plat::Rgb(255, 255, 180), plat::Rgb(249, 210, 20), plat::Rgb(200, 0, 0)};
}

void Fill(int x, int y, int w, int h) {
  if (w <= 0 || h <= 0) return;
  const Rect r{x, y, w, h};
  FillRectangle(&r, 0);
}

}  // namespace

void DrawRiseSetBar(int x, int y, int width, int height, float mark, float rise, float transit, float set,
                    DayCourse course, SecondCrossing otherRise, SecondCrossing otherSet) {
  if (width <= 0 || height <= 2) return;
  const int s = DisplayScaleX >= 1 ? static_cast<int>(DisplayScaleX) : 1;
  const int p = width / 25 + 1;  // pixels per hour
  const BarColours c = Colours();
  // The bar stands on the caller's text background (a table row's colour, a
  // panel's white), which the labels are also written on.
  const uint32_t back = SetBackColor(0);
  SetBackColor(back);
  const uint32_t oldFore = SetForeColor(back);
  Fill(x - s, y, width + 1, height);
  const int half = height / 2;
  SetForeColor(c.base);
  Fill(x, y + half, 24 * p, height - half);
  SetForeColor(c.span);
  std::array<HourSpan, 4> spans{};
  const int n = RiseSetSpans(rise, transit, set, course, &spans, otherRise, otherSet);
  for (int i = 0; i < n; ++i) {
    const int from = x + static_cast<int>(spans[i].from * p);
    // The rise-to-transit stretch is one pixel wider, closing the gap at the transit.
    const int to = x + static_cast<int>(spans[i].to * p) + 1;
    Fill(from, y + half, to - from, height - half);
  }
  SetForeColor(plat::kBlack);
  for (int i = 0; i <= 24; ++i) {
    const int tx = i < 24 ? x - 1 + i * p : x + 24 * p - 1;
    const bool longTick = i % 6 == 0;
    DrawLine(tx, y + half + (longTick ? 0 : 2 * s), tx, y + height - s);
  }
  // By day the labels keep the caller's text colour.
  const uint32_t oldText = Preferences.NightMode != 0 ? SetDrawTextColor(c.base) : SetDrawTextColor(0);
  if (Preferences.NightMode == 0) SetDrawTextColor(oldText);
  const int oldFont = FontSet(2);
  const int labelY = y - s;  // inside the bar's upper half, above the span
  DrawChars("0h", 2, x, labelY);
  DrawChars("12h", 3, x + 12 * p - 3 * s, labelY);
  // The last label ends with the bar, never past it.
  DrawChars("0h", 2, x + 24 * p - std::max(5 * s, CharsWidth("0h", 2)), labelY);
  FontSet(oldFont);
  SetDrawTextColor(oldText);
  double now = 0;
  if (mark >= 0 && ReduceHour24(mark, &now)) {
    SetForeColor(c.marker);
    const int mx = x + static_cast<int>(now * p);
    DrawLine(mx, y, mx, y + height - 1);
  }
  SetForeColor(oldFore);
}

void DrawBestPeriodBar(int x, int y, int width, int height, int year, int month, int day, double raHours,
                       double decDeg) {
  const int k = (width - 13) / 12;
  if (k <= 0 || height <= 2) return;
  const BarColours c = Colours();
  const int half = height / 2;
  const uint32_t oldFore = SetForeColor(GetBackColor());
  Fill(x, y, width, height);
  SetForeColor(c.base);
  Fill(x, y + half, 12 * (k + 1), height - half);
  const std::array<bool, 12> good = BestPeriodMonths(year, raHours, decDeg, ObserverSite.Latitude, ObserverSite.Longitude,
                                                     ObserverSite.GmtOffset, ObserverSite.Elevation);
  SetForeColor(c.span);
  for (int m = 0; m < 12; ++m)
    if (good[m]) Fill(x + m * (k + 1), y + half, k + 1, height - half);
  SetForeColor(plat::kBlack);
  for (int i = 0; i <= 12; ++i) {
    const int lx = x + i * (k + 1) - 1;
    DrawLine(lx, y + half + (i == 0 ? 0 : 2), lx, y + height - 1);
  }
  static const char kLetters[] = "JFMAMJJASOND";
  const uint32_t oldText = SetDrawTextColor(GetForeColor());
  const int oldFont = FontSet(2);
  // In the upper half of the bar: a bar drawn just above keeps them.
  for (int i = 0; i < 12; ++i) DrawChars(&kLetters[i], 1, x + i * (k + 1) + k / 4, y - 1);
  FontSet(oldFont);
  SetDrawTextColor(oldText);
  if (month >= 1 && month <= 12) {
    SetForeColor(c.marker);
    const int tx = x + static_cast<int>((day / 32.0 + month - 1) * (k + 1));
    DrawLine(tx, y, tx, y + height - 1);
  }
  SetForeColor(oldFore);
}
