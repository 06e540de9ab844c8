// The catalogue's forms: the dialog procedures of the object information,
// list manager, criteria, NightTripper, picture, finder and observer-log
// forms, each defined in its own file.
#pragma once

#include <cstdint>

#include "catalog/selected_object.h"
#include "platform/messages.h"

intptr_t ObjectInfoFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
intptr_t ListManagerFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
intptr_t SelectionCriteriaFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
intptr_t NightTripperFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
intptr_t ImageViewerFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
intptr_t FinderAssistantFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
intptr_t ObserverLogFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
