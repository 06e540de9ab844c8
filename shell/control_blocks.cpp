#include "shell/control_blocks.h"

#include <cmath>
#include <unordered_map>
#include <vector>

#include "platform/controls.h"
#include "platform/syscolor.h"
#include "platform/text.h"
#include "shell/pending_peers.h"

namespace {

struct Entry {
  std::shared_ptr<ControlBlock> block;
  bool subclassed = false;
};

std::unordered_map<plat::WindowId, Entry>& Blocks() {
  static std::unordered_map<plat::WindowId, Entry> blocks;
  return blocks;
}

}  // namespace

void AttachControlBlock(plat::WindowId w, std::shared_ptr<ControlBlock> block, plat::WindowProc proc) {
  if (!plat::IsWindow(w) || !block) return;
  ReleaseControlBlock(w);
  block->previous = plat::SetWindowProc(w, std::move(proc));
  Blocks()[w] = Entry{std::move(block), true};
}

void ShareControlBlock(plat::WindowId w, std::shared_ptr<ControlBlock> block) {
  if (!plat::IsWindow(w) || !block) return;
  Blocks()[w] = Entry{std::move(block), false};
}

ControlBlock* FindControlBlock(plat::WindowId w) {
  auto it = Blocks().find(w);
  return it == Blocks().end() ? nullptr : it->second.block.get();
}

std::shared_ptr<ControlBlock> SharedControlBlock(plat::WindowId w) {
  auto it = Blocks().find(w);
  return it == Blocks().end() ? nullptr : it->second.block;
}

bool ReleaseControlBlock(plat::WindowId w) {
  auto& blocks = Blocks();
  auto it = blocks.find(w);
  if (it == blocks.end()) return false;
  std::shared_ptr<ControlBlock> block = it->second.block;
  std::vector<plat::WindowId> sharing;
  for (const auto& [window, entry] : blocks)
    if (entry.block == block) sharing.push_back(window);
  for (plat::WindowId s : sharing) {
    if (blocks[s].subclassed && plat::IsWindow(s) && block->previous) plat::SetWindowProc(s, block->previous);
    blocks.erase(s);
  }
  return true;
}

intptr_t CallPrevious(plat::WindowId w, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  ControlBlock* block = FindControlBlock(w);
  if (block && block->previous) {
    plat::WindowProc previous = block->previous;  // the block may go while it runs
    return previous(w, message, wparam, lparam);
  }
  return plat::DefWindowProc(w, message, wparam, lparam);
}

plat::WindowId ControlOf(plat::WindowId dialog, int id) {
  if (!dialog) return 0;
  return plat::FindChild(dialog, id & 0xFFFF);
}

void SetControlTextOf(plat::WindowId control, std::string utf8) {
  if (!control) return;
  plat::SetWindowText(control, std::move(utf8));
  plat::SendMessage(control, plat::ctl::kTextChanged);
}

std::string WidenText(std::string_view narrow) { return plat::U32ToUtf8(plat::Cp1252ToU32(narrow)); }

std::u32string ToDrawText(std::string_view narrow) { return plat::Cp1252ToU32(narrow); }

std::string NarrowText(std::string_view utf8) {
  // Windows-1252 bytes 0x80-0x9F against the code points they stand for.
  static const char32_t high[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                    0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
  std::string out;
  for (char32_t c : plat::Utf8ToU32(utf8)) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
      out.push_back(static_cast<char>(c));
      continue;
    }
    char narrow = '?';
    for (int i = 0; i < 32; ++i)
      if (high[i] == c) narrow = static_cast<char>(0x80 + i);
    out.push_back(narrow);
  }
  return out;
}

int TruncScaleX(double v) { return static_cast<int>(v * DisplayScaleX); }
int TruncScaleY(double v) { return static_cast<int>(v * DisplayScaleY); }

plat::Color SchemeBackground() { return CurrentScheme().background; }
plat::Color SchemeForeground() { return CurrentScheme().foreground; }
plat::Color SchemeSelection() { return CurrentScheme().selection; }
plat::Color SchemeSelectedText() { return CurrentScheme().selectedText; }
plat::Color MenuColor() { return plat::GetSysColor(plat::syscolor::kMenu); }

bool BitmapSize(int bitmapId, plat::Size* size) {
  std::unique_ptr<plat::Surface> s = LoadBitmapSurface(bitmapId);
  if (!s) return false;
  if (size) *size = {s->width(), s->height()};
  return true;
}

bool DrawBitmapAt(plat::DC& dc, int bitmapId, int x, int y, double scaleX, double scaleY, bool transparent,
                  plat::Color key, plat::Size* size) {
  std::unique_ptr<plat::Surface> s = LoadBitmapSurface(bitmapId);
  if (!s) return false;
  int w = static_cast<int>(s->width() * scaleX), h = static_cast<int>(s->height() * scaleY);
  if (transparent)
    dc.TransparentBlt(x, y, w, h, *s, 0, 0, s->width(), s->height(), key);
  else
    dc.StretchBlt(x, y, w, h, *s, 0, 0, s->width(), s->height());
  if (size) *size = {s->width(), s->height()};
  return true;
}

std::shared_ptr<const plat::Font> SlotFont(int slot) { return FontSlot(slot); }

plat::Color NightKey(plat::Color key) { return key; }
