// The fixed-point globe and the Mars View page: the 320-pixel map pair
// (204,800 texels) wrapped onto a globe, the whole View page at 480 x 640 and
// the wire-frame orientation diagram. Synthetic pictures of the real sizes
// stand in for the built ones.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "services/globe.h"
#include "assistants/mars_drawings.h"
#include "platform/color.h"
#include "platform/image.h"
#include "records/preferences.h"
#include "shell/bitmaps.h"
#include "shell/color_scheme.h"
#include "shell/display_scale.h"
#include "shell/draw_target.h"

namespace {

// Map halves 6012/6013 (320 x 320) and sprite 6014 (528 x 20) in a folder of
// their own, made once.
void UseSyntheticMars() {
  static bool made = false;
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "orvinelle_bench_globe";
  if (!made) {
    std::filesystem::create_directories(dir);
    for (int half = 0; half < 2; ++half) {
      plat::Surface s(320, 320);
      for (int y = 0; y < 320; ++y)
        for (int x = 0; x < 320; ++x) s.set(x, y, plat::ToPixel(plat::Rgb(120 + (x + y) % 100, 60 + y % 80, 20 + half * 40)));
      plat::SavePng(s, (dir / (std::to_string(6012 + half) + ".png")).string());
    }
    plat::Surface sprite(528, 20);
    sprite.Fill(plat::ToPixel(plat::Rgb(200, 100, 30)));
    plat::SavePng(sprite, (dir / "6014.png").string());
    made = true;
  }
  SetBitmapFolder(dir.string());
}

struct Screen {
  OffscreenWindow* s;
  Screen(int dpi, int w, int h) {
    InitDisplayScaleFromDpi(dpi, dpi);
    Preferences.NightMode = 0;
    InitColorScheme();
    UseSyntheticMars();
    s = CreateOffscreenDIB(w, h, 16, 0);
    SetDrawTarget(s);
    DrawTarget.client = plat::Rect::FromSize(0, 0, w, h);
  }
  ~Screen() {
    SetDrawTarget(nullptr);
    DeleteOffscreen(s);
  }
};

void BM_DrawMapOnSphere320(benchmark::State& state) {
  Screen screen(96, 240, 320);
  float cm = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(DrawMapOnSphere(6012, 6040, 120, 160, 1, cm, 20, 15, 0, -1, plat::Rgb(231, 134, 9)));
    cm += 7.0f;
  }
  state.SetItemsProcessed(state.iterations() * 320 * 320 * 2);
}
BENCHMARK(BM_DrawMapOnSphere320)->Unit(benchmark::kMillisecond);

void BM_DrawMarsOverview480x640(benchmark::State& state) {
  Screen screen(192, 480, 640);
  const uint32_t colours[2] = {plat::kWhite, plat::Rgb(120, 200, 255)};
  int minute = 0;
  for (auto _ : state) {
    DrawMarsOverview(0, 0, 480, 640, 2025, 1, 16, 2, minute % 60, colours, 0);
    ++minute;
  }
}
BENCHMARK(BM_DrawMarsOverview480x640)->Unit(benchmark::kMillisecond);

void BM_DrawPlanetOrientation(benchmark::State& state) {
  Screen screen(96, 240, 320);
  float P = 0;
  for (auto _ : state) {
    DrawPlanetOrientation(0, 0, 240, 120, 0, P, 20, 0.3f, 1);
    P += 11.0f;
  }
}
BENCHMARK(BM_DrawPlanetOrientation)->Unit(benchmark::kMicrosecond);

}  // namespace
