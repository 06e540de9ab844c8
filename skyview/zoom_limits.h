// The star and object magnitude limits of the chart's zoom levels, from the
// rows chosen on preference page 4.
#pragma once

#include "resources/preference_rows.h"

// Limit of a page-4 row text: "<x" gives x, "All" 100, "Scope" and "Eyes"
// the telescope and naked-eye limits of the selection criteria now.
float ZoomRowLimit(const char* rowText);
// A level above 9 counts as 9; a negative level gives stars 13, objects 100.
// Levels 0..4 show stars to 5.
void GetZoomMagLimits(int zoom, float* starLimit, float* objectLimit);
