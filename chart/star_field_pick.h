// Inverse projections of the last star field drawn (StarFieldView): the pixel
// of a sky position and the sky or horizon position under a pixel.
//
// RA and Dec are FixAngle (Q24 radians) of J2000 in both frames: in the
// horizon frame ScreenToSky turns the point back through the whole rotation
// (horizon x precession x nutation), so it is the inverse of SkyToScreen up to
// the fixed-point error (a few 1e-7 rad plus half a pixel).
#pragma once

#include <cstdint>

#include "compute/fixed_trig.h"
#include "shell/rect.h"

struct SelectionEntry;

// Pixel of ra, dec; 0 when the position is behind the viewer (no bounds test).
int SkyToScreen(FixAngle ra, FixAngle dec, int32_t* x, int32_t* y);
// Sky position under pixel (x, y): RA in [0, 2pi), Dec. A pixel outside the
// visible hemisphere gives the nearest point of its rim.
void ScreenToSky(int x, int y, FixAngle* ra, FixAngle* dec);
// Azimuth (from north through east, [0, 2pi)) and altitude under pixel
// (x, y) of a field whose rectangle starts at (rectX, rectY). Returns 1.
int ScreenToHorizon(int rectX, int rectY, int x, int y, FixAngle* azimuth, FixAngle* altitude);

// Hit tests of the last star field. Entries and default stars keep positions
// relative to rect; StarBuffer and ObjectBuffer those of the surface.
// First drawn entry within half pixels of (x - rect.x, y - rect.y) in both
// axes that passes the class filter; -1 when none.
int HitTestEntries(const SelectionEntry* entries, int count, const Rect& rect, int x, int y, int half);
// Drawn default star nearest in |dx| + |dy|, below 2 x density x radius;
// the lower index on a tie; -1 when none.
int HitTestDefaultStars(const Rect& rect, int x, int y, int radius);
// First StarBuffer / ObjectBuffer record within half pixels; -1 when none.
int HitTestStarBuffer(int x, int y, int half);
int HitTestObjectBuffer(int x, int y, int half);
// Marks and labels the object under (x, y) (entries, index objects with
// "Obj. Drilldown", default stars, file stars; a wider second pass), makes it
// the chart target where it is one, and redraws the info bar for it.
// Returns 1 when something was found.
int IdentifyStarAt(SelectionEntry* entries, int count, const Rect& rect, int x, int y);
// Recentres the chart on (raHours, decDeg), J2000; drops the saved areas and
// the list's current row.
void CentreChartOn(double raHours, double decDeg);
