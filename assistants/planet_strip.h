// The time strips of the Jupiter, Saturn and Mars form: the three
// "Satellites" pages (a band is a day), Saturn's "Rings" and Mars's "Size"
// (a band is a year). Time runs down the strip; the cursor line marks one
// instant whose configuration is drawn in the band below.
#pragma once

#include <cstdint>

#include "shell/rect.h"

// The strip's layout for a screen and a span row, in pixels.
struct StripGeometry {
  Rect strip;       // {0, top, W, stripH}
  int unit = 1;     // band height
  int bands = 1;    // bands drawn
  int viewTop = 0;  // top of the configuration band
  int viewHeight = 0;
  int step = 2;     // rows per computation
};
// Lengths are 96-dpi values times the display scale, truncated one by one.
StripGeometry PlanetStripGeometry(int planet, int page, int span, int width, int height, double scaleX,
                                  double scaleY);
// True on the pages whose bands are years (Saturn "Rings", Mars "Size").
bool IsYearStrip(int planet, int page);
// True on the five strip pages.
bool IsStripPage(int planet, int page);

// Time of a strip row `offset` pixels below the top: minutes after the day's
// start on day pages, days after 1 January on year pages (366 per band).
int StripRowMinutes(int offset, int unit);
int StripRowDays(int offset, int unit);
// The cursor row (pixels below the top) of a time: minutes after midnight, or
// days after 1 January; the inverses of the two above, rounded down.
int StripMinutesRow(int minutes, int unit);
int StripDaysRow(int days, int unit);

// The cursor point the keys move from; the band under the line is
// MoonViewCursorBand (jupiter_moons.h).
struct PlanetStripCursorRecord {
  int32_t x = 0, y = 0;
};
extern PlanetStripCursorRecord PlanetStripCursor;

// Draws the strip of the form's planet and page, then the cursor at the
// form's time (day pages) or date (year pages).
void DrawPlanetFormPage();
// Moves the cursor to row y and draws the configuration there; 0 (nothing
// drawn) for a point outside the strip.
int DrawPlanetMoonsView(int x, int y);
// Drops the saved band without copying it back (the page is redrawn).
void DropStripCursorBand();
