// The eyepiece popups: row 0 "None", then one row per eyepiece record.
#pragma once

#include <cstdint>

#include "shell/rect.h"

// The number of eyepiece records; 0 until the eyepiece file is read.
int EyepieceCount();
// Selects the row and labels the trigger with noneText (row 0) or the eyepiece's name.
void SetEyepiecePopupLabel(int row, int triggerId, int listId, const char* noneText);
// Row-drawing callback of the eyepiece popups.
void DrawEyepieceListItem(int16_t row, Rect* bounds, int selected);
