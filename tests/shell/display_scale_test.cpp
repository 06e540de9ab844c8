/*
 * Checks how the screen's dpi turns into the global factors DisplayScaleX and DisplayScaleY, and
 * how band heights, density, layout offsets and control moves follow from them. An init call sets
 * the factors, and the measuring functions then read that shared state, so each test sets the
 * scale it needs first.
 */
#include <gtest/gtest.h>

#include "platform/harness.h"
#include "platform/window.h"
#include "shell/display_scale.h"

namespace {

struct ScaleCase {
  int dpi;
  double scale;
  int density, bottomBand, titleTab, menuAllowance, step;
};

TEST(DisplayScale, FactorsDensityAndMeasuresByDpi) {
  // At 144 dpi the factor is 144 / 96 = 1.5, giving 22 * 1.5 = 33 for the bottom band. The step
  // stays a whole number: 1 at factor 1.5 and 2 at 2.0.
  const ScaleCase cases[] = {
      {96, 1.0, 2, 22, 24, 26, 1},
      {144, 1.5, 3, 33, 36, 39, 1},
      {192, 2.0, 4, 44, 48, 52, 2},
  };
  for (const auto& c : cases) {
    InitDisplayScaleFromDpi(c.dpi, c.dpi);
    EXPECT_DOUBLE_EQ(DisplayScaleX, c.scale) << c.dpi;
    EXPECT_DOUBLE_EQ(DisplayScaleY, c.scale) << c.dpi;
    EXPECT_EQ(GetScreenDensity(), c.density) << c.dpi;
    EXPECT_EQ(BottomBandHeight(), c.bottomBand) << c.dpi;
    EXPECT_EQ(TitleTabHeight(), c.titleTab) << c.dpi;
    EXPECT_EQ(MenuBarAllowance(), c.menuAllowance) << c.dpi;
    EXPECT_EQ(ScaleStep(), c.step) << c.dpi;
  }
}

TEST(DisplayScale, DensityIsMeasuredOnceThenKept) {
  // A new init drops the cached density, which the table above relies on when it goes from 2 to 3
  // to 4.
  InitDisplayScaleFromDpi(96, 96);
  EXPECT_EQ(GetScreenDensity(), 2);
  DisplayScaleX = 2.0;  // a later change of the factor does not reach the cache
  EXPECT_EQ(GetScreenDensity(), 2);
}

TEST(DisplayScale, InitReadsTheScreenDpi) {
  plat::Harness h({240 * 3 / 2, 320 * 3 / 2, 144});
  InitDisplayScale();
  EXPECT_DOUBLE_EQ(DisplayScaleX, 1.5);
  EXPECT_EQ(GetScreenDensity(), 3);
  int w = 0, hgt = 0;
  // The return value is the height, 320 * 3 / 2 = 480; the width comes back through the pointer.
  EXPECT_EQ(GetScreenSize(&w, &hgt), 480);
  EXPECT_EQ(w, 360);
}

TEST(LayoutOffset, ClientAreaAgainstScaledDesign) {
  // The offsets are the client size less the 240 x 320 design times the factor. At 192 dpi a
  // height of 588 gives 588 - 640 = -52. The result is 1 when either offset is nonzero.
  struct Case {
    int dpi, w, h, result, dx, dy;
  } cases[] = {
      {96, 240, 320, 0, 0, 0},    {96, 240, 268, 1, 0, -52},  {96, 320, 240, 1, 80, -80},
      {192, 480, 640, 0, 0, 0},   {192, 480, 588, 1, 0, -52}, {144, 360, 480, 0, 0, 0},
  };
  for (const auto& c : cases) {
    InitDisplayScaleFromDpi(c.dpi, c.dpi);
    // Starting at 99 proves that zeros are written even when the sizes match.
    int dx = 99, dy = 99;
    EXPECT_EQ(LayoutOffset(0, c.w, c.h, &dx, &dy), c.result) << c.dpi << " " << c.w << "x" << c.h;
    EXPECT_EQ(dx, c.dx);
    EXPECT_EQ(dy, c.dy);
  }
  InitDisplayScaleFromDpi(96, 96);
}

TEST(MoveControlBy, MovesGrowsOrLeavesControls) {
  plat::Harness h;
  plat::RegisterWindowClass({"TestDialog", plat::DefWindowProc, plat::kWhite});
  const plat::WindowId dialog = plat::CreateWindow({"TestDialog", "", plat::style::kVisible, {0, 0, 240, 320}});
  plat::CreateParams p{"TestDialog", "", plat::style::kVisible, {10, 20, 60, 40}, dialog};
  p.id = 7;
  const plat::WindowId control = plat::CreateWindow(p);
  ASSERT_NE(control, 0u);

  EXPECT_EQ(MoveControlBy(dialog, 8, 5, 5, 0, 0), 0);  // no such control
  EXPECT_EQ(plat::GetWindowRect(control), (plat::Rect{10, 20, 60, 40}));

  EXPECT_EQ(MoveControlBy(dialog, 7, 0, 0, 0, 0), 1);  // dialog at the origin: stays
  EXPECT_EQ(plat::GetWindowRect(control), (plat::Rect{10, 20, 60, 40}));

  // The move shifts all edges and the growth adds to right and bottom: top 20 - 52 = -32, right 60
  // + 4 = 64, bottom 40 - 52 + 2 = -10.
  EXPECT_EQ(MoveControlBy(dialog, 7 + 65536, 0, -52, 4, 2), 1);  // ids are taken modulo 65536
  EXPECT_EQ(plat::GetWindowRect(control), (plat::Rect{10, -32, 64, -10}));
}

}  // namespace
