// The Jupiter, Saturn and Mars form in the running program, headless: the
// planet and page chosen from the menus, the form's own date, the strip
// cursor, the Mars map's taps and filter, the borrowed chart background, and
// PNGs of the nine pages at 240 x 320 and 480 x 640, by day and at night,
// under build/assistants/.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "assistants/jupiter_events.h"
#include "assistants/jupiter_moons.h"
#include "assistants/mars_drawings.h"
#include "services/mars_features.h"
#include "assistants/planet_form.h"
#include "assistants/planet_form_state.h"
#include "assistants/planet_strip.h"
#include "assistants/planet_views.h"
#include "compute/calendar.h"
#include "compute/number_text.h"
#include "platform/dialog.h"
#include "platform/surface.h"
#include "platform/system.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "resources/ids.h"
#include "resources/planet_form_template.h"
#include "shell/bitmaps.h"
#include "shell/color_scheme.h"
#include "shell/display_scale.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "shell/popups.h"
#include "tests/support/built_bitmaps.h"
#include "tests/support/drawn_texts.h"
#include "tests/support/observer_site.h"
#include "tests/support/program_fixture.h"
#include "tests/support/reference_table.h"
#include "tests/support/screen_cases.h"

namespace {

// A small feature file: two craters, a mons, a planitia, far apart.
const MarsFeature kFeatures[] = {
    {"Alpha", kMarsCrater, 100, 60, 50, 30, -10},   {"Beta", kMarsCrater, 300, 200, 80, -40, 20},
    {"Gamma Mons", kMarsMons, 500, 100, 300, 10, 100}, {"Delta Planitia", kMarsPlanitia, 620, 250, 1500, -50, 170},
};
int32_t FeatureCount() { return static_cast<int32_t>(std::size(kFeatures)); }
int FeatureAt(int32_t i, MarsFeature* out) {
  if (i < 0 || i >= FeatureCount()) return 0;
  *out = kFeatures[i];
  return 1;
}
const MarsFeatureSource kSource{FeatureCount, FeatureAt};

void ResetForm() {
  PlanetFormState = PlanetFormStateRecord{};
  PlanetFormDate = PlanetFormDateRecord{};
  SetPlanetViewOrientation(0);
  PlanetStripCursor = {};
  ForgetJupiterEvents();
}

class PlanetForm : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    ResetForm();
    previous_ = SetMarsFeatureSource(&kSource);
  }
  void TearDown() override {
    SetMarsFeatureSource(previous_);
    SetBitmapFolder("");
    ResetForm();
    ProgramTest::TearDown();
  }
  void OpenWith(int command) {
    Command(command);
    ASSERT_TRUE(RunUntilForm(kFormPlanet));
    Settle();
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
  void Key(int key, int times = 1) {
    for (int i = 0; i < times; ++i) {
      plat::PostMessage(OpenFormWindow, plat::msg::kKeyDown, static_cast<uintptr_t>(key), plat::MakeKeyParam(0));
      Settle();
    }
  }
  void PenDown(int x, int y) {
    plat::PostMessage(OpenFormWindow, plat::msg::kLButtonDown, 1, plat::MakePointParam(x, y));
    plat::PostMessage(OpenFormWindow, plat::msg::kLButtonUp, 0, plat::MakePointParam(x, y));
    Settle();
  }
  std::string FieldText(int id) const { return plat::GetDialogItemText(OpenFormWindow, id); }
  void SetFormDate(int y, int m, int d, int h, int min) {
    PlanetFormState.firstShow = 0;
    PlanetFormDate = {y, m, d, h, min};
  }
  // Jupiter's moons strip over one day, 188 rows, from 7 October 2025 at
  // 00:00.
  void OpenJupiterDay() {
    StartQuietly();
    SetFormDate(2025, 10, 7, 0, 0);
    OpenWith(kCmdJupiter);
    Choose(kCtlPfSpan, kCtlPfSpanList, 0);
  }
  void Shot(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(ORV_BUILD_DIR) / "assistants";
    std::filesystem::create_directories(dir);
    std::string error;
    EXPECT_TRUE(harness_->SaveScreenshot((dir / name).string(), &error)) << error;
  }
  const MarsFeatureSource* previous_ = nullptr;
};

TEST_F(PlanetForm, MenusChooseThePlanetAndItsPage) {
  StartQuietly();
  OpenWith(kCmdJupiter);
  EXPECT_EQ(GetPlanetFormPlanet(), kPlanetJupiter);
  EXPECT_EQ(PlanetFormPage(), 0);
  Choose(kCtlPfPage, kCtlPfPageList, 2);
  EXPECT_EQ(PlanetFormPage(), 2);
  Leave();
  OpenWith(kCmdMars);
  EXPECT_EQ(GetPlanetFormPlanet(), kPlanetMars);
  EXPECT_EQ(PlanetFormPage(), 1);
  Choose(kCtlPfPage, kCtlPfPageList, 3);
  Leave();
  OpenWith(kCmdMars);
  EXPECT_EQ(PlanetFormPage(), 3);
  Leave();
  Quit();
}

TEST_F(PlanetForm, FirstOpeningTakesTheProgramDateThenKeepsItsOwn) {
  StartQuietly();
  Preferences.TimeUpdate = 1;
  SetCurrentDateTime(2024, 3, 10, 21, 30, 0);
  OpenWith(kCmdSaturn);
  EXPECT_EQ(PlanetFormDate.year * 10000 + PlanetFormDate.month * 100 + PlanetFormDate.day, 20240310);
  EXPECT_EQ(FieldText(kCtlPfDate), "03/10/2024");
  SetCurrentDateTime(2025, 1, 1, 5, 7, 0);
  Choose(kCtlPfSpan, kCtlPfSpanList, 3);
  EXPECT_EQ(FieldText(kCtlPfDate), "03/10/2024");
  EXPECT_EQ(CurrentYear, 2025);
  Leave();
  Quit();
}

TEST_F(PlanetForm, OrientationRowsSetBothSigns) {
  StartQuietly();
  SetFormDate(2025, 10, 7, 22, 0);
  OpenWith(kCmdJupiter);
  const struct {
    int row, flipX, flipY;
  } cases[] = {{2, -1, -1}, {3, -1, 1}, {1, 1, -1}, {0, 1, 1}};
  for (const auto& c : cases) {
    Choose(kCtlPfOrientation, kCtlPfOrientationList, c.row);
    EXPECT_EQ(GetPlanetViewOrientation(), c.row);
    EXPECT_EQ(PlanetViewOrientation.flipX, c.flipX);
    EXPECT_EQ(PlanetViewOrientation.flipY, c.flipY);
  }
  Leave();
  Quit();
}

// Orientation row 2 mirrors the strip left to right: the traces of the
// satellites at row 2 lie where row 0 draws them, reflected about the middle
// (the planet's line). The time labels at the left are not compared.
TEST_F(PlanetForm, OrientationRowTwoMirrorsTheStrip) {
  StartQuietly();
  SetFormDate(2025, 10, 7, 22, 0);
  OpenWith(kCmdJupiter);
  const plat::Rect client = plat::GetClientRect(OpenFormWindow);
  const int W = client.width();
  const StripGeometry g = PlanetStripGeometry(kPlanetJupiter, 0, PlanetFormState.span, W, client.height(),
                                              DisplayScaleX, DisplayScaleY);
  auto capture = [&] {
    std::vector<plat::Pixel> rows;
    const plat::Surface& screen = plat::Screen();
    for (int y = g.strip.y; y < g.strip.y + g.strip.height; ++y)
      for (int x = W / 4; x <= W - W / 4; ++x) rows.push_back(screen.get(x, y));
    return rows;
  };
  const int across = W - 2 * (W / 4) + 1;
  const std::vector<plat::Pixel> upright = capture();
  Choose(kCtlPfOrientation, kCtlPfOrientationList, 2);
  const std::vector<plat::Pixel> mirrored = capture();
  ASSERT_EQ(upright.size(), mirrored.size());
  // Where the two pictures differ (the traces; the bands, the planet's line
  // and the cursor stay), row 2 shows at W - x what row 0 shows at x. The
  // same pixels compared with row 0 itself mirrored show that the traces are
  // no mirror image of themselves.
  size_t changed = 0, mirroredSame = 0, selfSame = 0;
  for (size_t row = 0; row < upright.size() / size_t(across); ++row) {
    for (int i = 0; i < across; ++i) {
      const size_t a = row * size_t(across) + size_t(i), b = row * size_t(across) + size_t(across - 1 - i);
      if (upright[a] == mirrored[a]) continue;
      ++changed;
      mirroredSame += upright[a] == mirrored[b];
      selfSame += upright[a] == upright[b];
    }
  }
  ASSERT_GT(changed, 100u);
  EXPECT_GT(double(mirroredSame) / double(changed), 0.95) << mirroredSame << " of " << changed;
  EXPECT_LT(double(selfSame) / double(changed), 0.5) << selfSame << " of " << changed;
  Leave();
  Quit();
}

// The Events page lists ten rows on a screen of 160 pixels or more; a day
// with more events says so once. The busiest days of 2026 are found by the
// event table itself; the page is drawn for the first with more than ten.
TEST_F(PlanetForm, EventsPageSaysWhenTenRowsAreNotEnough) {
  StartQuietly();
  int busiest[3] = {0, 0, 0};
  for (int yday = 0; yday < 365 && busiest[0] == 0; ++yday) {
    int y = 2026, m = 1, d = 1 + yday;
    const int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    while (d > lengths[m - 1]) d -= lengths[m++ - 1];
    JupiterEvent table[kJupiterEventSlots];
    ComputeJupiterEvents(table, y, m, d, ObserverSite.GmtOffset);
    int rows = 0;
    for (const JupiterEvent& e : table) rows += e.startDay != 0;
    if (rows > 10) busiest[0] = y, busiest[1] = m, busiest[2] = d;
  }
  ASSERT_NE(busiest[0], 0) << "no day of 2026 with more than ten events";
  SetFormDate(busiest[0], busiest[1], busiest[2], 22, 0);
  info_->clear();
  OpenWith(kCmdJupiter);
  Choose(kCtlPfPage, kCtlPfPageList, 2);
  EXPECT_TRUE(Said("Too many events to display"));
  Leave();
  Quit();
}

// Paris (GMT +1): Io's occultation of the night of 10 to 11 February 2027 is
// under way at midnight. The Events page of either date lists it whole, the
// time on the other date marked "+1" or "-1", within 2 minutes of
// astronomy-engine's contacts (tests/reference/galilean_contacts.csv); it
// once ended at 00h59 and began at 00h00. PNGs at both sizes, by day and at
// night.
TEST_F(PlanetForm, EventsPageShowsEventsAcrossMidnight) {
  const ReferenceTable table("galilean_contacts.csv");
  const struct {
    int day;
    const char *startMark, *endMark;
  } dates[] = {{10, "", "+1"}, {11, "-1", ""}};
  for (const ScreenCase& screen : kDayAndNightScreens) {
    plat::HarnessOptions options;
    options.width = screen.w, options.height = screen.h, options.dpi = screen.dpi;
    StartQuietly(options);
    Preferences.NightMode = screen.night;
    ApplyNightColors(screen.night);
    for (const auto& date : dates) {
      SCOPED_TRACE(std::to_string(date.day) + " " + screen.tag);
      const ReferenceTable::Row* occultation = nullptr;
      for (const auto& row : table)
        if (row.text("place") == "Paris" && row.text("date") == "2027-02-" + std::to_string(date.day) &&
            row("satellite") == 0 && row.text("kind") == "occultation")
          occultation = &row;
      ASSERT_NE(occultation, nullptr);
      PlaceObserverSite(48.8566, 2.3522, 60);
      ForgetJupiterEvents();
      SetFormDate(2027, 2, date.day, 22, 0);
      OpenWith(kCmdJupiter);
      DrawnTexts drawn;
      Choose(kCtlPfPage, kCtlPfPageList, 2);
      std::vector<std::string> texts;
      for (const auto& d : drawn.draws()) texts.push_back(plat::U32ToUtf8(d.text));
      size_t at = 0;
      for (size_t i = 3; i < texts.size() && at == 0; ++i)
        if (texts[i] == "Occultation" && texts[i - 3] == "Io") at = i;
      ASSERT_NE(at, 0u) << "no row of Io's occultation";
      const std::string start = texts[at - 2], end = texts[at - 1];
      // The minutes after the date's midnight a row's time stands for.
      const auto minutes = [](const std::string& text, const std::string& mark) {
        int h = -1, m = -1;
        EXPECT_EQ(std::sscanf(text.c_str(), "%dh%d", &h, &m), 2) << text;
        EXPECT_EQ(text.substr(std::min<size_t>(5, text.size())), mark) << text;
        return h * 60 + m + (mark == "+1" ? 1440 : mark == "-1" ? -1440 : 0);
      };
      EXPECT_NEAR(minutes(start, date.startMark), std::ceil((*occultation)("start_s") / 60), 2) << start;
      EXPECT_NEAR(minutes(end, date.endMark), std::floor((*occultation)("end_s") / 60), 2) << end;
      Shot("jupiter_events_2027_02_" + std::to_string(date.day) + "_" + screen.tag + ".png");
      Leave();
    }
    ApplyNightColors(0);
    Quit();
  }
}

// The rows the Events page drew: the four texts of each and where their ink
// lies.
struct DrawnEventRow {
  std::string texts[4];  // satellite, start, end, event
  plat::Rect ink[4];
};
std::vector<DrawnEventRow> DrawnEventRows(const DrawnTexts& drawn) {
  const std::vector<plat::TextDraw>& d = drawn.draws();
  std::vector<DrawnEventRow> rows;
  for (size_t i = 0; i + 3 < d.size(); ++i) {
    const std::string name = plat::U32ToUtf8(d[i].text);
    bool satellite = false;
    for (int s = 0; s < 4; ++s) satellite |= name == JupiterSatelliteName(s);
    if (!satellite) continue;
    DrawnEventRow row;
    for (int k = 0; k < 4; ++k) row.texts[k] = plat::U32ToUtf8(d[i + size_t(k)].text), row.ink[k] = d[i + size_t(k)].ink;
    rows.push_back(row);
    i += 3;
  }
  return rows;
}

// Minutes after the date's midnight of a time the page wrote ("21h36",
// "22h15-1", "00h31+1").
int PageMinutes(const std::string& text) {
  int h = -1, m = -1;
  EXPECT_EQ(std::sscanf(text.c_str(), "%dh%d", &h, &m), 2) << text;
  const std::string mark = text.substr(std::min<size_t>(5, text.size()));
  return h * 60 + m + (mark == "+1" ? 1440 : mark == "-1" ? -1440 : 0);
}

// Paris (GMT +1), 2027-09-15: ten rows hold the date's events, Io's
// occultation under way at midnight first; the eclipse of 22:01 to 22:14 on
// the 14th that leads into it is the 14th's and once took a row, pushing Io's
// transit of 21:36 to 21:51 off the page. Each of astronomy-engine's events
// of the date is on the page, from its first row of that satellite and kind
// to its last (a transit is its "Transit" and "Transit+Shadow" rows, a shadow
// its "Transit+Shadow" and "Shadow" rows), within 2 minutes.
TEST_F(PlanetForm, EventsPageListsTheDatesEventsWithinTenRows) {
  const ReferenceTable table("galilean_contacts.csv");
  plat::HarnessOptions options;
  options.width = 240, options.height = 320, options.dpi = 96;
  StartQuietly(options);
  PlaceObserverSite(48.8566, 2.3522, 60);
  SetFormDate(2027, 9, 15, 22, 0);
  info_->clear();
  OpenWith(kCmdJupiter);
  DrawnTexts drawn;
  Choose(kCtlPfPage, kCtlPfPageList, 2);
  const std::vector<DrawnEventRow> rows = DrawnEventRows(drawn);
  EXPECT_FALSE(Said("Too many events to display"));
  const auto ofKind = [](const std::string& kind, const std::string& event) {
    if (kind == "transit") return event == "Transit" || event == "Transit+Shadow";
    if (kind == "shadow") return event == "Transit+Shadow" || event == "Shadow";
    return event == (kind == "eclipse" ? "Eclipse" : "Occultation");
  };
  int compared = 0;
  for (const auto& ref : table) {
    if (ref.text("place") != "Paris" || ref.text("date") != "2027-09-15") continue;
    const std::string satellite = JupiterSatelliteName(static_cast<int>(ref("satellite")));
    SCOPED_TRACE(satellite + " " + ref.text("kind"));
    const double start = std::ceil(ref("start_s") / 60), end = std::floor(ref("end_s") / 60);
    int first = INT_MAX, last = INT_MIN;
    for (const DrawnEventRow& row : rows) {
      if (row.texts[0] != satellite || !ofKind(ref.text("kind"), row.texts[3])) continue;
      const int a = PageMinutes(row.texts[1]), b = PageMinutes(row.texts[2]);
      if (b < start - 30 || a > end + 30) continue;
      first = std::min(first, a);
      last = std::max(last, b);
    }
    ASSERT_NE(first, INT_MAX) << "not on the page";
    EXPECT_NEAR(first, start, 2);
    EXPECT_NEAR(last, end, 2);
    ++compared;
  }
  EXPECT_GT(compared, 0);
  Leave();
  Quit();
}

// Paris (GMT +1), 2027-03-12: Ganymede's shadow follows it onto the disc
// after midnight, two rows with both times marked "+1". Each text's glyphs
// keep 5 pixels of the 240 x 320 screen clear of the next column's (a marked
// start once came within 3 of its end). PNGs at both sizes, by day and at
// night.
TEST_F(PlanetForm, EventsPageMarkedTimesKeepClearOfTheNextColumn) {
  for (const ScreenCase& screen : kDayAndNightScreens) {
    SCOPED_TRACE(screen.tag);
    plat::HarnessOptions options;
    options.width = screen.w, options.height = screen.h, options.dpi = screen.dpi;
    StartQuietly(options);
    Preferences.NightMode = screen.night;
    ApplyNightColors(screen.night);
    PlaceObserverSite(48.8566, 2.3522, 60);
    SetFormDate(2027, 3, 12, 22, 0);
    OpenWith(kCmdJupiter);
    DrawnTexts drawn;
    Choose(kCtlPfPage, kCtlPfPageList, 2);
    int marked = 0;
    for (const DrawnEventRow& row : DrawnEventRows(drawn)) {
      SCOPED_TRACE(row.texts[0] + " " + row.texts[1] + " " + row.texts[2] + " " + row.texts[3]);
      marked += row.texts[1].size() > 5 && row.texts[2].size() > 5;
      for (int k = 0; k < 3; ++k) EXPECT_GE(row.ink[k + 1].left - row.ink[k].right, ScaledX(5)) << k;
    }
    EXPECT_GT(marked, 0) << "no row with two marked times";
    Shot("jupiter_events_2027_03_12_" + std::string(screen.tag) + ".png");
    Leave();
    ApplyNightColors(0);
    Quit();
  }
}

// At night the Events page's Sun and Jupiter bars are drawn in reds only.
TEST_F(PlanetForm, EventsBarsAreRedAtNight) {
  StartQuietly();
  Preferences.NightMode = 2;
  ApplyNightColors(2);
  SetFormDate(2025, 10, 7, 22, 0);
  OpenWith(kCmdJupiter);
  Choose(kCtlPfPage, kCtlPfPageList, 2);
  const plat::Rect client = plat::GetClientRect(OpenFormWindow);
  const int top = ScaledY(24), rows = 2 * (ScaledY(13) + ScaledY(3));
  int coloured = 0;
  for (int y = top; y < top + rows; ++y)
    for (int x = 0; x < client.width(); ++x) {
      const plat::Pixel p = plat::Screen().get(x, y);
      coloured += ((p >> 5) & 31) != 0 || (p & 31) != 0;
    }
  EXPECT_EQ(coloured, 0);
  Preferences.NightMode = 0;
  ApplyNightColors(0);
  Leave();
  Quit();
}

// 14 July is day 194 of 2026: a little more than half a band of span "4"
// (47 rows of 366 days) below 1 January; the date field shows the cursor's
// day, at most one row (8 days) before the form's date.
TEST_F(PlanetForm, RingsStripStartsInJanuaryAndTheCursorShowsItsDate) {
  StartQuietly();
  SetFormDate(2026, 7, 14, 12, 0);
  OpenWith(kCmdSaturn);
  Choose(kCtlPfPage, kCtlPfPageList, 1);
  const PlanetFormStateRecord& st = PlanetFormState;
  ASSERT_EQ(st.unit, 47);
  const int offset = PlanetStripCursor.y - st.strip.y;
  EXPECT_NEAR(offset, st.unit / 2, 2);
  // The page drawn shows the form's own date, not its band row's rounding.
  EXPECT_EQ(FieldText(kCtlPfDate), "07/14/2026");
  // A tap on the strip shows the date of that row, counted from 1 January.
  for (int row : {0, offset, st.unit + 5}) {
    PenDown(80, st.strip.y + row);
    int day = 0, month = 0, year = 0;
    ASSERT_TRUE(StrToDate(FieldText(kCtlPfDate).c_str(), &day, &month, &year));
    EXPECT_EQ(DateToJD(year, month, day) - DateToJD(2026, 1, 1), StripRowDays(row, st.unit)) << row;
  }
  Leave();
  Quit();
}

// Looking at the views changes no date: every page of each planet visited
// twice, in both directions, leaves the form's date and its field as set.
TEST_F(PlanetForm, SwitchingViewsNeverMovesTheDate) {
  StartQuietly();
  struct Case {
    int command;
    int year, month, day, hour, minute;
  };
  const Case cases[] = {{kCmdSaturn, 2026, 12, 15, 21, 40},
                        {kCmdMars, 2026, 12, 15, 23, 59},
                        {kCmdJupiter, 2025, 3, 1, 0, 7},
                        {kCmdMars, 2024, 2, 29, 6, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command * 100 + c.day);
    SetFormDate(c.year, c.month, c.day, c.hour, c.minute);
    OpenWith(c.command);
    char expected[16];
    std::snprintf(expected, sizeof expected, "%02d/%02d/%04d", c.month, c.day, c.year);
    const int pages = plat::ListViewCount(plat::GetDialogItem(OpenFormWindow, kCtlPfPageList));
    ASSERT_GE(pages, 2);
    std::vector<int> order;
    for (int round = 0; round < 2; ++round)
      for (int p = 0; p < pages; ++p) order.push_back(round == 0 ? p : pages - 1 - p);
    for (int page : order) {
      Choose(kCtlPfPage, kCtlPfPageList, page);
      ASSERT_EQ(PlanetFormPage(), page);
      const PlanetFormDateRecord& d = PlanetFormDate;
      EXPECT_EQ((std::vector<int>{d.year, d.month, d.day, d.hour, d.minute}),
                (std::vector<int>{c.year, c.month, c.day, c.hour, c.minute}))
          << "page " << page;
      if (IsStripPage(GetPlanetFormPlanet(), page)) {
        EXPECT_EQ(FieldText(kCtlPfDate), expected) << "page " << page;
      }
    }
    Leave();
  }
  Quit();
}

TEST_F(PlanetForm, CursorStaysInTheStrip) {
  OpenJupiterDay();
  const PlanetFormStateRecord& st = PlanetFormState;
  ASSERT_EQ(st.unit, 188);
  EXPECT_EQ(PlanetStripCursor.y, st.strip.y);  // 00:00: the top row
  // The up key on the top row leaves the cursor.
  Key(plat::key::kUp);
  EXPECT_EQ(PlanetStripCursor.y, st.strip.y);
  EXPECT_EQ(MoonViewCursorBand.y, st.strip.y);
  Key(plat::key::kDown, 3);
  EXPECT_EQ(PlanetStripCursor.y, st.strip.y + 3);
  EXPECT_EQ(FieldText(kCtlPfTime), "00:22");  // 3 rows of 1440 / 188 minutes
  // A tap in the view band below the strip moves nothing.
  const std::string time = FieldText(kCtlPfTime);
  PenDown(80, st.strip.y + st.strip.height + 10);
  EXPECT_EQ(MoonViewCursorBand.y, st.strip.y + 3);
  EXPECT_EQ(FieldText(kCtlPfTime), time);
  // A tap in the strip moves it there.
  PenDown(80, st.strip.y + 94);
  EXPECT_EQ(MoonViewCursorBand.y, st.strip.y + 94);
  EXPECT_EQ(FieldText(kCtlPfTime), "12:00");
  Leave();
  Quit();
}

// Down held on the strip moves the cursor a row a step at the one held-key
// pace, and the time field shows each row's time while the key is down (it
// showed only the last, once the key was up): a day of 188 rows, row n at
// n * 1440 / 188 minutes after midnight.
TEST_F(PlanetForm, HeldKeyShowsEachRowsTimeWhileDown) {
  OpenJupiterDay();
  const PlanetFormStateRecord& st = PlanetFormState;
  ASSERT_EQ(st.unit, 188);
  ASSERT_EQ(PlanetStripCursor.y, st.strip.y);
  DrawnTexts drawn;
  harness_->input().Hold(plat::key::kDown, 68);  // four steps
  Settle();
  std::vector<std::string> expected;
  for (int row = 1; row <= 4; ++row) {
    char time[8];
    std::snprintf(time, sizeof time, "00:%02d", row * 1440 / 188);
    expected.push_back(time);
  }
  EXPECT_EQ(PlanetStripCursor.y, st.strip.y + 4);
  EXPECT_EQ(FieldText(kCtlPfTime), expected.back());
  EXPECT_EQ(drawn.Over(plat::GetWindowRect(Control(kCtlPfTime))), expected);
  Leave();
  Quit();
}

TEST_F(PlanetForm, ClosingRestoresTheChartBackground) {
  StartQuietly();
  Preferences.Background = 2;
  OpenWith(kCmdJupiter);
  EXPECT_EQ(Preferences.Background, 0);
  Leave();
  EXPECT_EQ(Preferences.Background, 2);
  Quit();
}

TEST_F(PlanetForm, MarsTypeFilterListsItsRun) {
  StartQuietly();
  OpenWith(kCmdMars);
  Choose(kCtlPfPage, kCtlPfPageList, 2);
  const struct {
    int row, start, count;
  } cases[] = {{0, 0, 4}, {4, 0, 2}, {6, 2, 1}, {7, 3, 1}, {0, 0, 4}};
  for (const auto& c : cases) {
    Choose(kCtlPfMarsType, kCtlPfMarsTypeList, c.row);
    EXPECT_EQ(PlanetFormState.featureListStart, c.start) << c.row;
    EXPECT_EQ(PlanetFormState.featureListCount, c.count) << c.row;
    EXPECT_EQ(GetListRowCount(plat::GetDialogItem(OpenFormWindow, kCtlPfFeatureList)), c.count) << c.row;
  }
  // "All": row r is record r.
  for (int r = 0; r < 4; ++r) {
    Choose(kCtlPfFeature, kCtlPfFeatureList, r);
    EXPECT_EQ(PlanetFormState.selectedFeature, r);
  }
  Leave();
  Quit();
}

TEST_F(PlanetForm, MapTapAndSmallMove) {
  StartQuietly();
  OpenWith(kCmdMars);
  Choose(kCtlPfPage, kCtlPfPageList, 2);
  PlanetFormStateRecord& st = PlanetFormState;
  st.selectedFeature = -1;
  const int top = ScaledY(24);
  // Near Alpha's drawn place, 3 pixels moved: no drag; the pen-up picks Alpha.
  const int x = st.mapOffsetX + static_cast<int>(100 * DisplayScaleX) + 5;
  const int y = top + st.mapOffsetY + static_cast<int>(60 * DisplayScaleY) + 4;
  EXPECT_EQ(PlanetFormPenDown(x, y), 1);
  EXPECT_EQ(PlanetFormPenDrag(x + 3, y - 3), 0);
  EXPECT_EQ(st.mapDrag, 0);
  EXPECT_EQ(PlanetFormPenUp(x + 3, y - 3), 1);
  EXPECT_EQ(st.selectedFeature, 0);
  Leave();
  Quit();
}

// The tap goes through the inverse of the drawing at every scale; at 0.75 the
// whole part of the scale would be 0.
TEST(PlanetFormMap, TapAtADrawnFeaturePicksItAtEveryScale) {
  const MarsFeatureSource* previous = SetMarsFeatureSource(&kSource);
  const double savedX = DisplayScaleX, savedY = DisplayScaleY;
  for (double scale : {0.75, 1.0, 1.5, 2.0}) {
    DisplayScaleX = DisplayScaleY = scale;
    const int top = static_cast<int>(24 * scale);
    for (int offset : {0, -150, -400}) {
      for (int i = 0; i < FeatureCount(); ++i) {
        const MarsFeature& f = kFeatures[i];
        int x = offset + static_cast<int>(f.X * scale);
        if (x < 0) x += static_cast<int>(640 * scale);
        const int y = top - 20 + static_cast<int>(f.Y * scale);
        EXPECT_EQ(MarsFeatureAtTap(x, y, top, offset, -20), i) << "scale " << scale << " offset " << offset;
      }
    }
  }
  DisplayScaleX = savedX;
  DisplayScaleY = savedY;
  SetMarsFeatureSource(previous);
}

TEST(PlanetFormPlanets, ChangingThePlanetResetsThePage) {
  ResetForm();
  const struct {
    void (*select)();
    int planet, page;
  } steps[] = {{SelectJupiterForm, 0, 0}, {SelectMarsForm, 2, 1}, {SelectSaturnForm, 1, 0}, {SelectMarsForm, 2, 1}};
  for (const auto& s : steps) {
    s.select();
    EXPECT_EQ(GetPlanetFormPlanet(), s.planet);
    EXPECT_EQ(PlanetFormPage(), s.page);
  }
  PlanetFormState.page = 2;
  SelectMarsForm();
  EXPECT_EQ(PlanetFormPage(), 2);
  ResetForm();
}

TEST_F(PlanetForm, Screenshots) {
  struct Size {
    int width, height, dpi;
  };
  const struct Page {
    int command, page;
    const char* name;
  } pages[] = {
      {kCmdJupiter, 0, "jupiter_satellites"}, {kCmdJupiter, 1, "jupiter_redspot"}, {kCmdJupiter, 2, "jupiter_events"},
      {kCmdSaturn, 0, "saturn_satellites"},   {kCmdSaturn, 1, "saturn_rings"},     {kCmdMars, 0, "mars_satellites"},
      {kCmdMars, 1, "mars_view"},             {kCmdMars, 2, "mars_map"},           {kCmdMars, 3, "mars_size"},
  };
  for (const Size size : {Size{240, 320, 96}, Size{480, 640, 192}}) {
    for (int night : {0, 2}) {
      plat::HarnessOptions options;
      options.width = size.width, options.height = size.height, options.dpi = size.dpi;
      ASSERT_EQ(UseBuiltBitmaps(ORV_BUILD_DIR, "planet_form_bitmaps", "6012.png"), "");
      StartQuietly(options);
      Preferences.NightMode = night;
      ApplyNightColors(night);
      for (const Page& p : pages) {
        SetFormDate(2025, 10, 7, 22, 0);
        OpenWith(p.command);
        Choose(kCtlPfPage, kCtlPfPageList, p.page);
        if (p.command == kCmdJupiter && p.page == 0) Key(plat::key::kDown, 20);
        if (p.command == kCmdMars && p.page == 2) {
          Choose(kCtlPfMarsType, kCtlPfMarsTypeList, 0);
          Choose(kCtlPfFeature, kCtlPfFeatureList, 2);
        }
        Shot("planet_2460_" + std::string(p.name) + "_" + std::to_string(size.width) + (night ? "_night" : "_day") +
             ".png");
        Leave();
      }
      ApplyNightColors(0);
      Quit();
    }
  }
}

// The Mars map at the darkest night level lies well below the night red of
// its names, so that they read over it: most of the map is at most half as
// bright as the names, at both screen sizes.
TEST_F(PlanetForm, TheMarsMapLiesDarkUnderItsNamesAtNight) {
  for (int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    plat::HarnessOptions options;
    options.width = 240 * scale, options.height = 320 * scale, options.dpi = 96 * scale;
    ASSERT_EQ(UseBuiltBitmaps(ORV_BUILD_DIR, "planet_form_bitmaps_night", "6012.png"), "");
    StartQuietly(options);
    Preferences.NightMode = kNightDark;
    ApplyNightColors(kNightDark);
    SetFormDate(2025, 10, 7, 22, 0);
    OpenWith(kCmdMars);
    Choose(kCtlPfPage, kCtlPfPageList, 2);  // the map
    const int names = (plat::ToPixel(plat::Rgb(GetNightRedLevel(), 0, 0)) >> 10) & 31;
    std::vector<int> reds;
    for (int y = 30 * scale; y < 290 * scale; ++y)
      for (int x = 0; x < 240 * scale; ++x) reds.push_back((plat::Screen().get(x, y) >> 10) & 31);
    std::nth_element(reds.begin(), reds.begin() + static_cast<long>(reds.size() * 9 / 10), reds.end());
    EXPECT_LE(2 * reds[reds.size() * 9 / 10], names) << "the map's red at its ninth tenth";
    Shot("planet_2460_mars_map_night_dark_" + std::to_string(240 * scale) + ".png");
    Leave();
    Preferences.NightMode = 0;
    ApplyNightColors(0);
    Quit();
  }
}

}  // namespace
