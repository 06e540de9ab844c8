// Saturn's rings and satellites against Meeus's worked examples, the ring
// crossing of March 2025, and the picture cells, texts and offsets.
#include <cmath>
#include <cstdio>
#include <cstring>

#include <gtest/gtest.h>

#include "assistants/jupiter_moons.h"
#include "assistants/saturn_moons.h"
#include "compute/calendar.h"
#include "tests/support/reference_table.h"

namespace {
// Meeus, Astronomical Algorithms 2nd ed., example 45.a: 1992-12-16 0h TD,
// B = 16.442 degrees (the theory adds 65 s to UT for TD).
TEST(Saturn, RingTiltOfMeeus45a) {
  SaturnView v;
  SaturnViewAt(GregorianDayToJD(1992, 12, 16), 2, 1, 1, &v);
  WorstError worst("ring tilt B, Meeus 45.a", "deg");
  worst.Add(std::fabs(v.B - 16.442));
  worst.Report();
  EXPECT_NEAR(v.B, 16.442, 0.15);
}

// The Earth crossed the ring plane on 2025-03-23. B then changes by about
// 0.06 degrees a day, so |B| is below 1 degree from about 8 March (it was
// near 1.3 on 1 March); the theory's crossing falls within two days.
TEST(Saturn, RingsEdgeOnThroughMarch2025) {
  double worst = 0;
  for (int day = 8; day <= 31; ++day) {
    SaturnView v;
    SaturnViewAt(GregorianDayToJD(2025, 3, day), 2, 1, 1, &v);
    worst = std::max(worst, std::fabs(v.B));
  }
  std::printf("[ worst    ] |B| in March 2025: %.3f deg\n", worst);
  EXPECT_LT(worst, 1.0);
  SaturnView before, after;
  SaturnViewAt(GregorianDayToJD(2025, 3, 21), 2, 1, 1, &before);
  SaturnViewAt(GregorianDayToJD(2025, 3, 25) + 0.5, 2, 1, 1, &after);
  EXPECT_GT(before.B, 0);
  EXPECT_LT(after.B, 0);
}

// Meeus example 46.a, JDE 2451439.50074 (Saturn radii, X toward the west,
// Y toward the north). The view's offsets are ox = -X and oy = -Y in pixels of
// k per radius with +1, +1: on the screen west lies to the left and north up
// (y grows downward), so ox / k = -X' and oy / k = -Y' where X' is Meeus's
// X mirrored (-X) and Y' is -Y: ox / k = X and oy / k = -Y. Titan's offsets
// are drawn at 0.95 of its distance. Circular orbits of mean longitude
// reach about 5 % of each orbit's radius here.
TEST(Saturn, SatellitesOfMeeus46a) {
  const double X[5] = {+3.823, +4.027, -5.365, -0.972, +14.568};
  const double Y[5] = {+0.318, -1.061, -1.148, -3.136, +4.738};
  const double a[5] = {4.1, 5.08, 6.51, 9.09, 21.1};
  SaturnView v;
  const int density = 1000;  // whole pixels fine enough to read the offsets
  SaturnViewAt(2451439.50074 - 65.0 / 86400, density, 1, 1, &v);
  const double k = 3.52685 * density;
  WorstError worst("Meeus 46.a satellites, share of the orbit radius", "");
  for (int s = 0; s < 5; ++s) {
    const double f = s == 4 ? 0.95 : 1.0;
    const double x = v.ox[s] / (k * f), y = -v.oy[s] / (k * f);
    const double error = std::hypot(x - X[s], y - Y[s]) / a[s];
    worst.Add(error, s);
    // Measured: 1.2 to 4 % for the four inner satellites; Titan 7.9 %, its
    // eccentricity (0.029, up to 5.8 % of the radius along the orbit) being
    // left out with the circular orbit.
    EXPECT_LT(error, s == 4 ? 0.085 : 0.05) << s << ": " << x << ", " << y;
  }
  worst.Report();
}

TEST(Saturn, PictureCellsAndTexts) {
  const struct {
    double b;
    int column;
  } columns[] = {{0, 0}, {0.49, 0}, {0.5, 1}, {-0.5, 1}, {1.5, 2}, {4, 4}, {10.49, 5}, {25.49, 8}, {25.5, 9}, {-27, 9}};
  for (const auto& c : columns) EXPECT_EQ(SaturnRingColumn(c.b), c.column) << c.b;
  EXPECT_EQ(SaturnRingRow(10, 1), 0);
  EXPECT_EQ(SaturnRingRow(0, 1), 15);
  EXPECT_EQ(SaturnRingRow(-10, 1), 15);
  EXPECT_EQ(SaturnRingRow(10, -1), 15);
  EXPECT_EQ(SaturnRingRow(0, -1), 0);
  EXPECT_EQ(SaturnTiltOffset(-10, 2), -30);
  EXPECT_EQ(SaturnTiltOffset(10, 2), 30);
  EXPECT_EQ(SaturnTiltOffset(-10, 3), -40);  // 1.5 x 3 taken as 3 x 3 / 2 = 4
  const struct {
    double b;
    const char* text;
  } texts[] = {{26.74, "Tilt 26.7\xB0"}, {-0.05, "Tilt 0.0\xB0"}, {-10.96, "Tilt 10.9\xB0"}};
  for (const auto& t : texts) {
    char out[32];
    SaturnTiltText(t.b, out, sizeof out);
    EXPECT_STREQ(out, t.text);
  }
}

// Mode 1 stores the tilt in every X and 0 in every Y; the positions are
// stored by modes 0 and 2 and are those of SaturnViewAt.
TEST(Saturn, StoredValuesByMode) {
  double X[5], Y[5];
  int32_t state[5] = {7, 7, 7, 7, 7};
  DrawSaturnMoons(1992, 12, 16, 0, 0, 0, 0, 160, 86, X, Y, state, 1, nullptr, 1, 1);
  for (int s = 0; s < 5; ++s) {
    EXPECT_EQ(X[s], X[0]);
    EXPECT_EQ(Y[s], 0);
    EXPECT_EQ(state[s], 7);
  }
  EXPECT_GT(X[0], 0);
  DrawSaturnMoons(1992, 12, 16, 0, 0, 0, 0, 160, 86, X, Y, state, 0, nullptr, -1, 1);
  for (int s = 0; s < 5; ++s) {
    EXPECT_TRUE(state[s] == 0 || state[s] == 5);
    EXPECT_EQ(X[s], std::trunc(X[s]));
  }
}

// Titan (a = 21.1) at theta = 90 degrees, k = 7.0537: trunc(-0.95 * 21.1 *
// 7.0537) = -141 pixels; a tilt of 0 puts every satellite on the ring line.
TEST(Saturn, TitanScaleAndFlatTilt) {
  EXPECT_EQ(static_cast<int>(-0.95 * 21.1 * 3.52685 * 2 * std::sin(M_PI / 2)), -141);
  // Search 2025-03 for the instant of least |B| and check the offsets there.
  double best = 1e9, bestJD = 0;
  for (double jd = GregorianDayToJD(2025, 3, 20); jd < GregorianDayToJD(2025, 3, 27); jd += 1.0 / 96) {
    SaturnView v;
    SaturnViewAt(jd, 2, 1, 1, &v);
    if (std::fabs(v.B) < best) best = std::fabs(v.B), bestJD = jd;
  }
  SaturnView v;
  SaturnViewAt(bestJD, 2, 1, 1, &v);
  for (int s = 0; s < 5; ++s) EXPECT_EQ(v.oy[s], 0) << s;
  // Titan's largest offset over its 16-day orbit is the 141 pixels above.
  int largest = 0;
  for (double jd = bestJD; jd < bestJD + 16; jd += 1.0 / 48) {
    SaturnViewAt(jd, 2, 1, 1, &v);
    largest = std::max(largest, std::abs(v.ox[4]));
  }
  EXPECT_EQ(largest, 141);
}
// Sixty moments of 2000-2035 against PyEphem: a satellite is in front of
// the planet when its z (toward the Earth) is positive. Moments where a
// satellite is within a tenth of its orbit's radius of the sky plane are
// left out (circular orbits of mean longitude are a few degrees off). A
// satellite in front moves westward (PyEphem's x shrinks), as the near side of
// a direct orbit does; behind, eastward.
TEST(Saturn, SatellitesInFrontAgainstPyEphem) {
  const ReferenceTable table("saturn_moons_side.csv");
  int compared = 0;
  for (const auto& row : table) {
    const double x = row("x"), z = row("z");
    const double r = std::hypot(x, z);
    if (std::fabs(z) < 0.1 * r) continue;
    const bool front = z > 0;
    if (std::fabs(row("x_later") - x) > 0.01) {
      EXPECT_EQ(row("x_later") < x, front) << "reference row " << row.index();
    }
    SaturnView v;
    SaturnViewAt(row("jd_ut"), 2, 1, 1, &v);
    const int moon = static_cast<int>(row("moon"));
    EXPECT_EQ(v.state[moon], front ? 0 : 5) << "JD " << row.text("jd_ut") << ", satellite " << moon;
    ++compared;
  }
  EXPECT_GT(compared, 200);
}
}  // namespace
