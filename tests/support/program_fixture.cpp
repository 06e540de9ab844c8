/*
 * Drives the program inside the test process, on global records that outlive a run. SetUp picks a
 * user folder and resets those records; Start builds the harness, calls InitInstance and runs the
 * loop to the main menu. After that the helpers post commands or script pen and key input, which
 * take effect only when the loop runs, mostly through Settle. Quit and TearDown drop the harness
 * and reset the records, so that the next start finds no window of this run in them.
 */
#include "tests/support/program_fixture.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "app/app.h"
#include "assistants/moon_state.h"
#include "assistants/planet_form_state.h"
#include "catalog/selection_list.h"
#include "catalog/catalog_set.h"
#include "catalog/record_file.h"
#include "catalog/selected_object.h"
#include "compute/calendar.h"
#include "skyview/chart_scope.h"
#include "skyview/chart_time.h"
#include "platform/core/info.h"

#include "platform/controls.h"
#include "platform/core/options.h"
#include "platform/dialog.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "records/selection_criteria.h"
#include "records/settings_file.h"
#include "resources/ids.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "shell/popups.h"

namespace {

// The folder of TestHomesFolder: the start makes a missing user folder there
// as it would in the user's home.
char gHomesFolder[4096];  // plain storage: read by the removal at exit, after any destructor

}  // namespace

// Made once, on the first call. When the template is too long or mkdtemp fails, the shared
// temporary folder itself is returned and no removal is registered, so the exit does not delete
// it.
const std::filesystem::path& TestHomesFolder() {
  static const std::filesystem::path folder = [] {
    const std::string t = (std::filesystem::temp_directory_path() / "orv-homes-XXXXXX").string();
    if (t.size() >= sizeof gHomesFolder) return std::filesystem::temp_directory_path();
    // mkdtemp replaces the six X in place, so it needs a writable array; being static it starts as
    // zeros, which end the copied name.
    std::copy(t.begin(), t.end(), gHomesFolder);
    if (!::mkdtemp(gHomesFolder)) return std::filesystem::temp_directory_path();
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(gHomesFolder, ec);
    });
    return std::filesystem::path(gHomesFolder);
  }();
  return folder;
}

void ProgramTest::SetUp() {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  // The process id keeps two test runs of one machine (two build folders)
  // out of each other's user folders.
  home_ = TestHomesFolder() / (std::string("orv_") + test->test_suite_name() + "_" + test->name() + "_" +
                               std::to_string(::getpid()));
  std::filesystem::remove_all(home_);
  ResetProgramState();
}

void ProgramTest::TearDown() {
  harness_.reset();
  info_.reset();
  ResetProgramState();
  SetProgramFolder("");
  std::filesystem::remove_all(home_);
}

void ProgramTest::ResetProgramState() { ResetProgramRecords(); }

void ResetProgramRecords() {
  CloseAllCatalogs();
  ForgetCatalogFaults();
  CatalogsOpened = false;
  Preferences = {};
  ObserverSite = {};
  SimulationFlag = 0;
  // No program date until the start reads the clock.
  CurrentYear = CurrentMonth = CurrentDay = CurrentHour = CurrentMinute = CurrentSecond = 0;
  SetDateTimeHook(nullptr);
  MainWindow = 0;
  // RunUntilForm counts a form as new when its window differs from this one, so 0 lets the next
  // start's first form count whatever id it gets.
  OpenFormWindow = 0;
  ActiveForm = 0;
  CurrentFormId = 0;
  ControlRegistry.count = 0;
  ResetFormHistory();
  SelectionList = {};
  SelectionCriteria = {};
  SelectedObject = {};
  FinderState = {};
  ResetChartState();
  ScopeTracking = 0;
  ScopeMarkerPos = {};
  PlanetFormState = {};
  // Goes before the assignment below, which overwrites what the state still holds of the buffers.
  FreeMoonAssistantBuffers();
  MoonAssistantState = {};
  plat::SetUserFolder("");
  SetSettingsFilePath("");
  SettingsPortPaths = {};
}

void ProgramTest::Start(plat::HarnessOptions options, bool noSimulation) {
  // Destroyed first: the assignment below alone would build the new harness while the old one
  // still stood. The records are not reset here, so a second start in one test needs Quit or
  // ResetProgramState before it.
  harness_.reset();
  info_.reset();
  harness_ = std::make_unique<plat::Harness>(options);
  info_ = std::make_unique<InfoRecorder>();
  SetStartOptions({home_.string(), noSimulation});
  ASSERT_EQ(InitInstance(1), 1);
  ASSERT_TRUE(RunUntilForm(kFormMainMenu));
}

void ProgramTest::StartQuietly(plat::HarnessOptions options) {
  Start(options);
  // A failed ASSERT in Start returns from Start only, so the failure has to be looked for here.
  if (HasFatalFailure()) return;
  Settle();
  info_->clear();
}

int ProgramTest::Quit() {
  Command(kCmdQuit);
  const int code = RunMainLoop();
  // Asked before the harness goes. info_ stays, so Said still answers after Quit.
  EXPECT_EQ(harness_->failure(), "");
  harness_.reset();
  ResetProgramState();
  return code;
}

// Goes after Command, which only posts. After Press, whose Settle may already have opened the
// form, that form would count as the old window and not be waited for.
bool ProgramTest::RunUntilForm(uint32_t formId) {
  // A form asked for by a posted command replaces the one open now.
  const plat::WindowId before = OpenFormWindow;
  return harness_->RunUntil([&] {
    return OpenFormWindow && OpenFormWindow != before &&
           plat::GetControlId(OpenFormWindow) == static_cast<int>(formId) &&
           !plat::GetUpdateRect(OpenFormWindow, nullptr);
  });
}

void ProgramTest::Settle(const std::function<void()>& probe) {
  // The first idle moment with no scripted input left posts a message that
  // ends the run.
  bool idle = false;
  harness_->OnIdle([&] {
    // The probe runs ahead of the check, so input it queues keeps the run going. It may be called
    // again after its work is done, which is why the probes below keep a flag or a count.
    if (probe) probe();
    if (idle || harness_->input().pendingSteps() > 0) return false;
    idle = true;
    plat::PostMessage(MainWindow, plat::msg::kNull);
    return true;
  });
  harness_->RunUntil([&] { return idle; });
  // The handler refers to this call's locals and must not outlive it.
  harness_->OnIdle({});
}

void ProgramTest::Command(int command) {
  plat::PostMessage(MainWindow, plat::msg::kCommand, plat::MakeCommandParam(command));
}

std::string ProgramTest::HoldKey(int key, int reads) {
  harness_->input().Hold(key, reads);
  Settle();
  return "key " + std::to_string(key) + " held for " + std::to_string(reads) + " reads";
}

plat::WindowId ProgramTest::Control(int id) const { return plat::GetDialogItem(OpenFormWindow, id); }

plat::WindowId ProgramTest::DialogHolding(int controlId) {
  for (plat::WindowId w : plat::GetTopLevelWindows())
    if (w != OpenFormWindow && plat::GetDialogItem(w, controlId)) return w;
  return 0;
}

void ProgramTest::Tap(int id) {
  const plat::Rect r = plat::GetWindowRect(Control(id));
  harness_->input().Tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  Settle();
}

std::pair<std::string, std::string> ProgramTest::PositionInput(int button) {
  std::string first, second;
  const plat::Rect b = plat::GetWindowRect(Control(button));
  harness_->input().Tap((b.left + b.right) / 2, (b.top + b.bottom) / 2);
  bool read = false;
  Settle([&] {
    const plat::WindowId box = DialogHolding(kCtlPositionFirst);
    // Waits until the opening tap is used up and the box is there. The Cancel tap queued below
    // then closes it within the same Settle.
    if (read || !box || harness_->input().pendingSteps() > 0) return;
    read = true;
    first = plat::GetDialogItemText(box, kCtlPositionFirst);
    second = plat::GetDialogItemText(box, kCtlPositionSecond);
    const plat::Rect cancel = plat::GetWindowRect(plat::GetDialogItem(box, kCtlPositionCancel));
    harness_->input().Tap((cancel.left + cancel.right) / 2, (cancel.top + cancel.bottom) / 2);
  });
  EXPECT_TRUE(read) << "no Position input";
  return {first, second};
}

size_t ProgramTest::InOpenPopup(plat::WindowId trigger, const std::vector<std::function<void()>>& steps) {
  size_t done = 0;
  const plat::Rect r = plat::GetWindowRect(trigger);
  harness_->input().Tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  Settle([&] {
    // One step per idle moment, and none while input is pending. If the second of three steps
    // closes the popup, the third is skipped and the result is 2.
    if (done >= steps.size() || !PopupIsOpen(trigger) || harness_->input().pendingSteps() > 0) return;
    steps[done++]();
  });
  return done;
}

bool ProgramTest::ChooseInPopup(int triggerId, int listId, int row, bool keys) {
  const plat::WindowId list = Control(listId);
  const plat::Rect trigger = plat::GetWindowRect(Control(triggerId));
  harness_->input().Tap((trigger.left + trigger.right) / 2, (trigger.top + trigger.bottom) / 2);
  bool done = false;
  Settle([&] {
    if (done || !plat::IsWindowVisible(list)) return;
    done = true;
    const int chosen = row >= 0 ? row : std::max(plat::ListViewMark(list), 0);
    if (keys) {
      // From mark 2 to row 5 is three Downs, from 5 to 2 three Ups; with no mark (-1) row 0 takes
      // one Down.
      const int step = chosen - plat::ListViewMark(list);
      for (int i = 0; i < std::abs(step); ++i) harness_->input().Key(step > 0 ? plat::key::kDown : plat::key::kUp);
      harness_->input().Key(plat::key::kReturn);
      return;
    }
    const plat::Rect r = plat::ListViewRowRect(list, chosen);
    const plat::Point at = plat::ClientToScreen(list, {r.left + r.width() / 3, (r.top + r.bottom) / 2});
    harness_->input().Tap(at.x, at.y);
  });
  return done && !plat::IsWindowVisible(list);
}

void ProgramTest::Press(int controlId) {
  plat::PostMessage(OpenFormWindow, plat::msg::kCommand, plat::MakeCommandParam(controlId));
  Settle();
}

std::string ProgramTest::Title() const { return OpenFormWindow ? plat::GetWindowText(OpenFormWindow) : ""; }

void ProgramTest::AnswerRealBoxes() {
  InstallMessageBoxSink();
  // Setting an empty sink gives back the one just installed, to be wrapped below.
  InfoSink box = SetInfoSink({});
  SetInfoSink([this, box](std::string_view a, std::string_view b) {
    boxes_.push_back({std::string(a), std::string(b)});
    // Queued before the box is shown, so the answer is already waiting when it comes up.
    harness_->input().Key(plat::key::kReturn);
    box(a, b);
  });
}

bool ProgramTest::Said(const std::string& text) const {
  return std::any_of(info_->messages().begin(), info_->messages().end(),
                     [&](const InfoRecorder::Message& m) { return m.text1 == text; });
}

// Unlike Quit it keeps the harness and the records, so the test can look at the end state. If done
// never holds, the loop ends only when the program itself ends it.
int ProgramTest::RunProgramUntil(const std::function<bool()>& done) {
  bool quitting = false;
  harness_->OnIdle([&] {
    if (quitting || !done()) return false;
    quitting = true;
    Command(kCmdQuit);
    return true;
  });
  const int code = RunMainLoop();
  EXPECT_EQ(harness_->failure(), "");
  harness_->OnIdle({});
  return code;
}
