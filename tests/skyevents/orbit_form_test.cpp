// The comet and minor-planet form run headless on the fixture comet file:
// opened with menu command 1028 and from the object information's hand-over
// (which opens on Data), its keys, pens, popups and settings words, the
// table's geometry, and the pictures of every page at three sizes, by day and
// at night.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "catalog/catalog_files.h"
#include "catalog/feature_records.h"
#include "catalog/object_info.h"
#include "catalog/record_file.h"
#include "catalog/selection_list.h"
#include "skyview/star_field.h"
#include "skyview/star_field_pick.h"
#include "compute/calendar.h"
#include "platform/color.h"
#include "platform/dc.h"
#include "platform/dialog.h"
#include "platform/text.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "resources/ids.h"
#include "resources/object_info_template.h"
#include "resources/orbit_template.h"
#include "resources/preference_pages.h"
#include "services/datetime_form.h"
#include "shell/bitmaps.h"
#include "shell/color_scheme.h"
#include "shell/form_state.h"
#include "shell/popups.h"
#include "skyevents/orbit_form.h"
#include "skyevents/orbit_pages.h"
#include "skyevents/orbit_state.h"
#include "tests/skyevents/orbit_fixture.h"
#include "tests/support/drawn_texts.h"
#include "tests/support/program_fixture.h"

namespace {

namespace fs = std::filesystem;

plat::WindowId OrbitDialogWith(int id) {
  for (plat::WindowId w : plat::GetTopLevelWindows())
    if (w != OpenFormWindow && plat::GetDialogItem(w, id)) return w;
  return 0;
}

void OrbitPost(plat::WindowId dialog, int id, int code = 0) {
  plat::PostMessage(dialog, plat::msg::kCommand, plat::MakeCommandParam(id, code));
}

plat::HarnessOptions OrbitAt(plat::DateTime start, int width = 240, int height = 320, int dpi = 96) {
  plat::HarnessOptions o;
  o.start = start;
  o.width = width;
  o.height = height;
  o.dpi = dpi;
  return o;
}

class OrbitFormTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    ResetForm();
  }
  void TearDown() override {
    OrbitClose();  // a form left open by the test
    ResetForm();
    SetBitmapFolder("");
    ProgramTest::TearDown();
  }
  static void ResetForm() {
    OrbitFormState = OrbitFormStateRecord{};
    SetOrbitComet(0);
    SetOrbitPage(0);
  }
  // The program folder with the fixture comet file (or an empty one, or the
  // fixture cut to its first keepBytes), then the start at 48 N 11 E, an
  // hour east of Greenwich.
  void StartWith(plat::HarnessOptions options = {}, bool empty = false, long keepBytes = -1) {
    const fs::path data = home_ / "program" / "data";
    fs::remove_all(home_ / "program");
    fs::create_directories(data);
    const fs::path built = fs::path(ORV_BUILD_DIR) / "data";
    if (!fs::exists(built / "orvinelle_default_stars.ppc")) GTEST_SKIP() << "run scripts/build-data.sh first";
    for (const char* name : {"orvinelle_default_stars.ppc", "orvinelle_obj_1k.ppc", "orvinelle_obj_1k_idx.ppc",
                             "orvinelle_constellation.ppc", "orvinelle_hr.ppc", "orvinelle_hr_idx.ppc"})
      if (fs::exists(built / name)) fs::create_symlink(built / name, data / name);
    if (empty) {
      std::ofstream out(data / "orvinelle_comet.ppc", std::ios::binary);
      const std::vector<uint8_t> image = CatalogFileImage(24, sizeof(CometRecord), nullptr, 0);
      out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    } else {
      ASSERT_TRUE(WriteOrbitFixtureFile((data / "orvinelle_comet.ppc").string()));
      if (keepBytes >= 0) fs::resize_file(data / "orvinelle_comet.ppc", static_cast<uintmax_t>(keepBytes));
    }
    SetProgramFolder((home_ / "program").string() + "/");
    StartQuietly(options);
    ObserverSite.Latitude = 48.0f;
    ObserverSite.Longitude = -11.0f;
    ObserverSite.SinLatitude = static_cast<float>(std::sin(48.0 * 0.017453292519943295));
    ObserverSite.CosLatitude = static_cast<float>(std::cos(48.0 * 0.017453292519943295));
    ObserverSite.GmtOffset = 60;
    ObserverSite.Elevation = 0;
  }
  void Open() {
    Command(kCmdComets);
    ASSERT_TRUE(RunUntilForm(kFormOrbitAssistant));
    Settle();
  }
  void Choose(int trigger, int list, int row) {
    SetActiveForm(OpenFormWindow);
    SetListSelection(list, row);
    OrbitPost(OpenFormWindow, trigger, list);
    Settle();
  }
  void Page(int page) { Choose(kCtlOrbitPage, kCtlOrbitPageList, page); }
  void Key(int key) {
    plat::PostMessage(OpenFormWindow, plat::msg::kKeyDown, static_cast<uintptr_t>(key));
    Settle();
  }
  std::string Field(int id) const { return plat::GetDialogItemText(OpenFormWindow, id); }
  bool Visible(int id) const { return plat::IsWindowVisible(plat::GetDialogItem(OpenFormWindow, id)); }
  void Shot(const std::string& name) {
    const fs::path dir = fs::path(ORV_BUILD_DIR) / "skyevents";
    fs::create_directories(dir);
    std::string error;
    EXPECT_TRUE(harness_->SaveScreenshot((dir / name).string(), &error)) << error;
  }
  // The date form run from a tapped field: `check` inside it, then the year
  // changed and Ok.
  void EnterYear(int field, int year, const std::function<void()>& check = {}) {
    int step = 0;
    harness_->OnIdle([&] {
      const plat::WindowId form = OrbitDialogWith(kCtlDateZone);
      if (!form || step > 1 || harness_->input().pendingSteps() > 0) return false;
      if (step++ == 0) {
        if (check) check();
        SetActiveForm(form);
        SetListSelection(kCtlDateYearList, year);
        OrbitPost(form, kCtlDateYear, kCtlDateYearList);
      } else {
        OrbitPost(form, kCtlDateOk);
      }
      return true;
    });
    plat::PostMessage(OpenFormWindow, kMsgFieldTapped, static_cast<uintptr_t>(field));
    harness_->RunUntil([&] { return step > 1 && !OrbitDialogWith(kCtlDateZone); });
    harness_->OnIdle({});
    Settle();
    EXPECT_EQ(step, 2) << "the date form ran";
  }
};

TEST(OrbitFormPure, TableGeometryStepsAndDataTexts) {
  // 16 rows on 240 x 320 at scale 1, the first at 58, every 15 pixels; the
  // same design at scale 2 on 480 x 640.
  const OrbitTableLayout small = OrbitEphemerisLayout(320, 1.0);
  EXPECT_EQ(small.rows, 16);
  EXPECT_EQ(small.top, 58);
  EXPECT_EQ(small.pitch, 15);
  const OrbitTableLayout large = OrbitEphemerisLayout(640, 2.0);
  EXPECT_EQ(large.rows, 16);
  EXPECT_EQ(large.top, 116);
  EXPECT_EQ(OrbitEphemerisLayout(60, 1.0).rows, 0);

  // Rows 90 days apart from the first, which is the form's date.
  const auto lines = OrbitEphemerisLines(OrbitFixtureRecord(0), 1990, 10, 6, 0, 0, 0, 90, 3);
  ASSERT_EQ(lines.size(), 3u);
  for (int i = 0; i < 3; ++i)
    EXPECT_DOUBLE_EQ(DateToJD(lines[i].year, lines[i].month, lines[i].day), DateToJD(1990, 10, 6) + 90.0 * i);
  EXPECT_STREQ(lines[0].text.date, "10/06/90");

  // Angles turned by a drag come back into 0..360; 360 itself stays.
  struct AngleCase {
    int in, out;
  };
  for (const AngleCase c : {AngleCase{-1, 359}, {-360, 0}, {-721, 359}, {360, 360}, {361, 1}, {720, 360}, {725, 5}})
    EXPECT_EQ(OrbitWrapAngle(c.in), c.out) << c.in;

  // A new comet's Data page; Ceres as a minor planet: its epoch is the
  // perihelion time (M = 0) and a = q / (1 - e) = 2.549 / 0.9214.
  const OrbitDataTexts fresh = OrbitDataFor(OrbitNewComet());
  EXPECT_TRUE(fresh.comet);
  EXPECT_STREQ(fresh.name, "New comet");
  EXPECT_STREQ(fresh.year, "2005");
  EXPECT_STREQ(fresh.month, "01");
  EXPECT_STREQ(fresh.day, "0.0000");
  EXPECT_STREQ(fresh.distance, "1.00000");
  EXPECT_STREQ(fresh.e, "1.00000");
  EXPECT_STREQ(fresh.peri, "0.00000");
  EXPECT_STREQ(fresh.magnitude, "0.00");
  const OrbitDataTexts ceres = OrbitDataFor(OrbitFixtureRecord(6));
  EXPECT_FALSE(ceres.comet);
  EXPECT_STREQ(ceres.year, "2022");
  EXPECT_STREQ(ceres.month, "12");
  EXPECT_STREQ(ceres.day, "18.0000");
  EXPECT_NEAR(std::stod(ceres.distance), 2.549 / (1 - 0.0786), 2e-5);
  EXPECT_STREQ(ceres.meanAnomaly, "0.00000");
  // A hyperbola has no semi-major axis to show.
  CometRecord hyperbolic = OrbitFixtureRecord(2);
  hyperbolic.Type = kCometTypeMinorPlanet;
  EXPECT_STREQ(OrbitDataFor(hyperbolic).distance, "--");
}

TEST_F(OrbitFormTest, OpeningClosingWordsAndKeptState) {
  StartWith(OrbitAt({1990, 10, 6, 1, 0, 0}));
  if (IsSkipped()) return;
  Preferences.ChartType = 0;
  Preferences.ObjNames = 1;
  Preferences.ChartKeyFlip = 1;
  Open();
  EXPECT_EQ(Title(), "OrbitAssistant");
  EXPECT_EQ(Preferences.ChartType, 2);
  EXPECT_EQ(Preferences.ObjNames, 0);
  EXPECT_EQ(Preferences.ChartKeyFlip, 0);
  EXPECT_EQ(OrbitFormState.year, 1990);
  EXPECT_EQ(Field(kCtlOrbitDate), "10/06/1990");
  EXPECT_EQ(Field(kCtlOrbitTime), "01:00");
  EXPECT_TRUE(Visible(kCtlOrbitStep));
  for (int id : {kCtlOrbitSave, kCtlOrbitDelete, kCtlOrbitNew, kCtlOrbitZoomIn, kCtlOrbitFov, 138, kCtlOrbitName})
    EXPECT_FALSE(Visible(id)) << id;

  // "+" and "-" do nothing off the 3D View; there they stop at 7 and 1.
  Press(kCtlOrbitZoomIn);
  EXPECT_EQ(OrbitFormState.zoom3d, 5);
  Page(kOrbit3DView);
  EXPECT_TRUE(Visible(kCtlOrbitZoomIn));
  for (int i = 0; i < 4; ++i) Press(kCtlOrbitZoomIn);
  EXPECT_EQ(OrbitFormState.zoom3d, 7);
  for (int i = 0; i < 8; ++i) Press(kCtlOrbitZoomOut);
  EXPECT_EQ(OrbitFormState.zoom3d, 1);
  Press(kCtlOrbitZoomIn);
  // A drag turns the first and third angles by two degrees a pixel.
  const Rect p = OrbitFormState.page;
  harness_->input().Drag({{p.x + 100, p.y + 100}, {p.x + 110, p.y + 95}, {p.x + 130, p.y + 90}});
  Settle();
  EXPECT_EQ(OrbitFormState.angles[0], 340);
  EXPECT_EQ(OrbitFormState.angles[1], 0);
  EXPECT_EQ(OrbitFormState.angles[2], 60);
  Choose(kCtlOrbitStep, kCtlOrbitStepList, 8);

  // Closing restores the words whatever happened in between.
  Preferences.ChartType = 1;
  Preferences.ObjNames = 3;
  Press(kCtlOrbitBack);
  EXPECT_EQ(Preferences.ChartType, 0);
  EXPECT_EQ(Preferences.ObjNames, 1);
  EXPECT_EQ(Preferences.ChartKeyFlip, 1);
  EXPECT_EQ(OrbitFormState.surface, nullptr);
  EXPECT_TRUE(OrbitFormState.model.empty());

  // Reopened: the same page, comet, step, zoom and angles.
  Open();
  EXPECT_EQ(OrbitPage, kOrbit3DView);
  EXPECT_EQ(OrbitFormState.zoom3d, 2);
  EXPECT_EQ(OrbitFormState.stepIndex, 8);
  EXPECT_EQ(OrbitFormState.angles[0], 340);
  EXPECT_EQ(OrbitFormState.angles[2], 60);
  Press(kCtlOrbitBack);
}

TEST_F(OrbitFormTest, KeysStepsDatesAndTheCometPopup) {
  StartWith(OrbitAt({1990, 10, 6, 0, 0, 0}));
  if (IsSkipped()) return;
  Open();
  // The page chosen again is drawn again (its popup's command erased the
  // window): the first row keeps its day colour (41, 41, 140).
  Page(kOrbitEphemeris);
  const plat::Color row = plat::GetDC(OpenFormWindow).GetPixel(120, 60);
  EXPECT_NEAR(static_cast<int>((row >> 16) & 0xFF), 140, 8) << std::hex << row;
  EXPECT_NEAR(static_cast<int>(row & 0xFF), 41, 8) << std::hex << row;

  // Up at 0 stays; Down and Page Up go on; Down at the last stays.
  Key(38);
  EXPECT_EQ(OrbitCometIndex, 0);
  Key(40);
  Key(33);
  EXPECT_EQ(OrbitCometIndex, 2);
  Key(34);
  EXPECT_EQ(OrbitCometIndex, 1);
  for (int i = 0; i < kOrbitFixtureCount + 2; ++i) Key(40);
  EXPECT_EQ(OrbitCometIndex, kOrbitFixtureCount - 1);
  EXPECT_EQ(GetListRowCount(plat::GetDialogItem(OpenFormWindow, kCtlOrbitCometList)), kOrbitFixtureCount);

  // The 90-day step: Right moves the form's date by 90 days, and the date
  // field shows the first row's date.
  Choose(kCtlOrbitStep, kCtlOrbitStepList, 8);
  Key(39);
  EXPECT_EQ(OrbitFormState.month, 1);
  EXPECT_EQ(OrbitFormState.day, 4);
  EXPECT_EQ(OrbitFormState.year, 1991);
  EXPECT_EQ(Field(kCtlOrbitDate), "01/04/1991");
  Key(37);
  EXPECT_EQ(Field(kCtlOrbitDate), "10/06/1990");

  // Choosing the shown comet again reads it again and recentres the sky.
  Choose(kCtlOrbitComet, kCtlOrbitCometList, 0);
  EXPECT_EQ(OrbitCometIndex, 0);
  EXPECT_EQ(std::string(OrbitFormState.record.Name), "2P/Encke");
  OrbitFormState.skyCentre[0] = 12;
  OrbitFormState.skyCentre[1] = 34;
  Choose(kCtlOrbitComet, kCtlOrbitCometList, 0);
  EXPECT_EQ(OrbitFormState.skyCentre[0], 0);
  EXPECT_EQ(OrbitFormState.skyCentre[1], 0);

  // A tap on the date field runs the date form on the form's own date; the
  // program's date stays.
  const int programYear = CurrentYear;
  int shownYear = 0;
  EnterYear(kCtlOrbitDate, 2024, [&] { shownYear = DateTimeFormState.year; });
  EXPECT_EQ(shownYear, 1990);
  EXPECT_EQ(OrbitFormState.year, 2024);
  EXPECT_EQ(CurrentYear, programYear);
  EXPECT_EQ(Field(kCtlOrbitDate), "10/06/2024");

  // The object information opens on the shown comet (handed over as number
  // index + 1; the loaded record is numbered by index), after a change by key too.
  Key(40);
  Press(kCtlOrbitInfo);
  EXPECT_EQ(GetCurrentFormId(), kFormObjectInfo);
  EXPECT_EQ(ObjectInfoState.infoObject.Catalog, 12u);
  // Its row (from 1) is the number handed over; showing the comet, it hands
  // the same record back to this form.
  EXPECT_EQ(OrbitCometIndex, 1);
  EXPECT_EQ(ObjectInfoState.tab, 2);  // the comet tab
  EXPECT_EQ(ObjectInfoState.currentIndex, 2);
  EXPECT_EQ(ObjectInfoState.infoObject.Number, 1);
}

// Up, Down and the Page keys step the comet, Left and Right the date, each
// a step a press and, held, at the one held-key pace: the first repeat at the
// 46th read of the key (450 ms, a read every 10 ms of the program's clock),
// then one every 100 ms, 11 reads (a step's tick is read again as the next
// wait begins); the comet stepped at the keyboard's own repeat rate, once for
// a headless hold. Every comet and every date of the way shows in its control
// while the key is still down, and the form ends on the last.
TEST_F(OrbitFormTest, HeldKeysStepAtTheRepeatPaceAndShowEachStep) {
  const auto dateText = [](std::chrono::sys_days d) {
    const std::chrono::year_month_day ymd(d);
    char text[16];
    std::snprintf(text, sizeof text, "%02u/%02u/%04d", static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()), static_cast<int>(ymd.year()));
    return std::string(text);
  };
  const struct {
    int key, reads, steps;
  } cases[] = {{40, 0, 1}, {40, 45, 1}, {40, 46, 2}, {33, 57, 3}, {38, 46, 2},
               {39, 0, 1}, {39, 45, 1}, {39, 46, 2}, {39, 57, 3}, {37, 57, 3}};
  struct Size {
    int width, height, dpi;
  };
  for (const Size size : {Size{240, 320, 96}, Size{480, 640, 192}}) {
    ResetForm();
    ResetProgramState();
    StartWith(OrbitAt({1990, 10, 6, 0, 0, 0}, size.width, size.height, size.dpi));
    if (IsSkipped()) return;
    Open();
    Page(kOrbitEphemeris);
    Choose(kCtlOrbitStep, kCtlOrbitStepList, 6);  // 30 days a step
    for (const auto& c : cases) {
      const bool comet = c.key != 37 && c.key != 39;
      const int sign = c.key == 38 || c.key == 37 ? -1 : 1;
      const int from = sign > 0 ? 0 : 4;
      Choose(kCtlOrbitComet, kCtlOrbitCometList, from);
      OrbitFormState.year = 1990, OrbitFormState.month = 10, OrbitFormState.day = 6;
      Page(kOrbitEphemeris);
      DrawnTexts drawn;
      const std::string what = HoldKey(c.key, c.reads) + " at " + std::to_string(size.width);
      std::vector<std::string> expected;
      for (int i = 1; i <= c.steps; ++i)
        expected.push_back(comet ? kOrbitFixture[from + sign * i].name
                                 : dateText(std::chrono::sys_days(std::chrono::year{1990} / 10 / 6) +
                                            std::chrono::days(30 * sign * i)));
      EXPECT_EQ(OrbitCometIndex, comet ? from + sign * c.steps : from) << what;
      EXPECT_EQ(comet ? std::string(OrbitFormState.record.Name) : Field(kCtlOrbitDate), expected.back()) << what;
      // The name in its popup, the date in its field, drawn step by step.
      EXPECT_EQ(drawn.Over(plat::GetWindowRect(Control(comet ? kCtlOrbitComet : kCtlOrbitDate))), expected)
          << what;
    }
    Shot("held_left_" + std::to_string(size.width) + ".png");
    Quit();
  }
}

TEST_F(OrbitFormTest, DateFieldLeavesTheProgramsTimeSetting) {
  // The date form takes a moment equal to the program's for the program's
  // own and then sets manual time; the form's moment is its own.
  StartWith(OrbitAt({1990, 10, 6, 0, 0, 0}));
  if (IsSkipped()) return;
  Open();
  Preferences.TimeUpdate = 0;
  SetCurrentDateTime(OrbitFormState.year, OrbitFormState.month, OrbitFormState.day, OrbitFormState.hour,
                     OrbitFormState.minute, 0);
  EnterYear(kCtlOrbitDate, 2020);
  EXPECT_EQ(OrbitFormState.year, 2020);
  EXPECT_EQ(Preferences.TimeUpdate, 0) << "automatic time kept";
  EXPECT_EQ(CurrentYear, 1990);
  Press(kCtlOrbitBack);
}

TEST_F(OrbitFormTest, EmptyFileAndNewComet) {
  StartWith({}, true);
  if (IsSkipped()) return;
  Open();
  Key(40);
  EXPECT_EQ(OrbitCometIndex, -1);
  Page(kOrbitData);
  EXPECT_EQ(Field(kCtlOrbitName), "New comet");
  EXPECT_EQ(Field(kCtlOrbitYear), "2005");
  EXPECT_EQ(Field(kCtlOrbitMonth), "01");
  EXPECT_EQ(Field(kCtlOrbitDay), "0.0000");
  EXPECT_EQ(Field(kCtlOrbitDistance), "1.00000");
  EXPECT_EQ(Field(kCtlOrbitEccentricity), "1.00000");
  EXPECT_EQ(Field(kCtlOrbitInclination), "0.00000");
  EXPECT_EQ(Field(kCtlOrbitMagnitude), "0.00");
  EXPECT_EQ(Field(139), "q");
  EXPECT_TRUE(Visible(kCtlOrbitIsComet));
  EXPECT_FALSE(Visible(kCtlOrbitMeanAnomaly));
  // Pages without a record draw nothing of it.
  Page(kOrbitSkyView);
  EXPECT_EQ(OrbitFormState.trackCount, 0);
  Page(kOrbit3DView);
  EXPECT_EQ(OrbitFormState.model[kOrbitCometBody].placed, 0);
  Press(kCtlOrbitBack);
}

TEST_F(OrbitFormTest, SkyViewDragTapAndFieldOfView) {
  StartWith(OrbitAt({1990, 10, 6, 0, 0, 0}));
  if (IsSkipped()) return;
  Open();
  Page(kOrbitSkyView);
  ASSERT_EQ(OrbitFormState.trackCount, kOrbitTrackPoints);
  EXPECT_EQ(std::string(OrbitFormState.track[0].Name()), "10/06/1990");
  EXPECT_EQ(std::string(OrbitFormState.track[6].Name()), "11/17/1990");
  const Rect v = OrbitFormState.sky;
  EXPECT_EQ(v.y, 45);
  EXPECT_EQ(v.height, 320 - 22 - 45);
  const float first = OrbitFormState.skyCentre[0], second = OrbitFormState.skyCentre[1];
  EXPECT_FALSE(first == 0 && second == 0) << "centred on the seventh point";

  // Under 4 pixels both ways: nothing changes.
  harness_->input().Drag({{v.x + 60, v.y + 60}, {v.x + 63, v.y + 63}});
  Settle();
  EXPECT_EQ(OrbitFormState.skyCentre[0], first);
  EXPECT_EQ(OrbitFormState.skyCentre[1], second);
  // A long drag down holds the second angle at 90 degrees.
  harness_->input().Drag({{v.x + 60, v.y + 10}, {v.x + 60, v.y + 30}, {v.x + 60, v.y + 200}});
  Settle();
  EXPECT_EQ(std::fabs(OrbitFormState.skyCentre[1]), 90.0f);
  EXPECT_EQ(OrbitFormState.moved, 1);
  EXPECT_EQ(OrbitFormState.centreX, v.x + v.width / 2);

  // A tap becomes the centre of the next field of view.
  const int tx = v.x + v.width / 4, ty = v.y + v.height / 3;
  FixAngle tapRa = 0, tapDec = 0;
  ScreenToSky(tx, ty, &tapRa, &tapDec);
  harness_->input().Tap(tx, ty);
  Settle();
  EXPECT_EQ(OrbitFormState.centreX, tx);
  EXPECT_EQ(OrbitFormState.centreY, ty);
  Choose(kCtlOrbitFov, kCtlOrbitFovList, 4);
  EXPECT_EQ(OrbitFormState.skyZoom, 4);
  FixAngle ra = 0, dec = 0;
  ScreenToSky(v.x + v.width / 2, v.y + v.height / 2, &ra, &dec);
  const double q = 1.0 / 16777216.0;
  const double a1 = tapRa * q, d1 = tapDec * q, a2 = ra * q, d2 = dec * q;
  const double apart =
      std::acos(std::fmin(1.0, std::sin(d1) * std::sin(d2) + std::cos(d1) * std::cos(d2) * std::cos(a1 - a2)));
  EXPECT_LT(apart * 57.29577951308232, 0.1) << "degrees between the tapped point and the new centre";
  Press(kCtlOrbitBack);
}

TEST_F(OrbitFormTest, SkyDragBelowDisplayScaleOne) {
  // At 72 dpi the display scale is 0.75: the degrees a pixel still divide by
  // one whole unit, so a drag moves the view by a finite angle.
  StartWith(OrbitAt({1990, 10, 6, 0, 0, 0}, 240, 320, 72));
  if (IsSkipped()) return;
  Open();
  Page(kOrbitSkyView);
  const Rect v = OrbitFormState.sky;
  const float before = OrbitFormState.skyCentre[0];
  harness_->input().Drag({{v.x + 60, v.y + 60}, {v.x + 70, v.y + 60}, {v.x + 80, v.y + 60}});
  Settle();
  const float after = OrbitFormState.skyCentre[0];
  ASSERT_TRUE(std::isfinite(after));
  // 20 pixels at the field of view / 50 degrees a pixel, wrapped into 0..360.
  EXPECT_NEAR(std::fmod(after - before + 720.0, 360.0), 20 * GetZoomFovDeg(OrbitFormState.skyZoom) / 50.0, 0.01);
  Press(kCtlOrbitBack);
}

TEST_F(OrbitFormTest, OpensOnDataFromTheObjectInformation) {
  StartWith(OrbitAt({2024, 4, 9, 21, 0, 0}));
  if (IsSkipped()) return;
  // As the object information hands a minor planet over.
  SetOrbitComet(6);
  SetOrbitPage(kOrbitData);
  Open();
  EXPECT_EQ(std::string(OrbitFormState.record.Name), "1 Ceres");
  EXPECT_EQ(Field(138), "Epoch");
  EXPECT_EQ(Field(139), "a");
  EXPECT_EQ(Field(140), "Semi Major Axis");
  EXPECT_TRUE(Visible(kCtlOrbitMeanAnomaly));
  EXPECT_TRUE(Visible(kCtlOrbitIsAsteroid));
  EXPECT_FALSE(Visible(kCtlOrbitIsComet));
  EXPECT_FALSE(Visible(kCtlOrbitDate));
  EXPECT_EQ(Field(kCtlOrbitMeanAnomaly), "0.00000");
  // The perihelion entry changes the fields only.
  EnterYear(kCtlOrbitYear, 2030);
  EXPECT_EQ(Field(kCtlOrbitYear), "2030");
  CometRecord stored{};
  ASSERT_TRUE(GetCometRecord(6, &stored));
  EXPECT_EQ(stored.PerihelionYear, 2022);
  Press(kCtlOrbitBack);
}

TEST_F(OrbitFormTest, ClosingFromEveryPageRestoresTheWords) {
  StartWith(OrbitAt({1990, 10, 6, 1, 0, 0}));
  if (IsSkipped()) return;
  // Left by the back button or by the object information's button (the
  // form is closed as another opens).
  struct Case {
    int page;
    int leaveBy;
  };
  const Case cases[] = {{kOrbitEphemeris, kCtlOrbitBack}, {kOrbit3DView, kCtlOrbitBack},
                        {kOrbitSkyView, kCtlOrbitBack},   {kOrbitData, kCtlOrbitBack},
                        {kOrbitEphemeris, kCtlOrbitInfo}, {kOrbit3DView, kCtlOrbitInfo},
                        {kOrbitSkyView, kCtlOrbitInfo},   {kOrbitData, kCtlOrbitInfo}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "page " << c.page << " left by " << c.leaveBy);
    Preferences.ChartType = 3;
    Preferences.ObjNames = 2;
    Preferences.ChartKeyFlip = 1;
    Open();
    Page(c.page);
    Key(39);
    Key(40);
    EXPECT_EQ(Preferences.ChartType, 2);
    EXPECT_EQ(Preferences.ObjNames, 0);
    EXPECT_EQ(Preferences.ChartKeyFlip, 0);
    Press(c.leaveBy);
    EXPECT_NE(GetCurrentFormId(), kFormOrbitAssistant);
    EXPECT_EQ(Preferences.ChartType, 3);
    EXPECT_EQ(Preferences.ObjNames, 2);
    EXPECT_EQ(Preferences.ChartKeyFlip, 1);
    EXPECT_EQ(OrbitFormState.surface, nullptr);
  }
}

TEST_F(OrbitFormTest, SkyDragPastTheWindowEdgeStaysInRange) {
  // The pen dragged out of the window's left edge reports x < 0: the view
  // turns by those pixels, never by a coordinate read as 65 531.
  StartWith(OrbitAt({1990, 10, 6, 0, 0, 0}));
  if (IsSkipped()) return;
  Open();
  Page(kOrbitSkyView);
  const Rect v = OrbitFormState.sky;
  const float before = OrbitFormState.skyCentre[0];
  const int y = v.y + v.height / 2;
  plat::PostMessage(OpenFormWindow, plat::msg::kLButtonDown, plat::kMouseLeft, plat::MakePointParam(60, y));
  plat::PostMessage(OpenFormWindow, plat::msg::kMouseMove, plat::kMouseLeft, plat::MakePointParam(-5, y));
  plat::PostMessage(OpenFormWindow, plat::msg::kLButtonUp, 0, plat::MakePointParam(-5, y));
  Settle();
  const float after = OrbitFormState.skyCentre[0];
  EXPECT_GE(after, 0.0f);
  EXPECT_LT(after, 360.0f);
  // 65 pixels to the left at the field of view / 50 degrees a pixel.
  const double turned = 65 * GetZoomFovDeg(OrbitFormState.skyZoom) / 50.0;
  EXPECT_NEAR(std::fmod(after - before + 720.0, 360.0), std::fmod(720.0 - turned, 360.0), 0.01);
  EXPECT_TRUE(std::isfinite(OrbitFormState.skyCentre[1]));
  Press(kCtlOrbitBack);
}

// A comet file cut short is refused when the files open (the start says so,
// naming it and why); the form goes on without comets, silently, on every
// page.
TEST_F(OrbitFormTest, TruncatedFileIsRefusedAndTheFormGoesOnWithout) {
  // The header counts ten records; the file holds three and part of a fourth.
  StartWith(OrbitAt({2024, 6, 1, 0, 0, 0}), false, 16 + 3 * 128 + 50);
  if (IsSkipped()) return;
  EXPECT_EQ(CometSlot.Check.fault, FileFault::kCutShort);
  EXPECT_EQ(CometCount(), 0);
  Open();
  for (int i = 0; i < 3; ++i) Key(40);
  for (int page : {kOrbit3DView, kOrbitSkyView, kOrbitData, kOrbitEphemeris}) {
    Page(page);
    harness_->input().Drag({{60, 100}, {90, 140}, {130, 170}});
    Settle();
  }
  EXPECT_TRUE(info_->messages().empty());
  Press(kCtlOrbitBack);
}

TEST_F(OrbitFormTest, ObjectInformationDetailsOpenOnData) {
  // From the assistant to the object information of Ceres and back by its
  // details button: the same record, on the Data page.
  StartWith(OrbitAt({2024, 4, 9, 21, 0, 0}));
  if (IsSkipped()) return;
  Open();
  Choose(kCtlOrbitComet, kCtlOrbitCometList, 6);
  Press(kCtlOrbitInfo);
  ASSERT_EQ(GetCurrentFormId(), kFormObjectInfo);
  Press(kCtlInfoDetails);
  ASSERT_EQ(GetCurrentFormId(), kFormOrbitAssistant);
  EXPECT_EQ(OrbitPage, kOrbitData);
  EXPECT_EQ(OrbitCometIndex, 6);
  EXPECT_EQ(Field(kCtlOrbitName), "1 Ceres");
  EXPECT_EQ(Field(138), "Epoch");
  Press(kCtlOrbitBack);
}

TEST_F(OrbitFormTest, EphemerisBarsOnAWideScreen) {
  // 480 pixels wide at 96 dpi is 480 scaled pixels: each row ends in its
  // rise-and-set bar, right of the Dist column.
  for (int night : {0, 2}) {
    ResetForm();
    ResetProgramState();
    StartWith(OrbitAt({1997, 3, 20, 21, 0, 0}, 480, 640, 96));
    if (IsSkipped()) return;
    Preferences.NightMode = night;
    ApplyNightColors(night);
    Open();
    Choose(kCtlOrbitComet, kCtlOrbitCometList, 9);
    Page(kOrbitEphemeris);
    const plat::DC dc = plat::GetDC(OpenFormWindow);
    // The row's own colour: the commonest along the table's columns.
    std::map<plat::Color, int> seen;
    for (int x = 0; x < 300; ++x) ++seen[dc.GetPixel(x, 65)];
    plat::Color rowColour = 0;
    int most = 0;
    for (const auto& [colour, n] : seen)
      if (n > most) {
        rowColour = colour;
        most = n;
      }
    int drawn = 0;
    for (int x = 300; x < 470; ++x) drawn += dc.GetPixel(x, 65) != rowColour;
    EXPECT_GT(drawn, 20) << "pixels of the first row's bar";
    Shot(std::string("orbit_ephemeris_bars_halebopp_480x640_96dpi") + (night ? "_night" : "_day") + ".png");
    ApplyNightColors(0);
    Quit();
  }
}

// The Ephemeris page's columns stand apart at both sizes, by day and at
// night: each heading clear of the next ("Mag" and "Elon"), and each row's
// constellation clear of its distance, also for a far body (tens of AU).
TEST_F(OrbitFormTest, EphemerisColumnsStandApart) {
  struct Case {
    int width, height, dpi, night, comet;
    const char* tag;
  } cases[] = {
      {240, 320, 96, 0, 5, "far_240x320_day"},
      {240, 320, 96, 2, 9, "halebopp_240x320_night"},
      {480, 640, 192, 0, 9, "halebopp_480x640_day"},
      {480, 640, 192, 2, 5, "far_480x640_night"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    ResetForm();
    ResetProgramState();
    StartWith(OrbitAt({1997, 3, 20, 21, 0, 0}, c.width, c.height, c.dpi));
    if (IsSkipped()) return;
    Preferences.NightMode = c.night;
    ApplyNightColors(c.night);
    Open();
    Choose(kCtlOrbitComet, kCtlOrbitCometList, c.comet);
    DrawnTexts texts;
    Page(kOrbitEphemeris);
    Shot(std::string("orbit_ephemeris_") + c.tag + ".png");
    // The texts of one line, left to right.
    const auto line = [&](int top, int bottom) {
      std::vector<plat::TextDraw> out;
      for (const plat::TextDraw& t : texts.draws())
        if (t.ink.top >= top && t.ink.bottom <= bottom && !t.text.empty()) out.push_back(t);
      std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.ink.left < b.ink.left; });
      return out;
    };
    const int scale = c.dpi / 96;
    const OrbitTableLayout layout = OrbitEphemerisLayout(c.height, scale);
    const auto apart = [&](const std::vector<plat::TextDraw>& drawn, const char* what) {
      // A blank's width at least between two texts of the line.
      for (size_t i = 1; i < drawn.size(); ++i)
        EXPECT_GE(drawn[i].ink.left - drawn[i - 1].ink.right, 2 * scale)
            << what << ": \"" << plat::U32ToUtf8(drawn[i - 1].text) << "\" runs into \""
            << plat::U32ToUtf8(drawn[i].text) << "\"";
    };
    const std::vector<plat::TextDraw> headings = line(layout.top - layout.pitch - 2 * scale, layout.top);
    ASSERT_GE(headings.size(), 7u);
    apart(headings, "headings");

    for (int r = 0; r < 3; ++r) {
      const std::vector<plat::TextDraw> row = line(layout.top + r * layout.pitch - scale, layout.top + (r + 1) * layout.pitch + scale);
      ASSERT_GE(row.size(), 7u) << r;
      apart(row, "row");
    }
    ApplyNightColors(0);
    Quit();
  }
}

// The object information opened from the form, and its details back in the
// form, show the form's comet, whatever row of tonight's list was chosen last.
TEST_F(OrbitFormTest, InfoAndDetailsKeepTheFormsCometOverTheListsRow) {
  StartWith(OrbitAt({1997, 3, 20, 21, 0, 0}));
  if (IsSkipped()) return;
  Press(kCtlMainMenuPlanet);  // tonight's planets, the first row chosen
  ASSERT_GT(SelectionList.shownCount, 0);
  ASSERT_EQ(SelectionList.currentRow, 0);
  Open();
  Choose(kCtlOrbitComet, kCtlOrbitCometList, 9);
  Press(kCtlOrbitInfo);
  ASSERT_EQ(plat::GetControlId(OpenFormWindow), static_cast<int>(kFormObjectInfo));
  EXPECT_EQ(ObjectInfoState.currentIndex, 10);
  EXPECT_EQ(OrbitCometIndex, 9);
  Press(kCtlInfoDetails);
  ASSERT_EQ(plat::GetControlId(OpenFormWindow), static_cast<int>(kFormOrbitAssistant));
  EXPECT_EQ(OrbitCometIndex, 9);
  EXPECT_EQ(OrbitPage, kOrbitData);
  EXPECT_EQ(Field(kCtlOrbitName).rfind("C/1995 O1", 0), 0u) << Field(kCtlOrbitName);
}

}  // namespace
