// Form 1700 "Choose Selection Criteria" in the running program, on the
// fixture's object, star and eyepiece files: the popups' rows, the trash
// buttons, the date and time, the N, + and - buttons and their way back to
// the NightTripper, the date check before any list change, and the layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "catalog/catalog_set.h"
#include "catalog/criteria_form.h"
#include "catalog/default_stars.h"
#include "catalog/eyepieces.h"
#include "catalog/list_build.h"
#include "catalog/object_info_services.h"
#include "catalog/object_tables.h"
#include "catalog/selection_list.h"
#include "compute/calendar.h"
#include "platform/dialog.h"
#include "platform/surface.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "records/selection_criteria.h"
#include "resources/criteria_template.h"
#include "resources/observer_log_template.h"
#include "resources/ids.h"
#include "shell/color_scheme.h"
#include "shell/control_blocks.h"
#include "shell/device_utils.h"
#include "shell/fields.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "shell/popups.h"
#include "tests/catalog/deepsky_fixture.h"
#include "tests/catalog/star_fixture.h"
#include "tests/support/drawn_texts.h"
#include "tests/support/program_fixture.h"
#include "tests/support/screen_cases.h"
#include "tools/ppcbuild/ppc_writer.h"

namespace fs = std::filesystem;

namespace {

constexpr char kCheckDate[] = "Please check the date: mm/dd/yyyy";

// The moment the date form hands back in these tests, and whether it ran.
int criteriaDateFormRuns = 0;
int CriteriaChooseDecember(int* year, int* month, int* day, int* hour, int* minute, int* second) {
  ++criteriaDateFormRuns;
  *year = 2026, *month = 12, *day = 14, *hour = 20, *minute = 30, *second = 0;
  return 1;
}
int CriteriaCancelDate(int*, int*, int*, int*, int*, int*) {
  ++criteriaDateFormRuns;
  return 1;
}

class CriteriaForm : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    const fs::path program = home_ / "program";
    ASSERT_EQ(BuildObjectFixture(program.string()), "");
    // Its default stars and the three bright stars they name.
    ASSERT_EQ(BuildStarFixture(program.string(), FixtureSources(), FixtureOptions()), "");
    WriteEyepieces((program / "data").string());
    Reset();
  }
  // The catalogues closed and the default and bright stars forgotten, which
  // the program keeps for its whole run.
  void Reset() {
    ResetProgramState();
    ResetObjectCatalogs((home_ / "program").string());
    ForgetDefaultStars();
  }
  void TearDown() override {
    Preferences.NightMode = 0;
    ApplyNightColors(0);
    ProgramTest::TearDown();
  }
  struct EyepieceRow {
    const char *a, *b;
    float focal, field;
  };
  static void WriteEyepieces(const std::string& data, std::vector<EyepieceRow> rows = {{"Pl", "Plossl", 25.0f, 52.0f},
                                                                                       {"Na", "Nagler", 12.5f, 82.0f}}) {
    ppc::RecordWriter w;
    for (const auto& r : rows) {
      w.Zeros(28);
      w.Text(r.a, 4);
      w.Text(r.b, 32);
      w.F32(r.focal);
      w.F32(r.field);
    }
    std::string error;
    ASSERT_TRUE(ppc::WriteCatalogFile(data + "/" + kEyepieceFile, kEyepieceRecordSize, w.bytes(), error)) << error;
  }

  // Starts the program with the NightTripper as the form before, then opens
  // the criteria form as the NightTripper does.
  void Open(plat::HarnessOptions options = {}) {
    StartQuietly(options);
    ASSERT_FALSE(HasFatalFailure());
    Preferences.MaxSelectedItems = 0;  // 25 entries
    Reopen();
  }
  void Reopen() {
    GotoForm(kFormNightTripper);
    ASSERT_TRUE(RunUntilForm(kFormNightTripper));
    // The NightTripper leaves the history as it opens the criteria.
    PopFormHistory();
    GotoForm(kFormSelectionCriteria);
    ASSERT_TRUE(RunUntilForm(kFormSelectionCriteria));
    Settle();
    info_->clear();
  }
  // A list built from the criteria preset for one catalogue, as the chart's
  // quick lists make it.
  static void BuildList(int catalog) {
    PresetSelectionCriteria(0, catalog, 0);
    SelectionCriteria.ElevationRow = 0;
    MinAltitudeSine = AltitudeSine(0);
    BuildSelectionList();
  }
  std::string Field(int id) const { return plat::GetDialogItemText(OpenFormWindow, id); }
  void SetText(int id, const char* text) { plat::SetDialogItemText(OpenFormWindow, id, text); }
  // A row chosen in a popup's list, as the popup reports it.
  void Choose(int trigger, int list, int row) {
    SelectListRow(Control(list), row);
    plat::PostMessage(OpenFormWindow, plat::msg::kCommand, plat::MakeCommandParam(trigger, list));
    Settle();
  }
  int Mark(int list) const { return plat::ListViewMark(Control(list)); }
  std::vector<std::string> Rows(int list) const {
    std::vector<std::string> rows;
    const plat::WindowId l = Control(list);
    for (int r = 0; r < GetListRowCount(l); ++r) rows.push_back(NarrowText(plat::ListViewText(l, r)));
    return rows;
  }
  int CatalogRow(int code) const {
    const std::vector<std::string> rows = Rows(kCtlCriteriaCatalogList);
    for (size_t r = 0; r < rows.size(); ++r)
      if (rows[r] == CatalogCodeTable[code].LongName) return static_cast<int>(r);
    return -1;
  }
  int CountCatalog(int code) const {
    int n = 0;
    for (int i = 0; i < SelectionList.entryCount; ++i) n += SelectionList.entries[size_t(i)].CatalogCode() == code;
    return n;
  }
  std::string Shot(const std::string& name) const {
    const fs::path dir = fs::path(ORV_BUILD_DIR) / "screenshots" / "criteria";
    fs::create_directories(dir);
    const std::string path = (dir / name).string();
    EXPECT_TRUE(harness_->SaveScreenshot(path)) << path;
    return path;
  }
};

// The popups' rows in the order shown; the catalogue popup offers comets
// and user objects only when there are some (the fixture has neither).
TEST_F(CriteriaForm, PopupRowsInTheirOrder) {
  Open();
  EXPECT_EQ(Title(), "Choose Selection Criteria");
  const std::vector<std::string> visibility{"No Criteria", "Very Easy", "Easy", "Difficult", "Very Difficult"};
  const std::vector<std::string> magnitude{"No Criteria", "Eyes Limit", "Scope Limit", "<4", "<6",
                                           "<8",          "<10",        "<12",         "<14"};
  const std::vector<std::string> elevation{"No Criteria", "Visible", ">15\xB0", ">20\xB0", ">25\xB0",    ">30\xB0",
                                           ">35\xB0",     ">40\xB0", ">45\xB0", ">50\xB0", "Not Visible"};
  const std::vector<std::string> catalogue{"No Criteria", "Caldwell", "Constellation",   "Herschel",
                                           "Messier",     "Planet",   "110 Best of NGC", "Stars (Brightest)"};
  EXPECT_EQ(Rows(kCtlCriteriaVisibilityList), visibility);
  EXPECT_EQ(Rows(kCtlCriteriaMagnitudeList), magnitude);
  EXPECT_EQ(Rows(kCtlCriteriaElevationList), elevation);
  EXPECT_EQ(Rows(kCtlCriteriaCatalogList), catalogue);
  const std::vector<std::string> types = Rows(kCtlCriteriaTypeList);
  ASSERT_EQ(types.size(), 42u);
  EXPECT_EQ(types[0], "No Criteria");
  EXPECT_EQ(types[19], ObjectTypeTable[19].LongName);
  const std::vector<std::string> constellations = Rows(kCtlCriteriaConstellationList);
  ASSERT_EQ(constellations.size(), 90u);
  EXPECT_EQ(constellations[1], "Andromedae");
  EXPECT_EQ(constellations[89], "Vulpeculae");
  EXPECT_EQ(GetListRowCount(Control(kCtlCriteriaEyepieceList)), 3);  // none and the two eyepieces
  EXPECT_EQ(Quit(), 0);
}

// "Nebula" stands for every nebula through the class; any other type
// clears the class. The list's date and the eyepiece are read too.
TEST_F(CriteriaForm, TypeNebulaSetsTheNebulaClass) {
  const struct {
    int type;
    int classCode;
  } cases[] = {{19, ObjectTypeTable[19].Class}, {16, 0}, {0, 0}};
  Open();
  ASSERT_NE(ObjectTypeTable[19].Class, 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    Choose(kCtlCriteriaType, kCtlCriteriaTypeList, c.type);
    Choose(kCtlCriteriaEyepiece, kCtlCriteriaEyepieceList, 2);
    Tap(kCtlCriteriaNew);
    EXPECT_EQ(GetCurrentFormId(), kFormNightTripper);
    EXPECT_EQ(SelectionCriteria.TypeIndex, c.type);
    EXPECT_EQ(SelectionCriteria.ClassCode, c.classCode);
    EXPECT_EQ(SelectionCriteria.EyepieceNumber, 2);
    EXPECT_EQ(SelectionCriteria.EyepieceFocal, 12);  // 12.5 mm truncated
    EXPECT_FLOAT_EQ(SelectionCriteria.EyepieceValue, 82.0f);
    Reopen();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Mark(kCtlCriteriaTypeList), c.type);  // the form shows the kept criteria
  }
  EXPECT_EQ(Quit(), 0);
}

// Each trash button resets its own section and leaves the other.
TEST_F(CriteriaForm, TrashButtonsResetTheirSection) {
  Open();
  Choose(kCtlCriteriaVisibility, kCtlCriteriaVisibilityList, 2);
  Choose(kCtlCriteriaEyepiece, kCtlCriteriaEyepieceList, 1);
  Choose(kCtlCriteriaMagnitude, kCtlCriteriaMagnitudeList, 4);
  Choose(kCtlCriteriaCatalog, kCtlCriteriaCatalogList, CatalogRow(kCatMessier));
  Choose(kCtlCriteriaType, kCtlCriteriaTypeList, 16);
  Choose(kCtlCriteriaConstellation, kCtlCriteriaConstellationList, 3);
  Choose(kCtlCriteriaElevation, kCtlCriteriaElevationList, 5);  // ">30°"
  Tap(kCtlCriteriaObjectTrash);
  for (int list : {kCtlCriteriaCatalogList, kCtlCriteriaTypeList, kCtlCriteriaConstellationList,
                   kCtlCriteriaElevationList})
    EXPECT_EQ(Mark(list), 0) << list;
  EXPECT_EQ(Mark(kCtlCriteriaVisibilityList), 2);
  EXPECT_EQ(Mark(kCtlCriteriaMagnitudeList), 4);
  EXPECT_EQ(SelectionCriteria.CatalogCode, 0);
  EXPECT_EQ(SelectionCriteria.ElevationRow, 0);
  Tap(kCtlCriteriaVisionTrash);
  for (int list : {kCtlCriteriaVisibilityList, kCtlCriteriaEyepieceList, kCtlCriteriaMagnitudeList})
    EXPECT_EQ(Mark(list), 0) << list;
  EXPECT_EQ(SelectionCriteria.EyepieceNumber, 0);
  Tap(kCtlCriteriaNew);
  const SelectionCriteriaRecord& c = SelectionCriteria;
  EXPECT_EQ(c.CatalogCode, 0);
  EXPECT_EQ(c.ElevationRow, 0);
  EXPECT_EQ(c.TypeIndex, 0);
  EXPECT_EQ(c.ConstellationRow, 0);
  EXPECT_EQ(c.VisibilityRow, 0);
  EXPECT_EQ(c.MagnitudeRow, 0);
  EXPECT_EQ(Quit(), 0);
}

// "-" on an empty list stays and leaves it empty; "Back" and the OK key
// return to the NightTripper with the form dropped from the history.
TEST_F(CriteriaForm, RemoveOnAnEmptyListStaysAndBackReturns) {
  Open();
  ASSERT_EQ(SelectionList.entryCount, 0);
  Tap(kCtlCriteriaRemove);
  EXPECT_EQ(GetCurrentFormId(), kFormSelectionCriteria);
  EXPECT_EQ(SelectionList.entryCount, 0);
  EXPECT_EQ(SelectionList.shownCount, 0);
  EXPECT_TRUE(info_->messages().empty());
  Tap(kCtlCriteriaBack);
  EXPECT_EQ(GetCurrentFormId(), kFormNightTripper);
  EXPECT_EQ(GetPreviousFormId(), kFormMainMenu);
  // The OK key does the same.
  Reopen();
  ASSERT_FALSE(HasFatalFailure());
  Press(plat::kIdOk);
  EXPECT_EQ(GetCurrentFormId(), kFormNightTripper);
  EXPECT_EQ(GetPreviousFormId(), kFormMainMenu);
  EXPECT_EQ(Quit(), 0);
}

// Automatic: the device's date and time at every opening. Manual with an
// empty list: the program's date and time.
TEST_F(CriteriaForm, OpeningShowsTheDateOfTheTimeUpdate) {
  StartQuietly();
  ASSERT_FALSE(HasFatalFailure());
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  GetLocalDateTime(&y, &mo, &d, &h, &mi, &s);
  ASSERT_EQ(y, 2007);  // the fake clock
  const struct {
    int timeUpdate;
    const char *date, *time;
  } cases[] = {{0, "03/26/2007", "21:00"}, {1, "07/04/2001", "05:06"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.timeUpdate);
    Preferences.TimeUpdate = c.timeUpdate;
    SetCurrentDateTime(2001, 7, 4, 5, 6, 0);
    SelectionCriteria.Year = 1999;
    Reopen();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Field(kCtlCriteriaDate), c.date);
    EXPECT_EQ(Field(kCtlCriteriaTime), c.time);
  }
  // "Now" takes the device clock again.
  Tap(kCtlCriteriaNow);
  EXPECT_EQ(Field(kCtlCriteriaDate), "03/26/2007");
  EXPECT_EQ(SelectionCriteria.Year, 2007);
  EXPECT_EQ(CurrentYear, 2007);
  EXPECT_EQ(Quit(), 0);
}

// A typed 12/14/2026 is 14 December 2026 for the criteria and the program.
TEST_F(CriteriaForm, TypedDateSetsTheCriteriaAndTheProgram) {
  Open();
  SetText(kCtlCriteriaDate, "12/14/2026");
  SetText(kCtlCriteriaTime, "20:30");
  Tap(kCtlCriteriaNew);
  ASSERT_EQ(GetCurrentFormId(), kFormNightTripper);
  const SelectionCriteriaRecord& c = SelectionCriteria;
  EXPECT_EQ(c.Year, 2026);
  EXPECT_EQ(c.Month, 12);
  EXPECT_EQ(c.Day, 14);
  EXPECT_EQ(c.Hour, 20);
  EXPECT_EQ(c.Minute, 30);
  EXPECT_EQ(CurrentYear, 2026);
  EXPECT_EQ(CurrentMonth, 12);
  EXPECT_EQ(CurrentDay, 14);
  EXPECT_EQ(CurrentHour, 20);
  EXPECT_GT(SelectionList.entryCount, 0);
  EXPECT_EQ(SelectionList.currentRow, 0);
  EXPECT_EQ(Quit(), 0);
}

// A time that does not read as hours 0-23 and minutes 0-59 is midnight for
// the criteria and the program, never an hour 25 or -3.
TEST_F(CriteriaForm, TimeOutOfRangeIsMidnight) {
  const struct {
    const char* time;
    int hour, minute;
  } cases[] = {{"25:99", 0, 0}, {"-3:10", 0, 0}, {"99999999999:1", 0, 0}, {"12:60", 0, 0},
               {"ab", 0, 0},    {"23:59", 23, 59}, {"7", 7, 0}};
  Open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.time);
    SetText(kCtlCriteriaDate, "12/14/2026");
    SetText(kCtlCriteriaTime, c.time);
    Tap(kCtlCriteriaNew);
    ASSERT_EQ(GetCurrentFormId(), kFormNightTripper);
    EXPECT_EQ(SelectionCriteria.Hour, c.hour);
    EXPECT_EQ(SelectionCriteria.Minute, c.minute);
    EXPECT_EQ(CurrentHour, c.hour);
    EXPECT_EQ(CurrentMinute, c.minute);
    EXPECT_EQ(CurrentDay, 14);
    Reopen();
    ASSERT_FALSE(HasFatalFailure());
  }
  EXPECT_EQ(Quit(), 0);
}

// An eyepiece record whose focal length does not fit the criteria's
// millimetres counts as unreadable: focal length 0, never a wrapped number.
TEST_F(CriteriaForm, OversizedEyepieceFocalCountsAsUnreadable) {
  WriteEyepieces((home_ / "program" / "data").string(), {{"Pl", "Plossl", 25.0f, 52.0f}, {"Hg", "Huge", 1.0e9f, 60.0f}});
  Open();
  Choose(kCtlCriteriaEyepiece, kCtlCriteriaEyepieceList, 2);
  Tap(kCtlCriteriaNew);
  ASSERT_EQ(GetCurrentFormId(), kFormNightTripper);
  EXPECT_EQ(SelectionCriteria.EyepieceNumber, 2);
  EXPECT_EQ(SelectionCriteria.EyepieceFocal, 0);
  EXPECT_EQ(SelectionCriteria.EyepieceValue, 0.0f);
  EXPECT_EQ(Quit(), 0);
}

// The first and last years the date field reads build a list for that date.
TEST_F(CriteriaForm, ExtremeYearsBuild) {
  const struct {
    const char* date;
    int year, month, day;
  } cases[] = {{"01/01/0001", 1, 1, 1}, {"12/31/9999", 9999, 12, 31}, {"02/29/2000", 2000, 2, 29}};
  Open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date);
    SetText(kCtlCriteriaDate, c.date);
    SetText(kCtlCriteriaTime, "23:59");
    Tap(kCtlCriteriaNew);
    ASSERT_EQ(GetCurrentFormId(), kFormNightTripper);
    EXPECT_EQ(SelectionCriteria.Year, c.year);
    EXPECT_EQ(SelectionCriteria.Month, c.month);
    EXPECT_EQ(SelectionCriteria.Day, c.day);
    EXPECT_GT(SelectionList.entryCount, 0);
    EXPECT_TRUE(std::isfinite(CriteriaSiderealTime));
    Reopen();
    ASSERT_FALSE(HasFatalFailure());
  }
  EXPECT_EQ(Quit(), 0);
}

// A date that does not read changes nothing: no list built, added to or
// removed from, the program's date kept, the form open, and a message in
// the program's date order.
TEST_F(CriteriaForm, AnUnreadableDateChangesNothing) {
  const char* const dates[] = {"", "12/14", "14.12.2026", "ab/cd/efgh", "13/14/2026", "02/30/2026",
                               "00/00/0000", "12/14/2026/1", "12/14/20266"};
  const int buttons[] = {kCtlCriteriaNew, kCtlCriteriaAdd, kCtlCriteriaRemove};
  Open();
  BuildList(kCatMessier);
  const int listed = SelectionList.entryCount;
  ASSERT_GT(listed, 0);
  SetCurrentDateTime(2007, 3, 26, 21, 0, 0);
  for (const char* date : dates) {
    for (int button : buttons) {
      SCOPED_TRACE(std::string(date) + " button " + std::to_string(button));
      info_->clear();
      SetText(kCtlCriteriaDate, date);
      Tap(button);
      EXPECT_TRUE(Said(kCheckDate));
      EXPECT_EQ(GetCurrentFormId(), kFormSelectionCriteria);
      EXPECT_EQ(SelectionList.entryCount, listed);
      EXPECT_EQ(CurrentYear, 2007);
      EXPECT_EQ(CurrentMonth, 3);
    }
  }
  EXPECT_EQ(Quit(), 0);
}

TEST(CriteriaDate, ReadsInTheProgramsDateOrder) {
  const struct {
    const char* text;
    int ok, day, month, year;
  } cases[] = {
      {"12/14/2026", 1, 14, 12, 2026}, {" 2/29/2024 ", 1, 29, 2, 2024}, {"02/29/2023", 0, 0, 0, 0},
      {"10/32/2026", 0, 0, 0, 0},
      {"12/31/9999", 1, 31, 12, 9999}, {"1/1/1", 1, 1, 1, 1}, {"-1/14/2026", 0, 0, 0, 0},
      {"12//2026", 0, 0, 0, 0},        {"12/14/", 0, 0, 0, 0},         {nullptr, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    int day = -7, month = -7, year = -7;
    EXPECT_EQ(ReadCriteriaDate(c.text, &day, &month, &year), c.ok) << (c.text ? c.text : "null");
    if (c.ok) {
      EXPECT_EQ(day, c.day);
      EXPECT_EQ(month, c.month);
      EXPECT_EQ(year, c.year);
    } else {
      EXPECT_EQ(day, -7);  // untouched
    }
  }
  char text[64];
  CriteriaDateMessage(text, sizeof text);
  EXPECT_STREQ(text, kCheckDate);
}

// "+" adds what is not listed yet after the entries; "-" removes what
// matches. After a build that added bright stars past the fill limit, "-"
// with the bright-star catalogue removes them all.
TEST_F(CriteriaForm, AddThenRemoveAfterBrightStars) {
  Open();
  BuildList(0);  // no catalogue: bodies, lists, objects, then the bright stars
  const int bright = CountCatalog(kCatBrightStars);
  ASSERT_EQ(bright, 3);
  ASSERT_EQ(SelectionList.entryCount, 25 + bright);
  ASSERT_EQ(SelectionFillLimit, 25 + bright);
  Choose(kCtlCriteriaCatalog, kCtlCriteriaCatalogList, CatalogRow(kCatBrightStars));
  Choose(kCtlCriteriaElevation, kCtlCriteriaElevationList, 0);
  // As the button does; the list is looked at before the NightTripper opens.
  EXPECT_EQ(RemoveFromSelectionList(), 1);
  EXPECT_EQ(CountCatalog(kCatBrightStars), 0);
  EXPECT_EQ(SelectionList.entryCount, 25);
  EXPECT_EQ(SelectionList.shownCount, 25);
  EXPECT_EQ(SelectionList.currentRow, -1);
  EXPECT_EQ(SelectionList.entries[25].ObjectNumber(), -1);
  ASSERT_TRUE(RunUntilForm(kFormNightTripper));

  // "+" of the planets: the ten bodies are listed already, nothing doubles.
  Reopen();
  ASSERT_FALSE(HasFatalFailure());
  const int planets = CountCatalog(kCatPlanet);
  EXPECT_EQ(planets, 10);
  Choose(kCtlCriteriaCatalog, kCtlCriteriaCatalogList, CatalogRow(kCatPlanet));
  SelectionList.classFilter = 4;
  Tap(kCtlCriteriaAdd);
  ASSERT_EQ(GetCurrentFormId(), kFormNightTripper);
  EXPECT_EQ(SelectionList.classFilter, 0);
  EXPECT_EQ(CountCatalog(kCatPlanet), planets);
  EXPECT_EQ(SelectionList.entryCount, 25);

  // "+" of Messier on an empty list.
  Reopen();
  ASSERT_FALSE(HasFatalFailure());
  for (SelectionEntry& e : SelectionList.entries) e.SetObjectNumber(-1);
  SelectionList.entryCount = SelectionList.shownCount = 0;
  Choose(kCtlCriteriaCatalog, kCtlCriteriaCatalogList, CatalogRow(kCatMessier));
  Tap(kCtlCriteriaAdd);
  EXPECT_EQ(SelectionList.entryCount, 25);
  EXPECT_STREQ(SelectionList.entries[0].Name(), "M1");
  EXPECT_EQ(Quit(), 0);
}

// A tap on the date or time field runs the date form on the criteria's
// moment; a chosen moment is the criteria's and the program's, a cancelled
// one changes nothing.
TEST_F(CriteriaForm, DateFieldsRunTheDateForm) {
  Open();
  ObjectInfoServices services = InfoServices();
  const auto bound = services;
  services.selectDateTime = CriteriaCancelDate;
  SetObjectInfoServices(services);
  criteriaDateFormRuns = 0;
  const std::string before = Field(kCtlCriteriaDate);
  Tap(kCtlCriteriaTime);
  EXPECT_EQ(criteriaDateFormRuns, 1);
  EXPECT_EQ(Field(kCtlCriteriaDate), before);
  services.selectDateTime = CriteriaChooseDecember;
  SetObjectInfoServices(services);
  Tap(kCtlCriteriaDate);
  EXPECT_EQ(criteriaDateFormRuns, 2);
  EXPECT_EQ(Field(kCtlCriteriaDate), "12/14/2026");
  EXPECT_EQ(Field(kCtlCriteriaTime), "20:30");
  EXPECT_EQ(SelectionCriteria.Year, 2026);
  EXPECT_EQ(SelectionCriteria.Day, 14);
  EXPECT_EQ(CurrentMonth, 12);
  SetObjectInfoServices(bound);
  EXPECT_EQ(Quit(), 0);
}

TEST_F(CriteriaForm, HelpAndTheEyepieceLabel) {
  Open();
  Tap(kCtlCriteriaHelp);
  ASSERT_EQ(info_->messages().size(), 1u);
  EXPECT_EQ(info_->messages()[0].text1,
            "\x95 N Icon: Create a new list with the matching objects.\n"
            "\x95 + Icon: Add new matching objects to the current list.");
  EXPECT_EQ(info_->messages()[0].text2,
            "\x95 - Icon: Delete only matching objects from the current list.\n"
            "\x95 Trash Icons: Reset filters to their default values.");
  Choose(kCtlCriteriaEyepiece, kCtlCriteriaEyepieceList, 1);
  EXPECT_EQ(SelectionCriteria.EyepieceNumber, 1);
  EXPECT_EQ(Quit(), 0);
}

// The bottom buttons follow the screen's bottom and the long popups' lists
// are 19 rows high on tall screens, 13 on short ones, within the screen.
TEST_F(CriteriaForm, LayoutOfTallAndShortScreens) {
  const struct {
    int w, h, dpi, rows;
  } screens[] = {{240, 320, 96, 19}, {480, 640, 192, 19}, {320, 240, 96, 13}, {240, 400, 96, 19}};
  for (const auto& s : screens) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    Reset();
    Open({s.w, s.h, s.dpi});
    ASSERT_FALSE(HasFatalFailure());
    for (int id : {kCtlCriteriaBack, kCtlCriteriaNew, kCtlCriteriaAdd, kCtlCriteriaRemove})
      EXPECT_NEAR(plat::GetWindowRect(Control(id)).bottom, s.h - 2 * s.dpi / 96, 2) << id;
    EXPECT_NEAR(plat::GetWindowRect(Control(kCtlCriteriaRemove)).right, s.w - 4 * s.dpi / 96, 2);
    EXPECT_NEAR(plat::GetWindowRect(Control(kCtlCriteriaHelp)).right, s.w - 2 * s.dpi / 96, 2);
    // The date row on the screen, clear of the bottom buttons.
    for (int id : {kCtlCriteriaDate, kCtlCriteriaTime, kCtlCriteriaNow}) {
      const plat::Rect r = plat::GetWindowRect(Control(id));
      EXPECT_TRUE(plat::IsWindowVisible(Control(id))) << id;
      EXPECT_LE(r.right, s.w) << id;
      EXPECT_LE(r.bottom, s.h) << id;
      for (int button : {kCtlCriteriaBack, kCtlCriteriaNew, kCtlCriteriaAdd, kCtlCriteriaRemove}) {
        const plat::Rect b = plat::GetWindowRect(Control(button));
        EXPECT_FALSE(r.left < b.right && b.left < r.right && r.top < b.bottom && b.top < r.bottom) << id << " " << button;
      }
    }
    for (int trigger : {kCtlCriteriaCatalog, kCtlCriteriaType, kCtlCriteriaEyepiece, kCtlCriteriaConstellation}) {
      const plat::Rect list = plat::GetWindowRect(Control(trigger + 1));
      EXPECT_EQ(list.height(), s.rows * PopupRowHeight(Control(trigger))) << trigger;
      EXPECT_GE(list.top, 0) << trigger;
      EXPECT_LE(list.bottom, s.h) << trigger;
    }
    EXPECT_EQ(Quit(), 0);
  }
}

// The form at two screen sizes by day and at night, and on a short screen,
// and with its type list open.
TEST_F(CriteriaForm, Pictures) {
  std::vector<ScreenCase> screens(std::begin(kDayAndNightScreens), std::end(kDayAndNightScreens));
  screens.push_back({320, 240, 96, 0, "320x240_day"});
  for (const auto& s : screens) {
    SCOPED_TRACE(s.tag);
    Reset();
    StartQuietly({s.w, s.h, s.dpi});
    ASSERT_FALSE(HasFatalFailure());
    Preferences.NightMode = s.night;
    ApplyNightColors(s.night);
    SelectionCriteria.CatalogCode = kCatMessier;
    SelectionCriteria.ElevationRow = 5;
    SelectionCriteria.EyepieceNumber = 2;
    Reopen();
    ASSERT_FALSE(HasFatalFailure());
    Shot(std::string("criteria_") + s.tag + ".png");
    // The catalogue list opened by a tap, shot while it is open.
    bool shot = false;
    const plat::Rect trigger = plat::GetWindowRect(Control(kCtlCriteriaType));
    harness_->input().Tap(trigger.left + 10, (trigger.top + trigger.bottom) / 2);
    harness_->OnIdle([&] {
      if (shot || !PopupIsOpen(Control(kCtlCriteriaType))) return false;
      shot = true;
      Shot(std::string("criteria_types_") + s.tag + ".png");
      harness_->input().Tap(2, 2);
      return true;
    });
    harness_->RunUntil([&] { return shot && !PopupIsOpen(Control(kCtlCriteriaType)); });
    harness_->OnIdle({});
    Settle();
    EXPECT_TRUE(shot);
    for (const auto& m : info_->messages()) ADD_FAILURE() << m.text1 << " | " << m.text2;
    EXPECT_EQ(Quit(), 0);
  }
}


// The eyepiece popups of the criteria and of the observing log, opened: two
// orthoscopics of one long name differ by their focal lengths, every row's
// name and focal length stand apart, and the list lies inside the screen.
TEST_F(CriteriaForm, EyepiecePopupsShowWholeRowsWithTheirFocalLengths) {
  WriteEyepieces((home_ / "program" / "data").string(), {{"PL", "Plossl 32mm", 32.0f, 52.0f},
                                                         {"OR", "Orthoscopic 18mm", 18.0f, 45.0f},
                                                         {"OR", "Orthoscopic 12.5mm", 12.5f, 45.0f},
                                                         {"XWA", "Extra-wide 100\xB0 20mm", 20.0f, 100.0f}});
  const struct {
    const char* name;
    int trigger, list;
  } popups[] = {{"criteria", kCtlCriteriaEyepiece, kCtlCriteriaEyepieceList},
                {"log", kCtlObsLogEyepiece, kCtlObsLogEyepieceList}};
  for (const ScreenCase& s : kDayAndNightScreens) {
    for (const auto& popup : popups) {
      SCOPED_TRACE(std::string(s.tag) + " " + popup.name);
      Reset();
      StartQuietly({s.w, s.h, s.dpi});
      ASSERT_FALSE(HasFatalFailure());
      Preferences.NightMode = s.night;
      ApplyNightColors(s.night);
      if (popup.trigger == kCtlCriteriaEyepiece) {
        Reopen();
      } else {
        Command(kCmdObserverLog);
        ASSERT_TRUE(RunUntilForm(kFormObserverLog));
        Settle();
        Press(kCtlObsLogNew);
      }
      ASSERT_FALSE(HasFatalFailure());
      DrawnTexts drawn;
      bool shot = false;
      plat::Rect list{};
      std::vector<plat::TextDraw> rows;
      const plat::Rect trigger = plat::GetWindowRect(Control(popup.trigger));
      harness_->input().Tap(trigger.left + 10, (trigger.top + trigger.bottom) / 2);
      harness_->OnIdle([&] {
        if (shot || !PopupIsOpen(Control(popup.trigger))) return false;
        shot = true;
        list = plat::GetWindowRect(Control(popup.list));
        // The rows: the texts drawn on the list since the tap.
        for (const plat::TextDraw& t : drawn.draws())
          if (!t.visible.empty() && plat::Intersect(t.visible, list) == t.visible) rows.push_back(t);
        const fs::path dir = fs::path(ORV_BUILD_DIR) / "screenshots" / "criteria";
        fs::create_directories(dir);
        harness_->SaveScreenshot((dir / (std::string("eyepieces_") + popup.name + "_" + s.tag + ".png")).string());
        harness_->input().Tap(2, 2);
        return true;
      });
      harness_->RunUntil([&] { return shot && !PopupIsOpen(Control(popup.trigger)); });
      harness_->OnIdle({});
      Settle();
      ASSERT_TRUE(shot);
      EXPECT_GE(list.left, 0);
      EXPECT_LE(list.right, s.w);
      EXPECT_GE(list.top, 0);
      EXPECT_LE(list.bottom, s.h);

      for (const char* focal : {"32.0", "18.0", "12.5", "20.0"}) {
        const auto at = std::find_if(rows.begin(), rows.end(),
                                     [&](const plat::TextDraw& t) { return plat::U32ToUtf8(t.text).find(focal) != std::string::npos; });
        ASSERT_NE(at, rows.end()) << focal;
        EXPECT_LE(at->ink.right, list.right) << focal;
      }
      for (const plat::TextDraw& t : rows) {
        EXPECT_LE(t.ink.right, list.right) << plat::U32ToUtf8(t.text);
        for (const plat::TextDraw& u : rows) {
          if (&t == &u) continue;
          EXPECT_TRUE(plat::Intersect(t.ink, u.ink).empty())
              << plat::U32ToUtf8(t.text) << " over " << plat::U32ToUtf8(u.text);
        }
      }
      // Chosen, the 12.5 mm one labels its trigger with its focal length,
      // inside the trigger.
      drawn.clear();
      Choose(popup.trigger, popup.list, 3);
      harness_->SaveScreenshot((fs::path(ORV_BUILD_DIR) / "screenshots" / "criteria" /
                                (std::string("eyepiece_chosen_") + popup.name + "_" + s.tag + ".png"))
                                   .string());
      const plat::TextDraw* label = nullptr;
      for (const plat::TextDraw& t : drawn.draws())
        if (plat::U32ToUtf8(t.text).rfind("OR-", 0) == 0) label = &t;
      ASSERT_NE(label, nullptr);
      EXPECT_NE(plat::U32ToUtf8(label->text).find("-12"), std::string::npos) << plat::U32ToUtf8(label->text);
      EXPECT_LE(label->ink.right, label->box.right) << plat::U32ToUtf8(label->text);
      for (const auto& m : info_->messages()) ADD_FAILURE() << m.text1 << " | " << m.text2;
      EXPECT_EQ(Quit(), 0);
    }
  }
}

}  // namespace
