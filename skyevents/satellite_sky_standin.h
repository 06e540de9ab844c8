// Stand-ins for the sky chart's star-field renderer, its picking and its
// horizon indicator while they are being built: the satellites form calls
// these names only, so switching to DrawStarField, IdentifyStarAt and
// DrawAltAzIndicator is one edit here. They draw the track (the Moon and
// the satellite's positions, joined by lines) on a plain sky in a
// stereographic view of the horizon frame, with no stars.
#pragma once

#include <cstdint>

#include "catalog/selection_list.h"
#include "compute/fixed_trig.h"
#include "shell/draw_target.h"
#include "shell/rect.h"

// As DrawStarField (entries with unit vectors from TransformObjectArray,
// the view centre as azimuth and altitude in degrees); returns -1.
int DrawSatelliteStarField(SelectionEntry* entries, int count, const Rect& rect, OffscreenWindow* window, int zoom,
                           float azimuthDeg, float altitudeDeg, int detail);
// As IdentifyStarAt: names the entry nearest (x, y) within 12 scaled pixels;
// 1 when one was found.
int IdentifySatelliteSkyPoint(SelectionEntry* entries, int count, const Rect& rect, int x, int y);
// As DrawAltAzIndicator: a compass dial with the azimuth and an altitude bar.
void DrawSatelliteHorizonIndicator(int x, int y, FixAngle azimuth, FixAngle altitude);
// The view direction (azimuth, altitude in degrees) under a screen point of
// the last view drawn: ScreenToSky, RaDecToVector and the angles of the
// vector once the renderer lands.
void SatelliteScreenToView(int x, int y, float* azimuthDeg, float* altitudeDeg);
// The screen point of an entry in the last view drawn; false behind it.
bool SatelliteSkyPoint(const SelectionEntry& entry, int* x, int* y);
