// The Moon assistant and the Moon map forms.
#pragma once

#include <cstdint>

#include "platform/messages.h"

// Free the form's controls and arm its just-opened flag again.
void MoonAssistantFreeControls(plat::WindowId dialog);
void MoonMapFreeControls(plat::WindowId dialog);
intptr_t MoonAssistantFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
intptr_t MoonMapFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
