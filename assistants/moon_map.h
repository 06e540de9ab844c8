// The Moon map: the near side shaded for a date, the pick of the nearest
// named feature and the geometry the map form draws with. The map mosaic is
// 960 x 960 map units (nine 320 x 320 tiles); the whole Moon is one 320 x 320
// picture.
#pragma once

#include <cstddef>
#include <cstdint>

struct OffscreenWindow;
struct MoonFeatureRecord;

struct MoonMapStateRecord {
  int32_t mapSize = 480;  // 960 at zoom 2, 320 at zoom 1
  int32_t zoom = 1;
  int32_t lastX = -12345, lastY = -1;  // -12345: not placed in this run
  int32_t savedScrollX = -1, savedScrollY = -1;
  int32_t selected = -1;        // record number, -1 none
  int32_t orientationRow = -1;  // 0..3 once opened
  int32_t downX = 0, downY = 0;
  int32_t band = 0;
  int32_t scrollX = 0, scrollY = 0, viewWidth = 0, viewHeight = 0;
  OffscreenWindow* surface = nullptr;
  int32_t screenWidth = 0, screenHeight = 0;
  uint8_t penDown = 0;
  uint8_t moved = 0;
  int32_t mirrorX = 0, mirrorY = 0;
};

extern MoonMapStateRecord MoonMapState;

inline constexpr int kMoonMapUnits = 960;
inline constexpr int kMoonTileFirst = 6025;  // + column + 3 x row
inline constexpr int kMoonWholeBitmap = 6036;

// The mirroring of a row of the orientation popup.
void MoonOrientationMirror(int row, int* mirrorX, int* mirrorY);

// Darkens a run of 5-5-5 pixels: each 5-bit field less 5, floored at 0.
void DarkenPixels(uint16_t* pixels, int count);

// Darkens the night side of a size x size 16-bit picture of the disc for the
// Sun's selenographic latitude b0 and colongitude c0 (degrees), and marks the
// terminator in black.
void ShadeMoonPicture(OffscreenWindow* picture, double b0, double c0);

// Makes the map picture (zoom 1: the whole Moon, else the 960 mosaic) for a
// local date and time, night-filtered and mirrored, stored as the map's
// surface. Null after "offScreen Not enough memory".
OffscreenWindow* DrawMoonMap(int zoom, int year, int month, int day, int hour, int minute,
                             int mirrorX, int mirrorY);
void FreeMoonMapSurface();

// A tap at form pixel (x, y) in map units, after the scroll, the picture
// size and the mirroring of MoonMapState.
void MoonMapTapToUnits(int x, int y, int* mx, int* my);

// The record number (second half of the feature file) of the feature nearest
// to the map point, by |dx| + |dy| at most 500, a later record winning a tie;
// -1 when none is that near, -2 when a record cannot be read.
int32_t FindNearestFeatureAt(int mx, int my);

// The circle drawn round a picked feature: (radius + 4), halved at zoom 1, at
// least 10.
int MoonMapCircleRadius(int recordRadius, int zoom);

// "name, diameterkm" with one decimal, cut to 17 characters.
void MoonMapFeatureLabel(const MoonFeatureRecord& record, char* out, size_t outSize);

// The information box on a feature (record as stored) for a local date and
// time: type and name, latitude (north positive), longitude, diameter, and
// the lunar sunrise and sunset after that moment in local time ("--" when
// there is none). gmtOffsetMinutes: local minus UT.
void MoonFeatureInfoText(const MoonFeatureRecord& record, int year, int month, int day, int hour,
                         int minute, int gmtOffsetMinutes, char* out, size_t outSize);
