// The Location form's drawing at 480 x 640 (192 dpi) with the built world
// pictures and city file (scripts/build-data.sh first): the full world map
// composed and copied to the form (under 5 ms), and a screen of city rows
// (under 5 ms).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/app.h"
#include "catalog/record_file.h"
#include "platform/core/files.h"
#include "platform/dialog.h"
#include "platform/harness.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "resources/ids.h"
#include "resources/preference_pages.h"
#include "settings/city_list.h"
#include "services/location_site.h"
#include "settings/world_map.h"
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

// The program at 480 x 640 with the built pictures, on the form asked for;
// null (and the benchmark skipped) when something is missing.
std::unique_ptr<plat::Harness> StartOn(benchmark::State& state, uint32_t form, const std::filesystem::path& home) {
  std::filesystem::remove_all(home);
  ResetProgramRecords();
  const std::string missing = UseBuiltBitmaps(ORV_BUILD_DIR, "bench_location_bitmaps", "6015.png");
  if (!missing.empty() || !std::filesystem::is_regular_file(std::filesystem::path(ORV_BUILD_DIR) / "data" /
                                                            "orvinelle_location.ppc")) {
    state.SkipWithError("run scripts/build-data.sh first");
    return nullptr;
  }
  plat::SetProgramFolder(std::string(ORV_BUILD_DIR) + "/");
  plat::HarnessOptions options;
  options.dpi = 192;
  options.width = 480;
  options.height = 640;
  auto harness = std::make_unique<plat::Harness>(options);
  SetStartOptions({home.string(), false});
  if (InitInstance(1) != 1 || !harness->RunUntil([] { return FormOpen(kFormMainMenu); })) {
    state.SkipWithError("the main menu did not open");
    return nullptr;
  }
  GotoForm(kFormLocation);
  if (!harness->RunUntil([] { return FormOpen(kFormLocation); })) {
    state.SkipWithError("the Location form did not open");
    return nullptr;
  }
  if (form != kFormLocation) {
    GotoForm(form);
    if (!harness->RunUntil([form] { return FormOpen(form); })) {
      state.SkipWithError("the form did not open");
      return nullptr;
    }
  }
  return harness;
}

void Stop(std::unique_ptr<plat::Harness>& harness, const std::filesystem::path& home) {
  plat::PostMessage(MainWindow, plat::msg::kCommand, plat::MakeCommandParam(kCmdQuit));
  RunMainLoop();
  harness.reset();
  LocationFormState = {};
  ResetProgramRecords();
  std::filesystem::remove_all(home);
}

std::filesystem::path Home(const char* name) {
  return std::filesystem::temp_directory_path() / (std::string(name) + std::to_string(getpid()));
}

// The map dragged a little each time, across the seam of the two halves.
void BM_DrawWorldMap480(benchmark::State& state) {
  const std::filesystem::path home = Home("orv_bench_worldmap_");
  auto harness = StartOn(state, kFormLocation, home);
  if (!harness) return;
  plat::PostMessage(OpenFormWindow, plat::msg::kCommand, plat::MakeCommandParam(kCtlLocMap));
  harness->RunUntil([] { return LocationFormState.MapMode == 1 && FormOpen(kFormLocation); });
  const int* r = LocationFormState.MapRect;
  const Rect rect{r[0], r[1], r[2], r[3]};
  int step = 0;
  for (auto _ : state) {
    LocationFormState.MapOffsetX = -1207 + (step++ % 64) * 37 - 1000;
    SetDrawWindow(OpenFormWindow, plat::GetDC(OpenFormWindow));
    DrawWorldMap(rect, ObserverSite.Longitude, ObserverSite.Latitude);
  }
  Stop(harness, home);
}
BENCHMARK(BM_DrawWorldMap480)->Unit(benchmark::kMillisecond);

// The rows a 480 x 640 list shows, drawn from the open city file, a screen
// further down the file each time.
void BM_CityRowsScreen480(benchmark::State& state) {
  const std::filesystem::path home = Home("orv_bench_cityrows_");
  auto harness = StartOn(state, kFormLocationList, home);
  if (!harness) return;
  const plat::WindowId list = plat::GetDialogItem(OpenFormWindow, kCtlCityList);
  const plat::Rect client = plat::GetClientRect(list);
  const int rowHeight = 31;  // 15.5 design pixels at scale 2; more rows drawn than fit is fine
  const int rows = client.height() / rowHeight + 1;
  int first = 0;
  for (auto _ : state) {
    SetDrawWindow(list, plat::GetDC(list));
    for (int i = 0; i < rows; ++i) {
      const Rect row{0, i * rowHeight, client.width(), rowHeight};
      DrawLocationRow(first + i, &row);
    }
    first = (first + rows) % 3000;
  }
  state.counters["rows"] = rows;
  Stop(harness, home);
}
BENCHMARK(BM_CityRowsScreen480)->Unit(benchmark::kMillisecond);

}  // namespace
