// One full paint of the compass chart at 480 x 640 (192 dpi) on a headless
// screen: the rose, the bar, the Sun, the Moon and a planet, and the planet's
// 25-point path over the next day.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "skyview/chart_colours.h"
#include "chart/compass_chart_form.h"
#include "compute/calendar.h"
#include "platform/harness.h"
#include "records/preferences.h"
#include "shell/color_scheme.h"
#include "shell/display_scale.h"
#include "shell/draw_target.h"

namespace {

void BM_CompassChartPaint480x640(benchmark::State& state) {
  plat::HarnessOptions options;
  options.width = 480;
  options.height = 640;
  options.dpi = 192;
  auto harness = std::make_unique<plat::Harness>(options);
  InitDisplayScaleFromDpi(192, 192);
  Preferences.NightMode = 0;
  InitColorScheme();
  SelectSymbolBitmaps(0);
  ObserverSite.Latitude = 48.1f;
  ObserverSite.Longitude = 1.8f;
  ObserverSite.SinLatitude = std::sin(48.1f * 3.14159265f / 180);
  ObserverSite.CosLatitude = std::cos(48.1f * 3.14159265f / 180);
  ObserverSite.GmtOffset = 60;
  SetCurrentDateTime(2024, 3, 10, 21, 0, 0);
  OffscreenWindow* screen = CreateOffscreenDIB(480, 640, 16, 0);
  SetDrawTarget(screen);
  DrawTarget.client = plat::Rect::FromSize(0, 0, 480, 640);
  CompassObject = CompassObjectRecord{};
  CompassObject.ra = 4.6f;  // Jupiter's place in March 2024
  CompassObject.dec = 22.0f;
  CompassObject.type = 27;
  CompassObject.recordIndex = 5;
  CompassObject.state = 2;
  CompassObject.valid = 1;
  for (auto _ : state) {
    CompassChartPaint();
    benchmark::DoNotOptimize(CompassTrack.points);
  }
  SetDrawTarget(nullptr);
  DeleteOffscreen(screen);
}
BENCHMARK(BM_CompassChartPaint480x640)->Unit(benchmark::kMillisecond);

}  // namespace
