// What every drawing of the Jupiter, Saturn and Mars form reads: the form's
// own date, the mirror orientation of its views and their colour table.
// Program-lifetime records; nothing of them is saved between runs.
#pragma once

#include <cstdint>

// The form's date and time, local civil time; minute -1 until first shown.
struct PlanetFormDateRecord {
  int32_t year = 0, month = 0, day = 0, hour = 0, minute = -1;
};
extern PlanetFormDateRecord PlanetFormDate;

// Row 0 (+1, +1), 1 (+1, -1), 2 (-1, -1), 3 (-1, +1); flipX mirrors
// horizontally, flipY vertically.
struct PlanetViewOrientationRecord {
  int32_t row = 0, flipX = 1, flipY = 1;
};
extern PlanetViewOrientationRecord PlanetViewOrientation;
// Sets the row (0..3; others are taken modulo 4) and its two signs.
void SetPlanetViewOrientation(int row);
int GetPlanetViewOrientation();

// Colours 0x00BBGGRR. The black entry lies just before the five satellite
// colours: views address satellite i as moons[i] and their background as
// moons[-1] (PlanetViewBackground).
struct PlanetColorTableRecord {
  uint32_t black;
  uint32_t moons[5];
  uint32_t text;
  uint32_t stripe;      // the planet's stripe on the time strips
  uint32_t lightBand;
  uint32_t cursorRed;
  uint32_t stripBackground;
};
extern PlanetColorTableRecord PlanetColorTable;
uint32_t PlanetViewBackground();

// Fills PlanetColorTable for the night-mode level (day colours at level 0).
void SetPlanetViewColors();
// Copies the five satellite colours, in order.
void GetPlanetViewColors(uint32_t out[5]);
