// The main menu form in the running program, headless: its board, its
// buttons' actions, its drawing by day and by night, and the program's end.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <string_view>

#include "catalog/selection_list.h"
#include "catalog/catalog_set.h"
#include "records/selection_criteria.h"
#include "skyview/chart_time.h"
#include "app/app.h"
#include "app/main_menu_form.h"
#include "app/main_menu_summary.h"
#include "catalog/object_selection.h"
#include "compute/calendar.h"
#include "platform/color.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/harness.h"
#include "platform/system.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "records/selection_criteria.h"
#include "resources/form_templates.h"
#include "resources/ids.h"
#include "resources/main_menu_board.h"
#include "shell/color_scheme.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "tests/support/drawn_texts.h"
#include "tests/support/observer_site.h"
#include "tests/support/program_fixture.h"
#include "tests/support/reference_table.h"
#include "tests/support/time_zone.h"
#include "tests/mainmenu/summary_lines.h"

namespace {

class MainMenu : public ProgramTest {
 protected:
  plat::Rect ControlRect(int id) const {
    const plat::WindowId c = plat::FindChild(OpenFormWindow, id);
    return c ? plat::GetWindowRect(c) : plat::Rect{};
  }

  // Pixels of a rectangle of the screen in the summary's yellow or in a night
  // red (text edges are blended with the black board, so hues, not values).
  enum class Hue { kYellow, kRed };
  static int CountHue(const plat::Rect& r, Hue hue) {
    const plat::Surface& screen = plat::Screen();
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) {
        const plat::Color c = plat::ToColor(screen.get(x, y));
        const int red = plat::RedOf(c), green = plat::GreenOf(c), blue = plat::BlueOf(c);
        if (hue == Hue::kYellow) n += red >= 100 && green * 10 >= red * 7 && blue < 40;
        if (hue == Hue::kRed) n += red >= 60 && green < 16 && blue < 16;
      }
    return n;
  }

  std::string Shot(const std::string& name) const {
    const std::filesystem::path dir = std::filesystem::path(ORV_BUILD_DIR) / "mainmenu";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / name).string();
    EXPECT_TRUE(harness_->SaveScreenshot(path)) << path;
    return path;
  }
};

TEST_F(MainMenu, OpensWithItsBoardAndSummary) {
  StartQuietly();
  EXPECT_EQ(plat::GetWindowText(OpenFormWindow), "Orvinelle Menu");
  EXPECT_EQ(FormHistory, (std::array<uint32_t, 7>{1950, 1950, 1950, 1950, 1950, 1950, 1950}));
  // Every button is shown once the form has drawn itself, sized to its picture.
  for (int id : {5089, 5146, 5023, 5024, 5025, 5027, 5018, 5028, 5081, 5051, 5052, 5050, 5080, 5053, 5054, 5115,
                 5049, 5111, 5060, 5058, 5059}) {
    const plat::WindowId c = plat::FindChild(OpenFormWindow, id);
    ASSERT_TRUE(c) << id;
    EXPECT_TRUE(plat::IsWindowVisible(c)) << id;
  }
  EXPECT_EQ(ControlRect(5023), plat::Rect::FromSize(2, 63, 30, 28));
  EXPECT_EQ(ControlRect(5089), plat::Rect::FromSize(217, 2, 20, 20));
  // The summary's first line in its yellow from x = 70, y = 114, on the black board.
  EXPECT_GT(CountHue(plat::Rect::FromSize(90, 114, 100, 11), Hue::kYellow), 20);
  EXPECT_EQ(CountHue(plat::Rect::FromSize(40, 100, 28, 140), Hue::kYellow), 0);
  EXPECT_EQ(plat::Screen().get(100, 300), plat::ToPixel(plat::kBlack));
  Shot("main_menu_240x320_day.png");
}

// The template is built from the board's table: the title tab, then every
// button in the table's order, hidden until the form has drawn itself but
// for the help button.
TEST(MainMenuTemplate, HoldsTheTitleAndTheBoard) {
  const plat::DialogTemplate& t = MainMenuFormTemplate();
  EXPECT_EQ(t.id, 1950);
  EXPECT_EQ(t.title, "Orvinelle Menu");
  ASSERT_EQ(t.items.size(), 22u);
  EXPECT_EQ(t.items[0].id, 8001);
  EXPECT_EQ(t.items[0].className, plat::kStaticClass);
  struct Case {
    int id;
    std::string_view caption;
    int x, y;
    bool hidden;
  };
  const Case cases[] = {{5089, "Inf", 124, 1, false}, {5146, "", 39, 79, true},   {5023, "Planet", 1, 39, true},
                        {5018, "Comet", 93, 39, true}, {5080, "Sky", 1, 59, true}, {5059, "C", 115, 150, true}};
  for (const Case& c : cases) {
    const auto item = std::find_if(t.items.begin(), t.items.end(), [&](const plat::DialogItem& i) { return i.id == c.id; });
    ASSERT_NE(item, t.items.end()) << c.id;
    EXPECT_EQ(item->className, plat::kButtonClass) << c.id;
    EXPECT_EQ(item->text, c.caption) << c.id;
    EXPECT_EQ(item->x, c.x) << c.id;
    EXPECT_EQ(item->y, c.y) << c.id;
    EXPECT_EQ((item->style & plat::ctl::kHidden) != 0, c.hidden) << c.id;
  }
  for (size_t i = 1; i < t.items.size(); ++i) {
    ASSERT_NE(FindBoardButton(t.items[i].id), nullptr) << t.items[i].id;
    EXPECT_EQ(FindBoardButton(t.items[i].id), &kMainMenuBoard[i - 1]);
  }
  EXPECT_EQ(FindBoardButton(8001), nullptr);
  EXPECT_EQ(HomeCommand(8001), 0);
}

TEST_F(MainMenu, BoardMovesByHalfTheGrowthOnALargerScreen) {
  struct Case {
    int width, height, dpi;
    plat::Rect planet, info;
  };
  const Case cases[] = {
      {240, 320, 96, plat::Rect::FromSize(2, 63, 30, 28), plat::Rect::FromSize(217, 2, 20, 20)},
      {480, 640, 96, plat::Rect::FromSize(122, 223, 30, 28), plat::Rect::FromSize(457, 2, 20, 20)},
      {480, 640, 192, plat::Rect::FromSize(4, 127, 60, 56), plat::Rect::FromSize(434, 3, 40, 40)},
  };
  for (const Case& c : cases) {
    ResetProgramState();
    plat::HarnessOptions options;
    options.width = c.width;
    options.height = c.height;
    options.dpi = c.dpi;
    StartQuietly(options);
    EXPECT_EQ(ControlRect(5023), c.planet) << c.width << "x" << c.height << "@" << c.dpi;
    EXPECT_EQ(ControlRect(5089), c.info) << c.width << "x" << c.height << "@" << c.dpi;
    harness_.reset();
  }
}

TEST_F(MainMenu, NightAndLargerScreens) {
  plat::HarnessOptions options;
  options.width = 480;
  options.height = 640;
  options.dpi = 192;
  StartQuietly(options);
  // The first line at (140, 228) on the doubled screen.
  EXPECT_GT(CountHue(plat::Rect::FromSize(180, 228, 200, 22), Hue::kYellow), 40);
  Shot("main_menu_480x640_day.png");

  Preferences.NightMode = 2;
  ApplyNightColors(2);
  GotoForm(1950);
  ASSERT_TRUE(RunUntilForm(1950));
  Settle();
  EXPECT_EQ(CountHue(plat::Rect::FromSize(180, 228, 200, 22), Hue::kYellow), 0);
  EXPECT_GT(CountHue(plat::Rect::FromSize(180, 228, 200, 22), Hue::kRed), 40);
  Shot("main_menu_480x640_night.png");
  harness_.reset();

  ResetProgramState();
  StartQuietly();
  Preferences.NightMode = 3;
  ApplyNightColors(3);
  GotoForm(1950);
  ASSERT_TRUE(RunUntilForm(1950));
  Settle();
  EXPECT_GT(CountHue(plat::Rect::FromSize(90, 114, 100, 11), Hue::kRed), 20);
  Shot("main_menu_240x320_night.png");
  Preferences.NightMode = 0;
  ApplyNightColors(0);
}

// Svalbard in December: the Sun stays down all day and the summary says so on
// its rise and set lines, whole on the screen, at both sizes and by night.
TEST_F(MainMenu, PolarNightReadsAsWordsOnTheSummary) {
  struct Size {
    int width, height, dpi, night;
  };
  for (const Size size : {Size{240, 320, 96, 0}, Size{480, 640, 192, 0}, Size{240, 320, 96, 3}}) {
    ResetProgramState();
    plat::HarnessOptions options;
    options.width = size.width;
    options.height = size.height;
    options.dpi = size.dpi;
    options.start = {2026, 12, 15, 12, 0, 0};
    StartQuietly(options);
    PlaceObserverSite(78.2, 15.6, 60);
    Preferences.NightMode = size.night;
    ApplyNightColors(size.night);
    GotoForm(1950);
    ASSERT_TRUE(RunUntilForm(1950));
    Settle();
    const std::string name = "main_menu_polar_" + std::to_string(size.width) + "x" + std::to_string(size.height) +
                             (size.night ? "_night" : "_day") + ".png";
    Shot(name);
    // The Sun's rise and set lines (the 5th and 6th of the summary): drawn
    // text from the value's column on, longer than a time, ending inside the screen.
    const int s = size.dpi / 96;
    const int x = (size.width - 240 * s) / 2 + 70 * s, y = (size.height - 240 * s) / 2 + 74 * s;
    for (int line : {4, 5}) {
      const plat::Rect r = plat::Rect::FromSize(x + 55 * s, y + 13 * s * line, size.width - x - 55 * s, 11 * s);
      const Hue hue = size.night ? Hue::kRed : Hue::kYellow;
      int right = -1;
      for (int cx = r.left; cx < r.right; ++cx)
        if (CountHue(plat::Rect::FromSize(cx, r.top, 1, r.bottom - r.top), hue) > 0) right = cx;
      EXPECT_GT(right - r.left, 45 * s) << name << " line " << line;  // ": 00h00" spans about 33
      EXPECT_LT(right, size.width - 2) << name << " line " << line;
    }
    const SummaryLines lines =
        ComposeTenLines(PlaceHomeSummary(size.width, size.height), ObserverSiteName(), CurrentSummaryMoment(),
                        ComputeHomeValues());
    int words = 0;
    for (const SummaryItem& item : lines.items) words += item.text == ": down all day";
    EXPECT_EQ(words, 2) << name;
    Preferences.NightMode = 0;
    ApplyNightColors(0);
    harness_.reset();
  }
}

// Alert on 2027-06-11, when the Moon sets at 00:12 and again at 21:56
// (PyEphem, tests/reference/moon_two_crossings.csv): the Moon's set line
// gives both, whole on the screen at both sizes and by night.
TEST_F(MainMenu, TwoMoonsetsReadOnTheSummary) {
  struct Size {
    int width, height, dpi, night;
  };
  for (const Size size : {Size{240, 320, 96, 0}, Size{480, 640, 192, 0}, Size{240, 320, 96, 3}}) {
    ResetProgramState();
    plat::HarnessOptions options;
    options.width = size.width;
    options.height = size.height;
    options.dpi = size.dpi;
    options.start = {2027, 6, 11, 12, 0, 0};
    StartQuietly(options);
    PlaceObserverSite(82.5018, -62.3481, -300);
    Preferences.NightMode = size.night;
    ApplyNightColors(size.night);
    GotoForm(1950);
    ASSERT_TRUE(RunUntilForm(1950));
    Settle();
    const std::string name = "main_menu_two_moonsets_" + std::to_string(size.width) + "x" +
                             std::to_string(size.height) + (size.night ? "_night" : "_day") + ".png";
    Shot(name);
    const SummaryLines lines =
        ComposeTenLines(PlaceHomeSummary(size.width, size.height), ObserverSiteName(), CurrentSummaryMoment(),
                        ComputeHomeValues());
    int both = 0;
    for (const SummaryItem& item : lines.items) both += item.text == ": 00h12, 21h56";
    EXPECT_EQ(both, 1) << name;
    // The Moon's set line (the 9th of the summary) ends inside the screen.
    const int s = size.dpi / 96;
    const int x = (size.width - 240 * s) / 2 + 70 * s, y = (size.height - 240 * s) / 2 + 74 * s;
    const plat::Rect r = plat::Rect::FromSize(x + 55 * s, y + 13 * s * 8, size.width - x - 55 * s, 11 * s);
    const Hue hue = size.night ? Hue::kRed : Hue::kYellow;
    int right = -1;
    for (int cx = r.left; cx < r.right; ++cx)
      if (CountHue(plat::Rect::FromSize(cx, r.top, 1, r.bottom - r.top), hue) > 0) right = cx;
    EXPECT_GT(right - r.left, 50 * s) << name;  // ": 00h12" spans about 33
    EXPECT_LT(right, size.width - 2) << name;
    Preferences.NightMode = 0;
    ApplyNightColors(0);
    harness_.reset();
  }
}

TEST_F(MainMenu, TheClockSetsTheSummaryDate) {
  // Paris went to summer time on 2007-03-25: the site's offset follows.
  ScopedTimeZone zone("Europe/Paris");
  plat::HarnessOptions options;
  options.start = {2007, 3, 26, 0, 30, 0};
  StartQuietly(options);
  EXPECT_EQ(CurrentYear, 2007);
  EXPECT_EQ(CurrentHour, 0);
  EXPECT_EQ(CurrentMinute, 30);
  EXPECT_EQ(ObserverSite.GmtOffset, 120);
}

TEST_F(MainMenu, ButtonsRefuseWithoutASiteOrADrive) {
  StartQuietly();
  ObserverSite.Latitude = 0;
  ObserverSite.Longitude = 0;
  // A tap on the Planet button (its centre).
  harness_->input().Tap(17, 77);
  Settle();
  EXPECT_TRUE(Said("Please set your location first!"));
  EXPECT_EQ(plat::GetControlId(OpenFormWindow), 1950);

  info_->clear();
  Preferences.ScopeDrive = 0;
  harness_->input().Tap(17, 175);  // Scope
  Settle();
  EXPECT_TRUE(Said("Please chose a Telescope Drive in Preference 1/6."));
  EXPECT_EQ(plat::GetControlId(OpenFormWindow), 1950);

  info_->clear();
  Press(5089);
  ASSERT_EQ(info_->messages().size(), 1u);
  EXPECT_EQ(info_->messages()[0].text1,
            "\x95 The Information button will give you help on each page.\n"
            "\x95 To reach the menus, please click on the title of the page.\n"
            "\x95 First set your location (right most menu). Then try other Wizard icons.");
}

TEST_F(MainMenu, ButtonsOpenTheirForms) {
  struct Case {
    int button;
    uint32_t form;
  };
  const Case cases[] = {{5081, 6000}, {5051, 2460}, {5050, 2450}, {5053, 2600}, {5115, 5300},
                        {5049, 2350}, {5060, 1800}, {5054, 2400}};
  StartQuietly();
  Preferences.ScopeDrive = 5;
  for (const Case& c : cases) {
    GotoForm(1950);
    ASSERT_TRUE(RunUntilForm(1950));
    plat::PostMessage(OpenFormWindow, plat::msg::kCommand, plat::MakeCommandParam(c.button));
    EXPECT_TRUE(RunUntilForm(c.form)) << c.button;
  }
}

TEST_F(MainMenu, SelectionsOpenTheChartOnTheFirstObject) {
  StartQuietly();
  // No list yet: the Sky button selects (here only the bodies above the
  // horizon can be found) and centres the chart on the first, if any.
  Press(5080);
  EXPECT_EQ(plat::GetControlId(OpenFormWindow), 1900);
  EXPECT_EQ(SelectionCriteria.CatalogCode, 0);
  // The chart is centred on the first object found, if any.
  if (SelectionList.shownCount > 0) {
    EXPECT_FLOAT_EQ(ChartTarget.Ra, SelectionList.entries[0].Ra());
  }

  // No catalogue files here: only the planets button finds objects (every
  // body, the elevation criterion being off in chart mode 2).
  Preferences.ChartType = 2;
  struct Case {
    int button, classFilter, catalog, magnitudeRow;
    bool found;
  };
  const Case cases[] = {{5058, 0, 40, 0, false}, {5018, 0, 12, 2, false}, {5023, 7, 45, 0, true},
                        {5028, 0, 54, 0, false}};
  for (const Case& c : cases) {
    GotoForm(1950);
    ASSERT_TRUE(RunUntilForm(1950));
    ChartTarget = {};
    Press(c.button);
    EXPECT_EQ(plat::GetControlId(OpenFormWindow), 1900) << c.button;
    if (!c.found) {
      // Nothing found: the chart, opening on an empty list, builds the planet list.
      EXPECT_EQ(SelectionCriteria.CatalogCode, 45) << c.button;
      EXPECT_EQ(SelectionCriteria.ClassCode, 7) << c.button;
      ASSERT_GT(SelectionList.entryCount, 0) << c.button;
      EXPECT_FLOAT_EQ(ChartTarget.Ra, SelectionList.entries[0].Ra()) << c.button;
      continue;
    }
    EXPECT_EQ(SelectionCriteria.CatalogCode, c.catalog) << c.button;
    EXPECT_EQ(SelectionCriteria.ClassCode, c.classFilter) << c.button;
    EXPECT_EQ(SelectionCriteria.MagnitudeRow, c.magnitudeRow) << c.button;
    EXPECT_EQ(SelectionList.entryCount, 10);
    EXPECT_FLOAT_EQ(ChartTarget.Ra, SelectionList.entries[0].Ra());
    EXPECT_FLOAT_EQ(ChartTarget.Dec, SelectionList.entries[0].Dec());
    EXPECT_EQ(CurrentYear, 2007);
    EXPECT_EQ(CurrentDay, 26);
    EXPECT_EQ(CurrentHour, 21);
  }

  // With a list to show, the Sky button goes straight to the chart.
  GotoForm(1950);
  ASSERT_TRUE(RunUntilForm(1950));
  Press(5023);
  ASSERT_GT(SelectionList.shownCount, 0);
  GotoForm(1950);
  ASSERT_TRUE(RunUntilForm(1950));
  ChartTarget = {};
  const int listed = SelectionList.entryCount;
  Press(5080);
  EXPECT_EQ(plat::GetControlId(OpenFormWindow), 1900);
  // The list is kept, not selected again; the chart centres on its current row.
  EXPECT_EQ(SelectionList.entryCount, listed);
  EXPECT_EQ(SelectionCriteria.CatalogCode, 45);
  EXPECT_FLOAT_EQ(ChartTarget.Ra, SelectionList.entries[0].Ra());
}

// The user-objects button without a catalogue of one's own says so once and
// leaves tonight's list, its criteria and the form as they were.
TEST_F(MainMenu, UserObjectsWithoutACatalogueKeepTonightsList) {
  StartQuietly();
  Preferences.ChartType = 2;
  Press(5023);
  ASSERT_EQ(SelectionList.entryCount, 10);
  GotoForm(1950);
  ASSERT_TRUE(RunUntilForm(1950));
  const float firstRa = SelectionList.entries[0].Ra();
  info_->clear();
  Press(kCtlMainMenuUserObjects);
  EXPECT_TRUE(Said("No personal object found."));
  EXPECT_EQ(info_->messages().size(), 1u);
  EXPECT_EQ(plat::GetControlId(OpenFormWindow), 1950);
  EXPECT_EQ(SelectionList.entryCount, 10);
  EXPECT_EQ(SelectionCriteria.CatalogCode, 45);
  EXPECT_FLOAT_EQ(SelectionList.entries[0].Ra(), firstRa);
}

// A list built under a class filter that shows none of its rows (the planets
// under "Galaxy") has the chart on its first object all the same.
TEST_F(MainMenu, AListBuiltUnderAFilterThatShowsNoRowTargetsItsFirstObject) {
  StartQuietly();
  Preferences.ChartType = 2;
  SelectionList.classFilter = 4;
  ChartTarget = {};
  SelectChartObjects(7, 45, 27);
  ASSERT_EQ(SelectionList.entryCount, 10);
  EXPECT_EQ(SelectionList.shownCount, 0);
  EXPECT_FLOAT_EQ(ChartTarget.Ra, SelectionList.entries[0].Ra());
  EXPECT_FLOAT_EQ(ChartTarget.Dec, SelectionList.entries[0].Dec());
}

TEST_F(MainMenu, CountingKeepsTheCurrentEntry) {
  StartQuietly();
  Preferences.ChartType = 2;
  SelectionList.currentRow = 7;
  EXPECT_EQ(SelectObjectsCount(0, 12, 0), 0);
  EXPECT_EQ(SelectionList.currentRow, 7);
  EXPECT_EQ(SelectionCriteria.MagnitudeRow, 2);
  EXPECT_EQ(SelectObjectsCount(7, 45, 0), 10);
  EXPECT_EQ(SelectionList.currentRow, 7);
  EXPECT_EQ(SelectionCriteria.MagnitudeRow, 0);
}

TEST_F(MainMenu, OkAndCtrlQEndTheProgram) {
  for (bool key : {false, true}) {
    ResetProgramState();
    StartQuietly();
    if (key) {
      plat::SetFocus(OpenFormWindow);
      harness_->input().Key('Q', plat::kModControl);
    } else {
      plat::PostMessage(OpenFormWindow, plat::msg::kCommand, plat::MakeCommandParam(kCmdOk));
    }
    EXPECT_EQ(RunMainLoop(), 0) << key;
    EXPECT_EQ(harness_->failure(), "");
    EXPECT_FALSE(plat::IsWindow(MainWindow)) << key;
    harness_.reset();
  }
}

}  // namespace

namespace {

// The drawn text that follows the last draw of `label` ("" when none).
std::string TextDrawnAfter(const DrawnTexts& drawn, const std::string& label) {
  const auto& d = drawn.draws();
  for (size_t i = d.size(); i-- > 1;)
    if (plat::U32ToUtf8(d[i - 1].text) == label) return plat::U32ToUtf8(d[i].text);
  return "";
}

}  // namespace

// "Night" is the start of tonight's astronomical night, wherever it falls: at
// Reykjavik on 4 April 2027 it begins a minute after midnight (": 00h01 >",
// the next date), a week later the Sun no longer reaches -18 degrees ("no
// night") though it did in that date's early morning; at Sydney it is an
// evening time. Against PyEphem (tests/reference/observer_days.csv).
TEST_F(MainMenu, NightIsTheStartOfTonightsAstronomicalNight) {
  StartQuietly();
  const ReferenceTable table("observer_days.csv");
  WorstError worst("night start against PyEphem", "min");
  int nextDay = 0;
  for (const ReferenceTable::Row& r : table) {
    const std::string where = r.text("site") + " " + r.text("year") + "-" + r.text("month") + "-" + r.text("day");
    SCOPED_TRACE(where);
    PlaceObserverSite(r("lat"), r("lon_east"), static_cast<int>(r("offset")));
    Preferences.TimeUpdate = 1;
    SetCurrentDateTime(int(r("year")), int(r("month")), int(r("day")), 20, 0, 0);
    DrawnTexts drawn;
    GotoForm(kFormMainMenu);
    ASSERT_TRUE(RunUntilForm(kFormMainMenu));
    Settle();
    const std::string text = TextDrawnAfter(drawn, "Night"), start = r.text("night_start");
    if (start == "up") {
      EXPECT_EQ(text, ": no night");
    } else if (start == "down") {
      EXPECT_EQ(text, ": all day");
    } else {
      int h = 0, m = 0;
      ASSERT_EQ(std::sscanf(text.c_str(), ": %dh%d", &h, &m), 2) << text;
      const bool after = text.size() > 2 && text.substr(text.size() - 2) == " >";
      nextDay += after;
      const double shown = h + m / 60.0 + (after ? 24 : 0);
      const double error = std::fabs(shown - r("night_start")) * 60;
      worst.Add(error, r.index());
      EXPECT_LE(error, 3.0) << text;
    }
  }
  EXPECT_EQ(nextDay, 1);
  worst.Report();
  EXPECT_EQ(Quit(), 0);
}

// With the program's time following the device clock, the main menu left
// open across midnight shows the new date and its events, without anything
// else redrawing it.
TEST_F(MainMenu, OpenAcrossMidnightItFollowsTheDate) {
  plat::HarnessOptions options;
  options.start = {2027, 1, 10, 23, 59, 30};
  StartQuietly(options);
  PlaceObserverSite(48.85, 2.35, 0);
  Preferences.TimeUpdate = 0;
  GotoForm(kFormMainMenu);
  ASSERT_TRUE(RunUntilForm(kFormMainMenu));
  Settle();
  EXPECT_EQ(CurrentDay, 10);
  DrawnTexts drawn;
  harness_->clock().Advance(45000);
  Settle();
  EXPECT_EQ(CurrentDay, 11);
  EXPECT_EQ(CurrentHour, 0);
  bool dated = false;
  for (const auto& d : drawn.draws()) dated |= plat::U32ToUtf8(d.text).find("01/11/2027") != std::string::npos;
  EXPECT_TRUE(dated) << "the site line shows the new date";
  EXPECT_FALSE(TextDrawnAfter(drawn, "Night").empty()) << "the events are drawn again";
  EXPECT_EQ(Quit(), 0);
}
