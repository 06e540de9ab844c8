// A 24-hour bar with an object's rise, transit and set marks.
#pragma once

// The bar in the rectangle: the hours the object is up in the light colour,
// the rest dark, a tick at the transit; each hour first brought into 0..24.
// A mark of 0 or more draws a vertical line at that hour, a negative one none.
void DrawRiseSetBar(int x, int y, int width, int height, float mark, float rise, float transit, float set);
