// Rise, transit and set computations per second: the Sun and the Moon (three
// quick positions and the interpolated solution each) and fixed objects.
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
