// Form 1050 "ListManager" in the running program: the two modes, the file
// listings, a list saved under a typed name and loaded again, the refused
// names, a damaged file, deleting, and a user catalogue made the current one.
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

#include "catalog/list_files.h"
#include "catalog/list_manager_form.h"
#include "catalog/selection_list.h"
#include "compute/calendar.h"
#include "platform/dialog.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "records/selection_criteria.h"
#include "resources/ids.h"
#include "resources/list_manager_template.h"
#include "shell/color_scheme.h"
#include "shell/fields.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "shell/popups.h"
#include "tests/support/drawn_texts.h"
#include "tests/support/program_fixture.h"
#include "tests/support/screen_cases.h"
#include "tests/support/joined.h"

namespace fs = std::filesystem;

namespace {

// Three memo lines: the list the tests save and load.
constexpr char kListManagerMemo[] =
    "X;1;first;GALXY;Sb;01:00:00;+10:00:00;9;1;1;0\n"
    "X;2;second;GALXY;Sb;02:00:00;+20:00:00;9;1;1;0\n"
    "X;3;third;GALXY;Sb;03:00:00;+30:00:00;9;1;1;0\n";
constexpr int kListModeOnly[] = {kCtlListManagerNameLabel, kCtlListManagerNameColon, kCtlListManagerName,
                                 kCtlListManagerDateLabel, kCtlListManagerDateColon, kCtlListManagerDate,
                                 kCtlListManagerTime,      kCtlListManagerSave,      kCtlListManagerDelete};

class ListManagerForm : public ProgramTest {
 protected:
  void TearDown() override {
    plat::SetMessageBoxScript({});
    Preferences.NightMode = 0;
    ApplyNightColors(0);
    SetListManagerMode(0);
    ProgramTest::TearDown();
  }
  void Open(int mode, plat::HarnessOptions options = {}) {
    StartQuietly(options);
    ASSERT_FALSE(HasFatalFailure());
    SetListManagerMode(mode);
    GotoForm(kFormListManager);
    ASSERT_TRUE(RunUntilForm(kFormListManager));
    Settle();
    info_->clear();
  }
  fs::path Lists() const { return home_ / "userlists"; }
  fs::path Catalogs() const { return home_ / "usercatalogs"; }
  bool Shown(int id) const { return plat::IsWindowVisible(Control(id)); }
  std::string Field(int id) const {
    char text[128] = "";
    ::GetField(id, text, sizeof text);
    return text;
  }
  int Rows() const { return GetListRowCount(Control(kCtlListManagerFiles)); }
  std::vector<std::string> Listed() const {
    std::vector<std::string> names;
    for (int row = 0; row < ListFileNames.count; ++row) names.emplace_back(NameArrayAt(ListFileNames, row));
    return names;
  }
  // The row of that name, chosen as a tap chooses it, and the list's command.
  void Choose(const std::string& name) {
    int row = -1;
    for (int i = 0; i < ListFileNames.count; ++i)
      if (ListedFileName(i) == name) row = i;
    ASSERT_GE(row, 0) << name;
    SelectListRow(Control(kCtlListManagerFiles), row);
    Press(kCtlListManagerFiles);
  }
  void ChooseMode(int mode) {
    SelectListRow(Control(kCtlListManagerModeList), mode);
    plat::PostMessage(OpenFormWindow, plat::msg::kCommand,
                      plat::MakeCommandParam(kCtlListManagerMode, kCtlListManagerModeList));
    Settle();
  }
  static plat::WindowId EntryDialog() {
    for (plat::WindowId w : plat::GetTopLevelWindows())
      if (w != OpenFormWindow && plat::GetDialogItem(w, kCtlEditFieldText)) return w;
    return 0;
  }
  // Empties the name field, taps it, types the text into the entry, then OK.
  void TypeName(const std::string& text, bool erase = true) {
    // Typed once the entry is up, OK once the keys are through.
    int step = 0;
    harness_->OnIdle([&] {
      const plat::WindowId entry = EntryDialog();
      if (step == 2 || !entry || harness_->input().pendingSteps() > 0) return false;
      if (step++ == 0) {
        harness_->input().Type(text);
      } else {
        plat::PostMessage(entry, plat::msg::kCommand, plat::MakeCommandParam(plat::kIdOk));
      }
      return true;
    });
    if (erase) ::SetField(kCtlListManagerName, "");  // the user's erasing
    plat::PostMessage(OpenFormWindow, kMsgFieldTapped, static_cast<uintptr_t>(kCtlListManagerName));
    harness_->RunUntil([&] { return step == 2 && !EntryDialog(); });
    harness_->OnIdle({});
    Settle();
  }
  void FillList(const char* memo) {
    ASSERT_EQ(ImportListText(memo), 1);
    info_->clear();
  }
  static std::string ListBytes() {
    return std::string(reinterpret_cast<const char*>(SelectionList.entries.data()),
                       size_t(SelectionList.entryCount) * sizeof(SelectionEntry));
  }
  std::string Shot(const std::string& name) const {
    const fs::path dir = fs::path(ORV_BUILD_DIR) / "screenshots" / "list_manager";
    fs::create_directories(dir);
    const std::string path = (dir / name).string();
    EXPECT_TRUE(harness_->SaveScreenshot(path)) << path;
    return path;
  }
};

void ListManagerTouch(const fs::path& path, const std::string& content = "x") {
  std::ofstream(path, std::ios::binary) << content;
}

// Lists mode shows the list files, every one of more than 10, and nothing
// else of the folder; "User Catalogs" swaps the name and date rows and the
// save and delete buttons for the hint and lists every plain file of
// usercatalogs/; the mode is kept for the next visit.
TEST_F(ListManagerForm, ModesAndListings) {
  fs::create_directories(Lists());
  fs::create_directories(Catalogs());
  std::vector<std::string> want;
  for (int i = 0; i < 13; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "list%02d.lst", i);
    ListManagerTouch(Lists() / name);
    want.push_back(name);
  }
  ListManagerTouch(Lists() / "memo.txt");
  ListManagerTouch(Lists() / "bad\nname.lst");
  fs::create_directories(Lists() / "folder.lst");
  // A name longer than a row holds is shown cut; its whole name is kept.
  const std::string longName = std::string(70, 'n') + ".lst";
  ListManagerTouch(Lists() / longName);
  ListManagerTouch(Catalogs() / "mine.txt");
  ListManagerTouch(Catalogs() / "no_extension");
  fs::create_directories(Catalogs() / "sub");
  Open(0);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(Title(), "ListManager");
  std::vector<std::string> listed = Listed();
  ASSERT_EQ(Rows(), 14);
  ASSERT_EQ(listed.size(), 14u);
  EXPECT_EQ(listed[13], longName.substr(0, 63));
  EXPECT_EQ(ListedFileName(13), longName);
  EXPECT_EQ(std::vector<std::string>(listed.begin(), listed.begin() + 13), want);
  EXPECT_EQ(GetListSelection(kCtlListManagerFiles), -1);
  for (int id : kListModeOnly) EXPECT_TRUE(Shown(id)) << id;
  EXPECT_FALSE(Shown(kCtlListManagerHint));
  EXPECT_EQ(Field(kCtlListManagerName), kNewListName);
  EXPECT_EQ(Field(kCtlListManagerDate), "03/26/2007");  // the device's, the criteria had none
  EXPECT_EQ(Field(kCtlListManagerTime), "21:00");

  ChooseMode(1);
  EXPECT_EQ(ListManagerMode, 1);
  for (int id : kListModeOnly) EXPECT_FALSE(Shown(id)) << id;
  EXPECT_TRUE(Shown(kCtlListManagerHint));
  EXPECT_TRUE(Shown(kCtlListManagerLoad));
  EXPECT_EQ(Listed(), (std::vector<std::string>{"mine.txt", "no_extension"}));
  // The lists' own buttons do nothing here.
  SelectListRow(Control(kCtlListManagerFiles), 0);
  Press(kCtlListManagerDelete);
  EXPECT_TRUE(fs::exists(Catalogs() / "mine.txt"));

  Press(kCtlListManagerBack);
  EXPECT_EQ(GetCurrentFormId(), kFormMainMenu);
  GotoForm(kFormListManager);
  ASSERT_TRUE(RunUntilForm(kFormListManager));
  Settle();
  EXPECT_TRUE(Shown(kCtlListManagerHint));
  EXPECT_EQ(GetListSelection(kCtlListManagerModeList), 1);
  ChooseMode(0);
  EXPECT_EQ(Rows(), 14);
  EXPECT_TRUE(Shown(kCtlListManagerSave));
  EXPECT_EQ(Quit(), 0);
}

// A night's road through the list manager: save as "tonight", clear the list, load "tonight";
// saving again under that name replaces the file, which is listed once.
TEST_F(ListManagerForm, SaveClearLoadAndSaveOver) {
  Open(0);
  ASSERT_FALSE(HasFatalFailure());
  // An empty list is not saved.
  TypeName("tonight");
  Press(kCtlListManagerSave);
  EXPECT_TRUE(Said("Please select at least one object"));
  EXPECT_FALSE(fs::exists(Lists() / "tonight.lst"));

  FillList(kListManagerMemo);
  SelectionCriteria.Year = 2026, SelectionCriteria.Month = 12, SelectionCriteria.Day = 14;
  SelectionCriteria.Hour = 22, SelectionCriteria.Minute = 5;
  const std::string saved = ListBytes();
  TypeName("tonight");
  EXPECT_EQ(Field(kCtlListManagerName), "tonight");
  Press(kCtlListManagerSave);
  EXPECT_TRUE(fs::is_regular_file(Lists() / "tonight.lst"));
  EXPECT_EQ(Listed(), std::vector<std::string>{"tonight.lst"});
  EXPECT_EQ(Field(kCtlListManagerName), kNewListName);

  // The chosen file's header in the fields; the list is not touched.
  Choose("tonight.lst");
  EXPECT_EQ(Field(kCtlListManagerName), "tonight, 3");
  EXPECT_EQ(Field(kCtlListManagerDate), "12/14/2026");
  EXPECT_EQ(Field(kCtlListManagerTime), "22:05");

  ASSERT_EQ(AllocSelectionList(), 1);
  SelectionCriteria = {};
  EXPECT_EQ(SelectionList.entryCount, 0);
  Choose("tonight.lst");
  Press(kCtlListManagerLoad);
  ASSERT_EQ(GetCurrentFormId(), kFormNightTripper);
  Settle();
  EXPECT_EQ(Title(), "NightTripper");
  ASSERT_EQ(SelectionList.entryCount, 3);
  EXPECT_EQ(ListBytes(), saved);
  EXPECT_EQ(SelectionCriteria.Year, 2026);
  EXPECT_EQ(SelectionCriteria.Minute, 5);
  // The list manager left the history: back goes where it was opened from.
  EXPECT_EQ(GetPreviousFormId(), kFormMainMenu);

  // Saved over with a shorter list: one row, the new content.
  GotoForm(kFormListManager);
  ASSERT_TRUE(RunUntilForm(kFormListManager));
  Settle();
  FillList("X;9;only;GALXY;Sb;04:00:00;+40:00:00;9;1;1;0\n");
  TypeName("tonight");
  Press(kCtlListManagerSave);
  EXPECT_EQ(Listed(), std::vector<std::string>{"tonight.lst"});
  EXPECT_EQ(fs::file_size(Lists() / "tonight.lst"), 68u + 72u);
  // No temporary file is left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(Lists()), fs::directory_iterator()), 1);
  EXPECT_EQ(Quit(), 0);
}

// Typed names: at most 34 characters are kept; a name that is not a plain
// file name, an empty one and the untouched field are refused and nothing
// is written.
TEST_F(ListManagerForm, TypedNamesAreRefusedOrCut) {
  Open(0);
  ASSERT_FALSE(HasFatalFailure());
  FillList(kListManagerMemo);
  const struct {
    const char* typed;
    const char* message;
  } refused[] = {{"a/b", "A list name is a plain file name:"},
                 {"a\\b", "A list name is a plain file name:"},
                 {"..", "A list name is a plain file name:"},
                 {"x..y", "A list name is a plain file name:"},
                 {"", "Please type a name for the list."},
                 {kNewListName, "Please type a name for the list."}};
  for (const auto& c : refused) {
    SCOPED_TRACE(c.typed);
    TypeName(c.typed);
    info_->clear();
    Press(kCtlListManagerSave);
    EXPECT_TRUE(Said(c.message));
    EXPECT_EQ(Rows(), 0);
  }
  EXPECT_FALSE(fs::exists(home_ / "a.lst"));
  EXPECT_FALSE(fs::exists(home_ / "b.lst"));

  const std::string longName(40, 'k');
  TypeName(longName);
  EXPECT_EQ(Field(kCtlListManagerName), longName.substr(0, kListNameMax));
  Press(kCtlListManagerSave);
  EXPECT_EQ(Listed(), std::vector<std::string>{longName.substr(0, kListNameMax) + ".lst"});
  EXPECT_EQ(Quit(), 0);
}

// Return in the name's entry ends it as OK does: the name holds no line
// break and saves under its own file name.
TEST_F(ListManagerForm, ReturnEndsTheNameEntry) {
  Open(0);
  ASSERT_FALSE(HasFatalFailure());
  FillList(kListManagerMemo);
  bool typed = false;
  harness_->OnIdle([&] {
    if (typed || !EntryDialog() || harness_->input().pendingSteps() > 0) return false;
    harness_->input().Type("tonight");
    harness_->input().Key(plat::key::kReturn);
    typed = true;
    return true;
  });
  ::SetField(kCtlListManagerName, "");
  plat::PostMessage(OpenFormWindow, kMsgFieldTapped, static_cast<uintptr_t>(kCtlListManagerName));
  harness_->RunUntil([&] { return typed && !EntryDialog() && harness_->input().pendingSteps() == 0; });
  harness_->OnIdle({});
  Settle();
  EXPECT_FALSE(EntryDialog());
  EXPECT_EQ(Field(kCtlListManagerName), "tonight");
  info_->clear();
  Press(kCtlListManagerSave);
  EXPECT_EQ(Listed(), std::vector<std::string>{"tonight.lst"});
  EXPECT_TRUE(fs::is_regular_file(Lists() / "tonight.lst"));
  EXPECT_EQ(Quit(), 0);
}

// A list named "Café": its file is named in UTF-8, the row shows the name,
// the list loads again; a list file of an older version named in
// Windows-1252 loads too.
TEST_F(ListManagerForm, ListNamesAreUtf8AndOlderNamesLoad) {
  Open(0);
  ASSERT_FALSE(HasFatalFailure());
  FillList(kListManagerMemo);
  const std::string saved = ListBytes();
  TypeName("Caf\xC3\xA9");  // typed text is UTF-8
  EXPECT_EQ(Field(kCtlListManagerName), "Caf\xE9");
  Press(kCtlListManagerSave);
  EXPECT_TRUE(fs::is_regular_file(Lists() / "Caf\xC3\xA9.lst"));
  EXPECT_EQ(Listed(), std::vector<std::string>{"Caf\xE9.lst"});
  fs::copy_file(Lists() / "Caf\xC3\xA9.lst", Lists() / "Vieux\xE9.lst");
  RefreshListManager();
  for (const char* file : {"Caf\xC3\xA9.lst", "Vieux\xE9.lst"}) {
    SCOPED_TRACE(file);
    ASSERT_EQ(AllocSelectionList(), 1);
    info_->clear();
    Choose(file);
    Press(kCtlListManagerLoad);
    ASSERT_EQ(GetCurrentFormId(), kFormNightTripper);
    Settle();
    EXPECT_EQ(ListBytes(), saved);
    // The night tripper's own note on the star file missing here aside.
    for (const auto& m : info_->messages())
      if (m.text1.rfind("Could not open star database", 0) != 0) ADD_FAILURE() << m.text1 << " | " << m.text2;
    GotoForm(kFormListManager);
    ASSERT_TRUE(RunUntilForm(kFormListManager));
    Settle();
  }
  EXPECT_EQ(Quit(), 0);
}

// A damaged list file: choosing it or loading it shows the reader's message,
// the list and the form stay; a file gone since the listing is dropped.
TEST_F(ListManagerForm, DamagedAndVanishedFilesLeaveTheList) {
  fs::create_directories(Lists());
  ListManagerTouch(Lists() / "short.lst", std::string(20, 'x'));
  std::string header(68, '\0');
  header[64] = 5;  // five entries announced, none there
  ListManagerTouch(Lists() / "cut.lst", header);
  ListManagerTouch(Lists() / "gone.lst", header);
  Open(0);
  ASSERT_FALSE(HasFatalFailure());
  FillList(kListManagerMemo);
  const std::string before = ListBytes();
  const struct {
    const char* file;
    const char* message;
  } cases[] = {{"short.lst", "Can't read header."}, {"cut.lst", "Can't read data."}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    info_->clear();
    Choose(c.file);
    if (std::strcmp(c.file, "short.lst") == 0) {
      EXPECT_TRUE(Said("Can't read header."));
      EXPECT_EQ(Field(kCtlListManagerName), kNewListName);
    }
    info_->clear();
    Press(kCtlListManagerLoad);
    EXPECT_TRUE(Said(c.message));
    EXPECT_EQ(GetCurrentFormId(), kFormListManager);
    EXPECT_EQ(ListBytes(), before);
  }
  Choose("gone.lst");
  fs::remove(Lists() / "gone.lst");
  info_->clear();
  Press(kCtlListManagerLoad);
  EXPECT_EQ(GetCurrentFormId(), kFormListManager);
  EXPECT_EQ(Listed(), (std::vector<std::string>{"cut.lst", "short.lst"}));
  EXPECT_EQ(ListBytes(), before);
  // Load and delete without a chosen row do nothing.
  Press(kCtlListManagerLoad);
  Press(kCtlListManagerDelete);
  EXPECT_EQ(GetCurrentFormId(), kFormListManager);
  EXPECT_EQ(Rows(), 2);
  EXPECT_EQ(Quit(), 0);
}

// Delete asks first: No keeps the file, Yes removes it and the row.
TEST_F(ListManagerForm, DeleteAsksThenRemovesTheRow) {
  fs::create_directories(Lists());
  ListManagerTouch(Lists() / "keep.lst");
  ListManagerTouch(Lists() / "old.lst");
  Open(0);
  ASSERT_FALSE(HasFatalFailure());
  for (int answer : {plat::kIdNo, plat::kIdYes}) {
    std::string asked;
    plat::SetMessageBoxScript([&](std::string_view text, std::string_view, uint32_t) {
      asked = std::string(text);
      return answer;
    });
    Choose("old.lst");
    Press(kCtlListManagerDelete);
    EXPECT_NE(asked.find("Delete the list?"), std::string::npos);
  }
  EXPECT_FALSE(fs::exists(Lists() / "old.lst"));
  EXPECT_EQ(Listed(), std::vector<std::string>{"keep.lst"});
  EXPECT_EQ(GetListSelection(kCtlListManagerFiles), -1);
  EXPECT_EQ(Quit(), 0);
}

// Every row the folder lists can be deleted, whatever its name: the
// pattern "*.lst" matches without regard to case, spaces and UTF-8 are
// plain names; a link is removed, never what it points to; a link to a
// folder is not listed.
TEST_F(ListManagerForm, DeleteEveryListedKindOfName) {
  fs::create_directories(Lists());
  const fs::path outside = home_ / "outside.lst";
  ListManagerTouch(outside, "kept");
  fs::create_directories(home_ / "elsewhere");
  fs::create_symlink(outside, Lists() / "link.lst");
  fs::create_directory_symlink(home_ / "elsewhere", Lists() / "dir.lst");
  const std::vector<std::string> names = {"OLD.LST", "my list.lst", "\xc3\xa9toiles.lst", "Mixed.Lst",
                                          std::string(196, 'w') + ".lst"};
  for (const std::string& name : names) ListManagerTouch(Lists() / name);
  Open(0);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(Rows(), static_cast<int>(names.size()) + 1);  // the link to a file, not the one to a folder
  plat::SetMessageBoxScript([](std::string_view, std::string_view, uint32_t) { return plat::kIdYes; });
  std::vector<std::string> all = names;
  all.push_back("link.lst");
  for (const std::string& name : all) {
    SCOPED_TRACE(name);
    info_->clear();
    Choose(name);
    Press(kCtlListManagerDelete);
    EXPECT_FALSE(Said("A list name is a plain file name:"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(Lists() / name))) << name;
  }
  EXPECT_EQ(Rows(), 0);
  std::string kept;
  std::ifstream(outside) >> kept;
  EXPECT_EQ(kept, "kept");
  EXPECT_TRUE(fs::is_directory(home_ / "elsewhere"));
  EXPECT_EQ(Quit(), 0);
}

// The field's "<New list name>" is a prompt, not text to type after: a
// name typed straight into the entry names the list.
TEST_F(ListManagerForm, TypedNameReplacesThePrompt) {
  Open(0);
  ASSERT_FALSE(HasFatalFailure());
  FillList(kListManagerMemo);
  ASSERT_EQ(Field(kCtlListManagerName), kNewListName);
  TypeName("tonight", false);
  EXPECT_EQ(Field(kCtlListManagerName), "tonight");
  Press(kCtlListManagerSave);
  EXPECT_TRUE(fs::exists(Lists() / "tonight.lst"));
  EXPECT_EQ(Listed(), std::vector<std::string>{"tonight.lst"});
  EXPECT_EQ(Quit(), 0);
}

// A user catalogue chosen under "User Catalogs": a name too long for the
// settings is refused; a good one becomes the catalogue and tonight's list
// is built from it, shown by the
// NightTripper and then on the sky chart.
TEST_F(ListManagerForm, UserCatalogLoadedAndShown) {
  fs::create_directories(Catalogs());
  // 26 March 2007, 21:00 at Paris: the sidereal time is near 8h 26m.
  std::ofstream(Catalogs() / "garden.txt") << "U;1;High;GALXY;Sb;08:20:00;+45:00:00;9;8;4;0\n"
                                              "U;2;Other;GALXY;Sb;07:40:00;+30:00:00;9;8;4;0\n"
                                              "U;3;Low;GALXY;Sb;20:00:00;-60:00:00;9;8;4;0\n";
  const std::string tooLong = std::string(kUserCatalogNameMax - 3, 'c') + ".txt";  // 52 characters
  const std::string longest = std::string(kUserCatalogNameMax - 4, 'c') + ".txt";  // 51
  ListManagerTouch(Catalogs() / tooLong, "U;1;X;GALXY;Sb;08:20:00;+45:00:00;9;8;4;0\n");
  ListManagerTouch(Catalogs() / longest, "U;1;X;GALXY;Sb;08:20:00;+45:00:00;9;8;4;0\n");
  Open(1);
  ASSERT_FALSE(HasFatalFailure());
  ObserverSite.Latitude = 48.85f;
  ObserverSite.Longitude = -2.35f;
  ObserverSite.SinLatitude = static_cast<float>(std::sin(48.85 * M_PI / 180));
  ObserverSite.CosLatitude = static_cast<float>(std::cos(48.85 * M_PI / 180));
  ObserverSite.GmtOffset = 60;
  Preferences.Horizon = 0;
  SetCurrentDateTime(2007, 3, 26, 21, 0, 0);
  const std::string before = Preferences.UserCatalogName;
  Choose(tooLong);
  Press(kCtlListManagerLoad);
  EXPECT_TRUE(Said(kUserCatalogNameTooLong));
  EXPECT_EQ(Preferences.UserCatalogName, before);
  EXPECT_EQ(GetCurrentFormId(), kFormListManager);

  Choose(longest);
  Press(kCtlListManagerLoad);
  ASSERT_EQ(GetCurrentFormId(), kFormNightTripper);
  EXPECT_EQ(Preferences.UserCatalogName, longest);

  GotoForm(kFormListManager);
  ASSERT_TRUE(RunUntilForm(kFormListManager));
  Settle();
  info_->clear();
  Choose("garden.txt");
  Press(kCtlListManagerLoad);
  ASSERT_EQ(GetCurrentFormId(), kFormNightTripper);
  Settle();
  EXPECT_STREQ(Preferences.UserCatalogName, "garden.txt");
  // Every entry is the catalogue's (whether "Low" is kept depends on the
  // chart mode's elevation criterion, not on this form).
  std::vector<std::string> names;
  for (int i = 0; i < SelectionList.entryCount; ++i) {
    EXPECT_EQ(SelectionList.entries[size_t(i)].CatalogCode(), kCatUser);
    names.emplace_back(SelectionList.entries[size_t(i)].Name());
  }
  for (const char* name : {"High", "Other"})
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  EXPECT_EQ(SelectionCriteria.CatalogCode, kCatUser);
  GotoForm(kFormSkyChart);
  ASSERT_TRUE(RunUntilForm(kFormSkyChart));
  Settle();
  Shot("user_catalog_chart.png");
  EXPECT_EQ(Quit(), 0);
}

// Thousands of files are all listed; the rows are drawn only as they show.
TEST_F(ListManagerForm, ThousandsOfFiles) {
  fs::create_directories(Lists());
  for (int i = 0; i < 3000; ++i) ListManagerTouch(Lists() / Joined("n", std::to_string(10000 + i), ".lst"));
  Open(0);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(Rows(), 3000);
  EXPECT_STREQ(NameArrayAt(ListFileNames, 2999), "n12999.lst");
  EXPECT_EQ(Quit(), 0);
}

// Both modes at both sizes, by day and at night: the pictures to look at.
TEST_F(ListManagerForm, Screens) {
  for (const ScreenCase& s : kDayAndNightScreens) {
    SCOPED_TRACE(s.tag);
    ResetProgramState();
    fs::create_directories(Lists());
    fs::create_directories(Catalogs());
    for (const char* name : {"tonight", "messier_autumn", "galaxies"}) {
      std::string header(68, '\0');
      std::snprintf(header.data() + 4, 35, "%s", name);
      header[44] = static_cast<char>(2026 & 0xFF), header[45] = static_cast<char>(2026 >> 8);
      header[48] = 12, header[52] = 14, header[56] = 22, header[60] = 30, header[64] = 42;
      ListManagerTouch(Lists() / (std::string(name) + ".lst"), header);
    }
    ListManagerTouch(Catalogs() / "garden.txt");
    StartQuietly({s.w, s.h, s.dpi});
    ASSERT_FALSE(HasFatalFailure());
    Preferences.NightMode = s.night;
    ApplyNightColors(s.night);
    SetListManagerMode(0);
    DrawnTexts drawn;
    GotoForm(kFormListManager);
    ASSERT_TRUE(RunUntilForm(kFormListManager));
    Settle();
    Choose("messier_autumn.lst");
    EXPECT_EQ(Field(kCtlListManagerName), "messier_autumn, 42");
    EXPECT_EQ(Field(kCtlListManagerDate), "12/14/2026");
    // Buttons along the bottom edge, the list down to them.
    const plat::Rect load = plat::GetWindowRect(Control(kCtlListManagerLoad));
    const plat::Rect del = plat::GetWindowRect(Control(kCtlListManagerDelete));
    const plat::Rect list = plat::GetWindowRect(Control(kCtlListManagerFiles));
    EXPECT_GT(load.bottom, s.h - 8 * s.dpi / 96);
    EXPECT_GT(del.right, s.w - 8 * s.dpi / 96);
    EXPECT_LE(list.bottom, load.top);
    EXPECT_GE(list.right, s.w - 1);
    Shot(std::string("lists_") + s.tag + ".png");
    // The file rows in the form's own font, the mode popup's.
    EXPECT_EQ(drawn.LineHeight("tonight.lst"), drawn.LineHeight("Lists"));
    EXPECT_GT(drawn.LineHeight("Lists"), 0);
    ChooseMode(1);
    Shot(std::string("catalogs_") + s.tag + ".png");
    // Opened again in the mode kept.
    Press(kCtlListManagerBack);
    GotoForm(kFormListManager);
    ASSERT_TRUE(RunUntilForm(kFormListManager));
    Settle();
    EXPECT_FALSE(Shown(kCtlListManagerSave));
    Shot(std::string("catalogs_reopened_") + s.tag + ".png");
    ChooseMode(0);
    EXPECT_EQ(Quit(), 0);
  }
}

}  // namespace
