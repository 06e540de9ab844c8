// The satellite seen from the observer and over the Earth: look angles, right
// ascension and declination, the sub-satellite point, and whether an orbit
// can bring the satellite above the observer's horizon.
//
// Conventions: UT Julian dates; the inertial frame of the SGP result is
// turned into the Earth's by the Greenwich mean sidereal angle (IAU 1982).
// The observer stands on the WGS-84 ellipsoid with the SGP equatorial radius.
// Functions that take an observer use its latitude, longitude and height and
// write its sidereal angle theta.
#pragma once

#include <string_view>

#include "skyevents/sgp.h"
#include "skyevents/tle.h"

struct SatelliteObserver {
  double latitude = 0;   // geodetic, radians, north positive
  double longitude = 0;  // radians, EAST positive
  double height = 0;     // km above the ellipsoid
  double theta = 0;      // local sidereal angle, radians (written by ObserverStateAt)
};

struct LookAngles {
  double azimuth = 0;    // radians from north through east (right ascension after LookAnglesToRaDec)
  double elevation = 0;  // radians (declination after LookAnglesToRaDec)
  double range = 0;      // km
  double rangeRate = 0;  // km/s, positive when the distance grows
};

struct SubSatellitePoint {
  double latitude = 0;       // geodetic, radians
  double longitude = 0;      // radians, WEST positive
  double altitude = 0;       // km above the ellipsoid
  double siderealAngle = 0;  // atan2(y, x) of the satellite, radians
};

// The element-set text of the satellite the satellites form has chosen (its
// record's name and line fields); SatellitePositionAt decodes it.
struct TLEText {
  std::string_view name, line1, line2;
};
extern TLEText CurrentSatelliteRecord;

// The satellite's last position (km) and velocity (km/s), with magnitudes,
// as the three ...At functions below leave them.
extern StateVector SatelliteLastPosition;
extern StateVector SatelliteLastVelocity;

// The observer of the program's site: latitude, longitude (turned east
// positive) and, with withHeight, the site's elevation in km (else 0).
SatelliteObserver SiteSatelliteObserver(bool withHeight);

// The full position of the current satellite at a local civil time of the
// site: decodes CurrentSatelliteRecord into `el`, then writes its last
// Julian date, ground point, look angles, range rate, right ascension and
// declination. Returns 0 when there is no position (elevation set to -90).
int SatellitePositionAt(int year, int month, int day, int hour, int minute, int second,
                        TLEElements* el);
// Propagates the decoded `el` to jdUT and writes its last Julian date,
// elevation, azimuth, range and range rate. Returns 1 with a position, else
// 0 with the elevation set to -90 (below every horizon) and the rest kept.
int SatelliteLookAnglesAt(double jdUT, TLEElements* el, const SatelliteObserver& observer);
// As above for the site's observer, its height included.
int SatelliteLookAnglesAt(double jdUT, TLEElements* el);
// Writes the last Julian date, latitude, longitude and altitude only.
// Returns 0 when there is no position (nothing but the date written).
int SatelliteGroundPointAt(double jdUT, TLEElements* el);

// The observer's position (km) and velocity (km/s) in the inertial frame of
// date, magnitudes set; writes theta.
void ObserverStateAt(double jdUT, SatelliteObserver* observer, StateVector* position,
                     StateVector* velocity);
// Look angles of a satellite at position (km) and velocity (km/s): 1 when
// the elevation is 0 or more, else 0.
int ComputeLookAngles(double jdUT, const StateVector& position, const StateVector& velocity,
                      SatelliteObserver* observer, LookAngles* out);
// ComputeLookAngles, then azimuth and elevation replaced by the topocentric
// right ascension (0..2 pi) and declination. Returns 1.
int LookAnglesToRaDec(double jdUT, const StateVector& position, const StateVector& velocity,
                      SatelliteObserver* observer, LookAngles* out);
void ComputeSubSatellitePoint(double jdUT, const StateVector& position, SubSatellitePoint* out);
// Earth radii to km and earth radii per minute to km/s; magnitudes set.
void ScaleSatelliteState(StateVector* position, StateVector* velocity);
// Greenwich mean sidereal angle (IAU 1982), radians 0..2 pi.
double GreenwichSiderealAngle(double jdUT);
// 1 when the orbit can bring the satellite above the observer's horizon:
// the observer lies within the latitudes the ground track reaches plus the
// half-angle of the footprint at apogee. 0 for no mean motion and for an
// apogee below the Earth's radius.
int PassPossible(const TLEElements& el, const SatelliteObserver& observer);
// 1 when the mean motion is 1.0027 rev/day within 0.0002.
int IsGeostationary(const TLEElements& el);
// 1 when a geostationary set (IsGeostationary) also keeps to one side of the
// observer's horizon: its elevation, sampled every 5 minutes over a sidereal
// day from jdUT, never changes sign. An inclined or eccentric geosynchronous
// orbit (Tundra, inclined geosynchronous) rises and sets daily: 0. Leaves
// the last sample's look angles in *el.
int StaysOnOneSide(double jdUT, TLEElements* el, const SatelliteObserver& observer);
