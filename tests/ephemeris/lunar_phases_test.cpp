#include "ephemeris/lunar_phases.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "compute/calendar.h"
#include "compute/sidereal.h"
#include "tests/support/reference_table.h"

namespace {

struct Date {
  int year, month, day;
};

// The phase of lunation k with Delta T 0, so that its instants are the
// dynamical times (JDE) the book gives.
LunarPhaseEvent Phase(int k, double phase, bool eclipseTest = true) {
  LunarPhaseEvent event{};
  EXPECT_TRUE(LunarPhaseEventOf(k, phase, eclipseTest, 0.0, &event)) << k << " " << phase;
  return event;
}

constexpr double kSecond = 1.0 / 86400.0;
constexpr double kMinute = 1.0 / 1440.0;

}  // namespace

// Meeus, examples 49.a and 49.b, and the new moon of 1993 May 21.
TEST(LunarPhases, MeeusPhaseInstants) {
  struct Case {
    int k;
    double phase;
    double jde;
  } cases[] = {
      {-283, 0.0, 2443192.65118},  // 49.a, 1977 February 18
      {544, 0.75, 2467636.49186},  // 49.b, 2044 January 22
      {-82, 0.0, 2449129.08861},   // 1993 May 21
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Phase(c.k, c.phase, false).jd, c.jde, kSecond) << c.k;
  }
}

// Meeus, chapter 54: the partial solar eclipse of 1993 May 21 (example 54.a),
// the total lunar eclipse of 1997 September 16 and the penumbral one of 1973
// June 15. Semi-durations in minutes as Meeus gives them.
TEST(LunarPhases, MeeusEclipses) {
  const LunarPhaseEvent solar = Phase(-82, 0.0);
  EXPECT_EQ(solar.type, kEclipsePartial);
  EXPECT_NEAR(solar.greatest, 2449129.0979, 1e-4);
  EXPECT_NEAR(solar.contacts.gamma, 1.1348, 1e-4);
  EXPECT_NEAR(solar.contacts.u, 0.0097, 1e-4);

  const LunarPhaseEvent total = Phase(-29, 0.5);
  EXPECT_EQ(total.type, kEclipseTotal);
  EXPECT_NEAR(total.greatest, 2450708.2835, 1e-4);
  EXPECT_NEAR(total.contacts.gamma, -0.3791, 1e-4);
  EXPECT_NEAR(total.contacts.penumbralRadius, 1.2717, 1e-4);
  EXPECT_NEAR(total.contacts.umbralRadius, 0.7534, 1e-4);
  EXPECT_NEAR(total.contacts.umbralMagnitude, 1.1868, 1e-4);
  EXPECT_NEAR((total.contacts.u3 - total.contacts.u2) / 2 / kMinute, 30, 0.5);
  EXPECT_NEAR((total.contacts.u4 - total.contacts.u1) / 2 / kMinute, 98, 0.5);
  EXPECT_NEAR((total.contacts.p4 - total.contacts.p1) / 2 / kMinute, 153, 0.5);

  const LunarPhaseEvent penumbral = Phase(-329, 0.5);
  EXPECT_EQ(penumbral.type, kEclipsePenumbral);
  EXPECT_NEAR(penumbral.greatest, 2441849.3687, 1e-4);
  EXPECT_NEAR(penumbral.contacts.gamma, -1.3249, 1e-4);
  EXPECT_NEAR(penumbral.contacts.penumbralRadius, 1.3045, 1e-4);
  EXPECT_NEAR(penumbral.contacts.penumbralMagnitude, 0.4625, 1e-4);
  EXPECT_NEAR((penumbral.contacts.p4 - penumbral.contacts.p1) / 2 / kMinute, 101, 0.5);
  // No umbral phase: those contacts are not numbers, so "> 0" is false.
  EXPECT_FALSE(penumbral.contacts.u1 > 0);
  EXPECT_FALSE(penumbral.contacts.u2 > 0);
  EXPECT_FALSE(penumbral.contacts.u3 > 0);
  EXPECT_FALSE(penumbral.contacts.u4 > 0);
}

// The total lunar eclipse of 2007 March 3 (lunation 88, full moon) with all
// its contacts (JDE), magnitudes and radii.
TEST(LunarPhases, TotalLunarEclipseOf2007) {
  const LunarPhaseEvent r = Phase(88, 0.5);
  EXPECT_EQ(r.type, kEclipseTotal);
  const LunarEclipseContacts& c = r.contacts;
  EXPECT_NEAR(c.gamma, 0.31909, 1e-5);
  EXPECT_NEAR(c.u, 0.02407, 1e-5);
  const double contacts[7] = {c.p1, c.u1, c.u2, c.greatest, c.u3, c.u4, c.p4};
  const double expected[7] = {2454163.34777, 2454163.39761, 2454163.44862, 2454163.47369,
                              2454163.49876, 2454163.54978, 2454163.59962};
  for (int i = 0; i < 7; ++i) EXPECT_NEAR(contacts[i], expected[i], 2e-5) << i;
  EXPECT_EQ(r.greatest, c.greatest);
  EXPECT_NEAR(c.umbralMagnitude, 1.2287, 1e-4);
  EXPECT_NEAR(c.penumbralMagnitude, 2.3161, 1e-4);
  EXPECT_NEAR(c.penumbralRadius, 1.3089, 1e-4);
  EXPECT_NEAR(c.umbralRadius, 0.7162, 1e-4);
}

// Types of solar eclipses: total with a negative u, annular with a large one.
TEST(LunarPhases, SolarEclipseTypes) {
  EXPECT_EQ(Phase(77, 0.0).type, kEclipseTotal);    // 2006 March 29
  EXPECT_EQ(Phase(83, 0.0).type, kEclipseAnnular);  // 2006 September 22
  // A new moon far from a node: no eclipse, outputs at -1.
  const LunarPhaseEvent none = Phase(80, 0.0);
  EXPECT_EQ(none.type, kEclipseNone);
  EXPECT_EQ(none.greatest, -1.0);
}

// k derived from the date when the lunation variable is 0, written back; a
// nonzero lunation is left as it was.
TEST(LunarPhases, LunationFromTheDate) {
  struct Case {
    Date date;
    int k;
  } cases[] = {{{2007, 1, 1}, 87}, {{1977, 2, 1}, -283}, {{1999, 12, 1}, 0}, {{1999, 11, 1}, -2}};
  for (const Case& c : cases) {
    int lunation = 0;
    Date d = c.date;
    double type;
    MoonPhaseAndEclipse(0.0, 0, &type, nullptr, &lunation, &d.day, &d.month, &d.year, 0, 0, nullptr);
    EXPECT_EQ(lunation, c.k) << c.date.year << "-" << c.date.month;
  }
  int lunation = 87;
  Date d{2007, 1, 1};
  const double newMoon = MoonPhaseAndEclipse(0.0, 0, nullptr, nullptr, &lunation, &d.day, &d.month, &d.year, 0, 0,
                                             nullptr);
  EXPECT_EQ(lunation, 87);
  int year, month, day, hour, minute, second;
  JDToDate(newMoon, &year, &month, &day, &hour, &minute, &second);
  EXPECT_EQ(month, 1);
  EXPECT_EQ(day, 19);
}

// Quarters never carry an eclipse; phases outside 0..0.75 are refused, and
// MoonPhaseAndEclipse then, or for an eclipse test without a type pointer,
// gives 0 and leaves the outputs alone.
TEST(LunarPhases, QuartersAndRefusals) {
  const LunarPhaseEvent quarter = Phase(88, 0.25);
  EXPECT_GT(quarter.jd, 2454000.0);
  EXPECT_EQ(quarter.type, kEclipseNone);
  EXPECT_EQ(quarter.greatest, -1.0);
  LunarPhaseEvent refused{};
  for (double phase : {1.0, -0.25, 1.5}) EXPECT_FALSE(LunarPhaseEventOf(88, phase, true, 0.0, &refused)) << phase;

  for (double phase : {1.0, -0.25, 1.5}) {
    double type = 7, greatest = 7;
    int lunation = 88;
    Date d{2007, 3, 3};
    EXPECT_EQ(MoonPhaseAndEclipse(phase, 1, &type, &greatest, &lunation, &d.day, &d.month, &d.year, 0, 0, nullptr),
              0.0);
    EXPECT_EQ(type, 7.0);
    EXPECT_EQ(greatest, 7.0);
  }
  int lunation = 88;
  Date d{2007, 3, 3};
  EXPECT_EQ(MoonPhaseAndEclipse(0.5, 1, nullptr, nullptr, &lunation, &d.day, &d.month, &d.year, 0, 0, nullptr), 0.0);
}

// New moons, quarters and full moons 2000-2030 against PyEphem
// (data/phases.csv), with the program's Delta T of each date: within 2
// minutes (Meeus's method is good to about 20 seconds; the Delta T formula
// adds up to 40 seconds by 2030).
TEST(LunarPhases, PhasesMatchPyEphem) {
  const ReferenceTable table(ORV_TEST_DATA "/phases.csv");
  ASSERT_GT(table.size(), 1500u);
  WorstError worst("lunar phases vs PyEphem", "min");
  for (const ReferenceTable::Row& row : table) {
    const double jdRef = row("jd_ut");
    const double phase = row("phase");
    const int k = static_cast<int>(std::lround((jdRef - 2451550.09766) / 29.530588861 - phase));
    Date date;
    int hour, minute, second;
    JDToDate(jdRef, &date.year, &date.month, &date.day, &hour, &minute, &second);
    LunarPhaseEvent event{};
    ASSERT_TRUE(LunarPhaseEventOf(k, phase, false, DeltaT(date.year, date.month, date.day), &event));
    const double err = std::fabs(event.jd - jdRef) / kMinute;
    EXPECT_LT(err, 2.0) << "k " << k << " phase " << phase << " row " << row.index();
    worst.Add(err, row.index());
  }
  worst.Report();
}
