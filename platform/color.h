// Colours. A Color is 0x00BBGGRR (red in the low byte); a pixel is 16-bit
// 5-5-5: red in bits 10-14, green 5-9, blue 0-4, bit 15 clear.
#pragma once

#include <cstdint>

namespace plat {

using Color = uint32_t;
using Pixel = uint16_t;

constexpr Color Rgb(int r, int g, int b) {
  return static_cast<Color>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int RedOf(Color c) { return static_cast<int>(c & 0xFF); }
constexpr int GreenOf(Color c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(Color c) { return static_cast<int>((c >> 16) & 0xFF); }

// Keeps the top five bits of each component.
constexpr Pixel ToPixel(Color c) {
  return static_cast<Pixel>(((RedOf(c) & 0xF8) << 7) | ((GreenOf(c) & 0xF8) << 2) | (BlueOf(c) >> 3));
}

// Widens five bits to eight by repeating the top bits, so 31 becomes 255.
constexpr int Widen5(int v) { return (v << 3) | (v >> 2); }
constexpr Color ToColor(Pixel p) {
  return Rgb(Widen5((p >> 10) & 31), Widen5((p >> 5) & 31), Widen5(p & 31));
}

constexpr Color kBlack = 0x000000;
constexpr Color kWhite = 0xFFFFFF;

}  // namespace plat
