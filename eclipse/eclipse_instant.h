// Solar eclipse circumstances at an instant: where the axis of the Moon's
// shadow meets the Earth and the shadow's outline, track, speed and duration
// there; and the engine steps shared with the observer's search (preparing an
// instant, the sidereal time, the topocentric place).
//
// Times are UT; the engine turns them into TT with Delta T of the date.
// Latitudes are geodetic degrees, longitudes degrees positive west.
#pragma once

#include <cstdint>

// Minus Delta T (UT - TT, seconds) of the instant last prepared.
extern double EclipseMinusDeltaT;

// An eclipse time that is absent (no such phase, a contact not found, not
// computed yet): far from every real time, which lies within a day of the
// eclipse's UT date and so may be below 0 h or past 24 h of it.
inline constexpr double kEclipseNoTime = -1.0e6;
inline bool EclipseTimeGiven(double hours) { return hours > -1000.0; }

struct EclipseCircumstances {
  double magnitude = 0.0;       // on the axis: k/2 + 0.50005; for an observer at greatest eclipse
  double placeLatitude = 0.0;   // the form's place of interest, degrees
  double placeLongitude = 0.0;  // degrees, positive west
  double latitude = 0.0;        // axis point or observer, degrees
  double longitude = 0.0;       // degrees, positive west, [-180, 180)
  double centralDuration = 0.0; // seconds on the axis, plus 0.5 (readers truncate)
  double altitude = 0.0;        // of the Sun, degrees
  double azimuth = 0.0;         // of the Sun, degrees from north through east
  double utHours = 0.0;         // the instant, hours of the UT day
  // The observer's times: hours of the eclipse's UT date, below 0 on the day
  // before and from 24 on the day after; kEclipseNoTime when absent.
  double greatest = 0.0;        // greatest eclipse
  double centralBegins = kEclipseNoTime;  // total or annular phase
  double centralEnds = kEclipseNoTime;
  double partialBegins = kEclipseNoTime;
  double partialEnds = kEclipseNoTime;
  int32_t obscuration = 0;      // percent of the Sun's disc covered
  int32_t speed = 0;            // km/h, a multiple of 10
  int32_t outlineOffset[9] = {};    // northward offset from the axis point, km
  int32_t outlineDuration[9] = {};  // central duration there, s; 0 ends the table
  int32_t outlineShift[9] = {};     // delay of mid-eclipse there, s
  int32_t semiMajorAxis = 0;    // km
  int32_t shadowRadius = 0;     // semi-minor axis, km
  int32_t northHalfExtent = 0;  // L, km
  int32_t trackDirection = 0;   // degrees from north through east, -180..180
  int32_t pathWidth = 0;        // km
  int32_t majorAxisDirection = 0;  // the Sun's azimuth reduced to [0, 180), degrees
};

// Fills `c` for the UT instant; 1 when the shadow axis meets the Earth, 0
// when it misses (then only c->utHours has changed).
int EclipseCircumstancesAt(EclipseCircumstances* c, int year, int month, int day, int hour, int minute,
                           int second);

// Prepares the engine for the UT instant without computing positions;
// returns the sidereal time at 0 h (hours).
double EclipsePrepareInstant(int year, int month, int day, int hour, int minute, int second);

// The sidereal-time step; T0 = days from J2000.0 to 0 h UT / 36525. Returns
// the sidereal time at 0 h (hours) and sets the engine's T.
double ApparentSiderealTime(double T0);

// Sun and Moon at the engine's T and the shadow axis's point on the Earth.
void EclipseSunMoon();

// Where the shadow axis meets the Earth, from the Sun and Moon fields; sets
// the engine's axis-hits-Earth flag and, when it hits, its place.
void ShadowAxisGroundPoint();

// Topocentric place, altitude and azimuth of the body in the Moon fields,
// for the engine's place.
void TopocentricPlace();

// Copies the engine's place into the record (longitude into [-180, 180))
// and keeps it as the previous place.
void EclipseStorePlace(EclipseCircumstances* c);

// Copies the engine's altitude and azimuth into the record, degrees.
void EclipseStoreAltAz(EclipseCircumstances* c);

// Fills the outline table from the engine's shadow ellipse: L the north
// half-extent and h the half-length along the track, km.
void UmbraOutline(EclipseCircumstances* c, double L, double h);
