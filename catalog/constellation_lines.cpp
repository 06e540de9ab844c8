#include "catalog/constellation_lines.h"

void FreeConstellationLines() {}
