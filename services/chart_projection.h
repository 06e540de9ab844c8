// The projection of the Sky Map (chart mode 0) and the Horizon View (mode 1).
//
// Both work in horizontal coordinates of ObserverSite at the chart's local
// sidereal time. A point becomes two Q24 chart-plane values (v, u):
//   Sky Map: stereographic about the zenith, r = tan(z / 2),
//            v = r cos(A - R), u = r sin(A - R)  (A azimuth from north
//            through east, R the turn angle);
//   Horizon View: u = azimuth, v = altitude, in degrees x 2^18.
// Pixels: x = centreX - (FixedMul24(u, pixelScaleX) >> 10),
//         y = centreY - (FixedMul24(v, pixelScaleY) >> 10)
// with ChartFrame's Q16 pixel scales, so one unit of r is 64 x scale pixels
// and one degree scale pixels; with signX = +1 north is up and east left.
#pragma once

#include <cstdint>

#include "compute/fixed_trig.h"

struct ObjectRecord;

struct ChartProjectionRecord {
  int32_t sinLatQ24 = 0, cosLatQ24 = 0;  // site latitude, x 2^24 truncated
  float turnCos = 1.0f, turnSin = 0.0f;  // of the turn angle R
  int32_t turnCosQ24 = 0, turnSinQ24 = 0;
  int32_t hourAngle = 0, altitude = 0, azimuth = 0;  // work values of the last ProjectPoint
};
extern ChartProjectionRecord ChartProjection;

// Q24 of an angle in radians x 15019745 = degrees x 2^18.
inline constexpr int32_t kRadiansToChartDegrees = 15019745;

// Fixed point (FixAngle arguments): 1 and (v, u) when the point is on or
// above the horizon, 0 below it (v and u untouched).
int ProjectPoint(int32_t lstQ24, int32_t raQ24, int32_t decQ24, int32_t* v, int32_t* u);
// The same in floating point (hours, degrees); a non-finite RA or Dec counts
// as below the horizon.
int ProjectPointFloat(float lstHours, float raHours, float decDeg, int32_t* v, int32_t* u);
// Pixel of a chart-plane point in ChartFrame.
void ChartPlaneToPixel(int32_t v, int32_t u, int32_t* x, int32_t* y);

// Stores the site latitude constants and the turn angle R (degrees).
void SetChartRotation(int32_t turnDeg);
void GetChartRotation(float* turnCos, float* turnSin);
// Turns the cached chart-plane positions of the default stars and the chart
// list by delta degrees and recomputes their pixels; empties the star and
// object buffers.
void RotateProjectedPositions(int32_t deltaDeg);
// Sky Map only: turns the map so that the target's azimuth points down.
void TurnSkyMapToTarget(const ObjectRecord* target, int32_t* turnAngle, float lstHours);

// Inverse projections of pixels as drawn (the pen's, on every screen
// density). RA hours in [0, 24], Dec and altitude degrees, azimuth degrees
// in [0, 360].
void ScreenToRaDec(int x, int y, float* raHours, float* decDeg);
void ScreenToAltAz(int x, int y, float* azDeg, float* altDeg);
// Sky Map: pixel of an azimuth and altitude (degrees). Returns 1.
int AltAzToScreen(float azDeg, float altDeg, int32_t* x, int32_t* y);
