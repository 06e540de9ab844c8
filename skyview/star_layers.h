// The star layers of the charts: star sprites, the default stars of the Sky
// Map and Horizon View, the star file read block by block, and the objects of
// the object index file. What they drew goes into the buffers of
// star_buffers.h, which the chart's taps search.
#pragma once

#include <array>
#include <cstdint>

#include "skyview/star_buffers.h"
#include "shell/rect.h"

struct OffscreenWindow;

// One star sprite (13 x 13 cell of the sheet) centred at (x, y) on surface:
// size column = magnitudeClass + the zoom's size offset (clamped 0..12),
// colour row by B-V colour code (night mode: the one red row). The sheet is
// loaded at the first star: 4103 / 4106 (White background by day, "Color" /
// "Black&White", white key) else 4104 ("Color" by day) or 4105 (black key).
void DrawStarSprite(OffscreenWindow* surface, int zoom, int magnitudeClass, int colourCode, int x, int y);
// Drops the sheet; the next star loads it again in the current colours.
void FreeStarSprites();
// The day size offset of a zoom (0..12, clamped) added to a magnitude class
// for the sprite's size column; on density 2 after the first sprite loads.
int StarSizeOffset(int zoom);

// Pixels of every visible default star from its chart-plane (v, u) in
// Direction[0..1]; a shifted redraw moves the stored pixels by the drag.
void PlaceDefaultStars(int dragX, int dragY, int shifted);
// Default stars inside left..right, top..bottom; zooms 0 and 1 only those of
// magnitude (rounded down) at most starLimitInt; Greek letters by zoom.
void DrawDefaultStars(int zoom, int starLimitInt, int left, int right, int top, int bottom);
// Star-file stars of the Sky Map and Horizon View (ChartFrame, ChartLst);
// fills StarBuffer. scale, lst and the target are passed as the drawing has
// them; only the zoom and signs are read. Returns 0.
int DrawChartStars(int centreX, int centreY, int fixedProjection, int density, float scale, float lst,
                   float targetRa, float targetDec, int zoom, int signX, int signY);

// Star-file stars of the star field (chart modes 2-4 and the borrowing
// forms) in the view of StarFieldView (skyview/star_field.h) centred at
// (rect.x + offsetX, rect.y + offsetY); fieldQ24 is the field of view; the
// buffered pixels get the pixel offsets added. Returns 0.
int DrawStarFieldStars(const Rect& rect, int offsetX, int offsetY, int zoom, int32_t fieldQ24, int pixelOffsetX,
                       int pixelOffsetY);
// Objects of the object index file: modes 0-1 through ProjectPoint at
// lstOrField, modes 2-4 through StarFieldView; fills ObjectBuffer.
int DrawIndexedObjects(const Rect& rect, int offsetX, int offsetY, int zoom, int32_t lstOrField);
// Says once (until the files are opened again) that the object index file is
// there but can't be used, naming it and why; a missing one is optional and
// stays silent. Called before a drawing begins: a box inside one would run
// its loop over the drawing's records.
void TellUnusableObjectIndex();
// Stores four magnitude thresholds for the zoom; nothing reads them.
void SetStarSizeThresholds(int zoom);
extern std::array<float, 4> StarSizeThresholds;
