// The whole sky chart: background, grid, lines, stars, the chart list's
// objects, overlays, target and title. Modes 0 (Sky Map) and 1 (Horizon
// View) go through the chart projection and its layers; modes 2 to 4 through
// the projection engine and the star-field renderer.
//
// What the drawing needs of the chart form goes through ChartFormHooks: the
// form binds them while it is open; unbound (tools, tests) they do nothing
// and the drawing goes to the current draw target.
#pragma once

#include <cstdint>

#include "skyview/chart_colours.h"  // ChartColours, which FillChartColours fills
#include "shell/rect.h"

struct OffscreenWindow;
struct StarFieldMark;

// The chart form's side of a drawing. Every member may be null.
struct ChartFormHooks {
  OffscreenWindow* (*surface)() = nullptr;     // the chart's off-screen surface
  void (*hideTools)() = nullptr;               // "Hide ToolBar" on
  void (*showTools)() = nullptr;
  void (*showListRow)(int row) = nullptr;      // object popup shows a list row
  void (*fillObjectList)() = nullptr;          // rebuild the object popup's rows
  int (*typeFilterRow)() = nullptr;            // row of the chart's type popup; 0 all
  Rect thumbnailRect{};                        // the list picture's area
};
extern ChartFormHooks ChartForm;

// The reading the scope cross was last drawn for (RA hours, Dec degrees, as
// the mount read them); a Dec of -1000 makes the next tracking tick draw the
// cross again.
struct ScopePlace {
  double ra = 0, dec = -1000.0;
};
extern ScopePlace LastScopePosition;

// The chart target's RA (hours) and Dec (degrees) as the last drawing left
// them, for the input handlers.
extern double ChartTargetRa, ChartTargetDec;
// The list row the last drawing centred on (step "recentre"), -1 when it did not.
extern int32_t ChartCentredEntry;

// The chosen object's place for the star field's marker and info bar (the
// modes 2 to 4), or null when its place cannot be drawn: a pan moves the view,
// not what the marker and the figures under the title stand for.
const StarFieldMark* ChosenObjectMark();

// Draws the chart of Preferences.ChartType into the chart area of
// ChartFrame.width x height (the screen size when 0).
void DrawSkyChart();
// Zoom, signs, magnitude limits, bounds, time (UpdateCurrentTime(0)) and colours.
void PrepareChartDraw();
// Projects what is stale of the chart list and the default stars at lst
// (hours); clears shifted when it projected anything.
void ProjectChartCaches(float lstHours, int32_t* listProjected, int32_t* starsProjected, int32_t* shifted);
// Fills ChartColours from the settings (PrepareChartDraw calls it).
void FillChartColours();
