// Program entry: reads the command line, starts the window system on SDL2 or
// headless, and runs the program: start-up, message loop, exit.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/diagnostics.h"
#include "platform/core/end_waits.h"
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
#include "app/main/last_frame.h"

namespace {

int Fail(const std::string& text, int code) {
  WriteDiagnostic(text);
  return code;
}

// The user folder of the run, looked at before anything else starts.
struct UserFolderState {
  std::string path;
  std::string reason;   // not empty: it cannot hold every file, and why
  std::string problem;  // the same as said at the start, with what is kept
  std::string note;     // not empty: said at the start
  bool keepsSettings = true, keepsLists = true;
  bool keepsAny = true;  // something is written there: the run holds the folder
  bool made = false;     // the start made it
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
  const plat::FolderCheck check = plat::CheckFolderHoldsFiles(out.path, kSettingsFileName);
  out.made = check.made;
  out.keepsSettings = check.trouble(plat::UserPlace::kFolder).empty();
  out.keepsLists = check.trouble(plat::UserPlace::kLists).empty();
  out.keepsAny = out.keepsSettings || out.keepsLists || check.trouble(plat::UserPlace::kNotes).empty();
  if (!check.usable) {
    out.reason = check.reason;
    out.problem = FolderProblem(out.path, check);
  } else if (options.home.empty() && !plat::HasDataHome() && !plat::UnusableHome().empty() &&
             (check.made || plat::NoHomeKnown())) {
    // Said when the folder is made, and at every start that takes it from
    // the current folder, which the next start may not share.
    out.note = plat::UnusableHome() + ": your files are kept in " + out.path + ".";
  }
  return out;
}

// A folder a run writes in besides the user folder itself, and the file of
// the user's that leads there through a link (empty for the folder's own
// places).
struct WrittenPlace {
  std::string path, ledBy;
};

// The places the run writes in, links followed as its saves follow them:
// another user folder may lead to the same ones. A place the run does not
// write in (the start found it cannot keep what goes there) needs no lock,
// and none is held through a link the run does not follow.
std::vector<WrittenPlace> WrittenPlaces(const std::string& folder, const UserFolderState& state) {
  const std::string f = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  std::vector<WrittenPlace> places;
  auto followed = [](const std::string& path) { return plat::ForeignLinkOn(path).empty(); };
  for (const std::string& place : {f + "userlists", f + "userlogs"})
    if (followed(place)) places.push_back({place, {}});
  // A file that is a link writes in the folder it leads to.
  const std::pair<std::string, bool> files[] = {{f + kSettingsFileName, state.keepsSettings},
                                                {f + "userlists/last_list.lst", state.keepsLists}};
  for (const auto& [file, kept] : files) {
    std::error_code ec;
    if (!kept || !std::filesystem::is_symlink(file, ec) || !followed(file)) continue;
    const std::string dir = plat::WrittenFolderOf(file);
    if (dir != std::filesystem::path(file).parent_path().string()) places.push_back({dir, file});
  }
  return places;
}

// text naming the user's file that led to the place it is about.
std::string WithLink(const std::string& text, const std::vector<WrittenPlace>& places) {
  for (const WrittenPlace& p : places)
    if (!p.ledBy.empty() && (text == p.path || text.starts_with(p.path + "/")))
      return text + " (" + p.path + " is where " + p.ledBy + " leads)";
  return text;
}

// Takes the user folder for this run. A copy already running on it is never
// run beside: the last to end would write over what the other saved. The
// program's exit code when this copy must end, or -1 to go on.
int ClaimUserFolder(plat::SingleInstance& instance, const UserFolderState& state, bool windowed, bool homeGiven) {
  const std::string& folder = state.path;
  std::string error;
  const std::vector<WrittenPlace> written = WrittenPlaces(folder, state);
  std::vector<std::string> places;
  for (const WrittenPlace& p : written) places.push_back(p.path);
  switch (instance.Acquire(folder, &error, windowed, true, places)) {
    case plat::SingleInstance::Result::PlaceHeld: {
      std::error_code ec;
      const std::string place = instance.heldPlace(), real = std::filesystem::canonical(place, ec).string();
      // Only a holder seen to run this program is called a copy of it.
      const std::string& holder = instance.holder();
      const std::string used =
          instance.heldByCopy() ? " is used by a copy of the program running on another user folder (" + holder + ")"
          : holder.starts_with("process ") ? " is in use: " + holder + " holds its lock"
                                          : " is in use: " + holder;
      return Fail(place + (ec || real == place ? "" : " (" + real + ")") + used +
                      "; this copy ends, so that neither writes over what the other saves.",
                  1);
    }
    case plat::SingleInstance::Result::First:
      // The run's files go to this folder, wherever its path comes to lead.
      plat::HoldUserFolder(instance.folderDescriptor(), instance.folderOwner());
      if (!instance.rendezvousProblem().empty())
        WriteDiagnostic("another start cannot bring this window to the front: " + instance.rendezvousProblem() + ".");
      // A windowed run says them in the start's box, which copies them here.
      if (!windowed)
        for (const std::string& warning : instance.warnings()) WriteDiagnostic(warning);
      return -1;
    case plat::SingleInstance::Result::Error:
      return Fail("the user folder " + folder + " cannot be used: " + WithLink(error, written), 2);
    case plat::SingleInstance::Result::RaisedOther:
      WriteDiagnostic("already runs with the user folder " + folder + " (" + instance.holder() +
                      "); it was brought to the front.");
      return 0;
    case plat::SingleInstance::Result::Held:
      break;
  }
  // A process seen not to run this program is said only to hold the lock.
  if (!instance.heldByCopy() && instance.holder().starts_with("process "))
    return Fail(folder + " is in use: " + instance.holder() +
                    " holds its lock; this copy ends, so that neither writes over what the other saves.",
                1);
  const std::string running = "the program already runs with the user folder " + folder + " (" + instance.holder() + ")";
  // A headless run cannot bring the other to the front: it needs a folder
  // that no copy holds, or that copy ended first.
  if (!windowed)
    return Fail(running + (homeGiven ? "; this folder is held by that copy: give this run another with --home DIR, "
                                       "or end that copy first."
                                     : "; a headless run takes a folder of its own: add --home DIR, or end that "
                                       "copy first."),
                1);
  return Fail(running + ", but " + instance.heldReason() +
                  "; this copy ends, so that neither writes over what the other saves.",
              1);
}

// Everything one run of the program holds from the command line to the end.
// The members are destroyed in reverse order: the user folder is let go last.
struct Run {
  plat::Options options;
  StartOptions start;
  UserFolderState userFolder;
  // Let go early only where the program ends without its destructors (a
  // lost display): its raise socket and the socket's folder go with it.
  std::optional<plat::SingleInstance> instance{std::in_place};
  std::unique_ptr<plat::Clock> clock;
  std::unique_ptr<plat::Backend> backend;
  plat::HeadlessBackend* headless = nullptr;
  LastFrame* lastFrame = nullptr;  // the backend the window system runs on
  int width = 0, height = 0, dpi = 96;
  // The end signals counted before the run was made: any later one ends the
  // start, and the waits of the start stop at it. One before is still noted
  // for the start's next look.
  unsigned endSignalsBefore = plat::EndSignalCount();
};

// The run whose display may go away under it (SaveOnLostDisplay).
Run* windowedRun = nullptr;

// The picture asked for with --screenshot: the last frame shown before the
// run began to end. False, with the reason, when it cannot be written.
bool SaveLastFrame(Run& run, std::string* error) {
  if (run.options.screenshot.empty()) return true;
  if (!run.lastFrame) {
    *error = run.options.screenshot + ": not written: the run ended before its window showed anything";
    return false;
  }
  run.lastFrame->Keep();
  return plat::SavePng(run.lastFrame->frame(), run.options.screenshot, error);
}

// The display, or the program's window on it, went away under the program:
// the session is saved from inside the window library, where nothing may
// reach for the window, so messages go to standard error and boxes are
// answered as if none could be shown.
void SaveOnLostDisplay(plat::DisplayLoss loss) {
  SetInfoSink([](std::string_view text1, std::string_view text2) { WriteDiagnostic(text1, text2); });
  plat::SetMessageBoxScript([](std::string_view text, std::string_view, uint32_t) {
    WriteDiagnostic(text);
    return -1;
  });
  // Quitting, the save's problems are said once, on standard error only.
  plat::PostQuitMessage(1);
  const std::string what = loss == plat::DisplayLoss::kWindow ? "the window was destroyed by another program"
                                                              : "the display was lost";
  WriteDiagnostic(SaveUserFiles() ? what + "; the settings were saved to " + plat::SavedAs(SettingsFilePath())
                                  : what);
  if (!windowedRun) return;
  // The picture of the end, as a run that ends otherwise leaves it.
  if (std::string error; !SaveLastFrame(*windowedRun, &error)) WriteDiagnostic(error);
  // The program ends without its destructors: the user folder is let go
  // here, its raise socket removed.
  windowedRun->instance.reset();
}

std::string Usage() { return plat::OptionsUsage() + " [--no-simulation]\n       orvinelle --help | --version"; }

// --help: the usage and each option on a line of its own.
std::string Help() {
  return Usage() + "\n" + plat::OptionsHelp() +
         "  --no-simulation              LX200-family drives and encoder boxes use the real serial port\n"
         "  --help, -h                   this text\n"
         "  --version                    the version, as Settings -> About names it\n";
}

// Reads the command line into the run. The program's exit code when it is
// wrong or asked only for the usage or the version, or -1 to go on.
int ReadCommandLine(int argc, char** argv, Run& run) {
  std::string error;
  std::vector<std::string> args(argv + 1, argv + argc);
  const auto given = [&args](const char* option) { return std::find(args.begin(), args.end(), option) != args.end(); };
  if (given("--help") || given("-h")) {
    std::fputs(Help().c_str(), stdout);
    return 0;
  }
  if (given("--version")) {
    std::printf("%s\n", LoadResourceString(kStringVersion));
    return 0;
  }
  // --no-simulation: the LX200 family and the encoder boxes use the real
  // port. Given twice it is given, as --headless is.
  run.start.noSimulation = std::erase(args, "--no-simulation") > 0;
  if (!plat::ParseOptions(args, run.options, &error)) {
    // The usage follows on lines of its own, the program's own text.
    WriteDiagnostic(error);
    std::fputs((Usage() + "\n").c_str(), stderr);
    return 2;
  }
  if (!run.options.script.empty() && !run.options.headless) return Fail("--script needs --headless", 2);
  return -1;
}

// A folder named on the command line that cannot hold every file ends the
// start; of the default one a box says what the session keeps and what not.
// Looked at once the command line and the script are known to be right.
// The exit code, or -1 to go on.
int LookAtUserFolder(Run& run) {
  run.userFolder = CheckUserFolder(run.options);
  if (run.userFolder.reason.empty() || run.options.home.empty()) return -1;
  return Fail("the user folder " + run.userFolder.path + " cannot be used: " + run.userFolder.reason, 2);
}

// Holds the user folder for the run when anything is written there.
int ClaimRunFolder(Run& run, bool windowed) {
  if (!run.userFolder.keepsAny) return -1;
  return ClaimUserFolder(*run.instance, run.userFolder, windowed, !run.options.home.empty());
}

// An end signal that came before the user folder is taken ends the start
// there: said on standard error with the stage the start was in, status 1
// (the run did not take place), nothing of the run saved and no window
// opened. From the folder's claim on, a signal ends the run as Quit does,
// saved. `step` names the step just done, `stage` what the start had done
// when the signal came; a test stops the start after a step
// (ORVINELLE_START_STOP=step) to send its signal at that point. The exit
// code, or -1 to go on.
int EndIfAskedAfter(const char* step, const std::string& stage) {
  if (const char* stop = std::getenv("ORVINELLE_START_STOP"); stop && std::strcmp(stop, step) == 0)
    ::raise(SIGSTOP);
  const int signal = plat::TakeEndSignal();
  if (signal == 0) return -1;
  const char* name = ::sigabbrev_np(signal);
  return Fail("ended by " + (name ? "SIG" + std::string(name) : "signal " + std::to_string(signal)) + " " + stage,
              1);
}

// The stages before the user folder is looked at: nothing is written.
int EndIfAskedWhile(const char* step, const std::string& doing) {
  return EndIfAskedAfter(step, doing + ", before the user folder was looked at; nothing was written.");
}

// The folder tried but not taken: its places took a trial file each, locked
// and removed again, which changes their times; nothing of the run is saved.
int EndIfAskedAfterTrying(const UserFolderState& folder) {
  return EndIfAskedAfter("folder", "while trying the user folder " + folder.path +
                                       " (a trial file written, locked and removed in each place the run "
                                       "writes" +
                                       (folder.made ? "; the folder was made for it" : "") +
                                       "), before taking it; nothing of the run was saved.");
}

// The run's density and screen; a density variable that cannot be used is
// said, as the option's bad value is refused.
void SizeScreen(Run& run, int displayDpi) {
  std::string ignored;
  run.dpi = plat::ResolveDpi(run.options, displayDpi, &ignored);
  if (!ignored.empty()) WriteDiagnostic(ignored + ".");
  plat::ResolveScreen(run.options, run.dpi, run.width, run.height);
}

// A run without a display: its screen in memory, its clock a fake one.
int StartHeadless(Run& run) {
  std::string error;
  // --clock sets the site's local time; without it the run starts at the
  // system's UT and the site's time follows the site's offset.
  auto fake = run.options.clock ? std::make_unique<plat::FakeClock>(*run.options.clock)
                                : std::make_unique<plat::FakeClock>(plat::SystemUniversalTime(), 1000,
                                                                    plat::FakeClock::Reading::kUniversal);
  auto hb = std::make_unique<plat::HeadlessBackend>(*fake);
  if (!run.options.script.empty()) {
    // A long script (a pipe, a slow disk, a named pipe no one writes to)
    // takes its time: a signal meanwhile ends the start before the folder is
    // touched, the wait included.
    const bool loaded = hb->LoadScript(run.options.script, &error, run.endSignalsBefore);
    if (const int code = EndIfAskedWhile("script", "while reading the script " + run.options.script); code >= 0)
      return code;
    if (!loaded) return Fail(error, 2);
  }
  if (const int code = LookAtUserFolder(run); code >= 0) return code;
  if (const int code = EndIfAskedAfterTrying(run.userFolder); code >= 0) return code;
  if (const int code = ClaimRunFolder(run, false); code >= 0) return code;
  run.headless = hb.get();
  SizeScreen(run, 0);
  run.clock = std::move(fake);
  run.backend = std::move(hb);
  return -1;
}

// What a run without a window needs besides --headless, which alone shows
// nothing and ends at once.
constexpr const char kHeadlessAdvice[] =
    "Without a display, run with --headless and --script FILE (keys and taps to play) or "
    "--screenshot FILE (the last screen as a PNG).";

// The cookie file XAUTHORITY names when it cannot be read ("" when it can, or
// when XAUTHORITY is not set): a mistyped name is said as such, a folder too.
std::string UnreadableAuthority() {
  const char* file = std::getenv("XAUTHORITY");
  if (!file || !*file) return "";
  std::error_code e;
  const std::filesystem::file_status status = std::filesystem::status(file, e);
  if (status.type() == std::filesystem::file_type::not_found)
    return std::string("XAUTHORITY names ") + file + ", which does not exist";
  if (status.type() == std::filesystem::file_type::directory)
    return std::string("XAUTHORITY names ") + file + ", which is a folder, not a cookie file";
  if (::access(file, R_OK) != 0) return std::string("XAUTHORITY names ") + file + ", which cannot be read: " +
                                        std::strerror(errno);
  return "";
}

// A run in a window of the display. Without a display the run ends before
// the user folder is looked at (and made).
int StartWindowed(Run& run) {
  std::string error;
  int displayDpi = 0;
  windowedRun = &run;
  plat::SetDisplayLostHandler(SaveOnLostDisplay);
  bool refused = false;
  if (!plat::StartSdlVideo(&error, &displayDpi, &refused)) {
    // The desktop's server lets in only those that hold its cookie: its own
    // user's programs. A shell of root's (su -, sudo -i) has none.
    const std::string where =
        "cookie: set XAUTHORITY to the file XAUTHORITY names in the desktop's terminal (else that user's "
        "~/.Xauthority).";
    if (const std::string unreadable = UnreadableAuthority(); refused && !unreadable.empty())
      return Fail(error + ". " + unreadable + ": give it the desktop's user's " + where + " " + kHeadlessAdvice, 1);
    if (refused)
      return Fail(error + ". Run the program as the desktop's user (a clone in a folder only root may enter: copy "
                          "it first, as the README's \"Running it as yourself\" says), or give it that user's " +
                          where + " " + kHeadlessAdvice,
                  1);
    return Fail("no display available (" + error + "). " + kHeadlessAdvice, 1);
  }
  if (const int code = EndIfAskedWhile("display", "while opening the display"); code >= 0) return code;
  if (const int code = LookAtUserFolder(run); code >= 0) return code;
  if (const int code = EndIfAskedAfterTrying(run.userFolder); code >= 0) return code;
  // One copy per user folder: a second start brings the first to the front
  // and ends.
  if (const int code = ClaimRunFolder(run, true); code >= 0) return code;
  SizeScreen(run, displayDpi);
  run.backend =
      plat::CreateSdlBackend(run.width, run.height, run.options.zoom, LoadResourceString(kStringTitle), &error);
  if (!run.backend) return Fail("cannot open a window: " + error, 1);
  if (run.options.clock) run.clock = std::make_unique<plat::SetTimeClock>(*run.options.clock);
  return -1;
}

// Starts the window system on the run's backend and hands the program what
// the start found.
void StartProgram(Run& run) {
  if (run.clock) plat::SetClock(run.clock.get());
  // A headless run ends when its script is done and nothing is left to do,
  // as on Quit.
  if (run.headless)
    run.headless->SetWhenDone([] {
      if (plat::IsWindow(MainWindow)) CloseMainWindow(MainWindow);
      else plat::PostQuitMessage(0);
    });
  plat::SetUserFolder(run.userFolder.path);
  auto lastFrame = std::make_unique<LastFrame>(std::move(run.backend));
  run.lastFrame = lastFrame.get();
  plat::Startup({run.width, run.height, run.dpi}, std::move(lastFrame));

  plat::StartRaiseListener(*run.instance, plat::RaiseMainWindow);
  run.start.userFolder = run.userFolder.path;
  run.start.folderProblem = run.userFolder.problem;
  run.start.folderNote = run.userFolder.note;
  if (!run.headless)
    for (const std::string& warning : run.instance->warnings())
      run.start.folderNote += (run.start.folderNote.empty() ? "" : " ") + warning;
  run.start.keepsSettings = run.userFolder.keepsSettings;
  run.start.keepsLists = run.userFolder.keepsLists;
  run.start.windowed = !run.headless;
  run.start.answersAfterQuit = [headless = run.headless] { return !headless || headless->pendingSteps() > 0; };
  run.start.ending = [lastFrame = run.lastFrame] { lastFrame->Keep(); };
  run.start.lockFilesLost = [&run] {
    return run.instance ? run.instance->LockFilesLost() : std::vector<std::string>();
  };
  SetStartOptions(run.start);
  InstallMessageBoxSink();
}

// After the program's loop: what stopped the run or its script, the
// screenshot asked for, and the window system's end. The exit code.
int EndRun(Run& run, int code) {
  if (!plat::RunFailure().empty()) code = Fail("run stopped: " + plat::RunFailure(), 1);
  if (run.headless && !run.headless->scriptError().empty()) code = Fail(run.headless->scriptError(), 1);
  if (std::string error; !SaveLastFrame(run, &error)) code = Fail(error, 1);
  windowedRun = nullptr;
  plat::Shutdown();
  plat::SetClock(nullptr);
  return code;
}

// Asked to end by a signal, the program closes its window and saves as on
// Quit, or before it holds the user folder ends its start
// (EndIfAskedAfter). First of all, before the libraries' initialisers and
// the program's static objects: no end signal finds the default action once
// the loader has mapped the program (one then is noted, and main ends at its
// first step).
void CatchEndSignalsFirst(int, char**, char**) { plat::CatchEndSignals(); }
[[gnu::used, gnu::section(".preinit_array")]] void (*catchEndSignalsFirst)(int, char**, char**) =
    CatchEndSignalsFirst;

}  // namespace

int main(int argc, char** argv) {
  OpenClosedStandardStreams();
  // Past a file size limit (ulimit -f) a write fails as on a full disk and the
  // save says so, instead of the signal ending the program mid-save.
  std::signal(SIGXFSZ, SIG_IGN);
  // Standard error may be a pipe whose reader has gone (a launcher's log,
  // `| head`): a failed write there is never a reason to end unsaved.
  std::signal(SIGPIPE, SIG_IGN);
  if (const int code = EndIfAskedWhile("start", "while starting"); code >= 0) return code;
  Run run;
  if (const int code = ReadCommandLine(argc, argv, run); code >= 0) return code;
  if (const int code = EndIfAskedWhile("options", "while reading the command line"); code >= 0) return code;

  // Without its fonts the program would show windows without a word in them.
  plat::SetFontFolder(plat::ProgramFolder() + "fonts");
  if (std::string error; !CheckProgramFonts(&error)) return Fail(error, 1);
  if (const int code = EndIfAskedWhile("fonts", "while loading the fonts"); code >= 0) return code;

  if (const int code = run.options.headless ? StartHeadless(run) : StartWindowed(run); code >= 0) return code;
  StartProgram(run);
  return EndRun(run, WinMain(1));
}
