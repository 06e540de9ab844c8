// The Mars drawings' geometry: sprite frames, the map's scroll limits, where
// region names and the picked feature's leader go, which regions are named,
// and the picture names made from catalogue text.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "assistants/mars_drawings.h"
#include "assistants/mars_ephemeris.h"
#include "services/mars_features.h"
#include "platform/color.h"
#include "records/preferences.h"
#include "shell/color_scheme.h"
#include "shell/display_scale.h"
#include "shell/draw_target.h"
#include "shell/fonts.h"
#include "tests/assistants/globe_fixture.h"

namespace {

MarsFeature DrawnFeature(const char* name, int type, int x, int y, int km) {
  MarsFeature f{};
  std::snprintf(f.Name, sizeof f.Name, "%s", name);
  f.Type = static_cast<int16_t>(type);
  f.X = static_cast<int16_t>(x);
  f.Y = static_cast<int16_t>(y);
  f.DiameterKm = static_cast<int16_t>(km);
  return f;
}

class MarsDrawings : public ::testing::Test {
 protected:
  void SetUp() override {
    InitDisplayScaleFromDpi(96, 96);
    Preferences.NightMode = 0;
    InitColorScheme();
  }
  void TearDown() override {
    SetDrawTarget(nullptr);
    DeleteOffscreen(target_);
    ReleaseMarsRotationSprite();
    SetBitmapFolder("");
    DeleteFonts();
  }
  void Target(int w, int h) {
    target_ = CreateOffscreenDIB(w, h, 16, 0);
    SetDrawTarget(target_);
    DrawTarget.client = plat::Rect::FromSize(0, 0, w, h);
  }
  OffscreenWindow* target_ = nullptr;
};

TEST_F(MarsDrawings, SpriteFrameOfTheCentralMeridian) {
  const int cases[][2] = {{0, 0}, {14, 0}, {15, 1}, {359, 23}, {360, 0}, {-1, 23}, {725, 0}, {-360, 0}};
  for (const auto& c : cases) EXPECT_EQ(MarsSpriteFrame(c[0]), c[1]) << c[0];
}

TEST_F(MarsDrawings, SpriteCopiesItsFrame) {
  // A strip whose frame k is filled with red level 8 k.
  const std::string folder = TestFolder("sprite");
  plat::Surface strip(22 * 24, 20);
  for (int k = 0; k < 24; ++k)
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 22; ++x) strip.set(22 * k + x, y, plat::ToPixel(plat::Rgb(8 * k + 8, 0, 0)));
  ASSERT_TRUE(plat::SavePng(strip, folder + "6014.png"));
  Target(40, 40);
  SetBitmapFolder(folder);
  for (int angle : {0, 200, 359}) {
    ASSERT_EQ(DrawMarsRotationSprite(5, 6, angle), 1);
    EXPECT_EQ(plat::RedOf(plat::ToColor(target_->bitmap->get(5, 6))) / 8, MarsSpriteFrame(angle) + 1);
    EXPECT_EQ(plat::RedOf(plat::ToColor(target_->bitmap->get(26, 25))) / 8, MarsSpriteFrame(angle) + 1);
  }
  ReleaseMarsRotationSprite();
  SetBitmapFolder(TestFolder("none"));
  EXPECT_EQ(DrawMarsRotationSprite(5, 6, 10), 0);
}

// Moons behind the disc are drawn before the planet and covered by it; moons
// in front are drawn over it.
TEST_F(MarsDrawings, HiddenMoonsGoUnderThePlanet) {
  const std::string folder = TestFolder("sprite");
  plat::Surface strip(22 * 24, 20);
  strip.Fill(plat::ToPixel(plat::Rgb(200, 100, 40)));
  ASSERT_TRUE(plat::SavePng(strip, folder + "6014.png"));
  SetBitmapFolder(folder);
  const int32_t savedOffset = ObserverSite.GmtOffset;
  ObserverSite.GmtOffset = 0;
  Target(200, 160);
  const uint32_t colours[2] = {plat::Rgb(0, 255, 0), plat::Rgb(0, 0, 255)};
  const int cx = 100, cy = 80;
  bool sawHidden = false, sawFront = false;
  for (int minute = 0; minute < 24 * 60 && !(sawHidden && sawFront); minute += 7) {
    double x[2], y[2];
    int32_t flags[2];
    DrawMarsSatellites(2025, 1, 16, minute / 60, minute % 60, 0, 0, 200, 160, x, y, flags, 0, colours, 1, 1);
    const int px = cx + static_cast<int>(x[0]), py = cy + static_cast<int>(y[0]);
    // Only Phobos points that fall on the sprite (22 x 20 at the centre less 5).
    if (px < cx - 5 || px >= cx + 17 || py < cy - 5 || py >= cy + 15) continue;
    if ((flags[0] == 0 && sawHidden) || (flags[0] == 1 && sawFront)) continue;
    target_->bitmap->Fill(0);
    DrawMarsSatellites(2025, 1, 16, minute / 60, minute % 60, 0, 0, 200, 160, x, y, flags, 1, colours, 1, 1);
    const plat::Color at = plat::ToColor(target_->bitmap->get(px, py));
    if (flags[0] == 0) {
      sawHidden = true;
      EXPECT_EQ(at, plat::ToColor(plat::ToPixel(plat::Rgb(200, 100, 40)))) << minute;
    } else {
      sawFront = true;
      EXPECT_EQ(at, plat::ToColor(plat::ToPixel(colours[0]))) << minute;
    }
  }
  EXPECT_TRUE(sawHidden);
  EXPECT_TRUE(sawFront);
  ObserverSite.GmtOffset = static_cast<int16_t>(savedOffset);
}

// The map repeats around the scroll; within the clamped scroll the rectangle
// is always covered.
TEST_F(MarsDrawings, MapScrollIsClampedAndTheRectangleCovered) {
  WriteTestMap(320);
  Target(240, 320);
  const Rect rect{0, 20, 240, 280};
  struct Case {
    int sx, sy, wantX, wantY;
  } cases[] = {{0, 0, 0, -20},      {500, 0, 320, -20},    {-2000, 0, -560, -20},
               {-300, -1000, -300, -40}, {-559, 50, -559, -20}, {100, -30, 100, -30}};
  for (const Case& c : cases) {
    target_->bitmap->Fill(0);
    int sx = c.sx, sy = c.sy;
    DrawMarsMap(kTestMap, &rect, &sx, &sy);
    EXPECT_EQ(sx, c.wantX) << c.sx;
    EXPECT_EQ(sy, c.wantY) << c.sy;
    for (int y = rect.y; y < rect.y + rect.height; ++y)
      for (int x = rect.x; x < rect.width; ++x) ASSERT_NE(target_->bitmap->get(x, y), 0) << x << "," << y;
    for (int x = 0; x < 240; ++x) ASSERT_EQ(target_->bitmap->get(x, 5), 0) << "drawn above the rectangle";
  }
}

TEST_F(MarsDrawings, OnlyLargeRegionsAreNamed) {
  struct Case {
    int type, km;
    bool named;
  } cases[] = {{kMarsTerra, 499, false},   {kMarsTerra, 500, true},     {kMarsPlanitia, 999, false},
               {kMarsPlanitia, 1000, true}, {kMarsPlanum, 1000, true},   {kMarsMons, 5000, false},
               {kMarsCrater, 2000, false},  {kMarsCavus, 3000, false},   {kMarsLanding, 9000, false},
               {kMarsChasma, 4000, false},  {kMarsRupes, 1500, false},   {kMarsCatena, 1200, false}};
  for (const Case& c : cases) EXPECT_EQ(MarsFeatureLabelled(DrawnFeature("X", c.type, 0, 0, c.km)), c.named) << c.type;
}

TEST_F(MarsDrawings, LabelsWrapIntoTheMap) {
  const Rect rect{0, 0, 240, 280};
  const MarsFeature f = DrawnFeature("Edge", kMarsTerra, 639, 100, 600);
  // Centred on its column at the map's right end.
  EXPECT_EQ(MarsLabelPosition(f, 40, rect, 0, 0).x, 638 - 20);
  // Scrolled 700 left it would sit at -61: it comes back one map width right.
  EXPECT_EQ(MarsLabelPosition(f, 40, rect, -700, 0).x, 580 - 20);
  // Scrolled one map width, it sits at the left edge.
  EXPECT_EQ(MarsLabelPosition(f, 40, rect, -640, 0).x, -20);
  // The vertical place follows the scroll.
  EXPECT_EQ(MarsLabelPosition(f, 40, rect, 0, -20).y - MarsLabelPosition(f, 40, rect, 0, 0).y, -20);
}

// A region's name sits on its feature wherever the form puts the map: the
// label's top is 2 pixels above the place the map and the picked-feature
// marker draw the feature at (1 more from the halved coordinates), not one
// rectangle offset further down.
TEST_F(MarsDrawings, LabelSitsOnItsFeatureWhateverTheMapsTop) {
  const int tops[] = {0, 12, 25, 40};
  for (int top : tops) {
    for (int scrollY : {-top, -top - 37}) {
      SCOPED_TRACE(testing::Message() << "top " << top << " scroll " << scrollY);
      const Rect rect{0, top, 240, 280};
      const MarsFeature f = DrawnFeature("Region", kMarsPlanitia, 300, 101, 1500);
      const int featureY = MarsFeatureInfoLayout(f, 60, 0, scrollY, rect).py;
      EXPECT_NEAR(MarsLabelPosition(f, 40, rect, 0, scrollY).y, featureY - 2, 1);
    }
  }
}

TEST_F(MarsDrawings, LeaderSlantsLeftNearTheRightEdge) {
  const Rect rect{0, 20, 240, 280};
  struct Case {
    int x, y;
    bool left, above;
  } cases[] = {{230, 100, true, true}, {50, 100, false, true}, {200, 20, true, false}, {10, 30, false, false}};
  for (const Case& c : cases) {
    const MarsInfoLayout l = MarsFeatureInfoLayout(DrawnFeature("X", kMarsMons, c.x, c.y, 100), 60, 0, 0, rect);
    EXPECT_EQ(l.px, c.x);
    EXPECT_EQ(l.py, c.y + 20);
    if (c.left) {
      EXPECT_EQ(l.lineX, c.x - 5);
      EXPECT_EQ(l.textX, 240 - 5 - 60);  // right-aligned 5 pixels inside
    } else {
      EXPECT_EQ(l.lineX, c.x + 5);
      EXPECT_EQ(l.textX, c.x + 5);
    }
    EXPECT_EQ(l.lineY, l.py + (c.above ? -13 : 13));
    EXPECT_EQ(l.textY, l.py + (c.above ? -26 : 13));
  }
}

TEST_F(MarsDrawings, InfoStripMovesUpWhenThePointIsUnderIt) {
  const Rect shortRect{0, 20, 320, 200};
  const Rect tallRect{0, 20, 240, 280};
  EXPECT_EQ(MarsFeatureInfoLayout(DrawnFeature("X", 1, 10, 205, 1), 20, 0, 0, shortRect).strip.y, 20);
  EXPECT_EQ(MarsFeatureInfoLayout(DrawnFeature("X", 1, 10, 100, 1), 20, 0, 0, shortRect).strip.y, 20 + 200 - 13);
  EXPECT_EQ(MarsFeatureInfoLayout(DrawnFeature("X", 1, 10, 290, 1), 20, 0, 0, tallRect).strip.y, 20 + 280 - 13);
}

TEST_F(MarsDrawings, PictureNamesFromCatalogueText) {
  struct Case {
    const char* name;
    int type;
    const char* picture;  // null: refused
  } cases[] = {{"Olympus Mons", kMarsMons, "mons_Olympus"},  {"Hellas Planitia", kMarsPlanitia, "planitia_Hellas"},
               {"Gale", kMarsCrater, "crater_Gale"},          {"Arabia Terra", kMarsTerra, "terra_Arabia"},
               {"Olympus", 10, nullptr},                       {"Olympus", -1, nullptr},
               {"../../etc", kMarsMons, nullptr},              {"a/b c", kMarsMons, nullptr},
               {" Lead", kMarsMons, nullptr},                  {"..", kMarsCavus, nullptr}};
  for (const Case& c : cases) {
    char out[64] = "x";
    const bool ok = MarsFeaturePictureName(DrawnFeature(c.name, c.type, 0, 0, 1), out, sizeof out);
    EXPECT_EQ(ok, c.picture != nullptr) << c.name;
    EXPECT_STREQ(out, c.picture ? c.picture : "") << c.name;
  }
  EXPECT_EQ(ShowMarsFeatureImage(nullptr), 0);
}

TEST_F(MarsDrawings, TypeTexts) {
  EXPECT_STREQ(MarsFeatureInfoFormat(3), "Plannitia %d km ");
  EXPECT_STREQ(MarsFeaturePicturePrefix(3), "planitia_");
  EXPECT_STREQ(MarsFeatureInfoFormat(9), "Terra %d km ");
  EXPECT_EQ(MarsFeatureInfoFormat(10), nullptr);
}

}  // namespace
