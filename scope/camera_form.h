// Camera control (form 5300, "CameraControl"): a series of timed exposures
// through a shutter release cable on the serial port's DTR and RTS lines. No
// byte is sent: raising the lines opens the shutter, dropping them (and
// closing the port) ends the exposure.
#pragma once

#include <cstdint>
#include <string>

#include "platform/messages.h"

struct CameraSeriesStateRecord {
  int32_t delay = 0;           // s between the end of an exposure and the next shot
  int32_t shotStart = 0;       // s: start of the current shot, then when the next is due
  int32_t totalShots = 0;
  int32_t now = 0;             // s at the last tick
  int32_t exposureEnd = 0;     // s
  int32_t exposure = 0;        // s
  int32_t remainingShots = 0;  // 0 when no series runs
  int32_t shutterOpen = 0;     // 1 while the lines are up
  int32_t seriesRunning = 0;
};
extern CameraSeriesStateRecord CameraSeriesState;

intptr_t CameraControlFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
void CameraStartSeries();
void CameraStartShot();
void CameraEndShot();
void CameraTick();
void CameraHandleControl(int controlId);
void CameraFormClose(plat::WindowId dialog);

// What the title band shows now: the status line and the countdown ("" when erased).
const std::string& CameraStatusText();
const std::string& CameraCountdownText();
