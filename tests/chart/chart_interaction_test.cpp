// The chart's scope menu, tracking tick and keys against a fake mount,
// without catalogue files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "catalog/object_record_codec.h"
#include "catalog/selection_list.h"
#include "skyview/chart_choice.h"
#include "chart/chart_draw.h"
#include "chart/chart_interaction.h"
#include "chart/chart_keys.h"
#include "chart/chart_pan.h"
#include "skyview/chart_scope.h"
#include "chart/chart_scope_menu.h"
#include "chart/chart_taps.h"
#include "skyview/chart_time.h"
#include "skyview/chart_view.h"
#include "skyview/projection_engine.h"
#include "compute/calendar.h"
#include "compute/sidereal.h"
#include "compute/site.h"
#include "ephemeris/body_position.h"
#include "ephemeris/delta_t.h"
#include "skyview/star_field.h"
#include "skyview/star_field_pick.h"
#include "platform/harness.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "shell/display_scale.h"
#include "resources/ids.h"
#include "shell/draw_target.h"
#include "shell/key_repeat.h"
#include "tests/support/fake_mount.h"
#include "tests/support/info_recorder.h"
#include "tests/support/device_clock.h"

namespace {

OffscreenWindow* interactionSurface = nullptr;

class ChartInteraction : public ::testing::Test {
 protected:
  void SetUp() override {
    harness_ = std::make_unique<plat::Harness>(plat::HarnessOptions{240, 320, 96});
    InitDisplayScaleFromDpi(96, 96);
    Preferences = {};
    ResetChartState();
    ASSERT_EQ(AllocSelectionList(), 1);
    interactionSurface = CreateOffscreen(240, 320, 16, 0);
    ChartForm.surface = [] { return interactionSurface; };
    SetDrawTarget(interactionSurface);
    ScopeTracking = 0;
    ChartSetTimer = [](int32_t ms) { timerPeriods.push_back(ms); };
    timerPeriods.clear();
  }
  void TearDown() override {
    SetDrawTarget(nullptr);
    ChartForm = {};
    DeleteOffscreen(interactionSurface);
    interactionSurface = nullptr;
    ChartSetTimer = nullptr;
    ScopeTracking = 0;
    FreeSelectionList();
    SelectionList = {};
    Preferences = {};
    ChartViewCentre = {};
    ResetChartState();
    harness_.reset();
  }
  // Holds the key for reads reads of its state; a window with the keyboard
  // hands its key-down to SkyChartKeyDown as the chart form does.
  void Hold(int key, int reads) {
    static bool handled = false;
    if (!plat::IsWindowClassRegistered("ChartKeys"))
      plat::RegisterWindowClass({"ChartKeys",
                                 [](plat::WindowId w, uint32_t m, uintptr_t wp, intptr_t lp) -> intptr_t {
                                   if (m != plat::msg::kKeyDown) return plat::DefWindowProc(w, m, wp, lp);
                                   SkyChartKeyDown(static_cast<int32_t>(wp));
                                   handled = true;
                                   return 1;
                                 },
                                 plat::kBlack});
    if (!keyWindow_) {
      plat::CreateParams p;
      p.className = "ChartKeys";
      p.style = plat::style::kVisible;
      p.rect = {0, 0, 10, 10};
      keyWindow_ = plat::CreateWindow(p);
    }
    plat::SetFocus(keyWindow_);
    handled = false;
    harness_->input().Hold(key, reads);
    ASSERT_TRUE(harness_->RunUntil([&] { return handled; }));
  }
  plat::WindowId keyWindow_ = 0;
  static std::vector<int32_t> timerPeriods;
  std::unique_ptr<plat::Harness> harness_;
  FakeMount mount_;
  InfoRecorder info_;
};
std::vector<int32_t> ChartInteraction::timerPeriods;

ObjectRecord InteractionRecord(uint32_t catalog, int number, int type, float ra, float dec) {
  ObjectRecord r{};
  r.Catalog = catalog;
  r.Number = number;
  r.Type = type;
  r.Ra = ra;
  r.Dec = dec;
  return r;
}

// The site moved under (or, `under` false, opposite) a place of the
// chart's moment: the place at the zenith (or the nadir).
void PlaceSiteAt(double raHours, double decDeg, bool under) {
  const double lat = under ? decDeg : -decDeg, ra = under ? raHours : raHours + 12;
  const double gmst = LocalSiderealTime(CurrentYear, CurrentMonth, CurrentDay, CurrentHour, CurrentMinute,
                                        CurrentSecond, 0.0, ObserverSite.GmtOffset);
  ObserverSite.Longitude = static_cast<float>(std::remainder((gmst - ra) * 15, 360.0));  // west positive
  ObserverSite.Latitude = static_cast<float>(lat);
  ObserverSite.SinLatitude = static_cast<float>(std::sin(lat / 57.29577951308232));
  ObserverSite.CosLatitude = static_cast<float>(std::cos(lat / 57.29577951308232));
}

// "Goto Object": the Sun and a place under the horizon are refused; a body
// goes as its topocentric place of the chart's moment and manual input as
// typed, both unreduced (-1); everything else with the topocentric reduction.
// Each object but the refused ones stands at the site's zenith.
TEST_F(ChartInteraction, GotoSendsTheReductionByKindAndRefusesTheSun) {
  const ObserverSiteRecord site = ObserverSite;
  SetCurrentDateTime(2026, 3, 10, 21, 0, 0);
  const struct {
    const char* what;
    ObjectRecord target;
    int mode;  // 99: nothing sent
    const char* refusal = "";
    bool overhead = true;
  } cases[] = {{"Sun", InteractionRecord(kCatPlanet, 0, 27, 17.5f, -23.0f), 99, "Sorry, GoTo to Sun is disabled."},
               {"Moon", InteractionRecord(kCatPlanet, 1, 27, 3.25f, 17.5f), -1},
               {"Mars", InteractionRecord(kCatPlanet, 4, 27, 8.0f, 21.0f), -1},
               {"manual input", InteractionRecord(0, 30000, 19, 1.5f, 2.5f), -1},
               {"M31", InteractionRecord(1, 31, 6, 0.7123f, 41.269f), 3},
               {"a star", InteractionRecord(28, 2061, 30, 5.919f, 7.407f), 3},
               {"M31 at the nadir", InteractionRecord(1, 31, 6, 0.7123f, 41.269f), 99,
                "This object is below the horizon", false}};
  for (const auto& c : cases) {
    mount_.calls.clear();
    info_.clear();
    ObjectRecord t = c.target;
    // A body's record names it, as the program's own do.
    if (t.Catalog == kCatPlanet) std::snprintf(t.Name, sizeof t.Name, "%s", c.what);
    if (c.target.Type == 27 && c.target.Number > 0) {
      BodyPosition p{};
      ASSERT_TRUE(BodyPositionAt(&p, static_cast<BodyId>(c.target.Number),
                                 CivilTime{CurrentYear, CurrentMonth, CurrentDay, CurrentHour, CurrentMinute,
                                           CurrentSecond},
                                 SiteOf(ObserverSite), kGeocentric, DeltaT(CurrentYear, CurrentMonth, CurrentDay)));
      PlaceSiteAt(p.ra, p.dec, c.overhead);
    } else {
      PlaceSiteAt(c.target.Ra, c.target.Dec, c.overhead);
    }
    int32_t tracking = 0;
    // The goto is judged and reduced when the mount moves.
    const DeviceClockAt clock({CurrentYear, CurrentMonth, CurrentDay, CurrentHour, CurrentMinute, CurrentSecond});
    ScopeMenuRun(2, &t, &tracking);
    const auto gotos = mount_.Named("ScopeGoto");
    if (c.mode == 99) {
      EXPECT_TRUE(gotos.empty()) << c.what;
      ASSERT_EQ(info_.messages().size(), 1u);
      EXPECT_EQ(info_.messages()[0].text1, c.refusal);
      continue;
    }
    ASSERT_EQ(gotos.size(), 1u) << c.what;
    EXPECT_EQ(gotos[0].mode, c.mode) << c.what;
    ObjectRecord sent = c.target;
    if (c.target.Type == 27) {
      BodyPosition p{};
      ASSERT_TRUE(BodyPositionAt(&p, static_cast<BodyId>(c.target.Number),
                                 CivilTime{CurrentYear, CurrentMonth, CurrentDay, CurrentHour, CurrentMinute,
                                           CurrentSecond},
                                 SiteOf(ObserverSite), kTopocentric, DeltaT(CurrentYear, CurrentMonth, CurrentDay)));
      sent.Ra = static_cast<float>(p.ra);
      sent.Dec = static_cast<float>(p.dec);
    }
    EXPECT_FLOAT_EQ(static_cast<float>(gotos[0].a), sent.Ra) << c.what;
    EXPECT_FLOAT_EQ(static_cast<float>(gotos[0].b), sent.Dec) << c.what;
    EXPECT_TRUE(info_.messages().empty()) << c.what;
  }
  ObserverSite = site;
}

TEST_F(ChartInteraction, ScopeMenuRefusalsSayWhyAndChangeNothing) {
  ObjectRecord t = InteractionRecord(1, 31, 6, 0.7123f, 41.269f);
  int32_t tracking = 0;
  mount_.drive = 0;
  ScopeMenuRun(3, &t, &tracking);  // "Get Scope RA&Dec"
  ASSERT_EQ(info_.messages().size(), 1u);
  EXPECT_EQ(info_.messages()[0].text1, "No drive selected.");
  EXPECT_EQ(mount_.Count("ScopeConnect"), 0);
  EXPECT_FLOAT_EQ(t.Ra, 0.7123f);

  info_.clear();
  mount_.drive = 9;  // NexStar
  ScopeMenuRun(8, &t, &tracking);  // "Sync Coord"
  ASSERT_EQ(info_.messages().size(), 1u);
  EXPECT_EQ(info_.messages()[0].text1, "Sorry, this function works only with Meade LX200 protocol.");
  EXPECT_EQ(mount_.Count("ScopeSync"), 0);

  info_.clear();
  mount_.drive = 5;
  ScopeMenuRun(8, &t, &tracking);
  ASSERT_EQ(mount_.Count("ScopeSync"), 1);
  EXPECT_FLOAT_EQ(static_cast<float>(mount_.Named("ScopeSync")[0].b), 41.269f);
  EXPECT_EQ(mount_.Named("ScopeSync")[0].mode, 3) << "reduced as the goto reduces it";
  EXPECT_EQ(mount_.Count("ScopeDisconnect"), 1);

  info_.clear();
  SelectionList.currentRow = -1;
  ScopeMenuRun(6, &t, &tracking);  // "Improve Pointing"
  ASSERT_EQ(info_.messages().size(), 1u);
  EXPECT_EQ(info_.messages()[0].text1, "No Object or Star selected.");
  EXPECT_EQ(mount_.Count("NStarAddChosenStar"), 0);

  mount_.calls.clear();
  ScopeMenuRun(9, &t, &tracking);
  ScopeMenuRun(-1, &t, &tracking);
  EXPECT_TRUE(mount_.calls.empty());
}

// "SkyChart Control": a failed connection leaves tracking off and the timer
// alone; a good one runs the timer at 250 ms; off again stops it and
// disconnects.
TEST_F(ChartInteraction, TrackingStartsOnlyOnAConnection) {
  ObjectRecord t{};
  int32_t tracking = 0;
  mount_.connects = false;
  ScopeMenuRun(5, &t, &tracking);
  EXPECT_EQ(tracking, 0);
  EXPECT_TRUE(timerPeriods.empty());
  mount_.connects = true;
  Preferences.StarsShown = 2;
  ScopeMenuRun(5, &t, &tracking);
  EXPECT_EQ(tracking, 1);
  EXPECT_EQ(timerPeriods, (std::vector<int32_t>{250}));
  Preferences.StarsShown = 0;
  ScopeMenuRun(5, &t, &tracking);
  EXPECT_EQ(tracking, 0);
  EXPECT_EQ(timerPeriods, (std::vector<int32_t>{250, 0}));
  EXPECT_EQ(Preferences.StarsShown, 2) << "the Stars setting comes back";
  EXPECT_EQ(mount_.Count("ScopeDisconnect"), 1);
}

// A tick polls, then draws what it read: the same position draws nothing; a
// failed read ends tracking before the one report of the failure. Drawing
// the marker (what the paint does) never reads the mount.
TEST_F(ChartInteraction, TrackingTickDrawsOnlyAMovedScopeAndStopsOnAFailedRead) {
  Preferences.ChartType = 2;
  DrawSkyChart();
  ScopeTracking = 1;
  mount_.positions = {{5.5, 7.0, true}};
  const auto tick = [] {
    ScopeReading r;
    return PollChartScope(&r) ? UpdateChartScopeMarker(5084, static_cast<float>(r.ra), static_cast<float>(r.dec)) : 0;
  };
  // The first tick may recentre the field on the scope; the drawing that
  // does so lets the next tick draw the cross there.
  EXPECT_EQ(tick(), 1);
  tick();
  EXPECT_EQ(tick(), 0) << "unchanged: nothing drawn";
  EXPECT_EQ(mount_.Count("ScopeGetPosition"), 3);
  UpdateChartScopeMarker(5084, 6.0f, 8.0f);
  UpdateChartScopeMarker(5084, 0.0f, 0.0f);
  EXPECT_EQ(mount_.Count("ScopeGetPosition"), 3) << "drawing reads nothing";
  mount_.positions = {{0, 0, false}};
  EXPECT_EQ(tick(), 0);
  EXPECT_EQ(ScopeTracking, 0);
  EXPECT_EQ(mount_.Count("ReportScopePollFailure"), 1);
  EXPECT_EQ(mount_.Count("ScopeDisconnect"), 1);
  EXPECT_EQ(tick(), 0);
  EXPECT_EQ(mount_.Count("ScopeGetPosition"), 4) << "no tick polls once following ended";
}

// Following a motorised scope, the keys move it at the key rate of the zoom
// and the chart is not drawn again; with an encoder box they pan.
TEST_F(ChartInteraction, KeysMoveAFollowedScopeAtTheRateOfTheZoom) {
  Preferences.ChartType = 2;
  ScopeTracking = 1;
  const struct {
    int key, zoom, rate, direction;
  } cases[] = {{0x26, 5, 0, 0}, {0x26, 6, 1, 0}, {0x26, 10, 2, 0}, {0x22, 9, 1, 0},
               {0x28, 0, 0, 1}, {0x21, 12, 2, 1}, {0x25, 7, 1, 3}, {0x27, 3, 0, 2}};
  for (const auto& c : cases) {
    mount_.calls.clear();
    ChartFrame.zoom = c.zoom;
    LastScopePosition.dec = 12.5;  // any drawing would reset it
    EXPECT_EQ(SkyChartKeyDown(c.key), 1);
    ASSERT_EQ(mount_.calls.size(), 3u) << c.key << " " << c.zoom;
    EXPECT_EQ(mount_.calls[0].name, "SetScopeMoveByKey");
    EXPECT_EQ(mount_.calls[1].name, "ScopeSetSlewRate");
    EXPECT_EQ(mount_.calls[1].mode, c.rate) << c.zoom;
    EXPECT_EQ(mount_.calls[2].name, "ScopeMove");
    EXPECT_EQ(mount_.calls[2].mode, c.direction) << c.key;
    EXPECT_EQ(LastScopePosition.dec, 12.5) << "no redraw";
  }
  mount_.calls.clear();
  mount_.encoder = true;
  ChartFrame.zoom = 4;
  ChartViewCentre = {100.0f, 20.0f};
  EXPECT_EQ(SkyChartKeyDown(0x27), 1);
  EXPECT_TRUE(mount_.calls.empty());
  EXPECT_NEAR(ChartViewCentre.longitude, 100.0f + GetZoomFovDeg(4) / 30, 1e-4) << "the encoder box's keys pan";
  EXPECT_EQ(SkyChartKeyDown(0x41), 0) << "not a chart key";
}

// The star-field steps: a short Left or Right press moves one step of fov / 30
// even when the key is already up; Up, Down and the page keys need a key
// still down; the view orientation reverses them.
TEST_F(ChartInteraction, StarFieldKeyStepsByOrientation) {
  Preferences.ChartType = 4;
  ZoomIndex = 4;
  DrawSkyChart();
  const float step = GetZoomFovDeg(4) / 30;
  const struct {
    int key, orientation;
    float dLon, dLat;
  } cases[] = {{0x25, 0, -1, 0}, {0x27, 0, 1, 0}, {0x25, 1, 1, 0},  {0x27, 2, -1, 0},
               {0x26, 0, 0, -1}, {0x28, 0, 0, 1}, {0x22, 1, 0, -1}, {0x26, 2, 0, 1}, {0x21, 2, 0, -1}};
  for (const auto& c : cases) {
    Preferences.ChartKeyFlip = c.orientation;
    ChartFrame.zoom = 4;
    ChartViewCentre = {100.0f, 20.0f};
    const bool vertical = c.dLat != 0;
    SkyChartKeyDown(c.key);
    if (vertical) {
      EXPECT_FLOAT_EQ(ChartViewCentre.latitude, 20.0f) << "a released Up/Down key does nothing: " << c.key;
      Hold(c.key, 1);  // ArrowKeyDown reads it once; the loop sees it up
    }
    EXPECT_NEAR(ChartViewCentre.longitude, 100.0f + c.dLon * step, 1e-4) << c.key << " " << c.orientation;
    EXPECT_NEAR(ChartViewCentre.latitude, 20.0f + c.dLat * step, 1e-4) << c.key << " " << c.orientation;
    EXPECT_EQ(ChartFrame.shifted, 0);
  }
}

// Held keys: the latitude stops at the poles (at 0 in Visible Sky), the
// longitude wraps at 0 and 360, whatever the orientation.
TEST_F(ChartInteraction, HeldStarFieldKeysClampAndWrap) {
  const struct {
    int mode, key, orientation;
    float lon, lat;
    int reads;
    float wantLon, wantLat;  // NAN: not checked
  } cases[] = {{4, 0x28, 0, 100, 80, 200, NAN, 90},  {4, 0x26, 0, 100, -80, 200, NAN, -90},
               {4, 0x26, 2, 100, 80, 200, NAN, 90},  {3, 0x26, 0, 100, 10, 200, NAN, 0},
               {2, 0x26, 0, 100, 10, 400, NAN, -90}, {3, 0x28, 2, 100, 10, 200, NAN, 0}};
  for (const auto& c : cases) {
    Preferences.ChartType = c.mode;
    Preferences.ChartKeyFlip = c.orientation;
    ZoomIndex = 4;
    DrawSkyChart();
    ChartViewCentre = {c.lon, c.lat};
    Hold(c.key, c.reads);
    EXPECT_FLOAT_EQ(ChartViewCentre.latitude, c.wantLat) << c.mode << " " << c.key << " " << c.orientation;
  }
  // Left from 1 step past 0 wraps below 360; Right wraps past 360.
  Preferences.ChartType = 4;
  Preferences.ChartKeyFlip = 0;
  DrawSkyChart();
  const float step = GetZoomFovDeg(ChartFrame.zoom) / 30;
  ChartViewCentre = {step / 2, 0};
  SkyChartKeyDown(0x25);
  EXPECT_NEAR(ChartViewCentre.longitude, 360 - step / 2, 1e-3);
  ChartViewCentre = {360 - step / 2, 0};
  SkyChartKeyDown(0x27);
  EXPECT_NEAR(ChartViewCentre.longitude, step / 2, 1e-3);
}

// A held key pans a step every 40 ms of the program's clock, each step a
// field of view over 30 (it panned as fast as it drew, steps with no time
// between them).
TEST_F(ChartInteraction, HeldKeyPansAtTheGlidePace) {
  Preferences.ChartType = 4;
  ZoomIndex = 4;
  DrawSkyChart();
  ChartViewCentre = {100.0f, 0.0f};
  std::vector<uint64_t> drawn;  // the clock at each step's drawing
  const plat::TextDrawWatcher before = plat::SetTextDrawWatcher([&](const plat::TextDraw&) {
    const uint64_t now = plat::GetClock().Ticks();
    if (drawn.empty() || drawn.back() != now) drawn.push_back(now);
  });
  Hold(0x27, 100);
  plat::SetTextDrawWatcher(before);
  // The last drawing is the whole chart once the key is up.
  ASSERT_GE(drawn.size(), 5u);
  for (size_t i = 1; i + 1 < drawn.size(); ++i) EXPECT_EQ(drawn[i] - drawn[i - 1], kKeyGlidePeriodMs) << i;
  const float step = GetZoomFovDeg(ChartFrame.zoom) / 30;
  EXPECT_NEAR(ChartViewCentre.longitude, 100.0f + static_cast<float>(drawn.size() - 1) * step, 1e-3);
}

// Before any drawing the pixel scales are 0: a drag does nothing and the
// shifted redraw draws nothing (it would divide by them).
TEST_F(ChartInteraction, ADragBeforeAnyDrawingDoesNothing) {
  for (const int mode : {0, 1}) {
    Preferences.ChartType = mode;
    ChartFrame.pixelScaleX = 0;
    ChartFrame.pixelScaleY = 0;
    ChartFrame.shifted = 0;
    ChartPenDown = {100, 100, 1};
    EXPECT_EQ(ChartPenDrag(130, 140), 0) << mode;
    EXPECT_EQ(ChartPenDown.flag, 1) << mode;
    const ChartColourTable& c = ChartColours;
    EXPECT_EQ(DrawShiftedChart(interactionSurface, 30, 40, 5, c.background, c.line, c.labels, c.red, 0, 21, 240, 320),
              -1);
  }
}

// "Improve Pointing" with an object chosen: the record is filled from the
// chosen object's entry (shown at row 0 under a filter, not entry 0), the
// measured angles come
// from the scope when a drive is chosen (RA times 15 on an equatorial mount),
// and the telescope angles follow the alignment method.
TEST_F(ChartInteraction, PointingStarRecordComesFromTheShownRow) {
  const auto add = [](int32_t index, int32_t code, const ObjectRecord& r) {
    ASSERT_EQ(AddSelectionEntry(index, code, SelectionList.entries.data(), r), 1);
    SelectionList.entryCount = ++SelectionList.shownCount;
  };
  const struct {
    const char* what;
    int drive, mount, alignMethod;
    bool alignDone;
    double wantHor, wantElv;  // NAN: the computed angles (checked below)
    double wantCHor;          // NAN: the computed RA in degrees
  } cases[] = {
      {"no drive, equatorial, own alignment not done", 0, 0, 0, false, NAN, NAN, 0.0},
      {"LX200, equatorial, own alignment done", 5, 0, 0, true, 15.0, 40.0, 1.0 * 57.29577951308232},
      {"LX200, alt-azimuth, external model", 5, 1, 1, false, 1.0, 40.0, NAN},
      {"LX200, equatorial, external model", 5, 0, 1, false, 15.0, 40.0, NAN},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SelectionList.shownCount = 0;
    SelectionList.entryCount = 0;
    add(0, kListBody, InteractionRecord(0, 5, 27, 3.0f, 15.0f));
    int galaxyType = 0;
    while (galaxyType < 42 && ObjectTypeClass(galaxyType) != 6) ++galaxyType;
    ObjectRecord galaxy = InteractionRecord(1, 31, galaxyType, 0.7123f, 41.269f);
    std::snprintf(galaxy.Name, sizeof galaxy.Name, "Andromeda Galaxy");
    add(30, kListMessier, galaxy);
    // Galaxies only: row 0 shows entry 1.
    SelectionList.shownCount = FilterSelectionList(4, SelectionList.entries.data(), SelectionList.entryCount);
    ASSERT_EQ(ShownSelectionEntry(0), 1);
    ChooseChartObject(galaxy, 1);
    Preferences.MountType = c.mount;
    Preferences.AlignMethod = c.alignMethod;
    mount_.drive = c.drive;
    mount_.alignDone = c.alignDone;
    mount_.calls.clear();
    mount_.positions = {{1.0, 40.0, true}};
    int32_t tracking = 0;
    ScopeMenuRun(6, &ChartTarget, &tracking);
    const std::vector<FakeMountCall> added = mount_.Named("NStarAddChosenStar");
    ASSERT_EQ(added.size(), 1u);
    ASSERT_EQ(mount_.Count("ComputeNStarCorrection"), 1);
    EXPECT_EQ(mount_.Named("ComputeNStarCorrection")[0].mode, 1);
    const AlignStarRecord& star = mount_.lastStar;
    EXPECT_EQ(star.source, 31);
    EXPECT_EQ(std::string(star.name), std::string(SelectionList.entries[1].Name()).substr(0, 9));
    EXPECT_EQ(star.catalogCode, SelectionList.entries[1].CatalogCode());
    // M31's apparent place in 2024 is about 0.35 degrees east and 0.13
    // north of its J2000 one; refraction is small at this altitude or absent.
    EXPECT_NEAR(star.Ra, 0.7123 * 15 + 0.35, 0.3);
    EXPECT_NEAR(star.Dec, 41.269 + 0.13, 0.3);
    EXPECT_EQ(mount_.Count("ScopeGetRaDec"), c.drive ? 1 : 0);
    if (std::isnan(c.wantHor)) {
      EXPECT_DOUBLE_EQ(added[0].a, star.Ra);
      EXPECT_DOUBLE_EQ(added[0].b, star.Dec);
    } else {
      EXPECT_DOUBLE_EQ(added[0].a, c.wantHor);
      EXPECT_DOUBLE_EQ(added[0].b, c.wantElv);
    }
    if (std::isnan(c.wantCHor)) {
      if (c.mount == 0) {
        EXPECT_DOUBLE_EQ(star.CHor, star.Ra);
        EXPECT_DOUBLE_EQ(star.CElv, star.Dec);
      }
    } else {
      EXPECT_NEAR(star.CHor, c.wantCHor, 1e-9);
    }
    EXPECT_EQ(star.CorrHor, star.CHor);
    EXPECT_EQ(star.CorrElv, star.CElv);
    FilterSelectionList(0, nullptr, 0);
  }
}

// "Get Scope RA&Dec" with a drive: a failed connection or reading leaves the
// target alone; in the Sky Map a scope below the horizon is said.
TEST_F(ChartInteraction, CentreOnScopeWithADrive) {
  struct KeptSite {
    ObserverSiteRecord site = ObserverSite;
    ~KeptSite() { ObserverSite = site; }
  } kept;
  ObserverSite.Latitude = 48.0f;
  ObserverSite.SinLatitude = static_cast<float>(std::sin(48.0 / 57.29577951308232));
  ObserverSite.CosLatitude = static_cast<float>(std::cos(48.0 / 57.29577951308232));
  const struct {
    const char* what;
    int mode;
    bool connects, reads;
    double ra, dec;
    bool moved;
    const char* said;
  } cases[] = {
      {"no connection", 0, false, true, 3.0, 89.0, false, nullptr},
      {"failed reading", 0, true, false, 3.0, 89.0, false, nullptr},
      {"Sky Map, near the pole", 0, true, true, 3.0, 89.0, true, nullptr},
      {"Sky Map, below the horizon", 0, true, true, 3.0, -89.0, true, "Your scope doesn't seem to point to the sky"},
      {"Whole Sky", 2, true, true, 5.5, 7.0, true, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Preferences.ChartType = c.mode;
    DrawSkyChart();
    info_.clear();
    mount_.calls.clear();
    mount_.connects = c.connects;
    // A reading in the frame of catalogue places becomes the target as it
    // is (one of date is taken back to J2000 first: tests/data's FramesRoad).
    mount_.positions = {{c.ra, c.dec, c.reads, kFrameJ2000}};
    ChartTarget = InteractionRecord(1, 31, 6, 0.7123f, 41.269f);
    SelectionList.currentRow = 3;
    int32_t tracking = 0;
    ScopeMenuRun(3, &ChartTarget, &tracking);
    EXPECT_EQ(mount_.Count("ScopeDisconnect"), 1);
    if (!c.moved) {
      EXPECT_FLOAT_EQ(ChartTarget.Ra, 0.7123f);
      EXPECT_EQ(SelectionList.currentRow, 3);
      EXPECT_TRUE(info_.messages().empty());
      continue;
    }
    EXPECT_FLOAT_EQ(ChartTarget.Ra, static_cast<float>(c.ra));
    EXPECT_FLOAT_EQ(ChartTarget.Dec, static_cast<float>(c.dec));
    EXPECT_EQ(SelectionList.currentRow, -1);
    if (c.said) {
      ASSERT_EQ(info_.messages().size(), 1u);
      EXPECT_EQ(info_.messages()[0].text1, c.said);
    } else {
      EXPECT_TRUE(info_.messages().empty());
    }
  }
}

TEST(ChartTapNames, StarFileStarsAreNamedWithinTheLabelBuffer) {
  const struct {
    uint32_t number;
    int32_t count, limit;
    const char* want;
  } cases[] = {{123400017u, 2500000, 140000, "TYC1234-17-1"}, {27989u, 118218, 140000, "HIP27989"},
               {27989u, 119999, 120000, "HIP27989"},           {27989u, 120000, 120000, "TYC0-27989-1"},
               {4294967295u, 2500000, 140000, "TYC42949-67295-1"}};
  for (const auto& c : cases) {
    char label[32];
    std::memset(label, 'x', sizeof label);
    StarFileLabel(label, sizeof label, c.number, c.count, c.limit);
    EXPECT_STREQ(label, c.want);
  }
  char tiny[6];
  StarFileLabel(tiny, sizeof tiny, 123400017u, 2500000, 140000);
  EXPECT_STREQ(tiny, "TYC12");
}

}  // namespace
