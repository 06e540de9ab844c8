// The main menu form (1950), the program's first screen: a board of icon
// buttons over a summary of tonight at the site (date, local time, UT and
// local sidereal time, the Sun's and the Moon's rise and set, the Moon's
// phase). Also the three ways the features build tonight's list of visible
// objects for the sky chart.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/messages.h"

inline constexpr int kMainMenuTitleId = 8001;
inline constexpr int kMainMenuInfoButton = 5089;
inline constexpr int kMainMenuDateButton = 5146;

// Shared by the summary, its time lines and the selection notice.
struct HomeSummaryStateRecord {
  uint32_t backColor = 0;  // 0x00BBGGRR
  float moonPhase = 0;     // illuminated fraction
  uint32_t textColor = 0;  // 0x00BBGGRR
  int32_t screenHeight = 0, screenWidth = 0;
  float siderealTime = 0;  // hours
  int32_t x = 0, y = 0;    // the summary column and the current line, pixels
};
extern HomeSummaryStateRecord HomeSummaryState;
// Set at the program's start: the form's first paint of the run offers to
// restore the last alignment, then clears it.
extern int32_t HomeRestoreAlignmentFlag;

intptr_t HomeFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
// On a client area larger than the design size the board moves by half the
// growth, the help button by all of it (it stays at the right edge).
void HomeFormLayout(plat::WindowId dialog, int clientWidth, int clientHeight);
void HomeFormDraw();
// The action of one button of the board; draws on the current draw target.
int HomeCommand(int controlId);
void HomeFormFreeControls(plat::WindowId dialog);
void DrawHomeSummary();
void DrawHomeTimes();

// Shows a notice, builds the list of visible objects of that class,
// catalogue and type, and opens the sky chart on its first object.
void SelectVisibleObjects(int classFilter, int catalogCode, int typeIndex);
// Builds the list and centres the chart on its first object.
void SelectChartObjects(int classFilter, int catalogCode, int typeIndex);
// The number of objects the criteria find; the list's current index is kept.
int SelectObjectsCount(int classFilter, int catalogCode, int typeIndex);

// --- the summary as texts and pictures, for drawing and for tests
struct SummaryItem {
  int x = 0, y = 0;
  int bitmap = 0;  // 0: the text at (x, y); else the bitmap of that id at (x, y)
  std::string text;
};
// Places the column for the screen (HomeSummaryState.x, .y) and composes every
// line from CurrentDateTime and ObserverSite.
std::vector<SummaryItem> ComposeHomeSummary(int screenWidth, int screenHeight);
// The three time lines below the current line; the state's y moves to the last.
std::vector<SummaryItem> ComposeHomeTimes();

// ": %02dh%02d" of a time in hours.
std::string HomeTimeText(double hours);
// The UT of a local date and time: ": HHhMM", with " <" when UT falls on the
// day before and " >" on the day after.
std::string HomeUtText(int year, int month, int day, int hour, int minute, int gmtOffsetMinutes);
// ": 46%" for an illuminated fraction of 0.456: whole percent, to the nearest.
std::string HomePhaseText(double phase);
// The Moon picture for an illuminated fraction and whether it waxes.
int MoonBitmapId(double phase, bool waxing);
// The Moon picture at the local date and whole hour; *phase gets the fraction.
int HomeMoonBitmap(int year, int month, int day, int hour, double* phase);
// A rise, set or twilight time brought into [0, 24) by adding or subtracting 24 once.
double WrapDayHours(double hours);
// The second line of the selection notice.
const char* SelectionNoticeLine(int classFilter, int catalogCode);
