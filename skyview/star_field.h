// The star-field renderer: draws the sky around a centre and leaves the view
// in StarFieldView (skyview/star_field_view.h) for the taps and the inverse
// projections to read.
#pragma once

#include <array>
#include <cstdint>
#include <limits>

#include "skyview/star_field_view.h"
#include "compute/fixed_trig.h"
#include "shell/rect.h"

struct OffscreenWindow;
struct SelectionEntry;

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
//  firstName: the first entry's whole name where its entry holds only the
//    first 14 characters (the object information's view), or null.
//  mark: the place the marker and the info bar stand for (the chart's chosen
//    object), or null for the view centre. The marker is drawn on it only
//    where it is on the field; the info bar and its indicator give its place.
// Returns the shown list row of the first drawn entry within 12 scaled
// pixels of the centre, or -1.
struct StarFieldMark {
  FixAngle ra, dec;  // J2000, as RaDecToVector takes them
  bool ofDate = false;  // ra and dec are a place of date (RaDecToVector)
  // The place the info bar writes, as the forms show it (hours and degrees
  // of date); NaN: ra and dec.
  double shownRaHours = std::numeric_limits<double>::quiet_NaN();
  double shownDecDeg = std::numeric_limits<double>::quiet_NaN();
};
int DrawStarField(SelectionEntry* entries, int count, const Rect& rect, OffscreenWindow* window, int zoom,
                  float centreRaDeg, float centreDecDeg, int detail, const char* firstName = nullptr,
                  const StarFieldMark* mark = nullptr);

// Grid of the star field: mode -1 none, 0 in the frame of the vectors, 1 the
// equatorial grid turned into the horizon frame (with the horizon ring and its
// compass letters when the view is in the horizon frame).
void DrawStarFieldGrid(int centreX, int centreY, int32_t scaleX, int32_t scaleY, int mode, FixAngle centreRa,
                       FixAngle centreDec);
// The ecliptic, 25 points 15 degrees apart; in Visible Sky broken under the horizon.
void DrawEclipticLine(int centreX, int centreY, int32_t scaleX, int32_t scaleY, int rotation, FixAngle centreRa,
                      FixAngle centreDec);
