// Form 2600 "ObserverLog" in the running program: list and edit modes, a
// note written, saved, listed, opened and exported, the defaults of a new
// note, the note's picture and the road from the chart.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "app/main_menu_form.h"
#include "app/main_menu_summary.h"
#include "catalog/observer_log.h"
#include "catalog/observer_log_form.h"
#include "catalog/selection_list.h"
#include "compute/calendar.h"
#include "platform/text.h"
#include "platform/dialog.h"
#include "platform/msgbox.h"
#include "platform/surface.h"
#include "platform/system.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "resources/ids.h"
#include "resources/observer_log_template.h"
#include "shell/color_scheme.h"
#include "shell/fields.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "shell/popups.h"
#include "tests/app/app_fixture.h"
#include "tests/support/drawn_texts.h"
#include "tests/support/observer_site.h"
#include "tests/support/reference_table.h"
#include "tests/support/screen_cases.h"

namespace fs = std::filesystem;

namespace {

class ObserverLogForm : public AppTest {
 protected:
  void TearDown() override {
    Preferences.NightMode = 0;
    ApplyNightColors(0);
    SetObsLogDateSelector(nullptr);
    ObsLogMode = 0;
    ObsLogReturnFlag = 0;
    AppTest::TearDown();
  }
  void OpenLog() {
    Command(kCmdObserverLog);
    ASSERT_TRUE(RunUntilForm(kFormObserverLog));
    Settle();
  }
  std::string Field(int id) const {
    char text[256] = "";
    GetField(id, text, sizeof text);
    return text;
  }
  bool Shown(int id) const { return plat::IsWindowVisible(plat::GetDialogItem(OpenFormWindow, id)); }
  int ListRows() const { return GetListRowCount(plat::GetDialogItem(OpenFormWindow, kCtlObsLogList)); }
  void ChooseRow(int row) { SelectListRow(plat::GetDialogItem(OpenFormWindow, kCtlObsLogList), row); }
  std::string Shot(const std::string& name) const {
    const fs::path dir = fs::path(ORV_BUILD_DIR) / "screenshots" / "observer_log";
    fs::create_directories(dir);
    const std::string path = (dir / name).string();
    EXPECT_TRUE(harness_->SaveScreenshot(path)) << path;
    return path;
  }
  fs::path Logs() const { return home_ / "userlogs"; }
};

// The headless road at both sizes, by day and at night: New, "M 31", Save,
// the list shows "M 31.log", Open, the picture from shots/, "Memo" export.
TEST_F(ObserverLogForm, ANoteWrittenSavedOpenedAndExported) {
  for (const ScreenCase& s : kDayAndNightScreens) {
    SCOPED_TRACE(s.tag);
    ResetProgramState();
    fs::remove_all(Logs());
    fs::create_directories(home_ / "shots");
    fs::copy_file(ORV_TEST_DATA "/obslog_shot.jpg", home_ / "shots" / "20070326M 31.jpg",
                  fs::copy_options::overwrite_existing);
    StartQuietly({s.w, s.h, s.dpi});
    ASSERT_FALSE(HasFatalFailure());
    Preferences.NightMode = s.night;
    ApplyNightColors(s.night);
    DrawnTexts drawn;
    OpenLog();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Title(), "ObserverLog");
    EXPECT_TRUE(Shown(kCtlObsLogList));
    EXPECT_FALSE(Shown(kCtlObsLogObject));

    Press(kCtlObsLogNew);
    EXPECT_EQ(ObsLogMode, 2);
    EXPECT_TRUE(Shown(kCtlObsLogObject));
    EXPECT_FALSE(Shown(kCtlObsLogList));
    EXPECT_EQ(Field(kCtlObsLogDate), "03/26/2007");
    EXPECT_EQ(Field(kCtlObsLogTime), "21:00");
    EXPECT_EQ(Field(kCtlObsLogFilter), "None");
    Shot(std::string("edit_") + s.tag + ".png");

    SetField(kCtlObsLogObject, "M 31");
    SetField(kCtlObsLogComments, "Dust lane seen; M 32 and M 110 too.");
    Press(kCtlObsLogSave);
    EXPECT_EQ(ObsLogMode, 0);
    EXPECT_TRUE(fs::is_regular_file(Logs() / "M 31.log"));
    ASSERT_EQ(ListRows(), 1);
    EXPECT_STREQ(NameArrayAt(ObsLogNames, 0), "M 31.log");
    ChooseRow(0);
    // The file rows in the form's own font, the "Memo" button's.
    EXPECT_EQ(drawn.LineHeight("M 31.log"), drawn.LineHeight("Memo"));
    EXPECT_GT(drawn.LineHeight("Memo"), 0);
    Shot(std::string("list_") + s.tag + ".png");

    Press(kCtlObsLogOpen);
    EXPECT_EQ(ObsLogMode, 3);
    EXPECT_EQ(Field(kCtlObsLogObject), "M 31");
    EXPECT_EQ(Field(kCtlObsLogComments), "Dust lane seen; M 32 and M 110 too.");
    // The picture stays over the form until a tap.
    info_->clear();
    bool pictured = false;
    plat::PostMessage(OpenFormWindow, plat::msg::kCommand, plat::MakeCommandParam(kCtlObsLogPicture));
    harness_->OnIdle([&] {
      if (pictured || !plat::IsModalDialogRunning()) return false;
      pictured = true;
      Shot(std::string("picture_") + s.tag + ".png");
      harness_->input().Tap(5, 100);
      return true;
    });
    harness_->RunUntil([&] { return pictured && !plat::IsModalDialogRunning(); });
    harness_->OnIdle({});
    Settle();
    EXPECT_TRUE(pictured);
    for (const auto& m : info_->messages()) ADD_FAILURE() << m.text1 << " | " << m.text2;
    EXPECT_EQ(Field(kCtlObsLogObject), "M 31");
    Press(kCtlObsLogCancel);
    EXPECT_EQ(ObsLogMode, 0);

    int asked = 0;
    auto previous = plat::SetMessageBoxScript([&](std::string_view, std::string_view, uint32_t type) {
      asked += type == plat::mb::kYesNo;
      return plat::kIdYes;
    });
    Press(kCtlObsLogMemo);
    plat::SetMessageBoxScript(previous);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(Said("1 Observer log exported."));
    EXPECT_TRUE(fs::is_regular_file(Logs() / "logs_1.txt"));
    EXPECT_EQ(Quit(), 0);
  }
}

namespace {

// The rows of a ";"-separated file as Python's csv module reads it (the
// reader spreadsheets follow: fields with ";" or quotes between quotes);
// nothing when python3 is not there.
std::vector<std::vector<std::string>> ReadAsSpreadsheet(const fs::path& file) {
  std::vector<std::vector<std::string>> rows;
  const std::string command =
      "python3 -c \"import csv,sys\n"
      "for row in csv.reader(open(sys.argv[1], encoding='utf-8', newline=''), delimiter=';'):\n"
      "    print('\\x1f'.join(row))\" '" + file.string() + "' 2>/dev/null";
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return rows;
  std::string out;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
  ::pclose(p);
  for (size_t at = 0; at < out.size();) {
    const size_t end = out.find('\n', at);
    const std::string line = out.substr(at, end == std::string::npos ? std::string::npos : end - at);
    std::vector<std::string> fields;
    for (size_t f = 0;;) {
      const size_t next = line.find('\x1f', f);
      fields.push_back(line.substr(f, next == std::string::npos ? std::string::npos : next - f));
      if (next == std::string::npos) break;
      f = next + 1;
    }
    rows.push_back(fields);
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return rows;
}

}  // namespace

// A note's texts typed with ";" and quotes, its sky rated Poor and Good:
// the export says which file it wrote, and a spreadsheet's reader finds
// every text as typed and the ratings as words.
TEST_F(ObserverLogForm, TheExportReadsBackInASpreadsheetAsTyped) {
  StartQuietly();
  OpenLog();
  Press(kCtlObsLogNew);
  const std::string comments = "Dust lane; M 32 \"and\" M 110 too; 5\xB0 east";
  SetField(kCtlObsLogObject, "M 31; core");
  SetField(kCtlObsLogComments, comments.c_str());
  SetField(kCtlObsLogScope, "Dob; 8\"");
  ASSERT_TRUE(ChooseInPopup(kCtlObsLogTransparency, kCtlObsLogTransparencyList, 2));
  ASSERT_TRUE(ChooseInPopup(kCtlObsLogSeeing, kCtlObsLogSeeingList, 1));
  Press(kCtlObsLogSave);
  ASSERT_EQ(ObsLogMode, 0);
  auto previous = plat::SetMessageBoxScript([](std::string_view, std::string_view, uint32_t) { return plat::kIdYes; });
  info_->clear();
  Press(kCtlObsLogMemo);
  plat::SetMessageBoxScript(previous);
  const fs::path exported = Logs() / "logs_1.txt";
  ASSERT_FALSE(info_->messages().empty());
  EXPECT_EQ(info_->messages().back().text1, "1 Observer log exported.");
  EXPECT_EQ(info_->messages().back().text2, "In " + exported.string());
  EXPECT_EQ(Quit(), 0);
  std::ifstream in(exported, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), {}};
  // The line as written: each text as typed (UTF-8), quoted where it must be.
  EXPECT_NE(text.find(";\"M 31; core\";"), std::string::npos) << text;
  EXPECT_NE(text.find(";Poor;Good;\"Dob; 8\"\"\";"), std::string::npos) << text;
  EXPECT_NE(text.find(";\"Dust lane; M 32 \"\"and\"\" M 110 too; 5\xC2\xB0 east\"\n"), std::string::npos) << text;
  const auto rows = ReadAsSpreadsheet(exported);
  if (rows.empty()) GTEST_SKIP() << "python3 reads no file here";
  ASSERT_EQ(rows.size(), 3u);
  ASSERT_EQ(rows[1].size(), 17u);
  EXPECT_EQ(rows[1][11], "Transparency");
  ASSERT_EQ(rows[2].size(), 17u);
  EXPECT_EQ(rows[2][2], "M 31; core");
  EXPECT_EQ(rows[2][11], "Poor");
  EXPECT_EQ(rows[2][12], "Good");
  EXPECT_EQ(rows[2][13], "Dob; 8\"");
  EXPECT_EQ(rows[2][16], "Dust lane; M 32 \"and\" M 110 too; 5\xC2\xB0 east");
}

// A note whose file name fills a list slot (63 characters) opened: nothing
// of the list's row shows in the note, beside the clock or anywhere its row
// has no control; at both sizes, by day and at night.
TEST_F(ObserverLogForm, ALongNoteNameLeavesNothingInTheNote) {
  const std::string name = "Andromeda Galaxy and its companions M32 and M110 seen tonig.log";
  ASSERT_EQ(name.size(), 63u);
  for (const ScreenCase& s : kDayAndNightScreens) {
    SCOPED_TRACE(s.tag);
    ResetProgramState();
    fs::remove_all(Logs());
    fs::create_directories(Logs());
    ObsLogRecord rec{};
    rec.CheckWord = kObsLogCheckWord;
    std::snprintf(rec.Name, sizeof rec.Name, "%s", "M 31");
    rec.Year = 2026, rec.Month = 12, rec.Day = 15, rec.Hour = 21, rec.Minute = 30;
    std::ofstream(Logs() / name, std::ios::binary).write(reinterpret_cast<const char*>(&rec), sizeof rec);
    StartQuietly({s.w, s.h, s.dpi});
    ASSERT_FALSE(HasFatalFailure());
    Preferences.NightMode = s.night;
    ApplyNightColors(s.night);
    OpenLog();
    ASSERT_EQ(ListRows(), 1);
    ChooseRow(0);
    Press(kCtlObsLogOpen);
    ASSERT_EQ(Field(kCtlObsLogObject), "M 31");
    Shot(std::string("long_name_") + s.tag + ".png");
    // The clock's row right of the clock, to the screen's edge.
    const plat::Rect clock = plat::GetWindowRect(plat::GetDialogItem(OpenFormWindow, kCtlObsLogClock));
    const plat::Surface& screen = plat::Screen();
    const plat::Pixel back = plat::ToPixel(GetBackColor());
    int other = 0;
    for (int y = clock.top; y < clock.bottom; ++y)
      for (int x = clock.right; x < screen.width(); ++x) other += screen.get(x, y) != back;
    EXPECT_EQ(other, 0);
    Press(kCtlObsLogCancel);
    EXPECT_EQ(Quit(), 0);
  }
}

// The Visual Limit takes a magnitude: anything else is refused on Save,
// naming the field, and the note stays on the screen unsaved; a magnitude
// (an empty field is 0) is kept in tenths.
TEST_F(ObserverLogForm, VisualLimitRefusesWhatItCannotHold) {
  StartQuietly();
  OpenLog();
  struct Case {
    const char* typed;
    bool refused;
    int tenths;
  } cases[] = {{"2147483648", true, 0}, {"-1e308", true, 0}, {"nan", true, 0},  {"31", true, 0},
               {"6.5.1", true, 0},      {"+6,4", false, 64}, {"-2.5", false, -25}, {"", false, 0},
               {" 12 ", false, 120}};
  int saved = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Press(kCtlObsLogNew);
    const std::string name = "Note " + std::to_string(saved);
    SetField(kCtlObsLogObject, name.c_str());
    SetField(kCtlObsLogVisualLimit, c.typed);
    info_->clear();
    Press(kCtlObsLogSave);
    if (c.refused) {
      EXPECT_TRUE(Said("Visual Limit: type a magnitude from -30 to 30."));
      EXPECT_EQ(ObsLogMode, 2);
      EXPECT_FALSE(fs::exists(Logs() / (name + ".log")));
      Press(kCtlObsLogCancel);
      continue;
    }
    EXPECT_EQ(ObsLogMode, 0);
    ASSERT_TRUE(fs::is_regular_file(Logs() / (name + ".log")));
    ++saved;
    ASSERT_EQ(ListRows(), saved);
    for (int row = 0; row < saved; ++row) {
      if (std::string(NameArrayAt(ObsLogNames, row)) != name + ".log") continue;
      ChooseRow(row);
      Press(kCtlObsLogOpen);
      char shown[16];
      std::snprintf(shown, sizeof shown, "%.1f", c.tenths / 10.0);
      EXPECT_EQ(Field(kCtlObsLogVisualLimit), shown);
      Press(kCtlObsLogCancel);
    }
  }
  EXPECT_EQ(saved, 4);
  EXPECT_EQ(Quit(), 0);
}

// A note outlives the program.
TEST_F(ObserverLogForm, ANoteIsThereAfterARestart) {
  StartQuietly();
  OpenLog();
  Press(kCtlObsLogNew);
  SetField(kCtlObsLogObject, "Comet Holmes");
  Press(kCtlObsLogSave);
  EXPECT_EQ(Quit(), 0);
  ResetProgramState();
  StartQuietly();
  OpenLog();
  ASSERT_EQ(ListRows(), 1);
  EXPECT_STREQ(NameArrayAt(ObsLogNames, 0), "Comet Holmes.log");
  ChooseRow(0);
  Press(kCtlObsLogOpen);
  EXPECT_EQ(Field(kCtlObsLogObject), "Comet Holmes");
  EXPECT_EQ(Quit(), 0);
}

// A new note is rebuilt from its defaults when its date changes; an edited
// note always shows its own date.
int ChosenYear = 2007;
int ChooseAnotherDate(int* year, int* month, int* day, int* hour, int* minute, int* second) {
  *year = ChosenYear, *month = 6, *day = 15, *hour = 12, *minute = 30, *second = 0;
  return 1;
}

TEST_F(ObserverLogForm, DatesOfNewAndEditedNotes) {
  StartQuietly();
  SetObsLogDateSelector(ChooseAnotherDate);
  OpenLog();
  Press(kCtlObsLogNew);
  const ObsLogRecord night = *ObsLogData;
  SetField(kCtlObsLogObject, "typed");
  plat::SendMessage(OpenFormWindow, kMsgFieldTapped, kCtlObsLogDate, 0);
  Settle();
  EXPECT_EQ(Field(kCtlObsLogDate), "06/15/2007");
  EXPECT_EQ(Field(kCtlObsLogTime), "12:30");
  EXPECT_EQ(Field(kCtlObsLogObject), "");  // rebuilt
  // Noon in June against 21:00 in March: the Sun is up, the Moon another phase.
  EXPECT_LT(night.SunAltitude, -10);
  EXPECT_GT(ObsLogData->SunAltitude, 10);
  EXPECT_NE(ObsLogData->MoonPercent, night.MoonPercent);
  EXPECT_LT(ObsLogData->VisualLimit10, night.VisualLimit10);
  SetField(kCtlObsLogObject, "dated");
  Press(kCtlObsLogSave);

  ChooseRow(0);
  Press(kCtlObsLogOpen);
  ChosenYear = 2010;
  plat::SendMessage(OpenFormWindow, kMsgFieldTapped, kCtlObsLogDate, 0);
  Settle();
  EXPECT_EQ(Field(kCtlObsLogDate), "06/15/2007");  // the note's own
  ChosenYear = 2007;
  EXPECT_EQ(Quit(), 0);
}

// A new note gives the Moon's lit percentage and the Sun's altitude to the
// nearest whole number, at moments whose values sit in a number's upper half
// (PyEphem, tests/reference/log_note_sky.csv): the altitude the reference's
// rounded, the percentage the main menu's (the program's phase is good to
// 0.3 %: within one of the reference's). Mended: the note cut them (36 %
// beside the main menu's 37 %).
const ReferenceTable::Row* SkyRow = nullptr;
int ChooseSkyRowDate(int* year, int* month, int* day, int* hour, int* minute, int* second) {
  const ReferenceTable::Row& r = *SkyRow;
  *year = int(r("year")), *month = int(r("month")), *day = int(r("day"));
  *hour = int(r("hour")), *minute = int(r("minute")), *second = 0;
  return 1;
}

TEST_F(ObserverLogForm, ANewNotesSkyIsRoundedAsTheMainMenusPhase) {
  StartQuietly();
  SetObsLogDateSelector(ChooseSkyRowDate);
  const ReferenceTable table("log_note_sky.csv");
  OpenLog();
  for (const ReferenceTable::Row& r : table) {
    SkyRow = &r;
    SCOPED_TRACE(r.text("site") + " " + r.text("year") + "-" + r.text("month") + "-" + r.text("day") + " " +
                 r.text("hour") + ":" + r.text("minute"));
    PlaceObserverSite(r("lat"), r("lon_east"), int(r("offset")));
    Press(kCtlObsLogNew);
    DrawnTexts drawn;
    plat::SendMessage(OpenFormWindow, kMsgFieldTapped, kCtlObsLogDate, 0);
    Settle();
    const int percent = ObsLogData->MoonPercent;
    EXPECT_LE(std::abs(percent - int(std::lround(r("moon_percent")))), 1);
    EXPECT_EQ(ObsLogData->SunAltitude, int(std::lround(r("sun_alt"))));
    EXPECT_GE(drawn.LineHeight(std::to_string(percent) + "%"), 0) << "the note's percentage is not drawn";
    SetCurrentDateTime(int(r("year")), int(r("month")), int(r("day")), int(r("hour")), int(r("minute")), 0);
    EXPECT_EQ(HomePhaseText(ComputeHomeValues().moonPhase), ": " + std::to_string(percent) + "%");
    Press(kCtlObsLogCancel);
  }
  SkyRow = nullptr;
  EXPECT_EQ(Quit(), 0);
}

// From the chart: the chart list's current object; save and cancel go back.
TEST_F(ObserverLogForm, ANoteFromTheChartReturnsToIt) {
  for (int saving = 0; saving < 2; ++saving) {
    ResetProgramState();
    StartQuietly();
    SelectionEntry& e = SelectionList.entries[0];
    e = SelectionEntry{};
    e.SetName("NGC 7000");
    e.SetTypeIndex(5);
    e.SetMagnitude10(40);
    e.SetPosition(20.98f, 44.33f);
    SelectionList.shownEntries.assign(1, &e);
    SelectionList.shownIndex.assign(1, 0);
    SelectionList.shownCount = 1;
    SelectionList.entryCount = 1;
    SelectionList.currentRow = 0;
    GotoForm(kFormSkyChart);
    ASSERT_TRUE(RunUntilForm(kFormSkyChart));
    OpenObserverLogEntry();
    ASSERT_TRUE(RunUntilForm(kFormObserverLog));
    Settle();
    EXPECT_EQ(Field(kCtlObsLogObject), "NGC 7000");
    EXPECT_EQ(ObsLogData->Type, 5);
    EXPECT_EQ(ObsLogData->Magnitude, 4);
    EXPECT_FLOAT_EQ(ObsLogData->Ra, 20.98f);
    Press(saving ? kCtlObsLogSave : kCtlObsLogCancel);
    EXPECT_EQ(Title(), "SkyChart") << saving;
    EXPECT_EQ(fs::exists(Logs() / "NGC 7000.log"), saving == 1);
    EXPECT_EQ(ObsLogReturnFlag, 0);
    EXPECT_EQ(Quit(), 0);
  }
}

TEST_F(ObserverLogForm, OpenDeleteAndPictureNeedTheirInput) {
  StartQuietly();
  OpenLog();
  Press(kCtlObsLogNew);
  SetField(kCtlObsLogObject, "kept");
  Press(kCtlObsLogSave);
  info_->clear();
  Press(kCtlObsLogOpen);
  EXPECT_TRUE(Said("Please select an observation log."));
  EXPECT_EQ(ObsLogMode, 0);
  info_->clear();
  Press(kCtlObsLogDelete);
  EXPECT_TRUE(info_->messages().empty());
  EXPECT_TRUE(fs::exists(Logs() / "kept.log"));

  Press(kCtlObsLogNew);
  SetField(kCtlObsLogObject, "");
  Press(kCtlObsLogPicture);
  EXPECT_TRUE(Said("You should type an object (or event) name"));
  SetField(kCtlObsLogObject, "M 31, Andromeda");
  info_->clear();
  Press(kCtlObsLogPicture);
  ASSERT_EQ(info_->messages().size(), 1u);
  EXPECT_EQ(info_->messages()[0].text1, "20070326M 31.jpg");
  // A name that cannot be a file: refused, the note stays on the screen.
  SetField(kCtlObsLogObject, "M 31/M 32");
  info_->clear();
  Press(kCtlObsLogSave);
  EXPECT_TRUE(Said("A note name can't hold / \\ or .."));
  EXPECT_EQ(ObsLogMode, 2);
  EXPECT_EQ(Field(kCtlObsLogObject), "M 31/M 32");

  Press(kCtlObsLogCancel);
  ChooseRow(0);
  Press(kCtlObsLogDelete);
  EXPECT_FALSE(fs::exists(Logs() / "kept.log"));
  EXPECT_EQ(ListRows(), 0);
  EXPECT_EQ(Quit(), 0);
}

// A note's picture that is no picture (random bytes; a sparse 2 GiB file):
// with the real information box answered, the box names the file, and the
// program answers taps afterwards: the note saved with a tap on Save is
// written.
TEST_F(ObserverLogForm, ABrokenPictureLeavesTheLogAnswering) {
  const struct {
    const char* name;
    std::function<void(const fs::path&)> write;
    const char* text1;
  } cases[] = {
      {"random bytes",
       [](const fs::path& p) {
         std::string bytes(50000, '\0');
         uint32_t x = 12345;
         for (char& c : bytes) c = char((x = x * 1103515245u + 12345u) >> 24);
         std::ofstream(p, std::ios::binary) << bytes;
       },
       "This file cannot be read as a picture:"},
      {"a sparse 2 GiB file",
       [](const fs::path& p) {
         std::ofstream(p, std::ios::binary) << "x";
         fs::resize_file(p, uintmax_t(2) << 30);
       },
       "This file cannot be read as a picture:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetProgramState();
    fs::remove_all(Logs());
    fs::create_directories(home_ / "shots");
    c.write(home_ / "shots" / "20070326M 31.jpg");
    StartQuietly();
    ASSERT_FALSE(HasFatalFailure());
    OpenLog();
    ASSERT_FALSE(HasFatalFailure());
    Press(kCtlObsLogNew);
    SetField(kCtlObsLogObject, "M 31");
    SetField(kCtlObsLogComments, "seen");
    boxes_.clear();
    AnswerRealBoxes();
    Tap(kCtlObsLogPicture);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text1, c.text1);
    EXPECT_NE(boxes_[0].text2.find("20070326M 31.jpg"), std::string::npos) << boxes_[0].text2;
    EXPECT_FALSE(plat::IsModalDialogRunning());
    EXPECT_EQ(Title(), "ObserverLog");
    Shot(std::string("broken_picture_") + (c.name[0] == 'r' ? "random" : "sparse") + ".png");
    // A tap on Save writes the note.
    Tap(kCtlObsLogSave);
    EXPECT_EQ(ObsLogMode, 0);
    EXPECT_TRUE(fs::is_regular_file(Logs() / "M 31.log"));
    EXPECT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(Quit(), 0);
    fs::remove(home_ / "shots" / "20070326M 31.jpg");
  }
}

// The top-level window of the text entry, other than the open form.
plat::WindowId ObsLogEntryDialog() {
  for (plat::WindowId w : plat::GetTopLevelWindows())
    if (w != OpenFormWindow && plat::GetDialogItem(w, kCtlEditFieldText)) return w;
  return 0;
}

// A note written elsewhere may hold texts longer than the typed limit (up to
// what the text entry holds): tapping a field and leaving the entry by OK or
// Cancel, then saving, keeps every byte, 8-bit ones and line breaks included.
TEST_F(ObserverLogForm, TappingAFieldNeverCutsTheNotesText) {
  ObsLogRecord note{};
  note.CheckWord = kObsLogCheckWord;
  std::snprintf(note.Name, sizeof note.Name, "Long note \xE9");
  note.Year = 2007, note.Month = 3, note.Day = 26, note.Hour = 21, note.Minute = 5;
  std::string comments;
  while (comments.size() < 255) comments += "Seen at 150x \xE9\x81\x95, dust lane\n";
  comments.resize(255);
  std::snprintf(note.Comments, sizeof note.Comments, "%s", comments.c_str());
  std::memset(note.Location, 'L', sizeof note.Location - 1);
  std::memset(note.Scope, 'S', sizeof note.Scope - 1);
  std::memset(note.Filter, 'F', sizeof note.Filter - 1);
  fs::create_directories(Logs());
  std::ofstream(Logs() / "Long note \xE9.log", std::ios::binary)
      << std::string(reinterpret_cast<const char*>(&note), sizeof note);
  StartQuietly();
  OpenLog();
  ChooseRow(0);
  Press(kCtlObsLogOpen);
  ASSERT_EQ(ObsLogMode, 3);
  for (int id : {kCtlObsLogComments, kCtlObsLogLocation, kCtlObsLogScope, kCtlObsLogFilter, kCtlObsLogObject})
    for (int button : {plat::kIdOk, plat::kIdCancel}) {
      bool answered = false;
      harness_->OnIdle([&] {
        const plat::WindowId entry = ObsLogEntryDialog();
        if (answered || !entry) return false;
        answered = true;
        plat::PostMessage(entry, plat::msg::kCommand, plat::MakeCommandParam(button));
        return true;
      });
      plat::PostMessage(OpenFormWindow, kMsgFieldTapped, static_cast<uintptr_t>(id));
      harness_->RunUntil([&] { return answered && !ObsLogEntryDialog(); });
      harness_->OnIdle({});
      Settle();
      EXPECT_TRUE(answered) << id;
    }
  Press(kCtlObsLogSave);
  ASSERT_EQ(ObsLogMode, 0);
  std::ifstream in(Logs() / "Long note \xE9.log", std::ios::binary);
  const std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(stored.size(), sizeof note);
  ObsLogRecord saved{};
  std::memcpy(&saved, stored.data(), sizeof saved);
  EXPECT_EQ(std::string(saved.Comments), comments);
  EXPECT_STREQ(saved.Location, note.Location);
  EXPECT_STREQ(saved.Scope, note.Scope);
  EXPECT_STREQ(saved.Filter, note.Filter);
  EXPECT_STREQ(saved.Name, note.Name);
  EXPECT_EQ(Quit(), 0);
}

// A note's name holds 19 characters: its entry takes no more, so the name
// saved is the name shown; Return ends the entry as OK does.
TEST_F(ObserverLogForm, TheNameEntryTakesWhatANoteHolds) {
  StartQuietly();
  OpenLog();
  Press(kCtlObsLogNew);
  SetField(kCtlObsLogObject, "");
  bool typed = false;
  harness_->OnIdle([&] {
    if (typed || !ObsLogEntryDialog() || harness_->input().pendingSteps() > 0) return false;
    harness_->input().Type("NGC 7000 North America");
    harness_->input().Key(plat::key::kReturn);
    typed = true;
    return true;
  });
  plat::PostMessage(OpenFormWindow, kMsgFieldTapped, static_cast<uintptr_t>(kCtlObsLogObject));
  harness_->RunUntil([&] { return typed && !ObsLogEntryDialog() && harness_->input().pendingSteps() == 0; });
  harness_->OnIdle({});
  Settle();
  EXPECT_FALSE(ObsLogEntryDialog());
  EXPECT_EQ(Field(kCtlObsLogObject), "NGC 7000 North Amer");
  Press(kCtlObsLogSave);
  EXPECT_TRUE(fs::is_regular_file(Logs() / "NGC 7000 North Amer.log"));
  EXPECT_EQ(Quit(), 0);
}

TEST(ObsLogPicture, NameIsDatePlusNameUpToTheComma) {
  const struct {
    int y, m, d;
    const char* name;
    const char* want;
  } cases[] = {{2007, 3, 26, "M 31, Andromeda", "20070326M 31"},
               {2010, 12, 1, "Jupiter", "20101201Jupiter"},
               {2010, 12, 1, ",lead", "20101201"}};
  for (const auto& c : cases) EXPECT_EQ(ObsLogPictureName(c.y, c.m, c.d, c.name), c.want);
}

// A note on M1 on each of two nights: the second takes a free name and both
// stay; the second opened, edited and saved again stays in its own file.
TEST_F(ObserverLogForm, TwoNotesOnOneObjectBothStay) {
  const auto readNote = [&](const char* file) {
    std::ifstream in(Logs() / file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    ObsLogRecord rec{};
    EXPECT_EQ(DecodeObsLogRecord(bytes.data(), bytes.size(), &rec), 1) << file;
    return rec;
  };
  const struct {
    plat::DateTime night;
    const char* comments;
  } nights[] = {{{2007, 3, 26, 21, 0, 0}, "first night"}, {{2007, 4, 2, 22, 0, 0}, "second night"}};
  for (const auto& n : nights) {
    ResetProgramState();
    plat::HarnessOptions options;
    options.start = n.night;
    StartQuietly(options);
    ASSERT_FALSE(HasFatalFailure());
    OpenLog();
    Press(kCtlObsLogNew);
    SetField(kCtlObsLogObject, "M1");
    SetField(kCtlObsLogComments, n.comments);
    Press(kCtlObsLogSave);
    EXPECT_EQ(Quit(), 0);
  }
  std::vector<std::string> files;
  for (const auto& f : fs::directory_iterator(Logs())) files.push_back(f.path().filename().string());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"M1.log", "M1_2.log"}));
  EXPECT_STREQ(readNote("M1.log").Comments, "first night");
  EXPECT_STREQ(readNote("M1_2.log").Comments, "second night");
  EXPECT_STREQ(readNote("M1_2.log").Name, "M1");

  // The second opened, edited, saved: in place.
  ResetProgramState();
  StartQuietly();
  OpenLog();
  ASSERT_EQ(ListRows(), 2);
  int second = -1;
  for (int i = 0; i < ObsLogCount(); ++i)
    if (std::strcmp(NameArrayAt(ObsLogNames, i), "M1_2.log") == 0) second = i;
  ASSERT_GE(second, 0);
  ChooseRow(second);
  Press(kCtlObsLogOpen);
  EXPECT_EQ(Field(kCtlObsLogComments), "second night");
  SetField(kCtlObsLogComments, "second night, seen again");
  Press(kCtlObsLogSave);
  EXPECT_EQ(Quit(), 0);
  files.clear();
  for (const auto& f : fs::directory_iterator(Logs())) files.push_back(f.path().filename().string());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"M1.log", "M1_2.log"}));
  EXPECT_STREQ(readNote("M1.log").Comments, "first night");
  EXPECT_STREQ(readNote("M1_2.log").Comments, "second night, seen again");
}

// An opened note given another object moves to that object's file: the new
// file is written whole, then the old one goes; a note already there under
// that name stays and the moved one takes the next free name. A move whose
// write fails leaves the old file as it was.
TEST_F(ObserverLogForm, AnOpenedNoteGivenAnotherObjectMoves) {
  const auto files = [&] {
    std::vector<std::string> names;
    for (const auto& f : fs::directory_iterator(Logs())) names.push_back(f.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  };
  const auto comments = [&](const std::string& file) {
    std::ifstream in(Logs() / file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    ObsLogRecord rec{};
    EXPECT_EQ(DecodeObsLogRecord(bytes.data(), bytes.size(), &rec), 1) << file;
    return std::string(rec.Comments);
  };
  const struct {
    const char* what;
    const char* other;  // a note already there, or null
    const char* to;
    bool full;  // the disk fills during the save
    std::vector<std::string> after;
    const char* moved;  // the file that holds the moved note
  } cases[] = {
      {"a free name", nullptr, "M2", false, {"M2.log"}, "M2.log"},
      {"a name taken", "M3", "M3", false, {"M3.log", "M3_2.log"}, "M3_2.log"},
      {"a full disk", nullptr, "M2", true, {"M1.log"}, "M1.log"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResetProgramState();
    fs::remove_all(Logs());
    StartQuietly();
    ASSERT_FALSE(HasFatalFailure());
    OpenLog();
    for (const char* name : {"M1", c.other}) {
      if (!name) continue;
      Press(kCtlObsLogNew);
      SetField(kCtlObsLogObject, name);
      SetField(kCtlObsLogComments, (std::string("note on ") + name).c_str());
      Press(kCtlObsLogSave);
    }
    int row = -1;
    for (int i = 0; i < ObsLogCount(); ++i)
      if (std::strcmp(NameArrayAt(ObsLogNames, i), "M1.log") == 0) row = i;
    ASSERT_GE(row, 0);
    ChooseRow(row);
    Press(kCtlObsLogOpen);
    SetField(kCtlObsLogObject, c.to);
    info_->clear();
    struct rlimit limit {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    auto previous = ::signal(SIGXFSZ, SIG_IGN);
    if (c.full) {
      struct rlimit small = limit;
      small.rlim_cur = 16;
      ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    }
    Press(kCtlObsLogSave);
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::signal(SIGXFSZ, previous);
    EXPECT_EQ(info_->messages().empty(), !c.full);
    if (c.full) Press(kCtlObsLogCancel);
    EXPECT_EQ(Quit(), 0);
    EXPECT_EQ(files(), c.after);
    EXPECT_EQ(comments(c.moved), "note on M1");
    if (c.other) {
      EXPECT_EQ(comments(std::string(c.other) + ".log"), std::string("note on ") + c.other);
    }
  }
}

// A note on "M°31" (° is byte 0xB0 in the program's texts): its file is
// named in UTF-8, every name in userlogs/ is UTF-8, the export is UTF-8; the
// note opens again in the next run under its own name; an older note whose
// file name is Windows-1252 still opens.
TEST_F(ObserverLogForm, NamesAndExportsAreUtf8AndReadBack) {
  StartQuietly();
  OpenLog();
  Press(kCtlObsLogNew);
  SetField(kCtlObsLogObject, "M\xB0" "31");
  SetField(kCtlObsLogComments, "Caf\xE9 light 5\xB0 east");
  Press(kCtlObsLogSave);
  EXPECT_EQ(Quit(), 0);
  EXPECT_TRUE(fs::is_regular_file(Logs() / "M\xC2\xB0" "31.log"));
  // A note file of an older version, named in Windows-1252.
  {
    std::ifstream in(Logs() / "M\xC2\xB0" "31.log", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    ObsLogRecord old{};
    ASSERT_EQ(DecodeObsLogRecord(bytes.data(), bytes.size(), &old), 1);
    std::snprintf(old.Name, sizeof old.Name, "%s", "NGC 6\xE9");
    std::ofstream(Logs() / "NGC 6\xE9.log", std::ios::binary).write(reinterpret_cast<const char*>(&old), sizeof old);
  }

  ResetProgramState();
  StartQuietly();
  OpenLog();
  ASSERT_EQ(ListRows(), 2);
  for (const char* row : {"M\xB0" "31.log", "NGC 6\xE9.log"}) {
    SCOPED_TRACE(row);
    int found = -1;
    for (int i = 0; i < ObsLogCount(); ++i)
      if (NameArrayName(ObsLogNames, i) == row) found = i;
    ASSERT_GE(found, 0);
    info_->clear();
    ChooseRow(found);
    Press(kCtlObsLogOpen);
    EXPECT_TRUE(info_->messages().empty());
    EXPECT_EQ(Field(kCtlObsLogObject) + ".log", row);
    EXPECT_EQ(Field(kCtlObsLogComments), "Caf\xE9 light 5\xB0 east");
    Press(kCtlObsLogCancel);
  }
  // Two exports: the second goes to the next number and leaves the first
  // as it was; each file's header carries the number of its name.
  auto previous = plat::SetMessageBoxScript([](std::string_view, std::string_view, uint32_t) { return plat::kIdYes; });
  Press(kCtlObsLogMemo);
  const auto readExport = [&](const char* name) {
    std::ifstream in(Logs() / name, std::ios::binary);
    return std::string{std::istreambuf_iterator<char>(in), {}};
  };
  const std::string first = readExport("logs_1.txt");
  Press(kCtlObsLogMemo);
  plat::SetMessageBoxScript(previous);
  EXPECT_EQ(Quit(), 0);
  EXPECT_EQ(readExport("logs_1.txt"), first);
  EXPECT_EQ(first.rfind("Orvinelle Observer log 1\n", 0), 0u) << first;
  const std::string exported = readExport("logs_2.txt");
  EXPECT_EQ(exported.rfind("Orvinelle Observer log 2\n", 0), 0u) << exported;
  EXPECT_EQ(exported.substr(exported.find('\n')), first.substr(first.find('\n')));
  EXPECT_TRUE(plat::IsUtf8(exported)) << exported;
  EXPECT_NE(exported.find(";M\xC2\xB0" "31;"), std::string::npos) << exported;
  EXPECT_NE(exported.find("Caf\xC3\xA9 light 5\xC2\xB0 east"), std::string::npos) << exported;
  for (const auto& f : fs::directory_iterator(Logs())) {
    const std::string name = f.path().filename().string();
    if (name != "NGC 6\xE9.log") {
      EXPECT_TRUE(plat::IsUtf8(name)) << name;
    }
  }
}

// Note files whose names pass a list slot's 63 bytes: the second name begins
// with the whole first one. Opening and deleting the second row reach the
// second file; the first stays.
TEST_F(ObserverLogForm, LongNamesReachTheirOwnFiles) {
  const std::string first = std::string(59, 'A') + ".log";  // 63 characters
  const std::string second = first + "X.log";
  const auto note = [](const char* comments) {
    ObsLogRecord rec{};
    rec.CheckWord = kObsLogCheckWord;
    std::snprintf(rec.Name, sizeof rec.Name, "%s", "AAAA");
    rec.Year = 2007, rec.Month = 3, rec.Day = 26, rec.Hour = 21;
    std::snprintf(rec.Comments, sizeof rec.Comments, "%s", comments);
    return std::string(reinterpret_cast<const char*>(&rec), sizeof rec);
  };
  fs::create_directories(Logs());
  std::ofstream(Logs() / first, std::ios::binary) << note("the first");
  std::ofstream(Logs() / second, std::ios::binary) << note("the second");
  StartQuietly();
  OpenLog();
  ASSERT_EQ(ListRows(), 2);
  int row = -1;
  for (int i = 0; i < ObsLogCount(); ++i)
    if (ObsLogFileName(i) == second) row = i;
  ASSERT_GE(row, 0);
  ChooseRow(row);
  Press(kCtlObsLogOpen);
  EXPECT_EQ(Field(kCtlObsLogComments), "the second");
  Press(kCtlObsLogCancel);
  ChooseRow(row);
  Press(kCtlObsLogDelete);
  EXPECT_TRUE(fs::exists(Logs() / first));
  EXPECT_FALSE(fs::exists(Logs() / second));
  EXPECT_EQ(ListRows(), 1);
  EXPECT_EQ(Quit(), 0);
}

}  // namespace
