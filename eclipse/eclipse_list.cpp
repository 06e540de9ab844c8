/*
 * Builds the list of eclipses by stepping through lunations, then refines and computes the row
 * that is selected. Listing stores tabulated instants with a separation of -1, and
 * ComputeSelectedEclipse takes that mark as the sign that a row still needs refining, which it
 * does by a closest approach through three samples. A lunar row is finished after that; a solar
 * row goes on to the tables, the circumstances at greatest eclipse, the Besselian fit and the
 * central point. The work goes through the shared EclipseEngine and its fast-ephemeris flag, so
 * the order of these steps matters.
 */
#include "eclipse/eclipse_list.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "compute/calendar.h"
#include "ephemeris/delta_t.h"
#include "eclipse/eclipse_engine.h"
#include "ephemeris/lunar_phases.h"
#include "ephemeris/rise_set.h"
#include "shell/device_utils.h"

namespace {

constexpr double kTwoHoursCenturies = 2.2815423226100845e-6;
constexpr double kOneHourCenturies = 1.1407711613050422e-6;

// Seconds of a phase between two contacts (Julian dates).
int32_t PhaseSeconds(double start, double end) {
  // The added day keeps the remainder positive if the contacts are slightly reversed, and a span
  // of 24 h or more wraps: 0.0625 day gives 25.5 h, then 1.5 h, or 5400 s.
  return EclipseTruncToInt(3600.0 * std::fmod(((end - start) + 1.0) * 24.0, 24.0));
}

// Floor-based pieces of an hour count, so that an instant before 0 h or
// after 24 h keeps minutes and seconds in 0..59.
void SplitHours(double t, int32_t* hour, int32_t* minute, int32_t* second) {
  // For t = -0.5 the floors give -1800 s, hour -1 and a rest of 1800 s, so the result is -1 h 30
  // min 0 s.
  const double seconds = std::floor(3600.0 * t);
  const double h = std::floor(seconds / 3600.0);
  const double rest = seconds - 3600.0 * h;
  *hour = EclipseTruncToInt(h);
  *minute = EclipseTruncToInt(std::floor(rest / 60.0));
  *second = EclipseTruncToInt(rest - 60.0 * std::floor(rest / 60.0));
}

EclipseRecord NewRecord(int kind, double type, double jd) {
  EclipseRecord r;
  r.kind = kind;
  r.type = type;
  r.separation = -1;
  r.duration = 0;
  int y, m, d, h, mi, s;
  JDToDate(jd, &y, &m, &d, &h, &mi, &s);
  r.year = y;
  r.month = m;
  r.day = d;
  r.hour = h;
  r.minute = mi;
  r.second = s;
  return r;
}

}  // namespace

int ListYearEclipses(EclipseList* list, int wanted, int year, int month, int day) {
  *list = EclipseList{};
  // A pass can add two records, so entering the loop with 13 may end with 15, exactly the
  // capacity.
  wanted = std::min(wanted, kEclipseListMaxWanted);
  // The lunation of the date; later lunations are counted from it (lunation 0
  // is a real lunation, not "derive it again").
  int lunation = 0;
  MoonPhaseAndEclipse(0.0, 0, nullptr, nullptr, &lunation, &day, &month, &year, 0, 0, nullptr);
  // This one Delta T serves every lunation of the list.
  const double deltaT = DeltaT(year, month, day);
  while (list->count < wanted) {
    ShowWaitCursor(1);
    LunarPhaseEvent newMoon, fullMoon;
    // New moon comes before full moon within a lunation, so appending in this order keeps the list
    // sorted by time.
    if (LunarPhaseEventOf(lunation, 0.0, true, deltaT, &newMoon) && newMoon.type != kEclipseNone) {
      list->records[list->count++] = NewRecord(1, newMoon.type, newMoon.jd);
    }
    if (LunarPhaseEventOf(lunation, 0.5, true, deltaT, &fullMoon) && fullMoon.type != kEclipseNone) {
      EclipseRecord r = NewRecord(0, fullMoon.type, fullMoon.jd);
      const LunarEclipseContacts& c = fullMoon.contacts;
      // The duration is that of the deepest phase present: u2 to u3, else u1 to u4, else p1 to p4.
      // A contact of zero or less counts as absent.
      if (c.u3 > 0.0) {
        r.duration = PhaseSeconds(c.u2, c.u3);
      } else if (c.u4 > 0.0) {
        r.duration = PhaseSeconds(c.u1, c.u4);
      } else {
        r.duration = PhaseSeconds(c.p1, c.p4);
      }
      list->records[list->count++] = r;
    }
    ++lunation;
  }
  HideWaitCursor(0);
  return list->count;
}

double LunarEclipseGreatest(int year, int month, int day, int hour, int minute, int second, double* separation) {
  const double deltaT = DeltaT(year, month, day);
  const double jd0 = DateTimeToJD(year, month, day, hour - 4, minute, second, 0);
  // Positions are taken at TT while `times` stays in UT, so the instant found is UT as well.
  const double T0 = (jd0 + deltaT / 86400.0 - 2451545.0) / 36525.0;
  EclipseSetFastEphemeris(0);
  NutationShort(T0, &EclipseEngine.dpsi, &EclipseEngine.epsilon);
  double times[3], shadowRa[3], shadowDec[3], moonRa[3], moonDec[3];
  for (int k = 0; k < 3; ++k) {
    times[k] = jd0 + k * 0.08333333333333333;
    const double T = T0 + k * kTwoHoursCenturies;
    double ra, dec, dist;
    SunApparentPosition(T, &ra, &dec, &dist);
    // The shadow's centre is the point opposite the Sun: right ascension plus half a turn,
    // declination negated.
    shadowRa[k] = std::fmod(ra + std::numbers::pi, 2.0 * std::numbers::pi);
    shadowDec[k] = -dec;
    MoonApparentPosition(T, &moonRa[k], &moonDec[k], &dist);
  }
  double jd = jd0;
  ClosestApproach(times, shadowRa, shadowDec, moonRa, moonDec, separation, &jd);
  return jd;
}

int ComputeSelectedEclipse(EclipseList* list, int row, EclipseCircumstances* circumstances, BesselianFit* fit,
                           EclipseSelection* sel) {
  // Reset before the row check, so even a row outside the list clears the earlier contact and
  // central mark.
  circumstances->partialBegins = kEclipseNoTime;
  sel->central = false;
  if (row < 0 || row >= list->count) return 0;
  EclipseRecord& r = list->records[row];

  if (r.kind == 0) {
    // Refining replaces the record's time, so the separation is set along with it and a later
    // selection of the row skips this step.
    if (r.separation < 0) {
      double separation = 0.0;
      const double jd = LunarEclipseGreatest(r.year, r.month, r.day, r.hour, r.minute, r.second, &separation);
      r.separation = EclipseTruncToInt(std::fabs(separation));
      int y, m, d, h, mi, s;
      JDToDate(jd, &y, &m, &d, &h, &mi, &s);
      r.year = y;
      r.month = m;
      r.day = d;
      r.hour = h;
      r.minute = mi;
      r.second = s;
    }
    // Nothing in this branch computes the latitude and longitude; they must already be in
    // `circumstances` on entry. The fit is left untouched.
    circumstances->placeLatitude = sel->placeLatitude = circumstances->latitude;
    circumstances->placeLongitude = sel->placeLongitude = circumstances->longitude;
    sel->hour = r.hour;
    sel->minute = r.minute;
    sel->second = r.second;
    return 1;
  }

  const double deltaT = DeltaT(r.year, r.month, r.day);
  // T0 lies four hours before the eclipse in TT, so the two-hour steps of the five-point tables
  // run from -4 h to +4 h around it.
  const double T0 = (DateTimeToJD(r.year, r.month, r.day, r.hour - 4, r.minute,
                                  EclipseTruncToInt(r.second + deltaT), 0) -
                     2451545.0) /
                    36525.0;
  MakeSunTable(T0, kTwoHoursCenturies, 0.0);
  MakeMoonTable(T0, kTwoHoursCenturies, 0.0);

  if (r.separation < 0) {
    EclipseSetFastEphemeris(0);
    NutationShort(T0 + 4.0 * kOneHourCenturies, &EclipseEngine.dpsi, &EclipseEngine.epsilon);
    double times[3], sunRa[3], sunDec[3], moonRa[3], moonDec[3], dist;
    for (int k = 0; k < 3; ++k) {
      times[k] = (r.hour + k - 1) + r.second / 3600.0 + r.minute / 60.0;
      // The constant is three hours in centuries, so k = 0, 1, 2 fall one hour before, at and one
      // hour after the tabulated instant.
      const double T = T0 + 3.422313483915127e-6 + k * kOneHourCenturies;
      SunApparentPosition(T, &sunRa[k], &sunDec[k], &dist);
      MoonApparentPosition(T, &moonRa[k], &moonDec[k], &dist);
    }
    double separation = 0.0, t = times[1];
    ClosestApproach(times, sunRa, sunDec, moonRa, moonDec, &separation, &t);
    // The date is not changed here: a greatest eclipse just before 0 h is kept as hour -1 of the
    // same date, unlike a lunar row, whose date moves.
    SplitHours(t, &r.hour, &r.minute, &r.second);
    r.separation = EclipseTruncToInt(std::fabs(separation));
  }

  const double tg = r.hour + r.minute / 60.0 + r.second / 3600.0;
  // The refinement above ran with full precision; the fast mode is set only now, for the
  // circumstances.
  EclipseSetFastEphemeris(1);
  if (EclipseCircumstancesAt(circumstances, r.year, r.month, r.day, r.hour, r.minute, r.second)) {
    r.duration = EclipseTruncToInt(circumstances->centralDuration + 0.5);
  } else {
    r.duration = 0;  // no central phase: not the duration of an earlier eclipse
  }
  // The fit is made for the nearest whole hour: 10:29 gives 10 and 10:30 gives 11.
  FitBesselianPolynomials(fit, r.year, r.month, r.day, r.hour + (r.minute + 30) / 60);

  double latitude, longitude, duration, width;
  if (CentralLineCircumstances(*fit, tg, deltaT, &latitude, &longitude, &duration, &width)) {
    // The place from the fit replaces the one EclipseCircumstancesAt stored, so the record and the
    // form agree.
    circumstances->placeLatitude = circumstances->latitude = latitude;
    circumstances->placeLongitude = circumstances->longitude = longitude;
    sel->placeLatitude = latitude;
    sel->placeLongitude = longitude;
    sel->globeTilt = EclipseTruncToInt(latitude);
    sel->globeLongitude = EclipseTruncToInt(longitude);
    sel->central = true;
  }
  sel->hour = r.hour;
  sel->minute = r.minute;
  sel->second = r.second;
  return 1;
}
