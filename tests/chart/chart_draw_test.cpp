// The chart's line work and overlays without catalogue files: the grid's
// rows and steps, compass points, the ecliptic, bright-star lookup, the
// outline ellipse and the overlays' sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "catalog/default_stars.h"
#include "catalog/object_record_codec.h"
#include "chart/chart_draw.h"
#include "chart/chart_grid.h"
#include "skyview/chart_labels.h"
#include "skyview/chart_projection.h"
#include "skyview/chart_symbols.h"
#include "skyview/chart_time.h"
#include "compute/calendar.h"
#include "platform/harness.h"
#include "records/preferences.h"
#include "shell/display_scale.h"
#include "shell/draw_primitives.h"
#include "shell/draw_target.h"
#include "shell/fonts.h"

namespace {

using Pixels = std::set<std::pair<int, int>>;

class ChartDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    InitDisplayScaleFromDpi(96, 96);
    Preferences = {};
    ResetChartState();
    surface_ = CreateOffscreenDIB(240, 320, 16, 0);
    surface_->bitmap->Fill(0);
    previous_ = SetDrawTarget(surface_);
  }
  void TearDown() override {
    SetDrawTarget(previous_);
    DeleteOffscreen(surface_);
    Preferences = {};
    ResetChartState();
  }
  Pixels Drawn() const {
    Pixels p;
    for (int y = 0; y < surface_->height; ++y)
      for (int x = 0; x < surface_->width; ++x)
        if (surface_->bitmap->get(x, y) != 0) p.insert({x, y});
    return p;
  }
  void Clear() { surface_->bitmap->Fill(0); }

  plat::Harness harness_{plat::HarnessOptions{240, 320, 96}};
  OffscreenWindow* surface_ = nullptr;
  OffscreenWindow* previous_ = nullptr;
};

// The rows the grid walks: from the first row down while >= the last limit.
std::vector<int> Rows(int latitude, int step) {
  int first = 0, last = 0;
  EquatorialGridRows(latitude, step, &first, &last);
  std::vector<int> rows;
  for (int d = first; d >= last; d -= step) rows.push_back(d);
  return rows;
}

TEST(ChartGrid, EquatorialRowsReachTheHorizonOfTheLatitude) {
  struct Case {
    int latitude, first, last;
  };
  // 48: rows +75 .. -45 (the pole row 90 is left out, -60 lies under the
  // horizon); at the equator both poles; in the south the mirror image.
  static constexpr Case kCases[] = {{48, 75, -45}, {0, 90, -90}, {-34, 45, -75}, {90, 75, 0}, {-90, 0, -75}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.latitude);
    const std::vector<int> rows = Rows(c.latitude, 15);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), c.first);
    EXPECT_EQ(rows.back(), c.last);
  }
}

TEST(ChartGrid, AzimuthLabelsAndSteps) {
  // Looking north the line 15 degrees left of north reads 345.
  static constexpr std::pair<int, int> kLabels[] = {{-15, 345}, {-60, 300}, {0, 0}, {359, 359}, {360, 0}, {375, 15}};
  for (const auto& [a, label] : kLabels) EXPECT_EQ(AzimuthLabelDegrees(a), label) << a;
  // 240 pixels: m = 48 / k degrees per fifth of the width.
  static constexpr std::pair<double, int> kSteps[] = {{1.0, 30}, {2.0, 20}, {3.0, 10}, {4.0, 10}, {5.0, 5}, {10.0, 5},
                                                      {16.0, 5}, {17.0, 1}, {-2.0, 20}};
  for (const auto& [k, step] : kSteps) EXPECT_EQ(AltAzGridStep(240, k), step) << k;
}

// The azimuth labels' step leaves a label's span between two lines and is
// never finer than the grid's own step.
TEST(ChartGrid, AzimuthLabelStepLeavesRoomForALabel) {
  struct Case {
    double pixelsPerDegree;
    int span, minimum, step;
  } const cases[] = {
      {24.0, 40, 1, 2},     // 10 degrees on 240 pixels: not one label a degree
      {24.0, 20, 1, 1},
      {4.0, 40, 10, 10},    // 60 degrees: 40 pixels between lines just hold one
      {4.0, 46, 10, 15},
      {1.33, 46, 30, 45},   // 180 degrees
      {-24.0, 40, 1, 2},    // a mirrored view
      {0.1, 40, 1, 90},     // nothing fits: the widest step
      {100.0, 40, 5, 5},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AzimuthLabelStep(c.pixelsPerDegree, c.span, c.minimum), c.step) << c.pixelsPerDegree << " " << c.span;
}

// A Horizon View line that crosses the azimuth seam is drawn on both sides
// of it; one that does not is drawn once, however long.
TEST_F(ChartDraw, WrappedLinesAreDrawnOnBothSidesOfTheSeam) {
  SetForeColor(0xFFFFFF);
  DrawWrappedLine(230, 100, 10, 120, 240);  // 220 pixels apart: across the seam
  Pixels p = Drawn();
  ASSERT_FALSE(p.empty());
  EXPECT_TRUE(p.count({230, 100}));
  EXPECT_TRUE(p.count({10, 120}));
  bool middle = false;
  for (const auto& [x, y] : p) middle |= x > 20 && x < 220;
  EXPECT_FALSE(middle);  // never across the screen between the two ends
  Clear();
  DrawWrappedLine(5, 100, 235, 140, -240);  // the other way round
  p = Drawn();
  EXPECT_TRUE(p.count({5, 100}));
  EXPECT_TRUE(p.count({235, 140}));
  middle = false;
  for (const auto& [x, y] : p) middle |= x > 20 && x < 220;
  EXPECT_FALSE(middle);
  Clear();
  DrawWrappedLine(20, 100, 200, 140, -480);  // 180 of a 480-pixel turn: one line
  p = Drawn();
  EXPECT_TRUE(p.count({20, 100}));
  EXPECT_TRUE(p.count({200, 140}));
  EXPECT_TRUE(p.count({110, 120}));
}

TEST_F(ChartDraw, CompassNorthFollowsTheTurnOfTheMap) {
  Preferences.ChartType = 0;
  ChartFrameRecord& f = ChartFrame;
  f.centreX = 120, f.centreY = 160;
  f.pixelScaleX = f.pixelScaleY = 65536;  // horizon radius 64 pixels
  struct Case {
    int turn;
    int x, y;  // of "N", before the nudges (+5 right; 5 up above y 80); 90: to the west
  };
  static constexpr Case kCases[] = {{0, 120, 96}, {180, 120, 224}, {90, 184, 160}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.turn);
    f.turnAngle = c.turn;
    int x = 0, y = 0;
    ASSERT_STREQ(CompassLabelPoint(0, 0, 0, &x, &y), "N");
    EXPECT_NEAR(x, c.x + (c.x < 80 ? -10 : 5), 1);
    EXPECT_NEAR(y, c.y - (c.y < 80 ? 5 : 0), 1);
  }
  // East is left of centre with the map unturned and unmirrored.
  f.turnAngle = 0;
  int x = 0, y = 0;
  ASSERT_STREQ(CompassLabelPoint(2, 0, 0, &x, &y), "E");
  EXPECT_LT(x, 120);
  EXPECT_EQ(CompassLabelPoint(8, 0, 0, &x, &y), nullptr);
}

TEST_F(ChartDraw, BrightStarLookupReachesTheFirstAndLastDefaultStar) {
  for (int i = 0; i < kDefaultStarCount; ++i) DefaultStarList[static_cast<size_t>(i)].Hr = static_cast<int16_t>(3 + 5 * i);
  const int lastHr = 3 + 5 * (kDefaultStarCount - 1);
  static const std::pair<int, int> kCases[] = {{3, 0},   {8, 1},  {lastHr, kDefaultStarCount - 1}, {4, -1},
                                               {1, -1},  {lastHr + 5, -1}};
  for (const auto& [hr, index] : kCases) EXPECT_EQ(FindDefaultStarByHr(hr), index) << hr;
  ForgetDefaultStars();
}

TEST_F(ChartDraw, EllipseIsMirroredBySignX) {
  DrawEllipse(100, 150, 40.0f, 15.0f, 30.0f, 1, 1);
  const Pixels right = Drawn();
  ASSERT_FALSE(right.empty());
  Clear();
  DrawEllipse(100, 150, 40.0f, 15.0f, 30.0f, -1, 1);
  const Pixels left = Drawn();
  // Every pixel of the mirrored outline lies within a pixel of the reflection.
  for (const auto& [x, y] : left) {
    bool near = false;
    for (int dx = -1; dx <= 1 && !near; ++dx)
      for (int dy = -1; dy <= 1 && !near; ++dy) near = right.count({200 - x + dx, y + dy}) != 0;
    EXPECT_TRUE(near) << x << "," << y;
  }
  // The outline reaches the semi-major axis along 30 degrees.
  const double ax = 100 + 40 * std::cos(30 * M_PI / 180), ay = 150 + 40 * std::sin(30 * M_PI / 180);
  bool reached = false;
  for (const auto& [x, y] : right) reached |= std::hypot(x - ax, y - ay) < 2.0;
  EXPECT_TRUE(reached);
}

// A circle (a = b) as a 21-sided polygon: its vertices at t = 0, 0.3, ...
// lie on the circle, the middle of each side inside it by r (1 - cos 0.15).
TEST_F(ChartDraw, CircleEllipseIsATwentyOneSidedPolygon) {
  const float r = 100.0f;
  DrawEllipse(120, 160, r, r, 0.0f, 1, 1);
  const Pixels p = Drawn();
  double inner = 1e9, outer = 0;
  for (const auto& [x, y] : p) {
    const double d = std::hypot(x - 120.0, y - 160.0);
    inner = std::min(inner, d);
    outer = std::max(outer, d);
  }
  EXPECT_NEAR(outer, r, 1.5);
  EXPECT_NEAR(inner, r * std::cos(0.15), 1.5);  // 98.9: sides, not a finer curve
  EXPECT_LT(inner, r - 0.8);
}

TEST_F(ChartDraw, TelradRadiiFollowTheSizeFactor) {
  Preferences.TelradRadius[0] = 5;
  Preferences.TelradRadius[1] = 20;
  Preferences.TelradRadius[2] = 40;
  // Zoom 7 (size factor 0.1): 0.5, 2 and 4 degrees are 3, 12 and 24 pixels.
  DrawTelradCircles(120, 160, 0.1f, plat::kWhite, 0, 240, 0, 320);
  std::set<int> radii;
  for (const auto& [x, y] : Drawn()) radii.insert(static_cast<int>(std::lround(std::hypot(x - 120.0, y - 160.0))));
  for (int r : {3, 12, 24}) EXPECT_TRUE(radii.count(r)) << r;
  EXPECT_FALSE(radii.count(30));
}

TEST_F(ChartDraw, ChartColoursOfBackgroundNightAndLine) {
  struct Case {
    int background, night, line;
    uint32_t back, star, lineColour;
  };
  const uint32_t black = plat::Rgb(0, 0, 0), white = plat::Rgb(255, 255, 255);
  const uint32_t lightGrey = plat::Rgb(238, 238, 238), darkBlue = plat::Rgb(21, 21, 70);
  const Case kCases[] = {
      {0, 0, 0, black, white, plat::Rgb(102, 0, 204)},
      {1, 0, 1, darkBlue, white, plat::Rgb(140, 0, 0)},
      {2, 0, 2, lightGrey, black, plat::Rgb(102, 102, 102)},
      {2, 1, 3, plat::Rgb(140, 0, 0), black, plat::Rgb(255, 0, 0)},  // night: light grey is dark red, lines red
      {0, 2, 0, black, white, plat::Rgb(255, 0, 0)},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.background << " " << c.night << " " << c.line);
    Preferences.Background = c.background;
    Preferences.NightMode = c.night;
    Preferences.LineColor = c.line;
    FillChartColours();
    EXPECT_EQ(ChartColours.background, c.back);
    EXPECT_EQ(ChartColours.starInk, c.star);
    EXPECT_EQ(ChartColours.line, c.lineColour);
    if (c.night) {
      // Nothing but red at night.
      for (uint32_t colour : {ChartColours.grey, ChartColours.labels, ChartColours.grid, ChartColours.lightGrey,
                              ChartColours.constellationNames})
        EXPECT_EQ(colour & 0xFFFF00u, 0u) << std::hex << colour;
    }
  }
  Preferences.NightMode = 0;
}


// Symbols: a constellation (14) and a single star (30) draw nothing; the
// sextuple star (35) gets the generic icon of unknown types, not the
// multiple-star icon of 31..34.
TEST_F(ChartDraw, SymbolsOfConstellationsStarsAndSextupleStars) {
  const auto symbol = [&](int type) {
    Clear();
    DrawObjectSymbol(type, 0, 1, 120, 160);
    return Drawn();
  };
  EXPECT_TRUE(symbol(14).empty());
  EXPECT_TRUE(symbol(30).empty());
  const Pixels generic = symbol(99);
  ASSERT_FALSE(generic.empty());
  EXPECT_EQ(symbol(35), generic);
  EXPECT_EQ(symbol(-3), generic);
  const Pixels multiple = symbol(34);
  ASSERT_FALSE(multiple.empty());
  EXPECT_NE(multiple, generic);
}

// Names of bright stars: an HR number no default star has, and a default
// star with neither Flamsteed number nor Bayer letter, are written "HR%d",
// the very pixels of that text; a star with a Flamsteed number is not.
TEST_F(ChartDraw, StarsWithoutANameAreWrittenByTheirHrNumber) {
  LoadDefaultStars(0);  // whatever the folder holds; the list is set below
  for (DefaultStarRecord& s : DefaultStarList) s = DefaultStarRecord{};
  for (int i = 0; i < kDefaultStarCount; ++i) DefaultStarList[static_cast<size_t>(i)].Hr = static_cast<int16_t>(10 + 2 * i);
  DefaultStarList[5].Flamsteed = 58;  // HR 20
  SetDrawTextColor(plat::kWhite);
  SetBackColor(plat::kBlack);
  FontSet(0);
  const auto text = [&](const char* s) {
    Clear();
    DrawTextAtCurrentFont(s, static_cast<int>(std::strlen(s)), 30, 40);
    return Drawn();
  };
  const auto named = [&](int hr) {
    Clear();
    BrightStarName(hr, 30, 40, 0);
    return Drawn();
  };
  struct Case {
    int hr;
    const char* written;
  };
  static constexpr Case kCases[] = {{11, "HR11"}, {9999, "HR9999"}, {12, "HR12"}};  // 11, 9999 unknown; 12 nameless
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.hr);
    const Pixels expected = text(c.written);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(named(c.hr), expected);
  }
  const Pixels flamsteed = named(20);
  ASSERT_FALSE(flamsteed.empty());
  EXPECT_NE(flamsteed, text("HR20"));
  ForgetDefaultStars();
}

// The title's time line ("date hh:mm LST:hh:mm") ends in two spaces: its
// opaque background runs on past the last figure by two spaces' width.
TEST_F(ChartDraw, TitleTimeLineEndsInTwoSpaces) {
  struct Restore {
    ChartColourTable colours = ChartColours;
    ~Restore() { ChartColours = colours; }
  } restore;
  ChartFrame.right = 240;
  ChartFrame.bottom = 320;
  ChartColours.background = plat::Rgb(0, 0, 255);
  ChartColours.labels = plat::kWhite;
  CurrentYear = 2024, CurrentMonth = 1, CurrentDay = 15, CurrentHour = 21, CurrentMinute = 0, CurrentSecond = 0;
  ObjectRecord target{};
  target.Type = 6;
  target.Ra = 5.59f;
  target.Dec = -5.4f;
  FontSet(0);
  DrawChartTitle(4.51, &target);
  // The line's rows above the coordinates line (from bottom - 20 to bottom - 13);
  // the letters are smoothed: ink is any pixel but the box's blue.
  const plat::Pixel box = plat::ToPixel(ChartColours.background);
  int inkRight = -1, boxRight = -1;
  for (int y = 300; y < 308; ++y)
    for (int x = 0; x < 240; ++x) {
      const plat::Pixel p = surface_->bitmap->get(x, y);
      if (p != 0 && p != box) inkRight = std::max(inkRight, x);
      if (p != 0) boxRight = std::max(boxRight, x);
    }
  ASSERT_GT(inkRight, 60);
  FontSet(2);  // the line's font
  const int spaces = CharsWidth("  ", 2), digit = CharsWidth("0", 1);
  FontSet(0);
  EXPECT_GE(boxRight - inkRight, spaces);
  EXPECT_LT(boxRight - inkRight, spaces + digit);
}

}  // namespace
