// The scope-control form (2400, "ScopeControl"): the hand control. It shows
// where the telescope points, follows a slew after a goto, moves a motorised
// mount while an arrow or page key is held, sets the manual slew rate and
// stops everything; for an encoder box it shows the encoder panel at the
// chosen refresh period. Right ascension in hours, declination in degrees.
//
// The follow and key-held loops run inside a paint or key message and take
// the thread's messages themselves: nothing else of the form runs meanwhile.
#pragma once

#include <cstdint>

#include "platform/messages.h"
#include "services/scope_move_view.h"

// Kept from one opening to the next.
struct ScopeControlStateRecord {
  int32_t RateRow = 0;        // SlewRate: 0 Fast, 1 Find, 2 Center, 3 Guide
  int32_t PollPeriodMs = 20;  // 15, or 240 for the Takahashi drive, from the first opening
  double ScopeRa = 24;        // last position read
  double ScopeDec = -90;
  uint32_t NextPoll = 0;      // tick of the next poll inside the loops
  int32_t ScreenWidth = 0;    // pixels, measured at the first paint
  int32_t ScreenHeight = 0;
};
extern ScopeControlStateRecord ScopeControlState;

intptr_t ScopeControlFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
void ScopeControlLayout(plat::WindowId dialog, int clientWidth, int clientHeight);
// The first paint's draw: history, live tracking, rate, pad, then follows.
void ScopeControlInit();
// Follows the mount until its position stays put, a key or Stop.
void WatchScopeMotion();
// Virtual keys 33, 34, 37 to 40; others are ignored.
void ScopeControlKey(int key);
// Moves in a MoveDirection (0 north, 1 south, 2 east, 3 west) while an arrow
// or page key stays held, showing the pad with that arrow pressed.
void MoveWhileKeyHeld(int direction, int pressedPad);
// A control's command; list is the popup's list id (0 for buttons).
void ScopeControlButton(int controlId, int list);
void ScopeControlOk();
void ScopeControlClose(plat::WindowId dialog);
// Timer 1: the encoder panel, or the mount's position.
void ScopeControlTimer();
// The four text rows and the star field around the position. read 0: the
// reading failed, "--" is shown.
void DrawScopeStatus(double ra, double dec, int read = 1);

// What the sky chart calls for its keys while it follows the scope: the next
// move lasts while a key is held (else while the stylus stays down) and
// stops when released. The chart stays as it is drawn: each position read
// meanwhile goes to show (if any), and nothing of this form is drawn. A
// failed poll ends the chart's following, said in one box.
void SetScopeMoveByKey();
void ScopeMoveNorthWhileHeld(ScopeMoveView show);
void ScopeMoveSouthWhileHeld(ScopeMoveView show);
void ScopeMoveEastWhileHeld(ScopeMoveView show);
void ScopeMoveWestWhileHeld(ScopeMoveView show);
