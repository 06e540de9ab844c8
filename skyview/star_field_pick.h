// Hit tests of the last star field drawn (StarFieldView, star_field_view.h,
// and the buffers of star_buffers.h), the identification of what lies under
// the pen, and the recentring of the chart on a sky position.
#pragma once

#include <cstdint>

#include "skyview/star_field_view.h"
#include "compute/fixed_trig.h"
#include "shell/rect.h"

struct SelectionEntry;

// Hit tests of the last star field. Entries and default stars keep positions
// relative to rect; StarBuffer and ObjectBuffer those of the surface.
// First drawn entry within half pixels of (x - rect.x, y - rect.y) in both
// axes that passes the class filter; -1 when none.
int HitTestEntries(const SelectionEntry* entries, int count, const Rect& rect, int x, int y, int half);
// Drawn default star nearest in |dx| + |dy|, below 2 x density x radius;
// the lower index on a tie; -1 when none.
int HitTestDefaultStars(const Rect& rect, int x, int y, int radius);
// First StarBuffer / ObjectBuffer record within half pixels; -1 when none.
int HitTestStarBuffer(int x, int y, int half);
int HitTestObjectBuffer(int x, int y, int half);
// Marks and labels the object under (x, y) (entries, index objects with
// "Obj. Drilldown", default stars, file stars; a wider second pass) and
// redraws the info bar for it; the chart's chosen object stays. Returns 1
// when something was found.
int IdentifyStarAt(SelectionEntry* entries, int count, const Rect& rect, int x, int y);
// Recentres the chart's view on (raHours, decDeg), J2000, and drops the
// saved areas; the chosen object stays.
void CentreChartOn(double raHours, double decDeg);
