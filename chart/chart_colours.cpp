#include "chart/chart_colours.h"

#include "chart/chart_buffers.h"
#include "records/preferences.h"
#include "shell/modal_dialogs.h"

namespace {
int symbolSet = 0;
}  // namespace

void SelectSymbolBitmaps(int dark) { symbolSet = (dark && Preferences.NightMode == 0) ? 1 : 0; }
int SymbolBitmapSet() { return symbolSet; }
void SetChartColours() { SelectSymbolBitmaps(Preferences.Background != 2); }

void ChartNightModeDialog() {
  FreeStarSprites();  // the sprites are loaded again in the new night level's colours
  NightModeDialog();
  SetChartColours();
}
