/*
 * Hands a star-field request to the one drawer shared by the forms, adding an offscreen surface
 * that each form keeps between draws and frees itself.
 */
#include "scope/scope_star_field.h"

#include <algorithm>

#include "platform/core/info.h"
#include "shell/display_scale.h"
#include "shell/draw_target.h"

namespace {
ScopeStarFieldDrawer drawer = nullptr;
}  // namespace

void SetScopeStarFieldDrawer(ScopeStarFieldDrawer draw) { drawer = draw; }

bool DrawScopeStarField(ScopeStarFieldRequest request, OffscreenWindow** kept) {
  if (!drawer || request.rect.width <= 0 || request.rect.height <= 0) return false;
  const Rect& r = request.rect;
  // Freeing also nulls *kept, so the next block makes a larger surface.
  if (*kept && ((*kept)->width < r.width || (*kept)->height < r.height)) FreeScopeStarFieldSurface(kept);
  if (!*kept) {
    // Takes the larger size per side: a 500x300 rectangle on a 480x640 screen gets 500x640.
    int width = 0, height = 0;
    GetScreenSize(&width, &height);
    *kept = CreateOffscreenDIB(std::max(width, r.width), std::max(height, r.height), 16, 0);
    if (!*kept) {
      // Without a surface the field is left out.
      ShowInfo("Not enough memory to draw the star field.", "");
      return false;
    }
  }
  // The request is a by-value copy, so the caller's own stays unchanged.
  request.surface = *kept;
  return drawer(request);
}

void FreeScopeStarFieldSurface(OffscreenWindow** kept) {
  if (*kept) DeleteOffscreen(*kept);
  *kept = nullptr;
}
