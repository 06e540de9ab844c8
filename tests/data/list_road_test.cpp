// Tonight's list the way a new user makes it, over the built catalogue files
// and the Messier pictures: main menu, NightTripper, criteria (Messier) and N,
// M1's panel, the galaxy filter, the magnitude sort, the slide show, the list
// saved, cleared and loaded again, "+" and "-" after the load, a user
// catalogue through "User Catalogs" shown on the NightTripper and the chart,
// the chart's list actions and back, and the kept list in the next run. At
// 240 x 320 and 480 x 640, by day and at night; pictures in
// screenshots/list_road/.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "catalog/list_manager_form.h"
#include "catalog/night_tripper_form.h"
#include "catalog/object_tables.h"
#include "catalog/selection_list.h"
#include "chart/chart_zoom.h"
#include "compute/calendar.h"
#include "platform/controls.h"
#include "platform/core/files.h"
#include "platform/dialog.h"
#include "platform/image.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "records/selection_criteria.h"
#include "resources/criteria_template.h"
#include "resources/ids.h"
#include "resources/list_manager_template.h"
#include "resources/night_tripper_template.h"
#include "resources/sky_chart_template.h"
#include "shell/color_scheme.h"
#include "shell/control_blocks.h"
#include "shell/fields.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "shell/popups.h"
#include "tests/support/program_fixture.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRoadGalaxyFilter = 4;
constexpr int kRoadGalaxyType = 16;
// Three galaxies of a garden catalogue high over 48 N at the list's time.
constexpr char kRoadCatalog[] = "U;1;Garden A;GALXY;Sb;03:00:00;+60:00:00;9;8;4;0\n"
                                "U;2;Garden B;GALXY;Sb;05:00:00;+50:00:00;9;8;4;0\n"
                                "U;3;Garden C;GALXY;Sb;07:00:00;+40:00:00;9;8;4;0\n";

class ListRoad : public ProgramTest {
 protected:
  void TearDown() override {
    Preferences.NightMode = 0;
    ApplyNightColors(0);
    SetListManagerMode(0);
    ProgramTest::TearDown();
  }
  // The program over the build folder's catalogues, the device clock at
  // 15 January 2024 21:00, at a site of 48 N.
  void StartRoad(int w, int h, int dpi, int night) {
    ResetProgramState();
    plat::SetProgramFolder(std::string(ORV_BUILD_DIR) + "/");
    plat::HarnessOptions options{w, h, dpi};
    options.start = {2024, 1, 15, 21, 0, 0};
    StartQuietly(options);
    ASSERT_FALSE(HasFatalFailure());
    ObserverSite.Latitude = 48.0f;
    ObserverSite.Longitude = -11.0f;
    ObserverSite.SinLatitude = static_cast<float>(std::sin(48.0 * 0.017453292519943295));
    ObserverSite.CosLatitude = static_cast<float>(std::cos(48.0 * 0.017453292519943295));
    ObserverSite.GmtOffset = 60;
    Preferences.NightMode = night;
    ApplyNightColors(night);
    Preferences.MaxSelectedItems = 3;  // 150 entries: the whole Messier catalogue
  }
  std::string Text(int id) const { return plat::GetDialogItemText(OpenFormWindow, id); }
  void TapAt(plat::Point p) {
    harness_->input().Tap(p.x, p.y);
    Settle();
  }
  // Taps a button that opens another form and waits for it.
  void TapTo(int id, uint32_t form) {
    Tap(id);
    if (GetCurrentFormId() != form) {
      ASSERT_TRUE(RunUntilForm(form)) << id;
    }
    Settle();
  }
  plat::Point RowPoint(int list, int row) {
    const plat::WindowId l = Control(list);
    MakeListRowVisible(l, row);
    const plat::Rect r = plat::ListViewRowRect(l, row);
    return plat::ClientToScreen(l, {r.left + r.width() / 3, (r.top + r.bottom) / 2});
  }
  void TapRow(int list, int row) { TapAt(RowPoint(list, row)); }
  // The popup opened by a tap on its trigger and the row tapped in its list.
  void TapPopupRow(int trigger, int list, int row) {
    bool tapped = false;
    harness_->OnIdle([&] {
      if (tapped || !PopupIsOpen(Control(trigger)) || harness_->input().pendingSteps() > 0) return false;
      tapped = true;
      const plat::Point p = RowPoint(list, row);
      harness_->input().Tap(p.x, p.y);
      return true;
    });
    const plat::Rect r = plat::GetWindowRect(Control(trigger));
    harness_->input().Tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    harness_->RunUntil([&] { return tapped && !PopupIsOpen(Control(trigger)); });
    harness_->OnIdle({});
    Settle();
    EXPECT_TRUE(tapped) << trigger;
  }
  int RowOf(int list, const char* text) {
    const plat::WindowId l = Control(list);
    for (int r = 0; r < GetListRowCount(l); ++r)
      if (NarrowText(plat::ListViewText(l, r)) == text) return r;
    return -1;
  }
  int ShownRowNamed(const char* name) const {
    for (int row = 0; row < SelectionList.shownCount; ++row)
      if (std::strcmp(SelectionList.shownEntries[size_t(row)]->Name(), name) == 0) return row;
    return -1;
  }
  int ListedRow(const std::string& name) const {
    for (int i = 0; i < ListFileNames.count; ++i)
      if (ListedFileName(i) == name) return i;
    return -1;
  }
  static plat::WindowId EntryDialog() {
    for (plat::WindowId w : plat::GetTopLevelWindows())
      if (w != OpenFormWindow && plat::GetDialogItem(w, kCtlEditFieldText)) return w;
    return 0;
  }
  // A tap on the name field, the old text erased and the name typed, OK.
  void TypeListName(const std::string& name) {
    int step = 0;
    harness_->OnIdle([&] {
      const plat::WindowId entry = EntryDialog();
      if (step == 2 || !entry || harness_->input().pendingSteps() > 0) return false;
      if (step++ == 0) {
        plat::SetDialogItemText(entry, kCtlEditFieldText, "");
        harness_->input().Type(name);
      } else {
        plat::PostMessage(entry, plat::msg::kCommand, plat::MakeCommandParam(plat::kIdOk));
      }
      return true;
    });
    const plat::Rect r = plat::GetWindowRect(Control(kCtlListManagerName));
    harness_->input().Tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    harness_->RunUntil([&] { return step == 2 && !EntryDialog(); });
    harness_->OnIdle({});
    Settle();
  }
  static std::string ListBytes() {
    return std::string(reinterpret_cast<const char*>(SelectionList.entries.data()),
                       size_t(SelectionList.entryCount) * sizeof(SelectionEntry));
  }
  static std::vector<int> CriteriaDate() {
    const SelectionCriteriaRecord& c = SelectionCriteria;
    return {c.Year, c.Month, c.Day, c.Hour, c.Minute};
  }
  static int CountType(int type) {
    int n = 0;
    for (int i = 0; i < SelectionList.entryCount; ++i) n += SelectionList.entries[size_t(i)].TypeIndex() == type;
    return n;
  }
  // The screen saved; at night nothing on it may be lit but in red.
  void Shot(const std::string& step) {
    const fs::path dir = fs::path(ORV_BUILD_DIR) / "screenshots" / "list_road";
    fs::create_directories(dir);
    const std::string path = (dir / (step + "_" + tag_ + ".png")).string();
    ASSERT_TRUE(harness_->SaveScreenshot(path)) << path;
    if (Preferences.NightMode > 0) {
      EXPECT_EQ(NotRedPixels(path), 0) << path;
    }
  }
  // Pixels of a saved picture with green or blue above 7 of 31 (the focus
  // ring of a tapped icon button included).
  static int NotRedPixels(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    const plat::ImageResult image = plat::DecodePng(bytes);
    if (!image.ok()) return -1;
    int n = 0;
    for (int y = 0; y < image.surface.height(); ++y)
      for (int x = 0; x < image.surface.width(); ++x) {
        const plat::Pixel p = image.surface.get(x, y);
        n += ((p >> 5) & 31) > 7 || (p & 31) > 7;
      }
    return n;
  }
  // The slide show from the list's row on: each picture, Down for the next.
  int SlideShow(int pictures) {
    int shown = 0;
    harness_->OnIdle([&] {
      if (!plat::IsModalDialogRunning() || harness_->input().pendingSteps() > 0) return false;
      if (shown < pictures) Shot("slide" + std::to_string(shown));
      if (shown++ < pictures)
        harness_->input().Key(40);
      else
        harness_->input().Tap(5, 100);
      return true;
    });
    const plat::Rect r = plat::GetWindowRect(Control(kCtlTripSlideShow));
    harness_->input().Tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    harness_->RunUntil([&] { return shown > pictures && !plat::IsModalDialogRunning(); });
    harness_->OnIdle({});
    Settle();
    return shown;
  }
  // The chart's type popup row that opens another form.
  void ChartListAction(int row, uint32_t form) {
    SetActiveForm(OpenFormWindow);
    SetListSelection(kCtlChartTypeList, row);
    plat::PostMessage(OpenFormWindow, plat::msg::kCommand, plat::MakeCommandParam(kCtlChartType, kCtlChartTypeList));
    ASSERT_TRUE(RunUntilForm(form)) << row;
    Settle();
  }

  std::string tag_;
};

TEST_F(ListRoad, MessierTonightSavedLoadedAndKept) {
  if (!fs::exists(fs::path(ORV_BUILD_DIR) / "img" / "M1.jpg")) GTEST_SKIP() << "run scripts/build-data.sh first";
  const struct {
    int w, h, dpi, night;
    const char* tag;
  } screens[] = {{240, 320, 96, 0, "240x320_day"},
                 {240, 320, 96, 2, "240x320_night"},
                 {480, 640, 192, 0, "480x640_day"},
                 {480, 640, 192, 2, "480x640_night"}};
  for (const auto& s : screens) {
    SCOPED_TRACE(s.tag);
    tag_ = s.tag;
    fs::remove_all(home_);
    fs::create_directories(home_ / "usercatalogs");
    std::ofstream(home_ / "usercatalogs" / "garden.txt") << kRoadCatalog;
    StartRoad(s.w, s.h, s.dpi, s.night);
    ASSERT_FALSE(HasFatalFailure());

    // Main menu, NightTripper (empty), criteria.
    TapTo(kCtlMainMenuTonight, kFormNightTripper);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(GetListRowCount(Control(kCtlTripList)), 0);
    Shot("01_tripper_empty");
    TapTo(kCtlTripCriteria, kFormSelectionCriteria);
    ASSERT_FALSE(HasFatalFailure());
    TapPopupRow(kCtlCriteriaCatalog, kCtlCriteriaCatalogList, RowOf(kCtlCriteriaCatalogList, "Messier"));
    // The date and time of the observation, as the date form leaves them.
    plat::SetDialogItemText(OpenFormWindow, kCtlCriteriaDate, "02/10/2024");
    plat::SetDialogItemText(OpenFormWindow, kCtlCriteriaTime, "22:30");
    plat::InvalidateRect(OpenFormWindow, nullptr, true);
    Settle();
    Shot("02_criteria_messier");

    // N: the Messier list, M1's panel for the criteria's date.
    TapTo(kCtlCriteriaNew, kFormNightTripper);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(SelectionCriteria.CatalogCode, kCatMessier);
    const int listed = SelectionList.entryCount;
    EXPECT_GT(listed, 100);
    EXPECT_EQ(GetListRowCount(Control(kCtlTripList)), listed);
    const int m1 = ShownRowNamed("M1");
    ASSERT_GE(m1, 0);
    TapRow(kCtlTripList, m1);
    EXPECT_EQ(Text(kCtlTripName), "M1");
    EXPECT_EQ(TripperPanel.picture, 3000);
    EXPECT_TRUE(plat::IsWindowVisible(Control(kCtlTripPicture)));
    EXPECT_EQ(Text(kCtlTripConstellation), "Tau");
    EXPECT_EQ((std::vector<int>{int(CurrentYear), int(CurrentMonth), int(CurrentDay), int(CurrentHour), int(CurrentMinute)}),
              (std::vector<int>{2024, 2, 10, 22, 30}));
    Shot("03_tripper_m1");

    // The galaxy filter, "All" again, the magnitude sort.
    TapPopupRow(kCtlTripFilter, kCtlTripFilterList, kRoadGalaxyFilter);
    const int galaxies = GetListRowCount(Control(kCtlTripList));
    EXPECT_GT(galaxies, 20);
    EXPECT_LT(galaxies, listed);
    for (int row = 0; row < SelectionList.shownCount; ++row)
      EXPECT_EQ(ObjectTypeClass(SelectionList.shownEntries[size_t(row)]->TypeIndex()), 6) << row;
    Shot("04_tripper_galaxies");
    TapPopupRow(kCtlTripFilter, kCtlTripFilterList, 0);
    EXPECT_EQ(GetListRowCount(Control(kCtlTripList)), listed);
    Tap(kCtlTripSortMag);
    for (int row = 1; row < SelectionList.shownCount; ++row)
      EXPECT_LE(SelectionList.shownEntries[size_t(row - 1)]->Magnitude10(),
                SelectionList.shownEntries[size_t(row)]->Magnitude10())
          << row;
    TapRow(kCtlTripList, 0);
    Shot("05_tripper_by_magnitude");

    // The slide show from the first row on: three pictures, then closed.
    EXPECT_EQ(SlideShow(3), 4);
    EXPECT_EQ(GetCurrentFormId(), kFormNightTripper);
    EXPECT_EQ(SelectionList.entryCount, listed);

    // Saved as "tonight", cleared, loaded again: the same entries.
    const std::string saved = ListBytes();
    TapTo(kCtlTripListManager, kFormListManager);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Text(kCtlListManagerDate), "02/10/2024");
    EXPECT_EQ(Text(kCtlListManagerTime), "22:30");
    TypeListName("tonight");
    Tap(kCtlListManagerSave);
    EXPECT_TRUE(fs::exists(home_ / "userlists" / "tonight.lst"));
    ASSERT_GE(ListedRow("tonight.lst"), 0);
    Shot("06_manager_saved");
    TapTo(kCtlListManagerBack, kFormNightTripper);
    EXPECT_EQ(SelectionList.entryCount, listed);
    TapTo(kCtlTripTrash, kFormNightTripper);
    EXPECT_EQ(SelectionList.entryCount, 0);
    EXPECT_EQ(GetListRowCount(Control(kCtlTripList)), 0);
    Shot("07_tripper_cleared");
    TapTo(kCtlTripListManager, kFormListManager);
    TapRow(kCtlListManagerFiles, ListedRow("tonight.lst"));
    EXPECT_EQ(Text(kCtlListManagerDate), "02/10/2024");
    TapTo(kCtlListManagerLoad, kFormNightTripper);
    EXPECT_EQ(ListBytes(), saved);
    EXPECT_EQ(GetListRowCount(Control(kCtlTripList)), listed);
    EXPECT_EQ(CriteriaDate(), (std::vector<int>{2024, 2, 10, 22, 30}));
    Shot("08_tripper_loaded");

    // After the load, "+" with the same criteria adds nothing twice; "-" of
    // the galaxies removes them and nothing else. (The time update is
    // Automatic: the criteria form shows the device's date.)
    TapTo(kCtlTripCriteria, kFormSelectionCriteria);
    EXPECT_EQ(Text(kCtlCriteriaDate), "01/15/2024");
    TapTo(kCtlCriteriaAdd, kFormNightTripper);
    EXPECT_EQ(SelectionList.entryCount, listed);
    const int messierGalaxies = CountType(kRoadGalaxyType);
    EXPECT_GT(messierGalaxies, 10);
    TapTo(kCtlTripCriteria, kFormSelectionCriteria);
    TapPopupRow(kCtlCriteriaType, kCtlCriteriaTypeList, kRoadGalaxyType);
    TapTo(kCtlCriteriaRemove, kFormNightTripper);
    EXPECT_EQ(CountType(kRoadGalaxyType), 0);
    EXPECT_EQ(SelectionList.entryCount, listed - messierGalaxies);
    Shot("09_tripper_without_galaxies");
    const std::string kept = ListBytes();
    const std::vector<int> keptDate = CriteriaDate();

    // The kept list in the next run, with its date.
    EXPECT_EQ(Quit(), 0);
    StartRoad(s.w, s.h, s.dpi, s.night);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(ListBytes(), kept);
    EXPECT_EQ(CriteriaDate(), keptDate);
    TapTo(kCtlMainMenuTonight, kFormNightTripper);
    EXPECT_EQ(GetListRowCount(Control(kCtlTripList)), listed - messierGalaxies);
    Shot("10_tripper_next_run");

    // The garden catalogue through "User Catalogs", on the NightTripper and the chart.
    TapTo(kCtlTripListManager, kFormListManager);
    TapPopupRow(kCtlListManagerMode, kCtlListManagerModeList, 1);
    EXPECT_TRUE(plat::IsWindowVisible(Control(kCtlListManagerHint)));
    ASSERT_GE(ListedRow("garden.txt"), 0);
    TapRow(kCtlListManagerFiles, ListedRow("garden.txt"));
    Shot("11_manager_catalogs");
    TapTo(kCtlListManagerLoad, kFormNightTripper);
    EXPECT_EQ(GetListRowCount(Control(kCtlTripList)), 3);
    ASSERT_GE(ShownRowNamed("Garden B"), 0);
    TapRow(kCtlTripList, ShownRowNamed("Garden B"));
    EXPECT_EQ(Text(kCtlTripName), "Garden B");
    Shot("12_tripper_garden");
    TapTo(kCtlTripChart, kFormSkyChart);
    EXPECT_EQ(SelectionList.entryCount, 3);
    Shot("13_chart_garden");

    // The chart's list actions reach their forms and modes, and come back.
    ChartListAction(kTypeRowEditList, kFormNightTripper);
    EXPECT_EQ(SelectionList.entryCount, 3);
    EXPECT_EQ(SelectionList.classFilter, 0);
    // The NightTripper was already in the form history, so its back button
    // does not lead to the chart; its chart button does.
    TapTo(kCtlTripChart, kFormSkyChart);
    ChartListAction(kTypeRowLoadSaveList, kFormListManager);
    EXPECT_EQ(ListManagerMode, 0);
    EXPECT_TRUE(plat::IsWindowVisible(Control(kCtlListManagerSave)));
    TapTo(kCtlListManagerBack, kFormSkyChart);
    ChartListAction(kTypeRowLoadCatalog, kFormListManager);
    EXPECT_EQ(ListManagerMode, 1);
    EXPECT_TRUE(plat::IsWindowVisible(Control(kCtlListManagerHint)));
    Shot("14_manager_from_chart");
    TapTo(kCtlListManagerBack, kFormSkyChart);
    EXPECT_EQ(SelectionList.entryCount, 3);
    EXPECT_EQ(Quit(), 0);
  }
}

}  // namespace
