// Fixed-point sine/cosine, arcsine and rotations against the C library's
// doubles, over the same angles, values and vectors.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>

#include "compute/fixed_trig.h"

namespace {

// Length of each input table and the items counted per pass. It must stay above 1, since
// FixUnitValues divides by kCount - 1.
constexpr int kCount = 1024;

std::array<int32_t, kCount> FixAngles() {
  std::array<int32_t, kCount> a{};
  // Steps evenly from -2 pi up to just short of +2 pi: i = 0 gives -kFixTwoPi, i = 512 gives 0, i
  // = 1023 gives 1022/1024 of kFixTwoPi. The product is taken in 64 bits because it outgrows 32
  // before the division brings it back.
  for (int i = 0; i < kCount; ++i) a[i] = static_cast<int32_t>((int64_t{i} * 2 * kFixTwoPi) / kCount - kFixTwoPi);
  return a;
}

void BM_FixSinCos(benchmark::State& state) {
  const auto angles = FixAngles();
  for (auto _ : state) {
    for (int32_t a : angles) {
      int32_t c, s;
      // One item is a sine and cosine pair. Both results go to DoNotOptimize, or the compiler
      // could drop the work being timed.
      FixSinCos(a, &c, &s);
      benchmark::DoNotOptimize(c);
      benchmark::DoNotOptimize(s);
    }
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_FixSinCos);

void BM_DoubleSinCos(benchmark::State& state) {
  const auto fix = FixAngles();
  std::array<double, kCount> angles{};
  // Dividing by 2^24 turns the Q24 angles into radians, so both benchmarks see the same angles. It
  // is done before the timed loop to keep the conversion out of the result.
  for (int i = 0; i < kCount; ++i) angles[i] = fix[i] / 16777216.0;
  for (auto _ : state) {
    for (double a : angles) {
      benchmark::DoNotOptimize(std::sin(a));
      benchmark::DoNotOptimize(std::cos(a));
    }
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_DoubleSinCos);

// Arguments of the arcsine spread over [-1, 1], Q24.
std::array<int32_t, kCount> FixUnitValues() {
  std::array<int32_t, kCount> v{};
  // Dividing by kCount - 1 makes both ends exact: i = 0 gives -kFixOne and i = 1023 gives
  // +kFixOne. Zero itself is not hit; i = 511 and 512 fall about 1/1023 either side of it.
  for (int i = 0; i < kCount; ++i) v[i] = static_cast<int32_t>((int64_t{i} * 2 * kFixOne) / (kCount - 1) - kFixOne);
  return v;
}

void BM_FixAsin(benchmark::State& state) {
  const auto values = FixUnitValues();
  for (auto _ : state) {
    for (int32_t v : values) benchmark::DoNotOptimize(FixAsin(v));
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_FixAsin);

void BM_DoubleAsin(benchmark::State& state) {
  const auto fix = FixUnitValues();
  std::array<double, kCount> values{};
  for (int i = 0; i < kCount; ++i) values[i] = fix[i] / 16777216.0;
  for (auto _ : state) {
    for (double v : values) benchmark::DoNotOptimize(std::asin(v));
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_DoubleAsin);

void BM_FixRotate(benchmark::State& state) {
  int32_t m[9];
  FixRotationMatrix(m, 10 * kFixUnitsPerDegree, 20 * kFixUnitsPerDegree, 30 * kFixUnitsPerDegree);
  std::array<std::array<int32_t, 3>, kCount> vectors{};
  const auto angles = FixAngles();
  for (int i = 0; i < kCount; ++i) {
    int32_t c, s;
    FixSinCos(angles[i], &c, &s);
    // 1 << 23 is 0.5 in Q24, the same third component as in BM_DoubleRotate.
    vectors[i] = {c, s, 1 << 23};
  }
  for (auto _ : state) {
    // Each vector is copied, so every pass starts from the same input whatever the call writes
    // through v.data(). The copy is part of the measured time.
    for (auto v : vectors) {
      FixMatVecMul(m, v.data());
      benchmark::DoNotOptimize(v);
    }
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_FixRotate);

void BM_DoubleRotate(benchmark::State& state) {
  const double a = 10 * M_PI / 180, b = 20 * M_PI / 180, g = 30 * M_PI / 180;
  const double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
  const double cg = std::cos(g), sg = std::sin(g);
  const double m[9] = {cb * cg, cb * sg, sb,
                       -(ca * sg + sa * sb * cg), ca * cg - sa * sb * sg, sa * cb,
                       sa * sg - ca * sb * cg, -(sa * cg + ca * sb * sg), ca * cb};
  std::array<std::array<double, 3>, kCount> vectors{};
  const auto angles = FixAngles();
  for (int i = 0; i < kCount; ++i) {
    const double r = angles[i] / 16777216.0;
    vectors[i] = {std::cos(r), std::sin(r), 0.5};
  }
  for (auto _ : state) {
    for (const auto& v : vectors) {
      std::array<double, 3> r;
      // m is row-major: row k starts at m[3 * k]. The product goes to a separate r, since writing
      // into v would spoil the components that later rows still read.
      for (int k = 0; k < 3; ++k) r[k] = m[3 * k] * v[0] + m[3 * k + 1] * v[1] + m[3 * k + 2] * v[2];
      benchmark::DoNotOptimize(r);
    }
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_DoubleRotate);

void BM_FixRotationMatrix(benchmark::State& state) {
  const auto angles = FixAngles();
  int32_t m[9];
  for (auto _ : state) {
    // Takes the angles in threes: the last i is 1020, giving 341 matrices, which matches kCount /
    // 3. The angle at index 1023 is left over.
    for (int i = 0; i + 2 < kCount; i += 3) {
      FixRotationMatrix(m, angles[i], angles[i + 1], angles[i + 2]);
      benchmark::DoNotOptimize(m);
    }
  }
  state.SetItemsProcessed(state.iterations() * (kCount / 3));
}
BENCHMARK(BM_FixRotationMatrix);

void BM_DoubleRotationMatrix(benchmark::State& state) {
  const auto fix = FixAngles();
  double m[9];
  for (auto _ : state) {
    for (int i = 0; i + 2 < kCount; i += 3) {
      // Here the conversion from Q24 sits inside the timed loop, so three divisions per matrix
      // count along with the six library calls.
      const double a = fix[i] / 16777216.0, b = fix[i + 1] / 16777216.0, g = fix[i + 2] / 16777216.0;
      const double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
      const double cg = std::cos(g), sg = std::sin(g);
      m[0] = cb * cg;
      m[1] = cb * sg;
      m[2] = sb;
      m[3] = -(ca * sg + sa * sb * cg);
      m[4] = ca * cg - sa * sb * sg;
      m[5] = sa * cb;
      m[6] = sa * sg - ca * sb * cg;
      m[7] = -(sa * cg + ca * sb * sg);
      m[8] = ca * cb;
      benchmark::DoNotOptimize(m);
    }
  }
  state.SetItemsProcessed(state.iterations() * (kCount / 3));
}
BENCHMARK(BM_DoubleRotationMatrix);

}  // namespace
