// The polar finder view of four dials drawn at 480 x 640 (192 dpi) on the
// open polar assistant: the apparent place of Polaris once, four sidereal
// times, the reticles and their labels. It should stay under 5 ms.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/app.h"
#include "platform/harness.h"
#include "platform/window.h"
#include "resources/ids.h"
#include "scope/polar_finder.h"
#include "scope/polar_form.h"
#include "shell/draw_target.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "tests/support/program_fixture.h"

namespace {

// True once the wanted form's window exists and has nothing left to repaint, so the timed loop
// doesn't begin with a painting still due.
bool FormOpen(uint32_t id) {
  return OpenFormWindow && plat::GetControlId(OpenFormWindow) == static_cast<int>(id) &&
         !plat::GetUpdateRect(OpenFormWindow, nullptr);
}

void BM_PolarFinderView(benchmark::State& state) {
  const std::filesystem::path home =
      std::filesystem::temp_directory_path() / ("orv_bench_polar_" + std::to_string(getpid()));
  std::filesystem::remove_all(home);
  ResetProgramRecords();
  plat::HarnessOptions options;
  options.dpi = 192;
  options.width = 480;
  options.height = 640;
  auto harness = std::make_unique<plat::Harness>(options);
  SetStartOptions({home.string(), false});
  // RunUntil handles messages until the menu is painted; it is not reached unless InitInstance
  // returned 1.
  if (InitInstance(1) != 1 || !harness->RunUntil([] { return FormOpen(kFormMainMenu); })) {
    state.SkipWithError("the main menu did not open");
    return;
  }
  GotoForm(kFormPolarAssistant);
  if (!harness->RunUntil([] { return FormOpen(kFormPolarAssistant); })) {
    state.SkipWithError("the polar assistant did not open");
    return;
  }
  int minute = 0;
  for (auto _ : state) {
    // The minute runs from 0 to 59 and starts again, so successive drawings need different
    // sidereal times.
    PolarAssistantDateTime[4] = minute++ % 60;
    // The target is set anew with a fresh DC for each drawing, and this is part of the measured
    // time.
    SetDrawWindow(OpenFormWindow, plat::GetDC(OpenFormWindow));
    DrawPolarFinderView();
  }
  // The quit command is posted and then handled by the main loop while the harness still exists.
  // The records are reset and the home folder removed only after that, when the program no longer
  // uses them.
  plat::PostMessage(MainWindow, plat::msg::kCommand, plat::MakeCommandParam(kCmdQuit));
  RunMainLoop();
  harness.reset();
  ResetProgramRecords();
  std::filesystem::remove_all(home);
}
BENCHMARK(BM_PolarFinderView)->Unit(benchmark::kMillisecond);

}  // namespace
