/*
 * Picks a view row's icon from the day or night bitmaps and draws it; rows outside 0..3 draw
 * nothing.
 */
#include "services/mode_icon.h"

#include "platform/color.h"
#include "records/preferences.h"
#include "shell/bitmaps.h"

int ModeIconBitmap(int row) { return (Preferences.NightMode == 0 ? kBmpViewDay : kBmpViewNight) + row; }

void DrawModeIcon(int16_t row, Rect* bounds, int) {
  if (!bounds || row < 0 || row >= 4) return;
  DrawBitmapTransparent(ModeIconBitmap(row), bounds->x, bounds->y, plat::kWhite);
}
