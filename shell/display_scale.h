// Display scale: every form is laid out for a 240 x 320 screen at 96 dpi and
// stretched by DisplayScaleX / DisplayScaleY (screen dpi / 96). Also the two
// relayout primitives forms use when their client area differs from the
// scaled design size, and the layout measures in design pixels.
#pragma once

#include "platform/messages.h"

// Screen pixels per inch / 96.0; 0.0 until InitDisplayScale.
extern double DisplayScaleX;
extern double DisplayScaleY;

struct ScreenSize {
  int width, height;
};
// The design screen, 240 x 320.
extern ScreenSize DesignedScreenSize;

// Reads the screen's pixels per inch and sets the two factors. Runs once at
// start-up, before any layout measure is taken.
void InitDisplayScale();
// As InitDisplayScale for a given density; also forgets the cached density.
void InitDisplayScaleFromDpi(double dpiX, double dpiY);
// trunc(horizontal dpi * 2 / 96), measured on the first call and kept:
// 2 at 96 dpi, 3 at 144, 4 at 192.
int GetScreenDensity();

ScreenSize* SetDesignedScreenSize(int width, int height);

// dx = clientW - trunc(240 * DisplayScaleX), dy = clientH - trunc(320 *
// DisplayScaleY); 1 when either is nonzero.
int LayoutOffset(plat::WindowId dialog, int clientW, int clientH, int* dx, int* dy);
// Moves the dialog's control `id` by (dx, dy) and grows it by (dw, dh), then
// repaints it; a zero dx or dy stands for the dialog's own left or top edge.
// 0 when the dialog has no such control, else 1.
int MoveControlBy(plat::WindowId dialog, int id, int dx, int dy, int dw, int dh);

// Screen width and height in pixels; returns the height.
int GetScreenSize(int* width, int* height);

// Design pixels (of the 240 x 320 screen at 96 dpi) on the screen: the one
// scaling of layouts, truncated as they expect.
int ScaledX(int designPixels);  // trunc(v * DisplayScaleX)
int ScaledY(int designPixels);  // trunc(v * DisplayScaleY)
int MenuBarAllowance();         // 26 * X
int TitleTabHeight();           // 24 * Y
int BottomBandHeight();         // 22 * Y
int ScaleStep();                // trunc(DisplayScaleX): 1 selects the small icon cells and font sizes
