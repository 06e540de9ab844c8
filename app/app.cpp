#include "app/app.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <utility>

#include "assistants/planet_forms.h"
#include "catalog/constellation_lines.h"
#include "catalog/list_files.h"
#include "catalog/observer_log.h"
#include "catalog/observer_log_form.h"
#include "catalog/selection_list.h"
#include "catalog/catalog_set.h"
#include "catalog/finder_form.h"
#include "catalog/object_selection.h"
#include "records/selection_criteria.h"
#include "skyview/chart_buffers.h"
#include "skyview/star_layers.h"
#include "skyview/chart_list.h"
#include "catalog/catalog_lookup.h"
#include "catalog/selected_object.h"
#include "skyevents/orbit_state.h"
#include "skyview/chart_colours.h"
#include "skyview/chart_moon.h"
#include "skyview/chart_symbols.h"
#include "skyview/chart_time.h"
#include "compute/calendar.h"
#include "compute/astrometry.h"
#include "compute/reduction_matrices.h"
#include "platform/core/diagnostics.h"
#include "platform/core/files.h"
#include "platform/core/info.h"
#include "platform/dialog.h"
#include "platform/end_signals.h"
#include "platform/instance.h"
#include "platform/core/saved_versions.h"
#include "platform/msgbox.h"
#include "platform/system.h"
#include "platform/core/options.h"
#include "platform/window.h"
#include "resources/form_templates.h"
#include "resources/ids.h"
#include "resources/menus.h"
#include "scope/encoders.h"
#include "scope/scope_services.h"
#include "settings/pref_pages.h"
#include "services/scope_seam.h"
#include "services/serial_port.h"
#include "services/datetime_form.h"
#include "records/preferences.h"
#include "app/main_menu_form.h"
#include "app/object_info_services.h"
#include "app/scope_star_field.h"
#include "app/settings_defaults.h"
#include "shell/fields.h"
#include "shell/bitmaps.h"
#include "shell/color_scheme.h"
#include "shell/device_utils.h"
#include "shell/display_scale.h"
#include "shell/draw_target.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "shell/messages.h"
#include "records/settings_file.h"
#include "shell/shared_buffers.h"
#include "shell/text_buffer.h"
#include "skyevents/satellites_form.h"

namespace {

StartOptions startOptions;
// From the settings' loading at the start to their saving at the exit: only
// then does saving keep what the user set rather than start values.
bool sessionRunning = false;

const plat::AcceleratorTable kAccelerators{
    {'Q', plat::kModControl, kCmdOk},
    {'A', plat::kModControl, kCmdCtrlA},
};

// Escape leaves a form as its OK or back button does (the step Ctrl+Q
// takes), as Escape leaves a window of a desktop program. Only the main
// loop takes it: a popup, menu or box open over the form runs a loop of its
// own, where Escape closes that first. On the main menu, where that step
// quits, Escape does nothing.
const plat::AcceleratorTable kEscapeLeavesForm{{plat::key::kEscape, 0, kCmdOk}};

bool EscapeLeavesForm(const plat::Message& m) {
  return GetCurrentFormId() != kFormMainMenu && plat::TranslateAccelerator(0, kEscapeLeavesForm, m);
}

// The user's files of this run are saved once, at the end; whether that
// failed decides the exit status.
bool userFilesSaved = false;
bool userFilesFailed = false;
std::string saveFailure;  // why the last save failed
// The user folder's path came to name another folder: said once; what was
// said once quitting, when only standard error had it.
bool folderMoveSaid = false;
std::string folderMoveUnboxed;
// A lock file the run held was found removed or replaced: said once.
bool lockFilesLostSaid = false;
// A quit asked for: RunMainLoop closes the form in front once every loop has ended.
bool quitRequested = false;
// The outermost loop waits for a message: no box, menu or hold runs inside it.
bool mainLoopWaiting = false;
// The folder now at the user folder's path, held once the run's own folder
// was deleted under it.
std::unique_ptr<plat::SingleInstance> folderAtPath;

// The exit's writes of the list and the settings: why they failed, empty
// when both went well.
std::string WriteUserFiles();
// Records what the exit's writes left (failed: why they failed, or empty)
// and says a failure; whether they went well.
bool SayWhetherSaved(const std::string& failed);
void SayLockFilesLost();
void SaySavedBesideChanged();
// Holds the folder now at the user folder's path for this run's saves, which
// then go beside its files (beside) or replace them (a folder this run made
// again); false, with trouble saying why, when another copy holds it or it
// cannot be held. What a start would say of that folder (another user's,
// open to others) goes to warnings.
bool TakeFolderAtPath(std::string* trouble, std::string* warnings, bool beside);
// The saves beside the files of the folder at the path, said once.
bool SaveUserFilesBeside(const std::string& warnings);
// The saves in the folder made again at the path, said once.
bool SaveUserFilesMadeAgain(const std::string& warnings, std::optional<plat::AsOwnerOf>& asOwner);

// A problem with the user's files, said once: a box while the main window is
// up, and a line on standard error in any case.
void SayFileProblem(const std::string& text1, const std::string& text2) {
  // Once quitting no box shows: the line on standard error is all.
  if (plat::QuitPosted()) {
    WriteDiagnostic(text1, text2);
    return;
  }
  ShowFileProblem(text1, text2);
}

template <typename T>
std::unique_ptr<T[]> Allocate(size_t count) {
  return std::unique_ptr<T[]>(new (std::nothrow) T[count]());
}

// A failed allocation is reported and ends the application start there.
template <typename T>
[[nodiscard]] bool AllocateOrSay(std::unique_ptr<T[]>& buffer, size_t count, const char* message) {
  buffer = Allocate<T>(count);
  if (buffer) return true;
  ShowInfo(message, "");
  return false;
}


// Asleep while the power key is down, whichever loop runs: the files are
// closed, and no key or tap reaches a form meanwhile. A desktop never
// sleeps: the key's release is the device waking, and the files open again.
// The form in front is activated again when nothing is in front of it;
// a box, a menu or a popup stays as it was.
void WakeFromPowerKey() {
  if (mainLoopWaiting && OpenFormWindow)
    plat::SendMessage(OpenFormWindow, plat::msg::kActivate, 1, 0);
  else
    EnsureCatalogsOpen(1);
}

}  // namespace

const plat::AcceleratorTable& AppAccelerators() { return kAccelerators; }

void SetStartOptions(const StartOptions& options) { startOptions = options; }

void InstallMessageBoxSink() { InstallInfoBox(); }

int WinMain(int showCommand) {
  if (!InitInstance(showCommand)) return 0;
  const int code = RunMainLoop();
  return userFilesFailed ? 1 : code;
}

int RunMainLoop() {
  plat::Message m;
  for (;;) {
    mainLoopWaiting = true;
    const bool got = plat::GetMessage(m);
    mainLoopWaiting = false;
    if (!got) break;
    if (!plat::TranslateAccelerator(0, kAccelerators, m) && !EscapeLeavesForm(m)) {
      plat::TranslateMessage(m);
      plat::DispatchMessage(m);
    }
  }
  // The outermost loop has ended, every nested one before it: the form in
  // front closes now, while none of its procedures runs, and what it gave
  // the records is saved (the quit saved before anything closed); then the
  // main window goes.
  if (quitRequested) {
    quitRequested = false;
    CloseActiveForm();
    if (sessionRunning && userFilesSaved && !userFilesFailed) {
      userFilesSaved = false;
      SaveUserFiles();
    }
    // The quit's own lines went to standard error, where the user of a
    // window may never look: the window says them before it goes. A run
    // asked to end by a signal ends: its terminal may have closed, or the
    // session ended, and nobody is left to answer a box.
    std::string unboxed = folderMoveUnboxed;
    if (userFilesFailed) unboxed += std::string(unboxed.empty() ? "" : "\n") + "Could not save " + saveFailure;
    folderMoveUnboxed.clear();
    if (!unboxed.empty() && !plat::EndSignalCame() && startOptions.answersAfterQuit &&
        startOptions.answersAfterQuit())
      plat::MessageBoxAfterQuit(MainWindow, unboxed, "Information");
  }
  if (plat::IsWindow(MainWindow)) plat::DestroyWindow(MainWindow);
  return userFilesFailed ? 1 : plat::QuitCode();
}

int InitInstance(int) {
  // A copy already running is brought to the front; this one makes nothing.
  const char* const className = LoadResourceString(kStringClassName);
  const char* const title = LoadResourceString(kStringTitle);
  if (const plat::WindowId running = plat::FindWindow(className, title)) {
    plat::BringWindowToTop(running);
    return 0;
  }
  RegisterMainClass(className);

  SatellitesStaticInit();
  InitDisplayScale();
  plat::CreateParams params;
  params.className = className;
  params.text = title;
  params.style = plat::style::kVisible;
  params.rect = {0, 0, ScaledX(240), ScaledY(320)};  // the design screen
  MainWindow = plat::CreateWindow(params);
  if (!MainWindow) return 0;
  plat::SetMainWindow(MainWindow);
  // The handheld's menu-bar height, which full-screen mode takes away.
  const plat::Rect r = plat::GetWindowRect(MainWindow);
  plat::MoveWindow(MainWindow, plat::Rect::FromSize(r.left, r.top, r.width(), r.height() + MenuBarAllowance()), false);
  plat::ShowWindow(MainWindow, true);
  SetFullScreenMode(MainWindow, kFullScreenFlags);
  plat::UpdateWindow(MainWindow);

  InstallDrawLevelHooks();
  plat::SetPowerKeyHooks({{kPowerKeyStandIn, plat::key::kPower}, CloseAllCatalogs, WakeFromPowerKey});
  formServices.closeAllCatalogs = CloseAllCatalogs;
  formServices.ensureCatalogsOpen = EnsureCatalogsOpen;
  formServices.trackTitleMenu = TrackTitleMenu;
  SetDateTimeHook(SelectionTakesDate);
  SetChartTargetSetter(SetChartTimeAndTarget);
  SetChartCacheInvalidator(InvalidateChartCache);
  SetChartListAdder(AddToChartList);
  SetObsLogDateSelector(SelectDateTime);
  SetScopeStarFieldDrawer(DrawScopeFormStarField);
  SetOrbitCometSetter(SetOrbitComet);
  {
    FinderChartHooks finder;
    finder.setTimeAndTarget = SetChartTimeAndTarget;
    finder.updateCurrentTime = UpdateCurrentTime;
    finder.drawObjectSymbol = DrawObjectSymbol;
    SetFinderChartHooks(finder);
  }
  // The chart's telescope services and the preference pages' encoder reset:
  // the program's own, unless others were put in before the start (a test's
  // fake mount or counter).
  if (ScopeSeam == NoTelescope) ResetScopeSeam();
  if (!PrefsEncoderSyncReset) PrefsEncoderSyncReset = ResetEncoderSync;
  BindObjectInfoServices();
  SetLoopAccelerators(&AppAccelerators());
  // Escape is the form's Ctrl+Q step in every loop: the form layer's own
  // (a pen or a mount followed), and a dialog's or box's, where the chord
  // that leaves a form leaves it as Escape does.
  SetLoopEscape(EscapeLeavesForm);
  plat::AcceleratorTable leaveChords;
  for (const plat::Accelerator& a : kAccelerators)
    if (a.command == kCmdOk) leaveChords.push_back(a);
  plat::SetModalEscapeChords(std::move(leaveChords));

  RegisterFormTemplates();
  InitApplication();
  GotoForm(kFormMainMenu);
  return 1;
}

bool RegisterMainClass(const char* className) {
  if (plat::IsWindowClassRegistered(className)) return true;
  // No background of its own: its paint fills it with the scheme's background.
  return plat::RegisterWindowClass({className, MainWndProc, {}});
}

int OnMainWindowCreate(plat::WindowId, const void*) { return 0; }

void AllocStarBuffers() {
  StarBuffer = Allocate<int32_t>(kStarBufferWords);
  if (!StarBuffer) {
    ShowInfo("Not enough memory for the stars.", "");
    return;
  }
  StarBuffer[0] = 20000000;
  ObjectBuffer = Allocate<int16_t>(kObjectBufferShorts);
  if (!ObjectBuffer) {
    ShowInfo("Not enough memory for the deep-sky objects.", "");
    return;
  }
  ObjectBuffer[0] = 30000;
}

void FreeStarBuffers() {
  StarBuffer.reset();
  ObjectBuffer.reset();
}

int InitApplication() {
  GetScreenDensity();
  // The settings of the last run, then the start values and range checks.
  // A problem with the file is said once those are in place: the box's loop
  // may end the program, which then saves what it has.
  std::string problem;
  bool loaded = false;
  if (!startOptions.userFolder.empty()) {
    plat::SetUserFolder(startOptions.userFolder);
    plat::CreateFolder(plat::UserFolderPath());
    UseUserFolderSettingsFile();
    const SettingsLoad load = LoadPreferences(&problem);
    if (load != SettingsLoad::SetAside && load != SettingsLoad::Kept) problem.clear();
    loaded = load == SettingsLoad::Loaded;
  }
  userFilesSaved = userFilesFailed = quitRequested = folderMoveSaid = lockFilesLostSaid = false;
  saveFailure.clear();
  folderMoveUnboxed.clear();
  ForgetKeptList();
  const PreferencesRecord stored = Preferences;
  InitPreferences();
  if (loaded) KeepStoredChoices(stored);
  sessionRunning = true;
  if (!startOptions.folderProblem.empty()) SayFileProblem(startOptions.folderProblem, "");
  if (!startOptions.folderNote.empty()) SayFileProblem(startOptions.folderNote, "");
  if (!problem.empty()) SayFileProblem(problem, "");
  HomeRestoreAlignmentFlag = 1;
  if (startOptions.noSimulation) SimulationFlag = 0;
  RestorePortRows();

  txtBuffer[0] = '\0';
  AllocStarBuffers();
  AllocSelectionList();
  if (!AllocateOrSay(AlignStarBuffer, static_cast<size_t>(kAlignStarRecordBytes) * kAlignStarCount,
                    "Can't allocate memory during initialization for alignment stars"))
    return 0;

  ApplyNightColors(Preferences.NightMode);
  SelectSymbolBitmaps(1);
  const PreferencesRecord& p = Preferences;
  if (p.ExitDateTime[0] != 0) {
    SetCurrentDateTime(p.ExitDateTime[0], p.ExitDateTime[1], p.ExitDateTime[2], p.ExitDateTime[3],
                       p.ExitDateTime[4], 0);
  } else {
    int y, mo, d, h, mi, s;
    GetLocalDateTime(&y, &mo, &d, &h, &mi, &s);
    SetCurrentDateTime(y, mo, d, h, mi, s);
  }
  UpdateCurrentTime(1);
  ComputeMoonState(CurrentYear, CurrentMonth, CurrentDay, CurrentHour);
  SetPersistentConnection(p.ScopeDrive >= 1 ? 1 : 0);
  LoadKeptList();
  return 0;
}

void ExitApplication() {
  if (Preferences.NightMode != 0) ApplyNightColors(0);
  FreeColorScheme();
  // A failed save ends the program with status 1 (WinMain).
  if (sessionRunning && !SaveUserFiles()) plat::PostQuitMessage(1);
  sessionRunning = false;
  SetPersistentConnection(0);
  CloseSerialPort();
  FreeConstellationLines();
  FreeChartBuffers();
  FreeMoonViewBuffers();
  FreeObsLogRecord();
  FreePlanetEvents();
  FreeNutationTable();
  FreeIconStrips();
  FreeSelectionList();
  FreeStarSprites();
  CloseAllCatalogs();
  for (auto& text : objListNamePtr) text.reset();
  FreeStarBuffers();
  AlignStarBuffer.reset();
}

bool SaveUserFiles() {
  if (userFilesSaved) return !userFilesFailed;
  if (!sessionRunning) return false;  // the start has not loaded the settings yet
  userFilesSaved = true;
  Preferences.ExitDateTime[0] = CurrentYear;
  Preferences.ExitDateTime[1] = CurrentMonth;
  Preferences.ExitDateTime[2] = CurrentDay;
  Preferences.ExitDateTime[3] = CurrentHour;
  Preferences.ExitDateTime[4] = CurrentMinute;
  // The folder moved or deleted under the run: its files go to the folder the
  // run holds, never over what another copy may have saved at its path.
  // What the folder cannot keep at all was said at the start.
  const plat::HeldFolderPlace place = plat::WhereIsHeldUserFolder();
  if (place.deleted) {
    // Another folder at its path (made again by another copy, or the folder
    // moved to another disk and linked back) holds files this run never saw:
    // taken as another copy takes it, its files stay and this session's go
    // beside them. With nothing at its path, it is made again as a start
    // makes it, and the session is saved there.
    std::string why = plat::UserFolder() + ": the folder was deleted while the program ran";
    // Made again by its owner: run as root on another user's folder, what is
    // made there is theirs, as the deleted folder was (the held folder still
    // tells its owner).
    std::optional<plat::AsOwnerOf> asHeld;
    if (!place.pathTaken) asHeld.emplace(plat::UserFolderPath());
    if (asHeld && !*asHeld) {
      why += ", and its owner's identity cannot be taken to make it again: " + std::string(std::strerror(errno));
      asHeld.reset();
    }
    const bool madeAgain = asHeld && plat::CheckFolderHoldsFiles(plat::UserFolder(), kSettingsFileName).made;
    if (place.pathTaken || madeAgain) {
      std::string trouble, warnings;
      if (TakeFolderAtPath(&trouble, &warnings, !madeAgain))
        return madeAgain ? SaveUserFilesMadeAgain(warnings, asHeld) : SaveUserFilesBeside(warnings);
      why += ", and " + trouble;
    }
    asHeld.reset();
    userFilesFailed = true;
    saveFailure = why;
    SayFileProblem("Could not save", saveFailure);
    return false;
  }
  if (place.moved) {
    if (!folderMoveSaid) {
      const std::string text1 = "The user folder " + plat::UserFolder() + " was moved while the program ran;";
      const std::string text2 = "this session's files are saved in it where it is now" +
                                (place.now.empty() ? std::string(".") : ", " + place.now + ".");
      if (plat::QuitPosted()) folderMoveUnboxed = text1 + " " + text2;
      SayFileProblem(text1, text2);
    }
    folderMoveSaid = true;
  }
  const std::string failed = WriteUserFiles();
  SayLockFilesLost();
  SaySavedBesideChanged();
  return SayWhetherSaved(failed);
}

namespace {

std::string WriteUserFiles() {
  std::string failed, why;
  if (startOptions.keepsLists && !WriteUserList(kLastListName, &why)) failed = why;
  StorePortPaths();
  if (startOptions.keepsSettings && !SavePreferences(&why)) failed += (failed.empty() ? "" : "; ") + why;
  return failed;
}

// A lock file removed or replaced under the run: another copy may have
// taken the folder or a place meanwhile. Said once, after the save, with
// what the save did: it replaced a file in one step with a check of what
// it replaced, or (a file system that cannot exchange two files) after a
// look, which a save made just between the two does not survive.
void SayLockFilesLost() {
  const std::vector<std::string> afterLook = plat::TakeReplacedAfterLook();
  if (lockFilesLostSaid || !startOptions.lockFilesLost) return;
  const std::vector<std::string> lost = startOptions.lockFilesLost();
  if (lost.empty()) return;
  lockFilesLostSaid = true;
  std::string text1, looked;
  for (const std::string& l : lost) text1 += (text1.empty() ? "" : "; ") + l;
  for (const std::string& f : afterLook) looked += (looked.empty() ? "" : ", ") + f;
  if (looked.empty())
    SayFileProblem(text1 + " while the program ran;",
                   "another copy may have saved there meanwhile, and what it saved is not written over.");
  else
    SayFileProblem(text1 + " while the program ran;",
                   "another copy may have saved there meanwhile. " + looked +
                       " was replaced after a look, on a file system that cannot exchange two files in one step: a "
                       "save another copy made between the two, if any, was written over.");
}

// Files another changed since this run read or wrote them: theirs stays,
// this session's went beside it. Each said once.
void SaySavedBesideChanged() {
  for (const plat::SavedBeside& saved : plat::TakeSavedBesideChanged())
    if (saved.before.empty())
      SayFileProblem(saved.path + " was changed by another while the program ran;",
                     "it stays as it is, and this session's is saved beside it as " + saved.as + ".");
    else
      SayFileProblem(saved.before + ", where this session's " + saved.path +
                         " was saved, was changed by another while the program ran;",
                     "it stays as it is, and this session's is saved beside it as " + saved.as + ".");
}

bool SayWhetherSaved(const std::string& failed) {
  userFilesFailed = !failed.empty();
  if (userFilesFailed) {
    saveFailure = failed;
    SayFileProblem("Could not save", failed);
  }
  return !userFilesFailed;
}

bool TakeFolderAtPath(std::string* trouble, std::string* warnings, bool beside) {
  auto other = std::make_unique<plat::SingleInstance>();
  std::string error;
  // Its record names the run's display, but the window is going: no start
  // is sent to it.
  switch (other->Acquire(plat::UserFolder(), &error, startOptions.windowed, false)) {
    case plat::SingleInstance::Result::First: break;
    case plat::SingleInstance::Result::Error:
      *trouble = "the folder now at its path cannot be used: " + error;
      return false;
    default:
      // A process seen not to run the program is said only to hold the lock.
      *trouble = !other->heldByCopy() && other->holder().starts_with("process ")
                     ? "the folder now at its path is in use: " + other->holder() + " holds its lock"
                     : "the program runs with the folder now at its path (" + other->holder() + ")";
      return false;
  }
  for (const std::string& warning : other->warnings()) *warnings += " " + warning;
  plat::HoldUserFolder(other->folderDescriptor(), other->folderOwner());
  // What was read in the deleted folder says nothing of this one's files.
  plat::ForgetVersionsRead();
  folderAtPath = std::move(other);
  plat::SetSavesBeside(beside);
  return true;
}

bool SaveUserFilesMadeAgain(const std::string& warnings, std::optional<plat::AsOwnerOf>& asOwner) {
  const std::string failed = WriteUserFiles();
  asOwner.reset();  // what is said next is root's own
  const std::string text1 = "The user folder " + plat::UserFolder() + " was deleted while the program ran;";
  if (failed.empty()) {
    const std::string text2 = "it was made again, and this session's files are saved in it." + warnings;
    if (plat::QuitPosted()) folderMoveUnboxed = text1 + " " + text2;
    SayFileProblem(text1, text2);
    folderMoveSaid = true;
    return SayWhetherSaved(failed);
  }
  return SayWhetherSaved(plat::UserFolder() + ": the folder was deleted while the program ran, and was made again; " +
                         failed + (warnings.empty() ? "" : "." + warnings));
}

bool SaveUserFilesBeside(const std::string& warnings) {
  const std::string failed = WriteUserFiles();
  std::string names;
  const std::string folder = plat::UserFolderPath();
  for (const std::string& file : plat::FilesWrittenBeside())
    names += (names.empty() ? "" : ", ") + (file.rfind(folder, 0) == 0 ? file.substr(folder.size()) : file);
  // Why the files have new names comes first, with what a start would say
  // of that folder; then what could not be saved there.
  if (!names.empty()) {
    const std::string text1 = "The user folder " + plat::UserFolder() + " was deleted while the program ran;";
    const std::string text2 = "another folder is at its path now, and this session's files are saved there beside "
                              "its files, as " + names + "." + warnings;
    if (plat::QuitPosted()) folderMoveUnboxed = text1 + " " + text2;
    SayFileProblem(text1, text2);
    folderMoveSaid = true;
  }
  if (failed.empty()) return SayWhetherSaved(failed);
  return SayWhetherSaved(names.empty() ? plat::UserFolder() +
                                             ": the folder was deleted while the program ran, and another folder is "
                                             "at its path now; " + failed + (warnings.empty() ? "" : "." + warnings)
                                       : failed);
}

}  // namespace

void CloseMainWindow(plat::WindowId) {
  if (plat::QuitPosted()) return;
  if (startOptions.ending) startOptions.ending();
  quitRequested = true;
  // From here every loop ends and no box waits for an answer (standard error
  // has them); the session is saved before anything closes.
  plat::PostQuitMessage(0);
  SaveUserFiles();
}
