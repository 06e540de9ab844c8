/*
 * Draws short text labels for the planet views, placed by the display scale or screen density.
 */
#include "assistants/planet_labels.h"

#include <cstring>

#include "records/preferences.h"
#include "shell/color_scheme.h"
#include "shell/display_scale.h"
#include "shell/draw_primitives.h"
#include "shell/fonts.h"

// At scale 1 with limit 200, x 210 puts the text at 215 and x 150 puts it at 130.
void DrawPlanetLabel(const char* text, int x, int y, int limit) {
  const int tx = x >= limit ? x + static_cast<int>(5 * DisplayScaleX) : x - static_cast<int>(20 * DisplayScaleX);
  DrawTextAt(text, static_cast<int>(std::strlen(text)), tx, y - static_cast<int>(3 * DisplayScaleY));
}

// Transparent text is turned off so that the background colour fills behind the letters; font,
// colours and transparency are put back afterwards.
void DrawHighlightedLabel(const char* text, int x, int y) {
  const int font = GetCurrentFont();
  FontSet(1);
  const bool night = Preferences.NightMode > 0;
  const uint32_t back = SetBackColor(night ? GetBackColor() : 0xFFFFFFu);
  const uint32_t colour = SetDrawTextColor(night ? GetForeColor() : 0u);
  const int length = static_cast<int>(std::strlen(text));
  const int32_t transparent = TransparentTextFlag;
  SetTransparentText(0);
  DrawTextAtCurrentFont(text, length, x - CharsWidth(text, length) / GetScreenDensity(), y);
  SetTransparentText(transparent);
  FontSet(font);
  SetDrawTextColor(colour);
  SetBackColor(back);
}
