// The planet assistants: the planet of the planet form and its page, their
// buffers, and the dialog procedures of the two planet forms.
#pragma once

#include <cstdint>

#include "assistants/jupiter_moons.h"  // FreeMoonViewBuffers
#include "assistants/planet_assistant.h"  // PlanetAssistantFormProc
#include "assistants/planet_events.h"     // FreePlanetEvents
#include "platform/messages.h"

// The planet of form 2460: 0 Jupiter, 1 Saturn, 2 Mars. A change of planet
// sends the form back to its first page (Mars: page 1).
void SelectJupiterForm();
void SelectSaturnForm();
void SelectMarsForm();
int PlanetFormPlanet();
int PlanetFormPage();

intptr_t PlanetFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
