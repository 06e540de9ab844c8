// The Moon assistant (form 6000): its handlers, the switch between its views
// and the drawing of each view.
#pragma once

#include <cstdint>
#include <string>

#include "platform/messages.h"
#include "shell/rect.h"

void MoonAssistantDraw();
int MoonAssistantRelayout(plat::WindowId dialog, int clientWidth, int clientHeight);
void MoonAssistantShowView();
// 1 when the key was handled.
int MoonAssistantKey(int virtualKey);
// 1 when a calendar cell was tapped.
int MoonAssistantPenDown(int x, int y);
// 1 when the id is handled (popups pass their list id; OK arrives as 6001).
int MoonAssistantCommand(int id);
void MoonAssistantClose();
void MoonAssistantBack();
void DrawFeatureListRow(int16_t row, Rect* bounds, int selected);
void DrawTerminatorListRow(int16_t row, Rect* bounds, int selected);
// The features' names of those rows, for the letters typed in the lists.
std::string FeatureListRowName(int row);
std::string TerminatorListRowName(int row);

// The two help texts of a view (view 1 has none: both "").
void MoonAssistantHelp(int view, const char** first, const char** second);

// The views.
void DrawMoonCalendar();
void MoonCalendarTap();
int ShowDayInfoBox(const char* text);
void DrawMoonTable(int mode);
// The days a table of `mode` (MoonTableMode) draws from: `count` days from
// the date at the observing site. Rise&Set: the Moon's rise and set at its
// own moment's place; Visibility: the Moon's at 20 degrees and the Sun's at
// -0.8333; DarkHours: the night that begins on each day (MoonlessDarkAt).
struct MoonTableDay;
void FillMoonTableDays(int mode, int year, int month, int day, int count, MoonTableDay* days);
void DrawMoonFeaturesView();
void DrawTerminatorView(int row);

// The nine-line text of a tapped calendar day.
void MoonDayInfoText(int year, int month, int day, char* out, size_t outSize);

// The dialog the handlers address, 0 when the form is not open.
void SetMoonAssistantDialog(plat::WindowId dialog);
