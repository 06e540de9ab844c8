// ComputeBodyPosition calls per second for each body, beside libnova's
// apparent equatorial positions of the same bodies for the same 200 dates
// over 1900-2100. Counters: ours/s, libnova/s and ratio (ours / libnova,
// above 1 means we are faster).
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include <libnova/libnova.h>

#include "compute/calendar.h"
#include "ephemeris/body_position.h"
#include "records/preferences.h"

namespace {

struct Instant {
  int year, month, day, hour, minute;
  double jd;  // UT
};

std::vector<Instant> Dates() {
  std::vector<Instant> dates;
  for (int k = 0; k < 200; ++k) {
    // The multipliers spread the dates over months, days and hours, and days stop at 28 so that
    // each month accepts them. For k = 100 the date is 2000-05-09 20:40.
    Instant d{1900 + k, 1 + (k * 7) % 12, 1 + (k * 11) % 28, (k * 5) % 24, (k * 13) % 60, 0};
    d.jd = DateTimeToJD(d.year, d.month, d.day, d.hour, d.minute, 0, 0);
    dates.push_back(d);
  }
  return dates;
}

using NovaFunction = void (*)(double, ln_equ_posn*);
// Indexed by the BodyId value, like kNames, so both tables must keep that enumeration's order.
constexpr NovaFunction kNova[10] = {
    ln_get_solar_equ_coords,   ln_get_lunar_equ_coords,  ln_get_mercury_equ_coords,
    ln_get_venus_equ_coords,   ln_get_mars_equ_coords,   ln_get_jupiter_equ_coords,
    ln_get_saturn_equ_coords,  ln_get_uranus_equ_coords, ln_get_neptune_equ_coords,
    ln_get_pluto_equ_coords,
};
constexpr const char* kNames[10] = {"Sun",     "Moon",   "Mercury", "Venus",   "Mars",
                                    "Jupiter", "Saturn", "Uranus",  "Neptune", "Pluto"};

void BM_Bodies(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const BodyId body = static_cast<BodyId>(state.range(0));
  const std::vector<Instant> dates = Dates();
  Preferences.Correction = kGeocentric;
  // With no offset the civil time passed to ComputeBodyPosition equals the UT behind d.jd, so both
  // sides work on the same instants.
  ObserverSite.GmtOffset = 0;
  double ours = 0, nova = 0;  // seconds
  long calls = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (const Instant& d : dates) {
      BodyPosition p{};
      ComputeBodyPosition(&p, body, d.year, d.month, d.day, d.hour, d.minute, 0);
      benchmark::DoNotOptimize(p);
    }
    // One reading ends our loop and starts libnova's, so both are timed within the same iteration.
    // The benchmark's own time covers the two together.
    const auto t1 = Clock::now();
    for (const Instant& d : dates) {
      ln_equ_posn p{};
      kNova[body](d.jd, &p);
      benchmark::DoNotOptimize(p);
    }
    const auto t2 = Clock::now();
    ours += std::chrono::duration<double>(t1 - t0).count();
    nova += std::chrono::duration<double>(t2 - t1).count();
    calls += static_cast<long>(dates.size());
  }
  state.SetLabel(kNames[body]);
  // calls grows once per iteration but stands for the calls of either side, since both loops run
  // over all the dates.
  state.counters["ours/s"] = calls / ours;
  state.counters["libnova/s"] = calls / nova;
  state.counters["ratio"] = nova / ours;
}
BENCHMARK(BM_Bodies)->DenseRange(0, 9)->Unit(benchmark::kMillisecond);

}  // namespace
