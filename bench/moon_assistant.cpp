// The Moon map and assistant: the 960 x 960 map picture (nine tiles, shading,
// mirror), the terminator count over 500 features and the DarkHours nights of
// a table. Synthetic tiles and features of the real sizes stand in for the
// built ones.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "assistants/moon_map.h"
#include "assistants/moon_physics.h"
#include "assistants/moon_views.h"
#include "catalog/catalog_set.h"
#include "catalog/record_file.h"
#include "platform/color.h"
#include "platform/image.h"
#include "shell/bitmaps.h"
#include "tools/ppcbuild/ppc_writer.h"

namespace {

void UseSyntheticMoon() {
  static bool made = false;
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "orvinelle_bench_moon";
  if (!made) {
    std::filesystem::create_directories(dir / "bitmaps");
    std::filesystem::create_directories(dir / "data");
    for (int id = 6025; id <= 6036; ++id) {
      plat::Surface s(320, 320);
      for (int y = 0; y < 320; ++y)
        for (int x = 0; x < 320; ++x) s.set(x, y, plat::ToPixel(plat::Rgb(100 + (x + y) % 100, 100 + y % 80, 90)));
      plat::SavePng(s, (dir / "bitmaps" / (std::to_string(id) + ".png")).string());
    }
    // 500 features spread over the near side, then the same again: the
    // count reads only the first half.
    ppc::RecordWriter w;
    for (int half = 0; half < 2; ++half) {
      for (int i = 0; i < 500; ++i) {
        const double lat = -80 + 160.0 * ((i * 37) % 500) / 500, lon = -89 + 178.0 * i / 500;
        w.I16(2);
        w.I16(int16_t(480 * (1 + std::sin(lon * 0.01745) * std::cos(lat * 0.01745))));
        w.I16(int16_t(480 * (1 - std::sin(lat * 0.01745))));
        w.I16(10);
        w.F32(float(-lat));
        w.F32(float(lon));
        w.F32(float(20 + i % 200));
        w.Text("Crater " + std::to_string(i), 24);
      }
    }
    std::string error;
    (void)ppc::WriteCatalogFile((dir / "data" / kMoonFile).string(), 44, w.bytes(), error);
    made = true;
  }
  SetBitmapFolder((dir / "bitmaps").string());
  SetProgramFolder(dir.string());
  CloseCatalogFile(MoonSlot);
  OpenCatalogFile(MoonSlot, kDataFolder, kMoonFile);
}

// Under 40 ms.
void BM_DrawMoonMapZoom2(benchmark::State& state) {
  UseSyntheticMoon();
  if (DrawMoonMap(2, 2026, 12, 17, 22, 0, 1, 1) == nullptr) {
    state.SkipWithError("no map picture");
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(DrawMoonMap(2, 2026, 12, 17, 22, 0, 1, 1));
  }
  FreeMoonMapSurface();
}
BENCHMARK(BM_DrawMoonMapZoom2)->Unit(benchmark::kMillisecond);

// Under 1 ms.
void BM_CountFeaturesNearTerminator(benchmark::State& state) {
  UseSyntheticMoon();
  uint32_t out[500];
  for (auto _ : state) {
    benchmark::DoNotOptimize(CountFeaturesNearTerminator(2461391.5, out, 500, 0, 5));
  }
}
BENCHMARK(BM_CountFeaturesNearTerminator)->Unit(benchmark::kMicrosecond);

// The pick: a bisection and 20 records around it.
void BM_FindNearestFeature(benchmark::State& state) {
  UseSyntheticMoon();
  int x = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FindNearestFeatureAt(x, 480));
    x = (x + 37) % 960;
  }
}
BENCHMARK(BM_FindNearestFeature)->Unit(benchmark::kMicrosecond);

// The 35 nights of a DarkHours table (Reykjavik, spring): each night's Sun
// and Moon sampled and their crossings narrowed.
void BM_DarkHoursCells(benchmark::State& state) {
  Site site;
  site.latitudeDeg = 64.13;
  site.longitudeWestDeg = 21.93;
  site.sinLatitude = std::sin(site.latitudeDeg * 3.14159265358979 / 180);
  site.cosLatitude = std::cos(site.latitudeDeg * 3.14159265358979 / 180);
  for (auto _ : state) {
    double sum = 0;
    for (int i = 0; i < 35; ++i) {
      const MoonlessDark dark = MoonlessDarkAt(site, 69.2, 2027, 3, 20 + i);
      double a = 0, b = 0;
      MoonTableDay day{};
      day.dark = dark;
      MoonTableCellTimes(kMoonTableDarkHours, day, day, &a, &b);
      sum += a + b;
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_DarkHoursCells)->Unit(benchmark::kMillisecond);

}  // namespace
