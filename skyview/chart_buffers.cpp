/*
 * Keeps the pixels under temporary chart drawings in off-screen slots and copies them back when
 * the drawing goes. A save comes before its restore; without a slot a restore draws nothing. The
 * first save fixes a slot's size, and later saves reuse it until a free function drops it.
 */
#include "skyview/chart_buffers.h"

#include "skyview/chart_state.h"
#include "shell/display_scale.h"
#include "shell/draw_target.h"

SavedAreas ChartSavedAreas;
OffscreenWindow* AltAzIndicatorSlot = nullptr;
OffscreenWindow* PanelSpareSlot = nullptr;

namespace {
OffscreenWindow* labelSlot = nullptr;
OffscreenWindow* markerSlot = nullptr;
OffscreenWindow* thumbnailSlot = nullptr;

// Clearing the pointer makes a second free harmless and lets the next save create the slot anew.
void Drop(OffscreenWindow*& slot) {
  if (slot) DeleteOffscreen(slot);
  slot = nullptr;
}

void Save(OffscreenWindow*& slot, Rect& saved, OffscreenWindow* source, int x, int y, int width) {
  const int d = ChartDensity();
  // Only the size is scaled: at density 2 a label area is 156 x 56, while x and y are taken as
  // given.
  saved = Rect{x, y, width * d, 28 * d};
  if (!slot) slot = CreateOffscreen(saved.width, saved.height, 16, 0);
  if (!slot || !source) return;
  CopyOffscreenRect(source, slot, &saved, 0, 0, 0);
}
}  // namespace

void SaveChartArea(OffscreenWindow* source, int x, int y) { SaveChartArea(source, x, y, x, y); }

void SaveChartArea(OffscreenWindow* source, int x, int y, int restoreX, int restoreY) {
  Save(labelSlot, ChartSavedAreas.label, source, x, y, 78);
  // Changed after the copy, which needs the source position. Saved from (10, 5) with restore (10,
  // 45), the pixels return to (10, 45).
  ChartSavedAreas.label.x = restoreX;
  ChartSavedAreas.label.y = restoreY;
}

void RestoreChartArea(const Rect* clip, OffscreenWindow* destination) {
  // Nothing saved yet (the first tap) or nowhere to draw: nothing to put back.
  if (!labelSlot || !destination || !clip) return;
  const Rect all{0, 0, labelSlot->width, labelSlot->height};
  CopyOffscreenRect(labelSlot, destination, &all, ChartSavedAreas.label.x, ChartSavedAreas.label.y, 0);
}

void FreeMarkerArea() { Drop(markerSlot); }

void SaveMarkerArea(OffscreenWindow* source, int x, int y) {
  Save(markerSlot, ChartSavedAreas.marker, source, x, y, 28);
}

void RestoreMarkerArea(int x, int y, const Rect* clip, OffscreenWindow* destination) {
  ChartSavedAreas.marker.x = 0;
  ChartSavedAreas.marker.y = 0;
  if (!markerSlot || !destination || !clip) return;
  // Set for this copy alone; without the reset, later drawing would stay clipped.
  SetClip(clip);
  const Rect all{0, 0, markerSlot->width, markerSlot->height};
  CopyOffscreenRect(markerSlot, destination, &all, x, y, 0);
  ResetClip();
}

int SaveThumbnailArea(int restore, const Rect* rect) {
  if (!rect) return 0;
  if (restore == 0) {
    // An existing slot keeps its first size, whatever rect asks for now.
    if (!thumbnailSlot) thumbnailSlot = CreateOffscreen(rect->width, rect->height, 16, 0);
    if (!thumbnailSlot) return 0;
    ChartSavedAreas.thumbnail = *rect;
    CopyOffscreenRect(GetDrawTarget(), thumbnailSlot, rect, 0, 0, 0);
    return 1;
  }
  if (!thumbnailSlot) return 0;
  const Rect all{0, 0, thumbnailSlot->width, thumbnailSlot->height};
  // Puts back the whole slot; rect's width and height play no part.
  CopyOffscreenRect(thumbnailSlot, GetDrawTarget(), &all, rect->x, rect->y, 0);
  return 1;
}

void FreeChartBuffers() {
  Drop(labelSlot);
  Drop(markerSlot);
}

void FreePanelAreas() {
  Drop(thumbnailSlot);
  Drop(AltAzIndicatorSlot);
  Drop(PanelSpareSlot);
}
