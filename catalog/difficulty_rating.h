// The difficulty rating of the object panels: an arrow icon on a button and
// the word under it.
#pragma once

#include "platform/messages.h"

// Sets the icon of the button by the rating (night icons when night mode is
// on) and writes the word centred under the button; a rating that is not a
// number changes nothing but erases the word.
void DrawDifficultyRating(plat::WindowId dialog, int buttonId, double rating);
