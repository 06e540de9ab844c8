// Calendar, sidereal time and horizon coordinates against independent
// references (ERFA, PyEphem's calendar, Python's datetime, Meeus chapter 7).
// The tables and the script that made them are in tests/reference/; the last
// column of every row is its tolerance. Each test prints its worst error.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "compute/altaz.h"
#include "compute/calendar.h"
#include "compute/sidereal.h"

namespace {

using Row = std::vector<double>;

std::vector<Row> LoadTable(const std::string& name, size_t columns) {
  std::vector<Row> rows;
  std::ifstream in(std::string(ORV_SOURCE_DIR) + "/tests/reference/" + name);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    Row row;
    std::istringstream fields(line);
    std::string field;
    while (std::getline(fields, field, ',')) row.push_back(std::stod(field));
    EXPECT_EQ(row.size(), columns) << name << ": " << line;
    if (row.size() == columns) rows.push_back(row);
  }
  EXPECT_FALSE(rows.empty()) << "missing table " << name;
  return rows;
}

int I(double v) { return static_cast<int>(v); }

void ReportWorst(const char* what, double worst, const char* unit) {
  std::printf("[ worst    ] %s: %.3g %s\n", what, worst, unit);
  ::testing::Test::RecordProperty(what, std::to_string(worst));
}

struct Fields {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  bool operator==(const Fields&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Fields& t) {
  return os << t.y << '-' << t.mo << '-' << t.d << ' ' << t.h << ':' << t.mi << ':' << t.s;
}
Fields Truncated(double jd) {
  Fields t;
  JDToDate(jd, &t.y, &t.mo, &t.d, &t.h, &t.mi, &t.s);
  return t;
}
Fields Rounded(double jd) {
  Fields t;
  JDToDateTime(jd, &t.y, &t.mo, &t.d, &t.h, &t.mi, &t.s);
  return t;
}

TEST(TimeReference, GregorianDatesAgainstErfaAndPython) {
  // year, month, day, jd, dow, leap, days_in_month, tol_days
  double worst = 0.0;
  for (const Row& r : LoadTable("time_gregorian_dates.csv", 8)) {
    const int y = I(r[0]), m = I(r[1]), d = I(r[2]);
    const double err = std::fabs(DateToJD(y, m, d) - r[3]);
    worst = std::max(worst, err);
    EXPECT_LE(err, r[7]) << y << '-' << m << '-' << d;
    EXPECT_EQ(Truncated(r[3]), (Fields{y, m, d}));
    EXPECT_EQ(DayOfWeek(y, m, d), I(r[4])) << y << '-' << m << '-' << d;
    EXPECT_EQ(IsLeapYear(y), I(r[5])) << y;
    EXPECT_EQ(DaysInMonth(y, m), I(r[6])) << y << '-' << m;
  }
  ReportWorst("DateToJD vs eraCal2jd", worst, "days");
}

TEST(TimeReference, JulianCalendarDatesAgainstPyEphem) {
  // year, month, day, jd, tol_days
  double worst = 0.0;
  for (const Row& r : LoadTable("time_julian_dates.csv", 5)) {
    const int y = I(r[0]), m = I(r[1]), d = I(r[2]);
    const double err = std::fabs(DateToJD(y, m, d) - r[3]);
    worst = std::max(worst, err);
    EXPECT_LE(err, r[4]) << y << '-' << m << '-' << d;
    EXPECT_EQ(Truncated(r[3]), (Fields{y, m, d}));
  }
  ReportWorst("DateToJD vs libastro (Julian calendar)", worst, "days");
}

TEST(TimeReference, MeeusChapter7) {
  // year, month, day, hour, minute, second, jd, tol_days
  double worst = 0.0;
  for (const Row& r : LoadTable("time_meeus_ch7.csv", 8)) {
    const Fields t{I(r[0]), I(r[1]), I(r[2]), I(r[3]), I(r[4]), I(r[5])};
    const double err = std::fabs(DateTimeToJD(t.y, t.mo, t.d, t.h, t.mi, t.s, 0) - r[6]);
    worst = std::max(worst, err);
    EXPECT_LE(err, r[7]) << t;
    EXPECT_EQ(Rounded(r[6]), t);
  }
  ReportWorst("DateTimeToJD vs Meeus ch. 7", worst, "days");
}

TEST(TimeReference, JulianDateToFieldsAgainstErfa) {
  // jd, six truncated fields, six rounded fields, tol
  for (const Row& r : LoadTable("time_jd_to_date.csv", 14)) {
    EXPECT_EQ(Truncated(r[0]), (Fields{I(r[1]), I(r[2]), I(r[3]), I(r[4]), I(r[5]), I(r[6])}))
        << std::fixed << r[0];
    EXPECT_EQ(Rounded(r[0]), (Fields{I(r[7]), I(r[8]), I(r[9]), I(r[10]), I(r[11]), I(r[12])}))
        << std::fixed << r[0];
  }
}

TEST(TimeReference, DateTimeToJDWithOffsetAgainstErfa) {
  // year, month, day, hour, minute, second, offset, jd, tol_days
  double worst = 0.0;
  for (const Row& r : LoadTable("time_datetime_to_jd.csv", 9)) {
    const double jd = DateTimeToJD(I(r[0]), I(r[1]), I(r[2]), I(r[3]), I(r[4]), I(r[5]), I(r[6]));
    const double err = std::fabs(jd - r[7]);
    worst = std::max(worst, err);
    EXPECT_LE(err, r[8]) << std::fixed << r[7];
  }
  ReportWorst("DateTimeToJD vs eraCal2jd + eraTf2d", worst, "days");
}

TEST(TimeReference, DateStepsAgainstPythonDatetime) {
  // year, month, day, hour, minute, step_minutes, 5 fields after it,
  // step_days, 3 fields after it, tol
  for (const Row& r : LoadTable("time_date_steps.csv", 16)) {
    Fields t{I(r[0]), I(r[1]), I(r[2]), I(r[3]), I(r[4]), 0};
    AddMinutes(&t.y, &t.mo, &t.d, &t.h, &t.mi, I(r[5]));
    EXPECT_EQ(t, (Fields{I(r[6]), I(r[7]), I(r[8]), I(r[9]), I(r[10]), 0}))
        << "from " << Fields{I(r[0]), I(r[1]), I(r[2]), I(r[3]), I(r[4]), 0} << " minutes "
        << I(r[5]);
    Fields u{I(r[0]), I(r[1]), I(r[2])};
    AddDays(&u.y, &u.mo, &u.d, I(r[11]));
    EXPECT_EQ(u, (Fields{I(r[12]), I(r[13]), I(r[14])}))
        << "from " << Fields{I(r[0]), I(r[1]), I(r[2])} << " days " << I(r[11]);
  }
}

TEST(TimeReference, SiderealTime0hAgainstErfaGmst82) {
  // year, month, day, gmst_hours, tol_hours
  double worst = 0.0;
  for (const Row& r : LoadTable("time_gmst0h.csv", 5)) {
    const double err = std::fabs(SiderealTime0h(I(r[0]), I(r[1]), I(r[2])) - r[3]);
    worst = std::max(worst, err);
    EXPECT_LE(err, r[4]) << I(r[0]) << '-' << I(r[1]) << '-' << I(r[2]);
  }
  ReportWorst("SiderealTime0h vs eraGmst82", worst * 3600.0, "s");
}

TEST(TimeReference, LocalSiderealTimeAgainstErfaGmst82) {
  // year, month, day, hour, minute, second, lon_west_deg, offset, lst_hours, tol_hours
  double worst = 0.0;
  for (const Row& r : LoadTable("time_lst.csv", 10)) {
    const double lst = LocalSiderealTime(I(r[0]), I(r[1]), I(r[2]), I(r[3]), I(r[4]), I(r[5]),
                                         r[6], I(r[7]));
    EXPECT_GE(lst, 0.0);
    EXPECT_LE(lst, 24.0);
    const double err = std::fabs(std::remainder(lst - r[8], 24.0));
    worst = std::max(worst, err);
    EXPECT_LE(err, r[9]) << Fields{I(r[0]), I(r[1]), I(r[2]), I(r[3]), I(r[4]), I(r[5])};
  }
  ReportWorst("LocalSiderealTime vs eraGmst82", worst * 3600.0, "s");
}

TEST(TimeReference, AltitudeAzimuthAgainstErfaHd2ae) {
  // lst_hours, ra_hours, dec_deg, lat_deg, alt_deg, az_deg, tol_deg
  double worstAlt = 0.0, worstAz = 0.0;
  for (const Row& r : LoadTable("time_altaz.csv", 7)) {
    const double alt = AltitudeDeg(r[0], r[1], r[2], r[3]);
    const double az = AzimuthDeg(r[0], r[1], r[2], r[3]);
    const double altErr = std::fabs(alt - r[4]);
    const double azErr = std::fabs(std::remainder(az - r[5], 360.0));
    worstAlt = std::max(worstAlt, altErr);
    worstAz = std::max(worstAz, azErr);
    EXPECT_LE(altErr, r[6]) << r[0] << ' ' << r[1] << ' ' << r[2] << ' ' << r[3];
    EXPECT_LE(azErr, r[6]) << r[0] << ' ' << r[1] << ' ' << r[2] << ' ' << r[3];
  }
  ReportWorst("AltitudeDeg vs eraHd2ae", worstAlt, "deg");
  ReportWorst("AzimuthDeg vs eraHd2ae", worstAz, "deg");
}

}  // namespace
