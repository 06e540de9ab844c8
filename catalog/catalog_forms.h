// The catalogue's forms: the dialog procedures
// of the object information, list, criteria, NightTripper, picture, finder
// and observer-log forms (stand-ins showing their title until written; the
// observer log is in observer_log_form.cpp).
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
