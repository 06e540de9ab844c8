// The scope forms' star field drawn by the sky chart's renderer: the drawer
// the program gives scope/ at start-up.
#pragma once

#include "scope/scope_star_field.h"

// A Whole Sky field for the program's date and time (CurrentDateTime), or
// the device clock's when the request asks for it (atDeviceClock), centred on the request's place (a mount's reading taken back to J2000,
// ScopeReadingJ2000) and marking it; the chart settings it
// changes for the drawing are restored afterwards. Nothing (false) while the
// default-star catalogue is not open: the renderer would ask for its records.
bool DrawScopeFormStarField(const ScopeStarFieldRequest& request);
