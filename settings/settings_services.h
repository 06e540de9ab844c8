// Settings services the form layer calls: the date dialog and the settings
// forms.
#pragma once

#include <cstdint>

#include "platform/messages.h"

// Lets the user choose a date and time, writing the choice back; 1.
int SelectDateTime(int* year, int* month, int* day, int* hour, int* minute, int* second);

intptr_t LocationFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
intptr_t Preference6FormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
intptr_t Preference1FormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
intptr_t Preference2FormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
intptr_t Preference3FormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
intptr_t Preference5FormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
intptr_t LocationListFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
intptr_t Preference4FormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
intptr_t DateTimeFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
