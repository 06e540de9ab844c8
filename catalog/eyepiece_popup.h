// The eyepiece popups: row 0 "None" (or the caller's text), then one row per
// eyepiece record (row n is record n - 1).
#pragma once

#include <cstdint>
#include <string>

#include "catalog/eyepieces.h"
#include "shell/rect.h"

// Selects the row; row 0 labels the trigger with noneText, another row with
// the eyepiece's name and "-%d" of its focal length (mm, truncated), the name
// cut with an ellipsis where the trigger is too narrow. An unreadable
// eyepiece leaves the label.
void SetEyepiecePopupLabel(int row, int triggerId, int listId, const char* noneText);
// Row-drawing callback of the eyepiece popups: the focal length with one
// decimal at the row's right end, the name before it (cut with an ellipsis
// where it would reach it).
void DrawEyepieceListItem(int16_t row, Rect* bounds, int selected);
// A row's name, for the letters typed in the list: "None", or the
// eyepiece's name ("" when it cannot be read).
std::string EyepieceRowName(int row);
