// The eclipse form's view dispatch, the List view's selected eclipse and the
// Diagram view (the globe with the path, the eclipse's instant, Delta T and
// the Sun and the Moon).
#pragma once

#include <cstddef>

#include "platform/messages.h"

int EclipseFormRedraw();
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
