#include "catalog/eyepiece_popup.h"

#include "shell/fonts.h"
#include "shell/popups.h"

int EyepieceCount() { return 0; }

void SetEyepiecePopupLabel(int row, int triggerId, int listId, const char* noneText) {
  SetPopupList(triggerId, listId, row);
  if (row == 0) SetPopupLabel(triggerId, noneText);
}

void DrawEyepieceListItem(int16_t row, Rect* bounds, int) {
  if (row == 0 && bounds) DrawTextAtCurrentFont("None", 4, bounds->x, bounds->y);
}
