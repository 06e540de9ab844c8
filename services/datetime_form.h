// The date and time form (5200, "DateTime"): the one place where the user
// picks a moment, as local civil time or UT. Run modally by SelectDateTime
// over any form, or opened by id as an ordinary form (the main window's
// command 1025), when it edits the program's own date.
#pragma once

#include <cstdint>

#include "platform/messages.h"
#include "shell/rect.h"

struct OffscreenWindow;

struct DateTimeFormStateRecord {
  int32_t year = 0, month = 1, day = 1, hour = 0, minute = 0, second = 0;  // as shown
  int32_t openYear = 0, openMonth = 1, openDay = 1, openHour = 0, openMinute = 0, openSecond = 0;
  int32_t zone = 0;   // 0 local time, 1 UT; kept from one use to the next
  int32_t modal = 0;  // 1 while SelectDateTime runs the form
  plat::WindowId previousForm = 0;
  Rect calendar{};      // screen pixels
  Rect selectedCell{};  // the chosen day's cell
  OffscreenWindow* selectedImage = nullptr;  // the screen under selectedCell before its frame
  int32_t phases[31] = {};                   // phase picture 0..12 of days 1..31
  uint32_t frameColor = 0x0000FF;
  uint32_t nightTextColor = 0;
  int32_t cancelled = 0;  // the run ended with Cancel
};
extern DateTimeFormStateRecord DateTimeFormState;

// The six values are local civil time, in and out; the form runs modally over
// the active form. After Ok they hold the chosen moment, after Cancel what they
// held. Returns 1. The time update turns Manual when Ok changes a program date
// (the values passed were CurrentDateTime's); "Now" turns it Automatic.
int SelectDateTime(int* year, int* month, int* day, int* hour, int* minute, int* second);
// The zone of every later use, until the zone popup or the other one changes it.
void SetDateTimeUT();
void SetDateTimeLocal();

// Stores local values in the state (converted to UT in UT mode) and as the opening values.
void DateTimeSetFields(int year, int month, int day, int hour, int minute, int second);
// Writes the state's six values when any differs from what the pointers hold,
// then updates the limiting magnitudes: 1; otherwise writes nothing: 0.
int DateTimeGetFields(int* year, int* month, int* day, int* hour, int* minute, int* second);
// Field 5235: the UT Julian date of the edited moment, 6 decimals.
void DateTimeShowJD();

// Phase picture numbers (0..12) of days 1..31 of a month.
void ComputeMonthMoonPhases(int year, int month, int32_t phases[31]);
// Calendar cell of a day: column 0 (Monday) .. 6, row from 0.
void CalendarCell(int year, int month, int day, int* column, int* row);
// The day under a calendar point (design pixels from the calendar's left
// top), or 0 for none.
int CalendarDayAt(int year, int month, int x, int y);

intptr_t DateTimeFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
void DateTimeFormLayout(plat::WindowId dialog, int clientWidth, int clientHeight);
void DateTimeFormInit();
void DateTimeDraw();
void DateTimeHandleControl(int controlId);
void DateTimeHandlePen(int x, int y);
void DateTimeFormClose(plat::WindowId dialog);
void DrawYearRow(int16_t row, Rect* bounds, int selected);
void DrawDayRow(int16_t row, Rect* bounds, int selected);
