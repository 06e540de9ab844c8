/*
 * Keeps the star field's colour table and the object-symbol set in line with the background,
 * line-colour and night-mode settings. SetChartColours writes the daytime entries first and lays
 * the night reds over them, so the order of its steps matters. The symbol set it selects on the
 * way decides the bitmap ids and the transparent colour, so both must be read again after a new
 * selection.
 */
#include "skyview/chart_colours.h"

#include "platform/color.h"
#include "records/preferences.h"
#include "shell/color_scheme.h"
#include "shell/bitmaps.h"

namespace {
int symbolSet = 0;
constexpr int kDefaultSymbols[6] = {4054, 4088, 4056, 4055, 4063, 4107};
constexpr int kWhiteSymbols[6] = {4081, 4089, 4083, 4082, 4084, 4108};

void Set(StarFieldColour c, uint8_t r, uint8_t g, uint8_t b) {
  StarFieldColours[c] = RgbEntry{static_cast<uint8_t>(c), r, g, b};
}
}  // namespace

ChartColourTable ChartColours;

std::array<RgbEntry, kStarFieldColourCount> StarFieldColours = {{{0, 255, 255, 255},
                                                                 {1, 102, 0, 204},
                                                                 {2, 153, 153, 153},
                                                                 {3, 102, 102, 153},
                                                                 {4, 203, 203, 90},
                                                                 {5, 204, 204, 0},
                                                                 {6, 255, 0, 0},
                                                                 {7, 0, 0, 0},
                                                                 {8, 0, 0, 0}}};

void SelectSymbolBitmaps(int forWhite) {
  // Night mode overrules the request: forWhite 1 with NightMode 2 gives set 0 and icon strip 0.
  symbolSet = (forWhite && Preferences.NightMode == 0) ? 1 : 0;
  LoadChartIconStrip(symbolSet ? 2 : 0);
}
int SymbolBitmapSet() { return symbolSet; }
int SymbolBitmapId(int i) {
  // An index outside the six symbols gives 0 instead of reading past the tables.
  if (i < 0 || i > 5) return 0;
  return symbolSet ? kWhiteSymbols[i] : kDefaultSymbols[i];
}
uint32_t SymbolBitmapKey() { return symbolSet ? plat::kWhite : plat::kBlack; }

void SetChartColours() {
  const PreferencesRecord& p = Preferences;
  Set(kSfGrid, 51, 51, 102);
  switch (p.Background) {
    case 0:
    case 1:
      if (p.Background == 0)
        Set(kSfBackground, 0, 0, 0);
      else
        Set(kSfBackground, 21, 21, 70);
      Set(kSfText, 187, 187, 153);
      Set(kSfHighlight, 204, 204, 0);
      SelectSymbolBitmaps(0);
      break;
    case 2:
      Set(kSfGrid, 153, 153, 153);
      Set(kSfBackground, 238, 238, 238);
      SelectSymbolBitmaps(1);
      // Night modes 1 to 3 turn the background black further down, so the text needs a red above 0
      // here: black would stay 0 through dim and vanish.
      if (p.NightMode >= 1) {
        Set(kSfText, 203, 203, 90);
        Set(kSfHighlight, 204, 204, 0);
      } else {
        Set(kSfText, 0, 0, 0);
        Set(kSfHighlight, 0, 0, 0);
      }
      break;
    default:
      break;
  }
  switch (p.LineColor) {
    case 0: Set(kSfConstellationLines, 102, 0, 204); break;
    case 1: Set(kSfConstellationLines, 102, 0, 0); break;
    case 2: Set(kSfConstellationLines, 102, 102, 102); break;
    case 3: Set(kSfConstellationLines, 0, 0, 0); break;
    default: break;
  }
  if (p.NightMode == 0) {
    Set(kSfMarks, 255, 0, 0);
    Set(kSfConstellationNames, 153, 153, 153);
    return;
  }
  if (p.NightMode < 1 || p.NightMode > 3) return;
  // Reds alone, scaled so that the brightest (204) is the level's night red:
  // the chart is no brighter than the program's other screens.
  const int level = GetNightRedLevel();
  // Integer arithmetic, rounded down: at level 102 a red of 153 becomes 153 * 102 / 204 = 76.
  const auto dim = [level](int red) { return red * level / 204; };
  Set(kSfMarks, dim(153), 0, 0);
  Set(kSfBackground, 0, 0, 0);
  Set(kSfConstellationLines, dim(153), 0, 0);
  Set(kSfGrid, dim(102), 0, 0);
  for (StarFieldColour c : {kSfConstellationNames, kSfText, kSfHighlight})
    Set(c, dim(StarFieldColours[c].red), 0, 0);
  // The background is black now whatever the setting, so the set with the black transparent colour
  // fits.
  SelectSymbolBitmaps(0);
}
