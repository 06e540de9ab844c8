// Sprite and strip blits of the drawing layer: star sprites stamped with the
// 16-bit keyed copy, chart symbols and body icons from their strips, and the
// platform's keyed blit for comparison; items are stamps per second.
#include <benchmark/benchmark.h>

#include "platform/surface.h"
#include "shell/bitmaps.h"
#include "shell/display_scale.h"
#include "shell/draw_primitives.h"
#include "shell/draw_target.h"

namespace {

constexpr int kStamps = 1000;

// A chart-sized target and a 5 x 5 sprite of a round star on a black key.
struct Scene {
  OffscreenWindow* target = CreateOffscreenDIB(480, 640, 16, 0);
  OffscreenWindow* sprite = CreateOffscreenDIB(5, 5, 16, 0);
  Scene() {
    InitDisplayScaleFromDpi(96, 96);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 5; ++x)
        if ((x - 2) * (x - 2) + (y - 2) * (y - 2) <= 4) sprite->bitmap->set(x, y, 0x7FFF);
    SetDrawTarget(target);
  }
  ~Scene() {
    SetDrawTarget(nullptr);
    FreeIconStrips();
    DeleteOffscreen(sprite);
    DeleteOffscreen(target);
  }
  // Stamp positions spread over the target, some crossing its edges.
  static int X(int i) { return (i * 193) % 490 - 5; }
  static int Y(int i) { return (i * 389) % 650 - 5; }
};

void BM_StarSpriteCopy16(benchmark::State& state) {
  Scene scene;
  const Rect cell{0, 0, 5, 5};
  for (auto _ : state)
    for (int i = 0; i < kStamps; ++i) CopyOffscreenRect16(scene.sprite, scene.target, &cell, Scene::X(i), Scene::Y(i));
  state.SetItemsProcessed(state.iterations() * kStamps);
}
BENCHMARK(BM_StarSpriteCopy16);

void BM_StarSpritePlatformKeyedBlit(benchmark::State& state) {
  Scene scene;
  const plat::Rect clip = scene.target->bitmap->bounds();
  for (auto _ : state)
    for (int i = 0; i < kStamps; ++i)
      plat::Blit(*scene.target->bitmap, Scene::X(i), Scene::Y(i), *scene.sprite->bitmap, 0, 0, 5, 5, clip, plat::Pixel{0});
  state.SetItemsProcessed(state.iterations() * kStamps);
}
BENCHMARK(BM_StarSpritePlatformKeyedBlit);

void BM_ChartIconStrip(benchmark::State& state) {
  Scene scene;
  DrawChartIcon(0, 0, 0);  // loads the strip outside the timing
  for (auto _ : state)
    for (int i = 0; i < kStamps; ++i) DrawChartIcon(i % 8, Scene::X(i), Scene::Y(i));
  state.SetItemsProcessed(state.iterations() * kStamps);
}
BENCHMARK(BM_ChartIconStrip);

void BM_BodyIconStrip(benchmark::State& state) {
  Scene scene;
  DrawIconStrip(0, 0, 0, 0);
  for (auto _ : state)
    for (int i = 0; i < kStamps; ++i) DrawIconStrip(i % 10, 0, Scene::X(i), Scene::Y(i));
  state.SetItemsProcessed(state.iterations() * kStamps);
}
BENCHMARK(BM_BodyIconStrip);

void BM_LineOnSurface(benchmark::State& state) {
  Scene scene;
  SetForeColor(0x0000FF);
  for (auto _ : state)
    for (int i = 0; i < kStamps; ++i) DrawLine(Scene::X(i), Scene::Y(i), Scene::X(i + 1), Scene::Y(i + 1));
  state.SetItemsProcessed(state.iterations() * kStamps);
}
BENCHMARK(BM_LineOnSurface);

}  // namespace
