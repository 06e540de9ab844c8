/*
 * Checks lines, circles, filled shapes and colour packing by drawing on a small 16-bit surface and
 * reading its pixels back. Target makes the surface current, a primitive draws with the current
 * fore colour, and Drawn returns the changed pixels as a set, so neither drawing order nor
 * repeated pixels matter.
 */
#include "drawing_fixture.h"

namespace {

using PrimitivesTest = DrawingTest;

TEST_F(PrimitivesTest, LinePointSets) {
  // The first and third cases are one line drawn from either end and must give the same pixels.
  const struct {
    int x1, y1, x2, y2;
    Points points;
  } cases[] = {
      {0, 0, 3, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
      {2, 2, 2, 2, {{2, 2}}},
      {3, 1, 0, 0, {{3, 1}, {2, 1}, {1, 0}, {0, 0}}},
      {0, 0, 1, 3, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
      {0, 0, 2, 2, {{0, 0}, {1, 1}, {2, 2}}},
      {-2, 1, 2, 1, {{0, 1}, {1, 1}, {2, 1}}},  // off-surface points skipped
  };
  for (const auto& c : cases) {
    SurfaceHolder s(Target(8, 8));
    SetForeColor(0xFFFFFF);
    DrawLine(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(Drawn(s.s), c.points) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    // The holder deletes its surface at the end of each pass, so the target is let go first.
    SetDrawTarget(nullptr);
  }
}

TEST_F(PrimitivesTest, CirclePointSets) {
  // A negative radius draws nothing and radius 0 a single point. At radius 2 the corners such as
  // (7, 7) stay empty.
  const struct {
    int r;
    Points points;
  } cases[] = {
      {-1, {}},
      {0, {{5, 5}}},
      {1, {{4, 5}, {6, 5}, {5, 4}, {5, 6}}},
      {2, {{5, 7}, {5, 3}, {7, 5}, {3, 5}, {6, 7}, {4, 7}, {6, 3}, {4, 3}, {7, 6}, {7, 4}, {3, 6}, {3, 4}}},
  };
  for (const auto& c : cases) {
    SurfaceHolder s(Target(11, 11));
    SetForeColor(0xFFFFFF);
    DrawCircle(5, 5, c.r);
    EXPECT_EQ(Drawn(s.s), c.points) << c.r;
    SetDrawTarget(nullptr);
  }
}

TEST_F(PrimitivesTest, ColourConversions) {
  // Format 0 packs 5-5-5 bits and format 1 packs 5-6-5; the other formats listed give 0. The low
  // three bits are dropped, so 7, 7, 7 packs to 0.
  const struct {
    int format, r, g, b;
    uint32_t packed;
  } cases[] = {
      {0, 255, 0, 0, 0x7C00}, {0, 0, 255, 0, 0x03E0}, {0, 0, 0, 255, 0x001F}, {0, 255, 255, 255, 0x7FFF},
      {0, 7, 7, 7, 0},        {1, 255, 255, 255, 0xFFFF}, {1, 0, 255, 0, 0x07E0}, {1, 255, 0, 0, 0xF800},
      {3, 255, 255, 255, 0},  {-1, 255, 0, 0, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PackColor16(c.format, c.r, c.g, c.b), c.packed) << c.format << " " << c.r << "," << c.g << "," << c.b;
  const RgbEntry e{0, 1, 2, 3};
  // Red sits in the lowest byte of a colour, so 1, 2, 3 becomes 0x030201.
  EXPECT_EQ(RgbToColor(&e), 0x030201u);
}

TEST_F(PrimitivesTest, ForeColourAndPixelValues) {
  SurfaceHolder s(Target(4, 4));
  EXPECT_EQ(SetForeColor(0x0000FF), 0xFFFFFFu);  // no pen yet: the background colour
  EXPECT_EQ(DrawTarget.packed, 0x7C00);
  EXPECT_EQ(SetForeColor(0x00FF00), 0x0000FFu);
  // This takes a ready 16-bit pixel value and not a colour, and leaves it as the current one.
  DrawPixelColor(1, 1, 0x001F);
  DrawPixel(2, 2);  // the pixel value stays until the next SetForeColor
  EXPECT_EQ(s.at(1, 1), 0x001F);
  EXPECT_EQ(s.at(2, 2), 0x001F);
  SetForeColor(0x0000FF);
  DrawPixel(3, 3);
  EXPECT_EQ(s.at(3, 3), 0x7C00);
  SetDrawTarget(nullptr);
}

TEST_F(PrimitivesTest, FilledShapesCoverTheirPixels) {
  plat::Surface screen(40, 40);
  SetDrawWindow(0, plat::DC(screen));
  SetForeColor(0x0000FF);
  const Rect r{3, 4, 10, 6};
  FillRectangle(&r, 0);
  Points red;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x)
      if (screen.get(x, y) == 0x7C00) red.insert({x, y});
  EXPECT_EQ(red.size(), 60u);
  // The set is ordered by x and then y, so its ends are the top left and bottom right corners: 3 +
  // 10 - 1 = 12 and 4 + 6 - 1 = 9.
  EXPECT_EQ(*red.begin(), std::make_pair(3, 4));
  EXPECT_EQ(*red.rbegin(), std::make_pair(12, 9));

  screen.Fill(0);
  // The 7 acts as a diameter: the middle row is covered from 20 - 3 = 17 to 20 + 3 = 23.
  FillCircle(20, 20, 7, 0);  // white inside, red outline
  int minX = 99, maxX = -1;
  for (int x = 0; x < 40; ++x)
    if (screen.get(x, 20) != 0) minX = std::min(minX, x), maxX = std::max(maxX, x);
  EXPECT_EQ(minX, 17);
  EXPECT_EQ(maxX, 23);
  EXPECT_EQ(screen.get(20, 20), 0x7FFF);
}

}  // namespace
