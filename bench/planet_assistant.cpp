// The planet assistant's heavy drawings and its event search: a year of
// events, the night graph at 720 days (640 x 480), the Charts view, the Info
// view, and one stepping frame of the Ecliptic view at 480 x 640, on a
// headless screen.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "services/night_graph.h"
#include "assistants/planet_assistant_state.h"
#include "assistants/planet_assistant_views.h"
#include "assistants/planet_charts.h"
#include "assistants/planet_events.h"
#include "platform/harness.h"
#include "records/preferences.h"
#include "shell/color_scheme.h"
#include "shell/display_scale.h"
#include "shell/draw_target.h"

namespace {

// Times the planet assistant's views and its event search without starting the whole program.
// Screen stands in for it: it makes the harness, sets the scale, colours, observer and date in the
// globals the views read, and installs an offscreen surface as draw target. Each benchmark builds
// its own Screen first, then sets what it needs on top, since the constructor resets
// PlanetAssistant and GraphView.
struct Screen {
  std::unique_ptr<plat::Harness> harness;
  OffscreenWindow* s;
  Screen(int w, int h, int dpi) {
    plat::HarnessOptions options;
    options.width = w;
    options.height = h;
    options.dpi = dpi;
    harness = std::make_unique<plat::Harness>(options);
    // Comes before the scaled top margin below, which reads DisplayScaleY.
    InitDisplayScaleFromDpi(dpi, dpi);
    Preferences.NightMode = 0;
    InitColorScheme();
    ObserverSite.Latitude = 48.1f;
    ObserverSite.Longitude = -2.0f;
    // The sine and cosine are stored beside the latitude and must be changed with it; for 48.1
    // degrees they are about 0.744 and 0.668.
    ObserverSite.SinLatitude = std::sin(48.1f * 3.14159265f / 180);
    ObserverSite.CosLatitude = std::cos(48.1f * 3.14159265f / 180);
    ObserverSite.GmtOffset = 60;
    s = CreateOffscreenDIB(w, h, 16, 0);
    SetDrawTarget(s);
    DrawTarget.client = plat::Rect::FromSize(0, 0, w, h);
    PlanetAssistant = PlanetAssistantState{};
    GraphView = GraphViewRecord{};
    PlanetAssistant.year = 2025;
    PlanetAssistant.month = 11;
    PlanetAssistant.day = 3;
    PlanetAssistant.hour = 21;
    PlanetAssistant.top = static_cast<int>(24 * DisplayScaleY);
  }
  ~Screen() {
    // Buffers and surface are released in the body, while the harness still stands: members are
    // destroyed only after it.
    FreePlanetOffscreen();
    SetDrawTarget(nullptr);
    DeleteOffscreen(s);
  }
};

void BM_PlanetEventsSearchYear(benchmark::State& state) {
  Screen screen(240, 320, 96);
  for (auto _ : state) {
    // Dropping the last result first makes each pass search the whole span again.
    FreePlanetEvents();
    SearchPlanetEvents(2025, 11, 3, EventSpanDays(2025, 11, 3, 3));
    benchmark::DoNotOptimize(PlanetEventCount);
  }
  FreePlanetEvents();
}
BENCHMARK(BM_PlanetEventsSearchYear)->Unit(benchmark::kMillisecond);

void BM_NightGraph720Days(benchmark::State& state) {
  Screen screen(640, 480, 96);
  for (auto _ : state) DrawNightGraph("Jupiter", 0, 0, 5, 2025, 9, 0);
  // The last columns hold the night band: the loop ran to its end.
  const int y = screen.s->height / 2;
  // Compares two pixels of one column, x = 628 at heights 240 and 30. Equal colours mean the band
  // is missing there, and the run is reported as failed.
  if (screen.s->bitmap->get(screen.s->width - 12, y) == screen.s->bitmap->get(screen.s->width - 12, 30))
    state.SkipWithError("the graph was not drawn to its end");
}
BENCHMARK(BM_NightGraph720Days)->Unit(benchmark::kMillisecond);

void BM_PlanetChartsView(benchmark::State& state) {
  Screen screen(240, 320, 96);
  for (auto _ : state) PlanetChartsView(2025, 11, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_PlanetChartsView)->Arg(kChartElongation)->Arg(kChartAltitude)->Unit(benchmark::kMillisecond);

void BM_PlanetInfoView(benchmark::State& state) {
  Screen screen(240, 320, 96);
  // Set after the Screen is made, because its constructor clears the view.
  PlanetAssistant.view = kPlanetViewInfo;
  for (auto _ : state) PlanetInfoView();
}
BENCHMARK(BM_PlanetInfoView)->Unit(benchmark::kMillisecond);

void BM_EclipticSteppingFrame480(benchmark::State& state) {
  Screen screen(480, 640, 192);
  // Marks the view as stepping for all the passes, so the time is that of a stepping frame and not
  // of a resting view.
  PlanetAssistant.stepping = 1;
  for (auto _ : state) PlanetEclipticView();
}
BENCHMARK(BM_EclipticSteppingFrame480)->Unit(benchmark::kMillisecond);

}  // namespace
