#include "ephemeris/observer_altaz.h"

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

void RefractedAltAz(double ra, double dec, double* outRa, double* outDec, double* altitude, double* azimuth,
                    int year, int month, int day, int hour, int minute, int second) {
  RefractedAltAzAt(SiteOf(ObserverSite), CurrentDeltaTSetting(), ra, dec, outRa, outDec, altitude, azimuth,
                   year, month, day, hour, minute, second);
}

bool BodyAltAz(int body, int year, int month, int day, int hour, int minute, int second, double* altitude,
               double* azimuth) {
  if (body < kBodySun || body > kBodyPluto) return false;
  BodyPosition p{};
  if (!BodyPositionAt(&p, static_cast<BodyId>(body), CivilTime{year, month, day, hour, minute, second},
                      SiteOf(ObserverSite), kTopocentric, DeltaT(year, month, day)))
    return false;
  double ra = 0, dec = 0;
  const int mode = Preferences.Correction;
  if (mode == kGeocentricRefract || mode == kTopocentricRefract)
    RefractedAltAz(p.ra, p.dec, &ra, &dec, altitude, azimuth, year, month, day, hour, minute, second);
  else
    ApparentAltAz(p.ra, p.dec, &ra, &dec, altitude, azimuth, -1, year, month, day, hour, minute, second);
  return true;
}
