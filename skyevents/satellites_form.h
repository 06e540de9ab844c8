// The satellites form (2800, "SatellitesAssistant"): one satellite of the
// satellite file on six pages, at the form's own date and time, which can
// follow the device clock or run faster.
#pragma once

#include <cstdint>

#include "catalog/feature_records.h"
#include "platform/core/clock.h"
#include "platform/messages.h"
#include "shell/rect.h"
#include "skyevents/satellite_state.h"


// The timer rule: advances `date` by one tick of `seconds` for the time-step
// row (0 Clock, 1 Track, 2..5 +1', +2', +5', +10'); `device` is the device
// clock's local time, read only by Track. Returns 0 for Clock (nothing
// changes), else 1.
int AdvanceSatelliteTime(int stepRow, int seconds, SatelliteFormDateRecord* date, const plat::DateTime& device);


intptr_t SatellitesAssistantFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
void SatellitesStaticInit();
void SatellitesInit();
int SatellitesLayout(plat::WindowId dialog, int clientWidth, int clientHeight);
int SatellitesButton(int id);
int SelectSatellite(int key);
int SatellitesPenDown(int x, int y);
int SatellitesPenDrag(int x, int y);
int SatellitesPenUp(int x, int y);
int SatellitesTimer(int seconds);
void ShowSatellitePage(int32_t index);
void SatellitesClose();
void SatellitesFreeControls(plat::WindowId dialog);
void AllocSatelliteBuffers();
void FreeSatelliteBuffers();
void DrawSatelliteNameRow(int16_t row, Rect* bounds, int selected);

// Satellite change as the popup makes it (row of list 2806).
void ChooseSatellite(int32_t row);
// Kills timer 1 and starts it again when the time-step row asks for it.
void StopSatelliteTimer();
void RestartSatelliteTimer();
// 1 while timer 1 runs (for the tests).
int SatelliteTimerRunning();
