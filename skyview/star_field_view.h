// The star-field renderer's view: what the last star-field drawing left for
// the taps to read, and the projections between it and the sky.
//
// The projection is orthographic on the plane tangent at the view centre:
// with (x, y, z) a direction of the frame of the vectors (projection_engine.h)
// and alpha, delta the centre's angles,
//   X = x cos a - y sin a,  U = x sin a + y cos a,
//   depth D = z sin d + U cos d,  Y = z cos d - U sin d,
// and the pixel is (centreX - scaleX * X, centreY - scaleY * Y), Q24 products.
#pragma once

#include <cstdint>

#include "compute/fixed_trig.h"

struct StarFieldViewRecord {
  int32_t centreX = 0, centreY = 0;  // pixel of the view centre
  // The centre in the frame of the vectors: RA and Dec (equatorial frame) or
  // frame longitude and altitude (horizon frame).
  FixAngle centreRa = 0, centreDec = 0;
  // Pixels per unit of tangent-plane coordinate (Q24: 1.0 = 2^24); negative
  // when the view is mirrored along that axis.
  int32_t scaleX = 0, scaleY = 0;
  int32_t visibleSky = 0;        // 1: points below the horizon are not drawn
  int32_t altAzGrid = 0;         // copy of the "Alt/Az Grid" preference
  int32_t markerX = 0, markerY = 0;  // top-left of the area saved under the scope marker
  // 1: the marker stands on the marked place (or a picked object), 0: on the
  // view centre, the place being off the field.
  int32_t markerPlaced = 0;
};
extern StarFieldViewRecord StarFieldView;

// Tangent-plane coordinates (X, Y) and depth D of a direction in the view;
// false when it is behind the viewer (D <= 0).
bool StarFieldPlace(const StarFieldViewRecord& view, int32_t x, int32_t y, int32_t z, int32_t* X, int32_t* Y);

// The pixel of a sky position in the last star field drawn, and the sky or
// horizon position under a pixel. RA and Dec are FixAngle (Q24 radians) of J2000 in both frames: in the
// horizon frame ScreenToSky turns the point back through the whole rotation
// (horizon x precession x nutation), so it is the inverse of SkyToScreen up to
// the fixed-point error (a few 1e-7 rad plus half a pixel).

// Pixel of ra, dec; 0 when the position is behind the viewer (no bounds test).
int SkyToScreen(FixAngle ra, FixAngle dec, int32_t* x, int32_t* y);
// Sky position under pixel (x, y): RA in [0, 2pi), Dec. A pixel outside the
// visible hemisphere gives the nearest point of its rim.
void ScreenToSky(int x, int y, FixAngle* ra, FixAngle* dec);
// Azimuth (from north through east, [0, 2pi)) and altitude under pixel
// (x, y) of a field whose rectangle starts at (rectX, rectY). Returns 1.
int ScreenToHorizon(int rectX, int rectY, int x, int y, FixAngle* azimuth, FixAngle* altitude);
// Azimuth and altitude of a direction given by its longitude (atan2 of the
// vector's x and y) and latitude in the frame of the vectors.
void FrameToHorizon(FixAngle longitude, FixAngle latitude, FixAngle* azimuth, FixAngle* altitude);
