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
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/app.h"
#include "catalog/list_manager_form.h"
#include "catalog/named_lists.h"
#include "catalog/night_tripper_form.h"
#include "catalog/object_record_codec.h"
#include "catalog/object_tables.h"
#include "catalog/selection_list.h"
#include "chart/chart_zoom.h"
#include "compute/calendar.h"
#include "platform/controls.h"
#include "platform/core/files.h"
#include "platform/core/info.h"
#include "platform/dialog.h"
#include "platform/image.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "records/selection_criteria.h"
#include "resources/criteria_template.h"
#include "resources/ids.h"
#include "resources/list_manager_template.h"
#include "resources/memo_template.h"
#include "resources/night_tripper_template.h"
#include "resources/sky_chart_template.h"
#include "shell/color_scheme.h"
#include "shell/control_blocks.h"
#include "shell/fields.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "shell/popups.h"
#include "tests/support/program_fixture.h"
#include "tests/support/screen_cases.h"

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
  // The list manager's "User Catalogs" from the main menu, the file's row
  // tapped; Load is the caller's.
  void PickUserCatalogue(const std::string& file) {
    TapTo(kCtlMainMenuTonight, kFormNightTripper);
    TapTo(kCtlTripListManager, kFormListManager);
    TapPopupRow(kCtlListManagerMode, kCtlListManagerModeList, 1);
    ASSERT_GE(ListedRow(file), 0);
    TapRow(kCtlListManagerFiles, ListedRow(file));
  }
  static plat::WindowId EntryDialog() { return DialogHolding(kCtlEditFieldText); }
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

  // Tonight's list of the Messier objects: the criteria's catalogue and N.
  void MakeMessierList() {
    TapTo(kCtlMainMenuTonight, kFormNightTripper);
    TapTo(kCtlTripCriteria, kFormSelectionCriteria);
    TapPopupRow(kCtlCriteriaCatalog, kCtlCriteriaCatalogList, RowOf(kCtlCriteriaCatalogList, "Messier"));
    TapTo(kCtlCriteriaNew, kFormNightTripper);
  }
  fs::path Lists() const { return home_ / "userlists"; }
  // A run that makes the Messier list and quits: the kept file it leaves.
  std::string KeptMessierList() {
    StartRoad(240, 320, 96, 0);
    if (HasFatalFailure()) return "";
    MakeMessierList();
    EXPECT_EQ(Quit(), 0);
    return ReadAll(Lists() / "last_list.lst");
  }
  std::vector<fs::path> Memos() const {
    std::vector<fs::path> memos;
    if (fs::exists(Lists()))
      for (const auto& f : fs::directory_iterator(Lists()))
        if (f.path().extension() == ".txt") memos.push_back(f.path());
    std::sort(memos.begin(), memos.end());
    return memos;
  }
  static plat::WindowId MemoDialog() { return DialogHolding(kCtlMemoList); }
  // "Import Memo to List" of the title menu: the memo's row (sorted by
  // name), then Import.
  void ImportMemoRow(int row) {
    bool ran = false;
    harness_->OnIdle([&] {
      const plat::WindowId form = MemoDialog();
      if (ran || !form || harness_->input().pendingSteps() > 0) return false;
      ran = true;
      plat::UpdateWindow(form);
      SelectListRow(plat::GetDialogItem(form, kCtlMemoList), row);
      plat::SendMessage(form, plat::msg::kCommand, plat::MakeCommandParam(kCtlMemoList));
      plat::SendMessage(form, plat::msg::kCommand, plat::MakeCommandParam(kCtlMemoImport));
      return true;
    });
    Command(kCmdImportMemo);
    harness_->RunUntil([&] { return ran && !MemoDialog(); });
    harness_->OnIdle({});
    Settle();
  }
  // The texts said since the start, by the recorder or in real boxes.
  std::vector<InfoRecorder::Message> SaidSoFar() const {
    std::vector<InfoRecorder::Message> all = info_ ? info_->messages() : std::vector<InfoRecorder::Message>{};
    all.insert(all.end(), boxes_.begin(), boxes_.end());
    return all;
  }
  // What the recorder took, less the memo form's preview of a tapped row
  // (its first bytes, or "Can't read header." for an empty memo).
  std::vector<InfoRecorder::Message> Told() const {
    std::vector<InfoRecorder::Message> told;
    for (const auto& m : info_->messages())
      if (m.text1 != "Beginning of memo data:" && !(m.text1 == "Can't read header." && m.text2.empty()))
        told.push_back(m);
    return told;
  }
  int TimesSaid(const std::string& text1) const {
    int n = 0;
    for (const auto& m : SaidSoFar()) n += m.text1 == text1;
    return n;
  }
  static std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void WriteAll(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // A list file of that header with count entries taken from those of
  // another list file in turn.
  static std::string ListFileOf(const std::string& source, int count) {
    const size_t held = (source.size() - 68) / sizeof(SelectionEntry);
    std::string out = source.substr(0, 68);
    for (int k = 0; k < 4; ++k) out[size_t(64 + k)] = char((uint32_t(count) >> (8 * k)) & 0xFF);
    for (int i = 0; i < count; ++i)
      out += source.substr(68 + (size_t(i) % held) * sizeof(SelectionEntry), sizeof(SelectionEntry));
    return out;
  }

  std::string tag_;
};

TEST_F(ListRoad, MessierTonightSavedLoadedAndKept) {
  if (!fs::exists(fs::path(ORV_BUILD_DIR) / "img" / "M1.jpg")) GTEST_SKIP() << "run scripts/build-data.sh first";
  for (const ScreenCase& s : kDayAndNightScreens) {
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

// Export List to Memo, then Import Memo to List: one object a line, the same
// entries back (names, places to the memo's precision, magnitudes, sizes),
// the same memo again from the imported list, the imported list kept for the
// next run, and the memo read whole as a user catalogue.
TEST_F(ListRoad, ExportedListImportsBackEntryForEntry) {
  if (!fs::exists(fs::path(ORV_BUILD_DIR) / "data")) GTEST_SKIP() << "run scripts/build-data.sh first";
  StartRoad(240, 320, 96, 0);
  ASSERT_FALSE(HasFatalFailure());
  MakeMessierList();
  ASSERT_FALSE(HasFatalFailure());
  const int n = SelectionList.entryCount;
  ASSERT_GT(n, 100);
  const std::vector<SelectionEntry> made(SelectionList.entries.begin(), SelectionList.entries.begin() + n);
  Command(kCmdExportMemo);
  Settle();
  EXPECT_TRUE(Said(std::to_string(n) + " Objects exported.\n"));
  ASSERT_EQ(Memos().size(), 1u);
  const std::string memo = ReadAll(Memos()[0]);
  // One object a line, eleven fields each, none begun by a separator.
  std::vector<std::string> lines;
  for (size_t pos = 0; pos < memo.size();) {
    const size_t end = memo.find('\n', pos);
    ASSERT_NE(end, std::string::npos) << "the last line ends with a line break";
    lines.push_back(memo.substr(pos, end - pos));
    pos = end + 1;
  }
  ASSERT_EQ(int(lines.size()), n);
  for (const std::string& line : lines) {
    EXPECT_NE(line.front(), ';') << line;
    EXPECT_EQ(std::count(line.begin(), line.end(), ';'), 10) << line;
  }
  EXPECT_EQ(lines[0].substr(0, 4), "M;1;");
  // Each class as the object information shows it: the globular clusters'
  // V to XII (M5, M13) are no other class of the same low byte.
  int classesFromTheFiles = 0;
  for (int i = 0; i < n; ++i) {
    ObjectRecord rec{};
    if (made[size_t(i)].ListCodeValue() != kListMessier || !GetMessierObject(made[size_t(i)].RecordIndex(), &rec))
      continue;
    char shown[16] = "";
    ObjectClassToStr(shown, rec.ClassCode);
    std::string text(shown);
    while (text.size() > 1 && text.back() == ' ') text.pop_back();
    const std::string& line = lines[size_t(i)];
    size_t at = 0;
    for (int k = 0; k < 4; ++k) at = line.find(';', at) + 1;
    EXPECT_EQ(line.substr(at, line.find(';', at) - at), text) << line;
    ++classesFromTheFiles;
  }
  EXPECT_GT(classesFromTheFiles, 100);

  // Emptied, then imported back.
  TapTo(kCtlTripTrash, kFormNightTripper);
  ASSERT_EQ(SelectionList.entryCount, 0);
  info_->clear();
  ImportMemoRow(0);
  EXPECT_EQ(Title(), "NightTripper");
  for (const auto& m : Told()) ADD_FAILURE() << m.text1 << " " << m.text2;
  ASSERT_EQ(SelectionList.entryCount, n);
  for (int i = 0; i < n; ++i) {
    const SelectionEntry& a = made[size_t(i)];
    const SelectionEntry& b = SelectionList.entries[size_t(i)];
    SCOPED_TRACE(a.Name());
    EXPECT_STREQ(b.Name(), a.Name());
    EXPECT_EQ(b.ListCodeValue(), a.ListCodeValue());
    EXPECT_EQ(b.RecordIndex(), a.RecordIndex());
    EXPECT_NEAR(b.Ra(), a.Ra(), 0.5 / 3600);   // hours; the memo writes whole seconds
    EXPECT_NEAR(b.Dec(), a.Dec(), 0.5 / 3600);  // degrees
    EXPECT_EQ(b.Magnitude10(), a.Magnitude10());
    EXPECT_EQ(b.Size1(), a.Size1());
    EXPECT_EQ(b.Size2(), a.Size2());
    EXPECT_EQ(b.TypeIndex(), a.TypeIndex());
    EXPECT_EQ(b.ClassCode(), a.ClassCode());
  }
  // The imported list writes the same memo again (a name of its own).
  Command(kCmdExportMemo);
  Settle();
  ASSERT_EQ(Memos().size(), 2u);
  EXPECT_EQ(ReadAll(Memos()[1]), memo);
  const std::string imported = ListBytes();
  EXPECT_EQ(Quit(), 0);

  // The next run keeps the imported list; the memo is a user catalogue.
  WriteAll(home_ / "usercatalogs" / "exported.txt", memo);
  StartRoad(240, 320, 96, 0);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(ListBytes(), imported);
  PickUserCatalogue("exported.txt");
  ASSERT_FALSE(HasFatalFailure());
  TapTo(kCtlListManagerLoad, kFormNightTripper);
  EXPECT_EQ(SelectionList.entryCount, n);
  for (const auto& m : info_->messages()) EXPECT_EQ(m.text1.find("skipped"), std::string::npos) << m.text1;
  EXPECT_EQ(Quit(), 0);
}

// Lines under catalogue prefixes the program does not know ("MY", "Obs")
// beside a known one. Loaded as the user catalogue, the lines export as
// written while that catalogue is loaded; in the next run (which starts
// without it) the kept list exports "User" for the unknown prefixes, with
// each line's own number, name and data, and so does the list imported
// from a memo of the same lines. The known prefix comes back as written.
TEST_F(ListRoad, UnknownPrefixesThroughMemosAndCatalogues) {
  if (!fs::exists(fs::path(ORV_BUILD_DIR) / "data")) GTEST_SKIP() << "run scripts/build-data.sh first";
  // In the order the list built from the catalogue takes them.
  const std::string written = "NGC;7331;Garden C;GALXY;Sb;22:37:04;+34:24:56;9.5;10;4;171\n"
                              "Obs;7;Garden B;GALXY;Sb;05:00:00;+50:00:00;10.5;3;2;0\n"
                              "MY;12;My nebula;GALXY;Sb;03:00:00;+60:00:00;9.0;8;4;35\n";
  const std::string asUser = "NGC;7331;Garden C;GALXY;Sb;22:37:04;+34:24:56;9.5;10;4;171\n"
                             "User;7;Garden B;GALXY;Sb;05:00:00;+50:00:00;10.5;3;2;0\n"
                             "User;12;My nebula;GALXY;Sb;03:00:00;+60:00:00;9.0;8;4;35\n";
  WriteAll(Lists() / "garden_memo.txt", written);
  WriteAll(home_ / "usercatalogs" / "garden.txt", written);
  // Export List to Memo: the memo it wrote, which then goes.
  const auto exported = [&] {
    const std::vector<fs::path> before = Memos();
    Command(kCmdExportMemo);
    Settle();
    for (const fs::path& memo : Memos())
      if (std::find(before.begin(), before.end(), memo) == before.end()) {
        const std::string bytes = ReadAll(memo);
        fs::remove(memo);
        return bytes;
      }
    ADD_FAILURE() << "no memo written";
    return std::string();
  };

  StartRoad(240, 320, 96, 0);
  ASSERT_FALSE(HasFatalFailure());
  PickUserCatalogue("garden.txt");
  ASSERT_FALSE(HasFatalFailure());
  TapTo(kCtlListManagerLoad, kFormNightTripper);
  ASSERT_EQ(SelectionList.entryCount, 3);
  EXPECT_EQ(exported(), written) << "user catalogue";
  EXPECT_EQ(Quit(), 0);

  StartRoad(240, 320, 96, 0);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(SelectionList.entryCount, 3);
  EXPECT_EQ(exported(), asUser) << "the kept list in the next run";
  TapTo(kCtlMainMenuTonight, kFormNightTripper);
  TapTo(kCtlTripTrash, kFormNightTripper);
  info_->clear();
  ImportMemoRow(0);
  for (const auto& m : Told()) ADD_FAILURE() << m.text1 << " " << m.text2;
  ASSERT_EQ(SelectionList.entryCount, 3);
  EXPECT_EQ(exported(), asUser) << "memo import";
  EXPECT_EQ(Quit(), 0);
}

// A list as full as the list can be (its capacity, more than "Max Selected
// items") imported from a memo whole, exported as one memo and imported back:
// the kept list file is the same byte for byte.
TEST_F(ListRoad, FullListExportsAndImportsBackWhole) {
  if (!fs::exists(fs::path(ORV_BUILD_DIR) / "data")) GTEST_SKIP() << "run scripts/build-data.sh first";
  StartRoad(240, 320, 96, 0);
  ASSERT_FALSE(HasFatalFailure());
  const int capacity = GetCatalogCapacity();
  ASSERT_GT(capacity, MaxSelectedCount());
  std::string memo;
  for (int i = 1; i <= capacity; ++i) {
    const int ra = i * 180, dec = -80 + i % 160;
    char line[96];
    std::snprintf(line, sizeof line, "U;%d;Garden %d;GALXY;Sb;%02d:%02d:%02d;%+03d:30:00;9.5;8;4;0\n", i, i, ra / 3600,
                  ra / 60 % 60, ra % 60, dec);
    memo += line;
  }
  ASSERT_GT(memo.size(), 16384u);
  WriteAll(Lists() / "full.txt", memo);
  ImportMemoRow(0);
  for (const auto& m : Told()) ADD_FAILURE() << m.text1 << " " << m.text2;
  ASSERT_EQ(SelectionList.entryCount, capacity);
  EXPECT_EQ(Quit(), 0);
  const std::string kept = ReadAll(Lists() / "last_list.lst");
  ASSERT_EQ(kept.size(), 68 + size_t(capacity) * sizeof(SelectionEntry));
  EXPECT_EQ(kept.substr(68).find("Garden " + std::to_string(capacity)), size_t(capacity - 1) * sizeof(SelectionEntry));

  // The next run: exported as one memo, emptied, imported back.
  StartRoad(240, 320, 96, 0);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(SelectionList.entryCount, capacity);
  Command(kCmdExportMemo);
  Settle();
  EXPECT_TRUE(Said(std::to_string(capacity) + " Objects exported.\n"));
  ASSERT_EQ(Memos().size(), 2u);  // full.txt and the export
  const fs::path exported = Memos()[0];
  ASSERT_NE(exported.filename(), "full.txt");
  const std::string lines = ReadAll(exported);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), capacity);
  TapTo(kCtlMainMenuTonight, kFormNightTripper);
  TapTo(kCtlTripTrash, kFormNightTripper);
  ASSERT_EQ(SelectionList.entryCount, 0);
  info_->clear();
  ImportMemoRow(0);
  for (const auto& m : Told()) ADD_FAILURE() << m.text1 << " " << m.text2;
  EXPECT_EQ(SelectionList.entryCount, capacity);
  EXPECT_EQ(Quit(), 0);
  EXPECT_TRUE(ReadAll(Lists() / "last_list.lst") == kept) << "the kept list differs";

  // The chart draws the full list and keeps every entry of it.
  StartRoad(240, 320, 96, 0);
  ASSERT_FALSE(HasFatalFailure());
  TapTo(kCtlMainMenuTonight, kFormNightTripper);
  TapTo(kCtlTripChart, kFormSkyChart);
  Settle();
  EXPECT_EQ(SelectionList.entryCount, capacity);
  EXPECT_EQ(Quit(), 0);
  EXPECT_EQ(ReadAll(Lists() / "last_list.lst").size(), kept.size());
}

// A memo with a line that does not read, or with no object line at all,
// imports nothing: the message names the line and what is wrong with it (or
// the memo), tonight's list stays byte for byte (and so does the list kept
// for the next run). A memo the old export wrote
// (a ";" before every line but the first) reads.
TEST_F(ListRoad, FailedImportLeavesTheListByteForByte) {
  if (!fs::exists(fs::path(ORV_BUILD_DIR) / "data")) GTEST_SKIP() << "run scripts/build-data.sh first";
  const std::string m31 = "M;31;M31;GALXY;Sb;00:42:44;+41:16:09;3.4;178;63;35\n";
  const std::string u1 = "U;1;Garden;GALXY;Sb;03:00:00;+60:00:00;9;8;4;0\n";
  const struct {
    const char* memo;
    std::string text;
    const char* text1;
    std::string text2;
  } cases[] = {
      {"a_few_fields.txt", m31 + u1 + "M;13;Hercules;GLOCL\n", "Failed to load data. Check line 3:",
       "it has 4 fields, a line needs 11."},
      {"b_no_place.txt", m31 + "\r\n" + "U;2;Garden;GALXY;Sb;Sb;+60:00:00;9;8;4;0\r\n",
       "Failed to load data. Check line 3:", "its RA \"Sb\" is no number."},
      {"c_beyond_the_pole.txt", u1 + "U;2;Garden;GALXY;Sb;03:00:00;+95:00:00;9;8;4;0", "Failed to load data. Check line 2:",
       "its Dec \"+95:00:00\" is not from -90 to +90 degrees."},
      // No object line at all: blank lines, or zero bytes.
      {"d_blank.txt", "\n  \r\n\t\n\n", "The memo holds no object lines.", (Lists() / "d_blank.txt").string()},
      {"e_zero_filled.txt", std::string(300, '\0'), "The memo holds no object lines.",
       (Lists() / "e_zero_filled.txt").string()},
      {"f_zero_in_a_line.txt", m31 + "U;1;Gar" + std::string(1, '\0') + "den;GALXY;Sb;03:00:00;+60:00:00;9;8;4;0\n",
       "Failed to load data. Check line 2:", "it holds a NUL byte."},
      // Thirteen fields: two lines run together, or another layout.
      {"g_thirteen_fields.txt", u1 + "U;2;Garden;GALXY;Sb;03:00:00;+60:00:00;9;8;4;0;7;8\n",
       "Failed to load data. Check line 2:", "it has 13 fields, a line needs 11."},
  };
  const std::string kept = KeptMessierList();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_GT(kept.size(), 68u);
  for (const auto& c : cases) WriteAll(Lists() / c.memo, c.text);

  for (size_t k = 0; k < std::size(cases); ++k) {
    SCOPED_TRACE(cases[k].memo);
    StartRoad(240, 320, 96, 0);
    ASSERT_FALSE(HasFatalFailure());
    const std::string before = ListBytes();
    const std::vector<int> date = CriteriaDate();
    ASSERT_EQ(before, kept.substr(68));
    ImportMemoRow(int(k));
    ASSERT_EQ(Told().size(), 1u);
    EXPECT_EQ(Told()[0].text1, cases[k].text1);
    EXPECT_EQ(Told()[0].text2, cases[k].text2);
    EXPECT_EQ(ListBytes(), before);
    EXPECT_EQ(CriteriaDate(), date);
    EXPECT_EQ(Title(), "Orvinelle Menu");
    EXPECT_EQ(Quit(), 0);
    EXPECT_EQ(ReadAll(Lists() / "last_list.lst"), kept);
  }

  // The old export's memo: every line after the first begun by ";".
  for (const auto& c : cases) fs::remove(Lists() / c.memo);
  WriteAll(Lists() / "old.txt", m31 + ";" + u1 + ";NGC;7000;NA;GALXY;Sb;20:59:00;+44:20:00;4;120;100;0\n");
  StartRoad(240, 320, 96, 0);
  ASSERT_FALSE(HasFatalFailure());
  ImportMemoRow(0);
  EXPECT_TRUE(Told().empty());
  ASSERT_EQ(SelectionList.entryCount, 3);
  EXPECT_STREQ(SelectionList.entries[0].Name(), "M31");
  EXPECT_STREQ(SelectionList.entries[1].Name(), "Garden");
  EXPECT_STREQ(SelectionList.entries[2].Name(), "NA");
  EXPECT_EQ(Quit(), 0);
}

// A user catalogue with three good lines and one that does not read, loaded
// through "User Catalogs" with the real information box: the box says once
// which line was skipped and what is wrong with it, and the list holds the three objects.
TEST_F(ListRoad, CatalogueWithABadLineLoadsTheGoodOnes) {
  if (!fs::exists(fs::path(ORV_BUILD_DIR) / "data")) GTEST_SKIP() << "run scripts/build-data.sh first";
  WriteAll(home_ / "usercatalogs" / "garden.txt", std::string(kRoadCatalog) + "U;4;Broken;GALXY;Sb;07:00\n");
  StartRoad(240, 320, 96, 0);
  ASSERT_FALSE(HasFatalFailure());
  PickUserCatalogue("garden.txt");
  ASSERT_FALSE(HasFatalFailure());
  AnswerRealBoxes();
  TapTo(kCtlListManagerLoad, kFormNightTripper);
  EXPECT_EQ(TimesSaid("1 line of the user catalogue skipped, the first is line 4:"), 1);
  for (const auto& m : SaidSoFar())
    if (m.text1 == "1 line of the user catalogue skipped, the first is line 4:") {
      EXPECT_EQ(m.text2, "garden.txt: it has 6 fields, a line needs 11.");
    }
  EXPECT_EQ(TimesSaid("No personnal object found."), 0);
  EXPECT_EQ(SelectionList.entryCount, 3);
  EXPECT_EQ(GetListRowCount(Control(kCtlTripList)), 3);
  // Other forms afterwards neither lose the objects nor say it again.
  TapTo(kCtlTripChart, kFormSkyChart);
  EXPECT_EQ(SelectionList.entryCount, 3);
  EXPECT_EQ(TimesSaid("1 line of the user catalogue skipped, the first is line 4:"), 1);
  EXPECT_EQ(Quit(), 0);
}

// Position angles of a user catalogue, loaded through "User Catalogs" and
// imported from a memo: each object keeps the axis its line gives, as 0 to
// 179 degrees (an ellipse repeats every 180), in tonight's list, the list
// kept for the next run and the memo the list exports.
TEST_F(ListRoad, PositionAnglesKeepTheirAxisThroughListsAndMemos) {
  if (!fs::exists(fs::path(ORV_BUILD_DIR) / "data")) GTEST_SKIP() << "run scripts/build-data.sh first";
  const struct {
    const char* written;
    int axis;
  } angles[] = {{"300", 120}, {"256", 76}, {"359", 179}, {"-30", 150}, {"35", 35}};
  std::string catalogue;
  for (size_t k = 0; k < std::size(angles); ++k)
    catalogue += "U;" + std::to_string(k + 1) + ";Garden " + std::to_string(k + 1) + ";GALXY;Sb;0" +
                 std::to_string(k + 3) + ":00:00;+50:00:00;9;8;4;" + angles[k].written + "\n";
  WriteAll(home_ / "usercatalogs" / "garden.txt", catalogue);
  WriteAll(Lists() / "garden_memo.txt", catalogue);
  const auto expectAxes = [&](const std::string& road) {
    SCOPED_TRACE(road);
    ASSERT_EQ(SelectionList.entryCount, int(std::size(angles)));
    for (size_t k = 0; k < std::size(angles); ++k)
      EXPECT_EQ(int(SelectionList.entries[k].Extra()), angles[k].axis) << k;
  };
  // The memo the list exports, its lines' last fields.
  const auto exportedAxes = [&] {
    const size_t before = Memos().size();
    Command(kCmdExportMemo);
    Settle();
    std::vector<fs::path> memos = Memos();
    EXPECT_EQ(memos.size(), before + 1);
    std::string memo = ReadAll(memos.front());  // the dated name sorts first
    fs::remove(memos.front());
    std::string axes;
    for (size_t end = memo.find('\n'); end != std::string::npos; end = memo.find('\n', end + 1)) {
      const size_t field = memo.rfind(';', end) + 1;
      axes += memo.substr(field, end - field) + " ";
    }
    return axes;
  };
  const std::string axes = "120 76 179 150 35 ";

  StartRoad(240, 320, 96, 0);
  ASSERT_FALSE(HasFatalFailure());
  PickUserCatalogue("garden.txt");
  ASSERT_FALSE(HasFatalFailure());
  TapTo(kCtlListManagerLoad, kFormNightTripper);
  expectAxes("user catalogue");
  EXPECT_EQ(exportedAxes(), axes);
  EXPECT_EQ(Quit(), 0);

  // The next run keeps them; the memo of the same lines imports the same.
  StartRoad(240, 320, 96, 0);
  ASSERT_FALSE(HasFatalFailure());
  expectAxes("kept list");
  TapTo(kCtlMainMenuTonight, kFormNightTripper);
  TapTo(kCtlTripTrash, kFormNightTripper);
  ImportMemoRow(0);
  for (const auto& m : Told()) ADD_FAILURE() << m.text1 << " " << m.text2;
  expectAxes("memo import");
  EXPECT_EQ(exportedAxes(), axes);
  EXPECT_EQ(Quit(), 0);
}

// The list emptied with the trash stays empty in the next run.
TEST_F(ListRoad, EmptiedListStaysEmptyAfterARestart) {
  if (!fs::exists(fs::path(ORV_BUILD_DIR) / "data")) GTEST_SKIP() << "run scripts/build-data.sh first";
  ASSERT_GT(KeptMessierList().size(), 68u);
  ASSERT_FALSE(HasFatalFailure());
  StartRoad(240, 320, 96, 0);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_GT(SelectionList.entryCount, 100);
  TapTo(kCtlMainMenuTonight, kFormNightTripper);
  TapTo(kCtlTripTrash, kFormNightTripper);
  EXPECT_EQ(SelectionList.entryCount, 0);
  EXPECT_EQ(Quit(), 0);
  EXPECT_FALSE(fs::exists(Lists() / "last_list.lst"));
  StartRoad(240, 320, 96, 0);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(SelectionList.entryCount, 0);
  TapTo(kCtlMainMenuTonight, kFormNightTripper);
  EXPECT_EQ(GetListRowCount(Control(kCtlTripList)), 0);
  EXPECT_EQ(Quit(), 0);
  EXPECT_FALSE(fs::exists(Lists() / "last_list.lst"));
}

// A kept list the start could not take whole is kept as last_list.lst.bad,
// byte for byte, before the exit saves what was read; the message names the
// file, the fault and the copy.
TEST_F(ListRoad, DamagedKeptListIsKeptAsBad) {
  if (!fs::exists(fs::path(ORV_BUILD_DIR) / "data")) GTEST_SKIP() << "run scripts/build-data.sh first";
  const std::string good = KeptMessierList();
  ASSERT_FALSE(HasFatalFailure());
  const int entries = int((good.size() - 68) / sizeof(SelectionEntry));
  ASSERT_GT(entries, 30);
  // Every third entry overwritten with 0xEE bytes.
  std::string third = good;
  int overwritten = 0;
  for (int i = 0; i < entries; i += 3, ++overwritten)
    third.replace(68 + size_t(i) * sizeof(SelectionEntry), sizeof(SelectionEntry), sizeof(SelectionEntry), '\xEE');
  const struct {
    const char* name;
    std::string bytes;
    int loaded;  // entries read; -1: the list stays empty
    std::string text1;
  } cases[] = {
      {"a third overwritten", third, entries - overwritten, std::to_string(overwritten) + " damaged entries left out."},
      {"junk appended", good + "junk", entries, "4 bytes after the last entry left out."},
      {"zero bytes", std::string(good.size(), '\0'), -1, "Can't read header."},
      {"a zero header", std::string(68, '\0'), -1, "Can't read header."},
      {"entries cut short", good.substr(0, good.size() - 10), -1, "Can't read data."},
      {"longer than the list", ListFileOf(good, 5000), -2, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(Lists() / "last_list.lst.bad");
    WriteAll(Lists() / "last_list.lst", c.bytes);
    testing::internal::CaptureStderr();
    StartRoad(240, 320, 96, 0);
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_FALSE(HasFatalFailure());
    const int capacity = int(SelectionList.entries.size());
    const int loaded = c.loaded == -2 ? capacity : std::max(c.loaded, 0);
    const std::string text1 = c.loaded == -2 ? std::to_string(capacity) + " of 5000 entries loaded (the list holds at most " +
                                                   std::to_string(capacity) + ")."
                                             : c.text1;
    EXPECT_EQ(SelectionList.entryCount, loaded);
    EXPECT_EQ(ReadAll(Lists() / "last_list.lst.bad"), c.bytes);
    EXPECT_FALSE(fs::exists(Lists() / "last_list.lst"));
    // Said once, naming the file and the copy, in the box and on standard error.
    EXPECT_NE(err.find(text1), std::string::npos) << err;
    EXPECT_NE(err.find((Lists() / "last_list.lst").string()), std::string::npos) << err;
    EXPECT_NE(err.find("kept as " + (Lists() / "last_list.lst.bad").string()), std::string::npos) << err;
    const std::string written = ListBytes();
    EXPECT_EQ(Quit(), 0);
    if (loaded > 0) {
      EXPECT_EQ(ReadAll(Lists() / "last_list.lst").substr(68), written);
    } else {
      EXPECT_FALSE(fs::exists(Lists() / "last_list.lst"));
    }
  }
}

// Two starts on two damaged kept lists: both are kept (.bad, then .bad2),
// byte for byte, and the message names the copy each start made.
TEST_F(ListRoad, SecondDamagedKeptListKeepsTheFirst) {
  if (!fs::exists(fs::path(ORV_BUILD_DIR) / "data")) GTEST_SKIP() << "run scripts/build-data.sh first";
  const std::string good = KeptMessierList();
  ASSERT_FALSE(HasFatalFailure());
  const std::string damaged[] = {good + "junk", good.substr(0, good.size() - 10)};
  const char* asides[] = {"last_list.lst.bad", "last_list.lst.bad2"};
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(asides[k]);
    WriteAll(Lists() / "last_list.lst", damaged[k]);
    testing::internal::CaptureStderr();
    StartRoad(240, 320, 96, 0);
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_NE(err.find("kept as " + (Lists() / asides[k]).string() + "."), std::string::npos) << err;
    EXPECT_EQ(Quit(), 0);
  }
  EXPECT_TRUE(ReadAll(Lists() / "last_list.lst.bad") == damaged[0]);
  EXPECT_TRUE(ReadAll(Lists() / "last_list.lst.bad2") == damaged[1]);
}

// A partly damaged list file loaded in the list manager: the question names
// the damaged entries; No leaves tonight's list byte for byte, Yes loads the
// readable entries.
TEST_F(ListRoad, PartlyDamagedListAsksBeforeReplacingTonightsList) {
  if (!fs::exists(fs::path(ORV_BUILD_DIR) / "data")) GTEST_SKIP() << "run scripts/build-data.sh first";
  const std::string good = KeptMessierList();
  ASSERT_FALSE(HasFatalFailure());
  const int entries = int((good.size() - 68) / sizeof(SelectionEntry));
  ASSERT_GT(entries, 30);
  // Tonight's list: the first ten; the damaged file: the whole list with
  // entries 2, 4 and 6 overwritten.
  WriteAll(Lists() / "last_list.lst", ListFileOf(good, 10));
  std::string damaged = good;
  for (int i : {1, 3, 5})
    damaged.replace(68 + size_t(i) * sizeof(SelectionEntry), sizeof(SelectionEntry), sizeof(SelectionEntry), '\xEE');
  WriteAll(Lists() / "damaged.lst", damaged);
  std::vector<std::string> asked;
  int answer = plat::kIdNo;
  plat::SetMessageBoxScript([&](std::string_view text, std::string_view, uint32_t) {
    asked.emplace_back(text);
    return answer;
  });
  StartRoad(240, 320, 96, 0);
  ASSERT_FALSE(HasFatalFailure());
  const std::string tonight = ListBytes();
  ASSERT_EQ(SelectionList.entryCount, 10);
  TapTo(kCtlMainMenuTonight, kFormNightTripper);
  TapTo(kCtlTripListManager, kFormListManager);
  TapRow(kCtlListManagerFiles, ListedRow("damaged.lst"));
  info_->clear();
  Tap(kCtlListManagerLoad);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], "Entries 2, 4 and 6 of " + (Lists() / "damaged.lst").string() + " are damaged.\nLoad the " +
                          std::to_string(entries - 3) + " readable entries in place of tonight's list?");
  EXPECT_EQ(Title(), "ListManager");
  EXPECT_TRUE(ListBytes() == tonight);
  EXPECT_TRUE(info_->messages().empty());

  answer = plat::kIdYes;
  TapTo(kCtlListManagerLoad, kFormNightTripper);
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_EQ(SelectionList.entryCount, entries - 3);
  EXPECT_TRUE(info_->messages().empty());
  plat::SetMessageBoxScript({});
  EXPECT_EQ(Quit(), 0);
  EXPECT_EQ(ReadAll(Lists() / "damaged.lst"), damaged);
}

// A list's row tapped in the list manager shows "name, count" in the Name
// field; Save then writes that row's file, not "name, count.lst".
TEST_F(ListRoad, SaveAfterATappedRowKeepsTheListsName) {
  if (!fs::exists(fs::path(ORV_BUILD_DIR) / "data")) GTEST_SKIP() << "run scripts/build-data.sh first";
  const std::string good = KeptMessierList();
  ASSERT_FALSE(HasFatalFailure());
  WriteAll(Lists() / "autumn.lst", ListFileOf(good, 5));
  StartRoad(240, 320, 96, 0);
  ASSERT_FALSE(HasFatalFailure());
  const int n = SelectionList.entryCount;
  TapTo(kCtlMainMenuTonight, kFormNightTripper);
  TapTo(kCtlTripListManager, kFormListManager);
  TapRow(kCtlListManagerFiles, ListedRow("autumn.lst"));
  EXPECT_EQ(Text(kCtlListManagerName), "last_list, 5");  // the name its header holds
  Tap(kCtlListManagerSave);
  std::vector<std::string> files;
  for (const auto& f : fs::directory_iterator(Lists())) files.push_back(f.path().filename().string());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"autumn.lst", "last_list.lst"}));
  EXPECT_EQ(ReadAll(Lists() / "autumn.lst").size(), 68 + size_t(n) * sizeof(SelectionEntry));
  // A name typed over it is the name saved.
  TypeListName("winter");
  Tap(kCtlListManagerSave);
  EXPECT_TRUE(fs::exists(Lists() / "winter.lst"));
  EXPECT_EQ(Quit(), 0);
}

// A list file longer than the list: what was loaded is said, a save under
// its name asks first (No leaves it byte for byte), and a list of exactly
// the capacity loads whole.
TEST_F(ListRoad, LongListSaysHowMuchItLoaded) {
  if (!fs::exists(fs::path(ORV_BUILD_DIR) / "data")) GTEST_SKIP() << "run scripts/build-data.sh first";
  const std::string good = KeptMessierList();
  ASSERT_FALSE(HasFatalFailure());
  const std::string big = ListFileOf(good, 5000);
  WriteAll(Lists() / "big.lst", big);
  StartRoad(240, 320, 96, 0);
  ASSERT_FALSE(HasFatalFailure());
  const int capacity = int(SelectionList.entries.size());
  const std::string exact = ListFileOf(good, capacity);
  WriteAll(Lists() / "exact.lst", exact);
  TapTo(kCtlMainMenuTonight, kFormNightTripper);
  TapTo(kCtlTripListManager, kFormListManager);
  TapRow(kCtlListManagerFiles, ListedRow("big.lst"));
  info_->clear();
  TapTo(kCtlListManagerLoad, kFormNightTripper);
  ASSERT_EQ(info_->messages().size(), 1u);
  const std::string most = std::to_string(capacity);
  EXPECT_EQ(info_->messages()[0].text1, most + " of 5000 entries loaded (the list holds at most " + most + ").");
  EXPECT_EQ(info_->messages()[0].text2, (Lists() / "big.lst").string());
  EXPECT_EQ(SelectionList.entryCount, capacity);
  EXPECT_EQ(ListBytes(), exact.substr(68));

  // Saved under its own name: No keeps the file, Yes replaces it.
  std::vector<std::string> asked;
  int answer = plat::kIdNo;
  plat::SetMessageBoxScript([&](std::string_view text, std::string_view, uint32_t) {
    asked.emplace_back(text);
    return answer;
  });
  TapTo(kCtlTripListManager, kFormListManager);
  TypeListName("big");
  Tap(kCtlListManagerSave);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], "big.lst holds 5000 entries, the list only " + most + ". Replace it?\n");
  EXPECT_EQ(ReadAll(Lists() / "big.lst"), big);
  answer = plat::kIdYes;
  Tap(kCtlListManagerSave);
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_EQ(ReadAll(Lists() / "big.lst").size(), 68 + size_t(capacity) * sizeof(SelectionEntry));

  // Exactly full: loaded whole, nothing said.
  TapRow(kCtlListManagerFiles, ListedRow("exact.lst"));
  info_->clear();
  TapTo(kCtlListManagerLoad, kFormNightTripper);
  EXPECT_TRUE(info_->messages().empty());
  EXPECT_EQ(SelectionList.entryCount, capacity);
  EXPECT_EQ(ListBytes(), exact.substr(68));
  plat::SetMessageBoxScript({});
  EXPECT_EQ(Quit(), 0);
}

}  // namespace
