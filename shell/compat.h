// The handheld calls that the feature code is written against, on our
// window system: ticks and sleeping, event-queue flushing and polling, the
// pen state, form objects by dialog and id, control values and alerts.
#pragma once

#include <cstdint>

#include "platform/messages.h"
#include "shell/rect.h"

uint32_t GetTicks();    // milliseconds since the system started
uint32_t GetSeconds();  // GetTicks() / 1000
// Sleeps ms modulo 65536 (the count is 16-bit: 70000 sleeps 4464 ms).
void SleepMs(uint32_t ms);
inline constexpr int kTickRate = 120;
int TickRate();  // callers derive delays and timer periods from it

// Remove every pending key (256-264) or stylus (512-521) message. Return 0.
int FlushKeyEvents();
int FlushPenEvents();
// Takes stylus messages until a button-up, or until a key message was taken.
void WaitForTapOrKey();
// down = 0; moves of a held stylus already queued (before its lift, when
// that was read too) are taken, the last one's position stored and down set
// to 1. With none queued, while the stylus is held, waits for the next
// message and, when it is a move, stores its position and sets down = 1. The
// messages are not dispatched; x and y stay untouched otherwise.
void GetPenState(uint16_t* x, uint16_t* y, uint8_t* down);

// 2 for id 0 (dates as month/day/year), 0 for any other id.
int GetSystemPreference(int id);

// Form objects by dialog and control id (taken modulo 65536).
plat::WindowId GetObjectPtr(plat::WindowId dialog, int id);
int GetObjectIndex(plat::WindowId dialog, int id);
// The control's rectangle in screen coordinates; out untouched when missing.
void GetObjectBounds(plat::WindowId dialog, int id, Rect* out);
// Moves and sizes the control (dialog client coordinates) without repainting.
int SetObjectBounds(plat::WindowId dialog, int id, const Rect* bounds);
int ShowObject(plat::WindowId dialog, int id);
// Hides the control and leaves the form's background where it was.
void HideObject(plat::WindowId dialog, int id);

// Checks (on nonzero) or clears a check box or radio button; the control's answer.
int SetControlValue(plat::WindowId dialog, int id, int on);
// 1 when the control is checked (an indeterminate box is not), else 0.
int GetControlValue(plat::WindowId dialog, int id);

// ShowInfo(text1, text2); returns 0.
int CustomAlert(int alertId, const char* text1, const char* text2, const char* text3);
// 1 while page up/down or an arrow key is held.
int ArrowKeyDown();
// 1 when rx <= x < rx + w and ry <= y < ry + h.
int PointInRect(int x, int y, const Rect* rect);

// A second name of DrawBitmap.
int DrawBitmapAt(int bitmapId, int x, int y);
