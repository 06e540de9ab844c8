// The object panels' computations: the twelve rise-and-set runs of the
// best-period bar and the rise, transit and set of one object; and the whole
// composition of form 112 on M31 with its sky view at 480 x 640.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/app.h"
#include "catalog/info_panels.h"
#include "catalog/object_info.h"
#include "catalog/object_info_services.h"
#include "catalog/selected_object.h"
#include "compute/calendar.h"
#include "platform/core/files.h"
#include "platform/dialog.h"
#include "platform/harness.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "resources/ids.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "tests/support/built_bitmaps.h"
#include "tests/support/program_fixture.h"

namespace {

void BM_BestPeriodMonths(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(BestPeriodMonths(2026, 0.7123, 41.269, 48.85, -2.35, 60, 0));
}
BENCHMARK(BM_BestPeriodMonths)->Unit(benchmark::kMicrosecond);

void BM_InfoRiseSet(benchmark::State& state) {
  ObserverSite.Latitude = 48.85f;
  ObserverSite.Longitude = -2.35f;
  ObserverSite.GmtOffset = 60;
  ObjectRecord rec{};
  rec.Type = 3;
  rec.Ra = 5.588f;
  rec.Dec = -5.39f;
  for (auto _ : state) benchmark::DoNotOptimize(InfoRiseSet(rec, 2026, 3, 10));
}
BENCHMARK(BM_InfoRiseSet)->Unit(benchmark::kMicrosecond);

// Sky views drawn by the composition, through the program's own service.
int benchSkyViews = 0;
ObjectInfoServices benchRealServices;
bool BenchCountedSkyView(const InfoStarFieldRequest& request) {
  const bool drawn = benchRealServices.drawStarField && benchRealServices.drawStarField(request);
  benchSkyViews += drawn ? 1 : 0;
  return drawn;
}

bool InfoFormOpen() {
  return OpenFormWindow && plat::GetControlId(OpenFormWindow) == static_cast<int>(kFormObjectInfo) &&
         !plat::GetUpdateRect(OpenFormWindow, nullptr);
}

// Under 15 ms: M31 composed again, the sky view drawn into its surface
// (counted: a composition that skips it fails the run).
void BM_ComposeObjectInfo480(benchmark::State& state) {
  const std::filesystem::path home =
      std::filesystem::temp_directory_path() / ("orv_bench_objinfo_" + std::to_string(getpid()));
  std::filesystem::remove_all(home);
  ResetProgramRecords();
  if (!UseBuiltBitmaps(ORV_BUILD_DIR, "bench_object_info_bitmaps", "6010.png").empty()) {
    state.SkipWithError("run scripts/build-data.sh first");
    return;
  }
  plat::SetProgramFolder(std::string(ORV_BUILD_DIR) + "/");
  auto harness = std::make_unique<plat::Harness>(plat::HarnessOptions{.width = 480, .height = 640, .dpi = 192});
  SetStartOptions({home.string(), false});
  if (InitInstance(1) != 1 || !harness->RunUntil([] { return OpenFormWindow != 0; })) {
    state.SkipWithError("the program did not start");
    return;
  }
  Preferences.TimeUpdate = 1;
  ObserverSite.Latitude = 48.85f;
  ObserverSite.Longitude = -2.35f;
  ObserverSite.GmtOffset = 60;
  SetCurrentDateTime(2026, 3, 10, 21, 0, 0);
  ObjectInfoState.tab = kInfoTabMessier;
  ObjectInfoState.currentIndex = ObjectInfoState.lastIndex = 31;
  GotoForm(kFormObjectInfo);
  if (!harness->RunUntil(InfoFormOpen) || !ObjectInfoState.objectValid) {
    state.SkipWithError("form 112 did not show M31");
  } else {
    benchRealServices = InfoServices();
    ObjectInfoServices counted = benchRealServices;
    counted.drawStarField = BenchCountedSkyView;
    SetObjectInfoServices(counted);
    benchSkyViews = 0;
    for (auto _ : state) ComposeObjectInfo(ObjectInfoState.infoObject);
    SetObjectInfoServices(benchRealServices);
    // Every composition must have drawn the star field, or the figure is not
    // the one asked for.
    if (benchSkyViews != static_cast<int>(state.iterations())) state.SkipWithError("the sky view was not drawn");
    state.counters["skyViews"] = benchSkyViews;
  }
  plat::PostMessage(MainWindow, plat::msg::kCommand, plat::MakeCommandParam(kCmdQuit));
  RunMainLoop();
  harness.reset();
  ObjectInfoState = {};
  ResetProgramRecords();
  std::filesystem::remove_all(home);
}
BENCHMARK(BM_ComposeObjectInfo480)->Unit(benchmark::kMillisecond);

}  // namespace
