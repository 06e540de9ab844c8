// The Jupiter, Saturn and Mars form's drawings at 480 x 640 (192 dpi) on a
// headless host: the strips, the cursor move, the events table (new date and
// from the cache) and the Mars map with its labels.
#include <benchmark/benchmark.h>

#include "assistants/jupiter_events.h"
#include "assistants/jupiter_moons.h"
#include "assistants/mars_drawings.h"
#include "assistants/planet_form_state.h"
#include "assistants/planet_strip.h"
#include "assistants/planet_views.h"
#include "platform/harness.h"
#include "records/preferences.h"
#include "shell/display_scale.h"
#include "shell/draw_target.h"

namespace {

// Times the planet form's pages by calling their drawing functions on a bare surface, with no form
// window. Host takes the planet, page and span, writes them with the size and date into the global
// PlanetFormState and PlanetFormDate, and makes its surface the draw target. The benchmarks then
// change only the date, cursor or map offset between passes.
struct Host {
  plat::Harness harness{plat::HarnessOptions{480, 640, 192}};
  OffscreenWindow* target = nullptr;
  Host(int planet, int page, int span) {
    InitDisplayScaleFromDpi(192, 192);
    Preferences.NightMode = 0;
    ObserverSite.GmtOffset = 0;
    target = CreateOffscreenDIB(480, 640, 16, 0);
    SetDrawTarget(target);
    // The whole record is cleared before the fields are filled in, so nothing is left from the
    // benchmark before.
    PlanetFormState = PlanetFormStateRecord{};
    PlanetFormState.planet = planet;
    PlanetFormState.page = page;
    PlanetFormState.span = span;
    PlanetFormState.width = 480;
    PlanetFormState.height = 640;
    PlanetFormDate = {2025, 10, 7, 22, 0};
    SetPlanetViewColors();
  }
  ~Host() {
    // Frees the view buffers and detaches the target before the surface is deleted; the harness
    // goes last, as a member.
    FreeMoonViewBuffers();
    SetDrawTarget(nullptr);
    DeleteOffscreen(target);
  }
};

void BM_JupiterStripMax(benchmark::State& state) {
  Host host(kPlanetJupiter, 0, 3);
  for (auto _ : state) {
    // The date is set again before each drawing, so every pass starts from the same instant even
    // if the page moves it.
    PlanetFormDate = {2025, 10, 7, 22, 0};
    DrawPlanetFormPage();
  }
}
BENCHMARK(BM_JupiterStripMax)->Unit(benchmark::kMillisecond);

void BM_SaturnRingsStrip4(benchmark::State& state) {
  Host host(kPlanetSaturn, 1, 2);
  for (auto _ : state) {
    PlanetFormDate = {2025, 10, 7, 22, 0};
    DrawPlanetFormPage();
  }
}
BENCHMARK(BM_SaturnRingsStrip4)->Unit(benchmark::kMillisecond);

void BM_MoveCursor(benchmark::State& state) {
  Host host(kPlanetJupiter, 0, 3);
  // The page must be drawn once first: the strip's position and height are read from the state
  // below.
  DrawPlanetFormPage();
  const int top = PlanetFormState.strip.y, rows = PlanetFormState.strip.height;
  int y = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(DrawPlanetMoonsView(240, top + y));
    // Moves the cursor down 7 rows at a time and wraps inside the strip, so the rows must not be
    // zero.
    y = (y + 7) % rows;
  }
}
BENCHMARK(BM_MoveCursor)->Unit(benchmark::kMicrosecond);

void BM_EventsNewDate(benchmark::State& state) {
  Host host(kPlanetJupiter, 2, 2);
  int day = 1;
  for (auto _ : state) {
    PlanetFormDate = {2025, 10, day, 22, 0};
    ListJupiterEvents();
    // Runs through 1 to 28 and back to 1, which gives a new date in each pass and a valid one in
    // any month.
    day = day % 28 + 1;
  }
}
BENCHMARK(BM_EventsNewDate)->Unit(benchmark::kMillisecond);

void BM_EventsFromCache(benchmark::State& state) {
  Host host(kPlanetJupiter, 2, 2);
  // This untimed call does the search; the loop then asks for the same date again.
  ListJupiterEvents();
  for (auto _ : state) ListJupiterEvents();
}
BENCHMARK(BM_EventsFromCache)->Unit(benchmark::kMillisecond);

void BM_MarsMapWithLabels(benchmark::State& state) {
  Host host(kPlanetMars, 2, 2);
  const Rect map{0, 48, 480, 640 - 44 - 48};
  int x = 0;
  for (auto _ : state) {
    // Fresh offsets for each pass, as DrawMarsMap gets their addresses and may change them; the
    // labels then use the values it leaves.
    int ox = -x, oy = 0;
    DrawMarsMap(kMarsMapBitmap, &map, &ox, &oy);
    DrawMarsFeatureLabels(&map, ox, oy);
    // Scrolls by 37 and wraps at 1280: after 1258 comes 15, so passes fall on different columns.
    x = (x + 37) % 1280;
  }
}
BENCHMARK(BM_MarsMapWithLabels)->Unit(benchmark::kMillisecond);

}  // namespace
