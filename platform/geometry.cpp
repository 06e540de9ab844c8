/*
 * Implements Region's set operations on its list of rectangles; cutting and clipping build a new
 * list and then replace the old one, keeping the rectangles disjoint and non-empty.
 */
#include "platform/geometry.h"

namespace plat {

Rect Region::bounds() const {
  Rect b;
  for (const Rect& r : rects_) b = Union(b, r);
  return b;
}

bool Region::contains(Point p) const {
  for (const Rect& r : rects_)
    if (r.contains(p)) return true;
  return false;
}

void Region::Subtract(const Rect& cut) {
  if (cut.empty()) return;
  std::vector<Rect> out;
  out.reserve(rects_.size() + 4);
  for (const Rect& r : rects_) {
    // Cutting {2,2,4,4} from {0,0,6,6} leaves {0,0,6,2}, {0,4,6,6}, {0,2,2,4} and {4,2,6,4}. The
    // side pieces span only the cut's rows, so they do not overlap the bands.
    Rect c = Intersect(r, cut);
    if (c.empty()) {
      out.push_back(r);
      continue;
    }
    // Up to four pieces: the bands above and below the cut, then left and right of it.
    if (r.top < c.top) out.push_back({r.left, r.top, r.right, c.top});
    if (c.bottom < r.bottom) out.push_back({r.left, c.bottom, r.right, r.bottom});
    if (r.left < c.left) out.push_back({r.left, c.top, c.left, c.bottom});
    if (c.right < r.right) out.push_back({c.right, c.top, r.right, c.bottom});
  }
  rects_ = std::move(out);
}

void Region::IntersectWith(const Rect& clip) {
  std::vector<Rect> out;
  for (const Rect& r : rects_) {
    Rect c = Intersect(r, clip);
    if (!c.empty()) out.push_back(c);
  }
  rects_ = std::move(out);
}

Region Region::offset(int dx, int dy) const {
  Region out;
  for (const Rect& r : rects_) out.rects_.push_back(r.offset(dx, dy));
  return out;
}

}  // namespace plat
