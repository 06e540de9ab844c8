// The satellite theories of Jupiter and Saturn and their views: positions for
// one instant, the phenomenon codes, the Red Spot transits, and the drawings
// at 480 x 640 (192 dpi) on a headless host.
#include <benchmark/benchmark.h>

#include "assistants/galilean_phenomena.h"
#include "assistants/jupiter_moons.h"
#include "assistants/planet_views.h"
#include "assistants/red_spot.h"
#include "assistants/saturn_moons.h"
#include "platform/harness.h"
#include "records/preferences.h"
#include "shell/display_scale.h"
#include "shell/draw_target.h"

namespace {

// Times the satellite and Red Spot computations by themselves, then the drawings built on them.
// The computing benchmarks need no screen and step their date from pass to pass, so one instant is
// not worked out over and over. The drawing ones create a Host first, which provides the harness,
// the display scale and the surface they draw on, and takes them down at the end.
constexpr double kJD = 2460316.5;  // 2024-01-07 0h UT

void BM_GalileanPositions(benchmark::State& state) {
  GalileanPositions g;
  double jd = kJD;
  for (auto _ : state) {
    GalileanPositionsAt(jd, &g);
    benchmark::DoNotOptimize(g);
    // One minute later in each pass, as a day has 1440 of them.
    jd += 1.0 / 1440;
  }
}
BENCHMARK(BM_GalileanPositions);

void BM_GalileanConfiguration(benchmark::State& state) {
  double X[5], Y[5];
  int32_t code[5];
  double jd = kJD;
  for (auto _ : state) {
    GalileanConfigurationAt(jd, X, Y, code, 1, 1);
    benchmark::DoNotOptimize(code);
    jd += 1.0 / 1440;
  }
}
BENCHMARK(BM_GalileanConfiguration);

void BM_RedSpotTransitTimes(benchmark::State& state) {
  // The call below is given no longitude, so the one in the preferences is fixed first.
  Preferences.GrsLongitude = 104.0f;
  int32_t h[3], m[3];
  int day = 1;
  for (auto _ : state) {
    RedSpotTransitTimes(2024, 1, day, h, m);
    benchmark::DoNotOptimize(h);
    // Days 1 to 28, then 1 again, so the date is valid throughout.
    day = day % 28 + 1;
  }
}
BENCHMARK(BM_RedSpotTransitTimes);

void BM_RedSpotAdjust(benchmark::State& state) {
  int32_t h[3], m[3];
  RedSpotTransitsAfter(2448972.5, 104.0, h, m);
  // The Julian date above is 1992-12-16 at 0h, the day given to the fit. Working in minutes
  // carries into the hour: a transit at 9:58 gives 603, which splits into 10:03.
  const int t = h[0] * 60 + m[0] + 5;  // five minutes off: about 15 steps
  for (auto _ : state) benchmark::DoNotOptimize(FitRedSpotLongitude(1992, 12, 16, t / 60, t % 60, 104.0f));
}
BENCHMARK(BM_RedSpotAdjust);

// A 480 x 640 screen at 192 dpi with a surface of its size as draw target.
struct Host {
  plat::Harness harness{plat::HarnessOptions{480, 640, 192}};
  OffscreenWindow* target = nullptr;
  Host() {
    // Sets the scale that the view height in the Saturn benchmark is computed from.
    InitDisplayScaleFromDpi(192, 192);
    Preferences.NightMode = 0;
    ObserverSite.GmtOffset = 0;
    target = CreateOffscreenDIB(480, 640, 16, 0);
    SetDrawTarget(target);
  }
  ~Host() {
    FreeMoonViewBuffers();
    // The target is cleared before its surface is deleted, so no freed surface stays in use.
    SetDrawTarget(nullptr);
    DeleteOffscreen(target);
  }
};

void BM_DrawGalileanMoons(benchmark::State& state) {
  Host host;
  DrawGalileanMoons(480, 0, 2024, 1, 7, 21, 45, 1, 1);  // loads the strip
  int minute = 0;
  for (auto _ : state) {
    DrawGalileanMoons(480, 0, 2024, 1, 7, 21, minute, 1, 1);
    // Goes through the 60 minutes of one hour, so the moons are placed anew in each pass.
    minute = (minute + 1) % 60;
  }
}
BENCHMARK(BM_DrawGalileanMoons)->Unit(benchmark::kMicrosecond);

void BM_DrawSaturnMoonsView(benchmark::State& state) {
  Host host;
  // Fills the colour table before the loop passes its moon colours to the drawing; this Host does
  // not do it.
  SetPlanetViewColors();
  double X[5], Y[5];
  int32_t states[5];
  const int h = static_cast<int>(86 * DisplayScaleY);
  for (auto _ : state)
    DrawSaturnMoons(2016, 7, 1, 0, 0, 0, 0, 480, h, X, Y, states, 2, PlanetColorTable.moons, 1, 1);
}
BENCHMARK(BM_DrawSaturnMoonsView)->Unit(benchmark::kMicrosecond);

void BM_ListRedSpotTransits(benchmark::State& state) {
  Host host;
  // The list call has no arguments: the date it works from is set here, once for all the passes.
  PlanetFormDate = {2026, 12, 1, 21, 0};
  for (auto _ : state) ListRedSpotTransits();
}
BENCHMARK(BM_ListRedSpotTransits)->Unit(benchmark::kMillisecond);

}  // namespace
