/*
 * Serves the eyepiece popups with a trigger label, a row's name and the painting of a row. All
 * three take row 0 as "None" and get row n from record n - 1 through GetEyepiece; when that gives
 * 0, the label stays, the name is empty or the row is left unpainted.
 */
#include "catalog/eyepiece_popup.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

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
  // The focal length stays whole: it tells eyepieces of one name apart.
  char focalText[24];
  std::snprintf(focalText, sizeof focalText, "-%d", static_cast<int>(focal));
  SetPopupLabel(triggerId, FitPopupLabel(triggerId, name, focalText).c_str());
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
  // Narrows the caller's own rectangle, so the number's right edge moves in by 7 pixels too.
  bounds->width -= 7;
  const int x = bounds->x + 1, y = bounds->y;
  if (row == 0) {
    DrawTextAtCurrentFont("None", 4, x, y);
    return;
  }
  char name[40];
  float field = 0.0f, focal = 0.0f;
  if (!GetEyepiece(row - 1, &field, &focal, name, sizeof name)) return;
  // The focal length at the row's right end; the name before it, cut with
  // an ellipsis where it would reach it.
  char mm[24];
  std::snprintf(mm, sizeof mm, "%.1f", static_cast<double>(focal));
  const int mmLength = static_cast<int>(std::strlen(mm));
  const int mmX = bounds->x + bounds->width - CharsWidth(mm, mmLength);
  DrawTextAtCurrentFont(mm, mmLength, mmX, y);
  // With the number at 150, x at 11 and a gap of 6, the name gets 133 pixels.
  const int room = mmX - ScaledX(6) - x;
  std::string shown = name;
  const auto width = [](const std::string& t) { return CharsWidth(t.c_str(), static_cast<int>(t.size())); };
  // The ellipsis is measured together with the shortened name; if even the ellipsis alone is too
  // wide, it is still drawn.
  if (width(shown) > room) {
    while (!shown.empty() && width(shown + "\x85") > room) shown.pop_back();
    shown += "\x85";
  }
  DrawTextAtCurrentFont(shown.c_str(), static_cast<int>(shown.size()), x, y);
}
