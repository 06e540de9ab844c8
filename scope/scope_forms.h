// The telescope forms: the dialog procedures of the alignment, CCD,
// scope-control, polar and camera forms.
#pragma once

#include <cstdint>

#include "platform/messages.h"

intptr_t TwoStarFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
intptr_t CCDAssistantFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
intptr_t NStarFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
intptr_t ScopeControlFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
intptr_t PolarAssistantFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
intptr_t CameraControlFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
