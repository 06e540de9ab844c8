#include "ephemeris/lunar_phases.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string_view>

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
// June 15. The solar eclipse is Meeus's method to his printed digits; the
// lunar ones come from the Sun's and the Moon's positions with Danjon's
// shadow, which Meeus's approximations (his shadow a little wider) meet to
// about a minute, 0.005 in gamma and 0.01 in magnitude. Semi-durations in
// minutes as Meeus gives them.
TEST(LunarPhases, MeeusEclipses) {
  const LunarPhaseEvent solar = Phase(-82, 0.0);
  EXPECT_EQ(solar.type, kEclipsePartial);
  EXPECT_NEAR(solar.greatest, 2449129.0979, 1e-4);
  EXPECT_NEAR(solar.contacts.gamma, 1.1348, 1e-4);
  EXPECT_NEAR(solar.contacts.u, 0.0097, 1e-4);

  const LunarPhaseEvent total = Phase(-29, 0.5);
  EXPECT_EQ(total.type, kEclipseTotal);
  EXPECT_NEAR(total.greatest, 2450708.2835, kMinute);
  EXPECT_NEAR(total.contacts.gamma, -0.3791, 0.005);
  EXPECT_NEAR(total.contacts.penumbralRadius, 1.2717, 0.005);
  EXPECT_NEAR(total.contacts.umbralRadius, 0.7534, 0.005);
  EXPECT_NEAR(total.contacts.umbralMagnitude, 1.1868, 0.01);
  EXPECT_NEAR((total.contacts.u3 - total.contacts.u2) / 2 / kMinute, 30, 1.5);
  EXPECT_NEAR((total.contacts.u4 - total.contacts.u1) / 2 / kMinute, 98, 1.5);
  EXPECT_NEAR((total.contacts.p4 - total.contacts.p1) / 2 / kMinute, 153, 1.5);

  const LunarPhaseEvent penumbral = Phase(-329, 0.5);
  EXPECT_EQ(penumbral.type, kEclipsePenumbral);
  EXPECT_NEAR(penumbral.greatest, 2441849.3687, kMinute);
  EXPECT_NEAR(penumbral.contacts.gamma, -1.3249, 0.005);
  EXPECT_NEAR(penumbral.contacts.penumbralRadius, 1.3045, 0.005);
  EXPECT_NEAR(penumbral.contacts.penumbralMagnitude, 0.4625, 0.01);
  EXPECT_NEAR((penumbral.contacts.p4 - penumbral.contacts.p1) / 2 / kMinute, 101, 1.5);
  // No umbral phase: those contacts are marked as missing, and "> 0" is false.
  for (double contact : {penumbral.contacts.u1, penumbral.contacts.u2, penumbral.contacts.u3, penumbral.contacts.u4}) {
    EXPECT_EQ(contact, kNoContact);
    EXPECT_FALSE(ContactOccurs(contact));
  }
}

// The total lunar eclipse of 2007 March 3 (lunation 88, full moon) with all
// its contacts (JDE), magnitudes and radii by Meeus's method: the positions
// with Danjon's shadow meet them within 2 minutes (Meeus's wider shadow
// starts the penumbral phase 1.5 minutes earlier), 0.005 in gamma and radii
// and 0.01 in magnitude.
TEST(LunarPhases, TotalLunarEclipseOf2007) {
  const LunarPhaseEvent r = Phase(88, 0.5);
  EXPECT_EQ(r.type, kEclipseTotal);
  const LunarEclipseContacts& c = r.contacts;
  EXPECT_NEAR(c.gamma, 0.31909, 0.005);
  EXPECT_NEAR(c.u, 0.02407, 1e-5);
  const double contacts[7] = {c.p1, c.u1, c.u2, c.greatest, c.u3, c.u4, c.p4};
  const double expected[7] = {2454163.34777, 2454163.39761, 2454163.44862, 2454163.47369,
                              2454163.49876, 2454163.54978, 2454163.59962};
  for (int i = 0; i < 7; ++i) EXPECT_NEAR(contacts[i], expected[i], 2 * kMinute) << i;
  EXPECT_EQ(r.greatest, c.greatest);
  EXPECT_NEAR(c.umbralMagnitude, 1.2287, 0.01);
  EXPECT_NEAR(c.penumbralMagnitude, 2.3161, 0.01);
  EXPECT_NEAR(c.penumbralRadius, 1.3089, 0.005);
  EXPECT_NEAR(c.umbralRadius, 0.7162, 0.005);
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
// (data/phases.csv), with the model's Delta T of each date: within 2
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
    ASSERT_TRUE(LunarPhaseEventOf(k, phase, false, DeltaTModel(date.year, date.month, date.day), &event));
    const double err = std::fabs(event.jd - jdRef) / kMinute;
    EXPECT_LT(err, 2.0) << "k " << k << " phase " << phase << " row " << row.index();
    worst.Add(err, row.index());
  }
  worst.Report();
}

namespace {

// Every number of an event, NaN or not: the phase, greatest eclipse, the
// seven contacts, the magnitudes and radii.
bool AnyNaN(const LunarPhaseEvent& e) {
  const LunarEclipseContacts& c = e.contacts;
  for (double v : {e.jd, e.greatest, c.p1, c.u1, c.u2, c.greatest, c.u3, c.u4, c.p4, c.umbralMagnitude,
                   c.penumbralMagnitude, c.penumbralRadius, c.umbralRadius, c.gamma, c.u}) {
    if (std::isnan(v)) return true;
  }
  return false;
}

// The full moon of lunation k as the program computes it, with the model's
// Delta T of its date.
LunarPhaseEvent FullMoon(int k, double jdNear) {
  Date date;
  int hour, minute, second;
  JDToDate(jdNear, &date.year, &date.month, &date.day, &hour, &minute, &second);
  LunarPhaseEvent event{};
  EXPECT_TRUE(LunarPhaseEventOf(k, 0.5, true, DeltaTModel(date.year, date.month, date.day), &event)) << k;
  return event;
}

}  // namespace

// Full moons that touch the penumbra or miss it, from PyEphem with Danjon's
// shadow, the rule of NASA's Five Millennium Canon of Lunar Eclipses
// (Espenak and Meeus 2009), which lists neither 1995 May 15 nor 2016 Aug 18
// and lists 2027 Jul 18 as a penumbral eclipse of magnitude about 0.002
// (data/lunar_eclipses.csv: -0.093, -0.0085 and 0.0018). Meeus's method gave
// 2027 Jul 18 -0.006, and the list left it out. 2013 May 25 (0.016) and
// 2027 Feb 20 (0.926) are penumbral eclipses. No number may be NaN.
TEST(LunarPhases, FullMoonsAtTheEdgeOfThePenumbra) {
  enum Expect { kListed, kNotListed };
  struct Case {
    int k;
    double jdNear;
    Expect expect;
  } cases[] = {
      {-58, 2449852.36, kNotListed},  // 1995 May 15
      {205, 2457618.90, kNotListed},  // 2016 Aug 18
      {340, 2461605.17, kListed},     // 2027 Jul 18
      {165, 2456437.67, kListed},     // 2013 May 25
      {335, 2461457.47, kListed},     // 2027 Feb 20
  };
  for (const Case& c : cases) {
    const LunarPhaseEvent e = FullMoon(c.k, c.jdNear);
    EXPECT_FALSE(AnyNaN(e)) << c.k;
    const bool listed = e.type != kEclipseNone;
    EXPECT_EQ(listed, c.expect == kListed) << c.k;
    if (listed) {
      EXPECT_EQ(e.type, kEclipsePenumbral) << c.k;
      EXPECT_GT(e.contacts.p4 - e.contacts.p1, 0.0) << c.k;
      EXPECT_LT(e.contacts.p1, e.contacts.greatest) << c.k;
      EXPECT_GT(e.contacts.p4, e.contacts.greatest) << c.k;
    } else {
      EXPECT_EQ(e.greatest, -1.0) << c.k;
      for (double contact : {e.contacts.p1, e.contacts.u1, e.contacts.u2, e.contacts.u3, e.contacts.u4, e.contacts.p4})
        EXPECT_EQ(contact, kNoContact) << c.k;
    }
  }
}

// Every full moon 1990-2040 against PyEphem with Danjon's shadow
// (data/lunar_eclipses.csv, tests/reference/lunar_eclipses_pyephem.py),
// each with the model's Delta T of its date. The magnitudes agree to 0.003, so a full moon is
// expected listed from a reference penumbral magnitude of 0.005 and unlisted
// from -0.005 down, the types likewise outside 0.005 of their limits, and
// a contact occurs exactly when the reference's does outside the same
// margins. Contacts within 30 s (within a minute where the phase reaches
// less than 0.05 into its shadow), greatest eclipse within 30 s; no number
// is ever NaN.
TEST(LunarPhases, FullMoonsAgainstPyEphem) {
  const ReferenceTable table(ORV_TEST_DATA "/lunar_eclipses.csv");
  ASSERT_GT(table.size(), 600u);
  WorstError greatestErr("greatest lunar eclipse vs PyEphem", "min");
  WorstError contactErr("lunar eclipse contacts vs PyEphem", "min");
  WorstError penErr("penumbral magnitude vs PyEphem", "");
  WorstError umbErr("umbral magnitude vs PyEphem", "");
  int listed = 0;
  for (const ReferenceTable::Row& row : table) {
    const int k = static_cast<int>(row("k"));
    const double pen = row("pen_mag"), umb = row("umb_mag");
    const LunarPhaseEvent e = FullMoon(k, row("greatest"));
    EXPECT_FALSE(AnyNaN(e)) << "k " << k;
    const bool isEclipse = e.type != kEclipseNone;
    if (pen >= 0.005) {
      EXPECT_TRUE(isEclipse) << "k " << k << " pen " << pen;
    }
    if (pen <= -0.005) {
      EXPECT_FALSE(isEclipse) << "k " << k << " pen " << pen;
    }
    if (!isEclipse) {
      EXPECT_FALSE(ContactOccurs(e.contacts.p1) || ContactOccurs(e.contacts.p4)) << "k " << k;
      continue;
    }
    ++listed;
    const LunarEclipseContacts& c = e.contacts;
    if (umb >= 1.005) {
      EXPECT_EQ(e.type, kEclipseTotal) << "k " << k;
    }
    if (umb >= 0.005 && umb <= 0.995) {
      EXPECT_EQ(e.type, kEclipsePartial) << "k " << k;
    }
    if (umb <= -0.005) {
      EXPECT_EQ(e.type, kEclipsePenumbral) << "k " << k;
    }
    EXPECT_NEAR(c.penumbralMagnitude, pen, 0.005) << "k " << k;
    EXPECT_NEAR(c.umbralMagnitude, umb, 0.005) << "k " << k;
    penErr.Add(std::fabs(c.penumbralMagnitude - pen), row.index());
    umbErr.Add(std::fabs(c.umbralMagnitude - umb), row.index());
    const double gErr = std::fabs(e.greatest - row("greatest")) / kMinute;
    EXPECT_LT(gErr, 0.5) << "k " << k;
    greatestErr.Add(gErr, row.index());
    // Contacts in time order, each against the reference's.
    struct Contact {
      const char* name;
      double value;
      double depth;  // how far the phase reaches into its shadow, magnitudes
    } contacts[] = {{"p1", c.p1, pen}, {"u1", c.u1, umb}, {"u2", c.u2, umb - 1}, {"greatest", c.greatest, 1},
                    {"u3", c.u3, umb - 1}, {"u4", c.u4, umb}, {"p4", c.p4, pen}};
    double previous = 0.0;
    for (const Contact& ct : contacts) {
      const bool occurs = ContactOccurs(ct.value);
      if (!occurs) {
        EXPECT_EQ(ct.value, kNoContact) << ct.name << " k " << k;
        EXPECT_LT(ct.depth, 0.005) << ct.name << " k " << k;
        continue;
      }
      EXPECT_GT(ct.value, previous) << ct.name << " k " << k;
      previous = ct.value;
      if (ct.depth <= -0.005) ADD_FAILURE() << ct.name << " occurs, reference depth " << ct.depth << " k " << k;
      if (std::string_view(ct.name) == "greatest" || ct.depth < 0.005) continue;
      const double err = std::fabs(ct.value - row(ct.name)) / kMinute;
      // Where the limb grazes the edge a second of arc moves a contact by
      // many seconds of time.
      if (ct.depth < 0.05) {
        EXPECT_LT(err, 1.0) << ct.name << " k " << k;
        continue;
      }
      EXPECT_LT(err, 0.5) << ct.name << " k " << k;
      contactErr.Add(err, row.index());
    }
    EXPECT_GT(c.p4 - c.p1, 0.0) << "k " << k;
  }
  EXPECT_GT(listed, 100);
  greatestErr.Report();
  contactErr.Report();
  penErr.Report();
  umbErr.Report();
}

// Every full moon of about 10,000 years (lunations -60000 to 60000): no
// number is NaN, and the contacts that occur are those of the type, in
// order (P1 < U1 < U2 < greatest < U3 < U4 < P4), with the magnitudes
// that make the type.
TEST(LunarPhases, FullMoonsOverTenMillenniaKeepTheirContactsInOrder) {
  int eclipses = 0;
  for (int k = -60000; k <= 60000; ++k) {
    LunarPhaseEvent e;
    ASSERT_TRUE(LunarPhaseEventOf(k, 0.5, true, 60.0, &e)) << k;
    ASSERT_FALSE(AnyNaN(e)) << k;
    if (e.type == kEclipseNone) continue;
    ++eclipses;
    const LunarEclipseContacts& c = e.contacts;
    const bool umbral = e.type == kEclipsePartial || e.type == kEclipseTotal;
    const bool total = e.type == kEclipseTotal;
    ASSERT_GT(c.penumbralMagnitude, 0.0) << k;
    ASSERT_EQ(c.umbralMagnitude > 0.0, umbral) << k;
    if (total) {
      ASSERT_GE(c.umbralMagnitude, 1.0) << k;
    }
    ASSERT_TRUE(ContactOccurs(c.p1) && ContactOccurs(c.p4)) << k;
    ASSERT_EQ(ContactOccurs(c.u1) && ContactOccurs(c.u4), umbral) << k;
    ASSERT_EQ(ContactOccurs(c.u2) && ContactOccurs(c.u3), total) << k;
    ASSERT_LT(c.p1, c.greatest) << k;
    ASSERT_LT(c.greatest, c.p4) << k;
    if (umbral) {
      ASSERT_TRUE(c.p1 < c.u1 && c.u4 < c.p4) << k;
    }
    if (total) {
      ASSERT_TRUE(c.u1 < c.u2 && c.u2 < c.greatest && c.greatest < c.u3 && c.u3 < c.u4) << k;
    }
    ASSERT_GT(c.p4 - c.p1, 0.0) << k;
  }
  EXPECT_GT(eclipses, 20000);  // about 2.4 a year
}
