// Pixel addressing of surfaces and the clipping of every copy.
#include <gtest/gtest.h>

#include "platform/surface.h"

namespace plat {
namespace {

// A surface whose every pixel differs: value = 1 + x + 64 y (x, y < 64).
Surface Pattern(int w, int h, RowOrder order = RowOrder::TopDown) {
  Surface s(w, h, order);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) s.set(x, y, static_cast<Pixel>(1 + x + 64 * y));
  return s;
}

// Reference copy: pixel by pixel, every coordinate checked.
void NaiveBlit(Surface& dst, int dx, int dy, const Surface& src, int sx, int sy, int w, int h, const Rect& clip) {
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      int tx = dx + i, ty = dy + j, fx = sx + i, fy = sy + j;
      if (src.inside(fx, fy) && dst.inside(tx, ty) && clip.contains({tx, ty})) dst.set(tx, ty, src.get(fx, fy));
    }
}

bool Same(const Surface& a, const Surface& b) {
  if (a.width() != b.width() || a.height() != b.height()) return false;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.get(x, y) != b.get(x, y)) return false;
  return true;
}

TEST(Surface, BottomUpLinesLieInReversedMemoryRows) {
  Surface s(10, 100, RowOrder::BottomUp);
  s.set(0, 0, 0x1111);
  s.set(0, 99, 0x2222);
  s.set(0, 100, 0x3333);  // outside: ignored
  s.set(-1, 0, 0x4444);   // outside: ignored
  auto mem = s.memory();
  EXPECT_EQ(mem[static_cast<size_t>(99 * s.stride())], 0x1111);
  EXPECT_EQ(mem[0], 0x2222);
  int nonzero = 0;
  for (Pixel p : mem) nonzero += p != 0;
  EXPECT_EQ(nonzero, 2);
  EXPECT_EQ(s.get(0, 0), 0x1111);
  EXPECT_EQ(s.get(5, 200), 0);
  EXPECT_EQ(s.rowBytes(), 20);  // rows padded to four bytes
  EXPECT_EQ(Surface(3, 2).rowBytes(), 8);
}

TEST(Surface, CopyBetweenRowOrdersKeepsThePictureUpright) {
  Surface top = Pattern(5, 4, RowOrder::TopDown);
  Surface bottom(5, 4, RowOrder::BottomUp);
  Blit(bottom, 0, 0, top, 0, 0, 5, 4, bottom.bounds());
  EXPECT_TRUE(Same(top, bottom));
}

TEST(Surface, SizesOutsideTheLimitsGiveAnEmptySurface) {
  for (auto [w, h] : {std::pair{0, 5}, {5, 0}, {-3, 4}, {16385, 1}, {1, 16385}}) {
    Surface s(w, h);
    EXPECT_TRUE(s.empty()) << w << "x" << h;
    Surface dst(4, 4);
    Blit(dst, 0, 0, s, 0, 0, 4, 4, dst.bounds());  // copying from it does nothing
    EXPECT_EQ(dst.get(0, 0), 0);
  }
}

TEST(Surface, BlitClipsSourceDestinationAndClip) {
  struct Case {
    int dx, dy, sx, sy, w, h;
    Rect clip;
  };
  const Case cases[] = {
      {0, 0, 0, 0, 20, 15, {0, 0, 20, 15}},           // whole
      {-3, -2, 0, 0, 20, 15, {0, 0, 20, 15}},         // leaves the destination top-left
      {15, 12, 0, 0, 20, 15, {0, 0, 20, 15}},         // leaves it bottom-right
      {0, 0, -4, -5, 10, 10, {0, 0, 20, 15}},         // source block starts outside the source
      {2, 3, 8, 7, 10, 10, {0, 0, 20, 15}},           // source block runs past the source
      {1, 1, 0, 0, 30, 30, {5, 4, 9, 8}},             // narrow clip
      {1, 1, 0, 0, 30, 30, {-50, -50, 500, 500}},     // clip larger than everything
      {100, 100, 0, 0, 5, 5, {0, 0, 20, 15}},         // entirely outside
      {-100000, 5, 0, 0, 200000, 3, {0, 0, 20, 15}},  // absurd sizes
      {0, 0, 0, 0, -5, 5, {0, 0, 20, 15}},            // negative size: nothing
  };
  const Surface src = Pattern(12, 10);
  for (const Case& c : cases) {
    Surface got(20, 15), want(20, 15);
    Blit(got, c.dx, c.dy, src, c.sx, c.sy, c.w, c.h, c.clip);
    NaiveBlit(want, c.dx, c.dy, src, c.sx, c.sy, c.w, c.h, c.clip);
    EXPECT_TRUE(Same(got, want)) << c.dx << "," << c.dy << " from " << c.sx << "," << c.sy << " " << c.w << "x"
                                 << c.h;
  }
}

TEST(Surface, BlitWithinOneSurfaceHandlesOverlap) {
  for (auto [dx, dy] : {std::pair{2, 1}, {-2, -1}, {3, 0}, {0, -3}}) {
    Surface s = Pattern(10, 8);
    Surface want = Pattern(10, 8);
    const Surface before = Pattern(10, 8);
    NaiveBlit(want, dx, dy, before, 0, 0, 10, 8, want.bounds());
    Blit(s, dx, dy, s, 0, 0, 10, 8, s.bounds());
    EXPECT_TRUE(Same(s, want)) << dx << "," << dy;
  }
}

TEST(Surface, KeyedBlitLeavesKeyPixelsOut) {
  Surface src(3, 1), dst(3, 1);
  src.set(0, 0, 0x001F);
  src.set(1, 0, 0x0000);  // black key
  src.set(2, 0, 0x7C00);
  dst.Fill(0x1234);
  Blit(dst, 0, 0, src, 0, 0, 3, 1, dst.bounds(), Pixel{0});
  EXPECT_EQ(dst.get(0, 0), 0x001F);
  EXPECT_EQ(dst.get(1, 0), 0x1234);
  EXPECT_EQ(dst.get(2, 0), 0x7C00);
}

TEST(Surface, StretchScalesAndNegativeExtentsMirror) {
  Surface src(4, 2);
  for (int x = 0; x < 4; ++x) {
    src.set(x, 0, static_cast<Pixel>(10 + x));
    src.set(x, 1, static_cast<Pixel>(20 + x));
  }
  struct Case {
    int dx, dy, dw, dh, sx, sy, sw, sh;
    std::vector<Pixel> row0;  // destination line 0, 4 pixels
    Pixel at0_1;              // destination (0, 1)
  };
  const Case cases[] = {
      {0, 0, 4, 2, 0, 0, 4, 2, {10, 11, 12, 13}, 20},    // same size
      {0, 0, 4, 2, 4, 0, -4, 2, {13, 12, 11, 10}, 23},   // left-right mirror by the source
      {4, 0, -4, 2, 0, 0, 4, 2, {13, 12, 11, 10}, 23},   // left-right mirror by the destination
      {0, 0, 4, 2, 0, 2, 4, -2, {20, 21, 22, 23}, 10},   // top-bottom mirror
      {4, 2, -4, -2, 4, 2, -4, -2, {10, 11, 12, 13}, 20},  // both negative: no mirror
      {0, 0, 4, 2, 0, 0, 2, 1, {10, 10, 11, 11}, 10},    // doubled
      {0, 0, 2, 1, 0, 0, 4, 2, {21, 23, 0, 0}, 0},       // halved: centres of each pair
  };
  for (const Case& c : cases) {
    Surface dst(4, 2);
    StretchBlit(dst, c.dx, c.dy, c.dw, c.dh, src, c.sx, c.sy, c.sw, c.sh, dst.bounds());
    for (int x = 0; x < 4; ++x) EXPECT_EQ(dst.get(x, 0), c.row0[static_cast<size_t>(x)]) << "case " << &c - cases;
    EXPECT_EQ(dst.get(0, 1), c.at0_1) << "case " << &c - cases;
  }
}

TEST(Surface, StretchNeverReadsOrWritesOutside) {
  const Surface src = Pattern(6, 5);
  struct Case {
    int dx, dy, dw, dh, sx, sy, sw, sh;
  };
  const Case cases[] = {
      {-10, -10, 40, 40, -3, -3, 12, 11},  // source rectangle larger than the source
      {5, 5, 30, 30, 0, 0, 6, 5},          // destination runs off
      {0, 0, 8, 8, 10, 10, -20, -20},      // mirrored and oversize
      {0, 0, 1 << 14, 3, 0, 0, 6, 5},      // very wide
  };
  for (const Case& c : cases) {
    Surface dst(8, 8);
    dst.Fill(0x7FFF);
    StretchBlit(dst, c.dx, c.dy, c.dw, c.dh, src, c.sx, c.sy, c.sw, c.sh, {1, 1, 7, 7});
    // Everything written lies inside the clip, and comes from the pattern.
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        Pixel p = dst.get(x, y);
        bool inClip = x >= 1 && x < 7 && y >= 1 && y < 7;
        if (!inClip) {
          EXPECT_EQ(p, 0x7FFF) << x << "," << y;
        }
        if (p != 0x7FFF) {
          EXPECT_TRUE(p >= 1 && p <= 1 + 5 + 64 * 4);
        }
      }
  }
}

TEST(Surface, StretchWithKeyLeavesKeyPixelsOut) {
  Surface src(2, 1), dst(4, 1);
  src.set(0, 0, 0x7FFF);
  src.set(1, 0, 0x03E0);
  dst.Fill(0x0001);
  StretchBlit(dst, 0, 0, 4, 1, src, 0, 0, 2, 1, dst.bounds(), Pixel{0x7FFF});
  EXPECT_EQ(dst.get(0, 0), 0x0001);
  EXPECT_EQ(dst.get(1, 0), 0x0001);
  EXPECT_EQ(dst.get(2, 0), 0x03E0);
  EXPECT_EQ(dst.get(3, 0), 0x03E0);
}

}  // namespace
}  // namespace plat
