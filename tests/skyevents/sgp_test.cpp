// SGP: the report's own table for its test set, and the model's properties.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "skyevents/look_angles.h"
#include "skyevents/sgp.h"
#include "tests/skyevents/fixture_sets.h"

namespace {

TEST(SGP, SpacetrackReport3Table) {
  // Spacetrack Report No. 3, SGP test case output (km, km/s). The report ran
  // in single precision: a faithful double-precision SGP stays within metres.
  struct Row { double t, x, y, z, xd, yd, zd; };
  const Row rows[] = {
      {0, 2328.96594238, -5995.21600342, 1719.97894287, 2.91110113, -0.98164053, -7.09049922},
      {360, 2456.00610352, -6071.94232177, 1222.95977784, 2.67852119, -0.44705850, -7.22800565},
      {720, 2567.39477539, -6112.49725342, 713.97710419, 2.43952477, 0.09884824, -7.31889641},
      {1080, 2663.03179932, -6115.37414551, 195.73919105, 2.19531813, 0.65333930, -7.36169147},
      {1440, 2742.85470581, -6079.13580322, -328.86091614, 1.94707947, 1.21346101, -7.35499924},
  };
  const TLEElements el = DecodedFixture("stm3.tle");
  double worstKm = 0, worstKmS = 0;
  for (const Row& r : rows) {
    StateVector pos, vel;
    ASSERT_EQ(PropagateSGP(r.t, &pos, &vel, el), 1) << r.t;
    ScaleSatelliteState(&pos, &vel);
    const double dPos[] = {pos.x - r.x, pos.y - r.y, pos.z - r.z};
    const double dVel[] = {vel.x - r.xd, vel.y - r.yd, vel.z - r.zd};
    for (double d : dPos) {
      EXPECT_LT(std::fabs(d), 0.01) << "t " << r.t;
      worstKm = std::max(worstKm, std::fabs(d));
    }
    for (double d : dVel) {
      EXPECT_LT(std::fabs(d), 1e-5) << "t " << r.t;
      worstKmS = std::max(worstKmS, std::fabs(d));
    }
  }
  printf("[ worst    ] SGP against the report: %.4f km, %.2e km/s\n", worstKm, worstKmS);
}

TEST(SGP, AtTheEpochTheMeanElementsAreTheSet) {
  struct Case { const char* file; double e; };
  const Case cases[] = {{"stm3.tle", 0.0086731}, {"molniya_like.tle", 0.72}, {"polar.tle", 0.0012}};
  for (const Case& c : cases) {
    const TLEElements el = DecodedFixture(c.file);
    StateVector pos, vel;
    SGPMeanValues mean;
    ASSERT_EQ(PropagateSGP(0.0, &pos, &vel, el, &mean), 1) << c.file;
    EXPECT_DOUBLE_EQ(mean.n, el.meanMotion) << c.file;
    EXPECT_DOUBLE_EQ(mean.a, el.a0) << c.file;
    EXPECT_NEAR(mean.e, c.e, 1e-12) << c.file;
  }
  // A circular set: q0 = a0, so e takes its floor.
  const FixtureSet iss = ReadFixture("iss_like.tle");
  TLEElements circular;
  DecodeTLE(iss.line1, WithColumns(iss.line2, 27, "0000000"), &circular);
  StateVector pos, vel;
  SGPMeanValues mean;
  ASSERT_EQ(PropagateSGP(0.0, &pos, &vel, circular, &mean), 1);
  EXPECT_EQ(mean.e, 1e-6);
}

TEST(SGP, WithoutDragOnlyTheAnglesMove) {
  const TLEElements el = DecodedFixture("iss_like.tle");
  for (double t : {-4000.0, -90.0, 700.0, 20000.0}) {
    StateVector pos, vel;
    SGPMeanValues mean;
    ASSERT_EQ(PropagateSGP(t, &pos, &vel, el, &mean), 1) << t;
    EXPECT_DOUBLE_EQ(mean.a, el.a0) << t;
    EXPECT_NEAR(VectorMagnitude(&pos) * kEarthRadiusKm, el.a0 * kEarthRadiusKm, 15.0) << t;
  }
}

TEST(SGP, NegativeTimeRunsBackwards) {
  // Half a period before the epoch, the satellite of a circular orbit stands
  // near the opposite side, and its velocity points the same way round.
  const TLEElements el = DecodedFixture("iss_like.tle");
  StateVector p0, v0, p1, v1;
  ASSERT_EQ(PropagateSGP(0.0, &p0, &v0, el), 1);
  ASSERT_EQ(PropagateSGP(-el.periodMin / 2, &p1, &v1, el), 1);
  VectorMagnitude(&p0);
  VectorMagnitude(&p1);
  EXPECT_LT(DotProduct(p0, p1) / (p0.w * p1.w), -0.99);
  // A step back along the velocity: the position a minute earlier.
  StateVector pm, vm;
  ASSERT_EQ(PropagateSGP(-1.0, &pm, &vm, el), 1);
  EXPECT_NEAR(pm.x, p0.x - v0.x + 0.0, 0.01);
  EXPECT_NEAR(pm.y, p0.y - v0.y, 0.01);
  EXPECT_NEAR(pm.z, p0.z - v0.z, 0.01);
}

TEST(SGP, VectorHelpers) {
  StateVector v{3, 4, 0, 0};
  EXPECT_DOUBLE_EQ(VectorMagnitude(&v), 5.0);
  EXPECT_DOUBLE_EQ(v.w, 5.0);
  EXPECT_DOUBLE_EQ(DotProduct({1, 2, 3, 0}, {4, -5, 6, 0}), 12.0);
}

TEST(SGP, EccentricOrbitSolvesKeplersEquationAllDay) {
  const TLEElements el = DecodedFixture("molniya_like.tle");
  double worst = 0;
  for (int minute = 0; minute <= 1440; ++minute) {
    StateVector pos, vel;
    SGPMeanValues m;
    ASSERT_EQ(PropagateSGP(minute, &pos, &vel, el, &m), 1) << minute;
    ASSERT_TRUE(std::isfinite(pos.x + pos.y + pos.z + vel.x + vel.y + vel.z)) << minute;
    // U = (E + w) - e sin E, with e sin E = axNSL sin(E + w) - ayNSL cos(E + w).
    const double rhs = m.ew - (m.axNSL * std::sin(m.ew) - m.ayNSL * std::cos(m.ew));
    const double residual = std::remainder(m.u - rhs, 2 * M_PI);
    EXPECT_LT(std::fabs(residual), 1e-6) << minute;
    worst = std::max(worst, std::fabs(residual));
  }
  printf("[ worst    ] Kepler residual, e 0.72: %.2e rad\n", worst);
}

TEST(SGP, NoPositionWhereTheModelEnds) {
  const FixtureSet iss = ReadFixture("iss_like.tle");
  StateVector pos{7, 7, 7, 0}, vel{7, 7, 7, 0};
  // Mean motion falling by 1 rev/day a day: none left after 15.5 days.
  TLEElements falling;
  DecodeTLE(WithColumns(iss.line1, 34, "-.50000000"), iss.line2, &falling);
  EXPECT_EQ(PropagateSGP(10 * 1440.0, &pos, &vel, falling), 1);
  EXPECT_EQ(PropagateSGP(20 * 1440.0, &pos, &vel, falling), 0);
  // Mean motion rising by 1 rev/day a day: the orbit sinks into the Earth.
  TLEElements decaying;
  DecodeTLE(WithColumns(iss.line1, 34, " .50000000"), iss.line2, &decaying);
  EXPECT_EQ(PropagateSGP(0.0, &pos, &vel, decaying), 1);
  pos = {7, 7, 7, 0};
  EXPECT_EQ(PropagateSGP(10 * 1440.0, &pos, &vel, decaying), 0);
  EXPECT_EQ(pos.x, 7.0);  // nothing written
  // No mean motion at all.
  TLEElements none;
  DecodeTLE(iss.line1, WithColumns(iss.line2, 53, " 0.00000000"), &none);
  EXPECT_EQ(PropagateSGP(0.0, &pos, &vel, none), 0);
}

TEST(SGP, RetrogradeEquatorialOrbitStaysFinite) {
  // i = 180 deg makes 1 + cos i zero in the long-period L term.
  const FixtureSet iss = ReadFixture("iss_like.tle");
  TLEElements el;
  DecodeTLE(iss.line1, WithColumns(iss.line2, 9, "180.0000"), &el);
  for (double t : {0.0, 33.0, 500.0}) {
    StateVector pos, vel;
    ASSERT_EQ(PropagateSGP(t, &pos, &vel, el), 1) << t;
    EXPECT_TRUE(std::isfinite(pos.x + pos.y + pos.z + vel.x + vel.y + vel.z)) << t;
    EXPECT_NEAR(pos.z, 0.0, 1e-9) << t;
  }
}

}  // namespace
