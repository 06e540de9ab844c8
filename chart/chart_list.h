// The chart's side of the object list: the addition of one object to the
// list the chart shows (the flag that says the list's projected positions
// must be computed again, InvalidateChartCache, is chart_state.h's).
#pragma once

#include <cstdint>

struct ObjectRecord;

// Adds rec to the selection list as the last shown row (a full list gives its
// last entry to it, with its direction vector), or finds it there, and makes that row currentRow; -1
// when it is neither added nor listed. listCode -1 derives it from rec.
void AddToChartList(const ObjectRecord* rec, int32_t listCode);
