// The constellation figure lines the chart draws.
#pragma once

// Frees the loaded figure; safe when none is loaded. Nothing is loaded yet.
void FreeConstellationLines();
// Loads the figure set (0 Classic, 1 Rey lines); 1, or 0 after its own
// message. Until the figure files are read, nothing is loaded and it succeeds.
int LoadConstellationLines(int figureSet);
