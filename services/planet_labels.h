// Labels of the planet assistant's pictures, shared with other forms.
#pragma once

// Draws text beside the point (x, y), 3 scaled pixels above it: 5 scaled
// pixels right of x when x is at or right of limit (the picture's centre),
// else starting 20 scaled pixels left of x, so labels point away from the
// centre.
void DrawPlanetLabel(const char* text, int x, int y, int limit);
// A column heading in the bold font, black on white by day and in the
// colour scheme's colours at night, starting at x minus the text's width
// divided by the screen density, on its background. Restores the font, the
// colours and the text's transparency.
void DrawHighlightedLabel(const char* text, int x, int y);
// The x at which DrawHighlightedLabel draws text so that it ends where
// `as` drawn at x ends, or starts a pixel right of the screen's left edge
// when it would start left of it.
int HighlightedLabelEndingAs(const char* text, const char* as, int x);
