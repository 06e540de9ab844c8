#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "compute/fixed_trig.h"

namespace {
constexpr double kQ24 = 16777216.0;
constexpr int32_t kDeg = kFixUnitsPerDegree;
double ToRadians(int32_t fix) { return fix / kQ24; }
}  // namespace

TEST(FixedTrig, Constants) {
  EXPECT_EQ(kFixTwoPi, 4 * kFixHalfPi);
  EXPECT_EQ(kFixUnitsPerDegree, static_cast<int32_t>(std::lround(kQ24 * M_PI / 180)));
  EXPECT_EQ(FixedMul24(-1, 1), -1);  // arithmetic shift rounds down
  EXPECT_EQ(FixedMul24(3 << 24, -(1 << 23)), -(3 << 23));  // 3 * -0.5
}

// Exact integers of the CORDIC engines for chosen angles.
TEST(FixedTrig, SinCosExactValues) {
  struct Case { int32_t angle, cosine, sine; };
  const Case cases[] = {
      {8784530, 14529495, 8388611},     // 30 degrees
      {0, 16777218, 0},                 {kFixHalfPi, 2, 16777217},
      {-8784530, 14529495, -8388611},   {kFixTwoPi + 1, 16777218, 2},  // reduced to 1
  };
  for (const Case& c : cases) {
    int32_t cosine = 0, sine = 0;
    FixSinCos(c.angle, &cosine, &sine);
    EXPECT_EQ(cosine, c.cosine) << c.angle;
    EXPECT_EQ(sine, c.sine) << c.angle;
  }
  struct Case16 { int16_t angle, cosine, sine; };
  for (Case16 c : {Case16{0, 2046, 3}, Case16{3217, 5, 2048}, Case16{6434, -2048, 5}}) {
    int16_t cosine = 0, sine = 0;
    FixSinCos16(c.angle, &cosine, &sine);
    EXPECT_EQ(cosine, c.cosine) << c.angle;
    EXPECT_EQ(sine, c.sine) << c.angle;
  }
}

TEST(FixedTrig, InverseFunctionsExactValues) {
  const int32_t one = 1 << 24;
  struct Case { int32_t y, x, angle; };
  const Case atan2Cases[] = {
      {one, one, 13176792},   {one, -one, 39530386}, {-one, -one, 65883974},
      {-one, one, 92237560},  {one, 0, 26353586},    {0, 0, 0},
  };
  for (const Case& c : atan2Cases) EXPECT_EQ(FixAtan2(c.y, c.x), c.angle) << c.y << ' ' << c.x;

  // The arcsine rounded to the nearest unit: math.asin (Python) times 2^24.
  struct AsinCase { int32_t x, angle; };
  const AsinCase asinCases[] = {
      {8388608, 8784530},      // 0.5: 8784529.756
      {15099494, 18786614},    {-15099494, -18786614},  // 0.9: 18786614.106
      {16609444, 23978952},    {-16609444, -23978952},  // 0.99: 23978952.084
      {16777215, 26347797},    // 1 - 2^-24: 26347796.648
      {16777216, 26353589},    // 1: pi/2, 26353589.267
      {1, 1},                  {0, 0},
  };
  for (const AsinCase& c : asinCases) EXPECT_EQ(FixAsin(c.x), c.angle) << c.x;
  EXPECT_EQ(FixTanSeries(8388608), 9165434);  // tan 0.5 by the fitted polynomial
}

TEST(FixedTrig, DivisionsSaturateInsteadOfDividingByZero) {
  EXPECT_EQ(FixDiv24(1 << 24, 0), INT32_MAX);
  EXPECT_EQ(FixDiv24(-5, 0), INT32_MIN);
  EXPECT_EQ(FixDiv24(0, 0), 0);
  EXPECT_EQ(FixDiv24(3 << 24, 2 << 24), 3 << 23);
  EXPECT_EQ(FixDiv24(1 << 30, 1), INT32_MAX);  // quotient beyond 32 bits
  // At pi/2 the cosine is 2 units: the tangent saturates with the sine's sign.
  EXPECT_EQ(FixTan(kFixHalfPi), INT32_MAX);
  const int32_t down = FixTan(-kFixHalfPi);  // cosine -2 units there: either end will do
  EXPECT_TRUE(down == INT32_MAX || down == INT32_MIN) << down;
  EXPECT_EQ(FixTan(0), 0);
}

// Sweeps against the C library's double functions; the bounds are in Q24 units
// (2^-24, about 6e-8) and each test prints its worst error.
TEST(FixedTrigSweep, SineAndCosineOverFourTurns) {
  double worst = 0;
  for (int64_t a = -2LL * kFixTwoPi; a <= 2LL * kFixTwoPi; a += 9973) {
    int32_t c, s;
    FixSinCos(static_cast<int32_t>(a), &c, &s);
    const double r = ToRadians(static_cast<int32_t>(a));
    worst = std::max({worst, std::fabs(c - std::cos(r) * kQ24), std::fabs(s - std::sin(r) * kQ24)});
  }
  std::printf("FixSinCos worst error %.1f units\n", worst);
  EXPECT_LE(worst, 16.0);

  double worstSeparate = 0;
  for (int32_t a = 0; a < kFixTwoPi; a += 7919) {
    const double r = ToRadians(a);
    worstSeparate = std::max({worstSeparate, std::fabs(FixCos(a) - std::cos(r) * kQ24),
                              std::fabs(FixSin(a) - std::sin(r) * kQ24)});
  }
  std::printf("FixSin/FixCos worst error %.1f units\n", worstSeparate);
  EXPECT_LE(worstSeparate, 16.0);
}

TEST(FixedTrigSweep, TangentAndSeries) {
  double worstTan = 0;  // relative, over +-80 degrees
  for (int32_t a = -80 * kDeg; a <= 80 * kDeg; a += 1009) {
    const double t = std::tan(ToRadians(a));
    worstTan = std::max(worstTan, std::fabs(FixTan(a) / kQ24 - t) / std::max(1.0, std::fabs(t)));
  }
  std::printf("FixTan worst relative error %.2e\n", worstTan);
  EXPECT_LE(worstTan, 5e-6);

  double worstSin = 0, worstTanSeries = 0;  // over +-45 degrees
  for (int32_t x = -45 * kDeg; x <= 45 * kDeg; x += 997) {
    const double r = ToRadians(x);
    worstSin = std::max(worstSin, std::fabs(FixSinSeries(x) - std::sin(r) * kQ24));
    worstTanSeries = std::max(worstTanSeries, std::fabs(FixTanSeries(x) - std::tan(r) * kQ24));
  }
  std::printf("FixSinSeries worst %.1f units, FixTanSeries worst %.1f units\n", worstSin,
              worstTanSeries);
  EXPECT_LE(worstSin, 10.0);
  EXPECT_LE(worstTanSeries, 8.0);
}

TEST(FixedTrigSweep, ArctangentAllDirections) {
  // CORDIC resolves the angle to about one unit of the shorter input over its
  // length, so small vectors are coarser: bounds per radius.
  struct Radius { double radius, bound; };
  for (Radius r : {Radius{0.001, 6000.0}, Radius{1.0, 40.0}, Radius{100.0, 40.0}}) {
    double worst = 0;
    for (int k = 0; k < 3600; ++k) {
      const double phi = k * M_PI / 1800 + 1e-4;
      const int32_t x = static_cast<int32_t>(std::lround(r.radius * std::cos(phi) * kQ24));
      const int32_t y = static_cast<int32_t>(std::lround(r.radius * std::sin(phi) * kQ24));
      double expected = std::atan2(static_cast<double>(y), static_cast<double>(x));
      if (expected < 0) expected += 2 * M_PI;
      double err = std::fabs(FixAtan2(y, x) - expected * kQ24);
      err = std::min(err, std::fabs(err - kFixTwoPi));  // 0 and 2pi are one direction
      worst = std::max(worst, err);
    }
    std::printf("FixAtan2 worst error %.1f units at radius %g\n", worst, r.radius);
    EXPECT_LE(worst, r.bound) << r.radius;
  }
  EXPECT_GE(FixAtan2(-1, INT32_MIN), 0);  // extreme inputs stay in range
  EXPECT_LT(FixAtan2(INT32_MIN, INT32_MIN), kFixTwoPi);
}

// Against std::asin over the whole range, every 4099th input and every input
// of windows around the ends, 0, sqrt(1/2), sin 60 degrees and 0.98: within
// 0.6 unit (the rounding to a unit and a little), odd, never falling, and no
// step larger than the arcsine's own step plus one unit.
TEST(FixedTrigSweep, ArcsineWholeRangeAndOdd) {
  const int32_t one = 1 << 24;
  double worst = 0.0;
  int32_t worstAt = 0;
  const auto check = [&](int32_t x) {
    const int32_t a = FixAsin(x);
    EXPECT_EQ(FixAsin(-x), -a) << x;
    const double err = std::fabs(a - std::asin(x / kQ24) * kQ24);
    if (err > worst) {
      worst = err;
      worstAt = x;
    }
    return a;
  };
  for (int32_t x = -one; x <= one; x += 4099) check(x);
  for (int32_t centre : {-one, -16441672, -14529495, -11863283, 0, 11863283, 14529495, 16441672, one}) {
    const int32_t from = std::max(centre - 3000, -one), to = std::min(centre + 3000, one);
    int32_t previous = check(from);
    for (int32_t x = from + 1; x <= to; ++x) {
      const int32_t a = check(x);
      const double step = (std::asin(x / kQ24) - std::asin((x - 1) / kQ24)) * kQ24;
      ASSERT_GE(a, previous) << x;
      ASSERT_LE(a - previous, std::ceil(step) + 1) << x;
      previous = a;
    }
  }
  std::printf("FixAsin worst error %.3f units at %d\n", worst, worstAt);
  EXPECT_LE(worst, 0.6);
  EXPECT_EQ(FixAsin(INT32_MAX), FixAsin(one));  // beyond 1 is clamped
  EXPECT_EQ(FixAsin(INT32_MIN), -FixAsin(one));
  EXPECT_EQ(FixAsinLarge(15099494), FixAsin(15099494));  // one route for every magnitude
}

TEST(FixedTrig, SquareRootAndLinearStep) {
  EXPECT_EQ(FixSqrt(0), 0);
  EXPECT_EQ(FixSqrt(-5), 0);
  EXPECT_NEAR(FixSqrt(4 << 24), 2 << 24, 2);
  EXPECT_NEAR(FixSqrt(1 << 22), 1 << 23, 2);  // sqrt 0.25
  const CordicState s = FixLinearMulAdd(3 << 24, 1 << 24, 1 << 23);  // 1 + 3 * 0.5
  EXPECT_NEAR(s.y, 5 << 23, 64);
  EXPECT_EQ(s.x, 3 << 24);
  const CordicState h = CordicHyperVector(2 << 24, 1 << 24, 0);
  EXPECT_NEAR(h.x / kQ24, 0.82816 * std::sqrt(3.0), 1e-4);
}

TEST(FixedTrig, RotationMatricesAreOrthonormal) {
  int32_t M[9];
  FixRotationMatrix(M, 0, 0, 0);
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(M[i], i % 4 == 0 ? 1 << 24 : 0, 4) << i;

  const int32_t angles[][3] = {{10 * kDeg, 20 * kDeg, 30 * kDeg}, {-75 * kDeg, 200 * kDeg, 359 * kDeg},
                               {123 * kDeg, -45 * kDeg, 89 * kDeg}};
  for (const auto& a : angles) {
    FixRotationMatrix(M, a[0], a[1], a[2]);
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) {
        int64_t dot = 0;
        for (int k = 0; k < 3; ++k) dot += (int64_t{M[3 * i + k]} * M[3 * j + k]) >> 24;
        EXPECT_NEAR(dot, i == j ? 1 << 24 : 0, 64) << i << j;
      }
    }
    // Against the product of the three elementary rotations in doubles.
    const double ca = std::cos(ToRadians(a[0])), sa = std::sin(ToRadians(a[0]));
    const double cb = std::cos(ToRadians(a[1])), sb = std::sin(ToRadians(a[1]));
    const double cg = std::cos(ToRadians(a[2])), sg = std::sin(ToRadians(a[2]));
    const double X[9] = {1, 0, 0, 0, ca, sa, 0, -sa, ca};
    const double Y[9] = {cb, 0, sb, 0, 1, 0, -sb, 0, cb};
    const double Z[9] = {cg, sg, 0, -sg, cg, 0, 0, 0, 1};
    double XY[9], XYZ[9];
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        XY[3 * i + j] = 0;
        for (int k = 0; k < 3; ++k) XY[3 * i + j] += X[3 * i + k] * Y[3 * k + j];
      }
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        XYZ[3 * i + j] = 0;
        for (int k = 0; k < 3; ++k) XYZ[3 * i + j] += XY[3 * i + k] * Z[3 * k + j];
      }
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(M[i], XYZ[i] * kQ24, 32) << i;
  }
}

TEST(FixedTrig, MatrixProductsAndOrbitVectors) {
  int32_t A[9], B[9], R[9];
  FixRotationMatrix(A, 30 * kDeg, 0, 0);
  FixRotationMatrix(B, -30 * kDeg, 0, 0);
  FixMatMul(A, B, R);
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(R[i], i % 4 == 0 ? 1 << 24 : 0, 8) << i;

  int32_t v[3] = {0, 1 << 24, 0};
  FixMatVecMul(A, v);  // X(30 deg) takes the y axis to (0, cos, -sin)
  EXPECT_NEAR(v[0], 0, 2);
  EXPECT_NEAR(v[1], 14529495, 16);
  EXPECT_NEAR(v[2], -8388608, 16);

  int32_t b[3] = {0x1FF, 0x80, 2};  // low bytes -1, -128, 2
  const int32_t unit[9] = {1 << 24, 0, 0, 0, 1 << 24, 0, 0, 0, 1 << 24};
  FixMatVecMulInt8(unit, b);
  EXPECT_EQ(b[0], -1);
  EXPECT_EQ(b[1], -128);
  EXPECT_EQ(b[2], 2);

  // P and Q of an orbit (perihelion argument w, node N, inclination i) from
  // the classical formulas in doubles.
  const int32_t w = 110 * kDeg, node = 40 * kDeg, incl = 25 * kDeg;
  int32_t M[9];
  FixOrbitMatrix(M, w, node, incl);
  const double cw = std::cos(ToRadians(w)), sw = std::sin(ToRadians(w));
  const double cn = std::cos(ToRadians(node)), sn = std::sin(ToRadians(node));
  const double ci = std::cos(ToRadians(incl)), si = std::sin(ToRadians(incl));
  const double P[3] = {cw * cn - sw * sn * ci, cw * sn + sw * cn * ci, sw * si};
  const double Q[3] = {-sw * cn - cw * sn * ci, -sw * sn + cw * cn * ci, cw * si};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(M[3 * i] / kQ24, P[i], 2e-6) << i;
    EXPECT_NEAR(M[3 * i + 1] / kQ24, Q[i], 2e-6) << i;
    EXPECT_EQ(M[3 * i + 2], 0);
  }
}
