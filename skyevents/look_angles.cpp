/*
 * Propagates a satellite's orbital elements to a UT Julian date and reduces the state to what an
 * observer needs: ground point, azimuth, elevation and range, or right ascension and declination.
 * Propagate leaves the scaled state in two shared variables; the Write helpers then store results
 * in the caller's TLEElements, in degrees and km. The geometry underneath works in radians with
 * east longitudes positive, while site and ground point longitudes count west positive. Two orbit
 * tests at the end tell whether a satellite can rise at a latitude at all and whether a
 * geostationary one ever crosses the horizon.
 */
#include "skyevents/look_angles.h"

#include <algorithm>
#include <cmath>

#include "compute/calendar.h"
#include "records/preferences.h"

TLEText CurrentSatelliteRecord;
// Position in km and velocity in km/s of the last successful Propagate; a failed one leaves the
// earlier state here, so check its result before reading them.
StateVector SatelliteLastPosition;
StateVector SatelliteLastVelocity;

namespace {

constexpr double kE2 = 0.006694379990141316;             // WGS-84 first eccentricity squared
constexpr double kOneMinusF2 = 0.9933056200098587;       // (1 - flattening)^2
// Tied to kE2: a change of the ellipsoid must change both.
constexpr double kRadiusE2 = 42.69765931841998;          // radius x e^2, km
constexpr double kEarthRotation = 7.292115e-5;           // rad/s
constexpr double kLatitudeTolerance = 1e-10;             // rad
constexpr int kLatitudeRounds = 20;
constexpr double kDegPerRad = 57.29577951308232;
constexpr double kRadPerDeg = 0.0174532925199433;
constexpr double kGeostationaryRevPerDay = 1.0027;
constexpr double kGeostationaryTolerance = 0.0002;
// A period of 90 minutes gives 331.25 x 20.08, about 6652 km from the Earth's centre.
constexpr double kSemiMajorPerPeriod = 331.25;           // km per (minutes per rev)^(2/3)

// The mean motion is in radians per minute.
double RevPerDay(const TLEElements& el) { return el.meanMotion * 1440.0 / kTwoPi; }

// Propagates to jdUT and leaves the state in km and km/s in the module's last
// position and velocity; 0 when there is no position.
int Propagate(double jdUT, TLEElements* el) {
  // Set before the propagation, so it changes even when that fails.
  el->lastJD = jdUT;
  StateVector pos, vel;
  if (!PropagateSGP((jdUT - el->epochJD) * 1440.0, &pos, &vel, *el)) return 0;
  ScaleSatelliteState(&pos, &vel);
  SatelliteLastPosition = pos;
  SatelliteLastVelocity = vel;
  return 1;
}

void WriteGroundPoint(double jdUT, TLEElements* el) {
  SubSatellitePoint point;
  ComputeSubSatellitePoint(jdUT, SatelliteLastPosition, &point);
  el->latDeg = point.latitude * kDegPerRad;
  el->lonWestDeg = point.longitude * kDegPerRad;
  el->altitudeKm = point.altitude;
}

void WriteLookAngles(const LookAngles& look, TLEElements* el) {
  el->elevationDeg = look.elevation * kDegPerRad;
  // The look angle may be rounded to a full turn; the modulo folds it back below 360.
  el->azimuthDeg = PositiveModulo(look.azimuth * kDegPerRad + 360.0, 360.0);
  el->rangeKm = look.range;
  el->rangeRateKmS = look.rangeRate;
}

}  // namespace

SatelliteObserver SiteSatelliteObserver(bool withHeight) {
  SatelliteObserver observer;
  // The site's longitude is west positive; the sign turns so that it can be added to the Greenwich
  // sidereal angle.
  observer.latitude = ObserverSite.Latitude * kRadPerDeg;
  observer.longitude = -ObserverSite.Longitude * kRadPerDeg;
  observer.height = withHeight ? ObserverSite.Elevation / 1000.0 : 0.0;
  return observer;
}

int SatellitePositionAt(int year, int month, int day, int hour, int minute, int second,
                        TLEElements* el) {
  const double jd = DateTimeToJD(year, month, day, hour, minute, second, ObserverSite.GmtOffset);
  // Decoding must come first: Propagate reads the epoch and elements from el.
  DecodeTLE(CurrentSatelliteRecord.line1, CurrentSatelliteRecord.line2, el);
  if (!Propagate(jd, el)) {
    // Without a position the satellite counts as far below the horizon, so a caller testing only
    // the elevation sees it as not visible.
    el->elevationDeg = -90;
    return 0;
  }
  WriteGroundPoint(jd, el);
  // Height is left out here, whereas the overload of SatelliteLookAnglesAt without an observer
  // includes it; the two can differ slightly for a high site.
  SatelliteObserver observer = SiteSatelliteObserver(false);
  LookAngles look;
  ComputeLookAngles(jd, SatelliteLastPosition, SatelliteLastVelocity, &observer, &look);
  WriteLookAngles(look, el);
  // Overwrites the azimuth and elevation in look with right ascension and declination, so the look
  // angles must already be stored.
  LookAnglesToRaDec(jd, SatelliteLastPosition, SatelliteLastVelocity, &observer, &look);
  el->raHours = look.azimuth * kDegPerRad / 15.0;
  el->decDeg = look.elevation * kDegPerRad;
  return 1;
}

int SatelliteLookAnglesAt(double jdUT, TLEElements* el, const SatelliteObserver& observer) {
  if (!Propagate(jdUT, el)) {
    el->elevationDeg = -90;
    return 0;
  }
  // A copy, because the computation writes the sidereal angle theta into its observer.
  SatelliteObserver site = observer;
  LookAngles look;
  ComputeLookAngles(jdUT, SatelliteLastPosition, SatelliteLastVelocity, &site, &look);
  WriteLookAngles(look, el);
  return 1;
}

int SatelliteLookAnglesAt(double jdUT, TLEElements* el) {
  return SatelliteLookAnglesAt(jdUT, el, SiteSatelliteObserver(true));
}

int SatelliteGroundPointAt(double jdUT, TLEElements* el) {
  if (!Propagate(jdUT, el)) return 0;
  WriteGroundPoint(jdUT, el);
  return 1;
}

double GreenwichSiderealAngle(double jdUT) {
  // Julian days begin at noon, hence the half day. For 2451545.0 ut is 0.5 and t refers to the
  // midnight before; the sum is about 67310.5 s, or 280.46 degrees.
  const double ut = FractionalPart(jdUT + 0.5);  // days since 0h UT
  const double t = (jdUT - ut - 2451545.0) / 36525.0;
  const double seconds =
      24110.54841 + t * (8640184.812866 + t * (0.093104 - t * 6.2e-6)) + 86636.555366976 * ut;
  return PositiveModulo(seconds, 86400.0) * kTwoPi / 86400.0;
}

void ObserverStateAt(double jdUT, SatelliteObserver* observer, StateVector* position,
                     StateVector* velocity) {
  const double theta = WrapTwoPi(GreenwichSiderealAngle(jdUT) + observer->longitude);
  observer->theta = theta;
  const double sinLat = std::sin(observer->latitude);
  // Scales the equatorial radius to the ellipsoid's radius of curvature at this latitude; the z
  // component needs the extra (1 - flattening)^2.
  const double k = 1.0 / std::sqrt(1.0 - kE2 * sinLat * sinLat);
  const double rhoCos = (kEarthRadiusKm * k + observer->height) * std::cos(observer->latitude);
  position->x = rhoCos * std::cos(theta);
  position->y = rhoCos * std::sin(theta);
  position->z = (kEarthRadiusKm * kOneMinusF2 * k + observer->height) * sinLat;
  // The site moves only by the Earth's rotation, the cross product of the spin axis and its
  // position, so z stays 0.
  velocity->x = -kEarthRotation * position->y;
  velocity->y = kEarthRotation * position->x;
  velocity->z = 0;
  VectorMagnitude(position);
  VectorMagnitude(velocity);
}

int ComputeLookAngles(double jdUT, const StateVector& position, const StateVector& velocity,
                      SatelliteObserver* observer, LookAngles* out) {
  StateVector obsPos, obsVel;
  // Also sets observer->theta, which the rotation into south, east and zenith below depends on.
  ObserverStateAt(jdUT, observer, &obsPos, &obsVel);
  StateVector range{position.x - obsPos.x, position.y - obsPos.y, position.z - obsPos.z, 0};
  const StateVector rate{velocity.x - obsVel.x, velocity.y - obsVel.y, velocity.z - obsVel.z, 0};
  VectorMagnitude(&range);
  const double sinLat = std::sin(observer->latitude), cosLat = std::cos(observer->latitude);
  const double sinTheta = std::sin(observer->theta), cosTheta = std::cos(observer->theta);
  const double horizontal = cosTheta * range.x + sinTheta * range.y;
  const double south = sinLat * horizontal - cosLat * range.z;
  const double east = -sinTheta * range.x + cosTheta * range.y;
  const double zenith = cosLat * horizontal + sinLat * range.z;
  // atan2 gives the same angle as atan(-east / south) turned by pi when
  // south > 0, and stays defined at the zenith.
  double azimuth = std::atan2(east, -south);
  if (azimuth < 0) azimuth += kTwoPi;
  out->azimuth = azimuth;
  // Rounding can push the ratio just past 1, where asin has no value, hence the clamp. A zero
  // range counts as straight overhead.
  out->elevation = range.w > 0 ? std::asin(std::clamp(zenith / range.w, -1.0, 1.0)) : kTwoPi / 4;
  out->range = range.w;
  // Relative velocity projected on the line of sight: positive while the satellite recedes.
  out->rangeRate = range.w > 0 ? DotProduct(range, rate) / range.w : 0;
  return out->elevation >= 0 ? 1 : 0;
}

int LookAnglesToRaDec(double jdUT, const StateVector& position, const StateVector& velocity,
                      SatelliteObserver* observer, LookAngles* out) {
  ComputeLookAngles(jdUT, position, velocity, observer, out);
  const double theta = WrapTwoPi(GreenwichSiderealAngle(jdUT) + observer->longitude);
  const double sinLat = std::sin(observer->latitude), cosLat = std::cos(observer->latitude);
  const double sinTheta = std::sin(theta), cosTheta = std::cos(theta);
  const double cosA = std::cos(out->azimuth), sinA = std::sin(out->azimuth);
  const double cosE = std::cos(out->elevation), sinE = std::sin(out->elevation);
  // The line of sight as a unit vector in south, east, zenith; the next three lines turn it back
  // into the equatorial frame by the inverse of the rotation in ComputeLookAngles.
  const double lxh = -cosA * cosE, lyh = sinA * cosE, lzh = sinE;
  const double lx = sinLat * cosTheta * lxh - sinTheta * lyh + cosLat * cosTheta * lzh;
  const double ly = sinLat * sinTheta * lxh + cosTheta * lyh + cosLat * sinTheta * lzh;
  const double lz = -cosLat * lxh + sinLat * lzh;
  out->elevation = std::asin(std::clamp(lz, -1.0, 1.0));
  // Dividing both by cos(dec) > 0 would not change the angle; without it a
  // pole stays defined.
  out->azimuth = WrapTwoPi(std::atan2(ly, lx));
  return 1;
}

void ComputeSubSatellitePoint(double jdUT, const StateVector& position, SubSatellitePoint* out) {
  out->siderealAngle = std::atan2(position.y, position.x);
  double longitude = WrapTwoPi(out->siderealAngle - GreenwichSiderealAngle(jdUT));
  const double r = std::sqrt(position.x * position.x + position.y * position.y);
  // The geocentric latitude is only the starting value. Each round corrects it for the flattening
  // until the change is below the tolerance, or the round limit is reached.
  double latitude = std::atan2(position.z, r);
  double k = 1.0;
  for (int round = 0; round < kLatitudeRounds; ++round) {
    const double previous = latitude;
    const double sinLat = std::sin(previous);
    k = 1.0 / std::sqrt(1.0 - kE2 * sinLat * sinLat);
    latitude = std::atan2(position.z + kRadiusE2 * k * sinLat, r);
    if (std::fabs(latitude - previous) < kLatitudeTolerance) break;
  }
  out->latitude = latitude;
  out->altitude = r / std::cos(latitude) - kEarthRadiusKm * k;
  if (longitude > kTwoPi / 2) longitude -= kTwoPi;
  // West positive: 350 degrees east becomes -10 above and is stored as 10 west.
  out->longitude = -longitude;
}

// Converts in place from Earth radii and Earth radii per minute to km and km/s, so it must run
// exactly once on each propagated state. The magnitudes are refreshed last because they depend on
// the scaled components.
void ScaleSatelliteState(StateVector* position, StateVector* velocity) {
  position->x *= kEarthRadiusKm;
  position->y *= kEarthRadiusKm;
  position->z *= kEarthRadiusKm;
  const double perMinute = kEarthRadiusKm / 60.0;
  velocity->x *= perMinute;
  velocity->y *= perMinute;
  velocity->z *= perMinute;
  VectorMagnitude(position);
  VectorMagnitude(velocity);
}

int PassPossible(const TLEElements& el, const SatelliteObserver& observer) {
  double inclinationDeg = el.inclination * kDegPerRad;
  // A retrograde orbit reaches the same latitudes as its mirror image: 98 degrees counts as 82.
  if (inclinationDeg >= 90) inclinationDeg = 180 - inclinationDeg;
  const double revPerDay = RevPerDay(el);
  // Written as a negation so that NaN is rejected too.
  if (!(revPerDay > 0)) return 0;
  const double semiMajorKm = kSemiMajorPerPeriod * std::exp(std::log(1440.0 / revPerDay) * 2.0 / 3.0);
  const double apogeeKm = semiMajorKm * (1 + el.eccentricity);
  if (!(apogeeKm > kEarthRadiusKm)) return 0;  // never above the ground, let alone a horizon
  // The arc cosine is how far from the ground point the satellite is still above the horizon. With
  // an apogee distance of 6778 km it is about 19.8 degrees, so an inclination of 51.6 serves
  // latitudes up to about 71.4. The observer's height is not considered.
  return std::acos(kEarthRadiusKm / apogeeKm) + inclinationDeg * kRadPerDeg >
                 std::fabs(observer.latitude)
             ? 1
             : 0;
}

int IsGeostationary(const TLEElements& el) {
  return std::fabs(RevPerDay(el) - kGeostationaryRevPerDay) < kGeostationaryTolerance ? 1 : 0;
}

// Samples one sidereal day in steps of about 5 minutes and stops at the first change of side. A
// failed propagation counts as below the horizon through its elevation of -90. Afterwards el and
// the shared state hold the last sample, not jdUT, so recompute before using them.
int StaysOnOneSide(double jdUT, TLEElements* el, const SatelliteObserver& observer) {
  if (!IsGeostationary(*el)) return 0;
  constexpr double kSiderealDay = 0.99726957;  // days
  constexpr int kSamples = 288;
  SatelliteLookAnglesAt(jdUT, el, observer);
  const bool up = el->elevationDeg >= 0;
  for (int i = 1; i <= kSamples; ++i) {
    SatelliteLookAnglesAt(jdUT + kSiderealDay * i / kSamples, el, observer);
    if ((el->elevationDeg >= 0) != up) return 0;
  }
  return 1;
}
