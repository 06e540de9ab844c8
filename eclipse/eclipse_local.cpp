/*
 * Computes an eclipse as one observer sees it: greatest eclipse, magnitude, obscuration, contacts
 * and the Sun's altitude during it. EclipseGreatestLocal prepares the shared EclipseEngine for the
 * date and place, narrows in on the least separation through repeated calls of EclipseMagnitudeAt,
 * and then lets EclipseContacts search outward from there in both directions. Times are hours of
 * the eclipse's UT date and may run below 0 or past 24; EclipseTimeOnItsDay moves them to their
 * own day. The altitude functions at the end do not use the engine.
 */
#include "eclipse/eclipse_local.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "compute/altaz.h"
#include "compute/astrometry.h"
#include "compute/calendar.h"
#include "compute/horizon.h"
#include "compute/sidereal.h"
#include "ephemeris/body_position.h"
#include "ephemeris/delta_t.h"
#include "eclipse/eclipse_engine.h"
#include "platform/core/info.h"
#include "shell/device_utils.h"

int EclipseTimeOnItsDay(int year, int month, int day, double hours, int* outYear, int* outMonth, int* outDay,
                        double* hoursOfDay) {
  // Rounding to whole seconds comes first, so that 23:59:59.7 moves to the next day. An input of
  // -0.5 h is -1800 s, shift -1 and 23.5 h of the day before.
  const double seconds = std::floor(hours * 3600.0 + 0.5);
  const int shift = static_cast<int>(std::floor(seconds / 86400.0));
  AddDays(&year, &month, &day, shift);
  *outYear = year;
  *outMonth = month;
  *outDay = day;
  *hoursOfDay = (seconds - 86400.0 * shift) / 3600.0;
  return shift;
}

// Takes the instant from the engine's utHours and needs its date, Delta T and place set
// beforehand.
void EclipseMagnitudeAt(double T0, double* ratio, double* magnitude) {
  EclipseEngineState& e = EclipseEngine;
  ApparentSiderealTime(T0);
  double ra, dec, dist;
  SunApparentPosition(e.T, &ra, &dec, &dist);
  // Saved now because TopocentricPlace for the Moon also shortens the engine's sunDistance.
  const double sunRa = e.sunRaHours, sunDec = e.sunDec, R = e.sunDistance;
  MoonApparentPosition(e.T, &ra, &dec, &dist);
  e.sidereal = (e.T * 36525.0 - e.daysToDate) * 24.06570841889117 + e.sidereal0h;
  TopocentricPlace();
  const double moonRa = e.moonRaHours, moonDec = e.moonDec, moonDistance = e.moonDistance;
  // The Sun goes through the Moon fields for its own topocentric place. Being last, it also leaves
  // its altitude and azimuth in the engine, and EclipseGreatestLocal stores those.
  e.moonRaHours = sunRa;
  e.moonDec = sunDec;
  e.moonDistance = R;
  TopocentricPlace();
  const double sunRaTopo = e.moonRaHours, sunDecTopo = e.moonDec, sunDistance = e.moonDistance;

  const double cosD = std::cos((sunRaTopo - moonRa) * std::numbers::pi / 12.0) * std::cos(sunDecTopo) *
                          std::cos(moonDec) +
                      std::sin(moonDec) * std::sin(sunDecTopo);
  e.twiceSeparation = 2.0 * std::acos(std::clamp(cosD, -1.0, 1.0));
  // With the Sun's radius as unit the Moon's radius is the ratio, so the magnitude is 0 at outer
  // contact, 1 when totality begins and equal to the ratio when annularity begins.
  e.separationSunRadii = e.twiceSeparation * 149597870.0 / 1392530.0 * sunDistance;
  *ratio = sunDistance * 0.0024963052860620598 / moonDistance;
  *magnitude = (*ratio + 1.0 - e.separationSunRadii) / 2.0;
}

// The sign of `step` gives the direction in time. EclipseGreatestLocal must have set greatestUT
// and greatestMagnitude first, and the engine's utHours is left at the last instant tried.
double EclipseContactSearch(double T0, double step, double threshold, double ratioShare, int maxSteps,
                            double* ratio) {
  EclipseEngineState& e = EclipseEngine;
  e.utHours = e.greatestUT;
  double m = e.greatestMagnitude;
  const auto outside = [&] {
    EclipseMagnitudeAt(T0, ratio, &m);
    return m - ratioShare * *ratio < threshold;
  };
  for (int i = 0; i < maxSteps; ++i) {
    ShowWaitCursor(1);
    e.utHours += step;
    if (outside()) {
      // The magnitude is not linear in time (a shallow eclipse's least of
      // all): halve the step until the contact is bracketed to 0.05 s.
      double before = e.utHours - step, after = e.utHours;
      while (std::fabs(after - before) > kContactPrecisionHours) {
        e.utHours = (before + after) / 2.0;
        (outside() ? after : before) = e.utHours;
      }
      e.utHours = (before + after) / 2.0;
      return e.utHours;
    }
  }
  return kEclipseNoTime;
}

void EclipseContacts(double* begins, double* ends, double T0, double step, double threshold, double ratioShare,
                     int maxSteps, double* ratio) {
  *begins = EclipseContactSearch(T0, -step, threshold, ratioShare, maxSteps, ratio);
  *ends = EclipseContactSearch(T0, step, threshold, ratioShare, maxSteps, ratio);
}

void EclipseGreatestLocal(EclipseCircumstances* c, int year, int month, int day, int hour, int minute,
                          double latitude, double longitude) {
  EclipseEngineState& e = EclipseEngine;
  // Clearing the nutation forces a fresh value for this date even in fast mode.
  e.dpsi = 0.0;
  e.epsilon = 0.0;
  // Set before the search so that the early return for no eclipse leaves no start times from a
  // previous one.
  c->centralBegins = kEclipseNoTime;
  c->partialBegins = kEclipseNoTime;
  EclipseMinusDeltaT = -DeltaT(year, month, day);
  e.daysToDate = DateTimeToJD(year, month, day, 12, 0, 0, 0) - 2451545.5;
  const double T0 = e.daysToDate / 36525.0;
  e.minusDeltaTHours = EclipseMinusDeltaT / 3600.0;
  e.latitude = latitude;
  e.longitude = longitude;
  EclipseStorePlace(c);

  // Successive parabolas through the squared separation, h shrinking sixfold.
  double t = hour + minute / 60.0, h = 4.0;
  double k = 0.0, m = 0.0;
  while (h > 0.0001) {
    ShowWaitCursor(1);
    double y[3];
    for (int i = 0; i < 3; ++i) {
      e.utHours = t + (i - 1) * h;
      EclipseMagnitudeAt(T0, &k, &m);
      y[i] = e.twiceSeparation * e.twiceSeparation;
    }
    const double denominator = 2.0 * (y[2] + y[0] - 2.0 * y[1]);
    // The vertex in units of h: squares of 4, 1 and 0 give a denominator of 4 and an offset of 1,
    // the third sample.
    const double offset = (y[0] - y[2]) / denominator;
    if (denominator == 0.0 || !std::isfinite(offset)) break;  // collinear: keep t
    t += offset * h;
    h /= 6.0;
  }
  const double s = e.separationSunRadii;
  e.utHours = t;
  c->greatest = t;
  EclipseStorePlace(c);
  // Must come before the contact searches, which overwrite the engine's altitude and azimuth.
  EclipseStoreAltAz(c);

  if (m < 0.0) {
    ShowInfo("No Eclipse found!", "");
    HideWaitCursor(0);
    return;
  }
  if (m < 1.0) {
    // cc places the line through the two limb crossings, and the bracket below is the Sun's area
    // left uncovered, out of pi. With k = 1 and s = 1 the magnitude is 0.5 but only 39 percent is
    // covered.
    const double cc = (k * k - 1.0 - s * s) / (2.0 * s);
    double obscuration;
    if (std::fabs(cc) <= 1.0) {
      const double a = std::acos(cc);
      const double b = std::acos(std::clamp((s + cc) / k, -1.0, 1.0));
      obscuration = 1.0 - ((a - std::sin(a) * std::cos(a)) - k * k * (b - std::sin(b) * std::cos(b))) /
                              std::numbers::pi;
    } else {
      // With a magnitude below 1 this is the Moon's disc within the Sun's: k = 0.95 covers 0.9025,
      // stored as 90. A separation of zero also ends up here.
      obscuration = k * k;  // one disc inside the other
    }
    c->obscuration = EclipseTruncToInt(100.0 * obscuration + 0.5);
  } else {
    c->obscuration = 100;
  }
  c->magnitude = m;
  // EclipseContactSearch starts from this time, so it must be set before EclipseContacts is
  // called.
  e.greatestUT = t;
  e.greatestMagnitude = m;

  // The annular phase ends where the magnitude falls below the diameters'
  // ratio of that instant, which changes with the Moon's distance.
  const double greatestRatio = k;
  EclipseContacts(&c->partialBegins, &c->partialEnds, T0, kPartialContactStep, 0.0, 0.0, kPartialContactSteps, &k);
  if (m > 1.0) {
    EclipseContacts(&c->centralBegins, &c->centralEnds, T0, kCentralContactStep, 1.0, 0.0, kCentralContactSteps, &k);
  } else if (m > greatestRatio) {
    EclipseContacts(&c->centralBegins, &c->centralEnds, T0, kCentralContactStep, 0.0, 1.0, kCentralContactSteps, &k);
  }
  HideWaitCursor(0);
}

double EclipseSunAltitude(int year, int month, int day, double hours, double latitude, double longitudeWest) {
  int y = year, m = month, d = day;
  double ofDay = 0;
  EclipseTimeOnItsDay(year, month, day, hours, &y, &m, &d, &ofDay);
  // Adding half a second keeps the truncation from losing a second when the division into hours
  // was inexact.
  const int total = static_cast<int>(ofDay * 3600.0 + 0.5);
  const int hh = total / 3600, mm = total / 60 % 60, ss = total % 60;
  Site site;
  site.latitudeDeg = latitude;
  site.longitudeWestDeg = longitudeWest;
  site.gmtOffsetMinutes = 0;  // the times are UT
  BodyPosition sun{};
  if (!BodyPositionAt(&sun, kBodySun, CivilTime{y, m, d, hh, mm, ss}, site, 0, DeltaT(y, m, d))) return 0;
  const double lst = LocalSiderealTime(y, m, d, hh, mm, ss, longitudeWest, 0);
  return AltitudeDeg(lst, sun.ra, sun.dec, latitude);
}

// refract is given an observed zenith distance, so the geometric one cannot be converted directly
// and is solved by repeated substitution, with at most 30 rounds.
double EclipseRefractedAltitude(double geometric) {
  // The observed zenith distance z with z + R(z) = the geometric one, R the
  // standard atmosphere's (10 C, 1010 mbar at sea level).
  site_info air{};
  const double zd = 90.0 - geometric;
  double observed = zd;
  for (int i = 0; i < 30; ++i) {
    const double next = zd - refract(air, 1, observed);
    const bool settled = std::fabs(next - observed) < 1e-7;
    observed = next;
    if (settled) break;
  }
  return 90.0 - observed;
}

EclipseSunSeen EclipseSunSeenFrom(int year, int month, int day, double begins, double ends, double latitude,
                                  double longitudeWest) {
  EclipseSunSeen seen;
  // An absent or reversed pair of times returns the default result.
  if (!EclipseTimeGiven(begins) || !EclipseTimeGiven(ends) || ends < begins) return seen;
  constexpr double kRisen = -0.8333;  // the upper limb at the horizon, refraction included
  const double atBegin = EclipseSunAltitude(year, month, day, begins, latitude, longitudeWest);
  const double atEnd = EclipseSunAltitude(year, month, day, ends, latitude, longitudeWest);
  seen.atBegin = EclipseRefractedAltitude(atBegin);
  seen.atEnd = EclipseRefractedAltitude(atEnd);
  // The threshold already includes refraction, so it is compared with the geometric altitudes, not
  // with the refracted ones stored above.
  seen.visible = atBegin > kRisen || atEnd > kRisen;
  // Samples every five minutes only when the Sun is down at both ends, to catch a Sun that rises
  // and sets again between them.
  for (double t = begins + 5.0 / 60; !seen.visible && t < ends; t += 5.0 / 60)
    seen.visible = EclipseSunAltitude(year, month, day, t, latitude, longitudeWest) > kRisen;
  return seen;
}
