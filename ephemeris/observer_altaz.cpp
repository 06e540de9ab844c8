#include "ephemeris/observer_altaz.h"

#include "compute/site.h"
#include "compute/site_reduction.h"
#include "ephemeris/delta_t.h"
#include "records/preferences.h"

void ApparentAltAz(double ra, double dec, double* outRa, double* outDec, double* altitude, double* azimuth,
                   int mode, int year, int month, int day, int hour, int minute, int second) {
  ApparentAltAzAt(SiteOf(ObserverSite), CurrentDeltaTSetting(), ra, dec, outRa, outDec, altitude, azimuth, mode,
                  year, month, day, hour, minute, second);
}

void RefractedAltAz(double ra, double dec, double* outRa, double* outDec, double* altitude, double* azimuth,
                    int year, int month, int day, int hour, int minute, int second) {
  RefractedAltAzAt(SiteOf(ObserverSite), CurrentDeltaTSetting(), ra, dec, outRa, outDec, altitude, azimuth,
                   year, month, day, hour, minute, second);
}
