// The polar alignment assistant (form 2470, "PolarAssistant"): the polar
// finder view for a date and time of its own, kept for the whole run.
#pragma once

#include <cstdint>

#include "platform/messages.h"

// Local civil time: year, month, day, hour, minute, second; year -10 until
// the first opening takes the device clock.
extern int32_t PolarAssistantDateTime[6];
// Row of the method popup: 0 "Quick", the only one.
extern int32_t PolarAssistantMethod;

intptr_t PolarAssistantFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
void PolarAssistantRelayout(plat::WindowId dialog, int clientWidth, int clientHeight);
void PolarAssistantFirstPaint();
void PolarAssistantShowPage();
void PolarAssistantCommand(int controlId);
void PolarAssistantClose(plat::WindowId dialog);
