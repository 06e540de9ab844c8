// The polar alignment assistant (form 2470, "PolarAssistant"): the polar
// finder view for a date and time of its own, kept for the whole run.
#pragma once

#include <cstdint>

#include "platform/messages.h"

// Its date and time, PolarAssistantDateTime, live with the view that draws
// them (scope/polar_finder.h).

// Row of the method popup: 0 "Quick", the only one.
extern int32_t PolarAssistantMethod;

intptr_t PolarAssistantFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
void PolarAssistantRelayout(plat::WindowId dialog, int clientWidth, int clientHeight);
void PolarAssistantFirstPaint();
void PolarAssistantShowPage();
void PolarAssistantCommand(int controlId);
void PolarAssistantClose(plat::WindowId dialog);
