// Jupiter's satellites: Meeus's published conjunctions, PyEphem's events and
// astronomy-engine's contacts; the picture frame and the drawing's marks.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "assistants/galilean_phenomena.h"
#include "assistants/jupiter_moons.h"
#include "assistants/planet_views.h"
#include "compute/calendar.h"
#include "records/preferences.h"
#include "tests/support/delta_t_of.h"
#include "tests/support/reference_table.h"

namespace {
constexpr double kPi = 3.14159265358979323846;

class GalileanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = ObserverSite.GmtOffset;
    ObserverSite.GmtOffset = 0;
  }
  void TearDown() override { ObserverSite.GmtOffset = saved_; }
  int16_t saved_ = 0;
};

TEST_F(GalileanTest, CalendarAndReductions) {
  EXPECT_DOUBLE_EQ(GregorianDayToJD(2000, 1, 1), 2451544.5);
  EXPECT_DOUBLE_EQ(GregorianDayToJD(1992, 12, 16), 2448972.5);
  EXPECT_DOUBLE_EQ(GregorianDayToJD(1957, 10, 4), 2436115.5);  // Meeus 7.a
  const struct {
    double x, degrees;
  } cases[] = {{0, 0}, {360, 0}, {-360, 0}, {725, 5}, {-30, 330}, {-720.5, 359.5}};
  for (const auto& c : cases) {
    EXPECT_NEAR(ReduceDegrees(c.x), c.degrees, 1e-9) << c.x;
    EXPECT_NEAR(NormalizeDegrees(c.x), c.degrees, 1e-9) << c.x;
    EXPECT_NEAR(ReduceRadians(c.x * kPi / 180), c.degrees * kPi / 180, 1e-9) << c.x;
  }
}

// The time of X = 0 (inferior conjunction) of a satellite near an instant,
// from the configuration, by bisection of the sign of X.
double ConjunctionJD(int satellite, double around) {
  const auto x = [&](double jd) {
    double X[5], Y[5];
    int32_t code[5];
    GalileanConfigurationAt(jd, X, Y, code, 1, 1);
    return X[satellite + 1];
  };
  double a = around - 0.1, b = around + 0.1;
  EXPECT_LT(x(a) * x(b), 0) << "no conjunction near " << around;
  for (int n = 0; n < 60; ++n) {
    const double m = (a + b) / 2;
    (x(a) * x(m) <= 0 ? b : a) = m;
  }
  return (a + b) / 2;
}

// Meeus ch. 44: Callisto's conjunction of 1988-11-23 at 05:15 UT, Ganymede's
// at 07:28; the 1900 low-accuracy form put Callisto near 06:16.
TEST_F(GalileanTest, Meeus44ConjunctionsOf1988November23) {
  const double day = GregorianDayToJD(1988, 11, 23);
  const struct {
    int satellite;
    double minutes;
  } cases[] = {{3, 5 * 60 + 15}, {2, 7 * 60 + 28}};
  WorstError worst("Meeus ch. 44 conjunctions", "min");
  for (const auto& c : cases) {
    const double found = (ConjunctionJD(c.satellite, day + c.minutes / 1440) - day) * 1440;
    EXPECT_NEAR(found, c.minutes, 10) << c.satellite;
    worst.Add(std::fabs(found - c.minutes), c.satellite);
  }
  worst.Report();
}

// The events table's sampling: every 12 minutes from 00:12 to 24:00, each
// start moved back and each end moved forward minute by minute while the
// satellite is still in the same state.
struct Interval {
  int start = -1, end = -1;
};
template <typename Holds>
Interval SampleAndRefine(Holds holds) {
  Interval found;
  for (int m = 12; m <= 24 * 60; m += 12) {
    if (!holds(m)) continue;
    if (found.start < 0) found.start = m;
    found.end = m;
  }
  if (found.start < 0) return found;
  while (found.start > 0 && holds(found.start - 1)) --found.start;
  while (found.end < 24 * 60 + 59 && holds(found.end + 1)) ++found.end;
  return found;
}

int KindMask(const std::string& kind) {
  if (kind == "transit") return 1 << 1 | 1 << 2;
  if (kind == "shadow") return 1 << 2 | 1 << 3;
  if (kind == "eclipse") return 1 << 4;
  return 1 << 5;
}

TEST_F(GalileanTest, EventsAgainstPyEphem) {
  const ReferenceTable table("galilean_events.csv");
  const double tolerance[4] = {5, 8, 10, 20};
  WorstError worst[4] = {{"Io events", "min"}, {"Europa events", "min"}, {"Ganymede events", "min"},
                         {"Callisto events", "min"}};
  int compared = 0;
  for (const auto& row : table) {
    int y = 0, mo = 0, d = 0;
    ASSERT_EQ(std::sscanf(row.text("date").c_str(), "%d-%d-%d", &y, &mo, &d), 3);
    const int s = static_cast<int>(row("satellite"));
    const int mask = KindMask(row.text("kind"));
    const double day = GregorianDayToJD(y, mo, d);
    const Interval got = SampleAndRefine([&](int minute) {
      double X[5], Y[5];
      int32_t code[5];
      GalileanConfigurationAt(day + minute / 1440.0, X, Y, code, 1, 1);
      return (mask >> code[s + 1] & 1) != 0;
    });
    const int start = static_cast<int>(row("start_minute")), end = static_cast<int>(row("end_minute"));
    SCOPED_TRACE(row.text("date") + " satellite " + std::to_string(s) + " " + row.text("kind"));
    // A state of a minute or two, as when the satellite enters the shadow
    // just before the disc hides it, may not be seen by a theory that puts
    // the contacts a minute or two apart.
    if (got.start < 0 && end - start < tolerance[s]) continue;
    ASSERT_GE(got.start, 0) << "event not found";
    // A chord that passes within 0.7 radii of the disc's edge (impact above
    // 0.7) lasts as long as the satellite's latitude allows, which this
    // theory leaves out (Ganymede's 0.2 degree inclination alone is 0.05
    // radii): its middle is compared instead of its contacts. An event cut by
    // the day's bounds is compared at its open end only.
    const bool grazing = row("impact") > 0.7;
    const bool whole = start > 0 && end < 24 * 60 + 59;
    if (grazing && whole) {
      const double middle = (got.start + got.end) / 2.0 - (start + end) / 2.0;
      EXPECT_NEAR(middle, 0, tolerance[s]) << "middle";
      worst[s].Add(std::fabs(middle), row.index());
    } else {
      if (start > 0) {
        EXPECT_NEAR(got.start, start, tolerance[s]);
        worst[s].Add(std::abs(got.start - start), row.index());
      }
      if (end < 24 * 60 + 59) {
        EXPECT_NEAR(got.end, end, tolerance[s]);
        worst[s].Add(std::abs(got.end - end), row.index());
      }
    }
    ++compared;
    if (std::getenv("ORV_SHOW_EVENTS"))
      std::printf("%s %d %-12s ref %4d %4d got %4d %4d\n", row.text("date").c_str(), s, row.text("kind").c_str(), start,
                  end, got.start, got.end);
  }
  EXPECT_GT(compared, 0);
  for (const auto& w : worst) w.Report();
}

// A mirrored view changes X's sign and no code.
TEST_F(GalileanTest, OrientationFactorsMirrorOffsetsOnly) {
  const double jd = GregorianDayToJD(2024, 1, 7) + 20.5 / 24;  // Io in transit
  double X[5], Y[5], Xm[5], Ym[5];
  int32_t code[5], codem[5];
  GalileanConfigurationAt(jd, X, Y, code, 1, 1);
  GalileanConfigurationAt(jd, Xm, Ym, codem, -1, -1);
  EXPECT_EQ(code[1], kPhenomenonTransit);
  for (int i = 1; i <= 4; ++i) {
    EXPECT_DOUBLE_EQ(Xm[i], -X[i]);
    EXPECT_DOUBLE_EQ(Ym[i], -Y[i]);
    EXPECT_EQ(codem[i], code[i]);
  }
}

TEST(JupiterFrame, EdgesOfTheVisibleHalfTurn) {
  const struct {
    double t;
    int frame;
  } cases[] = {{0, 11},          {2.481986, 22},  {2.481987, 23},   {-2.481986, 0},
               {-2.481987, 28},  {4.963973, 26},  {9.927943, 11},   {-9.927943 * 3, 11},
               {1e9, -1 /*any*/}};
  for (const auto& c : cases) {
    const int f = JupiterPictureFrame(c.t, 1);
    if (c.frame >= 0) {
      EXPECT_EQ(f, c.frame) << c.t;
    }
    EXPECT_GE(f, 0);
    EXPECT_LE(f, 28);
    EXPECT_EQ(JupiterPictureFrame(c.t, -1), 28 - f) << c.t;
  }
  EXPECT_EQ(JupiterPictureFrame(NAN, 1), 11);
}

// Through one orbit of Io the drawing's marks follow the phenomenon codes:
// a satellite eclipsed or occulted is not drawn, one nearer than Jupiter is
// drawn in front of it, and its shadow is drawn when on the disc, inside it.
TEST_F(GalileanTest, DrawingMarksFollowTheCodes) {
  int seen[6] = {};
  const double start = GregorianDayToJD(2024, 1, 7);
  for (int minute = 0; minute < 43 * 60; minute += 2) {
    GalileanPositions g;
    GalileanPositionsAt(start + minute / 1440.0, &g);
    const int32_t code = g.code[0];
    ++seen[code];
    const int drawn = code == kPhenomenonEclipse || code == kPhenomenonOccultation ? 0 : g.Z[0] < 0 ? 1 : -1;
    EXPECT_EQ(g.visibility[0], drawn) << minute;
    const bool onDisc = code == kPhenomenonTransitShadow || code == kPhenomenonShadow;
    EXPECT_EQ(g.shadow[0], onDisc ? 1 : 0) << minute;
    if (onDisc) {
      EXPECT_LT(std::hypot(g.X[0] + g.Sx[0], g.Y1[0] + g.Sy[0]), 1) << minute;
    }
    if (code == kPhenomenonTransit || code == kPhenomenonOccultation) {
      EXPECT_LT(std::hypot(g.X[0], g.Y1[0]), 1.01) << minute;
    }
  }
  for (int code = 0; code < 6; ++code) EXPECT_GT(seen[code], 0) << code;
}

// The satellites' contacts, from the phenomenon codes to the second, against
// astronomy-engine's satellites seen with light time
// (tests/reference/galilean_contacts.csv): within 2 minutes. The events are
// seen at the Earth as late as the light takes from Jupiter (35-50 minutes),
// and the theory runs in TT, Delta T (about 69 s now) after UT.
TEST_F(GalileanTest, ContactsAgainstAstronomyEngine) {
  const ReferenceTable table("galilean_contacts.csv");
  WorstError worst[4] = {{"Io contacts", "min"}, {"Europa contacts", "min"}, {"Ganymede contacts", "min"},
                         {"Callisto contacts", "min"}};
  for (const auto& row : table) {
    int y = 0, mo = 0, d = 0;
    ASSERT_EQ(std::sscanf(row.text("date").c_str(), "%d-%d-%d", &y, &mo, &d), 3);
    const int s = static_cast<int>(row("satellite"));
    const int mask = KindMask(row.text("kind"));
    SCOPED_TRACE(row.text("date") + " satellite " + std::to_string(s) + " " + row.text("kind"));
    const DeltaTOf deltaT(y, row("delta_t_s"));
    const double midnight = GregorianDayToJD(y, mo, d) - row("gmt_offset") / 1440.0;
    const auto holds = [&](double seconds) {
      double X[5], Y[5];
      int32_t code[5];
      GalileanConfigurationAt(midnight + seconds / 86400, X, Y, code, 1, 1);
      return (mask >> code[s + 1] & 1) != 0;
    };
    // Each contact: where the state changes within 5 minutes of the
    // reference's, by halving.
    const double contacts[2] = {row("start_s"), row("end_s")};
    for (int k = 0; k < 2; ++k) {
      double before = contacts[k] - 300, after = contacts[k] + 300;
      ASSERT_NE(holds(before), holds(after)) << (k ? "end" : "start") << " not within 5 minutes";
      const bool first = holds(before);
      while (after - before > 1) {
        const double middle = (before + after) / 2;
        (holds(middle) == first ? before : after) = middle;
      }
      const double error = ((before + after) / 2 - contacts[k]) / 60;
      EXPECT_LE(std::fabs(error), 2) << (k ? "end" : "start");
      worst[s].Add(std::fabs(error), row.index());
    }
  }
  for (const auto& w : worst) w.Report();
}
}  // namespace
