// The chart's side of the object list: the addition of one object to the
// list the chart shows (the flag that says the list's projected positions
// must be computed again, InvalidateChartCache, is chart_state.h's).
#pragma once

#include <cstdint>

struct ObjectRecord;

// Adds rec to the selection list as the last shown row (a body at the place
// it is seen at from the site at the program's moment, SeenPlaceAt), with
// its direction vector (a list at the selections' limit grows by it while
// its capacity holds it; no entry is given up), or finds it there; rec
// becomes the chosen object (ChooseChartObject) and its row currentRow, -1
// when it is neither added nor shown. listCode -1 derives it from rec. An entry added keeps
// recordIndex as the index its list code reads the catalogue by (Messier,
// Caldwell, Herschel and best-NGC lists: the object's place in that list);
// -1 takes rec's number.
void AddToChartList(const ObjectRecord* rec, int32_t listCode, int32_t recordIndex);
void AddToChartList(const ObjectRecord* rec, int32_t listCode);
