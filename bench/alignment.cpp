// The alignment maths: the pointing-model fit over 50 stars, the mount-error
// fit over 20 (the evaluation count is reported), and the two conversions.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string_view>
#include <utility>

#include "records/preferences.h"
#include "scope/alignment.h"
#include "scope/pointing_model.h"
#include "platform/core/info.h"

namespace {

// Repeatable synthetic stars: right ascension wraps below 360, declination runs from -30 to under
// 70, and the measured position differs from the true one by at most 0.01 on each axis. Star 8
// gets 17 + 378.4 - 360 = 35.4.
void Stars(AlignStarRecord* stars, int n) {
  for (int i = 0; i < n; ++i) {
    AlignStarRecord& s = stars[i];
    s = {};
    s.Time = 300 + i;
    s.Ra = std::fmod(17.0 + i * 47.3, 360);
    s.Dec = -30 + std::fmod(i * 23.7, 100);
    s.Hor = s.Ra, s.Elv = s.Dec;
    s.MHor = s.Hor + 0.01 * std::sin(i), s.MElv = s.Elv + 0.01 * std::cos(i);
    s.Lst = std::fmod(i * 0.7, 24);
  }
}

// Resets the preferences and builds the two-star alignment that the conversions rely on, so it has
// to run before their loops.
void Align() {
  Preferences = {};
  Preferences.ScopeDrive = 5;
  AlignStarRecord s1{}, s2{};
  s1.Time = 300, s1.Ra = 80, s1.Dec = 20, s1.Hor = 80.2, s1.Elv = 20.1;
  s2.Time = 302, s2.Ra = 200, s2.Dec = -10, s2.Hor = 200.2, s2.Elv = -9.9;
  InitAlignMatrix("20:00:00", &s1, &s2);
}

void BM_FitPointingModel50(benchmark::State& state) {
  Preferences = {};
  AlignStarRecord stars[50];
  for (auto _ : state) {
    // Refilled on each pass so that every fit starts from the same input; the filling is part of
    // the measured time.
    Stars(stars, 50);
    benchmark::DoNotOptimize(FitPointingModel(stars, 50));
  }
}
BENCHMARK(BM_FitPointingModel50)->Unit(benchmark::kMicrosecond);

void BM_FitMountErrors20(benchmark::State& state) {
  // Messages are discarded during the run, and the former sink goes back after the loop.
  InfoSink previous = SetInfoSink([](std::string_view, std::string_view) {});
  Align();
  AlignStarRecord s1{}, s2{};
  s1.Time = 300, s1.Ra = 80, s1.Dec = 20, s1.Hor = 80.2, s1.Elv = 20.1;
  s2.Time = 302, s2.Ra = 200, s2.Dec = -10, s2.Hor = 200.2, s2.Elv = -9.9;
  AlignStarRecord stars[20];
  int count = 0;
  for (auto _ : state) {
    Stars(stars, 20);
    count = FitMountErrors("20:00:00", &s1, &s2, stars, 20);
  }
  // count is overwritten by each fit, so this reports the last one.
  state.counters["evaluations"] = count;
  SetInfoSink(std::move(previous));
}
BENCHMARK(BM_FitMountErrors20)->Unit(benchmark::kMillisecond);

void BM_EquatorialToTelescope(benchmark::State& state) {
  Align();
  AlignStarRecord s{};
  s.Time = 310, s.Dec = 35;
  for (auto _ : state) {
    // The input moves on each pass, so the conversion is not timed on one repeated position.
    s.Ra = std::fmod(s.Ra + 1.3, 360);
    EquatorialToTelescope(&s);
    benchmark::DoNotOptimize(s.CHor);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EquatorialToTelescope);

void BM_TelescopeToEquatorial(benchmark::State& state) {
  Align();
  double hor = 0, ra, dec;
  for (auto _ : state) {
    hor = std::fmod(hor + 1.3, 360);
    TelescopeToEquatorial(310, hor, 35, &ra, &dec);
    benchmark::DoNotOptimize(ra);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TelescopeToEquatorial);

}  // namespace
