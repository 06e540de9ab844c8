// The Moon map form (6020): its handlers on MoonMapState.
#pragma once

#include <cstdint>
#include <string>

#include "platform/messages.h"
#include "shell/rect.h"

void MoonMapOpen();
int MoonMapRelayout(plat::WindowId dialog, int clientWidth, int clientHeight);
// 1 when the key was handled (virtual keys 33..40).
int MoonMapKey(int virtualKey);
// Pen down and up: 1 inside the map area; drag: 1 when it scrolled.
int MoonMapPenDown(int x, int y);
int MoonMapPenDrag(int x, int y);
int MoonMapPenUp(int x, int y);
int MoonMapCommand(int id);
void MoonMapClose();
void DrawMapFeatureRow(int16_t row, Rect* bounds, int selected);
// The feature's name of that row, for the letters typed in the list.
std::string MapFeatureRowName(int row);

// 1 when a picture was made.
int UpdateMoonMap();
void MoonMapRedraw();
void ShowMoonFeature(int32_t record);
void FindNearestMoonFeature(int x, int y);
void ScrollMoonMap(int x, int y);
void DrawMapDateLabel();
void ShowMapButtons();
void MoonMapSelectDate();
void MoonMapBack();

void SetMoonMapDialog(plat::WindowId dialog);
