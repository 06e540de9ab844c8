// Title tabs: the rounded tab at a form's top-left that carries its name.
// A form's tab opens the title menu when tapped; a modal dialog's does not.
#pragma once

#include <cstdint>

#include "platform/messages.h"

inline constexpr int kTitleMaxText = 63;

// Records the dialog as the open form and as ActiveForm (closing a form
// still recorded open, with a message), then builds the tab (title id < 0: none).
void InitTitle(plat::WindowId dialog, int titleId, const char* title);
// The tab of a modal dialog: no menu, no open-form record, ActiveForm unchanged.
void InitDialogTitle(plat::WindowId dialog, int titleId, const char* title);
intptr_t TitleProc(plat::WindowId w, uint32_t message, uintptr_t wparam, intptr_t lparam);

// The tab's width in pixels as laid out (0 for a window without a tab).
int TitleTabWidth(plat::WindowId titleControl);
