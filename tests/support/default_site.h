// The program's start-up site as computation takes it: 48.1 N, 1.8 W (as the
// settings hold them, in single precision), sea level, UT+1, 10 C, 1013 mbar,
// 40 % humidity.
#pragma once

#include "compute/site.h"

inline Site ProgramDefaultSite() {
  Site s;
  s.latitudeDeg = 48.1f;
  s.longitudeWestDeg = 1.8f;
  s.elevationM = 0;
  s.gmtOffsetMinutes = 60;
  s.temperatureC = 10;
  s.pressureMbar = 1013;
  s.humidityPercent = 40;
  return s;
}
