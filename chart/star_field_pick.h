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

// Pixel of ra, dec; 0 when the position is behind the viewer (no bounds test).
int SkyToScreen(FixAngle ra, FixAngle dec, int32_t* x, int32_t* y);
// Sky position under pixel (x, y): RA in [0, 2pi), Dec. A pixel outside the
// visible hemisphere gives the nearest point of its rim.
void ScreenToSky(int x, int y, FixAngle* ra, FixAngle* dec);
// Azimuth (from north through east, [0, 2pi)) and altitude under pixel
// (x, y) of a field whose rectangle starts at (rectX, rectY). Returns 1.
int ScreenToHorizon(int rectX, int rectY, int x, int y, FixAngle* azimuth, FixAngle* altitude);
