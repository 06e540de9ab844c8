// Apparent places per second: the fast cached reduction and the full chain,
// for a list of stars at one instant and for a date that changes every call.
// BM_NewDateBesideLibnova times a new date on every call against libnova's
// ln_get_apparent_posn over the same stars and dates in the same run.
// Counters: ours/s, libnova/s and ratio (ours / libnova, above 1 means we are
// faster).
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>

#include <libnova/libnova.h>

#include "compute/astrometry.h"
#include "compute/earth_ephemeris.h"
#include "compute/reduction_matrices.h"
#include "ephemeris/observer_altaz.h"
#include "records/preferences.h"

namespace {

// ra is in hours and dec in degrees. libnova wants degrees for both, so its call multiplies ra by
// 15.
struct Place {
  double ra, dec;
};

// A spread of J2000 places.
std::array<Place, 64> Stars() {
  std::array<Place, 64> stars{};
  for (size_t i = 0; i < stars.size(); ++i) {
    // Right ascension and declination vary together: i = 10 gives 10 + 0.37 * 3 = 11.11 h and -80
    // + 25 = -55 degrees. Declination climbs in steps of 2.5 degrees from -80 to 77.5.
    stars[i] = {static_cast<double>(i % 24) + 0.37 * static_cast<double>(i % 7),
                -80.0 + 160.0 * static_cast<double>(i) / static_cast<double>(stars.size())};
  }
  return stars;
}

void BM_ApparentPlaceFast_OneDate(benchmark::State& state) {
  const auto stars = Stars();
  size_t i = 0;
  for (auto _ : state) {
    // The reduction writes its result over its input, so each call works on copies and the table
    // keeps its J2000 places.
    double ra = stars[i % stars.size()].ra, dec = stars[i % stars.size()].dec;
    ApparentPlaceFast(2460000.5, &ra, &dec);
    benchmark::DoNotOptimize(ra);
    benchmark::DoNotOptimize(dec);
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ApparentPlaceFast_OneDate);

void BM_ApparentPlaceFast_ChangingDate(benchmark::State& state) {
  const auto stars = Stars();
  size_t i = 0;
  double jd = 2460000.5;
  for (auto _ : state) {
    // 0.001 day is 86.4 s. The date moves before the call, so no two calls share one and whatever
    // was worked out for the previous date can't simply be used again.
    jd += 0.001;
    double ra = stars[i % stars.size()].ra, dec = stars[i % stars.size()].dec;
    ApparentPlaceFast(jd, &ra, &dec);
    benchmark::DoNotOptimize(ra);
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ApparentPlaceFast_ChangingDate);

void BM_AppStar_OneDate(benchmark::State& state) {
  const auto stars = Stars();
  body earth{};
  // The Earth's description is the same for every call, so it is set up once, outside the timed
  // loop.
  set_body(0, 3, "Earth", &earth);
  size_t i = 0;
  for (auto _ : state) {
    // The entry starts at zero, so proper motion, parallax and radial velocity play no part.
    // Building it is inside the timed loop.
    cat_entry star{};
    star.ra = stars[i % stars.size()].ra;
    star.dec = stars[i % stars.size()].dec;
    double ra, dec;
    app_star(2460000.5, earth, star, &ra, &dec);
    benchmark::DoNotOptimize(ra);
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AppStar_OneDate);

void BM_AppStar_ChangingDate(benchmark::State& state) {
  const auto stars = Stars();
  body earth{};
  set_body(0, 3, "Earth", &earth);
  size_t i = 0;
  double jd = 2460000.5;
  for (auto _ : state) {
    // As in the fast version, every call gets a new date, here for the full chain.
    jd += 0.001;
    cat_entry star{};
    star.ra = stars[i % stars.size()].ra;
    star.dec = stars[i % stars.size()].dec;
    double ra, dec;
    app_star(jd, earth, star, &ra, &dec);
    benchmark::DoNotOptimize(ra);
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AppStar_ChangingDate);

// Dates 1900-2100, consecutive ones far apart so that no cache holds.
std::array<double, 256> Dates() {
  std::array<double, 256> dates{};
  for (size_t k = 0; k < dates.size(); ++k) {
    // 97 is odd, so k * 97 mod 256 takes each value from 0 to 255 once and no date repeats. From
    // one k to the next the date jumps about 27,679 days forward (97/256 of the span) or 45,370
    // days back (159/256), and so does the step from the last date to the first of the next
    // iteration.
    dates[k] = 2415020.5 + 73049.0 * static_cast<double>((k * 97) % 256) / 256.0 + 0.37;
  }
  return dates;
}

// range(0): 0 app_star, 1 ApparentPlaceFast.
void BM_NewDateBesideLibnova(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const bool fast = state.range(0) != 0;
  const auto stars = Stars();
  const auto dates = Dates();
  body earth{};
  set_body(0, 3, "Earth", &earth);
  double ours = 0, nova = 0;  // seconds
  long calls = 0;
  for (auto _ : state) {
    // One iteration runs all 256 dates through our code and then through libnova. The framework's
    // own time is therefore the sum of both; only the counters, fed by these clock readings, tell
    // them apart. Taking turns also spreads any slow spell of the machine over both sides.
    const auto t0 = Clock::now();
    for (size_t k = 0; k < dates.size(); ++k) {
      // With 256 dates and 64 stars, each star is reduced for four dates. The libnova loop uses
      // the same index rule, so both sides get the same pairs.
      double ra = stars[k % stars.size()].ra, dec = stars[k % stars.size()].dec;
      if (fast) {
        ApparentPlaceFast(dates[k], &ra, &dec);
      } else {
        cat_entry star{};
        star.ra = ra;
        star.dec = dec;
        app_star(dates[k], earth, star, &ra, &dec);
      }
      benchmark::DoNotOptimize(ra);
      benchmark::DoNotOptimize(dec);
    }
    const auto t1 = Clock::now();
    for (size_t k = 0; k < dates.size(); ++k) {
      // The proper motion is zero to match the zeroed entry above.
      ln_equ_posn mean{stars[k % stars.size()].ra * 15.0, stars[k % stars.size()].dec}, motion{0.0, 0.0}, out{};
      ln_get_apparent_posn(&mean, &motion, dates[k], &out);
      benchmark::DoNotOptimize(out);
    }
    const auto t2 = Clock::now();
    ours += std::chrono::duration<double>(t1 - t0).count();
    nova += std::chrono::duration<double>(t2 - t1).count();
    calls += static_cast<long>(dates.size());
  }
  state.SetLabel(fast ? "ApparentPlaceFast" : "app_star");
  // The totals cover all iterations and are divided only after the loop. The ratio compares times,
  // so it is turned round: 2 s for ours and 6 s for libnova gives 3.
  state.counters["ours/s"] = static_cast<double>(calls) / ours;
  state.counters["libnova/s"] = static_cast<double>(calls) / nova;
  state.counters["ratio"] = nova / ours;
}
BENCHMARK(BM_NewDateBesideLibnova)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The whole road of a list row: place of date, altitude and azimuth.
void BM_ApparentAltAz(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0));
  // ApparentAltAz is given no site, so the global observer record is filled before the loop.
  ObserverSite.Latitude = 48.1f;
  ObserverSite.Longitude = 1.8f;
  ObserverSite.Temperature = 10;
  ObserverSite.Pressure = 1013;
  const auto stars = Stars();
  size_t i = 0;
  for (auto _ : state) {
    double ra, dec, alt, az;
    // Date and time stay fixed, so within a run only the star changes from call to call; the mode
    // comes from the benchmark argument.
    ApparentAltAz(stars[i % stars.size()].ra, stars[i % stars.size()].dec, &ra, &dec, &alt, &az, mode, 2024, 6,
                  21, 23, 0, 0);
    benchmark::DoNotOptimize(alt);
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ApparentAltAz)->Arg(-1)->Arg(0)->Arg(1)->Arg(2)->Arg(3);

}  // namespace
