// Whole sky charts drawn from the built catalogue files through the chart
// diagnostic's set-up (tools/chartshot): Orion in the Sky Map at zooms 5, 8
// and 9 on both screens, by day, at night and on the White background (PNGs in
// the build folder's test_files/chart_draw), the star layers by zoom and
// "Stars" setting, and the recentre rules of the chart list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "catalog/constellation_lines.h"
#include "catalog/default_stars.h"
#include "catalog/selection_list.h"
#include "skyview/chart_choice.h"
#include "skyview/chart_labels.h"
#include "chart/chart_draw.h"
#include "chart/chart_grid.h"
#include "skyview/chart_projection.h"
#include "skyview/chart_time.h"
#include "skyview/chart_view.h"
#include "skyview/star_layers.h"
#include "platform/color.h"
#include "platform/harness.h"
#include "platform/image.h"
#include "records/preferences.h"
#include "shell/draw_target.h"
#include "tools/chartshot/chartshot.h"

namespace fs = std::filesystem;

namespace {

class ChartDrawData : public ::testing::Test {
 protected:
  // A chart mode and zoom on the 240 x 320 screen at 96 dpi, or 480 x 640 at 192.
  static ChartShotOptions Screen(int dpi, int mode, int zoom) {
    ChartShotOptions o;
    o.mode = mode;
    o.zoom = zoom;
    o.dpi = dpi;
    o.width = dpi == 96 ? 240 : 480;
    o.height = dpi == 96 ? 320 : 640;
    return o;
  }
  void SetUp() override {
    ASSERT_TRUE(fs::is_regular_file(std::string(ORV_BUILD_DIR) + "/data/orvinelle_default_stars.ppc"))
        << "run scripts/build-data.sh " << ORV_BUILD_DIR << " first";
  }
  void TearDown() override {
    DeleteOffscreen(surface_);
    surface_ = nullptr;
    harness_.reset();
    Preferences = {};
    ResetChartState();
  }
  // Draws with o (folder set here) on a headless screen of o's size.
  void Draw(ChartShotOptions o) {
    DeleteOffscreen(surface_);
    surface_ = nullptr;
    harness_.reset();
    harness_ = std::make_unique<plat::Harness>(
        plat::HarnessOptions{o.width, o.height, o.dpi, plat::DateTime{o.year, o.month, o.day, o.hour, o.minute, 0}});
    o.folder = ORV_BUILD_DIR;
    std::string error;
    surface_ = DrawChartShot(o, &error);
    ASSERT_NE(surface_, nullptr) << error;
  }
  // The pixels (x, y) that differ between o drawn with the chart option off
  // and on.
  std::vector<std::pair<int, int>> ChangedBy(ChartShotOptions o, const char* option) {
    o.off = option;
    Draw(o);
    std::vector<plat::Pixel> before;
    for (int y = 0; y < o.height; ++y)
      for (int x = 0; x < o.width; ++x) before.push_back(surface_->bitmap->get(x, y));
    o.off.clear();
    o.on = option;
    Draw(o);
    std::vector<std::pair<int, int>> changed;
    for (int y = 0, i = 0; y < o.height; ++y)
      for (int x = 0; x < o.width; ++x, ++i)
        if (surface_->bitmap->get(x, y) != before[static_cast<size_t>(i)]) changed.push_back({x, y});
    return changed;
  }
  // Draws the chart again as the form would after a change.
  void Redraw() {
    SetDrawTarget(surface_);
    DrawTarget.client = plat::Rect::FromSize(0, 0, surface_->width, surface_->height);
    DrawSkyChart();
    SetDrawTarget(nullptr);
  }
  void Save(const std::string& name) {
    const fs::path dir = fs::path(ORV_BUILD_DIR) / "test_files" / "chart_draw";
    fs::create_directories(dir);
    std::string error;
    ASSERT_TRUE(plat::SavePng(*surface_->bitmap, (dir / (name + ".png")).string(), &error)) << error;
  }
  plat::Color At(int x, int y) const { return plat::ToColor(surface_->bitmap->get(x, y)); }

  std::unique_ptr<plat::Harness> harness_;
  OffscreenWindow* surface_ = nullptr;
};

TEST_F(ChartDrawData, OrionInTheSkyMapOnBothScreensDayNightAndWhite) {
  struct Screen {
    int width, height, dpi;
  };
  struct Look {
    const char* name;
    int night, background;
  };
  static constexpr Screen kScreens[] = {{240, 320, 96}, {480, 640, 192}};
  static constexpr Look kLooks[] = {{"day", 0, 0}, {"night", 1, 0}, {"white", 0, 2}};
  for (int zoom : {5, 8, 9}) {
    for (const Screen& s : kScreens) {
      for (const Look& l : kLooks) {
        const std::string name = "orion_z" + std::to_string(zoom) + "_" + std::to_string(s.width) + "_" + l.name;
        SCOPED_TRACE(name);
        ChartShotOptions o;
        o.mode = 0;
        o.zoom = zoom;
        o.width = s.width, o.height = s.height, o.dpi = s.dpi;
        o.night = l.night;
        o.background = l.background;
        o.target = "HR2061";  // Betelgeuse
        Draw(o);
        Save(name);
        // Centred on Betelgeuse, whose sprite covers the centre.
        EXPECT_NEAR(ChartFrame.targetX, s.width / 2, 1);
        EXPECT_NEAR(ChartFrame.targetY, s.height / 2, 1);
        EXPECT_NEAR(ChartTarget.Ra, 5.919529, 1e-3);
        // The star file is drawn from zoom 5 on: stars around Orion are buffered.
        EXPECT_GT(StarBufferCount(), 10);
        // ... over the whole screen: stars in each quarter of the chart (the
        // star window once took its centre from a quarter of the 480 x 640 screen).
        int quarters[4] = {};
        for (int i = 0; i < StarBufferCount(); ++i) {
          const StarBufferEntry e = GetStarBufferEntry(i);
          ++quarters[(e.x >= s.width / 2 ? 1 : 0) + (e.y >= s.height / 2 ? 2 : 0)];
        }
        for (int q = 0; q < 4; ++q) EXPECT_GT(quarters[q], 0) << "quarter " << q;
        const plat::Color background = plat::ToColor(plat::ToPixel(ChartColours.background));
        int backgroundPixels = 0, nonRed = 0;
        for (int y = ChartFrame.top; y < s.height; ++y)
          for (int x = 0; x < s.width; ++x) {
            const plat::Color c = At(x, y);
            backgroundPixels += c == background;
            // The compass corner holds the altitude-azimuth indicator, whose
            // needle is white at every night level (left out here).
            const bool corner = x < 60 * s.dpi / 96 && y >= s.height - 40 * s.dpi / 96;
            nonRed += !corner && (plat::GreenOf(c) != 0 || plat::BlueOf(c) != 0);
          }
        EXPECT_GT(backgroundPixels, s.width * (s.height - ChartFrame.top) / 2);
        if (l.night) {
          EXPECT_EQ(nonRed, 0) << "night charts are red only";
        }
      }
    }
  }
}

TEST_F(ChartDrawData, StarFileLayerByZoomAndStarsSetting) {
  struct Case {
    int zoom;
    const char* stars;
    bool buffered;
  };
  // The star file only from zoom 5, only with "Stars" = "All".
  static constexpr Case kCases[] = {{4, "stars0", false}, {5, "stars0", true}, {5, "stars1", false},
                                    {5, "stars2", false}, {9, "stars0", true}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.zoom << " " << c.stars);
    ChartShotOptions o;
    o.mode = 0;
    o.zoom = c.zoom;
    o.target = "HR2061";
    o.on = c.stars;
    Draw(o);
    EXPECT_EQ(StarBufferCount() > 0, c.buffered);
  }
  // A star limit below 5.5 ("<5" at zoom 5) reads no star file.
  ASSERT_GT(StarBufferCount(), 0);
  ZoomIndex = 5;
  Preferences.StarLimit[0] = 0;
  Redraw();
  EXPECT_EQ(StarBufferCount(), 0);
}

TEST_F(ChartDrawData, RecentreRulesOfTheChartList) {
  ChartShotOptions o;
  o.mode = 0;
  o.zoom = 5;
  o.list = "messier";
  o.target = "M42";
  Draw(o);
  SelectionListRecord& l = SelectionList;
  ASSERT_GE(l.currentRow, 0);
  EXPECT_GE(ChartCentredEntry, 0) << "the first drawing centres on the row";
  EXPECT_NEAR(ChartFrame.targetX, o.width / 2, 1);
  // A refresh without a new selection does not recentre.
  const int centreX = ChartFrame.centreX, centreY = ChartFrame.centreY;
  Redraw();
  EXPECT_EQ(ChartFrame.centreX, centreX);
  EXPECT_EQ(ChartFrame.centreY, centreY);

  // M7 (Dec -34.8) never rises above 7 degrees at 48 N and is down at 21 h in
  // January: chosen, it stays the chosen object with no mark on the chart,
  // and the view goes to the zenith.
  int m7 = -1;
  for (int i = 0; i < l.entryCount; ++i)
    if (l.entries[static_cast<size_t>(i)].RecordIndex() == 6)
      m7 = i;
  ASSERT_GE(m7, 0);
  ChooseChartEntry(m7);
  Redraw();
  EXPECT_EQ(ChosenEntry(), m7);
  EXPECT_EQ(ChartTarget.Number, l.entries[static_cast<size_t>(m7)].ObjectNumber());
  EXPECT_EQ(ChartViewCentre.panned, 1);
  // The centre is kept as a J2000 place, whose place of date is the zenith's
  // (RA the sidereal time, Dec the latitude).
  double zenithRa = ChartViewCentre.longitude, zenithDec = ChartViewCentre.latitude;
  ChartPlaceOfDate(&zenithRa, &zenithDec);
  EXPECT_NEAR(zenithDec, o.latitude, 0.01);
  EXPECT_NEAR(std::remainder(zenithRa - ChartLst.hours, 24.0), 0.0, 0.01);
  EXPECT_LT(ChartFrame.targetX, 0);
  EXPECT_LT(ChartFrame.targetY, 0);
}

TEST_F(ChartDrawData, WhichListObjectsAreDrawn) {
  ChartShotOptions o;
  o.mode = 0;
  o.zoom = 2;
  o.list = "messier";
  Draw(o);
  SelectionListRecord& l = SelectionList;
  // Three entries above the horizon near Orion made faint, flagged or planets.
  struct Case {
    int messier;  // M42, M78, M1 are up at 21 h
    int type, magnitude10, flag;
    bool drawn;
  };
  static constexpr Case kCases[] = {{42, 20, 1500, 0, false}, {78, 20, 1500, 1, true}, {1, 27, 1500, 0, true}};
  for (const Case& c : kCases) {
    for (int i = 0; i < l.entryCount; ++i) {
      SelectionEntry& e = l.entries[static_cast<size_t>(i)];
      if (e.ListCodeValue() != kListMessier || e.RecordIndex() != c.messier - 1) continue;
      e.SetTypeIndex(static_cast<int16_t>(c.type));
      e.SetMagnitude10(c.magnitude10);
      e.SetChartFlag(static_cast<uint16_t>(c.flag));
      e.SetScreen(-7777, -7777);
    }
  }
  ChartFrame.listProjected = 0;
  Redraw();
  for (const Case& c : kCases) {
    for (int i = 0; i < l.entryCount; ++i) {
      const SelectionEntry& e = l.entries[static_cast<size_t>(i)];
      if (e.ListCodeValue() != kListMessier || e.RecordIndex() != c.messier - 1) continue;
      ASSERT_EQ(e.ScreenMark(), 0) << "M" << c.messier << " is up";
      EXPECT_EQ(e.ScreenX() != -7777, c.drawn) << "M" << c.messier;
    }
  }
}


// A folder without the catalogue files draws nothing: the chart would
// show no stars and look like a fault of the drawing.
TEST_F(ChartDrawData, ChartShotRefusesAFolderWithoutCatalogues) {
  harness_ = std::make_unique<plat::Harness>(plat::HarnessOptions{240, 320, 96});
  ChartShotOptions o;
  o.folder = (fs::path(ORV_BUILD_DIR) / "no-such-folder").string();
  std::string error;
  EXPECT_EQ(DrawChartShot(o, &error), nullptr);
  EXPECT_NE(error.find("catalogue files missing"), std::string::npos) << error;
}

// In the Sky Map the outline of M31 lies along its position angle p. Seen
// from the object, the zenith lies at the parallactic angle q (Meeus 14.1)
// east of north, and north to east turns counter-clockwise on the unmirrored
// map, so the major axis points q - p further round from the zenith's
// direction (screen angles with y downwards).
TEST_F(ChartDrawData, SkyMapOutlineLiesAlongThePositionAngle) {
  ChartShotOptions o;
  o.mode = 0;
  o.zoom = 9;
  o.list = "messier";
  o.target = "M31";
  Draw(o);
  ASSERT_GE(ChartCentredEntry, 0);
  const SelectionEntry& e = SelectionList.entries[static_cast<size_t>(ChartCentredEntry)];
  ASSERT_GT(e.Size1(), 100);
  const int x = ChartFrame.targetX, y = ChartFrame.targetY;
  int32_t zx = 0, zy = 0;
  AltAzToScreen(0, 90, &zx, &zy);
  constexpr double kDeg = M_PI / 180.0;
  const double lat = o.latitude * kDeg, h = (ChartLst.hours - e.Ra()) * 15.0 * kDeg, d = e.Dec() * kDeg;
  const double q = std::atan2(std::sin(h), std::tan(lat) * std::cos(d) - std::sin(d) * std::cos(h));
  const double theta = std::atan2(zy - y, zx - x) + q - e.Extra() * kDeg;
  const double a = e.Size1() * GetZoomSizeFactor(9);  // 96 dpi: one pixel per unit
  // The outline is drawn in the secondary ink, grey on the Black background.
  auto greyNear = [&](double px, double py) {
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx) {
        const plat::Color c = At(static_cast<int>(std::lround(px)) + dx, static_cast<int>(std::lround(py)) + dy);
        if (c == plat::ToColor(plat::ToPixel(plat::Rgb(102, 102, 102)))) return true;
      }
    return false;
  };
  EXPECT_TRUE(greyNear(x + a * std::cos(theta), y + a * std::sin(theta)));
  EXPECT_TRUE(greyNear(x - a * std::cos(theta), y - a * std::sin(theta)));
}

// Chart options against the picture: drawn off and on, the two charts differ
// exactly where the option has something to draw.
TEST_F(ChartDrawData, OptionsThatChangeThePictureAndThoseThatDoNot) {
  struct Case {
    int mode, zoom, dpi;
    const char* option;
    bool changes;
  };
  static constexpr Case kCases[] = {
      {0, 2, 96, "names", false},  // no constellation names on screens of density 1
      {0, 2, 192, "names", true},
      {0, 5, 96, "grid", true},
      {0, 8, 96, "grid", false},  // the Sky Map has no grid from zoom 8
      {1, 9, 96, "grid", true},   // the Horizon View always has one
      {0, 2, 96, "ecliptic", true},
      {0, 5, 96, "legend", true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.mode << " " << c.zoom << " " << c.dpi << " " << c.option);
    ChartShotOptions o;
    o.mode = c.mode;
    o.zoom = c.zoom;
    o.dpi = c.dpi;
    o.width = c.dpi == 96 ? 240 : 480;
    o.height = c.dpi == 96 ? 320 : 640;
    o.target = "HR2061";
    const size_t differing = ChangedBy(o, c.option).size();
    EXPECT_EQ(differing > 0, c.changes) << differing << " pixels differ";
  }
}

// The ecliptic in the Horizon View at every zoom: the same sky is twice as
// many pixels at 192 dpi, so the line drawn on the larger screen is about
// twice as long, never missing.
TEST_F(ChartDrawData, EclipticSegmentsFollowTheScreenDensity) {
  const auto eclipticPixels = [&](int zoom, int dpi) {
    ChartShotOptions o = Screen(dpi, 1, zoom);
    o.azimuth = 180;
    o.altitude = 20;
    return static_cast<int>(ChangedBy(o, "ecliptic").size());
  };
  int compared = 0;
  for (int zoom = 0; zoom <= 12; ++zoom) {
    SCOPED_TRACE(zoom);
    const int small = eclipticPixels(zoom, 96);
    if (small < 20) continue;
    ++compared;
    EXPECT_GT(eclipticPixels(zoom, 192), 3 * small / 2) << small << " pixels at 96 dpi";
  }
  EXPECT_GT(compared, 3);
}

// The Horizon View's 360-degree wrap of the ecliptic: at 70 N with LST 18 h
// the ecliptic runs round the horizon, 3.4 degrees up in the north and as far
// down in the south. Facing south at zoom 0 its risen half runs from the east
// (left of centre) out over the left edge and in again over the right edge to
// the west; the segment that would join the two edges across the southern
// middle of the screen is not drawn.
TEST_F(ChartDrawData, EclipticIsNotJoinedAcrossTheAzimuthWrap) {
  ChartShotOptions o;
  o.mode = 1;
  o.zoom = 0;
  o.hour = 10;
  o.minute = 22;  // LST 17:59 at longitude 0
  o.latitude = 70.0f;
  o.longitudeWest = 0.0f;
  o.azimuth = 180;
  o.altitude = 20;
  int leftPiece = 0, rightPiece = 0, middle = 0;
  for (const auto& pixel : ChangedBy(o, "ecliptic")) {
    const int x = pixel.first;
    if (x < o.width / 6) ++leftPiece;
    else if (x > 5 * o.width / 6) ++rightPiece;
    else if (x > o.width / 3 && x < 2 * o.width / 3) ++middle;
  }
  EXPECT_GT(leftPiece, 5);
  EXPECT_GT(rightPiece, 5);
  EXPECT_EQ(middle, 0);
}

// The Horizon View centred on the ecliptic (longitude 90, an hour and a half
// east of the meridian): at every zoom from 60 degrees in, at both screens,
// the line runs from the left edge to the right one, though no two of its
// points at 10 degrees of longitude lie inside the view when zoomed in.
TEST_F(ChartDrawData, EclipticCrossesTheHorizonViewAtEveryZoom) {
  for (int dpi : {96, 192}) {
    for (int zoom = 4; zoom <= 12; ++zoom) {
      SCOPED_TRACE(testing::Message() << "zoom " << zoom << ", " << dpi << " dpi");
      ChartShotOptions o = Screen(dpi, 1, zoom);
      o.centreRa = 6.0;
      o.centreDec = 23.4393;
      int minX = o.width, maxX = -1;
      for (const auto& pixel : ChangedBy(o, "ecliptic")) {
        minX = std::min(minX, pixel.first);
        maxX = std::max(maxX, pixel.first);
      }
      // Within a few pixels of each edge (the altitude labels stand at the left).
      EXPECT_LE(minX, 4 * dpi / 96);
      EXPECT_GE(maxX, o.width - 1 - 4 * dpi / 96);
    }
  }
}

// The azimuth labels along the Horizon View's top keep apart at every zoom
// and both screens: each label (with its compass letter) ends before the
// next begins.
TEST_F(ChartDrawData, HorizonViewAzimuthLabelsKeepApart) {
  for (int dpi : {96, 192}) {
    for (int zoom = 0; zoom <= 12; ++zoom) {
      SCOPED_TRACE(testing::Message() << "zoom " << zoom << ", " << dpi << " dpi");
      ChartShotOptions o = Screen(dpi, 1, zoom);
      o.azimuth = 200;
      o.altitude = 20;
      Draw(o);
      const HorizonAxisRecord& axis = HorizonAxis;
      int inside = 0;
      for (int i = 0; i < axis.count; ++i) {
        inside += axis.right[i] > 0 && axis.left[i] < o.width;
        if (i > 0) {
          EXPECT_LT(axis.right[i - 1] + dpi / 96, axis.left[i]) << "step " << axis.step << ", label " << i;
        }
      }
      EXPECT_GE(inside, 1) << "step " << axis.step;
    }
  }
}

// "Hide Grid" leaves the Sky Map's zenith mark and horizon circle.
TEST_F(ChartDrawData, HideGridKeepsTheZenithMarkAndHorizon) {
  for (const int dpi : {96, 192}) {
    SCOPED_TRACE(dpi);
    ChartShotOptions o = Screen(dpi, 0, 2);
    o.azimuth = 180;
    o.altitude = 60;
    o.off = "grid";
    Draw(o);
    ASSERT_EQ(Preferences.HideGrid, 1);
    int32_t zx = 0, zy = 0, hx = 0, hy = 0;
    ASSERT_TRUE(AltAzToScreen(0, 90, &zx, &zy));
    AltAzToScreen(0, 0, &hx, &hy);
    const double radius = std::hypot(hx - zx, hy - zy);
    const plat::Pixel background = plat::ToPixel(ChartColours.background);
    const auto litNear = [&](double x, double y) {
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int px = static_cast<int>(std::lround(x)) + dx, py = static_cast<int>(std::lround(y)) + dy;
          if (px >= 0 && py >= 0 && px < o.width && py < o.height && surface_->bitmap->get(px, py) != background)
            return true;
        }
      return false;
    };
    // The marker covers the zenith.
    const int reach = 6 * dpi / 96;
    int marker = 0;
    for (int dy = -reach; dy <= reach; ++dy)
      for (int dx = -reach; dx <= reach; ++dx) marker += litNear(zx + dx, zy + dy);
    EXPECT_GT(marker, 4 * reach * reach / 2);
    // The circle, where it lies on the chart above the bottom bar.
    int onChart = 0, lit = 0;
    for (int k = 0; k < 720; ++k) {
      const double x = zx + radius * std::cos(k * M_PI / 360), y = zy + radius * std::sin(k * M_PI / 360);
      if (x < 2 || x > o.width - 3 || y < ChartFrame.top + 2 || y > o.height - 40 * dpi / 96) continue;
      ++onChart;
      lit += litNear(x, y);
    }
    ASSERT_GT(onChart, 100);
    EXPECT_GT(lit, onChart * 9 / 10);
  }
}

// At zoom 0 the Sky Map draws only the end stars of the figures (with the
// figure lines themselves off): the stars of lines whose two ends are up
// are drawn at their pixels, the other default stars not (their pixels are
// lit no more often than points beside them).
TEST_F(ChartDrawData, ZoomZeroDrawsOnlyFigureEndStars) {
  ChartShotOptions o;
  o.mode = 0;
  o.zoom = 0;
  o.off = "lines,grid,names";
  Draw(o);
  std::vector<char> figure(kDefaultStarCount, 0);
  for (const ConstellationLine& l : ConstellationLines.Entries) {
    const DefaultStarRecord& a = DefaultStarList[static_cast<size_t>(l.Start)];
    const DefaultStarRecord& b = DefaultStarList[static_cast<size_t>(l.End)];
    if (a.Flag == 0 && b.Flag == 0) figure[static_cast<size_t>(l.Start)] = figure[static_cast<size_t>(l.End)] = 1;
  }
  const plat::Pixel background = plat::ToPixel(ChartColours.background);
  // The sky is crowded at zoom 0: a star left out may still lie under a
  // neighbour's sprite, as often as a point beside it does.
  int figureUp = 0, figureLit = 0, otherUp = 0, otherLit = 0, besideLit = 0;
  for (int i = 0; i < kDefaultStarCount; ++i) {
    const DefaultStarRecord& s = DefaultStarList[static_cast<size_t>(i)];
    if (s.Flag != 0 || s.X < 8 || s.X >= o.width - 8 || s.Y < ChartFrame.top + 8 || s.Y >= o.height - 40) continue;
    const bool lit = surface_->bitmap->get(s.X, s.Y) != background;
    if (figure[static_cast<size_t>(i)]) {
      ++figureUp;
      figureLit += lit;
    } else {
      ++otherUp;
      otherLit += lit;
      besideLit += surface_->bitmap->get(s.X + 4, s.Y + 5) != background;
    }
  }
  ASSERT_GT(figureUp, 50);
  ASSERT_GT(otherUp, 50);
  EXPECT_GT(figureLit, figureUp * 95 / 100);
  EXPECT_LT(otherLit, besideLit + otherUp / 8) << besideLit << " beside";
}

// In the Horizon View a list object beyond the right (or left) edge is drawn
// 360 degrees of azimuth over when that lands on the chart: the planets,
// always drawn, over a turn of view directions; each such place differs
// from the same chart drawn without the list.
TEST_F(ChartDrawData, HorizonViewWrapsObjectsBeyondTheEdges) {
  int wrapped = 0;
  for (int azimuth = 0; azimuth < 360; azimuth += 30) {
    SCOPED_TRACE(azimuth);
    ChartShotOptions o;
    o.mode = 1;
    o.zoom = 0;
    o.azimuth = azimuth;
    o.altitude = 10;
    Draw(o);
    std::vector<plat::Pixel> without;
    for (int y = 0; y < o.height; ++y)
      for (int x = 0; x < o.width; ++x) without.push_back(surface_->bitmap->get(x, y));
    o.list = "planets";
    Draw(o);
    const ChartFrameRecord& f = ChartFrame;
    const int turn = std::abs(static_cast<int>(f.pixelScaleX * (1.0 / 16777216.0) * 92160));  // 360 degrees
    for (int i = 0; i < SelectionList.entryCount; ++i) {
      const SelectionEntry& e = SelectionList.entries[static_cast<size_t>(i)];
      if (e.ScreenMark() != 0 || e.ScreenY() < f.top || e.ScreenY() > f.bottom) continue;
      int x = e.ScreenX();
      if (x >= f.left && x <= f.right) continue;
      x += x < f.left ? turn : -turn;
      if (x < f.left + 4 || x > f.right - 4) continue;
      ++wrapped;
      int differing = 0;
      for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx) {
          const int px = x + dx, py = e.ScreenY() + dy;
          if (py < 0 || py >= o.height) continue;
          differing += surface_->bitmap->get(px, py) != without[static_cast<size_t>(py * o.width + px)];
        }
      EXPECT_GT(differing, 0) << e.Name() << " at " << x << ", " << e.ScreenY();
    }
  }
  EXPECT_GT(wrapped, 0);
}

}  // namespace

// --altaz names a direction as the observer sees it: the chart centres its
// target there in every mode, in 2100 as now (the place of date is not taken
// for a J2000 one and carried on by the precession, 1.4 degrees by 2100).
TEST_F(ChartDrawData, AltAzCentreIsTheGivenDirection) {
  for (int year : {2026, 2100}) {
    for (int mode = 0; mode <= 4; ++mode) {
      SCOPED_TRACE(testing::Message() << year << ", mode " << mode);
      ChartShotOptions o = Screen(96, mode, 9);
      o.year = year;
      o.month = 12;
      o.day = 17;
      o.latitude = 48.8566f;
      o.longitudeWest = -2.3522f;
      o.azimuth = 107.5;
      o.altitude = 24.25;
      Draw(o);
      EXPECT_NEAR(ChartTitleState.altitude, 24.25, 0.02);
      EXPECT_NEAR(ChartTitleState.azimuth, 107.5, 0.02);
    }
  }
}
