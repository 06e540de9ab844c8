// The state of the Jupiter, Saturn and Mars form (2460) beside its date,
// orientation and colours (planet_views.h). Program-lifetime; nothing of it
// is saved between runs.
#pragma once

#include <cstdint>

#include "shell/rect.h"

inline constexpr int kPlanetJupiter = 0, kPlanetSaturn = 1, kPlanetMars = 2;

struct PlanetFormStateRecord {
  int32_t planet = 0;        // 0 Jupiter, 1 Saturn, 2 Mars
  int32_t page = 0;          // page row of the planet
  int32_t firstShow = 1;     // cleared by the first page display of the run
  int32_t span = 2;          // span row: 0 "1", 1 "2", 2 "4", 3 "Max"
  int32_t mapOffsetX = 0, mapOffsetY = 0;  // Mars map scroll, pixels
  int32_t selectedFeature = -1;            // record of the chosen Mars feature
  int32_t featureListStart = 0;            // record of the feature list's row 0
  int32_t featureListCount = 0;
  int32_t typeRow = 0;                     // Mars type filter row, 0 "All"
  int32_t mapDrag = 0;                     // the map follows the pen
  int32_t savedBackground = 0;             // Preferences word 26 while open
  int32_t width = 240, height = 320;       // W and H
  Rect strip{0, 0, 160, 130};              // the time strip
  int32_t unit = 0;                        // band height of the strip, pixels
  int32_t bands = 0;
  int32_t penTracking = 0;
  int32_t lastPenX = 0, lastPenY = 0;      // also the strip cursor point
};
extern PlanetFormStateRecord PlanetFormState;
