// Deep-sky visibility: the telescope limits, the two tables and the whole
// rating at its limits (no size, beyond the telescope, the magnification
// bounds) and on objects worked by hand from Clark's tables.
#include "catalog/visibility.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(Visibility, TelescopeLimitsAndTheRatingsBounds) {
  const TelescopeLimits l = TelescopeLimit(100);
  EXPECT_NEAR(l.limitingMagnitude, 13.7, 1e-9);
  EXPECT_EQ(l.lowestMagnification, 13);  // 13.79 truncated

  const struct {
    const char* what;
    double d, f, s, m, a, b;
    int32_t best;
    bool zeroRating;
  } cases[] = {
      {"size 0", 100, 1000, 21, 8.4, 0, 5, 0, true},
      {"beyond the telescope", 100, 1000, 21, 14, 11, 7, 0, true},
      {"Mmin above Mmax: Mmax wins", 100, 10000, 21, 8.4, 11, 7, 150, false},
      {"F/50 raises Mmin", 100, 1000, 21, 8.4, 11, 7, 20, false},
  };
  for (const auto& c : cases) {
    int32_t best = -1;
    const double r = VisibilityRating(c.d, c.f, c.s, c.m, c.a, c.b, &best);
    EXPECT_EQ(best, c.best) << c.what;
    if (c.zeroRating) {
      EXPECT_EQ(r, 0.0) << c.what;
    }
  }
}

TEST(Visibility, DiscWhenTheSecondSizeIsMissing) {
  int32_t b1 = 0, b2 = 0;
  const double disc = VisibilityRating(150, 1200, 20.5, 9.0, 6, 0, &b1);
  const double same = VisibilityRating(150, 1200, 20.5, 9.0, 6, 6, &b2);
  EXPECT_DOUBLE_EQ(disc, same);
  EXPECT_EQ(b1, b2);
}

TEST(Visibility, TablesExtendBeyondTheirEnds) {
  // 30 mag/arcsec^2: 1.96 + 4 x 0.11 = 2.40.
  EXPECT_NEAR(OptimumAngle(30), std::pow(10.0, 2.40), 1e-6);
  EXPECT_NEAR(std::log10(OptimumAngle(20.5)), 1.665, 1e-9);
  EXPECT_EQ(OptimumAngle(40), 0.0) << "above 360 arcminutes";
  // Points of the table itself, and between rows and columns.
  const struct { double angle, b, log10t; } cases[] = {
      {std::pow(10.0, 0.9859), 20, 0.206},
      {std::pow(10.0, 0.9859), 20.5, (0.206 + 0.346695) / 2},
      {std::pow(10.0, (1.2601 + 1.7419) / 2), 27, (1.585 + 0.652) / 2},
      {0.1, 14, 0.64999},                                     // left of the first column
      {std::pow(10.0, 3.0299), 20, -1.362 + (-1.362 + 1.137)},  // one column step beyond the last
      {std::pow(10.0, 0.9859), 28, 2.132 + (2.132 - 1.699)},    // one row beyond the last
  };
  for (const auto& c : cases)
    EXPECT_NEAR(std::log10(ThresholdContrast(c.angle, c.b)), c.log10t, 1e-4) << c.angle << " " << c.b;
}

TEST(Visibility, ObjectsWorkedByHand) {
  // Worked with a calculator from Clark's tables: surface brightness
  // m + 2.5 log10(a b 2827), contrast -0.4 (SB - S), the magnification
  // search from 100x, then the threshold at best x smaller size.
  const struct {
    const char* what;
    double d, f, s, m, a, b;
    double sb, log10Contrast;
    int32_t best;
    double rating;
  } cases[] = {
      {"M51, 100 mm f/10, sky 21", 100, 1000, 21, 8.4, 11, 7, 21.7445, -0.2978, 20, 0.5554},
      {"M57, 200 mm f/10, sky 20.5", 200, 2000, 20.5, 8.8, 1.4, 1.0, 17.7936, 1.0825, 67, 1.5687},
      {"M101, 100 mm f/6, sky 19", 100, 600, 19, 7.9, 28.8, 26.9, 23.7512, -1.9005, 13, -0.4633},
  };
  for (const auto& c : cases) {
    const Contrast contrast = ObjectContrast(c.m, c.a, c.b, c.s);
    EXPECT_NEAR(contrast.surfaceBrightness, c.sb, 1e-3) << c.what;
    EXPECT_NEAR(contrast.log10Contrast, c.log10Contrast, 1e-3) << c.what;
    int32_t best = 0;
    EXPECT_NEAR(VisibilityRating(c.d, c.f, c.s, c.m, c.a, c.b, &best), c.rating, 2e-3) << c.what;
    EXPECT_EQ(best, c.best) << c.what;
  }
}

TEST(Visibility, BadInputsGiveZero) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const double inputs[][6] = {
      {nan, 1000, 21, 8, 10, 5}, {100, inf, 21, 8, 10, 5}, {100, 1000, nan, 8, 10, 5},
      {100, 1000, 21, -inf, 10, 5}, {100, 1000, 21, 8, inf, 5}, {0, 1000, 21, 8, 10, 5},
      {-100, 1000, 21, 8, 10, 5}, {100, 0, 21, 8, 10, 5},
  };
  for (const auto& in : inputs) {
    int32_t best = 7;
    EXPECT_EQ(VisibilityRating(in[0], in[1], in[2], in[3], in[4], in[5], &best), 0.0);
    EXPECT_EQ(best, 0);
  }
  // A tiny object drives the search to huge magnifications; it still ends.
  int32_t best = 0;
  EXPECT_TRUE(std::isfinite(VisibilityRating(100, 1000, 21, 8, 1e-6, 1e-6, &best)));
  EXPECT_GE(best, 20);
  EXPECT_LE(best, 150);
}

}  // namespace
