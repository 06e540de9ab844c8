// Puts the program's observing site at a place: latitude (north), longitude
// (EAST positive, as references give it), GMT offset in minutes; the stored
// sine and cosine follow; sea level, no summer hour.
#pragma once

#include <cmath>
#include <cstdint>

#include "records/preferences.h"

inline void PlaceObserverSite(double latitudeDeg, double longitudeEastDeg, int gmtOffsetMinutes) {
  constexpr double kDeg = 3.14159265358979323846 / 180.0;
  ObserverSite.Latitude = static_cast<float>(latitudeDeg);
  ObserverSite.Longitude = static_cast<float>(-longitudeEastDeg);
  ObserverSite.SinLatitude = static_cast<float>(std::sin(latitudeDeg * kDeg));
  ObserverSite.CosLatitude = static_cast<float>(std::cos(latitudeDeg * kDeg));
  ObserverSite.GmtOffset = static_cast<int16_t>(gmtOffsetMinutes);
  ObserverSite.DayLight = 0;
  ObserverSite.Elevation = 0;
}
