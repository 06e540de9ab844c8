// The view-orientation icons of the icon popups (page 4's View popups, the
// Moon, planet and chart forms).
#pragma once

#include <cstdint>

#include "shell/rect.h"

inline constexpr int kBmpViewDay = 1682;    // 1682..1685: normal, flip y, flip both, flip x
inline constexpr int kBmpViewNight = 2008;  // 2008..2011, the same at night

// The icon of a view row: by day 1682 + row, in any night mode 2008 + row.
int ModeIconBitmap(int row);
// Row-drawing callback: the row's icon at the rectangle's top left, white transparent.
void DrawModeIcon(int16_t row, Rect* bounds, int selected);
