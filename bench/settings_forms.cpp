// The date and time form drawn whole at 480 x 640 (192 dpi): the calendar
// with its Moon phases, the popups' labels, the hour and minute lists and the
// fields, as after a change of month. It should stay under 10 ms.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/app.h"
#include "platform/harness.h"
#include "platform/window.h"
#include "resources/ids.h"
#include "services/datetime_form.h"
#include "shell/draw_target.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "tests/support/program_fixture.h"

namespace {

bool FormOpen(uint32_t id) {
  return OpenFormWindow && plat::GetControlId(OpenFormWindow) == static_cast<int>(id) &&
         !plat::GetUpdateRect(OpenFormWindow, nullptr);
}

void BM_DateFormDrawWhole(benchmark::State& state) {
  const std::filesystem::path home =
      std::filesystem::temp_directory_path() / ("orv_bench_settings_" + std::to_string(getpid()));
  std::filesystem::remove_all(home);
  ResetProgramRecords();
  plat::HarnessOptions options;
  options.dpi = 192;
  options.width = 480;
  options.height = 640;
  auto harness = std::make_unique<plat::Harness>(options);
  SetStartOptions({home.string(), false});
  if (InitInstance(1) != 1 || !harness->RunUntil([] { return FormOpen(kFormMainMenu); })) {
    state.SkipWithError("the main menu did not open");
    return;
  }
  GotoForm(kFormDateTime);
  if (!harness->RunUntil([] { return FormOpen(kFormDateTime); })) {
    state.SkipWithError("the date form did not open");
    return;
  }
  int month = 0;
  for (auto _ : state) {
    DateTimeFormState.month = month % 12 + 1;
    ++month;
    SetDrawWindow(OpenFormWindow, plat::GetDC(OpenFormWindow));
    DateTimeDraw();
    SaveFormOffscreen();
    for (plat::WindowId child : plat::GetChildren(OpenFormWindow)) plat::UpdateWindow(child);
  }
  plat::PostMessage(MainWindow, plat::msg::kCommand, plat::MakeCommandParam(kCmdQuit));
  RunMainLoop();
  harness.reset();
  ResetProgramRecords();
  std::filesystem::remove_all(home);
}
BENCHMARK(BM_DateFormDrawWhole)->Unit(benchmark::kMillisecond);

}  // namespace
