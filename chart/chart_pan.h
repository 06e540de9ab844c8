// Panning the sky chart: the stylus drag (ChartPenDrag in
// chart_interaction.h) and the shifted redraw that the drag and the keys use
// in the Sky Map and Horizon View.
#pragma once

#include <array>
#include <cstdint>

struct OffscreenWindow;

// Pixels (at display scale 1) over which a star-field drag moves the view by
// one field of view, by zoom.
extern const std::array<float, 13> PanScaleTable;

// Redraws the Sky Map or Horizon View from the screen positions of the last
// full drawing moved by (dragX, dragY), into surface, then copies it to the
// previous draw target at (left, top). Shows the sky position of the centre
// and leaves it in ChartViewCentre, for the full drawing that follows to
// centre on; the chosen object and the list's current row stay. Returns the
// shown row of the list object found in the centre box, -1 when none, the
// surface is missing or no drawing has set the pixel scales yet.
int DrawShiftedChart(OffscreenWindow* surface, int32_t dragX, int32_t dragY, int32_t zoom, uint32_t background,
                     uint32_t line, uint32_t label, uint32_t marker, int32_t left, int32_t top, int32_t right,
                     int32_t bottom);

// The sky position under the picture point (cx, cy) of a drawing shifted by
// (dragX, dragY), from ChartFrame and ChartLst: RA hours, Dec degrees, and
// the horizontal angles (FixAngle, azimuth and altitude); RA and Dec of
// J2000, as ScreenToRaDec gives them. False while a
// pixel scale is 0.
bool ShiftedCentreSky(int32_t dragX, int32_t dragY, int32_t cx, int32_t cy, float* raHours, float* decDeg,
                      int32_t* azimuth, int32_t* altitude);

// The chart's off-screen surface (the form's), or null.
OffscreenWindow* ChartSurface();
