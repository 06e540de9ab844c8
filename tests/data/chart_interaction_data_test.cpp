// Panning, taps, keys and the scope cross on charts drawn from the built
// catalogue files (tools/chartshot's set-up), driven through the chart
// form's handlers with scripted pen moves, held keys and a fake mount.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "catalog/default_stars.h"
#include "catalog/selection_list.h"
#include "skyview/chart_choice.h"
#include "chart/chart_draw.h"
#include "skyview/chart_labels.h"
#include "chart/chart_interaction.h"
#include "chart/chart_keys.h"
#include "chart/chart_pan.h"
#include "skyview/chart_projection.h"
#include "skyview/chart_scope.h"
#include "chart/chart_scope_menu.h"
#include "chart/chart_taps.h"
#include "skyview/chart_time.h"
#include "skyview/chart_view.h"
#include "skyview/star_field.h"
#include "skyview/star_field_pick.h"
#include "skyview/star_layers.h"
#include "platform/harness.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "scope/lx200.h"
#include "shell/compat.h"
#include "shell/display_scale.h"
#include "shell/draw_target.h"
#include "shell/key_repeat.h"
#include "services/scope_seam.h"
#include "tests/support/fake_mount.h"
#include "tests/support/info_recorder.h"
#include "tools/chartshot/chartshot.h"

namespace {

constexpr double kPanDeg = 57.29577951308232;
OffscreenWindow* panSurface = nullptr;

// Orion's Belt region, as the chart tests draw it.
constexpr double kM42Ra = 5.588139, kM42Dec = -5.391111;

class ChartInteractionData : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::is_regular_file(std::string(ORV_BUILD_DIR) + "/data/orvinelle_default_stars.ppc"))
        << "run scripts/build-data.sh " << ORV_BUILD_DIR << " first";
  }
  void TearDown() override {
    SetDrawTarget(nullptr);
    ChartForm = {};
    DeleteOffscreen(panSurface);
    panSurface = nullptr;
    harness_.reset();
    ScopeTracking = 0;
    Preferences = {};
    ChartViewCentre = {};
    ResetChartState();
  }
  void Open(int mode, int zoom, int width, const std::string& list = "messier", double ra = kM42Ra,
            double dec = kM42Dec) {
    const int height = width * 4 / 3, dpi = width == 240 ? 96 : 192;
    harness_ = std::make_unique<plat::Harness>(
        plat::HarnessOptions{width, height, dpi, plat::DateTime{2024, 1, 15, 21, 0, 0}});
    ChartShotOptions o;
    o.mode = mode;
    o.zoom = zoom;
    o.width = width, o.height = height, o.dpi = dpi;
    o.list = list;
    o.centreRa = ra, o.centreDec = dec;
    o.folder = ORV_BUILD_DIR;
    std::string error;
    panSurface = DrawChartShot(o, &error);
    ASSERT_NE(panSurface, nullptr) << error;
    SetDrawTarget(panSurface);
    DrawTarget.client = plat::Rect::FromSize(0, 0, panSurface->width, panSurface->height);
    ChartForm.surface = [] { return panSurface; };
    // A window under the pen, so that scripted moves reach the drag loop.
    if (!plat::IsWindowClassRegistered("PanPicture"))
      plat::RegisterWindowClass({"PanPicture", plat::DefWindowProc, plat::kBlack});
    plat::CreateParams p;
    p.className = "PanPicture";
    p.style = plat::style::kVisible;
    p.rect = {0, 0, width, height};
    plat::CreateWindow(p);
    plat::Message m;
    while (plat::PeekMessage(m)) plat::DispatchMessage(m);  // its first paint
  }
  // Scripted stylus: pressed now, then moves through the points and up at
  // the last, delivered as the drag loop asks for them.
  void Stroke(std::initializer_list<plat::Point> moves) {
    plat::InputEvent down;
    down.type = plat::InputEvent::MouseDown;
    plat::PushInput(down);
    FlushPenEvents();
    plat::Point last{};
    for (const plat::Point& p : moves) {
      harness_->input().MoveTo(p.x, p.y);
      last = p;
    }
    harness_->input().Release(last.x, last.y);
  }
  // The shown row of Messier object "M<n>".
  static int Row(const char* name) {
    const int n = std::atoi(name + 1);
    const SelectionListRecord& l = SelectionList;
    for (int r = 0; r < l.shownCount && r < static_cast<int>(l.shownIndex.size()); ++r) {
      const SelectionEntry& e = l.entries[size_t(l.shownIndex[size_t(r)])];
      if (e.ListCodeValue() == kListMessier && e.RecordIndex() == n - 1) return r;
    }
    return -1;
  }
  static const SelectionEntry& Entry(const char* name) {
    const int r = Row(name);
    EXPECT_GE(r, 0) << name;
    return SelectionList.entries[size_t(r < 0 ? 0 : SelectionList.shownIndex[size_t(r)])];
  }
  std::unique_ptr<plat::Harness> harness_;
};

// Six pixels in both axes stays a tap; seven in either starts a drag, whose
// release is no tap.
TEST_F(ChartInteractionData, SixPixelsStayATapSevenStartADrag) {
  for (const int mode : {0, 2}) {
    for (const plat::Point d : {plat::Point{7, 0}, plat::Point{0, -7}}) {
      Open(mode, 5, 240);
      ChartPenDown = {120, 200, 1};
      ChartFrame.shifted = 0;
      EXPECT_EQ(ChartPenDrag(126, 194), 0) << mode;
      EXPECT_EQ(ChartPenDown.flag, 1);
      EXPECT_EQ(ChartPenDrag(120 + d.x, 200 + d.y), 1) << mode;
      EXPECT_EQ(ChartPenDown.flag, 0);
      const ObjectRecord before = ChartTarget;
      EXPECT_EQ(ChartPenUp(120 + d.x, 200 + d.y), 0) << "the release of a drag is no tap";
      EXPECT_EQ(ChartTarget.Number, before.Number);
      TearDown();
    }
  }
}

// Equatorial Sky centred at Dec 60: the horizontal step is the nominal one
// over |cos 48 degrees| for the whole drag, also after the latitude moved.
// The view's frame is the equator of date: the drag moves from the centre's
// place in it (RA 3 h, Dec 60 of J2000 precessed by some 0.3 degree).
TEST_F(ChartInteractionData, StarFieldDragStepIsFixedAtItsStart) {
  Open(4, 4, 240, "", 3.0, 60.0);
  const double nominal = GetZoomFovDeg(4) / static_cast<int>(PanScaleTable[4] * DisplayScaleX);
  const double stepX = nominal * ChartFrame.signX / std::fabs(std::cos(0.8 * 60.0 / kPanDeg));
  const double stepY = GetZoomFovDeg(4) / static_cast<int>(PanScaleTable[4] * DisplayScaleY) * ChartFrame.signY;
  const double startLongitude = ChartViewCentre.longitude, startLatitude = ChartViewCentre.latitude;
  EXPECT_NEAR(startLongitude, 45.0, 0.5);
  EXPECT_NEAR(startLatitude, 60.0, 0.5);
  ChartPenDown = {100, 150, 1};
  ChartFrame.shifted = 0;
  Stroke({{130, 180}, {140, 200}});
  EXPECT_EQ(ChartPenDrag(110, 160), 1);
  // 40 pixels across and 50 down from where the pen touched.
  EXPECT_NEAR(ChartViewCentre.longitude, startLongitude + 40 * stepX, 0.05);
  EXPECT_NEAR(ChartViewCentre.latitude, startLatitude + 50 * stepY, 0.05);
}

// Past the pole the latitude stops at +-90, in Visible Sky at 0; the
// longitude wraps through 0 and 360.
TEST_F(ChartInteractionData, StarFieldDragClampsAndWraps) {
  const struct {
    int mode;
    double ra, dec;
    plat::Point to;
    double lat;  // NAN: the longitude is checked instead
  } cases[] = {{4, 3.0, 80.0, {100, 1}, 90},  {4, 3.0, -80.0, {100, -1}, -90},
               {3, 3.0, 30.0, {100, -1}, 0}, {4, 0.05, 0.0, {230, 150}, NAN},
               {4, 23.95, 0.0, {5, 150}, NAN},  {4, 3.0, 0.0, {-30000, 150}, NAN},
               {2, 3.0, 0.0, {32000, 150}, NAN}};
  for (const auto& c : cases) {
    Open(c.mode, 4, 240, "", c.ra, c.dec);
    ChartPenDown = {100, 150, 1};
    ChartFrame.shifted = 0;
    // to.y 1 raises the latitude, -1 lowers it: the screen direction that
    // does so follows the chart's sign.
    const int dir = c.to.y * ChartFrame.signY;
    const plat::Point to{c.to.x, c.to.y == 150 ? 150 : 150 + dir * 140};
    Stroke({to});
    const int pen = to.x > 100 ? 110 : 90;
    ChartPenDrag(pen, 150);
    if (std::isnan(c.lat)) {
      EXPECT_GE(ChartViewCentre.longitude, 0.0f) << c.ra;
      EXPECT_LT(ChartViewCentre.longitude, 360.0f) << c.ra;
    } else {
      EXPECT_FLOAT_EQ(std::fabs(ChartViewCentre.latitude), std::fabs(static_cast<float>(c.lat))) << c.mode << " " << c.dec;
      if (c.mode == 3) {
        EXPECT_GE(ChartViewCentre.latitude, 0.0f);
      }
    }
    TearDown();
  }
}

// The shifted redraw's centre position against the projection's own
// inverse, in the Sky Map and the Horizon View, unshifted and dragged.
TEST_F(ChartInteractionData, ShiftedCentreMatchesTheInverseProjection) {
  for (const int mode : {0, 1}) {
    for (const plat::Point d : {plat::Point{0, 0}, plat::Point{60, -40}, plat::Point{-90, 70}}) {
      Open(mode, 5, 480, "");
      const int cx = ChartFrame.width / 2, cy = ChartFrame.height / 2;
      float ra = 0, dec = 0;
      ASSERT_TRUE(ShiftedCentreSky(d.x, d.y, cx, cy, &ra, &dec, nullptr, nullptr));
      float wantRa = 0, wantDec = 0;
      ScreenToRaDec(cx - d.x, cy - d.y, &wantRa, &wantDec);
      const double dRa = std::remainder(ra - wantRa, 24.0) * 15 * std::cos(wantDec / kPanDeg);
      EXPECT_NEAR(dRa, 0, 0.05) << mode << " " << d.x << "," << d.y;
      EXPECT_NEAR(dec, wantDec, 0.05) << mode << " " << d.x << "," << d.y;
      if (d.x == 0 && d.y == 0) {
        // Within two pixels of where the drawing put its target.
        EXPECT_NEAR(std::remainder(ra - kM42Ra, 24.0) * 15, 0, 0.2);
        EXPECT_NEAR(dec, kM42Dec, 0.2);
      }
      TearDown();
    }
  }
}

// List objects while panning: none on a screen of density 1; on density 2
// an object brought into the centre box is found, and the drawing that
// follows centres where the pan left the view; the chosen object stays.
TEST_F(ChartInteractionData, APanCentresWhereItLeftTheView) {
  Open(0, 5, 240);
  const ChartColourTable& c = ChartColours;
  const ChartFrameRecord& f = ChartFrame;
  EXPECT_EQ(DrawShiftedChart(panSurface, 0, 0, f.zoom, c.background, c.line, c.labels, c.red, f.left, f.top, f.right,
                             f.bottom),
            -1)
      << "density 1 draws no list object while panning";
  TearDown();
  Open(0, 5, 480);
  const SelectionEntry& m1 = Entry("M1");
  ASSERT_EQ(m1.ScreenMark(), 0);
  const int dx = ChartFrame.width / 2 - m1.ScreenX(), dy = ChartFrame.height / 2 - m1.ScreenY();
  const int row = DrawShiftedChart(panSurface, dx, dy, f.zoom, c.background, c.line, c.labels, c.red, f.left, f.top,
                                   f.right, f.bottom);
  EXPECT_EQ(row, Row("M1"));
  const ObjectRecord chosen = ChartTarget;
  const int32_t chosenRow = SelectionList.currentRow;
  ChartFrame.dragX = dx;
  ChartFrame.dragY = dy;
  DrawSkyChart();
  EXPECT_NEAR(ChartViewCentre.longitude, 5.5755, 0.02) << "M1's RA at the centre, within two pixels";
  EXPECT_NEAR(Entry("M1").ScreenX(), ChartFrame.width / 2, 2);
  EXPECT_EQ(std::memcmp(&chosen, &ChartTarget, sizeof chosen), 0);
  EXPECT_EQ(SelectionList.currentRow, chosenRow);
}

// Taps in the Sky Map (the list holds M1 to M25, its default size): a list
// object 2 x density away is found, 3 x density
// is not; a default star fainter than the limit is never picked; Betelgeuse
// is named and listed; the top strip is no tap.
TEST_F(ChartInteractionData, SkyMapTapsSelectByDistanceAndLimit) {
  Open(0, 5, 480);
  const int d = ChartDensity();
  const SelectionEntry& m1 = Entry("M1");
  const int ex = m1.ScreenX(), ey = m1.ScreenY();
  ChartSelectAt(ex + 2 * d, ey - 2 * d, 3 * d);
  EXPECT_EQ(SelectionList.currentRow, Row("M1"));
  EXPECT_EQ(ChosenEntry(), ShownSelectionEntry(Row("M1")));
  ChartSelectAt(ex + 3 * d, ey, 3 * d);
  EXPECT_NE(SelectionList.currentRow, Row("M1"));

  // Betelgeuse under the pen while the drawing's limit is brighter than it:
  // not picked. Then with the limit back: named and put in the list (full
  // for the selections: one entry more, none given up).
  const int betelgeuse = FindDefaultStarByHr(2061);
  ASSERT_GE(betelgeuse, 0);
  const DefaultStarRecord& b = DefaultStarList[size_t(betelgeuse)];
  const int32_t limit = ChartFrame.starLimitInt;
  ChartFrame.starLimitInt = -1;  // Betelgeuse's class is 0 (0.45 x 16 >> 4)
  ChartPenDown = {b.X, b.Y, 1};
  ChartPenUp(b.X, b.Y);
  EXPECT_FALSE(ChartTarget.Catalog == 28u && ChartTarget.Number == 2061);
  ChartFrame.starLimitInt = limit;
  const int before = SelectionList.entryCount;
  ChartPenDown = {b.X, b.Y, 1};
  EXPECT_EQ(ChartPenUp(b.X, b.Y), 1);
  EXPECT_EQ(ChartTarget.Catalog, 28u);
  EXPECT_EQ(ChartTarget.Number, 2061);
  EXPECT_EQ(ChartTarget.Type, 30);
  EXPECT_EQ(SelectionList.entryCount, before + 1);
  ASSERT_GE(SelectionList.currentRow, 0);
  EXPECT_EQ(SelectionList.entries[size_t(ShownSelectionEntry(SelectionList.currentRow))].ObjectNumber(), 2061)
      << "the star joins the list";
  // Under its own name, not that of the target before it (M1).
  EXPECT_STREQ(ChartTarget.Name, "58 alf Ori");
  EXPECT_STREQ(SelectionList.entries[size_t(ShownSelectionEntry(SelectionList.currentRow))].Name(), "58 alf Ori");

  // The top strip.
  const ObjectRecord kept = ChartTarget;
  ChartPenDown = {100, 10, 1};
  EXPECT_EQ(ChartPenUp(100, 10), 0);
  EXPECT_EQ(std::memcmp(&kept, &ChartTarget, sizeof kept), 0);
}

// A default star's magnitude is its magnitude x 16 divided by 16, kept to
// the sixteenth (not cut to the whole magnitude).
TEST_F(ChartInteractionData, TappedStarMagnitudeKeepsItsSixteenths) {
  Open(0, 5, 480, "");
  const int i = FindDefaultStarByHr(2061);
  DefaultStarRecord& s = DefaultStarList[size_t(i)];
  const int16_t kept = s.Magnitude16;
  s.Magnitude16 = 57;
  ChartSelectAt(s.X, s.Y, 3);
  s.Magnitude16 = kept;
  EXPECT_EQ(ChartTarget.Number, 2061);
  EXPECT_FLOAT_EQ(ChartTarget.Magnitude, 3.5625f);
}

// The scope box: following a goto drive it only says how to steer; with an
// encoder box it selects like any other point.
TEST_F(ChartInteractionData, ScopeBoxTapWhileFollowingTheScope) {
  Open(0, 5, 240);
  FakeMount mount;
  InfoRecorder info;
  ScopeTracking = 1;
  const ObjectRecord kept = ChartTarget;
  // Right of the thumbnail, which the pen-up tests first.
  ChartPenDown = {45, 35, 1};
  EXPECT_EQ(ChartPenUp(45, 35), 1);
  ASSERT_EQ(info.messages().size(), 1u);
  EXPECT_EQ(info.messages()[0].text1, "Please use the arrow keys to control your scope");
  EXPECT_EQ(std::memcmp(&kept, &ChartTarget, sizeof kept), 0);
  info.clear();
  mount.encoder = true;
  ChartPenDown = {45, 35, 1};
  EXPECT_EQ(ChartPenUp(45, 35), 1);
  EXPECT_TRUE(info.messages().empty());
  EXPECT_NE(std::memcmp(&kept, &ChartTarget, sizeof kept), 0) << "the encoder box's tap selects";
}

// Star field: a tap on empty sky gives number -1, is not listed, and the next
// drawing centres there.
TEST_F(ChartInteractionData, StarFieldTapOnEmptySkyCentresThere) {
  Open(2, 6, 240, "");
  const int before = SelectionList.entryCount;
  // A point of the chart without a star near it.
  const ChartRect cr = ChartFrame.chartRect;
  const Rect rect{cr.x, cr.y, cr.w, cr.h};
  int x = -1, y = -1;
  for (int ty = 120; ty < 260 && x < 0; ty += 7)
    for (int tx = 40; tx < 200; tx += 7)
      if (HitTestDefaultStars(rect, tx, ty, 3) < 0 && HitTestStarBuffer(tx, ty, 3) < 0) {
        x = tx, y = ty;
        break;
      }
  ASSERT_GE(x, 0);
  FixAngle ra = 0, dec = 0;
  ScreenToSky(x, y, &ra, &dec);
  ChartPenDown = {x, y, 1};
  ChartPenUp(x, y);
  EXPECT_EQ(ChartTarget.Number, -1);
  EXPECT_EQ(SelectionList.entryCount, before);
  DrawSkyChart();
  const ChartRect r = ChartFrame.chartRect;
  FixAngle cra = 0, cdec = 0;
  ScreenToSky(r.x + r.w / 2, r.y + r.h / 2, &cra, &cdec);
  EXPECT_NEAR(std::remainder((cra - ra) / 16777216.0, 2 * M_PI) * std::cos(dec / 16777216.0) * kPanDeg, 0, 0.2);
  EXPECT_NEAR((cdec - dec) / 16777216.0 * kPanDeg, 0, 0.2);
}

// Holding Left in the Horizon View: the offset wraps by one turn, never
// below -W.
TEST_F(ChartInteractionData, HeldLeftInTheHorizonViewStaysWithinOneTurn) {
  Open(1, 5, 240, "");
  const int wrap = std::abs(static_cast<int>(ChartFrame.pixelScaleX / 16777216.0 * 92160.0));
  // Held past a whole turn at 4 pixels a step: a step every
  // kKeyGlidePeriodMs of the program's clock, the key read every
  // kKeyRepeatPollMs meanwhile (five reads a step) and by its drawing.
  const int steps = wrap / 4 + 30;
  const int reads = 6 * steps;
  // A window with the keyboard hands the key to the handler, as the form does.
  static int32_t shifted = 0, dragX = 0, dragY = 0;
  static bool handled = false;
  shifted = dragX = dragY = 0;
  handled = false;
  plat::RegisterWindowClass({"PanKeys",
                             [](plat::WindowId w, uint32_t m, uintptr_t wp, intptr_t lp) -> intptr_t {
                               if (m != plat::msg::kKeyDown) return plat::DefWindowProc(w, m, wp, lp);
                               const ChartColourTable& c = ChartColours;
                               const ChartFrameRecord& f = ChartFrame;
                               SkyChartKeyHandler(static_cast<int32_t>(wp), 0, f.zoom, &shifted, &dragX, &dragY,
                                                  panSurface, c.background, c.line, c.labels, c.red, f.left, f.right,
                                                  f.top, f.bottom);
                               handled = true;
                               return 1;
                             },
                             plat::kBlack});
  plat::CreateParams p;
  p.className = "PanKeys";
  p.style = plat::style::kVisible;
  p.rect = {0, 0, 10, 10};
  plat::SetFocus(plat::CreateWindow(p));
  const uint64_t start = harness_->clock().Ticks();
  harness_->input().Hold(0x25, reads);
  ASSERT_TRUE(harness_->RunUntil([&] { return handled; }));
  EXPECT_GE((harness_->clock().Ticks() - start) / kKeyGlidePeriodMs, static_cast<uint64_t>(steps)) << "a whole turn";
  EXPECT_GE(dragX, -wrap) << "the offset wrapped";
  EXPECT_EQ(dragY, 0);
}

// Tracking ticks: a position near the edge recentres the chart's view on the
// scope; one inside moves the cross only. The chosen object stays.
TEST_F(ChartInteractionData, TrackingTickMovesTheCrossOrRecentres) {
  Open(0, 5, 480);
  FakeMount mount;
  ScopeTracking = 1;
  // The places given are the mount's, of date: the cross stands at the
  // catalogue place they come back to.
  int32_t x = 0, y = 0, v = 0, u = 0;
  double ra = 0, dec = 0;
  ScopeReadingJ2000(ScopeReading{5.5f, -4.0f}, &ra, &dec);
  ASSERT_TRUE(ProjectPointFloat(ChartLst.hours, static_cast<float>(ra), static_cast<float>(dec), &v, &u));
  ChartPlaneToPixel(v, u, &x, &y);
  EXPECT_EQ(UpdateChartScopeMarker(5084, 5.5f, -4.0f), 1);
  EXPECT_EQ(ScopeMarkerPos.x, x);
  EXPECT_EQ(ScopeMarkerPos.y, y);
  EXPECT_NEAR(ChartTarget.Ra, kM42Ra, 0.01) << "inside: the chart stays";
  // Far off to the side: the chart turns to the scope.
  const ObjectRecord chosen = ChartTarget;
  EXPECT_EQ(UpdateChartScopeMarker(5084, 8.5f, 40.0f), 1);
  EXPECT_EQ(ChartViewCentre.panned, 1);
  ScopeReadingJ2000(ScopeReading{8.5f, 40.0f}, &ra, &dec);
  EXPECT_FLOAT_EQ(ChartViewCentre.longitude, static_cast<float>(ra));
  EXPECT_FLOAT_EQ(ChartViewCentre.latitude, static_cast<float>(dec));
  EXPECT_EQ(std::memcmp(&chosen, &ChartTarget, sizeof chosen), 0);
}

// The simulated LX200: "Goto Object" on M31, then "SkyChart Control": the
// cross reaches M31 over the ticks.
TEST_F(ChartInteractionData, SimulatedMountCrossReachesM31) {
  Open(2, 3, 240, "messier", 0.7123, 41.269);
  InfoRecorder info;
  const ProgramScopeServices services;
  Preferences.ScopeDrive = 5;
  SimulationFlag = 1;
  SimulatedMount = {};
  SimulatedMount.Ra = SimulatedMount.TargetRa = 3.0;
  SimulatedMount.Dec = SimulatedMount.TargetDec = 20.0;
  ObjectRecord m31 = ChartTarget;
  m31.Catalog = 1, m31.Number = 31, m31.Type = 6, m31.Ra = 0.7123f, m31.Dec = 41.269f;
  int32_t tracking = 0;
  ScopeMenuRun(2, &m31, &tracking);
  ScopeMenuRun(5, &m31, &tracking);
  ScopeTracking = tracking;
  ASSERT_EQ(ScopeTracking, 1);
  // The simulated mount slews with the clock, 8 degrees a second.
  for (int tick = 0; tick < 80; ++tick) {
    harness_->clock().Advance(250);
    ScopeReading reading;
    if (PollChartScope(&reading)) ShowScopeOnChart(reading);
  }
  EXPECT_NEAR(ScopePosition.ra, 0.7123, 0.05);
  EXPECT_NEAR(ScopePosition.dec, 41.269, 0.5);
  SimulationFlag = 0;
  SimulatedMount = {};
}

}  // namespace
