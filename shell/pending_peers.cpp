// Temporary stand-ins; see pending_peers.h.
#include "shell/pending_peers.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/font.h"
#include "platform/image.h"
#include "platform/system.h"
#include "platform/window.h"
#include "shell/form_colors.h"

double DisplayScaleX = 1.0;
double DisplayScaleY = 1.0;

// Either pointer may be null when the caller wants only one measure; the height is returned as
// well, so GetScreenSize(nullptr, nullptr) still yields it.
int GetScreenSize(int* width, int* height) {
  const plat::Surface& s = plat::Screen();
  if (width) *width = s.width();
  if (height) *height = s.height();
  return s.height();
}

// Shifts and grows a control by deltas: dx and dy move its corner, dw and dh add to its size, so
// 0, 0, 10, 0 only widens it by 10. Returns 0 when the dialog has no such child.
int MoveControlBy(plat::WindowId dialog, int id, int dx, int dy, int dw, int dh) {
  plat::WindowId c = plat::FindChild(dialog, id & 0xFFFF);
  if (!c) return 0;
  plat::Rect r = plat::GetWindowRect(c);
  // GetWindowRect answers in screen coordinates, while a child is placed in its dialog's own, so
  // the corner is converted before the deltas are added.
  plat::Point p = plat::ScreenToClient(dialog, {r.left, r.top});
  plat::MoveWindow(c, plat::Rect::FromSize(p.x + dx, p.y + dy, r.width() + dw, r.height() + dh), true);
  return 1;
}

bool IsControlIdRegistered(int32_t id) {
  // Only the first count slots are compared, so an id left in a later slot does not count as
  // registered.
  for (int32_t i = 0; i < ControlRegistry.count; ++i)
    if (ControlRegistry.slots[static_cast<size_t>(i)] == id) return true;
  return false;
}

void TrackTitleMenu(plat::WindowId dialog) {
  if (formServices.trackTitleMenu) formServices.trackTitleMenu(dialog);
}

SchemeColors CurrentScheme() {
  FormColors c = CurrentFormColors();
  return {c.background, c.foreground, c.selection, c.selectedText};
}
void ApplyNightColors(int) {}
void LoadDefaultSysColors(int) {}

std::string StandInResourceDir = "resources";

// The id is the file name: with the default directory, 120 loads resources/bitmaps/120.png. A file
// that cannot be loaded gives nullptr, which callers must check for.
std::unique_ptr<plat::Surface> LoadBitmapSurface(int bitmapId) {
  std::string path = StandInResourceDir + "/bitmaps/" + std::to_string(bitmapId) + ".png";
  plat::ImageResult img = plat::LoadImageFile(path);
  if (!img.ok()) return nullptr;
  return std::make_unique<plat::Surface>(std::move(img.surface));
}

// Slot 1 is the bold, slightly larger face; every other number, unknown ones included, gives the
// regular one.
std::shared_ptr<const plat::Font> FontSlot(int slot) {
  plat::FontSpec spec;
  spec.height = slot == 1 ? -13 : -12;
  spec.weight = slot == 1 ? 700 : 400;
  return plat::Font::Create(spec);
}

const plat::AcceleratorTable* ProgramAccelerators() { return nullptr; }

int PlatformMessageBox(plat::WindowId, const std::string&, const std::string&, bool) { return -1; }

namespace {
plat::WindowId drawWindow = 0;
plat::DC* drawDC = nullptr;
}  // namespace
// Only the pointer is kept, so the DC must outlive its use as draw target, or be replaced here
// before it goes.
void SetDrawWindow(plat::WindowId window, plat::DC* dc) {
  drawWindow = window;
  drawDC = dc;
}
plat::WindowId GetDrawWindow() { return drawWindow; }
plat::DC* GetDrawDC() { return drawDC; }

void SaveFormOffscreen() {}
void EraseWindow(plat::WindowId window) {
  plat::DC dc = plat::GetDC(window);
  dc.FillRect(plat::GetClientRect(window), CurrentScheme().background);
}
