// The sky chart form (1900): its dialog procedure, opening, timer, relayout,
// pen-down triage, the controls' popups and buttons, the settings menu and
// the close. The chart itself is drawn by DrawSkyChart; the stylus, key and
// scope handlers are chart_interaction's.
#pragma once

#include <cstdint>

#include "chart/chart_interaction.h"
#include "platform/messages.h"
#include "shell/rect.h"

struct OffscreenWindow;
struct SelectionEntry;

// 1 from the dialog's creation until the first paint ran SkyChartOpen, and
// again once the form closed.
extern int32_t SkyChartJustOpened;
// 1 while a stroke that started on the picture is followed.
extern int32_t ChartPenActive;
// The zoom in force when the form last closed (Preferences word 153).
int32_t& LastChartZoom();

intptr_t SkyChartFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);

// The open handler: runs once per opening, at the first paint.
void SkyChartOpen();
// Moves the controls for a screen other than the design size; LayoutOffset's result.
int32_t SkyChartRelayout(plat::WindowId dialog, int width, int height);
// 1 when the stroke belongs to the picture; the compass corner opens form 2830.
int32_t SkyChartPenDown(int x, int y);
// A list's choice (1 handled, 0 not a list of this form).
int32_t SkyChartPopup(int listId);
// A button (1 handled).
int32_t SkyChartButton(int controlId);
// The settings menu's chosen row (list 1914); 0 when none or out of 0..9.
int32_t ChartSettingsSelect();
// The control icons for the night mode, the background and the zoom's View.
void SetChartControlIcons(int zoom);
// The settings menu's night-mode entry: the night-mode dialog, with the star
// sprites dropped before and the chart colours set again after.
void ChartNightModeDialog();
void HideChartTools();
void ShowChartTools();
// The picture of a list entry over the chart until a tap or a key.
void ShowListObjectPicture(OffscreenWindow* chartSurface, const SelectionEntry* entry, int x, int y, int w, int h,
                           int width, int height);
int32_t SkyChartClose();
void SkyChartCloseControls(plat::WindowId dialog);

// The chart's off-screen surface while the form is open (null when none).
OffscreenWindow* SkyChartSurface();
// Makes the chart's off-screen surface (W x H, 16-bit); null when it fails.
extern OffscreenWindow* (*SkyChartMakeSurface)(int width, int height);
