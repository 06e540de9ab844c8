/*
 * Keeps one table of colours in memory, filled from a constant palette, that lookups read, single
 * entries overwrite and a reset copies back whole.
 */
#include "platform/syscolor.h"

#include <array>
#include <cstddef>

namespace plat {

namespace {
// Starting palette: grey buttons, white windows, dark blue highlight.
constexpr std::array<Color, syscolor::kCount> kDefaults = {
    0xC0C0C0, 0x000000, 0x990000, 0x808080, 0xFFFFFF, 0xFFFFFF, 0x000000, 0x000000,
    0x000000, 0xFFFFFF, 0x990000, 0xC0C0C0, 0xFFFFFF, 0x990000, 0xFFFFFF, 0xC0CCD9,
    0x808080, 0x808080, 0x000000, 0xFFFFFF, 0xFFFFFF, 0x000000, 0xFFFFFF, 0x000000,
    0xCCFFFF, 0xFFFFFF, 0x000000, 0xF69A4F, 0xC0C0C0};

// Returns a reference, so writes through it last until the next reset.
std::array<Color, syscolor::kCount>& Table() {
  static std::array<Color, syscolor::kCount> table = kDefaults;
  return table;
}
}  // namespace

Color GetSysColor(int index) {
  // The range test must precede the cast: -1 as size_t would index far past entry 28, the last.
  return index >= 0 && index < syscolor::kCount ? Table()[static_cast<std::size_t>(index)] : kBlack;
}

void SetSysColor(int index, Color color) {
  if (index >= 0 && index < syscolor::kCount) Table()[static_cast<std::size_t>(index)] = color;
}

void ResetSysColors() { Table() = kDefaults; }

}  // namespace plat
