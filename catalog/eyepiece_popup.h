// The eyepiece popups: row 0 "None" (or the caller's text), then one row per
// eyepiece record (row n is record n - 1).
#pragma once

#include <cstdint>
#include <string>

#include "catalog/eyepieces.h"
#include "shell/rect.h"

// Selects the row; row 0 labels the trigger with noneText, another row with
// the eyepiece's name and "-%d" of its focal length (mm, truncated). An
// unreadable eyepiece leaves the label.
void SetEyepiecePopupLabel(int row, int triggerId, int listId, const char* noneText);
// Row-drawing callback of the eyepiece popups: the name, and the focal length
// with one decimal 100 design pixels to the right (further right, after a
// gap, when the name is longer).
void DrawEyepieceListItem(int16_t row, Rect* bounds, int selected);
// A row's name, for the letters typed in the list: "None", or the
// eyepiece's name ("" when it cannot be read).
std::string EyepieceRowName(int row);
