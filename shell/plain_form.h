// A form that shows only its title tab and underline: the stand-in for forms
// whose own screens are not written yet. It follows the pattern of every
// form: full screen, title tab opening the title menu, OK (and Ctrl+Q) back
// to the previous form, close on command 9502.
#pragma once

#include <cstdint>

#include "platform/messages.h"

intptr_t PlainFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam, uint32_t formId,
                       const char* title);

// Defines a dialog procedure that shows the plain form of that id and title.
#define ORV_PLAIN_FORM(proc, id, title)                                                      \
  intptr_t proc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam) { \
    return PlainFormProc(dialog, message, wparam, lparam, id, title);                        \
  }
