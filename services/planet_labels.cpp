/*
 * Draws the planet labels through the shared font, colour and transparency state, and works out
 * positions for highlighted ones. HighlightedLabelEndingAs repeats the font and the width /
 * density shift of DrawHighlightedLabel, so the two must change together.
 */
#include "services/planet_labels.h"

#include <algorithm>
#include <cstring>

#include "records/preferences.h"
#include "shell/color_scheme.h"
#include "shell/display_scale.h"
#include "shell/draw_primitives.h"
#include "shell/fonts.h"

// With limit 120 and scale 1, x = 120 draws at 125 and x = 119 at 99.
void DrawPlanetLabel(const char* text, int x, int y, int limit) {
  const int tx = x >= limit ? x + static_cast<int>(5 * DisplayScaleX) : x - static_cast<int>(20 * DisplayScaleX);
  DrawTextAt(text, static_cast<int>(std::strlen(text)), tx, y - static_cast<int>(3 * DisplayScaleY));
}

// Font 1 is set before CharsWidth measures the text. At density 1 the text ends at x; at density 2
// it is centred on x.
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

int HighlightedLabelEndingAs(const char* text, const char* as, int x) {
  const int font = GetCurrentFont();
  FontSet(1);
  const int density = GetScreenDensity();
  const int w = CharsWidth(text, static_cast<int>(std::strlen(text)));
  const int wAs = CharsWidth(as, static_cast<int>(std::strlen(as)));
  FontSet(font);
  // A label drawn at x ends at x + width - width / density and starts at
  // x - width / density: never left of the screen's edge.
  const int at = x + (wAs - wAs / density) - (w - w / density);
  // At density 2, widths 60 and 40 with x = 100 give 90: both labels end at 120.
  return std::max(at, static_cast<int>(DisplayScaleX) + w / density);
}
