// The chart's stylus, key and scope handlers, called by the sky chart form's
// dialog procedure. Coordinates are client pixels of the form.
#pragma once

#include <cstdint>

#include "services/scope_move_view.h"

struct ObjectRecord;

// Where the pen last touched or moved on the picture; flag 1 from the
// pen-down until a drag starts (only then is the pen-up a tap).
struct ChartPenDownRecord {
  int32_t x = 0, y = 0, flag = 0;
};
extern ChartPenDownRecord ChartPenDown;
// The tap-information switch (button 1894): a tap shows its distance from
// the previous target.
extern int32_t ChartTapInfo;
// The magnitude line of a star's information ("\x95 Magnitude %s").
extern char ChartStarMagnitudeText[64];
// The form's action for a tap on the list picture (its thumbnail button).
extern void (*ChartThumbnailTapped)();
// The form binds ChartForm.showListRow; a row of -1 asks it to clear the
// object list's selection and the object popup's label.

// Follows a stroke that started on the picture; 1 after a completed drag
// (the caller saves the form picture), 0 while within the tap distance.
int32_t ChartPenDrag(int32_t x, int32_t y);

// End of a stroke that stayed a tap; nonzero when the form should save its picture.
int32_t ChartPenUp(int32_t x, int32_t y);

// Page up/down and the arrow keys (virtual key codes 0x21, 0x22, 0x25-0x28).
int32_t SkyChartKeyDown(int32_t key);

// Runs the chosen row of the scope popup (list 1912); always 1.
int32_t ScopeMenuSelect(ObjectRecord* target, int32_t* tracking);

// Sends the telescope to the target (the goto button and the scope popup).
void GotoObject(ObjectRecord* target);

// The follow timer's poll of the mount, made before (never inside) the
// paint: 1 and the reading (its place and frame) when one was read. A failed
// poll ends the following, which the one box then says.
int32_t PollChartScope(ScopeReading* reading);
// Moves the scope cross: while the chart follows the scope, to the place
// given (RA hours, Dec degrees of date, as the mount reads; nothing is read
// here); else the blinking cursor takes its next phase. 1 when drawn.
int32_t UpdateChartScopeMarker(int32_t tag, float raHours, float decDeg);
// Moves the scope cross to a position read while the chart follows the scope
// (the chart is drawn again around it when it leaves the view): onto the
// catalogue place the mount points at (ScopeReadingJ2000), where the chart
// draws that star. 1 when drawn.
int32_t ShowScopeOnChart(const ScopeReading& reading);

// Opens the object information for the chart's selection (the info button).
void ShowChartObjectInfo();
// Hands the chosen list entry to the object information without opening it,
// as tonight's list hands its row: Tools -> ObjectInfo then shows it.
void HandChosenEntryToInfo();
