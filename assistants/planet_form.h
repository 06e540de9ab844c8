// The Jupiter, Saturn and Mars form (2460): pages of the chosen planet on the
// form's own date (planet_views.h), which never writes the program's date.
#pragma once

#include <cstdint>
#include <string>

#include "platform/messages.h"
#include "shell/rect.h"

// The planet before the form opens: a change of planet goes to the planet's
// first page (Mars: "View"); the same planet keeps its page.
void SelectJupiterForm();
void SelectSaturnForm();
void SelectMarsForm();
int GetPlanetFormPlanet();
int PlanetFormPlanet();  // the same
int PlanetFormPage();

// The number of a planet's pages.
int PlanetPageCount(int planet);
// The two help texts of a planet's page.
void PlanetFormHelp(int planet, int page, const char** first, const char** second);
// The MarsFeatureType code of a type-filter row (row 0 "All": -1).
int MarsTypeCode(int row);

void PlanetFormShowPage();
// 1 when the id was handled (the list ids for popup choices).
int PlanetFormCommand(int id);
// Virtual keys 33, 34, 37..40; 1 when used.
int PlanetFormKey(int virtualKey);
int PlanetFormPenDown(int x, int y);
int PlanetFormPenDrag(int x, int y);
int PlanetFormPenUp(int x, int y);
void PlanetFormInit();
void PlanetFormClose();
void PlanetFormFreeControls(plat::WindowId dialog);
int PlanetFormLayout(plat::WindowId dialog, int clientWidth, int clientHeight);
void DrawMarsFeatureRow(int16_t row, Rect* bounds, int selected);
// The feature's name of that row, for the letters typed in the list.
std::string MarsFeatureRowName(int row);
// Nearest feature record to a tap on the Mars map (pixels of the screen),
// or -1; the map rectangle's top and the scroll offsets as drawn.
int MarsFeatureAtTap(int x, int y, int mapTop, int offsetX, int offsetY);

intptr_t PlanetFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
