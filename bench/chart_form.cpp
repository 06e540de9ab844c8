// The chart form's operations at 480 x 640 (192 dpi) with the catalogue files
// of BUILD_DIR/data and the Messier list: a zoom change and a change between
// two star-field modes, each with the drawing that follows, and the timer
// tick that finds nothing to refresh. Then the form itself in the whole
// program: its opening with an empty list (the default list, the caches and
// the first drawing; under 60 ms).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "app/app.h"
#include "catalog/selection_list.h"
#include "chart/sky_chart_form.h"
#include "platform/core/files.h"
#include "platform/window.h"
#include "resources/ids.h"
#include "shell/bitmaps.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "tests/support/built_bitmaps.h"
#include "tests/support/program_fixture.h"

#include "chart/chart_draw.h"
#include "skyview/chart_time.h"
#include "chart/chart_zoom.h"
#include "platform/harness.h"
#include "records/preferences.h"
#include "shell/draw_target.h"
#include "tools/chartshot/chartshot.h"

namespace {

struct FormSetup {
  std::unique_ptr<plat::Harness> harness;
  OffscreenWindow* surface = nullptr;
  ~FormSetup() {
    SetDrawTarget(nullptr);
    if (surface) DeleteOffscreen(surface);
  }
};

bool PrepareForm(FormSetup& s, int mode) {
  if (!std::filesystem::is_regular_file(std::string(ORV_BUILD_DIR) + "/data/orvinelle_default_stars.ppc"))
    return false;
  ChartShotOptions o;
  o.mode = mode;
  o.zoom = 4;
  o.width = 480, o.height = 640, o.dpi = 192;
  o.starFile = 4;
  o.list = "messier";
  o.centreRa = 5.919529, o.centreDec = 7.407064;  // Betelgeuse
  o.folder = ORV_BUILD_DIR;
  s.harness = std::make_unique<plat::Harness>(plat::HarnessOptions{480, 640, 192, plat::DateTime{2024, 1, 15, 21, 0, 0}});
  std::string error;
  s.surface = DrawChartShot(o, &error);
  if (s.surface) SetDrawTarget(s.surface);
  return s.surface != nullptr;
}

// args: mode; each iteration steps the zoom between 4 and 5 and draws.
void BM_ChartZoomChange(benchmark::State& state) {
  FormSetup s;
  if (!PrepareForm(s, static_cast<int>(state.range(0))))
    return state.SkipWithError("no catalogue files: run scripts/build-data.sh first");
  int zoom = 4;
  for (auto _ : state) {
    zoom = zoom == 4 ? 5 : 4;
    SetChartZoom(zoom);
    DrawSkyChart();
  }
}
BENCHMARK(BM_ChartZoomChange)->ArgName("mode")->Arg(0)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

// Whole Sky <-> Equatorial Sky, keeping the centre, with the drawing.
void BM_ChartModeChange(benchmark::State& state) {
  FormSetup s;
  if (!PrepareForm(s, 2)) return state.SkipWithError("no catalogue files: run scripts/build-data.sh first");
  for (auto _ : state) {
    SwitchChartMode(Preferences.ChartType == 2 ? 4 : 2, 4);
    DrawSkyChart();
  }
}
BENCHMARK(BM_ChartModeChange)->Unit(benchmark::kMillisecond);

// The tick between refreshes: the time check alone.
void BM_ChartTimerTickIdle(benchmark::State& state) {
  FormSetup s;
  if (!PrepareForm(s, 2)) return state.SkipWithError("no catalogue files: run scripts/build-data.sh first");
  UpdateCurrentTime(0);
  for (auto _ : state) benchmark::DoNotOptimize(UpdateCurrentTime(0));
}
BENCHMARK(BM_ChartTimerTickIdle);

bool FormOpen(uint32_t id) {
  return OpenFormWindow && plat::GetControlId(OpenFormWindow) == static_cast<int>(id) &&
         !plat::GetUpdateRect(OpenFormWindow, nullptr);
}

// The program at 480 x 640 over the build folder's catalogues, on the main menu.
struct ProgramSession {
  std::unique_ptr<plat::Harness> harness;
  std::filesystem::path home;
  ~ProgramSession() {
    if (!harness) return;
    plat::PostMessage(MainWindow, plat::msg::kCommand, plat::MakeCommandParam(kCmdQuit));
    RunMainLoop();
    harness.reset();
    std::filesystem::remove_all(home);
    SetBitmapFolder("");
    plat::SetProgramFolder("");
  }
};

// Main menu -> chart with an empty list, back to the main menu untimed.
void BM_ChartFormOpening(benchmark::State& state) {
  if (!std::filesystem::is_regular_file(std::string(ORV_BUILD_DIR) + "/data/orvinelle_default_stars.ppc"))
    return state.SkipWithError("no catalogue files: run scripts/build-data.sh first");
  ProgramSession s;
  s.home = std::filesystem::temp_directory_path() / ("orv_bench_chartform_" + std::to_string(getpid()));
  std::filesystem::remove_all(s.home);
  ResetProgramRecords();
  if (!UseBuiltBitmaps(ORV_BUILD_DIR, "bench_chart_form", "6014.png").empty())
    SetBitmapFolder(ORV_SOURCE_DIR "/resources/bitmaps");
  plat::SetProgramFolder(std::string(ORV_BUILD_DIR) + "/");
  s.harness = std::make_unique<plat::Harness>(
      plat::HarnessOptions{480, 640, 192, plat::DateTime{2024, 1, 15, 21, 0, 0}});
  SetStartOptions({s.home.string(), false});
  if (InitInstance(1) != 1 || !s.harness->RunUntil([] { return FormOpen(kFormMainMenu); }))
    return state.SkipWithError("the main menu did not open");
  ObserverSite.Latitude = 48.0f;
  ObserverSite.Longitude = -11.0f;
  ObserverSite.SinLatitude = static_cast<float>(std::sin(48.0 * 0.017453292519943295));
  ObserverSite.CosLatitude = static_cast<float>(std::cos(48.0 * 0.017453292519943295));
  for (auto _ : state) {
    SelectionList.entryCount = 0;
    SelectionList.shownCount = -1;
    GotoForm(kFormSkyChart);
    if (!s.harness->RunUntil([] { return FormOpen(kFormSkyChart); }))
      return state.SkipWithError("the chart did not open");
    state.PauseTiming();
    GotoForm(kFormMainMenu);
    s.harness->RunUntil([] { return FormOpen(kFormMainMenu); });
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ChartFormOpening)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
