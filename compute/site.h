// The observing site as computation takes it: an argument, never a global.
// The wrappers over the program's globals build one from ObserverSite.
#pragma once

#include "records/preferences.h"

struct Site {
  double latitudeDeg = 0.0;       // north positive
  double longitudeWestDeg = 0.0;  // WEST positive
  double elevationM = 0.0;
  int gmtOffsetMinutes = 0;       // local civil time minus UT
  double temperatureC = 10.0;
  double pressureMbar = 1010.0;
  double humidityPercent = 40.0;  // relative humidity, for the sky's extinction
  // sin and cos of the latitude. SiteOf copies the pair the program stores
  // beside the latitude (single precision), which rise and set use as stored.
  double sinLatitude = 0.0;
  double cosLatitude = 1.0;
};

// The site of an ObserverSite record, field by field.
inline Site SiteOf(const ObserverSiteRecord& r) {
  return Site{r.Latitude,
              r.Longitude,
              static_cast<double>(r.Elevation),
              r.GmtOffset,
              static_cast<double>(r.Temperature),
              static_cast<double>(r.Pressure),
              static_cast<double>(r.Humidity),
              r.SinLatitude,
              r.CosLatitude};
}
