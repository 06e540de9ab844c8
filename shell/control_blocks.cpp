/*
 * Ties per-control state to windows and gives control code its text conversion, scheme colours and
 * drawing helpers. Attaching a block replaces the window's procedure with a wrapper around the
 * given one; that procedure can find its block by window and pass messages on through
 * CallPrevious. Releasing any window of a block drops every window sharing it and restores the
 * replaced procedure. Destruction of an attached window does the same through the wrapper, and
 * also unregisters the control's id.
 */
#include "shell/control_blocks.h"

#include <cmath>
#include <unordered_map>
#include <vector>

#include "platform/controls.h"
#include "platform/core/cp1252.h"
#include "platform/nesting.h"
#include "platform/syscolor.h"
#include "platform/system.h"
#include "platform/text.h"
#include "shell/bitmaps.h"
#include "shell/color_scheme.h"
#include "shell/draw_target.h"
#include "shell/form_state.h"
#include "shell/fonts.h"

namespace {

// subclassed is false for windows that merely share a block; their procedure was not replaced, so
// release must not set one.
struct Entry {
  std::shared_ptr<ControlBlock> block;
  bool subclassed = false;
};

std::unordered_map<plat::WindowId, Entry>& Blocks() {
  static std::unordered_map<plat::WindowId, Entry> blocks;
  return blocks;
}

// A control destroyed without FreeControl (with its dialog, on a quit) leaves
// the form layer all the same: its block goes and its id leaves the registry,
// so that the id set up again reaches the new control only.
void ForgetDestroyedControl(plat::WindowId w) {
  // No block here means that the procedure released it while handling the message, and the id is
  // then left alone.
  const ControlBlock* block = FindControlBlock(w);
  if (!block) return;
  // Copied first, because the release may destroy the block.
  const int32_t id = block->id;
  ReleaseControlBlock(w);
  UnregisterControlId(id);
}

}  // namespace

// Attach a block to one window only, since previous has room for a single procedure.
void AttachControlBlock(plat::WindowId w, std::shared_ptr<ControlBlock> block, plat::WindowProc proc) {
  if (!plat::IsWindow(w) || !block) return;
  // Restores the window's earlier procedure first, so that previous does not capture an old
  // wrapper.
  ReleaseControlBlock(w);
  block->previous = plat::SetWindowProc(
      w, [proc = std::move(proc)](plat::WindowId c, uint32_t message, uintptr_t wparam, intptr_t lparam) {
        // The procedure sees kDestroy while its block can still be found; the block is forgotten
        // only afterwards.
        const intptr_t result = proc(c, message, wparam, lparam);
        if (message == plat::msg::kDestroy) ForgetDestroyedControl(c);
        return result;
      });
  Blocks()[w] = Entry{std::move(block), true};
}

void ShareControlBlock(plat::WindowId w, std::shared_ptr<ControlBlock> block) {
  if (!plat::IsWindow(w) || !block) return;
  Blocks()[w] = Entry{std::move(block), false};
}

// The pointer does not own the block and dies with its release; hold SharedControlBlock's result
// across calls that may release it.
ControlBlock* FindControlBlock(plat::WindowId w) {
  auto it = Blocks().find(w);
  return it == Blocks().end() ? nullptr : it->second.block.get();
}

std::shared_ptr<ControlBlock> SharedControlBlock(plat::WindowId w) {
  auto it = Blocks().find(w);
  return it == Blocks().end() ? nullptr : it->second.block;
}

void ReleaseControlBlock(plat::WindowId w) {
  auto& blocks = Blocks();
  auto it = blocks.find(w);
  if (it == blocks.end()) return;
  // This reference keeps the block, and the previous procedure read below, alive while the map
  // entries go.
  std::shared_ptr<ControlBlock> block = it->second.block;
  // Collected before erasing, because erasing an entry inside the range loop would invalidate its
  // iterator.
  std::vector<plat::WindowId> sharing;
  for (const auto& [window, entry] : blocks)
    if (entry.block == block) sharing.push_back(window);
  for (plat::WindowId s : sharing) {
    if (blocks[s].subclassed && plat::IsWindow(s) && block->previous) plat::SetWindowProc(s, block->previous);
    blocks.erase(s);
  }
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
  // Sent after the new text is in place, so a handler that reads the text gets the new one.
  plat::SendMessage(control, plat::ctl::kTextChanged);
}

std::string WidenText(std::string_view narrow) { return plat::U32ToUtf8(plat::Cp1252ToU32(narrow)); }

std::u32string ToDrawText(std::string_view narrow) { return plat::Cp1252ToU32(narrow); }

// Yields one byte per code point, so the result can be shorter than the input: the two UTF-8 bytes
// of é become the single byte 0xE9.
std::string NarrowText(std::string_view utf8) {
  std::string out;
  for (char32_t c : plat::Utf8ToU32(utf8)) {
    const int narrow = Cp1252Byte(c);
    out.push_back(narrow >= 0 ? static_cast<char>(narrow) : '?');
  }
  return out;
}

// The test looks at bytes alone: Windows-1252 text that happens to form valid UTF-8 is decoded
// too, so C3 A9 becomes E9. Plain ASCII comes out the same either way.
std::string NarrowFileText(std::string_view bytes) {
  return plat::IsUtf8(bytes) ? NarrowText(bytes) : std::string(bytes);
}

// first must not be null. For the lines "a", "Ω", "b", "Ω" the count is 2 and *first is 2.
int LinesNarrowedWithLoss(std::string_view bytes, int* first) {
  *first = 0;
  if (!plat::IsUtf8(bytes)) return 0;
  int count = 0, number = 0;
  size_t pos = 0;
  while (pos < bytes.size()) {
    size_t end = bytes.find('\n', pos);
    if (end == std::string_view::npos) end = bytes.size();
    ++number;
    bool lost = false;
    for (char32_t c : plat::Utf8ToU32(bytes.substr(pos, end - pos))) lost = lost || Cp1252Byte(c) < 0;
    // count rises only for a lost line, and its old value 0 marks the first one.
    if (lost && count++ == 0) *first = number;
    pos = end + 1;
  }
  return count;
}

plat::Color SchemeBackground() { return GetBackColor(); }
plat::Color SchemeForeground() { return GetForeColor(); }
plat::Color SchemeSelection() { return GetSelectColor(); }
plat::Color SchemeSelectedText() { return GetSelectTextColor(); }
plat::Color MenuColor() { return plat::GetSysColor(plat::syscolor::kMenu); }

DrawWindowScope::DrawWindowScope(plat::WindowId window, const plat::DC& dc) {
  plat::EnterDrawingBracket();
  // The new level must exist before the draw window is set, or the caller's target would be
  // overwritten.
  PushDrawLevel();
  SetDrawWindow(window, dc);
}

DrawWindowScope::~DrawWindowScope() {
  PopDrawLevel();
  plat::LeaveDrawingBracket();
}

void DrawControlBitmap(int bitmapId, int x, int y, bool transparent, plat::Color key) {
  if (!BitmapSize(bitmapId, nullptr)) return;
  if (transparent)
    DrawBitmapTransparent(bitmapId, x, y, key);
  else
    DrawBitmap(bitmapId, x, y);
}

// Slots are filled on demand by selecting a font on a throwaway surface. Returns null for a slot
// out of range.
std::shared_ptr<const plat::Font> SlotFont(int slot) {
  if (slot < 0 || slot >= kFontSlotCount) return nullptr;
  if (!FontSlots[static_cast<size_t>(slot)]) {
    plat::Surface scratch(1, 1);
    plat::DC dc(scratch);
    DrawWindowScope scope(0, dc);
    FontSet(0);
  }
  return FontSlots[static_cast<size_t>(slot)];
}
