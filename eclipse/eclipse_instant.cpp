/*
 * Finds where the Moon's shadow axis strikes the Earth at one instant and, from that point, the
 * shadow's ellipse, track, speed and central duration. The steps pass data through the global
 * EclipseEngine, so their order matters: PrepareRun sets the date, UT and Delta T,
 * ApparentSiderealTime derives T and the sidereal time at 0 h, and EclipseSunMoon turns these into
 * a ground point. TopocentricPlace then moves the view to that point. EclipseCircumstancesAt
 * computes the ground point again one second later to get the motion. Calls must not overlap,
 * since they share that one state.
 */
#include "eclipse/eclipse_instant.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "compute/calendar.h"
#include "ephemeris/delta_t.h"
#include "eclipse/eclipse_engine.h"

// This value stands only until PrepareRun or EclipseGreatestLocal replaces it with the date's own.
double EclipseMinusDeltaT = -66.184;

namespace {

constexpr double kEclipseInstantPi = std::numbers::pi;
constexpr double kEclipseInstantDeg = 0.0174532925199433;
constexpr double kEclipseInstantRadToDeg = 57.29577951308232;
constexpr double kEarthRadiusAU = 4.263521265376305e-5;  // 6378.14 km in AU of 149597870 km
constexpr double kEclipseInstantPolarRatio = 0.99664719;               // b/a of the Earth
constexpr double kEclipseInstantE2 = 0.006694378665103917;             // e^2 of the Earth's ellipsoid

// Rounding can carry a sine or cosine just past 1, and asin or acos would then return NaN.
double EclipseInstantClamp1(double v) { return std::clamp(v, -1.0, 1.0); }

// Steps 1 to 6 shared by EclipseCircumstancesAt and EclipsePrepareInstant.
double PrepareRun(int year, int month, int day, int hour, int minute, int second) {
  EclipseEngineState& e = EclipseEngine;
  // Zeroed nutation makes ApparentSiderealTime compute it afresh for this instant, even in fast
  // mode.
  e.dpsi = 0.0;
  e.epsilon = 0.0;
  EclipseMinusDeltaT = -DeltaT(year, month, day);
  // Noon's Julian date less 2451545.5 is the days from J2000.0 to 0 h UT: 1 January 2000 gives
  // 2451545.0 - 2451545.5 = -0.5.
  e.daysToDate = DateTimeToJD(year, month, day, 12, 0, 0, 0) - 2451545.5;
  const double T0 = e.daysToDate / 36525.0;
  e.utHours = hour + minute / 60.0 + second / 3600.0;
  e.minusDeltaTHours = EclipseMinusDeltaT / 3600.0;
  e.latitude = 0.0;
  return ApparentSiderealTime(T0);
}

}  // namespace

double ApparentSiderealTime(double T0) {
  EclipseEngineState& e = EclipseEngine;
  const double Tu = e.daysToDate / 36525.0;
  // For a positive Delta T minusDeltaTHours is negative, so subtracting it adds Delta T and T
  // comes out in TT.
  e.T = T0 + (e.utHours - e.minusDeltaTHours) / 24.0 / 36525.0;
  // Meeus 12.3 at 0 h UT (6h 41m 50.54841s), less Delta T.
  double st0 = 6.683333333333334 +
               (EclipseMinusDeltaT + 50.54841 + 8640184.812866 * Tu + 0.093104 * Tu * Tu - 6.2e-6 * Tu * Tu * Tu) /
                   3600.0;
  if (!(FastEphemerisFlag && (e.dpsi != 0.0 || e.epsilon != 0.0))) NutationShort(e.T, &e.dpsi, &e.epsilon);
  // Adds the equation of the equinoxes, converted from radians to hours. The sum is not reduced to
  // 0..24 h.
  st0 += e.dpsi * kEclipseInstantRadToDeg / 15.0 * std::cos(e.epsilon);
  e.sidereal0h = st0;
  return st0;
}

void EclipseSunMoon() {
  EclipseEngineState& e = EclipseEngine;
  if (!FastEphemerisFlag) NutationShort(e.T, &e.dpsi, &e.epsilon);
  double ra, dec, dist;
  SunApparentPosition(e.T, &ra, &dec, &dist);
  MoonApparentPosition(e.T, &ra, &dec, &dist);
  e.moonParallax = std::asin(std::sin(kEarthRadiusAU) / e.moonDistance);
  // The elapsed time is TT and so contains Delta T; the Delta T taken off in ApparentSiderealTime
  // offsets it, leaving an angle that follows UT.
  e.sidereal = (e.T * 36525.0 - e.daysToDate) * 24.06570841889117 + e.sidereal0h;
  ShadowAxisGroundPoint();

  // The Sun seen from that point (first order), then the point again.
  const double sunRa = e.sunRaHours, sunDec = e.sunDec;
  // The first point only tells from where to view the Sun. The Sun's fields are swapped for its
  // place seen from there while the axis is intersected again, then restored; the hit flag that
  // remains is the second call's.
  const double phi = e.latitude * kEclipseInstantDeg;
  const double H = ((e.sidereal - sunRa) * 15.0 - e.longitude) * kEclipseInstantDeg;
  const double p = 4.249226488642539e-5 / e.sunDistance;
  const double q = std::cos(sunDec) - p * std::cos(phi) * std::cos(H);
  const double raTopo = sunRa - (p * std::cos(phi) * std::sin(H) / q) * kEclipseInstantRadToDeg / 15.0;
  const double decTopo =
      std::atan2(std::cos((sunRa - raTopo) * 15.0 * kEclipseInstantDeg) * (std::sin(sunDec) - p * std::sin(phi)), q);
  e.sunRaHours = raTopo;
  e.sunDec = decTopo;
  ShadowAxisGroundPoint();
  e.sunRaHours = sunRa;
  e.sunDec = sunDec;
}

// Solves K u^2 + 2 P u + Q = 0 for the axis crossing the ellipsoid, with the Moon's distance as
// the unit of length. On a miss the engine's place is left as it was.
void ShadowAxisGroundPoint() {
  EclipseEngineState& e = EclipseEngine;
  const double x = (e.sunRaHours - e.moonRaHours) * 15.0 * kEclipseInstantDeg;
  const double t = std::tan(e.sunDec);
  const double s = std::sin(e.moonDec);
  const double c = std::cos(e.moonDec);
  const double q = std::cos(x);
  const double par = e.moonParallax;
  const double oneMinusE2 = 1.0 - kEclipseInstantE2;
  // The tests are written negated so that a NaN also counts as a miss.
  if (!(q > 0.0)) {
    e.axisHitsEarth = 0;
    return;
  }
  const double K = (t * t + oneMinusE2) / (q * q);
  const double P = s * t / q + c * oneMinusE2;
  const double Q = 1.0 - kEclipseInstantE2 * c * c - oneMinusE2 * par * par;
  const double disc = P * P - K * Q;
  if (!(disc > 0.0)) {
    e.axisHitsEarth = 0;
    return;
  }
  e.axisHitsEarth = 1;
  const double u = (std::sqrt(disc) - P) / K;  // the root on the Moon's side
  // beta is the parametric latitude; dividing its tangent by the axis ratio below makes it
  // geodetic, and TopocentricPlace applies the inverse.
  const double beta = std::asin(EclipseInstantClamp1(((u * t / q + s) / kEclipseInstantPolarRatio) / par));
  const double g = std::acos(EclipseInstantClamp1(((u + c) / par) / std::cos(beta)));
  e.latitude = std::atan(std::tan(beta) / kEclipseInstantPolarRatio) * kEclipseInstantRadToDeg;
  // acos gives g without a sign, so sigma decides on which side of the Moon's meridian the point
  // lies.
  const double sigma = std::cos(beta) * std::tan(x) * std::sin(g) * u >= 0.0 ? 1.0 : -1.0;
  const double bigL = (e.sidereal - e.moonRaHours) * 15.0 - sigma * g * kEclipseInstantRadToDeg + 180.0;
  // This does not reduce to [-180, 180): an unreduced 100 has bigL = 280, which rounds to one turn
  // and gives -260. EclipseStorePlace folds that back to 100.
  e.longitude = bigL - 180.0 - 360.0 * std::trunc(bigL / 360.0 + 0.5);
}

// Overwrites the Moon fields with the topocentric values, so a second call without fresh positions
// would apply the parallax twice.
void TopocentricPlace() {
  EclipseEngineState& e = EclipseEngine;
  const double phi = e.latitude * kEclipseInstantDeg;
  const double alpha = e.moonRaHours, delta = e.moonDec;
  const double H = ((e.sidereal - alpha) * 15.0 - e.longitude) * kEclipseInstantDeg;
  const double sinPar = kEarthRadiusAU / e.moonDistance;
  const double u = std::atan(kEclipseInstantPolarRatio * std::tan(phi));
  const double rhoCos = std::cos(u), rhoSin = kEclipseInstantPolarRatio * std::sin(u);
  const double denominator = std::cos(delta) - rhoCos * sinPar * std::cos(H);
  const double dAlpha = std::atan2(-rhoCos * sinPar * std::sin(H), denominator);
  const double alphaTopo = alpha + dAlpha * 12.0 / kEclipseInstantPi;
  const double deltaTopo = std::atan2((std::sin(delta) - rhoSin * sinPar) * std::cos(dAlpha), denominator);
  e.moonRaHours = alphaTopo;
  e.moonDec = deltaTopo;
  // The observer's geocentric vector projected on the body's direction. The Sun's distance is
  // shortened by it too, which suits an eclipse because both bodies lie in nearly the same
  // direction.
  const double reduction =
      (rhoSin * std::sin(delta) + rhoCos * std::cos(H) * std::cos(delta)) * kEarthRadiusAU;
  e.moonDistance -= reduction;
  e.sunDistance -= reduction;

  const double H1 = ((e.sidereal - alphaTopo) * 15.0 - e.longitude) * kEclipseInstantDeg;
  const double h = std::asin(EclipseInstantClamp1(std::cos(H1) * std::cos(phi) * std::cos(deltaTopo) +
                                    std::sin(phi) * std::sin(deltaTopo)));
  const double A0 = std::acos(EclipseInstantClamp1(
      (std::cos(phi) * std::sin(deltaTopo) - std::cos(H1) * std::sin(phi) * std::cos(deltaTopo)) / std::cos(h)));
  // acos covers only 0 to pi; a negative sine of the hour angle means the body is east of the
  // meridian, where A0 already is the azimuth.
  double azimuth = std::sin(H1) < 0.0 ? A0 : 2.0 * kEclipseInstantPi - A0;
  if (azimuth >= 2.0 * kEclipseInstantPi) azimuth -= 2.0 * kEclipseInstantPi;
  e.altitude = h;
  e.azimuth = azimuth;
}

void EclipseStorePlace(EclipseCircumstances* c) {
  EclipseEngineState& e = EclipseEngine;
  double longitude = std::fmod(e.longitude, 360.0);
  if (longitude < -180.0) longitude += 360.0;
  if (longitude >= 180.0) longitude -= 360.0;
  c->latitude = e.latitude;
  c->longitude = longitude;
  e.previousLatitude = e.latitude;
  e.previousLongitude = e.longitude;
}

void EclipseStoreAltAz(EclipseCircumstances* c) {
  c->altitude = EclipseEngine.altitude * kEclipseInstantRadToDeg;
  c->azimuth = EclipseEngine.azimuth * kEclipseInstantRadToDeg;
}

void UmbraOutline(EclipseCircumstances* c, double L, double h) {
  const EclipseEngineState& e = EclipseEngine;
  const double D = e.centralDuration;
  if (!(D > 25.0) || !(h > 0.0) || !std::isfinite(L)) return;
  const double A = e.ellipseA, B = e.ellipseB, C = e.ellipseC;
  // Rounds D / 55 up and multiplies by 5: D = 50 s gives a step of 5 s and eight targets, 45, 40
  // and so on down to 10.
  const double step = -5.0 * std::floor(D / -55.0);
  const int targets = D < 45.0 ? 4 : 8;
  // Duration of the central phase at the northward offset w: the chord of the
  // ellipse along the track at w, over the centre's chord.
  auto durationAt = [&](double w) {
    // Half the chord squared, from A x^2 + 2 B x w + C w^2 = 1 with x along the track; at w = 0 it
    // is 1 / A, which returns D itself.
    const double r2 = (B * w / A) * (B * w / A) - (C * w * w - 1.0) / A;
    return r2 > 0.0 ? D * std::sqrt(r2) / h : 0.0;
  };
  const double cosTheta = e.cosZ * e.cosZTheta + e.sinZ * e.sinZTheta;  // cos of the track direction
  double found = 0.0, foundDuration = D;
  for (int i = 0; i < targets; ++i) {
    const double wanted = (targets + 1 - i) * step;
    // Duration falls with offset, so each bisection starts at the offset last found and ends at L,
    // where the chord vanishes.
    double lo = found, hi = L, dLo = foundDuration, dHi = 0.0, w = lo;
    for (int round = 0; round < 100 && std::fabs(dLo - dHi) > 0.1; ++round) {
      w = 0.5 * (lo + hi);
      const double d = durationAt(w);
      if (d > wanted) {
        lo = w;
        dLo = d;
      } else {
        hi = w;
        dHi = d;
      }
    }
    found = w;
    foundDuration = dLo;
    c->outlineDuration[i] = EclipseTruncToInt(wanted);
    c->outlineOffset[i] = EclipseTruncToInt(w + 0.5);
    // The chord's midpoint is displaced along the track by this many km; D / (2 h) is seconds per
    // km at the shadow's speed.
    c->outlineShift[i] = EclipseTruncToInt(std::fabs(w * (cosTheta - B / A)) * D / (2.0 * h) + 0.5);
  }
}

double EclipsePrepareInstant(int year, int month, int day, int hour, int minute, int second) {
  return PrepareRun(year, month, day, hour, minute, second);
}

int EclipseCircumstancesAt(EclipseCircumstances* c, int year, int month, int day, int hour, int minute,
                           int second) {
  EclipseEngineState& e = EclipseEngine;
  PrepareRun(year, month, day, hour, minute, second);
  c->utHours = e.utHours;
  EclipseSunMoon();
  if (!e.axisHitsEarth) return 0;

  // The Moon (in front of the Sun on the axis) from the axis point.
  TopocentricPlace();
  const double R = e.sunDistance, Delta = e.moonDistance;
  const double k = R * 0.0024963052860620598 / Delta;
  const double magnitude = std::fabs(k / 2.0 + 0.50005);
  // The cone's diameter at the observer's distance. Only its square is used from here on, so -200
  // km yields a radius of 100 km just as 200 km does.
  const double s = 3476.18 - Delta / (R - Delta) * 1389053.82;  // shadow diameter, km; < 0 annular
  const double b2 = s * s / 4.0;
  // At the ends of the line the Sun is on the horizon: floor at 1 degree.
  const double sinAlt = std::max(std::fabs(std::sin(e.altitude)), std::sin(1.0 * kEclipseInstantDeg));
  const double a2 = b2 / (sinAlt * sinAlt);
  const double Z = e.azimuth;
  const double altitude = e.altitude;
  // Must precede the second EclipseSunMoon, which overwrites the place that the track is measured
  // from.
  EclipseStorePlace(c);

  // The axis point one second later gives the track.
  e.T += 1.0 / 86400.0 / 36525.0;
  EclipseSunMoon();
  const double phi = e.latitude, phi0 = e.previousLatitude;
  double dLon = e.longitude - e.previousLongitude;
  dLon -= 360.0 * std::round(dLon / 360.0);  // across the antimeridian
  // Longitude is positive west, hence the minus sign: dx counts degrees of arc eastward and dy
  // northward.
  const double dx = -dLon * std::cos(phi * kEclipseInstantDeg);
  const double dy = phi - phi0;
  double theta = 0.0, v = 0.0;
  if (dx != 0.0 || dy != 0.0) {
    theta = kEclipseInstantPi / 2.0 - std::atan(dy / dx);
    if (dLon > 0.0) theta -= kEclipseInstantPi;  // moved west
    if (theta > kEclipseInstantPi) theta -= 2.0 * kEclipseInstantPi;
    if (theta < -kEclipseInstantPi) theta += 2.0 * kEclipseInstantPi;
    // Degrees per second times 111.32 km per degree times 60 gives km per minute.
    v = std::sqrt(dx * dx + dy * dy) * 6679.2;  // km per minute
  }

  e.sinZ = std::sin(Z);
  e.cosZ = std::cos(Z);
  e.sinZTheta = std::sin(Z - theta);
  e.cosZTheta = std::cos(Z - theta);
  double h = 0.0, L = 0.0;
  if (b2 > 0.0) {
    // The ellipse as a quadratic form in skew axes, one along the track (A) and one due north (C),
    // with B the cross term; UmbraOutline reads these from the engine.
    e.ellipseA = e.cosZTheta * e.cosZTheta / a2 + e.sinZTheta * e.sinZTheta / b2;
    e.ellipseB = e.cosZTheta * e.cosZ / a2 + e.sinZTheta * e.sinZ / b2;
    e.ellipseC = e.cosZ * e.cosZ / a2 + e.sinZ * e.sinZ / b2;
    h = 1.0 / std::sqrt(e.ellipseA);
    const double northward = e.ellipseC - e.ellipseB * e.ellipseB / e.ellipseA;
    L = northward > 0.0 ? 1.0 / std::sqrt(northward) : 0.0;
  }
  // The full chord 2 h over v is in minutes, hence 120: h = 120 km at 60 km per minute lasts 240
  // s.
  e.centralDuration = v > 0.0 ? h / v * 120.0 : 0.0;
  c->magnitude = magnitude;
  c->centralDuration = e.centralDuration + 0.5;
  e.altitude = altitude;
  e.azimuth = Z;
  EclipseStoreAltAz(c);
  // Rounds to tens of km/h: v = 47.3 km per minute gives 284 and so 2840.
  c->speed = 10 * EclipseTruncToInt(6.0 * v + 0.5);
  // UmbraOutline fills at most eight entries and sometimes none, so the zeros written here are
  // what ends the table.
  for (int i = 0; i < 9; ++i) c->outlineOffset[i] = c->outlineDuration[i] = c->outlineShift[i] = 0;
  UmbraOutline(c, L, h);
  c->trackDirection = EclipseTruncToInt(theta * kEclipseInstantRadToDeg);
  // L is measured due north; the sine of the track direction turns it into a width across the
  // track, 2 L for a track due east.
  c->pathWidth = EclipseTruncToInt(std::fabs(2.0 * std::sin(theta) * L));
  c->northHalfExtent = EclipseTruncToInt(L + 0.5);
  c->semiMajorAxis = EclipseTruncToInt(std::sqrt(a2) + 0.5);
  const double zDeg = Z * kEclipseInstantRadToDeg;
  c->majorAxisDirection = EclipseTruncToInt(zDeg - 180.0 * std::floor(zDeg / 180.0));
  c->shadowRadius = EclipseTruncToInt(std::sqrt(b2) + 0.5);
  return e.axisHitsEarth;
}
