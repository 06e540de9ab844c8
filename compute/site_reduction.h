// Reduction of a catalogue place to what an observer at a site sees at a
// local civil date and time: place of date, altitude and azimuth.
#pragma once

#include "compute/sidereal.h"
#include "compute/site.h"

// mode (CorrectionMode): negative the place is already of date (solar-system
// bodies); 0 geocentric; 1 geocentric with refraction; 2 topocentric;
// 3 topocentric with refraction; above 3 as 2 without refraction.
// ra (hours) and dec (degrees): J2000.0 (of date for a negative mode).
// Out: the place of date, shifted by the refraction in modes 1 and 3;
// altitude (degrees) and azimuth (degrees from north through east, [0, 360);
// 0 at the zenith).
// Outside the span of the Earth ephemeris the topocentric modes say
// so once (until a topocentric reduction succeeds again)
// and reduce the place geocentrically instead.
// The site's GMT offset turns the local time into UT; the Delta T setting
// gives TT.
void ApparentAltAzAt(const Site& site, const DeltaTSetting& deltaT, double ra, double dec, double* outRa,
                     double* outDec, double* altitude, double* azimuth, int mode, int year, int month, int day,
                     int hour, int minute, int second);
// The unreduced place (taken as of date) refracted for the site's weather.
void RefractedAltAzAt(const Site& site, const DeltaTSetting& deltaT, double ra, double dec, double* outRa,
                      double* outDec, double* altitude, double* azimuth, int year, int month, int day, int hour,
                      int minute, int second);

// The inverse of ApparentAltAzAt: the J2000.0 place (hours, degrees) that
// the reduction by `mode` (0 to 3) takes to the place of date ra, dec at the
// UT Julian date jdUT (Delta T of the site's local date then), refraction
// included in modes 1 and 3; found by iteration to within 0.001". A place of
// date a mount was sent to comes back to the catalogue place it was reduced
// from.
void J2000OfPlaceAt(const Site& site, const DeltaTSetting& deltaT, double ra, double dec, int mode, double jdUT,
                    double* ra2000, double* dec2000);
