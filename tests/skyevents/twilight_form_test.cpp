// The twilight form (form 2410) in the running program, headless: the first
// opening, the planet popup, the finder's selection and its name rules, the
// pen's dead zone, the key cursor at the graph's edge, what a reopening
// keeps; and its pictures at 240 x 320 and 480 x 640, by day and at night.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "services/night_graph.h"
#include "catalog/object_record_codec.h"
#include "catalog/selected_object.h"
#include "platform/color.h"
#include "platform/dialog.h"
#include "platform/surface.h"
#include "platform/system.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "resources/day_night_templates.h"
#include "resources/ids.h"
#include "resources/preference_pages.h"
#include "services/datetime_form.h"
#include "shell/bitmaps.h"
#include "shell/color_scheme.h"
#include "shell/display_scale.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "shell/popups.h"
#include "skyevents/day_night_sun.h"
#include "skyevents/twilight_form.h"
#include "tests/support/observer_site.h"
#include "tests/support/drawn_texts.h"
#include "tests/support/program_fixture.h"
#include "tests/support/reference_table.h"

namespace {

namespace fs = std::filesystem;

ObjectRecord TwilightObject(uint32_t catalog, int32_t number, float ra = 0.7f, float dec = 41.3f) {
  ObjectRecord r{};
  r.Catalog = catalog;
  r.Number = number;
  r.Ra = ra;
  r.Dec = dec;
  return r;
}

TEST(TwilightNames, FinderSelectionNames) {
  const struct {
    int kind;
    int32_t index;
    ObjectRecord record;
    const char* want;
  } cases[] = {
      {kInfoTabMessier, 31, TwilightObject(kCatNgc, 224), "M31, NGC224"},
      {kInfoTabCaldwell, 14, TwilightObject(kCatNgc, 869), "C14, NGC869"},
      {kInfoTabFinder, 0, TwilightObject(kCatNgc, 7293), "NGC7293"},
      {kInfoTabFinder, 0, TwilightObject(29, 434), "IC434"},
      // Longer than 14 characters: the first 14 are kept.
      {kInfoTabCaldwell, 101, TwilightObject(14, 45), "C101, Czernik4"},
      {kInfoTabMessier, 110, TwilightObject(kCatNgc, 12345678), "M110, NGC12345"},
      {kInfoTabFinder, 0, TwilightObject(16, 123456789), "DoDz123456789"},
  };
  for (const auto& c : cases) {
    char out[15];
    std::memset(out, 'x', sizeof out);
    TwilightObjectName(c.kind, c.index, c.record, out);
    EXPECT_STREQ(out, c.want) << c.kind << " " << c.index;
  }
}

// The night band of the column of a date: where the Sun is below -18 degrees
// from that evening to the next morning, on local standard time.
int NightSpans(int year, int month, int day, night_graph::BandSpan spans[night_graph::kMaxBandSpans]) {
  const int offset = night_graph::MinuteOffset(0, month, day);
  return night_graph::BandSpans(night_graph::SunBandDay(year, month, day, offset, -18.0),
                                night_graph::SunBandDay(year, month, day + 1, offset, -18.0), spans);
}

// The short nights about the June solstice at 48 N, and the nights at 60 N
// that lose their astronomical darkness from late April to mid-August,
// against PyEphem: every night with darkness has its band, within a minute
// of the reference (two where the Sun only grazes -18 degrees, less than half
// an hour of night), and the band's ends are the Day & Night form's times of
// those dates to the second.
TEST(TwilightNights, ShortNightsAgainstPyEphemAndTheDayAndNightTimes) {
  const ObserverSiteRecord saved = ObserverSite;
  WorstError error("night band vs PyEphem", "min");
  for (const ReferenceTable::Row& r : ReferenceTable(ORV_TEST_DATA "/twilight_nights_pyephem.csv")) {
    PlaceObserverSite(r("lat"), r("lon_east"), int(r("offset")));
    const int year = int(r("year")), month = int(r("month")), day = int(r("day"));
    const std::string where = r.text("lat") + "N " + r.text("month") + "/" + r.text("day");
    night_graph::BandSpan spans[night_graph::kMaxBandSpans];
    const int count = NightSpans(year, month, day, spans);
    if (r("evening") < 0) {
      EXPECT_EQ(count, 0) << where << " " << spans[0].evening << "-" << spans[0].morning;
      continue;
    }
    ASSERT_EQ(count, 1) << where;
    const double worst = 60.0 * std::max(std::fabs(spans[0].evening - r("evening")),
                                         std::fabs(spans[0].morning - r("morning")));
    error.Add(worst, r.index());
    EXPECT_LE(worst, r("morning") - r("evening") < 0.5 ? 2.0 : 1.0) << where;
    // The Day & Night form's astronomical twilight of the date and the next.
    SunDayTimes today{}, tomorrow{};
    ComputeSunDayTimes(year, month, day, &today);
    ComputeSunDayTimes(year, month, day + 1, &tomorrow);
    EXPECT_NEAR(spans[0].evening, today.twilightSet[2].hours, 1.0 / 3600) << where;
    EXPECT_NEAR(spans[0].morning, tomorrow.twilightRise[2].hours + 24, 1.0 / 3600) << where;
  }
  error.Report();
  ObserverSite = saved;
}

// The date field's text for the graph's cursor at x on the chart that
// starts in December 2026: "MM/DD/YYYY".
std::string CursorDateText(int x) {
  int y = 0, m = 0, d = 0;
  night_graph::CursorDate(x, 2026, 12, &y, &m, &d);
  char text[16];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d", m, d, y);
  return text;
}

class TwilightForm : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    TwilightState = TwilightStateRecord{};
    SelectedObject = SelectedObjectRecord{};
  }
  void TearDown() override {
    TwilightState = TwilightStateRecord{};
    SelectedObject = SelectedObjectRecord{};
    SetBitmapFolder("");
    ProgramTest::TearDown();
  }
  void Open() {
    Command(kCmdTwilight);
    ASSERT_TRUE(RunUntilForm(kFormTwilight));
    Settle();
  }
  void Choose(int trigger, int list, int row) {
    SetActiveForm(OpenFormWindow);
    SetListSelection(list, row);
    plat::PostMessage(OpenFormWindow, plat::msg::kCommand, plat::MakeCommandParam(trigger, list));
    Settle();
  }
  // The finder (its stand-in form) chose an object: back to the twilight form.
  void FinderChooses(int kind, int32_t index, const ObjectRecord& record) {
    Press(kCtlTwilightFinder);
    ASSERT_EQ(TwilightState.finderPending, 1);
    SelectedObject.record = record;
    SelectedObject.sourceIndex = index;
    SelectedObject.kind = kind;
    SelectedObject.isSelected = 1;
    ReturnToPreviousForm();
    ASSERT_TRUE(RunUntilForm(kFormTwilight));
    Settle();
  }
  std::string Field(int id) const { return plat::GetDialogItemText(OpenFormWindow, id); }
  int TimeRow() const {
    SetActiveForm(OpenFormWindow);
    return GetListSelection(kCtlTwilightTimeList);
  }
  void Shot(const std::string& name) {
    const fs::path dir = fs::path(ORV_BUILD_DIR) / "skyevents";
    fs::create_directories(dir);
    std::string error;
    EXPECT_TRUE(harness_->SaveScreenshot((dir / name).string(), &error)) << error;
  }
};

// The device's year and month, local time, no object: the planet is none,
// so no curves of the Sun are drawn either.
TEST_F(TwilightForm, FirstOpeningStartsAtTheDeviceMonthWithNoObject) {
  StartQuietly({.start = {2026, 12, 15, 8, 30, 0}});
  Open();
  EXPECT_EQ(TwilightState.year, 2026);
  EXPECT_EQ(TwilightState.month, 12);
  EXPECT_EQ(Field(kCtlTwilightDate), "12/01/2026");
  EXPECT_EQ(TimeRow(), 0) << "Local Time (LT)";
  EXPECT_EQ(TwilightState.raHours, -1.0f);
  EXPECT_EQ(TwilightState.planet, -1);
  EXPECT_EQ(TwilightState.objectChosen, 0);
}

// Jupiter from the popup, then M31 through the finder; the time scale; all
// three kept by a later opening, whatever the device's clock says then.
TEST_F(TwilightForm, ChoicesAreKeptFromOneOpeningToTheNext) {
  StartQuietly({.start = {2026, 12, 15, 8, 30, 0}});
  Open();
  Choose(kCtlTwilightPlanet, kCtlTwilightPlanetList, 3);
  EXPECT_EQ(TwilightState.planet, 5);
  EXPECT_STREQ(TwilightState.name, "Jupiter");
  EXPECT_EQ(TwilightState.raHours, 0.0f);
  EXPECT_EQ(TwilightState.objectChosen, 1);
  Choose(kCtlTwilightTime, kCtlTwilightTimeList, 2);
  EXPECT_EQ(TwilightState.timeScale, 2);

  // The finder closed without a choice: Jupiter stays.
  Press(kCtlTwilightFinder);
  ReturnToPreviousForm();
  ASSERT_TRUE(RunUntilForm(kFormTwilight));
  Settle();
  EXPECT_EQ(TwilightState.planet, 5);
  EXPECT_EQ(TwilightState.finderPending, 0);

  FinderChooses(kInfoTabMessier, 31, TwilightObject(kCatNgc, 224, 0.712f, 41.27f));
  EXPECT_STREQ(TwilightState.name, "M31, NGC224");
  EXPECT_EQ(TwilightState.planet, -1);
  // The record handed over (or the Messier list's own, where the object file is open).
  EXPECT_NEAR(TwilightState.raHours, 0.712, 0.01);
  EXPECT_NEAR(TwilightState.decDeg, 41.27, 0.01);

  Command(kCmdDayNight);
  ASSERT_TRUE(RunUntilForm(kFormDayNight));
  Open();
  EXPECT_STREQ(TwilightState.name, "M31, NGC224");
  EXPECT_EQ(TwilightState.timeScale, 2);
  EXPECT_EQ(TimeRow(), 2) << "Universal Time (UT)";
  EXPECT_EQ(TwilightState.month, 12);
}

// A pen that moves less than 3 scaled pixels moves no cursor; the lift
// places it. Further, the cursor follows the pen.
TEST_F(TwilightForm, PenDeadZoneThenLiftPlacesTheCursor) {
  StartQuietly({.start = {2026, 12, 15, 8, 30, 0}});
  Open();
  const std::string before = Field(kCtlTwilightDate);
  GraphView.chartCursorX = 0;
  harness_->input().Press(100, 150);
  harness_->input().MoveTo(102, 151);
  Settle();
  EXPECT_EQ(Field(kCtlTwilightDate), before) << "within the dead zone";
  EXPECT_EQ(GraphView.chartCursorX, 0);
  harness_->input().Release(102, 151);
  Settle();
  EXPECT_EQ(GraphView.chartCursorX, 102);
  const std::string want = CursorDateText(102);
  EXPECT_EQ(Field(kCtlTwilightDate), want);

  harness_->input().Drag({{60, 150}, {70, 150}, {90, 160}});
  Settle();
  EXPECT_EQ(GraphView.chartCursorX, 90);
}

// A drag draws its dates in the date field as the cursor moves, and the
// field shows the last: the drag's loop took the field's paints before, and
// the field kept the old date.
TEST_F(TwilightForm, DragDrawsTheCursorsDateInTheField) {
  StartQuietly({.start = {2026, 12, 15, 8, 30, 0}});
  Open();
  DrawnTexts drawn;
  harness_->input().Drag({{60, 150}, {70, 150}, {90, 160}});
  Settle();
  const std::string want = CursorDateText(90);
  EXPECT_EQ(Field(kCtlTwilightDate), want);
  EXPECT_GT(drawn.LineHeight(want), 0) << want << " never drawn";
}

// A drag whose input comes in late, as a slow program reads it: the moves,
// the lift and a Right after it waiting together, before the drag starts or
// while its loop waits for the next move. The drag ends where the pen was
// lifted and Right steps on from there; the drag's loop stopped at the move
// it had and dropped the rest with the lift.
TEST_F(TwilightForm, ADragReadLateEndsAtTheLiftAndTheKeyStepsOnFromIt) {
  const auto push = [](plat::InputEvent::Type type, int x, int key = 0) {
    plat::InputEvent e;
    e.type = type;
    e.point = {x, 150};
    e.key = key;
    plat::PushInput(e);
  };
  // The moves from 180 on, the lift at 120 and a tap of Right.
  const auto rest = [&] {
    for (int x = 180; x >= 120; x -= 10) push(plat::InputEvent::MouseMove, x);
    push(plat::InputEvent::MouseUp, 120);
    push(plat::InputEvent::KeyDown, 0, plat::key::kRight);
    push(plat::InputEvent::KeyUp, 0, plat::key::kRight);
  };
  for (const bool whileWaiting : {false, true}) {
    SCOPED_TRACE(whileWaiting ? "while the drag waits" : "before the drag starts");
    StartQuietly({.start = {2026, 12, 15, 8, 30, 0}});
    Open();
    push(plat::InputEvent::MouseDown, 200);
    push(plat::InputEvent::MouseMove, 190);
    bool pushed = false;
    if (!whileWaiting) rest();
    // The first idle moment: the drag's loop waits for the next move.
    Settle([&] {
      if (whileWaiting && !pushed) rest();
      pushed = true;
    });
    Settle();
    EXPECT_EQ(TwilightState.cursorX, 121);
    const std::string want = CursorDateText(121);
    EXPECT_EQ(Field(kCtlTwilightDate), want);
    harness_.reset();
    ResetProgramState();
  }
}

// Left and Right move the cursor one pixel a repeat along row 80; held at
// the graph's right edge the cursor stays on its last column.
TEST_F(TwilightForm, KeyCursorStepsAndStopsAtTheEdge) {
  StartQuietly({.start = {2026, 12, 15, 8, 30, 0}});
  Open();
  auto post = [&](int key) {
    plat::PostMessage(OpenFormWindow, plat::msg::kKeyDown, static_cast<uintptr_t>(key), plat::MakeKeyParam(0));
    Settle();
  };
  TwilightState.cursorX = 100;
  post(plat::key::kRight);
  EXPECT_EQ(TwilightState.cursorX, 101);
  EXPECT_EQ(GraphView.chartCursorX, 101);
  post(plat::key::kLeft);
  post(plat::key::kLeft);
  EXPECT_EQ(TwilightState.cursorX, 99);
  post(plat::key::kUp);
  EXPECT_EQ(TwilightState.cursorX, 99) << "only Left and Right act";

  // Held: the key goes up once the cursor has reached the edge, a couple of
  // hundred repeats later.
  TwilightState.cursorX = 230;
  plat::InputEvent down;
  down.type = plat::InputEvent::KeyDown;
  down.key = plat::key::kRight;
  plat::PushInput(down);
  bool released = false;
  Settle([&] {
    if (released || TwilightState.cursorX != 239) return;
    plat::InputEvent up = down;
    up.type = plat::InputEvent::KeyUp;
    plat::PushInput(up);
    released = true;
  });
  EXPECT_TRUE(released);
  EXPECT_EQ(TwilightState.cursorX, 239);
  const std::string want = CursorDateText(239);
  EXPECT_EQ(Field(kCtlTwilightDate), want);
}

// A tap on the date field runs the date and time form on the chart's first
// month; the chart then starts at the month chosen there.
TEST_F(TwilightForm, DateFieldChoosesTheFirstMonth) {
  StartQuietly({.start = {2026, 12, 15, 8, 30, 0}});
  Open();
  bool chosen = false;
  harness_->OnIdle([&] {
    for (plat::WindowId w : plat::GetTopLevelWindows()) {
      if (chosen || !plat::GetDialogItem(w, kCtlDateZone)) continue;
      chosen = true;
      EXPECT_EQ(DateTimeFormState.year, 2026);
      EXPECT_EQ(DateTimeFormState.month, 12);
      EXPECT_EQ(DateTimeFormState.day, 1);
      EXPECT_EQ(DateTimeFormState.hour, 0);
      DateTimeSetFields(2025, 7, 9, 3, 0, 0);
      plat::PostMessage(w, plat::msg::kCommand, plat::MakeCommandParam(kCtlDateOk));
      return true;
    }
    return false;
  });
  plat::PostMessage(OpenFormWindow, kMsgFieldTapped, static_cast<uintptr_t>(kCtlTwilightDate));
  harness_->RunUntil([&] { return chosen; });
  harness_->OnIdle({});
  Settle();
  ASSERT_TRUE(chosen);
  EXPECT_EQ(TwilightState.year, 2025);
  EXPECT_EQ(TwilightState.month, 7);
  EXPECT_EQ(Field(kCtlTwilightDate), "07/01/2025");
}

// The form at 48 N and 60 N in June on local time: at 48 N every column of
// the solstice's short nights holds black night between the reference's
// times, at 60 N (no astronomical darkness) none does; both sizes.
TEST_F(TwilightForm, ShortNightsShowTheirBand) {
  const ReferenceTable table(ORV_TEST_DATA "/twilight_nights_pyephem.csv");
  struct Size {
    int width, height, dpi;
  };
  for (const Size size : {Size{240, 320, 96}, Size{480, 640, 192}}) {
    for (const double lat : {48.0, 60.0}) {
      TwilightState = TwilightStateRecord{};
      StartQuietly({.width = size.width, .height = size.height, .dpi = size.dpi, .start = {2025, 6, 10, 21, 0, 0}});
      PlaceObserverSite(lat, lat == 48.0 ? 15.0 : 10.75, 60);
      Open();
      const std::string name = "twilight_june_" + std::to_string(int(lat)) + "N_" + std::to_string(size.width) + ".png";
      Shot(name);
      const double s = DisplayScaleY;
      const int top = int(24 * s);
      const float pph = float(size.height - int(22 * s) - top) / 24.0f;
      const int y0 = top - int(13 * pph);
      const plat::Surface& screen = plat::Screen();
      int nights = 0;
      for (const ReferenceTable::Row& r : table) {
        if (r("lat") != lat || r("month") < 6 || r("month") > 7) continue;
        const int d = int(r("day")) + (r("month") == 7 ? 30 : 0);
        const int x = int(20 * DisplayScaleX) + int(d * GraphDayScale);
        const std::string where = name + " " + r.text("month") + "/" + r.text("day");
        int first = -1, last = -1;
        for (int y = y0 + int(14 * pph); y < y0 + int(34 * pph); ++y) {
          if (screen.get(x, y) != plat::ToPixel(plat::kBlack)) continue;
          if (first < 0) first = y;
          last = y;
        }
        if (r("evening") < 0) {
          EXPECT_EQ(first, -1) << where;
          continue;
        }
        ++nights;
        // The band's ends at the reference's times, to a pixel (5 min at
        // 240 x 320): rows from the evening's to the one before the morning's.
        EXPECT_NEAR(first, y0 + int(r("evening") * pph), 1) << where;
        EXPECT_NEAR(last, y0 + int(r("morning") * pph) - 1, 1) << where;
      }
      EXPECT_EQ(nights > 0, lat == 48.0) << name;
      Quit();
    }
  }
}

}  // namespace
