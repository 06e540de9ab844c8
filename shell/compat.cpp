#include "shell/compat.h"

#include "platform/core/clock.h"
#include "platform/controls.h"
#include "platform/core/info.h"
#include "platform/system.h"
#include "platform/window.h"
#include "shell/bitmaps.h"

uint32_t GetTicks() { return static_cast<uint32_t>(plat::GetClock().Ticks()); }
uint32_t GetSeconds() { return GetTicks() / 1000u; }
void SleepMs(uint32_t ms) { plat::GetClock().Sleep(ms & 0xFFFFu); }
int TickRate() { return kTickRate; }

namespace {

int Flush(uint32_t first, uint32_t last) {
  plat::Message m;
  while (plat::PeekMessage(m, 0, first, last, true)) {
  }
  return 0;
}

bool Stopped() { return plat::QuitPosted() || !plat::RunFailure().empty(); }

}  // namespace

int FlushKeyEvents() { return Flush(plat::msg::kKeyFirst, plat::msg::kKeyLast); }
int FlushPenEvents() { return Flush(plat::msg::kMouseFirst, plat::msg::kMouseLast); }

void WaitForTapOrKey() {
  plat::Message m;
  while (!Stopped()) {
    if (plat::PeekMessage(m, 0, plat::msg::kMouseFirst, plat::msg::kMouseLast, true) &&
        m.message == plat::msg::kLButtonUp)
      return;
    if (plat::PeekMessage(m, 0, plat::msg::kKeyFirst, plat::msg::kKeyLast, true)) return;
  }
}

namespace {

// Takes the moves of a held stylus waiting at the head of the pen messages,
// the last one's position stored and down set; false when there were none.
bool TakeHeldMoves(uint16_t* x, uint16_t* y, uint8_t* down) {
  plat::Message m;
  bool took = false;
  while (plat::PeekMessage(m, 0, plat::msg::kMouseFirst, plat::msg::kMouseLast, false) &&
         m.message == plat::msg::kMouseMove && (m.wparam & plat::kMouseLeft) != 0) {
    plat::PeekMessage(m, 0, plat::msg::kMouseFirst, plat::msg::kMouseLast, true);
    *x = static_cast<uint16_t>(m.lparam & 0xFFFF);
    *y = static_cast<uint16_t>((m.lparam >> 16) & 0xFFFF);
    *down = 1;
    took = true;
  }
  return took;
}

}  // namespace

void GetPenState(uint16_t* x, uint16_t* y, uint8_t* down) {
  *down = 0;
  // Reading the button also takes in the input waiting: a slow program may
  // find the lift read already, behind moves of the drag not yet taken.
  // Those moves are still the stylus's: the latest of them is its point.
  const bool held = plat::IsKeyDown(plat::key::kLeftButton);
  if (TakeHeldMoves(x, y, down) || !held) return;
  plat::Message m;
  if (!plat::GetMessage(m)) return;
  if (m.message != plat::msg::kMouseMove) return;
  *x = static_cast<uint16_t>(m.lparam & 0xFFFF);
  *y = static_cast<uint16_t>((m.lparam >> 16) & 0xFFFF);
  *down = 1;
  // The moves read with it.
  TakeHeldMoves(x, y, down);
}

int GetSystemPreference(int id) { return id == 0 ? 2 : 0; }

plat::WindowId GetObjectPtr(plat::WindowId dialog, int id) {
  if (!dialog) return 0;
  return plat::FindChild(dialog, id & 0xFFFF);
}

int GetObjectIndex(plat::WindowId, int id) { return id; }

void GetObjectBounds(plat::WindowId dialog, int id, Rect* out) {
  const plat::WindowId control = GetObjectPtr(dialog, id);
  if (!control || !out) return;
  const plat::Rect r = plat::GetWindowRect(control);
  *out = {r.left, r.top, r.width(), r.height()};
}

int SetObjectBounds(plat::WindowId dialog, int id, const Rect* bounds) {
  const plat::WindowId control = GetObjectPtr(dialog, id);
  if (!control || !bounds) return 0;
  return plat::MoveWindow(control, plat::Rect::FromSize(bounds->x, bounds->y, bounds->width, bounds->height), false);
}

int ShowObject(plat::WindowId dialog, int id) {
  const plat::WindowId control = GetObjectPtr(dialog, id);
  if (!control) return 0;
  return plat::ShowWindow(control, true);
}

void HideObject(plat::WindowId dialog, int id) {
  const plat::WindowId control = GetObjectPtr(dialog, id);
  if (!control) return;
  plat::ShowWindow(control, false);
}

int SetControlValue(plat::WindowId dialog, int id, int on) {
  const plat::WindowId control = GetObjectPtr(dialog, id);
  if (!control) return 0;
  return static_cast<int>(plat::SendMessage(control, plat::ctl::kSetCheck, on ? plat::ctl::kChecked : plat::ctl::kUnchecked));
}

int GetControlValue(plat::WindowId dialog, int id) {
  const plat::WindowId control = GetObjectPtr(dialog, id);
  return control && plat::IsButtonChecked(control) ? 1 : 0;
}

int DrawBitmapAt(int bitmapId, int x, int y) { return DrawBitmap(bitmapId, x, y); }

int CustomAlert(int, const char* text1, const char* text2, const char*) {
  ShowInfo(text1 ? text1 : "", text2 ? text2 : "");
  return 0;
}

int ArrowKeyDown() {
  using namespace plat::key;
  // A hold ends at the power key's press: the device sleeps.
  if (plat::PowerKeyDown()) return 0;
  for (int k : {kPageDown, kDown, kPageUp, kUp, kLeft, kRight})
    if (plat::IsKeyDown(k)) return 1;
  return 0;
}

int PointInRect(int x, int y, const Rect* r) {
  // 64-bit sums: a rectangle near the int limits cannot wrap.
  return x >= r->x && static_cast<int64_t>(x) < static_cast<int64_t>(r->x) + r->width && y >= r->y &&
                 static_cast<int64_t>(y) < static_cast<int64_t>(r->y) + r->height
             ? 1
             : 0;
}
