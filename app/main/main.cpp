// Program entry: reads the command line, starts the window system on SDL2 or
// headless, and runs the program: start-up, message loop, exit.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/clock.h"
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
  std::fprintf(stderr, "orvinelle: %s\n", text.c_str());
  return code;
}

// The display went away under the program: the session is saved from inside
// the window library, where nothing may reach for the window, so messages go
// to standard error and boxes are answered as if none could be shown.
void SaveOnLostDisplay() {
  SetInfoSink([](std::string_view text1, std::string_view text2) {
    std::fprintf(stderr, "orvinelle: %.*s %.*s\n", static_cast<int>(text1.size()), text1.data(),
                 static_cast<int>(text2.size()), text2.data());
  });
  plat::SetMessageBoxScript([](std::string_view text, std::string_view, uint32_t) {
    std::fprintf(stderr, "orvinelle: %.*s\n", static_cast<int>(text.size()), text.data());
    return -1;
  });
  if (SaveUserFiles())
    std::fprintf(stderr, "orvinelle: the display was lost; the settings were saved to %s\n",
                 SettingsFilePath().c_str());
  else
    std::fprintf(stderr, "orvinelle: the display was lost\n");
}

}  // namespace

int main(int argc, char** argv) {
  // Past a file size limit (ulimit -f) a write fails as on a full disk and the
  // save says so, instead of the signal ending the program mid-save.
  std::signal(SIGXFSZ, SIG_IGN);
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
    headless = hb.get();
    dpi = plat::ResolveDpi(options, 0);
    plat::ResolveScreen(options, dpi, width, height);
    clock = std::move(fake);
    backend = std::move(hb);
  } else {
    int displayDpi = 0;
    plat::SetDisplayLostHandler(SaveOnLostDisplay);
    if (!plat::StartSdlVideo(&error, &displayDpi))
      return Fail("no display available (" + error + "). Run with --headless to work without one.", 1);
    // One copy per user folder: a second start brings the first to the front
    // and ends. Headless runs (tests, screenshots) may run side by side.
    switch (instance.Acquire(plat::ResolveHome(options), &error)) {
      case plat::SingleInstance::Result::RaisedOther:
        return 0;
      case plat::SingleInstance::Result::Error:
        std::fprintf(stderr, "orvinelle: %s\n", error.c_str());
        break;
      case plat::SingleInstance::Result::First:
        break;
    }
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
  plat::SetUserFolder(plat::ResolveHome(options));
  plat::Startup({width, height, dpi}, std::move(backend));

  plat::StartRaiseListener(instance, plat::RaiseMainWindow);
  start.userFolder = plat::ResolveHome(options);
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
