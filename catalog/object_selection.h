// Tonight's list built for one kind of object and shown on the sky chart: the
// selections of the main menu's board and of the forms that open the chart on
// a list of their own, and the count of what such criteria find.
#pragma once

struct ObjectRecord;

// Without a site (latitude and longitude both 0) says so and does nothing
// else. Otherwise hides the main menu's clock button, shows a notice over the
// board, builds the list of visible objects of that class, catalogue and type
// and opens the sky chart, centred on its first object.
void SelectVisibleObjects(int classFilter, int catalogCode, int typeIndex);
// Builds the list afresh (no old entry counts as a duplicate) and centres the
// chart on its first object at the program's date and time; comets are
// judged by the telescope's limit.
void SelectChartObjects(int classFilter, int catalogCode, int typeIndex);
// Adds the objects the criteria find after the list's entries (a list
// without entries is built afresh); returns the rows its filter shows then.
// The list's current index is kept.
int SelectObjectsCount(int classFilter, int catalogCode, int typeIndex);

// The second line of the selection notice, under "Please wait, selecting".
const char* SelectionNoticeLine(int classFilter, int catalogCode);

// The sky chart lies above the catalogue: the program's start installs the
// call that sets the chart's date, time and centre (SetChartTimeAndTarget).
// Until then the chart is not told.
using ChartTargetSetter = void (*)(const ObjectRecord* target, int year, int month, int day, int hour, int minute);
void SetChartTargetSetter(ChartTargetSetter setter);

// Lists are built for the observing date: the program's start installs this
// as the date hook, so the selection criteria take every date and time
// SetCurrentDateTime sets (to the minute).
void SelectionTakesDate(int year, int month, int day, int hour, int minute, int second);
