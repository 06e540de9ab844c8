// Taps on the sky chart: what lies under the pen becomes the chart target
// (ChartPenUp and ShowChartObjectInfo are in chart_interaction.h).
#pragma once

#include <cstddef>
#include <cstdint>

// Modes 0 and 1: the tap's marker, title and redraw near an edge; 0 when the
// tap was not for the chart, else 1.
int32_t ChartTapInfoBox(int32_t x, int32_t y);
// Modes 0 and 1: selects what lies strictly closer than radius pixels in
// both axes (list rows, drill-down objects, default stars, star-file stars)
// or else the tapped sky point, and makes it the target. Always 1.
int32_t ChartSelectAt(int32_t x, int32_t y, int32_t radius);
// Modes 2 to 4: the same through the star field's hit tests, the marker and
// the information bar drawn on the screen; always 1 (the form saves its
// picture).
int32_t ChartTapSelect(int32_t x, int32_t y);

// The label of a star-file star: "HIP%u" in a file of fewer than limit stars,
// else "TYC%u-%u-1". Always within size characters (the chart's 32).
void StarFileLabel(char* out, std::size_t size, uint32_t number, int32_t starCount, int32_t limit);

// The chart's label buffer of the last star-file star tapped.
extern char ChartLabelBuffer[32];
