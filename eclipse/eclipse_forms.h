// The eclipse form.
#pragma once

#include <cstdint>

#include "platform/messages.h"

// Declares the eclipse form's window procedure without the form's other functions.
intptr_t EclipseAssistantFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
