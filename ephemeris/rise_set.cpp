#include "ephemeris/rise_set.h"

#include <cmath>

#include "compute/angles.h"
#include "compute/sidereal.h"
#include "ephemeris/quick_sunmoon.h"
#include "records/preferences.h"

namespace {

constexpr double kSiderealPerSolar = 1.00273790935;  // sidereal hours per civil hour
constexpr double kSiderealDayHours = 24.0 / kSiderealPerSolar;  // 23.9345 civil hours
constexpr int kMaxPasses = 10;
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

// ObjectRiseSet's local sidereal time at local noon for the last date and site.
struct NoonSiderealCache {
  int year = -1, month = -1, day = -1;
  double longitude = 0.0;
  int gmtOffset = 0;
  double lst = 0.0;
};
NoonSiderealCache noonCache;

// The times into the three outputs of the entry points, in that order.
void Unpack(const RiseTransitSetTimes& t, double* rise, double* transit, double* set) {
  *rise = t.rise;
  *transit = t.transit;
  *set = t.set;
}

}  // namespace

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

int RiseTransitSetAt(const Site& site, double deltaTSeconds, const CivilTime& at, const double ra[3],
                     const double dec[3], double h0, RiseTransitSetTimes* out) {
  const double theta0 = 15.0 * LocalSiderealTime(at.year, at.month, at.day, at.hour, at.minute, at.second,
                                                 0.0, site.gmtOffsetMinutes);  // Greenwich, degrees
  const double sinPhi = site.sinLatitude;
  const double cosPhi = std::fabs(site.cosLatitude);
  const double longitude = site.longitudeWestDeg;  // degrees west
  double ra1 = ra[0], ra2 = ra[1], ra3 = ra[2];
  const double dec1 = dec[0], dec2 = dec[1], dec3 = dec[2];
  double* rise = &out->rise;
  double* transit = &out->transit;
  double* set = &out->set;

  const double cosH0 = CosLimitHourAngle(std::sin(h0 * kDegToRad), sinPhi, cosPhi, dec2);

  if (ra1 > ra2) {
    ra2 += 24.0;
    ra3 += 24.0;
  }
  if (ra2 > ra3) ra3 += 24.0;

  if (cosH0 < -1.0) {
    *rise = 0.0;
    *transit = 12.0;
    *set = kNeverSetsEnd;
    return 0;
  }
  if (cosH0 > 1.0) {
    *rise = *transit = *set = 0.0;
    return 1;
  }

  const double h0Deg = std::acos(cosH0) / kDegToRad;
  double m0 = (15.0 * ra2 + longitude - theta0) / 360.0;
  double m1 = m0 - h0Deg / 360.0;
  double m2 = m0 + h0Deg / 360.0;
  m0 = NormaliseDayFraction(m0);
  m1 = NormaliseDayFraction(m1);
  m2 = NormaliseDayFraction(m2);

  // Altitude of the body (degrees) at day fraction m from the interpolated
  // positions, with the hour angle (radians) and declination (radians) used.
  auto altitudeAt = [&](double m, double* hourAngle, double* delta) {
    const double theta = std::fmod(theta0 + 360.985647 * m, 360.0);
    const double n = m + deltaTSeconds / 86400.0;
    const double alpha = Interpolate3(ra1, ra2, ra3, n);
    *delta = Interpolate3(dec1, dec2, dec3, n) * kDegToRad;
    *hourAngle = (theta - 15.0 * alpha - longitude) * kDegToRad;
    return std::asin(sinPhi * std::sin(*delta) + cosPhi * std::cos(*delta) * std::cos(*hourAngle)) / kDegToRad;
  };
  auto correctRiseSet = [&](double& m) {
    double hourAngle = 0.0, delta = 0.0;
    const double altitude = altitudeAt(m, &hourAngle, &delta);
    const double denominator = 360.0 * std::cos(delta) * cosPhi * std::sin(hourAngle);
    // At H = 0 or 180 degrees the altitude is stationary: no correction.
    const double step = std::fabs(denominator) > 1e-12 ? (altitude - h0) / denominator : 0.0;
    m += step;
    return std::fabs(step);
  };
  auto correctTransit = [&](double& m) {
    const double theta = std::fmod(theta0 + 360.985647 * m, 360.0);
    const double n = m + deltaTSeconds / 86400.0;
    const double alpha = Interpolate3(ra1, ra2, ra3, n);
    double hourAngle = std::fmod(theta - 15.0 * alpha - longitude, 360.0);
    if (hourAngle > 180.0) hourAngle -= 360.0;
    if (hourAngle < -180.0) hourAngle += 360.0;
    m += -hourAngle / 360.0;
    return std::fabs(hourAngle / 360.0);
  };
  // The rise (rising true) or set nearest the first estimate from 4 h before
  // the date to 4 h after it, by bisection on the altitude. False when the
  // altitude does not cross the limit that way there.
  auto aboveLimit = [&](double m) {
    double hourAngle = 0.0, delta = 0.0;
    return altitudeAt(m, &hourAngle, &delta) - h0;
  };
  auto crossingNear = [&](double first, bool rising, double* found) {
    constexpr int kSteps = 128;  // quarter hours
    bool any = false;
    double a = kEventsFrom, fa = aboveLimit(a);
    for (int k = 1; k <= kSteps; ++k) {
      const double b = kEventsFrom + k * (kEventsTo - kEventsFrom) / kSteps, fb = aboveLimit(b);
      if (rising ? (fa < 0.0 && fb >= 0.0) : (fa >= 0.0 && fb < 0.0)) {
        double lo = a, hi = b;
        for (int i = 0; i < 30; ++i) {
          const double mid = 0.5 * (lo + hi);
          if ((aboveLimit(mid) < 0.0) == rising) {
            lo = mid;
          } else {
            hi = mid;
          }
        }
        const double m = 0.5 * (lo + hi);
        if (!any || std::fabs(m - first) < std::fabs(*found - first)) *found = m;
        any = true;
      }
      a = b;
      fa = fb;
    }
    return any;
  };
  // Two passes suffice at moderate latitudes; the Moon at high latitudes moves
  // enough in a day to need more, so go on until a pass changes less than a
  // second.
  const double firstRise = m1, firstSet = m2;
  double riseStep = 0.0, setStep = 0.0;
  for (int pass = 0; pass < kMaxPasses; ++pass) {
    riseStep = correctRiseSet(m1);
    double largest = std::fmax(riseStep, correctTransit(m0));
    setStep = correctRiseSet(m2);
    largest = std::fmax(largest, setStep);
    if (pass >= 1 && largest < 1e-5) break;
  }
  // Where the altitude changes slowly (high latitudes, a grazing event) the
  // corrections can run away, days from the event: search for it instead.
  // Without either crossing the body stays on one side of the limit all day;
  // without one of them its first estimate stands.
  auto settled = [](double m, double lastStep) {
    return lastStep < 1e-4 && m >= kEventsFrom && m <= kEventsTo;
  };
  const bool riseFound = settled(m1, riseStep) || crossingNear(firstRise, true, &m1);
  const bool setFound = settled(m2, setStep) || crossingNear(firstSet, false, &m2);
  if (!riseFound && !setFound) {
    if (aboveLimit(m0) >= 0.0) {
      *rise = 0.0;
      *transit = 12.0;
      *set = kNeverSetsEnd;
      return 0;
    }
    *rise = *transit = *set = 0.0;
    return 1;
  }
  if (!riseFound) m1 = firstRise;
  if (!setFound) m2 = firstSet;

  *rise = 24.0 * m1;
  *transit = 24.0 * m0;
  *set = 24.0 * m2;
  return 1;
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

int MoonRiseSetAt(const Site& site, const double deltaTSeconds[3], int year, int month, int day,
                  RiseTransitSetTimes* out) {
  double ra[3], dec[3];
  ThreeMidnights(QuickMoonPositionAt, site, deltaTSeconds, year, month, day, ra, dec);
  return RiseTransitSetAt(site, deltaTSeconds[1], CivilTime{year, month, day, 0, 0, 0}, ra, dec,
                          kMoonRiseAltitude, out);
}

int SunRiseSetAt(const Site& site, const double deltaTSeconds[3], int year, int month, int day,
                 RiseTransitSetTimes* out, double* twilightEnd) {
  double ra[3], dec[3];
  ThreeMidnights(QuickSunPositionAt, site, deltaTSeconds, year, month, day, ra, dec);
  const CivilTime midnight{year, month, day, 0, 0, 0};
  if (twilightEnd) {
    RiseTransitSetTimes twilight;
    RiseTransitSetAt(site, deltaTSeconds[1], midnight, ra, dec, kAstronomicalTwilight, &twilight);
    *twilightEnd = twilight.set;
  }
  return RiseTransitSetAt(site, deltaTSeconds[1], midnight, ra, dec, kSunRiseAltitude, out);
}

int ObjectRiseSet(int year, int month, int day, double latitudeDeg, double longitudeWestDeg, int gmtOffset,
                  int elevation, double horizonAltitudeDeg, double raHours, double decDeg, double* rise,
                  double* transit, double* set) {
  // Dip of the horizon seen from the elevation (none below sea level), and 0.61
  // degree of refraction and semi-diameter.
  constexpr double kEarthRadiusM = 6378140.0;
  const double dip = elevation > 0 ? std::acos(kEarthRadiusM / (kEarthRadiusM + elevation)) : 0.0;
  const double limit = horizonAltitudeDeg * kDegToRad - dip - 0.010646508;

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
    return 0;
  }
  if (cosH0 < -1.0) {
    *rise = 0.0;
    *set = kNeverSetsEnd;
    *transit = t;
    return 0;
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
