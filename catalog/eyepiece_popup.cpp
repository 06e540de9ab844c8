#include "catalog/eyepiece_popup.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "shell/display_scale.h"
#include "shell/fonts.h"
#include "shell/popups.h"

void SetEyepiecePopupLabel(int row, int triggerId, int listId, const char* noneText) {
  SetPopupList(triggerId, listId, row);
  if (row == 0) {
    SetPopupLabel(triggerId, noneText);
    return;
  }
  char name[40];
  float field = 0.0f, focal = 0.0f;
  if (!GetEyepiece(row - 1, &field, &focal, name, sizeof name)) return;
  char label[56];
  std::snprintf(label, sizeof label, "%s-%d", name, static_cast<int>(focal));
  SetPopupLabel(triggerId, label);
}

std::string EyepieceRowName(int row) {
  if (row == 0) return "None";
  char name[40] = "";
  float field = 0.0f, focal = 0.0f;
  if (row < 0 || !GetEyepiece(row - 1, &field, &focal, name, sizeof name)) return {};
  return name;
}

void DrawEyepieceListItem(int16_t row, Rect* bounds, int) {
  if (!bounds) return;
  bounds->width -= 7;
  const int x = bounds->x + 1, y = bounds->y;
  if (row == 0) {
    DrawTextAtCurrentFont("None", 4, x, y);
    return;
  }
  char name[40];
  float field = 0.0f, focal = 0.0f;
  if (!GetEyepiece(row - 1, &field, &focal, name, sizeof name)) return;
  DrawTextAtCurrentFont(name, static_cast<int>(std::strlen(name)), x, y);
  char mm[24];
  std::snprintf(mm, sizeof mm, "%.1f", static_cast<double>(focal));
  // Right of a long name rather than across it.
  const int after = x + CharsWidth(name, static_cast<int>(std::strlen(name))) + ScaledX(6);
  DrawTextAtCurrentFont(mm, static_cast<int>(std::strlen(mm)), std::max(x + ScaledX(100), after), y);
}
