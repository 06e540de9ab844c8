// The projection of the Sky Map (chart mode 0) and the Horizon View (mode 1).
//
// Both work in horizontal coordinates of ObserverSite at the chart's local
// sidereal time. Places come in as J2000.0 and are first reduced to the place
// of the chart's date (ChartEpoch: precession, nutation, annual aberration).
// A point becomes two Q24 chart-plane values (v, u):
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

// The reduction of J2000.0 places to the chart's date. Vectors in the chart
// order (cos d sin a, cos d cos a, sin d). m is equation-of-the-equinoxes x
// nutation x precession: the hour angle is then the mean sidereal time minus
// the RA it gives. beta is the Earth's barycentric velocity over c in the
// J2000 frame; a direction p is seen at p + beta - (p . beta) p (first order,
// 0.002" from the exact form). Without a date: no reduction.
struct ChartEpochRecord {
  int set = 0;
  double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  double beta[3] = {};
  int32_t betaQ24[3] = {};
  // Rows taking a J2000 direction to (cos d cos H, cos d sin H, sin d) of
  // date for the sidereal time lstQ24 (the last one asked for).
  int32_t lstQ24 = 0;
  int32_t rowsQ24[9] = {0, 16777216, 0, -16777216, 0, 0, 0, 0, 16777216};
  int rowsValid = 0;
};
extern ChartEpochRecord ChartEpoch;

// m and beta of ChartEpochRecord for a moment, a UT Julian date (beta 0
// outside the Earth ephemeris).
void ChartReductionAt(double jdUt, double m[9], double beta[3]);
// Sets the reduction for a moment, a UT Julian date.
void SetChartEpoch(double jdUt);
// No reduction: places are projected as given.
void ClearChartEpoch();
// J2000.0 RA hours / Dec degrees to the chart's place of date (RA counted
// from the mean equinox) and back.
void ChartPlaceOfDate(double* raHours, double* decDeg);
void ChartPlaceToJ2000(double* raHours, double* decDeg);

// Q24 of an angle in radians x 15019745 = degrees x 2^18.
inline constexpr int32_t kRadiansToChartDegrees = 15019745;

// Fixed point (FixAngle arguments, RA and Dec of J2000): 1 and (v, u) when the point is on or
// above the horizon, 0 below it (v and u untouched).
// ofDate: the place is already of date (Sun, Moon, planets, comets): no reduction.
int ProjectPoint(int32_t lstQ24, int32_t raQ24, int32_t decQ24, int32_t* v, int32_t* u, int ofDate = 0);
// The same in floating point (hours, degrees); a non-finite RA or Dec counts
// as below the horizon.
int ProjectPointFloat(float lstHours, float raHours, float decDeg, int32_t* v, int32_t* u, int ofDate = 0);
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
// density). RA hours in [0, 24] and Dec of J2000, altitude degrees, azimuth
// degrees in [0, 360].
void ScreenToRaDec(int x, int y, float* raHours, float* decDeg);
void ScreenToAltAz(int x, int y, float* azDeg, float* altDeg);
// Sky Map: pixel of an azimuth and altitude (degrees). Returns 1.
int AltAzToScreen(float azDeg, float altDeg, int32_t* x, int32_t* y);
