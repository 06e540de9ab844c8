// The main menu form (kFormMainMenu), the program's first screen: the board
// of icon buttons (resources/main_menu_board.h) over the summary of tonight
// at the site (app/main_menu_summary.h), drawn for the program's date and
// time at ObserverSite.
#pragma once

#include <cstdint>
#include <string_view>

#include "app/main_menu_summary.h"
#include "platform/messages.h"

// Shared by the summary and its time lines.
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
// 0 for an id that is not on the board.
int HomeCommand(int controlId);
void HomeFormFreeControls(plat::WindowId dialog);
// The summary over the board's black; the state's place, colours, sidereal
// time and Moon phase follow it.
void DrawHomeSummary();
// The three time lines below the state's current line, which moves to the last.
void DrawHomeTimes();

// --- what the summary is composed from
// The column for a screen at the display scale: centred on a wider screen,
// below the title on a taller one.
SummaryPosition PlaceHomeSummary(int screenWidth, int screenHeight);
// CurrentDateTime and the site's GMT offset.
SummaryMoment CurrentSummaryMoment();
// ObserverSite's name, up to its field's length.
std::string_view ObserverSiteName();
// Local sidereal time of CurrentDateTime at the site, hours.
double HomeSiderealTime();
// Sidereal time, Sun and Moon times and the Moon's phase and picture for
// CurrentDateTime at ObserverSite.
SummaryValues ComputeHomeValues();
// The Moon picture at the local date and whole hour; *phase gets the fraction.
int HomeMoonBitmap(int year, int month, int day, int hour, double* phase);
