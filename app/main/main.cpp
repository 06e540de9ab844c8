// Program entry: reads the command line, starts the window system on SDL2 or
// headless, and runs the program: start-up, message loop, exit.
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/diagnostics.h"
#include "platform/core/files.h"
#include "platform/end_signals.h"
#include "platform/font.h"
#include "platform/headless.h"
#include "platform/image.h"
#include "platform/core/info.h"
#include "platform/msgbox.h"
#include "platform/instance.h"
#include "platform/core/options.h"
#include "platform/sdl/lost_display.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/system.h"
#include "platform/window.h"
#include "records/settings_file.h"
#include "resources/ids.h"
#include "resources/menus.h"
#include "shell/fonts.h"
#include "app/app.h"

namespace {

int Fail(const std::string& text, int code) {
  WriteDiagnostic(text);
  return code;
}

// The display went away under the program: the session is saved from inside
// the window library, where nothing may reach for the window, so messages go
// to standard error and boxes are answered as if none could be shown.
void SaveOnLostDisplay() {
  SetInfoSink([](std::string_view text1, std::string_view text2) { WriteDiagnostic(text1, text2); });
  plat::SetMessageBoxScript([](std::string_view text, std::string_view, uint32_t) {
    WriteDiagnostic(text);
    return -1;
  });
  WriteDiagnostic(SaveUserFiles() ? "the display was lost; the settings were saved to " + SettingsFilePath()
                                  : "the display was lost");
}

// The user folder of the run, looked at before anything else starts.
struct UserFolderState {
  std::string path;
  std::string reason;   // not empty: it cannot hold every file, and why
  std::string problem;  // the same as said at the start, with what is kept
  std::string note;     // not empty: said at the start
  bool keepsSettings = true, keepsLists = true;
  bool keepsAny = true;  // something is written there: the run holds the folder
};

std::string JoinedWithAnd(const std::vector<std::string>& items) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i)
    out += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
  return out;
}

// What the start says of a default folder that cannot keep every file: why,
// and what the session saves there and what not.
std::string FolderProblem(const std::string& folder, const plat::FolderCheck& check) {
  struct Kind {
    plat::UserPlace place;
    const char* what;
    bool written;
  };
  static constexpr Kind kKinds[] = {
      {plat::UserPlace::kFolder, "the settings", true},
      {plat::UserPlace::kLists, "the lists", true},
      {plat::UserPlace::kNotes, "the observing notes", true},
      {plat::UserPlace::kCatalogues, "the user catalogues", false},
      {plat::UserPlace::kPictures, "the pictures", false},
  };
  std::vector<std::string> saved, lost, unread, why;
  for (const Kind& k : kKinds) {
    const std::string& trouble = check.trouble(k.place);
    if (trouble.empty()) {
      if (k.written) saved.push_back(k.what);
      continue;
    }
    (k.written ? lost : unread).push_back(k.what);
    why.push_back(trouble);
  }
  const std::string choose = " Start with --home DIR to choose a folder.";
  if (saved.empty())
    return "Your files cannot be kept in " + folder + " (" + check.reason +
           "): nothing of this session will be saved." + choose;
  std::string text = "Your files cannot all be kept in " + folder + " (";
  for (size_t i = 0; i < why.size(); ++i) text += (i ? "; " : "") + why[i];
  text += ").";
  if (!lost.empty()) text += " Not saved in this session: " + JoinedWithAnd(lost) + ".";
  if (!unread.empty()) text += " Not read: " + JoinedWithAnd(unread) + ".";
  return text + " Saved: " + JoinedWithAnd(saved) + "." + choose;
}

UserFolderState CheckUserFolder(const plat::Options& options) {
  UserFolderState out;
  out.path = plat::ResolveHome(options);
  const plat::FolderCheck check = plat::CheckFolderHoldsFiles(out.path);
  out.keepsSettings = check.trouble(plat::UserPlace::kFolder).empty();
  out.keepsLists = check.trouble(plat::UserPlace::kLists).empty();
  out.keepsAny = out.keepsSettings || out.keepsLists || check.trouble(plat::UserPlace::kNotes).empty();
  if (!check.usable) {
    out.reason = check.reason;
    out.problem = FolderProblem(out.path, check);
  } else if (check.made && options.home.empty() && plat::HomeIsUnset() && !plat::HasDataHome()) {
    out.note = "HOME is not set: your files are kept in " + out.path + ".";
  }
  return out;
}

// Takes the user folder for this run. A copy already running on it is never
// run beside: the last to end would write over what the other saved. The
// program's exit code when this copy must end, or -1 to go on.
int ClaimUserFolder(plat::SingleInstance& instance, const std::string& folder, bool windowed) {
  std::string error;
  switch (instance.Acquire(folder, &error, windowed)) {
    case plat::SingleInstance::Result::First:
      // The run's files go to this folder, wherever its path comes to lead.
      plat::HoldUserFolder(instance.folderDescriptor());
      if (!instance.rendezvousProblem().empty())
        WriteDiagnostic("another start cannot bring this window to the front: " + instance.rendezvousProblem() + ".");
      return -1;
    case plat::SingleInstance::Result::Error:
      return Fail("the user folder " + folder + " cannot be used: " + error, 2);
    case plat::SingleInstance::Result::RaisedOther:
      WriteDiagnostic("already runs with the user folder " + folder + " (" + instance.holder() +
                      "); it was brought to the front.");
      return 0;
    case plat::SingleInstance::Result::Held:
      break;
  }
  const std::string running = "the program already runs with the user folder " + folder + " (" + instance.holder() + ")";
  if (!windowed)
    return Fail(running + "; a headless run takes a folder of its own: add --home DIR.", 1);
  return Fail(running + ", but " + instance.heldReason() +
                  "; this copy ends, so that neither writes over what the other saves.",
              1);
}

}  // namespace

int main(int argc, char** argv) {
  OpenClosedStandardStreams();
  // Past a file size limit (ulimit -f) a write fails as on a full disk and the
  // save says so, instead of the signal ending the program mid-save.
  std::signal(SIGXFSZ, SIG_IGN);
  // Standard error may be a pipe whose reader has gone (a launcher's log,
  // `| head`): a failed write there is never a reason to end unsaved.
  std::signal(SIGPIPE, SIG_IGN);
  plat::Options options;
  std::string error;
  std::vector<std::string> args(argv + 1, argv + argc);
  // --no-simulation: the LX200 family and the encoder boxes use the real port.
  const auto noSimulation = std::find(args.begin(), args.end(), "--no-simulation");
  StartOptions start;
  start.noSimulation = noSimulation != args.end();
  if (start.noSimulation) args.erase(noSimulation);
  if (!plat::ParseOptions(args, options, &error))
    return Fail(error + "\n" + plat::OptionsUsage() + " [--no-simulation]", 2);
  if (!options.script.empty() && !options.headless) return Fail("--script needs --headless", 2);

  // Asked to end by a signal, the program closes its window and saves as on Quit.
  plat::CatchEndSignals();
  // Without its fonts the program would show windows without a word in them.
  plat::SetFontFolder(plat::ProgramFolder() + "fonts");
  if (!CheckProgramFonts(&error)) return Fail(error, 1);

  // A folder named on the command line that cannot hold every file ends the
  // start; of the default one a box says what the session keeps and what
  // not. Looked at once the command line and the script are known to be
  // right.
  UserFolderState userFolder;
  auto checkUserFolder = [&] {
    userFolder = CheckUserFolder(options);
    return userFolder.reason.empty() || options.home.empty();
  };
  auto refuseUserFolder = [&] {
    return Fail("the user folder " + userFolder.path + " cannot be used: " + userFolder.reason, 2);
  };
  plat::SingleInstance instance;
  std::unique_ptr<plat::Clock> clock;
  std::unique_ptr<plat::Backend> backend;
  plat::HeadlessBackend* headless = nullptr;
  int width = 0, height = 0, dpi = 96;
  if (options.headless) {
    // --clock sets the site's local time; without it the run starts at the
    // system's UT and the site's time follows the site's offset.
    auto fake = options.clock ? std::make_unique<plat::FakeClock>(*options.clock)
                              : std::make_unique<plat::FakeClock>(plat::SystemUniversalTime(), 1000,
                                                                  plat::FakeClock::Reading::kUniversal);
    auto hb = std::make_unique<plat::HeadlessBackend>(*fake);
    if (!options.script.empty() && !hb->LoadScript(options.script, &error)) return Fail(error, 2);
    if (!checkUserFolder()) return refuseUserFolder();
    if (userFolder.keepsAny)
      if (const int code = ClaimUserFolder(instance, userFolder.path, false); code >= 0) return code;
    headless = hb.get();
    dpi = plat::ResolveDpi(options, 0);
    plat::ResolveScreen(options, dpi, width, height);
    clock = std::move(fake);
    backend = std::move(hb);
  } else {
    if (!checkUserFolder()) return refuseUserFolder();
    int displayDpi = 0;
    plat::SetDisplayLostHandler(SaveOnLostDisplay);
    if (!plat::StartSdlVideo(&error, &displayDpi))
      return Fail("no display available (" + error + "). Run with --headless to work without one.", 1);
    // One copy per user folder: a second start brings the first to the front
    // and ends.
    if (userFolder.keepsAny)
      if (const int code = ClaimUserFolder(instance, userFolder.path, true); code >= 0) return code;
    dpi = plat::ResolveDpi(options, displayDpi);
    plat::ResolveScreen(options, dpi, width, height);
    backend = plat::CreateSdlBackend(width, height, options.zoom, LoadResourceString(kStringTitle), &error);
    if (!backend) return Fail("cannot open a window: " + error, 1);
    if (options.clock) clock = std::make_unique<plat::SetTimeClock>(*options.clock);
  }
  if (clock) plat::SetClock(clock.get());
  // A headless run ends when its script is done and nothing is left to do:
  // the screen is saved, then the program ends as on Quit.
  bool screenshotSaved = false;
  std::string screenshotError;
  if (headless)
    headless->SetWhenDone([&] {
      if (!options.screenshot.empty()) {
        screenshotSaved = true;
        plat::SavePng(plat::Screen(), options.screenshot, &screenshotError);
      }
      if (plat::IsWindow(MainWindow)) CloseMainWindow(MainWindow);
      else plat::PostQuitMessage(0);
    });
  plat::SetUserFolder(userFolder.path);
  plat::Startup({width, height, dpi}, std::move(backend));

  plat::StartRaiseListener(instance, plat::RaiseMainWindow);
  start.userFolder = userFolder.path;
  start.folderProblem = userFolder.problem;
  start.folderNote = userFolder.note;
  start.keepsSettings = userFolder.keepsSettings;
  start.keepsLists = userFolder.keepsLists;
  start.answersAfterQuit = [headless] { return !headless || headless->pendingSteps() > 0; };
  SetStartOptions(start);
  InstallMessageBoxSink();

  int code = WinMain(1);
  if (!plat::RunFailure().empty()) code = Fail("run stopped: " + plat::RunFailure(), 1);
  if (headless && !headless->scriptError().empty()) code = Fail(headless->scriptError(), 1);
  if (!options.screenshot.empty() && !screenshotSaved)
    plat::SavePng(plat::Screen(), options.screenshot, &screenshotError);
  if (!screenshotError.empty()) code = Fail(screenshotError, 1);
  plat::Shutdown();
  plat::SetClock(nullptr);
  return code;
}
