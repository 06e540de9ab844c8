// The screen areas the sky chart saves under its temporary drawings (the
// target label and cursor, the scope cross, the list thumbnail), each an
// off-screen surface made at first use and kept until freed.
#pragma once

#include <cstdint>

#include "shell/rect.h"

struct OffscreenWindow;

// The rectangle each slot last saved.
struct SavedAreas {
  Rect label{}, marker{}, thumbnail{};
};
extern SavedAreas ChartSavedAreas;

// Label slot: 78 x 28 pixels times the density at (x, y) of source (a null
// source only records the rectangle and makes the slot), put back at the same
// place; or, for a source that is then copied to the screen offset, at
// (restoreX, restoreY) of the screen.
void SaveChartArea(OffscreenWindow* source, int x, int y);
void SaveChartArea(OffscreenWindow* source, int x, int y, int restoreX, int restoreY);
// Copies the label slot back to destination where it was saved from: a save
// and a restore of one drawing at different offsets would paste the saved
// pixels beside their place. clip must be given (it is not applied). Without
// a slot, destination or clip nothing is done.
void RestoreChartArea(const Rect* clip, OffscreenWindow* destination);
// Marker slot: 28 x 28 times the density; the restore clips to clip and says
// nothing when something is missing.
void SaveMarkerArea(OffscreenWindow* source, int x, int y);
void RestoreMarkerArea(int x, int y, const Rect* clip, OffscreenWindow* destination);
// Deletes the marker slot alone: the next cross saves afresh.
void FreeMarkerArea();
// Thumbnail slot: restore 0 saves rect of the draw target (making the slot at
// rect's size; 0 when that fails), restore 1 puts it back at rect's x and y.
int SaveThumbnailArea(int restore, const Rect* rect);

// Deletes the label and marker slots; safe when nothing is held.
void FreeChartBuffers();
// Deletes the thumbnail slot and the two other panel slots.
void FreePanelAreas();
// The panel slot of the Alt/Az indicator (made by its drawing, freed here).
extern OffscreenWindow* AltAzIndicatorSlot;
extern OffscreenWindow* PanelSpareSlot;
