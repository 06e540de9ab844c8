// The eclipse form's five views, the List view's selected eclipse and the
// Diagram view (the globe with the path, the eclipse's instant, Delta T and
// the Sun and the Moon).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/messages.h"

// The five views, each drawn on the form's window for the selected eclipse
// (the argument is unused).
void DrawEclipseListView(int32_t);
void DrawEclipseInfoView(int32_t);
void DrawEclipsePathView(int32_t);
void DrawEclipseMapView(int32_t);
void DrawEclipseDiagramView(int32_t);
// A refused view gives way to the one last drawn: the popup's label goes
// back to it and, when it differs, the form is erased for it to be drawn
// again whole (true).
bool EclipseBackToShownView(plat::WindowId dialog);
// The wrapper of the engine's selected-eclipse computation: takes the list's
// selection, computes it when it differs from the remembered row (resetting
// the recentre request, the track and the local greatest eclipse) and draws
// the summary under the list.
void EclipseComputeSelected();
void ShowListViewControls(plat::WindowId dialog);
void ShowPathViewControls(plat::WindowId dialog);
void ShowMapViewControls(plat::WindowId dialog);

struct EclipseDiagramGeometry {
  int radius, top, left;
  int centreX, centreY;  // of the textured globe
};
// The globe's square for a W x H screen at the display scales.
EclipseDiagramGeometry DiagramGeometry(int W, int H, double sX, double sY);

// "%dh%02dm": the partial phase to the nearest minute.
void DiagramPartialText(char* out, size_t size, double seconds);
// "%dm%02d" below an hour, else "%dh%02d".
void DiagramCentralText(char* out, size_t size, double seconds);
