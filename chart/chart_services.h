// Sky-chart services the start-up and form layer call: the program time, the
// Moon state, symbol sets and colours, buffers, and the chart forms.
#pragma once

#include <cstdint>

#include "platform/messages.h"

struct ObjectRecord;

// Unless force is 1, does nothing when less than 300 s passed since its last
// run; otherwise brings CurrentDateTime to the device clock (automatic time
// update). Returns 1 when it ran.
int UpdateCurrentTime(int force);
// The Moon state the charts and assistants show, for a local date and hour.
void ComputeMoonState(int year, int month, int day, int hour);
// The object-symbol set: the dark-background set when asked and night mode is off.
void SelectSymbolBitmaps(int dark);
int SymbolBitmapSet();  // 1 dark-background set, 0 the other
void FreeChartBuffers();
// The charts' date and time and, given a record, the object (its RA in hours
// and Dec in degrees) the chart opens centred on.
void SetChartTimeAndTarget(const ObjectRecord* target, int year, int month, int day, int hour, int minute);
struct ChartTimeAndTarget {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
  bool centred = false;  // false: the chart keeps its own centre
  float ra = 0, dec = 0;
};
const ChartTimeAndTarget& ChartTarget();
void FreeStarSprites();
void SetChartColours();
// The chart settings popup's night-mode entry: the night-mode dialog, with the
// star sprites dropped before and the chart colours set again after.
void ChartNightModeDialog();

intptr_t SkyChartFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
intptr_t CompassChartFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
