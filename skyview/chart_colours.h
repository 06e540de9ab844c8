// The sky chart's colours and object-symbol set.
#pragma once

#include <array>
#include <cstdint>

#include "shell/draw_primitives.h"

// The star field's colour table, rebuilt by SetChartColours from the night
// mode, background and line-colour settings; RgbToColor gives the colours.
enum StarFieldColour {
  kSfWhite = 0,            // star pixels; never changed
  kSfConstellationLines,   // figures
  kSfConstellationNames,   // abbreviations
  kSfGrid,                 // coordinate grid
  kSfText,                 // labels, track lines, info bar
  kSfHighlight,            // horizon ring, Sun disc, pick marker
  kSfMarks,                // ecliptic, outlines, frames, scope marker
  kSfBackground,
  kSfBlack,                // texts on the White background; never changed
  kStarFieldColourCount
};
extern std::array<RgbEntry, kStarFieldColourCount> StarFieldColours;

// The object-symbol set: the White-background set when asked and night mode
// is off, else the default set; reloads the chart icon strip in that style.
void SelectSymbolBitmaps(int forWhite);
int SymbolBitmapSet();  // 1 White-background set, 0 the default set
// Bitmap id of symbol i (0..5) of the set in use; 5 is the meteor shower.
int SymbolBitmapId(int i);
// Transparent colour of the set in use (white or black).
uint32_t SymbolBitmapKey();
// Fills StarFieldColours from the background, line colour and night mode.
void SetChartColours();

// Colours (0x00BBGGRR) of the chart, filled at every drawing from the night
// mode, the Background and the Line Color settings (FillChartColours,
// chart_draw.h).
struct ChartColourTable {
  uint32_t grey = 0, labels = 0, darkBlue = 0, black = 0, red = 0, darkRed = 0, white = 0, lightGrey = 0;
  uint32_t purple = 0, sunYellow = 0, grid = 0, constellationNames = 0;
  uint32_t background = 0, starInk = 0, secondaryInk = 0, textColour = 0, line = 0;
};
extern ChartColourTable ChartColours;
