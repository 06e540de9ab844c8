#include "compute/fixed_trig.h"

#include <algorithm>
#include <array>
#include <bit>
#include <initializer_list>

namespace {

// atan(2^-i) in Q24: floor for i <= 10, 2^(24-i) beyond.
constexpr int32_t kAtan[25] = {13176794, 7778716, 4110059, 2086330, 1047213, 524117, 262122,
                               131069,   65535,   32767,   16383,   8192,    4096,   2048,
                               1024,     512,     256,     128,     64,      32,     16,
                               8,        4,       2,       1};
// atanh(2^-i) in Q24 for i = 1..24 (index 0 unused).
constexpr int32_t kAtanh[25] = {0,      9215827, 4285115, 2108178, 1049944, 524458, 262165,
                                131074, 65536,   32768,   16384,   8192,    4096,   2048,
                                1024,   512,     256,     128,     64,      32,     16,
                                8,      4,       2,       1};
// atan(2^-i) in Q11.
constexpr int16_t kAtan16[12] = {1608, 949, 501, 254, 127, 63, 31, 15, 7, 3, 1, 1};

// Start values that cancel the rotation gain (0.60725 in Q24 and Q11).
constexpr int32_t kCordicGain = 10188013;
constexpr int16_t kCordicGain16 = 1243;

// Intermediate sums run in 64 bits so that large inputs cannot overflow; the
// results are taken back to 32 bits modulo 2^32.
int32_t Wrap32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); }
int16_t Wrap16(int32_t v) { return static_cast<int16_t>(static_cast<uint16_t>(v)); }

int64_t Mul24(int64_t a, int64_t b) { return (a * b) >> 24; }

// v when mask is 0, -v when mask is all ones.
int64_t Negated(int64_t v, int64_t mask) { return (v ^ mask) - mask; }

// Brings an angle into [0, 2pi] for the quadrant scheme: negative angles into
// [0, 2pi), angles above 2pi into (0, 2pi].
int64_t ReduceAngle(int64_t a) {
  if (a < 0) {
    a %= kFixTwoPi;
    if (a < 0) a += kFixTwoPi;
  } else if (a > kFixTwoPi) {
    a = (a - 1) % kFixTwoPi + 1;
  }
  return a;
}

// Cosine and sine of an angle in [0, 2pi] (or above, unreduced) by quadrant.
void QuadrantSinCos(int64_t theta, int32_t* cosine, int32_t* sine) {
  if (theta < kFixHalfPi) {
    CordicState s = CordicRotate(kCordicGain, 0, Wrap32(theta));
    *cosine = s.x;
    *sine = s.y;
  } else if (theta < kFixPi) {
    CordicState s = CordicRotate(kCordicGain, 0, Wrap32(kFixPi - theta));
    *cosine = Wrap32(-int64_t{s.x});
    *sine = s.y;
  } else if (theta < kFixThreeHalfPi) {
    CordicState s = CordicRotate(kCordicGain, 0, Wrap32(kFixThreeHalfPi - theta));
    *cosine = Wrap32(-int64_t{s.y});
    *sine = Wrap32(-int64_t{s.x});
  } else {
    CordicState s = CordicRotate(kCordicGain, 0, Wrap32(kFixTwoPi - theta));
    *cosine = s.x;
    *sine = Wrap32(-int64_t{s.y});
  }
}

// The arcsine works in Q30 (six more fraction bits than Q24) so that its own
// rounding stays far below one Q24 unit.
constexpr int kExtraBits = 6;
constexpr int64_t kHalfPiQ30 = 1686629713;  // pi/2 * 2^30, rounded
constexpr int64_t kSinQuarterPiQ24 = 11863283;  // sqrt(1/2) * 2^24

// asin u = u + u t Q(t), t = u^2, for 0 <= u <= sqrt(1/2); the coefficients
// of Q (Q32, t^0 first) are a least-squares fit of degree 8 on Chebyshev
// nodes, reweighted toward the largest error: 1.5e-10 radian (0.003 Q24 unit).
constexpr int64_t kAsinPoly[9] = {715828852, 322064794,  193013816,   116201377, 188083032,
                                  -282386770, 893091825, -1049197435, 705454653};

// asin u for u in Q30, 0 <= u <= sqrt(1/2); Q30.
int64_t AsinSmallQ30(int64_t u) {
  const int64_t t = (u * u) >> 30;
  int64_t q = kAsinPoly[8];
  for (int i = 7; i >= 0; --i) q = ((q * t) >> 30) + kAsinPoly[i];
  return u + ((((u * t) >> 30) * q) >> 32);
}

// sqrt(i + 0.5) * 2^12 for i = 64..255 (index below 64 unused): the root of
// a normalized value's leading eight bits, a seed good to 0.4 %.
constexpr std::array<uint16_t, 256> kSqrtSeed = [] {
  std::array<uint16_t, 256> seed{};
  for (uint32_t i = 64; i < 256; ++i) {
    // Largest r with r^2 <= (i + 0.5) * 2^24, by bisection.
    const uint64_t target = (uint64_t{2 * i + 1} << 23);
    uint64_t lo = 0, hi = 65536;
    while (hi - lo > 1) {
      const uint64_t mid = (lo + hi) / 2;
      (mid * mid <= target ? lo : hi) = mid;
    }
    seed[i] = static_cast<uint16_t>(lo);
  }
  return seed;
}();

// sqrt(n) rounded to the nearest integer, n < 2^62: the seed, two Newton
// steps and a last correction.
int64_t RoundedSqrt(uint64_t n) {
  if (n == 0) return 0;
  const int shift = std::countl_zero(n) & ~1;  // even: the root shifts by half
  uint64_t r = (uint64_t{kSqrtSeed[(n << shift) >> 56]} << 16) >> (shift / 2);
  r = (r + n / r) >> 1;
  r = (r + n / r) >> 1;
  while (r * r > n) --r;
  while ((r + 1) * (r + 1) <= n) ++r;
  return static_cast<int64_t>(n - r * r > r ? r + 1 : r);  // n = r^2 + rest: nearer r + 1 above r
}

int64_t AddTurnsUntilNonNegative(int64_t a) {
  if (a < 0) {
    a %= kFixTwoPi;
    if (a < 0) a += kFixTwoPi;
  }
  return a;
}

}  // namespace

int32_t FixedMul24(int32_t a, int32_t b) { return Wrap32(Mul24(a, b)); }

int32_t FixDiv24(int32_t a, int32_t b) {
  if (b == 0) return a > 0 ? INT32_MAX : (a < 0 ? INT32_MIN : 0);
  const int64_t q = (int64_t{a} * kFixOne) / b;
  if (q > INT32_MAX) return INT32_MAX;
  if (q < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(q);
}

CordicState CordicRotate(int32_t x0, int32_t y0, int32_t z0) {
  int64_t x = x0, y = y0, z = z0;
  for (int i = 0; i < 25; ++i) {
    // The step turns back while z < 0; taken by mask, without a branch
    // (the sign of z is a coin toss from step to step).
    const int64_t back = z >> 63;
    const int64_t dx = Negated(y >> i, back), dy = Negated(x >> i, back);
    x -= dx;
    y += dy;
    z -= Negated(kAtan[i], back);
  }
  return {Wrap32(x), Wrap32(y), Wrap32(z)};
}

CordicState CordicVector(int32_t x0, int32_t y0, int32_t z0) {
  int64_t x = x0, y = y0, z = z0;
  for (int i = 0; i < 25; ++i) {
    const int64_t back = -y >> 63;  // all ones while y > 0 (|y| < 2^62: -y is exact)
    const int64_t dx = Negated(y >> i, back), dy = Negated(x >> i, back);
    x -= dx;
    y += dy;
    z -= Negated(kAtan[i], back);
  }
  return {Wrap32(x), Wrap32(y), Wrap32(z)};
}

CordicState CordicHyperVector(int32_t x0, int32_t y0, int32_t z0) {
  int64_t x = x0, y = y0, z = z0;
  // Steps 4 and 13 are repeated, as hyperbolic CORDIC needs to converge.
  for (int i = 1; i <= 24; ++i) {
    for (int repeat = (i == 4 || i == 13) ? 2 : 1; repeat > 0; --repeat) {
      const int64_t dx = y >> i, dy = x >> i;
      if (y <= 0) {
        x += dx;
        y += dy;
        z -= kAtanh[i];
      } else {
        x -= dx;
        y -= dy;
        z += kAtanh[i];
      }
    }
  }
  return {Wrap32(x), Wrap32(y), Wrap32(z)};
}

CordicState CordicRotate16(int16_t x0, int16_t y0, int16_t z0) {
  int16_t x = x0, y = y0, z = z0;
  for (int i = 0; i < 12; ++i) {
    const int32_t dx = y >> i, dy = x >> i;
    if (z < 0) {
      x = Wrap16(x + dx);
      y = Wrap16(y - dy);
      z = Wrap16(z + kAtan16[i]);
    } else {
      x = Wrap16(x - dx);
      y = Wrap16(y + dy);
      z = Wrap16(z - kAtan16[i]);
    }
  }
  return {x, y, z};
}

CordicState FixLinearMulAdd(int32_t x, int32_t y0, int32_t z0) {
  int64_t y = y0, z = z0;
  for (int i = 1; i <= 24; ++i) {
    const int64_t step = int64_t{1} << (24 - i);
    if (z >= 0) {
      y += x >> i;
      z -= step;
    } else {
      y -= x >> i;
      z += step;
    }
  }
  return {x, Wrap32(y), Wrap32(z)};
}

void FixSinCos(FixAngle angle, int32_t* cosine, int32_t* sine) {
  int32_t c, s;
  QuadrantSinCos(ReduceAngle(angle), &c, &s);
  if (cosine) *cosine = c;
  if (sine) *sine = s;
}

int32_t FixCos(FixAngle angle) {
  int32_t c, s;
  QuadrantSinCos(AddTurnsUntilNonNegative(angle), &c, &s);
  return c;
}

int32_t FixSin(FixAngle angle) {
  int32_t c, s;
  QuadrantSinCos(AddTurnsUntilNonNegative(angle), &c, &s);
  return s;
}

int32_t FixTan(FixAngle angle) {
  int32_t c, s;
  FixSinCos(angle, &c, &s);
  return FixDiv24(s, c);
}

int32_t FixSinSeries(int32_t x) {
  const int64_t t = FixedMul24(x, x);
  int64_t p = Mul24(t, 46) - 3329;
  p = Mul24(Wrap32(p), t) + 139810;
  p = Mul24(Wrap32(p), t) - 2796203;
  p = Mul24(Wrap32(p), t) + kFixOne;
  return FixedMul24(Wrap32(p), x);
}

int32_t FixTanSeries(int32_t x) {
  const int64_t t = FixedMul24(x, x);
  int64_t p = Mul24(159666, t) + 48663;
  for (int32_t k : {412134, 895468, 2237953, 5592373}) p = Mul24(Wrap32(p), t) + k;
  p = Mul24(Wrap32(p), t) + kFixOne;
  return FixedMul24(Wrap32(p), x);
}

FixAngle FixAtan2(int32_t y, int32_t x) {
  if (x == 0 && y == 0) return 0;
  if (x >= 0) return Wrap32(AddTurnsUntilNonNegative(CordicVector(x, y, 0).z));
  // Mirror into the right half-plane; -x is taken in 64 bits and halved if
  // needed so that x = INT32_MIN keeps its direction.
  int64_t mx = -int64_t{x};
  int64_t my = y;
  if (mx > INT32_MAX) {
    mx >>= 1;
    my >>= 1;
  }
  const int64_t z = CordicVector(Wrap32(mx), Wrap32(my), 0).z;
  return Wrap32(AddTurnsUntilNonNegative(y > 0 ? kFixPi - z : -kFixPi - z));
}

FixAngle FixAsin(int32_t x) {
  // On |x|, so that the result is exactly odd; beyond +-1 the arcsine is that
  // of +-1. Above sqrt(1/2) it is pi/2 - asin sqrt(1 - x^2), whose root is
  // taken from 1 - x^2, exact in Q60.
  const int64_t magnitude = std::min<int64_t>(x < 0 ? -int64_t{x} : x, kFixOne);
  int64_t angle;
  if (magnitude <= kSinQuarterPiQ24) {
    angle = AsinSmallQ30(magnitude << kExtraBits);
  } else {
    const int64_t oneMinusSquare = (int64_t{kFixOne} * kFixOne - magnitude * magnitude) << (2 * kExtraBits);
    angle = kHalfPiQ30 - AsinSmallQ30(RoundedSqrt(static_cast<uint64_t>(oneMinusSquare)));
  }
  const auto a = static_cast<int32_t>((angle + (1 << (kExtraBits - 1))) >> kExtraBits);
  return x < 0 ? -a : a;
}

FixAngle FixAsinLarge(int32_t x) { return FixAsin(x); }

int32_t FixSqrt(int32_t x) {
  if (x <= 0) return 0;
  int64_t y = x;
  for (int i = 0; i < 6 && y != 0; ++i) y = ((int64_t{x} * kFixOne) / y + y) >> 1;
  return Wrap32(y);
}

void FixSinCos16(int16_t angle, int16_t* cosine, int16_t* sine) {
  int32_t a = angle;
  while (a < 0) a += kFix16TwoPi;
  while (a > kFix16TwoPi) a -= kFix16TwoPi;
  CordicState s;
  int32_t c, n;
  if (a < kFix16HalfPi) {
    s = CordicRotate16(kCordicGain16, 0, static_cast<int16_t>(a));
    c = s.x;
    n = s.y;
  } else if (a < kFix16Pi) {
    s = CordicRotate16(kCordicGain16, 0, static_cast<int16_t>(kFix16Pi - a));
    c = -s.x;
    n = s.y;
  } else if (a < kFix16ThreeHalfPi) {
    s = CordicRotate16(kCordicGain16, 0, static_cast<int16_t>(kFix16ThreeHalfPi - a));
    c = -s.y;
    n = -s.x;
  } else {
    s = CordicRotate16(kCordicGain16, 0, static_cast<int16_t>(kFix16TwoPi - a));
    c = s.x;
    n = -s.y;
  }
  if (cosine) *cosine = Wrap16(c);
  if (sine) *sine = Wrap16(n);
}

void FixMatVecMul(const int32_t matrix[9], int32_t vector[3]) {
  int32_t r[3];
  for (int i = 0; i < 3; ++i) {
    int64_t sum = 0;
    for (int j = 0; j < 3; ++j) sum += Mul24(vector[j], matrix[3 * i + j]);
    r[i] = Wrap32(sum);
  }
  for (int i = 0; i < 3; ++i) vector[i] = r[i];
}

void FixMatVecMulInt8(const int32_t matrix[9], int32_t vector[3]) {
  int64_t v[3];
  for (int j = 0; j < 3; ++j) v[j] = int64_t{static_cast<int8_t>(vector[j] & 0xFF)} * kFixOne;
  int32_t r[3];
  for (int i = 0; i < 3; ++i) {
    int64_t sum = 0;
    for (int j = 0; j < 3; ++j) sum += Mul24(matrix[3 * i + j], v[j]);
    r[i] = Wrap32(sum >> 24);
  }
  for (int i = 0; i < 3; ++i) vector[i] = r[i];
}

void FixMatMul(const int32_t A[9], const int32_t B[9], int32_t R[9]) {
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      int64_t sum = 0;
      for (int n = 0; n < 3; ++n) sum += Mul24(A[3 * i + n], B[3 * n + j]);
      R[3 * i + j] = Wrap32(sum);
    }
  }
}

void FixRotationMatrix(int32_t M[9], FixAngle a, FixAngle b, FixAngle g) {
  int32_t ca, sa, cb, sb, cg, sg;
  FixSinCos(a, &ca, &sa);
  FixSinCos(b, &cb, &sb);
  FixSinCos(g, &cg, &sg);
  auto mul = [](int32_t p, int32_t q) { return int64_t{FixedMul24(p, q)}; };
  auto mul3 = [](int32_t p, int32_t q, int32_t r) { return int64_t{FixedMul24(FixedMul24(p, q), r)}; };
  M[0] = Wrap32(mul(cb, cg));
  M[1] = Wrap32(mul(cb, sg));
  M[2] = sb;
  M[3] = Wrap32(-(mul(ca, sg) + mul3(sa, sb, cg)));
  M[4] = Wrap32(mul(ca, cg) - mul3(sa, sb, sg));
  M[5] = Wrap32(mul(sa, cb));
  M[6] = Wrap32(mul(sa, sg) - mul3(ca, sb, cg));
  M[7] = Wrap32(-(mul(sa, cg) + mul3(ca, sb, sg)));
  M[8] = Wrap32(mul(ca, cb));
}

void FixOrbitMatrix(int32_t M[9], FixAngle a1, FixAngle a2, FixAngle a3) {
  int32_t c0, s0, c1, s1, c2, s2, c3, s3;
  FixSinCos(0, &c0, &s0);  // a fourth turn, always 0
  FixSinCos(a1, &c1, &s1);
  FixSinCos(a2, &c2, &s2);
  FixSinCos(a3, &c3, &s3);
  auto mul = [](int32_t p, int32_t q) { return FixedMul24(p, q); };
  auto mul3 = [](int32_t p, int32_t q, int32_t r) { return FixedMul24(FixedMul24(p, q), r); };
  const int32_t p1 = Wrap32(int64_t{mul(c1, c2)} - mul3(s1, c3, s2));
  const int32_t q1 = Wrap32(-(int64_t{mul3(c1, c3, s2)} + mul(s1, c2)));
  const int32_t p2 = Wrap32(int64_t{mul3(s1, c3, c2)} + mul(c1, s2));
  const int32_t q2 = Wrap32(int64_t{mul3(c1, c3, c2)} - mul(s1, s2));
  const int32_t p3 = mul(s1, s3);
  const int32_t q3 = mul(c1, s3);
  M[0] = p1;
  M[1] = q1;
  M[2] = 0;
  M[3] = Wrap32(int64_t{mul(p2, c0)} - mul(p3, s0));
  M[4] = Wrap32(int64_t{mul(q2, c0)} - mul(q3, s0));
  M[5] = 0;
  M[6] = Wrap32(int64_t{mul(p2, s0)} + mul(p3, c0));
  M[7] = Wrap32(int64_t{mul(q2, s0)} + mul(q3, c0));
  M[8] = 0;
}
