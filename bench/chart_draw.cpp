// Whole sky charts at 480 x 640 (192 dpi) per chart mode, with the catalogue
// files of BUILD_DIR/data (scripts/build-data.sh) and the Messier list: each
// iteration is a full drawing after a time change (caches projected again),
// and one as the chart timer draws it (caches kept).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "chart/chart_draw.h"
#include "skyview/chart_time.h"
#include "platform/harness.h"
#include "shell/draw_target.h"
#include "tools/chartshot/chartshot.h"

namespace {

struct Setup {
  std::unique_ptr<plat::Harness> harness;
  OffscreenWindow* surface = nullptr;
};

bool Prepare(Setup& s, int mode, int zoom, int starFile) {
  if (!std::filesystem::is_regular_file(std::string(ORV_BUILD_DIR) + "/data/orvinelle_default_stars.ppc"))
    return false;
  ChartShotOptions o;
  o.mode = mode;
  o.zoom = zoom;
  o.width = 480, o.height = 640, o.dpi = 192;
  o.starFile = starFile;
  o.list = "messier";
  if (mode == 1) {
    o.azimuth = 180, o.altitude = 20;  // facing south
  } else {
    o.centreRa = 5.919529, o.centreDec = 7.407064;  // Betelgeuse
  }
  o.folder = ORV_BUILD_DIR;
  s.harness = std::make_unique<plat::Harness>(plat::HarnessOptions{480, 640, 192, plat::DateTime{2024, 1, 15, 21, 0, 0}});
  std::string error;
  s.surface = DrawChartShot(o, &error);
  return s.surface != nullptr;
}

// args: mode, zoom, star file, full (1: projected again every time)
void BM_DrawSkyChart(benchmark::State& state) {
  Setup s;
  if (!Prepare(s, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2))))
    return state.SkipWithError("no catalogue files: run scripts/build-data.sh first");
  const bool full = state.range(3) != 0;
  SetDrawTarget(s.surface);
  for (auto _ : state) {
    if (full) ChartFrame.listProjected = ChartFrame.starsProjected = 0;
    DrawSkyChart();
  }
  SetDrawTarget(nullptr);
  DeleteOffscreen(s.surface);
}
BENCHMARK(BM_DrawSkyChart)
    ->ArgNames({"mode", "zoom", "starfile", "full"})
    ->Args({0, 5, 4, 1})
    ->Args({0, 2, 4, 1})
    ->Args({1, 2, 4, 1})
    ->Args({2, 0, 0, 1})
    ->Args({2, 12, 4, 1})
    ->Args({3, 2, 4, 1})
    ->Args({4, 9, 4, 1})
    ->Args({0, 5, 4, 0})
    ->Args({2, 2, 4, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace
