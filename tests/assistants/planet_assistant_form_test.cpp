// The planet assistant in the running program, headless: its date at
// opening, stepping with the keys, the Sky View's limits, the event list's
// span and filter, the chart settings it borrows, and PNGs of the eight views
// at 240 x 320 and 480 x 640, by day and at night, under build/assistants/.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/main_menu_form.h"
#include "app/main_menu_summary.h"
#include "assistants/moon_assistant.h"
#include "assistants/moon_views.h"
#include "assistants/planet_assistant.h"
#include "services/datetime_form.h"
#include "services/night_graph.h"
#include "assistants/planet_assistant_state.h"
#include "assistants/planet_assistant_views.h"
#include "assistants/planet_events.h"
#include "assistants/planet_events_view.h"
#include "catalog/selection_list.h"
#include "skyview/projection_engine.h"
#include "skyview/star_field.h"
#include "skyview/star_field_pick.h"
#include "compute/calendar.h"
#include "ephemeris/bodies.h"
#include "ephemeris/rise_set.h"
#include "platform/color.h"
#include "platform/core/clock.h"
#include "platform/dc.h"
#include "platform/dialog.h"
#include "platform/system.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "resources/ids.h"
#include "resources/planet_assistant_template.h"
#include "resources/preference_pages.h"
#include "shell/color_scheme.h"
#include "shell/display_scale.h"
#include "shell/draw_target.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "shell/key_repeat.h"
#include "shell/popups.h"
#include "tests/assistants/planet_event_reference.h"
#include "tests/support/device_clock.h"
#include "tests/support/drawn_texts.h"
#include "tests/support/observer_site.h"
#include "tests/support/program_fixture.h"
#include "tests/support/reference_table.h"

namespace {

class PlanetAssistantForm : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    PlanetAssistant = PlanetAssistantState{};
    GraphView = GraphViewRecord{};
    FreePlanetEvents();
  }
  void TearDown() override {
    FreePlanetEvents();
    PlanetAssistant = PlanetAssistantState{};
    GraphView = GraphViewRecord{};
    ProgramTest::TearDown();
  }
  void Open() {
    GotoForm(kFormPlanetAssistant);
    ASSERT_TRUE(RunUntilForm(kFormPlanetAssistant));
    Settle();
  }
  // Opens on a saved date (and a view, where given) as if the user had left
  // the assistant there.
  void OpenOn(int year, int month, int day, int view = -1) {
    PlanetAssistant.savedYear = year;
    PlanetAssistant.savedMonth = month;
    PlanetAssistant.savedDay = day;
    if (view >= 0) PlanetAssistant.view = view;
    Open();
  }
  void Leave() {
    GotoForm(kFormMainMenu);
    ASSERT_TRUE(RunUntilForm(kFormMainMenu));
    Settle();
  }
  void Choose(int trigger, int list, int row) {
    SetActiveForm(OpenFormWindow);
    SetListSelection(list, row);
    plat::PostMessage(OpenFormWindow, plat::msg::kCommand, plat::MakeCommandParam(trigger, list));
    Settle();
  }
  // Presses one at a time: a handled key flushes the keys queued behind it.
  void Key(int key, int times = 1) {
    for (int i = 0; i < times; ++i) {
      plat::PostMessage(OpenFormWindow, plat::msg::kKeyDown, static_cast<uintptr_t>(key), plat::MakeKeyParam(0));
      Settle();
    }
  }
  std::string FieldText(int id) const { return plat::GetDialogItemText(OpenFormWindow, id); }
  void Shot(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(ORV_BUILD_DIR) / "assistants";
    std::filesystem::create_directories(dir);
    std::string error;
    EXPECT_TRUE(harness_->SaveScreenshot((dir / name).string(), &error)) << error;
  }
  static int DateKey() { return PlanetAssistant.year * 10000 + PlanetAssistant.month * 100 + PlanetAssistant.day; }

  // A case of a reference table: the site of its row at sea level, the
  // horizon at 0 degrees.
  static void PlaceAtSeaLevel(const ReferenceTable::Row& row) {
    PlaceObserverSite(row("lat"), row("lon_east"), int(row("offset")));
    ObserverSite.Elevation = 0;
    Preferences.Horizon = 0;
  }
  // Opens afresh (as on the first opening) on the row's date in the Position
  // view, then chooses the Rise&Set view; drawn, when given, holds only what
  // that view draws.
  void OpenRiseSetViewOn(const ReferenceTable::Row& row, DrawnTexts* drawn = nullptr) {
    OpenRiseSetViewOn(int(row("year")), int(row("month")), int(row("day")), drawn);
  }
  void OpenRiseSetViewOn(int year, int month, int day, DrawnTexts* drawn = nullptr) {
    PlanetAssistant = PlanetAssistantState{};
    GraphView = GraphViewRecord{};
    PlanetAssistant.savedYear = year;
    PlanetAssistant.savedMonth = month;
    PlanetAssistant.savedDay = day;
    PlanetAssistant.view = kPlanetViewPosition;
    Open();
    if (drawn) drawn->clear();
    Choose(kCtlPlanetView, kCtlPlanetViewList, kPlanetViewRiseSet);
  }
  // The Rise&Set view's rows: their pitch and the top of a body's row
  // (0 the Sun), in pixels.
  static int RowPitch() { return (GraphView.viewRect.h - 24) / 10; }
  static int RowTop(int body) { return RowPitch() * body + 24 + 13 + RowPitch() / 4; }
  // The texts drawn on a body's row left of its bar that keep accepts, left
  // to right, each with its left edge.
  template <class Keep>
  static std::vector<std::pair<int, std::string>> RowTexts(const DrawnTexts& drawn, int body, Keep keep) {
    const int top = RowTop(body);
    std::vector<std::pair<int, std::string>> out;
    for (const plat::TextDraw& d : drawn.draws()) {
      const std::string text = plat::U32ToUtf8(d.text);
      if (d.ink.top < top - 3 || d.ink.top > top + RowPitch() / 2 || d.ink.left > 130) continue;
      if (keep(text)) out.push_back({d.ink.left, text});
    }
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(PlanetAssistantForm, OpeningDate) {
  StartQuietly();
  {
    // No program date: the device clock gives date and time.
    DeviceClockAt clock({2026, 7, 14, 22, 41, 0});
    CurrentYear = 0;
    Open();
    EXPECT_EQ(DateKey(), 20260714);
    EXPECT_EQ(PlanetAssistant.hour * 100 + PlanetAssistant.minute, 2241);
    EXPECT_EQ(FieldText(kCtlPlanetDate), "07/14/2026");
    EXPECT_EQ(FieldText(kCtlPlanetTime), "22:41");
    Leave();
  }
  // With a program date: it becomes the saved date; later openings keep it
  // and take only the hour and minute.
  SetCurrentDateTime(2024, 3, 10, 21, 30, 0);
  Open();
  EXPECT_EQ(DateKey(), 20240310);
  Leave();
  SetCurrentDateTime(2025, 1, 1, 5, 7, 0);
  Open();
  EXPECT_EQ(DateKey(), 20240310);
  EXPECT_EQ(PlanetAssistant.hour * 100 + PlanetAssistant.minute, 507);
  Leave();
  Quit();
}

// One day per key in the Info view, across month and year ends.
TEST_F(PlanetAssistantForm, RightAndLeftStepTheDate) {
  StartQuietly();
  const struct {
    int year, month, day, key, expected;
  } cases[] = {
      {2024, 12, 31, plat::key::kRight, 20250101}, {2024, 2, 28, plat::key::kRight, 20240229},
      {2023, 2, 28, plat::key::kRight, 20230301},  {2025, 1, 1, plat::key::kLeft, 20241231},
      {2025, 3, 1, plat::key::kLeft, 20250228},
  };
  PlanetAssistant.view = kPlanetViewInfo;
  for (const auto& c : cases) {
    OpenOn(c.year, c.month, c.day);
    Key(c.key);
    EXPECT_EQ(DateKey(), c.expected) << c.year << "-" << c.month << "-" << c.day;
    EXPECT_EQ(PlanetAssistant.stepping, 0);
    Leave();
  }
  Quit();
}

// A press is one day; a held Right repeats 450 ms after the press, then each
// 100 ms of the program's clock, the key read every 10 ms meanwhile (a quick
// tap of a real key stepped 10 to 27 days before: the loop stepped as fast
// as it drew).
TEST_F(PlanetAssistantForm, HeldRightStepsAtTheRepeatPace) {
  StartQuietly();
  const struct {
    int reads, days;
  } cases[] = {{0, 1}, {1, 1}, {45, 1}, {46, 2}};
  for (const auto& c : cases) {
    OpenOn(2024, 12, 30, kPlanetViewInfo);
    ASSERT_EQ(DateKey(), 20241230);
    harness_->input().Hold(plat::key::kRight, c.reads);
    Settle();
    int y = 2024, m = 12, d = 30;
    AddDays(&y, &m, &d, c.days);
    EXPECT_EQ(DateKey(), y * 10000 + m * 100 + d) << c.reads << " reads";
    Leave();
  }

  // The steps' times: each step draws the view's texts at once.
  PlanetAssistant.view = kPlanetViewInfo;
  Open();
  std::vector<uint64_t> drawn;
  const plat::TextDrawWatcher before = plat::SetTextDrawWatcher([&](const plat::TextDraw&) {
    const uint64_t now = plat::GetClock().Ticks();
    if (drawn.empty() || drawn.back() != now) drawn.push_back(now);
  });
  harness_->input().Hold(plat::key::kRight, 200);
  Settle();
  plat::SetTextDrawWatcher(before);
  ASSERT_GE(drawn.size(), 5u);
  EXPECT_EQ(drawn[1] - drawn[0], kKeyRepeatDelayMs);
  for (size_t i = 2; i + 1 < drawn.size(); ++i) EXPECT_EQ(drawn[i] - drawn[i - 1], kKeyRepeatPeriodMs) << i;
  Leave();
  EXPECT_EQ(harness_->failure(), "");
  Quit();
}

// Right held in the Info view steps the date until the key goes up: at the
// first look after the press the key is released, and at most one more day
// is stepped (the loop hung before: nothing brought the release in).
TEST_F(PlanetAssistantForm, HeldRightStepsUntilReleased) {
  StartQuietly();
  OpenOn(2024, 12, 30, kPlanetViewInfo);
  plat::InputEvent key;
  key.type = plat::InputEvent::KeyDown;
  key.key = plat::key::kRight;
  plat::PushInput(key);
  int atRelease = 0;
  Settle([&] {
    if (atRelease != 0 || DateKey() == 20241230) return;
    key.type = plat::InputEvent::KeyUp;
    plat::PushInput(key);
    atRelease = DateKey();
  });
  ASSERT_NE(atRelease, 0);
  int y = atRelease / 10000, m = atRelease / 100 % 100, d = atRelease % 100;
  AddDays(&y, &m, &d, 1);
  EXPECT_TRUE(DateKey() == atRelease || DateKey() == y * 10000 + m * 100 + d) << atRelease << " " << DateKey();
  EXPECT_GT(DateKey(), 20241230);
  EXPECT_EQ(PlanetAssistant.stepping, 0);
  EXPECT_EQ(harness_->failure(), "");
  Leave();
  Quit();
}

TEST_F(PlanetAssistantForm, SkyViewAltitudeStopsAndAzimuthWraps) {
  StartQuietly();
  PlanetAssistant.view = kPlanetViewSky;
  Open();
  // Steps of 110 / 50 degrees (the widest field, density 2).
  Key(plat::key::kPageUp, 90);
  EXPECT_FLOAT_EQ(PlanetAssistant.skyCentreAlt, -90.0f);
  Key(plat::key::kPageDown, 90);
  EXPECT_FLOAT_EQ(PlanetAssistant.skyCentreAlt, 90.0f);
  Key(plat::key::kDown);
  EXPECT_LT(PlanetAssistant.skyCentreAlt, 90.0f);
  // One step is the field of view over 25 x the screen density.
  const float step = GetZoomFovDeg(PlanetAssistant.skyField) / (25.0f * GetScreenDensity());
  PlanetAssistant.skyCentreAz = 0;
  Key(plat::key::kLeft);
  EXPECT_NEAR(PlanetAssistant.skyCentreAz, 360.0f - step, 1e-3);
  Key(plat::key::kRight, 2);
  EXPECT_NEAR(PlanetAssistant.skyCentreAz, step, 1e-3);
  // In other views the vertical keys are not used.
  Choose(kCtlPlanetView, kCtlPlanetViewList, kPlanetViewInfo);
  const float alt = PlanetAssistant.skyCentreAlt;
  Key(plat::key::kPageUp);
  EXPECT_EQ(PlanetAssistant.skyCentreAlt, alt);
  Leave();
  Quit();
}

TEST_F(PlanetAssistantForm, BorrowedChartSettingsComeBack) {
  StartQuietly();
  Preferences.ChartType = 1;
  Preferences.ObjNames = 1;
  Preferences.ChartKeyFlip = 1;
  Open();
  EXPECT_EQ(Preferences.ChartType, 2);
  EXPECT_EQ(Preferences.ObjNames, 0);
  EXPECT_EQ(Preferences.ChartKeyFlip, 0);
  Leave();
  EXPECT_EQ(Preferences.ChartType, 1);
  EXPECT_EQ(Preferences.ObjNames, 1);
  EXPECT_EQ(Preferences.ChartKeyFlip, 1);
  Quit();
}

// A filter re-sorts the list; another span empties it, resets the filter
// and searches again.
TEST_F(PlanetAssistantForm, EventSpanAndFilter) {
  StartQuietly();
  OpenOn(2024, 1, 1, kPlanetViewEvents);
  const int month = PlanetEventCount;
  EXPECT_GE(month, 2);
  Choose(kCtlPlanetFilter, kCtlPlanetFilterList, 2);
  EXPECT_EQ(PlanetAssistant.eventFilter, 2);
  EXPECT_EQ(PlanetEventCount, month);
  EXPECT_EQ(GetListRowCount(plat::GetDialogItem(OpenFormWindow, kCtlPlanetEvents)), 2);
  Choose(kCtlPlanetSpan, kCtlPlanetSpanList, 3);
  EXPECT_EQ(PlanetAssistant.eventFilter, 0);
  EXPECT_GT(PlanetEventCount, 26);
  Leave();
  Quit();
}

// One month from 2025-03-01 in the Events view: the list's rows hold the
// total lunar eclipse of March 14 and the partial solar eclipse and new Moon
// of March 29 (published eclipse canons), on both filters that show them.
TEST_F(PlanetAssistantForm, EventsOfMarchTwentyTwentyFive) {
  StartQuietly();
  ObserverSite.GmtOffset = 0;
  OpenOn(2025, 3, 1, kPlanetViewEvents);
  auto rows = [&] {
    std::vector<std::string> out;
    const int n = GetListRowCount(plat::GetDialogItem(OpenFormWindow, kCtlPlanetEvents));
    const int first = FirstPlanetEventOfFilter(PlanetAssistant.eventFilter);
    for (int i = 0; i < n; ++i) {
      char text[64];
      PlanetEventRowText(PlanetEvents[first + i], text, sizeof text);
      out.push_back(text);
    }
    return out;
  };
  auto holds = [](const std::vector<std::string>& list, const std::string& start) {
    for (const std::string& r : list)
      if (r.rfind(start, 0) == 0) return true;
    return false;
  };
  const std::vector<std::string> all = rows();
  EXPECT_TRUE(holds(all, "2025/03/29 New Moon"));
  EXPECT_TRUE(holds(all, "2025/03/14 Full Moon"));
  EXPECT_FALSE(holds(all, "2025/02/28"));
  Choose(kCtlPlanetFilter, kCtlPlanetFilterList, 4);
  const std::vector<std::string> eclipses = rows();
  ASSERT_EQ(eclipses.size(), 2u);
  EXPECT_TRUE(holds(eclipses, "2025/03/14")) << eclipses[0];
  EXPECT_TRUE(holds(eclipses, "2025/03/29")) << eclipses[1];
  Shot("planet_events_march_2025.png");
  Leave();
  Quit();
}

// April 2025's phases at four sites: each row carries the site's date of the
// phase (New York sees the full Moon of 13 April 00:22 UT on the 12th,
// Sydney the new Moon of 27 April 19:31 UT on the 28th), and choosing it
// sets the assistant's date and time to the local ones (PyEphem,
// tests/reference/planet_event_dates.csv).
TEST_F(PlanetAssistantForm, EventsListedByTheSitesDate) {
  StartQuietly();
  const ReferenceTable table("planet_event_dates.csv");
  const int16_t savedOffset = ObserverSite.GmtOffset;
  for (const ReferenceTable::Row& r : table) {
    SCOPED_TRACE(r.text("site") + " " + r.text("phase"));
    ObserverSite.GmtOffset = static_cast<int16_t>(r("offset"));
    PlanetAssistant = PlanetAssistantState{};
    GraphView = GraphViewRecord{};
    FreePlanetEvents();
    OpenOn(2025, 4, 1, kPlanetViewEvents);
    const plat::WindowId list = plat::GetDialogItem(OpenFormWindow, kCtlPlanetEvents);
    const int n = GetListRowCount(list);
    const int first = FirstPlanetEventOfFilter(PlanetAssistant.eventFilter);
    int found = -1;
    for (int i = 0; i < n && found < 0; ++i) {
      char text[64];
      PlanetEventRowText(PlanetEvents[first + i], text, sizeof text);
      if (std::string(text) == r.text("local_date") + " " + r.text("phase")) found = i;
    }
    ASSERT_GE(found, 0);
    SelectListRow(list, found);
    plat::PostMessage(OpenFormWindow, plat::msg::kCommand, plat::MakeCommandParam(kCtlPlanetEvents));
    Settle();
    int y = 0, mo = 0, d = 0, h = 0, mi = 0;
    ASSERT_EQ(std::sscanf(r.text("ut").c_str(), "%d/%d/%d %d:%d", &y, &mo, &d, &h, &mi), 5);
    const double local = h * 60 + mi + r("offset");
    const int days = static_cast<int>(std::floor(local / 1440));
    EXPECT_EQ(PlanetAssistant.day, d + days);
    EXPECT_NEAR(PlanetAssistant.hour * 60 + PlanetAssistant.minute, local - 1440 * days, 2);
    Leave();
  }
  ObserverSite.GmtOffset = savedOffset;
  Quit();
}

// Close pairs, Sun conjunctions, inferior conjunctions and oppositions at
// sites from GMT-11 to GMT+14 and in half-hour zones (astronomy-engine,
// tests/reference/planet_event_instants.csv): each row reads the site's date
// of the event, and choosing it sets the assistant to the event's moment on
// the site's clock, within the row's tolerance. Mended: the pairs counted
// the offset twice (Sydney's Mars-Jupiter of 2100-11-07 16:57 read
// 2100/11/08 and was chosen 10 h late), and Kiritimati's Venus of
// 2026-10-24 read 2026/10/26.
TEST_F(PlanetAssistantForm, PlanetEventsOnTheSitesDateAndClock) {
  StartQuietly();
  const ReferenceTable table("planet_event_instants.csv");
  const int16_t savedOffset = ObserverSite.GmtOffset;
  std::string opened;
  WorstError worst("chosen event's moment", "minutes");
  for (const ReferenceTable::Row& r : table) {
    const std::string span = r.text("site") + " " + r.text("year") + "-" + r.text("month") + "-" + r.text("day");
    SCOPED_TRACE(span + ": " + r.text("type") + " " + r.text("body1") + "-" + r.text("body2") + " " + r.text("local"));
    if (span != opened) {
      if (!opened.empty()) Leave();
      opened = span;
      ObserverSite.GmtOffset = static_cast<int16_t>(r("offset"));
      PlanetAssistant = PlanetAssistantState{};
      GraphView = GraphViewRecord{};
      FreePlanetEvents();
      const int days = int(r("days"));
      PlanetAssistant.eventSpan = days <= 30 ? 0 : days <= 90 ? 1 : days <= 180 ? 2 : 3;
      OpenOn(int(r("year")), int(r("month")), int(r("day")), kPlanetViewEvents);
    }
    int y = 0, mo = 0, d = 0, h = 0, mi = 0;
    ASSERT_EQ(std::sscanf(r.text("local").c_str(), "%d-%d-%d %d:%d", &y, &mo, &d, &h, &mi), 5);
    const double local = DateTimeToJD(y, mo, d, h, mi, 0, 0);
    const plat::WindowId list = plat::GetDialogItem(OpenFormWindow, kCtlPlanetEvents);
    const int n = GetListRowCount(list);
    // The row of the event: its bodies and type, the nearest in time.
    int row = -1;
    double nearest = 1e9;
    std::string text;
    for (int i = 0; i < n; ++i) {
      const PlanetEvent& e = PlanetEvents[FirstPlanetEventOfFilter(PlanetAssistant.eventFilter) + i];
      if (e.type != r("type") || e.body1 != r("body1") || e.body2 != r("body2")) continue;
      const double jd = DateTimeToJD(e.year, e.month, e.day, e.hour, e.minute, 0, -int(r("offset")));
      if (std::fabs(jd - local) < nearest) {
        nearest = std::fabs(jd - local);
        row = i;
        char t[64];
        PlanetEventRowText(e, t, sizeof t);
        text = t;
      }
    }
    ASSERT_GE(row, 0);
    char date[16];
    std::snprintf(date, sizeof date, "%04d/%02d/%02d", y, mo, d);
    if (r("near_midnight") == 0) {
      EXPECT_EQ(text.substr(0, 10), date) << text;
    }
    SelectListRow(list, row);
    plat::PostMessage(OpenFormWindow, plat::msg::kCommand, plat::MakeCommandParam(kCtlPlanetEvents));
    Settle();
    const PlanetAssistantState& st = PlanetAssistant;
    const double chosen = DateTimeToJD(st.year, st.month, st.day, st.hour, st.minute, 0, 0);
    const double minutes = std::fabs(chosen - local) * 1440.0;
    EXPECT_LE(minutes, r("tol_minutes")) << text;
    worst.Add(minutes, r.index());
    if (r("near_midnight") == 0) {
      EXPECT_EQ(DateKey(), (y * 100 + mo) * 100 + d) << text;
    }
  }
  worst.Report();
  Leave();
  ObserverSite.GmtOffset = savedOffset;
  Quit();
}

// The tables that show RA and Dec name them by the Correction setting: the
// Position and Info views head their RA column, the Ecliptic view's table
// heads both; each heading whole on the screen, clear of every other text.
TEST_F(PlanetAssistantForm, RaDecHeadingsSayWhosePlace) {
  const struct {
    int correction;
    const char *ra, *dec;
  } settings[] = {{kGeocentric, "Geo RA", "Geo Dec"},
                  {kTopocentric, "Top RA", "Top Dec"},
                  {kTopocentricRefract, "Top RA", "Top Dec"}};
  const struct {
    int view;
    bool dec;  // the Dec column's heading named too
  } views[] = {{kPlanetViewEcliptic, true}, {kPlanetViewPosition, false}, {kPlanetViewInfo, false}};
  StartQuietly();
  for (const auto& c : settings) {
    Preferences.Correction = c.correction;
    for (const auto& v : views) {
      SCOPED_TRACE(std::to_string(c.correction) + " view " + std::to_string(v.view));
      PlanetAssistant.view = v.view == kPlanetViewEcliptic ? kPlanetViewPosition : kPlanetViewEcliptic;
      Open();
      DrawnTexts drawn;
      Choose(kCtlPlanetView, kCtlPlanetViewList, v.view);
      const plat::Surface& screen = plat::Screen();
      std::vector<plat::TextDraw> onScreen;
      for (const plat::TextDraw& d : drawn.draws())
        if (d.surface.width == screen.width() && d.surface.height == screen.height()) onScreen.push_back(d);
      std::vector<std::string> wanted = {c.ra};
      if (v.dec) wanted.push_back(c.dec);
      for (const std::string& name : wanted) {
        const plat::TextDraw* heading = nullptr;
        for (const plat::TextDraw& d : onScreen)
          if (plat::U32ToUtf8(d.text) == name) heading = &d;
        ASSERT_NE(heading, nullptr) << name;
        const plat::Rect ink = heading->ink;
        EXPECT_GE(ink.left, 0) << name;
        EXPECT_LE(ink.right, screen.width()) << name;
        for (const plat::TextDraw& d : onScreen) {
          if (&d == heading) continue;
          const bool overlaps = d.ink.left < ink.right && ink.left < d.ink.right && d.ink.top < ink.bottom &&
                                ink.top < d.ink.bottom;
          EXPECT_FALSE(overlaps) << name << " meets \"" << plat::U32ToUtf8(d.text) << "\"";
        }
      }
      Leave();
    }
  }
  Quit();
}

// Month by month through a year from 2026-10-05 at GMT 0 (each "1 month" to
// the same date of the next month), each month's first date entered in the
// date and time form from the date field: the
// Events list of each month holds every opposition, inferior conjunction,
// Sun conjunction and close pair of PyEphem's whose instant lies in it, and
// the months between them list each once (tests/reference/planet_event_edges.csv).
// Mended: Mercury's inferior conjunction of 2026-11-04 14:24 UT and its
// 0 deg 22' Sun conjunction were in no month (the first ended 9 h after them,
// the search took candidates at midnights only), nor Mercury and Uranus of
// 2027-05-11 11:15, 1.86 degree apart but over 2 at both midnights.
TEST_F(PlanetAssistantForm, EventsMonthByMonthListEachEventOnce) {
  StartQuietly();
  const int16_t savedOffset = ObserverSite.GmtOffset;
  ObserverSite.GmtOffset = 0;
  const std::vector<ReferencePlanetEvent> reference = ReadReferencePlanetEvents();
  const std::vector<ReferenceSpan> months = ReadReferenceSpans("road");
  ASSERT_FALSE(months.empty());
  PlanetEventTally tally(reference);
  PlanetAssistant.eventSpan = 0;
  OpenOn(months.front().year, months.front().month, months.front().day, kPlanetViewEvents);
  std::vector<std::string> firstMonth;
  for (size_t k = 0; k < months.size(); ++k) {
    const ReferenceSpan& m = months[k];
    const std::string where = m.name;
    if (k > 0) {
      // The date field's date and time form, the month's first date entered.
      bool entered = false;
      harness_->OnIdle([&] {
        plat::WindowId form = 0;
        for (plat::WindowId w : plat::GetTopLevelWindows())
          if (plat::GetDialogItem(w, kCtlDateZone)) form = w;
        if (entered || !form) return false;
        entered = true;
        DateTimeSetFields(m.year, m.month, m.day, 0, 0, 0);
        plat::PostMessage(form, plat::msg::kCommand, plat::MakeCommandParam(kCtlDateOk));
        return true;
      });
      const plat::Rect field = plat::GetWindowRect(Control(kCtlPlanetDate));
      harness_->input().Tap((field.left + field.right) / 2, (field.top + field.bottom) / 2);
      harness_->RunUntil([&] { return entered; });
      harness_->OnIdle({});
      Settle();
      ASSERT_TRUE(entered) << where;
    }
    ASSERT_EQ(DateKey(), (m.year * 100 + m.month) * 100 + m.day) << where;
    const int rows = GetListRowCount(plat::GetDialogItem(OpenFormWindow, kCtlPlanetEvents));
    const int first = FirstPlanetEventOfFilter(PlanetAssistant.eventFilter);
    ASSERT_EQ(PlanetAssistant.eventFilter, 0);
    ASSERT_EQ(rows, PlanetEventCount) << where;
    tally.Match(PlanetEvents + first, rows, where);
    tally.CheckSpan(m.StartJd(), m.EndJd(), where);
    for (int i = 0; i < rows && k == 0; ++i) {
      char text[64];
      PlanetEventRowText(PlanetEvents[first + i], text, sizeof text);
      firstMonth.push_back(text);
    }
  }
  tally.CheckTotal(months.front().StartJd(), months.back().EndJd(), "the year of months");
  // The first month's last events, as its rows read them (the separation as
  // the Dec format gives it).
  for (const std::string row : {"2026/11/04 Inf. Conj.", "2026/11/04 Conj. "}) {
    bool shown = false;
    for (const std::string& r : firstMonth) shown = shown || r.rfind(row, 0) == 0;
    EXPECT_TRUE(shown) << row;
  }
  Leave();
  ObserverSite.GmtOffset = savedOffset;
  Quit();
}

// The Events list is the search of the date and span shown, however the
// date changed: "1 month" from 12/01/2028, then the date made 01/01/2029 by
// Right in the Position view, by Right in the Events view itself, by the
// date form, and by the clock button. Each way the rows are January 2029's
// (its partial solar eclipse of 01/14 among them), none December's.
// Mended: the list was searched again only when the date changed in the
// Events view by the date form or the clock; Right there did nothing.
TEST_F(PlanetAssistantForm, EventsListFollowsTheDateHoweverItChanged) {
  StartQuietly();
  const int16_t savedOffset = ObserverSite.GmtOffset;
  ObserverSite.GmtOffset = 0;
  DeviceClockAt clock({2029, 1, 1, 21, 0, 0});
  const auto january = [&](const std::string& way) {
    SCOPED_TRACE(way);
    ASSERT_EQ(PlanetAssistant.view, kPlanetViewEvents);
    EXPECT_EQ(FieldText(kCtlPlanetDate), "01/01/2029");
    const int rows = GetListRowCount(plat::GetDialogItem(OpenFormWindow, kCtlPlanetEvents));
    const int first = FirstPlanetEventOfFilter(PlanetAssistant.eventFilter);
    ASSERT_GT(rows, 0);
    bool eclipse = false;
    for (int i = 0; i < rows; ++i) {
      char text[96];
      PlanetEventRowText(PlanetEvents[first + i], text, sizeof text);
      EXPECT_EQ(std::string(text).rfind("2029/01/", 0), 0u) << text;
      eclipse = eclipse || std::string(text).rfind("2029/01/14", 0) == 0;
    }
    EXPECT_TRUE(eclipse) << "the solar eclipse of 2029-01-14";
  };
  const auto december = [&] {
    PlanetAssistant = PlanetAssistantState{};
    FreePlanetEvents();
    PlanetAssistant.eventSpan = 0;
    OpenOn(2028, 12, 1, kPlanetViewEvents);
    ASSERT_EQ(FieldText(kCtlPlanetDate), "12/01/2028");
    ASSERT_GT(PlanetEventCount, 0);
  };
  // Right 31 times in the Position view, then back to Events.
  december();
  Choose(kCtlPlanetView, kCtlPlanetViewList, kPlanetViewPosition);
  Key(plat::key::kRight, 31);
  Choose(kCtlPlanetView, kCtlPlanetViewList, kPlanetViewEvents);
  january("Right in the Position view");
  Leave();
  // Right 31 times in the Events view.
  december();
  {
    DrawnTexts drawn;
    Key(plat::key::kRight, 31);
    january("Right in the Events view");
    bool spanShown = false;
    for (const plat::TextDraw& d : drawn.draws())
      spanShown = spanShown || plat::U32ToUtf8(d.text) == "From 01/01/2029 to 02/01/2029";
    EXPECT_TRUE(spanShown);
  }
  // And Left back: December again.
  Key(plat::key::kLeft, 31);
  EXPECT_EQ(FieldText(kCtlPlanetDate), "12/01/2028");
  for (int i = 0; i < PlanetEventCount; ++i) {
    char text[96];
    PlanetEventRowText(PlanetEvents[i], text, sizeof text);
    EXPECT_EQ(std::string(text).rfind("2028/12/", 0), 0u) << text;
  }
  Leave();
  // The date form, opened from the Position view.
  december();
  Choose(kCtlPlanetView, kCtlPlanetViewList, kPlanetViewPosition);
  bool entered = false;
  harness_->OnIdle([&] {
    plat::WindowId form = 0;
    for (plat::WindowId w : plat::GetTopLevelWindows())
      if (plat::GetDialogItem(w, kCtlDateZone)) form = w;
    if (entered || !form) return false;
    entered = true;
    DateTimeSetFields(2029, 1, 1, 0, 0, 0);
    plat::PostMessage(form, plat::msg::kCommand, plat::MakeCommandParam(kCtlDateOk));
    return true;
  });
  const plat::Rect field = plat::GetWindowRect(Control(kCtlPlanetDate));
  harness_->input().Tap((field.left + field.right) / 2, (field.top + field.bottom) / 2);
  harness_->RunUntil([&] { return entered; });
  harness_->OnIdle({});
  Settle();
  ASSERT_TRUE(entered);
  Choose(kCtlPlanetView, kCtlPlanetViewList, kPlanetViewEvents);
  january("the date form in the Position view");
  Leave();
  // The clock button in the Position view (the device clock: 01/01/2029).
  december();
  Choose(kCtlPlanetView, kCtlPlanetViewList, kPlanetViewPosition);
  plat::PostMessage(OpenFormWindow, plat::msg::kCommand, plat::MakeCommandParam(kCtlPlanetNow));
  Settle();
  Choose(kCtlPlanetView, kCtlPlanetViewList, kPlanetViewEvents);
  january("the clock button in the Position view");
  Leave();
  ObserverSite.GmtOffset = savedOffset;
  Quit();
}

// The Events page says where its span ends, under the list: a month from
// 02/28/2029 runs to 03/28/2029 (the day clamped to the month's length, so
// that months stepped from their last days leave 03/28 to 03/30 out, which
// the page now shows). At both sizes, by day and at night; the text does
// not run under the list or the detail band.
TEST_F(PlanetAssistantForm, EventsPageShowsTheSpansEnd) {
  struct Size {
    int width, height, dpi;
  };
  for (const Size size : {Size{240, 320, 96}, Size{480, 640, 192}}) {
    for (int night : {0, 2}) {
      plat::HarnessOptions options;
      options.width = size.width, options.height = size.height, options.dpi = size.dpi;
      StartQuietly(options);
      Preferences.NightMode = night;
      ApplyNightColors(night);
      PlanetAssistant = PlanetAssistantState{};
      FreePlanetEvents();
      DrawnTexts drawn;
      OpenOn(2029, 2, 28, kPlanetViewEvents);
      const plat::TextDraw* span = nullptr;
      for (const plat::TextDraw& d : drawn.draws())
        if (plat::U32ToUtf8(d.text) == "From 02/28/2029 to 03/28/2029") span = &d;
      ASSERT_NE(span, nullptr);
      const plat::Rect list = plat::GetWindowRect(Control(kCtlPlanetEvents));
      EXPECT_GE(span->ink.top, list.bottom) << "under the list";
      EXPECT_LE(span->ink.right, size.width);
      Choose(kCtlPlanetSpan, kCtlPlanetSpanList, 1);
      bool three = false;
      for (const plat::TextDraw& d : drawn.draws())
        three = three || plat::U32ToUtf8(d.text) == "From 02/28/2029 to 05/28/2029";
      EXPECT_TRUE(three) << "3 months";
      Shot("planet_events_span_" + std::to_string(size.width) + (night ? "_night" : "_day") + ".png");
      Leave();
      ApplyNightColors(0);
      Quit();
    }
  }
}

// Leaving the Events view hides its controls; the next view draws whole.
TEST_F(PlanetAssistantForm, EventControlsHiddenInOtherViews) {
  StartQuietly();
  PlanetAssistant.view = kPlanetViewEvents;
  Open();
  const plat::WindowId list = plat::GetDialogItem(OpenFormWindow, kCtlPlanetEvents);
  EXPECT_TRUE(plat::IsWindowVisible(list));
  Choose(kCtlPlanetView, kCtlPlanetViewList, kPlanetViewEcliptic);
  for (int id : {kCtlPlanetEvents, kCtlPlanetSpan, kCtlPlanetFilter, kCtlPlanetPeriodLabel, kCtlPlanetFilterLabel})
    EXPECT_FALSE(plat::IsWindowVisible(plat::GetDialogItem(OpenFormWindow, id))) << id;
  // The strip's 0-degree line (grey, 45 pixels under the title) runs where
  // the list stood.
  const plat::Surface& screen = plat::Screen();
  int grey = 0;
  for (int x = 0; x < 240; ++x) grey += screen.get(x, 24 + 45) == plat::ToPixel(plat::Rgb(150, 150, 150));
  EXPECT_GT(grey, 150);
  Leave();
  Quit();
}

TEST_F(PlanetAssistantForm, SkyChartButtonTakesTheAssistantsDate) {
  StartQuietly();
  OpenOn(2023, 8, 27);
  PlanetAssistant.hour = 23;
  PlanetAssistant.minute = 15;
  Preferences.TimeUpdate = 0;
  Press(kCtlPlanetSkyChart);
  Settle();
  EXPECT_EQ(CurrentFormId, kFormSkyChart);
  EXPECT_EQ(CurrentYear * 10000 + CurrentMonth * 100 + CurrentDay, 20230827);
  EXPECT_EQ(CurrentHour * 100 + CurrentMinute, 2315);
  EXPECT_EQ(Preferences.TimeUpdate, 1);
  Quit();
}

// The Sky View centres on Mercury's start marker; a tap on a marker names
// it, a drag of 4 scaled pixels or more pans and names nothing.
TEST_F(PlanetAssistantForm, SkyViewTapNamesAndDragPans) {
  StartQuietly();
  OpenOn(2025, 11, 3, kPlanetViewSky);
  const PlanetAssistantState& st = PlanetAssistant;
  ASSERT_EQ(st.skyEntryCount, 37);  // markers, then Mercury to Mars every 5 days
  const SelectionEntry& mercury = st.skyEntries[0];
  ASSERT_EQ(mercury.ScreenMark(), 0);
  EXPECT_NEAR(mercury.ScreenX(), GraphView.viewRect.w / 2, 2);
  EXPECT_NEAR(mercury.ScreenY(), GraphView.viewRect.h / 2, 2);
  // Mars stands about 5 degrees from Mercury: its marker is not labelled
  // until it is tapped.
  const SelectionEntry& mars = st.skyEntries[2];
  ASSERT_EQ(mars.ScreenMark(), 0);
  const int mx = GraphView.viewRect.x + mars.ScreenX(), my = GraphView.viewRect.y + mars.ScreenY();
  const plat::Point at = plat::ClientToScreen(OpenFormWindow, {mx, my});
  const plat::Surface before = plat::Screen();
  const auto changed = [&](const plat::Surface& a) {
    int n = 0;
    for (int y = my + 8; y < my + 22; ++y)
      for (int x = mx + 10; x < mx + 40 && x < a.width(); ++x) n += a.get(x, y) != before.get(x, y);
    return n;
  };
  const float az = st.skyCentreAz, alt = st.skyCentreAlt;
  harness_->input().Drag({{at.x, at.y}, {at.x + 1, at.y}, {at.x + 1, at.y}});
  Settle();
  EXPECT_EQ(st.skyCentreAz, az) << "under 4 pixels a tap";
  EXPECT_EQ(st.penMoved, 0);
  EXPECT_GT(changed(plat::Screen()), 10) << "the name beside the marker";
  EXPECT_EQ(st.tapX, mx + 1);
  // A drag pans by the field of view over 50 pixels per pixel moved.
  harness_->input().Drag({{at.x, at.y}, {at.x + 10, at.y}, {at.x + 20, at.y}});
  Settle();
  EXPECT_EQ(st.penMoved, 1);
  EXPECT_NEAR(st.skyCentreAz, std::fmod(az + 20 * GetZoomFovDeg(0) / 50.0f, 360.0f), 1e-3);
  EXPECT_FLOAT_EQ(st.skyCentreAlt, alt);
  Leave();
  Quit();
}

// A new field is centred on the last tap; the same row again changes nothing.
TEST_F(PlanetAssistantForm, SkyFieldCentresOnTheTap) {
  StartQuietly();
  OpenOn(2025, 11, 3, kPlanetViewSky);
  PlanetAssistantState& st = PlanetAssistant;
  const int tx = GraphView.viewRect.x + GraphView.viewRect.w / 4, ty = GraphView.viewRect.y + GraphView.viewRect.h / 3;
  FixAngle tapRa = 0, tapDec = 0;
  ScreenToSky(tx, ty, &tapRa, &tapDec);
  const plat::Point at = plat::ClientToScreen(OpenFormWindow, {tx, ty});
  harness_->input().Tap(at.x, at.y);
  Settle();
  ASSERT_EQ(st.tapX, tx);
  Choose(kCtlPlanetSkyField, kCtlPlanetSkyFieldList, 4);
  EXPECT_EQ(st.skyField, 4);
  // The tapped sky now lies under the centre.
  FixAngle ra = 0, dec = 0;
  ScreenToSky(GraphView.viewRect.x + GraphView.viewRect.w / 2, GraphView.viewRect.y + GraphView.viewRect.h / 2, &ra, &dec);
  const double q = 1.0 / 16777216.0;
  const double c = std::sin(tapDec * q) * std::sin(dec * q) +
                   std::cos(tapDec * q) * std::cos(dec * q) * std::cos((tapRa - ra) * q);
  EXPECT_LT(std::acos(std::fmin(1.0, c)) * 57.29577951308232, 0.5);
  EXPECT_EQ(st.tapX, GraphView.viewRect.x + GraphView.viewRect.w / 2);
  // The same row: the centre stays, whatever was tapped since.
  st.tapX = GraphView.viewRect.x + 5;
  const float az = st.skyCentreAz, alt = st.skyCentreAlt;
  Choose(kCtlPlanetSkyField, kCtlPlanetSkyFieldList, 4);
  EXPECT_EQ(st.skyCentreAz, az);
  EXPECT_EQ(st.skyCentreAlt, alt);
  // The popup's route erased the form: the same view is drawn again, the
  // field's popups with it.
  const plat::Pixel erased = plat::ToPixel(GetBackColor());
  int blank = 0;
  for (int y = GraphView.viewRect.y; y < GraphView.viewRect.y + GraphView.viewRect.h; ++y)
    for (int x = 0; x < GraphView.viewRect.w; ++x) blank += plat::Screen().get(x, y) == erased;
  EXPECT_LT(blank, GraphView.viewRect.w * GraphView.viewRect.h / 10);
  EXPECT_TRUE(plat::IsWindowVisible(plat::GetDialogItem(OpenFormWindow, kCtlPlanetSkyField)));
  // The 30-day period: Jupiter to Pluto, the view centred on Mercury again.
  Choose(kCtlPlanetSkyPeriod, kCtlPlanetSkyPeriodList, 6);
  EXPECT_EQ(st.skyEntryCount, 57);
  EXPECT_EQ(st.skyEntries[7].RecordIndex(), 5);
  EXPECT_EQ(st.skyEntries[56].RecordIndex(), 9);
  EXPECT_NEAR(st.skyEntries[0].ScreenX(), GraphView.viewRect.w / 2, 2);
  Leave();
  Quit();
}

// The renderer's modes the assistant sets at opening come back at closing,
// and the list's shown rows are the list's own again.
TEST_F(PlanetAssistantForm, RendererModesAndListRowsComeBack) {
  StartQuietly();
  PlanetAssistant.view = kPlanetViewSky;
  Open();
  EXPECT_EQ(ProjectionState.trackLines, 1);
  EXPECT_EQ(ProjectionState.defaultMode, 0);
  Leave();
  EXPECT_EQ(ProjectionState.trackLines, 0);
  EXPECT_EQ(ProjectionState.defaultMode, 1);
  EXPECT_EQ(SelectionList.shownCount, SelectionList.entryCount);
  Quit();
}

// Without its offscreen surface a stepping view draws on the screen.
TEST_F(PlanetAssistantForm, StepsDrawOnTheScreenWithoutASurface) {
  StartQuietly();
  OpenOn(2025, 11, 3, kPlanetViewRiseSet);
  DeleteOffscreen(PlanetAssistant.drawSurface);
  PlanetAssistant.drawSurface = nullptr;
  const plat::Surface before = plat::Screen();
  Key(plat::key::kRight, 5);  // five days on: other rise and set times
  EXPECT_EQ(DateKey(), 20251108);
  int changed = 0;
  const plat::Surface& after = plat::Screen();
  for (int y = 40; y < 280; ++y)
    for (int x = 0; x < 240; ++x) changed += after.get(x, y) != before.get(x, y);
  EXPECT_GT(changed, 50);
  Leave();
  Quit();
}

// The graph cursor on the Charts view writes the column's date into the
// date field and "00:00" into a time field.
TEST_F(PlanetAssistantForm, ChartCursorWritesTheDate) {
  StartQuietly();
  OpenOn(2025, 11, 20, kPlanetViewCharts);
  SetActiveForm(OpenFormWindow);
  const int x0 = 20;
  EXPECT_EQ(TrackGraphCursor(x0, 100, kCtlPlanetDate, kCtlPlanetTime, 2025, 11), 1);
  EXPECT_EQ(FieldText(kCtlPlanetDate), "11/01/2025");
  EXPECT_EQ(FieldText(kCtlPlanetTime), "00:00");
  int y = 0, m = 0, d = 0;
  night_graph::CursorDate(150, 2025, 11, &y, &m, &d);
  EXPECT_EQ(TrackGraphCursor(150, 100, kCtlPlanetDate, 0, 2025, 11), 1);
  char want[16];
  std::snprintf(want, sizeof want, "%02d/%02d/%04d", m, d, y);
  EXPECT_EQ(FieldText(kCtlPlanetDate), want);
  Leave();
  Quit();
}

// The sky chart button leaves the planets as the chart's list.
TEST_F(PlanetAssistantForm, SkyChartButtonSelectsThePlanets) {
  StartQuietly();
  OpenOn(2025, 11, 3);
  Press(kCtlPlanetSkyChart);
  Settle();
  ASSERT_EQ(CurrentFormId, kFormSkyChart);
  const SelectionListRecord& l = SelectionList;
  ASSERT_GE(l.shownCount, 8);
  for (int i = 0; i < l.shownCount; ++i) {
    const SelectionEntry& e = *l.shownEntries[static_cast<size_t>(i)];
    EXPECT_EQ(e.TypeIndex(), 27) << e.Name();
  }
  Quit();
}

TEST_F(PlanetAssistantForm, Screenshots) {
  struct Size {
    int width, height, dpi;
  };
  for (const Size size : {Size{240, 320, 96}, Size{480, 640, 192}}) {
    for (int night : {0, 2}) {
      plat::HarnessOptions options;
      options.width = size.width, options.height = size.height, options.dpi = size.dpi;
      StartQuietly(options);
      Preferences.NightMode = night;
      ApplyNightColors(night);
      SetCurrentDateTime(2025, 11, 3, 21, 0, 0);
      OpenOn(2025, 11, 3);
      for (int view = 0; view < 8; ++view) {
        Choose(kCtlPlanetView, kCtlPlanetViewList, view);
        EXPECT_EQ(PlanetAssistant.view, view);
        Shot("planet_2450_view" + std::to_string(view) + "_" + std::to_string(size.width) +
             (night ? "_night" : "_day") + ".png");
      }
      Leave();
      ApplyNightColors(0);
      Quit();
    }
  }
}

}  // namespace

namespace {

// "06:12" or "6h12" as hours; -1 for a text that is no time.
double DrawnTableHours(const std::string& text) {
  int h = 0, m = 0;
  if (std::sscanf(text.c_str(), "%d%*[:h]%d", &h, &m) != 2) return -1;
  return h + m / 60.0;
}

// A row's time, or the hyphens of a rise or set the date does not hold.
bool TimeOrHyphens(const std::string& text) { return DrawnTableHours(text) >= 0 || text == "-----"; }

}  // namespace

// The Rise&Set view's rows for the site's horizon against PyEphem
// (tests/reference/site_horizon_rise_set.csv): every body below the horizon
// raised by the Horizon setting, the Sun and the Moon by their standards
// with no dip, as the main menu and the Moon assistant give them (Denver,
// 1609 m, and Reykjavik: the rows were lowered by the dip, 4 to 10 minutes
// off), the planets also by the dip of the site's elevation; a body that
// stays up or down all day (Tromso in December) says so in words, where the
// row wrote 00h00 11h42 00h00.
TEST_F(PlanetAssistantForm, RiseSetRowsForTheSitesHorizonAgainstPyEphem) {
  StartQuietly();
  WorstError worst("rise, transit and set rows vs PyEphem", "min");
  int words = 0;
  const ReferenceTable table("site_horizon_rise_set.csv");
  for (size_t first = 0; first < table.size(); first += 10) {
    const ReferenceTable::Row& c = table.rows()[first];
    const std::string where = c.text("site") + " " + c.text("year") + "-" + c.text("month") + "-" + c.text("day") +
                              " horizon " + c.text("horizon");
    SCOPED_TRACE(where);
    PlaceObserverSite(c("lat"), c("lon_east"), int(c("offset")));
    ObserverSite.Elevation = int16_t(c("elevation"));
    Preferences.Horizon = c("horizon") == 5 ? 3 : 0;  // the rows 0 and 5 degrees
    ASSERT_EQ(GetHorizonAltitude(), int(c("horizon")));
    DrawnTexts drawn;
    OpenRiseSetViewOn(c, &drawn);
    for (int body = 0; body < 10; ++body) {
      const ReferenceTable::Row& row = table.rows()[first + body];
      const auto cells = RowTexts(drawn, body, [](const std::string& text) {
        return DrawnTableHours(text) >= 0 || text.find("all day") != std::string::npos;
      });
      const std::string rise = row.text("rise");
      if (rise == "up" || rise == "down") {
        ASSERT_EQ(cells.size(), 1u) << "body " << body;
        EXPECT_EQ(cells[0].second, rise == "up" ? "up all day" : "down all day") << "body " << body;
        ++words;
        continue;
      }
      ASSERT_EQ(cells.size(), 3u) << "body " << body;
      const char* columns[3] = {"rise", "transit", "set"};
      for (int k = 0; k < 3; ++k) {
        if (row.text(columns[k]) == "none") continue;
        double error = std::fabs(DrawnTableHours(cells[k].second) - row(columns[k])) * 60;
        error = std::fmin(error, std::fabs(error - 24 * 60));
        worst.Add(error, row.index());
        // Shown truncated to the minute.
        EXPECT_LE(error, body == 1 ? 2.5 : 2.0) << "body " << body << " " << columns[k] << " "
                                                         << cells[k].second;
      }
    }
    if (c.text("site") == "Tromso") Shot("planet_rise_set_tromso_240x320.png");
    Leave();
  }
  EXPECT_GE(words, 4);
  worst.Report();
}

// Short dips below the rising limit and brief rises above it (PyEphem,
// tests/reference/short_dips.csv) on the Rise&Set view: the Sun at polar
// sites near the start and end of the midnight sun, the Moon near a
// circumpolar spell, Venus near its circumpolar limit at Ny-Alesund. The
// row holds times, not "up all day" or "down all day"; its rise is one of
// the date's rises (a planet's: the first) within 3 minutes and the minute
// (Venus, whose place is geocentric, 4), its set one of its sets, and
// "-----" stands where the date holds none of that way.
TEST_F(PlanetAssistantForm, RiseSetRowsOfShortDipsAgainstPyEphem) {
  StartQuietly();
  const ReferenceTable table("short_dips.csv");
  int compared = 0;
  for (const ReferenceTable::Row& row : table) {
    const std::string name = row.text("body");
    const int body = name == "sun" ? kBodySun : name == "moon" ? kBodyMoon : kBodyVenus;
    SCOPED_TRACE(row.text("site") + " " + name + " GMT " + row.text("offset") + " " + row.text("year") + "-" +
                 row.text("month") + "-" + row.text("day"));
    PlaceObserverSite(row("lat"), row("lon_east"), int(row("offset")));
    ObserverSite.Elevation = 0;
    Preferences.Horizon = 0;
    DrawnTexts drawn;
    OpenRiseSetViewOn(row, &drawn);
    std::vector<double> rises, sets;
    std::stringstream crossings(row.text("crossings"));
    std::string item;
    while (std::getline(crossings, item, ';')) (item.back() == 'r' ? rises : sets).push_back(std::atof(item.c_str()));
    const auto cells = RowTexts(drawn, body, [](const std::string& text) {
      return TimeOrHyphens(text) || text.find("all day") != std::string::npos;
    });
    ASSERT_EQ(cells.size(), 3u) << (cells.empty() ? "" : cells[0].second);
    const double tolerance = (body == kBodyVenus ? 4.0 : 3.0) + 1.0;  // minutes, the minute cut
    const auto check = [&](const std::string& cell, const std::vector<double>& want, const char* way) {
      if (want.empty()) {
        EXPECT_EQ(cell, "-----") << way;
        return;
      }
      const double shown = DrawnTableHours(cell);
      ASSERT_GE(shown, 0) << way << " " << cell;
      double best = 1e9;
      for (size_t i = 0; i < want.size(); ++i)
        if (body != kBodyVenus || i == 0) best = std::fmin(best, std::fabs(shown - want[i]) * 60);
      EXPECT_LE(best, tolerance) << way << " " << cell;
    };
    check(cells[0].second, rises, "rise");
    check(cells[2].second, sets, "set");
    ++compared;
    Leave();
  }
  EXPECT_GE(compared, 50);
}

// Mercury, Venus and Mars near their circumpolar limit at Ny-Alesund
// (PyEphem, tests/reference/planet_grazing_days.csv) on the Rise&Set view: the
// row's rise is the date's first within 4 minutes and the minute, its set
// likewise, and "-----" stands where the date holds none of that way.
// Mended: a day with a set and no rise showed a rise at 00h00, and a grazing
// day showed the next day's crossings wrapped into it.
TEST_F(PlanetAssistantForm, RiseSetRowsOfGrazingPlanetsAgainstPyEphem) {
  StartQuietly();
  const ReferenceTable table("planet_grazing_days.csv");
  int compared = 0;
  for (const ReferenceTable::Row& row : table) {
    const std::string name = row.text("body");
    const int body = name == "mercury" ? kBodyMercury : name == "venus" ? kBodyVenus : kBodyMars;
    SCOPED_TRACE(name + " GMT " + row.text("offset") + " " + row.text("year") + "-" + row.text("month") + "-" +
                 row.text("day") + ": " + row.text("crossings"));
    PlaceObserverSite(78.0 + 55.0 / 60.0, 11.0 + 56.0 / 60.0, int(row("offset")));
    Preferences.Horizon = 0;
    DrawnTexts drawn;
    OpenRiseSetViewOn(row, &drawn);
    double firstRise = -1, firstSet = -1;
    std::stringstream crossings(row.text("crossings"));
    std::string item;
    while (std::getline(crossings, item, ';')) {
      double& slot = item.back() == 'r' ? firstRise : firstSet;
      if (slot < 0) slot = std::atof(item.c_str());
    }
    const auto cells = RowTexts(drawn, body, [](const std::string& text) {
      return TimeOrHyphens(text) || text.find("all day") != std::string::npos;
    });
    ASSERT_EQ(cells.size(), 3u) << (cells.empty() ? "" : cells[0].second);
    const auto check = [&](const std::string& cell, double want, const char* way) {
      if (want < 0) {
        EXPECT_EQ(cell, "-----") << way;
        return;
      }
      const double shown = DrawnTableHours(cell);
      ASSERT_GE(shown, 0) << way << " " << cell;
      EXPECT_LE(std::fabs(shown - want) * 60, 5.0) << way << " " << cell;
    };
    check(cells[0].second, firstRise, "rise");
    check(cells[2].second, firstSet, "set");
    ++compared;
    Leave();
  }
  EXPECT_GE(compared, 20);
}

// The Moon's row of the Rise&Set view on the days a circumpolar spell begins
// or ends (astronomy-engine, tests/reference/moon_polar_spells.csv):
// Longyearbyen 10 March 2027, the Moon rises and stays up (set "-----"; the row
// wrote the day before's set, 20h56), and McMurdo 7 March 2027, up since its
// spell until it sets (rise "-----"; the row wrote 00h00); beside both poles
// in February 2027 (at 89.99 S on GMT+13 the row of 23 February said "up all
// day" for a rise at 00h07); the time the day holds within 2.5 minutes.
TEST_F(PlanetAssistantForm, MoonRowOnTheDaysASpellBeginsOrEnds) {
  StartQuietly();
  const ReferenceTable table("moon_polar_spells.csv");
  int checked = 0;
  for (const ReferenceTable::Row& row : table) {
    const bool pole = row.text("site") == "Amundsen-Scott" || row.text("site") == "North Pole";
    const bool oneEvent = (row.text("rise") == "none") != (row.text("set") == "none") &&
                          row.text("rise") != "up" && row.text("rise") != "down";
    const bool wanted = (row.text("site") == "Longyearbyen" && row("day") == 10 && row("month") == 3) ||
                        (row.text("site") == "McMurdo" && row("day") == 7 && row("month") == 3) ||
                        (pole && oneEvent);
    if (!wanted) continue;
    const std::string where = row.text("site") + " " + row.text("month") + "/" + row.text("day");
    SCOPED_TRACE(where);
    PlaceAtSeaLevel(row);
    DrawnTexts drawn;
    OpenRiseSetViewOn(row, &drawn);
    const auto cells = RowTexts(drawn, 1, TimeOrHyphens);  // the Moon's row
    ASSERT_EQ(cells.size(), 3u);
    const std::string rise = row.text("rise"), set = row.text("set");
    ASSERT_TRUE((rise == "none") != (set == "none"));
    EXPECT_EQ(cells[0].second, rise == "none" ? "-----" : cells[0].second);
    EXPECT_EQ(cells[2].second, set == "none" ? "-----" : cells[2].second);
    const std::string& shown = rise == "none" ? cells[2].second : cells[0].second;
    const double want = std::stod(rise == "none" ? set : rise);
    EXPECT_LE(std::fabs(DrawnTableHours(shown) - want) * 60, 2.5) << shown << " for " << want;
    if (!pole) Shot("planet_rise_set_" + row.text("site") + "_240x320.png");
    Leave();
    ++checked;
  }
  EXPECT_EQ(checked, 6);
}

// A row on a date with a set and no rise, whose next rise comes just after
// the date's end (astronomy-engine, tests/reference/rise_after_midnight.csv):
// the Moon at Paris on 27 January 2027 and the Sun at Tromso on 26 July 2027,
// the last day of the midnight Sun. The row says "-----" (it wrote the next
// day's rise, 00h28 and 00h24, as the date's) and the set within 2.5 minutes.
TEST_F(PlanetAssistantForm, NoRiseWhenTheNextRiseIsJustAfterTheDate) {
  StartQuietly();
  const ReferenceTable table("rise_after_midnight.csv");
  int checked = 0;
  for (const ReferenceTable::Row& row : table) {
    const std::string where = row.text("site") + " " + row.text("body");
    SCOPED_TRACE(where);
    ASSERT_EQ(row.text("rise"), "none");
    ASSERT_GE(row("next_rise"), 24.0);
    PlaceAtSeaLevel(row);
    DrawnTexts drawn;
    OpenRiseSetViewOn(row, &drawn);
    const auto cells = RowTexts(drawn, row.text("body") == "Sun" ? 0 : 1, TimeOrHyphens);
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[0].second, "-----");
    EXPECT_LE(std::fabs(DrawnTableHours(cells[2].second) - row("set")) * 60, 2.5) << cells[2].second;
    Leave();
    ++checked;
  }
  EXPECT_EQ(checked, 2);
}

// The Sun's and the Moon's rise read alike on the main menu, in the Moon's
// Rise&Set table and on the planet assistant's Rise&Set view: the time to
// the nearest minute, on the first days of 2027 at Paris whose time lies
// in a minute's second half (a cut gives the minute before). Mended: the
// assistant cut them (18h13 beside the main menu's and the table's 18h14).
TEST_F(PlanetAssistantForm, RisesReadAsOnTheMainMenuAndTheMoonTable) {
  StartQuietly();
  PlaceObserverSite(48.8566, 2.3522, 60);
  Preferences.Horizon = 0;
  for (const int body : {kBodySun, kBodyMoon}) {
    int found = 0;
    for (int d = 0; d < 60 && found < 2; ++d) {
      int y = 2027, mo = 1, day = 1;
      AddDays(&y, &mo, &day, d);
      RiseTransitSetTimes t{};
      if (body == kBodySun) SunTimesOfDay(y, mo, day, &t, nullptr);
      else MoonTimesOfDay(y, mo, day, &t);
      const double seconds = std::fmod(t.rise * 3600.0, 60.0);
      if (!t.rises || t.rise < 0 || t.rise >= 24 - 1.0 / 60 || seconds < 35 || seconds > 55) continue;
      ++found;
      const int minutes = int(std::lround(t.rise * 60.0));
      SCOPED_TRACE(std::string(body == kBodySun ? "Sun " : "Moon ") + std::to_string(mo) + "/" +
                   std::to_string(day) + " rise " + std::to_string(t.rise));
      // The main menu.
      SetCurrentDateTime(y, mo, day, 12, 0, 0);
      const std::vector<SummaryItem> lines = ComposeSunMoonLines({}, ComputeHomeValues()).items;
      std::vector<std::string> rises;
      for (size_t i = 0; i + 1 < lines.size(); ++i)
        if (lines[i].text == "Rise") rises.push_back(lines[i + 1].text);
      ASSERT_EQ(rises.size(), 2u);
      char want[16];
      std::snprintf(want, sizeof want, ": %02dh%02d", minutes / 60, minutes % 60);
      EXPECT_EQ(rises[body == kBodySun ? 0 : 1], want);
      // The planet assistant's row.
      DrawnTexts drawn;
      OpenRiseSetViewOn(y, mo, day, &drawn);
      const auto cells = RowTexts(drawn, body, TimeOrHyphens);
      ASSERT_EQ(cells.size(), 3u);
      EXPECT_EQ(int(std::lround(DrawnTableHours(cells[0].second) * 60)), minutes) << cells[0].second;
      Leave();
      // The Moon's table.
      if (body == kBodyMoon) {
        MoonTableDay days[2];
        FillMoonTableDays(kMoonTableRiseSet, y, mo, day, 2, days);
        char text[16];
        MoonTableTimeText(days[0].moonRise, text, sizeof text);
        EXPECT_EQ(int(std::lround(DrawnTableHours(text) * 60)), minutes) << text;
      }
    }
    EXPECT_EQ(found, 2);
  }
  Quit();
}

// The Sun's bar on a date near the pole that holds a set alone or a rise
// alone (astronomy-engine, tests/reference/polar_sun_bars.csv): the span
// runs from the date's start to the set, or from the rise to its end. It
// filled the whole day: the bar was built around a transit outside the span.
TEST_F(PlanetAssistantForm, PolarSunBarShowsOnlyTheHoursUp) {
  // The bar's columns are read at 240 x 320; the screens are kept at both sizes.
  const ReferenceTable table("polar_sun_bars.csv");
  const plat::Pixel span = plat::ToPixel(plat::Rgb(249, 210, 20)), base = plat::ToPixel(plat::Rgb(255, 255, 180));
  int checked = 0;
  for (const int scale : {2, 1}) {
    plat::HarnessOptions options;
    options.width = 240 * scale, options.height = 320 * scale, options.dpi = 96 * scale;
    StartQuietly(options);
    for (const ReferenceTable::Row& row : table) {
      const std::string where = row.text("site") + " " + row.text("month") + "/" + row.text("day");
      SCOPED_TRACE(where);
      const bool setOnly = row.text("rise") == "none";
      ASSERT_NE(setOnly, row.text("set") == "none");
      PlaceAtSeaLevel(row);
      OpenRiseSetViewOn(row);
      Shot("planet_polar_sun_" + row.text("site") + "_" + row.text("month") + "_" + std::to_string(240 * scale) +
           ".png");
      if (scale != 1) {
        Leave();
        continue;
      }
      // The Sun's row: the bar's columns, each either up (span), down (base)
      // or neither (a tick, the time mark).
      const int r = RowPitch(), top = RowTop(0);
      const plat::Surface& screen = plat::Screen();
      int first = -1, last = -1, upFrom = -1, upTo = -1;
      for (int x = 0; x < screen.width(); ++x) {
        bool up = false, down = false;
        for (int y = top; y < top + r * 3 / 4; ++y) {
          up = up || screen.get(x, y) == span;
          down = down || screen.get(x, y) == base;
        }
        if (up || down) {
          if (first < 0) first = x;
          last = x;
        }
        if (up) {
          if (upFrom < 0) upFrom = x;
          upTo = x;
        }
      }
      ASSERT_GT(last - first, 80);
      ASSERT_GE(upFrom, 0) << "no hour up";
      const double perHour = (last - first + 1) / 24.0;
      const double from = (upFrom - first) / perHour, to = (upTo + 1 - first) / perHour;
      if (setOnly) {
        EXPECT_LE(from, 0.3);
        EXPECT_NEAR(to, row("set"), 0.75);
      } else {
        EXPECT_NEAR(from, row("rise"), 0.75);
        EXPECT_GE(to, 23.5);
      }
      Leave();
      ++checked;
    }
    Quit();
  }
  EXPECT_EQ(checked, 3);
}

// The Moon's row at Alert on the days it sets twice or rises twice (PyEphem,
// tests/reference/moon_two_crossings.csv): the column gives the earlier time
// with "+" after it (another follows), and the bar is up from midnight to
// the first set and from the rise to the second (or from the first rise to
// the set and from the second rise to midnight). Mended: the row gave the
// set of 00:12 alone on 2027-06-11, and its bar was up from the rise of
// 11:42 to midnight, past the second set of 21:56.
TEST_F(PlanetAssistantForm, RiseSetRowOfADayTheMoonSetsTwice) {
  const plat::Pixel span = plat::ToPixel(plat::Rgb(249, 210, 20)), base = plat::ToPixel(plat::Rgb(255, 255, 180));
  StartQuietly();
  int checked = 0;
  for (const ReferenceTable::Row& row : ReferenceTable("moon_two_crossings.csv")) {
    if (row.text("site") != "Alert") continue;
    const std::string where =
        row.text("year") + "-" + row.text("month") + "-" + row.text("day") + " " + row.text("twice");
    SCOPED_TRACE(where);
    PlaceAtSeaLevel(row);
    DrawnTexts drawn;
    OpenRiseSetViewOn(row, &drawn);
    const auto cells = RowTexts(drawn, kBodyMoon, TimeOrHyphens);
    const auto marks = RowTexts(drawn, kBodyMoon, [](const std::string& text) { return text == "+"; });
    ASSERT_EQ(cells.size(), 3u);
    const bool sets = row.text("twice") == "set";
    const size_t k = sets ? 2 : 0;
    EXPECT_LE(std::fabs(DrawnTableHours(cells[k].second) - row("first")) * 60, 1.5) << cells[k].second;
    EXPECT_LE(std::fabs(DrawnTableHours(cells[2 - k].second) - row("other")) * 60, 1.5) << cells[2 - k].second;
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_GT(marks[0].first, cells[k].first);
    if (k + 1 < cells.size()) {
      EXPECT_LT(marks[0].first, cells[k + 1].first);
    }
    // The bar's columns: up (span), down (base) or neither (a tick, the time mark).
    const int r = RowPitch(), top = RowTop(kBodyMoon);
    const plat::Surface& screen = plat::Screen();
    std::vector<int> up;  // 1 up, 0 down, -1 neither, by column
    int first = -1, last = -1;
    for (int x = 0; x < screen.width(); ++x) {
      bool u = false, d = false;
      for (int y = top; y < top + r * 3 / 4; ++y) {
        u = u || screen.get(x, y) == span;
        d = d || screen.get(x, y) == base;
      }
      up.push_back(u ? 1 : d ? 0 : -1);
      if (u || d) {
        if (first < 0) first = x;
        last = x;
      }
    }
    ASSERT_GT(last - first, 80);
    const double perHour = (last - first + 1) / 24.0;
    const double a = row("first"), b = row("other"), c = row("second");
    for (double h = 0.25; h < 24; h += 0.25) {
      if (std::fabs(h - a) < 0.75 || std::fabs(h - b) < 0.75 || std::fabs(h - c) < 0.75) continue;
      const int column = up[first + static_cast<int>(h * perHour)];
      if (column < 0) continue;
      const bool expected = sets ? h < a || (h > b && h < c) : (h > a && h < b) || h > c;
      EXPECT_EQ(column == 1, expected) << h << " h";
    }
    if (row.text("month") == "6" && row.text("day") == "11") Shot("planet_rise_set_alert_two_moonsets_240x320.png");
    Leave();
    ++checked;
  }
  EXPECT_EQ(checked, 11);
  Quit();
}

// The Moon's row at Paris on a date without a set (2026 December 16: it sets
// after midnight): the set of the next morning is marked ">", as Day & Night
// marks a time of the next day, where the row wrote 00h30 as if it were the
// date's. Against PyEphem (tests/reference/moon_marks.csv) within 2.5
// minutes.
TEST_F(PlanetAssistantForm, RiseSetMarksTheMoonsTimesOfTheNextMorning) {
  StartQuietly();
  for (const ReferenceTable::Row& c : ReferenceTable("moon_marks.csv")) {
    const std::string where = c.text("month") + "/" + c.text("day") + " " + c.text("event");
    SCOPED_TRACE(where);
    PlaceObserverSite(48.8566, 2.3522, 60);
    DrawnTexts drawn;
    OpenRiseSetViewOn(c, &drawn);
    // The Moon's row: its times, and where a ">" stands.
    const auto cells = RowTexts(drawn, 1, [](const std::string& text) { return DrawnTableHours(text) >= 0; });
    const auto marks = RowTexts(drawn, 1, [](const std::string& text) { return text == ">"; });
    ASSERT_EQ(cells.size(), 3u);
    const size_t k = c.text("event") == "rise" ? 0 : 2;
    const std::string& shown = cells[k].second;
    EXPECT_LE(std::fabs(DrawnTableHours(shown) - (c("hours") - 24)) * 60, 2.5) << shown;
    // One mark, right after that time and before the next column's.
    ASSERT_EQ(marks.size(), 1u) << shown;
    EXPECT_GT(marks[0].first, cells[k].first);
    if (k + 1 < cells.size()) {
      EXPECT_LT(marks[0].first, cells[k + 1].first);
    }
    if (c.text("event") == "set") Shot("planet_rise_set_paris_240x320.png");
    Leave();
  }
}
