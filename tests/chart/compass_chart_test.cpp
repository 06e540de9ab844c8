// Form 2830 "CompassChart" in the running program: the geometry of the
// 240 x 320 screen on its pixels, the marks and the path against PyEphem,
// the azimuth scale, the path's wrap at north, a body that never rises, the
// planet list and the finder's object, pictures at three screen sizes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

#include "catalog/object_record_codec.h"
#include "catalog/selected_object.h"
#include "catalog/selection_list.h"
#include "chart/compass_chart_form.h"
#include "compute/calendar.h"
#include "compute/altaz.h"
#include "compute/sidereal.h"
#include "platform/dialog.h"
#include "platform/surface.h"
#include "platform/system.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "resources/compass_chart_template.h"
#include "resources/ids.h"
#include "shell/color_scheme.h"
#include "shell/draw_target.h"
#include "shell/fields.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "shell/popups.h"
#include "tests/support/program_fixture.h"
#include "tests/support/reference_table.h"

namespace fs = std::filesystem;

namespace {

// The star of the reference table: a place of the date's equinox.
constexpr float kCompassStarRa = 18.6156f, kCompassStarDec = 38.7837f;
constexpr double kCompassLatitude = 48.1, kCompassLongitudeWest = 1.8;

class CompassChartForm : public ProgramTest {
 protected:
  void TearDown() override {
    Preferences.NightMode = 0;
    ApplyNightColors(0);
    CompassObject = CompassObjectRecord{};
    ProgramTest::TearDown();
  }

  // Starts the program on 2024-03-10 21:00 at 48.1 N, 1.8 W, UT+1, the time
  // kept as set.
  void StartAt(plat::HarnessOptions options = {}) {
    CompassObject = CompassObjectRecord{};
    options.start = {2024, 3, 10, 21, 0, 0};
    StartQuietly(options);
    ASSERT_FALSE(HasFatalFailure());
    ObserverSite.Latitude = float(kCompassLatitude);
    ObserverSite.Longitude = float(kCompassLongitudeWest);
    ObserverSite.SinLatitude = std::sin(ObserverSite.Latitude * float(3.14159265358979 / 180));
    ObserverSite.CosLatitude = std::cos(ObserverSite.Latitude * float(3.14159265358979 / 180));
    ObserverSite.GmtOffset = 60;
    Preferences.TimeUpdate = 1;
    Preferences.Correction = 0;
    SetCurrentDateTime(2024, 3, 10, 21, 0, 0);
  }
  // Adds an entry to tonight's list as a fill does.
  // Returns its row.
  int AddEntry(const char* name, float ra, float dec, int type, int catalog, int number, int listCode) {
    ObjectRecord r{};
    r.Catalog = uint32_t(catalog);
    r.Number = number;
    r.Type = type;
    r.Ra = ra;
    r.Dec = dec;
    r.Magnitude = 4.0f;
    SetRecordName(&r, name);
    SelectionListRecord& l = SelectionList;
    if (l.shownCount < 0) l.shownCount = 0;
    EXPECT_EQ(AddSelectionEntry(number, listCode, l.entries.data(), r), 1);
    l.entryCount = ++l.shownCount;
    FilterSelectionList(0, l.entries.data(), l.entryCount);
    return l.shownCount - 1;
  }
  void Open() {
    Command(kCmdCompassChart);
    ASSERT_TRUE(RunUntilForm(kFormCompassChart));
    Settle();
  }
  void Choose(int row) {
    SelectListRow(Control(kCtlCompassObjectList), row);
    plat::PostMessage(OpenFormWindow, plat::msg::kCommand,
                      plat::MakeCommandParam(kCtlCompassObject, kCtlCompassObjectList));
    Settle();
  }
  int RowNamed(const char* name) const {
    const SelectionListRecord& l = SelectionList;
    for (int row = 0; row < l.shownCount; ++row)
      if (std::strcmp(l.entries[size_t(ShownSelectionEntry(row))].Name(), name) == 0) return row;
    return -1;
  }
  static plat::Pixel At(int x, int y) { return plat::Screen().get(x, y); }
  std::string Shot(const std::string& name) const {
    const fs::path dir = fs::path(ORV_BUILD_DIR) / "screenshots" / "compass";
    fs::create_directories(dir);
    const std::string path = (dir / name).string();
    EXPECT_TRUE(harness_->SaveScreenshot(path)) << path;
    return path;
  }
  // The reference row of a body at hour k.
  static const ReferenceTable::Row* Reference(const ReferenceTable& t, const char* body, int k) {
    for (const auto& r : t)
      if (r.text("body") == body && int(r("k")) == k) return &r;
    return nullptr;
  }
};

double CompassAzimuthError(double a, double b) { return std::fabs(std::remainder(a - b, 360.0)); }

// Opened with no row of tonight's list chosen, the form shows the list's
// first object, its name on the popup (the popup was empty and no object
// drawn before).
TEST_F(CompassChartForm, NoRowChosenShowsTheListsFirstObject) {
  StartAt();
  AddEntry("Star", kCompassStarRa, kCompassStarDec, 30, 0, 1, kListStar);
  AddEntry("Other", kCompassStarRa + 1.0f, kCompassStarDec, 30, 0, 2, kListStar);
  SelectionList.currentRow = -1;
  Open();
  EXPECT_EQ(SelectionList.currentRow, 0);
  EXPECT_EQ(CompassObject.valid, 1);
  EXPECT_EQ(CompassObject.entryIndex, ShownSelectionEntry(0));
  EXPECT_EQ(CompassPaint.placed[2], 1);
  SetActiveForm(OpenFormWindow);
  EXPECT_EQ(GetListSelection(kCtlCompassObjectList), 0);
  EXPECT_EQ(Quit(), 0);
}

// No row chosen: the list's one star becomes the object, placed with the Sun
// and the Moon, labelled and its path drawn; the 240 x 320 geometry on the
// screen's pixels.
TEST_F(CompassChartForm, FirstRowThe240x320Geometry) {
  StartAt();
  AddEntry("Star", kCompassStarRa, kCompassStarDec, 30, 0, 1, kListStar);
  SelectionList.currentRow = -1;
  Open();
  const CompassPaintRecord& p = CompassPaint;
  EXPECT_EQ(p.placed[0], 1);
  EXPECT_EQ(p.placed[1], 1);
  EXPECT_EQ(p.placed[2], 1);
  EXPECT_EQ(p.labelled, 2);
  EXPECT_EQ(p.radius, 80);
  EXPECT_EQ(p.barLeft, 32);
  EXPECT_EQ(p.centreX, 159);  // the rose's east rim on the screen's last column
  EXPECT_EQ(p.centreY, 116);
  EXPECT_EQ(p.trackTop, 205);
  EXPECT_EQ(p.trackTop + p.trackHeight, 290);

  const plat::Pixel ink = plat::ToPixel(plat::Rgb(0, 0, 0)), paper = plat::ToPixel(plat::Rgb(255, 255, 255));
  const plat::Pixel light = plat::ToPixel(plat::Rgb(204, 204, 204));
  EXPECT_EQ(At(159, 36), ink);    // the rose's rim, R above the centre
  EXPECT_EQ(At(159 - 80, 116), ink);  // its west end
  EXPECT_EQ(At(159 + 80, 116), ink);  // its east end
  EXPECT_EQ(At(32, 100), ink);    // the bar's left edge
  EXPECT_EQ(At(31, 100), paper);
  EXPECT_EQ(At(24, 250), ink);    // the path's axis, 12 x density (2 at 96 dpi) in
  EXPECT_EQ(At(5, 204), paper);
  int lightBelow = 0, lightAbove = 0;
  for (int x = 25; x < 240; ++x) {
    lightAbove += At(x, 288) == light;
    lightBelow += At(x, 291) == light;
  }
  EXPECT_GT(lightAbove, 150);  // the band under the horizon ends with the area
  EXPECT_EQ(lightBelow, 0);

  const ReferenceTable table("compass_chart.csv");
  for (int b = 0; b < 2; ++b) {
    const auto* r = Reference(table, b == 0 ? "sun" : "moon", 0);
    ASSERT_NE(r, nullptr);
    SCOPED_TRACE(b);
    EXPECT_NEAR(p.altitude[b], (*r)("altitude"), 0.05);
    EXPECT_LT(CompassAzimuthError(p.azimuth[b], (*r)("azimuth")), 0.05);
    EXPECT_NEAR(p.barY[b], 36 + int((90 - (*r)("altitude")) * 160 / 180), 1);
  }
  // The star's path: its point at 21:00 is the star's own place.
  const CompassTrackRecord& t = CompassTrack;
  bool found = false;
  for (int i = 0; i < t.points; ++i)
    if (t.pointHour[i] == 0) {
      found = true;
      EXPECT_NEAR(t.pointAltitude[i], p.altitude[2], 0.05);
    }
  EXPECT_TRUE(found);
  EXPECT_EQ(Quit(), 0);
}

// The chosen star: its mark and the path's hourly points against PyEphem,
// the path wrapping at north without the long segment.
TEST_F(CompassChartForm, StarMarkAndPathAgainstPyEphem) {
  StartAt();
  SelectionList.currentRow = AddEntry("Star", kCompassStarRa, kCompassStarDec, 30, 0, 1, kListStar);
  Open();
  const CompassPaintRecord& p = CompassPaint;
  ASSERT_EQ(p.placed[2], 1);
  EXPECT_EQ(p.labelled, 2);
  EXPECT_EQ(CompassObject.state, 2);
  EXPECT_STREQ(CompassObject.name, SelectionList.entries[0].Name());
  const ReferenceTable table("compass_chart.csv");
  const auto* mark = Reference(table, "star", 0);
  ASSERT_NE(mark, nullptr);
  EXPECT_NEAR(p.altitude[2], (*mark)("altitude"), 0.03);
  EXPECT_LT(CompassAzimuthError(p.azimuth[2], (*mark)("azimuth")), 0.03);
  // Just below the horizon: under the bar's middle, above its bottom.
  EXPECT_GT(p.barY[2], 36 + 80);
  EXPECT_LT(p.barY[2], 36 + 160);

  const CompassTrackRecord& t = CompassTrack;
  EXPECT_EQ(t.points, 25);  // never below -45 degrees
  WorstError altitude("path altitude", "deg"), azimuth("path azimuth", "deg");
  int compared = 0;
  for (int i = 0; i < t.points; ++i) {
    const auto* r = Reference(table, "star", t.pointHour[i]);
    if (!r) continue;
    ++compared;
    altitude.Add(std::fabs(t.pointAltitude[i] - (*r)("altitude")), r->index());
    azimuth.Add(CompassAzimuthError(t.pointAzimuth[i], (*r)("azimuth")), r->index());
  }
  altitude.Report();
  azimuth.Report();
  EXPECT_EQ(compared, 5);
  EXPECT_LT(altitude.value(), 0.03);
  EXPECT_LT(azimuth.value(), 0.05);  // at 80 degrees up the azimuth spreads 1 / cos(altitude) times
  // Through north and back: the long jumps are left out, every other pair joined.
  int jumps = 0;
  for (int i = 1; i < t.points; ++i) jumps += std::abs(t.pointX[i] - t.pointX[i - 1]) >= 40;
  EXPECT_GE(jumps, 1);
  EXPECT_EQ(t.segments + jumps, t.points - 1);
  EXPECT_EQ(Quit(), 0);
}

// Below the horizon on the bar: lower for lower altitudes, -90 degrees on
// the bar's bottom edge (2R below its top); a place that stays below -45
// degrees all day has no path.
TEST_F(CompassChartForm, BelowTheHorizonOnTheBar) {
  const double lst = LocalSiderealTime(2024, 3, 10, 21, 0, 0, kCompassLongitudeWest, 60);
  const float under = float(std::fmod(lst + 12.0, 24.0));
  const struct {
    float ra, dec;
    double altitude;
    bool path;
  } cases[] = {
      {under, float(-kCompassLatitude), -90.0, true},            // the nadir, up to -6.2 later
      {under, 0.0f, -(90.0 - kCompassLatitude), true},           // the equator's lowest point
      {under, -89.0f, -(90.0 - std::fabs(kCompassLatitude - 89.0)), false},  // -47 at best: no path
  };
  int number = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.altitude);
    ResetProgramState();
    StartAt();
    SelectionList.currentRow = AddEntry("Low", c.ra, c.dec, 16, 0, 100 + number++, 99);
    Open();
    const CompassPaintRecord& p = CompassPaint;
    ASSERT_EQ(p.placed[2], 1);
    EXPECT_NEAR(p.altitude[2], c.altitude, 0.01);
    EXPECT_NEAR(p.barY[2], 36 + int((90 - c.altitude) * 160 / 180), 1);
    EXPECT_GT(p.barY[2], 116);
    if (c.altitude == -90.0) {
      EXPECT_NEAR(p.barY[2], 36 + 160, 1);
    }
    EXPECT_EQ(CompassTrack.points > 0, c.path);
    if (!c.path) {
      EXPECT_EQ(CompassTrack.segments, 0);
    }
    EXPECT_EQ(Quit(), 0);
  }
}

// An azimuth scale from 350: N at 360, E at 450, and 45, 135, 225, 315 in turn.
TEST_F(CompassChartForm, AzimuthScaleFrom350) {
  StartAt();
  AddEntry("Star", kCompassStarRa, kCompassStarDec, 30, 0, 1, kListStar);
  Open();
  // A place whose azimuth two hours back rounds to 350 (the star's scale
  // runs from there).
  const double lst = LocalSiderealTime(2024, 3, 10, 19, 0, 0, kCompassLongitudeWest, 60);
  double ra = -1;
  for (double r = 0; r < 24 && ra < 0; r += 0.001)
    if (int(AzimuthDeg(lst, r, 60.0, kCompassLatitude) + 0.5) / 10 == 35) ra = r;
  ASSERT_GE(ra, 0);
  plat::DC dc = plat::GetDC(OpenFormWindow);
  SetDrawWindow(OpenFormWindow, dc);
  DrawAltitudeTrack(0, 205, 240, 85, ra, 60.0, 2024, 3, 10, 21, 0);
  const CompassTrackRecord& t = CompassTrack;
  EXPECT_EQ(t.a0, 350);
  ASSERT_EQ(t.letters, 4);
  EXPECT_EQ(std::string(t.letter, 4), "NESW");
  const int x0 = 24, w0 = 240 - 24;  // 12 x density (2 at 96 dpi)
  EXPECT_EQ(t.letterX[0], x0 + 1 * w0 / 36);   // 360
  EXPECT_EQ(t.letterX[1], x0 + 10 * w0 / 36);  // 450
  ASSERT_EQ(t.labels, 4);
  EXPECT_EQ(t.label[0], 45);
  EXPECT_EQ(t.label[1], 135);
  EXPECT_EQ(t.label[2], 225);
  EXPECT_EQ(t.label[3], 315);
  EXPECT_EQ(Quit(), 0);
}

// A bad place from a list file (not a number) places no mark and no path.
TEST_F(CompassChartForm, NotANumberPlacesNothing) {
  StartAt();
  SelectionList.currentRow = AddEntry("Odd", std::nanf(""), 10.0f, 16, 0, 1, 99);
  Open();
  EXPECT_EQ(CompassPaint.placed[2], 0);
  EXPECT_EQ(CompassPaint.trackTop, -1);
  EXPECT_EQ(CompassPaint.placed[0], 1);
  EXPECT_EQ(Quit(), 0);
}

// The compass chart's pictures: the planet list filled by the form with Jupiter
// chosen, then M31 brought back from the finder; three screens, day and
// night. The 320 x 240 screen has no path.
TEST_F(CompassChartForm, JupiterAndM31Pictures) {
  const struct {
    int w, h, dpi, night;
    const char* tag;
  } screens[] = {{240, 320, 96, 0, "240x320_day"},  {240, 320, 96, 2, "240x320_night"},
                 {480, 640, 192, 0, "480x640_day"}, {480, 640, 192, 2, "480x640_night"},
                 {320, 240, 96, 0, "320x240_day"},  {320, 240, 96, 2, "320x240_night"},
                 {480, 640, 96, 0, "480x640_96dpi_day"}, {480, 640, 96, 2, "480x640_96dpi_night"}};
  for (const auto& s : screens) {
    SCOPED_TRACE(s.tag);
    ResetProgramState();
    StartAt({s.w, s.h, s.dpi});
    Preferences.NightMode = s.night;
    ApplyNightColors(s.night);
    Open();
    // The empty list was filled with the planets.
    const int jupiter = RowNamed("Jupiter");
    ASSERT_GE(jupiter, 0);
    Choose(jupiter);
    EXPECT_STREQ(CompassObject.name, "Jupiter");
    EXPECT_EQ(CompassObject.type, 27);
    EXPECT_EQ(CompassObject.recordIndex, 5);
    EXPECT_EQ(CompassPaint.labelled, 2);
    EXPECT_EQ(CompassPaint.trackTop >= 0, s.h >= 320 * s.dpi / 96);
    // The rose whole on the screen and clear of the track below it.
    const CompassPaintRecord& p = CompassPaint;
    EXPECT_GE(p.centreX - p.radius, 0);
    EXPECT_LT(p.centreX + p.radius, s.w);
    if (p.trackTop >= 0) {
      EXPECT_LT(p.centreY + p.radius, p.trackTop);
    }
    Shot(std::string("jupiter_") + s.tag + ".png");

    // The finder, and M31 back from it.
    Press(kCtlCompassFinder);
    ASSERT_EQ(GetCurrentFormId(), kFormFinder);
    ObjectRecord m31{};
    m31.Catalog = 40;
    m31.Number = 30;  // a Messier record counts from 0
    m31.Type = 16;
    m31.Ra = 0.7123f;
    m31.Dec = 41.269f;
    m31.Magnitude = 3.4f;
    SetRecordName(&m31, "M31");
    SetSelectedObject(&m31, 31);
    ReturnToPreviousForm();
    ASSERT_TRUE(RunUntilForm(kFormCompassChart));
    Settle();
    EXPECT_STREQ(CompassObject.name, "M31");
    EXPECT_EQ(CompassObject.takeSelection, 0);
    EXPECT_EQ(CompassPaint.placed[2], 1);
    ASSERT_GE(SelectionList.currentRow, 0);
    EXPECT_STREQ(SelectionList.entries[size_t(ShownSelectionEntry(SelectionList.currentRow))].Name(), "M31");
    Shot(std::string("m31_") + s.tag + ".png");
    EXPECT_EQ(Quit(), 0);
  }
}

// The object popup: its rows show each body's symbol and name; a tapped
// row becomes the object.
TEST_F(CompassChartForm, ThePopupRows) {
  StartAt();
  Open();
  const plat::WindowId trigger = Control(kCtlCompassObject);
  const plat::Rect r = plat::GetWindowRect(trigger);
  bool shot = false;
  harness_->OnIdle([&] {
    if (shot || !PopupIsOpen(trigger)) return false;
    shot = true;
    Shot("list_240x320_day.png");
    const plat::Rect l = plat::GetWindowRect(Control(kCtlCompassObjectList));
    harness_->input().Tap(l.left + 20, l.top + 3 * PopupRowHeight(trigger) + PopupRowHeight(trigger) / 2);
    return true;
  });
  harness_->input().Tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  harness_->RunUntil([&] { return shot && !PopupIsOpen(trigger); });
  harness_->OnIdle({});
  Settle();
  ASSERT_TRUE(shot);
  EXPECT_EQ(SelectionList.currentRow, 3);
  EXPECT_STREQ(CompassObject.name, SelectionList.entries[size_t(ShownSelectionEntry(3))].Name());
  EXPECT_EQ(CompassObject.state, 2);
  EXPECT_EQ(Quit(), 0);
}

// Help, the clock and back.
TEST_F(CompassChartForm, HelpClockAndBack) {
  StartAt();
  Open();
  Press(kCtlCompassHelp);
  EXPECT_TRUE(Said("\x95 Display object azimuth and altitude."));
  Preferences.TimeUpdate = 1;
  SetCurrentDateTime(2020, 1, 1, 3, 4, 0);
  Press(kCtlCompassNow);
  EXPECT_EQ(CurrentYear, 2024);  // the device clock
  char text[32] = "";
  plat::WindowId date = Control(kCtlCompassDate);
  ASSERT_NE(date, plat::WindowId{});
  EXPECT_TRUE(GetField(kCtlCompassTime, text, sizeof text));
  EXPECT_EQ(std::string(text).substr(0, 3), "21:");
  Press(kCtlCompassBack);
  EXPECT_NE(GetCurrentFormId(), kFormCompassChart);
  EXPECT_EQ(Quit(), 0);
}

}  // namespace
