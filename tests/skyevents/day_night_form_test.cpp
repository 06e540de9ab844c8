// The day and night map (form 2423) in the running program, headless: the
// fields, the displayed instant across a date change, the drag and the keys
// moving the program's date and time, the Sun's symbol over the subsolar
// point, the day block's absence on a short screen; and its pictures at
// 240 x 320 and 480 x 640, by day and at night.
#include <gtest/gtest.h>

#include <sstream>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "compute/calendar.h"
#include "platform/dialog.h"
#include "platform/system.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "resources/day_night_templates.h"
#include "resources/ids.h"
#include "shell/bitmaps.h"
#include "shell/color_scheme.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "skyevents/day_night.h"
#include "skyevents/day_night_sun.h"
#include "tests/support/drawn_texts.h"
#include "tests/support/observer_site.h"
#include "tests/support/program_fixture.h"
#include "tests/support/reference_table.h"

namespace {

namespace fs = std::filesystem;

// The drawn bitmaps and the data step's pictures (the world picture 6010,
// from the build folder's bitmaps/ when the data step ran) in one folder.
std::string PictureFolder() {
  const fs::path folder = fs::path(ORV_BUILD_DIR) / "skyevents" / "bitmaps";
  fs::create_directories(folder);
  for (const fs::path& from : {fs::path(ORV_SOURCE_DIR) / "resources" / "bitmaps", fs::path(ORV_BUILD_DIR) / "bitmaps"}) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(from, ec))
      if (e.path().extension() == ".png")
        fs::copy_file(e.path(), folder / e.path().filename(), fs::copy_options::overwrite_existing, ec);
  }
  return folder.string();
}

class DayNightForm : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    DayNightState = DayNightStateRecord{};
  }
  void TearDown() override {
    DayNightState = DayNightStateRecord{};
    SetBitmapFolder("");
    ProgramTest::TearDown();
  }
  // A site at 48 N, 15 E, UT+1 (or the given offset).
  static void Site48(int gmtOffset = 60) {
    std::snprintf(ObserverSite.Name, sizeof ObserverSite.Name, "%s", "Site48");
    ObserverSite.Latitude = 48.0f;
    ObserverSite.Longitude = -15.0f;
    ObserverSite.SinLatitude = float(std::sin(48.0 * M_PI / 180));
    ObserverSite.CosLatitude = float(std::cos(48.0 * M_PI / 180));
    ObserverSite.GmtOffset = int16_t(gmtOffset);
    ObserverSite.DayLight = 0;
  }
  void Open() {
    Command(kCmdDayNight);
    ASSERT_TRUE(RunUntilForm(kFormDayNight));
    Settle();
  }
  void Key(int key) {
    plat::PostMessage(OpenFormWindow, plat::msg::kKeyDown, static_cast<uintptr_t>(key), plat::MakeKeyParam(0));
    Settle();
  }
  std::string Field(int id) const { return plat::GetDialogItemText(OpenFormWindow, id); }
  static int64_t Stamp() {
    return ((((int64_t(CurrentYear) * 100 + CurrentMonth) * 100 + CurrentDay) * 100 + CurrentHour) * 100) +
           CurrentMinute;
  }
  void Shot(const std::string& name) {
    const fs::path dir = fs::path(ORV_BUILD_DIR) / "skyevents";
    fs::create_directories(dir);
    std::string error;
    EXPECT_TRUE(harness_->SaveScreenshot((dir / name).string(), &error)) << error;
  }
};

TEST_F(DayNightForm, FieldsShowTheSiteTheTimesAndTheSun) {
  StartQuietly();
  Site48(330);  // UT+5:30
  SetCurrentDateTime(2024, 6, 21, 17, 30, 0);
  Open();
  EXPECT_EQ(Field(kCtlDayNightSite), "Site48");
  EXPECT_EQ(Field(kCtlDayNightDate), "06/21/2024");
  EXPECT_EQ(Field(kCtlDayNightTime), "17:30");
  EXPECT_EQ(Field(kCtlDayNightUt), "12:00");
  EXPECT_EQ(Field(kCtlDayNightGmt), "+5:30");
  EXPECT_EQ(Field(kCtlDayNightSunDec), "23\xC2\xB0");  // the Windows-1252 text, widened
  // Equation of time on 2024-06-21: about -1m50s.
  EXPECT_EQ(Field(kCtlDayNightEquation).substr(0, 3), "-1m");
  EXPECT_EQ(Field(kCtlDayNightLatitude).back(), 'N');
  EXPECT_EQ(Field(kCtlDayNightLongitude).back(), 'E');
  EXPECT_FALSE(Field(kCtlDayNightLst).empty());
  EXPECT_GE(plat::GetWindowRect(plat::GetDialogItem(OpenFormWindow, kCtlDayNightLst)).height(), 13)
      << "the sidereal time's field is a line high";
  EXPECT_EQ(DayNightState.sunDeclination, 23);
}

// Local 00:30 at GMT +60 is UT -0.5 on the local date: the map shows the Sun
// where it stands at 23:30 UT the day before.
TEST_F(DayNightForm, LocalTimeJustAfterMidnightShowsTheDayBeforesSun) {
  StartQuietly();
  Site48(60);
  SetCurrentDateTime(2024, 3, 1, 0, 30, 0);
  Open();
  EXPECT_FLOAT_EQ(DayNightState.utHours, -0.5f);
  EXPECT_NEAR(DayNightState.hourAngle, SunHourAngleGreenwich(29, 2, 2024, 23.5), 1e-3);
  EXPECT_EQ(Field(kCtlDayNightUt), "23:30");
}

// Twelve pixels to the left move the program's time an hour on, across
// midnight, a month's end and a year's end; to the right back again.
TEST_F(DayNightForm, DragMovesTheProgramTime) {
  StartQuietly();
  Site48();
  Open();
  const struct {
    int y, mo, d, h, mi, dx;
    int64_t want;
  } cases[] = {
      {2024, 1, 31, 23, 30, -12, 202402010030}, {2024, 2, 28, 23, 10, -12, 202402290010},
      {2024, 12, 31, 23, 45, -12, 202501010045}, {2024, 3, 1, 0, 20, 12, 202402292320},
  };
  for (const auto& c : cases) {
    SetCurrentDateTime(c.y, c.mo, c.d, c.h, c.mi, 0);
    const int x = 120, y = 84;
    std::vector<plat::Point> path;
    for (int k = 0; k <= 3; ++k) path.push_back({x + c.dx * k / 3, y});
    harness_->input().Drag(path);
    Settle();
    EXPECT_EQ(Stamp(), c.want) << c.y << "-" << c.mo << "-" << c.d << " " << c.h << ":" << c.mi;
    EXPECT_EQ(DayNightState.dragging, 0);
  }
}

// A drag lifted outside the map ends the drag: a later press elsewhere and a
// move into the map leave the time alone.
TEST_F(DayNightForm, DragLiftedOutsideTheMapEndsTheDrag) {
  StartQuietly();
  Site48();
  SetCurrentDateTime(2024, 6, 21, 12, 0, 0);
  Open();
  harness_->input().Drag({{120, 84}, {108, 84}, {108, 200}});
  Settle();
  EXPECT_EQ(Stamp(), 202406211300);
  EXPECT_EQ(DayNightState.dragging, 0);
  harness_->input().Drag({{60, 250}, {60, 100}, {40, 100}});
  Settle();
  EXPECT_EQ(Stamp(), 202406211300) << "a press outside the map drags nothing";
}

// Up and Page Up a day on, Down and Page Down a day back, Right and Left a
// quarter of an hour, from the last quarter of a year.
TEST_F(DayNightForm, KeysStepTheDateAndTheTime) {
  StartQuietly();
  Site48();
  Open();
  namespace key = plat::key;
  const struct {
    int key;
    int64_t want;
    const char* time;
  } cases[] = {{key::kUp, 202501012345, "23:45"},   {key::kPageUp, 202501012345, "23:45"},
               {key::kDown, 202412302345, "23:45"}, {key::kPageDown, 202412302345, "23:45"},
               {key::kRight, 202501010000, "00:00"}, {key::kLeft, 202412312330, "23:30"}};
  for (const auto& c : cases) {
    SetCurrentDateTime(2024, 12, 31, 23, 45, 0);
    Key(c.key);
    EXPECT_EQ(Stamp(), c.want) << "key " << c.key;
    EXPECT_EQ(Field(kCtlDayNightTime), c.time) << "key " << c.key << ": the form redraws";
  }
}

// The Sun's symbol stands over the subsolar point: on 2024-06-21 at 12:00 UT
// at 0.4 W, 23.44 N (PyEphem), on the map of 240 x 120 under the title.
TEST_F(DayNightForm, SunSymbolOverTheSubsolarPoint) {
  SetBitmapFolder(PictureFolder());
  StartQuietly();
  Site48(0);
  SetCurrentDateTime(2024, 6, 21, 12, 0, 0);
  Open();
  const plat::Surface& screen = plat::Screen();
  double sx = 0, sy = 0;
  int n = 0;
  for (int y = 24; y < 144; ++y) {
    for (int x = 0; x < 240; ++x) {
      const plat::Color c = plat::ToColor(screen.get(x, y));
      const int r = plat::RedOf(c), g = plat::GreenOf(c), b = plat::BlueOf(c);
      if (r > 200 && g > 160 && b < 80) {  // the Sun's yellow
        sx += x;
        sy += y;
        ++n;
      }
    }
  }
  ASSERT_GT(n, 10);
  const double wantX = (180.0 - 0.4) * 240.0 / 360.0, wantY = 24 + (90.0 - 23.44) * 120.0 / 180.0;
  EXPECT_NEAR(sx / n, wantX, 2.0);
  EXPECT_NEAR(sy / n, wantY, 2.0);
}

// A screen no taller than 240 scaled pixels has no room for the day and
// twilight texts: none are drawn.
TEST_F(DayNightForm, NoDayBlockOnAShortScreen) {
  auto textPixels = [] {
    const plat::Surface& screen = plat::Screen();
    const plat::Pixel back = screen.get(239, screen.height() - 1);
    int n = 0;
    for (int y = 213; y < std::min(screen.height(), 280); ++y)
      for (int x = 30; x < 200; ++x) n += screen.get(x, y) != back;
    return n;
  };
  StartQuietly();
  Site48();
  SetCurrentDateTime(2024, 6, 21, 12, 0, 0);
  Open();
  EXPECT_GT(textPixels(), 100) << "the texts of a 320-pixel screen";
  Quit();
  StartQuietly({.width = 320, .height = 240, .dpi = 96});
  Site48();
  SetCurrentDateTime(2024, 6, 21, 12, 0, 0);
  Open();
  EXPECT_EQ(textPixels(), 0);
}

TEST_F(DayNightForm, ClockButtonTakesTheDeviceTimeAndKeepsTheSeconds) {
  StartQuietly({.start = {2026, 12, 15, 8, 30, 0}});
  Site48();
  SetCurrentDateTime(2024, 6, 21, 12, 0, 42);
  Open();
  Press(kCtlDayNightClock);
  EXPECT_EQ(Stamp() / 100, 2026121508);
  EXPECT_EQ(CurrentSecond, 42);
  EXPECT_EQ(Field(kCtlDayNightDate), "12/15/2026");
}

}  // namespace

namespace {

// The drawn text that follows the last draw of `label` ("" when none).
std::string DrawnAfter(const DrawnTexts& drawn, const std::string& label) {
  const auto& d = drawn.draws();
  for (size_t i = d.size(); i-- > 1;)
    if (plat::U32ToUtf8(d[i - 1].text) == label) return plat::U32ToUtf8(d[i].text);
  return "";
}

// ": 21h08m" as hours.
double DrawnHours(const std::string& text) {
  int h = 0, m = 0;
  if (std::sscanf(text.c_str(), ": %dh%dm", &h, &m) != 2) return -1;
  return h + m / 60.0;
}

}  // namespace

// The day block at a white-night site (Reykjavik, where the sunset falls
// after local midnight around the June solstice) and at a southern one
// (Sydney), read from the drawn texts against PyEphem
// (tests/reference/observer_days.csv): the day length runs from sunrise to
// sunset across midnight, the night length is what is left of 24 hours, and
// a twilight whose altitude the Sun does not cross that day is said in words.
TEST_F(DayNightForm, WhiteNightAndSouthernDaysAgainstPyEphem) {
  StartQuietly();
  const ReferenceTable table("observer_days.csv");
  WorstError worst("day length against PyEphem", "min");
  int white = 0;
  for (const ReferenceTable::Row& r : table) {
    const std::string where = r.text("site") + " " + r.text("year") + "-" + r.text("month") + "-" + r.text("day");
    SCOPED_TRACE(where);
    PlaceObserverSite(r("lat"), r("lon_east"), static_cast<int>(r("offset")));
    SetCurrentDateTime(int(r("year")), int(r("month")), int(r("day")), 23, 30, 0);
    DrawnTexts drawn;
    Open();
    const std::string day = DrawnAfter(drawn, "Day length"), night = DrawnAfter(drawn, "Night length");
    const double dayHours = DrawnHours(day), nightHours = DrawnHours(night);
    ASSERT_GE(dayHours, 0) << day;
    ASSERT_GE(nightHours, 0) << night;
    // Both drawn to the nearest minute.
    const double error = std::fabs(dayHours - r("day_hours")) * 60;
    worst.Add(error, r.index());
    EXPECT_LE(error, 4.0) << day;
    EXPECT_NEAR(dayHours + nightHours, 24.0, 1.5 / 60) << day << " " << night;
    // The change since the day before stays within a few minutes.
    int change = 0, changeSeconds = 0;
    ASSERT_EQ(std::sscanf(DrawnAfter(drawn, day).c_str(), " %dm%ds", &change, &changeSeconds), 2);
    EXPECT_LE(std::abs(change), 10);
    const char* rows[3] = {"Civil", "Nautical", "Astronomical"};
    const char* columns[3] = {"civil", "nautical", "astronomical"};
    for (int i = 0; i < 3; ++i) {
      const std::string text = DrawnAfter(drawn, rows[i]), course = r.text(columns[i]);
      if (course == "always") {
        EXPECT_EQ(text, ": no dark hours") << rows[i];
        ++white;
      } else if (course == "never") {
        EXPECT_EQ(text, ": no twilight") << rows[i];
      } else {
        EXPECT_GE(DrawnHours(text), 0) << rows[i] << " " << text;
      }
    }
    if (r.text("site") == "Reykjavik" && r("month") == 6) Shot("day_night_white_night_240x320.png");
    plat::PostMessage(OpenFormWindow, plat::msg::kCommand, plat::MakeCommandParam(kCtlDayNightBack));
    Settle();
  }
  EXPECT_GT(white, 0);
  worst.Report();
}

// A time chosen on the form (the map dragged, or the keys) is the program's:
// back on the main menu and into another form it stands, where the device
// clock would have taken its place again. The clock button gives the device
// clock back.
TEST_F(DayNightForm, AChosenTimeStaysTheProgramsTime) {
  StartQuietly({.start = {2027, 1, 10, 23, 50, 0}});
  Site48(0);
  Preferences.TimeUpdate = 0;
  Open();
  harness_->input().Drag({{120, 84}, {116, 84}, {108, 84}});  // 12 pixels: an hour on
  Settle();
  EXPECT_EQ(Stamp(), 202701110050);
  EXPECT_EQ(Preferences.TimeUpdate, 1);
  plat::PostMessage(OpenFormWindow, plat::msg::kCommand, plat::MakeCommandParam(kCtlDayNightBack));
  Settle();
  ASSERT_EQ(GetCurrentFormId(), kFormMainMenu);
  EXPECT_EQ(Stamp(), 202701110050);
  Open();
  EXPECT_EQ(Field(kCtlDayNightDate), "01/11/2027");
  EXPECT_EQ(Field(kCtlDayNightTime), "00:50");
  Tap(kCtlDayNightClock);
  EXPECT_EQ(Preferences.TimeUpdate, 0);
  EXPECT_EQ(Stamp() / 100, 2027011023);
}

// The equation of time is the shown moment's, not one value for the local
// date: near the December solstice it moves 30 s a day (PyEphem,
// tests/reference/equation_of_time.csv, two moments of one date per site),
// and it holds from 1900 to 2100 (ERFA, equation_of_time_erfa.csv). The
// field shows whole seconds, truncated toward zero: within a second and a
// little of the reference.
TEST_F(DayNightForm, EquationOfTimeIsTheMoments) {
  StartQuietly();
  WorstError worst("equation of time field", "s");
  for (const char* name : {"equation_of_time.csv", "equation_of_time_erfa.csv"}) {
    for (const ReferenceTable::Row& r : ReferenceTable(name)) {
      SCOPED_TRACE(r.text("site") + " " + r.text("year") + "/" + r.text("month") + "/" + r.text("day") + " " +
                   r.text("hour"));
      Site48(static_cast<int>(r("offset")));
      SetCurrentDateTime(int(r("year")), int(r("month")), int(r("day")), int(r("hour")), int(r("minute")), 0);
      Open();
      const std::string text = Field(kCtlDayNightEquation);
      int m = 0, sec = 0;
      ASSERT_EQ(std::sscanf(text.c_str(), "%dm%ds", &m, &sec), 2) << text;
      const double shown = (text[0] == '-' ? -1 : 1) * (std::abs(m) * 60 + sec);
      worst.Add(std::fabs(shown - r("eot_seconds")), r.index());
      EXPECT_NEAR(shown, r("eot_seconds"), 1.2) << text;
      plat::PostMessage(OpenFormWindow, plat::msg::kCommand, plat::MakeCommandParam(kCtlDayNightBack));
      Settle();
    }
  }
  worst.Report();
}

namespace {

// "00h10m >" as hours from the date's midnight (24 and more on the next
// date, below 0 with " <"); -1 when the text is no time.
double DrawnEveningHours(const std::string& text) {
  int h = 0, m = 0;
  const char* start = text.c_str();
  if (text.rfind(": ", 0) == 0) start += 2;
  if (std::sscanf(start, "%dh%dm", &h, &m) != 2) return -1;
  const double hours = h + m / 60.0;
  if (text.find(" >") != std::string::npos) return hours + 24;
  if (text.find(" <") != std::string::npos) return hours - 24;
  return hours;
}

}  // namespace

// The evening twilights and the day length where dusk and sunset fall after
// local midnight (Reykjavik in April and June, PyEphem,
// tests/reference/day_night_evenings.csv): each row's evening time is
// tonight's, marked " >" on the next date, as the main menu's start of night
// is; an evening without the descent says so in words; the day length's
// change is that of two days each from its sunrise to its sunset.
TEST_F(DayNightForm, EveningsAfterMidnightAgainstPyEphem) {
  StartQuietly();
  WorstError evenings("evening twilight vs PyEphem", "min"), changes("day length change vs PyEphem", "s");
  for (const ReferenceTable::Row& r : ReferenceTable("day_night_evenings.csv")) {
    const std::string where = r.text("site") + " " + r.text("year") + "-" + r.text("month") + "-" + r.text("day");
    SCOPED_TRACE(where);
    PlaceObserverSite(r("lat"), r("lon_east"), static_cast<int>(r("offset")));
    const int year = int(r("year")), month = int(r("month")), day = int(r("day"));
    SetCurrentDateTime(year, month, day, 21, 0, 0);
    DrawnTexts drawn;
    Open();
    const char* rows[3] = {"Civil", "Nautical", "Astronomical"};
    const char* columns[3] = {"civil_set", "nautical_set", "astronomical_set"};
    for (int i = 0; i < 3; ++i) {
      const std::string morning = DrawnAfter(drawn, rows[i]), evening = DrawnAfter(drawn, morning);
      const std::string want = r.text(columns[i]);
      if (want == "up") {
        EXPECT_TRUE(morning == ": no dark hours" || evening == "none") << rows[i] << " " << morning << " " << evening;
        continue;
      }
      const double shown = DrawnEveningHours(evening);
      ASSERT_GE(shown, 0) << rows[i] << " " << evening;
      const double error = std::fabs(shown - std::stod(want)) * 60;
      evenings.Add(error, r.index());
      EXPECT_LE(error, 3.0) << rows[i] << " " << evening << " for " << want;
      // The main menu's start of night is the astronomical row's.
      if (i == 2) {
        const NightStart night = TonightsNightStart(year, month, day);
        EXPECT_EQ(night.course, DayCourse::kCrosses);
        EXPECT_NEAR(night.hours, shown, 1.0 / 60 + 1e-9) << evening;
      }
    }
    int minutes = 0, seconds = 0;
    const std::string length = DrawnAfter(drawn, "Day length");
    const std::string change = DrawnAfter(drawn, length);
    ASSERT_EQ(std::sscanf(change.c_str(), " %dm%ds", &minutes, &seconds), 2) << change;
    const double shownChange = (change.find('-') != std::string::npos ? -1 : 1) * (std::abs(minutes) * 60 + seconds);
    const double error = std::fabs(shownChange - r("change_seconds"));
    changes.Add(error, r.index());
    EXPECT_LE(error, 8.0) << change << " for " << r.text("change_seconds");
    if (r.text("site") == "Reykjavik" && month == 4 && day == 5) Shot("day_night_dusk_after_midnight_240x320.png");
    plat::PostMessage(OpenFormWindow, plat::msg::kCommand, plat::MakeCommandParam(kCtlDayNightBack));
    Settle();
  }
  evenings.Report();
  changes.Report();
}

namespace {

// Whether a time shown to the nearest minute is the reference's (hours), or
// the other minute next to it when the reference lies within 2 s of the half
// minute between them.
bool ShownMinuteOf(double shownHours, double reference) {
  const double shown = std::round(shownHours * 60), minutes = reference * 60;
  return shown == std::round(minutes) || std::fabs(std::fabs(shown - minutes) - 0.5) < 2.0 / 60;
}

}  // namespace

// A grazing Sun (Tromso in May and April, Longyearbyen in February, PyEphem,
// tests/reference/day_night_grazing.csv): the day length to the nearest
// minute, its change to the second and the evening twilights to the nearest
// minute are the reference's, where the quick Sun and its missing 8.8" of
// parallax put them 10 to 20 s off (+34m00s for +33m49s).
TEST_F(DayNightForm, GrazingSunToTheShownSecond) {
  StartQuietly();
  WorstError changes("grazing day length change vs PyEphem", "s");
  for (const ReferenceTable::Row& r : ReferenceTable("day_night_grazing.csv")) {
    const std::string where = r.text("site") + " " + r.text("year") + "-" + r.text("month") + "-" + r.text("day");
    SCOPED_TRACE(where);
    PlaceObserverSite(r("lat"), r("lon_east"), static_cast<int>(r("offset")));
    SetCurrentDateTime(int(r("year")), int(r("month")), int(r("day")), 21, 0, 0);
    DrawnTexts drawn;
    Open();
    const std::string length = DrawnAfter(drawn, "Day length");
    EXPECT_TRUE(ShownMinuteOf(DrawnHours(length), r("day_seconds") / 3600)) << length;
    int minutes = 0, seconds = 0;
    const std::string change = DrawnAfter(drawn, length);
    ASSERT_EQ(std::sscanf(change.c_str(), " %dm%ds", &minutes, &seconds), 2) << change;
    const double shownChange = (change.find('-') != std::string::npos ? -1 : 1) * (std::abs(minutes) * 60 + seconds);
    changes.Add(std::fabs(shownChange - r("change_seconds")), r.index());
    // To the nearest second: within a second of the reference.
    EXPECT_LE(std::fabs(shownChange - r("change_seconds")), 1.0) << change << " for " << r.text("change_seconds");
    const char* rows[2] = {"Civil", "Nautical"};
    const char* columns[2] = {"civil_set", "nautical_set"};
    for (int i = 0; i < 2; ++i) {
      const std::string morning = DrawnAfter(drawn, rows[i]), evening = DrawnAfter(drawn, morning);
      if (r.text(columns[i]) == "up" || r.text(columns[i]) == "down") continue;
      EXPECT_TRUE(ShownMinuteOf(DrawnEveningHours(evening), r(columns[i]))) << rows[i] << " " << evening << " for "
                                                                           << r.text(columns[i]);
    }
    plat::PostMessage(OpenFormWindow, plat::msg::kCommand, plat::MakeCommandParam(kCtlDayNightBack));
    Settle();
  }
  changes.Report();
}

// The form on a date with only a sunrise or only a sunset (PyEphem,
// tests/reference/day_night_polar_days.csv): the first sunrise of spring and
// the last sunset of autumn at both poles, Tromso's first sunset after the
// midnight Sun. "Day length" is the time the Sun is up within the date (the
// form wrote 00h00m, 00h00m and 24h00m) and its change the difference from
// the day before, in hours and minutes from an hour on (the next day's read
// "+1440m00s", the South Pole's first sunrise "+573m44s" for a day of 9h15m
// as its sunrise came 19 minutes early); the night the rest.
TEST_F(DayNightForm, DayLengthOfADateWithOneCrossing) {
  StartQuietly();
  for (const ReferenceTable::Row& r : ReferenceTable("day_night_polar_days.csv")) {
    const std::string where = r.text("site") + " " + r.text("year") + "-" + r.text("month") + "-" + r.text("day");
    SCOPED_TRACE(where);
    PlaceObserverSite(r("lat"), r("lon_east"), static_cast<int>(r("offset")));
    SetCurrentDateTime(int(r("year")), int(r("month")), int(r("day")), 12, 0, 0);
    DrawnTexts drawn;
    Open();
    const double tolerance = r("tol_seconds") / 3600;
    const std::string length = DrawnAfter(drawn, "Day length");
    EXPECT_NEAR(DrawnHours(length), r("up_seconds") / 3600, tolerance + 1.0 / 60) << length;
    const std::string night = DrawnAfter(drawn, "Night length");
    EXPECT_NEAR(DrawnHours(night), 24 - r("up_seconds") / 3600, tolerance + 1.0 / 60) << night;
    const std::string change = DrawnAfter(drawn, length);
    const double expected = r("up_seconds") - r("before_seconds");
    int big = 0, small = 0;
    char sign = 0;
    if (std::fabs(expected) >= 3600) {
      // " +09h15m": an hour or more to the minute, in the width of " +59m59s".
      ASSERT_EQ(std::sscanf(change.c_str(), " %c%2dh%2dm", &sign, &big, &small), 3) << change;
      EXPECT_EQ(change.size(), 8u) << change;
      EXPECT_NEAR((sign == '-' ? -1 : 1) * (big * 3600.0 + small * 60.0), expected, r("tol_seconds") + 60) << change;
    } else {
      ASSERT_EQ(std::sscanf(change.c_str(), " %c%2dm%2ds", &sign, &big, &small), 3) << change;
      EXPECT_NEAR((sign == '-' ? -1 : 1) * (big * 60.0 + small), expected, r("tol_seconds") + 60) << change;
    }
    std::string name = r.text("site") + "_" + r.text("month") + "_" + r.text("day");
    std::replace(name.begin(), name.end(), ' ', '_');
    Shot("day_night_one_crossing_" + name + ".png");
    plat::PostMessage(OpenFormWindow, plat::msg::kCommand, plat::MakeCommandParam(kCtlDayNightBack));
    Settle();
  }
}

namespace {

// A row's crossings of short_dips.csv: hours of local time, rising or not.
std::vector<std::pair<double, bool>> DayNightDipRow(const ReferenceTable& table, const std::string& site, int offset,
                                                    int year, int month, int day, const ReferenceTable::Row** found) {
  std::vector<std::pair<double, bool>> out;
  *found = nullptr;
  for (const ReferenceTable::Row& r : table) {
    if (r.text("site") != site || r.text("body") != "sun" || int(r("offset")) != offset || int(r("year")) != year ||
        int(r("month")) != month || int(r("day")) != day)
      continue;
    *found = &r;
    std::stringstream items(r.text("crossings"));
    std::string item;
    while (std::getline(items, item, ';')) out.push_back({std::atof(item.c_str()), item.back() == 'r'});
  }
  return out;
}

}  // namespace

// A short dip of the Sun below -50' at the end of the midnight sun (PyEphem,
// tests/reference/short_dips.csv), read on the form: "Day length" runs from
// the morning's rise to the evening's set where the date has both, else it is
// the time the Sun is up within the date. Just north of Ny-Alesund
// (78.935 N) the Sun dips for 20 minutes at about 23:05 UT on 2027-08-26;
// at Ny-Alesund for 33 minutes. Mended: a dip shorter than the search's half
// hour went unseen and the form said "Day length 24h00m".
TEST_F(DayNightForm, ShortDipOfTheMidnightSunAgainstPyEphem) {
  StartQuietly();
  const ReferenceTable table("short_dips.csv");
  const struct {
    const char* site;
    int offset, year, month, day;
  } cases[] = {{"nyalesund_n1", 0, 2027, 8, 26}, {"nyalesund_n1", 60, 2027, 8, 27}, {"nyalesund", 120, 2027, 8, 27}};
  for (const auto& c : cases) {
    const std::string where = std::string(c.site) + " GMT " + std::to_string(c.offset);
    SCOPED_TRACE(where);
    const ReferenceTable::Row* row = nullptr;
    const auto today = DayNightDipRow(table, c.site, c.offset, c.year, c.month, c.day, &row);
    ASSERT_NE(row, nullptr);
    const ReferenceTable::Row* next = nullptr;
    const auto tomorrow = DayNightDipRow(table, c.site, c.offset, c.year, c.month, c.day + 1, &next);
    double morning = -1, evening = -1;
    for (const auto& [h, rising] : today)
      if (rising && h < 12) morning = h;
    for (const auto& [h, rising] : today)
      if (!rising && h >= 12 && evening < 0) evening = h;
    for (const auto& [h, rising] : tomorrow)
      if (!rising && h < 12 && evening < 0) evening = h + 24;
    double expected = 0;
    if (morning >= 0 && evening >= 0) {
      expected = evening - morning;
    } else {
      // Up at the day's start unless its first crossing is a rise.
      bool up = today.empty() || !today.front().second;
      double from = 0;
      for (const auto& [h, rising] : today) {
        if (up) expected += h - from;
        from = h;
        up = rising;
      }
      if (up) expected += 24 - from;
    }
    ASSERT_LT(expected, 23.9) << "a dip within the date";
    PlaceObserverSite((*row)("lat"), (*row)("lon_east"), c.offset);
    SetCurrentDateTime(c.year, c.month, c.day, 12, 0, 0);
    DrawnTexts drawn;
    Open();
    const std::string length = DrawnAfter(drawn, "Day length");
    EXPECT_NEAR(DrawnHours(length), expected, 3.0 / 60) << length;
    Shot("day_night_short_dip_" + std::string(c.site) + "_" + std::to_string(c.offset) + ".png");
    plat::PostMessage(OpenFormWindow, plat::msg::kCommand, plat::MakeCommandParam(kCtlDayNightBack));
    Settle();
  }
}
