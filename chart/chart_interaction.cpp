// Until the chart's panning, taps, keys and scope menu are built, the form's
// handlers do nothing.
#include "chart/chart_interaction.h"

int32_t ChartPenDrag(int32_t, int32_t) { return 0; }
int32_t ChartPenUp(int32_t, int32_t) { return 0; }
int32_t SkyChartKeyDown(int32_t) { return 0; }
int32_t ScopeMenuSelect(ObjectRecord*, int32_t*) { return 1; }
void GotoObject(ObjectRecord*) {}
int32_t UpdateChartScopeMarker(int32_t, float, float) { return 0; }
void ShowChartObjectInfo() {}
