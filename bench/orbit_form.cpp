// The comet form's computations at 480 x 640: an Ephemeris page of 40 rows,
// the 3D model and one 3D drag frame.
#include <benchmark/benchmark.h>

#include "compute/calendar.h"
#include "shell/draw_target.h"
#include "skyevents/orbit_rows.h"
#include "skyevents/orbit_view3d.h"
#include "tests/skyevents/orbit_fixture.h"

namespace {

void BM_OrbitEphemerisRows40(benchmark::State& state) {
  const CometRecord encke = OrbitFixtureRecord(0);
  for (auto _ : state) {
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
    DrawOrbitView(surface, &page, bodies, kOrbitBodyCount, angle % 360, 0, (angle * 2) % 360, 5);
    ++angle;
  }
  SetDrawTarget(nullptr);
  DeleteOffscreen(surface);
  DeleteOffscreen(target);
}
BENCHMARK(BM_OrbitDragFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
