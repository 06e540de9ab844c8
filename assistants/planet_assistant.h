// The planet assistant, form 2450: eight views of the Sun, the Moon and the
// planets for a date and time of its own, stepped with the arrow keys.
#pragma once

#include <cstdint>

#include "platform/messages.h"

// The handlers the form procedure calls.
void PlanetAssistantInit();
int PlanetAssistantLayout(plat::WindowId dialog, int clientWidth, int clientHeight);
void PlanetAssistantRedraw();
// 1 when it handled the id (0 for the period list and unknown ids).
int PlanetAssistantCommand(int id);
// Page Up/Down and the arrows; 1 when the key was used.
int PlanetAssistantKey(int virtualKey);
// One held-key step of +1 or -1, repeated while an arrow or page key is down.
void PlanetAssistantStep(int delta, int key);
int PlanetAssistantPenDown(int x, int y);
int PlanetAssistantPenMove(int x, int y);
int PlanetAssistantPenUp(int x, int y);
void PlanetAssistantClose();

// The date and time fields from the assistant's date.
void PlanetAssistantShowDateTime();
// Shows the Events view's labels, popups and list.
void PlanetAssistantShowEventControls();
// The two help texts of a view.
void PlanetAssistantHelp(int view, const char** first, const char** second);

// Frees the form's controls and arms the just-opened flag again.
void PlanetAssistantFreeControls(plat::WindowId dialog);
intptr_t PlanetAssistantFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
