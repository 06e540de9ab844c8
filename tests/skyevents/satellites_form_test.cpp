// The satellites form run headless: opened with menu command 1032 on a
// fixture satellite file (the ISS-like, polar, geostationary and
// Molniya-like sets and a damaged record), time steps on the fake clock,
// keys, pens, the pass pages against the sgp4 reference, the export, and
// the pictures of every page at 240 x 320 and 480 x 640, by day and night.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "catalog/catalog_files.h"
#include "catalog/record_file.h"
#include "skyview/star_field_pick.h"
#include "compute/calendar.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "resources/ids.h"
#include "resources/preference_pages.h"
#include "resources/satellites_template.h"
#include "services/datetime_form.h"
#include "shell/bitmaps.h"
#include "shell/color_scheme.h"
#include "shell/form_state.h"
#include "shell/popups.h"
#include "skyevents/satellite_passes.h"
#include "skyevents/satellites_form.h"
#include "tests/skyevents/fixture_sets.h"
#include "tests/support/built_bitmaps.h"
#include "tests/support/drawn_texts.h"
#include "tests/support/program_fixture.h"
#include "tests/support/reference_table.h"
#include "tests/support/joined.h"

namespace {

namespace fs = std::filesystem;

SatelliteRecord Record(const std::string& name, const std::string& line1, const std::string& line2) {
  SatelliteRecord r{};
  std::snprintf(r.Name, sizeof r.Name, "%s", name.c_str());
  std::snprintf(r.Line1, sizeof r.Line1, "%s", line1.c_str());
  std::snprintf(r.Line2, sizeof r.Line2, "%s", line2.c_str());
  return r;
}

SatelliteRecord FixtureRecord(const std::string& file) {
  const FixtureSet set = ReadFixture(file);
  return Record(set.name, set.line1, set.line2);
}

// The ISS-like set with its mean anomaly moved: ahead by `degrees`.
SatelliteRecord IssAhead(const std::string& name, double degrees) {
  const FixtureSet set = ReadFixture("iss_like.tle");
  char m[16];
  std::snprintf(m, sizeof m, "%8.4f", degrees);
  return Record(name, set.line1, WithColumns(set.line2, 44, m));
}

SatelliteRecord Damaged() {
  const FixtureSet set = ReadFixture("polar.tle");
  return Record("DAMAGED TEST", set.line1, set.line2.substr(0, 40));
}

std::vector<SatelliteRecord> StandardFile() {
  return {FixtureRecord("iss_like.tle"), FixtureRecord("polar.tle"), FixtureRecord("geostationary.tle"),
          FixtureRecord("molniya_like.tle"), Damaged()};
}

plat::WindowId DialogWith(int id) {
  for (plat::WindowId w : plat::GetTopLevelWindows())
    if (w != OpenFormWindow && plat::GetDialogItem(w, id)) return w;
  return 0;
}

void Post(plat::WindowId dialog, int id, int code = 0) {
  plat::PostMessage(dialog, plat::msg::kCommand, plat::MakeCommandParam(id, code));
}

class SatellitesFormTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    ResetForm();
  }
  void TearDown() override {
    FreeSatelliteBuffers();  // a form left open by the test
    ResetForm();
    SetBitmapFolder("");
    ProgramTest::TearDown();
  }
  static void ResetForm() {
    SatelliteFormDate = {};
    SatelliteFormState = SatelliteFormStateRecord{};
  }
  // The satellite file of the program folder, then the start at a site of
  // 48 N 11 E one hour east of Greenwich.
  void StartWith(const std::vector<SatelliteRecord>& records, plat::HarnessOptions options = {}) {
    StartFile(records, options);
    if (IsSkipped()) GTEST_SKIP();
  }
  void StartFile(const std::vector<SatelliteRecord>& records, plat::HarnessOptions options) {
    const fs::path data = home_ / "program" / "data";
    fs::remove_all(home_ / "program");
    fs::create_directories(data);
    // The catalogue files the start needs come from the data step.
    const fs::path built = fs::path(ORV_BUILD_DIR) / "data";
    if (!fs::exists(built / "orvinelle_default_stars.ppc")) GTEST_SKIP() << "run scripts/build-data.sh first";
    for (const char* name : {"orvinelle_default_stars.ppc", "orvinelle_obj_1k.ppc", "orvinelle_obj_1k_idx.ppc",
                             "orvinelle_constellation.ppc", "orvinelle_hr.ppc", "orvinelle_hr_idx.ppc"})
      if (fs::exists(built / name)) fs::create_symlink(built / name, data / name);
    std::ofstream out(data / "orvinelle_satellites.ppc", std::ios::binary);
    const std::vector<uint8_t> image =
        CatalogFileImage(1, sizeof(SatelliteRecord), records.data(), static_cast<uint32_t>(records.size()));
    out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    out.close();
    SetProgramFolder((home_ / "program").string() + "/");
    StartQuietly(options);
    SetSite(48.0, -11.0, 60);
  }
  static void SetSite(double lat, double lonWest, int offset) {
    ObserverSite.Latitude = static_cast<float>(lat);
    ObserverSite.Longitude = static_cast<float>(lonWest);
    ObserverSite.SinLatitude = static_cast<float>(std::sin(lat * 0.017453292519943295));
    ObserverSite.CosLatitude = static_cast<float>(std::cos(lat * 0.017453292519943295));
    ObserverSite.GmtOffset = static_cast<int16_t>(offset);
    ObserverSite.Elevation = 0;
  }
  void Open() {
    Command(kCmdSatellites);
    ASSERT_TRUE(RunUntilForm(kFormSatellites));
    Settle();
  }
  void Choose(int trigger, int list, int row) {
    SetActiveForm(OpenFormWindow);
    SetListSelection(list, row);
    Post(OpenFormWindow, trigger, list);
    Settle();
  }
  void Page(int page) { Choose(kCtlSatPage, kCtlSatPageList, page); }
  void Step(int row) { Choose(kCtlSatStep, kCtlSatStepList, row); }
  void Tick() {
    plat::PostMessage(OpenFormWindow, plat::msg::kTimer, 1);
    Settle();
  }
  void Key(int key) {
    plat::PostMessage(OpenFormWindow, plat::msg::kKeyDown, static_cast<uintptr_t>(key));
    Settle();
  }
  void SetFormTime(int y, int mo, int d, int h, int mi) {
    SatelliteFormDate = {y, mo, d, h, mi, 0};
    SatelliteFormState.passList.count = 0;
    SatelliteFormState.passList.kind = PassListKind::kNone;
    SatelliteFormState.mapDrawn = 0;
  }
  // The date form run from the time field: `check` inside it, then the
  // year changed and Ok.
  void EnterYear(int year, const std::function<void()>& check = {}) {
    int step = 0;
    harness_->OnIdle([&] {
      const plat::WindowId form = DialogWith(kCtlDateZone);
      if (!form || step > 1 || harness_->input().pendingSteps() > 0) return false;
      if (step++ == 0) {
        if (check) check();
        SetActiveForm(form);
        SetListSelection(kCtlDateYearList, year);
        Post(form, kCtlDateYear, kCtlDateYearList);
      } else {
        Post(form, kCtlDateOk);
      }
      return true;
    });
    plat::PostMessage(OpenFormWindow, kMsgFieldTapped, static_cast<uintptr_t>(kCtlSatTime));
    harness_->RunUntil([&] { return step > 1 && !DialogWith(kCtlDateZone); });
    harness_->OnIdle({});
    Settle();
    EXPECT_EQ(step, 2) << "the date form ran";
  }
  std::string Field(int id) const { return plat::GetDialogItemText(OpenFormWindow, id); }
  void Shot(const std::string& name) {
    const fs::path dir = fs::path(ORV_BUILD_DIR) / "skyevents";
    fs::create_directories(dir);
    std::string error;
    EXPECT_TRUE(harness_->SaveScreenshot((dir / name).string(), &error)) << error;
  }
  int Count(const std::string& text) const {
    int n = 0;
    for (const auto& m : info_->messages()) n += m.text1.find(text) != std::string::npos;
    return n;
  }
};

plat::HarnessOptions At(plat::DateTime start, int width = 240, int height = 320, int dpi = 96) {
  plat::HarnessOptions o;
  o.start = start;
  o.width = width;
  o.height = height;
  o.dpi = dpi;
  return o;
}

TEST_F(SatellitesFormTest, OpeningTimeStepsAndTimer) {
  StartWith(StandardFile(), At({2024, 12, 31, 23, 41, 37}));
  Preferences.ChartType = 0;
  Preferences.ObjNames = 1;
  Open();
  EXPECT_EQ(Title(), "SatellitesAssistant");
  EXPECT_EQ(SatelliteFormState.current, 0);
  EXPECT_EQ(SatelliteFormDate.minute, 41);
  EXPECT_EQ(SatelliteFormDate.second, 0) << "the first opening takes the clock with seconds 0";
  EXPECT_EQ(Preferences.ChartType, 2);
  EXPECT_EQ(Preferences.ObjNames, 0);
  EXPECT_FALSE(SatelliteTimerRunning()) << "not started at the opening";

  Step(5);  // "+10'"
  EXPECT_TRUE(SatelliteTimerRunning());
  for (int i = 0; i < 2; ++i) Tick();
  EXPECT_EQ(SatelliteFormDate.year, 2025);
  EXPECT_EQ(SatelliteFormDate.month, 1);
  EXPECT_EQ(SatelliteFormDate.day, 1);
  EXPECT_EQ(SatelliteFormDate.hour, 0);
  EXPECT_EQ(SatelliteFormDate.minute, 1);
  EXPECT_EQ(Field(kCtlSatTime), "00:01");

  // A page change and a date entry each kill the timer and start it again.
  Page(kSatGlobe);
  EXPECT_TRUE(SatelliteTimerRunning());
  int runningDuringEntry = -1;
  EnterYear(2030, [&] { runningDuringEntry = SatelliteTimerRunning(); });
  EXPECT_EQ(runningDuringEntry, 0);
  EXPECT_TRUE(SatelliteTimerRunning());
  EXPECT_EQ(SatelliteFormDate.year, 2030);

  // "Clock": no timer, the time stands still.
  Step(0);
  EXPECT_FALSE(SatelliteTimerRunning());
  const SatelliteFormDateRecord before = SatelliteFormDate;
  Tick();
  EXPECT_EQ(SatelliteFormDate.minute, before.minute);
  EXPECT_EQ(SatelliteFormDate.hour, before.hour);

  // Closing writes word 151 and restores the chart's words; a later opening
  // keeps the form's time whatever the clock says.
  Key(40);
  EXPECT_EQ(SatelliteFormState.current, 1);
  Press(kCtlSatBack);
  EXPECT_EQ(Preferences.SatelliteFormState, 1);
  EXPECT_EQ(Preferences.ChartType, 0);
  EXPECT_EQ(Preferences.ObjNames, 1);
  harness_->clock().Advance(3600 * 1000);
  Open();
  EXPECT_EQ(SatelliteFormDate.year, 2030);
  EXPECT_EQ(SatelliteFormDate.minute, before.minute);
  EXPECT_EQ(SatelliteFormState.page, kSatInfo);
}

TEST_F(SatellitesFormTest, KeysListAndDamagedRecord) {
  StartWith(StandardFile());
  Open();
  // Page Down (and Up) on the first stays on the first.
  Key(34);
  EXPECT_EQ(SatelliteFormState.current, 0);
  for (int i = 0; i < 3; ++i) Key(33);
  EXPECT_EQ(SatelliteFormState.current, 3);
  EXPECT_TRUE(info_->messages().empty());
  // The damaged record says why once when chosen, and draws no satellite.
  Key(33);
  EXPECT_EQ(SatelliteFormState.current, 4);
  EXPECT_EQ(Count("damaged element set"), 1);
  EXPECT_FALSE(SatelliteFormState.recordUsable);
  EXPECT_EQ(SatelliteFormState.marker, nullptr);
  // Page Up on the last stays.
  Key(33);
  EXPECT_EQ(SatelliteFormState.current, 4);
  EXPECT_EQ(Count("damaged element set"), 1);

  // Choosing the shown satellite only refreshes the label.
  Choose(kCtlSatName, kCtlSatNameList, 0);
  SatelliteFormState.trackCount = 30;
  SatelliteFormState.mapDrawn = 1;
  Choose(kCtlSatName, kCtlSatNameList, 0);
  EXPECT_EQ(SatelliteFormState.trackCount, 30);
  EXPECT_EQ(SatelliteFormState.mapDrawn, 1);

  // The list has a row per record and its rows read without messages.
  EXPECT_EQ(GetListRowCount(plat::GetDialogItem(OpenFormWindow, kCtlSatNameList)), 5);
  info_->clear();
  Rect row{0, 0, 100, 14};
  DrawSatelliteNameRow(7, &row, 0);
  EXPECT_TRUE(info_->messages().empty());
  EXPECT_EQ(SatellitesLayout(OpenFormWindow, 240, 240), 11);
  EXPECT_EQ(SatellitesLayout(OpenFormWindow, 240, 241), 17);
}

// Down and Page Up choose the next satellite, Up and Page Down the one
// before, a step a press and, held, at the one held-key pace: the first
// repeat at the 46th read of the key (450 ms, a read every 10 ms of the
// program's clock), then one every 100 ms, 11 reads (a step's tick is read
// again as the next wait begins), none past either end (they stepped at the
// keyboard's own repeat rate, once for a headless hold). Each name of the
// way shows in the popup while the key is down.
TEST_F(SatellitesFormTest, HeldKeysStepTheSatelliteAtTheRepeatPace) {
  std::vector<SatelliteRecord> file;
  for (int i = 0; i < 6; ++i) file.push_back(IssAhead("STEP " + std::to_string(i), 10.0 * i));
  StartWith(file);
  Open();
  const struct {
    int key, from, reads, to;
  } cases[] = {{40, 0, 0, 1}, {40, 0, 45, 1}, {40, 0, 46, 2}, {33, 0, 57, 3},
               {38, 5, 57, 2}, {34, 5, 46, 3}, {40, 3, 95, 5}, {38, 1, 200, 0}};
  for (const auto& c : cases) {
    Choose(kCtlSatName, kCtlSatNameList, c.from);
    ASSERT_EQ(SatelliteFormState.current, c.from);
    DrawnTexts drawn;
    const std::string what = HoldKey(c.key, c.reads) + " from " + std::to_string(c.from);
    EXPECT_EQ(SatelliteFormState.current, c.to) << what;
    std::vector<std::string> expected;
    for (int row = c.from; row != c.to;) {
      row += c.to > c.from ? 1 : -1;
      expected.push_back("STEP " + std::to_string(row));
    }
    EXPECT_EQ(drawn.Over(plat::GetWindowRect(Control(kCtlSatName))), expected) << what;
  }
  EXPECT_TRUE(info_->messages().empty());
}

TEST_F(SatellitesFormTest, GlobeTurnsWithThePenAndBack) {
  const std::string missing = UseBuiltBitmaps(ORV_BUILD_DIR, "satellites_globe_bitmaps", "6042.png");
  if (!missing.empty()) GTEST_SKIP() << missing;
  StartWith(StandardFile(), At({2024, 4, 9, 13, 0, 0}, 480, 640, 192));
  Open();
  Page(kSatGlobe);
  const int start = SatelliteFormState.globeLongitude;
  const int y = SatelliteFormState.globeTop + SatelliteFormState.globeRadius;
  harness_->input().Drag({{40, y}, {50, y}, {200, y}, {440, y}});
  Settle();
  EXPECT_EQ(SatelliteFormState.globeLongitude, (start + 400) % 360) << "one degree a pixel";
  EXPECT_EQ(SatelliteFormState.globeRadius, 200);
  // Turned to the far side (140 degrees more round, 100 degrees down): the
  // drawing after the pen turns it back to the satellite's sub-point.
  harness_->input().Drag({{60, y}, {70, y - 5}, {200, y - 100}});
  Settle();
  EXPECT_NE(SatelliteFormState.marker, nullptr);
  int subPoint = static_cast<int>(SatelliteFormState.elements->lonWestDeg);
  EXPECT_EQ((SatelliteFormState.globeLongitude - subPoint + 720) % 360, 0) << "turned back at the pen's lifting";
  Step(2);
  Tick();
  subPoint = static_cast<int>(SatelliteFormState.elements->lonWestDeg);
  EXPECT_NE((SatelliteFormState.globeLongitude - subPoint + 720) % 360, 0) << "a tick moves the symbol only";
}

TEST_F(SatellitesFormTest, SkyTapThenFieldOfViewCentresOnTheTap) {
  StartWith(StandardFile(), At({2024, 4, 9, 13, 0, 0}));
  Open();
  Page(kSatSky);
  ASSERT_EQ(SatelliteFormState.trackCount, 30);
  EXPECT_EQ(std::string(SatelliteFormState.track[0].Name()), "Moon");
  const Rect v = SatelliteFormState.view;
  // A drag, then a field of view: the view keeps its centre.
  harness_->input().Drag({{v.x + 100, v.y + 100}, {v.x + 110, v.y + 100}, {v.x + 140, v.y + 110}});
  Settle();
  const float az = SatelliteFormState.viewAzimuth, alt = SatelliteFormState.viewAltitude;
  EXPECT_EQ(SatelliteFormState.dragged, 1);
  Choose(kCtlSatFov, kCtlSatFovList, 4);
  EXPECT_NEAR(SatelliteFormState.viewAzimuth, az, 0.5);
  EXPECT_NEAR(SatelliteFormState.viewAltitude, alt, 0.5);
  // A tap, then a field of view: the new view is centred on the tapped point.
  // The sky under the tap in the old view is under the new view's centre.
  const int tx = v.x + v.width / 4, ty = v.y + v.height / 3;
  FixAngle tapRa = 0, tapDec = 0;
  ScreenToSky(tx, ty, &tapRa, &tapDec);
  harness_->input().Tap(tx, ty);
  Settle();
  EXPECT_EQ(SatelliteFormState.zoomX, tx);
  Choose(kCtlSatFov, kCtlSatFovList, 6);
  FixAngle ra = 0, dec = 0;
  ScreenToSky(v.x + v.width / 2, v.y + v.height / 2, &ra, &dec);
  const double q = 1.0 / 16777216.0;
  const double a1 = tapRa * q, d1 = tapDec * q, a2 = ra * q, d2 = dec * q;
  const double apart = std::acos(std::fmin(1.0, std::sin(d1) * std::sin(d2) +
                                                     std::cos(d1) * std::cos(d2) * std::cos(a1 - a2)));
  EXPECT_LT(apart * 57.29577951308232, 0.1) << "degrees between the tapped point and the new centre";
  EXPECT_EQ(SatelliteFormState.zoomX, v.x + v.width / 2);

  // A date entered on the Sky page starts the track there.
  EnterYear(2025);
  EXPECT_EQ(SatelliteFormDate.year, 2025) << "not replaced by the old track time";
  EXPECT_NEAR(SatelliteFormState.trackTime, DateTimeToJD(2025, 4, 9, 13, 0, 0, 0), 1e-6);
  EXPECT_EQ(SatelliteFormState.trackCount, 30);
}

TEST_F(SatellitesFormTest, PassPageAgainstSgp4) {
  // The reference window starts at 2460410.0 UT: 13h local an hour east.
  StartWith(StandardFile(), At({2024, 4, 9, 13, 0, 0}));
  Open();
  Choose(kCtlSatMinElevation, kCtlSatMinElevationList, 2);  // ">10°"
  DrawnTexts drawn;
  Page(kSatPass);
  const SatellitePassList& list = SatelliteFormState.passList;
  ASSERT_GT(list.count, 0);
  EXPECT_EQ(list.kind, PassListKind::kPass);
  ReferenceTable table("satellite_passes.csv");
  int compared = 0;
  for (const auto& row : table) {
    if (row.text("set") != "iss_like.tle" || row.text("site") != "munich") continue;
    const double aosLocal = row("aos_jd") + 60 / 1440.0, losLocal = row("los_jd") + 60 / 1440.0;
    const SatellitePass* match = nullptr;
    for (int i = 0; i < list.count; ++i)
      if (std::fabs(list.passes[i].aos - aosLocal) * 86400 < 120) match = &list.passes[i];
    if (row("mid_el_deg") >= 10.5) {
      ASSERT_NE(match, nullptr) << "row " << row.index();
      EXPECT_LE(std::fabs(match->aos - aosLocal) * 86400, 20) << row.index();
      EXPECT_LE(std::fabs(match->los - losLocal) * 86400, 20) << row.index();
      ++compared;
    } else if (row("mid_el_deg") <= 9.0) {
      EXPECT_EQ(match, nullptr) << "below 10 degrees, row " << row.index();
    }
  }
  EXPECT_GE(compared, 8);
  for (int i = 1; i < list.count; ++i) EXPECT_GT(list.passes[i].aos, list.passes[i - 1].los);
  for (int i = 0; i < list.count; ++i) EXPECT_GE(list.passes[i].maxElevation, 10);

  // A row chosen draws its table; the sky-track button shows the pass.
  Choose(kCtlSatPasses, kCtlSatPasses, 1);
  EXPECT_EQ(SatelliteFormState.passRow, 1);
  {
    // The rows are dated month/day (the window: 9 and 10 April), and each
    // azimuth of the pass table stands beside its nearest compass point.
    std::vector<std::string> texts;
    for (const plat::TextDraw& t : drawn.draws()) texts.push_back(plat::U32ToUtf8(t.text));
    int dated = 0, points = 0;
    for (size_t i = 0; i < texts.size(); ++i) {
      dated += texts[i] == "04/09" || texts[i] == "04/10";
      EXPECT_NE(texts[i], "09/04");
      int azimuth = -1;
      if (i + 1 < texts.size() && std::sscanf(texts[i].c_str(), "%d\xC2\xB0", &azimuth) == 1 &&
          texts[i].find("\xC2\xB0") != std::string::npos && i > 0 && texts[i - 1] == ":" && i > 1 &&
          texts[i - 2] == "Az") {
        static const char* const kPoints[] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
        EXPECT_EQ(texts[i + 1], kPoints[((azimuth + 22) / 45) % 8]) << texts[i];
        ++points;
      }
    }
    EXPECT_GT(dated, 0);
    EXPECT_GE(points, 3) << "AOS, Max and LOS";
  }
  const SatellitePass chosen = list.passes[1];
  Press(kCtlSatSkyTrack);
  EXPECT_EQ(SatelliteFormState.page, kSatSky);
  EXPECT_EQ(SatelliteFormState.trackMinutes, PassTrackMinutes(chosen));
  EXPECT_NEAR(SatelliteFormState.trackTime, chosen.aos, 1e-9);

  // The geostationary set lists nothing at all, and says where it stands.
  Page(kSatPass);
  info_->clear();
  Choose(kCtlSatName, kCtlSatNameList, 2);
  EXPECT_EQ(SatelliteFormState.passList.count, 0);
  EXPECT_EQ(Count(kAlwaysAboveWords) + Count(kNotVisibleWords), 1);
  // An equatorial orbit from a polar site.
  info_->clear();
  SetSite(85.0, 0.0, 0);
  SatelliteFormState.passList.count = 0;
  Key(34);
  Key(33);
  EXPECT_EQ(Count("This satellite is not visible from your location."), 1);
}

// On an eccentric orbit the highest point is far from the middle of the
// pass: the Pass page's Max (its time in the table, its altitude in the row
// and the ">xx°" filter) is the culmination of the sgp4 reference.
TEST_F(SatellitesFormTest, MaxIsTheCulminationOfAnEccentricPass) {
  StartWith(StandardFile(), At({2024, 4, 9, 13, 0, 0}));
  Open();
  Page(kSatPass);
  Choose(kCtlSatName, kCtlSatNameList, 3);  // the Molniya-like set
  const SatellitePassList& list = SatelliteFormState.passList;
  ASSERT_GT(list.count, 0);
  ReferenceTable table("satellite_passes_long.csv");
  int compared = 0;
  for (const auto& row : table) {
    if (row.text("set") != "molniya_like.tle" || row.text("site") != "munich48") continue;
    const double aosLocal = row("aos_jd") + 60 / 1440.0;
    int found = -1;
    for (int i = 0; i < list.count; ++i)
      if (std::fabs(list.passes[i].aos - aosLocal) * 86400 < row("aos_tol_s")) found = i;
    if (found < 0) continue;  // beyond the page's search
    const SatellitePass& p = list.passes[found];
    // The top is flat: a degree of the reference's elevation spans minutes.
    EXPECT_NEAR(p.culmination, row("max_jd") + 60 / 1440.0, 240.0 / 86400) << row.index();
    EXPECT_NEAR(p.maxElevation, row("max_el_deg"), 1.0) << row.index();
    // The table's Max line: the culmination's local time.
    DrawnTexts drawn;
    Choose(kCtlSatPasses, kCtlSatPasses, found);
    int y, mo, d, h, mi, sec;
    JDToDateTime(p.culmination, &y, &mo, &d, &h, &mi, &sec);
    char expected[16];
    std::snprintf(expected, sizeof expected, "%02dh%02dm%02d", h, mi, sec);
    bool afterMax = false, shown = false;
    for (const plat::TextDraw& t : drawn.draws()) {
      const std::string text = plat::U32ToUtf8(t.text);
      if (afterMax && text == expected) shown = true;
      if (text == "Max") afterMax = true;
    }
    EXPECT_TRUE(shown) << "Max at " << expected << ", row " << row.index();
    ++compared;
  }
  // Both kinds of pass: a low one where the middle is the top, and a high
  // one where the middle lies 11 degrees below it.
  EXPECT_GE(compared, 2);
}

// The Pass page from local midnight at Paris against skyfield + SGP4
// (tests/reference/satellite_pass_lists.csv): a Molniya-type set passes twice
// a day, the second pass rising about two hours after the first one set; the
// list once held one pass a day after the first day (each search began a
// period less ten minutes after the last LOS). The rows of the first days
// show each date twice. A geostationary set 29 degrees up lists nothing and
// says it stays above the horizon.
TEST_F(SatellitesFormTest, PassPageListsBothDailyPassesOfAMolniyaOrbit) {
  const std::vector<SatelliteRecord> records = {FixtureRecord("molniya_dec2026.tle"),
                                                FixtureRecord("transfer_dec2026.tle"),
                                                FixtureRecord("geostationary_dec2026.tle")};
  const ReferenceTable table("satellite_pass_lists.csv");
  for (int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    StartWith(records, At({2026, 12, 16, 0, 0, 0}, 240 * scale, 320 * scale, 96 * scale));
    SetSite(48.8566, -2.3522, 60);
    Open();
    DrawnTexts drawn;
    // The Molniya-type set (the settings keep the last one chosen).
    if (SatelliteFormState.current != 0) Choose(kCtlSatName, kCtlSatNameList, 0);
    Page(kSatPass);
    ASSERT_EQ(SatelliteFormState.current, 0);
    const SatellitePassList& list = SatelliteFormState.passList;
    int compared = 0;
    for (const auto& row : table) {
      if (row.text("set") != "molniya_dec2026.tle" || row.text("site") != "paris") continue;
      const double aosLocal = row("aos_jd") + 60 / 1440.0;
      int found = -1;
      for (int i = 0; i < list.count; ++i)
        if (std::fabs(list.passes[i].aos - aosLocal) * 86400 <= row("aos_tol_s")) found = i;
      EXPECT_GE(found, 0) << "the pass rising at local JD " << aosLocal << " is missing";
      ++compared;
    }
    EXPECT_GE(compared, 9);
    std::map<std::string, int> dates;
    for (const plat::TextDraw& t : drawn.draws()) ++dates[plat::U32ToUtf8(t.text)];
    for (const char* date : {"12/17", "12/18"}) EXPECT_EQ(dates[date], 2) << date << " rows";
    Shot("satellites_pass_molniya_paris_" + std::to_string(240 * scale) + ".png");

    info_->clear();
    Choose(kCtlSatName, kCtlSatNameList, 2);
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(Count(kAlwaysAboveWords), 1);
    Quit();
  }
}

TEST_F(SatellitesFormTest, NextPageSortsAndSkipsTheDamaged) {
  // Twenty minutes before the 43.7-degree pass of the reference (local).
  int y, mo, d, h, mi, s;
  JDToDateTime(2460410.37849465 + 60 / 1440.0 - 20 / 1440.0, &y, &mo, &d, &h, &mi, &s);
  StartWith({IssAhead("ISS A", 0), IssAhead("ISS B", 20), Damaged(), IssAhead("ISS C", 10)},
            At({y, mo, d, h, mi, 0}));
  Open();
  Page(kSatNext);
  EXPECT_FALSE(plat::IsWindowVisible(plat::GetDialogItem(OpenFormWindow, kCtlSatName)));
  EXPECT_TRUE(plat::IsWindowVisible(plat::GetDialogItem(OpenFormWindow, kCtlSatPasses)));
  const SatellitePassList& list = SatelliteFormState.passList;
  ASSERT_EQ(list.count, 3);
  EXPECT_EQ(list.kind, PassListKind::kNext);
  const int order[] = {1, 3, 0};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(list.passes[i].satellite, order[i]) << i;
  EXPECT_EQ(Count("skipped"), 1);
  EXPECT_EQ(SatelliteFormState.passRow, 0);
  // A Next list of one pass is still a Next list when the Pass page opens.
  SatelliteFormState.passList.count = 1;
  Page(kSatPass);
  EXPECT_EQ(SatelliteFormState.passList.kind, PassListKind::kPass);
  EXPECT_EQ(SatelliteFormState.passList.passes[0].satellite, 0);
  Page(kSatGlobe);
  EXPECT_FALSE(plat::IsWindowVisible(plat::GetDialogItem(OpenFormWindow, kCtlSatPasses)));
  EXPECT_FALSE(plat::IsWindowVisible(plat::GetDialogItem(OpenFormWindow, kCtlSatMinElevation)));
}

std::vector<SatelliteRecord> FullRecords(int n) {
  std::vector<SatelliteRecord> records(n);
  for (int i = 0; i < n; ++i) {
    std::memset(&records[i], 'A' + i % 26, sizeof records[i]);
    records[i].Name[0] = static_cast<char>('0' + i % 10);
  }
  return records;
}

std::vector<fs::path> Memos(const fs::path& home) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(home / "userlists", ec))
    if (e.path().extension() == ".txt") out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

TEST_F(SatellitesFormTest, ExportWritesDistinctMemos) {
  struct Case {
    int records;
    const char* message;
    size_t files;
  };
  for (const Case& c : {Case{20, "20 Satellite records exported.\n", 2}, Case{1, "1 Satellite record exported.\n", 1},
                        Case{0, "0 Satellite record exported.\n", 1}}) {
    ResetForm();
    ResetProgramState();
    fs::remove_all(home_);
    StartWith(FullRecords(c.records));
    Open();
    Page(kSatData);
    info_->clear();
    Press(kCtlSatExport);
    EXPECT_EQ(Count(c.message), 1) << c.records;
    const std::vector<fs::path> memos = Memos(home_);
    ASSERT_EQ(memos.size(), c.files) << c.records;
    if (c.records == 20) {
      // The reader ends each text within its field: 70 characters and a line feed.
      EXPECT_EQ(fs::file_size(memos[0]), 18u * 213);
      EXPECT_EQ(fs::file_size(memos[1]), 2u * 213);
      EXPECT_NE(memos[0].filename(), memos[1].filename());
    }
    Quit();
  }
}

TEST_F(SatellitesFormTest, ExportToAnUnusableFolderGivesNoCount) {
  StartWith(FullRecords(3));
  Open();
  Page(kSatData);
  fs::remove_all(home_ / "userlists");
  std::ofstream(home_ / "userlists") << "a file where the folder should be";
  info_->clear();
  Press(kCtlSatExport);
  ASSERT_FALSE(info_->messages().empty());
  EXPECT_EQ(Count("exported"), 0) << "no count after a failed write";
  EXPECT_EQ(Count("memo"), 1);
}

TEST_F(SatellitesFormTest, TenTicksMoveTheSymbolAlongTheTrack) {
  StartWith(StandardFile(), At({2024, 4, 9, 13, 0, 0}));
  Open();
  Step(5);
  std::set<std::pair<int, int>> places;
  for (int i = 0; i < 10; ++i) {
    Tick();
    places.insert({SatelliteFormState.markerRect.x, SatelliteFormState.markerRect.y});
  }
  EXPECT_EQ(places.size(), 10u) << "a new place every tick";
  EXPECT_EQ(SatelliteFormState.mapDrawn, 1) << "the map is not drawn again";
  Shot("info_after_ten_ticks.png");
}

// The satellite already shown, chosen again in the name popup, leaves the
// page as it was once the list has closed: the map, the track and the
// figures, on each page that shows the popup, at both sizes.
TEST_F(SatellitesFormTest, ChoosingTheShownSatelliteKeepsThePage) {
  struct Size {
    int width, height, dpi;
  };
  for (const Size size : {Size{240, 320, 96}, Size{480, 640, 192}}) {
    ResetForm();
    ResetProgramState();
    const std::string missing = UseBuiltBitmaps(ORV_BUILD_DIR, "satellites_same_bitmaps", "6042.png");
    if (!missing.empty()) GTEST_SKIP() << missing;
    StartWith(StandardFile(), At({2024, 4, 9, 13, 0, 0}, size.width, size.height, size.dpi));
    Open();
    for (int page : {kSatInfo, kSatSky, kSatGlobe, kSatData}) {
      const std::string name = "same_satellite_" + std::to_string(page) + "_" + std::to_string(size.width);
      SCOPED_TRACE(name);
      Page(page);
      ASSERT_TRUE(ChooseInPopup(kCtlSatName, kCtlSatNameList, 1));  // another, then back: a track of its own
      ASSERT_TRUE(ChooseInPopup(kCtlSatName, kCtlSatNameList, 0));
      const plat::Surface before = plat::Screen();
      ASSERT_TRUE(ChooseInPopup(kCtlSatName, kCtlSatNameList, 0));
      EXPECT_EQ(SatelliteFormState.current, 0);
      const plat::Surface& after = plat::Screen();
      bool same = after.width() == before.width() && after.height() == before.height();
      for (int y = 0; same && y < after.height(); ++y)
        for (int x = 0; same && x < after.width(); ++x) same = after.get(x, y) == before.get(x, y);
      if (!same) {
        ADD_FAILURE() << "the page is not as it was";
        Shot(name + ".png");
      }
    }
    Quit();
  }
}

TEST_F(SatellitesFormTest, PicturesAtTwoSizesByDayAndNight) {
  struct Size {
    int width, height, dpi;
  };
  for (const Size size : {Size{240, 320, 96}, Size{480, 640, 192}}) {
    for (int night : {0, 2}) {
      ResetForm();
      ResetProgramState();
      const std::string missing = UseBuiltBitmaps(ORV_BUILD_DIR, "satellites_pictures_bitmaps", "6042.png");
      if (!missing.empty()) GTEST_SKIP() << missing;
      StartWith(StandardFile(), At({2024, 4, 9, 13, 0, 0}, size.width, size.height, size.dpi));
      Preferences.NightMode = night;
      ApplyNightColors(night);
      const std::string suffix = Joined("_", std::to_string(size.width), night ? "_night" : "_day", ".png");
      Open();
      Shot("info" + suffix);
      Page(kSatSky);
      const Rect v = SatelliteFormState.view;
      harness_->input().Drag({{v.x + 60, v.y + 60}, {v.x + 70, v.y + 62}, {v.x + 90, v.y + 70}});
      Settle();
      Shot("sky_dragged" + suffix);
      Choose(kCtlSatMinElevation, kCtlSatMinElevationList, 2);
      Page(kSatPass);
      Choose(kCtlSatPasses, kCtlSatPasses, 1);
      Shot("pass" + suffix);
      Page(kSatNext);
      EXPECT_FALSE(plat::IsWindowVisible(plat::GetDialogItem(OpenFormWindow, kCtlSatName))) << suffix;
      Shot("next" + suffix);
      Page(kSatGlobe);
      Shot("globe" + suffix);
      const int y = SatelliteFormState.globeTop + SatelliteFormState.globeRadius;
      const int x = SatelliteFormState.globeLeft + SatelliteFormState.globeRadius;
      harness_->input().Drag({{x, y}, {x + 10, y + 4}, {x + 40, y + 14}, {x + 60, y + 20}});
      Settle();
      Shot("globe_turned" + suffix);
      Page(kSatData);
      Shot("data" + suffix);
      ApplyNightColors(0);
      Quit();
    }
  }
}

}  // namespace
