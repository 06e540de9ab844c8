// The place the chart draws a list entry at.
#pragma once

struct SelectionEntry;

// Where the chart draws a list entry: a body, comet or minor planet where the
// site sees it at the chart's moment (CurrentDateTime), not where it stood
// when the list was built. False, leaving ra and dec alone, for any other
// entry (one holding a J2000 place among them), which keeps its own place.
bool EntryPlaceAtChartMoment(const SelectionEntry& e, float* raHours, float* decDeg);
