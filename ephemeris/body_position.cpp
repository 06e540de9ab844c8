#include "ephemeris/body_position.h"

#include <cmath>

#include "compute/astrometry.h"
#include "compute/calendar.h"
#include "compute/sidereal.h"
#include "ephemeris/magnitude.h"
#include "ephemeris/moon.h"
#include "ephemeris/moon_phase.h"
#include "ephemeris/planets.h"
#include "ephemeris/shadow.h"
#include "ephemeris/sun.h"
#include "records/preferences.h"

namespace {

constexpr double kDegToRad = 0.0174532925199433;
constexpr double kRadToDeg = 57.29577951308232;
constexpr double kRadToHours = 3.819718634205488;  // 12 / pi

double ReducedRad(double deg) { return std::fmod(deg, 360.0) * kDegToRad; }

// The low-precision Sun of date from mean elements (epoch 1900.0), which
// every route uses: the obliquity, the Earth-Sun distance and the Sun's true
// longitude.
struct MeanSun {
  double eps;    // mean obliquity, radians
  double R;      // AU
  double theta;  // true geometric longitude, radians, not reduced
};

MeanSun MeanSunOfDate(double T) {
  const double T2 = T * T, T3 = T2 * T;
  MeanSun s;
  s.eps = ReducedRad(23.452294 - 0.0130125 * T - 0.00000164 * T2 + 0.000000503 * T3);
  const double L = ReducedRad(279.69668 + 36000.76892 * T + 0.0003025 * T2);
  const double M = ReducedRad(358.47583 + 35999.04975 * T - 0.00015 * T2 - 0.0000033 * T3);
  const double e = 0.01675104 - 0.0000418 * T - 0.000000126 * T2;
  const double E = SolveKepler(M, e);
  const double nu = 2.0 * std::atan(std::sqrt((1 + e) / (1 - e)) * std::tan(E / 2));
  s.R = 1.0000002 * (1 - e * std::cos(E));
  s.theta = L + nu - M;
  return s;
}

struct Heliocentric {
  double l, b, r;  // radians, radians, AU
};

struct Geocentric {
  double lambda, beta, delta, alpha, dec;  // radians, AU
};

// Heliocentric place of a planet 2..8 from its perturbed mean elements.
Heliocentric PlanetHeliocentric(BodyId body, double T1900) {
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

Geocentric ToGeocentric(const Heliocentric& h, const MeanSun& sun) {
  Geocentric g;
  const double x = h.r * std::cos(h.b) * std::cos(h.l - sun.theta) + sun.R;
  const double y = h.r * std::cos(h.b) * std::sin(h.l - sun.theta);
  g.lambda = sun.theta + std::atan2(y, x);
  g.delta = std::sqrt(h.r * h.r + 2 * h.r * sun.R * std::cos(h.b) * std::cos(h.l - sun.theta) +
                      sun.R * sun.R);
  g.beta = std::asin(h.r * std::sin(h.b) / g.delta);
  const double ce = std::cos(sun.eps), se = std::sin(sun.eps);
  g.alpha = std::atan2(ce * std::sin(g.lambda) - se * std::tan(g.beta), std::cos(g.lambda));
  g.dec = std::asin(std::sin(g.beta) * ce + std::cos(g.beta) * se * std::sin(g.lambda));
  return g;
}

bool HasRoute(BodyId body) { return (body >= kBodySun && body <= kBodyPluto) || body == kBodyEarthShadow; }

}  // namespace

int ComputeBodyPosition(BodyPosition* out, BodyId body, int year, int month, int day, int hour,
                        int minute, int second) {
  if (out == nullptr || !HasRoute(body)) return 0;

  // Local civil time -> TT: Delta T in whole seconds (truncated) is added.
  const double deltaT = DeltaT(year, month, day);
  const int seconds = second + static_cast<int>(std::trunc(deltaT));
  const double jd = DateTimeToJD(year, month, day, hour, minute, seconds, ObserverSite.GmtOffset);
  const double T = (jd - 2451545.0) / 36525.0;
  const double T1900 = (jd - 2415020.0) / 36525.0;
  const MeanSun sun = MeanSunOfDate(T1900);

  // Work on a copy so that the caller's record changes only as a whole.
  BodyPosition p = *out;
  switch (body) {
    case kBodySun:
      SunPosition(&p, T, sun.theta);
      p.diameter = ApparentDiameter(kBodySun, p.distance);
      p.magnitude = kSunMagnitude;
      p.bodyConstant = 3.0;
      break;
    case kBodyMoon: {
      MoonPosition(&p, T, sun.theta);
      p.bodyConstant = 3.0;
      int age = 0;
      p.illumination = MoonPhase(year, month, day, static_cast<double>(hour), &age);
      break;
    }
    case kBodyEarthShadow:
      EarthShadowPosition(&p, T, sun.theta);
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
        h = PlanetHeliocentric(body, T1900);
        p.bodyConstant = (body == kBodyUranus || body == kBodyNeptune) ? 0.6 : 3.0;
      }
      const Geocentric g = ToGeocentric(h, sun);
      p.ra = g.alpha;
      p.dec = g.dec;
      p.distance = g.delta;
      p.diameter = ApparentDiameter(body, g.delta);
      PhaseAndMagnitude(body, g.delta, h.r, sun.R, &p.magnitude, &p.illumination, &p.elongation);
      if (body == kBodySaturn)
        p.magnitude += SaturnRingTerm(g.lambda, g.beta,
                                      DayNumber(year, month, day, hour, minute, second));
      break;
    }
  }

  if (Preferences.Correction > 1)
    TopocentricParallax(T, &p.ra, &p.dec, p.distance, ObserverSite.Longitude,
                        ObserverSite.Latitude, ObserverSite.Elevation);

  // Ecliptic coordinates of the final place on the mean ecliptic of date.
  const double ce = std::cos(sun.eps), se = std::sin(sun.eps);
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
  return 1;
}

double SolveKepler(double M, double e) {
  // Newton's method from E = M; for e < 0.21 it settles in a few steps. The
  // cap only guards against non-finite input, which would never settle.
  double E = M;
  for (int step = 0; step < 100; ++step) {
    const double dE = (M + e * std::sin(E) - E) / (1.0 - e * std::cos(E));
    E += dE;
    if (std::fabs(dE) <= 1e-9) break;
  }
  return E;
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
  double H = theta - longitudeWest - *ra * 180.0 / 3.141592653589793;  // hour angle, degrees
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
