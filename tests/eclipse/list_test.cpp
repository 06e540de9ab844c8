#include "eclipse/eclipse_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "compute/calendar.h"
#include "ephemeris/delta_t.h"
#include "ephemeris/lunar_phases.h"
#include "ephemeris/moon.h"
#include "tests/eclipse/eclipse_support.h"
#include "tests/support/reference_table.h"

// NASA's catalogues of solar and lunar eclipses (Espenak), from 2006.
TEST(EclipseList, FromNasaCatalogues) {
  EclipseList list;
  ASSERT_EQ(ListYearEclipses(&list, 6, 2006, 1, 1), 6);
  struct Row {
    int kind, type, year, month, day;
  } rows[] = {{0, 1, 2006, 3, 14}, {1, 4, 2006, 3, 29}, {0, 2, 2006, 9, 7},
              {1, 3, 2006, 9, 22}, {0, 4, 2007, 3, 3},  {1, 2, 2007, 3, 19}};
  for (int i = 0; i < 6; ++i) {
    const EclipseRecord& r = list.records[i];
    EXPECT_EQ(r.kind, rows[i].kind) << i;
    EXPECT_EQ(r.type, rows[i].type) << i;
    EXPECT_EQ(r.year * 10000 + r.month * 100 + r.day, rows[i].year * 10000 + rows[i].month * 100 + rows[i].day)
        << i;
    EXPECT_EQ(r.separation, -1);
    if (r.kind == 1) {
      EXPECT_EQ(r.duration, 0);
    }
  }
}

// The lunar durations by phase: penumbral P1-P4, partial U1-U4, total U2-U3.
TEST(EclipseList, LunarDurationsFollowThePhases) {
  EclipseList list;
  ListYearEclipses(&list, 6, 2006, 1, 1);
  int lunation = 0;
  const int y = 2006, m = 1, d = 1;
  MoonPhaseAndEclipse(0.0, 0, nullptr, nullptr, &lunation, &d, &m, &y, 0, 0, nullptr);
  int checked = 0;
  for (; checked < 3; ++lunation) {
    LunarPhaseEvent full;
    ASSERT_TRUE(LunarPhaseEventOf(lunation, 0.5, true, DeltaT(y, m, d), &full));
    if (full.type == kEclipseNone) continue;
    const LunarEclipseContacts& c = full.contacts;
    double days = c.p4 - c.p1;
    if (full.type == kEclipsePartial) days = c.u4 - c.u1;
    if (full.type == kEclipseTotal) days = c.u3 - c.u2;
    const EclipseRecord& r = list.records[2 * checked];
    ASSERT_EQ(r.kind, 0);
    EXPECT_EQ(r.type, full.type);
    EXPECT_NEAR(r.duration, days * 86400.0, 1.0) << checked;
    ++checked;
  }
}

// A lunation with a solar and a lunar eclipse can bring one more: the
// annular eclipse of 2020 June 21 is the sixth, the penumbral of July 5 the
// seventh. A wanted count above 14 is held to 14.
TEST(EclipseList, CountsAndCapacity) {
  EclipseList list;
  ASSERT_EQ(ListYearEclipses(&list, 6, 2019, 7, 1), 7);
  EXPECT_EQ(list.records[5].kind, 1);
  EXPECT_EQ(list.records[5].month * 100 + list.records[5].day, 621);
  EXPECT_EQ(list.records[6].kind, 0);
  EXPECT_EQ(list.records[6].month * 100 + list.records[6].day, 705);

  const int n = ListYearEclipses(&list, 40, 2019, 7, 1);
  EXPECT_GE(n, 14);
  EXPECT_LE(n, kEclipseListCapacity);
  for (int i = 1; i < n; ++i) {
    const EclipseRecord& a = list.records[i - 1];
    const EclipseRecord& b = list.records[i];
    EXPECT_LT(DateToJD(a.year, a.month, a.day), DateToJD(b.year, b.month, b.day) + 1) << i;
  }
}

// Lunation 0 (January 2000) is a lunation like the others, not a request to
// derive the lunation from the start date again: a list started in November
// 1999 (lunation -1) goes on into 2000 instead of returning to lunation -1.
TEST(EclipseList, ListAcrossLunationZero) {
  EclipseList list;
  ListYearEclipses(&list, 4, 1999, 11, 10);
  EXPECT_EQ(list.records[0].year * 100 + list.records[0].month, 200001);  // lunar, 2000 January 21
  for (int i = 1; i < list.count; ++i) {
    EXPECT_FALSE(list.records[i].year == list.records[i - 1].year &&
                 list.records[i].month == list.records[i - 1].month &&
                 list.records[i].day == list.records[i - 1].day)
        << i;
  }
}

// NASA's gamma of two lunar eclipses: the least separation of the Moon from
// the shadow's centre is |gamma| times the Moon's horizontal parallax.
TEST(EclipseList, LunarGreatestAgainstNasaGamma) {
  struct Case {
    int year, month, day;
    double gamma;
  } cases[] = {{2022, 11, 8, 0.2570}, {2025, 3, 14, 0.3485}};
  WorstError worst("least separation", "%");
  for (const Case& k : cases) {
    ResetEclipseEngine();
    EclipseList list;
    int y = k.year, m = k.month, d = k.day;
    AddDays(&y, &m, &d, -20);  // the list starts with the lunation of the next new moon
    ListYearEclipses(&list, 2, y, m, d);
    const EclipseRecord* r = list.records[0].kind == 0 ? &list.records[0] : &list.records[1];
    ASSERT_EQ(r->day, k.day);
    double separation = 0.0;
    const double jd = LunarEclipseGreatest(r->year, r->month, r->day, r->hour, r->minute, r->second, &separation);
    EXPECT_NEAR(jd, DateTimeToJD(r->year, r->month, r->day, r->hour, r->minute, r->second, 0), 0.1);
    double lon, lat, dist;
    MoonEclipticPosition((jd + DeltaT(k.year, k.month, k.day) / 86400.0 - 2451545.0) / 36525.0, &lon, &lat, &dist);
    const double parallax = std::asin(6378.14 / (dist * 149597870.0)) * kRadToArcsec;
    const double err = std::fabs(separation / (k.gamma * parallax) - 1.0) * 100.0;
    worst.Add(err, k.year);
    EXPECT_LT(err, 2.0) << k.year << " " << separation;
    EXPECT_EQ(FastEphemerisFlag, 0);
  }
  worst.Report();
  ResetEclipseEngine();
}

// A refined instant before 0 h of the record's date keeps the date; hour,
// minute and second still add up to the instant, with minute and second in
// 0..59.
TEST(EclipseList, RefinedInstantBeforeMidnight) {
  ResetEclipseEngine();
  EclipseList list;
  list.count = 1;
  EclipseRecord& r = list.records[0];
  r.kind = 1;
  r.type = 4;
  r.year = 2024;
  r.month = 4;
  r.day = 9;  // the eclipse of April 8, 18:17 UT, as hour -6 of April 9
  r.hour = -6;
  r.minute = 0;
  r.separation = -1;
  EclipseCircumstances c;
  BesselianFit fit;
  EclipseSelection sel;
  ComputeSelectedEclipse(&list, 0, &c, &fit, &sel);
  EXPECT_EQ(r.day, 9);
  EXPECT_EQ(r.hour, -6);
  EXPECT_GE(r.minute, 0);
  EXPECT_LT(r.minute, 60);
  EXPECT_GE(r.second, 0);
  EXPECT_LT(r.second, 60);
  EXPECT_NEAR(r.hour + r.minute / 60.0 + r.second / 3600.0, 18.28 - 24.0, 0.05);
  EXPECT_EQ(sel.hour, -6);
  EXPECT_GE(r.separation, 0);
  ResetEclipseEngine();
}

TEST(EclipseList, RowOutsideTheList) {
  EclipseList list;
  ListYearEclipses(&list, 2, 2006, 1, 1);
  EclipseCircumstances c;
  BesselianFit fit;
  EclipseSelection sel;
  EXPECT_EQ(ComputeSelectedEclipse(&list, -1, &c, &fit, &sel), 0);
  EXPECT_EQ(ComputeSelectedEclipse(&list, list.count, &c, &fit, &sel), 0);
}

// Greatest eclipse of every eclipse of 2017-2030 with the program's own Delta
// T (observed values to the last year known, then the curve on from them)
// against astronomy-engine given the published Delta T (USNO determinations
// to 2026, its predictions after): tests/reference/eclipses_astronomy_engine.js.
// The device clock is in 1990, so that no user's value takes part. The
// engine's greatest eclipse and astronomy-engine's peak (least distance of
// the shadow's axis from the Earth's centre) part by up to 9 s for the Sun,
// 14 s for a penumbral eclipse of the Moon. With Delta T 30-36 s too large
// after 2006 the times came out that much early.
TEST(EclipseList, GreatestEclipsesOf2017To2030WithObservedDeltaT) {
  const DeltaTOf clockElsewhere(1990, 57.0);
  const ReferenceTable table("eclipses_2017_2030.csv");
  struct Found {
    int kind;
    double jd;
  };
  std::vector<Found> found;
  for (int year = 2017; year <= 2030; ++year) {
    ResetEclipseEngine();
    EclipseList list;
    ListYearEclipses(&list, 9, year, 1, 1);  // a year has at most 7
    for (int i = 0; i < list.count; ++i) {
      EclipseCircumstances c;
      BesselianFit fit;
      EclipseSelection sel;
      ComputeSelectedEclipse(&list, i, &c, &fit, &sel);
      const EclipseRecord& r = list.records[i];
      found.push_back({r.kind, DateToJD(r.year, r.month, r.day) +
                                   (r.hour * 3600.0 + r.minute * 60.0 + r.second) / 86400.0});
    }
  }
  WorstError solar("solar greatest eclipse against astronomy-engine", "s"),
      lunar("lunar greatest eclipse against astronomy-engine", "s");
  for (const auto& row : table) {
    const int kind = row.text("body") == "sun" ? 1 : 0;
    int y = 0, m = 0, d = 0;
    ASSERT_EQ(std::sscanf(row.text("date").c_str(), "%d-%d-%d", &y, &m, &d), 3);
    const double jd = DateToJD(y, m, d) + row("peak_ut_s") / 86400.0;
    const Found* best = nullptr;
    for (const Found& f : found)
      if (f.kind == kind && (!best || std::fabs(f.jd - jd) < std::fabs(best->jd - jd))) best = &f;
    ASSERT_NE(best, nullptr);
    const double error = std::fabs(best->jd - jd) * 86400.0;
    (kind ? solar : lunar).Add(error, row.index());
    EXPECT_LT(error, kind ? 12.0 : 20.0) << row.text("body") << " " << row.text("date");
  }
  solar.Report();
  lunar.Report();
  ResetEclipseEngine();
}
