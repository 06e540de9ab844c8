// The colour forms the drawing code converts between: palette entries,
// 0x00BBGGRR colours and packed 16-bit pixels.
#pragma once

#include <cstdint>

// {index, red, green, blue}
struct RgbEntry {
  uint8_t index, red, green, blue;
};

// Colours are 0x00BBGGRR.
inline uint32_t RgbToColor(const RgbEntry* e) {
  return e ? e->red + e->green * 256u + e->blue * 65536u : 0;
}

// Format 0: 5-5-5, 1: 5-6-5, 2: 4-4-4 (red 8-11, green 4-7, blue 0-3); others 0.
inline uint32_t PackColor16(int format, int red, int green, int blue) {
  const auto r = static_cast<uint32_t>(red & 0xFF), g = static_cast<uint32_t>(green & 0xFF),
             b = static_cast<uint32_t>(blue & 0xFF);
  switch (format) {
    case 0: return (r & 0xF8) * 128 + (g & 0xF8) * 4 + b / 8;
    case 1: return (r & 0xF8) * 256 + (g & 0xFC) * 8 + b / 8;
    case 2: return (r & 0xF0) * 16 + (g & 0xF0) + b / 16;
    default: return 0;
  }
}
