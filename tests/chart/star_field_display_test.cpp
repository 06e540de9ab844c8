// Star-field display at both screen densities, without catalogue files: the
// outline's true size, the indicator's box and the info bar beside it, and
// drawings that leave nothing behind for the next one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "catalog/constellation_lines.h"
#include "catalog/default_stars.h"
#include "catalog/selection_list.h"
#include "skyview/chart_colours.h"
#include "skyview/chart_scope.h"
#include "skyview/chart_time.h"
#include "skyview/projection_engine.h"
#include "skyview/star_field.h"
#include "skyview/star_field_labels.h"
#include "skyview/chart_labels.h"
#include "platform/harness.h"
#include "records/preferences.h"
#include "records/selection_criteria.h"
#include "shell/color_scheme.h"
#include "shell/display_scale.h"
#include "shell/draw_primitives.h"
#include "shell/draw_target.h"
#include "shell/fonts.h"
#include "tests/chart/chart_fixture.h"
#include "tests/support/info_recorder.h"

namespace {

constexpr double kDisplayRad = 57.29577951308232;

struct DisplayScreen {
  int width, height, dpi;
};
constexpr DisplayScreen kDisplayScreens[] = {{240, 320, 96}, {480, 640, 192}};

class StarFieldDisplay : public ChartSurfaceTest {
 protected:
  void Screen(const DisplayScreen& s) {
    harness_.reset();  // one headless screen at a time
    harness_ = std::make_unique<plat::Harness>(plat::HarnessOptions{s.width, s.height, s.dpi});
    InitDisplayScaleFromDpi(s.dpi, s.dpi);
    DeleteFonts();  // made again at this density
    InitColorScheme();
    if (surface_) DeleteOffscreen(surface_);
    surface_ = CreateOffscreenDIB(s.width, s.height, 16, 0);
    surface_->bitmap->Fill(0);
    SetDrawTarget(surface_);
    DrawTarget.client = plat::Rect::FromSize(0, 0, s.width, s.height);
    ComputeProjectionMatrix(2024, 1, 15, 21, 0, 0);
    SelectFullProjection();
    SetChartColours();
  }
  // An Equatorial Sky field (the J2000 frame) on screen s with nothing but
  // stars, figures and entries: no grid, compass or info bar.
  void PlainEquatorialField(const DisplayScreen& s) {
    Screen(s);
    ProjectionState.rotate = 0;
    SelectFullProjection();
    Preferences.ChartType = 4;
    Preferences.HideGrid = 1;
    Preferences.HideCompass = 1;
    Preferences.HideInfoBar = 1;
  }
  // Pixels other than the black background.
  std::set<std::pair<int, int>> Lit() const {
    std::set<std::pair<int, int>> p;
    for (int y = 0; y < surface_->height; ++y)
      for (int x = 0; x < surface_->width; ++x)
        if (surface_->bitmap->get(x, y) != 0) p.insert({x, y});
    return p;
  }
  // The pixels that differ between draw(0) and draw(1), each on a cleared surface.
  template <typename Draw>
  std::set<std::pair<int, int>> Changed(Draw draw) {
    std::vector<plat::Pixel> pictures[2];
    for (int k = 0; k < 2; ++k) {
      surface_->bitmap->Fill(0);
      draw(k);
      pictures[k] = Picture();
    }
    std::set<std::pair<int, int>> changed;
    for (int y = 0, i = 0; y < surface_->height; ++y)
      for (int x = 0; x < surface_->width; ++x, ++i)
        if (pictures[0][static_cast<std::size_t>(i)] != pictures[1][static_cast<std::size_t>(i)]) changed.insert({x, y});
    return changed;
  }
  std::vector<plat::Pixel> Picture() const {
    std::vector<plat::Pixel> all;
    for (int y = 0; y < surface_->height; ++y)
      for (int x = 0; x < surface_->width; ++x) all.push_back(surface_->bitmap->get(x, y));
    return all;
  }

  std::unique_ptr<plat::Harness> harness_;
  InfoRecorder info_;  // the missing figure file's message
};

// A 150' x 30' galaxy along north at zoom 9 in the Equatorial Sky: its
// outline reaches 75' above the centre at the field's own scale,
// 160 x (dpi / 96) pixels per tangent-plane unit over tan(fov / 2), on both
// screens (within the size table's rounding of the field).
TEST_F(StarFieldDisplay, OutlineHasItsAngularSizeOnBothScreens) {
  for (const DisplayScreen& s : kDisplayScreens) {
    SCOPED_TRACE(s.dpi);
    Screen(s);
    Preferences.ChartType = 4;
    Preferences.HideGrid = 1;
    Preferences.HideCompass = 1;
    Preferences.HideInfoBar = 1;
    SelectionEntry e{};
    e.SetName("Gal");
    e.SetPosition(0.712f, 41.27f);
    e.SetMagnitude10(34);
    e.SetTypeIndex(6);
    e.SetSizes(150, 30);
    e.SetExtraAndClass(0, 0);
    TransformObjectArray(&e, 1);
    const Rect rect{0, 0, s.width, s.height};
    DrawStarField(&e, 1, rect, nullptr, 9, 0.712f * 15, 41.27f, 1);
    const int cx = s.width / 2, cy = s.height / 2;
    ASSERT_EQ(e.ScreenMark(), 0);
    const double perArcmin =
        160.0 * s.dpi / 96.0 / std::tan(GetZoomFovDeg(9) / 2 / kDisplayRad) / (60 * kDisplayRad);
    const double expected = 75 * perArcmin;
    // The topmost lit pixel of the centre column, short of the marker.
    int top = -1;
    for (int y = cy - static_cast<int>(2 * expected); y < cy - 20 * s.dpi / 96 && top < 0; ++y)
      for (int dx = -1; dx <= 1; ++dx)
        if (y >= 0 && surface_->bitmap->get(cx + dx, y) != 0) top = y;
    ASSERT_GE(top, 0);
    EXPECT_NEAR(cy - top, expected, 0.1 * expected);
  }
}

// The indicator's box holds a three-digit azimuth: the pixels that "359\xb0"
// lights and "0\xb0" does not, on the labels' row above the dials, span the
// label's whole width inside the box, clear of the altitude label and "N".
TEST_F(StarFieldDisplay, IndicatorHoldsAThreeDigitAzimuth) {
  for (const DisplayScreen& s : kDisplayScreens) {
    SCOPED_TRACE(s.dpi);
    Screen(s);
    FontSet(0);
    const int row = CharsHeight(), label = CharsWidth("359\xb0", 4), width = AltAzIndicatorWidth();
    const auto draw = [&](double azimuth) {
      surface_->bitmap->Fill(0);
      DrawAltAzIndicator(0, 0, DegreesToFix(azimuth), DegreesToFix(-45.0));
      return Lit();
    };
    const auto wide = draw(359.9), narrow = draw(0.0);
    int left = width, right = -1;
    for (const auto& p : wide)
      if (p.second < row && narrow.count(p) == 0) {
        left = std::min(left, p.first);
        right = std::max(right, p.first);
      }
    ASSERT_GE(right, 0);
    // "3" and "0" share some pixels: nine tenths of the label at least, and
    // the box's last column free (a cut label would reach it).
    EXPECT_GE(10 * (right - left + 1), 9 * label);
    EXPECT_LT(right, width - 1);
    // The altitude ("-45\xb0") and "N" end before the azimuth begins.
    int altitudeAndNorth = -1;
    for (const auto& p : narrow)
      if (p.second < row && p.first < left) altitudeAndNorth = std::max(altitudeAndNorth, p.first);
    EXPECT_GE(altitudeAndNorth, CharsWidth("-45\xb0", 4) - 2);
  }
}

// The info bar's texts, drawn after the indicator, leave it whole on either
// screen: every pixel of the indicator drawn alone is lit with the texts too.
TEST_F(StarFieldDisplay, InfoBarLeavesTheIndicatorWhole) {
  for (const DisplayScreen& s : kDisplayScreens) {
    SCOPED_TRACE(s.dpi);
    Screen(s);
    ProjectionState.rotate = 1;  // the indicator shows the given centre
    const Rect rect{0, 0, s.width, s.height};
    const auto draw = [&](int hideInfoBar) {
      surface_->bitmap->Fill(0);
      Preferences.HideInfoBar = hideInfoBar;
      FontSet(0);
      // Azimuth 359.9 (2 pi - 0.1 deg), altitude -0.5; RA 23h59m.
      DrawStarFieldInfo(rect, nullptr, HoursToFix(23.99), DegreesToFix(-45.5), DegreesToFix(0.1),
                        DegreesToFix(-0.5));
      return Lit();
    };
    const auto both = draw(0), indicator = draw(1);
    ASSERT_FALSE(indicator.empty());
    EXPECT_GT(both.size(), indicator.size() + 100);  // the two text lines
    int covered = 0;
    for (const auto& p : indicator) covered += both.count(p) == 0;
    EXPECT_EQ(covered, 0);
  }
}

// A field drawn with the compass dials, then without, is the field drawn
// without them from the start, through a window and directly.
TEST_F(StarFieldDisplay, CompassLeavesNothingForTheNextDrawing) {
  for (const DisplayScreen& s : kDisplayScreens) {
    SCOPED_TRACE(s.dpi);
    Screen(s);
    Preferences.ChartType = 2;
    Preferences.HideInfoBar = 1;
    const Rect rect{0, 24 * s.dpi / 96, s.width, s.height - 107 * s.dpi / 96};
    OffscreenWindow* window = CreateOffscreenDIB(rect.width, rect.height, 16, 0);
    ASSERT_NE(window, nullptr);
    for (OffscreenWindow* w : {window, static_cast<OffscreenWindow*>(nullptr)}) {
      SCOPED_TRACE(w ? "window" : "direct");
      std::vector<plat::Pixel> pictures[2];
      for (int k = 0; k < 2; ++k) {
        if (k == 1) {
          Preferences.HideCompass = 0;
          DrawStarField(nullptr, 0, rect, w, 4, 90.0f, 20.0f, 0);
        }
        Preferences.HideCompass = 1;
        surface_->bitmap->Fill(0);
        DrawStarField(nullptr, 0, rect, w, 4, 90.0f, 20.0f, 0);
        pictures[k] = Picture();
      }
      int differing = 0;
      for (std::size_t i = 0; i < pictures[0].size(); ++i) differing += pictures[0][i] != pictures[1][i];
      EXPECT_EQ(differing, 0);
    }
    DeleteOffscreen(window);
  }
}

// A figure line is drawn from a star on the field: with its first star on
// the field and its second 45 degrees north (off the field, in front of
// the viewer) it runs from the first star to the top edge; the same line
// the other way round is not drawn at all.
TEST_F(StarFieldDisplay, FigureLineStartsOnlyAtAStarOnTheField) {
  const DisplayScreen& s = kDisplayScreens[0];
  PlainEquatorialField(s);
  LoadConstellationLines(Preferences.ConstLineStyle);  // no file here: the figure is set below
  const auto star = [](int i, double raHours, double decDeg) {
    DefaultStarRecord& d = DefaultStarList[static_cast<std::size_t>(i)];
    d.Magnitude16 = 32;
    RaDecToVector(HoursToFix(raHours), DegreesToFix(decDeg), &d.Direction[0], &d.Direction[1], &d.Direction[2]);
  };
  star(0, 6.0, -5.0);  // below the centre (the scope marker covers the centre)
  star(1, 6.0, 40.0);  // north, off the field
  const Rect rect{0, 0, s.width, s.height};
  const auto lineFrom = [&](int first, int second) {
    return Changed([&](int lines) {
      ConstellationLines.Entries = {{0, first, second}};
      ConstellationLines.Count = 1;
      Preferences.ConstLines = lines;
      DrawStarField(nullptr, 0, rect, nullptr, 6, 90.0f, 0.0f, 0);
    });
  };
  const auto drawn = lineFrom(0, 1);
  ASSERT_FALSE(drawn.empty());
  // Straight up the centre column from the star to the top of the field.
  int top = s.height, bottom = 0;
  for (const auto& [x, y] : drawn) {
    EXPECT_NEAR(x, s.width / 2, 1);
    top = std::min(top, y);
    bottom = std::max(bottom, y);
  }
  EXPECT_EQ(top, 0);
  // The first star, sin 5 deg below the centre on the tangent plane (under its sprite).
  const double starY = s.height / 2 + 160.0 / std::tan(GetZoomFovDeg(6) / 2 / kDisplayRad) * std::sin(5 / kDisplayRad);
  EXPECT_NEAR(bottom, starY, 6);
  EXPECT_TRUE(lineFrom(1, 0).empty());
  ConstellationLines = {};
  ForgetConstellationLines();
  ForgetDefaultStars();
}

// A Messier row's thumbnail is drawn unless the chart follows the scope, and
// a record index of 111 (no Messier object) has none.
TEST_F(StarFieldDisplay, ThumbnailOnlyWhileNotFollowingTheScope) {
  Screen(kDisplayScreens[1]);
  SelectionEntry e{};
  e.SetName("M31");
  e.SetListCode(kListMessier);
  SelectionListRecord& l = SelectionList;
  const std::vector<SelectionEntry*> savedRows = l.shownEntries;
  const int savedCount = l.shownCount;
  l.shownEntries = {&e};
  l.shownCount = 1;
  struct Case {
    int record, tracking;
    bool drawn;
  };
  static constexpr Case kCases[] = {{30, 0, true}, {30, 1, false}, {111, 0, false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.record << " " << c.tracking);
    e.SetRecordIndex(static_cast<int16_t>(c.record));
    ScopeTracking = c.tracking;
    surface_->bitmap->Fill(0);
    DrawListObjectPicture(nullptr, 10, 10, 0, 0);
    EXPECT_EQ(!Lit().empty(), c.drawn);
  }
  ScopeTracking = 0;
  l.shownEntries = savedRows;
  l.shownCount = savedCount;
}

// Bayer letters ("Stars Symbols") of the default stars: none at zoom 4,
// only alpha and beta at zoom 5, every letter from zoom 7. Two stars, alpha
// and gamma, drawn with the letters on and off: the pictures differ beside
// a star exactly when its letter is written.
TEST_F(StarFieldDisplay, BayerLettersByZoom) {
  const DisplayScreen& s = kDisplayScreens[0];
  PlainEquatorialField(s);
  LoadConstellationLines(Preferences.ConstLineStyle);  // no file here: no figures
  ConstellationLines = {};
  const double decs[2] = {-6.0, 6.0};  // clear of the scope marker at the centre
  const char letters[2] = {'a', 'c'};
  for (int i = 0; i < 2; ++i) {
    DefaultStarRecord& d = DefaultStarList[static_cast<std::size_t>(i)];
    d.Magnitude16 = 32;
    d.BayerLetter = letters[i];
    RaDecToVector(HoursToFix(6.0), DegreesToFix(decs[i]), &d.Direction[0], &d.Direction[1], &d.Direction[2]);
  }
  struct Case {
    int zoom;
    bool alpha, gamma;
  };
  static constexpr Case kCases[] = {{4, false, false}, {5, true, false}, {6, true, false}, {7, true, true}};
  const Rect rect{0, 0, s.width, s.height};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.zoom);
    std::vector<plat::Pixel> pictures[2];
    for (int symbols = 0; symbols < 2; ++symbols) {
      Preferences.StarsSymbols = symbols;
      surface_->bitmap->Fill(0);
      DrawStarField(nullptr, 0, rect, nullptr, c.zoom, 90.0f, 0.0f, 1);
      pictures[symbols] = Picture();
    }
    for (int i = 0; i < 2; ++i) {
      const DefaultStarRecord& d = DefaultStarList[static_cast<std::size_t>(i)];
      ASSERT_EQ(d.Flag, 0);
      int differing = 0;
      for (int y = d.Y - 10; y <= d.Y + 14; ++y)
        for (int x = d.X - 14; x <= d.X + 6; ++x) {
          const std::size_t k = static_cast<std::size_t>(y * s.width + x);
          differing += pictures[0][k] != pictures[1][k];
        }
      EXPECT_EQ(differing > 0, i == 0 ? c.alpha : c.gamma) << letters[i] << " " << differing;
    }
  }
  ForgetConstellationLines();
  ForgetDefaultStars();
}

// Entry names go to x + 5 right of the entry whether or not the zoom's view
// mirrors x: every pixel the name adds lies from x + 5 on, and the mirrored
// view puts the entry (1 degree east of the centre) on the other side.
TEST_F(StarFieldDisplay, NamesGoRightOfTheEntryInAMirroredView) {
  const DisplayScreen& s = kDisplayScreens[0];
  PlainEquatorialField(s);
  const Rect rect{0, 0, s.width, s.height};
  int entryX[2] = {0, 0};
  for (int mirrored = 0; mirrored < 2; ++mirrored) {
    SCOPED_TRACE(mirrored);
    Preferences.ZoomView[9] = mirrored ? 3 : 0;
    SelectionEntry e{};
    e.SetName("Mira");
    e.SetPosition(0.712f + 1.0f / 15 / std::cos(41.27f / kDisplayRad), 41.27f);
    e.SetMagnitude10(34);
    e.SetTypeIndex(30);
    e.SetCatalogCode(54);  // no sprite: only the name is drawn
    TransformObjectArray(&e, 1);
    const auto name = Changed([&](int names) {
      Preferences.ObjNames = names;
      DrawStarField(&e, 1, rect, nullptr, 9, 0.712f * 15, 41.27f, 1);
    });
    ASSERT_EQ(e.ScreenMark(), 0);
    ASSERT_GT(name.size(), 20u);
    int left = s.width;
    for (const auto& p : name) left = std::min(left, p.first);
    EXPECT_GE(left, e.ScreenX() + 5);
    EXPECT_LE(left, e.ScreenX() + 7);  // the first letter's left bearing
    entryX[mirrored] = e.ScreenX();
  }
  EXPECT_LT(entryX[0], s.width / 2 - 20);  // east to the left
  EXPECT_GT(entryX[1], s.width / 2 + 20);
}

// Pixels in one set and not the other.
std::size_t DisplayPixelsApart(const std::set<std::pair<int, int>>& a, const std::set<std::pair<int, int>>& b) {
  std::size_t n = 0;
  for (const auto& p : a) n += b.count(p) == 0;
  for (const auto& p : b) n += a.count(p) == 0;
  return n;
}

// The star legend shows the magnitudes from 0 to the star limit rounded: a
// limit of 6.4 (zoom 5's "Eyes" row) gives 0 to 5 and 6.5 gives 0 to 6. What
// the legend adds to the field is the legend of that many magnitudes alone.
TEST_F(StarFieldDisplay, LegendRunsToTheRoundedStarLimit) {
  struct Restore {
    SelectionCriteriaRecord criteria = SelectionCriteria;
    ~Restore() { SelectionCriteria = criteria; }
  } restore;
  const DisplayScreen& s = kDisplayScreens[0];
  PlainEquatorialField(s);
  Preferences.StarLimit[0] = 6;  // "Eyes"
  const Rect rect{0, 0, s.width, s.height};
  const auto fieldLegend = [&](float limit) {
    SelectionCriteria.EyeLimit = limit;
    return Changed([&](int legend) {
      Preferences.StarsLegend = legend;
      DrawStarField(nullptr, 0, rect, nullptr, 5, 90.0f, 0.0f, 0);
    });
  };
  const auto legendAlone = [&](int count) {
    surface_->bitmap->Fill(0);
    FontSet(0);
    SetForeColor(plat::kBlack);
    SetBackColor(plat::kBlack);
    SetDrawTextColor(plat::kWhite);
    DrawStarsLegend(surface_, 5, 6, 40, count);
    return Lit();
  };
  struct Case {
    float limit;
    int count;
  };
  static constexpr Case kCases[] = {{6.4f, 6}, {6.5f, 7}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.limit);
    const auto added = fieldLegend(c.limit);
    ASSERT_FALSE(added.empty());
    // The same pixels but for a few faint edges of the smoothed figures,
    // which the field's text colour may round away.
    EXPECT_LE(DisplayPixelsApart(added, legendAlone(c.count)), 4u);
    EXPECT_GT(DisplayPixelsApart(added, legendAlone(c.count == 6 ? 7 : 6)), 20u);
  }
}

}  // namespace

namespace {

// A label beside a point keeps to the right of it when it fits, goes to the
// point's left at the right edge, and is moved in from the other edges: it
// always lies whole in the field (60 x 14 labels, gap 10, field 0..240 x 0..100).
TEST(LabelPlace, LabelsStayWholeInTheirField) {
  struct Case {
    const char* name;
    int px, py;
    LabelPlace expected;
  };
  const Rect field{0, 0, 240, 100};
  const Case cases[] = {
      {"room on the right", 100, 40, {110, 40}},
      {"at the right edge: left of the point", 200, 40, {130, 40}},
      {"at the bottom: moved up", 100, 95, {110, 86}},
      {"bottom right corner", 235, 99, {165, 86}},
      {"above the top: moved down", 100, -5, {110, 0}},
      {"left of the field: moved in", -30, 40, {0, 40}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LabelPlace p = PlaceLabelInside(c.px, c.py, 10, 60, 14, field);
    EXPECT_EQ(p.x, c.expected.x);
    EXPECT_EQ(p.y, c.expected.y);
    EXPECT_GE(p.x, field.x);
    EXPECT_LE(p.x + 60, field.x + field.width);
    EXPECT_GE(p.y, field.y);
    EXPECT_LE(p.y + 14, field.y + field.height);
  }
  // A field narrower than the label: its start shows.
  EXPECT_EQ(PlaceLabelInside(20, 10, 10, 60, 14, Rect{0, 0, 40, 100}).x, 0);
}

}  // namespace
