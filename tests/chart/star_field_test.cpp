// The star-field renderer and its picking on a plain surface, without
// catalogue files: entry pixels against ERFA (tests/reference/
// gen_star_field_pixels.py), the entry limit, the centred entry, the hit
// tests and the text of the field label.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "catalog/default_stars.h"
#include "catalog/selection_list.h"
#include "skyview/chart_colours.h"
#include "skyview/chart_state.h"
#include "skyview/chart_time.h"
#include "skyview/chart_view.h"
#include "skyview/projection_engine.h"
#include "skyview/star_field.h"
#include "skyview/star_field_labels.h"
#include "skyview/star_field_pick.h"
#include "skyview/star_layers.h"
#include "skyview/zoom_limits.h"
#include "platform/harness.h"
#include "records/preferences.h"
#include "shell/color_scheme.h"
#include "shell/display_scale.h"
#include "shell/draw_target.h"
#include "shell/fonts.h"
#include "shell/shared_buffers.h"
#include "tests/chart/chart_fixture.h"
#include "tests/support/info_recorder.h"

namespace {

constexpr double kFieldRad = 57.29577951308232;
constexpr double kFieldQ24 = 16777216.0;

struct PixelRow {
  std::string name;
  double ra, dec;
  int frame, zoom, width, height, dpi;
  double centreLon, centreLat, px, py;
};

std::vector<PixelRow> LoadPixelRows() {
  return ReadChartTable<PixelRow>("star_field_pixels.csv", [](std::istream& s, PixelRow& r) {
    s >> r.name >> r.ra >> r.dec >> r.frame >> r.zoom >> r.width >> r.height >> r.dpi >> r.centreLon >> r.centreLat >>
        r.px >> r.py;
  });
}

SelectionEntry MakeEntry(const char* name, double raHours, double decDeg, int magnitude10, int type = 30) {
  SelectionEntry e{};
  e.SetName(name);
  e.SetPosition(static_cast<float>(raHours), static_cast<float>(decDeg));
  e.SetMagnitude10(magnitude10);
  e.SetTypeIndex(static_cast<int16_t>(type));
  e.SetCatalogCode(54);  // a default star: the entry pass draws no sprite for it
  return e;
}

class StarField : public ChartSurfaceTest {
 protected:
  // A surface of the screen's size as the draw target, at that density.
  void Screen(int width, int height, int dpi) {
    InitDisplayScaleFromDpi(dpi, dpi);
    InitColorScheme();
    if (surface_) DeleteOffscreen(surface_);
    surface_ = CreateOffscreenDIB(width, height, 16, 0);
    SetDrawTarget(surface_);
    DrawTarget.client = plat::Rect::FromSize(0, 0, width, height);
  }
  // The frame of the vectors for 2024-01-15 21:00 at the site.
  static void Frame(int rotate) {
    ComputeProjectionMatrix(2024, 1, 15, 21, 0, 0);
    ProjectionState.rotate = rotate;
    SelectFullProjection();
  }
  InfoRecorder info_;
};

// Vega, Betelgeuse and Polaris fall within a pixel of ERFA's place on the
// tangent plane, in the Equatorial Sky (J2000 frame) and the Whole Sky
// (horizon frame), at both screen sizes; the pixel taken back by ScreenToSky
// is the star again (J2000 in both frames) within the pixel's angle.
TEST_F(StarField, BrightStarsFallOnTheirErfaPixelsAndComeBack) {
  const std::vector<PixelRow> rows = LoadPixelRows();
  ASSERT_GT(rows.size(), 20u);
  for (const PixelRow& r : rows) {
    SCOPED_TRACE(r.name + " frame " + std::to_string(r.frame) + " zoom " + std::to_string(r.zoom) + " " +
                 std::to_string(r.width));
    Screen(r.width, r.height, r.dpi);
    Preferences.ChartType = r.frame ? 2 : 4;
    Frame(r.frame);
    SelectionEntry e = MakeEntry(r.name.c_str(), r.ra, r.dec, 10);
    TransformObjectArray(&e, 1);
    const Rect rect{0, 0, r.width, r.height};
    DrawStarField(&e, 1, rect, nullptr, r.zoom, static_cast<float>(r.centreLon), static_cast<float>(r.centreLat), 0);
    ASSERT_EQ(e.ScreenMark(), 0);
    EXPECT_NEAR(e.ScreenX(), r.px, 1.5);
    EXPECT_NEAR(e.ScreenY(), r.py, 1.5);
    // Back to the sky: within a few pixels' angle of the star (the pixel is
    // whole), the J2000 place in both frames.
    FixAngle ra = 0, dec = 0;
    ScreenToSky(e.ScreenX(), e.ScreenY(), &ra, &dec);
    const double pixelAngle = 2.0 * std::tan(GetZoomFovDeg(r.zoom) / 2 / kFieldRad) / (r.dpi / 48.0 * 80);
    const double c = std::sin(dec / kFieldQ24) * std::sin(r.dec / kFieldRad) +
                     std::cos(dec / kFieldQ24) * std::cos(r.dec / kFieldRad) * std::cos(ra / kFieldQ24 - r.ra * 15 / kFieldRad);
    EXPECT_LT(std::acos(std::fmin(1.0, c)), pixelAngle);
  }
}

// The entry limit: one entry passes almost any magnitude (object limit x 100),
// two entries only the object limit x 10, unless selected or flagged; a
// non-finite position is never drawn.
TEST_F(StarField, EntryLimitDependsOnTheCountAndFlags) {
  Screen(240, 320, 96);
  Preferences.ChartType = 4;
  Frame(0);
  // Zoom 4 with its page-4 row "<10".
  Preferences.ObjectLimit[4] = 5;
  float stars = 0, objects = 0;
  GetZoomMagLimits(4, &stars, &objects);
  ASSERT_FLOAT_EQ(objects, 10.0f);
  const Rect rect{0, 0, 240, 320};
  struct Case {
    int count;
    bool flagSecond;
    int mark0, mark1;
  } cases[] = {
      {1, false, 0, -1},  // 900 <= 1000
      {2, false, 1, 1},   // 900 > 100
      {2, true, 1, 0},    // the chart flag draws it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    SelectionEntry e[2] = {MakeEntry("A", 1.0, 5.0, 900), MakeEntry("B", 1.2, 6.0, 900)};
    e[1].SetChartFlag(c.flagSecond ? 1 : 0);
    TransformObjectArray(e, 2);
    DrawStarField(e, c.count, rect, nullptr, 4, 15.0f, 5.0f, 0);
    EXPECT_EQ(e[0].ScreenMark(), c.mark0);
    if (c.mark1 >= 0) {
      EXPECT_EQ(e[1].ScreenMark(), c.mark1);
    }
  }
  SelectionEntry bad = MakeEntry("NaN", std::nan(""), 5.0, 10);
  TransformObjectArray(&bad, 1);
  DrawStarField(&bad, 1, rect, nullptr, 0, 15.0f, 5.0f, 0);
  EXPECT_EQ(bad.ScreenMark(), 1);
}

// Visible Sky leaves out an entry just under the horizon that the Whole Sky
// draws.
TEST_F(StarField, VisibleSkyHidesEntriesUnderTheHorizon) {
  Screen(240, 320, 96);
  Frame(1);
  // Frame longitude 180 (south), altitude -0.5 degree, before the turn: an
  // entry whose vector is written directly.
  SelectionEntry e = MakeEntry("Low", 0.0, 0.0, 10);
  e.SetDirection(0, 0);
  e.SetDirection(1, -static_cast<int32_t>(std::cos(0.5 / kFieldRad) * kFieldQ24));
  e.SetDirection(2, -static_cast<int32_t>(std::sin(0.5 / kFieldRad) * kFieldQ24));
  const Rect rect{0, 0, 240, 320};
  for (const int type : {2, 3}) {
    Preferences.ChartType = type;
    DrawStarField(&e, 1, rect, nullptr, 4, 180.0f, 10.0f, 0);
    EXPECT_EQ(e.ScreenMark(), type == 2 ? 0 : 1) << type;
  }
}

// An entry at the centre is the result (its shown row) whatever the names
// setting; drawn through a window the view centre is kept in the caller's
// coordinates and the entry's position relative to the rectangle.
TEST_F(StarField, CentredEntryGivesItsRowThroughAWindow) {
  Screen(240, 320, 96);
  Preferences.ChartType = 4;
  Frame(0);
  ASSERT_EQ(AllocSelectionList(), 1);
  SelectionEntry& e = SelectionList.entries[0];
  e = MakeEntry("M31", 0.712, 41.27, 34, 6);
  SelectionList.shownCount = 1;
  SelectionList.entryCount = 1;
  FilterSelectionList(0, SelectionList.entries.data(), 1);
  TransformObjectArray(&e, 1);
  OffscreenWindow* window = CreateOffscreenDIB(200, 200, 16, 0);
  ASSERT_NE(window, nullptr);
  const Rect rect{20, 60, 200, 200};
  for (const int names : {0, 1}) {
    Preferences.ObjNames = names;
    EXPECT_EQ(DrawStarField(SelectionList.entries.data(), 1, rect, window, 9, 0.712f * 15, 41.27f, 1), 0);
    EXPECT_EQ(StarFieldView.centreX, 120);
    EXPECT_EQ(StarFieldView.centreY, 160);
    EXPECT_NEAR(e.ScreenX(), 100, 1);
    EXPECT_NEAR(e.ScreenY(), 100, 1);
  }
  // Off centre by more than 12 pixels: no result.
  EXPECT_EQ(DrawStarField(SelectionList.entries.data(), 1, rect, window, 9, 0.712f * 15 + 3.0f, 41.27f, 1), -1);
  DeleteOffscreen(window);
  FreeSelectionList();
}

// An outline's major axis lies along the position angle (from north through
// east). In the Equatorial Sky north is up and east to the left, so a
// 150' x 30' galaxy at angle 35 centred at (120, 160) reaches, at zoom 9
// (0.4 pixel per arcminute), 60 pixels up-left (120 - 60 sin 35,
// 160 - 60 cos 35) and as far down-right; with the zoom's view mirrored in x
// the axis goes up-right instead.
TEST_F(StarField, OutlineLiesAlongThePositionAngle) {
  plat::Harness harness{plat::HarnessOptions{240, 320, 96}};  // the screen bounds the outline's size
  Screen(240, 320, 96);
  Preferences.ChartType = 4;
  Preferences.HideGrid = 1;
  Frame(0);
  SetChartColours();  // the outline and overlay colours
  const Rect rect{0, 0, 240, 320};
  const double pa = 35.0 * M_PI / 180.0;
  for (const int mirror : {1, -1}) {
    SCOPED_TRACE(mirror);
    Preferences.ZoomView[9] = mirror < 0 ? 3 : 0;
    SelectionEntry e = MakeEntry("Gal", 0.712, 41.27, 34, 6);
    e.SetSizes(150, 30);
    e.SetExtraAndClass(35, 0);
    TransformObjectArray(&e, 1);
    surface_->bitmap->Fill(0);
    DrawStarField(&e, 1, rect, nullptr, 9, 0.712f * 15, 41.27f, 1);
    ASSERT_EQ(e.ScreenMark(), 0);
    ASSERT_NEAR(e.ScreenX(), 120, 1);
    ASSERT_NEAR(e.ScreenY(), 160, 1);
    auto drawnNear = [&](double x, double y) {
      for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
          if (surface_->bitmap->get(static_cast<int>(std::lround(x)) + dx, static_cast<int>(std::lround(y)) + dy) != 0)
            return true;
      return false;
    };
    const double ux = -mirror * std::sin(pa), uy = -std::cos(pa);
    EXPECT_TRUE(drawnNear(120 + 60 * ux, 160 + 60 * uy));
    EXPECT_TRUE(drawnNear(120 - 60 * ux, 160 - 60 * uy));
  }
}

// The Telrad circles of a star field are drawn at the field's own scale: a
// circle of 4 degrees lies where the tangent-plane projection puts a star 4
// degrees from the centre, 160 sin 4 / tan(fov / 2) pixels at 96 dpi.
TEST_F(StarField, TelradCirclesMatchTheFieldScale) {
  Screen(240, 320, 96);
  Preferences.ChartType = 4;
  Preferences.HideGrid = 1;
  Preferences.Telrad = 1;
  Preferences.TelradRadius[0] = Preferences.TelradRadius[1] = Preferences.TelradRadius[2] = 40;
  Frame(0);
  SetChartColours();  // the outline and overlay colours
  const Rect rect{0, 0, 240, 320};
  for (const int zoom : {6, 7, 8}) {
    SCOPED_TRACE(zoom);
    surface_->bitmap->Fill(0);
    DrawStarField(nullptr, 0, rect, nullptr, zoom, 90.0f, 0.0f, 1);
    const double fov = GetZoomFovDeg(zoom) * M_PI / 180.0;
    const int r = static_cast<int>(std::lround(160.0 * std::sin(4.0 * M_PI / 180.0) / std::tan(fov / 2)));
    bool found = false;
    for (int d = -1; d <= 1; ++d) found |= surface_->bitmap->get(120 + r + d, 160) != 0;
    EXPECT_TRUE(found) << r;
  }
}

// The orientation indicator of an Equatorial Sky field shows the view
// centre's altitude wherever the rectangle lies: drawn directly at (0, 40)
// the field is the same picture as drawn through a window.
TEST_F(StarField, IndicatorShowsTheViewCentreWithOrWithoutAWindow) {
  Screen(240, 320, 96);
  Preferences.ChartType = 4;
  Frame(0);
  const Rect rect{0, 40, 240, 280};
  OffscreenWindow* window = CreateOffscreenDIB(240, 280, 16, 0);
  ASSERT_NE(window, nullptr);
  // Centred near the zenith of the site (LST about 4.5 h, latitude 48.1).
  std::vector<uint32_t> pictures[2];
  for (int k = 0; k < 2; ++k) {
    surface_->bitmap->Fill(0);
    DrawStarField(nullptr, 0, rect, k == 0 ? window : nullptr, 0, 68.0f, 48.0f, 1);
    for (int y = rect.y; y < rect.y + rect.height; ++y)
      for (int x = 0; x < rect.width; ++x) pictures[k].push_back(static_cast<uint32_t>(surface_->bitmap->get(x, y)));
  }
  DeleteOffscreen(window);
  int differing = 0;
  for (std::size_t i = 0; i < pictures[0].size(); ++i) differing += pictures[0][i] != pictures[1][i];
  EXPECT_EQ(differing, 0);
}

// Hit tests: the bounds of half are inclusive; entries not drawn or filtered
// out are skipped; among default stars the nearest in |dx| + |dy| wins, the
// lower index on a tie, and only under 2 x density x radius.
TEST_F(StarField, HitTestsBoundsAndTies) {
  InitDisplayScaleFromDpi(96, 96);  // density 2
  const Rect rect{10, 20, 240, 320};
  SelectionEntry e[2] = {MakeEntry("A", 0, 0, 10), MakeEntry("B", 0, 0, 10)};
  e[0].SetScreen(50, 50);
  e[0].SetScreenMark(1);  // not drawn
  e[1].SetScreen(50, 50);
  e[1].SetScreenMark(0);
  struct Case {
    int x, y, half, expected;
  } cases[] = {
      {60 + 2, 70 + 2, 2, 1}, {60 - 2, 70 - 2, 2, 1}, {60 + 3, 70, 2, -1}, {60, 70 - 3, 2, -1}, {60, 70, 0, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(HitTestEntries(e, 2, rect, c.x, c.y, c.half), c.expected) << c.x << "," << c.y;
  EXPECT_EQ(HitTestEntries(e, 0, rect, 60, 70, 2), -1);

  for (DefaultStarRecord& s : DefaultStarList) s.Flag = 1;
  auto star = [](int i, int x, int y) {
    DefaultStarList[static_cast<std::size_t>(i)].X = x;
    DefaultStarList[static_cast<std::size_t>(i)].Y = y;
    DefaultStarList[static_cast<std::size_t>(i)].Flag = 0;
  };
  star(7, 100, 100);   // distance 2 from (102, 100)
  star(3, 102, 102);   // distance 2 too: the lower index wins
  star(900, 101, 100); // nearer, but left out of this drawing
  DefaultStarList[900].Flag = -1;
  EXPECT_EQ(HitTestDefaultStars(rect, 112, 120, 1), 3);
  // Radius 1 at density 2: distances below 4.
  EXPECT_EQ(HitTestDefaultStars(rect, 114, 120, 1), -1);  // 4 from both
  EXPECT_EQ(HitTestDefaultStars(rect, 114, 120, 3), 3);
  for (DefaultStarRecord& s : DefaultStarList) s = DefaultStarRecord{};
}

// The two passes of IdentifyStarAt: a tap 4 pixels off an entry (density 2)
// misses the first pass (2 pixels) and finds the entry in the second (6),
// before a default star the second pass would also find: the entry is marked.
// The chart's chosen object stays (the planet assistant, comet and satellite
// forms identify stars of their own fields).
TEST_F(StarField, SecondPassFindsTheEntryBeforeAStar) {
  Screen(240, 320, 96);
  Preferences.ChartType = 4;
  Frame(0);
  const Rect rect{0, 0, 240, 320};
  DrawStarField(nullptr, 0, rect, nullptr, 6, 90.0f, 0.0f, 1);  // the view and the saved marker area
  for (DefaultStarRecord& s : DefaultStarList) s.Flag = 1;
  DefaultStarList[5].X = 89;
  DefaultStarList[5].Y = 100;
  DefaultStarList[5].Flag = 0;
  SelectionEntry e = MakeEntry("Target", 6.0, 1.0, 10);
  e.SetScreen(80, 100);
  e.SetScreenMark(0);
  ChartTarget = ObjectRecord{};
  ChartTarget.Ra = 12.0f;
  const ObjectRecord chosen = ChartTarget;
  EXPECT_EQ(IdentifyStarAt(&e, 1, rect, 84, 100), 1);
  EXPECT_EQ(StarFieldView.markerX, 80 - 8 * GetScreenDensity()) << "marked at the entry, not the star";
  EXPECT_EQ(std::memcmp(&ChartTarget, &chosen, sizeof chosen), 0);
  // Nothing near: 0.
  EXPECT_EQ(IdentifyStarAt(&e, 1, rect, 200, 300), 0);
  for (DefaultStarRecord& s : DefaultStarList) s = DefaultStarRecord{};
}

// CentreChartOn moves the view: the Sky Map keeps RA and Dec, the star-field
// modes take the frame's longitude and latitude. The chosen object and its
// row stay.
TEST_F(StarField, CentreChartOnInEachFrame) {
  Frame(0);
  SelectionList.currentRow = 3;
  ChartTarget = ObjectRecord{};
  ChartTarget.Ra = 1.0f;
  Preferences.ChartType = 0;
  CentreChartOn(5.5, -10.0);
  EXPECT_FLOAT_EQ(ChartViewCentre.longitude, 5.5f);
  EXPECT_FLOAT_EQ(ChartViewCentre.latitude, -10.0f);
  EXPECT_EQ(ChartViewCentre.panned, 1);
  EXPECT_EQ(SelectionList.currentRow, 3);
  Preferences.ChartType = 4;
  CentreChartOn(23.9, -10.0);  // RA 358.5 degrees: longitude kept in [0, 360]
  EXPECT_NEAR(ChartViewCentre.longitude, 358.5, 1e-3);
  EXPECT_NEAR(ChartViewCentre.latitude, -10.0, 1e-3);
  EXPECT_FLOAT_EQ(ChartTarget.Ra, 1.0f);
}

// The field label's nominal fields, and nothing outside the zooms.
TEST(StarFieldLabels, NominalFieldOfTheZooms) {
  const struct {
    int zoom, tenths;
  } cases[] = {{0, 1800}, {10, 25}, {11, 10}, {12, 5}, {-1, 0}, {13, 0}};
  for (const auto& c : cases) EXPECT_EQ(NominalFovTenths(c.zoom), c.tenths) << c.zoom;
}

// The label's texts: whole and tenths fields, and "All" when the object
// limit is 100 (row "All" of page 4).
TEST(StarFieldLabels, FieldLabelTexts) {
  Preferences = {};
  char l1[40], l2[40];
  ASSERT_EQ(FormatFovLabel(10, l1, l2, sizeof l1), 1);
  EXPECT_STREQ(l1, "FOV 2.5\xb0");
  ASSERT_EQ(FormatFovLabel(11, l1, l2, sizeof l1), 1);
  EXPECT_STREQ(l1, "FOV 1\xb0");
  ASSERT_EQ(FormatFovLabel(0, l1, l2, sizeof l1), 1);
  EXPECT_STREQ(l1, "FOV 180\xb0");
  // Over the page-4 rows of zoom 0's object limit: "All" for 100 only.
  bool sawAll = false, sawLimit = false;
  for (int row = 0; row < 20; ++row) {
    Preferences.ObjectLimit[0] = row;
    float s = 0, o = 0;
    GetZoomMagLimits(0, &s, &o);
    char expected[40];
    if (static_cast<int>(o) == 100) {
      sawAll = true;
      std::snprintf(expected, sizeof expected, "All, S<%d", static_cast<int>(s));
    } else {
      sawLimit = true;
      std::snprintf(expected, sizeof expected, "O<%d, S<%d", static_cast<int>(o), static_cast<int>(s));
    }
    FormatFovLabel(0, l1, l2, sizeof l1);
    EXPECT_STREQ(l2, expected) << row;
  }
  EXPECT_TRUE(sawAll);
  EXPECT_TRUE(sawLimit);
  EXPECT_EQ(FormatFovLabel(13, l1, l2, sizeof l1), 0);
  EXPECT_EQ(FormatFovLabel(-1, l1, l2, sizeof l1), 0);
  Preferences = {};
}

// The indicator's degrees: altitude rounded down, azimuth truncated and
// wrapped; the info bar prints an RA just below 0 as just below 24 h.
TEST(StarFieldLabels, IndicatorDegreesAndInfoBarWrap) {
  const struct {
    double az, alt;
    int azDeg, altDeg;
  } cases[] = {{359.9, -0.5, 359, -1}, {-0.1, 0.5, 359, 0}, {90.2, 45.2, 90, 45}, {720.5, -89.9, 0, -90}};
  for (const auto& c : cases) {
    int az = 0, alt = 0;
    IndicatorDegrees(static_cast<FixAngle>(c.az / kFieldRad * kFieldQ24), static_cast<FixAngle>(c.alt / kFieldRad * kFieldQ24), &az, &alt);
    EXPECT_EQ(az, c.azDeg) << c.az;
    EXPECT_EQ(alt, c.altDeg) << c.alt;
  }
  Preferences = {};
  Preferences.RaFormat = 1;  // colons
  Preferences.DecFormat = 1;
  char line[96];
  // a is the RA angle / 15 (hours read as degrees): 2 s of time before 0 h.
  FormatInfoCoordinates(-DegreesToFix(2.0 / 3600), DegreesToFix(10.0), 0, line, sizeof line);
  EXPECT_EQ(std::string(line).substr(0, 6), "23:59:") << line;
  Preferences = {};
}

}  // namespace
