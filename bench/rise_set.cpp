// Rise, transit and set computations per second: the Sun and the Moon (three
// quick positions and the interpolated solution each, every crossing found
// again on the body's own place) at Paris and the Moon at McMurdo, and fixed
// objects.
#include <benchmark/benchmark.h>

#include <cmath>

#include "ephemeris/rise_set.h"
#include "records/preferences.h"

namespace {

void SetSite() {
  ObserverSite.Latitude = 48.85f;
  ObserverSite.Longitude = -2.35f;
  ObserverSite.SinLatitude = std::sin(48.85f * 3.14159265f / 180.0f);
  ObserverSite.CosLatitude = std::cos(48.85f * 3.14159265f / 180.0f);
  ObserverSite.GmtOffset = 60;
}

void BM_SunRiseSet(benchmark::State& state) {
  SetSite();
  int day = 1;
  for (auto _ : state) {
    double rise, transit, set, twilight;
    benchmark::DoNotOptimize(SunRiseSet(2024, 5, day, &rise, &transit, &set, &twilight));
    benchmark::DoNotOptimize(set);
    day = day % 28 + 1;
  }
  state.counters["computations/s"] = benchmark::Counter(state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SunRiseSet);

void BM_MoonRiseSet(benchmark::State& state) {
  SetSite();
  int day = 1;
  for (auto _ : state) {
    double rise, transit, set;
    benchmark::DoNotOptimize(MoonRiseSet(2024, 5, day, &rise, &transit, &set));
    benchmark::DoNotOptimize(set);
    day = day % 28 + 1;
  }
  state.counters["computations/s"] = benchmark::Counter(state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MoonRiseSet);

// McMurdo (77.85 S) in October 2027, where the Moon grazes its limit on some
// days: the turns near the limit are looked at on its own places.
void BM_MoonRiseSetMcMurdo(benchmark::State& state) {
  ObserverSite.Latitude = -77.85f;
  ObserverSite.Longitude = -166.6667f;
  ObserverSite.SinLatitude = std::sin(-77.85f * 3.14159265f / 180.0f);
  ObserverSite.CosLatitude = std::cos(-77.85f * 3.14159265f / 180.0f);
  ObserverSite.GmtOffset = 780;
  int day = 1;
  for (auto _ : state) {
    double rise, transit, set;
    benchmark::DoNotOptimize(MoonRiseSet(2027, 10, day, &rise, &transit, &set));
    benchmark::DoNotOptimize(set);
    day = day % 28 + 1;
  }
  state.counters["computations/s"] = benchmark::Counter(state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MoonRiseSetMcMurdo);

void BM_ObjectRiseSet(benchmark::State& state) {
  double ra = 0.0;
  for (auto _ : state) {
    double rise, transit, set;
    ObjectRiseSet(2024, 5, 10, 48.85, -2.35, 60, 0, 0.0, ra, 20.0, &rise, &transit, &set);
    benchmark::DoNotOptimize(set);
    ra = ra > 23.0 ? 0.0 : ra + 0.37;
  }
  state.counters["computations/s"] = benchmark::Counter(state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ObjectRiseSet);

}  // namespace
