// The forms of comets, day and night and twilight (the satellites form:
// skyevents/satellites_form.h).
#pragma once

#include <cstdint>

#include "platform/messages.h"

intptr_t TwilightFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
intptr_t DayNightFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
intptr_t OrbitAssistantFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
