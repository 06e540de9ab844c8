// The finder (form 2350 "FinderAssistant"): a catalogue popup, the
// catalogue's object popup (or a number field for the star catalogues), a
// keypad, and a panel with the found object's place for the site and time,
// its rating, rise and set and, on tall screens, its description.
#pragma once

#include <cstdint>

#include "catalog/object_record_codec.h"
#include "ephemeris/rise_set.h"
#include "platform/messages.h"

// What the last drawn panel showed: the apparent place (hours, degrees) and
// the names of its rows, altitude and azimuth (degrees), the rating with its
// best magnification, and the rise, transit and set with the hour of drawing
// (local hours) and the day's course.
struct FinderPanelRecord {
  double ra = 0, dec = 0, altitude = 0, azimuth = 0;
  const char* raLabel = "";
  const char* decLabel = "";
  double rating = 0;
  int32_t bestMagnification = 0;
  double rise = 0, transit = 0, set = 0, hour = 0;
  DayCourse course = DayCourse::kCrosses;
};
extern FinderPanelRecord FinderPanel;

// The chart lies above the catalogue: the program's start installs the
// calls the finder makes into it. Each may be left null (then skipped).
struct FinderChartHooks {
  // SetChartTimeAndTarget: the chart's date, time and centre.
  void (*setTimeAndTarget)(const ObjectRecord* target, int year, int month, int day, int hour, int minute) = nullptr;
  // UpdateCurrentTime: 1 forces the program's date and time to be refreshed.
  int (*updateCurrentTime)(int force) = nullptr;
  // DrawObjectSymbol: the type symbol centred at (x, y) on the draw target.
  int (*drawObjectSymbol)(int type, int number, int unused, int x, int y) = nullptr;
};
void SetFinderChartHooks(const FinderChartHooks& hooks);

// Draws the panel of the found object on the current draw target (the open
// finder's controls are shown or hidden too); with nothing found only erases it.
void FinderDrawData();
// The rating shown for a meteor shower of activity class 1 (major) .. 4.
double MeteorShowerRating(int activityClass);

intptr_t FinderAssistantFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
