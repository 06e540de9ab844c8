// The chart engine's per-drawing work: default-star vectors, the Sky Map
// projection, the default-star sprites and the star-file and index layers
// at 480 x 640, with the catalogue files of BUILD_DIR/data
// (scripts/build-data.sh).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "catalog/catalog_files.h"
#include "catalog/catalog_set.h"
#include "catalog/default_stars.h"
#include "catalog/record_file.h"
#include "catalog/selection_list.h"
#include "skyview/chart_projection.h"
#include "skyview/chart_time.h"
#include "skyview/projection_engine.h"
#include "skyview/star_layers.h"
#include "compute/calendar.h"
#include "platform/harness.h"
#include "records/preferences.h"
#include "shell/display_scale.h"
#include "shell/draw_target.h"
#include "shell/shared_buffers.h"

namespace {

// The static initialiser runs the preparation once and keeps its result, so a failure also holds
// for every later benchmark. The harness is static too and outlives the call, since the layers use
// its screen.
bool Setup() {
  static bool ready = [] {
    // A headless 480 x 640 screen at 192 dpi: the layers take their bounds from it.
    static plat::Harness harness(plat::HarnessOptions{480, 640, 192});
    SetProgramFolder(ORV_BUILD_DIR);
    InitDisplayScaleFromDpi(192, 192);
    ObserverSite.Latitude = 48.1f;
    ObserverSite.Longitude = -11.6f;
    ObserverSite.GmtOffset = 60;
    // Sine and cosine are stored beside the latitude and must be changed together with it;
    // 57.29578 converts degrees to radians.
    ObserverSite.SinLatitude = std::sin(48.1f / 57.29578f);
    ObserverSite.CosLatitude = std::cos(48.1f / 57.29578f);
    if (!OpenCatalogFile(DefaultStarSlot, kDataFolder, kDefaultStarFileName)) return false;
    LoadDefaultStars(0);
    StarBuffer = std::make_unique<int32_t[]>(kStarBufferWords);
    ObjectBuffer = std::make_unique<int16_t[]>(kObjectBufferShorts);
    Preferences.ChartType = 0;
    SetChartRotation(0);
    SetChartTimeAndTarget(nullptr, 2024, 1, 15, 21, 0);
    return true;
  }();
  return ready;
}

void BM_TransformDefaultStars(benchmark::State& state) {
  if (!Setup()) return state.SkipWithError("no default stars: run scripts/build-data.sh first");
  ComputeProjectionMatrix(2024, 1, 15, 21, 0, 0);
  ProjectionState.rotate = 1;
  for (auto _ : state) {
    // Each vector is computed from Ra and Dec, which stay unchanged, so every pass does the same
    // work whatever Direction held before.
    for (int i = 0; i < kDefaultStarCount; ++i) {
      DefaultStarRecord& s = DefaultStarList[static_cast<size_t>(i)];
      RaDecToVector(s.Ra, s.Dec, &s.Direction[0], &s.Direction[1], &s.Direction[2]);
    }
    // Makes the compiler treat the stored vectors as read, so the writes are not dropped.
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_TransformDefaultStars)->Unit(benchmark::kMicrosecond);

void BM_ProjectPointStarsAndEntries(benchmark::State& state) {
  if (!Setup()) return state.SkipWithError("no default stars");
  std::vector<std::pair<int32_t, int32_t>> entries;
  // 500 points from 0 to 23.952 hours and from -60 to 89.7 degrees.
  for (int i = 0; i < 500; ++i) entries.emplace_back(HoursToFix(i * 0.048), DegreesToFix(-60 + i * 0.3));
  for (auto _ : state) {
    // The sum gives the results a use, so the projections cannot be optimised away. v and u enter
    // it just when ProjectPoint reports success.
    int32_t sum = 0, v, u;
    for (int i = 0; i < kDefaultStarCount; ++i) {
      const DefaultStarRecord& s = DefaultStarList[static_cast<size_t>(i)];
      if (ProjectPoint(ChartLst.fix, s.Ra, s.Dec, &v, &u)) sum += v ^ u;
    }
    for (const auto& e : entries)
      if (ProjectPoint(ChartLst.fix, e.first, e.second, &v, &u)) sum += v ^ u;
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_ProjectPointStarsAndEntries)->Unit(benchmark::kMicrosecond);

// Member order matters: the surface must exist before the second initialiser makes it the draw
// target. The destructor goes the other way, restoring the former target before deleting the
// surface.
struct Screen {
  OffscreenWindow* surface = CreateOffscreenDIB(480, 640, 16, 0);
  OffscreenWindow* previous = SetDrawTarget(surface);
  ~Screen() {
    SetDrawTarget(previous);
    DeleteOffscreen(surface);
  }
};

// Puts the chart centre in the middle of the 480 x 640 surface and projects the default stars
// again. Direction[0] and [1] then hold plane coordinates instead of a vector, and Flag is 0 for a
// star that projected and 1 for one that did not. zoom must be a valid index of ZoomScaleTable.
void PlaceForZoom(int zoom) {
  ChartFrame.zoom = zoom;
  ChartFrame.centreX = 240;
  ChartFrame.centreY = 320;
  ChartFrame.pixelScaleX = ChartFrame.pixelScaleY = ZoomScaleTable[static_cast<size_t>(zoom)] * 2;
  for (int i = 0; i < kDefaultStarCount; ++i) {
    DefaultStarRecord& s = DefaultStarList[static_cast<size_t>(i)];
    s.Flag = ProjectPoint(ChartLst.fix, s.Ra, s.Dec, &s.Direction[0], &s.Direction[1]) ? 0 : 1;
  }
  PlaceDefaultStars(0, 0, 0);
}

void BM_DrawDefaultStars(benchmark::State& state) {
  if (!Setup()) return state.SkipWithError("no default stars");
  Screen screen;
  PlaceForZoom(2);
  // The bounds are the first and last pixels of the surface, hence 479 and 639.
  for (auto _ : state) DrawDefaultStars(2, 6, 0, 479, 0, 639);
}
BENCHMARK(BM_DrawDefaultStars)->Unit(benchmark::kMicrosecond);

void BM_DrawChartStarsZoom12(benchmark::State& state) {
  if (!Setup()) return state.SkipWithError("no default stars");
  Preferences.CardCatalog = 4;
  CurrentStarLevel = -1;
  if (!OpenStarFile(8)) return state.SkipWithError("no orvinelle_hip_110k.ppc");
  Screen screen;
  ObjectRecord orion{};
  orion.Ra = 5.59f;
  orion.Dec = -5.4f;
  PlaceForZoom(12);
  // Centre the Orion Nebula.
  int32_t v, u, x, y;
  ProjectPoint(ChartLst.fix, HoursToFix(orion.Ra), DegreesToFix(orion.Dec), &v, &u);
  ChartPlaneToPixel(v, u, &x, &y);
  // Moves the centre by the distance from the target's pixel to the middle of the surface: a
  // target at x = 300 shifts it by -60, from 240 to 180. PlaceForZoom must come first, as it
  // resets the centre and scale.
  ChartFrame.centreX += 240 - x;
  ChartFrame.centreY += 320 - y;
  for (auto _ : state)
    DrawChartStars(ChartFrame.centreX, ChartFrame.centreY, 1, 2, static_cast<float>(ChartFrame.pixelScaleX),
                   ChartLst.hours, orion.Ra, orion.Dec, 12, 1, 1);
  // Read after the loop, so it gives the buffer's count from the last drawing.
  state.counters["stars"] = StarBufferCount();
}
BENCHMARK(BM_DrawChartStarsZoom12)->Unit(benchmark::kMillisecond);

void BM_DrawIndexedObjectsZoom8(benchmark::State& state) {
  if (!Setup()) return state.SkipWithError("no default stars");
  if (!OpenCatalogFile(ObjectIndexSlot, kDataFolder, kObjectIndexFile)) return state.SkipWithError("no index file");
  // The types' display switches start at 0; the program's list loading sets
  // them through the class filter (0: every type).
  FilterSelectionList(0, nullptr, 0);
  Screen screen;
  PlaceForZoom(8);
  int32_t v, u, x, y;
  // The same centring as in the star benchmark, on 5.59 hours and -5.4 degrees, so both layers are
  // measured on one field at different zooms.
  ProjectPoint(ChartLst.fix, HoursToFix(5.59), DegreesToFix(-5.4), &v, &u);
  ChartPlaneToPixel(v, u, &x, &y);
  ChartFrame.centreX += 240 - x;
  ChartFrame.centreY += 320 - y;
  const Rect rect{0, 0, 480, 640};
  for (auto _ : state) DrawIndexedObjects(rect, 0, 0, 8, ChartLst.fix);
  state.counters["objects"] = ObjectBufferCount();
}
BENCHMARK(BM_DrawIndexedObjectsZoom8)->Unit(benchmark::kMillisecond);

}  // namespace
