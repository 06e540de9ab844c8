#include "ephemeris/rise_set.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "compute/angles.h"
#include "compute/calendar.h"
#include "compute/golden_section.h"
#include "compute/sidereal.h"
#include "ephemeris/delta_t.h"
#include "ephemeris/moon.h"
#include "ephemeris/quick_sunmoon.h"
#include "ephemeris/sun.h"
#include "records/preferences.h"

namespace {

constexpr double kSiderealPerSolar = 1.00273790935;  // sidereal hours per civil hour
constexpr double kSiderealDayHours = 24.0 / kSiderealPerSolar;  // 23.9345 civil hours
constexpr int kRiseSetMaxPasses = 10;
// Rises and sets are looked for from 4 h before the date to 4 h after it.
constexpr double kEventsFrom = -4.0 / 24.0, kEventsTo = 28.0 / 24.0;  // days

// cos H0 of the limit altitude; beyond +-1 when the body never crosses it.
// Where cos(latitude) cos(dec) vanishes (a pole, or a body at a celestial pole)
// the altitude is the same all day and only its side of the limit counts.
double CosLimitHourAngle(double sinLimit, double sinPhi, double cosPhi, double decDeg) {
  const double dec = decDeg * kDegToRad;
  const double numerator = sinLimit - sinPhi * std::sin(dec);
  const double denominator = std::fabs(cosPhi) * std::cos(dec);
  if (!(denominator > 1e-12)) return numerator > 0.0 ? 2.0 : -2.0;
  return numerator / denominator;
}

// Into [0, 1]: far east of Greenwich the first estimate can lie more than a
// day early, and a single step of one day would report the day before's event.
double NormaliseDayFraction(double m) {
  if (m >= 0.0 && m <= 1.0) return m;
  return m - std::floor(m);
}

// The body's path over the date: its places interpolated from the three
// midnights seen from the site.
struct DayPath {
  double theta0;          // Greenwich sidereal time at the reference instant, degrees
  double sinPhi, cosPhi;  // of the latitude; cosPhi >= 0
  double longitude;       // degrees west
  double ra[3], dec[3];   // hours (continuous across 0 h), degrees
  double deltaTDays;      // TT - UT
  double sinH0;           // sine of the limit altitude

  // Hour angle (degrees, not reduced) and declination (radians) at day
  // fraction m from the reference instant.
  void Place(double m, double* hourAngleDeg, double* decRad) const {
    const double theta = std::fmod(theta0 + 360.985647 * m, 360.0);
    const double n = m + deltaTDays;
    *hourAngleDeg = theta - 15.0 * Interpolate3(ra[0], ra[1], ra[2], n) - longitude;
    *decRad = Interpolate3(dec[0], dec[1], dec[2], n) * kDegToRad;
  }
  // Positive above the limit, negative below: the sine of the centre's
  // altitude less that of the limit.
  double AboveLimit(double m) const {
    double hourAngle = 0.0, delta = 0.0;
    Place(m, &hourAngle, &delta);
    return sinPhi * std::sin(delta) + cosPhi * std::cos(delta) * std::cos(hourAngle * kDegToRad) - sinH0;
  }
  // The meridian passage nearest m: Meeus's correction by the hour angle,
  // repeated until it moves the time less than a second.
  double TransitNear(double m) const {
    for (int pass = 0; pass < kRiseSetMaxPasses; ++pass) {
      double hourAngle = 0.0, delta = 0.0;
      Place(m, &hourAngle, &delta);
      const double step = -std::remainder(hourAngle, 360.0) / 360.0;
      m += step;
      if (std::fabs(step) < 1e-5) break;
    }
    return m;
  }
};

struct Crossing {
  double m;     // day fraction
  bool rising;  // true for a rise, false for a set
};
// More than a rise and a set a day only where the altitude grazes the limit.
constexpr int kMaxCrossings = 16;

// The crossing of one way to report for the date: of those within the day
// the one nearest target, else the one nearest the day. False without any.
bool PickCrossing(const Crossing crossings[], int count, bool rising, double target, double* m) {
  bool found = false, foundInDay = false;
  double best = 0.0;
  for (int i = 0; i < count; ++i) {
    if (crossings[i].rising != rising) continue;
    const double c = crossings[i].m;
    const bool inDay = c >= 0.0 && c <= 1.0;
    const double distance = inDay ? std::fabs(c - target) : std::fmax(-c, c - 1.0);
    if (!found || (inDay && !foundInDay) || (inDay == foundInDay && distance < best)) {
      best = distance;
      *m = c;
      found = true;
      foundInDay = inDay;
    }
  }
  return found;
}

// ObjectRiseSet's local sidereal time at local noon for the last date and site.
struct NoonSiderealCache {
  int year = -1, month = -1, day = -1;
  double longitude = 0.0;
  int gmtOffset = 0;
  double lst = 0.0;
};
NoonSiderealCache noonCache;

// The times into the three outputs of the entry points, in that order, a
// day the body stays up given as they give it: rise 0 and set 23.99.
void Unpack(const RiseTransitSetTimes& t, double* rise, double* transit, double* set) {
  const bool up = t.course == DayCourse::kUpAllDay;
  *rise = t.rise;
  *transit = t.transit;
  *set = up ? kNeverSetsEnd : t.set;
}

}  // namespace

double HorizonDipDegrees(int elevation) {
  constexpr double kEarthRadiusM = 6378140.0;
  return elevation > 0 ? std::acos(kEarthRadiusM / (kEarthRadiusM + elevation)) * kRadToDeg : 0.0;
}

const char* DayCourseWords(DayCourse course) {
  switch (course) {
    case DayCourse::kUpAllDay: return kUpAllDayWords;
    case DayCourse::kDownAllDay: return kDownAllDayWords;
    default: return nullptr;
  }
}

double Interpolate3(double y1, double y2, double y3, double n) {
  const double a = y2 - y1;
  const double b = y3 - y2;
  const double c = b - a;
  return y2 + n * (a + b + n * c) / 2.0;
}

int RiseTransitSet(int year, int month, int day, int hour, int minute, int second, double ra1,
                   double dec1, double ra2, double dec2, double ra3, double dec3, double h0, double* rise,
                   double* transit, double* set) {
  const double ra[3] = {ra1, ra2, ra3}, dec[3] = {dec1, dec2, dec3};
  RiseTransitSetTimes t;
  const int result = RiseTransitSetAt(SiteOf(ObserverSite), DeltaT(year, month, day),
                                      CivilTime{year, month, day, hour, minute, second}, ra, dec, h0, &t);
  Unpack(t, rise, transit, set);
  return result;
}

namespace {

// The body's path over the day of `at` from its places at the three midnights.
DayPath MakeDayPath(const Site& site, double deltaTSeconds, const CivilTime& at, const double ra[3],
                    const double dec[3], double h0) {
  DayPath path;
  path.theta0 = 15.0 * LocalSiderealTime(at.year, at.month, at.day, at.hour, at.minute, at.second, 0.0,
                                         site.gmtOffsetMinutes);  // Greenwich, degrees
  path.sinPhi = site.sinLatitude;
  path.cosPhi = std::fabs(site.cosLatitude);
  path.longitude = site.longitudeWestDeg;
  path.deltaTDays = deltaTSeconds / 86400.0;
  path.sinH0 = std::sin(h0 * kDegToRad);
  for (int i = 0; i < 3; ++i) {
    path.ra[i] = ra[i];
    path.dec[i] = dec[i];
  }
  // Right ascensions made continuous across 0 h.
  if (path.ra[0] > path.ra[1]) {
    path.ra[1] += 24.0;
    path.ra[2] += 24.0;
  }
  if (path.ra[1] > path.ra[2]) path.ra[2] += 24.0;
  return path;
}

}  // namespace

namespace {

// The site's distance from the Earth's centre in equatorial radii (the
// IAU 1976 spheroid, Meeus 11), elevation in metres.
double SiteRadius(const Site& site) {
  const double phi = site.latitudeDeg * kDegToRad;
  const double u = std::atan(0.99664719 * std::tan(phi));
  const double h = site.elevationM / 6378140.0;
  const double rhoSin = 0.99664719 * std::sin(u) + h * std::sin(phi);
  const double rhoCos = std::cos(u) + h * std::cos(phi);
  return std::hypot(rhoSin, rhoCos);
}

// The Moon's rising limit for its centre's geocentric altitude, radians, at
// distance `au`: its upper limb 34' below the horizon seen from a site
// `rho` equatorial radii from the centre, so lowered by the parallax at that
// distance (rho sin p, 9" less than p at a pole) less the semi-diameter
// (0.2725 p). Meeus 15's 0.7275 p - 34' where rho is 1.
double MoonLimit(double au, double rho) {
  const double sinParallax = 6378.14 / (au * 149597870.0);
  return std::asin(rho * sinParallax) - 0.2725 * std::asin(sinParallax) - 34.0 / 60.0 * kDegToRad;
}

// A body's altitude above its limit from its place at each moment, hours
// from a local date's midnight, as the sine of its altitude less the
// limit's: the Moon's centre's geocentric altitude against MoonLimit at its
// distance then, raised by limitDeg (a lowered horizon: below 0), or the
// Sun's centre's against limitDeg as seen from the site, so with its
// parallax.
struct AltitudeAbove {
  const Site& site;
  double jdMidnightUt;
  double theta0;  // Greenwich mean sidereal time at the date's midnight, degrees
  double deltaTDays;
  bool moon;
  double limitDeg;
  double rho;  // the site's distance from the Earth's centre, equatorial radii

  AltitudeAbove(const Site& s, double deltaTSeconds, int year, int month, int day, bool isMoon, double limit)
      : site(s),
        jdMidnightUt(DateTimeToJD(year, month, day, 0, 0, 0, s.gmtOffsetMinutes)),
        theta0(15.0 * LocalSiderealTime(year, month, day, 0, 0, 0, 0.0, s.gmtOffsetMinutes)),
        deltaTDays(deltaTSeconds / 86400.0),
        moon(isMoon),
        limitDeg(limit),
        rho(SiteRadius(s)) {}

  double operator()(double hours) const {
    const double m = hours / 24.0;
    const double T = (jdMidnightUt + m + deltaTDays - 2451545.0) / 36525.0;
    BodyPosition p{};
    double limit = limitDeg * kDegToRad;
    if (moon) {
      MoonPosition(&p, T, 0.0);
      limit += MoonLimit(p.distance, rho);
    } else {
      // The limit is the topocentric altitude's: the geocentric one stands
      // higher by the Sun's parallax, 8.794" at 1 AU (20 s of a grazing Sun).
      SunPosition(&p, T, 0.0);
      limit += 8.794 / 3600.0 * kDegToRad / p.distance;
    }
    const double theta = std::fmod(theta0 + 360.985647 * m, 360.0);
    const double hourAngle = (theta - site.longitudeWestDeg) * kDegToRad - p.ra;
    return site.sinLatitude * std::sin(p.dec) +
           std::fabs(site.cosLatitude) * std::cos(p.dec) * std::cos(hourAngle) - std::sin(limit);
  }
};

// The change of side of `above` (a function of hours, positive above the
// limit) between lo and hi (hours; the sides differ there), to a tenth of a
// second: false position with the Illinois halving, a few evaluations where
// the altitude runs nearly straight.
template <class Above>
double CrossingBetween(const Above& above, double lo, double hi) {
  double flo = above(lo), fhi = above(hi);
  int kept = 0;  // which end stood still last: -1 lo, +1 hi
  for (int i = 0; i < 60 && hi - lo > 0.1 / 3600.0; ++i) {
    double mid = (lo * fhi - hi * flo) / (fhi - flo);
    if (!(mid > lo && mid < hi)) mid = 0.5 * (lo + hi);
    const double fm = above(mid);
    if (fm == 0.0) return mid;
    if ((fm < 0.0) == (flo < 0.0)) {
      lo = mid;
      flo = fm;
      if (kept == 1) fhi *= 0.5;
      kept = 1;
    } else {
      hi = mid;
      fhi = fm;
      if (kept == -1) flo *= 0.5;
      kept = -1;
    }
  }
  return 0.5 * (lo + hi);
}

// The crossing of one way (a rise when `rising`) nearest `hours`, found on a
// body's place at each moment (`above`, as CrossingBetween takes it): looked
// for outward from there in rings of 2 and 15 minutes, an hour and then
// `reach` hours each side, the earlier side of a ring first, and only within
// [from, to]. Where the three midnights' places grazed the limit, or at a
// pole where the altitude moves by an arcminute an hour, they put a crossing
// minutes off, but the crossing of that way next to it is the one meant.
// False, with *out untouched, without one within reach.
template <class Above>
bool CrossingNear(const Above& above, double hours, bool rising, double reach, double from, double to,
                  double* out) {
  const double rings[] = {0.0, 2.0 / 60.0, 0.25, 1.0, reach};
  const double f0 = above(hours);
  double early = hours, fEarly = f0, late = hours, fLate = f0;
  for (int i = 1; i < 5 && rings[i] <= reach && rings[i] > rings[i - 1]; ++i) {
    const double a = std::fmax(hours - rings[i], from), b = std::fmin(hours + rings[i], to);
    const double fa = a < early ? above(a) : fEarly, fb = b > late ? above(b) : fLate;
    // A change of this way: below the limit before it when rising.
    if (a < early && (fa < 0.0) == rising && (fEarly < 0.0) != rising) {
      *out = CrossingBetween(above, a, early);
      return true;
    }
    if (b > late && (fLate < 0.0) == rising && (fb < 0.0) != rising) {
      *out = CrossingBetween(above, late, b);
      return true;
    }
    early = a;
    fEarly = fa;
    late = b;
    fLate = fb;
  }
  return false;
}

// A turn of `above` between a and b (hours; a least when `low`, else a
// greatest) with `above` on one side at both ends: its extremum found by
// golden section to about 10 s, and where it lies on the other side the two
// crossings about it (a dip below the limit, or a rise above it, however
// short) into out[0..1], in time order. Returns how many: 0 or 2.
template <class Above>
int TurnCrossings(const Above& above, double a, double b, bool low, LimitCrossing out[2]) {
  const double fa = above(a);
  const double turn = GoldenSectionLeast([&](double h) { return low ? above(h) : -above(h); }, a, b, 10.0 / 3600.0);
  const double fTurn = above(turn);
  if ((fTurn < 0.0) == (fa < 0.0)) return 0;
  const bool risesFirst = fa < 0.0;
  out[0] = {CrossingBetween(above, a, turn), risesFirst};
  out[1] = {CrossingBetween(above, turn, b), !risesFirst};
  return 2;
}

// The crossings of `above` (hours; positive above the limit) within [from,
// to], in time order: its value every `step` hours, each change of side
// between samples narrowed (CrossingBetween), and each turn of the samples
// that stays on one side searched (TurnCrossings), so that a dip below the
// limit or a rise above it shorter than the step is found wherever the
// extremum passes the line. Returns the count (at most `most`).
template <class Above>
int CrossingsOver(const Above& above, double from, double to, double step, LimitCrossing out[], int most) {
  const int steps = std::max(2, static_cast<int>(std::ceil((to - from) / step)));
  const double h = (to - from) / steps;
  std::vector<double> f(steps + 1);
  for (int k = 0; k <= steps; ++k) f[k] = above(from + k * h);
  int n = 0;
  for (int k = 1; k <= steps && n < most; ++k) {
    const double a = from + (k - 1) * h, b = from + k * h;
    if ((f[k - 1] < 0.0) != (f[k] < 0.0)) {
      out[n++] = {CrossingBetween(above, a, b), f[k - 1] < 0.0};
      continue;
    }
    if (k == steps || n + 2 > most) continue;
    // A turn of the samples at k on one side from k - 1 to k + 1.
    const bool low = f[k] <= f[k - 1] && f[k] <= f[k + 1], high = f[k] >= f[k - 1] && f[k] >= f[k + 1];
    if (!(low || high) || (f[k + 1] < 0.0) != (f[k] < 0.0)) continue;
    // Only a turn toward the line can cross it.
    if ((low && f[k] < 0.0) || (high && f[k] >= 0.0)) continue;
    LimitCrossing pair[2];
    if (TurnCrossings(above, a, from + (k + 1) * h, low, pair) == 2) {
      out[n++] = pair[0];
      out[n++] = pair[1];
      ++k;  // the next interval is this turn's second half
    }
  }
  return n;
}

// The crossings of the limit on the path from 4 h before the date to 4 h
// after it, in time order: CrossingsOver with the path's altitude every half
// hour, so that a dip below the limit or a rise above it shorter than that
// is found too.
int FindCrossings(const DayPath& path, Crossing crossings[kMaxCrossings]) {
  LimitCrossing found[kMaxCrossings];
  const int n = CrossingsOver([&path](double hours) { return path.AboveLimit(hours / 24.0); }, 24.0 * kEventsFrom,
                              24.0 * kEventsTo, 0.5, found, kMaxCrossings);
  for (int i = 0; i < n; ++i) crossings[i] = {found[i].hours / 24.0, found[i].rising};
  return n;
}

// The crossings in time order into `out`, a crossing of the way of the one
// before it and within 2 minutes of it left out (one crossing found from two
// sides). Returns the count.
int SortedCrossings(Crossing found[kMaxCrossings], int n, Crossing out[kMaxCrossings]) {
  std::sort(found, found + n, [](const Crossing& x, const Crossing& y) { return x.m < y.m; });
  int kept = 0;
  for (int i = 0; i < n; ++i) {
    if (kept > 0 && out[kept - 1].rising == found[i].rising && found[i].m - out[kept - 1].m < 2.0 / 1440.0) continue;
    out[kept++] = found[i];
  }
  return kept;
}

// A finer place of the body than the interpolated path's: `refine` brings
// the crossings found on the path (day fractions, in time order) to where it
// puts them, and may drop or add some, keeping the order (returns the count);
// `above` is its AboveLimit (day fraction). Null members keep the path's.
struct FinerPlace {
  std::function<int(Crossing crossings[kMaxCrossings], int count)> refine;
  std::function<double(double m)> above;
};

// RiseTransitSetAt's work on a path; each crossing is refined before the day
// is judged, so that one moved across midnight counts for the date it falls in.
int RiseTransitSetOnPath(const DayPath& path, const double dec[3], const FinerPlace& finer,
                         RiseTransitSetTimes* out) {

  // First estimates (Meeus): the transit from the middle place, the rise and
  // set from the declination of the date's midnight where it gives them.
  const double m0 = (15.0 * path.ra[1] + path.longitude - path.theta0) / 360.0;
  const double cosH0 = CosLimitHourAngle(path.sinH0, path.sinPhi, path.cosPhi, dec[1]);
  const bool estimated = cosH0 >= -1.0 && cosH0 <= 1.0;
  const double halfArc = estimated ? std::acos(cosH0) / kDegToRad / 360.0 : 0.0;
  // At a pole, or for a body at a celestial pole, there is no meridian passage.
  const bool meridian = path.cosPhi * std::cos(dec[1] * kDegToRad) > 1e-6;

  // Whether the body stays on one side of the limit is decided by the
  // altitude over the day, not by the midnight declination: the Moon far
  // north or south can set and rise again on a day it "never sets".
  Crossing crossings[kMaxCrossings];
  int count = FindCrossings(path, crossings);
  if (finer.refine) count = finer.refine(crossings, count);
  bool crossesInDay = false;
  for (int i = 0; i < count; ++i) crossesInDay = crossesInDay || (crossings[i].m >= 0.0 && crossings[i].m <= 1.0);
  if (!crossesInDay) {
    // The course says it; rise and set hold no time.
    const bool up = (finer.above ? finer.above(0.5) : path.AboveLimit(0.5)) >= 0.0;
    out->rise = out->set = 0.0;
    out->course = up ? DayCourse::kUpAllDay : DayCourse::kDownAllDay;
    out->rises = out->sets = false;
    out->otherRise = out->otherSet = std::nullopt;
    out->transit = meridian ? 24.0 * path.TransitNear(NormaliseDayFraction(m0)) : (up ? 12.0 : 0.0);
    return up ? 0 : 1;
  }

  // The rise and the set of the date: the crossing of that way within the
  // day (the one nearest the first estimate if there are two), else the one
  // nearest just outside it; without one within 4 h of the date the body is
  // already up at 0 h (rise 0) or still up at the end of the day (set 23.99).
  const double riseTarget = estimated ? NormaliseDayFraction(m0 - halfArc) : 0.5;
  const double setTarget = estimated ? NormaliseDayFraction(m0 + halfArc) : 0.5;
  double m = 0.0;
  out->course = DayCourse::kCrosses;
  out->rises = PickCrossing(crossings, count, true, riseTarget, &m);
  out->rise = out->rises ? 24.0 * m : 0.0;
  out->sets = PickCrossing(crossings, count, false, setTarget, &m);
  out->set = out->sets ? 24.0 * m : kNeverSetsEnd;
  // Another crossing of the same way within the day, beside one within it.
  const auto other = [&](bool rising, bool found, double hours) -> SecondCrossing {
    if (!found || hours < 0.0 || hours >= 24.0) return std::nullopt;
    for (int i = 0; i < count; ++i) {
      const double h = 24.0 * crossings[i].m;
      if (crossings[i].rising != rising || h < 0.0 || h >= 24.0 || h == hours) continue;
      return h;
    }
    return std::nullopt;
  };
  out->otherRise = other(true, out->rises, out->rise);
  out->otherSet = other(false, out->sets, out->set);
  out->transit = 24.0 * path.TransitNear(NormaliseDayFraction(m0));
  return 1;
}

}  // namespace

int RiseTransitSetAt(const Site& site, double deltaTSeconds, const CivilTime& at, const double ra[3],
                     const double dec[3], double h0, RiseTransitSetTimes* out) {
  return RiseTransitSetOnPath(MakeDayPath(site, deltaTSeconds, at, ra, dec, h0), dec, FinerPlace{}, out);
}

namespace {

using PositionAt = void (*)(double*, double*, const CivilTime&, int, double);

// Positions at local midnight of the day before, the day and the day after.
void ThreeMidnights(PositionAt position, const Site& site, const double deltaTSeconds[3], int year, int month,
                    int day, double ra[3], double dec[3]) {
  for (int i = 0; i < 3; ++i) {
    position(&ra[i], &dec[i], CivilTime{year, month, day - 1 + i, 0, 0, 0}, site.gmtOffsetMinutes,
             deltaTSeconds[i]);
  }
}

// Delta T of the day before, the date and the day after.
void DeltaTAround(int year, int month, int day, double deltaTSeconds[3]) {
  for (int i = 0; i < 3; ++i) deltaTSeconds[i] = DeltaT(year, month, day - 1 + i);
}

}  // namespace

int MoonRiseSet(int year, int month, int day, double* rise, double* transit, double* set) {
  double deltaT[3];
  DeltaTAround(year, month, day, deltaT);
  RiseTransitSetTimes t;
  const int result = MoonRiseSetAt(SiteOf(ObserverSite), deltaT, year, month, day, &t);
  Unpack(t, rise, transit, set);
  return result;
}

int SunRiseSet(int year, int month, int day, double* rise, double* transit, double* set,
               double* twilightEnd) {
  double deltaT[3];
  DeltaTAround(year, month, day, deltaT);
  RiseTransitSetTimes t;
  double twilight = 0.0;
  const int result =
      SunRiseSetAt(SiteOf(ObserverSite), deltaT, year, month, day, &t, twilightEnd ? &twilight : nullptr);
  // The end of twilight first: a pointer shared with another output ends up
  // holding the Sun's time.
  if (twilightEnd) *twilightEnd = twilight;
  Unpack(t, rise, transit, set);
  return result;
}

namespace {

// The crossings on a body's place at its own moment (the Sun's or the
// Moon's). Where a body grazes its limit (the Moon near a circumpolar spell,
// the Sun near the start or end of the midnight sun) the places of three
// midnights put its rise and set minutes off, or smooth a dip of a few
// minutes of arc below the limit away, or invent one. So where the path's
// altitude turns within half a degree of the limit (its half-hourly
// samples), the body's own turn is found there and the crossings about it
// are its own (two, or none: TurnCrossings). Every other crossing is found
// again next to where the path put it, within `reach` hours each side;
// without one there the first time stands. The search stays within 4 h of
// the date.
int PlaceCrossings(const DayPath& path, const AltitudeAbove& above, double reach, Crossing crossings[kMaxCrossings],
                   int count) {
  constexpr int kSteps = 64;
  constexpr double kStep = (kEventsTo - kEventsFrom) / kSteps;  // days
  const double kNear = std::sin(0.5 * kDegToRad);
  double f[kSteps + 1];
  for (int k = 0; k <= kSteps; ++k) f[k] = path.AboveLimit(kEventsFrom + k * kStep);
  Crossing found[kMaxCrossings];
  int n = 0;
  // Hours spanned by the turns looked at: the path's crossings there go.
  double spans[kSteps][2];
  int turns = 0;
  for (int k = 1; k < kSteps; ++k) {
    const bool low = f[k] <= f[k - 1] && f[k] <= f[k + 1], high = f[k] >= f[k - 1] && f[k] >= f[k + 1];
    if (!(low || high) || std::fabs(f[k]) > kNear) continue;
    const double a = 24.0 * (kEventsFrom + (k - 1) * kStep), b = 24.0 * (kEventsFrom + (k + 1) * kStep);
    if ((above(a) < 0.0) != (above(b) < 0.0)) continue;  // a crossing at the edge: found as any other
    spans[turns][0] = a;
    spans[turns][1] = b;
    ++turns;
    LimitCrossing pair[2];
    if (n + 2 <= kMaxCrossings && TurnCrossings(above, a, b, low, pair) == 2) {
      found[n++] = {pair[0].hours / 24.0, pair[0].rising};
      found[n++] = {pair[1].hours / 24.0, pair[1].rising};
    }
    ++k;  // the next sample is this turn's end
  }
  for (int i = 0; i < count && n < kMaxCrossings; ++i) {
    const double hours = 24.0 * crossings[i].m;
    bool inTurn = false;
    for (int t = 0; t < turns; ++t) inTurn = inTurn || (hours > spans[t][0] && hours < spans[t][1]);
    if (inTurn) continue;
    double at = hours;
    CrossingNear(above, hours, crossings[i].rising, reach, 24.0 * kEventsFrom, 24.0 * kEventsTo, &at);
    found[n++] = {at / 24.0, crossings[i].rising};
  }
  return SortedCrossings(found, n, crossings);
}

}  // namespace

int MoonRiseSetAt(const Site& site, const double deltaTSeconds[3], int year, int month, int day,
                  RiseTransitSetTimes* out) {
  return MoonRiseSetAt(site, deltaTSeconds, year, month, day, 0.0, out);
}

int MoonRiseSetAt(const Site& site, const double deltaTSeconds[3], int year, int month, int day, double lowering,
                  RiseTransitSetTimes* out) {
  double ra[3], dec[3];
  ThreeMidnights(QuickMoonPositionAt, site, deltaTSeconds, year, month, day, ra, dec);
  const CivilTime midnight{year, month, day, 0, 0, 0};
  const DayPath path = MakeDayPath(site, deltaTSeconds[1], midnight, ra, dec, kMoonRiseAltitude - lowering);
  const AltitudeAbove moon(site, deltaTSeconds[1], year, month, day, true, -lowering);
  // Every crossing found again on the Moon's own place before the day is
  // judged: near a pole one a few minutes from midnight can move across it,
  // to the date before or after.
  FinerPlace finer;
  finer.refine = [&](Crossing crossings[kMaxCrossings], int count) {
    return PlaceCrossings(path, moon, 1.0, crossings, count);
  };
  finer.above = [&moon](double m) { return moon(24.0 * m); };
  return RiseTransitSetOnPath(path, dec, finer, out);
}

namespace {

// The Sun's day for the centre's altitude h0 (as seen from the site) from
// its places at the three midnights, each crossing found again on its place
// at its own moment (SunCrossings).
int SunDayAt(const Site& site, const double deltaTSeconds[3], int year, int month, int day, const double ra[3],
             const double dec[3], double h0, RiseTransitSetTimes* out) {
  const DayPath path = MakeDayPath(site, deltaTSeconds[1], CivilTime{year, month, day, 0, 0, 0}, ra, dec, h0);
  const AltitudeAbove sun(site, deltaTSeconds[1], year, month, day, false, h0);
  FinerPlace finer;
  // At a pole the Sun's altitude moves by an arcminute an hour, and the
  // quick places put a crossing twenty minutes off: found again within 3 h.
  finer.refine = [&](Crossing crossings[kMaxCrossings], int count) {
    return PlaceCrossings(path, sun, 3.0, crossings, count);
  };
  finer.above = [&sun](double m) { return sun(24.0 * m); };
  return RiseTransitSetOnPath(path, dec, finer, out);
}

}  // namespace

int SunRiseSetAt(const Site& site, const double deltaTSeconds[3], int year, int month, int day,
                 RiseTransitSetTimes* out, double* twilightEnd) {
  double ra[3], dec[3];
  ThreeMidnights(QuickSunPositionAt, site, deltaTSeconds, year, month, day, ra, dec);
  if (twilightEnd) {
    RiseTransitSetTimes twilight;
    SunDayAt(site, deltaTSeconds, year, month, day, ra, dec, kAstronomicalTwilight, &twilight);
    double rise = 0, transit = 0;
    Unpack(twilight, &rise, &transit, twilightEnd);
  }
  return SunDayAt(site, deltaTSeconds, year, month, day, ra, dec, kSunRiseAltitude, out);
}

int SunRiseSetForLimit(const Site& site, const double deltaTSeconds[3], int year, int month, int day, double h0,
                       RiseTransitSetTimes* out) {
  double ra[3], dec[3];
  ThreeMidnights(QuickSunPositionAt, site, deltaTSeconds, year, month, day, ra, dec);
  return SunDayAt(site, deltaTSeconds, year, month, day, ra, dec, h0, out);
}

int SunTimesOfDay(int year, int month, int day, RiseTransitSetTimes* sun, RiseTransitSetTimes* twilight) {
  double deltaT[3];
  DeltaTAround(year, month, day, deltaT);
  const Site site = SiteOf(ObserverSite);
  double ra[3], dec[3];
  ThreeMidnights(QuickSunPositionAt, site, deltaT, year, month, day, ra, dec);
  if (twilight) SunDayAt(site, deltaT, year, month, day, ra, dec, kAstronomicalTwilight, twilight);
  return SunDayAt(site, deltaT, year, month, day, ra, dec, kSunRiseAltitude, sun);
}

int MoonTimesOfDay(int year, int month, int day, RiseTransitSetTimes* moon) {
  double deltaT[3];
  DeltaTAround(year, month, day, deltaT);
  return MoonRiseSetAt(SiteOf(ObserverSite), deltaT, year, month, day, moon);
}

namespace {

// The body's sides over [from, to]: its altitude every 20 minutes, each
// change of side narrowed and each turn that comes near the limit searched
// (CrossingsOver), so that a dip below or a rise above it shorter than the
// step is one stretch of its own.
LimitSides SidesOver(const AltitudeAbove& above, double from, double to) {
  constexpr double kStep = 1.0 / 3.0;
  LimitSides sides;
  sides.belowAtStart = above(from) < 0.0;
  LimitCrossing crossings[kMaxDayCrossings];
  sides.count = CrossingsOver(above, from, to, kStep, crossings, kMaxDayCrossings);
  for (int i = 0; i < sides.count; ++i) sides.hours[i] = crossings[i].hours;
  return sides;
}

}  // namespace

int SunCrossingsAt(const Site& site, const double deltaTSeconds[3], int year, int month, int day, double h0,
                   LimitCrossing out[kMaxDayCrossings], bool* aboveAtStart) {
  double ra[3], dec[3];
  ThreeMidnights(QuickSunPositionAt, site, deltaTSeconds, year, month, day, ra, dec);
  const DayPath path = MakeDayPath(site, deltaTSeconds[1], CivilTime{year, month, day, 0, 0, 0}, ra, dec, h0);
  Crossing crossings[kMaxCrossings];
  const int count = FindCrossings(path, crossings);
  const AltitudeAbove sun(site, deltaTSeconds[1], year, month, day, false, h0);
  // Found again on the Sun's own place before the day is judged: at a pole
  // one twenty minutes from midnight can move across it.
  const int refined = PlaceCrossings(path, sun, 3.0, crossings, count);
  int n = 0;
  for (int i = 0; i < refined && n < kMaxDayCrossings; ++i) {
    if (crossings[i].m < 0.0 || crossings[i].m > 1.0) continue;
    out[n++] = {24.0 * crossings[i].m, crossings[i].rising};
  }
  *aboveAtStart = sun(0.0) >= 0.0;
  return n;
}

namespace {

// SunEveningAt and SunMorningAt: the crossings of the date's afternoon and
// the next date's morning, or of the day before's afternoon and the date's
// morning.
SunEvent SunCrossingBesideNoon(const Site& site, double deltaTSeconds, int year, int month, int day, double h0,
                               bool evening) {
  const double deltaT[3] = {deltaTSeconds, deltaTSeconds, deltaTSeconds};
  const int first = evening ? 0 : -1;
  bool aboveAtNoon = true, found = false;
  double hours = 0;
  for (int k = first; k <= first + 1; ++k) {
    int y = year, m = month, d = day;
    AddDays(&y, &m, &d, k);
    LimitCrossing crossings[kMaxDayCrossings];
    bool aboveAtStart = true;
    const int n = SunCrossingsAt(site, deltaT, y, m, d, h0, crossings, &aboveAtStart);
    // Above or below at the date's noon: the state at the date's midnight
    // carried through its morning's crossings.
    if (k == 0) {
      aboveAtNoon = aboveAtStart;
      for (int i = 0; i < n && crossings[i].hours < 12.0; ++i) aboveAtNoon = crossings[i].rising;
    }
    for (int i = 0; i < n; ++i) {
      const double h = crossings[i].hours;
      if (k == first ? h < 12.0 : h >= 12.0) continue;
      if (crossings[i].rising == evening) continue;
      if (evening) return {DayCourse::kCrosses, h + 24.0 * k};
      found = true;  // the morning's last ascent: later ones replace it
      hours = h + 24.0 * k;
    }
  }
  if (found) return {DayCourse::kCrosses, hours};
  return {aboveAtNoon ? DayCourse::kUpAllDay : DayCourse::kDownAllDay, 0.0};
}

}  // namespace

SunEvent SunEveningAt(const Site& site, double deltaTSeconds, int year, int month, int day, double h0) {
  return SunCrossingBesideNoon(site, deltaTSeconds, year, month, day, h0, true);
}

SunEvent SunMorningAt(const Site& site, double deltaTSeconds, int year, int month, int day, double h0) {
  return SunCrossingBesideNoon(site, deltaTSeconds, year, month, day, h0, false);
}

NightStart NightStartAt(const Site& site, double deltaTSeconds, int year, int month, int day) {
  return SunEveningAt(site, deltaTSeconds, year, month, day, kAstronomicalTwilight);
}

NightStart TonightsNightStart(int year, int month, int day) {
  return NightStartAt(SiteOf(ObserverSite), DeltaT(year, month, day), year, month, day);
}

bool LongestBothBelow(const LimitSides& a, const LimitSides& b, double from, double to, double* start,
                      double* end) {
  // Walk the merged crossings, each changing one body's side.
  bool belowA = a.belowAtStart, belowB = b.belowAtStart;
  int i = 0, j = 0;
  double t = from, bestLength = -1.0;
  while (true) {
    const double next = std::fmin(i < a.count ? a.hours[i] : to, j < b.count ? b.hours[j] : to);
    const double until = std::fmin(std::fmax(next, from), to);
    if (belowA && belowB && until - t > bestLength && until > t) {
      bestLength = until - t;
      *start = t;
      *end = until;
    }
    if (until >= to) break;
    t = until;
    if (i < a.count && a.hours[i] == next) {
      belowA = !belowA;
      ++i;
    } else {
      belowB = !belowB;
      ++j;
    }
  }
  return bestLength > 0.0;
}

MoonlessDark MoonlessDarkAt(const Site& site, double deltaTSeconds, int year, int month, int day) {
  constexpr double kFrom = 12.0, kTo = 36.0;
  const LimitSides sun =
      SidesOver(AltitudeAbove(site, deltaTSeconds, year, month, day, false, kAstronomicalTwilight), kFrom, kTo);
  MoonlessDark out;
  if (!sun.belowAtStart && sun.count == 0) return out;  // the Sun never below -18 degrees
  const LimitSides moon = SidesOver(AltitudeAbove(site, deltaTSeconds, year, month, day, true, 0.0), kFrom, kTo);
  out.course = LongestBothBelow(sun, moon, kFrom, kTo, &out.start, &out.end) ? NightDark::kDark : NightDark::kMoonUp;
  return out;
}

namespace {

double HorizonDip(int elevation) { return HorizonDipDegrees(elevation) * kDegToRad; }

// Rise, transit and set of a fixed place for the centre's altitude `limit`
// (radians): ObjectRiseSet's work. Returns the CosLimitHourAngle value.
double FixedPlaceTimes(int year, int month, int day, double latitudeDeg, double longitudeWestDeg, int gmtOffset,
                       double limit, double raHours, double decDeg, double* rise, double* transit, double* set) {
  NoonSiderealCache& c = noonCache;
  if (c.year != year || c.month != month || c.day != day || c.longitude != longitudeWestDeg ||
      c.gmtOffset != gmtOffset) {
    c.year = year;
    c.month = month;
    c.day = day;
    c.longitude = longitudeWestDeg;
    c.gmtOffset = gmtOffset;
    c.lst = LocalSiderealTime(year, month, day, 12, 0, 0, longitudeWestDeg, gmtOffset);
  }

  // Sidereal hours from noon to the transit, turned into civil hours.
  double t = raHours + 12.0 - c.lst;
  if (t < 0.0) t += 24.0;
  if (t > 24.0) t -= 24.0;
  t = 12.0 + (t - 12.0) / kSiderealPerSolar;

  const double phi = latitudeDeg * kDegToRad;
  const double cosH0 = CosLimitHourAngle(std::sin(limit), std::sin(phi), std::cos(phi), decDeg);
  if (cosH0 > 1.0) {
    *rise = *transit = *set = 0.0;
    return cosH0;
  }
  if (cosH0 < -1.0) {
    *rise = 0.0;
    *set = kNeverSetsEnd;
    *transit = t;
    return cosH0;
  }
  // A rise before the date belongs to the transit before; the date's own
  // comes one sidereal day later (and a set after the date, one earlier).
  const double h = std::acos(cosH0) / kDegToRad / 15.0 / kSiderealPerSolar;  // civil hours
  double r = t - h;
  if (r < 0.0) r += kSiderealDayHours;
  double s = t + h;
  if (s > 24.0) s -= kSiderealDayHours;
  *rise = r;
  *transit = t;
  *set = s;
  return cosH0;
}

}  // namespace

int ObjectRiseSet(int year, int month, int day, double latitudeDeg, double longitudeWestDeg, int gmtOffset,
                  int elevation, double horizonAltitudeDeg, double raHours, double decDeg, double* rise,
                  double* transit, double* set, DayCourse* course) {
  // 0.61 degree of refraction and semi-diameter below the horizon.
  const double limit = horizonAltitudeDeg * kDegToRad - HorizonDip(elevation) - 0.010646508;
  const double cosH0 = FixedPlaceTimes(year, month, day, latitudeDeg, longitudeWestDeg, gmtOffset, limit, raHours,
                                       decDeg, rise, transit, set);
  if (course != nullptr) {
    *course = cosH0 > 1.0 ? DayCourse::kDownAllDay : cosH0 < -1.0 ? DayCourse::kUpAllDay : DayCourse::kCrosses;
  }
  return 0;
}

int MovingBodyRiseSet(int year, int month, int day, double latitudeDeg, double longitudeWestDeg, int gmtOffset,
                      int elevation, double horizonAltitudeDeg, const BodyPlaceAt& placeAt, double* rise,
                      double* transit, double* set, DayCourse* course, bool* rises, bool* sets) {
  const double limit = (horizonAltitudeDeg + kPlanetRiseAltitude) * kDegToRad - HorizonDip(elevation);
  const auto timesAt = [&](double hours, double* r, double* t, double* s) {
    double ra = 0, dec = 0;
    placeAt(hours, &ra, &dec);
    return FixedPlaceTimes(year, month, day, latitudeDeg, longitudeWestDeg, gmtOffset, limit, ra, dec, r, t, s);
  };
  double r = 0, t = 0, s = 0;
  double cosH0 = timesAt(12.0, &r, &t, &s);
  bool hasRise = cosH0 >= -1.0 && cosH0 <= 1.0, hasSet = hasRise;
  // Where the altitude's least or greatest by the noon place comes within
  // a few degrees of the limit (on either side of it), the body grazes it:
  // the times move by hours from day to day, a crossing of the day before
  // or after stands in for none, and a dip below the limit (a rise above it)
  // may be shorter than a step. There the day is searched on the place at
  // each moment (CrossingsOver), and a way the day does not hold is none.
  double raNoon = 0, decNoon = 0;
  placeAt(12.0, &raNoon, &decNoon);
  const double phi = latitudeDeg * kDegToRad;
  const double margin = std::fabs(std::fabs(cosH0) - 1.0) * std::cos(phi) * std::cos(decNoon * kDegToRad);
  if (margin < std::sin(3.0 * kDegToRad)) {
    const double lstNoon = LocalSiderealTime(year, month, day, 12, 0, 0, longitudeWestDeg, gmtOffset);
    const double sinPhi = std::sin(phi), cosPhi = std::fabs(std::cos(phi)), sinLimit = std::sin(limit);
    const auto above = [&](double hours) {
      double a = 0, d = 0;
      placeAt(hours, &a, &d);
      const double hourAngle = (lstNoon + (hours - 12.0) * kSiderealPerSolar - a) * 15.0 * kDegToRad;
      const double delta = d * kDegToRad;
      return sinPhi * std::sin(delta) + cosPhi * std::cos(delta) * std::cos(hourAngle) - sinLimit;
    };
    LimitCrossing crossings[kMaxDayCrossings];
    const int n = CrossingsOver(above, 0.0, 24.0, 0.5, crossings, kMaxDayCrossings);
    double firstRise = -1, firstSet = -1;
    for (int i = 0; i < n; ++i) {
      double& slot = crossings[i].rising ? firstRise : firstSet;
      if (slot < 0) slot = crossings[i].hours;
    }
    if (n > 0) {
      if (course) *course = DayCourse::kCrosses;
      if (rises) *rises = firstRise >= 0;
      if (sets) *sets = firstSet >= 0;
      // Up from the day's start without a rise, to its end without a set.
      *rise = firstRise >= 0 ? firstRise : 0.0;
      *set = firstSet >= 0 ? firstSet : kNeverSetsEnd;
      *transit = t;
      return 0;
    }
    // No crossing within the day: up or down all of it, whatever the noon
    // place says; only the transit is found again below.
    const bool up = above(12.0) >= 0.0;
    cosH0 = up ? -2.0 : 2.0;
    hasRise = hasSet = false;
    r = 0.0;
    s = up ? kNeverSetsEnd : 0.0;
  }
  if (course)
    *course = cosH0 > 1.0 ? DayCourse::kDownAllDay : cosH0 < -1.0 ? DayCourse::kUpAllDay : DayCourse::kCrosses;
  if (rises) *rises = hasRise;
  if (sets) *sets = hasSet;
  // Each event again from the place at its own time, until it stands still
  // (a planet moves at most a few minutes of RA in a day: two or three passes).
  double* events[3] = {&r, &t, &s};
  for (int k = 0; k < 3; ++k) {
    if (k != 1 && !(cosH0 >= -1.0 && cosH0 <= 1.0)) continue;  // no crossing: rise and set stand in
    double x = *events[k];
    for (int pass = 0; pass < 4; ++pass) {
      double e[3];
      const double c = timesAt(x, &e[0], &e[1], &e[2]);
      if (k != 1 && !(c >= -1.0 && c <= 1.0)) break;
      const bool still = std::fabs(e[k] - x) < 0.5 / 3600.0;
      x = e[k];
      if (still) break;
    }
    *events[k] = x;
  }
  *rise = r;
  *transit = t;
  *set = s;
  return 0;
}

void TangentPlaneOffsets(double ra1, double dec1, double ra2, double dec2, double* u, double* v) {
  const double dRa = ra2 - ra1;
  const double dDec = dec2 - dec1;
  const double tanDRa = std::tan(dRa);
  const double tanHalf = std::tan(dRa / 2.0);
  const double sinDec1 = std::sin(dec1);
  // 206264.8062: arcseconds in a radian to the digits Meeus prints.
  const double k = 206264.8062 / (1.0 + sinDec1 * sinDec1 * tanDRa * tanHalf);
  *u = -k * (1.0 - std::tan(dec1) * std::sin(dDec)) * std::cos(dec1) * tanDRa;
  *v = k * (std::sin(dDec) + sinDec1 * std::cos(dec1) * tanDRa * tanHalf);
}

void ClosestApproach(const double times[3], const double ra1[3], const double dec1[3], const double ra2[3],
                     const double dec2[3], double* separation, double* time) {
  double u[3], v[3];
  for (int i = 0; i < 3; ++i) TangentPlaneOffsets(ra1[i], dec1[i], ra2[i], dec2[i], &u[i], &v[i]);

  double n = 0.0, uNow = u[1], vNow = v[1];
  for (int pass = 0; pass < 10; ++pass) {
    uNow = Interpolate3(u[0], u[1], u[2], n);
    vNow = Interpolate3(v[0], v[1], v[2], n);
    const double du = (u[0] + u[2] - 2.0 * u[1]) * n + (u[2] - u[0]) / 2.0;
    const double dv = (v[0] + v[2] - 2.0 * v[1]) * n + (v[2] - v[0]) / 2.0;
    const double speed2 = du * du + dv * dv;
    if (!(speed2 > 0.0)) break;  // no relative motion: the middle instant stands
    const double step = -(uNow * du + vNow * dv) / speed2;
    n += step;
    if (std::fabs(step) <= 1e-6) break;
  }
  *separation = std::sqrt(uNow * uNow + vNow * vNow);
  *time = Interpolate3(times[0], times[1], times[2], n);
}
