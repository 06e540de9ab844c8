// The fixed-point globe: where the map lands on the disc, the radius, the
// limb, the shared rotation of the textured globe, SpherePoint and the pick,
// and the wire-frame diagram's pole.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "services/globe.h"
#include "services/mars_features.h"
#include "compute/angles.h"
#include "compute/fixed_trig.h"
#include "records/preferences.h"
#include "shell/color_scheme.h"
#include "shell/display_scale.h"
#include "shell/draw_target.h"
#include "shell/fonts.h"
#include "tests/assistants/globe_fixture.h"
#include "tests/support/info_recorder.h"

namespace {

constexpr int kSide = 240, kCx = 120, kCy = 120;
constexpr int kBlue = 2, kRed = 0, kGreen = 1;

class Globe : public ::testing::Test {
 protected:
  void SetUp() override {
    InitDisplayScaleFromDpi(96, 96);
    Preferences.NightMode = 0;
    InitColorScheme();
    GlobeState = {};
    WriteTestMap(320);
    target_ = CreateOffscreenDIB(kSide, kSide, 16, 0);
    target_->bitmap->Fill(0);
    SetDrawTarget(target_);
    // ResetClip goes back to the draw window's client area: here the surface.
    DrawTarget.client = plat::Rect::FromSize(0, 0, kSide, kSide);
  }
  void TearDown() override {
    SetDrawTarget(nullptr);
    DeleteOffscreen(target_);
    SetBitmapFolder("");
    SetMarsFeatureSource(nullptr);
    DeleteFonts();
  }
  const plat::Surface& picture() const { return *target_->bitmap; }
  int Draw(float cm, float P, float tilt, int sizeFlag = 1) {
    target_->bitmap->Fill(0);
    return DrawMapOnSphere(kTestMap, 0, kCx, kCy, sizeFlag, cm, P, tilt, 0.0f, -1, plat::Rgb(231, 134, 9));
  }
  OffscreenWindow* target_ = nullptr;
};

TEST_F(Globe, ZeroAnglesPutLongitudeZeroAtTheCentreAndNorthOnTop) {
  ASSERT_EQ(Draw(0, 0, 0), 1);
  const Centroid red = HueCentroid(picture(), kRed), blue = HueCentroid(picture(), kBlue);
  ASSERT_GT(red.count, 0);
  EXPECT_NEAR(red.x, kCx, 1.5);
  EXPECT_NEAR(red.y, kCy, 1.5);
  // The north cap is a thin band along the top of the disc, edge-on.
  ASSERT_GT(blue.count, 0);
  EXPECT_NEAR(blue.x, kCx, 1.5);
  EXPECT_NEAR(blue.y, kCy - 76, 4);
  EXPECT_EQ(HueCentroid(picture(), kGreen).count > 0, true);
}

TEST_F(Globe, RadiusFromTheMapOrTheArgument) {
  struct Case {
    int sizeFlag, key;
    float radius;
    int expected;
  } cases[] = {{1, -1, 10.0f, 76}, {0, -1, 10.0f, 66}, {1, 1, 30.7f, 30}, {0, 5, 41.0f, 41}};
  for (const Case& c : cases) {
    target_->bitmap->Fill(0);
    ASSERT_EQ(DrawMapOnSphere(kTestMap, 0, kCx, kCy, c.sizeFlag, 0, 0, 0, c.radius, c.key, plat::Rgb(231, 134, 9)), 1);
    EXPECT_EQ(GlobeState.radius, c.expected);
    // Nothing lands outside the disc's box.
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x)
        if (picture().get(x, y) != 0) {
          ASSERT_GE(x, kCx - c.expected);
          ASSERT_LT(x, kCx + c.expected);
          ASSERT_GE(y, kCy - c.expected);
          ASSERT_LT(y, kCy + c.expected);
        }
  }
}

// Texels on the limb can project to 2r; whatever the angles, the globe stays
// in its 2r x 2r box and a degenerate angle draws a defined picture.
TEST_F(Globe, DegenerateAnglesStayInsideTheBox) {
  struct Case {
    float cm, P, tilt;
  } cases[] = {{0, 0, 90},     {0, 0, -90},   {180, 360, 0}, {359.9f, 720, 45}, {-720, -90, 25},
               {90, 180, 90},  {0, 45, 89.99f}, {NAN, NAN, NAN}, {1e30f, -1e30f, 1e30f}};
  for (const Case& c : cases) {
    ASSERT_EQ(Draw(c.cm, c.P, c.tilt), 1);
    int drawn = 0;
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x)
        if (picture().get(x, y) != 0) {
          ++drawn;
          ASSERT_TRUE(x >= kCx - 76 && x < kCx + 76 && y >= kCy - 76 && y < kCy + 76) << x << "," << y;
        }
    EXPECT_GT(drawn, 3 * 76 * 76 / 2) << c.cm << " " << c.P << " " << c.tilt;
  }
}

TEST_F(Globe, NegativeOrZeroRadiusDrawsNothing) {
  for (float radius : {0.0f, -5.0f, NAN}) {
    target_->bitmap->Fill(0);
    EXPECT_EQ(DrawMapOnSphere(kTestMap, 0, kCx, kCy, 1, 0, 0, 0, radius, 0, 0), 0);
    EXPECT_EQ(HueCentroid(picture(), kRed).count, 0);
  }
}

TEST_F(Globe, MissingMapIsReported) {
  InfoRecorder info;
  EXPECT_EQ(DrawMapOnSphere(9700, 0, kCx, kCy, 1, 0, 0, 0, 0, -1, 0), 0);
  ASSERT_EQ(info.messages().size(), 1u);
  EXPECT_EQ(info.messages()[0].text1, "Not enough memory to draw the globe.");
}

// The position angle turns the pole towards the left (north through east on
// a north-up view) in the textured globe and in the diagram alike, and the
// near pole follows the tilt alone.
TEST_F(Globe, PositionAngleTurnsThePoleTheSameWayInBothDrawings) {
  struct Case {
    float P, tilt;
    int side;   // -1 left of the centre, 0 on the vertical, +1 right
    bool northNear;
  } cases[] = {{90, 5, -1, true}, {45, 20, -1, true}, {120, 20, -1, true}, {270, 10, 1, true},
               {0, 20, 0, true},  {120, -20, -1, false}, {200, -10, 1, false}};
  for (const Case& c : cases) {
    ASSERT_EQ(Draw(0, c.P, c.tilt), 1);
    int px = 0, py = 0;
    const int seen = SpherePoint(&px, &py, kCx, kCy, 0, 90);
    EXPECT_EQ(seen == 1, c.northNear) << c.P << " " << c.tilt;
    const Centroid blue = HueCentroid(picture(), kBlue), green = HueCentroid(picture(), kGreen);
    // The visible cap is the near pole's.
    EXPECT_EQ(blue.count > green.count, c.northNear) << c.P << " " << c.tilt;
    const Centroid& cap = c.northNear ? blue : green;
    const double capX = c.northNear ? cap.x : 2 * kCx - cap.x;  // the north pole is opposite the south
    if (c.side == 0) {
      EXPECT_NEAR(capX, kCx, 2.0);
    } else {
      EXPECT_EQ(capX < kCx ? -1 : 1, c.side) << c.P << " " << c.tilt;
    }

    // The diagram: the north pole (its z axis) projects to the same side.
    DrawPlanetOrientation(0, 0, kSide, kSide, 0, c.P, c.tilt, -50, 0);
    const GlobeStateRecord& g = GlobeState;
    const int gx = (g.X3 * g.xScale) >> 11;
    const int gdepth = g.D3;
    EXPECT_EQ(gdepth < 0, c.northNear) << c.P << " " << c.tilt;
    if (c.side != 0) {
      EXPECT_EQ(gx < 0 ? -1 : 1, c.side) << c.P << " " << c.tilt;
    } else {
      EXPECT_NEAR(gx, 0, 1);
    }
  }
}

// The view-flip modes mirror the globe: 1 top-bottom, 2 both, 3 left-right.
TEST_F(Globe, FlipModesMirrorTheGlobe) {
  ASSERT_EQ(Draw(30, 40, 20), 1);
  int x0 = 0, y0 = 0;
  ASSERT_EQ(SpherePoint(&x0, &y0, kCx, kCy, 10, 35), 1);
  const int mirror[4][2] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
  for (int mode = 1; mode < 4; ++mode) {
    GlobeState.flipMode = static_cast<int16_t>(mode);
    ASSERT_EQ(Draw(30, 40, 20), 1);
    int x = 0, y = 0;
    ASSERT_EQ(SpherePoint(&x, &y, kCx, kCy, 10, 35), 1);
    // Within the pixel the shift's rounding toward minus infinity can take.
    EXPECT_NEAR(x - kCx, mirror[mode][0] * (x0 - kCx), 1) << mode;
    EXPECT_NEAR(y - kCy, mirror[mode][1] * (y0 - kCy), 1) << mode;
  }
  GlobeState.flipMode = 0;
}

// The globe's three-angle rotation, written out for a zero position angle:
// what the eclipse and satellite globes get.
TEST_F(Globe, ZeroPositionAngleKeepsTheThreeAngleRotation) {
  const int16_t angles[][2] = {{0, 0}, {1000, 300}, {-2500, -700}, {6000, 1500}, {12000, -3000}};
  for (const auto& a : angles) {
    int16_t ca, sa, cb, sb, cg, sg;
    FixSinCos16(a[0], &ca, &sa);
    FixSinCos16(0, &cb, &sb);
    FixSinCos16(a[1], &cg, &sg);
    auto m = [](int x, int y) { return static_cast<int16_t>((x * y) >> 11); };
    const int16_t expected[9] = {
        static_cast<int16_t>(m(sa, cg) + m(sg, m(ca, sb))), static_cast<int16_t>(m(m(sa, sb), sg) - m(cg, ca)),
        m(cb, sg),
        m(cb, ca), m(cb, sa), static_cast<int16_t>(-sb),
        static_cast<int16_t>(m(cg, m(ca, sb)) - m(sa, sg)), static_cast<int16_t>(m(m(sa, sb), cg) + m(sg, ca)),
        m(cb, cg)};
    for (bool graticule : {false, true}) {
      SetGlobeRotation(a[0], 0, a[1], 50, graticule);
      const GlobeStateRecord& g = GlobeState;
      const int16_t got[9] = {g.D1, g.D2, g.D3, g.X1, g.X2, g.X3, g.Y1, g.Y2, g.Y3};
      for (int i = 0; i < 9; ++i) EXPECT_EQ(got[i], expected[i]) << a[0] << " " << a[1] << " entry " << i;
    }
  }
}

// An orthographic projection in double precision: central meridian cm and the
// point's longitude counted westward, the tilt as the latitude of the centre,
// then the picture turned by P towards the left. x right, y down.
bool Orthographic(double cm, double P, double tilt, double lon, double lat, double r, double* x, double* y) {
  const double dl = -(lon - cm) * kDegToRad, f = lat * kDegToRad, f0 = tilt * kDegToRad;
  const double near = std::sin(f0) * std::sin(f) + std::cos(f0) * std::cos(f) * std::cos(dl);
  const double e = std::cos(f) * std::sin(dl);
  const double n = std::cos(f0) * std::sin(f) - std::sin(f0) * std::cos(f) * std::cos(dl);
  const double p = P * kDegToRad;
  *x = kCx + r * (e * std::cos(p) - n * std::sin(p));
  *y = kCy - r * (e * std::sin(p) + n * std::cos(p));
  return near >= 0;
}

TEST_F(Globe, SpherePointAgreesWithAnOrthographicProjection) {
  struct View {
    float cm, P, tilt;
  } views[] = {{0, 0, 0}, {111.55f, 347.64f, 12.44f}, {250, 30, -20}, {35, 200, 24}};
  double worst = 0;
  for (const View& v : views) {
    ASSERT_EQ(Draw(v.cm, v.P, v.tilt), 1);
    int cx = 0, cy = 0;
    ASSERT_EQ(SpherePoint(&cx, &cy, kCx, kCy, v.cm, v.tilt), 1);
    EXPECT_NEAR(cx, kCx, 1);
    EXPECT_NEAR(cy, kCy, 1);
    for (int lat = -80; lat <= 80; lat += 20)
      for (int lon = 0; lon < 360; lon += 20) {
        double ex, ey;
        if (!Orthographic(v.cm, v.P, v.tilt, lon, lat, 76, &ex, &ey)) continue;
        // Away from the limb, where the depth's rounding could go either way.
        double nx, ny;
        if (!Orthographic(v.cm, 0, v.tilt, lon, lat, 1, &nx, &ny) ||
            std::hypot(nx - kCx, ny - kCy) > 0.97)
          continue;
        int x = 0, y = 0;
        ASSERT_EQ(SpherePoint(&x, &y, kCx, kCy, lon, lat), 1) << lon << " " << lat;
        worst = std::fmax(worst, std::fmax(std::fabs(x - ex), std::fabs(y - ey)));
      }
  }
  std::printf("worst SpherePoint offset: %.2f px\n", worst);
  EXPECT_LE(worst, 1.5);
}

TEST_F(Globe, DepthZeroCountsAsVisible) {
  ASSERT_EQ(Draw(0, 0, 0), 1);
  // Find a point near the limb whose depth comes out exactly 0.
  int found = 0;
  for (int lat = -2000; lat <= 2000 && !found; lat += 25)
    for (int lon = 8800; lon <= 9200 && !found; ++lon) {
      int16_t depth, u, v;
      GlobeProject(DegToQ11(-lon / 100.0), DegToQ11(lat / 100.0), &depth, &u, &v);
      if (depth != 0) continue;
      found = 1;
      int x = -1, y = -1;
      EXPECT_EQ(SpherePoint(&x, &y, kCx, kCy, lon / 100.0f, lat / 100.0f), 1);
      EXPECT_GT(kCx - x, 60);  // on the left limb: west longitudes lie left
    }
  EXPECT_EQ(found, 1);
  int x = 7, y = 9;
  EXPECT_EQ(SpherePoint(&x, &y, kCx, kCy, 180, 0), 0);
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 9);
}

std::vector<MarsFeature> pickFeatures;
int32_t PickCount() { return static_cast<int32_t>(pickFeatures.size()); }
int PickGet(int32_t i, MarsFeature* out) {
  if (i < 0 || i >= PickCount()) return 0;
  *out = pickFeatures[static_cast<size_t>(i)];
  return 1;
}
const MarsFeatureSource kPickSource{PickCount, PickGet};

MarsFeature Feature(const char* name, int type, float lat, float lon) {
  MarsFeature f{};
  std::snprintf(f.Name, sizeof f.Name, "%s", name);
  f.Type = static_cast<int16_t>(type);
  f.Latitude = lat;
  f.Longitude = lon;
  f.DiameterKm = 1500;
  return f;
}

TEST_F(Globe, PickTakesNearSideRegionsOnly) {
  ASSERT_EQ(Draw(0, 0, 0), 1);
  MarsFeature out{};
  EXPECT_EQ(PickGlobeFeature(&out, kCx, kCy, kCx, kCy), 0);  // no source: nothing to pick
  pickFeatures = {Feature("Olympus Mons", kMarsMons, 0, 0),     Feature("Crater", kMarsCrater, 1, 1),
                  Feature("Far Planitia", kMarsPlanitia, 0, 180), Feature("Near Terra", kMarsTerra, 2, -2),
                  Feature("Side Planum", kMarsPlanum, 0, 60)};
  SetMarsFeatureSource(&kPickSource);
  ASSERT_EQ(PickGlobeFeature(&out, kCx, kCy, kCx, kCy), 1);
  EXPECT_STREQ(out.Name, "Near Terra");
  // Longitude 60 east lies right of the centre on this east-right map.
  const int sideX = kCx + static_cast<int>(76 * std::sin(60 * kDegToRad));
  ASSERT_EQ(PickGlobeFeature(&out, kCx, kCy, sideX, kCy), 1);
  EXPECT_STREQ(out.Name, "Side Planum");
  EXPECT_EQ(PickGlobeFeature(&out, kCx, kCy, kCx - 60, kCy + 60), 0);
  // Turned half round, the far region comes to the front.
  ASSERT_EQ(Draw(180, 0, 0), 1);
  ASSERT_EQ(PickGlobeFeature(&out, kCx, kCy, kCx, kCy), 1);
  EXPECT_STREQ(out.Name, "Far Planitia");
}

// Pixels of the diagram's text colour (yellow; glyph edges blend into black).
int YellowIn(const plat::Surface& s, int top, int bottom) {
  int n = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < s.width(); ++x) {
      const plat::Color c = plat::ToColor(s.get(x, y));
      n += plat::RedOf(c) >= 100 && plat::GreenOf(c) * 10 >= plat::RedOf(c) * 6 && plat::BlueOf(c) < 40;
    }
  return n;
}

TEST_F(Globe, DiagramTexts) {
  // A disc of one pixel keeps the graticule off the texts: the counts are
  // of the three lines alone.
  auto yellow = [&](float De, float size) {
    target_->bitmap->Fill(0);
    DrawPlanetOrientation(0, 0, kSide, 100, 0, 20, De, size, 0);
    return YellowIn(picture(), 0, kSide);
  };
  const int twoLines = yellow(0.0f, 0.01f);
  ASSERT_GT(twoLines, 0);
  struct Case {
    float De;
    bool poleLine;
  } cases[] = {{5.0f, false}, {-5.0f, false}, {5.2f, true}, {-6.0f, true}, {60.0f, true}};
  for (const Case& c : cases) EXPECT_EQ(yellow(c.De, 0.01f) > twoLines, c.poleLine) << c.De;
  // A negative size is a radius in pixels, and no text at all.
  EXPECT_EQ(yellow(20.0f, -30.0f), 0);
}

// A disc scale enlarges the disc (90 px per arcminute, times the scale)
// and leaves the written diameter as it is.
TEST_F(Globe, DiskScaleGrowsTheDiscNotItsDiameter) {
  const struct { float scale; int radius; } cases[] = {{1.0f, 18}, {2.0f, 36}, {1.5f, 27}};
  int text = -1;
  for (const auto& c : cases) {
    target_->bitmap->Fill(0);
    DrawPlanetOrientation(0, 0, kSide, kSide, 0, 20, 0, 0.2f, 0, c.scale);
    EXPECT_EQ(std::abs(GlobeState.xScale), c.radius) << c.scale;
    // The texts lie above the disc; their yellow pixels are the same.
    const int yellow = YellowIn(picture(), 0, ScaledY(30));
    if (text < 0) text = yellow;
    EXPECT_EQ(yellow, text) << c.scale;
  }
  EXPECT_GT(text, 0);
}

TEST_F(Globe, DiagramDrawsInsideItsRectangle) {
  target_->bitmap->Fill(0x1234);
  DrawPlanetOrientation(40, 50, 100, 80, 30, 300, 60, -35, 1);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x)
      if (x < 40 || x >= 140 || y < 50 || y >= 130) {
        ASSERT_EQ(picture().get(x, y), 0x1234) << x << "," << y;
      }
}

// The labelled diagram (style 1) by day and at night, to be looked
// at; its latitude and longitude labels are drawn.
TEST_F(Globe, LabelledDiagramScreenshots) {
  const std::filesystem::path dir = std::filesystem::path(ORV_BUILD_DIR) / "screenshots" / "mars";
  std::filesystem::create_directories(dir);
  for (int night : {0, 1}) {
    Preferences.NightMode = night;
    ApplyNightColors(night);
    target_->bitmap->Fill(0);
    DrawPlanetOrientation(0, 0, kSide, kSide, 30, 25, 20, 1.0f, 1);
    const plat::Pixel back = picture().get(2, kSide / 2);
    EXPECT_EQ(plat::ToColor(back), night ? plat::kBlack : plat::kWhite);
    std::string error;
    EXPECT_TRUE(plat::SavePng(picture(), (dir / (std::string("diagram_style1_") + (night ? "night" : "day") + ".png")).string(),
                              &error))
        << error;
  }
  Preferences.NightMode = 0;
  ApplyNightColors(0);
}

}  // namespace
