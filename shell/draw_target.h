// The drawing target: every primitive draws on the draw DC of the current
// target, a window (with the DC its paint handler or drawing bracket got) or
// an off-screen surface. Also the surfaces themselves, the copies between
// them, the saved image of the open form and the clip.
//
// Device-independent surfaces are 16-bit 5-5-5 and bottom-up: line y of the
// picture lies in memory row height - 1 - y.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/dc.h"
#include "platform/messages.h"
#include "platform/surface.h"
#include "shell/rect.h"

// One surface or window target. Made zero-filled by the Create functions and
// freed with DeleteOffscreen by whoever made it.
struct OffscreenWindow {
  plat::WindowId owner = 0;                 // the window active at creation; a window target's window
  std::unique_ptr<plat::DC> dc;             // on `bitmap`, or the window target's DC
  std::unique_ptr<plat::Surface> bitmap;    // null for a window target
  int32_t width = 0, height = 0;            // pixels
  uint32_t transparentColor = 0;            // 0x00BBGGRR key of transparent copies from this surface
  uint8_t* pixels = nullptr;                // memory row 0 of a device-independent surface, else null
  int16_t depth = 0;                        // bits per pixel (device-independent surfaces)
  int32_t rowBytes = 0;                     // bytes per memory row (32768 and more on the widest surfaces)
  int16_t bytesPerPixel = 0;                // depth / 8 above 8 bits, else 1
};

struct DrawTargetState {
  OffscreenWindow* current = nullptr;  // null when none
  plat::WindowId window = 0;
  plat::DC* dc = nullptr;               // every primitive draws here; null: nothing is drawn
  WinRect client{};                     // the draw window's client rectangle at SetDrawWindow
  // Colour state of SetForeColor: -1 when none.
  bool hasPen = false;
  int32_t color = -1;
  int32_t packed = -1;                  // the colour as a pixel of the target's format
  int32_t fontSlot = 0;                 // current font slot index
};
extern DrawTargetState DrawTarget;

// Saved image of the open form; null until first saved.
extern OffscreenWindow* offscreenSaved;

// Makes `window`, drawn through a copy of `dc` (a paint's or the window's
// own DC), the draw target. The record returned belongs to the current draw
// level and stays valid until that level ends: a later SetDrawWindow on the
// same level takes the same record again; a nested level (a modal loop, a
// popup menu, a DrawWindowScope) takes a record of its own and, when it ends,
// puts the draw target back as it was.
OffscreenWindow* SetDrawWindow(plat::WindowId window, const plat::DC& dc);
// Nothing is drawn until the next SetDrawWindow or SetDrawTarget.
void FreeDrawContext();
// A nested draw level: PopDrawLevel puts back the draw target PushDrawLevel found.
void PushDrawLevel();
void PopDrawLevel();
size_t DrawLevelCount();  // 1 outside every nested level
// Makes each modal loop and popup menu of the window system open a draw
// level of its own; the program's start installs it once.
void InstallDrawLevelHooks();
// When the drawing goes to window's own context (SetDrawWindow), takes that
// context again where the window now shows: a context kept from a paint or
// from before a popup opened or closed would otherwise draw only where the
// window showed then. resetClip also drops the clip (such as a paint's
// update area).
void RefreshDrawWindow(plat::WindowId window, bool resetClip);
// Diverts drawing to `surface` (null: no target); returns the previous target,
// which the caller restores before the next SetDrawWindow.
OffscreenWindow* SetDrawTarget(OffscreenWindow* surface);
OffscreenWindow* GetDrawTarget();
OffscreenWindow* GetDisplayTarget();
plat::DC* GetDrawDC();

// A 16-bit bottom-up 5-5-5 pixel buffer; *pixels receives memory row 0.
std::unique_ptr<plat::Surface> CreateDIB16(int width, int height, int depth, void** pixels);
// A surface without pixel access (top-down), like a screen-compatible bitmap.
OffscreenWindow* CreateOffscreen(int width, int height, int depth, int spare);
// A device-independent surface: pixels, depth and row bytes filled.
OffscreenWindow* CreateOffscreenDIB(int width, int height, int depth, int spare);
void DeleteOffscreen(OffscreenWindow* surface);
uint8_t* GetOffscreenBits(OffscreenWindow* surface);
int GetOffscreenInfo(OffscreenWindow* surface, int* width, int* height, int* bitsPerPixel, int* rowBytes);

// Copies `area` of source to (x, y) of destination; mode 4 leaves out source
// pixels of the source's transparent colour. Returns 1, 0 without surfaces.
int CopyOffscreenRect(OffscreenWindow* source, OffscreenWindow* destination, const Rect* area, int x,
                      int y, int mode);
// Pixel-by-pixel transparent copy between 16-bit surfaces (star sprites).
// Nothing is copied for x < 0 or y < 0; the area is clipped to both surfaces.
void CopyOffscreenRect16(OffscreenWindow* source, OffscreenWindow* destination, const Rect* area, int x,
                         int y);
// Magnifies the centre of `area` by zoom into an area-sized block at (x, y).
int StretchOffscreenRect(OffscreenWindow* source, OffscreenWindow* destination, const Rect* area, int x,
                         int y, int mode, float zoom);

// Recolours a 16-bit surface for the current night level.
void ApplyNightFilter(OffscreenWindow* surface);
// At a night level, halves a filtered picture that names and marks are drawn
// over (a map): they stand out on it in the night red. Nothing by day.
void DimNightBackdrop(OffscreenWindow* surface);

void SaveFormOffscreen();
void RestoreFormOffscreen(int bottomMargin);
void FreeFormOffscreen();

// Saves width + 1 by height + 1 pixels at (x, y) of the draw DC.
OffscreenWindow* SaveBits(const Rect* area);
// Puts the saved pixels back at (x, y) and deletes the surface; null: nothing.
void RestoreBits(OffscreenWindow* saved, int x, int y);

void ResetClip();
int SetClip(const Rect* area);
void GetWindowBounds(const plat::WindowId* window, Rect* out);
int SetWindowBounds(const plat::WindowId* window, const Rect* bounds);
void GetDrawWindowBounds(Rect* out);
