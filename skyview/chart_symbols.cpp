/*
 * Draws the charts' object symbols, the Moon's phase, ellipse outlines and the scope marks on the
 * current draw target. Object types are mapped to icon cells or bitmaps, and the mark bitmaps also
 * depend on background and night mode. The Moon drawings read MoonState, so ComputeMoonState has
 * to run first for the wanted date.
 */
#include "skyview/chart_symbols.h"

#include <cmath>

#include "skyview/chart_colours.h"
#include "skyview/chart_moon.h"
#include "skyview/chart_state.h"
#include "platform/color.h"
#include "records/preferences.h"
#include "resources/ids.h"
#include "shell/bitmaps.h"
#include "shell/display_scale.h"
#include "shell/draw_primitives.h"

namespace {
constexpr double kChartSymbolsDegToRad = 0.0174532925199433;
bool WhiteMarks() { return Preferences.Background >= 2 && Preferences.NightMode == 0; }
}  // namespace

double MaxDrawnRadius() {
  int w = 0, h = 0;
  GetScreenSize(&w, &h);
  // A 1920 x 1080 screen has a diagonal of about 2203 pixels, which gives a limit near 8811.
  return 4.0 * std::hypot(static_cast<double>(w), static_cast<double>(h));
}

int DrawObjectSymbol(int type, int number, int, int x, int y) {
  const int dx = static_cast<int>(7 * DisplayScaleX), dy = static_cast<int>(7 * DisplayScaleY);
  switch (type) {
    case 2: DrawChartIcon(3, x, y); break;
    case 6: DrawChartIcon(2, x, y); break;
    case 13: DrawIconStrip(11, 0, x, y); break;
    case 14:
    case 30: break;
    case 15: DrawBitmapTransparent(kBmpSatellite, x - dx, y - dy, plat::kBlack); break;
    case 16: DrawChartIcon(0, x, y); break;
    case 18: DrawIconStrip(12, 0, x, y); break;
    case 25: DrawChartIcon(5, x, y); break;
    case 27:
      if (number == 1) {
        // Icon 0 means no phase has been computed yet, and the Moon is then left out.
        if (MoonState.icon) DrawBitmapTransparent(MoonState.icon, x - dx, y - dy, plat::kBlack);
      } else {
        DrawIconStrip(number, 0, x, y);
      }
      break;
    case 29: DrawBitmapTransparent(SymbolBitmapId(5), x - 5, y - 5, SymbolBitmapKey()); break;
    case 31:
    case 32:
    case 33:
    case 34:
    case 36:
    case 37: DrawChartIcon(7, x, y); break;
    default: DrawChartIcon(4, x, y); break;
  }
  return 1;
}

void DrawMoonPhase(int width, int height, int x, int y) {
  // Shifts the age by half a cycle: age 0 gives 0.5, age 7 gives 0.75 and age 14 gives 0. The
  // modulo folds ages 28 and 29 onto 0 and 1.
  const double phase = ((MoonState.age + 14) % 28) / 28.0;
  DrawMoonPhaseImage(kBmpMoonLit, kBmpMoonEarthshine, width, height, x, y, phase);
}

void DrawEllipse(int x, int y, float a, float b, float angleDeg, int signX, int signY) {
  const double most = MaxDrawnRadius();
  // Rejects values before the conversion to int, which is undefined for NaN and for results out of
  // range.
  if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(angleDeg) || std::fabs(a) > most ||
      std::fabs(b) > most)
    return;
  const double c = std::cos(angleDeg * kChartSymbolsDegToRad), s = std::sin(angleDeg * kChartSymbolsDegToRad);
  int px = 0, py = 0;
  float t = 0.0f;
  // 21 steps of 0.3 reach 6.3, just past 2 pi (6.283), so the last segment closes the outline. The
  // first pass only sets the starting point.
  for (int i = 0; i < 22; ++i, t += 0.3f) {
    const double p = a * std::cos(t), q = b * std::sin(t);
    const int X = static_cast<int>((p * c - q * s + 0.5) * signX + x);
    const int Y = static_cast<int>((p * s + q * c + 0.5) * signY + y);
    if (i > 0) DrawLine(X, Y, px, py);
    px = X;
    py = Y;
  }
}

void DrawScopeMarker(uint32_t, int x, int y) {
  const int d = ChartDensity();
  if (WhiteMarks())
    DrawBitmapTransparent(kBmpTargetMarkerWhite, x - 8 * d, y - 8 * d, plat::kWhite);
  else
    DrawBitmapTransparent(kBmpTargetMarker, x - 8 * d, y - 8 * d, plat::kBlack);
}

void DrawScopeCross(uint32_t colour, int x, int y) {
  const int d = ChartDensity();
  // Four strokes leave a gap of 2 pixels around the centre, so the object under the cross stays
  // visible. Only this branch uses colour, and it puts the previous pen colour back; denser
  // screens use a bitmap.
  if (d == 1) {
    const uint32_t old = SetForeColor(colour);
    DrawLine(x - 8, y, x - 2, y);
    DrawLine(x + 8, y, x + 2, y);
    DrawLine(x, y - 8, x, y - 2);
    DrawLine(x, y + 8, x, y + 2);
    SetForeColor(old);
    return;
  }
  if (WhiteMarks())
    DrawBitmapTransparent(kBmpScopeCrossWhite, x - 8 * d, y - 8 * d + 1, plat::kWhite);
  else
    DrawBitmapTransparent(kBmpScopeCross, x - 8 * d, y - 8 * d + 1, plat::kBlack);
}
