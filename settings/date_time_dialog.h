// The date and time dialog (form 5200), run on its own or modally.
#pragma once

#include <cstdint>

#include "platform/messages.h"

// Lets the user choose a date and time, writing the choice back; 1.
int SelectDateTime(int* year, int* month, int* day, int* hour, int* minute, int* second);

intptr_t DateTimeFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
