// The selected solar eclipse against NASA's published Besselian elements and
// greatest eclipse (eclipse.gsfc.nasa.gov, Espenak), with the Delta T NASA
// used.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <map>
#include <string>

#include "compute/calendar.h"
#include "ephemeris/delta_t.h"
#include "eclipse/besselian.h"
#include "eclipse/eclipse_info.h"
#include "eclipse/eclipse_instant.h"
#include "eclipse/eclipse_list.h"
#include "eclipse/eclipse_local.h"
#include "tests/eclipse/eclipse_support.h"
#include "tests/support/info_recorder.h"
#include "tests/support/reference_table.h"

namespace {

struct SolarSelected {
  EclipseList list;
  int row = -1;
  EclipseCircumstances c;
  BesselianFit fit;
  EclipseSelection sel;
};

// The first solar eclipse listed from two days before the date, computed.
SolarSelected SelectSolar(int year, int month, int day) {
  SolarSelected s;
  int y = year, m = month, d = day;
  AddDays(&y, &m, &d, -2);
  ListYearEclipses(&s.list, 3, y, m, d);
  for (int i = 0; i < s.list.count; ++i) {
    if (s.list.records[i].kind == 1) {
      s.row = i;
      break;
    }
  }
  EXPECT_GE(s.row, 0);
  if (s.row >= 0) {
    EXPECT_EQ(ComputeSelectedEclipse(&s.list, s.row, &s.c, &s.fit, &s.sel), 1);
  }
  return s;
}

double Dms(int d, int m) { return d + m / 60.0; }

int YearOf(const ReferenceTable::Row& row) { return std::atoi(row.text("date").c_str()); }

// The solar eclipse of a reference row's date, selected with the row's Delta
// T, which holds while this lives; `ok` when it is that date's.
struct RowEclipse {
  explicit RowEclipse(const ReferenceTable::Row& row) : deltaT(YearOf(row), row("delta_t_s")) {
    int y = 0, m = 0, d = 0;
    EXPECT_EQ(std::sscanf(row.text("date").c_str(), "%d-%d-%d", &y, &m, &d), 3);
    ResetEclipseEngine();
    s = SelectSolar(y, m, d);
    ok = s.row >= 0 && record().year * 10000 + record().month * 100 + record().day == y * 10000 + m * 100 + d;
  }
  const EclipseRecord& record() const { return s.list.records[s.row]; }
  DeltaTOf deltaT;
  SolarSelected s;
  bool ok = false;
};

}  // namespace

TEST(Besselian, FitAgainstNasaElements) {
  struct Value {
    const char* name;
    double ours, nasa, tol;
  };
  struct Case {
    int year, month, day;
    double deltaT;
  } cases[] = {{2024, 4, 8, 70.6}, {2017, 8, 21, 70.3}, {2023, 10, 14, 70.6}};
  for (const Case& k : cases) {
    const DeltaTOf deltaT(k.year, k.deltaT);
    ResetEclipseEngine();
    const SolarSelected s = SelectSolar(k.year, k.month, k.day);
    const BesselianFit& f = s.fit;
    EXPECT_EQ(f.t0, 18.0);
    std::vector<Value> values;
    if (k.year == 2024) {
      values = {{"x0", f.x[0], -0.318157, 0.003},   {"x1", f.x[1], 0.5117105, 3e-4},
                {"x2", f.x[2], 0.0000326, 5e-5},    {"x3", f.x[3], -0.0000085, 5e-5},
                {"y0", f.y[0], 0.219747, 0.003},    {"y1", f.y[1], 0.2709586, 3e-4},
                {"y2", f.y[2], -0.0000594, 5e-5},   {"y3", f.y[3], -0.0000047, 5e-5},
                {"d0", f.d[0], 7.5862, 0.003},      {"d1", f.d[1], 0.014844, 1e-4},
                {"mu0", f.mu[0], 89.59122, 0.01},   {"mu1", f.mu[1], 15.004084, 1e-4},
                {"l1_0", f.l1[0], 0.535813, 1e-4},  {"l1_1", f.l1[1], 0.0000618, 1e-4},
                {"l1_2", f.l1[2], -0.0000128, 1e-4},
                // Our Moon's radius k 0.2725076 against NASA's 0.272281 for
                // the umbra accounts for about -2.3e-4.
                {"l2_0", f.l2[0], -0.010274, 3e-4}, {"l2_1", f.l2[1], 0.0000615, 3e-4},
                {"l2_2", f.l2[2], -0.0000127, 3e-4}, {"tanf1", f.tanF1, 0.0046683, 1e-6},
                {"tanf2", f.tanF2, 0.004645, 1e-6}};
    } else if (k.year == 2017) {
      values = {{"x0", f.x[0], -0.129571, 0.003},  {"x1", f.x[1], 0.5406426, 3e-4},
                {"y0", f.y[0], 0.485416, 0.003},   {"y1", f.y[1], -0.14164, 3e-4},
                {"d0", f.d[0], 11.86696, 0.003},   {"l1_0", f.l1[0], 0.542093, 1e-4},
                {"l2_0", f.l2[0], -0.004025, 3e-4}, {"mu0", f.mu[0], 89.24543, 0.01},
                {"tanf1", f.tanF1, 0.0046222, 1e-6}, {"tanf2", f.tanF2, 0.0045992, 1e-6}};
    } else {
      values = {{"x0", f.x[0], 0.169751, 0.003}, {"y0", f.y[0], 0.334837, 0.003},
                {"d0", f.d[0], -8.24419, 0.003}, {"l2_0", f.l2[0], 0.018083, 3e-4},
                {"mu0", f.mu[0], 93.5017, 0.01}};
    }
    double worst = 0.0;
    const char* worstName = "";
    for (const Value& v : values) {
      const double err = std::fabs(v.ours - v.nasa);
      EXPECT_LE(err, v.tol) << k.year << " " << v.name << " " << v.ours;
      if (err / v.tol > worst) {
        worst = err / v.tol;
        worstName = v.name;
      }
    }
    std::printf("[ worst    ] Besselian %d: %s at %.2f of its tolerance\n", k.year, worstName, worst);
  }
  ResetEclipseEngine();
}

// mu is kept unreduced at the samples: about 15 degrees an hour, no jump.
TEST(Besselian, HourAngleGrowsSteadily) {
  ResetEclipseEngine();
  EclipseSetFastEphemeris(0);
  EclipsePrepareInstant(2024, 4, 8, 18, 0, 0);
  double previous = 0.0;
  for (int i = -4; i <= 4; ++i) {
    BesselianInstant b;
    BesselianElements(&b, 2024, 4, 8, 18, 60 * i, 0);
    if (i > -4) {
      EXPECT_NEAR(b.mu - previous, 15.0, 0.01) << i;
    }
    EXPECT_LT(b.l2, 0.0);  // total at every sample
    previous = b.mu;
  }
  ResetEclipseEngine();
}

// At NASA's instant of greatest eclipse, from the engine and from the fit.
TEST(SolarEclipse, GreatestEclipseAgainstNasa) {
  struct Case {
    int year, month, day, hour, minute, second;
    double deltaT, lat, lonW, magnitude, duration, width;  // width 0: not given
  } cases[] = {
      {2024, 4, 8, 18, 17, 18, 70.6, Dms(25, 17), Dms(104, 8), 1.0566, 268, 197.5},
      {2017, 8, 21, 18, 25, 30, 70.3, Dms(36, 58), Dms(87, 40), 1.0306, 160, 115},
      {2023, 10, 14, 17, 59, 30, 70.6, Dms(11, 22), Dms(83, 6), 0.9520, 317, 0},
      // The Moon near longitude 0: the tables must not interpolate across a turn.
      {2015, 3, 20, 9, 45, 39, 68.0, Dms(64, 26), Dms(6, 35), 1.0445, 167, 463},
  };
  WorstError place("greatest eclipse place", "deg"), duration("central duration", "%"),
      width("path width", "%"), ratio("diameter ratio", "");
  for (const Case& k : cases) {
    const DeltaTOf deltaT(k.year, k.deltaT);
    ResetEclipseEngine();
    SolarSelected s = SelectSolar(k.year, k.month, k.day);
    EclipseCircumstances c;
    ASSERT_EQ(EclipseCircumstancesAt(&c, k.year, k.month, k.day, k.hour, k.minute, k.second), 1) << k.year;
    const double t = k.hour + k.minute / 60.0 + k.second / 3600.0;
    double lat, lon, dur, wid;
    ASSERT_EQ(CentralLineCircumstances(s.fit, t, k.deltaT, &lat, &lon, &dur, &wid), 1) << k.year;
    const struct {
      const char* method;
      double lat, lon, duration, width;
    } results[] = {{"engine", c.latitude, c.longitude, c.centralDuration - 0.5, static_cast<double>(c.pathWidth)},
                   {"fit", lat, lon, dur, wid}};
    for (const auto& r : results) {
      const double dPlace = std::max(std::fabs(r.lat - k.lat), std::fabs(r.lon - k.lonW));
      EXPECT_LT(dPlace, 0.3) << k.year << " " << r.method << " " << r.lat << " " << r.lon;
      place.Add(dPlace, k.year);
      const double dDur = std::fabs(r.duration / k.duration - 1.0) * 100.0;
      EXPECT_LT(dDur, 4.0) << k.year << " " << r.method << " " << r.duration;
      duration.Add(dDur, k.year);
      if (k.width > 0) {
        const double dWidth = std::fabs(r.width / k.width - 1.0) * 100.0;
        EXPECT_LT(dWidth, 5.0) << k.year << " " << r.method << " " << r.width;
        width.Add(dWidth, k.year);
      }
    }
    // NASA's magnitude of a central eclipse is the ratio of the diameters.
    const double k2 = 2.0 * (c.magnitude - 0.50005);
    EXPECT_NEAR(k2, k.magnitude, 0.002) << k.year;
    ratio.Add(std::fabs(k2 - k.magnitude), k.year);
    EXPECT_GE(c.longitude, -180.0);
    EXPECT_LT(c.longitude, 180.0);
  }
  place.Report();
  duration.Report();
  width.Report();
  ratio.Report();
  ResetEclipseEngine();
}

// Eclipses whose axis misses the Earth: no central point, no line, no NaN.
TEST(SolarEclipse, NonCentralEclipsesHaveNoCentralLine) {
  struct Case {
    int year, month, day;
  } cases[] = {{2014, 4, 29}, {2043, 4, 9}};
  for (const Case& k : cases) {
    ResetEclipseEngine();
    SolarSelected s;
    s.c.latitude = 12.0;
    s.c.longitude = 34.0;
    s.c.centralDuration = 100.5;  // an earlier eclipse's, not this one's
    s.sel.placeLatitude = 12.0;
    s.sel.globeTilt = 5;
    int y = k.year, m = k.month, d = k.day;
    AddDays(&y, &m, &d, -2);
    ListYearEclipses(&s.list, 3, y, m, d);
    s.row = s.list.records[0].kind == 1 ? 0 : 1;
    ASSERT_EQ(s.list.records[s.row].kind, 1);
    ComputeSelectedEclipse(&s.list, s.row, &s.c, &s.fit, &s.sel);
    EXPECT_FALSE(s.sel.central) << k.year;
    EXPECT_EQ(s.sel.placeLatitude, 12.0);
    EXPECT_EQ(s.sel.globeTilt, 5);
    EXPECT_EQ(s.c.latitude, 12.0);
    EXPECT_EQ(s.list.records[s.row].duration, 0);
    const EclipseRecord& r = s.list.records[s.row];
    EclipseCircumstances c;
    EXPECT_EQ(EclipseCircumstancesAt(&c, r.year, r.month, r.day, r.hour, r.minute, r.second), 0) << k.year;
    const double deltaT = DeltaT(r.year, r.month, r.day);
    double begins = -7, ends = -7, lat = -7, lon = -7, dur = -7, width = -7;
    EXPECT_EQ(CentralLineEnds(s.fit, deltaT, &begins, &ends), 0) << k.year;
    EXPECT_EQ(begins, -7);
    const double tg = r.hour + r.minute / 60.0 + r.second / 3600.0;
    EXPECT_EQ(CentralLineCircumstances(s.fit, tg, deltaT, &lat, &lon, &dur, &width), 0) << k.year;
    EXPECT_EQ(lat, -7);
    for (int side = -1; side <= 1; side += 2) {
      for (double lonW = -180; lonW < 180; lonW += 15) {
        for (double q : {0.0, 1.0}) EXPECT_FALSE(std::isnan(CentralLinePosition(s.fit, lonW, 0, q, deltaT, side)));
        double t = tg;
        BesselianLocal local;
        BesselianLocalCircumstances(s.fit, side, 10.0 * side, lonW, 0.0, deltaT, &t, &local);
        EXPECT_FALSE(std::isnan(t));
        EXPECT_FALSE(std::isnan(local.magnitude));
      }
    }
  }
  ResetEclipseEngine();
}

// The axis point's longitude stays in [-180, 180) far from J2000.0, where
// the unreduced sidereal time is large.
TEST(SolarEclipse, LongitudeReducedFarFromJ2000) {
  for (int year : {1650, 2450}) {
    ResetEclipseEngine();
    EclipseList list;
    ListYearEclipses(&list, 8, year, 1, 1);
    int central = 0;
    for (int i = 0; i < list.count; ++i) {
      EclipseCircumstances c;
      BesselianFit fit;
      EclipseSelection sel;
      if (list.records[i].kind != 1) continue;
      ComputeSelectedEclipse(&list, i, &c, &fit, &sel);
      if (!sel.central) continue;
      ++central;
      EXPECT_GE(c.longitude, -180.0) << year;
      EXPECT_LT(c.longitude, 180.0) << year;
      EXPECT_LE(std::fabs(c.latitude), 90.0);
    }
    EXPECT_GT(central, 0) << year;
  }
  ResetEclipseEngine();
}

TEST(SolarEclipse, StorePlaceKeepsPolesAndReducesLongitude) {
  struct Case {
    double lat, lon, wantLat, wantLon;
  } cases[] = {{90, 300, 90, -60}, {-90, -200, -90, 160}, {45, 180, 45, -180}, {10, -540, 10, -180}};
  for (const Case& k : cases) {
    EclipseEngine.latitude = k.lat;
    EclipseEngine.longitude = k.lon;
    EclipseCircumstances c;
    EclipseStorePlace(&c);
    EXPECT_EQ(c.latitude, k.wantLat);
    EXPECT_EQ(c.longitude, k.wantLon) << k.lon;
  }
  ResetEclipseEngine();
}

// The outline table: nothing at or below 25 s, 4 entries to 45 s, 8 above;
// offsets grow as the durations fall.
TEST(SolarEclipse, OutlineTableLength) {
  struct Case {
    double duration;
    int entries;
  } cases[] = {{20, 0}, {25, 0}, {30, 4}, {44, 4}, {50, 8}, {270, 8}};
  for (const Case& k : cases) {
    // A round shadow of radius 100 km moving north.
    EclipseEngine.centralDuration = k.duration;
    EclipseEngine.ellipseA = EclipseEngine.ellipseC = 1e-4;
    EclipseEngine.ellipseB = 0.0;
    EclipseEngine.sinZ = 0.0;
    EclipseEngine.cosZ = EclipseEngine.cosZTheta = 1.0;
    EclipseEngine.sinZTheta = 0.0;
    EclipseCircumstances c;
    UmbraOutline(&c, 100.0, 100.0);
    int n = 0;
    while (n < 9 && c.outlineDuration[n] != 0) ++n;
    EXPECT_EQ(n, k.entries) << k.duration;
    for (int i = 1; i < n; ++i) {
      EXPECT_LT(c.outlineDuration[i], c.outlineDuration[i - 1]);
      EXPECT_GE(c.outlineOffset[i], c.outlineOffset[i - 1]);
    }
    // A circle: the duration at offset w is D sqrt(1 - (w/100)^2).
    for (int i = 0; i < n; ++i) {
      const double w = 100.0 * std::sqrt(1.0 - std::pow(c.outlineDuration[i] / k.duration, 2));
      EXPECT_NEAR(c.outlineOffset[i], w, 1.5) << k.duration << " " << i;
    }
  }
  ResetEclipseEngine();
}

// At NASA's point of greatest eclipse of 2024 April 8.
TEST(LocalCircumstances, GreatestEclipseAtNasaPoint) {
  const DeltaTOf deltaT(2024, 70.6);
  ResetEclipseEngine();
  SolarSelected s = SelectSolar(2024, 4, 8);
  const EclipseRecord& r = s.list.records[s.row];
  EclipseCircumstances c;
  c.obscuration = 37;
  EclipseGreatestLocal(&c, r.year, r.month, r.day, r.hour, r.minute, Dms(25, 17), Dms(104, 8));
  const double greatestErr = std::fabs(c.greatest - (18 + 17 / 60.0 + 18 / 3600.0)) * 3600.0;
  const double total = (c.centralEnds - c.centralBegins) * 3600.0;
  std::printf("[ worst    ] local 2024: greatest %.1f s, total phase %.1f s (NASA 268 s)\n", greatestErr, total);
  EXPECT_LT(greatestErr, 30.0);
  EXPECT_NEAR(total / 268.0, 1.0, 0.04);
  EXPECT_GT(c.magnitude, 1.0);
  EXPECT_EQ(c.obscuration, 100);
  EXPECT_LT(c.partialBegins, c.centralBegins);
  EXPECT_GT(c.partialEnds, c.centralEnds);

  // Consistency check of two methods of the engine (no outside reference):
  // the Besselian iteration's partial contacts against the search's.
  const double lat = Dms(25, 17), lon = Dms(104, 8), dt = 70.6;
  double tg = r.hour + r.minute / 60.0 + r.second / 3600.0;
  BesselianLocal local;
  for (int i = 0; i < 5; ++i) ASSERT_EQ(BesselianLocalCircumstances(s.fit, 0, lat, lon, 0, dt, &tg, &local), 1);
  double contacts[2];
  for (int side = 0; side < 2; ++side) {
    double t = tg;
    for (int i = 0; i < 5; ++i) {
      ASSERT_EQ(BesselianLocalCircumstances(s.fit, side ? 1 : -1, lat, lon, 0, dt, &t, &local), 1);
    }
    contacts[side] = t;
  }
  const double firstErr = std::fabs(contacts[0] - c.partialBegins) * 60.0;
  const double lastErr = std::fabs(contacts[1] - c.partialEnds) * 60.0;
  std::printf("[ worst    ] Besselian against search: first contact %.2f min, last %.2f min\n", firstErr, lastErr);
  EXPECT_LT(firstErr, 1.0);
  EXPECT_LT(lastErr, 1.0);
  EXPECT_NEAR(tg, c.greatest, 1.0 / 60.0);
  ResetEclipseEngine();
}

// Sydney (33.8597 S, 151.2048 E), where the eclipses of 2013-05-10 and
// 2038-12-26 begin on the UT day before: against astronomy-engine with the
// same Delta T (tests/reference/eclipses_astronomy_engine.js). Times before
// 0 h of the eclipse's date are hours below 0; -1 once read as "absent" and
// a greatest eclipse at -1.05 h was dropped. The texts carry the date.
TEST(LocalCircumstances, SydneyContactsBeforeTheEclipsesDate) {
  const ReferenceTable table("eclipse_local_sydney.csv");
  struct Case {
    const char* searchFrom;
    int year, month, day;  // the eclipse's UT date (greatest on the axis)
    const char* firstText;  // the Info view's text of the first contact
  };
  const Case cases[] = {{"2013-05-01", 2013, 5, 10, "05/09 21:"}, {"2038-12-20", 2038, 12, 26, "12/25 23:"}};
  WorstError worst("Sydney local times against astronomy-engine", "s");
  for (const Case& k : cases) {
    std::map<std::string, const ReferenceTable::Row*> events;
    for (const auto& row : table)
      if (row.text("search_from") == k.searchFrom) events[row.text("event")] = &row;
    ASSERT_EQ(events.size(), 3u) << k.searchFrom;
    const DeltaTOf deltaT(k.year, (*events["peak"])("delta_t_s"));
    Preferences.RaFormat = 1;  // hh:mm:ss (put back with the settings)
    ResetEclipseEngine();
    SolarSelected s = SelectSolar(k.year, k.month, k.day);
    const EclipseRecord& r = s.list.records[s.row];
    ASSERT_EQ(r.year * 10000 + r.month * 100 + r.day, k.year * 10000 + k.month * 100 + k.day);
    EclipseCircumstances c;
    EclipseGreatestLocal(&c, r.year, r.month, r.day, r.hour, r.minute, -33.8597, -151.2048);
    const double day0 = DateToJD(r.year, r.month, r.day);
    const struct {
      const char* event;
      double hours;
      double tolerance;  // s: astronomy-engine's radii are smaller and its Moon 4.7" ahead in 2038
    } times[] = {{"partial_begin", c.partialBegins, 20}, {"peak", c.greatest, 30}, {"partial_end", c.partialEnds, 20}};
    for (const auto& t : times) {
      const auto& row = *events[t.event];
      ASSERT_TRUE(EclipseTimeGiven(t.hours)) << k.searchFrom << " " << t.event;
      int y = 0, m = 0, d = 0;
      ASSERT_EQ(std::sscanf(row.text("date").c_str(), "%d-%d-%d", &y, &m, &d), 3);
      const double error = std::fabs((day0 + t.hours / 24.0) - (DateToJD(y, m, d) + row("ut_s") / 86400.0)) * 86400.0;
      worst.Add(error, row.index());
      EXPECT_LT(error, t.tolerance) << k.searchFrom << " " << t.event;
    }
    EXPECT_LT(c.partialBegins, 0.0) << k.searchFrom;
    EXPECT_NEAR(c.altitude, (*events["peak"])("altitude_deg"), 0.5) << k.searchFrom;
    char text[48];
    EXPECT_TRUE(EclipseContactText(text, sizeof text, r, c.partialBegins));
    EXPECT_EQ(std::string(text).rfind(k.firstText, 0), 0u) << text;
    EXPECT_FALSE(EclipseContactText(text, sizeof text, r, kEclipseNoTime));
    EXPECT_STREQ(text, "--:--:--");
  }
  worst.Report();
  ResetEclipseEngine();
}

// The contacts at places where the eclipse is total, annular, deep, shallow
// or low in the sky, against astronomy-engine's Sun and Moon with the radii
// this program takes (tests/reference/eclipse_contacts.csv). A contact was
// once interpolated linearly between steps of 18 minutes, 72 s off where
// the eclipse is shallow (Reykjavik, 2 August 2027), and the annular phase
// ended at the diameters' ratio of the first contact instead of its own
// (Albuquerque, 14 October 2023, 12 s). The two ephemerides' Moons differ by
// 1 to 5 arcseconds (4.7" late in 2038), at half an arcsecond a second up to
// 10 s of time; these places of 2022-2030 differ by at most 7 s.
TEST(LocalCircumstances, ContactsAgainstAstronomyEngine) {
  const ReferenceTable table("eclipse_contacts.csv");
  WorstError worst("local contacts against astronomy-engine", "s");
  for (const auto& row : table) {
    SCOPED_TRACE(row.text("date") + " " + row.text("place"));
    const RowEclipse eclipse(row);
    ASSERT_TRUE(eclipse.ok);
    const EclipseRecord& r = eclipse.record();
    EclipseCircumstances c;
    EclipseGreatestLocal(&c, r.year, r.month, r.day, r.hour, r.minute, row("latitude"), -row("longitude_east"));
    const bool central = !row.text("c2_s").empty();
    ASSERT_EQ(EclipseTimeGiven(c.centralBegins), central);
    const struct {
      const char* column;
      double hours;
    } contacts[] = {{"c1_s", c.partialBegins}, {"c2_s", c.centralBegins}, {"c3_s", c.centralEnds},
                    {"c4_s", c.partialEnds}};
    for (const auto& k : contacts) {
      if (row.text(k.column).empty()) continue;
      const double error = k.hours * 3600 - row(k.column);
      EXPECT_LE(std::fabs(error), 8.0) << k.column;
      worst.Add(std::fabs(error), row.index());
    }
  }
  worst.Report();
  ResetEclipseEngine();
}

// Places on the eclipse map's pixel grid (the map view's taps): first
// contact, greatest and last contact against astronomy-engine. The search
// once started six hours before the greatest eclipse, where the place was
// out of the penumbra's reach, and found no first contact anywhere.
TEST(LocalCircumstances, MapPlacesAgainstAstronomyEngine) {
  const ReferenceTable table("eclipse_map_taps.csv");
  WorstError worst("map-tap local times against astronomy-engine", "s");
  for (const auto& row : table) {
    SCOPED_TRACE(row.text("date") + " " + row.text("place"));
    const RowEclipse eclipse(row);
    ASSERT_TRUE(eclipse.ok);
    const EclipseRecord& r = eclipse.record();
    BesselianLocalTimes local;
    BesselianLocalTimesAt(eclipse.s.fit, row("latitude"), row("longitude_west"), row("delta_t_s"),
                          r.hour + r.minute / 60.0, &local);
    const char* columns[3] = {"partial_begin_s", "peak_s", "partial_end_s"};
    for (int i = 0; i < 3; ++i) {
      ASSERT_TRUE(local.found[i]) << columns[i];
      const double error = std::fabs(local.times[i] * 3600.0 - row(columns[i]));
      worst.Add(error, row.index());
      EXPECT_LT(error, i == 1 ? 30.0 : 20.0) << columns[i];
    }
    EXPECT_NEAR(local.obscuration, 100.0 * row("obscuration"), 2.0);
  }
  worst.Report();
  ResetEclipseEngine();
}

// A place the penumbra never reaches finds nothing; it is no failure of the
// search for the places it does reach.
TEST(LocalCircumstances, MapPlaceOutsideThePenumbraFindsNothing) {
  const DeltaTOf deltaT(2006, 64.9);
  ResetEclipseEngine();
  const SolarSelected s = SelectSolar(2006, 3, 29);
  const EclipseRecord& r = s.list.records[s.row];
  BesselianLocalTimes local;
  BesselianLocalTimesAt(s.fit, -35.0, -150.0, 64.9, r.hour + r.minute / 60.0, &local);  // off Sydney
  EXPECT_FALSE(local.found[0] || local.found[1] || local.found[2]);
  ResetEclipseEngine();
}

TEST(LocalCircumstances, NoEclipseAtThePlace) {
  ResetEclipseEngine();
  SolarSelected s = SelectSolar(2024, 4, 8);
  const EclipseRecord& r = s.list.records[s.row];
  InfoRecorder info;
  EclipseCircumstances c;
  c.magnitude = 0.5;
  c.partialBegins = c.centralBegins = 3.0;
  EclipseGreatestLocal(&c, r.year, r.month, r.day, r.hour, r.minute, -50.0, 70.0);  // Patagonia
  ASSERT_EQ(info.messages().size(), 1u);
  EXPECT_EQ(info.messages()[0].text1, "No Eclipse found!");
  EXPECT_EQ(info.messages()[0].text2, "");
  EXPECT_EQ(c.partialBegins, kEclipseNoTime);
  EXPECT_EQ(c.centralBegins, kEclipseNoTime);
  EXPECT_FALSE(EclipseTimeGiven(c.partialBegins));
  EXPECT_EQ(c.magnitude, 0.5);

  // The Besselian contacts there: none, t unchanged, magnitude negative.
  for (int mode : {-1, 1}) {
    double t = 18.3;
    BesselianLocal local;
    EXPECT_EQ(BesselianLocalCircumstances(s.fit, mode, -50.0, 70.0, 0.0, 70.6, &t, &local), 0);
    EXPECT_EQ(t, 18.3);
    EXPECT_LT(local.magnitude, 0.0);
  }
  ResetEclipseEngine();
}

// A contact the magnitude never reaches ends after the search's bound.
TEST(LocalCircumstances, ContactSearchIsBounded) {
  ResetEclipseEngine();
  SelectSolar(2024, 4, 8);  // leaves the engine prepared for the date
  EclipseEngine.greatestUT = 18.3;
  EclipseEngine.greatestMagnitude = 1.0;
  EclipseEngine.latitude = 25.0;
  EclipseEngine.longitude = 104.0;
  double k = 0.0;
  EXPECT_EQ(EclipseContactSearch(EclipseEngine.daysToDate / 36525.0, kPartialContactStep, -1000.0, 0.0,
                                 kPartialContactSteps, &k),
            kEclipseNoTime);
  EXPECT_NEAR(EclipseEngine.utHours, 18.3 + 40 * 0.3, 1e-9);
  ResetEclipseEngine();
}

// At the ends of the central line the Sun is on the horizon: the shadow's
// ellipse stays finite (a at most 57 b), and so do the duration and speed.
TEST(SolarEclipse, EndsOfTheCentralLineStayFinite) {
  ResetEclipseEngine();
  SolarSelected s = SelectSolar(2024, 4, 8);
  const EclipseRecord& r = s.list.records[s.row];
  double begins, ends;
  ASSERT_EQ(CentralLineEnds(s.fit, DeltaT(r.year, r.month, r.day), &begins, &ends), 1);
  int hits = 0, misses = 0;
  for (double end : {begins, ends}) {
    const int from = static_cast<int>(end * 3600.0) - 120;
    for (int second = from; second <= from + 240; ++second) {
      EclipseCircumstances c;
      const int hit = EclipseCircumstancesAt(&c, r.year, r.month, r.day, 0, 0, second);
      (hit ? hits : misses)++;
      if (c.latitude == 0.0 && c.longitude == 0.0) continue;  // missed at the first instant: nothing written
      EXPECT_TRUE(std::isfinite(c.centralDuration)) << second;
      EXPECT_TRUE(std::isfinite(c.magnitude)) << second;
      EXPECT_LE(c.semiMajorAxis, 58 * c.shadowRadius + 1) << second;
      EXPECT_GE(c.speed, 0) << second;
    }
  }
  EXPECT_GT(hits, 0);
  EXPECT_GT(misses, 0);
  ResetEclipseEngine();
}

// The Sun's altitude at the contacts is the one an observer reads, refracted
// as elsewhere in the program: at Paris on 12 August 2026 the Sun's centre
// stands 0.5 degree below the horizon geometrically while it is seen on it.
// Against PyEphem's refraction for 1010 mbar and 10 C
// (tests/reference/eclipse_sun_refracted.csv); Bennett's formula and
// PyEphem's stay within 0.05 degree that near the horizon.
TEST(LocalCircumstances, SunAltitudeAtTheContactsIsRefracted) {
  const ReferenceTable table("eclipse_sun_refracted.csv");
  ASSERT_GE(table.size(), 10u);
  for (const ReferenceTable::Row& r : table) {
    SCOPED_TRACE(r.text("site") + " " + r.text("geometric"));
    const int y = static_cast<int>(r("year")), mo = static_cast<int>(r("month")), d = static_cast<int>(r("day"));
    const double t = r("ut_hours");
    const EclipseSunSeen seen = EclipseSunSeenFrom(y, mo, d, t, t + 1.0 / 3600, r("lat"), -r("lon_east"));
    EXPECT_NEAR(seen.atBegin, r("refracted"), 0.05);
    EXPECT_NEAR(EclipseSunAltitude(y, mo, d, t, r("lat"), -r("lon_east")), r("geometric"), 0.05);
    // Seen at or just under the horizon: the upper limb is up.
    if (r("geometric") >= -0.8) {
      EXPECT_TRUE(seen.visible);
    }
  }
}
