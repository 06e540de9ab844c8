// The chart's zoom, view direction, object-list rows, mode change and manual
// input, without catalogue files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "catalog/object_record_codec.h"
#include "catalog/object_tables.h"
#include "catalog/selection_list.h"
#include "skyview/chart_choice.h"
#include "skyview/chart_list.h"
#include "skyview/chart_time.h"
#include "skyview/chart_view.h"
#include "chart/chart_zoom.h"
#include "skyview/projection_engine.h"
#include "skyview/star_field.h"
#include "skyview/star_field_pick.h"
#include "skyview/star_layers.h"
#include "platform/harness.h"
#include "shell/display_scale.h"
#include "shell/draw_target.h"
#include "compute/calendar.h"
#include "compute/sidereal.h"
#include "records/preferences.h"
#include "tests/chart/chart_fixture.h"

namespace {

constexpr double kZoomRad = 57.29577951308232;
constexpr double kZoomQ24 = 16777216.0;

class ChartZoom : public ::testing::Test {
 protected:
  void SetUp() override {
    Preferences = {};
    ResetChartState();
    ASSERT_EQ(AllocSelectionList(), 1);
  }
  void TearDown() override {
    FreeSelectionList();
    SelectionList = {};
    Preferences = {};
    ObserverSite = {};
    ProjectionState = {};
    StarFieldView = {};
    ChartViewCentre = {};
    ChartListRowCount = nullptr;
    ResetChartState();
  }
  // One entry: type, the height component of its vector, off-screen mark.
  void Put(int i, const char* name, int type, int32_t z, int offScreen) {
    SelectionEntry& e = SelectionList.entries[size_t(i)];
    std::memset(e.bytes, 0, sizeof e.bytes);
    e.SetName(name);
    e.SetObjectNumber(i + 1);
    e.SetTypeIndex(static_cast<int16_t>(type));
    e.SetDirection(2, z);
    e.SetScreenMark(static_cast<uint16_t>(offScreen));
  }
  void FillFive() {
    // Entries: a planet above, a galaxy below the horizon, a star off the
    // drawn chart, a nebula above, a galaxy above.
    Put(0, "Mars", TypeOfClass(1), 1 << 23, 0);
    Put(1, "M31", TypeOfClass(6), -(1 << 23), 0);
    Put(2, "Vega", TypeOfClass(11), 1 << 23, 1);
    Put(3, "M42", TypeOfClass(8), 1 << 22, 0);
    Put(4, "M51", TypeOfClass(6), 1 << 22, 0);
    SelectionList.entries[5].SetObjectNumber(-1);
    SelectionList.entryCount = 5;
    SelectionList.shownCount = 5;
    for (int i = 0; i < 5; ++i) {
      SelectionList.shownIndex[size_t(i)] = i;
      SelectionList.shownEntries[size_t(i)] = &SelectionList.entries[size_t(i)];
    }
    SelectionList.classFilter = 0;
    SelectionList.currentRow = -1;
  }
  static int TypeOfClass(int cls) {
    for (int t = 0; t < kObjectTypes; ++t)
      if (ObjectTypeClass(t) == cls) return t;
    return -1;
  }
  static std::string ShownNames() {
    std::string s;
    for (int r = 0; r < SelectionList.shownCount; ++r) {
      if (!s.empty()) s += ",";
      s += SelectionList.shownEntries[size_t(r)]->Name();
    }
    return s;
  }
};

TEST_F(ChartZoom, ZoomIsClampedAndKeptApartPerMode) {
  const struct { int mode, asked, result, zoomIndex, horizonIndex; } cases[] = {
      {0, -3, 0, 0, 5}, {0, 20, 12, 12, 5}, {2, 7, 7, 7, 5}, {1, 3, 3, 4, 3}, {1, 99, 12, 4, 12},
  };
  for (const auto& c : cases) {
    ZoomIndex = 4;
    HorizonZoomIndex = 5;
    if (c.mode != 1) HorizonZoomIndex = 5;
    Preferences.ChartType = c.mode;
    ChartFrame.lastCentred = 3;
    EXPECT_EQ(SetChartZoom(c.asked), c.result) << c.mode << " " << c.asked;
    EXPECT_EQ(ZoomIndex, c.mode == 1 ? 4 : c.zoomIndex) << c.mode << " " << c.asked;
    EXPECT_EQ(HorizonZoomIndex, c.horizonIndex) << c.mode << " " << c.asked;
    EXPECT_EQ(ChartFrame.lastCentred, -2) << "the next drawing recentres";
  }
}

TEST_F(ChartZoom, ViewDirectionsTurnTheMapAndTheStarField) {
  // Facing the row's azimuth 45 r: the Sky Map turned by azimuth - 180, the
  // star field's longitude the negated azimuth.
  const struct { int row, turn; float longitude; } cases[] = {
      {0, -180, 0}, {1, -135, 315}, {2, -90, 270}, {3, -45, 225},
      {4, 0, 180},  {5, 45, 135},   {6, 90, 90},   {7, 135, 45},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ViewDirectionTurnAngle(c.row), c.turn) << c.row;
    EXPECT_EQ(ViewDirectionLongitude(c.row), c.longitude) << c.row;
  }
}

TEST_F(ChartZoom, ViewWordOfTheZoomStopsAtWord149) {
  const struct { int zoom, word; } cases[] = {{-4, 140}, {0, 140}, {8, 148}, {9, 149}, {10, 149}, {12, 149}, {40, 149}};
  for (const auto& c : cases) EXPECT_EQ(ZoomViewWord(c.zoom), c.word) << c.zoom;
  Preferences.ZoomView[9] = 2;
  Preferences.ZoomView[3] = 1;
  ChartFrame.zoom = 12;
  EXPECT_EQ(GetZoomViewSetting(), 2) << "0.5 degree reads the View of word 149";
  ChartFrame.zoom = 3;
  EXPECT_EQ(GetZoomViewSetting(), 1);
}

TEST_F(ChartZoom, ObjectListRowsByModeAndFilter) {
  // Row 4 "Galaxy"; rows 0 and outside 0..10 show every type.
  const struct { int mode, filter; const char* shown; } cases[] = {
      {2, 0, "Mars,M31,Vega,M42,M51"}, {3, 0, "Mars,Vega,M42,M51"}, {0, 0, "Mars,M31,M42,M51"},
      {1, 0, "Mars,M31,M42,M51"},      {2, 4, "M31,M51"},          {3, 4, "M51"},
      {4, 6, "Mars"},                  {2, 5, "M42"},              {2, 42, "Mars,M31,Vega,M42,M51"},
      {2, -3, "Mars,M31,Vega,M42,M51"},
  };
  for (const auto& c : cases) {
    FillFive();
    Preferences.ChartType = c.mode;
    ApplyTypeFilter(c.filter);
    EXPECT_EQ(ShownNames(), c.shown) << "mode " << c.mode << " filter " << c.filter;
    EXPECT_EQ(SelectionList.entryCount, 5);
    FilterSelectionList(0, nullptr, 0);
  }
}

// The current row is the chosen object's, wherever a filter puts it; hidden,
// it has none and stays chosen; nothing chosen, no row.
TEST_F(ChartZoom, CurrentRowIsTheChosenObjectsRow) {
  ChartListRowCount = [](int n) { SelectionList.entries.back().SetObjectNumber(n); };
  FillFive();
  Preferences.ChartType = 2;
  ChooseChartEntry(4);  // M51
  ApplyTypeFilter(4);
  EXPECT_EQ(SelectionList.currentRow, 1) << "M51 is the second galaxy";
  EXPECT_EQ(SelectionList.entries.back().ObjectNumber(), 2) << "the control gets the row count";
  ChooseChartEntry(1);        // M31
  Preferences.ChartType = 3;  // below the horizon now
  FillObjectList();
  EXPECT_EQ(ShownNames(), "M51");
  EXPECT_EQ(SelectionList.currentRow, -1) << "not M51, the row before it or after it";
  EXPECT_EQ(ChosenEntry(), 1);
  Preferences.ChartType = 2;
  FillObjectList();
  EXPECT_EQ(SelectionList.currentRow, 0) << "M31 shown again";
  ApplyTypeFilter(5);
  EXPECT_EQ(ShownNames(), "M42");
  EXPECT_EQ(SelectionList.currentRow, -1);
  ResetChartChoice();
  ApplyTypeFilter(0);
  EXPECT_EQ(SelectionList.currentRow, -1) << "nothing chosen, no row";
  ApplyTypeFilter(6);
  Preferences.ChartType = 0;
  SelectionList.entries[0].SetScreenMark(1);
  FillObjectList();
  EXPECT_EQ(SelectionList.shownCount, 0);
  EXPECT_EQ(SelectionList.currentRow, -1) << "no rows, no current row";
}

// With a filter on, a shown row is not the entry of the same index: what the
// chart takes at its opening is the entry handed to it, or before any choice
// the entry at the list's current row, and the current row stays a row.
TEST_F(ChartZoom, TheChartTakesTheHandedEntryNotTheEntryOfTheRowsIndex) {
  struct Case {
    const char* what;
    int currentRow;  // a row of the galaxy rows (M31, M51)
    int handed;      // the entry handed, -2 nothing handed
    bool chosenBefore;
    const char* taken;
    int rowAfter;
  };
  const Case cases[] = {
      {"the current row, nothing chosen yet", 1, -2, false, "M51", 1},
      {"the first row, nothing chosen yet", 0, -2, false, "M31", 0},
      {"an entry handed, another row current", 0, 4, false, "M51", 1},
      {"an entry handed over an earlier choice", 1, 1, true, "M31", 0},
      {"an entry handed that the filter hides", 1, 3, true, "M42", -1},
      {"a return: the earlier choice", 0, -2, true, "Mars", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FillFive();
    ResetChartChoice();
    if (c.chosenBefore) ChooseChartEntry(0);  // Mars
    // The galaxy filter: rows 0 and 1 show entries 1 (M31) and 4 (M51).
    SelectionList.shownCount = 2;
    SelectionList.shownIndex[0] = 1;
    SelectionList.shownIndex[1] = 4;
    SelectionList.shownEntries[0] = &SelectionList.entries[1];
    SelectionList.shownEntries[1] = &SelectionList.entries[4];
    SelectionList.currentRow = c.currentRow;
    if (c.handed != -2) HandChartEntry(c.handed);
    EXPECT_EQ(SelectionList.currentRow, c.currentRow) << "handing leaves the row as it is";
    TakeHandedChoice();
    ASSERT_GE(ChosenEntry(), 0);
    EXPECT_STREQ(SelectionList.entries[size_t(ChosenEntry())].Name(), c.taken);
    EXPECT_EQ(SelectionList.currentRow, c.rowAfter);
    EXPECT_EQ(ChartChoice.handed, 0);
  }
}

// Tonight's list hands the picked entry; sorting the list or deleting
// another entry before the chart opens moves that object to another index,
// and the chart opens on the object picked, not on what the index holds now.
TEST_F(ChartZoom, TheHandedObjectIsTakenWhereTheListMovedIt) {
  struct Case {
    const char* what;
    int handed;
    void (*change)();
    const char* taken;
  };
  const Case cases[] = {
      {"the list reversed", 1, [] { std::reverse(SelectionList.entries.begin(), SelectionList.entries.begin() + 5); },
       "M31"},
      {"the list sorted by name", 0, [] { SortSelectionByName(5); }, "Mars"},
      {"an earlier entry deleted", 4, [] { DeleteSelectionEntry(1); }, "M51"},
      {"the list unchanged", 3, [] {}, "M42"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FillFive();
    ResetChartChoice();
    ChooseChartEntry(2);  // Vega, chosen before
    HandChartEntry(c.handed);
    c.change();
    FilterSelectionList(0, SelectionList.entries.data(), SelectionList.entryCount);
    TakeHandedChoice();
    ASSERT_GE(ChosenEntry(), 0);
    EXPECT_STREQ(SelectionList.entries[size_t(ChosenEntry())].Name(), c.taken);
  }
}

TEST_F(ChartZoom, ListActionsOfTheTypePopup) {
  const struct { int row, form, managerMode; } cases[] = {{8, 1800, -1}, {9, 1050, 0}, {10, 1050, 1}};
  for (const auto& c : cases) {
    FillFive();
    const ObjectListAction a = ApplyTypeFilter(c.row);
    EXPECT_EQ(a.form, c.form) << c.row;
    EXPECT_EQ(a.managerMode, c.managerMode) << c.row;
    EXPECT_EQ(SelectionList.classFilter, 0) << "the filter goes back to All";
    EXPECT_EQ(SelectionList.entryCount, 5) << "the list is kept";
  }
  FillFive();
  SelectionList.currentRow = 2;
  const ObjectListAction clear = ApplyTypeFilter(kTypeRowClearList);
  EXPECT_EQ(clear.form, 0);
  EXPECT_EQ(SelectionList.entryCount, 0);
  EXPECT_EQ(SelectionList.shownCount, 0);
  EXPECT_EQ(SelectionList.classFilter, 0);
  EXPECT_EQ(SelectionList.entries[0].ObjectNumber(), -1);
  EXPECT_EQ(SelectionList.currentRow, -1);
}

TEST_F(ChartZoom, RefreshLeavesAListNeverFilledAlone) {
  static int seen;
  seen = -7;
  ChartListRowCount = [](int n) { seen = n; };
  SelectionList.shownCount = -1;
  RefreshChartList();
  EXPECT_EQ(seen, -7);
  SelectionList.shownCount = 3;
  RefreshChartList();
  EXPECT_EQ(seen, 3);
}

TEST_F(ChartZoom, ManualInputRecordsAreNumberedUserObjects) {
  SetChartSite(50.0, 0.0, 0);
  CurrentYear = 2024, CurrentMonth = 3, CurrentDay = 20, CurrentHour = 22, CurrentMinute = 0, CurrentSecond = 0;
  ManualInputCounter = 30000;
  ObjectRecord a{}, b{};
  MakeManualInputRecord(1, "Manual Input", "12:30:00", "-10:00:00", &a);
  MakeManualInputRecord(1, "A name longer than nineteen", "12.5", "-10", &b);
  EXPECT_EQ(a.Catalog, 63u);
  EXPECT_EQ(a.Type, 19);
  EXPECT_STREQ(a.Name, "Manual Input");
  EXPECT_NEAR(a.Ra, 12.5, 1e-5);
  EXPECT_NEAR(a.Dec, -10.0, 1e-5);
  EXPECT_EQ(a.Number, 30000);
  EXPECT_EQ(b.Number, 30001);
  EXPECT_EQ(std::strlen(b.Name), 19u);
  EXPECT_NEAR(b.Ra, 12.5, 1e-5);

  // Due south at altitude 30 from latitude 50: Dec -10 on the meridian, RA = LST.
  ChartLst.hours = 7.25f;
  ObjectRecord s{};
  MakeManualInputRecord(0, "Manual Input", "180", "30", &s);
  EXPECT_NEAR(s.Dec, -10.0, 1e-3);
  EXPECT_NEAR(s.Ra, 7.25, 1e-4);
  EXPECT_EQ(s.Number, 30002);
}

// A place that does not read makes no record and uses no number.
TEST_F(ChartZoom, ManualInputRefusesPlacesThatDoNotRead) {
  ManualInputCounter = 30000;
  struct Case { int raDec; const char* first; const char* second; };
  const Case cases[] = {{1, "2147483648", "10"}, {1, "-1", "10"}, {1, "12", "-91"}, {1, "", "0"},
                        {0, "361", "10"},        {0, "10", "nan"}, {0, "10", "90:00:01"}};
  for (const Case& c : cases) {
    ObjectRecord r{};
    r.Number = 7;
    EXPECT_FALSE(MakeManualInputRecord(c.raDec, "x", c.first, c.second, &r)) << c.first << " " << c.second;
    EXPECT_EQ(r.Number, 7);
  }
  EXPECT_EQ(ManualInputCounter, 30000);
}

// From Whole Sky (horizon frame) to Equatorial Sky and back, the sky point
// under the chart's centre stays there: the view centre is converted in
// degrees (a fifteenth of the longitude would land elsewhere).
TEST_F(ChartZoom, StarFieldModeChangeKeepsTheCentre) {
  SetChartSite(48.0, -11.0, 60);
  CurrentYear = 2024, CurrentMonth = 11, CurrentDay = 5, CurrentHour = 21, CurrentMinute = 30, CurrentSecond = 0;
  ChartFrame.chartRect = {0, 21, 480, 619};
  const int cx = 240, cy = 21 + 619 / 2;
  // What DrawStarField leaves for the picking: the view about ChartViewCentre.
  const auto drawn = [&] {
    StarFieldView = {};
    StarFieldView.centreX = cx;
    StarFieldView.centreY = cy;
    StarFieldView.centreRa = static_cast<FixAngle>(ChartViewCentre.longitude / kZoomRad * kZoomQ24);
    StarFieldView.centreDec = static_cast<FixAngle>(ChartViewCentre.latitude / kZoomRad * kZoomQ24);
    StarFieldView.scaleX = StarFieldView.scaleY = 300;  // pixels per radian near the centre
  };
  const auto centreSky = [&](double* ra, double* dec) {
    FixAngle r = 0, d = 0;
    ScreenToSky(cx, cy, &r, &d);
    *ra = r / kZoomQ24;
    *dec = d / kZoomQ24;
  };
  const struct { float lon, lat; } starts[] = {{200.0f, 35.0f}, {20.0f, 60.0f}, {300.0f, 5.0f}};
  for (const auto& st : starts) {
    Preferences.ChartType = 2;
    SetSkyProjection(1, CurrentYear, CurrentMonth, CurrentDay, CurrentHour, CurrentMinute, 0, 1);
    SetChartViewCentre(st.lon, st.lat);
    drawn();
    double ra0, dec0, ra1, dec1, ra2, dec2;
    centreSky(&ra0, &dec0);
    SwitchChartMode(4, 5);
    EXPECT_EQ(Preferences.ChartType, 4);
    drawn();
    centreSky(&ra1, &dec1);
    SwitchChartMode(2, 5);
    drawn();
    centreSky(&ra2, &dec2);
    const auto pixels = [](double ra, double dec, double r0, double d0) {
      const double c = std::sin(dec) * std::sin(d0) + std::cos(dec) * std::cos(d0) * std::cos(ra - r0);
      return std::acos(std::fmin(1.0, c)) * 300.0;
    };
    EXPECT_LT(pixels(ra1, dec1, ra0, dec0), 1.0) << st.lon << " to Equatorial Sky";
    EXPECT_LT(pixels(ra2, dec2, ra0, dec0), 1.0) << st.lon << " and back";
  }
}

TEST_F(ChartZoom, ModeChangeFromTheSkyMapConvertsNothing) {
  SetChartSite(48.0, -11.0, 60);
  CurrentYear = 2024, CurrentMonth = 11, CurrentDay = 5, CurrentHour = 21, CurrentMinute = 30;
  ChartViewCentre = {123.0f, 45.0f};
  Preferences.ChartType = 0;
  SwitchChartMode(2, 6);
  EXPECT_EQ(Preferences.ChartType, 2);
  EXPECT_EQ(ChartViewCentre.longitude, 123.0f);
  EXPECT_EQ(ChartViewCentre.latitude, 45.0f);
  EXPECT_EQ(ZoomIndex, 6) << "the popup's zoom goes with the mode";
  EXPECT_EQ(ProjectionState.rotate, 1);
  SwitchChartMode(1, 3);
  EXPECT_EQ(HorizonZoomIndex, 3) << "Horizon View takes the zoom the popup shows";
}

// A mode that hides the chosen object drops its row, not the choice: the
// next mode that shows it shows its row again.
TEST_F(ChartZoom, ModeChangeKeepsTheChosenObject) {
  FillFive();
  Preferences.ChartType = 2;
  ChooseChartEntry(1);  // M31, below the horizon
  SwitchChartMode(3, 4);
  EXPECT_EQ(SelectionList.currentRow, -1);
  EXPECT_EQ(ChosenEntry(), 1);
  SwitchChartMode(2, 4);
  EXPECT_EQ(SelectionList.currentRow, 1);
  ChooseChartEntry(3);  // M42
  SwitchChartMode(3, 4);
  EXPECT_EQ(SelectionList.currentRow, 2) << "M42 is row 2 of Visible Sky's rows";
  SwitchChartMode(4, 4);
  EXPECT_EQ(SelectionList.currentRow, 3) << "M42 is row 3 of every entry";
}

}  // namespace

namespace {

TEST(ChartPenZones, TopRowToolColumnAndCornersStartNoStroke) {
  InitDisplayScaleFromDpi(96, 96);
  const struct { int x, y, hideToolBar, hideCompass; ChartPenZone zone; } cases[] = {
      {120, 0, 0, 0, kPenTopRow},       {239, 20, 0, 0, kPenTopRow},      {120, 21, 0, 0, kPenChart},
      {229, 100, 0, 0, kPenToolColumn}, {229, 100, 1, 0, kPenChart},      {228, 100, 0, 0, kPenChart},
      {235, 181, 0, 0, kPenChart},      {10, 300, 0, 0, kPenCompass},     {10, 300, 0, 1, kPenChart},
      {60, 300, 0, 0, kPenChart},       {215, 315, 0, 0, kPenCorner},     {239, 315, 1, 0, kPenChart},
  };
  for (const auto& c : cases) {
    Preferences = {};
    Preferences.HideToolBar = c.hideToolBar;
    Preferences.HideCompass = c.hideCompass;
    EXPECT_EQ(ChartPenZoneAt(c.x, c.y, 240, 320), c.zone) << c.x << "," << c.y;
  }
  InitDisplayScaleFromDpi(192, 192);
  EXPECT_EQ(ChartPenZoneAt(300, 41, 480, 640), kPenTopRow) << "the top row is 21 scaled pixels";
  EXPECT_EQ(ChartPenZoneAt(300, 42, 480, 640), kPenChart);
  // The compass drawn near (50, 570) at this size answers there.
  Preferences = {};
  EXPECT_EQ(ChartPenZoneAt(50, 570, 480, 640), kPenCompass);
  EXPECT_EQ(ChartPenZoneAt(119, 639, 480, 640), kPenCompass);
  EXPECT_EQ(ChartPenZoneAt(120, 600, 480, 640), kPenChart);
  EXPECT_EQ(ChartPenZoneAt(458, 100, 480, 640), kPenToolColumn);
  InitDisplayScaleFromDpi(96, 96);
  Preferences = {};
}

// The pixels of a list row's symbol cell (18 x 15 at the corner) of a
// bare 40 x 20 offscreen that draw(offscreen) paints, row by row.
template <typename Draw>
std::vector<uint32_t> SymbolCellPixels(Draw draw) {
  OffscreenWindow* s = CreateOffscreenDIB(40, 20, 16, 0);
  s->bitmap->Fill(0);
  OffscreenWindow* previous = SetDrawTarget(s);
  draw(s);
  SetDrawTarget(previous);
  std::vector<uint32_t> px;
  for (int y = 0; y < 15; ++y)
    for (int x = 0; x < 18; ++x) px.push_back(s->bitmap->get(x, y));
  DeleteOffscreen(s);
  return px;
}

// A list star of 3.5 is painted with the sprite of magnitude class 3.
TEST(ChartListRow, StarRowUsesTheTruncatedMagnitudeSprite) {
  plat::Harness harness{plat::HarnessOptions{240, 320, 96}};
  InitDisplayScaleFromDpi(96, 96);
  Preferences = {};
  ResetChartState();
  ASSERT_EQ(AllocSelectionList(), 1);
  SelectionEntry& e = SelectionList.entries[0];
  std::memset(e.bytes, 0, sizeof e.bytes);
  e.SetName("Star");
  e.SetObjectNumber(1);
  e.SetTypeIndex(30);
  e.SetMagnitude10(35);
  e.SetExtraAndClass(0, 3);
  SelectionList.entryCount = 1;
  SelectionList.shownCount = 1;
  SelectionList.shownIndex[0] = 0;
  SelectionList.shownEntries[0] = &e;
  const auto row = SymbolCellPixels([](OffscreenWindow*) { DrawChartListRow(0, 0, 0); });
  const auto three = SymbolCellPixels([](OffscreenWindow* s) { DrawStarSprite(s, ChartFrame.zoom, 3, 3, 7, 7); });
  const auto four = SymbolCellPixels([](OffscreenWindow* s) { DrawStarSprite(s, ChartFrame.zoom, 4, 3, 7, 7); });
  EXPECT_EQ(row, three);
  EXPECT_NE(three, four) << "the classes must differ for the test to mean anything";
  FreeStarSprites();
  FreeSelectionList();
  SelectionList = {};
  ResetChartState();
}

}  // namespace

namespace {

// The chart's object popup draws a row's symbol as the chart and tonight's
// list draw it: a line of the planet type that is no body (its own "Mars"
// under Jupiter's number, one with no name under Saturn's) takes a user
// object's symbol, not the disc of the body its number names; Jupiter keeps
// its disc. So does a user's own star line (no colour index), where a bright
// star keeps its sprite.
TEST(ChartListRow, AnOwnPlanetLineShowsAUserObjectsSymbol) {
  plat::Harness harness{plat::HarnessOptions{240, 320, 96}};
  InitDisplayScaleFromDpi(96, 96);
  Preferences = {};
  ResetChartState();
  ASSERT_EQ(AllocSelectionList(), 1);
  struct Row {
    const char* name;
    int catalog, number, type, listCode, recordIndex;
  };
  const Row rows[] = {
      {"Jupiter", kCatPlanet, 5, 27, kListBody, 5},
      {"Mars", kCatPlanet, 5, 27, kListMemo, 5},
      {"", kCatPlanet, 6, 27, kListMemo, 6},
      {"Garden", kCatUser, 7, 0, kListMemo, 7},
      // A user's own star lines: of the user catalogue's prefix, and one
      // with no name under a bright star's number.
      {"MagF", kCatUser, 35, 30, kListStar, 4},
      {"2", kCatBrightStars, 2, 30, kListMemo, 2},
      {"Sirius", kCatBrightStars, 0, 30, kListStar, 0},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SelectionEntry& e = SelectionList.entries[i];
    std::memset(e.bytes, 0, sizeof e.bytes);
    e.SetName(rows[i].name);
    e.SetCatalogCode(static_cast<int16_t>(rows[i].catalog));
    e.SetObjectNumber(rows[i].number);
    e.SetTypeIndex(static_cast<int16_t>(rows[i].type));
    e.SetListCode(static_cast<uint16_t>(rows[i].listCode));
    e.SetRecordIndex(static_cast<int16_t>(rows[i].recordIndex));
    e.SetMagnitude10(90);
    SelectionList.shownIndex[i] = static_cast<int32_t>(i);
    SelectionList.shownEntries[i] = &e;
  }
  SelectionList.entryCount = SelectionList.shownCount = static_cast<int32_t>(std::size(rows));
  // The symbol's cell of a row, the name beside it left out.
  const auto symbol = [](int row) {
    return SymbolCellPixels([row](OffscreenWindow*) { DrawChartListRow(row, 0, 0); });
  };
  const std::vector<uint32_t> user = symbol(3);
  EXPECT_EQ(symbol(1), user) << "the own \"Mars\" under 5";
  EXPECT_EQ(symbol(2), user) << "the line with no name under 6";
  EXPECT_NE(symbol(0), user) << "Jupiter";
  EXPECT_EQ(symbol(4), user) << "the user catalogue's star \"MagF\"";
  EXPECT_EQ(symbol(5), user) << "the star line with no name under 2";
  EXPECT_NE(symbol(6), user) << "Sirius";
  FreeSelectionList();
  SelectionList = {};
  ResetChartState();
}

}  // namespace
