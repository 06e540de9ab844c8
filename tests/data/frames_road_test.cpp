// Every road that hands the chart an object ends with the chart drawing it
// where it stands in the observer's sky, and every readout giving the place
// the Correction setting names: the Moon by the finder, the object
// information's Chart, the main menu's Planet button, the planet
// assistant's Sky and the NightTripper's Chart, in the five chart modes, at Paris in 2026 and 2100, with
// the Correction geocentric and topocentric; the scope's cross on the star an
// LX200 (mountsim on a pseudo-terminal) was sent to, and "Get Scope RA&Dec"
// writing that star's J2000 place into the Position input; the main menu's
// bright stars at their place of the date. The running program over the
// built catalogue files, against PyEphem and ERFA
// (tests/reference/chart_roads_erfa.py, tests/chart/data/chart_roads.csv).
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "assistants/planet_assistant_state.h"
#include "catalog/default_stars.h"
#include "catalog/object_info_state.h"
#include "catalog/selected_object.h"
#include "catalog/selection_list.h"
#include "chart/chart_draw.h"
#include "chart/compass_chart_form.h"
#include "chart/chart_scope_menu.h"
#include "compute/angle_format.h"
#include "compute/number_text.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "resources/finder_template.h"
#include "resources/ids.h"
#include "resources/night_tripper_template.h"
#include "resources/object_info_template.h"
#include "resources/planet_assistant_template.h"
#include "resources/scope_control_template.h"
#include "resources/sky_chart_template.h"
#include "platform/controls.h"
#include "shell/control_blocks.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "shell/popups.h"
#include "skyview/chart_labels.h"
#include "skyview/chart_scope.h"
#include "skyview/chart_state.h"
#include "skyview/star_field.h"
#include "tests/support/field_value.h"
#include "tests/support/program_fixture.h"
#include "tools/mountsim/mountsim.h"

namespace fs = std::filesystem;

namespace {

constexpr double kFrRad = 57.29577951308232;

// A row of chart_roads.csv: places a (hours, degrees) and b, the observed
// altitude and azimuth, the J2000 place.
struct FrRow {
  std::string kind, name;
  int hip = 0, y = 0, mo = 0, d = 0, h = 0, mi = 0;
  double aRa = 0, aDec = 0, bRa = 0, bDec = 0, alt = 0, az = 0, ra2000 = 0, dec2000 = 0;
  std::string Label() const { return name + " " + std::to_string(y); }
};

std::vector<FrRow> FrRows(const std::string& kind) {
  std::ifstream in(std::string(ORV_SOURCE_DIR) + "/tests/chart/data/chart_roads.csv");
  std::vector<FrRow> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    for (char& c : line)
      if (c == ',') c = ' ';
    std::istringstream s(line);
    FrRow r;
    s >> r.kind >> r.name >> r.hip >> r.y >> r.mo >> r.d >> r.h >> r.mi >> r.aRa >> r.aDec >> r.bRa >> r.bDec >>
        r.alt >> r.az >> r.ra2000 >> r.dec2000;
    if (r.kind == kind) rows.push_back(r);
  }
  return rows;
}

// Degrees between two places given in hours and degrees.
double FrSeparation(double ra1, double dec1, double ra2, double dec2) {
  const double d = 1 / kFrRad;
  const double c = std::sin(dec1 * d) * std::sin(dec2 * d) +
                   std::cos(dec1 * d) * std::cos(dec2 * d) * std::cos((ra1 - ra2) * 15 * d);
  return std::acos(std::fmax(-1.0, std::fmin(1.0, c))) * kFrRad;
}

// Degrees between two horizontal places (azimuth, altitude in degrees).
double FrHorizonSeparation(double az1, double alt1, double az2, double alt2) {
  return FrSeparation(az1 / 15, alt1, az2 / 15, alt2);
}

class FramesRoad : public ProgramTest {
 protected:
  void TearDown() override {
    ::unsetenv("ORVINELLE_SERIAL");
    ProgramTest::TearDown();
  }
  // The program over the build folder's catalogues at Paris, the device
  // clock at the row's local time; the chart mode and Correction given.
  void StartAt(const FrRow& r, int mode, int correction, const std::string& serial = "", int scale = 1) {
    if (!fs::exists(fs::path(ORV_BUILD_DIR) / "data" / "orvinelle_default_stars.ppc"))
      GTEST_SKIP() << "run scripts/build-data.sh first";
    ResetProgramState();
    fs::remove_all(home_);
    if (!serial.empty()) ::setenv("ORVINELLE_SERIAL", serial.c_str(), 1);
    plat::SetProgramFolder(std::string(ORV_BUILD_DIR) + "/");
    plat::HarnessOptions options{240 * scale, 320 * scale, 96 * scale};
    options.start = plat::DateTime{r.y, r.mo, r.d, r.h, r.mi, 0};
    Start(options, /*noSimulation=*/!serial.empty());
    ASSERT_FALSE(HasFatalFailure());
    Settle();
    info_->clear();
    ObserverSite.Latitude = 48.8566f;
    ObserverSite.Longitude = -2.3522f;
    ObserverSite.Elevation = 0;
    ObserverSite.GmtOffset = 60;
    ObserverSite.SinLatitude = static_cast<float>(std::sin(48.8566 / kFrRad));
    ObserverSite.CosLatitude = static_cast<float>(std::cos(48.8566 / kFrRad));
    ObserverSite.Temperature = 10;
    ObserverSite.Pressure = 1010;
    Preferences.ChartType = mode;
    Preferences.Correction = correction;
    Preferences.TimeUpdate = 1;  // the program's time stays the row's
    SetCurrentDateTime(r.y, r.mo, r.d, r.h, r.mi, 0);
  }
  void ToForm(uint32_t form, const std::function<void()>& act) {
    act();
    if (GetCurrentFormId() != form) {
      ASSERT_TRUE(RunUntilForm(form)) << form;
    }
    Settle();
  }
  std::string Text(int id) const { return plat::GetDialogItemText(OpenFormWindow, id); }
  // The row a list popup shows for that text, -1 when none.
  int RowNamed(int listId, const std::string& text) const {
    const plat::WindowId list = Control(listId);
    for (int r = 0; r < GetListRowCount(list); ++r)
      if (NarrowText(plat::ListViewText(list, r)).rfind(text, 0) == 0) return r;
    return -1;
  }
};

// The roads that hand the Moon to the chart.
enum class MoonRoad { kFinder, kObjectInfo, kMainMenuPlanets, kPlanetAssistant, kNightTripper };

struct MoonRoadCase {
  const char* name;
  MoonRoad road;
};
constexpr MoonRoadCase kMoonRoads[] = {{"finder", MoonRoad::kFinder},
                                       {"object information", MoonRoad::kObjectInfo},
                                       {"main menu Planet", MoonRoad::kMainMenuPlanets},
                                       {"planet assistant Sky", MoonRoad::kPlanetAssistant},
                                       {"NightTripper Chart", MoonRoad::kNightTripper}};

// The Moon at Paris, 53' higher seen from the Earth's centre than from the
// site in 2026: by every road, in every mode and under both Correction
// settings, the chart's mark (read back by the Position input's Az/Alt at
// its pixel) stands at ERFA's observed place of the topocentric Moon, the
// Moon's list entry holds its topocentric place of date, and the bottom line
// and the object information give the place the Correction names. Before,
// the finder and the object information handed the geocentric place, which
// the chart drew 53' (32' in 2100) too high under the geocentric setting,
// and under it the object information gave the chart's list entry's
// topocentric place, 44' from the geocentric one.
TEST_F(FramesRoad, TheMoonStandsWhereTheSiteSeesItByEveryRoad) {
  const std::vector<FrRow> moons = FrRows("moon");
  ASSERT_EQ(moons.size(), 2u);
  int marks = 0;
  for (const FrRow& r : moons) {
    for (const MoonRoadCase& road : kMoonRoads) {
      for (int mode = 0; mode <= 4; ++mode) {
        for (const int correction : {kGeocentric, kTopocentric}) {
          SCOPED_TRACE(r.Label() + " " + road.name + " mode " + std::to_string(mode) + " correction " +
                       std::to_string(correction));
          StartAt(r, mode, correction);
          if (IsSkipped()) return;
          ASSERT_FALSE(HasFatalFailure());
          switch (road.road) {
            case MoonRoad::kFinder: {
              OpenFinder(kFormMainMenu, kCatPlanet);
              ASSERT_TRUE(RunUntilForm(kFormFinder));
              Settle();
              const int moon = RowNamed(kCtlFinderObjectList, "Moon");
              ASSERT_GE(moon, 0);
              ASSERT_TRUE(ChooseInPopup(kCtlFinderObject, kCtlFinderObjectList, moon, true));
              ToForm(kFormSkyChart, [&] { Tap(kCtlFinderSky); });
              break;
            }
            case MoonRoad::kObjectInfo: {
              ToForm(kFormObjectInfo, [&] { GotoForm(kFormObjectInfo); });
              ASSERT_TRUE(ChooseInPopup(kCtlInfoTab, kCtlInfoTabList, kInfoTabPlanets, true));
              const int moon = RowNamed(kCtlInfoObjectList, "Moon");
              ASSERT_GE(moon, 0);
              ASSERT_TRUE(ChooseInPopup(kCtlInfoObject, kCtlInfoObjectList, moon, true));
              ToForm(kFormSkyChart, [&] { Tap(kCtlInfoChart); });
              break;
            }
            case MoonRoad::kMainMenuPlanets:
              ToForm(kFormSkyChart, [&] { Press(kCtlMainMenuPlanet); });
              break;
            case MoonRoad::kPlanetAssistant:
              // A fresh start's assistant: it keeps its own date for the run.
              PlanetAssistant.year = PlanetAssistant.day = PlanetAssistant.savedYear = PlanetAssistant.savedDay = -1;
              ToForm(kFormPlanetAssistant, [&] { Press(kCtlMainMenuPlanets); });
              ToForm(kFormSkyChart, [&] { Press(kCtlPlanetSkyChart); });
              break;
            case MoonRoad::kNightTripper: {
              // Tonight's list of planets, its Moon row, the tripper's Chart.
              ToForm(kFormSkyChart, [&] { Press(kCtlMainMenuPlanet); });
              ToForm(kFormMainMenu, [&] { Tap(kCtlChartBack); });
              ToForm(kFormNightTripper, [&] { Press(kCtlMainMenuTonight); });
              int row = -1;
              for (int i = 0; i < SelectionList.shownCount; ++i)
                if (ShownSelectionName(i) == "Moon") row = i;
              ASSERT_GE(row, 0);
              const int step = row - GetListSelection(kCtlTripList);
              for (int i = 0; i < std::abs(step); ++i)
                harness_->input().Key(step > 0 ? plat::key::kDown : plat::key::kUp);
              Settle();
              ASSERT_EQ(GetListSelection(kCtlTripList), row);
              ToForm(kFormSkyChart, [&] { Tap(kCtlTripChart); });
              break;
            }
          }
          ASSERT_EQ(GetCurrentFormId(), kFormSkyChart);
          // The Moon chosen from the chart's list where the road chose none.
          if (ChartTarget.Type != 27 || ChartTarget.Number != 1) {
            const int row = RowNamed(kCtlChartObjectList, "Moon");
            ASSERT_GE(row, 0);
            ASSERT_TRUE(ChooseInPopup(kCtlChartObjects, kCtlChartObjectList, row, true));
          }
          ASSERT_EQ(ChartTarget.Type, 27);
          ASSERT_EQ(ChartTarget.Number, 1);
          // Where the chart holds and draws it: the place seen from the site.
          EXPECT_LT(FrSeparation(ChartTarget.Ra, ChartTarget.Dec, r.bRa, r.bDec), 20.0 / 3600)
              << ChartTarget.Ra << " " << ChartTarget.Dec;
          const int entry = SelectionList.entries.empty() ? -1 : ShownSelectionEntry(SelectionList.currentRow);
          ASSERT_GE(entry, 0);
          const SelectionEntry& e = SelectionList.entries[static_cast<size_t>(entry)];
          EXPECT_EQ(e.Frame(), kFrameOfDate);
          EXPECT_LT(FrSeparation(e.Ra(), e.Dec(), r.bRa, r.bDec), 20.0 / 3600) << e.Ra() << " " << e.Dec();
          // The mark at a field of a few degrees, read back where it stands.
          ASSERT_TRUE(ChooseInPopup(kCtlChartZoom, kCtlChartZoomList, 9, true));
          const auto [az, alt] = PositionInput(kCtlChartInputAltAz);
          EXPECT_LT(FrHorizonSeparation(SexagesimalFieldValue(az), SexagesimalFieldValue(alt), r.az, r.alt), 0.05)
              << az << " " << alt << " against " << r.az << " " << r.alt;
          ++marks;
          if (r.y == 2026 && road.road == MoonRoad::kFinder && correction == kGeocentric) {
            const std::string shot = std::string(ORV_BUILD_DIR) + "/frames_moon_mode" + std::to_string(mode) + ".png";
            EXPECT_TRUE(harness_->SaveScreenshot(shot));
          }
          // The readouts: the place the Correction names.
          const bool topo = correction == kTopocentric;
          const double wantRa = topo ? r.bRa : r.aRa, wantDec = topo ? r.bDec : r.aDec;
          // The bottom line: the Sky Map's and Horizon View's title, the star
          // field's info bar.
          double lineRa = ChartTitleState.ra, lineDec = ChartTitleState.dec;
          if (mode >= 2) {
            const StarFieldMark* mark = ChosenObjectMark();
            ASSERT_NE(mark, nullptr);
            lineRa = mark->shownRaHours;
            lineDec = mark->shownDecDeg;
          }
          EXPECT_LT(FrSeparation(lineRa, lineDec, wantRa, wantDec), 20.0 / 3600)
              << "bottom line " << lineRa << " " << lineDec;
          ToForm(kFormObjectInfo, [&] { Tap(kCtlChartInfo); });
          EXPECT_LT(FrSeparation(SexagesimalFieldValue(Text(kCtlInfoRa)), SexagesimalFieldValue(Text(kCtlInfoDec)),
                                 wantRa, wantDec),
                    20.0 / 3600)
              << "object information " << Text(kCtlInfoRa) << " " << Text(kCtlInfoDec);
          EXPECT_EQ(Quit(), 0);
        }
      }
    }
  }
  EXPECT_EQ(marks, 2 * 5 * 5 * 2);
}

// The last place an LX200 was sent: ":Sr HH:MM:SS#" and ":Sd sDD*MM:SS#".
bool FrLastGoto(const std::string& bytes, double* ra, double* dec) {
  const size_t r = bytes.rfind(":Sr"), d = bytes.rfind(":Sd");
  if (r == std::string::npos || d == std::string::npos) return false;
  *ra = SexagesimalFieldValue(bytes.substr(r + 3, bytes.find('#', r) - r - 3));
  *dec = SexagesimalFieldValue(bytes.substr(d + 3, bytes.find('#', d) - d - 3));
  return true;
}

// The main menu's bright stars on the chart, Betelgeuse chosen there, its
// goto by the chart's goto icon to the LX200 of mountsim, "SkyChart
// Control": the mount is sent ERFA's observed place of date (refracted),
// reads it back, and the chart's cross stands on the star's own pixel at a
// 1 degree field, in every mode, at both sizes, in 2026 and 2100; then "Get
// Scope RA&Dec" makes the mount's place the chosen point, and the Position
// input opens on its J2000 place, ERFA's of the mount's place of date.
// Before, the reading was taken as J2000: the cross stood 22' off (1.4
// degrees in 2100) and the Position input read 05h58m05 +07 26'25.
TEST_F(FramesRoad, TheScopeCrossStandsOnTheStarTheMountIsOn) {
  const std::vector<FrRow> rows = FrRows("mount");
  ASSERT_EQ(rows.size(), 2u);
  int crosses = 0;
  for (const FrRow& r : rows) {
    for (const int scale : {1, 2}) {
      for (int mode = 0; mode <= 4; ++mode) {
        SCOPED_TRACE(r.Label() + " mode " + std::to_string(mode) + " x" + std::to_string(scale));
        mountsim::PtyServer mount({.slewDegPerSec = 3000.0});
        ASSERT_TRUE(mount.ok());
        StartAt(r, mode, kGeocentric, mount.path(), scale);
        if (IsSkipped()) return;
        ASSERT_FALSE(HasFatalFailure());
        Preferences.ScopeDrive = 5;  // LX200
        Preferences.ScopePort = 1;
        ToForm(kFormSkyChart, [&] { Press(kCtlMainMenuBright); });
        const int row = RowNamed(kCtlChartObjectList, r.name);
        ASSERT_GE(row, 0);
        ASSERT_TRUE(ChooseInPopup(kCtlChartObjects, kCtlChartObjectList, row, true));
        ASSERT_TRUE(ChooseInPopup(kCtlChartZoom, kCtlChartZoomList, 11, true));  // 1 degree
        // The goto, and the scope control it opens, left once the mount settles.
        // The simulator reads on a thread of its own: its goto is waited for,
        // a minute at most.
        Tap(kCtlChartGoto);
        double sentRa = 0, sentDec = 0;
        for (int i = 0; i < 6000 && !FrLastGoto(mount.received(), &sentRa, &sentDec); ++i)
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_TRUE(FrLastGoto(mount.received(), &sentRa, &sentDec)) << mount.received();
        EXPECT_LT(FrSeparation(sentRa, sentDec, r.aRa, r.aDec), 20.0 / 3600) << sentRa << " " << sentDec;
        const uint64_t start = harness_->clock().Ticks();
        harness_->RunUntil([&] {
          return (GetCurrentFormId() == kFormScopeControl && plat::IsWindowVisible(Control(kCtlScopeOk))) ||
                 harness_->clock().Ticks() - start > 60000;
        });
        ASSERT_EQ(GetCurrentFormId(), kFormScopeControl);
        ToForm(kFormSkyChart, [&] { Tap(kCtlScopeOk); });
        // Following the scope: a few polls draw the cross.
        ASSERT_TRUE(ChooseInPopup(kCtlChartScope, kCtlChartScopeList, 5, true));
        std::string error;
        ASSERT_TRUE(harness_->input().ParseScriptLine("wait 2000", &error)) << error;
        Settle();
        ASSERT_EQ(ScopeTracking, 1);
        const int entry = ShownSelectionEntry(SelectionList.currentRow);
        ASSERT_GE(entry, 0);
        const SelectionEntry& e = SelectionList.entries[static_cast<size_t>(entry)];
        ASSERT_EQ(e.ScreenMark(), 0) << "the star is not on the chart";
        const ChartRect& cr = ChartFrame.chartRect;
        const int starX = e.ScreenX() + (mode >= 2 ? cr.x : 0), starY = e.ScreenY() + (mode >= 2 ? cr.y : 0);
        EXPECT_LE(std::abs(ScopeMarkerPos.x - starX), 2 * scale) << ScopeMarkerPos.x << " star " << starX;
        EXPECT_LE(std::abs(ScopeMarkerPos.y - starY), 2 * scale) << ScopeMarkerPos.y << " star " << starY;
        ++crosses;
        if (mode == 0 && r.y == 2026) {
          const std::string shot = std::string(ORV_BUILD_DIR) + "/frames_scope_cross_x" + std::to_string(scale) + ".png";
          EXPECT_TRUE(harness_->SaveScreenshot(shot));
        }
        ASSERT_TRUE(ChooseInPopup(kCtlChartScope, kCtlChartScopeList, 5, true));
        // "Get Scope RA&Dec", then the Position input on its point.
        ASSERT_TRUE(ChooseInPopup(kCtlChartScope, kCtlChartScopeList, 3, true));
        // Within the LX200's whole seconds and two pixels of the 1 degree
        // field, where the Position input reads the mark back.
        const auto [ra, dec] = PositionInput(kCtlChartInputRaDec);
        EXPECT_LT(FrSeparation(SexagesimalFieldValue(ra), SexagesimalFieldValue(dec), r.ra2000, r.dec2000),
                  20.0 / 3600 + 2.0 / (240 * scale))
            << ra << " " << dec << " against " << r.ra2000 << " " << r.dec2000;
        EXPECT_EQ(Quit(), 0);
      }
    }
  }
  EXPECT_EQ(crosses, 2 * 2 * 5);
}

// The main menu's bright stars: each entry holds the catalogue place carried
// to the list's moment by the star's proper motion, as the finder and the
// star layers place it (ERFA's pmsafe), in 2026 and 2100, and each shows the
// magnitude the catalogue holds, rounded to tenths as the finder writes it,
// on the chart's choice, in the object information and in the NightTripper.
// Before, the entries held the J2000.0 catalogue place (Sirius 33" off in
// 2026, 2' in 2100, Arcturus 3.8') and their magnitude cut to tenths
// (Arcturus, -0.0625, read 0.0).
TEST_F(FramesRoad, BrightStarsOfTheMainMenuStandAtTheirPlaceOfTheDate) {
  int checked = 0;
  for (const FrRow& r : FrRows("star")) {
    SCOPED_TRACE(r.Label());
    StartAt(r, 2, kGeocentric);
    if (IsSkipped()) return;
    ASSERT_FALSE(HasFatalFailure());
    ToForm(kFormSkyChart, [&] { Press(kCtlMainMenuBright); });
    const int row = RowNamed(kCtlChartObjectList, r.name);
    if (row < 0) {
      EXPECT_EQ(Quit(), 0);
      continue;  // not a bright star with a name in the catalogue
    }
    const SelectionEntry& e = SelectionList.entries[static_cast<size_t>(ShownSelectionEntry(row))];
    EXPECT_EQ(e.Frame(), kFrameJ2000);
    EXPECT_LT(FrSeparation(e.Ra(), e.Dec(), r.bRa, r.bDec), 1.0 / 3600) << e.Ra() << " " << e.Dec();
    // Its magnitude on the chart's choice and in the object information.
    ASSERT_TRUE(ChooseInPopup(kCtlChartObjects, kCtlChartObjectList, row, true));
    const int star = DefaultStarOfHip(r.hip);
    ASSERT_GE(star, 0);
    const double catalogue = DefaultStarList[static_cast<size_t>(star)].Magnitude16 / 16.0;
    EXPECT_DOUBLE_EQ(ChartTarget.Magnitude, catalogue);
    ToForm(kFormObjectInfo, [&] { Tap(kCtlChartInfo); });
    char text[32];
    DoubleToStr(text, catalogue, 1, sizeof text);
    EXPECT_EQ(Text(kCtlInfoMagnitude), text);
    // The NightTripper's panel of the same list's star.
    ToForm(kFormSkyChart, [&] { Tap(kCtlInfoBack); });
    ToForm(kFormMainMenu, [&] { Tap(kCtlChartBack); });
    ToForm(kFormNightTripper, [&] { Press(kCtlMainMenuTonight); });
    int tripRow = -1;
    for (int i = 0; i < SelectionList.shownCount; ++i)
      if (ShownSelectionName(i) == r.name) tripRow = i;
    ASSERT_GE(tripRow, 0);
    const int step = tripRow - GetListSelection(kCtlTripList);
    for (int i = 0; i < std::abs(step); ++i) harness_->input().Key(step > 0 ? plat::key::kDown : plat::key::kUp);
    Settle();
    ASSERT_EQ(GetListSelection(kCtlTripList), tripRow);
    std::snprintf(text, sizeof text, "%.1f", catalogue);
    EXPECT_EQ(Text(kCtlTripMag), text);
    EXPECT_EQ(Quit(), 0);
    ++checked;
  }
  EXPECT_GE(checked, 6);
}

// Tonight's list of planets built at Paris at 17:00 (the main menu's Planet),
// the program's time then set to 21:30 and the chart opened by the main
// menu's Sky: the Moon chosen on the chart's list is drawn, read back by the
// Position input's Az/Alt at its pixel, where the site sees it at 21:30
// (PyEphem, tests/reference/chart_bodies_moved.py), in every mode. Before,
// the chart drew the list's place of 17:00, 1.7 degrees low.
TEST_F(FramesRoad, ListBodiesStandWhereTheChartsMomentPutsThem) {
  std::ifstream in(std::string(ORV_SOURCE_DIR) + "/tests/chart/data/chart_bodies_moved.csv");
  std::string line;
  double alt = 0, az = 0;
  while (std::getline(in, line)) {
    if (line.rfind("Paris,", 0) != 0 || line.find(",1,2026,12,15,17,0,") == std::string::npos) continue;
    for (char& c : line)
      if (c == ',') c = ' ';
    std::istringstream fields(line);
    std::string skip;
    for (int i = 0; i < 17; ++i) fields >> skip;
    fields >> alt >> az;
  }
  ASSERT_GT(alt, 10.0) << "no Paris Moon row";
  FrRow built;
  built.y = 2026, built.mo = 12, built.d = 15, built.h = 17, built.mi = 0;
  for (int mode = 0; mode <= 4; ++mode) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    StartAt(built, mode, kTopocentric);
    if (IsSkipped()) return;
    ASSERT_FALSE(HasFatalFailure());
    ToForm(kFormSkyChart, [&] { Press(kCtlMainMenuPlanet); });
    ToForm(kFormMainMenu, [&] { Tap(kCtlChartBack); });
    // The main menu's date and time form's Ok: the time set, the chart's clock moved.
    SetCurrentDateTime(2026, 12, 15, 21, 30, 0);
    UpdateCurrentTime(1);
    ToForm(kFormSkyChart, [&] { Press(kCtlMainMenuSky); });
    const int row = RowNamed(kCtlChartObjectList, "Moon");
    ASSERT_GE(row, 0);
    ASSERT_TRUE(ChooseInPopup(kCtlChartObjects, kCtlChartObjectList, row, true));
    ASSERT_TRUE(ChooseInPopup(kCtlChartZoom, kCtlChartZoomList, 9, true));
    const auto [readAz, readAlt] = PositionInput(kCtlChartInputAltAz);
    EXPECT_LT(FrHorizonSeparation(SexagesimalFieldValue(readAz), SexagesimalFieldValue(readAlt), az, alt), 0.05)
        << readAz << " " << readAlt << " against " << az << " " << alt;
    // The chart's compass corner: the compass chart gives the chosen Moon
    // the same altitude and azimuth.
    plat::PostMessage(OpenFormWindow, plat::msg::kLButtonDown, 0, plat::MakePointParam(10, 310));
    plat::PostMessage(OpenFormWindow, plat::msg::kLButtonUp, 0, plat::MakePointParam(10, 310));
    Settle();
    ASSERT_EQ(GetCurrentFormId(), kFormCompassChart);
    ASSERT_EQ(CompassPaint.placed[2], 1);
    EXPECT_LT(FrHorizonSeparation(CompassPaint.azimuth[2], CompassPaint.altitude[2], az, alt), 0.05)
        << CompassPaint.azimuth[2] << " " << CompassPaint.altitude[2] << " against " << az << " " << alt;
    EXPECT_EQ(Quit(), 0);
  }
}

}  // namespace
