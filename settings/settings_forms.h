// The settings forms: the observing site, the site list and the six
// preference pages.
#pragma once

#include <cstdint>

#include "platform/messages.h"

intptr_t LocationFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
intptr_t Preference6FormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
intptr_t Preference1FormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
intptr_t Preference2FormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
intptr_t Preference3FormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
intptr_t Preference5FormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
intptr_t LocationListFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
intptr_t Preference4FormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
