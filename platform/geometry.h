// Points, rectangles and rectangle lists of the window system. A Rect is
// half-open: it covers left <= x < right and top <= y < bottom, in pixels.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <vector>

namespace plat {

struct Point {
  int x = 0, y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
  int width = 0, height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;

  static Rect FromSize(int x, int y, int w, int h) { return {x, y, x + w, y + h}; }
  int width() const { return right - left; }
  int height() const { return bottom - top; }
  bool empty() const { return right <= left || bottom <= top; }
  bool contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  Rect offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// The common part of two rectangles; an empty result is {0,0,0,0}.
inline Rect Intersect(const Rect& a, const Rect& b) {
  Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
         std::min(a.bottom, b.bottom)};
  return r.empty() ? Rect{} : r;
}

// The smallest rectangle holding both; an empty rectangle counts as nothing.
inline Rect Union(const Rect& a, const Rect& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

// A set of pixels as disjoint rectangles: visible parts of windows and clip areas.
class Region {
 public:
  Region() = default;
  explicit Region(const Rect& r) {
    if (!r.empty()) rects_.push_back(r);
  }
  const std::vector<Rect>& rects() const { return rects_; }
  bool empty() const { return rects_.empty(); }
  Rect bounds() const;
  bool contains(Point p) const;
  void Subtract(const Rect& r);
  void IntersectWith(const Rect& r);
  Region offset(int dx, int dy) const;

 private:
  std::vector<Rect> rects_;
};

// Calls plot(x, y) for each point of the line from (x1, y1) to (x2, y2), both
// ends included, in Bresenham's order (the step of the longer axis first).
template <typename Plot>
void ForEachLinePoint(int x1, int y1, int x2, int y2, Plot&& plot) {
  const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
  const int sx = x1 > x2 ? -1 : 1, sy = y1 > y2 ? -1 : 1;
  int x = x1, y = y1;
  if (dx < dy) {
    int e = 2 * dx - dy;
    for (int i = 0; i <= dy; ++i) {
      plot(x, y);
      if (e > 0) {
        x += sx;
        e += 2 * (dx - dy);
      } else {
        e += 2 * dx;
      }
      y += sy;
    }
  } else {
    int e = 2 * dy - dx;
    for (int i = 0; i <= dx; ++i) {
      plot(x, y);
      x += sx;
      if (e > 0) {
        y += sy;
        e += 2 * (dy - dx);
      } else {
        e += 2 * dy;
      }
    }
  }
}

}  // namespace plat
