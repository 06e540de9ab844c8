// The eclipse form's state, read by its views and written by the form: the
// view shown, the time of interest, the Map and Diagram positions, the list
// of eclipses and the selected one's circumstances. It lasts for the run.
//
// Longitudes are degrees positive west; times of interest are UT.
#pragma once

#include <cstdint>

#include "eclipse/besselian.h"
#include "eclipse/eclipse_instant.h"
#include "eclipse/eclipse_list.h"
#include "platform/messages.h"
#include "shell/rect.h"

enum EclipseView : int32_t {
  kEclipseViewList = 0,
  kEclipseViewInfo = 1,
  kEclipseViewPath = 2,
  kEclipseViewMap = 3,
  kEclipseViewDiagram = 4,
};

struct EclipseFormStateRecord {
  int32_t year = -1;  // -1: not chosen yet this run
  int32_t listMonth = 0, listDay = 0;
  int32_t rememberedRow = -2;
  int32_t view = kEclipseViewList;
  int32_t shownView = kEclipseViewList;  // the view last drawn: a refused one goes back to it
  int32_t hour = 0, minute = 0, second = 0;  // UT time of interest
  int32_t recentre = -1;                     // -1: the next Map drawing centres on the place
  int32_t mapX = 0, mapY = 0;
  int32_t penX = 0, penY = 0;
  int32_t mapDragged = 0;
  int32_t globeDragged = 0;
  int32_t globeLongitude = 0, globeTilt = 0;
  int32_t globeLeft = 20, globeTop = 55, globeRadius = 100;
  Rect viewRect{0, 0, 0, 0};
  int32_t screenWidth = 0, screenHeight = 0;
  int32_t justOpened = 1;
  int32_t penHeld = 0;
};

extern EclipseFormStateRecord EclipseFormState;
extern EclipseList EclipseFormList;  // count 0: none held
extern bool EclipseFormListHeld;
extern EclipseCircumstances EclipseFormCircumstances;
extern BesselianFit EclipseFormFit;
// The form's open window (0 while closed).
extern plat::WindowId EclipseFormWindow;
// Whether the selected solar eclipse's axis meets the Earth (the engine
// found a central point).
extern bool EclipseSelectedCentral;

// Names by the integer part of a record's type: "", "Penumbral", "Partial",
// "Annular", "Total".
extern const char EclipseTypeNames[5][10];
const char* EclipseTypeName(double type);

// The form's window (or the active form).
plat::WindowId EclipseFormDialog();
// The selected record, or null when none.
const EclipseRecord* EclipseSelectedRecord();
// The selected solar eclipse has no central line (its axis never meets the
// Earth).
bool EclipseSelectedHasNoCentralLine();

// A globe angle turned by `delta` degrees, kept in 0..359.
int TurnGlobeAngle(int angle, int delta);
