// The star-field renderer at 480 x 640 (density 4) for 2024-01-15 21:00,
// with the catalogue files of BUILD_DIR/data (scripts/build-data.sh): a pan
// step (detail 0), the Whole Sky with the default stars only, the Whole Sky
// at zoom 12 and the Equatorial Sky at zoom 6 with orvinelle_hip_110k.ppc.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "catalog/catalog_files.h"
#include "catalog/catalog_set.h"
#include "catalog/default_stars.h"
#include "skyview/projection_engine.h"
#include "skyview/star_field.h"
#include "skyview/star_layers.h"
#include "platform/core/files.h"
#include "platform/harness.h"
#include "records/preferences.h"
#include "shell/color_scheme.h"
#include "shell/display_scale.h"
#include "shell/draw_target.h"
#include "shell/shared_buffers.h"

namespace {

OffscreenWindow* surface = nullptr;

bool Setup() {
  static bool ready = [] {
    static plat::Harness harness(plat::HarnessOptions{480, 640, 192});
    SetProgramFolder(ORV_BUILD_DIR);
    InitDisplayScaleFromDpi(192, 192);
    InitColorScheme();
    ObserverSite.Latitude = 48.1f;
    ObserverSite.Longitude = 1.8f;
    ObserverSite.GmtOffset = 60;
    ObserverSite.SinLatitude = std::sin(48.1f / 57.29578f);
    ObserverSite.CosLatitude = std::cos(48.1f / 57.29578f);
    if (OpenAllCatalogs() != 0) return false;
    LoadDefaultStars(0);
    StarBuffer = std::make_unique<int32_t[]>(kStarBufferWords);
    ObjectBuffer = std::make_unique<int16_t[]>(kObjectBufferShorts);
    Preferences.ConstLines = 1;
    Preferences.ConstNames = 1;
    Preferences.Ecliptic = 1;
    Preferences.MoreStars = 1;
    Preferences.CardCatalog = 4;
    Preferences.StarLimit[1] = 3;  // zoom 6: stars to 7 from the star file
    surface = CreateOffscreenDIB(480, 640, 16, 0);
    SetDrawTarget(surface);
    DrawTarget.client = plat::Rect::FromSize(0, 0, 480, 640);
    return surface != nullptr;
  }();
  return ready;
}

// args: chart type, zoom, detail, "Stars" setting (0 with the star file, 2 default stars only).
void BM_DrawStarField(benchmark::State& state) {
  if (!Setup()) return state.SkipWithError("no catalogue files: run scripts/build-data.sh first");
  Preferences.ChartType = static_cast<int32_t>(state.range(0));
  Preferences.StarsShown = static_cast<int32_t>(state.range(3));
  SetSkyProjection(Preferences.ChartType == 4 ? 0 : 1, 2024, 1, 15, 21, 0, 0, 1);
  const Rect rect{0, 0, 480, 640};
  for (auto _ : state) {
    // Orion's belt in either frame: (5.6 h, -1 deg) equatorial, about
    // (212, 34) deg in the horizon frame then.
    const bool equatorial = Preferences.ChartType == 4;
    benchmark::DoNotOptimize(DrawStarField(nullptr, 0, rect, nullptr, static_cast<int>(state.range(1)),
                                           equatorial ? 84.0f : 212.0f, equatorial ? -1.0f : 34.0f,
                                           static_cast<int>(state.range(2))));
  }
}
BENCHMARK(BM_DrawStarField)
    ->ArgNames({"type", "zoom", "detail", "stars"})
    ->Args({2, 2, 0, 2})   // a pan step (target 4 ms)
    ->Args({2, 0, 1, 2})   // Whole Sky, default stars only
    ->Args({2, 12, 1, 0})  // Whole Sky at zoom 12 with the star file (target 20 ms)
    ->Args({4, 6, 1, 0})   // Equatorial Sky at zoom 6 with the star file
    ->Unit(benchmark::kMillisecond);

}  // namespace
