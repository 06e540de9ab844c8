// Quick trigonometry for the reductions, whose analytic series take new
// arguments at every new date (the Earth ephemeris sums 50 terms, the
// nutation builds on five arguments, the rotations take a few more).
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

// Sine and cosine together without branches or library calls: several times
// faster than std::sin and std::cos, and within 1.2e-16 (absolute) of them for
// |x| below 1e6 rad. Beyond, the reduction keeps only what the argument itself
// holds (half a unit in its last place: 5e-10 rad at 1e7 rad); from 2^52 on it
// fails.
//
// The argument is reduced by multiples of pi/2 in two parts (pi/2 split after
// 33 bits, so that n pi/2 is exact for n below 2^20) and the quadrant's sine
// and cosine come from the minimax polynomials of fdlibm's kernels on
// [-pi/4, pi/4]. Real is double, or a vector of doubles (GCC and Clang vector
// extension) with Bits the vector of uint64_t of the same size: the sums of a
// series then take two or more arguments at a time.
template <typename Real, typename Bits>
inline void SeriesSinCosOf(Real x, Real* sine, Real* cosine) {
  constexpr double kTwoOverPi = 6.36619772367581382433e-01;
  constexpr double kPio2Head = 1.57079632673412561417e+00;  // pi/2, first 33 bits
  constexpr double kPio2Tail = 6.07710050650619224932e-11;  // pi/2 - kPio2Head
  constexpr double kRoundToInt = 6755399441055744.0;        // 1.5 * 2^52
  // n = x / (pi/2) rounded to an integer; the low bits of the shifted sum
  // are n's two's complement, so its quadrant needs no conversion.
  const Real shifted = x * kTwoOverPi + kRoundToInt;
  const Real n = shifted - kRoundToInt;
  const Real r = (x - n * kPio2Head) - n * kPio2Tail;  // in [-pi/4, pi/4]
  const Real z = r * r, w = z * z;
  constexpr double S1 = -1.66666666666666324348e-01, S2 = 8.33333333332248946124e-03,
                   S3 = -1.98412698298579493134e-04, S4 = 2.75573137070700676789e-06,
                   S5 = -2.50507602534068634195e-08, S6 = 1.58969099521155010221e-10;
  constexpr double C1 = 4.16666666666666019037e-02, C2 = -1.38888888888741095749e-03,
                   C3 = 2.48015872894767294178e-05, C4 = -2.75573143513906633035e-07,
                   C5 = 2.08757232129817482790e-09, C6 = -1.13596475577881948265e-11;
  const Real sr = S2 + z * (S3 + z * S4) + z * w * (S5 + z * S6);
  const Real s = r + z * r * (S1 + z * sr);
  const Real cr = z * (C1 + z * (C2 + z * C3)) + w * w * (C4 + z * (C5 + z * C6));
  const Real hz = 0.5 * z, one = 1.0 - hz;
  const Real c = one + (((1.0 - one) - hz) + z * cr);
  // Quadrant q: (sin, cos) = (s, c), (c, -s), (-s, -c), (-c, s), chosen
  // on the bits (the quadrants of a series' terms do not follow a pattern a
  // branch predictor could learn).
  const Bits q = std::bit_cast<Bits>(shifted) & 3;
  const Bits swap = 0 - (q & 1);
  const Bits sb = std::bit_cast<Bits>(s), cb = std::bit_cast<Bits>(c);
  *sine = std::bit_cast<Real>(((sb & ~swap) | (cb & swap)) ^ ((q & 2) << 62));
  *cosine = std::bit_cast<Real>(((cb & ~swap) | (sb & swap)) ^ (((q + 1) & 2) << 62));
}

// One argument of any size: the library's sine and cosine beyond 1e6 rad
// (and for infinities and NaN).
inline void SeriesSinCos(double x, double* sine, double* cosine) {
  if (std::fabs(x) < 1.0e6) {
    SeriesSinCosOf<double, uint64_t>(x, sine, cosine);
  } else {
    *sine = std::sin(x);
    *cosine = std::cos(x);
  }
}

// Two doubles as one vector.
using DoublePair = double __attribute__((vector_size(16)));
using BitsPair = uint64_t __attribute__((vector_size(16)));

// fmod(arcsec, 1296000): the same value by a truncated quotient instead of the
// library's exact division loop. The difference arcsec - n 1296000 is exact;
// only an argument within rounding of a whole number of turns can come out a
// turn off (-0.0000001" for 1295999.9999999").
inline double ArcsecWithinTurn(double arcsec) {
  constexpr double kTurn = 1296000.0;
  return arcsec - kTurn * std::trunc(arcsec / kTurn);
}
