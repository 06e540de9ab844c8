// The constellation figure lines the chart draws.
#pragma once

// Frees the loaded figure; safe when none is loaded. Nothing is loaded yet.
void FreeConstellationLines();
