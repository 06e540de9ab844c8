// The full world map: an equirectangular land and sea picture of 2415 × 1207
// pixels (360° × 180°, west edge at 180° W) in two 1207-wide halves, bitmaps
// 6015 (180° W..0°) and 6016 (0°..180° E), land white and sea black. It is
// drawn at its own pixel size whatever the display scale and wraps round in
// longitude.
//
// For other forms (eclipse, satellite and day-and-night maps): keep a
// WorldMapView of your own, set it with CentredWorldMapView, and draw it with
// DrawWorldMapView on a surface of your own (made on first use, freed with
// DeleteOffscreen). Screen point to place: WorldMapViewPoint; place to screen
// point: WorldMapViewPixel. Longitudes are west positive, in degrees.
#pragma once

#include "services/location_site.h"
#include "shell/rect.h"

struct OffscreenWindow;

inline constexpr int kWorldMapWest = 6015, kWorldMapEast = 6016;

// The geometry (WorldMapView, CentredWorldMapView, WorldMapViewPoint,
// PlaceWorldHalvesAt) is in services/location_site.h.

// The area pixel of a place (x within one turn right of the area's corner).
void WorldMapViewPixel(const WorldMapView& view, double longitude, double latitude, int* x, int* y);

// Composes the view in *surface (made the screen's size when null): the sea
// (153, 153, 203) by day and black at night, the land of both halves; clamps
// offsetY and brings offsetX within ±2415. Then copies the area's size to the
// draw target at the area's corner. 0, after the message "Can't allocate
// offscreen Buffer to draw map", when the surface cannot be made.
int DrawWorldMapView(WorldMapView* view, const Rect& area, OffscreenWindow** surface);

// The Location form's map: MapOffsetX/Y and MapSurface of LocationFormState,
// centred on (longitude, latitude) first when RecentreMap is -1.
void DrawWorldMap(const Rect& rect, float longitude, float latitude);
// The form's surface freed (the form's closing).
void FreeWorldMapSurface();
