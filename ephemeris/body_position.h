// Places of the Sun, the Moon, the planets, Pluto and the Earth's shadow for a
// moment of local civil time at the observing site.
// Status: the int results are 1 for success, 0 for failure; the core's is a bool.
#pragma once

#include <cstdint>

#include "compute/site.h"
#include "ephemeris/bodies.h"
#include "ephemeris/civil_time.h"
#include "ephemeris/kepler.h"
#include "ephemeris/rise_set.h"

// Fills `out` for `body` at the local civil date and time of ObserverSite
// (its GMT offset turns local time into UT; Delta T then gives TT). The place
// is geocentric, or topocentric when Preferences.Correction is 2 or 3.
// Returns 1; for a body without a route (anything but 0..9 and 13) returns 0
// and leaves `out` untouched.
int ComputeBodyPosition(BodyPosition* out, BodyId body, int year, int month, int day,
                        int hour, int minute, int second);

// Places of several bodies at one moment, as ComputeBodyPosition gives each,
// the Earth worked out once for them all. Returns 0, every record untouched,
// when a body has no route.
int ComputeBodyPositions(BodyPosition* const* outs, const BodyId* bodies, int count, int year, int month, int day,
                         int hour, int minute, int second);

// The work of ComputeBodyPosition with the site, the correction mode
// (CorrectionMode: topocentric when above 1) and Delta T (seconds, truncated
// to whole seconds) as arguments. False, with `out` untouched, for a body
// without a route.
[[nodiscard]] bool BodyPositionAt(BodyPosition* out, BodyId body, const CivilTime& when,
                                  const Site& site, int correction, double deltaTSeconds);

// BodyPositionAt for several bodies at one moment: what they share (the
// times, the mean Sun, the Earth) is worked out once. False, every record
// untouched, when a body has no route.
[[nodiscard]] bool BodyPositionsAt(BodyPosition* const* outs, const BodyId* bodies, int count, const CivilTime& when,
                                   const Site& site, int correction, double deltaTSeconds);

// The body's geocentric place of date at hours of local civil time of the
// date at `site`, for MovingBodyRiseSet. deltaTSeconds: Delta T of the date.
BodyPlaceAt GeocentricPlaceOf(BodyId body, int year, int month, int day, const Site& site, double deltaTSeconds);

// A planet's (or Pluto's) rise, transit and set on a local date at the
// observing site with its Delta T, each event at its own time, the horizon
// raised by horizonAltitudeDeg: MovingBodyRiseSet's results.
int PlanetRiseSet(BodyId body, int year, int month, int day, double horizonAltitudeDeg, double* rise,
                  double* transit, double* set, DayCourse* course = nullptr, bool* rises = nullptr,
                  bool* sets = nullptr);

// The Sun's, the Moon's or a planet's rise, transit and set on a local date
// at the observing site for the horizon altitude (degrees, the Horizon
// setting's), each body's centre below it by its own standard: the Sun's 50'
// (refraction and the half disc), the Moon's 34' less 0.7275 of its parallax
// (its upper limb at -34'), as the main menu and the Moon assistant give
// them; a planet's 34' and the dip from the site's elevation
// (PlanetRiseSet). The course says whether the body crosses that altitude on
// the date.
RiseTransitSetTimes BodyRiseSetAtHorizon(BodyId body, int year, int month, int day, double horizonAltitudeDeg);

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
