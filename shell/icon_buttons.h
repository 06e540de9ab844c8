// Icon buttons: push buttons that show a bitmap instead of a caption. The
// platform button keeps its own press, capture and click; the icon button
// only lets the click through when the pen is lifted inside it.
#pragma once

#include <cstdint>

#include "platform/color.h"
#include "platform/messages.h"

// Sizes the button to its bitmap at the display scale (top-left kept).
// `transparent` nonzero: pixels of `color` (0x00BBGGRR) are left out.
void InitButtonIcon(plat::WindowId dialog, int buttonId, int bitmapId, int transparent, plat::Color color);
// Another bitmap for an icon button; reports a missing button, block or bitmap.
void SetButtonIcon(plat::WindowId dialog, int buttonId, int bitmapId, int transparent, plat::Color color);
intptr_t IconButtonProc(plat::WindowId w, uint32_t message, uintptr_t wparam, intptr_t lparam);

// The pressed state of an icon button (for tests and its paint); false for other windows.
bool IconButtonPressed(plat::WindowId button);
