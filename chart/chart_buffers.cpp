/*
 * Both release functions are empty, so calling them changes nothing.
 */
#include "chart/chart_buffers.h"

void FreeChartBuffers() {}
void FreeStarSprites() {}
