// Draws one screen of every primitive and writes it as PNG beside the build,
// for a person to look at; checks only what is certain about it.
#include <gtest/gtest.h>

#include "platform/dc.h"
#include "platform/font.h"
#include "platform/image.h"

namespace plat {
namespace {

// Paints shapes, text and scaled sprites from top to bottom on one white 240 x 320 surface, each
// step relying on the pen, brush, font and colours last set on the shared context. The surface is
// saved before the three pixel checks, so the picture is there to look at even when one of them
// fails.
TEST(Gallery, EveryPrimitiveOnOneScreen) {
  Surface s(240, 320, RowOrder::BottomUp);
  DC dc(s);
  dc.FillRect(s.bounds(), kWhite);
  dc.SetPen({Pen::Solid, 1, kBlack});
  dc.SetBrush({Brush::Solid, Rgb(62, 64, 200)});
  dc.Rectangle({10, 10, 60, 40});
  dc.RoundRect({70, 10, 130, 40}, 16, 16);
  dc.Ellipse({140, 10, 200, 40});
  dc.SetBrush({Brush::Null});
  dc.Ellipse({205, 10, 232, 37});
  dc.DrawEdge({10, 50, 70, 75}, Edge::Raised);
  dc.DrawEdge({80, 50, 140, 75}, Edge::Sunken);
  dc.DrawFocusRect({150, 50, 230, 75});
  // A fan from one point: the far ends run from x = 10 (vertical) to 10 + 7 * 28 = 206, giving a
  // range of slopes.
  for (int i = 0; i < 8; ++i) dc.Line(10, 85, 10 + i * 28, 130);
  dc.SetPen({Pen::Solid, 3, Rgb(255, 0, 0)});
  dc.Line(10, 140, 230, 150);
  std::string error;
  auto title = Font::Create({-12, 700, ""}, &error);
  ASSERT_TRUE(title) << error;
  dc.SetFont(title);
  // White text would vanish on the white ground without the back colour set next.
  dc.SetTextColor(kWhite);
  dc.SetBackColor(Rgb(62, 64, 200));
  dc.TextOut(10, 160, U"Orvinelle Menu");
  dc.SetFont(nullptr);
  dc.SetTextColor(kBlack);
  dc.SetBackMode(BackMode::Transparent);
  Rect box{10, 185, 230, 250};
  dc.FrameRect(box, Rgb(0, 128, 0));
  dc.DrawText(U"\u2022 The Information button will give you help on each page.", box,
              text::kWordBreak | text::kVCenter);
  auto symbols = Font::Create({-11, 700, "ZIDUVIR_"});
  dc.SetFont(symbols);
  dc.TextOut(10, 255, U"\u03B1 \u03B2 \u03B3 \u03B4 \u03B5 \u03B6 \u03B7 \u03B8");
  // A sprite with a white key, stamped, mirrored and doubled.
  Surface sprite(8, 8);
  sprite.Fill(0x7FFF);
  // Both writes hit (7, 7) when i is 7; the later one wins, so that corner is blue.
  for (int i = 0; i < 8; ++i) sprite.set(i, i, 0x7C00), sprite.set(i, 7, 0x001F);
  dc.TransparentBlt(10, 280, 8, 8, sprite, 0, 0, 8, 8, kWhite);
  // Starting at source x = 8 with width -8 reads the columns from 7 down to 0.
  dc.TransparentBlt(30, 280, 8, 8, sprite, 8, 0, -8, 8, kWhite);
  dc.TransparentBlt(50, 272, 16, 16, sprite, 0, 0, 8, 8, kWhite);
  // The negative height turns the sprite upside down at four times its size; no key is given here,
  // so its white is copied too.
  dc.StretchBlt(80, 272, 32, 32, sprite, 0, 8, 8, -8);
  const std::string path = std::string(ORV_BUILD_DIR) + "/test_platform_gallery.png";
  ASSERT_TRUE(SavePng(s, path, &error)) << error;
  // Five bits a channel cannot hold 62, 64 and 200 exactly, so the expected colour makes the same
  // trip through a pixel.
  EXPECT_EQ(ToColor(s.get(11, 11)), ToColor(ToPixel(Rgb(62, 64, 200))));
  EXPECT_EQ(s.get(10, 10), 0);
  EXPECT_EQ(s.get(237, 317), 0x7FFF);
}

}  // namespace
}  // namespace plat
