// Font slots and text drawing. Texts are 8-bit (Windows-1252) strings drawn on
// the draw DC in one of eight slots derived from the DC's own font:
//   0 the DC's font (height H)      4 H2 = H * p2 / 100
//   1 bold H2                        5 bold H2 * p2 / 100
//   2 H * p1 / 100                   6 bold H2, symbol face "ZIDUVIR_"
//   3 bold H2 * p1 / 100             7 bold H2 * p1 / 100, symbol face
// with p1, p2 = 80, 95 at display scale 1, else 75, 90 (products truncated).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/font.h"

constexpr int kFontSlotCount = 8;
// Null until the first FontSet; the current index is DrawTarget.fontSlot.
extern std::array<std::shared_ptr<const plat::Font>, kFontSlotCount> FontSlots;
// Nonzero (the start value): DrawTextAt, DrawTextAtCurrentFont and
// DrawSymbolChar leave the text background unfilled.
extern int32_t TransparentTextFlag;

// Creates the slots at the first call, selects slot 0..7 into the draw DC and
// makes `slot` current (also above 7, where nothing is selected); returns the
// previous index.
int FontSet(int slot);
int GetCurrentFont();
void DeleteFonts();
// The start's check of the faces the slots use (the default face, plain and
// bold, and the symbol face): false, with a text naming the file, when one
// cannot be loaded.
[[nodiscard]] bool CheckProgramFonts(std::string* error);

// Texts are cut to 255 characters.
int DrawChars(const char* text, int length, int x, int y);
int CharsWidth(const char* text, int length);
int CharsHeight();  // height of "Ap"
void SetTransparentText(int flag);
// In slot 2 when the current slot is 0, else in the current slot.
void DrawTextAt(const char* text, int length, int x, int y);
// The width DrawTextAt draws the text at.
int TextAtWidth(const char* text, int length);
int DrawTextAtCurrentFont(const char* text, int length, int x, int y);
// The character U+0350 + code (code taken as signed: 255 gives U+034F).
int DrawSymbolChar(int code, int x, int y);
// Word-wrapped into {x, y, x + w, y + h}, transparent; returns the text's height.
int DrawTextInRect(const char* text, int x, int y, int w, int h);
