// Costs of the drawing primitives and the blit paths on 5-5-5 surfaces.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/dc.h"
#include "platform/font.h"
#include "platform/harness.h"
#include "platform/window.h"

namespace {

using namespace plat;

// The generator starts from a fixed seed, so each run of the program copies the same pixels.
// Values go in memory order, so a bottom-up surface shows the same data with its rows in the
// opposite order.
Surface Noise(int w, int h, RowOrder order = RowOrder::TopDown) {
  Surface s(w, h, order);
  uint32_t v = 12345;
  for (Pixel& p : s.memory()) {
    v = v * 1103515245 + 12345;
    // The low 8 bits are dropped because they repeat quickly in a generator of this kind (the
    // lowest bit just alternates). The mask keeps 15 bits, the range of a 5-5-5 pixel.
    p = static_cast<Pixel>((v >> 8) & 0x7FFF);
  }
  return s;
}

// A full 480 x 640 screen copied in one blit (a form repaint from its saved image).
void BM_FullScreenBlit(benchmark::State& state) {
  Surface src = Noise(480, 640, RowOrder::BottomUp), dst(480, 640);
  DC dc(dst);
  for (auto _ : state) {
    dc.BitBlt(0, 0, 480, 640, src, 0, 0);
    benchmark::DoNotOptimize(dst.memory().data());
  }
  // An item is one pixel here, 307,200 for each blit; the other benchmarks of this file that set a
  // count use sprites, lines, ellipses or texts.
  state.SetItemsProcessed(state.iterations() * 480 * 640);
}
BENCHMARK(BM_FullScreenBlit);

// 1,000 keyed 21 x 21 sprites stamped over a 480 x 640 chart, some clipped at the edges.
void BM_ThousandSpriteBlits(benchmark::State& state) {
  Surface sprite(21, 21), dst(480, 640);
  sprite.Fill(0);
  // Indices 4 to 16 make a white 13 x 13 square inside a black border 4 pixels wide, which the
  // kBlack key leaves out of the blit.
  for (int i = 4; i < 17; ++i)
    for (int j = 4; j < 17; ++j) sprite.set(i, j, 0x7FFF);
  std::vector<Point> at;
  uint32_t v = 99;
  // The places are made before timing starts. x runs from -10 to 489 and y from -10 to 649, so a
  // sprite can be cut at an edge or lie wholly outside the 480 x 640 target.
  for (int i = 0; i < 1000; ++i) {
    v = v * 1103515245 + 12345;
    at.push_back({static_cast<int>((v >> 8) % 500) - 10, static_cast<int>((v >> 16) % 660) - 10});
  }
  DC dc(dst);
  for (auto _ : state) {
    for (Point p : at) dc.TransparentBlt(p.x, p.y, 21, 21, sprite, 0, 0, 21, 21, kBlack);
    benchmark::DoNotOptimize(dst.memory().data());
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ThousandSpriteBlits);

void BM_StretchFullScreen(benchmark::State& state) {
  Surface src = Noise(240, 320), dst(480, 640);
  DC dc(dst);
  // The mirrored case starts at the source's right edge, x = 240, and gives a width of -240, so
  // the same 240 columns are read from right to left. Both cases double the size.
  const bool mirror = state.range(0) != 0;
  for (auto _ : state) {
    if (mirror)
      dc.StretchBlt(0, 0, 480, 640, src, 240, 0, -240, 320);
    else
      dc.StretchBlt(0, 0, 480, 640, src, 0, 0, 240, 320);
    benchmark::DoNotOptimize(dst.memory().data());
  }
}
BENCHMARK(BM_StretchFullScreen)->Arg(0)->Arg(1);

void BM_FillScreen(benchmark::State& state) {
  Surface dst(480, 640);
  DC dc(dst);
  for (auto _ : state) dc.FillRect(dst.bounds(), Rgb(200, 64, 62));
}
BENCHMARK(BM_FillScreen);

void BM_Lines(benchmark::State& state) {
  Surface dst(480, 640);
  DC dc(dst);
  // The slopes change with i: the first line falls from (0, 0) to (479, 639), the last rises from
  // (0, 594) to (479, 45), and those near i = 53 are almost flat.
  for (auto _ : state)
    for (int i = 0; i < 100; ++i) dc.Line(0, i * 6, 479, 639 - i * 6);
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_Lines);

void BM_Ellipses(benchmark::State& state) {
  Surface dst(480, 640);
  DC dc(dst);
  dc.SetBrush({Brush::Solid, Rgb(0, 0, 255)});
  // The last ellipse starts at (396, 495) and is 40 x 30, so none reaches the edge of the surface
  // and no clipping is timed.
  for (auto _ : state)
    for (int i = 0; i < 100; ++i) dc.Ellipse(Rect::FromSize(i * 4, i * 5, 40, 30));
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_Ellipses);

void BM_TextLine(benchmark::State& state) {
  Surface dst(480, 640);
  DC dc(dst);
  dc.SetBackMode(BackMode::Transparent);
  for (auto _ : state)
    for (int i = 0; i < 20; ++i) dc.TextOut(4, i * 30, U"Local : 21h30  UT : 20h30  LST : 09h12");
  state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_TextLine);

// Drawing through a window DC, whose clip is the window's visible region
// (here cut by a window above it into several rectangles).
void BM_WindowDCFill(benchmark::State& state) {
  Harness h({480, 640, 192});
  RegisterWindowClass({"Bench", DefWindowProc, kWhite});
  CreateParams p;
  p.className = "Bench";
  p.style = style::kVisible;
  p.rect = {0, 0, 480, 640};
  WindowId under = CreateWindow(p);
  // The same parameters serve again with a smaller rectangle, so the second window has the class
  // and style of the first and covers part of it.
  p.rect = {100, 100, 300, 300};
  CreateWindow(p);
  for (auto _ : state) {
    // The DC is fetched in each iteration, so the time includes GetDC as well as the clipped fill.
    DC dc = GetDC(under);
    dc.FillRect(GetClientRect(under), Rgb(0, 128, 0));
  }
}
BENCHMARK(BM_WindowDCFill);

}  // namespace
