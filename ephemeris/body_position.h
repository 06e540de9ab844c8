// Places of the Sun, the Moon, the planets, Pluto and the Earth's shadow for a
// moment of local civil time at the observing site.
// Status: the int results are 1 for success, 0 for failure; the core's is a bool.
#pragma once

#include <cstdint>

#include "compute/site.h"
#include "ephemeris/civil_time.h"
#include "ephemeris/kepler.h"

// Solar-system bodies of the ephemerides.
using BodyId = int32_t;
enum : BodyId {
  kBodySun = 0,
  kBodyMoon = 1,
  kBodyMercury = 2,
  kBodyVenus = 3,
  kBodyMars = 4,
  kBodyJupiter = 5,
  kBodySaturn = 6,
  kBodyUranus = 7,
  kBodyNeptune = 8,
  kBodyPluto = 9,
  kBodyEarth = 10,  // only in the fast planet positions
  kBodyEarthShadow = 13,
};

// What ComputeBodyPosition writes. Fields a body does not fill keep the
// caller's contents. The routines of the Sun, the Moon and the shadow write ra
// and dec in radians; the engine turns them into hours and degrees.
struct BodyPosition {
  double ra;                 // right ascension of date, hours [0, 24)
  double dec;                // declination of date, degrees
  double distance;           // from the Earth's centre, AU (shadow: the Moon's)
  double moonIllumination;   // 0..1, the Moon's phase formula on this place
  double magnitude;          // visual magnitude
  double illumination;       // illuminated fraction 0..1
  double diameter;           // arcminutes (shadow: umbra radius km / Moon AU)
  double bodyConstant;       // 3.0; 0.6 Uranus, Neptune; 0.1 Pluto
  double elongation;         // angle Sun-Earth-body, degrees 0..180
  double eclipticLongitude;  // of date, degrees [0, 360)
  double eclipticLatitude;   // of date, degrees
};
static_assert(sizeof(BodyPosition) == 11 * sizeof(double));

// Fills `out` for `body` at the local civil date and time of ObserverSite
// (its GMT offset turns local time into UT; Delta T then gives TT). The place
// is geocentric, or topocentric when Preferences.Correction is 2 or 3.
// Returns 1; for a body without a route (anything but 0..9 and 13) returns 0
// and leaves `out` untouched.
int ComputeBodyPosition(BodyPosition* out, BodyId body, int year, int month, int day,
                        int hour, int minute, int second);

// The work of ComputeBodyPosition with the site, the correction mode
// (CorrectionMode: topocentric when above 1) and Delta T (seconds, truncated
// to whole seconds) as arguments. False, with `out` untouched, for a body
// without a route.
[[nodiscard]] bool BodyPositionAt(BodyPosition* out, BodyId body, const CivilTime& when,
                                  const Site& site, int correction, double deltaTSeconds);

// Mean obliquity of the ecliptic (IAU 1980), degrees; T in Julian centuries
// of TT from J2000.0.
double MeanObliquity(double T);

// Replaces a geocentric ra, dec (radians, in place) by the topocentric place.
// T: Julian centuries from J2000.0 of UT, which gives the sidereal time (the
// nutation taken at UT rather than TT differs by far less than 0.001").
// distance in AU; longitudeWest and latitude in degrees (west and north
// positive); elevation in metres.
void TopocentricParallax(double T, double* ra, double* dec, double distance,
                         double longitudeWest, double latitude, double elevation);

// Days from 2000 January 0.0 of a date and time (integer divisions truncate).
double DayNumber(int year, int month, int day, int hour, int minute, int second);
