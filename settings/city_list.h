// Form 1600 ("LocationList"): the places of the city file, the chosen one's
// coordinates, Ok keeping the choice for the Location form, Cancel dropping it.
// Reading the file is settings/city_file.h.
#pragma once

#include <cstdint>

#include "platform/messages.h"
#include "settings/city_file.h"
#include "shell/rect.h"

// Row-drawing of the list: the region and the place, from the open file.
void DrawLocationRow(int row, const Rect* rect);
// The list's selected row: its coordinates shown and made the chosen city.
void LocationListShowCity();
intptr_t LocationListFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
