// Places on the 240 x 320 design screen turned to dialog units (7 x 13 base
// units: 4 units across are 7 pixels, 8 down are 13).
#pragma once

#include <cmath>

inline int DesignUnitsX(int px) { return static_cast<int>(std::lround(px * 4.0 / 7.0)); }
inline int DesignUnitsY(int px) { return static_cast<int>(std::lround(px * 8.0 / 13.0)); }
