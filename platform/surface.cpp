#include "platform/surface.h"

#include <algorithm>
#include <cstring>

namespace plat {

namespace {
constexpr int kMaxSide = 16384;
}

Surface::Surface(int w, int h, RowOrder order) : order_(order) {
  if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide) return;
  width_ = w;
  height_ = h;
  stride_ = (w + 1) & ~1;
  data_.assign(static_cast<size_t>(stride_) * h, 0);
}

void FillRect(Surface& dst, const Rect& r, Pixel v, const Rect& clip) {
  Rect c = Intersect(Intersect(r, clip), dst.bounds());
  if (c.empty()) return;
  // One row filled, the others copied from it: copying runs faster than filling.
  Pixel* first = dst.line(c.top) + c.left;
  std::fill_n(first, c.width(), v);
  for (int y = c.top + 1; y < c.bottom; ++y)
    std::memcpy(dst.line(y) + c.left, first, static_cast<size_t>(c.width()) * sizeof(Pixel));
}

void Blit(Surface& dst, int dx, int dy, const Surface& src, int sx, int sy, int w, int h,
          const Rect& clip, std::optional<Pixel> key) {
  if (w <= 0 || h <= 0 || dst.empty() || src.empty()) return;
  // Clip the destination block, then move the source block along with it.
  Rect d = Intersect(Intersect(Rect::FromSize(dx, dy, w, h), clip), dst.bounds());
  // The part of the source block that exists, expressed in destination terms.
  Rect s = Intersect(Rect::FromSize(sx, sy, w, h), src.bounds()).offset(dx - sx, dy - sy);
  d = Intersect(d, s);
  if (d.empty()) return;
  const int ox = sx - dx, oy = sy - dy;
  const int n = d.width();
  // Walk rows bottom to top when copying downwards inside one surface.
  const bool backwards = &dst == &src && oy < 0;
  for (int i = 0; i < d.height(); ++i) {
    int y = backwards ? d.bottom - 1 - i : d.top + i;
    Pixel* out = dst.line(y) + d.left;
    const Pixel* in = src.line(y + oy) + d.left + ox;
    if (!key) {
      std::memmove(out, in, static_cast<size_t>(n) * sizeof(Pixel));
    } else {
      const Pixel k = *key;
      if (&dst == &src && ox < 0) {
        for (int x = n - 1; x >= 0; --x)
          if (in[x] != k) out[x] = in[x];
      } else {
        for (int x = 0; x < n; ++x)
          if (in[x] != k) out[x] = in[x];
      }
    }
  }
}

namespace {

// Source coordinate of destination column or row p of a stretch, sampled at
// pixel centres: floor(so + (p + 0.5 - o) * se / e), in exact integers.
int SourceAt(int o, int e, int so, int se, int p) {
  int64_t num = static_cast<int64_t>(so) * 2 * e + static_cast<int64_t>(2 * (p - o) + 1) * se;
  int64_t den = static_cast<int64_t>(2) * e;
  if (den < 0) {
    num = -num;
    den = -den;
  }
  int64_t q = num / den;
  if (num % den != 0 && num < 0) --q;
  return static_cast<int>(q);
}

}  // namespace

void StretchBlit(Surface& dst, int dx, int dy, int dw, int dh, const Surface& src, int sx, int sy,
                 int sw, int sh, const Rect& clip, std::optional<Pixel> key) {
  if (dw == 0 || dh == 0 || sw == 0 || sh == 0 || dst.empty() || src.empty()) return;
  if (&dst == &src) {  // a scaled copy inside one surface reads what it wrote: copy first
    Surface copy = src;
    StretchBlit(dst, dx, dy, dw, dh, copy, sx, sy, sw, sh, clip, key);
    return;
  }
  Rect d{std::min(dx, dx + dw), std::min(dy, dy + dh), std::max(dx, dx + dw), std::max(dy, dy + dh)};
  d = Intersect(Intersect(d, clip), dst.bounds());
  if (d.empty()) return;
  // Source columns for the clipped destination columns, computed once.
  std::vector<int> cols(static_cast<size_t>(d.width()));
  for (int i = 0; i < d.width(); ++i) cols[static_cast<size_t>(i)] = SourceAt(dx, dw, sx, sw, d.left + i);
  for (int y = d.top; y < d.bottom; ++y) {
    int syy = SourceAt(dy, dh, sy, sh, y);
    if (syy < 0 || syy >= src.height()) continue;
    const Pixel* in = src.line(syy);
    Pixel* out = dst.line(y);
    for (int i = 0; i < d.width(); ++i) {
      int c = cols[static_cast<size_t>(i)];
      if (c < 0 || c >= src.width()) continue;
      Pixel p = in[c];
      if (key && p == *key) continue;
      out[d.left + i] = p;
    }
  }
}

}  // namespace plat
