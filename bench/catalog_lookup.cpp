// The lookup by catalogue and index with positions: the 110 Messier objects,
// and every record of the comet file placed with its magnitude, on the files
// of BUILD_DIR/data (scripts/build-data.sh).
#include <benchmark/benchmark.h>

#include "catalog/catalog_lookup.h"
#include "catalog/catalog_set.h"
#include "catalog/feature_records.h"
#include "catalog/object_record_codec.h"
#include "catalog/record_file.h"
#include "compute/calendar.h"
#include "records/preferences.h"

namespace {

// Starts each benchmark from closed catalogues and a fixed date and hour, so the results do not
// depend on which one ran before. An empty comet file counts as a failure, and the error is
// already set on state when this returns false.
bool Open(benchmark::State& state) {
  CloseAllCatalogs();
  CatalogsOpened = false;
  SetProgramFolder(ORV_BUILD_DIR);
  Preferences.CardCatalog = 4;
  CurrentYear = 2024, CurrentMonth = 3, CurrentDay = 15, CurrentHour = 21;
  if (OpenAllCatalogs() != 0 || CometCount() == 0) {
    state.SkipWithError("run scripts/build-data.sh first");
    return false;
  }
  return true;
}

void BM_LookupAllMessierWithPositions(benchmark::State& state) {
  if (!Open(state)) return;
  ObjectRecord r{};
  char name[32], second[32];
  // Indexes count from 0, so 0 to 109 cover the 110 objects.
  for (auto _ : state)
    for (int32_t i = 0; i < 110; ++i) benchmark::DoNotOptimize(GetCatalogObject(40, i, &r, name, second, 1, nullptr));
  CloseAllCatalogs();
}
BENCHMARK(BM_LookupAllMessierWithPositions)->Unit(benchmark::kMicrosecond);

void BM_LookupEveryCometWithPositions(benchmark::State& state) {
  if (!Open(state)) return;
  ObjectRecord r{};
  char name[32];
  // Read once before the loop, so counting the records is not part of the measured time.
  const int32_t n = CometCount();
  for (auto _ : state)
    for (int32_t i = 0; i < n; ++i) benchmark::DoNotOptimize(GetCatalogObject(12, i, &r, name, nullptr, 1, nullptr));
  state.counters["records"] = n;
  CloseAllCatalogs();
}
BENCHMARK(BM_LookupEveryCometWithPositions)->Unit(benchmark::kMicrosecond);

}  // namespace
