// The day and night map, form 2423: the Earth with its night side and the
// Sun over the subsolar point for the program's date and time, the site's
// times, the equation of time, the Sun's declination, the day length and the
// three twilights. Dragging across the map, the arrow keys, the clock button
// and the date and time fields move the program's CurrentDateTime, which the
// other forms then continue from.
#pragma once

#include <cstdint>

#include "platform/messages.h"

struct OffscreenWindow;

struct DayNightStateRecord {
  int32_t sunDeclination = 0;     // degrees, truncated toward zero
  float equationOfTime = 0;       // minutes, apparent minus mean solar time
  int32_t lastPenX = 0, lastPenY = 0;
  float hourAngle = 0;            // Greenwich hour angle of the Sun, degrees
  int32_t screenHeight = 0, screenWidth = 0;
  float utHours = 0;              // of the displayed instant; may lie outside 0-24
  float equationOfTimeDeg = 0;    // hour angle at 12h UT, -5 to 5 degrees
  OffscreenWindow* mapSurface = nullptr;  // only during one map drawing
  int32_t dragging = 0;           // 1 from pen-down on the map to pen-up
  int32_t mapX = 0;               // left edge of the map
};
extern DayNightStateRecord DayNightState;

intptr_t DayNightFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);

// First paint: moves the close button down and the help button right by the
// client's difference from the scaled design size.
void DayNightRelayout(plat::WindowId dialog, int clientWidth, int clientHeight);
// Draw handler of the first paint.
void DayNightInit();
// Commands: 2424 and OK back, 2425 help, 2432 the device's date and time.
int DayNightHandleControl(int id);
// The stylus on the map rectangle: down arms the drag, a move steps
// CurrentDateTime by 5 minutes per pixel (to the left: later) and redraws
// coarsely, up ends the drag and redraws finely. Each returns 1 inside the
// map, else 0.
int DayNightPenDown(int x, int y);
int DayNightPenMove(int x, int y);
int DayNightPenUp(int x, int y);
// Up and Page Up a day later, Down and Page Down a day earlier, Right 15
// minutes later, Left 15 earlier; 1 when the key was one of these.
int DayNightKey(int virtualKey);
// Draws the map and fills every field and text from CurrentDateTime and the site.
void DayNightDrawInfo();
// Draws the map at (x, y) for a local civil time and updates DayNightState.
void DayNightDrawMap(int x, int y, int year, int month, int day, int hour, int minute, int second);
// Plots column x from the smaller y to one before the larger.
void DrawVerticalRun(int x, int y1, int y2);
