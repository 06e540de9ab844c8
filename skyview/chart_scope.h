// What the sky chart shares with the telescope code: whether the chart follows
// the scope, where the scope cross was drawn, and the horizontal to
// equatorial conversion of its projection.
#pragma once

#include <cstdint>

// Nonzero while the sky chart follows the scope.
extern int32_t ScopeTracking;
// The screen point of the drawn scope cross.
struct ScopeMarkerPoint {
  int32_t x = 0, y = 0;
};
extern ScopeMarkerPoint ScopeMarkerPos;

// Horizontal (azimuth from north through east, altitude, radians) to
// equatorial (right ascension hours in [0, 24), declination degrees) for the
// site's latitude at a local sidereal time in hours.
void AltAzToRaDec(double lstHours, double azimuth, double altitude, double* raHours, double* decDeg);
