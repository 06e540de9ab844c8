// The Moon map's picture shading, its 5-5-5 darkening, the feature pick and
// the circle and label of a picked feature.
#include "assistants/moon_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/draw_target.h"
#include "tests/moon/moon_fixture.h"
#include "tests/support/info_recorder.h"
#include "tests/support/joined.h"

namespace {

constexpr uint16_t Rgb555(int r, int g, int b) { return uint16_t((r << 10) | (g << 5) | b); }

// The mended darkening works on the three 5-bit fields of a 5-5-5 pixel; the
// 5-6-5 split would carry the low red bit into green.
TEST(MoonMapShading, DarkensEachFiveBitFieldByFive) {
  struct Case {
    uint16_t in, out;
  };
  const Case cases[] = {
      {Rgb555(31, 31, 31), Rgb555(26, 26, 26)},
      {Rgb555(20, 20, 20), Rgb555(15, 15, 15)},
      {Rgb555(3, 10, 4), Rgb555(0, 5, 0)},   // floored at 0 field by field
      {Rgb555(1, 0, 31), Rgb555(0, 0, 26)},  // no borrow between fields
      {Rgb555(5, 5, 5), 0},
      {0, 0},
  };
  for (const Case& c : cases) {
    uint16_t p = c.in;
    DarkenPixels(&p, 1);
    EXPECT_EQ(p, c.out) << std::hex << c.in;
  }
}

class ShadedPicture : public ::testing::Test {
 protected:
  static constexpr uint16_t kLit = Rgb555(20, 20, 20);
  static constexpr uint16_t kDark = Rgb555(15, 15, 15);
  void SetUp() override {
    picture_ = CreateOffscreenDIB(320, 320, 16, 0);
    ASSERT_NE(picture_, nullptr);
    ASSERT_NE(picture_->pixels, nullptr);
    Fill();
  }
  void Fill() {
    for (int y = 0; y < 320; ++y) {
      for (int x = 0; x < 320; ++x) Pixel(x, y) = kLit;
    }
  }
  void TearDown() override { DeleteOffscreen(picture_); }
  uint16_t& Pixel(int x, int y) {
    return reinterpret_cast<uint16_t*>(picture_->pixels + (319 - y) * picture_->rowBytes)[x];
  }
  OffscreenWindow* picture_ = nullptr;
};

// Colongitude 0: the Sun rises on the near side's centre line, the west
// (left) half is dark; 90 full Moon, 180 the right half, 270 new Moon.
TEST_F(ShadedPicture, NightSideFollowsTheColongitude) {
  struct Case {
    double c0;
    uint16_t left, centreRight, right;  // x 40, 200, 280 on rows 100..220
  };
  const Case cases[] = {
      {0.0, kDark, kLit, kLit},
      {90.0, kLit, kLit, kLit},
      {180.0, kLit, kDark, kDark},
      {270.0, kDark, kDark, kDark},
  };
  for (const Case& c : cases) {
    Fill();
    ShadeMoonPicture(picture_, 0.0, c.c0);
    for (int y = 100; y <= 220; y += 30) {
      EXPECT_EQ(Pixel(40, y), c.left) << c.c0 << " row " << y;
      EXPECT_EQ(Pixel(200, y), c.centreRight) << c.c0 << " row " << y;
      EXPECT_EQ(Pixel(280, y), c.right) << c.c0 << " row " << y;
    }
  }
}

// At first quarter the terminator runs down the middle, marked in black.
TEST_F(ShadedPicture, TerminatorIsMarkedInBlack) {
  ShadeMoonPicture(picture_, 0.0, 0.0);
  EXPECT_EQ(Pixel(159, 160), 0);
  EXPECT_EQ(Pixel(160, 160), 0);
  EXPECT_EQ(Pixel(158, 160), kDark);
  EXPECT_EQ(Pixel(161, 160), kLit);
}

// Features on the equator every 24 map units.
class MoonPick : public MoonFileFixture {
 protected:
  void SetUp() override {
    MoonFileFixture::SetUp();
    saved_ = MoonMapState;
    MoonMapState = MoonMapStateRecord{};
    MoonMapState.mapSize = 960;
    MoonMapState.savedScrollX = MoonMapState.savedScrollY = 0;
  }
  void TearDown() override {
    MoonMapState = saved_;
    MoonFileFixture::TearDown();
  }
  MoonMapStateRecord saved_;
};

TEST_F(MoonPick, NearestFeatureCases) {
  std::vector<FixtureFeature> f;
  for (int i = 0; i < 30; ++i) {
    // x = 480 (1 + sin lon) from 120 to 840.
    const double x = 120 + 24.0 * i;
    f.push_back({"", 2, 0.0, std::asin(x / 480.0 - 1.0) / 0.0174532925199433, 10});
  }
  std::vector<std::string> names(30);
  for (int i = 0; i < 30; ++i) {
    names[i] = Joined("F", std::to_string(i));
    f[i].name = names[i].c_str();
  }
  WriteFeatures(f);
  const int32_t n = MoonFeatureCount();
  ASSERT_EQ(n, 30);
  auto name = [](int32_t record) {
    MoonFeatureRecord r{};
    return record >= 0 && GetMoonFeatureRecord(record, &r) ? std::string(r.Name) : "none";
  };
  struct Case {
    int mx, my;
    std::string expected;
  };
  const Case cases[] = {
      {120, 480, "F0"},
      {842, 481, "F29"},   // beyond the largest x: the last record
      {959, 480, "F29"},
      {420, 480, "F13"},   // 12 and 13 both 12 away: the later record wins
      {0, 0, "none"},      // more than 500 units from every feature
      {20, 80, "F0"},      // 100 + 400: exactly 500 is still chosen
      {20, 79, "none"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(name(FindNearestFeatureAt(c.mx, c.my)), c.expected) << c.mx << "," << c.my;
  }
}

TEST_F(MoonPick, TapsBecomeMapUnits) {
  struct Case {
    int mapSize, scrollX, scrollY, mirrorX, mirrorY, x, y, mx, my;
  };
  const Case cases[] = {
      {960, 0, 0, 0, 0, 10, 20, 10, 20},
      {960, 120, 40, 0, 0, 10, 20, 130, 60},
      {320, 0, 0, 0, 0, 100, 50, 300, 150},    // zoom 1: 3 units a pixel
      {960, 0, 0, 1, 0, 0, 20, 960, 20},       // mirrored: the left edge is x 960
      {320, 0, 0, 1, 1, 1, 1, 957, 957},
  };
  for (const Case& c : cases) {
    MoonMapState.mapSize = c.mapSize;
    MoonMapState.savedScrollX = c.scrollX;
    MoonMapState.savedScrollY = c.scrollY;
    MoonMapState.mirrorX = c.mirrorX;
    MoonMapState.mirrorY = c.mirrorY;
    int mx = -1, my = -1;
    MoonMapTapToUnits(c.x, c.y, &mx, &my);
    EXPECT_EQ(mx, c.mx);
    EXPECT_EQ(my, c.my);
  }
}

TEST(MoonMapGeometry, CircleRadius) {
  struct Case {
    int radius, zoom, expected;
  };
  const Case cases[] = {
      {30, 2, 34}, {30, 1, 17}, {2, 2, 10}, {15, 1, 10}, {17, 1, 10}, {18, 1, 11},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MoonMapCircleRadius(c.radius, c.zoom), c.expected) << c.radius << " " << c.zoom;
  }
}

TEST(MoonMapGeometry, LabelIsCutToSeventeenCharacters) {
  struct Case {
    const char* name;
    float diameter;
    const char* expected;
  };
  const Case cases[] = {
      {"Tycho", 85.29f, "Tycho, 85.3km"},
      {"Copernicus", 96.07f, "Copernicus, 96.1k"},
      {"Mare Serenitatis", 674.0f, "Mare Serenitatis,"},
  };
  for (const Case& c : cases) {
    MoonFeatureRecord r{};
    std::snprintf(r.Name, sizeof r.Name, "%s", c.name);
    r.DiameterKm = c.diameter;
    char out[64];
    MoonMapFeatureLabel(r, out, sizeof out);
    EXPECT_STREQ(out, c.expected);
  }
}

// Meeus's example 53.a crater (eta -20, beta 9.7): the Sun rose there about
// 1992 April 11.81 UT and sets half a lunation later; at the pole there is
// neither.
TEST(MoonMapInformation, FeatureBoxLines) {
  MoonFeatureRecord r{};
  std::snprintf(r.Name, sizeof r.Name, "%s", "Test");
  r.Type = 2;
  r.Latitude = -9.7f;
  r.Longitude = -20.0f;
  r.DiameterKm = 50.4f;
  char text[512];
  MoonFeatureInfoText(r, 1992, 4, 12, 0, 0, 0, text, sizeof text);
  const std::string t = text;
  for (const char* line : {"Crater  Test\n", "\x95 Lat:     9.7\xB0\n", "\x95 Lon:     -20.0\xB0\n",
                           "\x95 Diam: 50km\n\nBest visibility times\n", "\x95 Rise :04/11/1992 19:",
                           "\x95 Set :04/26/1992 "}) {
    EXPECT_NE(t.find(line), std::string::npos) << line << " in " << t;
  }
  // Two hours east of Greenwich: the same instants two hours later.
  MoonFeatureInfoText(r, 1992, 4, 12, 2, 0, 120, text, sizeof text);
  EXPECT_NE(std::string(text).find("Rise :04/11/1992 21:"), std::string::npos) << text;

  r.Latitude = -90.0f;
  MoonFeatureInfoText(r, 1992, 4, 12, 0, 0, 0, text, sizeof text);
  EXPECT_NE(std::string(text).find("\x95 Rise :--\n\x95 Set :--"), std::string::npos) << text;
}

TEST(MoonMapPicture, MissingPicturesReportNotEnoughMemory) {
  InfoRecorder info;
  for (int zoom : {1, 2}) {
    info.clear();
    EXPECT_EQ(DrawMoonMap(zoom, 2026, 12, 15, 22, 0, 0, 0), nullptr);
    EXPECT_EQ(MoonMapState.surface, nullptr);
    ASSERT_EQ(info.messages().size(), 1u);
    EXPECT_EQ(info.messages()[0].text1, "Not enough memory to draw the Moon map.");
  }
}

}  // namespace
