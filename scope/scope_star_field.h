// The star field of the scope forms (the scope control's status view, the
// N-star form's selected star). The sky chart draws it; the program sets the
// drawer at start-up. Without one the forms leave the area erased.
#pragma once

#include <cstdint>

#include "catalog/selection_list.h"
#include "shell/rect.h"

struct OffscreenWindow;

struct ScopeStarFieldRequest {
  double raHours = 0;  // the centre, also the place of the one marked object
  double decDeg = 0;
  // The frame of that place (EntryFrame): a catalogue star's J2000, a
  // mount's reading the place of date its goto was sent (ScopeReading).
  uint8_t frame = kFrameJ2000;
  int typeIndex = 1;     // the mark's object type index: 1 the scope position, 30 a star
  int hideCompass = 0;   // 1: no altitude-azimuth dials
  int zoom = 4;          // the star-field zoom level, 0..12
  // The sky at the device clock, where a mount points now, instead of at the
  // program's date and time (which the user may have set by hand).
  bool atDeviceClock = false;
  Rect rect;             // where on the form
  OffscreenWindow* surface = nullptr;  // the form's own, at least rect's size; null draws directly
};

// False when it drew nothing (the star catalogue is not open).
using ScopeStarFieldDrawer = bool (*)(const ScopeStarFieldRequest& request);
void SetScopeStarFieldDrawer(ScopeStarFieldDrawer draw);
// The field through the drawer, into the form's surface *kept: made the
// screen's size (at least the rectangle's) at the first drawing. When it
// cannot be made, "Can't allocate offscreen window" and nothing is drawn.
// False, and nothing drawn, also while no drawer is set or it drew nothing.
bool DrawScopeStarField(ScopeStarFieldRequest request, OffscreenWindow** kept);
// Deletes the form's surface (when the form closes).
void FreeScopeStarFieldSurface(OffscreenWindow** kept);
