/*
 * Turns design pixels into screen pixels and fits dialogs to the real client area.
 * InitDisplayScale or InitDisplayScaleFromDpi must run first: until then both factors are 0.0 and
 * every scaled measure is 0.
 */
#include "shell/display_scale.h"

#include "platform/system.h"
#include "platform/window.h"

double DisplayScaleX = 0.0;
double DisplayScaleY = 0.0;
ScreenSize DesignedScreenSize{240, 320};

namespace {
double measuredDpiX = 96.0;
// Negative means not yet computed; a new density resets it so that GetScreenDensity measures
// again.
int densityCache = -1;
}  // namespace

void InitDisplayScaleFromDpi(double dpiX, double dpiY) {
  measuredDpiX = dpiX;
  DisplayScaleX = dpiX / 96.0;
  DisplayScaleY = dpiY / 96.0;
  densityCache = -1;
}

void InitDisplayScale() {
  // The screen has square pixels: one density serves both directions.
  const double dpi = plat::IsStarted() ? plat::ScreenDpi() : 96.0;
  InitDisplayScaleFromDpi(dpi, dpi);
}

int GetScreenDensity() {
  if (densityCache < 0) densityCache = static_cast<int>(measuredDpiX * 2.0 / 96.0);
  return densityCache;
}

ScreenSize* SetDesignedScreenSize(int width, int height) {
  DesignedScreenSize = {width, height};
  return &DesignedScreenSize;
}

// At scale 1.5 a 400 x 480 client area exceeds the 360 x 480 design by dx = 40 and dy = 0, so the
// result is 1.
int LayoutOffset(plat::WindowId, int clientW, int clientH, int* dx, int* dy) {
  const int sw = static_cast<int>(DesignedScreenSize.width * DisplayScaleX);
  const int sh = static_cast<int>(DesignedScreenSize.height * DisplayScaleY);
  const int ox = clientW - sw, oy = clientH - sh;
  if (dx) *dx = ox;
  if (dy) *dy = oy;
  return ox != 0 || oy != 0 ? 1 : 0;
}

int MoveControlBy(plat::WindowId dialog, int id, int dx, int dy, int dw, int dh) {
  const plat::WindowId control = plat::FindChild(dialog, id & 0xFFFF);
  if (!control) return 0;
  const plat::Rect d = plat::GetWindowRect(dialog);
  const plat::Rect c = plat::GetWindowRect(control);
  if (dx == 0) dx = d.left;
  if (dy == 0) dy = d.top;
  // Window rectangles share the screen's origin, so subtracting the dialog's corner gives the
  // control's offset within the dialog.
  const plat::Rect moved = plat::Rect::FromSize((c.left - d.left) + dx, (c.top - d.top) + dy,
                                                c.width() + dw, c.height() + dh);
  return plat::MoveWindow(control, moved, true) ? 1 : 0;
}

// Both sizes are 0 before the platform has started; either pointer may be null.
int GetScreenSize(int* width, int* height) {
  int w = 0, h = 0;
  if (plat::IsStarted()) {
    w = plat::Screen().width();
    h = plat::Screen().height();
  }
  if (width) *width = w;
  if (height) *height = h;
  return h;
}

// The cast drops the fraction: 26 at scale 1.25 is 32.5 and gives 32.
int ScaledX(int v) { return static_cast<int>(v * DisplayScaleX); }
int ScaledY(int v) { return static_cast<int>(v * DisplayScaleY); }
int MenuBarAllowance() { return ScaledX(26); }
int TitleTabHeight() { return ScaledY(24); }
int BottomBandHeight() { return ScaledY(22); }
int ScaleStep() { return static_cast<int>(DisplayScaleX); }
