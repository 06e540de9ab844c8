// Opening the catalogue set (every form opening closes and reopens it) and
// reading every record of the large object file, from BUILD_DIR/data
// (scripts/build-data.sh).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "catalog/catalog_set.h"
#include "catalog/object_files.h"
#include "records/preferences.h"

namespace {

// Times opening the catalogues and reading the object records one by one. Both benchmarks go
// through OpenBuiltData first: it skips the run when the large object file is missing, and sets
// the program folder and the card preference before any catalogue is opened.
bool OpenBuiltData(benchmark::State& state) {
  const std::string data = std::string(ORV_BUILD_DIR) + "/data/";
  if (!std::filesystem::is_regular_file(data + kLargeObjectFile)) {
    state.SkipWithError("no object files: run scripts/build-data.sh first");
    return false;
  }
  SetProgramFolder(ORV_BUILD_DIR);
  Preferences.CardCatalog = 0;
  return true;
}

void BM_OpenCatalogSet(benchmark::State& state) {
  if (!OpenBuiltData(state)) return;
  for (auto _ : state) {
    // Closing is inside the loop, so the figure is one close plus one open, as when a form is
    // opened.
    CloseAllCatalogs();
    benchmark::DoNotOptimize(OpenAllCatalogs());
  }
  CloseAllCatalogs();
}
BENCHMARK(BM_OpenCatalogSet)->Unit(benchmark::kMicrosecond);

void BM_ReadAllObjectRecords(benchmark::State& state) {
  if (!OpenBuiltData(state) || OpenAllCatalogs() != 0) return;
  const int32_t count = ObjectCount();
  ObjectRecord r;
  for (auto _ : state) {
    // The sum uses a field of every record, so the reads cannot be dropped as unused.
    double sum = 0;
    for (int32_t i = 0; i < count; ++i) {
      GetObjectRecord(i, &r);
      sum += r.Ra;
    }
    benchmark::DoNotOptimize(sum);
  }
  // Gives a rate per record: 10 passes over 1000 records count as 10000 items.
  state.SetItemsProcessed(int64_t(state.iterations()) * count);
  CloseAllCatalogs();
}
BENCHMARK(BM_ReadAllObjectRecords)->Unit(benchmark::kMillisecond);

}  // namespace
