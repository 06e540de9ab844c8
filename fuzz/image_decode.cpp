// Picture files (PNG and JPEG) from the picture folders. A decode either fails
// with an error text or gives a surface of sane size; it never reads or writes
// out of bounds.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  for (plat::RowOrder order : {plat::RowOrder::TopDown, plat::RowOrder::BottomUp}) {
    const plat::ImageResult image = plat::DecodeImage(bytes, order);
    if (image.ok()) {
      const int w = image.surface.width(), h = image.surface.height();
      if (w <= 0 || h <= 0 || w > plat::kMaxImageSide || h > plat::kMaxImageSide) __builtin_trap();
      // Touch the last line's ends: the surface must really hold its pixels.
      volatile uint16_t sink = image.surface.line(h - 1)[0] ^ image.surface.line(h - 1)[w - 1];
      (void)sink;
    }
  }
  return 0;
}
