// The Moon assistant (form 6000) and the Moon map (form 6020) in the running
// program, headless, on a dozen-feature file and plain stand-in map pictures:
// the month keys, the opening date, the type filter, the list keys, the
// calendar's tap limits, the view popup, the map's zoom, orientation, time
// steps, pick and drag, and the fall-backs of a missing file or picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "assistants/moon_assistant.h"
#include "assistants/moon_map.h"
#include "assistants/moon_map_form.h"
#include "assistants/moon_state.h"
#include "assistants/moon_views.h"
#include "catalog/catalog_set.h"
#include "catalog/feature_records.h"
#include "compute/calendar.h"
#include "platform/core/files.h"
#include "platform/dialog.h"
#include "platform/image.h"
#include "platform/surface.h"
#include "platform/text.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "resources/ids.h"
#include "resources/moon_templates.h"
#include "shell/bitmaps.h"
#include "shell/color_scheme.h"
#include "shell/display_scale.h"
#include "shell/draw_target.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "shell/key_repeat.h"
#include "shell/popups.h"
#include "tests/moon/moon_fixture.h"
#include "tests/support/device_clock.h"
#include "tests/support/drawn_texts.h"
#include "tests/support/minimal_catalogues.h"
#include "tests/support/observer_site.h"
#include "tests/support/program_fixture.h"
#include "tests/support/reference_table.h"
#include "tests/support/shown_texts.h"

namespace fs = std::filesystem;

namespace {

struct MoonScreenSize {
  int width, height, dpi;
};
constexpr MoonScreenSize kMoonScreens[] = {{240, 320, 96}, {480, 640, 192}};

const std::vector<FixtureFeature> kFeatures = {
    {"Aristarchus", kMoonTypeCrater, 23.7, -47.4, 40.0},   {"Catena Davy", kMoonTypeCatena, -11.0, -7.0, 50.0},
    {"Copernicus", kMoonTypeCrater, 9.62, -20.08, 96.1},   {"Lacus Mortis", kMoonTypeLacus, 45.1, 27.2, 151.0},
    {"Mare Crisium", kMoonTypeMare, 16.2, 59.1, 556.0},    {"Mare Imbrium", kMoonTypeMare, 34.7, -14.9, 1146.0},
    {"Mons Piton", kMoonTypeMons, 40.7, -0.9, 24.0},       {"Oceanus Procellarum", kMoonTypeOceanus, 20.7, -56.7, 2592.0},
    {"Plato", kMoonTypeCrater, 51.6, -9.4, 101.0},         {"Tycho", kMoonTypeCrater, -43.3, -11.2, 85.0},
};

// Plain pictures standing in for the built ones: nine grey tiles and a grey
// whole Moon, each 320 x 320 with a lighter square at a known corner.
void WriteStandInPictures(const fs::path& dir) {
  fs::create_directories(dir);
  for (int id = kMoonTileFirst; id <= kMoonWholeBitmap; ++id) {
    if (id > kMoonTileFirst + 8 && id != kMoonWholeBitmap) continue;
    plat::Surface s(320, 320);
    for (int y = 0; y < 320; ++y)
      for (int x = 0; x < 320; ++x) s.set(x, y, x < 40 && y < 40 ? plat::Pixel(0x7FFF) : plat::Pixel(0x4210));
    std::string error;
    ASSERT_TRUE(plat::SavePng(s, (dir / (std::to_string(id) + ".png")).string(), &error)) << error;
  }
}

class MoonForms : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    MoonAssistantState = MoonAssistantStateRecord{};
    MoonMapState = MoonMapStateRecord{};
    folder_ = (home_ / "moonprog").string();
  }
  void TearDown() override {
    CloseCatalogFile(MoonSlot);
    SetBitmapFolder("");
    FreeMoonAssistantBuffers();
    MoonAssistantState = MoonAssistantStateRecord{};
    MoonMapState = MoonMapStateRecord{};
    ProgramTest::TearDown();
  }
  // Starts the program with the fixture file (or none) and the stand-in
  // pictures (or none) in place.
  void Begin(bool withFile, bool withPictures, plat::HarnessOptions options = {}) {
    StartQuietly(options);
    ASSERT_FALSE(HasFatalFailure());
    CloseCatalogFile(MoonSlot);
    // Every form's opening reopens the catalogues from the program folder,
    // and stops before the Moon file when the star or object file is missing.
    std::string error;
    ASSERT_TRUE(WriteMinimalCatalogues(folder_, error)) << error;
    plat::SetProgramFolder(folder_ + "/");
    if (withFile) {
      ASSERT_TRUE(WriteMoonFixtureFile(folder_, kFeatures, &error)) << error;
    }
    EnsureCatalogsOpen(1);
    ASSERT_EQ(MoonFeatureCount() > 0, withFile);
    const fs::path pictures = fs::path(folder_) / "pictures";
    if (withPictures) WriteStandInPictures(pictures);
    else fs::create_directories(pictures);
    SetBitmapFolder(pictures.string());
  }
  // Starts again at another screen size: the last start's buffers and
  // states go first, as at the end of a test.
  void BeginAtSize(int width, int height, int dpi) {
    ResetProgramState();
    FreeMoonAssistantBuffers();
    MoonAssistantState = MoonAssistantStateRecord{};
    MoonMapState = MoonMapStateRecord{};
    Begin(true, true, {width, height, dpi});
  }
  void OpenAssistant() {
    GotoForm(kFormMoonAssistant);
    ASSERT_TRUE(RunUntilForm(kFormMoonAssistant));
    Settle();
  }
  void OpenMap() {
    GotoForm(kFormMoonMap);
    ASSERT_TRUE(RunUntilForm(kFormMoonMap));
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
  bool Visible(int id) const { return plat::IsWindowVisible(plat::GetDialogItem(OpenFormWindow, id)); }
  // A view chosen through the View popup, with the pen or the keys.
  void ChooseViewThroughThePopup(int row, bool keys = false) {
    ASSERT_TRUE(ChooseInPopup(kCtlMoonView, kCtlMoonViewList, row, keys));
    ASSERT_EQ(MoonAssistantState.view, row);
  }
  // A view chosen, with the texts its drawing drew.
  std::vector<plat::TextDraw> ChooseViewWatchingTexts(int view) {
    std::vector<plat::TextDraw> texts;
    plat::SetTextDrawWatcher([&](const plat::TextDraw& t) { texts.push_back(t); });
    Choose(kCtlMoonView, kCtlMoonViewList, view);
    plat::SetTextDrawWatcher({});
    EXPECT_EQ(MoonAssistantState.view, view);
    return texts;
  }
  // The row of the day-by-day tables a text stands in: its column times 100
  // plus its row, from the top of its ink.
  static int TableRowOf(const plat::Rect& ink, int width, int height) {
    const MoonTableLayout layout =
        MoonTableLayoutFor(width, height, DisplayScaleX, DisplayScaleY, GetScreenDensity());
    const int top0 = static_cast<int>(24 * DisplayScaleY) + 2;
    if (ink.top + 2 < top0 || layout.rowHeight <= 0) return -1;
    return 100 * (ink.left / static_cast<int>(120 * DisplayScaleX)) + (ink.top + 2 - top0) / layout.rowHeight;
  }
  // The texts of each day of a 240 x 320 table, left to right, by the day's
  // index from the table's first (the date field left out); the layout's
  // cells to *cells.
  static std::map<int, std::vector<std::pair<int, std::string>>> TableTextsByDay(
      const std::vector<plat::TextDraw>& texts, int* cells = nullptr) {
    const MoonTableLayout layout = MoonTableLayoutFor(240, 320, DisplayScaleX, DisplayScaleY, GetScreenDensity());
    if (cells) *cells = layout.cells;
    std::map<int, std::vector<std::pair<int, std::string>>> byDay;
    for (const plat::TextDraw& t : texts) {
      const int row = TableRowOf(t.ink, 240, 320);
      if (row < 0 || plat::U32ToUtf8(t.text).find('/') != std::string::npos) continue;  // the date field
      byDay[(row / 100) * layout.rows + row % 100].push_back({t.ink.left, plat::U32ToUtf8(t.text)});
    }
    return byDay;
  }
  // Runs a handler on the open form's drawing context.
  template <typename F>
  auto OnForm(F f) {
    SetActiveForm(OpenFormWindow);
    plat::DC dc = plat::GetDC(OpenFormWindow);
    SetDrawWindow(OpenFormWindow, dc);
    return f();
  }
  static int32_t Find(const char* name) {
    for (int32_t i = 0; i < MoonFeatureCount(); ++i) {
      MoonFeatureRecord r{};
      if (GetMoonFeatureRecord(i, &r) && std::string(r.Name) == name) return i;
    }
    return -1;
  }
  std::string folder_;
};

TEST_F(MoonForms, MonthKeysWrapAroundTheYear) {
  Begin(true, true);
  Preferences.TimeUpdate = 1;
  const struct {
    int month, year, key, wantMonth, wantYear;
  } cases[] = {
      {12, 2026, plat::key::kUp, 1, 2027},      {12, 2026, plat::key::kPageDown, 1, 2027},
      {1, 2027, plat::key::kDown, 12, 2026},    {1, 2027, plat::key::kPageUp, 12, 2026},
      {6, 2026, plat::key::kUp, 7, 2026},
  };
  SetCurrentDateTime(2026, 6, 1, 21, 0, 0);
  OpenAssistant();
  for (const auto& c : cases) {
    MoonAssistantState.month = c.month;
    MoonAssistantState.year = c.year;
    Key(c.key);
    EXPECT_EQ(MoonAssistantState.month, c.wantMonth) << c.month << "/" << c.year << " key " << c.key;
    EXPECT_EQ(MoonAssistantState.year, c.wantYear) << c.month << "/" << c.year << " key " << c.key;
  }
}

TEST_F(MoonForms, ManualKeepsItsOwnDateAndAutomaticTakesTheClock) {
  Begin(true, true);
  DeviceClockAt clock({2027, 3, 4, 5, 6, 7});
  Preferences.TimeUpdate = 1;
  SetCurrentDateTime(2026, 8, 15, 22, 30, 0);
  OpenAssistant();
  EXPECT_EQ(MoonAssistantState.year, 2026);
  EXPECT_EQ(MoonAssistantState.month, 8);
  EXPECT_EQ(MoonAssistantState.day, 15);
  EXPECT_EQ(MoonAssistantState.hour, 22);
  Key(plat::key::kUp);  // the assistant's own month moves on
  Leave();
  SetCurrentDateTime(2026, 1, 2, 3, 4, 0);
  OpenAssistant();
  EXPECT_EQ(MoonAssistantState.year, 2026);
  EXPECT_EQ(MoonAssistantState.month, 9) << "Manual keeps the assistant's date between openings";
  Leave();

  Preferences.TimeUpdate = 0;
  OpenAssistant();
  EXPECT_EQ(MoonAssistantState.year, 2027);
  EXPECT_EQ(MoonAssistantState.month, 3);
  EXPECT_EQ(MoonAssistantState.day, 4);
  EXPECT_EQ(MoonAssistantState.hour, 5);
  EXPECT_EQ(MoonAssistantState.minute, 6);
}

TEST_F(MoonForms, TypeFilterThereAndBackRestoresTheRecordOrder) {
  Begin(true, true);
  Preferences.TimeUpdate = 1;
  SetCurrentDateTime(2026, 6, 1, 21, 0, 0);
  OpenAssistant();
  Choose(kCtlMoonView, kCtlMoonViewList, kMoonViewFeatures);
  ASSERT_EQ(MoonAssistantState.view, kMoonViewFeatures);
  ASSERT_NE(MoonAssistantState.index, nullptr);
  const int n = MoonFeatureCount();

  Choose(kCtlMoonType, kCtlMoonTypeList, 4);  // Mare
  EXPECT_EQ(MoonAssistantState.runCount, 2);
  for (int row = 0; row < 2; ++row) {
    MoonFeatureRecord r{};
    ASSERT_TRUE(GetFilteredFeature(row, &r));
    EXPECT_EQ(r.Type, kMoonTypeMare) << row;
  }
  Choose(kCtlMoonType, kCtlMoonTypeList, 0);
  EXPECT_EQ(MoonAssistantState.runStart, 0);
  EXPECT_EQ(MoonAssistantState.runCount, n);
  for (int row = 0; row < n; ++row) {
    MoonFeatureRecord filtered{}, record{};
    ASSERT_TRUE(GetFilteredFeature(row, &filtered));
    ASSERT_TRUE(GetMoonFeatureRecord(row, &record));
    EXPECT_STREQ(filtered.Name, record.Name) << row;
  }
}

TEST_F(MoonForms, ListKeysStopAtBothEnds) {
  Begin(true, true);
  Preferences.TimeUpdate = 1;
  SetCurrentDateTime(2026, 6, 22, 21, 0, 0);  // past first quarter: the terminator near 0 degrees
  OpenAssistant();
  Choose(kCtlMoonView, kCtlMoonViewList, kMoonViewFeatures);
  const int n = MoonFeatureCount();
  Key(plat::key::kDown, n + 3);
  EXPECT_EQ(MoonAssistantState.featureRow, n - 1);
  Key(plat::key::kUp, n + 3);
  EXPECT_EQ(MoonAssistantState.featureRow, 0);

  // The Terminator view on a date whose list has rows.
  Choose(kCtlMoonView, kCtlMoonViewList, kMoonViewTerminator);
  ASSERT_EQ(MoonAssistantState.view, kMoonViewTerminator);
  const int rows = MoonAssistantState.terminatorCount;
  ASSERT_GT(rows, 0);
  Key(plat::key::kDown, rows + 2);
  EXPECT_EQ(MoonAssistantState.terminatorRow, std::max(rows - 1, -1));
  Key(plat::key::kUp, rows + 2);
  EXPECT_EQ(MoonAssistantState.terminatorRow, 0);
}

TEST_F(MoonForms, CalendarTapsOutsideTheDaysAreIgnoredOrRefused) {
  Begin(true, true);
  Preferences.TimeUpdate = 1;
  SetCurrentDateTime(2026, 8, 1, 21, 0, 0);  // August 2026 starts on a Saturday: 31 days reach row 5
  OpenAssistant();
  const MoonAssistantStateRecord& st = MoonAssistantState;
  const int top = ScaledY(22) + ScaledY(24);
  auto at = [&](int column, int row) {
    return std::pair{3 + column * st.cellWidth + st.cellWidth / 2, top + row * st.cellHeight + st.cellHeight / 2};
  };
  const struct {
    const char* what;
    int x, y, result;
  } cases[] = {
      {"row 5, column 0 (the 30th)", at(0, 5).first, at(0, 5).second, 1},
      {"row 5, column 1 (the 31st)", at(1, 5).first, at(1, 5).second, 1},
      {"row 5, column 2", at(2, 5).first, at(2, 5).second, 0},
      {"row 5, column 6", at(6, 5).first, at(6, 5).second, 0},
      {"between 37 and 46 scaled pixels", at(3, 0).first, ScaledY(40), 0},
      {"row 2, column 3", at(3, 2).first, at(3, 2).second, 1},
  };
  for (const auto& c : cases) {
    info_->clear();
    EXPECT_EQ(OnForm([&] { return MoonAssistantPenDown(c.x, c.y); }), c.result) << c.what;
  }
  // February 2027: the 1st is a Monday; the cell after the 28th holds no Moon.
  MoonAssistantState.year = 2027;
  MoonAssistantState.month = 2;
  info_->clear();
  EXPECT_EQ(OnForm([&] { return MoonAssistantPenDown(at(0, 4).first, at(0, 4).second); }), 1);
  EXPECT_TRUE(Said("Please click on one Moon."));
}

TEST_F(MoonForms, ChoosingTheCurrentViewAgainDoesNothing) {
  Begin(true, true);
  Preferences.TimeUpdate = 1;
  SetCurrentDateTime(2026, 6, 1, 21, 0, 0);
  OpenAssistant();
  Choose(kCtlMoonView, kCtlMoonViewList, kMoonViewFeatures);
  OffscreenWindow* shaded = MoonAssistantState.shadedPicture;
  ASSERT_NE(shaded, nullptr);
  const int erase = MoonAssistantState.eraseOnCalendar;  // set by the switch, until the calendar draws
  Choose(kCtlMoonView, kCtlMoonViewList, kMoonViewFeatures);
  EXPECT_EQ(MoonAssistantState.shadedPicture, shaded) << "the same view keeps its shaded picture";
  EXPECT_EQ(MoonMapState.surface, shaded);
  EXPECT_EQ(MoonAssistantState.eraseOnCalendar, erase);
  Choose(kCtlMoonView, kCtlMoonViewList, kMoonViewCalendar);
  EXPECT_EQ(MoonAssistantState.shadedPicture, nullptr);
  EXPECT_EQ(MoonMapState.surface, nullptr);
}

TEST_F(MoonForms, MissingFeatureFileRefusesTheFeatureViews) {
  Begin(false, true);
  Preferences.TimeUpdate = 1;
  SetCurrentDateTime(2026, 6, 1, 21, 0, 0);
  OpenAssistant();
  for (int view : {kMoonViewFeatures, kMoonViewTerminator}) {
    info_->clear();
    Choose(kCtlMoonView, kCtlMoonViewList, view);
    // Said once, naming the file and why, until the files are opened again.
    EXPECT_EQ(Said("Moon database not found."), view == kMoonViewFeatures) << view;
    EXPECT_EQ(MoonAssistantState.view, kMoonViewCalendar) << view;
  }
}

TEST_F(MoonForms, MapOpensAtZoomTwoWithoutZoomButtonsOnADoubleScreen) {
  Begin(true, true, {.width = 480, .height = 640, .dpi = 192});
  SetCurrentDateTime(2026, 6, 1, 21, 0, 0);
  OpenMap();
  EXPECT_EQ(MoonMapState.zoom, 2);
  EXPECT_EQ(MoonMapState.mapSize, 960);
  EXPECT_FALSE(Visible(kCtlMoonMapZoomIn));
  EXPECT_FALSE(Visible(kCtlMoonMapZoomOut));
}

// The map opened from the assistant draws its whole bottom bar at once: the
// information and date buttons, and the feature popup saying what to do in
// the font it names a feature in, not the first row of its list.
TEST_F(MoonForms, MapOpensWithItsWholeBar) {
  struct Size {
    int width, height, dpi;
  } sizes[] = {{240, 320, 96}, {480, 640, 192}};
  for (const Size& size : sizes) {
    SCOPED_TRACE(size.width);
    BeginAtSize(size.width, size.height, size.dpi);
    SetCurrentDateTime(2026, 6, 1, 21, 0, 0);
    OpenAssistant();
    std::vector<plat::TextDraw> atOpening;
    plat::SetTextDrawWatcher([&](const plat::TextDraw& t) { atOpening.push_back(t); });
    Choose(kCtlMoonView, kCtlMoonViewList, kMoonViewMap);
    plat::SetTextDrawWatcher({});
    ASSERT_EQ(plat::GetControlId(OpenFormWindow), static_cast<int>(kFormMoonMap));
    EXPECT_TRUE(Visible(kCtlMoonMapInfo));
    EXPECT_TRUE(Visible(kCtlMoonMapDate));
    const auto drawn = [](const std::vector<plat::TextDraw>& texts, const std::u32string& text) {
      return std::find_if(texts.begin(), texts.end(), [&](const plat::TextDraw& t) { return t.text == text; });
    };
    const auto label = drawn(atOpening, U"Pick a feature");
    ASSERT_NE(label, atOpening.end());
    EXPECT_EQ(drawn(atOpening, U"Cr"), atOpening.end()) << "a row of the list on the trigger";
    // A feature chosen: its label in the same font.
    std::vector<plat::TextDraw> afterChoice;
    plat::SetTextDrawWatcher([&](const plat::TextDraw& t) { afterChoice.push_back(t); });
    Choose(kCtlMoonMapFeature, kCtlMoonMapFeatureList, Find("Plato"));
    plat::SetTextDrawWatcher({});
    const auto named = std::find_if(afterChoice.begin(), afterChoice.end(),
                                    [](const plat::TextDraw& t) { return t.text.rfind(U"Plato, ", 0) == 0; });
    ASSERT_NE(named, afterChoice.end());
    EXPECT_EQ(label->lineHeight, named->lineHeight);
    EXPECT_EQ(label->ink.top, named->ink.top);
  }
}

TEST_F(MoonForms, MapZoomButtonsAtScaleOne) {
  Begin(true, true);
  SetCurrentDateTime(2026, 6, 1, 21, 0, 0);
  OpenMap();
  EXPECT_EQ(MoonMapState.zoom, 1);
  EXPECT_EQ(MoonMapState.mapSize, 320);
  EXPECT_TRUE(Visible(kCtlMoonMapZoomIn));
  EXPECT_FALSE(Visible(kCtlMoonMapZoomOut));
  Press(kCtlMoonMapZoomIn);
  EXPECT_EQ(MoonMapState.zoom, 2);
  EXPECT_EQ(MoonMapState.mapSize, 960);
  EXPECT_FALSE(Visible(kCtlMoonMapZoomIn));
  EXPECT_TRUE(Visible(kCtlMoonMapZoomOut));
}

TEST_F(MoonForms, SameOrientationTwiceLeavesThePictureUnchanged) {
  Begin(true, true);
  SetCurrentDateTime(2026, 6, 1, 21, 0, 0);
  OpenMap();
  auto pixels = [] {
    const plat::Surface& s = *MoonMapState.surface->bitmap;
    std::vector<plat::Pixel> all;
    for (int y = 0; y < s.height(); ++y)
      for (int x = 0; x < s.width(); ++x) all.push_back(s.get(x, y));
    return all;
  };
  ASSERT_NE(MoonMapState.surface, nullptr);
  const auto upright = pixels();
  Choose(kCtlMoonMapOrientation, kCtlMoonMapOrientationList, 2);
  ASSERT_NE(MoonMapState.surface, nullptr);
  const auto turned = pixels();
  EXPECT_NE(turned, upright) << "the lighter corner moves";
  Choose(kCtlMoonMapOrientation, kCtlMoonMapOrientationList, 2);
  EXPECT_EQ(pixels(), turned);
  EXPECT_EQ(MoonMapState.mirrorX, 1);
  EXPECT_EQ(MoonMapState.mirrorY, 1);
  Choose(kCtlMoonMapOrientation, kCtlMoonMapOrientationList, 0);
  EXPECT_EQ(pixels(), upright);
}

TEST_F(MoonForms, ArrowsStepTheProgramTimeByAnHour) {
  Begin(true, true);
  SetCurrentDateTime(2026, 12, 31, 23, 30, 0);
  OpenMap();
  MoonMapState.selected = 2;
  Key(plat::key::kRight);
  EXPECT_EQ(CurrentYear, 2027);
  EXPECT_EQ(CurrentMonth, 1);
  EXPECT_EQ(CurrentDay, 1);
  EXPECT_EQ(CurrentHour, 0);
  EXPECT_EQ(CurrentMinute, 30);
  EXPECT_EQ(MoonMapState.selected, -1) << "a time step clears the selection";
  Key(plat::key::kLeft, 2);
  EXPECT_EQ(CurrentYear, 2026);
  EXPECT_EQ(CurrentDay, 31);
  EXPECT_EQ(CurrentHour, 22);
  EXPECT_EQ(CurrentMinute, 30);
}

// Up held on the map scrolls it a step every 40 ms of the program's clock,
// 4 scaled pixels a step (it scrolled a pixel a step as fast as it drew).
TEST_F(MoonForms, HeldKeyScrollsTheMapAtTheGlidePace) {
  Begin(true, true, {.width = 480, .height = 640, .dpi = 192});
  SetCurrentDateTime(2026, 6, 1, 21, 0, 0);
  OpenMap();
  const int from = MoonMapState.scrollY;
  std::vector<uint64_t> drawn;  // the clock at each step's drawing
  const plat::TextDrawWatcher before = plat::SetTextDrawWatcher([&](const plat::TextDraw&) {
    const uint64_t now = plat::GetClock().Ticks();
    if (drawn.empty() || drawn.back() != now) drawn.push_back(now);
  });
  plat::SetFocus(OpenFormWindow);
  harness_->input().Hold(plat::key::kUp, 40);
  Settle();
  plat::SetTextDrawWatcher(before);
  ASSERT_GE(drawn.size(), 5u);
  for (size_t i = 1; i + 1 < drawn.size(); ++i) EXPECT_EQ(drawn[i] - drawn[i - 1], kKeyGlidePeriodMs) << i;
  const int moved = MoonMapState.scrollY - from;
  EXPECT_EQ(moved % ScaledY(4), 0) << moved;
  EXPECT_GE(moved, 4 * ScaledY(4));
}

// A script's arrow key on the map steps the time once and the run goes on:
// the map's key loop sees the key come up.
TEST_F(MoonForms, AScriptedArrowKeyStepsOnceAndTheRunEnds) {
  Begin(true, true);
  SetCurrentDateTime(2026, 12, 31, 23, 30, 0);
  OpenMap();
  std::string error;
  ASSERT_TRUE(harness_->input().ParseScriptLine("key right", &error)) << error;
  ASSERT_TRUE(harness_->input().ParseScriptLine("key left", &error)) << error;
  ASSERT_TRUE(harness_->input().ParseScriptLine("key left", &error)) << error;
  Settle();
  EXPECT_EQ(harness_->input().pendingSteps(), 0u);
  EXPECT_EQ(CurrentDay, 31);
  EXPECT_EQ(CurrentHour, 22);
  EXPECT_EQ(CurrentMinute, 30);
}

TEST_F(MoonForms, TapPicksButADragDoesNot) {
  Begin(true, true);
  SetCurrentDateTime(2026, 6, 1, 21, 0, 0);
  OpenMap();
  ASSERT_EQ(MoonMapState.zoom, 1);
  const int32_t copernicus = Find("Copernicus");
  ASSERT_GE(copernicus, 0);
  MoonFeatureRecord c{};
  ASSERT_TRUE(GetMoonFeatureRecord(copernicus, &c));
  // At zoom 1 the unscrolled map shows the mosaic at a third.
  const int x = c.X * 320 / 960, y = c.Y * 320 / 960;
  MoonMapState.savedScrollX = MoonMapState.savedScrollY = 0;
  OnForm([&] {
    MoonMapPenDown(x + 30, y);
    MoonMapPenDrag(x, y);  // 30 pixels: scrolls, no pick
    return MoonMapPenUp(x, y);
  });
  EXPECT_EQ(MoonMapState.selected, -1);
  MoonMapState.savedScrollX = MoonMapState.savedScrollY = 0;
  OnForm([&] {
    MoonMapPenDown(x, y);
    MoonMapPenDrag(x + 2, y + 2);  // within the 4-pixel dead band
    return MoonMapPenUp(x + 2, y + 2);
  });
  MoonFeatureRecord picked{};
  ASSERT_GE(MoonMapState.selected, 0);
  ASSERT_TRUE(GetMoonFeatureRecord(MoonMapState.selected, &picked));
  EXPECT_STREQ(picked.Name, "Copernicus");
}

TEST_F(MoonForms, MapWithoutPicturesFallsBackToTheAssistant) {
  Begin(true, false);
  SetCurrentDateTime(2026, 6, 1, 21, 0, 0);
  GotoForm(kFormMoonMap);
  ASSERT_TRUE(RunUntilForm(kFormMoonAssistant));
  Settle();
  EXPECT_TRUE(Said("Not enough memory to draw the Moon map."));
  EXPECT_EQ(MoonMapState.zoom, 1);
}

TEST_F(MoonForms, MapWithoutPicturesAtZoomTwoTriesZoomOneFirst) {
  Begin(true, false, {.width = 480, .height = 640, .dpi = 192});
  SetCurrentDateTime(2026, 6, 1, 21, 0, 0);
  GotoForm(kFormMoonMap);
  ASSERT_TRUE(RunUntilForm(kFormMoonAssistant));
  Settle();
  EXPECT_TRUE(Said("Not enough memory to draw the Moon map."));
}

TEST_F(MoonForms, InformationWithoutAndWithAFeature) {
  Begin(true, true);
  SetCurrentDateTime(2026, 6, 1, 21, 0, 0);
  OpenMap();
  Press(kCtlMoonMapInfo);
  EXPECT_TRUE(Said("Please select first a feature by clicking on the map."));
  Choose(kCtlMoonMapFeature, kCtlMoonMapFeatureList, Find("Tycho"));
  EXPECT_EQ(MoonMapState.selected, Find("Tycho"));
  info_->clear();
  Press(kCtlMoonMapInfo);
  EXPECT_FALSE(Said("Please select first a feature by clicking on the map."));
}

}  // namespace

namespace {

// The screen's pixels, row by row.
std::vector<plat::Pixel> ScreenPixels() {
  const plat::Surface& s = plat::Screen();
  std::vector<plat::Pixel> out;
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x) out.push_back(s.get(x, y));
  return out;
}

}  // namespace

// A view chosen with the pen from the View popup is on the screen whole once
// the popup has closed: the screen is the one a full repaint of the form
// leaves, with nothing of the closed list, at both screen sizes.
TEST_F(MoonForms, AViewChosenFromThePopupIsDrawnWholeAtOnce) {
  for (const MoonScreenSize& s : kMoonScreens) {
    SCOPED_TRACE(s.width);
    BeginAtSize(s.width, s.height, s.dpi);
    OpenAssistant();
    for (int row : {6, 2, 3, 0}) {  // Visibility, Rise&Set, DarkHours, Calendar
      SCOPED_TRACE(row);
      ChooseViewThroughThePopup(row);
      if (HasFatalFailure()) return;
      const std::vector<plat::Pixel> chosen = ScreenPixels();
      const fs::path shots = fs::path(ORV_BUILD_DIR) / "screenshots" / "moon";
      fs::create_directories(shots);
      harness_->SaveScreenshot(
          (shots / ("view_" + std::to_string(row) + "_" + std::to_string(s.width) + ".png")).string());
      plat::InvalidateRect(OpenFormWindow, nullptr, true);
      Settle();
      harness_->SaveScreenshot(
          (shots / ("view_" + std::to_string(row) + "_" + std::to_string(s.width) + "_repainted.png")).string());
      EXPECT_TRUE(chosen == ScreenPixels());
    }
    EXPECT_EQ(Quit(), 0);
  }
}

// The Moon map's date caption stays over the map when the keys scroll it,
// on its black box: the caption's corner of the screen is the same after
// each step, whatever of the map moved under it.
TEST_F(MoonForms, MapDateCaptionStaysThroughAScroll) {
  for (const MoonScreenSize& s : kMoonScreens) {
    SCOPED_TRACE(s.width);
    BeginAtSize(s.width, s.height, s.dpi);
    SetCurrentDateTime(2026, 6, 1, 21, 0, 0);
    OpenMap();
    const int scale = s.dpi / 96;
    // The caption's box: its lit pixels and the black around them.
    const auto captionWhite = [&] {
      std::vector<std::pair<int, int>> white;
      for (int y = 0; y < 10 * scale; ++y)
        for (int x = 0; x < 75 * scale; ++x)
          if (plat::Screen().get(x, y) != 0) white.push_back({x, y});
      return white;
    };
    const auto caption = captionWhite();
    ASSERT_GT(caption.size(), 20u);
    const fs::path shots = fs::path(ORV_BUILD_DIR) / "screenshots" / "moon";
    fs::create_directories(shots);
    harness_->SaveScreenshot((shots / ("map_caption_" + std::to_string(s.width) + ".png")).string());
    for (int key : {plat::key::kUp, plat::key::kUp, plat::key::kDown}) {
      Key(key, 8);
      harness_->SaveScreenshot((shots / ("map_caption_" + std::to_string(s.width) + "_scrolled.png")).string());
      const auto now = captionWhite();
      EXPECT_TRUE(now == caption) << "after key " << key;
    }
  }
}

// A view chosen after another, with the pen or with the keys, is the view a
// fresh opening of the form draws: nothing of the last view's lists and
// buttons, nothing of the closed popup, at both screen sizes.
TEST_F(MoonForms, AViewAfterAnotherIsTheViewAFreshOpeningDraws) {
  const struct {
    int width, height, dpi;
  } screens[] = {{240, 320, 96}, {480, 640, 192}};
  // Terminator, Features, Visibility, Rise&Set, DarkHours, Calendar.
  const struct {
    int from, to;
  } steps[] = {{5, 6}, {4, 2}, {6, 5}, {5, 4}, {4, 3}, {3, 0}, {0, 4}};
  for (const auto& s : screens) {
    for (bool keys : {false, true}) {
      SCOPED_TRACE(std::to_string(s.width) + (keys ? " by keys" : " by pen"));
      BeginAtSize(s.width, s.height, s.dpi);
      SetCurrentDateTime(2026, 12, 15, 21, 0, 0);
      OpenAssistant();
      for (const auto& step : steps) {
        SCOPED_TRACE(std::to_string(step.from) + " to " + std::to_string(step.to));
        ChooseViewThroughThePopup(step.from, keys);
        if (HasFatalFailure()) return;
        ChooseViewThroughThePopup(step.to, keys);
        if (HasFatalFailure()) return;
        const std::vector<plat::Pixel> chosen = ScreenPixels();
        const fs::path shots = fs::path(ORV_BUILD_DIR) / "screenshots" / "moon";
        fs::create_directories(shots);
        const std::string name = "after_" + std::to_string(step.from) + "_" + std::to_string(step.to) + "_" +
                                 std::to_string(s.width) + (keys ? "_keys" : "");
        harness_->SaveScreenshot((shots / (name + ".png")).string());
        Leave();
        OpenAssistant();
        ASSERT_EQ(MoonAssistantState.view, step.to);
        harness_->SaveScreenshot((shots / (name + "_fresh.png")).string());
        const std::vector<plat::Pixel> fresh = ScreenPixels();
        int differ = 0;
        for (size_t i = 0; i < fresh.size() && i < chosen.size(); ++i) differ += fresh[i] != chosen[i];
        EXPECT_EQ(differ, 0) << name;
      }
      EXPECT_EQ(Quit(), 0);
    }
  }
}

// The day-by-day tables at night: the texts stand in the night red on bands
// far darker than they are, at both screen sizes.
TEST_F(MoonForms, TheTablesReadAtNight) {
  for (const MoonScreenSize& s : kMoonScreens) {
    SCOPED_TRACE(s.width);
    BeginAtSize(s.width, s.height, s.dpi);
    Preferences.NightMode = kNightDark;
    ApplyNightColors(kNightDark);
    OpenAssistant();
    const int text = (plat::ToPixel(plat::Rgb(GetNightRedLevel(), 0, 0)) >> 10) & 31;
    for (int view : {2, 3, 6}) {  // Rise&Set, DarkHours, Visibility
      SCOPED_TRACE(view);
      Choose(kCtlMoonView, kCtlMoonViewList, view);
      ASSERT_EQ(MoonAssistantState.view, view);
      // The band: the commonest lit colour of the table.
      std::map<plat::Pixel, int> counts;
      const int top = 30 * s.dpi / 96, bottom = s.height - 30 * s.dpi / 96;
      for (int y = top; y < bottom; ++y)
        for (int x = 0; x < s.width; ++x)
          if (const plat::Pixel p = plat::Screen().get(x, y); p != 0) ++counts[p];
      ASSERT_FALSE(counts.empty());
      const auto band = std::max_element(counts.begin(), counts.end(),
                                         [](const auto& a, const auto& b) { return a.second < b.second; });
      EXPECT_LE(3 * ((band->first >> 10) & 31), text) << "band red " << ((band->first >> 10) & 31) << " of 31";
    }
    Preferences.NightMode = 0;
    ApplyNightColors(0);
  }
}

// A row of the day-by-day tables is one font from its day's letter to its
// times, the weekend's bold: every Friday, Saturday and Sunday's number
// stands as tall as the others, and every weekday's as the other weekdays'.
TEST_F(MoonForms, ATableRowIsInItsDaysFont) {
  for (const MoonScreenSize& s : kMoonScreens) {
    SCOPED_TRACE(s.width);
    BeginAtSize(s.width, s.height, s.dpi);
    OpenAssistant();
    const std::vector<plat::TextDraw> texts = ChooseViewWatchingTexts(2);  // Rise&Set
    // By row: the day's letter and the height of the day's number.
    std::map<int, std::pair<char, int>> rows;
    for (const plat::TextDraw& t : texts) {
      const std::string text = plat::U32ToUtf8(t.text);
      auto& row = rows[TableRowOf(t.ink, s.width, s.height)];
      if (text.size() == 1 && std::isupper(static_cast<unsigned char>(text[0]))) row.first = text[0];
      if (!text.empty() && text.size() <= 2 && std::all_of(text.begin(), text.end(), ::isdigit))
        row.second = t.ink.height();
    }
    std::map<bool, std::set<int>> heights;  // weekend or not -> the numbers' heights
    for (const auto& [key, row] : rows)
      if (row.first && row.second) heights[row.first == 'F' || row.first == 'S'].insert(row.second);
    ASSERT_EQ(heights.size(), 2u);
    EXPECT_EQ(heights[false].size(), 1u) << "weekdays' numbers in more than one font";
    EXPECT_EQ(heights[true].size(), 1u) << "weekend days' numbers in more than one font";
  }
}

// The day-by-day tables at both screen sizes: within a row the letter, the
// day's number and the two times stand apart, left to right.
TEST_F(MoonForms, ATableRowsTextsStandApart) {
  for (const MoonScreenSize& s : kMoonScreens) {
    SCOPED_TRACE(s.width);
    BeginAtSize(s.width, s.height, s.dpi);
    OpenAssistant();
    for (int view : {2, 3, 6}) {  // Rise&Set, DarkHours, Visibility
      SCOPED_TRACE(view);
      std::map<int, std::vector<plat::Rect>> rows;
      for (const plat::TextDraw& t : ChooseViewWatchingTexts(view))
        if (const int row = TableRowOf(t.ink, s.width, s.height); row >= 0) rows[row].push_back(t.ink);
      ASSERT_GE(rows.size(), 20u);
      for (auto& [key, inks] : rows) {
        std::sort(inks.begin(), inks.end(), [](const plat::Rect& a, const plat::Rect& b) { return a.left < b.left; });
        for (size_t i = 1; i < inks.size(); ++i)
          EXPECT_LE(inks[i - 1].right, inks[i].left) << "row " << key << ", texts " << i - 1 << " and " << i;
      }
    }
  }
}

// Every text of the calendar, the Features and the Terminator views shows
// on the screen, by day and at night: its ink is not all of one colour.
TEST_F(MoonForms, TheViewsTextsShowByDayAndAtNight) {
  for (const MoonScreenSize& s : kMoonScreens) {
    for (int night : {0, static_cast<int>(kNightDark)}) {
      SCOPED_TRACE(std::to_string(s.width) + (night ? " at night" : " by day"));
      BeginAtSize(s.width, s.height, s.dpi);
      Preferences.NightMode = night;
      ApplyNightColors(night);
      OpenAssistant();
      for (int view : {4, 5, 0}) {  // Features, Terminator, Calendar
        SCOPED_TRACE(view);
        int checked = 0;
        for (const std::string& text : TextsNotShown(ChooseViewWatchingTexts(view), &checked))
          ADD_FAILURE() << "\"" << text << "\" does not show";
        EXPECT_GT(checked, 5);
      }
      Preferences.NightMode = 0;
      ApplyNightColors(0);
    }
  }
}

// The percentages under the calendar's days are the Moon's illuminated
// fraction at local noon, the 1st of the month included, at four sites'
// clocks through 2027 (PyEphem, tests/reference/moon_calendar.csv). The
// calendar writes the whole percent, truncated.
TEST_F(MoonForms, CalendarPercentagesAreNoonsFromTheFirstDay) {
  Begin(true, true);
  Preferences.TimeUpdate = 1;
  SetCurrentDateTime(2027, 1, 10, 21, 0, 0);
  const ReferenceTable table("moon_calendar.csv");
  const int16_t savedOffset = ObserverSite.GmtOffset;
  std::map<std::string, std::map<int, int>> shown;  // "offset/month" -> day -> percent
  for (int offset : {60, -300, 600, 0}) {
    ObserverSite.GmtOffset = static_cast<int16_t>(offset);
    OpenAssistant();
    MoonAssistantState.month = 12;
    MoonAssistantState.year = 2026;
    for (int month = 1; month <= 12; ++month) {
      DrawnTexts drawn;
      Key(plat::key::kUp);
      ASSERT_EQ(MoonAssistantState.month, month);
      int percent = -1;
      for (const auto& d : drawn.draws()) {
        const std::string text = plat::U32ToUtf8(d.text);
        if (text.size() == 3 && text[2] == '%') {
          percent = std::atoi(text.c_str());
        } else if (text.size() == 2 && std::isdigit(static_cast<unsigned char>(text[0])) &&
                   std::isdigit(static_cast<unsigned char>(text[1]))) {
          if (percent >= 0) shown[std::to_string(offset) + "/" + std::to_string(month)][std::atoi(text.c_str())] = percent;
          percent = -1;
        }
      }
    }
    Leave();
  }
  ObserverSite.GmtOffset = savedOffset;
  int compared = 0;
  for (const ReferenceTable::Row& r : table) {
    const auto& days = shown[std::to_string(static_cast<int>(r("offset"))) + "/" + std::to_string(static_cast<int>(r("month")))];
    const auto it = days.find(static_cast<int>(r("day")));
    if (it == days.end()) continue;  // a full or new Moon's day shows its picture only
    ++compared;
    // Truncation takes up to 1; the quick theory 0.3 more.
    EXPECT_NEAR(it->second + 0.5, 100 * r("fraction"), 0.9)
        << r.text("site") << " " << r("month") << "/" << r("day");
  }
  EXPECT_GT(compared, 120);
}

// The Rise&Set table at Tromso around the circumpolar spells of December
// 2026 and January 2027 against astronomy-engine (tests/reference/
// moon_tromso.csv): the days next to a spell, when the Moon barely clears the
// horizon, hold their times to a minute and a half (the places of three
// midnights put them 2 to 5 minutes off); the days of a spell say "up all
// day" or "down all day" where the table wrote 00h00 23h59 and 00h00 00h00.
TEST_F(MoonForms, RiseSetAroundTheCircumpolarSpellsAtTromso) {
  Begin(true, true);
  PlaceObserverSite(69.6496, 18.9560, 60);
  Preferences.TimeUpdate = 1;
  SetCurrentDateTime(2026, 12, 18, 21, 0, 0);
  OpenAssistant();
  // The texts of each day, left to right.
  auto byDay = TableTextsByDay(ChooseViewWatchingTexts(kMoonViewRiseSet));
  WorstError worst("Moon rise and set at Tromso vs astronomy-engine", "min");
  int compared = 0, spells = 0;
  for (const ReferenceTable::Row& r : ReferenceTable("moon_tromso.csv")) {
    int y = 2026, m = 12, d = 18, k = 0;
    for (; k < 40 && !(y == int(r("year")) && m == int(r("month")) && d == int(r("day"))); ++k) AddDays(&y, &m, &d, 1);
    if (!byDay.count(k)) continue;
    auto cells = byDay[k];
    std::sort(cells.begin(), cells.end());
    const std::string where = r.text("month") + "/" + r.text("day");
    ASSERT_GE(cells.size(), 3u) << where;
    const std::string rise = r.text("rise"), set = r.text("set");
    if (rise == "up" || rise == "down") {
      EXPECT_EQ(cells[2].second, rise == "up" ? "up all day" : "down all day") << where;
      EXPECT_EQ(cells.size(), 3u) << where << ": the words alone";
      ++spells;
      continue;
    }
    ASSERT_EQ(cells.size(), 4u) << where;
    const std::pair<std::string, std::string> pairs[2] = {{rise, cells[2].second}, {set, cells[3].second}};
    for (const auto& [want, shown] : pairs) {
      if (want == "none") {
        EXPECT_NE(shown.find("-----"), std::string::npos) << where << ": " << shown << " on a day without";
        continue;
      }
      int hh = 0, mm = 0;
      ASSERT_EQ(std::sscanf(shown.c_str(), "%d%*c%d", &hh, &mm), 2) << where << " " << shown;
      double error = std::fabs(hh + mm / 60.0 - std::stod(want)) * 60;
      error = std::fmin(error, std::fabs(error - 24 * 60));
      worst.Add(error, r.index());
      EXPECT_LE(error, 1.5) << where << " " << shown << " for " << want;
      ++compared;
    }
  }
  EXPECT_GT(spells, 6);
  EXPECT_GT(compared, 20);
  worst.Report();
  std::string error;
  EXPECT_TRUE(harness_->SaveScreenshot((fs::path(ORV_BUILD_DIR) / "moon_rise_set_tromso_240x320.png").string(), &error))
      << error;
}

// The Rise&Set table at Alert from 2027-06-10 (PyEphem, tests/reference/
// moon_two_crossings.csv): the 11th, when the Moon sets at 00:12, rises at
// 11:42 and sets again at 21:56, gives the rise and the first set with a "+"
// after it, right of the set and left of the cell's end; the 25th, when it
// rises at 00:34 and again at 22:22, marks its first rise, the mark clear of
// the set. At both sizes, by day and at night. Mended: the 11th gave 00h12
// alone, then "down all day".
TEST_F(MoonForms, RiseSetMarksADayThatSetsTwice) {
  for (const MoonScreenSize& s : kMoonScreens) {
    for (const int night : {0, static_cast<int>(kNightDark)}) {
      SCOPED_TRACE(std::to_string(s.width) + (night ? " at night" : " by day"));
      BeginAtSize(s.width, s.height, s.dpi);
      PlaceObserverSite(82.5018, -62.3481, -300);
      Preferences.TimeUpdate = 1;
      Preferences.NightMode = night;
      ApplyNightColors(night);
      SetCurrentDateTime(2027, 6, 10, 12, 0, 0);
      OpenAssistant();
      const std::vector<plat::TextDraw> texts = ChooseViewWatchingTexts(kMoonViewRiseSet);
      std::string error;
      fs::create_directories(fs::path(ORV_BUILD_DIR) / "moon");
      EXPECT_TRUE(harness_->SaveScreenshot((fs::path(ORV_BUILD_DIR) / "moon" /
                                            ("moon_rise_set_alert_" + std::to_string(s.width) +
                                             (night ? "_night" : "_day") + ".png"))
                                               .string(),
                                           &error))
          << error;
      const int cell = static_cast<int>(120 * DisplayScaleX);
      const int rowHeight =
          MoonTableLayoutFor(s.width, s.height, DisplayScaleX, DisplayScaleY, GetScreenDensity()).rowHeight;
      const int top0 = static_cast<int>(24 * DisplayScaleY) + 2;
      // The texts of the table's day k (one column: the first 25 days), left to right.
      const auto day = [&](int k) {
        std::vector<std::pair<plat::Rect, std::string>> out;
        for (const plat::TextDraw& t : texts) {
          if (t.ink.left >= cell || (t.ink.top + 2 - top0) / rowHeight != k || t.ink.top + 2 < top0) continue;
          out.push_back({t.ink, plat::U32ToUtf8(t.text)});
        }
        std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first.left < b.first.left; });
        return out;
      };
      const struct {
        int k;
        const char* first;
        const char* second;
        bool marksFirst;
      } days[] = {{1, "11h42", "00h12", false}, {15, "00h34", "08h09", true}};
      for (const auto& d : days) {
        const auto cells = day(d.k);
        ASSERT_EQ(cells.size(), 5u) << d.k;  // the letter, the number, two times and the mark
        std::vector<std::string> shown;
        int mark = -1;
        for (size_t i = 0; i < cells.size(); ++i) {
          if (cells[i].second == "+") mark = static_cast<int>(i);
          else shown.push_back(cells[i].second);
        }
        ASSERT_GE(mark, 0) << d.k;
        EXPECT_EQ(shown[shown.size() - 2], d.first) << d.k;
        EXPECT_EQ(shown.back(), d.second) << d.k;
        // Right after the time it marks, clear of the time after it and of the cell's end.
        const size_t marked = d.marksFirst ? cells.size() - 3 : cells.size() - 2;
        ASSERT_EQ(static_cast<size_t>(mark), marked + 1) << d.k;
        EXPECT_GE(cells[mark].first.left, cells[marked].first.right - 1) << d.k;
        if (d.marksFirst) {
          EXPECT_LE(cells[mark].first.right, cells[mark + 1].first.left + 1) << d.k;
        }
        EXPECT_LT(cells[mark].first.right, cell) << d.k;
      }
      Preferences.NightMode = 0;
      ApplyNightColors(0);
    }
  }
}

// The Rise&Set table on the days a circumpolar spell begins or ends, at
// Longyearbyen and McMurdo in March 2027 and beside both poles in February
// (astronomy-engine, tests/reference/moon_polar_spells.csv): a day the Moon
// rises and stays up, or sets after staying up, writes hyphens for the event
// it does not hold. The table once wrote the day before's set (Longyearbyen
// 10 March "04h41 20h56") or a rise at 00h00 (McMurdo 7 March "00h00
// 22h11"), and at 89.99 S on GMT+13 the rise of 23 February at 00h07 on the
// 22nd (down all day) while the 23rd read "up all day". Every time within a
// minute and a half.
TEST_F(MoonForms, RiseSetOnTheDaysASpellBeginsOrEnds) {
  Begin(true, true);
  Preferences.TimeUpdate = 1;
  const ReferenceTable table("moon_polar_spells.csv");
  WorstError worst("Moon rise and set near polar spells vs astronomy-engine", "min");
  int compared = 0, none = 0;
  for (const char* site : {"Longyearbyen", "McMurdo", "Amundsen-Scott", "North Pole"}) {
    const ReferenceTable::Row* first = nullptr;
    for (const ReferenceTable::Row& r : table)
      if (!first && r.text("site") == site) first = &r;
    ASSERT_NE(first, nullptr) << site;
    PlaceObserverSite((*first)("lat"), (*first)("lon_east"), int((*first)("offset")));
    const int y0 = int((*first)("year")), m0 = int((*first)("month")), d0 = int((*first)("day"));
    SetCurrentDateTime(y0, m0, d0, 21, 0, 0);
    OpenAssistant();
    // The assistant keeps its own date between openings: the first row's.
    MoonAssistantState.year = y0;
    MoonAssistantState.month = m0;
    MoonAssistantState.day = d0;
    Choose(kCtlMoonView, kCtlMoonViewList, kMoonViewCalendar);
    auto byDay = TableTextsByDay(ChooseViewWatchingTexts(kMoonViewRiseSet));
    for (const ReferenceTable::Row& r : table) {
      if (r.text("site") != site) continue;
      int y = y0, m = m0, d = d0, k = 0;
      for (; k < 40 && !(y == int(r("year")) && m == int(r("month")) && d == int(r("day"))); ++k)
        AddDays(&y, &m, &d, 1);
      ASSERT_TRUE(byDay.count(k)) << site << " day " << k;
      auto cells = byDay[k];
      std::sort(cells.begin(), cells.end());
      const std::string where = std::string(site) + " " + r.text("month") + "/" + r.text("day");
      ASSERT_GE(cells.size(), 3u) << where;
      const std::string rise = r.text("rise"), set = r.text("set");
      if (rise == "up" || rise == "down") {
        EXPECT_EQ(cells[2].second, rise == "up" ? "up all day" : "down all day") << where;
        continue;
      }
      ASSERT_EQ(cells.size(), 4u) << where;
      const std::pair<std::string, std::string> pairs[2] = {{rise, cells[2].second}, {set, cells[3].second}};
      for (const auto& [want, shown] : pairs) {
        if (want == "none") {
          EXPECT_NE(shown.find("-----"), std::string::npos) << where << ": " << shown << " on a day without";
          ++none;
          continue;
        }
        int hh = 0, mm = 0;
        ASSERT_EQ(std::sscanf(shown.c_str(), "%d%*c%d", &hh, &mm), 2) << where << " " << shown;
        double error = std::fabs(hh + mm / 60.0 - std::stod(want)) * 60;
        error = std::fmin(error, std::fabs(error - 24 * 60));
        worst.Add(error, r.index());
        EXPECT_LE(error, 1.5) << where << " " << shown << " for " << want;
        ++compared;
      }
    }
    Leave();
  }
  EXPECT_GE(none, 8);
  EXPECT_GT(compared, 24);
  worst.Report();
}

// The DarkHours table at a white-night site (Reykjavik, PyEphem's days in
// tests/reference/observer_days.csv): a day whose night (from its noon on)
// has the Sun above -18 degrees says "no dark hours", where the table wrote
// 23h59 00h00; a day with a night gives its times.
TEST_F(MoonForms, DarkHoursWithoutANightSayItInWords) {
  Begin(true, true);
  Preferences.TimeUpdate = 1;
  int always = 0;
  for (const ReferenceTable::Row& r : ReferenceTable("observer_days.csv")) {
    if (r.text("site") != "Reykjavik") continue;
    const std::string where = r.text("month") + "/" + r.text("day");
    PlaceObserverSite(r("lat"), r("lon_east"), int(r("offset")));
    SetCurrentDateTime(int(r("year")), int(r("month")), int(r("day")), 21, 0, 0);
    OpenAssistant();
    // The assistant keeps its own date between openings: the row's date.
    MoonAssistantState.year = int(r("year"));
    MoonAssistantState.month = int(r("month"));
    MoonAssistantState.day = int(r("day"));
    Choose(kCtlMoonView, kCtlMoonViewList, kMoonViewRiseSet);
    // The first day's row: its texts left to right after the letter and number.
    std::vector<std::pair<int, std::string>> first;
    for (const plat::TextDraw& t : ChooseViewWatchingTexts(kMoonViewDarkHours))
      if (TableRowOf(t.ink, 240, 320) == 0 && plat::U32ToUtf8(t.text).find('/') == std::string::npos)
        first.push_back({t.ink.left, plat::U32ToUtf8(t.text)});
    std::sort(first.begin(), first.end());
    ASSERT_GE(first.size(), 3u) << where;
    if (r.text("night_start") == "up") {
      EXPECT_EQ(first[2].second, "no dark hours") << where;
      EXPECT_EQ(first.size(), 3u) << where;
      ++always;
    } else {
      EXPECT_NE(first[2].second, "no dark hours") << where;
      EXPECT_EQ(first.size(), 4u) << where;
    }
    Leave();
  }
  EXPECT_GT(always, 0);
}

// The DarkHours table against PyEphem (tests/reference/moon_dark_hours.csv):
// each row is the night that begins on its date, across midnight, its
// longest moonless stretch of astronomical night to a minute. Reykjavik in
// spring and autumn, when dusk falls after midnight (rows showed 00h00 for
// dusk, hyphens on a moonless night, then the night two dates before);
// Tromso with the Moon up all night in winter (hyphens, where rows read
// 23h59 00h00 or offered dark hours that do not exist); Paris.
TEST_F(MoonForms, DarkHoursAreEachDatesNightAcrossMidnight) {
  Begin(true, true);
  Preferences.TimeUpdate = 1;
  const ReferenceTable table("moon_dark_hours.csv");
  const struct {
    const char* site;
    int year, month, day;
  } runs[] = {{"Reykjavik", 2027, 3, 26}, {"Reykjavik", 2027, 9, 1}, {"Tromso", 2026, 12, 19},
              {"Tromso", 2027, 1, 15},    {"Paris", 2027, 1, 1}};
  WorstError worst("DarkHours vs PyEphem", "min");
  int compared = 0, moonUp = 0, none = 0;
  for (const auto& run : runs) {
    const ReferenceTable::Row* site = nullptr;
    for (const ReferenceTable::Row& r : table)
      if (r.text("site") == run.site) site = &r;
    ASSERT_NE(site, nullptr) << run.site;
    PlaceObserverSite((*site)("lat"), (*site)("lon_east"), int((*site)("offset")));
    SetCurrentDateTime(run.year, run.month, run.day, 21, 0, 0);
    OpenAssistant();
    MoonAssistantState.year = run.year;
    MoonAssistantState.month = run.month;
    MoonAssistantState.day = run.day;
    Choose(kCtlMoonView, kCtlMoonViewList, kMoonViewRiseSet);
    int days = 0;
    auto byDay = TableTextsByDay(ChooseViewWatchingTexts(kMoonViewDarkHours), &days);
    for (const ReferenceTable::Row& r : table) {
      if (r.text("site") != run.site) continue;
      int y = run.year, m = run.month, d = run.day, k = 0;
      for (; k < days && !(y == int(r("year")) && m == int(r("month")) && d == int(r("day"))); ++k)
        AddDays(&y, &m, &d, 1);
      if (k == days || !byDay.count(k)) continue;
      auto cells = byDay[k];
      std::sort(cells.begin(), cells.end());
      const std::string where = std::string(run.site) + " " + r.text("month") + "/" + r.text("day");
      ASSERT_GE(cells.size(), 3u) << where;
      const std::string course = r.text("course");
      if (course == "none") {
        EXPECT_EQ(cells[2].second, "no dark hours") << where;
        EXPECT_EQ(cells.size(), 3u) << where;
        ++none;
        continue;
      }
      ASSERT_EQ(cells.size(), 4u) << where;
      if (course == "moon") {
        EXPECT_EQ(cells[2].second, "  -----") << where;
        EXPECT_EQ(cells[3].second, "  -----") << where;
        ++moonUp;
        continue;
      }
      const double want[2] = {r("start"), r("end")};
      for (int i = 0; i < 2; ++i) {
        int hh = 0, mm = 0;
        ASSERT_EQ(std::sscanf(cells[2 + i].second.c_str(), "%d%*c%d", &hh, &mm), 2) << where << " " << cells[2 + i].second;
        double error = std::fabs(hh * 60 + mm - std::fmod(want[i], 24.0) * 60);
        error = std::fmin(error, std::fabs(error - 24 * 60));
        worst.Add(error, r.index());
        // The nearest minute takes half; the places a few seconds more.
        EXPECT_LE(error, 1.0) << where << " " << cells[2 + i].second << " for " << want[i];
        ++compared;
      }
    }
    if (run.month == 3) {
      std::string error;
      EXPECT_TRUE(harness_->SaveScreenshot(
          (fs::path(ORV_BUILD_DIR) / "moon_dark_hours_reykjavik_240x320.png").string(), &error))
          << error;
    }
    Leave();
  }
  EXPECT_GT(compared, 80);
  EXPECT_GT(moonUp, 15);
  EXPECT_GT(none, 3);
  worst.Report();
}
