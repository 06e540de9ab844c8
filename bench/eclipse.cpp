// The eclipse engine: circumstances at an instant (fast tables and full
// ephemerides), the computation of a selected eclipse, local circumstances
// with contacts, the Besselian curves, and eclipse lists.
#include <benchmark/benchmark.h>

#include "eclipse/besselian.h"
#include "eclipse/eclipse_engine.h"
#include "eclipse/eclipse_instant.h"
#include "eclipse/eclipse_list.h"
#include "eclipse/eclipse_local.h"

namespace {

// The total eclipse of 2024 April 8, computed as the form does.
struct Selected {
  EclipseList list;
  int row = 0;
  EclipseCircumstances c;
  BesselianFit fit;
  EclipseSelection sel;
  Selected() {
    ListYearEclipses(&list, 2, 2024, 4, 6);
    row = list.records[0].kind == 1 ? 0 : 1;
    ComputeSelectedEclipse(&list, row, &c, &fit, &sel);
  }
};

void BM_CircumstancesAt(benchmark::State& state) {
  Selected s;
  EclipseSetFastEphemeris(static_cast<int>(state.range(0)));
  int minute = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(EclipseCircumstancesAt(&s.c, 2024, 4, 8, 18, minute, 0));
    minute = (minute + 1) % 40;
  }
  EclipseSetFastEphemeris(1);
}
BENCHMARK(BM_CircumstancesAt)->Arg(1)->Arg(0)->ArgName("fast")->Unit(benchmark::kMicrosecond);

void BM_ComputeSelected(benchmark::State& state) {
  Selected s;
  for (auto _ : state) {
    s.list.records[s.row].separation = -1;  // refine again each time
    benchmark::DoNotOptimize(ComputeSelectedEclipse(&s.list, s.row, &s.c, &s.fit, &s.sel));
  }
}
BENCHMARK(BM_ComputeSelected)->Unit(benchmark::kMillisecond);

void BM_GreatestLocal(benchmark::State& state) {
  Selected s;
  const EclipseRecord& r = s.list.records[s.row];
  for (auto _ : state) {
    EclipseGreatestLocal(&s.c, r.year, r.month, r.day, r.hour, r.minute, 32.78, 96.80);
    benchmark::DoNotOptimize(s.c.partialEnds);
  }
}
BENCHMARK(BM_GreatestLocal)->Unit(benchmark::kMillisecond);

void BM_CentralLinePosition(benchmark::State& state) {
  Selected s;
  double lon = 60.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(CentralLinePosition(s.fit, lon, 0.0, 1.0, 70.6, 1));
    lon = lon < 150.0 ? lon + 0.5 : 60.0;
  }
}
BENCHMARK(BM_CentralLinePosition);

void BM_BesselianLocal(benchmark::State& state) {
  Selected s;
  BesselianLocal local;
  for (auto _ : state) {
    double t = 18.3;
    benchmark::DoNotOptimize(BesselianLocalCircumstances(s.fit, 0, 32.78, 96.80, 0.0, 70.6, &t, &local));
    benchmark::DoNotOptimize(t);
  }
}
BENCHMARK(BM_BesselianLocal);

// 100 lists of six eclipses, one from 1 January of each year 1950..2049.
void BM_HundredLists(benchmark::State& state) {
  EclipseList list;
  for (auto _ : state) {
    for (int year = 1950; year < 2050; ++year) benchmark::DoNotOptimize(ListYearEclipses(&list, 6, year, 1, 1));
  }
}
BENCHMARK(BM_HundredLists)->Unit(benchmark::kMillisecond);

}  // namespace
