// The blocks that the form layer keeps for its subclassed controls (fields,
// labels, icon buttons, title tabs, popups and lists), by window. A block
// holds the procedure it replaced; FreeControl puts that procedure back, so
// the control's messages stop reaching the form layer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/color.h"
#include "platform/dc.h"
#include "platform/messages.h"
#include "platform/window.h"

struct ControlBlock {
  virtual ~ControlBlock() = default;
  int32_t id = 0;
  plat::WindowProc previous;  // of the window the block was first attached to
};

// Subclasses w with proc and keeps the block for it.
void AttachControlBlock(plat::WindowId w, std::shared_ptr<ControlBlock> block, plat::WindowProc proc);
// Keeps the block for a second window without subclassing it (a popup's list).
void ShareControlBlock(plat::WindowId w, std::shared_ptr<ControlBlock> block);
ControlBlock* FindControlBlock(plat::WindowId w);
std::shared_ptr<ControlBlock> SharedControlBlock(plat::WindowId w);
template <class T>
T* FindBlock(plat::WindowId w) {
  return dynamic_cast<T*>(FindControlBlock(w));
}
// Forgets the block of w, if any, and of every window sharing it; the
// subclassed window gets its previous procedure back.
void ReleaseControlBlock(plat::WindowId w);
// The previous procedure of w's block, or the default procedure.
intptr_t CallPrevious(plat::WindowId w, uint32_t message, uintptr_t wparam, intptr_t lparam);

// The control of a dialog by id; ids are taken modulo 65536.
plat::WindowId ControlOf(plat::WindowId dialog, int id);

// Replaces a control's (UTF-8) text and lets the control know.
void SetControlTextOf(plat::WindowId control, std::string utf8);

// Narrow program texts are Windows-1252; window texts are UTF-8.
std::string WidenText(std::string_view narrow);
std::string NarrowText(std::string_view utf8);
std::u32string ToDrawText(std::string_view narrow);
// A file's name or text as a narrow text: UTF-8 (what the program writes
// for the user's other programs) decoded, an older Windows-1252 one taken as
// it is.
std::string NarrowFileText(std::string_view bytes);
// The lines (from 1, split at line feeds) of a file's text that NarrowFileText
// cannot keep whole: UTF-8 lines holding a character Windows-1252 lacks
// (Greek, CJK), which read as '?'. Their count, and in *first the first's
// number (0 when none).
int LinesNarrowedWithLoss(std::string_view bytes, int* first);

// The colour scheme of the current night level.
plat::Color SchemeBackground();
plat::Color SchemeForeground();
plat::Color SchemeSelection();
plat::Color SchemeSelectedText();
// The system menu colour, behind list rows.
plat::Color MenuColor();

// Makes (window, dc) the draw window for a control's own drawing, on a draw
// level of its own, and puts the previous draw target back afterwards (the
// record whoever drew before holds stays as it was). A drawing bracket: a
// box asked for inside waits until the outermost bracket or paint has ended.
class DrawWindowScope {
 public:
  DrawWindowScope(plat::WindowId window, const plat::DC& dc);
  ~DrawWindowScope();
  DrawWindowScope(const DrawWindowScope&) = delete;
  DrawWindowScope& operator=(const DrawWindowScope&) = delete;
};

// Draws bitmap `bitmapId` (night-filtered at night) at (x, y) of the draw
// target at the display scale; with `transparent`, pixels of `key` (the key
// as the night filter leaves it) are left out. A missing bitmap draws nothing.
void DrawControlBitmap(int bitmapId, int x, int y, bool transparent, plat::Color key);
// Font slot n of the drawing layer (1: the titles' bold font).
std::shared_ptr<const plat::Font> SlotFont(int slot);
