// The satellite computation: decoding, SGP, look angles and the pass search.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "skyevents/look_angles.h"
#include "skyevents/pass_search.h"
#include "skyevents/sgp.h"
#include "skyevents/tle.h"

namespace {

constexpr char kLine1[] = "1 90001U 24001A   24100.50000000  .00000000  00000-0  00000-0 0  9999";
constexpr char kIss2[] = "2 90001  51.6400 120.0000 0005000  90.0000   0.0000 15.50000000    17";
// The epoch field 24100.5 is day 100.5 of 2024, noon on 9 April, which is this Julian date.
constexpr double kEpochJD = 2460410.0;

// Line 2 with the given elements (no checksum: DecodeTLE reads none).
std::string Line2(double inclination, double node, int eccentricity7, double perigee, double anomaly,
                  double revPerDay) {
  char text[80];
  // The format is fixed in width because TLE fields are found by column: 51.64 becomes " 51.6400".
  // The eccentricity has no decimal point, so 5000 is written 0005000 and means 0.0005.
  snprintf(text, sizeof text, "2 90001 %8.4f %8.4f %07d %8.4f %8.4f %11.8f    10", inclination, node,
           eccentricity7, perigee, anomaly, revPerDay);
  return text;
}

// Angles are in radians and east longitude is positive, so 11 E goes in as +11.
SatelliteObserver Munich() {
  SatelliteObserver o;
  o.latitude = DegToRad(48);
  o.longitude = DegToRad(11);
  return o;
}

// These hooks draw nothing, wait for nothing and report no key, so only the search itself is
// timed.
PassSearchHooks Quiet() {
  PassSearchHooks h;
  h.drawText = [](const char*, int, int, int) {};
  h.keyDown = [] { return 0; };
  h.showWait = [](int) {};
  h.resetIdle = [] {};
  return h;
}

void BM_CheckAndDecodeTLE(benchmark::State& state) {
  TLEElements el;
  for (auto _ : state) {
    benchmark::DoNotOptimize(CheckTLE(kLine1, kIss2, nullptr));
    DecodeTLE(kLine1, kIss2, &el);
    benchmark::DoNotOptimize(el);
  }
}
BENCHMARK(BM_CheckAndDecodeTLE);

void BM_PropagateSGP(benchmark::State& state) {
  TLEElements el;
  DecodeTLE(kLine1, kIss2, &el);
  StateVector pos, vel;
  double t = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(PropagateSGP(t, &pos, &vel, el));
    // Time moves on with each call, so no two calls ask for the same position.
    t += 0.7;
  }
}
BENCHMARK(BM_PropagateSGP);

void BM_SatelliteLookAnglesAt(benchmark::State& state) {
  TLEElements el;
  DecodeTLE(kLine1, kIss2, &el);
  const SatelliteObserver site = Munich();
  double jd = kEpochJD;
  for (auto _ : state) {
    benchmark::DoNotOptimize(SatelliteLookAnglesAt(jd, &el, site));
    // A step of 0.0005 day is 43.2 s, counted from the epoch.
    jd += 0.0005;
  }
}
BENCHMARK(BM_SatelliteLookAnglesAt);

// The next pass within 24 h for 1,000 element sets: LEO, polar and
// Molniya-like orbits with the node and mean anomaly varied.
void BM_FindAosLos1000Sets24h(benchmark::State& state) {
  std::vector<TLEElements> sets;
  for (int i = 0; i < 1000; ++i) {
    // 37 and 113 share no factor with 360, so node and anomaly each run through all whole degrees
    // before a value returns: i = 1 gives 37 and 113, i = 10 gives 10 and 50.
    const double node = (i * 37) % 360, anomaly = (i * 113) % 360;
    std::string line2;
    switch (i % 3) {
      case 0: line2 = Line2(51.64, node, 5000, 90, anomaly, 15.5); break;
      case 1: line2 = Line2(98.7, node, 12000, 60, anomaly, 14.2); break;
      // 7200000 stands for an eccentricity of 0.72, and 2.006 revolutions a day is a period of
      // just under 12 hours.
      default: line2 = Line2(63.4, node, 7200000, 270, anomaly, 2.006); break;
    }
    TLEElements el;
    DecodeTLE(kLine1, line2, &el);
    sets.push_back(el);
  }
  const SatelliteObserver site = Munich();
  const PassSearchHooks hooks = Quiet();
  int found = 0;
  for (auto _ : state) {
    // Starting from zero in each iteration makes the counter show the passes of one sweep over the
    // sets, whatever the number of iterations.
    found = 0;
    for (TLEElements& el : sets) {
      double aos, los;
      found += FindAosLos(kEpochJD, kEpochJD + 1, &aos, &los, &el, site, 0, 0, nullptr, &hooks);
    }
  }
  state.counters["passes"] = found;
}
BENCHMARK(BM_FindAosLos1000Sets24h)->Unit(benchmark::kMillisecond);

// The Pass page: up to 30 passes of the ISS-like set within 30 days.
void BM_PassPage30Days(benchmark::State& state) {
  TLEElements el;
  DecodeTLE(kLine1, kIss2, &el);
  const SatelliteObserver site = Munich();
  const PassSearchHooks hooks = Quiet();
  int count = 0;
  for (auto _ : state) {
    double start = kEpochJD;
    count = 0;
    while (count < 30) {
      double aos, los;
      if (!FindAosLos(start, kEpochJD + 30, &aos, &los, &el, site, 0, 0, nullptr, &hooks)) break;
      ++count;
      // The next search starts one minute after this pass ends, so that it doesn't find the same
      // pass again. The end of the search stays 30 days after the epoch.
      start = los + 1.0 / 1440;
    }
  }
  state.counters["passes"] = count;
}
BENCHMARK(BM_PassPage30Days)->Unit(benchmark::kMillisecond);

}  // namespace
