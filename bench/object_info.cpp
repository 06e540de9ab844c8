// The object panels' computations: the twelve rise-and-set runs of the
// best-period bar and the rise, transit and set of one object.
#include <benchmark/benchmark.h>

#include "catalog/info_panels.h"
#include "records/preferences.h"

namespace {

void BM_BestPeriodMonths(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(BestPeriodMonths(2026, 0.7123, 41.269, 48.85, -2.35, 60, 0));
}
BENCHMARK(BM_BestPeriodMonths)->Unit(benchmark::kMicrosecond);

void BM_InfoRiseSet(benchmark::State& state) {
  ObserverSite.Latitude = 48.85f;
  ObserverSite.Longitude = -2.35f;
  ObserverSite.GmtOffset = 60;
  ObjectRecord rec{};
  rec.Type = 3;
  rec.Ra = 5.588f;
  rec.Dec = -5.39f;
  for (auto _ : state) benchmark::DoNotOptimize(InfoRiseSet(rec, 2026, 3, 10));
}
BENCHMARK(BM_InfoRiseSet)->Unit(benchmark::kMicrosecond);

}  // namespace
