// Date conversions and sidereal times per second.
#include <benchmark/benchmark.h>

#include "compute/altaz.h"
#include "compute/calendar.h"
#include "compute/sidereal.h"
#include "ephemeris/delta_t.h"

namespace {

void BM_DateTimeToJD(benchmark::State& state) {
  int day = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(DateTimeToJD(2007, 3, day, 21, 45, 30, 60));
    // Days run from 1 to 28 and start again, so the date is valid whatever the month.
    day = day % 28 + 1;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DateTimeToJD);

void BM_JDToDateTime(benchmark::State& state) {
  double jd = 2454185.5027724;
  int y, mo, d, h, mi, s;
  for (auto _ : state) {
    JDToDateTime(jd, &y, &mo, &d, &h, &mi, &s);
    benchmark::DoNotOptimize(s);
    // A step of 0.37 day is 8 h 52 min 48 s, so both the date and the time of day change from call
    // to call.
    jd += 0.37;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_JDToDateTime);

void BM_LocalSiderealTime(benchmark::State& state) {
  int minute = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(LocalSiderealTime(2007, 3, 26, 21, minute, 30, -1.8, 60));
    // 7 and 60 have no common factor, so all 60 minutes come up before one repeats.
    minute = (minute + 7) % 60;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LocalSiderealTime);

void BM_DeltaT(benchmark::State& state) {
  int year = 1620;
  for (auto _ : state) {
    benchmark::DoNotOptimize(DeltaT(year, 6, 15));
    // Steps of 3 years land exactly on 2100, after which the run starts again at 1620.
    year = year < 2100 ? year + 3 : 1620;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DeltaT);

void BM_AltAz(benchmark::State& state) {
  double ra = 0.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(AltitudeDeg(12.3, ra, 20.5, 48.1));
    benchmark::DoNotOptimize(AzimuthDeg(12.3, ra, 20.5, 48.1));
    // The last value is about 23.31, so the right ascension stays below 24 hours. One item here is
    // an altitude and an azimuth together.
    ra = ra < 23.0 ? ra + 0.37 : 0.0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AltAz);

}  // namespace
