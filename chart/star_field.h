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
#include "shell/rect.h"

struct OffscreenWindow;
struct SelectionEntry;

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

// The place distDeg degrees from (raHours, decDeg) along the position angle
// paDeg (from north through east), as RA hours in [0, 24) and Dec degrees:
// where an outline's major axis points, whatever the view's turn or mirror.
void OffsetAlongPositionAngle(double raHours, double decDeg, double paDeg, double distDeg, double* raHours2,
                              double* decDeg2);

// The renderer's field of view per zoom 0..12, degrees (not the chart's
// nominal field of chart_time.h).
extern const std::array<float, 13> ZoomFovTable;
// ZoomFovTable[zoom]; 75 degrees for a zoom outside 0..12.
float GetZoomFovDeg(int zoom);

// Draws the sky around (centreRaDeg, centreDecDeg) into rect of the current
// surface and leaves the view in StarFieldView for the taps. Shared by the
// chart's star-field modes, the object information, the assistants and the
// scope forms; it reads only the settings, the projection state and the
// catalogue files, never a form.
//  entries, count: objects to mark (their vectors current, TransformObjectArray);
//    their screen positions and on-screen marks are written, relative to rect.
//  window: an offscreen surface at least rect's size, drawn at its origin and
//    copied to rect at the end (no flicker); null draws directly, clipped.
//  zoom: 0..12 (ZoomFovTable, magnitude limits, view flips).
//  centreRaDeg, centreDecDeg: the centre in the frame of the vectors, degrees
//    (RA in degrees too; frame longitude and altitude in the horizon frame).
//  detail: 1 every layer (the chart); 0 a lighter view (default stars,
//    figures, the grid only with "Show Grid", the entries).
// Returns the shown list row of the first drawn entry within 12 scaled
// pixels of the centre, or -1.
int DrawStarField(SelectionEntry* entries, int count, const Rect& rect, OffscreenWindow* window, int zoom,
                  float centreRaDeg, float centreDecDeg, int detail);

// Grid of the star field: mode -1 none, 0 in the frame of the vectors, 1 the
// equatorial grid turned into the horizon frame (with the horizon ring and its
// compass letters when the view is in the horizon frame).
void DrawStarFieldGrid(int centreX, int centreY, int32_t scaleX, int32_t scaleY, int mode, FixAngle centreRa,
                       FixAngle centreDec);
// The ecliptic, 25 points 15 degrees apart; in Visible Sky broken under the horizon.
void DrawEclipticLine(int centreX, int centreY, int32_t scaleX, int32_t scaleY, int rotation, FixAngle centreRa,
                      FixAngle centreDec);
