/*
 * Applies the site reductions to the program's own observer, reading the global site and settings
 * at the time of the call, so a changed site or preference affects the next call without any
 * refresh. BodyAltAz runs the longest path: it obtains a body's topocentric place and hands it to
 * SeenAltAz, which uses Preferences.Correction to choose between the refracted and the plain
 * reduction.
 */
#include "ephemeris/observer_altaz.h"

#include <cmath>

#include "compute/angles.h"
#include "compute/calendar.h"
#include "compute/site.h"
#include "compute/site_reduction.h"
#include "ephemeris/body_position.h"
#include "ephemeris/delta_t.h"
#include "records/preferences.h"

void ApparentAltAz(double ra, double dec, double* outRa, double* outDec, double* altitude, double* azimuth,
                   int mode, int year, int month, int day, int hour, int minute, int second) {
  ApparentAltAzAt(SiteOf(ObserverSite), CurrentDeltaTSetting(), ra, dec, outRa, outDec, altitude, azimuth, mode,
                  year, month, day, hour, minute, second);
}

void J2000OfApparent(double ra, double dec, int mode, double jdUT, double* ra2000, double* dec2000) {
  J2000OfPlaceAt(SiteOf(ObserverSite), CurrentDeltaTSetting(), ra, dec, mode, jdUT, ra2000, dec2000);
}

void RefractedAltAz(double ra, double dec, double* outRa, double* outDec, double* altitude, double* azimuth,
                    int year, int month, int day, int hour, int minute, int second) {
  RefractedAltAzAt(SiteOf(ObserverSite), CurrentDeltaTSetting(), ra, dec, outRa, outDec, altitude, azimuth,
                   year, month, day, hour, minute, second);
}

void TopocentricPlace(double ra, double dec, double distanceAu, int year, int month, int day, int hour,
                      int minute, int second, double* topoRa, double* topoDec) {
  // The Earth turns with UT: the parallax's sidereal time is the local time's.
  TopocentricPlaceAt(ra, dec, distanceAu,
                     DateTimeToJD(year, month, day, hour, minute, second, ObserverSite.GmtOffset), topoRa, topoDec);
}

// Works on radian copies of the place, which TopocentricParallax changes in place, then converts
// back to hours and degrees. The inputs stay untouched, and the right ascension is brought into
// [0, 24).
void TopocentricPlaceAt(double ra, double dec, double distanceAu, double jdUT, double* topoRa, double* topoDec) {
  const Site site = SiteOf(ObserverSite);
  double a = ra * 15.0 * kDegToRad, d = dec * kDegToRad;
  // The first argument is Julian centuries from J2000.0, counted in UT because jdUT is passed on
  // without Delta T.
  TopocentricParallax((jdUT - 2451545.0) / 36525.0, &a, &d, distanceAu, site.longitudeWestDeg, site.latitudeDeg,
                      site.elevationM);
  // fmod keeps the sign of its argument, so -0.5 hours stays -0.5 and needs the added turn to
  // become 23.5.
  double hours = std::fmod(a * kRadToDeg / 15.0, 24.0);
  if (hours < 0) hours += 24.0;
  if (hours >= 24.0) hours -= 24.0;  // a tiny negative angle rounds up to 24
  *topoRa = hours;
  *topoDec = d * kRadToDeg;
}

void SeenAltAz(double topoRa, double topoDec, int year, int month, int day, int hour, int minute, int second,
               double* altitude, double* azimuth) {
  // The reductions also return a place; it is received here and dropped, as only altitude and
  // azimuth are wanted.
  double ra = 0, dec = 0;
  const int mode = Preferences.Correction;
  // Only refraction is decided here. The parallax half of the mode is ignored, as the place passed
  // in is already topocentric.
  if (mode == kGeocentricRefract || mode == kTopocentricRefract)
    RefractedAltAz(topoRa, topoDec, &ra, &dec, altitude, azimuth, year, month, day, hour, minute, second);
  else
    ApparentAltAz(topoRa, topoDec, &ra, &dec, altitude, azimuth, -1, year, month, day, hour, minute, second);
}

bool BodyAltAz(int body, int year, int month, int day, int hour, int minute, int second, double* altitude,
               double* azimuth) {
  // Checked before the cast to BodyId. On either false return altitude and azimuth are left
  // unwritten, so callers must test the result.
  if (body < kBodySun || body > kBodyPluto) return false;
  BodyPosition p{};
  // kTopocentric is fixed here instead of coming from the preferences, which supplies the parallax
  // SeenAltAz relies on.
  if (!BodyPositionAt(&p, static_cast<BodyId>(body), CivilTime{year, month, day, hour, minute, second},
                      SiteOf(ObserverSite), kTopocentric, DeltaT(year, month, day)))
    return false;
  SeenAltAz(p.ra, p.dec, year, month, day, hour, minute, second, altitude, azimuth);
  return true;
}
