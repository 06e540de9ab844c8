#include "eclipse/eclipse_engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "compute/calendar.h"
#include "eclipse/eclipse_instant.h"
#include "ephemeris/moon.h"
#include "ephemeris/sun.h"
#include "tests/eclipse/eclipse_support.h"

namespace {

constexpr double kDeg = 0.0174532925199433;

double CenturiesTT(double jd) { return (jd - 2451545.0) / 36525.0; }

}  // namespace

// Meeus, example 22.a: 1987 April 10, 0h TD.
TEST(EclipseEngine, NutationOfMeeusExample22a) {
  const double T = CenturiesTT(2446895.5);
  double dpsi, eps;
  NutationShort(T, &dpsi, &eps);
  const double dpsiErr = std::fabs(dpsi * kRadToArcsec - -3.788);
  const double depsErr = std::fabs((eps - [&] {
    double D, Mp, M, F, Om, eps0, Lp;
    return FundamentalArguments(T, &D, &Mp, &M, &F, &Om, &eps0, &Lp);
  }()) * kRadToArcsec - 9.443);
  const double epsErr = std::fabs(eps * kRadToArcsec - (23 * 3600 + 26 * 60 + 36.850));
  std::printf("[ worst    ] Meeus 22.a: dpsi %.3f\", deps %.3f\", eps %.3f\"\n", dpsiErr, depsErr, epsErr);
  EXPECT_LT(dpsiErr, 0.5);
  EXPECT_LT(depsErr, 0.5);
  EXPECT_LT(epsErr, 0.5);
}

// Meeus, example 25.b (1992 October 13, 0h TD) and 47.a (1992 April 12,
// 0h TD), from the full ephemerides with the engine's nutation.
TEST(EclipseEngine, ApparentSunAndMoonOfMeeusExamples) {
  ResetEclipseEngine();
  EclipseSetFastEphemeris(0);
  struct Case {
    const char* what;
    double jd, raDeg, decDeg, tolArcsec;
    bool sun;
  } cases[] = {
      {"Sun 25.b", 2448908.5, (13 + 13 / 60.0 + 30.749 / 3600.0) * 15.0, -(7 + 47 / 60.0 + 1.74 / 3600.0), 1.0, true},
      // The landed Moon, which carries more periodic terms than the book's,
      // gives a longitude 2.7" below the example's 133.162655 degrees.
      {"Moon 47.a", 2448724.5, 134.688470, 13.768368, 3.5, false},
  };
  for (const Case& c : cases) {
    const double T = CenturiesTT(c.jd);
    NutationShort(T, &EclipseEngine.dpsi, &EclipseEngine.epsilon);
    double ra, dec, dist;
    if (c.sun) {
      SunApparentPosition(T, &ra, &dec, &dist);
    } else {
      MoonApparentPosition(T, &ra, &dec, &dist);
    }
    const double raErr = std::fabs(ra / kDeg - c.raDeg) * 3600.0 * std::cos(dec);
    const double decErr = std::fabs(dec / kDeg - c.decDeg) * 3600.0;
    std::printf("[ worst    ] %s: ra %.3f\", dec %.3f\"\n", c.what, raErr, decErr);
    EXPECT_LT(raErr, c.tolArcsec) << c.what;
    EXPECT_LT(decErr, c.tolArcsec) << c.what;
  }
  // The reduction alone, from the book's geometric Moon: 47.a's apparent
  // place within 2".
  const double T = CenturiesTT(2448724.5);
  NutationShort(T, &EclipseEngine.dpsi, &EclipseEngine.epsilon);
  double raHours, dec;
  EclipticToEquatorial(133.162655 * kDeg, -3.229126 * kDeg, &raHours, &dec);
  const double raErr = std::fabs(raHours * 15.0 - 134.688470) * 3600.0 * std::cos(dec);
  const double decErr = std::fabs(dec / kDeg - 13.768368) * 3600.0;
  std::printf("[ worst    ] 47.a from the book's lambda, beta: ra %.3f\", dec %.3f\"\n", raErr, decErr);
  EXPECT_LT(raErr, 2.0);
  EXPECT_LT(decErr, 2.0);
  ResetEclipseEngine();
}

// The tables around three eclipses, two of them with the Moon near longitude
// 0 (where the theories' longitudes jump by a turn), against the full
// ephemerides every 10 minutes of the 8-hour window.
TEST(EclipseEngine, FastTablesAgreeWithTheFullEphemerides) {
  struct Case {
    int year, month, day;
    double greatestTT;  // hours
  } cases[] = {{2024, 4, 8, 18.3}, {2015, 3, 20, 9.8}, {2034, 3, 20, 10.3}};
  for (const Case& c : cases) {
    ResetEclipseEngine();
    const double T0 = CenturiesTT(DateTimeToJD(c.year, c.month, c.day, 0, 0, 0, 0) + (c.greatestTT - 4.0) / 24.0);
    const double step = 2.2815423226100845e-6;
    MakeSunTable(T0, step, 0.0);
    MakeMoonTable(T0, step, 0.0);
    NutationShort(T0, &EclipseEngine.dpsi, &EclipseEngine.epsilon);
    double worst = 0.0;
    for (int i = 0; i <= 48; ++i) {
      const double T = T0 + i * step / 12.0;
      for (int body = 0; body < 2; ++body) {
        double ra[2], dec[2], dist[2];
        for (int fast = 0; fast < 2; ++fast) {
          FastEphemerisFlag = fast;
          (body ? MoonApparentPosition : SunApparentPosition)(T, &ra[fast], &dec[fast], &dist[fast]);
        }
        const double dra = std::remainder(ra[1] - ra[0], 2.0 * M_PI) * std::cos(dec[0]);
        const double err = std::hypot(dra, dec[1] - dec[0]) * kRadToArcsec;
        worst = std::max(worst, err);
      }
    }
    std::printf("[ worst    ] tables %04d-%02d-%02d: %.6f\"\n", c.year, c.month, c.day, worst);
    EXPECT_LT(worst, 0.1) << c.year;
  }
  ResetEclipseEngine();
}

TEST(EclipseEngine, TablesFreedRebuiltAndAbsent) {
  ResetEclipseEngine();
  // Absent: the readers leave their outputs alone.
  double lon = 7.0, lat = 8.0, dist = 9.0;
  SunFromTable(0.1, &lon, &lat, &dist);
  MoonFromTable(0.1, &lon, &lat, &dist);
  EXPECT_EQ(lon, 7.0);
  EXPECT_EQ(lat, 8.0);
  EXPECT_EQ(dist, 9.0);

  // At a tabulated instant the table gives the theory's row.
  const double T0 = 0.24, step = 2.2815423226100845e-6;
  MakeMoonTable(T0, step, 0.0);
  double l, b, r;
  MoonEclipticPosition(T0 + 2 * step, &l, &b, &r);
  MoonFromTable(T0 + 2 * step, &lon, &lat, &dist);
  EXPECT_NEAR(std::remainder(lon - l, 2.0 * M_PI), 0.0, 1e-12);
  EXPECT_NEAR(lat, b, 1e-14);
  EXPECT_NEAR(dist, r, 1e-16);

  FreeMoonTable();
  FreeMoonTable();  // twice: harmless
  EXPECT_FALSE(MoonTable.built);
  lon = 7.0;
  MoonFromTable(T0, &lon, &lat, &dist);
  EXPECT_EQ(lon, 7.0);
}

// Fast mode before any table exists: the full ephemerides, not stale values.
TEST(EclipseEngine, FastModeWithoutTablesUsesTheFullEphemerides) {
  ResetEclipseEngine();
  const double T = 0.2426;
  NutationShort(T, &EclipseEngine.dpsi, &EclipseEngine.epsilon);
  double ra[2], dec[2], dist[2];
  for (int fast = 0; fast < 2; ++fast) {
    FastEphemerisFlag = fast;
    MoonApparentPosition(T, &ra[fast], &dec[fast], &dist[fast]);
  }
  EXPECT_DOUBLE_EQ(ra[1], ra[0]);
  EXPECT_DOUBLE_EQ(dec[1], dec[0]);
  EXPECT_DOUBLE_EQ(dist[1], dist[0]);
  ResetEclipseEngine();
}

TEST(EclipseEngine, LagrangeInterpolation) {
  const double xs[] = {1.0, 2.0, 4.0, 7.0};
  const double ys[] = {3.0, -1.0, 5.0, 2.0};
  EXPECT_EQ(LagrangeInterpolate(3.0, 0, xs, ys), 0.0);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(LagrangeInterpolate(xs[i], 4, xs, ys), ys[i], 1e-12);
  // A cubic is reproduced between and beyond the points.
  double cubic[4];
  for (int i = 0; i < 4; ++i) cubic[i] = 2.0 - xs[i] + 0.5 * xs[i] * xs[i] * xs[i];
  for (double x : {0.0, 3.3, 9.0}) EXPECT_NEAR(LagrangeInterpolate(x, 4, xs, cubic), 2.0 - x + 0.5 * x * x * x, 1e-9);
}

// The nutation is computed once per run in the fast mode and at every step
// in the full mode.
TEST(EclipseEngine, NutationCachedInFastModeOnly) {
  ResetEclipseEngine();
  for (int fast = 0; fast < 2; ++fast) {
    EclipseSetFastEphemeris(fast);
    EXPECT_EQ(EclipseEngine.dpsi, 0.0);
    EclipsePrepareInstant(2024, 4, 8, 12, 0, 0);
    const double first = EclipseEngine.dpsi;
    EclipseEngine.T += 1.0;  // a century later: a different nutation
    EclipseSunMoon();
    if (fast) {
      EXPECT_EQ(EclipseEngine.dpsi, first);
    } else {
      EXPECT_NE(EclipseEngine.dpsi, first);
    }
  }
  ResetEclipseEngine();
}

TEST(EclipseEngine, CheckedIntegerConversion) {
  struct Case {
    double in;
    int32_t out;
  } cases[] = {{2.9, 2}, {-2.9, -2}, {NAN, 0}, {INFINITY, INT32_MAX}, {-INFINITY, INT32_MIN}, {1e12, INT32_MAX}};
  for (const Case& c : cases) EXPECT_EQ(EclipseTruncToInt(c.in), c.out) << c.in;
}
