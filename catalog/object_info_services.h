// What the object information needs of the forms above the catalogue: the
// sky chart (its target, list, symbols and star field), the telescope, the
// comet and planet assistants and the date form. The program's start binds
// them; an unset service does nothing (the sky view stays empty, the goto
// sends nothing).
#pragma once

#include <cstdint>

#include "shell/rect.h"

struct ObjectRecord;
struct OffscreenWindow;
struct SelectionEntry;

// The small sky view: a Whole Sky field of the given zoom for the program's
// date and time, centred on the one entry and marking it, drawn into the
// surface (null: directly) and shown at rect.
struct InfoStarFieldRequest {
  SelectionEntry* entry = nullptr;
  const char* name = nullptr;  // the object's whole name (the entry holds 14 characters)
  Rect rect;
  OffscreenWindow* surface = nullptr;
  int zoom = 1;
};

struct ObjectInfoServices {
  // Sky chart.
  void (*setChartTimeAndTarget)(const ObjectRecord* target, int year, int month, int day, int hour,
                                int minute) = nullptr;
  void (*addToChartList)(const ObjectRecord* rec, int32_t listCode, int32_t recordIndex) = nullptr;
  // The list entry (an index of entries, not a shown row) the chart opened
  // next chooses.
  void (*handChartEntry)(int entry) = nullptr;
  int (*updateCurrentTime)(int force) = nullptr;
  void (*invalidateChartCache)() = nullptr;
  int (*drawObjectSymbol)(int type, int number, int unused, int x, int y) = nullptr;
  // A star sprite of the zoom on the current draw target.
  void (*drawStarSprite)(int zoom, int magnitudeClass, int colourCode, int x, int y) = nullptr;
  void (*brightStarName)(int hr, int x, int y, int flag) = nullptr;
  void (*selectSymbolBitmaps)(int forWhite) = nullptr;
  // False when nothing was drawn (the star catalogue is not open).
  bool (*drawStarField)(const InfoStarFieldRequest& request) = nullptr;
  // Telescope: goto (RA hours, Dec degrees, reduction mode: -1 unchanged, 3
  // topocentric with refraction).
  void (*scopeGoto)(double raHours, double decDeg, int mode) = nullptr;
  // Comet assistant.
  void (*setOrbitComet)(int32_t index) = nullptr;
  void (*setOrbitPage)(int32_t page) = nullptr;
  // Planet assistant: body 4 Mars, 5 Jupiter, 6 Saturn.
  void (*selectPlanetForm)(int body) = nullptr;
  // Planet assistants' views, for a local civil date and time: the first
  // three Red Spot transits of the day; Jupiter's satellites across `width`
  // at y; Saturn and its satellites in the band (x, y, w, h) in the view
  // colours.
  void (*redSpotTransitTimes)(int32_t year, int32_t month, int32_t day, int32_t hours[3],
                              int32_t minutes[3]) = nullptr;
  void (*drawGalileanMoons)(int width, int y, int year, int month, int day, int hour, int minute) = nullptr;
  void (*drawSaturnMoons)(int year, int month, int day, int hour, int minute, int x, int y, int w, int h) = nullptr;
  // Date form on the six local values, in and out; 1 when confirmed.
  int (*selectDateTime)(int* year, int* month, int* day, int* hour, int* minute, int* second) = nullptr;
};

void SetObjectInfoServices(const ObjectInfoServices& services);
const ObjectInfoServices& InfoServices();
