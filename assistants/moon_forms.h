// The Moon assistant and the Moon map forms.
#pragma once

#include <cstdint>

#include "platform/messages.h"

intptr_t MoonAssistantFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
intptr_t MoonMapFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
