// The star-field renderer's view: what the last star-field drawing left for
// the taps and the inverse projections (chart/star_field_pick.h) to read.
//
// The projection is orthographic on the plane tangent at the view centre:
// with (x, y, z) a direction of the frame of the vectors (projection_engine.h)
// and alpha, delta the centre's angles,
//   X = x cos a - y sin a,  U = x sin a + y cos a,
//   depth D = z sin d + U cos d,  Y = z cos d - U sin d,
// and the pixel is (centreX - scaleX * X, centreY - scaleY * Y), Q24 products.
#pragma once

#include <array>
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
};
extern StarFieldViewRecord StarFieldView;

// Tangent-plane coordinates (X, Y) and depth D of a direction in the view;
// false when it is behind the viewer (D <= 0).
bool StarFieldPlace(const StarFieldViewRecord& view, int32_t x, int32_t y, int32_t z, int32_t* X, int32_t* Y);

// The renderer's field of view per zoom 0..12, degrees (not the chart's
// nominal field of chart_time.h).
extern const std::array<float, 13> ZoomFovTable;
// ZoomFovTable[zoom]; 75 degrees for a zoom outside 0..12.
float GetZoomFovDeg(int zoom);
