// The eclipse form's views at 480 x 640 (192 dpi), drawn on the form as its
// commands draw them: the List view with its summary (under 5 ms), the Map
// track's computation (under 50 ms), a full Map drawing with the track (under
// 30 ms) and a quick one (a drag step, under 8 ms), the Diagram (under 20 ms),
// the Path view (under 20 ms) and each lunar view (under 10 ms).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/app.h"
#include "ephemeris/delta_t.h"
#include "eclipse/eclipse_form.h"
#include "eclipse/eclipse_map.h"
#include "eclipse/eclipse_views.h"
#include "platform/harness.h"
#include "platform/window.h"
#include "resources/ids.h"
#include "shell/bitmaps.h"
#include "shell/draw_target.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "shell/popups.h"
#include "tests/support/built_bitmaps.h"
#include "tests/support/program_fixture.h"

namespace {

bool FormOpen(uint32_t id) {
  return OpenFormWindow && plat::GetControlId(OpenFormWindow) == static_cast<int>(id) &&
         !plat::GetUpdateRect(OpenFormWindow, nullptr);
}

// The program with the eclipse form open on the list of `year`, row of
// that date selected and computed; null (and the reason in state) when not.
struct Session {
  std::unique_ptr<plat::Harness> harness;
  std::filesystem::path home;
  ~Session() {
    if (!harness) return;
    plat::PostMessage(MainWindow, plat::msg::kCommand, plat::MakeCommandParam(kCmdQuit));
    RunMainLoop();
    harness.reset();
    std::filesystem::remove_all(home);
    SetBitmapFolder("");
  }
};

std::unique_ptr<Session> Open(benchmark::State& state, int kind, int year, int month, int day) {
  auto s = std::make_unique<Session>();
  s->home = std::filesystem::temp_directory_path() / ("orv_bench_eclipse_" + std::to_string(getpid()));
  std::filesystem::remove_all(s->home);
  ResetProgramRecords();
  EclipseFormState = EclipseFormStateRecord{};
  // Without the data step's pictures the drawn bitmaps alone.
  if (!UseBuiltBitmaps(ORV_BUILD_DIR, "bench_eclipse_views", "6042.png").empty())
    SetBitmapFolder(ORV_SOURCE_DIR "/resources/bitmaps");
  plat::HarnessOptions options;
  options.dpi = 192;
  options.width = 480;
  options.height = 640;
  s->harness = std::make_unique<plat::Harness>(options);
  SetStartOptions({s->home.string(), false});
  if (InitInstance(1) != 1 || !s->harness->RunUntil([] { return FormOpen(kFormMainMenu); })) {
    state.SkipWithError("the main menu did not open");
    return nullptr;
  }
  EclipseFormState.year = year;
  EclipseFormState.listMonth = month > 6 ? 7 : 1;
  EclipseFormState.listDay = 1;
  GotoForm(kFormEclipseAssistant);
  if (!s->harness->RunUntil([] { return FormOpen(kFormEclipseAssistant); })) {
    state.SkipWithError("the eclipse form did not open");
    return nullptr;
  }
  int row = -1;
  for (int i = 0; i < EclipseFormList.count; ++i) {
    const EclipseRecord& r = EclipseFormList.records[i];
    if (r.kind == kind && r.year == year && r.month == month && r.day == day) row = i;
  }
  if (row < 0) {
    state.SkipWithError("the eclipse is not listed");
    return nullptr;
  }
  SetDrawWindow(OpenFormWindow, plat::GetDC(OpenFormWindow));
  SetActiveForm(OpenFormWindow);
  SetListSelection(kCtlEclipseList, row);
  EclipseComputeSelected();
  return s;
}

void Draw(int view) {
  EclipseFormState.view = view;
  SetDrawWindow(OpenFormWindow, plat::GetDC(OpenFormWindow));
  EclipseFormRedraw();
  SaveFormOffscreen();
}

void BM_ListViewWithSummary(benchmark::State& state) {
  auto s = Open(state, 1, 2024, 4, 8);
  if (!s) return;
  for (auto _ : state) Draw(kEclipseViewList);
}
BENCHMARK(BM_ListViewWithSummary)->Unit(benchmark::kMillisecond);

void BM_MapTrackComputation(benchmark::State& state) {
  auto s = Open(state, 1, 2024, 4, 8);
  if (!s) return;
  const EclipseRecord& r = *EclipseSelectedRecord();
  const double deltaT = DeltaT(r.year, r.month, r.day);
  AllocEclipseTrack(kEclipseTrackCapacity);
  EclipseCircumstances c = EclipseFormCircumstances;
  for (auto _ : state) {
    EclipseTrackState.count = 0;
    ComputeEclipseTrack(&EclipseTrackState, &c, EclipseFormFit, r, r.hour, deltaT);
    benchmark::DoNotOptimize(EclipseTrackState.count);
  }
}
BENCHMARK(BM_MapTrackComputation)->Unit(benchmark::kMillisecond);

void BM_MapFullDrawingWithTrack(benchmark::State& state) {
  auto s = Open(state, 1, 2024, 4, 8);
  if (!s) return;
  Draw(kEclipseViewMap);  // computes the track once
  for (auto _ : state) Draw(kEclipseViewMap);
}
BENCHMARK(BM_MapFullDrawingWithTrack)->Unit(benchmark::kMillisecond);

void BM_MapQuickDrawing(benchmark::State& state) {
  auto s = Open(state, 1, 2024, 4, 8);
  if (!s) return;
  Draw(kEclipseViewMap);
  int step = 0;
  for (auto _ : state) {
    EclipseFormState.mapX += (step++ % 2) ? 5 : -5;
    EclipseMapView(0, &EclipseFormState.viewRect);
  }
}
BENCHMARK(BM_MapQuickDrawing)->Unit(benchmark::kMillisecond);

void BM_DiagramWithGlobeAndPath(benchmark::State& state) {
  auto s = Open(state, 1, 2024, 4, 8);
  if (!s) return;
  for (auto _ : state) Draw(kEclipseViewDiagram);
}
BENCHMARK(BM_DiagramWithGlobeAndPath)->Unit(benchmark::kMillisecond);

void BM_PathView(benchmark::State& state) {
  auto s = Open(state, 1, 2024, 4, 8);
  if (!s) return;
  for (auto _ : state) Draw(kEclipseViewPath);
}
BENCHMARK(BM_PathView)->Unit(benchmark::kMillisecond);

void BM_LunarView(benchmark::State& state) {
  auto s = Open(state, 0, 2025, 3, 14);
  if (!s) return;
  const int view = static_cast<int>(state.range(0));
  for (auto _ : state) Draw(view);
}
BENCHMARK(BM_LunarView)->Arg(kEclipseViewInfo)->Arg(kEclipseViewPath)->Arg(kEclipseViewDiagram)->Unit(
    benchmark::kMillisecond);

}  // namespace
