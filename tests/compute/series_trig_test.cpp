// The quick sine and cosine of the reductions against the C library's.
#include "compute/series_trig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>

namespace {

TEST(SeriesTrig, SineAndCosineWithinAnUlpOfTheLibrary) {
  // Random arguments over growing ranges (the Earth ephemeris reaches about
  // 25,000 rad), and the points next to multiples of pi/4, where the
  // quadrant changes.
  std::mt19937_64 random(18);
  double worst = 0.0, worstAt = 0.0;
  auto check = [&](double x) {
    double s = 0.0, c = 0.0;
    SeriesSinCos(x, &s, &c);
    const double error = std::fmax(std::fabs(s - std::sin(x)), std::fabs(c - std::cos(x)));
    if (error > worst) {
      worst = error;
      worstAt = x;
    }
  };
  for (const double range : {1.0, 100.0, 3.0e4, 9.9e5}) {
    std::uniform_real_distribution<double> x(-range, range);
    for (int i = 0; i < 200000; ++i) check(x(random));
  }
  for (int k = -4000; k <= 4000; ++k) {
    const double x = k * (std::numbers::pi / 4.0);
    for (const double near : {std::nextafter(x, -1e9), x, std::nextafter(x, 1e9)}) check(near);
  }
  EXPECT_LT(worst, 1.2e-16) << "at " << worstAt;

  // Exact where the angle is: zero, and the library beyond 1e6 rad and for
  // what is no number.
  double s = 1.0, c = 0.0;
  SeriesSinCos(0.0, &s, &c);
  EXPECT_EQ(s, 0.0);
  EXPECT_EQ(c, 1.0);
  for (const double x : {1.0e6, -3.0e9, 1.0e300}) {
    SeriesSinCos(x, &s, &c);
    EXPECT_EQ(s, std::sin(x)) << x;
    EXPECT_EQ(c, std::cos(x)) << x;
  }
  SeriesSinCos(std::numeric_limits<double>::quiet_NaN(), &s, &c);
  EXPECT_TRUE(std::isnan(s) && std::isnan(c));
  SeriesSinCos(std::numeric_limits<double>::infinity(), &s, &c);
  EXPECT_TRUE(std::isnan(s) && std::isnan(c));
}

TEST(SeriesTrig, PairsGiveWhatSingleArgumentsGive) {
  const double args[][2] = {{0.3, -2.0}, {25000.7, -17.25}, {1.5707963267948966, 3.141592653589793}};
  for (const auto& a : args) {
    const DoublePair x = {a[0], a[1]};
    DoublePair s, c;
    SeriesSinCosOf<DoublePair, BitsPair>(x, &s, &c);
    for (int i = 0; i < 2; ++i) {
      double s1 = 0.0, c1 = 0.0;
      SeriesSinCos(a[i], &s1, &c1);
      EXPECT_EQ(s[i], s1) << a[i];
      EXPECT_EQ(c[i], c1) << a[i];
    }
  }
}

TEST(SeriesTrig, ArcsecondsWithinATurnAsFmodGivesThem) {
  // The arguments of the nutation and of TDB - TT over +-30 centuries.
  const double cases[] = {0.0,           1295999.75,      1296000.0,      -1296000.0, 5.0e9 + 0.123456,
                          -5.0e9 - 0.25, 1717915923.2178, -48289053.9,    123.456789, -0.000001};
  for (const double a : cases) EXPECT_EQ(ArcsecWithinTurn(a), std::fmod(a, 1296000.0)) << a;
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> x(-5.0e9, 5.0e9);
  int differ = 0;
  for (int i = 0; i < 100000; ++i) {
    const double a = x(random);
    differ += ArcsecWithinTurn(a) != std::fmod(a, 1296000.0);
  }
  EXPECT_EQ(differ, 0);
}

}  // namespace
