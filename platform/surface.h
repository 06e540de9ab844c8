// Pixel surfaces of 16-bit 5-5-5 pixels and the copies between them.
//
// A surface is top-down (memory row 0 is the top line) or bottom-up (memory row
// 0 is the bottom line, so line y lies in memory row height - 1 - y). Rows are
// padded to a multiple of four bytes. Every copy here clips its source and its
// destination rectangle to both surfaces and to the clip rectangle given: no
// call reads or writes outside a surface, whatever rectangles it is handed.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "platform/color.h"
#include "platform/geometry.h"

namespace plat {

enum class RowOrder { TopDown, BottomUp };

class Surface {
 public:
  Surface() = default;
  // A surface of w x h pixels, all 0 (black). Sizes below 1 or above 16384 make an empty surface.
  Surface(int w, int h, RowOrder order = RowOrder::TopDown);

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ == 0; }
  RowOrder order() const { return order_; }
  Rect bounds() const { return {0, 0, width_, height_}; }
  int stride() const { return stride_; }  // pixels per memory row
  int rowBytes() const { return stride_ * 2; }

  // Line y of the picture, counted from the top; y must lie inside. The
  // writable forms count as a change (changes()).
  Pixel* line(int y) {
    ++changes_;
    return data_.data() + static_cast<size_t>(memoryRow(y)) * stride_;
  }
  const Pixel* line(int y) const { return data_.data() + static_cast<size_t>(memoryRow(y)) * stride_; }
  int memoryRow(int y) const { return order_ == RowOrder::TopDown ? y : height_ - 1 - y; }
  // All pixel rows in memory order, padding included.
  std::span<Pixel> memory() {
    ++changes_;
    return data_;
  }
  std::span<const Pixel> memory() const { return data_; }

  // Reads 0 and ignores writes outside the surface.
  Pixel get(int x, int y) const { return inside(x, y) ? std::as_const(*this).line(y)[x] : 0; }
  void set(int x, int y, Pixel v) {
    if (inside(x, y)) line(y)[x] = v;
  }
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  void Fill(Pixel v) {
    ++changes_;
    std::fill(data_.begin(), data_.end(), v);
  }
  // Grows whenever the pixels may have been written: the screen is shown
  // again when it changed, whichever way it was drawn.
  uint64_t changes() const { return changes_; }

 private:
  int width_ = 0, height_ = 0, stride_ = 0;
  RowOrder order_ = RowOrder::TopDown;
  std::vector<Pixel> data_;
  uint64_t changes_ = 0;
};

// Fills r (clipped to the surface and to clip) with v.
void FillRect(Surface& dst, const Rect& r, Pixel v, const Rect& clip);

// Copies the w x h block at (sx, sy) of src to (dx, dy) of dst, pixel for pixel.
// With a key, source pixels equal to it are left out (transparent copy).
// src and dst may be the same surface; overlapping blocks copy correctly.
void Blit(Surface& dst, int dx, int dy, const Surface& src, int sx, int sy, int w, int h,
          const Rect& clip, std::optional<Pixel> key = std::nullopt);

// Scales the block of src with origin (sx, sy) and extents (sw, sh) onto the
// block of dst with origin (dx, dy) and extents (dw, dh), nearest pixel. A
// negative extent runs leftwards or upwards from its origin, so a pair of
// extents of opposite sign mirrors: origin (w, 0) with width -w reads the
// source right to left. Destination pixels whose source pixel falls outside
// src are left unchanged. With a key, source pixels equal to it are left out.
void StretchBlit(Surface& dst, int dx, int dy, int dw, int dh, const Surface& src, int sx, int sy,
                 int sw, int sh, const Rect& clip, std::optional<Pixel> key = std::nullopt);

}  // namespace plat
