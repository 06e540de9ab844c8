// The fixed-point projection engine of the star-field renderer: direction
// vectors of RA and Dec, in the equatorial frame or rotated into the horizon
// frame of ObserverSite at a date and time (precession, nutation and the
// annual aberration folded in).
//
// Vectors are three Q24 components (1.0 = 2^24); before rotation
//   (sin a cos d, cos a cos d, sin d)
// -- x and y in this order, every consumer relies on it. In the horizon frame
// the components are (west, north, zenith): altitude = asin(z), azimuth from
// north through east = atan2(-x, y).
#pragma once

#include <cstdint>

#include "skyview/projection_state.h"
#include "compute/fixed_trig.h"

struct SelectionEntry;

// Computes the matrices and the default-star vectors for a local date and
// time unless year..minute and rotate equal the cached ones and force is 0.
// Always sets the chart colours first. Returns the site's GMT offset when it
// computed, 0 when it did not.
int32_t SetSkyProjection(int32_t rotate, int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                         int32_t second, int32_t force);
// Recomputes for the cached date and time with a new rotate.
void RefreshSkyProjection(int32_t rotate);
void InvalidateSkyProjection();
void ComputeProjectionMatrix(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second);
void LoadProjectionMatrix(const int32_t matrix[9]);
void SelectFullProjection();
void SelectHorizonProjection();

// FixAngle RA and Dec (J2000) to the vector of the active frame: at rotate 0
// the equatorial frame of date while ProjectionState.ofDate is set (J2000
// itself when not), else the active matrix's. Through the full matrix and in
// the equatorial frame of date a J2000 place gets the annual aberration; a
// place of date (ofDate: Sun, Moon, planets, comets, satellites as computed
// for the moment) is only turned into the frame.
void RaDecToVector(FixAngle ra, FixAngle dec, int32_t* x, int32_t* y, int32_t* z, bool ofDate = false);
// Vectors of the 1646 default stars (loads them once; refreshes the time).
void TransformDefaultStars();
// The Julian date the default stars' proper motions are carried to: the
// chart's date (CurrentYear ...) in whole days, 0 while it has none.
double DefaultStarMotionJd();
// Default star i's J2000 place at jd (DefaultStarMotionJd): carried by its
// proper motion, else the catalogue place as it stands. Hours and degrees.
void DefaultStarPlace(int i, double jd, double* raHours, double* decDeg);
// The same as FixAngles: 1 when the star moved (ra and dec set), 0 when its
// catalogue place stands (ra and dec untouched).
int DefaultStarMovedPlace(int i, double jd, FixAngle* ra, FixAngle* dec);
// Vectors of count list entries, each by its frame (SelectionEntry::
// PlaceOfDate); a non-finite position gets the zero vector (in front of no
// view). Invalidates the chart cache in modes 0-1.
void TransformObjectArray(SelectionEntry* entries, int32_t count);

void SetStarFieldTrackLines(int32_t on);
void SetStarFieldDefaultMode(int32_t value);

// RA hours and Dec degrees to FixAngle, truncated toward zero; an angle
// beyond the fixed point's range (about 488 h) is taken modulo a turn, NaN
// and infinities as 0.
FixAngle HoursToFix(double hours);
FixAngle DegreesToFix(double degrees);
