// The small bars of the object panels: the 24-hour rise-and-set bar and the
// 12-month best-period bar.
#pragma once

#include "ephemeris/rise_set.h"

// The hours the object is up (from its rise, transit and set in local hours,
// each brought into 0..24, and its course on the day: RiseSetSpans) coloured
// on a 24-hour scale with hour ticks and "0h"/"12h" labels above; a mark of 0
// or more draws the "now" line, a negative one none. Night colours are reds
// of the night level. A day with a second rise or set (otherRise, otherSet)
// is up between its crossings in time order.
void DrawRiseSetBar(int x, int y, int width, int height, float mark, float rise, float transit, float set,
                    DayCourse course, SecondCrossing otherRise = std::nullopt,
                    SecondCrossing otherSet = std::nullopt);

// Twelve month cells, coloured where the object transits in the dark above
// 15 degrees (site of the preferences), with the month letters above and a
// line at today's date.
void DrawBestPeriodBar(int x, int y, int width, int height, int year, int month, int day, double raHours,
                       double decDeg);
