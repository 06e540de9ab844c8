// Small annotations of a star field and the sky chart: the field-of-view
// label of a zoom, the altitude-azimuth indicator, the info bar under a star
// field, and the thumbnail of a list object.
#pragma once

#include "compute/fixed_trig.h"
#include "shell/rect.h"

struct OffscreenWindow;
struct SelectionEntry;

// Nominal field of a zoom in tenths of a degree (the chart's zoom list).
int NominalFovTenths(int zoom);
// "FOV 2.5 deg" and "O<%d, S<%d" (or "All, S<%d") at (x + 1, y) and one line
// below; nothing for a zoom outside 0..12.
void DrawFovLabel(int x, int y, int zoom);
// Altitude and azimuth dials at (x, y); nothing with "Hide Compass".
void DrawAltAzIndicator(int x, int y, FixAngle azimuth, FixAngle altitude);
// Info bar: rect.height is the bottom edge on the surface; a, b the
// coordinates printed (RA and Dec, or azimuth and altitude with "Alt/Az
// Grid"); ra, dec the view centre for the indicator. entry is not read.
void DrawStarFieldInfo(const Rect& rect, const SelectionEntry* entry, FixAngle a, FixAngle b, FixAngle ra,
                       FixAngle dec);
// Thumbnail, name and camera mark of shown list row entryIndex at (x, y).
void DrawListObjectPicture(OffscreenWindow* window, int x, int y, int entryIndex, int classCode);
