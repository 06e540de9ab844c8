// The reductions of compute/site_reduction.h for the program's observer:
// ObserverSite and the program's Delta T (ephemeris/delta_t.h).
#pragma once

// As ApparentAltAzAt with SiteOf(ObserverSite) and CurrentDeltaTSetting().
// mode (CorrectionMode), ra (hours) and dec (degrees) in, the place of date,
// altitude and azimuth (degrees from north through east) out, as there.
void ApparentAltAz(double ra, double dec, double* outRa, double* outDec, double* altitude, double* azimuth,
                   int mode, int year, int month, int day, int hour, int minute, int second);
// As J2000OfPlaceAt with the same site and Delta T: the J2000 place the
// reduction by mode (0 to 3) takes to ra, dec of date at the UT Julian date.
void J2000OfApparent(double ra, double dec, int mode, double jdUT, double* ra2000, double* dec2000);
// As RefractedAltAzAt with the same site and Delta T.
void RefractedAltAz(double ra, double dec, double* outRa, double* outDec, double* altitude, double* azimuth,
                    int year, int month, int day, int hour, int minute, int second);

// The place of date (hours, degrees) seen from ObserverSite of a solar-system
// object whose geocentric place of date is ra, dec at distanceAu (AU) at a
// local date and time: the geocentric place moved by the site's parallax.
void TopocentricPlace(double ra, double dec, double distanceAu, int year, int month, int day, int hour,
                      int minute, int second, double* topoRa, double* topoDec);
// The same at a UT Julian date.
void TopocentricPlaceAt(double ra, double dec, double distanceAu, double jdUT, double* topoRa, double* topoDec);

// The altitude and azimuth (degrees, azimuth from north through east) of a
// topocentric place of date, refracted when Preferences.Correction asks for
// refraction (modes 1 and 3).
void SeenAltAz(double topoRa, double topoDec, int year, int month, int day, int hour, int minute, int second,
               double* altitude, double* azimuth);

// The altitude and azimuth (degrees, azimuth from north through east) of the
// Sun, the Moon or a planet (BodyId 0..9) as the observer sees it at a local
// date and time: from its topocentric place, with parallax whatever
// Preferences.Correction says of the places shown, refracted when it asks
// for refraction (modes 1 and 3). False for another body.
bool BodyAltAz(int body, int year, int month, int day, int hour, int minute, int second, double* altitude,
               double* azimuth);
