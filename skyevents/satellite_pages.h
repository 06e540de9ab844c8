// The Info, Globe and Data pages of the satellites form, and the pure
// arithmetic they draw with (map point, track pieces, figures, globe place).
#pragma once

#include <cstdint>
#include <string>

#include "skyevents/satellite_state.h"

void DrawSatelliteInfoPage(int32_t index);
void DrawSatelliteGlobe();
void DrawSatelliteGlobePage();
void ShowSatelliteData(int32_t index);

// The pixel of a sub-satellite point (longitude west positive) on a map of
// W x H pixels at (mx, my).
void SatelliteMapPoint(int mx, int my, int W, int H, double lonWest, double lat, int* x, int* y);

// One segment of the Info track as it is drawn: one line, or two pieces
// meeting the map's edges when the points lie more than half the map apart.
struct TrackLine {
  int x1, y1, x2, y2;
};
int SplitTrackSegment(int mx, int W, int prevX, int prevY, int x, int y, TrackLine out[2]);

// The Info track's step, period / 25 in whole minutes, at least 1.
int InfoTrackStepMinutes(double periodMin);

// Figure and suffix of a longitude (west positive) and of a latitude.
std::string LongitudeFigure(double lonWest);  // "10.5°E"
std::string LatitudeFigure(double lat);       // "0.0°N"

// Days from the element set's epoch to a local civil time of a site of
// `gmtOffset` minutes (the time is turned to UT first).
double TLEAgeDays(const SatelliteFormDateRecord& date, int gmtOffset, double epochJD);

// The globe's radius, left and top edges for a screen and the display scale.
struct GlobePlace {
  int radius, left, top;
};
GlobePlace SatelliteGlobePlace(int screenWidth, int screenHeight, double sx, double s);

// A globe walk's points: at most one orbital period of 5-minute steps (and
// at most 300 points), so a satellite that never leaves the near side ends.
int GlobeWalkLimit(double periodMin);
