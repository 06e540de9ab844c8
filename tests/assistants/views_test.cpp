// The planet views drawn on a small test host: the Galilean band, Saturn's
// satellites and rings, the Red Spot page; PNGs at 240 x 320 (96 dpi) and
// 480 x 640 (192 dpi), by day and at night, under build/assistants/.
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "assistants/galilean_phenomena.h"
#include "assistants/jupiter_moons.h"
#include "assistants/planet_views.h"
#include "assistants/red_spot.h"
#include "assistants/saturn_moons.h"
#include "compute/calendar.h"
#include "platform/harness.h"
#include "tests/shell/drawing_fixture.h"
#include "tests/support/drawn_texts.h"

namespace {
struct Screen {
  int width, height, dpi;
};
constexpr Screen kScreens[] = {{240, 320, 96}, {480, 640, 192}};

class PlanetViews : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    saved_ = ObserverSite;
    savedLongitude_ = Preferences.GrsLongitude;
    ObserverSite.GmtOffset = 0;
    ObserverSite.Latitude = 48.1f;
    ObserverSite.Longitude = 1.8f;
    ObserverSite.SinLatitude = std::sin(48.1f * 3.14159265f / 180);
    ObserverSite.CosLatitude = std::cos(48.1f * 3.14159265f / 180);
    Preferences.GrsLongitude = 104.0f;
  }
  void TearDown() override {
    FreeMoonViewBuffers();
    harness_.reset();
    ObserverSite = saved_;
    Preferences.GrsLongitude = savedLongitude_;
    DrawingTest::TearDown();
  }
  void Open(const Screen& screen, int night) {
    FreeMoonViewBuffers();
    harness_.reset();
    plat::HarnessOptions options;
    options.width = screen.width;
    options.height = screen.height;
    options.dpi = screen.dpi;
    harness_ = std::make_unique<plat::Harness>(options);
    Reset(screen.dpi);
    Preferences.NightMode = night;
    InitColorScheme();
  }
  static void Save(const OffscreenWindow* s, const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(ORV_BUILD_DIR) / "assistants";
    std::filesystem::create_directories(dir);
    WritePng(*s->bitmap, (dir / name).string());
  }
  static plat::Pixel Packed(uint32_t colour) {
    return static_cast<plat::Pixel>(PackColor16(0, colour & 255, colour >> 8 & 255, colour >> 16 & 255));
  }
  static std::string Name(const char* what, const Screen& s, int night, const char* extra = "") {
    return std::string(what) + extra + "_" + std::to_string(s.width) + "x" + std::to_string(s.height) +
           (night ? "_night" : "_day") + ".png";
  }
  std::unique_ptr<plat::Harness> harness_;
  ObserverSiteRecord saved_{};
  float savedLongitude_ = 0;
};

// 1992-12-16 0h (Meeus 44.a) and 2024-01-07 21:45, Io and its shadow on the
// disc; orientation rows 0 and 2. Jupiter's disc is centred on the
// satellites' origin (70, cy) of the 160-pixel picture in both orientations:
// the planet is lit 11 pixels either side of it and black 14 pixels away.
TEST_F(PlanetViews, GalileanBand) {
  struct Instant {
    const char* name;
    int year, month, day, hour, minute;
  } instants[] = {{"galilean_meeus44a", 1992, 12, 16, 0, 0}, {"galilean_io_transit", 2024, 1, 7, 21, 45}};
  for (const Screen& screen : kScreens)
    for (int night : {0, 1})
      for (int row : {0, 2})
        for (const Instant& at : instants) {
          Open(screen, night);
          SetPlanetViewOrientation(row);
          const int h = static_cast<int>(86 * DisplayScaleY);
          SurfaceHolder t(Target(screen.width, h, 0x7FFF));
          const PlanetViewOrientationRecord o = PlanetViewOrientation;
          DrawGalileanMoons(screen.width, 0, at.year, at.month, at.day, at.hour, at.minute, o.flipX, o.flipY);
          Save(t.s, Name(at.name, screen, night, row ? "_row2" : "_row0"));
          SCOPED_TRACE(Name(at.name, screen, night, row ? "_row2" : "_row0"));
          const int x0 = (screen.width - 160) / 2;
          const int cy = static_cast<int>(24 * DisplayScaleY) - static_cast<int>(-13 * DisplayScaleY);
          const plat::Pixel black = Packed(PlanetViewBackground());
          EXPECT_NE(t.at(x0 + 70 - 10, cy), black);
          EXPECT_NE(t.at(x0 + 70 + 10, cy), black);
          EXPECT_EQ(t.at(x0 + 70 - 14, cy), black);
          EXPECT_EQ(t.at(x0 + 70 + 14, cy + 5), black);
          EXPECT_EQ(t.at(x0 + 70, cy - 13), black);
          if (at.year == 2024) {
            // Io in front with its shadow on the disc: the shadow, drawn
            // before the dot, is black at its place on the lit planet.
            ASSERT_EQ(GalileanVisibility[0], 1);
            ASSERT_EQ(GalileanShadowFlags[0], 1);
            GalileanPositions g;
            GalileanPositionsAt(GregorianDayToJD(2024, 1, 7) + (21 * 60 + 45) / 1440.0, &g);
            const int sx = static_cast<int>(x0 + 70 + 12 * (g.X[0] + g.Sx[0]) * o.flipX);
            const int sy = static_cast<int>(cy - 12 * (g.Y1[0] + g.Sy[0]) * o.flipY);
            EXPECT_EQ(t.at(sx, sy), black);
          }
        }
}

// With width 160 the picture starts at x = 0; the legend's first name is
// drawn from x = 3 in Io's yellow.
TEST_F(PlanetViews, GalileanLegendAndNarrowView) {
  Open(kScreens[0], 0);
  SurfaceHolder t(Target(160, 86, 0x7FFF));
  DrawGalileanMoons(160, 0, 1992, 12, 16, 0, 0, 1, 1);
  int ioPixels = 0;  // yellow: red and green strong, blue weak
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 20; ++x) {
      const plat::Pixel p = t.at(x, y);
      ioPixels += (p >> 10 & 31) > 12 && (p >> 5 & 31) > 12 && (p & 31) < 8;
    }
  EXPECT_GT(ioPixels, 5);
  EXPECT_NE(t.at(70 - 10, 37), Packed(PlanetViewBackground()));
}

// At an hour of 2024-01-07 when Callisto stands farther out than the strip
// reaches on a 240-pixel screen, each of the four moons the legend names is
// drawn on the strip: beyond it, its letter at the edge with an arrow.
TEST_F(PlanetViews, FarMoonsStayOnTheStrip) {
  int far = -1;
  for (int hour = 0; hour < 24 && far < 0; ++hour) {
    GalileanPositions g;
    GalileanPositionsAt(GregorianDayToJD(2024, 1, 7) + hour / 24.0, &g);
    if (std::fabs(g.X[3]) > 16) far = hour;
  }
  ASSERT_GE(far, 0);
  for (const Screen& screen : kScreens) {
    for (int night : {0, 1}) {
      SCOPED_TRACE(Name("galilean_far", screen, night));
      Open(screen, night);
      const int h = static_cast<int>(86 * DisplayScaleY);
      SurfaceHolder t(Target(screen.width, h, 0x7FFF));
      DrawnTexts drawn;
      DrawGalileanMoons(screen.width, 0, 2024, 1, 7, far, 0, 1, 1);
      Save(t.s, Name("galilean_far", screen, night));
      // The legend, then one text per moon on the strip (but one hidden
      // behind the planet), each inside it.
      const char letters[] = {'I', 'E', 'G', 'C'};
      for (int i = 0; i < 4; ++i) {
        if (GalileanVisibility[i] == 0) continue;
        const char letter = letters[i];
        bool shown = false;
        for (const plat::TextDraw& d : drawn.draws()) {
          const std::string text = plat::U32ToUtf8(d.text);
          if (d.ink.top < static_cast<int>(16 * DisplayScaleY) || text.find(letter) == std::string::npos) continue;
          if (text.size() > 2) continue;  // a legend name
          shown = shown || (d.ink.left >= 0 && d.ink.right <= screen.width);
        }
        EXPECT_TRUE(shown) << letter;
      }
    }
  }
}

// October 2017, the rings open 27 degrees: Titan near conjunction stands
// about 33 pixels (at density 1) above or below Saturn, out of a box 50
// pixels high. It is drawn inside the box at its edge, "Ti" with an arrow.
TEST_F(PlanetViews, TitanOffTheBoxIsMarkedAtItsEdge) {
  for (const Screen& screen : kScreens) {
    Open(screen, 0);
    const int h = static_cast<int>(50 * DisplayScaleY);
    SetPlanetViewColors();
    SurfaceHolder t(Target(screen.width, h, 0x7FFF));
    double X[5], Y[5];
    int32_t state[5];
    int found = -1;
    for (int hour = 0; hour < 16 * 24 && found < 0; ++hour) {
      DrawSaturnMoons(2017, 10, 1 + hour / 24, hour % 24, 0, 0, 0, screen.width, h, X, Y, state, 0, nullptr, 1, 1);
      if (std::fabs(Y[4]) > h / 2 + 2) found = hour;
    }
    ASSERT_GE(found, 0);
    const int day = 1 + found / 24, hour = found % 24;
    DrawnTexts drawn;
    DrawSaturnMoons(2017, 10, day, hour, 0, 0, 0, screen.width, h, X, Y, state, 2, PlanetColorTable.moons, 1, 1);
    Save(t.s, Name("saturn_titan_off", screen, 0));
    bool marked = false;
    for (const plat::TextDraw& d : drawn.draws()) {
      const std::string text = plat::U32ToUtf8(d.text);
      if (text.find("Ti") == std::string::npos || text.size() != 3) continue;
      EXPECT_GE(d.ink.top, 0) << text;
      EXPECT_LE(d.ink.bottom, h) << text;
      marked = true;
    }
    EXPECT_TRUE(marked) << "Titan at " << Y[4];
  }
}

TEST_F(PlanetViews, SaturnSatellitesAndRings) {
  struct Tilt {
    const char* name;
    int year, month, day;
  } tilts[] = {{"plus26", 2016, 7, 1}, {"minus10", 2027, 4, 1}, {"zero", 2025, 3, 24}};
  for (const Screen& screen : kScreens)
    for (int night : {0, 1})
      for (const Tilt& tilt : tilts)
        for (int mode : {2, 4}) {
          Open(screen, night);
          SetPlanetViewColors();
          const int h = static_cast<int>(86 * DisplayScaleY);
          SurfaceHolder t(Target(screen.width, h, 0x7FFF));
          double X[5], Y[5];
          int32_t state[5];
          DrawSaturnMoons(tilt.year, tilt.month, tilt.day, 0, 0, 0, 0, screen.width, h, X, Y, state, mode,
                          PlanetColorTable.moons, 1, 1);
          const std::string name = Name(mode == 2 ? "saturn_satellites_" : "saturn_rings_", screen, night, tilt.name);
          Save(t.s, name);
          SCOPED_TRACE(name);
          // The globe lies at the view's centre.
          EXPECT_NE(t.at(screen.width / 2, h / 2), 0);
          EXPECT_EQ(t.at(2, h - 2), 0);  // the view filled black
        }
}

// 17 rows on 240 x 320 at 96 dpi (the header and 16 days): even rows in the
// light band, the area below the last row in the dark fill; observable
// transits in (L, 0, 0), L = 102 at night level 1.
TEST_F(PlanetViews, RedSpotPage) {
  for (const Screen& screen : kScreens)
    for (int night : {0, 1}) {
      Open(screen, night);
      PlanetFormDate = {2026, 12, 1, 21, 0};
      SurfaceHolder t(Target(screen.width, screen.height, 0x7FFF));
      ListRedSpotTransits();
      const std::string name = Name("red_spot_page", screen, night);
      Save(t.s, name);
      SCOPED_TRACE(name);
      const int rh = ScaledY(15), top = ScaledY(24);
      const plat::Pixel band = Packed(PlanetColorTable.lightBand);
      const int x = screen.width - 2;
      for (int i = 0; i < 17; ++i) EXPECT_EQ(t.at(x, top + i * rh + rh / 2) == band, i % 2 == 0) << i;
      EXPECT_NE(t.at(x, top + 18 * rh + rh / 2), band);
      const plat::Pixel red = Packed(night ? 102u : 255u);
      int observable = 0;
      for (int y = top + rh; y < top + 17 * rh; ++y)
        for (int xx = 0; xx < screen.width; ++xx) observable += t.at(xx, y) == red;
      EXPECT_GT(observable, 20);
    }
}
}  // namespace
