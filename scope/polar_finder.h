// The polar finder view: where Polaris stands on a polar finder's reticle for
// the polar assistant's date and time and the following half hours, one dial
// each (2 x 2, or 1 x 2 on a low screen).
#pragma once

#include <cstdint>

#include "compute/astrometry.h"

// The polar assistant's local civil time, kept for the whole run: year,
// month, day, hour, minute, second; year -10 until the first opening takes
// the device clock.
extern int32_t PolarAssistantDateTime[6];

// The FK5 record of Polaris that the view reduces.
cat_entry PolarisCatalogEntry();

// One dial as the view lays it out: its time label, the centre and radius in
// screen pixels, Polaris's hour angle and the marker's place.
struct PolarFinderDial {
  int day = 0, hour = 0, minute = 0;  // working local date (no month carry) and time
  double hourAngleH = 0.0;            // LST - apparent RA, -12..+12 h
  int cx = 0, cy = 0, r = 0;          // dial centre and radius, pixels
  int labelX = 0, labelY = 0;         // top-left of "%02dh%02d"
  int markX = 0, markY = 0;           // Polaris, pixels
};

struct PolarFinderLayout {
  int count = 0;  // 4, or 2 on a screen no taller than 240 scaled pixels
  PolarFinderDial dials[4];
  double raHours = 0.0, decDeg = 0.0;  // apparent place of Polaris
  double scale = 0.0;                  // marker radius / (R - 3 scaled pixels)
};

// Marker scale: Polaris's apparent polar distance over its catalogue one
// (1 at J2000; below 1 as precession brings the star nearer the pole).
double PolarFinderScale(double apparentDecDeg);

// Lays the dials out for a local date and time (seconds ignored) at a site
// (longitude degrees west positive, GMT offset minutes) on a screen of that
// size, with the display scale in force. Pure but for the display scale.
// bottom (pixels from the top; 0: the screen's height) is where the dials
// must end: they shrink from their 60 scaled pixels of radius to fit above
// it.
PolarFinderLayout ComputePolarFinderLayout(int year, int month, int day, int hour, int minute,
                                           double lonWestDeg, int gmtOffsetMin, int screenWidth,
                                           int screenHeight, int bottom = 0);

// Draws every dial for PolarAssistantDateTime on the draw target, above
// bottom (see ComputePolarFinderLayout).
void DrawPolarFinderView(int bottom = 0);
// One reticle: disc, rim ticks every 15 degrees, cross and the 18/6/12/0 marks.
void DrawPolarFinderDial(int cx, int cy, int r);
