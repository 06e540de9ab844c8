// The eclipse form 2700: the list of eclipses from a chosen year and five
// views of the selected one (List, Info, Path, Map, Diagram). The form's
// state lasts for the run; the views are drawn by eclipse_views, _info,
// _path, _map and _lunar.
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

// Names by the integer part of a record's type: "", "Penumbral", "Partial",
// "Annular", "Total".
extern const char EclipseTypeNames[5][10];
const char* EclipseTypeName(double type);

intptr_t EclipseAssistantFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
void EclipseFormInit();
void EclipseFormClose();
void EclipseAssistantFreeControls(plat::WindowId dialog);
int EclipseFormResize(plat::WindowId dialog, int clientWidth, int clientHeight);
void EclipseListDrawItem(int16_t row, Rect* bounds, int selected);
int EclipseFormCommand(int id);
int EclipsePenDown(int x, int y);
int EclipsePenMove(int x, int y);
int EclipsePenUp(int x, int y);

// The form's wrapper of the engine's selected-eclipse computation: takes the
// list's selection, computes it when it differs from the remembered row
// (resetting the recentre request, the track and the local greatest eclipse)
// and draws the summary under the list.
void EclipseComputeSelected();

// The form's window (or the active form).
plat::WindowId EclipseFormDialog();
// The selected record, or null when none.
const EclipseRecord* EclipseSelectedRecord();
// The selected solar eclipse has no central line (its axis never meets the
// Earth).
bool EclipseSelectedHasNoCentralLine();

// Starts the list on 1 January of `year` (1600..2199) or, with year 0, at
// the device's date; frees the list and asks for row 0 to be computed.
// False (nothing changed) for a year outside the range.
bool EclipseChooseYear(int year);

// --- pure pieces of the form, tested without drawing

inline constexpr int kEclipseFirstYear = 1600;
inline constexpr int kEclipseLastYear = 2199;

// "hh:mm:ss" (or fewer parts) into hour 0..23, minute and second 0..59. An
// empty text gives zeros. False, outputs untouched, on anything else.
bool ParseEclipseTime(const char* text, int* hour, int* minute, int* second);

// A latitude ("45°30.0 N", "-12.5", "12:30:00 S") within +-90 or a longitude
// within +-180, with 'S' (latitude) or 'E' (longitude) as the last character
// negating it. An empty text gives 0. False, output untouched, on a value
// out of range or text that is not an angle.
bool ParseEclipseLatitude(const char* text, double* degrees);
bool ParseEclipseLongitude(const char* text, double* degrees);

// The local greatest eclipse t (UT hours) as the time of interest: rounded
// once to the second, then split (t may lie before 0 h or after 24 h; the
// hour then falls outside 0..23).
void SplitLocalGreatest(double t, int* hour, int* minute, int* second);

// A stylus travel beyond `limit` pixels on either axis is a drag.
inline bool IsEclipseDrag(int dx, int dy, int limit) { return dx > limit || dx < -limit || dy > limit || dy < -limit; }

// A globe angle turned by `delta` degrees, kept in 0..359.
int TurnGlobeAngle(int angle, int delta);

// The place tapped on the Map view: longitude (positive west, may exceed 180
// left of the map's own edge) and latitude, from the pen point, the map
// offset and the view's top.
void EclipseMapTapPlace(int x, int y, int mapX, int mapY, int viewTop, double* longitude, double* latitude);
