// The sky chart's colours and object-symbol set, and its night-mode entry.
#pragma once

// The object-symbol set: the dark-background set when asked and night mode is off.
void SelectSymbolBitmaps(int dark);
int SymbolBitmapSet();  // 1 dark-background set, 0 the other
void SetChartColours();
// The chart settings popup's night-mode entry: the night-mode dialog, with the
// star sprites dropped before and the chart colours set again after.
void ChartNightModeDialog();
