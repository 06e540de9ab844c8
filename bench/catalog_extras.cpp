// The constellation search, the figure-line load, reading every comet record
// and the expansion of a Dreyer description, on the files of BUILD_DIR/data
// (scripts/build-data.sh).
#include <benchmark/benchmark.h>

#include <string>

#include "catalog/catalog_files.h"
#include "catalog/catalog_set.h"
#include "catalog/constellation_lines.h"
#include "catalog/constellations.h"
#include "catalog/dreyer.h"
#include "catalog/feature_records.h"

namespace {

void BM_FindConstellation(benchmark::State& state) {
  // A spiral over the sphere, one equinox as the list builder passes.
  double ra = 0, dec = -89.5;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FindConstellation(ra, dec, 2451545.0));
    ra += 1.37;
    if (ra >= 24) ra -= 24;
    dec += 0.71;
    if (dec > 89.5) dec -= 179;
  }
}
BENCHMARK(BM_FindConstellation);

void BM_LoadConstellationLines(benchmark::State& state) {
  SetProgramFolder(ORV_BUILD_DIR);
  const int set = int(state.range(0));
  for (auto _ : state) {
    ForgetConstellationLines();
    if (LoadConstellationLines(set) != 1) {
      state.SkipWithError("run scripts/build-data.sh first");
      break;
    }
  }
  state.counters["lines"] = ConstellationLines.Count;
  ForgetConstellationLines();
}
BENCHMARK(BM_LoadConstellationLines)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_ReadEveryCometRecord(benchmark::State& state) {
  SetProgramFolder(ORV_BUILD_DIR);
  if (!OpenCatalogFile(CometSlot, kDataFolder, kCometFile)) {
    state.SkipWithError("run scripts/build-data.sh first");
    return;
  }
  CometRecord c;
  for (auto _ : state) {
    const int32_t n = CometCount();
    for (int32_t i = 0; i < n; ++i) benchmark::DoNotOptimize(GetCometRecord(i, &c));
  }
  state.counters["records"] = CometCount();
  CloseCatalogFile(CometSlot);
}
BENCHMARK(BM_ReadEveryCometRecord)->Unit(benchmark::kMicrosecond);

void BM_ExpandDreyerDescription(benchmark::State& state) {
  // 49 characters, the longest text the search returns.
  const char* text = "!!!,vB,pL,vmE 15',vsmbMN,*10 p 2',st 12...14 inv";
  char out[kExpandedDescriptionSize];
  for (auto _ : state) {
    ExpandDreyerDescription(text, out);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_ExpandDreyerDescription);

}  // namespace
