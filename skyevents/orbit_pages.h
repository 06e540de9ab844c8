// The comet form's Ephemeris and Sky View pages.
#pragma once

#include <cstdint>
#include <vector>

#include "catalog/feature_records.h"
#include "skyevents/orbit_rows.h"

// The table's geometry for a screen height and vertical display scale: row
// pitch, the first row's top and the number of rows.
struct OrbitTableLayout {
  int pitch, top, rows;
};
OrbitTableLayout OrbitEphemerisLayout(int screenHeight, double scaleY);

// The table's lines from a local civil date and time on, stepDays apart: each
// row's date, values (places for the equinox of its year) and texts.
struct OrbitEphemerisLine {
  int year, month, day;
  OrbitRow row;
  OrbitRowText text;
};
std::vector<OrbitEphemerisLine> OrbitEphemerisLines(const CometRecord& record, int year, int month, int day, int hour,
                                                    int minute, int gmtOffset, int stepDays, int count);

// Draws the Ephemeris page for the form's comet, date and time.
void OrbitDrawEphemeris();
// Computes the 15 track points and draws the Sky View.
void OrbitDrawSkyView(int32_t index);
