// The twilight form, form 2410: the night graph of the planet assistant (the
// sky's darkness over a year at the site) with the rise, transit and set of a
// planet from the popup or of an object chosen in the finder; a cursor moved
// by the stylus or the Left and Right keys reads the date under it.
#pragma once

#include <cstdint>

#include "platform/messages.h"

struct ObjectRecord;

// Kept from one opening to the next for the whole run.
struct TwilightStateRecord {
  float raHours = -1.0f;          // hours; -1: no object
  int32_t year = -1, month = -1;  // first month of the chart; -1 until set
  int32_t day = 1;                // day shown in the date field
  int32_t cursorX = 20, cursorY = 80;  // where the graph cursor was last drawn: the keys step on from cursorX
  int32_t planet = -1;            // BodyId of the planet shown; -1 none (or a catalogue object)
  char name[15] = "";             // at most 14 characters
  float decDeg = 0;               // degrees
  int32_t objectChosen = 0;       // 1 once a planet or an object was chosen; never cleared
  int32_t finderPending = 0;      // 1 while the finder is open for this form
  int32_t timeScale = 0;          // 0 "Local Time (LT)", 1 "LT&DayLight", 2 "Universal Time (UT)"
};
extern TwilightStateRecord TwilightState;

intptr_t TwilightFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);

// First paint: the help button right by the client's extra width; back,
// finder and planet down by its extra height; date and clock both ways.
void TwilightRelayout(plat::WindowId dialog, int clientWidth, int clientHeight);
// Draw handler of every first paint: the start month (the device's the first
// time), the finder's selection when one is waiting, then the graph.
void TwilightFormOpen();
void TwilightRedraw();
// A move of the pen: nothing until it is 3 scaled pixels away from where it
// went down, then the graph cursor follows it until it is lifted (cursorX and
// cursorY the last point drawn); the last TrackGraphCursor answer (0 when the
// pen had not moved far enough).
int TwilightDrag(int x, int y);
// Left and Right move the cursor one pixel per repeat along row 80 while the
// key is held, staying inside the graph; other keys return 0.
int TwilightKey(int virtualKey);
// Planet row 0..7 of the popup (Mercury .. Pluto) becomes the object.
void TwilightChoosePlanet(int row);

// The name of a finder selection: kind 1 (Caldwell n) "C%d, %s%ld", kind 5
// (Messier n) "M%d, %s%ld", any other "%s%ld" (catalogue prefix and number),
// cut at 14 characters.
void TwilightObjectName(int kind, int32_t index, const ObjectRecord& record, char (&out)[15]);
