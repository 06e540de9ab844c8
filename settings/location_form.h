// The Location form (1200, "Location"): the observing site's fields, the
// three stored sites, the small world picture with the site's mark, and the
// ways to the city list and the GPS receiver. The site logic is in
// services/location_site.h.
#pragma once

#include <cstdint>

#include "platform/messages.h"

// Stored site SelectedSite, or the city chosen in the list, into the current
// site, then shown. An empty stored site is not loaded.
void LocationLoadSite();
// The current site into the controls, then the small map.
void LocationShowSite();
// The coordinate texts back into the site; redraws the small map.
void LocationParseCoordinates();
// Ok: the fields checked and stored, false (with a message naming the first
// refused field and the site unchanged) when one is refused.
bool LocationSaveFields();
// 1 when the control was one of the form's.
int LocationHandleCommand(int controlId);
// A tap on the full world map (form pixels): the place's texts and zone
// guess into the fields, the map redrawn with the place written and marked.
void LocationMapTap(int x, int y);
// A pen lifted on the small world picture (screen pixels).
void LocationTapSmallMap(int x, int y);

intptr_t LocationFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
