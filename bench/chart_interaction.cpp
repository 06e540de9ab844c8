// The chart's interaction at 480 x 640 (192 dpi) with the catalogue files of
// BUILD_DIR/data (scripts/build-data.sh) and the Messier list: one step of a
// pan in the Sky Map and Horizon View (DrawShiftedChart) and in the star
// field, the tap search over a full list, the default stars and the star
// buffer, and a tracking tick that moves the scope cross.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "catalog/selection_list.h"
#include "chart/chart_draw.h"
#include "chart/chart_interaction.h"
#include "chart/chart_pan.h"
#include "skyview/chart_scope.h"
#include "chart/chart_scope_menu.h"
#include "chart/chart_taps.h"
#include "skyview/chart_time.h"
#include "skyview/chart_view.h"
#include "skyview/star_field.h"
#include "platform/harness.h"
#include "services/scope_seam.h"
#include "shell/draw_target.h"
#include "tools/chartshot/chartshot.h"

namespace {

OffscreenWindow* benchSurface = nullptr;

struct PanSetup {
  std::unique_ptr<plat::Harness> harness;
  bool ok = false;
  PanSetup(int mode, int zoom) {
    if (!std::filesystem::is_regular_file(std::string(ORV_BUILD_DIR) + "/data/orvinelle_default_stars.ppc")) return;
    ChartShotOptions o;
    o.mode = mode;
    o.zoom = zoom;
    o.width = 480, o.height = 640, o.dpi = 192;
    o.list = "messier";
    if (mode == 1) {
      o.azimuth = 180, o.altitude = 20;
    } else {
      o.centreRa = 5.919529, o.centreDec = 7.407064;  // Betelgeuse
    }
    o.folder = ORV_BUILD_DIR;
    harness = std::make_unique<plat::Harness>(plat::HarnessOptions{480, 640, 192, plat::DateTime{2024, 1, 15, 21, 0, 0}});
    std::string error;
    benchSurface = DrawChartShot(o, &error);
    ok = benchSurface != nullptr;
    if (ok) SetDrawTarget(benchSurface);
    ChartForm.surface = [] { return benchSurface; };
  }
  ~PanSetup() {
    SetDrawTarget(nullptr);
    ChartForm = {};
    DeleteOffscreen(benchSurface);
    benchSurface = nullptr;
  }
};

// args: mode (0, 1), zoom
void BM_DrawShiftedChart(benchmark::State& state) {
  PanSetup s(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (!s.ok) return state.SkipWithError("no catalogue files: run scripts/build-data.sh first");
  const ChartColourTable& c = ChartColours;
  const ChartFrameRecord& f = ChartFrame;
  int dx = 0;
  for (auto _ : state) {
    dx = (dx + 8) % 200;
    benchmark::DoNotOptimize(
        DrawShiftedChart(benchSurface, dx, dx / 2, f.zoom, c.background, c.line, c.labels, c.red, f.left, f.top, f.right, f.bottom));
  }
}
BENCHMARK(BM_DrawShiftedChart)->ArgNames({"mode", "zoom"})->Args({0, 5})->Args({0, 8})->Args({1, 5})->Unit(benchmark::kMillisecond);

// One pass of the star-field pan: the view drawn again a step further.
void BM_StarFieldPanStep(benchmark::State& state) {
  PanSetup s(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (!s.ok) return state.SkipWithError("no catalogue files: run scripts/build-data.sh first");
  SelectionListRecord& l = SelectionList;
  const ChartRect r = ChartFrame.chartRect;
  const Rect rect{r.x, r.y, r.w, r.h};
  float lon = ChartViewCentre.longitude;
  for (auto _ : state) {
    lon += 0.2f;
    if (lon >= 360) lon -= 360;
    benchmark::DoNotOptimize(DrawStarField(l.entries.data(), l.entryCount, rect, benchSurface, ChartFrame.zoom, lon,
                                           ChartViewCentre.latitude, 0));
  }
}
BENCHMARK(BM_StarFieldPanStep)->ArgNames({"mode", "zoom"})->Args({2, 4})->Args({4, 9})->Unit(benchmark::kMillisecond);

// The tap search that finds nothing: every list row, every default star and
// the whole star buffer are tried.
void BM_ChartSelectAtMiss(benchmark::State& state) {
  PanSetup s(0, 8);
  if (!s.ok) return state.SkipWithError("no catalogue files: run scripts/build-data.sh first");
  for (auto _ : state) {
    SelectionList.currentRow = -1;
    benchmark::DoNotOptimize(ChartSelectAt(-500, -500, 6));
  }
}
BENCHMARK(BM_ChartSelectAtMiss)->Unit(benchmark::kMicrosecond);

// A tracking tick whose scope moved a little: the cross is moved.
void BM_TrackingTick(benchmark::State& state) {
  PanSetup s(0, 5);
  if (!s.ok) return state.SkipWithError("no catalogue files: run scripts/build-data.sh first");
  ScopeTracking = 1;
  float ra = 5.9f;
  for (auto _ : state) {
    ra = ra > 6.0f ? 5.9f : ra + 0.001f;
    benchmark::DoNotOptimize(UpdateChartScopeMarker(5084, ra, 7.4f));
  }
  ScopeTracking = 0;
}
BENCHMARK(BM_TrackingTick)->Unit(benchmark::kMicrosecond);

}  // namespace
