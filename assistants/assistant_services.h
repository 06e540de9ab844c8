// Moon and planet assistant services the menus and exit call, and their forms.
#pragma once

#include <cstdint>

#include "platform/messages.h"

// The planet of form 2460: 0 Jupiter, 1 Saturn, 2 Mars. A change of planet
// sends the form back to its first page (Mars: page 1).
void SelectJupiterForm();
void SelectSaturnForm();
void SelectMarsForm();
int PlanetFormPlanet();
int PlanetFormPage();
void FreePlanetEvents();
void FreeMoonViewBuffers();

intptr_t PlanetAssistantFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
intptr_t PlanetFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
intptr_t MoonAssistantFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
intptr_t MoonMapFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
