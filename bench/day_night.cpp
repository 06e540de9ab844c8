// The day and night map at 480 x 640 (192 dpi), drawn on the form as its
// handlers draw it: a full redraw (fine map, fields and the day and twilight
// block; under 10 ms) and one drag frame (a pen move of a pixel: the time
// stepped, the coarse map and every field again; under 3 ms).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/app.h"
#include "compute/calendar.h"
#include "platform/harness.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "resources/ids.h"
#include "shell/bitmaps.h"
#include "shell/draw_target.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "skyevents/day_night.h"
#include "tests/support/built_bitmaps.h"
#include "tests/support/program_fixture.h"

namespace {

bool FormOpen(uint32_t id) {
  return OpenFormWindow && plat::GetControlId(OpenFormWindow) == static_cast<int>(id) &&
         !plat::GetUpdateRect(OpenFormWindow, nullptr);
}

// The program with form 2423 open at 480 x 640 on 2024-06-21 12:00, the world
// picture from the data step's bitmaps/ when it ran.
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

std::unique_ptr<Session> Open(benchmark::State& state) {
  auto s = std::make_unique<Session>();
  s->home = std::filesystem::temp_directory_path() / ("orv_bench_daynight_" + std::to_string(getpid()));
  std::filesystem::remove_all(s->home);
  ResetProgramRecords();
  DayNightState = DayNightStateRecord{};
  // Without the data step's pictures the drawn bitmaps alone.
  if (!UseBuiltBitmaps(ORV_BUILD_DIR, "bench_day_night", "6010.png").empty())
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
  SetCurrentDateTime(2024, 6, 21, 12, 0, 0);
  GotoForm(kFormDayNight);
  if (!s->harness->RunUntil([] { return FormOpen(kFormDayNight); })) {
    state.SkipWithError("the day and night form did not open");
    return nullptr;
  }
  SetActiveForm(OpenFormWindow);
  return s;
}

void BM_DrawInfoFine(benchmark::State& state) {
  auto s = Open(state);
  if (!s) return;
  for (auto _ : state) {
    SetDrawWindow(OpenFormWindow, plat::GetDC(OpenFormWindow));
    DayNightDrawInfo();
    SaveFormOffscreen();
  }
}
BENCHMARK(BM_DrawInfoFine)->Unit(benchmark::kMillisecond);

void BM_DragFrameCoarse(benchmark::State& state) {
  auto s = Open(state);
  if (!s) return;
  DayNightPenDown(240, 200);
  int x = 240;
  for (auto _ : state) {
    x += x > 240 ? -1 : 1;  // back and forth: the date stays put
    DayNightPenMove(x, 200);
  }
  DayNightPenUp(x, 200);
}
BENCHMARK(BM_DragFrameCoarse)->Unit(benchmark::kMillisecond);

}  // namespace
