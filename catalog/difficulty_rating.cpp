/*
 * Shows a rating as an icon on a dialog button and a word beneath it. DifficultyLevel turns the
 * rating into a level, and that level picks both the bitmap and the word.
 */
#include "catalog/difficulty_rating.h"

#include <algorithm>
#include <cstring>

#include "catalog/info_panels.h"
#include "platform/color.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "shell/color_scheme.h"
#include "shell/display_scale.h"
#include "shell/draw_primitives.h"
#include "shell/fonts.h"
#include "shell/icon_buttons.h"

void DrawDifficultyRating(plat::WindowId dialog, int buttonId, double rating) {
  const plat::WindowId button = plat::FindChild(dialog, buttonId);
  if (!button) return;
  const int level = DifficultyLevel(rating);
  const bool night = Preferences.NightMode != 0;
  if (level >= 0) {
    SetButtonIcon(dialog, buttonId, DifficultyBitmap(level, night), 1, plat::kWhite);
    plat::InvalidateRect(button, nullptr, false);
  }
  const int s = DisplayScaleX >= 1 ? static_cast<int>(DisplayScaleX) : 1;
  const plat::Rect b = plat::GetWindowRect(button);
  const plat::Point topLeft = plat::ScreenToClient(dialog, {b.left, b.top});
  // Reaches 5 * s past the button on both sides and is erased before the empty-word test, so an
  // old word goes even when no new one follows.
  const Rect text{topLeft.x - 5 * s, topLeft.y + b.height() - s, b.width() + 10 * s, 15 * s};
  {
    DrawColoursScope colours(GetForeColor(), GetBackColor());
    FillRectangle(&text, 0);
  }
  const char* word = DifficultyWord(level);
  if (!*word) return;
  const int oldFont = FontSet(4);
  const int length = static_cast<int>(std::strlen(word));
  // Centred under the button, but kept whole on the screen near its edge.
  const int width = CharsWidth(word, length);
  const int right = plat::GetClientRect(dialog).width();
  // The outer max wins, so a word wider than the dialog starts at 0. In a dialog 320 wide, a word
  // 40 wide with a centred start of 290 moves to 279.
  const int x = std::max(0, std::min(text.x + (text.width - width) / 2, right - width - 1));
  const uint32_t oldText = SetDrawTextColor(GetForeColor());
  DrawChars(word, length, x, text.y);
  SetDrawTextColor(oldText);
  FontSet(oldFont);
}
