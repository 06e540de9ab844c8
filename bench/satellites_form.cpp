// The satellites form at 480 x 640 (192 dpi) on the packaged satellite file:
// a timer tick on the Info and Globe pages (under 2 ms), a full Info drawing
// (under 10 ms), a full Globe drawing with its walks (under 20 ms), the Sky
// page with its track (under 40 ms), the Next page over the file (under
// 100 ms), the Pass page's 30 passes (under 100 ms) and the export of the
// file (under 5 ms).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/app.h"
#include "catalog/feature_records.h"
#include "catalog/record_file.h"
#include "platform/harness.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "resources/satellites_template.h"
#include "shell/bitmaps.h"
#include "shell/draw_target.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "skyevents/satellite_export.h"
#include "skyevents/satellite_pages.h"
#include "skyevents/satellite_passes.h"
#include "skyevents/satellites_form.h"
#include "tests/support/built_bitmaps.h"
#include "tests/support/program_fixture.h"

namespace {

namespace fs = std::filesystem;

// A form counts as open when its window exists, carries the wanted id and has no area left to
// repaint. Waiting for the last condition keeps the first painting out of the timings.
bool FormOpen(uint32_t id) {
  return OpenFormWindow && plat::GetControlId(OpenFormWindow) == static_cast<int>(id) &&
         !plat::GetUpdateRect(OpenFormWindow, nullptr);
}

// Owns the harness and the temporary home folder. A benchmark holds it until it returns, so the
// program is closed after the timed loop, also when Open gives up halfway.
struct Session {
  std::unique_ptr<plat::Harness> harness;
  fs::path home;
  ~Session() {
    // Without a harness the program was never started, so there is nothing to quit.
    if (!harness) return;
    // The quit command is only posted; RunMainLoop then handles it. This must happen while the
    // harness still exists, and the home folder goes only after the program has ended.
    plat::PostMessage(MainWindow, plat::msg::kCommand, plat::MakeCommandParam(kCmdQuit));
    RunMainLoop();
    harness.reset();
    fs::remove_all(home);
    SetBitmapFolder("");
    SetProgramFolder("");
  }
};

// The program with the satellites form open on `page`, the ISS chosen when
// the file holds it, at a site of 48 N 11 E.
std::unique_ptr<Session> Open(benchmark::State& state, int page) {
  auto s = std::make_unique<Session>();
  // The process id keeps runs at the same time apart, and the folder is emptied first so that
  // nothing left behind is read.
  s->home = fs::temp_directory_path() / ("orv_bench_satellites_" + std::to_string(getpid()));
  fs::remove_all(s->home);
  ResetProgramRecords();
  SatelliteFormDate = {};
  SatelliteFormState = SatelliteFormStateRecord{};
  const std::string missing = UseBuiltBitmaps(ORV_BUILD_DIR, "bench_satellites", "6042.png");
  // The built files are checked before the harness is made, so this early return leaves the
  // destructor nothing to do.
  if (!missing.empty() || !fs::exists(fs::path(ORV_BUILD_DIR) / "data" / "orvinelle_satellites.ppc")) {
    state.SkipWithError("run scripts/build-data.sh first");
    return nullptr;
  }
  SetProgramFolder(std::string(ORV_BUILD_DIR) + "/");
  plat::HarnessOptions options;
  options.dpi = 192;
  options.width = 480;
  options.height = 640;
  options.start = {2024, 4, 9, 13, 0, 0};
  s->harness = std::make_unique<plat::Harness>(options);
  SetStartOptions({s->home.string(), false});
  // The condition stops at the first failure: the wait for the main menu starts only if
  // InitInstance returned 1.
  if (InitInstance(1) != 1 || !s->harness->RunUntil([] { return FormOpen(kFormMainMenu); })) {
    state.SkipWithError("the main menu did not open");
    return nullptr;
  }
  ObserverSite.Latitude = 48;
  // West longitude is positive in this record, so 11 E is -11, the opposite of the sign in
  // SatelliteObserver.
  ObserverSite.Longitude = -11;
  ObserverSite.GmtOffset = 60;
  // Page and satellite are chosen before GotoForm, so that the form already opens on them.
  SatelliteFormState.page = page;
  SatelliteRecord r;
  for (int i = 0; i < SatelliteCount(); ++i)
    if (PeekSatelliteRecord(i, &r) && std::string(r.Name).find("ISS") == 0) {
      SatelliteFormState.current = i;
      break;
    }
  GotoForm(kFormSatellites);
  if (!s->harness->RunUntil([] { return FormOpen(kFormSatellites); })) {
    state.SkipWithError("the satellites form did not open");
    return nullptr;
  }
  // The benchmarks call the drawing functions directly, outside any paint message, so the form's
  // window and a DC for it are set as the target here.
  SetDrawWindow(OpenFormWindow, plat::GetDC(OpenFormWindow));
  return s;
}

void BM_InfoTick(benchmark::State& state) {
  // A null session means that Open has already reported why the benchmark is skipped.
  auto s = Open(state, kSatInfo);
  if (!s) return;
  SatelliteFormState.stepRow = 2;
  for (auto _ : state) SatellitesTimer(1);
}
BENCHMARK(BM_InfoTick)->Unit(benchmark::kMillisecond);

void BM_GlobeTick(benchmark::State& state) {
  auto s = Open(state, kSatGlobe);
  if (!s) return;
  SatelliteFormState.stepRow = 2;
  for (auto _ : state) SatellitesTimer(1);
}
BENCHMARK(BM_GlobeTick)->Unit(benchmark::kMillisecond);

void BM_InfoFullDrawing(benchmark::State& state) {
  auto s = Open(state, kSatInfo);
  if (!s) return;
  for (auto _ : state) {
    // Cleared before each drawing, so that every iteration draws the whole page and not only the
    // first one.
    SatelliteFormState.mapDrawn = 0;
    DrawSatelliteInfoPage(SatelliteFormState.current);
  }
}
BENCHMARK(BM_InfoFullDrawing)->Unit(benchmark::kMillisecond);

void BM_GlobeFullDrawing(benchmark::State& state) {
  auto s = Open(state, kSatGlobe);
  if (!s) return;
  for (auto _ : state) {
    SatelliteFormState.mapDrawn = 0;
    DrawSatelliteGlobePage();
  }
}
BENCHMARK(BM_GlobeFullDrawing)->Unit(benchmark::kMillisecond);

void BM_SkyPage(benchmark::State& state) {
  auto s = Open(state, kSatInfo);
  if (!s) return;
  // The time is read once, so every iteration computes the track for the same moment.
  const double t = SatelliteFormState.trackTime;
  for (auto _ : state) {
    // Emptying the track makes each iteration compute it again.
    SatelliteFormState.trackCount = 0;
    DrawSatelliteSkyTrack(SatelliteFormState.current, t, -1);
  }
}
BENCHMARK(BM_SkyPage)->Unit(benchmark::kMillisecond);

void BM_NextPage(benchmark::State& state) {
  auto s = Open(state, kSatInfo);
  if (!s) return;
  // The form was opened on the Info page and the page is switched only now, so the list is first
  // filled inside the timed loop.
  SatelliteFormState.page = kSatNext;
  for (auto _ : state) {
    SatelliteFormState.passList.count = 0;
    ListVisiblePasses();
  }
  state.counters["satellites"] = SatelliteCount();
}
BENCHMARK(BM_NextPage)->Unit(benchmark::kMillisecond);

void BM_PassPage(benchmark::State& state) {
  auto s = Open(state, kSatInfo);
  if (!s) return;
  SatelliteFormState.page = kSatPass;
  for (auto _ : state) {
    // Each iteration starts with an empty list; the counter after the loop therefore shows the
    // passes of the last search alone.
    SatelliteFormState.passList.count = 0;
    FindNextVisiblePass(SatelliteFormState.current);
  }
  state.counters["passes"] = SatelliteFormState.passList.count;
}
BENCHMARK(BM_PassPage)->Unit(benchmark::kMillisecond);

void BM_Export(benchmark::State& state) {
  auto s = Open(state, kSatData);
  if (!s) return;
  for (auto _ : state) {
    ExportSatellitesToMemo();
    // The export's folder is deleted with the timer stopped, so each export starts without the
    // files of the one before and the deletion isn't counted.
    state.PauseTiming();
    fs::remove_all(s->home / "userlists");
    state.ResumeTiming();
  }
  state.counters["records"] = SatelliteCount();
}
BENCHMARK(BM_Export)->Unit(benchmark::kMillisecond);

}  // namespace
