/*
 * Holds the date, orientation and colours that the planet drawings share. The colour table is all
 * zero until SetPlanetViewColors fills it, and that must run again when the night mode or its red
 * level changes, because the table keeps the earlier values.
 */
#include "assistants/planet_views.h"

#include "records/preferences.h"
#include "shell/color_scheme.h"

PlanetFormDateRecord PlanetFormDate;
PlanetViewOrientationRecord PlanetViewOrientation;
PlanetColorTableRecord PlanetColorTable{};

namespace {
// Red takes the lowest byte: (0, 40, 220) becomes 0x00DC2800.
constexpr uint32_t PlanetViewsRgb(int r, int g, int b) {
  return static_cast<uint32_t>(r & 255) | static_cast<uint32_t>(g & 255) << 8 | static_cast<uint32_t>(b & 255) << 16;
}
}  // namespace

void SetPlanetViewOrientation(int row) {
  static constexpr int kSigns[4][2] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
  // The second modulo handles negative rows: -1 leaves -1, then 3.
  row = ((row % 4) + 4) % 4;
  PlanetViewOrientation = {row, kSigns[row][0], kSigns[row][1]};
}

int GetPlanetViewOrientation() { return PlanetViewOrientation.row; }

uint32_t PlanetViewBackground() { return PlanetColorTable.black; }

void SetPlanetViewColors() {
  PlanetColorTableRecord& t = PlanetColorTable;
  t.black = PlanetViewsRgb(0, 0, 0);
  t.cursorRed = PlanetViewsRgb(220, 0, 0);
  if (Preferences.NightMode == 0) {
    t.moons[0] = PlanetViewsRgb(205, 205, 40);
    t.moons[1] = PlanetViewsRgb(0, 40, 220);
    t.moons[2] = PlanetViewsRgb(220, 0, 0);
    t.moons[3] = PlanetViewsRgb(0, 210, 40);
    t.moons[4] = PlanetViewsRgb(155, 150, 140);
    t.text = PlanetViewsRgb(0, 0, 0);
    t.stripe = PlanetViewsRgb(0, 0, 120);
    t.lightBand = PlanetViewsRgb(180, 180, 250);
    t.stripBackground = PlanetViewsRgb(255, 255, 255);
    return;
  }
  const int level = GetNightRedLevel();
  for (int i = 0; i < 5; ++i) {
    // Steps of 249 through the reds; a red of 0 would be the view's black.
    const int red = (level + 249 * i) % 256;
    // At level 200 the first three moons get reds 200, 193 and 186, so they differ slightly while
    // staying red.
    t.moons[i] = PlanetViewsRgb(red == 0 ? 1 : red, 0, 0);
  }
  // At night only red: the cursor at the night red, the stripes dimmer.
  t.cursorRed = PlanetViewsRgb(level, 0, 0);
  t.text = PlanetViewsRgb(level - level / 4, 0, 0);
  t.stripe = PlanetViewsRgb(level / 2, 0, 0);
  t.lightBand = PlanetViewsRgb(level / 4, 0, 0);
  // The strip background shares the stripe colour at night, so a caller that needs a darker ground
  // must use black.
  t.stripBackground = t.stripe;
}

void GetPlanetViewColors(uint32_t out[5]) {
  for (int i = 0; i < 5; ++i) out[i] = PlanetColorTable.moons[i];
}
