// Temporary stand-ins; see pending_peers.h.
#include "shell/pending_peers.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/font.h"
#include "platform/image.h"
#include "platform/system.h"
#include "platform/window.h"

double DisplayScaleX = 1.0;
double DisplayScaleY = 1.0;

int GetScreenSize(int* width, int* height) {
  const plat::Surface& s = plat::Screen();
  if (width) *width = s.width();
  if (height) *height = s.height();
  return s.height();
}

int MoveControlBy(plat::WindowId dialog, int id, int dx, int dy, int dw, int dh) {
  plat::WindowId c = plat::FindChild(dialog, id & 0xFFFF);
  if (!c) return 0;
  plat::Rect r = plat::GetWindowRect(c);
  plat::Point p = plat::ScreenToClient(dialog, {r.left, r.top});
  plat::MoveWindow(c, plat::Rect::FromSize(p.x + dx, p.y + dy, r.width() + dw, r.height() + dh), true);
  return 1;
}

plat::WindowId ActiveForm = 0;
plat::WindowId OpenFormWindow = 0;
void SetActiveForm(plat::WindowId window) { ActiveForm = window; }
plat::WindowId GetActiveForm() { return ActiveForm; }

namespace {
std::vector<int32_t>& Registry() {
  static std::vector<int32_t> ids;
  return ids;
}
uint32_t currentForm = 0;
}  // namespace

uint32_t GetCurrentFormId() { return currentForm; }
void RegisterControlId(int32_t id) { Registry().push_back(id); }
void UnregisterControlId(int32_t id) {
  auto& ids = Registry();
  auto it = std::find(ids.begin(), ids.end(), id);
  if (it != ids.end()) ids.erase(it);
}
bool IsControlIdRegistered(int32_t id) {
  auto& ids = Registry();
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

void CloseForm(int) {
  if (OpenFormWindow) plat::DestroyWindow(OpenFormWindow);
  OpenFormWindow = 0;
}
void GotoForm(uint32_t formId) { currentForm = formId; }
void TrackTitleMenu(plat::WindowId) {}
void ResetTitleMenu() {}

int NightModeLevel = 0;

SchemeColors CurrentScheme() {
  static const int reds[4] = {255, 102, 140, 204};
  if (NightModeLevel <= 0 || NightModeLevel > 3) return {plat::kWhite, plat::kBlack, 0xC8403E, plat::kWhite};
  plat::Color r = static_cast<plat::Color>(reds[NightModeLevel]);
  return {plat::kBlack, r, r, plat::kBlack};
}
void ApplyNightColors(int) {}
void LoadDefaultSysColors(int) {}

std::string StandInResourceDir = "resources";

std::unique_ptr<plat::Surface> LoadBitmapSurface(int bitmapId) {
  std::string path = StandInResourceDir + "/bitmaps/" + std::to_string(bitmapId) + ".png";
  plat::ImageResult img = plat::LoadImageFile(path);
  if (!img.ok()) return nullptr;
  return std::make_unique<plat::Surface>(std::move(img.surface));
}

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
void SetDrawWindow(plat::WindowId window, plat::DC* dc) {
  drawWindow = window;
  drawDC = dc;
}
plat::WindowId GetDrawWindow() { return drawWindow; }
plat::DC* GetDrawDC() { return drawDC; }

void DrawRuleUnderControl(plat::WindowId dialog, plat::DC& dc, int controlId) {
  plat::WindowId c = plat::FindChild(dialog, controlId & 0xFFFF);
  if (!c) return;
  plat::Rect r = plat::GetWindowRect(c);
  plat::Point p = plat::ScreenToClient(dialog, {r.left, r.bottom});
  dc.FillRect(plat::Rect::FromSize(0, p.y - 2, plat::GetClientRect(dialog).width(), 2), CurrentScheme().selection);
}
void SaveFormOffscreen() {}
void EraseWindow(plat::WindowId window) {
  plat::DC dc = plat::GetDC(window);
  dc.FillRect(plat::GetClientRect(window), CurrentScheme().background);
}
