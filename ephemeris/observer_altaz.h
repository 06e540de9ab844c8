// The reductions of compute/site_reduction.h for the program's observer:
// ObserverSite and the program's Delta T (ephemeris/delta_t.h).
#pragma once

// As ApparentAltAzAt with SiteOf(ObserverSite) and CurrentDeltaTSetting().
// mode (CorrectionMode), ra (hours) and dec (degrees) in, the place of date,
// altitude and azimuth (degrees from north through east) out, as there.
void ApparentAltAz(double ra, double dec, double* outRa, double* outDec, double* altitude, double* azimuth,
                   int mode, int year, int month, int day, int hour, int minute, int second);
// As RefractedAltAzAt with the same site and Delta T.
void RefractedAltAz(double ra, double dec, double* outRa, double* outDec, double* altitude, double* azimuth,
                    int year, int month, int day, int hour, int minute, int second);
