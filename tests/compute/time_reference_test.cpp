// Calendar, sidereal time and horizon coordinates against independent
// references (ERFA, PyEphem's calendar, Python's datetime, Meeus chapter 7).
// The tables and the script that made them are in tests/reference/; every
// row carries its tolerance. Each test prints its worst error and its row.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <string_view>

#include "compute/altaz.h"
#include "compute/calendar.h"
#include "compute/sidereal.h"
#include "tests/support/reference_table.h"

namespace {

using Row = ReferenceTable::Row;

// A whole-number cell.
int I(const Row& r, std::string_view column) { return static_cast<int>(r(column)); }

// Holds one calendar date and time. Every field starts at 0, so a value filled from date columns
// alone stands for 0:00:00 of that day, and comparing it with a converted Julian date checks the
// time of day as well.
struct Fields {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  bool operator==(const Fields&) const = default;
};
// GoogleTest prints a failed comparison through this operator, so a mismatch shows a readable date
// instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Fields& t) {
  return os << t.y << '-' << t.mo << '-' << t.d << ' ' << t.h << ':' << t.mi << ':' << t.s;
}
// Expected values for this conversion drop the part of a second left over; Rounded goes to the
// nearest second instead, so the two can differ by a second for the same Julian date.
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

// The date fields of a row: the columns prefix + "year" and so on.
Fields DateOf(const Row& r, const std::string& prefix = "") {
  return {I(r, prefix + "year"), I(r, prefix + "month"), I(r, prefix + "day")};
}
// Pass seconds = false for a table that has no second column: the column is then not looked up and
// s stays 0 on both sides of a comparison.
Fields DateTimeOf(const Row& r, const std::string& prefix = "", bool seconds = true) {
  Fields t = DateOf(r, prefix);
  t.h = I(r, prefix + "hour");
  t.mi = I(r, prefix + "minute");
  if (seconds) t.s = I(r, prefix + "second");
  return t;
}

TEST(TimeReference, GregorianDatesAgainstErfaAndPython) {
  WorstError worst("DateToJD vs eraCal2jd", "days");
  for (const Row& r : ReferenceTable("time_gregorian_dates.csv")) {
    const Fields t = DateOf(r);
    const double err = std::fabs(DateToJD(t.y, t.mo, t.d) - r("jd"));
    // The error is recorded before the check, and EXPECT_LE lets the loop go on after a failure,
    // so the report covers every row, failed ones included.
    worst.Add(err, r.index());
    EXPECT_LE(err, r("tol_days")) << t;
    // Since t is at midnight, a conversion that lands even slightly early fails here with 23:59:59
    // of the day before.
    EXPECT_EQ(Truncated(r("jd")), t);
    EXPECT_EQ(DayOfWeek(t.y, t.mo, t.d), I(r, "dow")) << t;
    EXPECT_EQ(IsLeapYear(t.y), I(r, "leap")) << t.y;
    EXPECT_EQ(DaysInMonth(t.y, t.mo), I(r, "days_in_month")) << t;
  }
  worst.Report();
}

TEST(TimeReference, JulianCalendarDatesAgainstPyEphem) {
  WorstError worst("DateToJD vs libastro (Julian calendar)", "days");
  for (const Row& r : ReferenceTable("time_julian_dates.csv")) {
    const Fields t = DateOf(r);
    const double err = std::fabs(DateToJD(t.y, t.mo, t.d) - r("jd"));
    worst.Add(err, r.index());
    EXPECT_LE(err, r("tol_days")) << t;
    EXPECT_EQ(Truncated(r("jd")), t);
  }
  worst.Report();
}

TEST(TimeReference, MeeusChapter7) {
  WorstError worst("DateTimeToJD vs Meeus ch. 7", "days");
  for (const Row& r : ReferenceTable("time_meeus_ch7.csv")) {
    const Fields t = DateTimeOf(r);
    const double err = std::fabs(DateTimeToJD(t.y, t.mo, t.d, t.h, t.mi, t.s, 0) - r("jd"));
    worst.Add(err, r.index());
    EXPECT_LE(err, r("tol_days")) << t;
    // A double near 2.4 million resolves about 4.7e-10 day, or 40 microseconds, so a whole second
    // may be stored a little low. Truncating could then give the second before, which is why the
    // rounded fields are compared.
    EXPECT_EQ(Rounded(r("jd")), t);
  }
  worst.Report();
}

TEST(TimeReference, JulianDateToFieldsAgainstErfa) {
  // The truncated fields, then the rounded ones (columns r_year ...).
  for (const Row& r : ReferenceTable("time_jd_to_date.csv")) {
    EXPECT_EQ(Truncated(r("jd")), DateTimeOf(r)) << std::fixed << r("jd");
    // The prefix is joined to the column name, so "r_" reads r_year, r_month and so on from the
    // same row.
    EXPECT_EQ(Rounded(r("jd")), DateTimeOf(r, "r_")) << std::fixed << r("jd");
  }
}

TEST(TimeReference, DateTimeToJDWithOffsetAgainstErfa) {
  WorstError worst("DateTimeToJD vs eraCal2jd + eraTf2d", "days");
  for (const Row& r : ReferenceTable("time_datetime_to_jd.csv")) {
    const Fields t = DateTimeOf(r);
    // The offset is in minutes, positive east of Greenwich, and is taken off the local time: 0:30
    // at offset 780 is 11:30 UT on the previous day.
    const double err = std::fabs(DateTimeToJD(t.y, t.mo, t.d, t.h, t.mi, t.s, I(r, "offset")) - r("jd"));
    worst.Add(err, r.index());
    EXPECT_LE(err, r("tol_days")) << std::fixed << r("jd");
  }
  worst.Report();
}

TEST(TimeReference, DateStepsAgainstJulianDayNumbers) {
  // A step in minutes (fields after it: m_year ...) and one in days (d_year ...).
  for (const Row& r : ReferenceTable("time_date_steps.csv")) {
    const Fields from = DateTimeOf(r, "", false);
    // AddMinutes changes its arguments in place, so the start is kept in from for the failure
    // message.
    Fields t = from;
    AddMinutes(&t.y, &t.mo, &t.d, &t.h, &t.mi, I(r, "step_minutes"));
    EXPECT_EQ(t, DateTimeOf(r, "m_", false)) << "from " << from << " minutes " << I(r, "step_minutes");
    // The day step begins again from the row's own date, not from the result of the minute step,
    // so an error in one cannot hide or cause an error in the other.
    Fields u = DateOf(r);
    AddDays(&u.y, &u.mo, &u.d, I(r, "step_days"));
    EXPECT_EQ(u, DateOf(r, "d_")) << "from " << DateOf(r) << " days " << I(r, "step_days");
  }
}

TEST(TimeReference, SiderealTime0hAgainstErfaGmst82) {
  WorstError worst("SiderealTime0h vs eraGmst82", "s");
  for (const Row& r : ReferenceTable("time_gmst0h.csv")) {
    const Fields t = DateOf(r);
    // The difference is not wrapped at 24 h, so both values must also lie on the same side of 0 h.
    // It is in hours, like the tolerance; only the report is in seconds.
    const double err = std::fabs(SiderealTime0h(t.y, t.mo, t.d) - r("gmst_hours"));
    worst.Add(err * 3600.0, r.index());
    EXPECT_LE(err, r("tol_hours")) << t;
  }
  worst.Report();
}

TEST(TimeReference, LocalSiderealTimeAgainstErfaGmst82) {
  WorstError worst("LocalSiderealTime vs eraGmst82", "s");
  for (const Row& r : ReferenceTable("time_lst.csv")) {
    const Fields t = DateTimeOf(r);
    const double lst = LocalSiderealTime(t.y, t.mo, t.d, t.h, t.mi, t.s, r("lon_west_deg"), I(r, "offset"));
    EXPECT_GE(lst, 0.0);
    // Exactly 24 is accepted as well as 0, because the wrapped difference below treats them as the
    // same time.
    EXPECT_LE(lst, 24.0);
    // The remainder takes the short way round the clock: 23.9999 against 0.0001 differs by 23.9998
    // h, which becomes -0.0002 h.
    const double err = std::fabs(std::remainder(lst - r("lst_hours"), 24.0));
    worst.Add(err * 3600.0, r.index());
    EXPECT_LE(err, r("tol_hours")) << t;
  }
  worst.Report();
}

TEST(TimeReference, AltitudeAzimuthAgainstErfaHd2ae) {
  WorstError worstAlt("AltitudeDeg vs eraHd2ae", "deg"), worstAz("AzimuthDeg vs eraHd2ae", "deg");
  for (const Row& r : ReferenceTable("time_altaz.csv")) {
    const double lst = r("lst_hours"), ra = r("ra_hours"), dec = r("dec_deg"), lat = r("lat_deg");
    const double altErr = std::fabs(AltitudeDeg(lst, ra, dec, lat) - r("alt_deg"));
    // Azimuth wraps at north, so 359.999 against 0.001 must count as 0.002 degrees. Altitude has
    // no such jump and is subtracted directly.
    const double azErr = std::fabs(std::remainder(AzimuthDeg(lst, ra, dec, lat) - r("az_deg"), 360.0));
    worstAlt.Add(altErr, r.index());
    worstAz.Add(azErr, r.index());
    EXPECT_LE(altErr, r("tol_deg")) << "row " << r.index();
    EXPECT_LE(azErr, r("tol_deg")) << "row " << r.index();
  }
  worstAlt.Report();
  worstAz.Report();
}

}  // namespace
