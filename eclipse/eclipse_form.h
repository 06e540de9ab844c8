// The eclipse form 2700: the list of eclipses from a chosen year and five
// views of the selected one (List, Info, Path, Map, Diagram). The form's
// state (eclipse_state) lasts for the run; the views are drawn by
// eclipse_views, _info, _path, _map and _lunar.
//
// Longitudes are degrees positive west; times of interest are UT.
#pragma once

#include <cstdint>

#include "eclipse/eclipse_state.h"
#include "platform/messages.h"
#include "shell/rect.h"

intptr_t EclipseAssistantFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
void EclipseFormInit();
void EclipseFormClose();
void EclipseAssistantFreeControls(plat::WindowId dialog);
int EclipseFormResize(plat::WindowId dialog, int clientWidth, int clientHeight);
void EclipseListDrawItem(int16_t row, Rect* bounds, int selected);
int EclipseFormCommand(int id);
// Draws the view asked for; a partial eclipse (any view but the List) or one
// without a central line (any but the List and the Info), or the Map of a
// lunar eclipse, is refused with a message and the view shown stays.
int EclipseFormRedraw();
int EclipsePenDown(int x, int y);
int EclipsePenMove(int x, int y);
int EclipsePenUp(int x, int y);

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

// The place tapped on the Map view: longitude (positive west, may exceed 180
// left of the map's own edge) and latitude, from the pen point, the map
// offset and the view's top.
void EclipseMapTapPlace(int x, int y, int mapX, int mapY, int viewTop, double* longitude, double* latitude);
