// The Moon forms at 480 x 640 with the built feature file and map pictures:
// the map's redraw after a scroll (the pick's redraw is the same call) and a
// table of 35 days.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/app.h"
#include "assistants/moon_assistant.h"
#include "assistants/moon_map.h"
#include "assistants/moon_map_form.h"
#include "assistants/moon_state.h"
#include "catalog/catalog_set.h"
#include "catalog/feature_records.h"
#include "compute/calendar.h"
#include "platform/core/files.h"
#include "platform/dialog.h"
#include "platform/harness.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "resources/ids.h"
#include "resources/moon_templates.h"
#include "shell/draw_target.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "tests/support/built_bitmaps.h"
#include "tests/support/program_fixture.h"

namespace {

bool FormOpen(uint32_t id) {
  return OpenFormWindow && plat::GetControlId(OpenFormWindow) == static_cast<int>(id) &&
         !plat::GetUpdateRect(OpenFormWindow, nullptr);
}

std::filesystem::path Home(const char* name) {
  return std::filesystem::temp_directory_path() / (std::string(name) + std::to_string(getpid()));
}

// The program at 480 x 640 with the built data, on the form asked for; null
// (and the benchmark skipped) when something is missing.
std::unique_ptr<plat::Harness> StartOn(benchmark::State& state, uint32_t form, const std::filesystem::path& home) {
  std::filesystem::remove_all(home);
  ResetProgramRecords();
  const std::string missing = UseBuiltBitmaps(ORV_BUILD_DIR, "bench_moon_bitmaps", "6025.png");
  if (!missing.empty() ||
      !std::filesystem::is_regular_file(std::filesystem::path(ORV_BUILD_DIR) / "data" / kMoonFile)) {
    state.SkipWithError("run scripts/build-data.sh first");
    return nullptr;
  }
  plat::SetProgramFolder(std::string(ORV_BUILD_DIR) + "/");
  auto harness = std::make_unique<plat::Harness>(plat::HarnessOptions{.width = 480, .height = 640, .dpi = 192});
  SetStartOptions({home.string(), false});
  if (InitInstance(1) != 1 || !harness->RunUntil([] { return FormOpen(kFormMainMenu); })) {
    state.SkipWithError("the main menu did not open");
    return nullptr;
  }
  Preferences.TimeUpdate = 1;
  SetCurrentDateTime(2026, 6, 21, 21, 0, 0);
  GotoForm(form);
  if (!harness->RunUntil([form] { return FormOpen(form); })) {
    state.SkipWithError("the form did not open");
    return nullptr;
  }
  return harness;
}

void Stop(std::unique_ptr<plat::Harness>& harness, const std::filesystem::path& home) {
  plat::PostMessage(MainWindow, plat::msg::kCommand, plat::MakeCommandParam(kCmdQuit));
  RunMainLoop();
  harness.reset();
  FreeMoonAssistantBuffers();
  MoonAssistantState = {};
  MoonMapState = {};
  ResetProgramRecords();
  std::filesystem::remove_all(home);
}

// Under 10 ms: the map scrolled a little each time, a feature picked.
void BM_MoonMapRedraw480(benchmark::State& state) {
  const std::filesystem::path home = Home("orv_bench_moonmap_");
  auto harness = StartOn(state, kFormMoonMap, home);
  if (!harness) return;
  MoonMapState.selected = MoonFeatureCount() / 2;
  int step = 0;
  for (auto _ : state) {
    MoonMapState.savedScrollX = (step * 37) % 480;
    MoonMapState.savedScrollY = (step * 23) % 320;
    ++step;
    SetDrawWindow(OpenFormWindow, plat::GetDC(OpenFormWindow));
    MoonMapRedraw();
  }
  Stop(harness, home);
}
BENCHMARK(BM_MoonMapRedraw480)->Unit(benchmark::kMillisecond);

// Under 20 ms: each table mode over the days a 480 x 640 screen shows (its
// rise, set and twilight searches included).
void BM_DrawMoonTable480(benchmark::State& state) {
  const std::filesystem::path home = Home("orv_bench_moontable_");
  auto harness = StartOn(state, kFormMoonAssistant, home);
  if (!harness) return;
  const int mode = static_cast<int>(state.range(0));
  for (auto _ : state) {
    SetDrawWindow(OpenFormWindow, plat::GetDC(OpenFormWindow));
    DrawMoonTable(mode);
  }
  Stop(harness, home);
}
BENCHMARK(BM_DrawMoonTable480)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
