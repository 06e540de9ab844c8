// The comet form at 480 x 640: the values of 40 Ephemeris rows (page under
// 3 ms), the 3D model (under 0.5 ms) and one 3D drag frame (under 2 ms); in
// the running program on the fixture comet file, the Ephemeris page drawn
// whole and the Sky View with its 15 points and the star field (under 25 ms).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/app.h"
#include "catalog/record_file.h"
#include "compute/calendar.h"
#include "platform/harness.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "shell/bitmaps.h"
#include "shell/draw_target.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "skyevents/orbit_form.h"
#include "skyevents/orbit_pages.h"
#include "skyevents/orbit_rows.h"
#include "skyevents/orbit_view3d.h"
#include "tests/skyevents/orbit_fixture.h"
#include "tests/support/built_bitmaps.h"
#include "tests/support/program_fixture.h"

namespace {

// Times the comet form at two levels. The first three benchmarks call the row, model and 3D
// drawing functions directly on a fixture record, without the program. The last two use
// OpenOrbitForm, which builds a temporary program folder, starts the program, opens the form on
// the page asked for and returns an OrbitSession that quits and cleans up when it goes. The page
// drawings work on the global OrbitFormState and on the draw window set at the end of that
// opening.
void BM_OrbitEphemerisRows40(benchmark::State& state) {
  const CometRecord encke = OrbitFixtureRecord(0);
  for (auto _ : state) {
    // The date starts over in each pass, so the same 40 rows are computed: one a week, from
    // 1990-10-06 to 1991-07-06.
    int y = 1990, mo = 10, d = 6;
    for (int r = 0; r < 40; ++r) {
      const OrbitRowText t = OrbitRowTexts(OrbitRowAt(encke, DateTimeToJD(y, mo, d, 0, 0, 0, 0), y), y, mo, d);
      benchmark::DoNotOptimize(t);
      AddDays(&y, &mo, &d, 7);
    }
  }
}
BENCHMARK(BM_OrbitEphemerisRows40)->Unit(benchmark::kMicrosecond);

void BM_OrbitModelBuild(benchmark::State& state) {
  const CometRecord encke = OrbitFixtureRecord(0);
  OrbitBody bodies[kOrbitBodyCount];
  for (auto _ : state) {
    BuildOrbitModel(&encke, 1990, 10, 6, 0, 0, 0, 5, bodies);
    benchmark::DoNotOptimize(bodies);
  }
}
BENCHMARK(BM_OrbitModelBuild)->Unit(benchmark::kMicrosecond);

void BM_OrbitDragFrame(benchmark::State& state) {
  const CometRecord encke = OrbitFixtureRecord(0);
  OrbitBody bodies[kOrbitBodyCount];
  // The bodies are built once before the loop, so a frame's time is the drawing alone, as in a
  // drag where only the angles change.
  BuildOrbitModel(&encke, 1990, 10, 6, 0, 0, 0, 5, bodies);
  OffscreenWindow* target = CreateOffscreenDIB(480, 640, 16, 0);
  OffscreenWindow* surface = CreateOffscreenDIB(480, 640, 16, 0);
  if (!target || !surface) {
    state.SkipWithError("no surfaces");
    return;
  }
  SetDrawTarget(target);
  const Rect page{0, 92, 480, 504};
  int angle = 0;
  for (auto _ : state) {
    // The two turning angles move at different speeds and are kept under 360: at angle 200 they
    // are 200 and 40.
    DrawOrbitView(surface, &page, bodies, kOrbitBodyCount, angle % 360, 0, (angle * 2) % 360, 5);
    ++angle;
  }
  // The target is taken out of use before it is deleted, so the drawing code is not left with a
  // freed surface.
  SetDrawTarget(nullptr);
  DeleteOffscreen(surface);
  DeleteOffscreen(target);
}
BENCHMARK(BM_OrbitDragFrame)->Unit(benchmark::kMicrosecond);

namespace fs = std::filesystem;

// The form counts as open only when its first painting is done as well, so that painting stays out
// of the timed loop.
bool OrbitFormOpen(uint32_t id) {
  return OpenFormWindow && plat::GetControlId(OpenFormWindow) == static_cast<int>(id) &&
         !plat::GetUpdateRect(OpenFormWindow, nullptr);
}

struct OrbitSession {
  std::unique_ptr<plat::Harness> harness;
  fs::path home;
  ~OrbitSession() {
    // A session given up before the harness was made has no program to quit.
    if (!harness) return;
    plat::PostMessage(MainWindow, plat::msg::kCommand, plat::MakeCommandParam(kCmdQuit));
    RunMainLoop();
    harness.reset();
    fs::remove_all(home);
    SetBitmapFolder("");
    SetProgramFolder("");
  }
};

// The program at 480 x 640 (192 dpi) with the form open on `page` and Encke,
// on the fixture comet file and the data step's catalogues.
std::unique_ptr<OrbitSession> OpenOrbitForm(benchmark::State& state, int page) {
  auto s = std::make_unique<OrbitSession>();
  s->home = fs::temp_directory_path() / ("orv_bench_orbit_" + std::to_string(getpid()));
  fs::remove_all(s->home);
  // The program folder lies inside the temporary home, so the fixture comet file can stand beside
  // the built catalogues without touching the build folder.
  const fs::path data = s->home / "program" / "data";
  fs::create_directories(data);
  const fs::path built = fs::path(ORV_BUILD_DIR) / "data";
  const std::string missing = UseBuiltBitmaps(ORV_BUILD_DIR, "bench_orbit", "6042.png");
  if (!missing.empty() || !fs::exists(built / "orvinelle_default_stars.ppc")) {
    state.SkipWithError("run scripts/build-data.sh first");
    return nullptr;
  }
  for (const char* name : {"orvinelle_default_stars.ppc", "orvinelle_obj_1k.ppc", "orvinelle_obj_1k_idx.ppc",
                           "orvinelle_constellation.ppc", "orvinelle_hr.ppc", "orvinelle_hr_idx.ppc"})
    if (fs::exists(built / name)) fs::create_symlink(built / name, data / name);
  WriteOrbitFixtureFile((data / "orvinelle_comet.ppc").string());
  ResetProgramRecords();
  // The state is global and would otherwise carry over from the benchmark before.
  OrbitFormState = OrbitFormStateRecord{};
  SetProgramFolder((s->home / "program").string() + "/");
  plat::HarnessOptions options;
  options.dpi = 192;
  options.width = 480;
  options.height = 640;
  // The harness clock starts on the day the row and model benchmarks use too.
  options.start = {1990, 10, 6, 0, 0, 0};
  s->harness = std::make_unique<plat::Harness>(options);
  SetStartOptions({s->home.string(), false});
  if (InitInstance(1) != 1 || !s->harness->RunUntil([] { return OrbitFormOpen(kFormMainMenu); })) {
    state.SkipWithError("the main menu did not open");
    return nullptr;
  }
  ObserverSite.Latitude = 48;
  ObserverSite.Longitude = -11;
  ObserverSite.GmtOffset = 60;
  // Comet and page are chosen before GotoForm, so the form opens on them directly.
  SetOrbitComet(0);
  SetOrbitPage(page);
  GotoForm(kFormOrbitAssistant);
  if (!s->harness->RunUntil([] { return OrbitFormOpen(kFormOrbitAssistant); })) {
    state.SkipWithError("the comet form did not open");
    return nullptr;
  }
  // Set once here, after the form exists: the page benchmarks draw straight away and do not set it
  // themselves.
  SetDrawWindow(OpenFormWindow, plat::GetDC(OpenFormWindow));
  return s;
}

void BM_OrbitEphemerisPage(benchmark::State& state) {
  auto s = OpenOrbitForm(state, kOrbitEphemeris);
  if (!s) return;
  for (auto _ : state) OrbitDrawEphemeris();
  // Reports how many rows one page holds, to read the time against; 2.0 is the scale of 192 dpi
  // over the usual 96.
  state.counters["rows"] = OrbitEphemerisLayout(OrbitFormState.screenHeight, 2.0).rows;
}
BENCHMARK(BM_OrbitEphemerisPage)->Unit(benchmark::kMillisecond);

void BM_OrbitSkyViewPage(benchmark::State& state) {
  auto s = OpenOrbitForm(state, kOrbitSkyView);
  if (!s) return;
  for (auto _ : state) {
    // The centre is put back before each drawing, so every pass starts from the same view and not
    // from where the last one left it.
    OrbitFormState.skyCentre[0] = OrbitFormState.skyCentre[1] = 0;
    OrbitDrawSkyView(0);
  }
  // Read after the loop, when the last drawing has left its number of track points.
  state.counters["points"] = OrbitFormState.trackCount;
}
BENCHMARK(BM_OrbitSkyViewPage)->Unit(benchmark::kMillisecond);

}  // namespace
