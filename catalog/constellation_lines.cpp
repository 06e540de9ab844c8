#include "catalog/constellation_lines.h"

void FreeConstellationLines() {}

int LoadConstellationLines(int) { return 1; }
