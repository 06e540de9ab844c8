// Drawing primitives of the device context, on plain surfaces.
#include <gtest/gtest.h>

#include <set>

#include "platform/dc.h"
#include "platform/syscolor.h"

namespace plat {
namespace {

constexpr Pixel kW = 0x7FFF;  // white, the background of these tests

// Collects every pixel that differs from the background, as a set, so the order of drawing doesn't
// matter. Anything drawn in kW itself goes unseen, so a test has to draw in another colour.
std::set<std::pair<int, int>> Drawn(const Surface& s) {
  std::set<std::pair<int, int>> out;
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x)
      if (s.get(x, y) != kW) out.insert({x, y});
  return out;
}

Surface White(int w, int h) {
  Surface s(w, h);
  s.Fill(kW);
  return s;
}

TEST(DC, LinesPlotTheExpectedPoints) {
  using P = std::set<std::pair<int, int>>;
  struct Case {
    int x1, y1, x2, y2;
    P points;
  };
  // Line plots both of its end points. On the way the minor coordinate goes to the nearest pixel:
  // from (0,0) to (3,1), y is 0.33 at x = 1 and stays 0, then 0.67 at x = 2 and becomes 1. The
  // steep line (1,0) to (0,3) does the same with x and y exchanged.
  const Case cases[] = {
      {0, 0, 3, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
      {2, 2, 2, 2, {{2, 2}}},
      {0, 0, 0, 3, {{0, 0}, {0, 1}, {0, 2}, {0, 3}}},
      {3, 3, 0, 0, {{3, 3}, {2, 2}, {1, 1}, {0, 0}}},
      {1, 0, 0, 3, {{1, 0}, {1, 1}, {0, 2}, {0, 3}}},
      {-2, 1, 1, 1, {{0, 1}, {1, 1}}},  // the part off the surface is skipped
  };
  for (const Case& c : cases) {
    Surface s = White(6, 6);
    DC dc(s);
    dc.SetPen({Pen::Solid, 1, kBlack});
    dc.Line(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(Drawn(s), c.points) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
  }
}

// Unlike Line, which plots its last point, LineTo stops one short: x = 0 to 2 are drawn and (3,0)
// is not.
TEST(DC, LineToLeavesOutItsEndPoint) {
  Surface s = White(6, 6);
  DC dc(s);
  dc.MoveTo(0, 0);
  dc.LineTo(3, 0);
  EXPECT_EQ(Drawn(s), (std::set<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 0}}));
}

TEST(DC, FilledRectangleCoversExactlyItsArea) {
  Surface s = White(10, 10);
  DC dc(s);
  dc.FillRect({2, 3, 7, 5}, kBlack);
  // Right and bottom are exclusive: columns 2 to 6 by rows 3 to 4 make 5 x 2 = 10 pixels.
  EXPECT_EQ(Drawn(s).size(), 10u);
  EXPECT_EQ(s.get(2, 3), 0);
  EXPECT_EQ(s.get(6, 4), 0);
  EXPECT_EQ(s.get(7, 4), kW);
  // Outline in the pen colour, inside in the brush colour.
  Surface t = White(10, 10);
  DC d2(t);
  d2.SetPen({Pen::Solid, 1, Rgb(255, 0, 0)});
  d2.SetBrush({Brush::Solid, Rgb(0, 0, 255)});
  d2.Rectangle({1, 1, 5, 4});
  EXPECT_EQ(t.get(1, 1), 0x7C00);
  EXPECT_EQ(t.get(4, 3), 0x7C00);
  EXPECT_EQ(t.get(2, 2), 0x001F);
  EXPECT_EQ(t.get(5, 2), kW);
  // The outline lies within the rectangle, not around it: 4 x 3 = 12 pixels in all, of which only
  // (2,2) and (3,2) are inside.
  EXPECT_EQ(Drawn(t).size(), 12u);
}

TEST(DC, EllipsesAreSymmetricAndStayInTheirBox) {
  for (auto [w, h] : {std::pair{7, 7}, {8, 8}, {10, 4}, {3, 9}, {1, 1}, {2, 5}}) {
    Surface s = White(20, 20);
    DC dc(s);
    dc.SetBrush({Brush::Solid, kBlack});
    // The box starts at (5,5) on a larger surface, so a pixel drawn outside it would show up in
    // the extremes below.
    dc.Ellipse(Rect::FromSize(5, 5, w, h));
    auto drawn = Drawn(s);
    ASSERT_FALSE(drawn.empty());
    int minX = 99, maxX = -1, minY = 99, maxY = -1;
    for (auto [x, y] : drawn) {
      minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
      // Mirrors x within the box: with w = 7 the columns are 5 to 11, and x = 5 maps to 5 + (5 + 6
      // - 5) = 11.
      EXPECT_TRUE(drawn.count({5 + (5 + w - 1 - x), y})) << w << "x" << h << " left-right";
      EXPECT_TRUE(drawn.count({x, 5 + (5 + h - 1 - y)})) << w << "x" << h << " top-bottom";
    }
    EXPECT_EQ(minX, 5);
    EXPECT_EQ(maxX, 5 + w - 1);
    EXPECT_EQ(minY, 5);
    EXPECT_EQ(maxY, 5 + h - 1);
  }
}

TEST(DC, RoundRectCutsItsCorners) {
  Surface s = White(20, 20);
  DC dc(s);
  dc.SetBrush({Brush::Solid, kBlack});
  dc.RoundRect({2, 2, 16, 12}, 6, 6);
  EXPECT_EQ(s.get(2, 2), kW);    // corner cut
  EXPECT_EQ(s.get(15, 11), kW);
  EXPECT_EQ(s.get(9, 2), 0);     // straight edge kept
  EXPECT_EQ(s.get(2, 7), 0);
  EXPECT_EQ(s.get(16, 7), kW);   // right edge exclusive
}

TEST(DC, ClipAndOriginLimitEveryPrimitive) {
  Surface s = White(20, 20);
  // Logical origin at (5, 5), visible only 5 <= x < 15, 5 <= y < 15.
  DC dc(s, {5, 5}, Region(Rect{5, 5, 15, 15}));
  // The rectangle is in logical coordinates, so the origin moves it to device x 5 to 10; its
  // height of 20 can't widen the earlier clip, which still ends at y = 14.
  dc.IntersectClip({0, 0, 6, 20});  // narrows to device x 5..10
  dc.SetBrush({Brush::Solid, kBlack});
  dc.FillRect({-50, -50, 50, 50}, kBlack);
  dc.Ellipse({-10, -10, 30, 30});
  dc.Line(-20, 3, 40, 3);
  Surface src(30, 30);
  dc.BitBlt(-5, -5, 30, 30, src, 0, 0);
  // A source width of -30 starting at 30 reads the source mirrored; the clip has to hold for that
  // path too.
  dc.StretchBlt(-5, -5, 30, 30, src, 30, 0, -30, 30);
  for (auto [x, y] : Drawn(s)) {
    EXPECT_GE(x, 5);
    EXPECT_LT(x, 11);
    EXPECT_GE(y, 5);
    EXPECT_LT(y, 15);
  }
  // Six columns by ten rows: the visible area is filled completely, and nothing lies beyond it.
  EXPECT_EQ(Drawn(s).size(), 60u);
  EXPECT_EQ(dc.ClipBox(), (Rect{0, 0, 6, 10}));
  // Only the narrowing by IntersectClip is dropped; the region given to the constructor still
  // limits drawing to 10 x 10.
  dc.ResetClip();
  EXPECT_EQ(dc.ClipBox(), (Rect{0, 0, 10, 10}));
}

TEST(DC, FocusRectanglesUndoThemselves) {
  Surface s = White(12, 12);
  s.set(3, 3, 0x1234);
  Surface before = s;
  DC dc(s);
  dc.DrawFocusRect({2, 2, 10, 9});
  EXPECT_FALSE(Drawn(s).empty());
  EXPECT_EQ(s.get(5, 5), kW);  // inside untouched
  dc.DrawFocusRect({2, 2, 10, 9});
  // The whole surface is compared, so the second call must also leave no trace outside the
  // rectangle.
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) EXPECT_EQ(s.get(x, y), before.get(x, y));
}

TEST(DC, RaisedEdgeIsLightAboveAndDarkBelow) {
  Surface s = White(10, 10);
  DC dc(s);
  dc.DrawEdge({0, 0, 10, 10}, Edge::Raised);
  // The expected colours go through ToPixel and back as well, because packing to five bits per
  // component drops low bits that a direct comparison would miss. The right side is two pixels
  // deep, dark shadow at column 9 and button shadow at column 8.
  EXPECT_EQ(ToColor(s.get(0, 5)), ToColor(ToPixel(GetSysColor(syscolor::kLight))));
  EXPECT_EQ(ToColor(s.get(9, 5)), ToColor(ToPixel(GetSysColor(syscolor::kDarkShadow))));
  EXPECT_EQ(ToColor(s.get(8, 5)), ToColor(ToPixel(GetSysColor(syscolor::kButtonShadow))));
  EXPECT_EQ(s.get(5, 5), kW);
}

TEST(DC, TransparentBlitSkipsTheKeyColour) {
  Surface sprite(2, 2);
  sprite.Fill(ToPixel(kWhite));
  sprite.set(1, 1, 0x7C00);
  Surface s(4, 4);
  DC dc(s);
  dc.TransparentBlt(1, 1, 2, 2, sprite, 0, 0, 2, 2, kWhite);
  // Sprite pixel (0,0) is the key colour, so the 0 already on the surface stays; sprite pixel
  // (1,1) lands on (2,2).
  EXPECT_EQ(s.get(1, 1), 0);
  EXPECT_EQ(s.get(2, 2), 0x7C00);
  // At twice the size each sprite pixel covers a 2 x 2 block, so (1,1) fills columns and rows 2 to
  // 3.
  dc.TransparentBlt(0, 0, 4, 4, sprite, 0, 0, 2, 2, kWhite);  // scaled
  EXPECT_EQ(s.get(0, 0), 0);
  EXPECT_EQ(s.get(3, 3), 0x7C00);
  EXPECT_EQ(s.get(2, 3), 0x7C00);
}

TEST(DC, ColoursPackToFiveBitsPerComponent) {
  EXPECT_EQ(ToPixel(0x0000FF), 0x7C00);  // red is the low byte of a colour
  EXPECT_EQ(ToPixel(0xFF0000), 0x001F);
  EXPECT_EQ(ToPixel(0xFFFFFF), 0x7FFF);
  // Each component loses its low three bits: 62, 64 and 200 become 7, 8 and 25.
  EXPECT_EQ(ToPixel(Rgb(62, 64, 200)), ((62 >> 3) << 10) | ((64 >> 3) << 5) | (200 >> 3));
  // Unpacking spreads the five bits over the full range, so 31 becomes 255 and not 248.
  EXPECT_EQ(ToColor(0x7FFF), 0xFFFFFFu);
  EXPECT_EQ(ToColor(0x0000), 0u);
}

}  // namespace
}  // namespace plat
