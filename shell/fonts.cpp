/*
 * Derives eight fonts from the one the draw DC holds, and draws or measures 8-bit text with them.
 * FontSet makes the slots on first need and selects one; the drawing and measuring functions then
 * work with whatever font DrawTarget.dc has selected, widening the caller's text through Widen
 * first. The current slot index lives in DrawTarget beside the DC, while the fonts and the
 * transparency flag are globals here. Without a DC the drawing calls do nothing and the measuring
 * ones return 0.
 */
#include "shell/fonts.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/text.h"
#include "shell/display_scale.h"
#include "shell/draw_target.h"

std::array<std::shared_ptr<const plat::Font>, kFontSlotCount> FontSlots;
int32_t TransparentTextFlag = 1;

namespace {

constexpr size_t kMaxChars = 255;

// The first `length` characters of text (fewer when it is shorter), widened.
std::u32string Widen(const char* text, int length) {
  if (!text || length <= 0) return {};
  // The scan stops at length, at 255 or at the terminator, whichever comes first, so a caller may
  // pass part of a longer string. One byte is one character in this code page, so the cut never
  // splits one.
  const size_t n = strnlen(text, std::min(static_cast<size_t>(length), kMaxChars));
  return plat::Cp1252ToU32(std::string_view(text, n));
}

void CreateSlots() {
  // Leaving the slots null here makes the next FontSet try again.
  if (!DrawTarget.dc || !DrawTarget.dc->font()) return;
  const plat::FontSpec base = DrawTarget.dc->font()->spec();
  const bool small = ScaleStep() == 1;
  const int p1 = small ? 80 : 75, p2 = small ? 95 : 90;
  // Integer division truncates at each step: at scale 1 a height of 100 gives h2 = 95, and slot 5
  // gets 95 * 95 / 100 = 90.
  const int h = base.height, h2 = h * p2 / 100;
  struct SlotSpec {
    int height;
    bool bold;
    bool symbol;
  };
  const SlotSpec specs[kFontSlotCount] = {{h, false, false},           {h2, true, false},
                                          {h * p1 / 100, false, false}, {h2 * p1 / 100, true, false},
                                          {h2, false, false},          {h2 * p2 / 100, true, false},
                                          {h2, true, true},            {h2 * p1 / 100, true, true}};
  for (int i = 0; i < kFontSlotCount; ++i) {
    plat::FontSpec spec = base;
    spec.height = specs[i].height;
    if (specs[i].bold) spec.weight = 700;
    if (specs[i].symbol) spec.face = "ZIDUVIR_";
    FontSlots[static_cast<size_t>(i)] = plat::Font::Create(spec);
  }
}

// Draws with a transparent background while the flag is set, then leaves the
// DC opaque whatever it was before.
template <typename F>
void WithTextBackground(bool transparent, F draw) {
  // Dereferenced without a test, so callers must have checked the DC.
  plat::DC& dc = *DrawTarget.dc;
  if (transparent) dc.SetBackMode(plat::BackMode::Transparent);
  draw(dc);
  if (transparent) dc.SetBackMode(plat::BackMode::Opaque);
}

}  // namespace

bool CheckProgramFonts(std::string* error) {
  struct Face {
    const char* name;
    int weight;
    char32_t probe;
  };
  static constexpr Face kFaces[] = {{"", 400, U'A'}, {"", 700, U'A'}, {"ZIDUVIR_", 700, 0x0350 + U'a'}};
  for (const Face& f : kFaces)
    if (!plat::CheckFont(f.name, f.weight, f.probe, error)) return false;
  return true;
}

int FontSet(int slot) {
  const int previous = DrawTarget.fontSlot;
  if (!FontSlots[0]) CreateSlots();
  if (slot >= 0 && slot < kFontSlotCount && FontSlots[static_cast<size_t>(slot)] && DrawTarget.dc)
    DrawTarget.dc->SetFont(FontSlots[static_cast<size_t>(slot)]);
  // Recorded even when nothing was selected, so that GetCurrentFont and the next call's return
  // value still give back the index asked for.
  DrawTarget.fontSlot = slot;
  return previous;
}

int GetCurrentFont() { return DrawTarget.fontSlot; }

void DeleteFonts() {
  for (auto& f : FontSlots) f.reset();
}

int DrawChars(const char* text, int length, int x, int y) {
  if (!DrawTarget.dc) return 0;
  DrawTarget.dc->TextOut(x, y, Widen(text, length));
  return 1;
}

int CharsWidth(const char* text, int length) {
  if (!DrawTarget.dc) return 0;
  return DrawTarget.dc->TextExtent(Widen(text, length)).width;
}

int CharsHeight() {
  if (!DrawTarget.dc) return 0;
  return DrawTarget.dc->TextExtent(U"Ap").height;
}

void SetTransparentText(int flag) { TransparentTextFlag = flag; }

void DrawTextAt(const char* text, int length, int x, int y) {
  if (!DrawTarget.dc) return;
  const int s = GetCurrentFont();
  // TextAtWidth makes the same switch from slot 0 to 2; change both together, or measured widths
  // no longer match the drawing.
  if (s == 0) FontSet(2);
  WithTextBackground(TransparentTextFlag != 0, [&](plat::DC&) { DrawChars(text, length, x, y); });
  FontSet(s);
}

int TextAtWidth(const char* text, int length) {
  const int s = GetCurrentFont();
  if (s == 0) FontSet(2);
  const int width = CharsWidth(text, length);
  FontSet(s);
  return width;
}

int DrawTextAtCurrentFont(const char* text, int length, int x, int y) {
  if (!DrawTarget.dc) return 0;
  int result = 0;
  WithTextBackground(TransparentTextFlag != 0, [&](plat::DC&) { result = DrawChars(text, length, x, y); });
  return result;
}

int DrawSymbolChar(int code, int x, int y) {
  if (!DrawTarget.dc) return 0;
  // Code 97 gives U+03B1; 128 becomes -128 and gives U+02D0.
  const char32_t ch = static_cast<char32_t>(0x350 + static_cast<int8_t>(code & 0xFF));
  const char32_t text[1] = {ch};
  WithTextBackground(TransparentTextFlag != 0,
                     [&](plat::DC& dc) { dc.TextOut(x, y, std::u32string_view(text, 1)); });
  return 1;
}

int DrawTextInRect(const char* text, int x, int y, int w, int h) {
  if (!DrawTarget.dc || !text) return 0;
  plat::Rect r = plat::Rect::FromSize(x, y, w, h);
  int height = 0;
  WithTextBackground(true, [&](plat::DC& dc) {
    height = dc.DrawText(Widen(text, static_cast<int>(kMaxChars)), r, plat::text::kWordBreak);
  });
  return height;
}
