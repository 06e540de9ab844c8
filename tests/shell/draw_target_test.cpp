/*
 * Checks the surfaces and windows that drawing can be sent to, and the copies between them.
 * SetDrawWindow opens a record on a window's DC, SetDrawTarget diverts drawing to a surface and
 * returns the record it replaced, and FreeDrawContext ends the bracket. The copy tests fill a
 * source with known pixels, copy, and compare what arrived, including clipping, the transparent
 * key and zoom. Surfaces belong to their SurfaceHolder, so a diversion has to be undone before the
 * holder goes.
 */
#include "drawing_fixture.h"

#include "tests/support/info_recorder.h"

namespace {

using DrawTargetTest = DrawingTest;

TEST_F(DrawTargetTest, DeviceIndependentSurfacesAreBottomUp) {
  SurfaceHolder s(Target(10, 100));
  EXPECT_EQ(s->depth, 16);
  EXPECT_EQ(s->bytesPerPixel, 2);
  EXPECT_EQ(s->rowBytes, 20);
  // Draws one pixel on a cleared surface and returns the row of memory it landed in, or -1 if it
  // fell outside. It reads the raw pixels, since bitmap->get would hide the row order.
  auto memoryRowOf = [&](int x, int y) {
    SetForeColor(0x0000FF);
    s->bitmap->Fill(0);
    DrawPixel(x, y);
    const auto* px = reinterpret_cast<const uint16_t*>(s->pixels);
    for (int row = 0; row < s->height; ++row)
      for (int col = 0; col < s->width; ++col)
        if (px[row * s->rowBytes / 2 + col] != 0) return row;
    return -1;
  };
  const struct {
    int x, y, row;
  } cases[] = {{0, 0, 99}, {0, 99, 0}, {9, 50, 49}, {0, 100, -1}, {-1, 0, -1}, {10, 0, -1}};
  for (const auto& c : cases) EXPECT_EQ(memoryRowOf(c.x, c.y), c.row) << c.x << "," << c.y;
  SetDrawTarget(nullptr);
}

// The widest surfaces have rows of 32768 bytes and more: pixels drawn and
// copied straight into memory must still land on their own line.
TEST_F(DrawTargetTest, WidestSurfacesAddressTheirRows) {
  // At two bytes a pixel, 16382 needs 32764 bytes, which fits a signed 16-bit number, while 16384
  // needs 32768, which does not.
  for (int w : {16382, 16383, 16384}) {
    SurfaceHolder s(Target(w, 3));
    ASSERT_NE(s.s, nullptr) << w;
    EXPECT_EQ(s->rowBytes, s->bitmap->rowBytes()) << w;
    SetForeColor(0x0000FF);
    DrawPixel(w - 1, 0);
    DrawPixel(5, 2);
    EXPECT_EQ(Drawn(s.s), (Points{{w - 1, 0}, {5, 2}})) << w;

    SurfaceHolder dst(CreateOffscreenDIB(8, 3, 16, 0));
    const Rect area{0, 0, 8, 3};
    CopyOffscreenRect16(s.s, dst.s, &area, 0, 0);
    // The area is 8 pixels wide, so the far pixel at w - 1 stays behind and (5, 2) alone arrives.
    EXPECT_EQ(Drawn(dst.s), (Points{{5, 2}})) << w;
    SetDrawTarget(nullptr);
  }
}

TEST_F(DrawTargetTest, DiversionRestoresWindowAndDc) {
  plat::Surface screen(40, 30);
  OffscreenWindow* rec = SetDrawWindow(0, plat::DC(screen));
  ASSERT_NE(rec, nullptr);
  plat::DC* dc = GetDrawDC();
  SurfaceHolder s(CreateOffscreenDIB(8, 8, 16, 0));
  // Handing the returned record back must restore the very same DC pointer, not just an equal one.
  OffscreenWindow* previous = SetDrawTarget(s.s);
  EXPECT_EQ(previous, rec);
  EXPECT_EQ(GetDrawDC(), s->dc.get());
  SetDrawTarget(previous);
  EXPECT_EQ(GetDrawTarget(), rec);
  EXPECT_EQ(GetDrawDC(), dc);

  // A surface still diverted to when the bracket ends stays its owner's.
  SetDrawTarget(s.s);
  FreeDrawContext();
  EXPECT_EQ(GetDrawTarget(), nullptr);
  EXPECT_EQ(s->width, 8);
}

TEST_F(DrawTargetTest, NullAndWindowRecordsDeleteSafely) {
  DeleteOffscreen(nullptr);
  RestoreBits(nullptr, 3, 4);
  plat::Surface screen(20, 20);
  OffscreenWindow* rec = SetDrawWindow(0, plat::DC(screen));
  DeleteOffscreen(rec);  // the bracket's record: freed once, its screen untouched
  // Deleting the current record also clears the target, so no dangling pointer is left for
  // FreeDrawContext below.
  EXPECT_EQ(GetDrawTarget(), nullptr);
  FreeDrawContext();
  EXPECT_EQ(screen.width(), 20);
}

// Source surface whose pixel (x, y) holds 1 + y * width + x; the key is 0.
OffscreenWindow* Numbered(int w, int h) {
  // Counting from 1 keeps each pixel of the 10 x 10 source nonzero and distinct, so a copied pixel
  // shows where it came from and is never taken for the key. The caller owns the surface.
  OffscreenWindow* s = CreateOffscreenDIB(w, h, 16, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) s->bitmap->set(x, y, static_cast<plat::Pixel>(1 + y * w + x));
  return s;
}

TEST_F(DrawTargetTest, CopyOffscreenRect16ClipsBothSurfaces) {
  SurfaceHolder src(Numbered(10, 10));
  // The counts follow from clipping. At x = 18 of 20 two columns fit, 2 * 3 = 6; at y = 14 of 15
  // one row fits, 4 pixels. The area at (8, 8) has 2 * 2 pixels inside the source. The area at
  // (-2, -2) also keeps 2 * 2, and they land at (7, 7), because the part cut off still counts as
  // offset.
  struct Case {
    Rect area;
    int x, y;
    int copied;  // pixels written
  } cases[] = {
      {{0, 0, 4, 3}, 0, 0, 12},     // first row lands in the destination's top line
      {{0, 0, 4, 3}, 18, 0, 6},     // past the right edge: what fits
      {{0, 0, 4, 3}, 0, 14, 4},     // past the bottom edge
      {{0, 0, 4, 3}, -1, 0, 0},     // x < 0 copies nothing
      {{0, 0, 4, 3}, 0, -1, 0},
      {{8, 8, 5, 5}, 0, 0, 4},      // area leaving the source: only its inside is read
      {{-2, -2, 4, 4}, 5, 5, 4},
      {{20, 20, 4, 4}, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SurfaceHolder dst(CreateOffscreenDIB(20, 15, 16, 0));
    CopyOffscreenRect16(src.s, dst.s, &c.area, c.x, c.y);
    const Points drawn = Drawn(dst.s);
    EXPECT_EQ(static_cast<int>(drawn.size()), c.copied) << c.area.x << "," << c.area.y << " to " << c.x << "," << c.y;
    for (auto [x, y] : drawn) {
      // Undoes the copy's shift to find the source pixel: for the area at (-2, -2) copied to (5,
      // 5), x = 7 gives 7 - 5 - 2 = 0.
      const int sx = x - c.x + c.area.x, sy = y - c.y + c.area.y;
      EXPECT_EQ(dst.at(x, y), src.at(sx, sy)) << x << "," << y;
    }
  }
  SurfaceHolder dst(CreateOffscreenDIB(20, 15, 16, 0));
  const Rect top{0, 0, 1, 1};
  CopyOffscreenRect16(src.s, dst.s, &top, 0, 0);
  EXPECT_EQ(dst.at(0, 0), 1);
}

TEST_F(DrawTargetTest, TransparentCopiesSkipTheKey) {
  SurfaceHolder src(CreateOffscreenDIB(3, 1, 16, 0));
  src->bitmap->set(0, 0, 0x7FFF);
  src->bitmap->set(1, 0, 0x001F);
  src->bitmap->set(2, 0, 0x0000);
  const Rect all{0, 0, 3, 1};
  // The key is a full colour although the pixels are 16-bit: 0xFFFFFF matches 0x7FFF. A skipped
  // pixel keeps the 0x1234 already in the destination.
  const struct {
    uint32_t key;
    plat::Pixel expect[3];
  } cases[] = {{0x000000, {0x7FFF, 0x001F, 0x1234}}, {0xFFFFFF, {0x1234, 0x001F, 0x0000}}};
  for (const auto& c : cases) {
    src->transparentColor = c.key;
    // Both copy routines must treat the key alike, so they share one set of expected pixels.
    for (int mode16 = 0; mode16 < 2; ++mode16) {
      SurfaceHolder dst(CreateOffscreenDIB(3, 1, 16, 0));
      dst->bitmap->Fill(0x1234);
      if (mode16)
        CopyOffscreenRect16(src.s, dst.s, &all, 0, 0);
      else
        CopyOffscreenRect(src.s, dst.s, &all, 0, 0, 4);
      for (int x = 0; x < 3; ++x) EXPECT_EQ(dst.at(x, 0), c.expect[x]) << std::hex << c.key << " " << x;
    }
  }
}

TEST_F(DrawTargetTest, StretchMagnifiesTheAreaCentre) {
  // Zoom 2 of a 100 x 60 area at (10, 20) reads the block (35, 35, 50, 30).
  SurfaceHolder src(CreateOffscreenDIB(200, 200, 16, 0));
  src->bitmap->Fill(0x0001);
  // The block is 100 / 2 by 60 / 2, centred in the area: 10 + (100 - 50) / 2 = 35 and 20 + (60 -
  // 30) / 2 = 35. A read outside it would bring in 0x0001, which the count below would show.
  FillRect(*src->bitmap, plat::Rect::FromSize(35, 35, 50, 30), 0x7C00, src->bitmap->bounds());
  SurfaceHolder dst(CreateOffscreenDIB(100, 60, 16, 0));
  const Rect area{10, 20, 100, 60};
  EXPECT_EQ(StretchOffscreenRect(src.s, dst.s, &area, 0, 0, 0, 2.0f), 1);
  EXPECT_EQ(Drawn(dst.s, 0x7C00).size(), 0u);
}

TEST_F(DrawTargetTest, SavedFormImageAndSavedBits) {
  plat::Surface screen(30, 40);
  screen.Fill(0x0123);
  SetDrawWindow(0, plat::DC(screen));
  // The image is taken from the current draw window, so SetDrawWindow has to come first.
  SaveFormOffscreen();
  ASSERT_NE(offscreenSaved, nullptr);
  EXPECT_EQ(offscreenSaved->width, 30);
  screen.Fill(0);
  RestoreFormOffscreen(22);
  EXPECT_EQ(screen.get(29, 17), 0x0123);
  EXPECT_EQ(screen.get(0, 18), 0);  // the bottom band is not restored

  const Rect r{2, 3, 4, 5};
  screen.set(2, 3, 0x7000);
  // The saved block is one pixel wider and taller than the rectangle, 4 + 1 by 5 + 1.
  OffscreenWindow* bits = SaveBits(&r);
  ASSERT_NE(bits, nullptr);
  EXPECT_EQ(bits->width, 5);
  EXPECT_EQ(bits->height, 6);
  screen.set(2, 3, 0);
  RestoreBits(bits, 2, 3);
  EXPECT_EQ(screen.get(2, 3), 0x7000);
  FreeFormOffscreen();
  EXPECT_EQ(offscreenSaved, nullptr);
}

}  // namespace
