// The chart's time: the program time kept to the device clock and the chart's
// local sidereal time that follows it. The state it moves is chart_state.h.
#pragma once

#include "skyview/chart_state.h"

// Writes the date and time into CurrentDateTime (seconds kept), sets ChartLst,
// marks the list and star caches stale when that LST changed, copies target
// (when given) into ChartTarget (a body at the place it is seen at from the
// site then, SeenPlaceAt), makes the list's current row 0 and hands
// entry 0 to the chart (HandChartEntry, which the caller may call again with
// another entry).
void SetChartTimeAndTarget(const ObjectRecord* target, int year, int month, int day, int hour, int minute);
// Unless force is 1, does nothing when less than 300 s passed since the last
// refresh (a first call with force 0 only starts the clock). Otherwise brings
// CurrentDateTime to the device clock ("Automatic") or moves it by the
// elapsed time ("Manual"), recomputes ChartLst, marks the chart caches stale,
// turns the Sky Map projection again and recomputes the Moon state.
// Returns 1 when it refreshed.
int UpdateCurrentTime(int force);

// Back to the start values (program start, tests).
void ResetChartState();
