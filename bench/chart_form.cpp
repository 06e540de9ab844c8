// The chart form's operations at 480 x 640 (192 dpi) with the catalogue files
// of BUILD_DIR/data and the Messier list: a zoom change and a change between
// two star-field modes, each with the drawing that follows, and the timer
// tick that finds nothing to refresh.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "chart/chart_draw.h"
#include "chart/chart_time.h"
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

}  // namespace
