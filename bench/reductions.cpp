// Apparent places per second: the fast cached reduction and the full chain,
// for a list of stars at one instant and for a date that changes every call.
#include <benchmark/benchmark.h>

#include <array>

#include "compute/astrometry.h"
#include "compute/earth_ephemeris.h"
#include "compute/reduction_matrices.h"
#include "compute/site_reduction.h"
#include "records/preferences.h"

namespace {

struct Place {
  double ra, dec;
};

// A spread of J2000 places.
std::array<Place, 64> Stars() {
  std::array<Place, 64> stars{};
  for (size_t i = 0; i < stars.size(); ++i) {
    stars[i] = {static_cast<double>(i % 24) + 0.37 * static_cast<double>(i % 7),
                -80.0 + 160.0 * static_cast<double>(i) / static_cast<double>(stars.size())};
  }
  return stars;
}

void BM_ApparentPlaceFast_OneDate(benchmark::State& state) {
  const auto stars = Stars();
  size_t i = 0;
  for (auto _ : state) {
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
  set_body(0, 3, "Earth", &earth);
  size_t i = 0;
  for (auto _ : state) {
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

// The whole road of a list row: place of date, altitude and azimuth.
void BM_ApparentAltAz(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0));
  ObserverSite.Latitude = 48.1f;
  ObserverSite.Longitude = 1.8f;
  ObserverSite.Temperature = 10;
  ObserverSite.Pressure = 1013;
  const auto stars = Stars();
  size_t i = 0;
  for (auto _ : state) {
    double ra, dec, alt, az;
    ApparentAltAz(stars[i % stars.size()].ra, stars[i % stars.size()].dec, &ra, &dec, &alt, &az, mode, 2024, 6,
                  21, 23, 0, 0);
    benchmark::DoNotOptimize(alt);
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ApparentAltAz)->Arg(-1)->Arg(0)->Arg(1)->Arg(2)->Arg(3);

}  // namespace
