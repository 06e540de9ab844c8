// The sky chart form run headless over the built catalogue files: opened
// from the main menu's buttons and directly, its pen-down zones, the compass
// corner, the timer, a failed off-screen surface, the type popup's "Clear
// List", the tool bar on a low screen, the zoom popup, the manual input
// dialog, the five modes, and pictures at three screen sizes by day and night.
#include <iterator>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "catalog/object_record_codec.h"
#include "catalog/selection_list.h"
#include "skyview/chart_choice.h"
#include "chart/chart_draw.h"
#include "skyview/chart_labels.h"
#include "skyview/chart_time.h"
#include "chart/chart_zoom.h"
#include "chart/sky_chart_form.h"
#include "platform/controls.h"
#include "platform/core/files.h"
#include "platform/dialog.h"
#include "platform/image.h"
#include "platform/surface.h"
#include "platform/system.h"
#include "platform/system_state.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "resources/ids.h"
#include "resources/sky_chart_template.h"
#include "shell/bitmaps.h"
#include "shell/color_scheme.h"
#include "shell/display_scale.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "shell/popups.h"
#include "tests/support/built_bitmaps.h"
#include "tests/support/drawn_texts.h"
#include "tests/support/program_fixture.h"
#include "tests/support/screen_cases.h"
#include "tests/support/screen_pixels.h"
#include "tests/support/joined.h"

namespace {

namespace fs = std::filesystem;

void PostSkyChartCommand(plat::WindowId w, int id, int code = 0) {
  plat::PostMessage(w, plat::msg::kCommand, plat::MakeCommandParam(id, code));
}

uint32_t SkyChartTimerPeriod(plat::WindowId w) {
  for (const plat::detail::Timer& t : plat::detail::S().timers)
    if (t.window == w && t.id == 1) return t.period;
  return 0;
}

class SkyChartForm : public ProgramTest {
 protected:
  void TearDown() override {
    SkyChartMakeSurface = keptMaker_;
    SetBitmapFolder("");
    ProgramTest::TearDown();
  }
  // The program over the build folder's catalogues at a site of 48 N 11 E,
  // with the list left empty.
  void StartAt(int width, int height, int dpi, int night = 0, int background = 0) {
    const fs::path built = fs::path(ORV_BUILD_DIR) / "data";
    if (!fs::exists(built / "orvinelle_default_stars.ppc")) GTEST_SKIP() << "run scripts/build-data.sh first";
    fs::remove_all(home_);  // no list kept from a previous start
    // A folder per test: ctest runs the tests of this file side by side.
    const std::string folder =
        std::string("sky_chart_") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    ASSERT_EQ(UseBuiltBitmaps(ORV_BUILD_DIR, folder, "6014.png"), "");
    plat::SetProgramFolder(std::string(ORV_BUILD_DIR) + "/");
    plat::HarnessOptions options;
    options.width = width;
    options.height = height;
    options.dpi = dpi;
    options.start = {2024, 1, 15, 21, 0, 0};
    StartQuietly(options);
    ASSERT_FALSE(HasFatalFailure());
    ObserverSite.Latitude = 48.0f;
    ObserverSite.Longitude = -11.0f;
    ObserverSite.SinLatitude = static_cast<float>(std::sin(48.0 * 0.017453292519943295));
    ObserverSite.CosLatitude = static_cast<float>(std::cos(48.0 * 0.017453292519943295));
    ObserverSite.GmtOffset = 60;
    Preferences.NightMode = night;
    Preferences.Background = background;
    ApplyNightColors(night);
    width_ = width;
    height_ = height;
  }
  bool Board(int button) {
    Press(button);
    return GetCurrentFormId() == kFormSkyChart;
  }
  bool OpenDirect() {
    GotoForm(kFormSkyChart);
    if (!RunUntilForm(kFormSkyChart)) return false;
    Settle();
    return true;
  }
  void Choose(int trigger, int list, int row) {
    SetActiveForm(OpenFormWindow);
    SetListSelection(list, row);
    PostSkyChartCommand(OpenFormWindow, trigger, list);
    Settle();
  }
  void Pen(uint32_t message, int x, int y) {
    plat::PostMessage(OpenFormWindow, message, message == plat::msg::kMouseMove ? plat::kMouseLeft : 0,
                      plat::MakePointParam(x, y));
    Settle();
  }
  bool Shown(int id) const {
    const plat::WindowId c = plat::GetDialogItem(OpenFormWindow, id);
    return c && plat::IsWindowVisible(c);
  }
  std::string Shot(const std::string& name) const {
    const fs::path dir = fs::path(ORV_BUILD_DIR) / "screenshots" / "sky_chart";
    fs::create_directories(dir);
    const std::string path = (dir / name).string();
    EXPECT_TRUE(harness_->SaveScreenshot(path)) << path;
    return path;
  }
  // Distinct colours of the chart picture below the top row.
  static size_t ChartColoursIn(const std::string& path, int top) {
    const plat::ImageResult image = plat::LoadImageFile(path);
    EXPECT_TRUE(image.ok()) << image.error;
    std::set<plat::Pixel> seen;
    for (int y = top; y < image.surface.height(); ++y)
      for (int x = 0; x < image.surface.width(); ++x) seen.insert(image.surface.get(x, y));
    return seen.size();
  }
  int Count(const std::string& text) const {
    int n = 0;
    for (const auto& m : info_->messages()) n += m.text1 == text;
    return n;
  }
  int width_ = 0, height_ = 0;
  OffscreenWindow* (*keptMaker_)(int, int) = SkyChartMakeSurface;
};

// The main menu's "Sky" builds its list, bodies first, and opens the Whole
// Sky on it; the title menu's way in with an empty list shows the planets.
TEST_F(SkyChartForm, SkyButtonAndAnEmptyListOpenOnAListOfBodies) {
  for (bool board : {true, false}) {
    SCOPED_TRACE(board ? "Sky button" : "GotoForm");
    StartAt(240, 320, 96);
    if (IsSkipped()) return;
    ASSERT_EQ(SelectionList.entryCount < 1, true);
    ASSERT_TRUE(board ? Board(kCtlMainMenuSky) : OpenDirect());
    EXPECT_EQ(Preferences.ChartType, 2);
    const SelectionListRecord& l = SelectionList;
    ASSERT_GT(l.entryCount, 0);
    EXPECT_EQ(l.entries[0].ListCodeValue(), 1) << "a body of the solar system first";
    EXPECT_EQ(l.currentRow, 0);
    EXPECT_FLOAT_EQ(ChartTarget.Ra, l.entries[0].Ra());
    EXPECT_FLOAT_EQ(ChartTarget.Dec, l.entries[0].Dec());
    EXPECT_FALSE(Said("Not enough memory to draw the chart."));
    EXPECT_GT(ChartColoursIn(Shot(board ? "sky_button_240.png" : "empty_list_240.png"), ScaledY(24)), 4u);
    EXPECT_EQ(Quit(), 0);
  }
}

// Pen-down zones: the top row, the tool column while the tool bar shows and
// the bottom-right corner start no stroke; the picture does, and its pen-up
// restarts the timer that the stroke stopped.
TEST_F(SkyChartForm, PenDownZonesAndTheTimerAroundAStroke) {
  StartAt(240, 320, 96);
  if (IsSkipped()) return;
  Preferences.HideCompass = 1;
  ASSERT_TRUE(OpenDirect());
  struct Case {
    const char* what;
    int x, y, hideToolBar, active;
  } cases[] = {
      {"top row", 120, 5, 0, 0},          {"tool column", 235, 100, 0, 0}, {"tool column, hidden bar", 235, 100, 1, 1},
      {"bottom-right corner", 225, 315, 0, 0}, {"picture", 100, 150, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Preferences.HideToolBar = c.hideToolBar;
    Pen(plat::msg::kLButtonDown, c.x, c.y);
    EXPECT_EQ(ChartPenActive, c.active);
    EXPECT_EQ(ChartPenDown.flag, c.active);
    if (c.active) {
      EXPECT_EQ(SkyChartTimerPeriod(OpenFormWindow), 0u) << "stopped for the stroke";
      EXPECT_EQ(ChartPenDown.x, c.x);
      EXPECT_EQ(ChartPenDown.y, c.y);
    }
    Pen(plat::msg::kLButtonUp, c.x, c.y);
    EXPECT_EQ(ChartPenActive, 0);
    EXPECT_EQ(SkyChartTimerPeriod(OpenFormWindow), 10000u);
  }
  Preferences.HideToolBar = 0;
  EXPECT_EQ(Quit(), 0);
}

// The compass corner opens form 2830; the chosen object joins the list first
// only when the list does not hold it and it has a number.
TEST_F(SkyChartForm, CompassCornerAddsANumberedTargetFirst) {
  for (int number : {0, 4}) {
    SCOPED_TRACE(number);
    StartAt(240, 320, 96);
    if (IsSkipped()) return;
    Preferences.HideCompass = 0;
    ASSERT_TRUE(OpenDirect());
    SelectionList.currentRow = -1;
    ObjectRecord target{};
    target.Catalog = 2;
    target.Number = number;
    target.Type = 12;
    target.Ra = 10.0f;
    target.Dec = 20.0f;
    std::snprintf(target.Name, sizeof target.Name, "Target");
    ChooseChartObject(target, -1);
    const int before = SelectionList.entryCount;
    Pen(plat::msg::kLButtonDown, 10, 310);
    EXPECT_EQ(GetCurrentFormId(), kFormCompassChart);
    EXPECT_EQ(SelectionList.entryCount, before + (number > 0 ? 1 : 0));
    EXPECT_EQ(Quit(), 0);
  }
}

// A click on the drawn compass whose press and release come in one read of
// the input (a touchpad tap) opens the compass chart as a longer press does,
// at both sizes: the release reached the bare main window before, which
// opened the main menu over the compass chart; at 480 x 640 the icon took no
// tap at all.
TEST_F(SkyChartForm, AQuickClickOnTheCompassOpensTheCompassChart) {
  // Where the compass is drawn at each size.
  for (const auto& [width, height, dpi, x, y] : {std::tuple{240, 320, 96, 20, 300}, std::tuple{480, 640, 192, 50, 570}}) {
    SCOPED_TRACE(width);
    StartAt(width, height, dpi);
    if (IsSkipped()) return;
    Preferences.HideCompass = 0;
    ASSERT_TRUE(OpenDirect());
    const plat::Point at{x, y};
    plat::PushInput({plat::InputEvent::MouseDown, at});
    plat::PushInput({plat::InputEvent::MouseUp, at});
    ASSERT_TRUE(RunUntilForm(kFormCompassChart));
    Settle();
    EXPECT_EQ(GetCurrentFormId(), kFormCompassChart);
    EXPECT_TRUE(info_->messages().empty()) << info_->messages().front().text1;
    EXPECT_EQ(Quit(), 0);
  }
}

// With "Cursor" the timer runs every second; without it every ten.
TEST_F(SkyChartForm, CursorSettingMakesTheTimerTickEverySecond) {
  for (int cursor : {1, 0}) {
    StartAt(240, 320, 96);
    if (IsSkipped()) return;
    Preferences.Cursor = cursor;
    ASSERT_TRUE(OpenDirect());
    EXPECT_EQ(SkyChartTimerPeriod(OpenFormWindow), cursor ? 1000u : 10000u);
    // A tick that does not refresh draws nothing new and keeps the form.
    plat::PostMessage(OpenFormWindow, plat::msg::kTimer, 1);
    Settle();
    EXPECT_EQ(GetCurrentFormId(), kFormSkyChart);
    Preferences.Cursor = 0;
    EXPECT_EQ(Quit(), 0);
  }
}

// A failed off-screen surface is said once and the chart still opens.
TEST_F(SkyChartForm, FailedSurfaceIsSaidOnceAndTheChartOpens) {
  StartAt(240, 320, 96);
  if (IsSkipped()) return;
  SkyChartMakeSurface = [](int, int) -> OffscreenWindow* { return nullptr; };
  ASSERT_TRUE(OpenDirect());
  EXPECT_EQ(Count("Not enough memory to draw the chart."), 1);
  EXPECT_EQ(SkyChartSurface(), nullptr);
  EXPECT_GT(ChartColoursIn(Shot("no_surface_240.png"), ScaledY(24)), 4u);
  EXPECT_EQ(Quit(), 0);
}

// "Clear List" empties the list and puts the type popup back to "All".
TEST_F(SkyChartForm, ClearListEmptiesAndResetsTheFilter) {
  StartAt(240, 320, 96);
  if (IsSkipped()) return;
  ASSERT_TRUE(OpenDirect());
  ASSERT_GT(SelectionList.entryCount, 0);
  Choose(kCtlChartType, kCtlChartTypeList, kTypeRowClearList);
  EXPECT_EQ(SelectionList.entryCount, 0);
  EXPECT_EQ(SelectionList.shownCount, 0);
  EXPECT_EQ(SelectionList.classFilter, 0);
  SetActiveForm(OpenFormWindow);
  EXPECT_EQ(GetListSelection(kCtlChartTypeList), 0);
  EXPECT_EQ(GetCurrentFormId(), kFormSkyChart);
  EXPECT_EQ(Quit(), 0);
}

// The scope popup shows its rows in the order the scope menu acts on them.
TEST_F(SkyChartForm, ScopePopupRowsInTheMenusOrder) {
  StartAt(240, 320, 96);
  if (IsSkipped()) return;
  ASSERT_TRUE(OpenDirect());
  const char* const expected[] = {"2-StarAlignment", "N-StarAlignment",   "Goto Object",  "Get Scope RA&Dec", "ScopeAssistant",
                                  "SkyChart Control", "Improve Pointing", "Change Scope", "Sync Coord"};
  const plat::WindowId list = plat::GetDialogItem(OpenFormWindow, kCtlChartScopeList);
  ASSERT_EQ(plat::ListViewCount(list), static_cast<int>(std::size(expected)));
  for (int row = 0; row < static_cast<int>(std::size(expected)); ++row)
    EXPECT_EQ(plat::ListViewText(list, row), expected[row]) << "row " << row;
  EXPECT_EQ(Quit(), 0);
}

// The scope popup opened at both sizes, by day and at night: the list opens
// as wide as its widest row ("Get Scope RA&Dec") and inside the screen.
TEST_F(SkyChartForm, ScopePopupShowsEveryRowWhole) {
  for (const ScreenCase& sc : kDayAndNightScreens) {
    SCOPED_TRACE(std::to_string(sc.w) + (sc.night ? " night" : " day"));
    StartAt(sc.w, sc.h, sc.dpi, sc.night);
    if (IsSkipped()) return;
    ASSERT_TRUE(OpenDirect());
    DrawnTexts drawn;
    std::vector<plat::TextDraw> rows;
    plat::Rect list{};
    bool shot = false;
    const plat::WindowId trigger = plat::GetDialogItem(OpenFormWindow, kCtlChartScope);
    const plat::Rect at = plat::GetWindowRect(trigger);
    harness_->input().Tap((at.left + at.right) / 2, (at.top + at.bottom) / 2);
    harness_->OnIdle([&] {
      if (shot || !PopupIsOpen(trigger)) return false;
      shot = true;
      list = plat::GetWindowRect(plat::GetDialogItem(OpenFormWindow, kCtlChartScopeList));
      for (const plat::TextDraw& t : drawn.draws())
        if (!t.visible.empty() && plat::Intersect(t.visible, list) == t.visible) rows.push_back(t);
      Shot("scope_menu_" + std::to_string(sc.w) + (sc.night ? "_night" : "_day") + ".png");
      harness_->input().Tap(sc.w - 2, sc.h - 2);
      return true;
    });
    harness_->RunUntil([&] { return shot && !PopupIsOpen(trigger); });
    harness_->OnIdle({});
    Settle();
    ASSERT_TRUE(shot);
    EXPECT_GE(list.left, 0);
    EXPECT_LE(list.right, sc.w);
    bool whole = false;
    for (const plat::TextDraw& t : rows) {
      EXPECT_LE(t.ink.right, t.visible.right) << plat::U32ToUtf8(t.text);
      whole = whole || plat::U32ToUtf8(t.text) == "Get Scope RA&Dec";
    }
    EXPECT_TRUE(whole);
    EXPECT_EQ(Quit(), 0);
  }
}

// On a screen 240 pixels high, showing the tool bar again leaves the four
// lowest buttons hidden; on a taller one they come back.
TEST_F(SkyChartForm, ToolBarOnALowScreenLeavesTheFourLowestButtonsHidden) {
  struct Screen {
    int w, h;
    bool lowest;
  } screens[] = {{320, 240, false}, {240, 320, true}};
  for (const Screen& s : screens) {
    SCOPED_TRACE(s.h);
    StartAt(s.w, s.h, 96);
    if (IsSkipped()) return;
    ASSERT_TRUE(OpenDirect());
    PostSkyChartCommand(OpenFormWindow, kCtlChartToolBar);
    Settle();
    EXPECT_EQ(Preferences.HideToolBar, 1);
    EXPECT_FALSE(Shown(kCtlChartTelrad));
    EXPECT_TRUE(Shown(kCtlChartToolBar));
    PostSkyChartCommand(OpenFormWindow, kCtlChartToolBar);
    Settle();
    EXPECT_EQ(Preferences.HideToolBar, 0);
    EXPECT_TRUE(Shown(kCtlChartTelrad));
    EXPECT_TRUE(Shown(kCtlChartRecentre));
    for (int id : {kCtlChartDirection, kCtlChartInputRaDec, kCtlChartInputAltAz, kCtlChartGoto})
      EXPECT_EQ(Shown(id), s.lowest) << id;
    if (!s.lowest) Shot("landscape_320x240.png");
    EXPECT_EQ(Quit(), 0);
  }
}

// The zoom popup from 180 to 0.5 degrees: the zoom is stored, the View of
// the closest zooms shares one word, and the last zoom closes into LastChartZoom.
TEST_F(SkyChartForm, ZoomPopupStoresTheZoomFrom180To05Degrees) {
  StartAt(240, 320, 96);
  if (IsSkipped()) return;
  ASSERT_TRUE(OpenDirect());
  for (int row : {0, 3, 9, 12}) {
    Choose(kCtlChartZoom, kCtlChartZoomList, row);
    EXPECT_EQ(ZoomIndex, row);
    EXPECT_EQ(ChartFrame.zoom, row);
  }
  Shot("zoom_0.5_240.png");
  // The View popup at zoom 12 writes word 149, the word of every zoom from 9 on.
  const int32_t wordOfZoom2 = Preferences.ZoomView[2];
  Choose(kCtlChartView, kCtlChartViewList, 2);
  EXPECT_EQ(Preferences.ZoomView[9], 2);
  EXPECT_EQ(Preferences.ZoomView[2], wordOfZoom2);
  EXPECT_EQ(GetZoomViewSetting(), 2);
  GotoForm(kFormMainMenu);
  ASSERT_TRUE(RunUntilForm(kFormMainMenu));
  EXPECT_EQ(LastChartZoom(), 12);
  EXPECT_EQ(Quit(), 0);
}

// The Horizon View takes the zoom the popup shows, whatever its own zoom held;
// the other modes' zoom is kept apart.
TEST_F(SkyChartForm, HorizonViewTakesTheZoomShownByThePopup) {
  StartAt(240, 320, 96);
  if (IsSkipped()) return;
  ASSERT_TRUE(OpenDirect());
  Choose(kCtlChartSettings, kCtlChartSettingsList, 6);  // Horizon View
  ASSERT_EQ(Preferences.ChartType, 1);
  Choose(kCtlChartZoom, kCtlChartZoomList, 6);
  ASSERT_EQ(HorizonZoomIndex, 6);
  Choose(kCtlChartSettings, kCtlChartSettingsList, 7);  // Whole Sky
  Choose(kCtlChartZoom, kCtlChartZoomList, 3);           // 90 degrees
  ASSERT_EQ(ZoomIndex, 3);
  ASSERT_EQ(HorizonZoomIndex, 6);
  Choose(kCtlChartSettings, kCtlChartSettingsList, 6);
  EXPECT_EQ(Preferences.ChartType, 1);
  EXPECT_EQ(HorizonZoomIndex, 3);
  EXPECT_EQ(ChartFrame.zoom, 3);
  EXPECT_EQ(ZoomIndex, 3);
  EXPECT_EQ(Quit(), 0);
}

// A mode change keeps the selected entry's row where the entry is still
// shown; Visible Sky leaves out the bodies below the horizon, and their row
// becomes -1; no row selected stays -1.
TEST_F(SkyChartForm, ModeChangeDropsTheRowOfAnEntryNoLongerShown) {
  StartAt(240, 320, 96);
  if (IsSkipped()) return;
  ASSERT_TRUE(OpenDirect());
  SelectionListRecord& l = SelectionList;
  const int rows = l.shownCount;
  ASSERT_GT(rows, 1);
  int dropped = 0, kept = 0;
  for (int row = -1; row < rows; ++row) {
    SCOPED_TRACE(row);
    Choose(kCtlChartSettings, kCtlChartSettingsList, 7);  // Whole Sky lists every entry
    ASSERT_EQ(l.shownCount, rows);
    if (row >= 0) Choose(kCtlChartObjects, kCtlChartObjectList, row);
    l.currentRow = row;
    const int entry = row >= 0 ? ShownSelectionEntry(row) : -1;
    Choose(kCtlChartSettings, kCtlChartSettingsList, 8);  // Visible Sky
    ASSERT_EQ(Preferences.ChartType, 3);
    if (entry < 0) {
      EXPECT_EQ(l.currentRow, -1);
      continue;
    }
    const bool shown = FindShownSelectionRow(entry) >= 0;
    if (shown) {
      EXPECT_EQ(ShownSelectionEntry(l.currentRow), entry);
      ++kept;
    } else {
      EXPECT_EQ(l.currentRow, -1);
      ++dropped;
    }
  }
  // January at 21 h at 48 N: the Sun is down, Jupiter is up.
  EXPECT_GT(dropped, 0);
  EXPECT_GT(kept, 0);
  EXPECT_EQ(Quit(), 0);
}

// Manual input of 12 h 30 min, -10 degrees through the dialog: a "Manual
// Input" user object numbered 30000, the next 30001.
TEST_F(SkyChartForm, ManualInputAddsNumberedUserObjects) {
  StartAt(240, 320, 96);
  if (IsSkipped()) return;
  ASSERT_TRUE(OpenDirect());
  ManualInputCounter = 30000;
  for (int n = 0; n < 2; ++n) {
    bool typed = false;
    PostSkyChartCommand(OpenFormWindow, kCtlChartInputRaDec);
    // The dialog's texts typed over, then its Ok tapped.
    Settle([&] {
      if (typed || harness_->input().pendingSteps() > 0) return;
      for (plat::WindowId w : plat::GetTopLevelWindows()) {
        if (w == OpenFormWindow || !plat::GetDialogItem(w, kCtlPositionFirst)) continue;
        plat::SetControlText(plat::GetDialogItem(w, kCtlPositionFirst), "12:30:00");
        plat::SetControlText(plat::GetDialogItem(w, kCtlPositionSecond), "-10:00:00");
        const plat::Rect ok = plat::GetWindowRect(plat::GetDialogItem(w, kCtlPositionOk));
        harness_->input().Tap((ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2);
        typed = true;
        return;
      }
    });
    ASSERT_TRUE(typed);
    const SelectionListRecord& l = SelectionList;
    const int index = ShownSelectionEntry(l.currentRow);
    ASSERT_GE(index, 0);
    const SelectionEntry& e = l.entries[size_t(index)];
    EXPECT_STREQ(e.Name(), "Manual Input");
    EXPECT_EQ(e.CatalogCode(), 63);
    EXPECT_EQ(e.TypeIndex(), 19);
    EXPECT_EQ(e.ObjectNumber(), 30000 + n);
    EXPECT_NEAR(e.Ra(), 12.5, 1e-4);
    EXPECT_NEAR(e.Dec(), -10.0, 1e-4);
  }
  EXPECT_EQ(Quit(), 0);
}

// The Position input of both kinds through the dialog, as a user fills it:
// a place the list could not hold is refused on Ok, naming the field, and
// the dialog stays for mending; the entries made come back whole after a
// quit and a new start, with nothing said of damage and no ".bad" file.
TEST_F(SkyChartForm, ManualEntriesComeBackAfterARestart) {
  StartAt(240, 320, 96);
  if (IsSkipped()) return;
  ASSERT_TRUE(OpenDirect());
  struct Try {
    const char* first;
    const char* second;
  };
  auto input = [&](int control, const std::vector<Try>& tries) {
    size_t k = 0;
    PostSkyChartCommand(OpenFormWindow, control);
    Settle([&] {
      if (k == tries.size() || harness_->input().pendingSteps() > 0) return;
      for (plat::WindowId w : plat::GetTopLevelWindows()) {
        if (w == OpenFormWindow || !plat::GetDialogItem(w, kCtlPositionFirst)) continue;
        plat::SetControlText(plat::GetDialogItem(w, kCtlPositionFirst), tries[k].first);
        plat::SetControlText(plat::GetDialogItem(w, kCtlPositionSecond), tries[k].second);
        const plat::Rect ok = plat::GetWindowRect(plat::GetDialogItem(w, kCtlPositionOk));
        harness_->input().Tap((ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2);
        ++k;
        return;
      }
    });
    return k;
  };
  ManualInputCounter = 30000;
  EXPECT_EQ(input(kCtlChartInputRaDec, {{"2147483648", "10"}, {"12:30:00", "-91"}, {"12:30:00", "-10:00:00"}}), 3u);
  EXPECT_TRUE(Said("RA: type hh:mm:ss from 0 to 24 hours."));
  EXPECT_TRUE(Said("Dec: type dd:mm:ss from -90 to 90 degrees."));
  EXPECT_EQ(input(kCtlChartInputAltAz, {{"-5", "30"}, {"180:00:00", "30:00:00"}}), 2u);
  EXPECT_TRUE(Said("Az: type ddd:mm:ss from 0 to 360 degrees."));
  // The chart's own list (built when the chart opened on an empty one)
  // and the two manual entries.
  const SelectionListRecord& l = SelectionList;
  const int32_t n = l.entryCount;
  int manual = 0;
  for (int32_t i = 0; i < n; ++i)
    manual += l.entries[size_t(i)].CatalogCode() == 63 && l.entries[size_t(i)].ObjectNumber() == 30000 + manual;
  EXPECT_EQ(manual, 2);
  const std::string made(reinterpret_cast<const char*>(l.entries.data()), size_t(n) * sizeof(SelectionEntry));
  EXPECT_EQ(Quit(), 0);
  ASSERT_TRUE(fs::exists(home_ / "userlists" / "last_list.lst"));

  plat::HarnessOptions options;
  options.start = {2024, 1, 15, 21, 0, 0};
  Start(options);
  Settle();
  for (const InfoRecorder::Message& m : info_->messages())
    EXPECT_EQ(m.text1.find("damaged"), std::string::npos) << m.text1;
  EXPECT_FALSE(fs::exists(home_ / "userlists" / "last_list.lst.bad"));
  ASSERT_EQ(SelectionList.entryCount, n);
  const std::string back(reinterpret_cast<const char*>(SelectionList.entries.data()), size_t(n) * sizeof(SelectionEntry));
  // The screen places are the chart's of the moment; the rest is the entry.
  for (size_t i = 0; i < size_t(n); ++i)
    EXPECT_EQ(back.substr(i * 72, 60), made.substr(i * 72, 60)) << i;
  EXPECT_EQ(Quit(), 0);
  EXPECT_FALSE(fs::exists(home_ / "userlists" / "last_list.lst.bad"));
}

// Each mode through the settings popup, and the pictures of the form at two
// sizes by day (White background: light icons) and at night (dark icons).
TEST_F(SkyChartForm, FiveModesAtTwoSizesByDayAndNight) {
  struct Screen {
    int w, h, dpi, night;
  } screens[] = {{240, 320, 96, 0}, {240, 320, 96, 1}, {480, 640, 192, 0}, {480, 640, 192, 1}};
  for (const Screen& s : screens) {
    const std::string suffix = Joined("_", std::to_string(s.w), s.night ? "_night" : "_day", ".png");
    SCOPED_TRACE(suffix);
    StartAt(s.w, s.h, s.dpi, s.night, s.night ? 0 : 2);
    if (IsSkipped()) return;
    ASSERT_TRUE(Board(kCtlMainMenuMessier));
    // The Messier list opens on M1, centred and named.
    ASSERT_GT(SelectionList.entryCount, 0);
    EXPECT_EQ(SelectionList.currentRow, 0);
    const int first = ShownSelectionEntry(0);
    ASSERT_GE(first, 0);
    EXPECT_STREQ(SelectionList.entries[size_t(first)].Name(), "M1");
    EXPECT_EQ(ChartCentredEntry, first);
    Shot("messier" + suffix);
    for (int mode = 0; mode < 5; ++mode) {
      Choose(kCtlChartSettings, kCtlChartSettingsList, 5 + mode);
      EXPECT_EQ(Preferences.ChartType, mode);
      EXPECT_EQ(GetCurrentFormId(), kFormSkyChart);
      const std::string shot = Shot("mode" + std::to_string(mode) + suffix);
      EXPECT_GT(ChartColoursIn(shot, ScaledY(24)), 3u) << shot;
    }
    EXPECT_EQ(Quit(), 0);
  }
}

}  // namespace

// Hide ToolBar tapped: the tool column goes at once and the chart takes its
// place, as a later opening of the form shows it; tapped again, the column
// is back at once. Shots at 240 x 320 and 480 x 640.
TEST_F(SkyChartForm, HideToolBarHidesAndShowsTheColumnAtOnce) {
  for (const plat::HarnessOptions size : {plat::HarnessOptions{240, 320, 96}, plat::HarnessOptions{480, 640, 192}}) {
    SCOPED_TRACE(size.width);
    StartAt(size.width, size.height, size.dpi);
    if (IsSkipped()) return;
    ASSERT_TRUE(OpenDirect());
    Preferences.HideToolBar = 0;
    const plat::Rect telrad = plat::GetWindowRect(plat::GetDialogItem(OpenFormWindow, kCtlChartTelrad));
    // The column: from the top of its first button to the bottom of its last.
    const plat::Rect column{telrad.left, telrad.top, telrad.right, telrad.bottom};
    const std::vector<plat::Pixel> shown = ScreenPixelsIn(column);
    Tap(kCtlChartToolBar);
    EXPECT_EQ(Preferences.HideToolBar, 1);
    EXPECT_FALSE(Shown(kCtlChartTelrad));
    const std::vector<plat::Pixel> hiddenAtOnce = ScreenPixelsIn(column);
    Shot("toolbar_hidden_" + std::to_string(size.width) + ".png");
    EXPECT_NE(hiddenAtOnce, shown) << "the column is still drawn";
    // The form opened again draws no column either.
    GotoForm(kFormMainMenu);
    ASSERT_TRUE(RunUntilForm(kFormMainMenu));
    ASSERT_TRUE(OpenDirect());
    EXPECT_FALSE(Shown(kCtlChartTelrad));
    EXPECT_NE(ScreenPixelsIn(column), shown);
    Tap(kCtlChartToolBar);
    EXPECT_EQ(Preferences.HideToolBar, 0);
    EXPECT_TRUE(Shown(kCtlChartTelrad));
    Shot("toolbar_shown_" + std::to_string(size.width) + ".png");
    EXPECT_EQ(ScreenPixelsIn(column), shown);
    EXPECT_EQ(Quit(), 0);
    harness_.reset();
    ResetProgramState();
  }
}

// The settings menu marks the chart's current mode only, and the mark
// follows a mode chosen there.
TEST_F(SkyChartForm, SettingsMenuMarksTheCurrentModeOnly) {
  StartAt(240, 320, 96);
  if (IsSkipped()) return;
  Preferences.ChartType = 0;
  ASSERT_TRUE(OpenDirect());
  const plat::WindowId list = plat::GetDialogItem(OpenFormWindow, kCtlChartSettingsList);
  const auto marked = [&] {
    std::vector<int> rows;
    for (int row = 0; row < plat::ListViewCount(list); ++row)
      if (plat::ListViewText(list, row).rfind("\xE2\x80\xA2", 0) == 0) rows.push_back(row);  // the bullet
    return rows;
  };
  EXPECT_EQ(marked(), std::vector<int>{5});
  EXPECT_EQ(plat::ListViewText(list, 7), "    Whole Sky");
  Choose(kCtlChartSettings, kCtlChartSettingsList, 7);  // Whole Sky
  EXPECT_EQ(Preferences.ChartType, 2);
  EXPECT_EQ(marked(), std::vector<int>{7});
  EXPECT_EQ(plat::ListViewText(list, 7), "\xE2\x80\xA2 Whole Sky");
  Choose(kCtlChartSettings, kCtlChartSettingsList, 6);  // Horizon View
  EXPECT_EQ(marked(), std::vector<int>{6});
  EXPECT_EQ(Quit(), 0);
}

namespace {

// The chart's screens of the readability checks: 240 x 320 and 480 x 640, at
// 96 and 192 dpi, by day and at the darkest night level.
struct ChartScreen {
  int width, height, dpi, night;
  const char* tag;
};
constexpr ChartScreen kChartScreens[] = {
    {240, 320, 96, 0, "240x320_day"},         {240, 320, 96, 3, "240x320_night"},
    {480, 640, 192, 0, "480x640_day"},        {480, 640, 192, 3, "480x640_night"},
    {480, 640, 96, 0, "480x640_96dpi_day"},   {480, 640, 96, 3, "480x640_96dpi_night"},
};

}  // namespace

// The zoom popup's rows read as the user reads them, degree signs whole; the
// information bar after a zoom change (the field label) and after the
// timer's redraw (the compass indicator).
TEST_F(SkyChartForm, ZoomRowsAndTheInformationBarAreReadable) {
  for (const ChartScreen& s : kChartScreens) {
    SCOPED_TRACE(s.tag);
    ResetProgramState();
    StartAt(s.width, s.height, s.dpi, s.night);
    if (IsSkipped()) return;
    ASSERT_TRUE(OpenDirect());
    const plat::WindowId list = Control(kCtlChartZoomList);
    ASSERT_NE(list, 0u);
    std::vector<std::string> rows;
    for (int i = 0; i < plat::ListViewCount(list); ++i) rows.push_back(plat::ListViewText(list, i));
    ASSERT_EQ(rows.size(), 13u);
    EXPECT_EQ(rows.front(), "180\xC2\xB0");
    EXPECT_EQ(rows.back(), "0.5\xC2\xB0");
    // 90 degrees (the wide chart) and 20 degrees (the star field).
    for (int row : {3, 7}) {
      SCOPED_TRACE(row);
      const std::string zoom = row == 3 ? "90_" : "20_";
      Choose(kCtlChartZoom, kCtlChartZoomList, row);  // the field label
      Shot("info_bar_fov_" + zoom + s.tag + ".png");
      const Rect fieldLabel = ChartInfoBar.fieldLabel;
      harness_->clock().Advance(301000);  // five minutes on: the timer draws the chart again
      plat::PostMessage(OpenFormWindow, plat::msg::kTimer, 1, 0);
      Settle();
      Shot("info_bar_" + zoom + s.tag + ".png");
      const ChartInfoBarRecord bar = ChartInfoBar;
      std::vector<std::pair<std::string, Rect>> fields = {
          {"indicator", bar.indicator}, {"field label", fieldLabel}, {"date", bar.date}, {"coordinates", bar.coordinates}};
      // The form's buttons over the chart's bottom rows.
      for (int id : {kCtlChartInfo, kCtlChartToolBar, kCtlChartTime}) {
        const plat::WindowId c = Control(id);
        if (c && plat::IsWindowVisible(c)) {
          fields.push_back({"button " + std::to_string(id), Rect::FromEdges(plat::GetWindowRect(c))});
        }
      }
      for (size_t i = 0; i < fields.size(); ++i) {
        const Rect& a = fields[i].second;
        SCOPED_TRACE(fields[i].first);
        if (fields[i].first.rfind("button", 0) == 0) continue;  // checked as the fields' neighbours only
        EXPECT_GT(a.width, 0);
        EXPECT_GT(a.height, 0);
        EXPECT_GE(a.x, 0);
        EXPECT_GE(a.y, 0);
        EXPECT_LE(a.x + a.width, s.width);
        EXPECT_LE(a.y + a.height, s.height);
        for (size_t j = i + 1; j < fields.size(); ++j) {
          if (i == 0 && j == 1) continue;  // the field label stands in the indicator's place
          const Rect& b = fields[j].second;
          const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
          EXPECT_TRUE(apart) << "over " << fields[j].first << ": " << a.x << "," << a.y << " " << a.width << "x"
                             << a.height << " and " << b.x << "," << b.y << " " << b.width << "x" << b.height;
        }
      }
    }
    EXPECT_EQ(Quit(), 0);
  }
}
