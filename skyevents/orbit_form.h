// The comet and minor-planet form (2550, "OrbitAssistant"): one record of the
// comet file on four pages (Ephemeris, 3D View, Sky View, Data) at the form's
// own date, which it never writes back to the program's date.
#pragma once

#include <cstdint>

#include "catalog/feature_records.h"
#include "platform/messages.h"
#include "shell/rect.h"
#include "skyevents/orbit_form_state.h"

intptr_t OrbitAssistantFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
void OrbitAssistantInit();
void OrbitDrawPage(int32_t index);
void OrbitDrawCometRow(int16_t row, Rect* bounds, int selected);
void OrbitDrawData(int32_t index);
void OrbitShowElementKind(int isComet);
void OrbitStepDate(int days, int key);
int OrbitKey(int key);
int OrbitPenDown(int x, int y);
int OrbitPenMove(int x, int y);
int OrbitPenUp(int x, int y);
int OrbitHandleControl(int id);
void OrbitFormResize(plat::WindowId dialog, int clientWidth, int clientHeight);
void OrbitClose();
void OrbitAssistantFreeControls(plat::WindowId dialog);
// Rebuilds the 3D model for the form's comet, date and zoom.
void OrbitDraw3DView(int zoom);

// An angle turned by a drag, brought back into 0..360 (360 itself stays).
int OrbitWrapAngle(int angle);

// The Data page's values of a record: for a comet the perihelion date with
// its day fraction and q; for a minor planet the epoch (taken as the
// perihelion time, the only one the comet file holds), a = q / (1 - e) and
// M = 0. Texts as the fields show them.
struct OrbitDataTexts {
  char name[48], year[8], month[8], day[16], distance[24], meanAnomaly[24], e[24], peri[24], node[24], incl[24],
      magnitude[24];
  bool comet;
};
OrbitDataTexts OrbitDataFor(const CometRecord& record);
// The record the Data page shows for a new comet.
CometRecord OrbitNewComet();
