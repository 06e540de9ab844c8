#include "ephemeris/body_position.h"

#include <cmath>

#include "compute/angles.h"
#include "compute/astrometry.h"
#include "compute/calendar.h"
#include "ephemeris/delta_t.h"
#include "ephemeris/magnitude.h"
#include "ephemeris/mean_sun.h"
#include "ephemeris/moon.h"
#include "ephemeris/moon_phase.h"
#include "ephemeris/planets.h"
#include "ephemeris/shadow.h"
#include "ephemeris/sun.h"
#include "records/preferences.h"

namespace {

struct Heliocentric {
  double l, b, r;  // radians, radians, AU
};

struct Geocentric {
  double lambda, beta, delta, alpha, dec;  // radians, AU
};

// Heliocentric place of a planet 2..8: Mars and Saturn from their series,
// the others from their perturbed mean elements. T from J2000.0, T1900 from
// 1900 January 0.5 (Julian centuries of TT).
Heliocentric PlanetHeliocentric(BodyId body, double T, double T1900) {
  Heliocentric series;
  if (PlanetSeriesPosition(body, T, &series.l, &series.b, &series.r)) return series;
  double L = 0, a = 0, e = 0, i = 0, omega = 0, Omega = 0;
  PlanetMeanElements(body, T1900, &L, &a, &e, &i, &omega, &Omega);
  double M = L - omega - Omega;
  PerturbationArguments args;
  GiantPlanetPerturbations(body, T1900, &L, &a, &e, &M, &args);
  L = ReducedRad(L);
  i = ReducedRad(i);
  Omega = ReducedRad(Omega);
  M = ReducedRad(M);
  const double E = SolveKepler(M, e);
  const double nu = 2.0 * std::atan(std::sqrt((1 + e) / (1 - e)) * std::tan(E / 2));
  Heliocentric h;
  h.r = a * (1 - e * std::cos(E));
  const double u = nu + L - M - Omega;  // argument of latitude
  h.l = std::atan2(std::sin(u) * std::cos(i), std::cos(u)) + Omega;
  h.b = std::asin(std::sin(u) * std::sin(i));
  if (body == kBodyUranus || body == kBodyNeptune) {
    double dl = 0, dr = 0;
    OuterPlanetCorrections(body, args, &dl, &dr);
    h.l += dl * kDegToRad;
    h.r += dr;
  }
  return h;
}

// theta, R: the Sun's geometric longitude of date (radians) and distance (AU).
Geocentric ToGeocentric(const Heliocentric& h, double theta, double R, double obliquity) {
  Geocentric g;
  const double x = h.r * std::cos(h.b) * std::cos(h.l - theta) + R;
  const double y = h.r * std::cos(h.b) * std::sin(h.l - theta);
  g.lambda = theta + std::atan2(y, x);
  g.delta = std::sqrt(h.r * h.r + 2 * h.r * R * std::cos(h.b) * std::cos(h.l - theta) + R * R);
  g.beta = std::asin(h.r * std::sin(h.b) / g.delta);
  const double ce = std::cos(obliquity), se = std::sin(obliquity);
  g.alpha = std::atan2(ce * std::sin(g.lambda) - se * std::tan(g.beta), std::cos(g.lambda));
  g.dec = std::asin(std::sin(g.beta) * ce + std::cos(g.beta) * se * std::sin(g.lambda));
  return g;
}

bool HasRoute(BodyId body) { return (body >= kBodySun && body <= kBodyPluto) || body == kBodyEarthShadow; }

}  // namespace

BodyPlaceAt GeocentricPlaceOf(BodyId body, int year, int month, int day, const Site& site, double deltaTSeconds) {
  return [=](double hours, double* raHours, double* decDeg) {
    const double minutes = std::floor(hours * 60.0);
    const int second = static_cast<int>(std::lround((hours * 60.0 - minutes) * 60.0));
    BodyPosition p{};
    if (!BodyPositionAt(&p, body, CivilTime{year, month, day, 0, static_cast<int>(minutes), second}, site, 0,
                        deltaTSeconds))
      return;
    *raHours = p.ra;
    *decDeg = p.dec;
  };
}

int PlanetRiseSet(BodyId body, int year, int month, int day, double horizonAltitudeDeg, double* rise,
                  double* transit, double* set, DayCourse* course, bool* rises, bool* sets) {
  const Site site = SiteOf(ObserverSite);
  return MovingBodyRiseSet(year, month, day, ObserverSite.Latitude, ObserverSite.Longitude, ObserverSite.GmtOffset,
                           ObserverSite.Elevation, horizonAltitudeDeg,
                           GeocentricPlaceOf(body, year, month, day, site, DeltaT(year, month, day)), rise, transit,
                           set, course, rises, sets);
}

RiseTransitSetTimes BodyRiseSetAtHorizon(BodyId body, int year, int month, int day, double horizonAltitudeDeg) {
  RiseTransitSetTimes t;
  const Site site = SiteOf(ObserverSite);
  // The Sun's and the Moon's horizon is the astronomical one raised by the
  // Horizon setting, as on the main menu and in the Moon assistant; a
  // planet's is lowered by the dip from the site's elevation (ObjectRiseSet's
  // rule, which PlanetRiseSet keeps).
  const double lowering = -horizonAltitudeDeg;
  double deltaT[3];
  for (int i = 0; i < 3; ++i) {
    int y = year, m = month, d = day;
    AddDays(&y, &m, &d, i - 1);
    deltaT[i] = DeltaT(y, m, d);
  }
  if (body == kBodySun) {
    SunRiseSetForLimit(site, deltaT, year, month, day, kSunRiseAltitude - lowering, &t);
  } else if (body == kBodyMoon) {
    MoonRiseSetAt(site, deltaT, year, month, day, lowering, &t);
  } else {
    PlanetRiseSet(body, year, month, day, horizonAltitudeDeg, &t.rise, &t.transit, &t.set, &t.course, &t.rises,
                  &t.sets);
    if (t.course != DayCourse::kCrosses) t.rise = t.set = 0.0;  // the course says it
  }
  return t;
}

int ComputeBodyPosition(BodyPosition* out, BodyId body, int year, int month, int day, int hour,
                        int minute, int second) {
  const bool placed = BodyPositionAt(out, body, CivilTime{year, month, day, hour, minute, second},
                                     SiteOf(ObserverSite), Preferences.Correction, DeltaT(year, month, day));
  return placed ? 1 : 0;
}

namespace {
// What the places of one instant share: its time of TT, the mean Sun and,
// once a planet needs it, the Earth.
struct InstantOfDate {
  CivilTime when;
  Site site;
  int correction;
  double T, T1900;  // Julian centuries of TT from J2000.0 and from 1900 January 0.5
  MeanSun sun;
  bool earthKnown;
  double sunLongitude, sunLatitude, R;  // the Sun's geometric place of date: radians, radians, AU
};

InstantOfDate InstantOf(const CivilTime& when, const Site& site, int correction, double deltaTSeconds) {
  // Local civil time -> TT: Delta T in whole seconds (truncated) is added.
  const int seconds = when.second + static_cast<int>(std::trunc(deltaTSeconds));
  const double jd =
      DateTimeToJD(when.year, when.month, when.day, when.hour, when.minute, seconds, site.gmtOffsetMinutes);
  const double T1900 = (jd - 2415020.0) / 36525.0;
  return InstantOfDate{when, site, correction, (jd - 2451545.0) / 36525.0, T1900, MeanSunOfDate(T1900), false, 0, 0,
                       0};
}

// One body's place at the instant.
void PlaceBodyAt(BodyPosition* out, BodyId body, InstantOfDate* at) {
  const auto [year, month, day, hour, minute, second] = at->when;
  const Site& site = at->site;
  const double T = at->T, T1900 = at->T1900;
  const MeanSun& sun = at->sun;
  const double theta = sun.trueLongitude;

  // Work on a copy so that the caller's record changes only as a whole.
  BodyPosition p = *out;
  switch (body) {
    case kBodySun:
      SunPosition(&p, T, theta);
      p.diameter = ApparentDiameter(kBodySun, p.distance);
      p.magnitude = kSunMagnitude;
      p.bodyConstant = 3.0;
      break;
    case kBodyMoon: {
      MoonPosition(&p, T, theta);
      p.bodyConstant = 3.0;
      int age = 0;
      p.illumination = MoonPhaseAt(year, month, day, static_cast<double>(hour), site.gmtOffsetMinutes, &age);
      break;
    }
    case kBodyEarthShadow:
      EarthShadowPosition(&p, T, theta);
      break;
    default: {  // planets and Pluto
      Heliocentric h;
      if (body == kBodyPluto) {
        PlutoPosition(T, &h.l, &h.b, &h.r);
        // The series is referred to the ecliptic and equinox of J2000 while
        // the Earth is of date: add the general precession in longitude.
        h.l += (5029.0966 * T + 1.11113 * T * T) / 3600.0 * kDegToRad;
        p.bodyConstant = 0.1;
      } else {
        h = PlanetHeliocentric(body, T, T1900);
        p.bodyConstant = (body == kBodyUranus || body == kBodyNeptune) ? 0.6 : 3.0;
      }
      // The Earth of the precise Sun: the mean-element Sun's 0.01 degree
      // would move Venus and Mars near the Earth by up to 1.6' and 0.8'.
      // Worked out once for the instant, whatever the bodies.
      if (!at->earthKnown) SunEclipticPosition(T, &at->sunLongitude, &at->sunLatitude, &at->R);
      at->earthKnown = true;
      const double R = at->R;
      const Geocentric g = ToGeocentric(h, at->sunLongitude, R, sun.obliquity);
      p.ra = g.alpha;
      p.dec = g.dec;
      p.distance = g.delta;
      p.diameter = ApparentDiameter(body, g.delta);
      PhaseAndMagnitude(body, g.delta, h.r, R, &p.magnitude, &p.illumination, &p.elongation);
      if (body == kBodySaturn)
        p.magnitude += SaturnRingTerm(g.lambda, g.beta,
                                      DayNumber(year, month, day, hour, minute, second));
      break;
    }
  }

  if (at->correction > 1) {
    // The Earth turns with UT: the sidereal time of the parallax is that of
    // the local time, before Delta T made it TT.
    const double jdUT = DateTimeToJD(year, month, day, hour, minute, second, site.gmtOffsetMinutes);
    TopocentricParallax((jdUT - 2451545.0) / 36525.0, &p.ra, &p.dec, p.distance, site.longitudeWestDeg,
                        site.latitudeDeg, site.elevationM);
  }

  // Ecliptic coordinates of the final place on the mean ecliptic of date.
  const double ce = std::cos(sun.obliquity), se = std::sin(sun.obliquity);
  double lon = std::atan2(std::sin(p.ra) * ce + std::tan(p.dec) * se, std::cos(p.ra)) * kRadToDeg;
  if (lon < 0) lon += 360.0;
  p.eclipticLongitude = lon;
  p.eclipticLatitude =
      std::asin(std::sin(p.dec) * ce - std::cos(p.dec) * se * std::sin(p.ra)) * kRadToDeg;
  // Right ascension in [0, 24) h: the topocentric shift can carry a value
  // across either end.
  double ra = std::fmod(p.ra * kRadToHours, 24.0);
  if (ra < 0) ra += 24.0;
  if (ra >= 24.0) ra -= 24.0;
  p.ra = ra;
  p.dec *= kRadToDeg;
  *out = p;
}
}  // namespace

bool BodyPositionAt(BodyPosition* out, BodyId body, const CivilTime& when, const Site& site,
                    int correction, double deltaTSeconds) {
  if (out == nullptr || !HasRoute(body)) return false;
  InstantOfDate at = InstantOf(when, site, correction, deltaTSeconds);
  PlaceBodyAt(out, body, &at);
  return true;
}

bool BodyPositionsAt(BodyPosition* const* outs, const BodyId* bodies, int count, const CivilTime& when,
                     const Site& site, int correction, double deltaTSeconds) {
  for (int i = 0; i < count; ++i) {
    if (outs[i] == nullptr || !HasRoute(bodies[i])) return false;
  }
  InstantOfDate at = InstantOf(when, site, correction, deltaTSeconds);
  for (int i = 0; i < count; ++i) PlaceBodyAt(outs[i], bodies[i], &at);
  return true;
}

int ComputeBodyPositions(BodyPosition* const* outs, const BodyId* bodies, int count, int year, int month, int day,
                         int hour, int minute, int second) {
  const bool placed =
      BodyPositionsAt(outs, bodies, count, CivilTime{year, month, day, hour, minute, second}, SiteOf(ObserverSite),
                      Preferences.Correction, DeltaT(year, month, day));
  return placed ? 1 : 0;
}

double DayNumber(int year, int month, int day, int hour, int minute, int second) {
  const int days = 367 * year - 7 * (year + (month + 9) / 12) / 4 + 275 * month / 9 + day - 730530;
  return days + (hour + minute / 60.0 + second / 3600.0) / 24.0;
}

double MeanObliquity(double T) {
  return 23.43929111111111 - (46.815 * T + 0.00059 * T * T - 0.001813 * T * T * T) / 3600.0;
}

void TopocentricParallax(double T, double* ra, double* dec, double distance, double longitudeWest,
                         double latitude, double elevation) {
  double dpsi = 0, deps = 0;
  nutation_angles(T, &dpsi, &deps);
  const double eps = (MeanObliquity(T) + deps / 3600.0) * kDegToRad;
  // Geocentric place of the observer (Meeus chapter 11), Earth radii.
  const double phi = latitude * kDegToRad;
  const double u = std::atan(0.99664719 * std::tan(phi));
  const double rhoSin = 0.99664719 * std::sin(u) + elevation / 6378140.0 * std::sin(phi);
  const double rhoCos = std::cos(u) + elevation / 6378140.0 * std::cos(phi);
  // Greenwich sidereal time (degrees), apparent by the equation of the equinoxes.
  double theta0 = std::fmod(280.46061837 + 13185000.7700537 * T + 0.000387933 * T * T -
                                T * T * T / 38710000.0,
                            360.0);
  while (theta0 < 0) theta0 += 360.0;
  const double theta = std::fmod(theta0 + dpsi * std::cos(eps) / 3600.0, 360.0);
  double H = theta - longitudeWest - *ra * 180.0 / kPi;  // hour angle, degrees
  if (std::isfinite(H)) {
    while (H < 0) H += 360.0;
    while (H > 360.0) H -= 360.0;
  }
  H *= kDegToRad;
  const double sinPi = std::sin(4.263451511677261e-05) / distance;  // 8.794" at 1 AU
  const double cd = std::cos(*dec);
  const double dAlpha = std::atan2(-rhoCos * sinPi * std::sin(H), cd - rhoCos * sinPi * std::cos(H));
  const double decTopo = std::atan2((std::sin(*dec) - rhoSin * sinPi) * std::cos(dAlpha),
                                    cd - rhoCos * sinPi * std::cos(H));
  *ra += dAlpha;
  *dec = decTopo;
}
