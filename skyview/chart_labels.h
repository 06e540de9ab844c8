// What the sky chart draws over the sky once the stars and objects are in
// place: the compass letters of the Sky Map, the star-magnitude legend, the
// Telrad circles, the CCD frame, the eyepiece field and the information bar;
// also the names of the bright stars (Flamsteed number, Bayer letter,
// constellation). The angular distance lives in compute/angles.h.
#pragma once

#include <cstdint>

#include "skyview/star_field_labels.h"
#include "shell/rect.h"

struct ObjectRecord;
struct OffscreenWindow;

// The target's place as the last DrawChartTitle computed it: of date (RA
// hours, Dec degrees) and horizontal (degrees; azimuth from north through
// east). The next drawing's orientation indicator reads it.
struct ChartTitlePlace {
  double ra = 0, dec = 0, altitude = 0, azimuth = 0;
};
extern ChartTitlePlace ChartTitleState;

// The two corner rectangles of the chart that the title moves (the form
// reads them; nothing in the drawing does).
extern Rect ChartCornerRects[2];

// Sky Map: "N", "NE", ... at the horizon, turned with the map, offset by
// (dx, dy) and nudged inwards near the edges.
void DrawCompassLabels(int dx, int dy);
// Where DrawCompassLabels writes point i (0..7: N, S, E, W, NE, SE, SW, NW);
// returns its text, null for another i.
const char* CompassLabelPoint(int i, int dx, int dy, int* x, int* y);
// Sprites and "%d" labels of magnitudes 0 .. count - 1 in a box filled with
// the current drawing colour.
void DrawStarsLegend(OffscreenWindow* surface, int zoom, int x, int y, int count);
// sizeFactor: pixels per arcminute of a diameter drawn as a radius (the
// zoom's size factor times the chart density).
void DrawTelradCircles(int x, int y, float sizeFactor, uint32_t colour, int left, int right, int top, int bottom);
// Only with a CCD camera or chip width set; the chip's field with its sizes.
void DrawCcdFrame(int x, int y, float sizeFactor, uint32_t colour, int left, int right, int top, int bottom);
// Only with "FOV: Eyepiece" on and an eyepiece chosen: the true field of the
// eyepiece in the telescope of the settings, named with its focal length.
void DrawEyepieceField(int x, int y, float sizeFactor, uint32_t colour, int left, int right, int top, int bottom);
// Computes the target's apparent place and altitude-azimuth (ChartTitleState)
// and, unless "Hide InfoBar" is on, writes the two lines of the information
// bar. A type outside 0..41 or constellation outside 0..88 is set to 0.
void DrawChartTitle(double lst, ObjectRecord* target);
// The name of the default star with HR number hr at (x, y), "HR%d" when no
// default star has it; flag nonzero: the small font.
void BrightStarName(int hr, int x, int y, int flag);
// The width BrightStarName would draw.
int BrightStarNameWidth(int hr, int flag);

// The top left of a label width x height beside the point (px, py), `gap` to
// its right, kept whole inside `field`: a label that would pass the right
// edge goes to the point's left, and it is then moved in from any edge it
// still crosses (the left and top edges win in a field smaller than it).
struct LabelPlace {
  int x = 0, y = 0;
};
LabelPlace PlaceLabelInside(int px, int py, int gap, int width, int height, const Rect& field);
// A star name from its parts: Flamsteed number, Bayer glyph and index, " Abc";
// "HR%d" when there is neither number nor letter.
void DrawStarName(int flamsteed, int letter, int letterIndex, int constellation, int hr, int x, int y, int flag);
// The default-star index of HR number hr over the whole list, -1 when none.
int FindDefaultStarByHr(int hr);
