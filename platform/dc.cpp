/*
 * Draws lines, filled shapes, edges and copied images on a Surface. Callers give logical
 * coordinates, which origin_ shifts to surface coordinates before anything is written. Drawing is
 * limited to clip_, a list of rectangles that UpdateClip derives from the visible region and the
 * caller's own clip, so a change to either must be followed by UpdateClip. Rectangles, ellipses
 * and round rectangles are first turned into one column range per row, which DrawSpans then fills
 * with the brush and outlines with the pen. The setters hand back the previous value, so a caller
 * can put it back when done.
 */
#include "platform/dc.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/syscolor.h"

namespace plat {

DC::DC(Surface& surface) : DC(surface, {0, 0}, Region(surface.bounds())) {}

DC::DC(Surface& surface, Point origin, Region visible)
    : surface_(&surface), origin_(origin), visible_(std::move(visible)), font_(DefaultFont()) {
  // Plot and HSpan write through surface_->line() with no bounds test of their own, so the clip
  // has to lie within the surface.
  visible_.IntersectWith(surface.bounds());
  UpdateClip();
}

Pen DC::SetPen(const Pen& pen) { return std::exchange(pen_, pen); }
Brush DC::SetBrush(const Brush& brush) { return std::exchange(brush_, brush); }
std::shared_ptr<const Font> DC::SetFont(std::shared_ptr<const Font> font) {
  // A null font selects DefaultFont(), here as in the constructor.
  return std::exchange(font_, font ? std::move(font) : DefaultFont());
}
Color DC::SetTextColor(Color c) { return std::exchange(textColor_, c); }
Color DC::SetBackColor(Color c) { return std::exchange(backColor_, c); }
BackMode DC::SetBackMode(BackMode mode) { return std::exchange(backMode_, mode); }

void DC::UpdateClip() {
  // Works on a copy: visible_ must stay uncut so that ResetClip can bring back the area the user
  // clip took away.
  Region r = visible_;
  if (userClip_) r.IntersectWith(*userClip_);
  clip_ = r.rects();
}

void DC::IntersectClip(const Rect& r) {
  // The user clip is kept in surface coordinates, as visible_ is. Repeated calls can narrow it but
  // not widen it; that takes ResetClip.
  Rect d = r.offset(origin_.x, origin_.y);
  userClip_ = userClip_ ? Intersect(*userClip_, d) : d;
  UpdateClip();
}

void DC::Reposition(Point origin, Region visible) {
  // Keeps the user clip at the same logical place: with the origin going from (10, 20) to (15, 20)
  // it moves 5 to the right. This must come before origin_ is overwritten, since the shift is
  // taken from the old value.
  if (userClip_) *userClip_ = userClip_->offset(origin.x - origin_.x, origin.y - origin_.y);
  origin_ = origin;
  visible_ = std::move(visible);
  UpdateClip();
}

void DC::ResetClip() {
  userClip_.reset();
  UpdateClip();
}

// The bounding box of the clip in logical coordinates. With several clip rectangles it can also
// cover gaps between them where nothing is drawn.
Rect DC::ClipBox() const {
  Rect b;
  for (const Rect& r : clip_) b = Union(b, r);
  return b.offset(-origin_.x, -origin_.y);
}

// Takes surface coordinates: callers add origin_ first.
void DC::Plot(int x, int y, Pixel v) {
  for (const Rect& r : clip_) {
    if (r.contains({x, y})) {
      surface_->line(y)[x] = v;
      return;
    }
  }
}

void DC::HSpan(int x0, int x1, int y, Pixel v) {
  for (const Rect& r : clip_) {
    if (y < r.top || y >= r.bottom) continue;
    // x1 is inclusive while a clip's right edge is exclusive, hence the + 1. A span 2 to 5 against
    // a clip from 4 to 10 gives a = 4 and b = 6, so columns 4 and 5 are written.
    int a = std::max(x0, r.left), b = std::min(x1 + 1, r.right);
    if (a < b) std::fill(surface_->line(y) + a, surface_->line(y) + b, v);
  }
}

void DC::SetPixel(int x, int y, Color c) { Plot(x + origin_.x, y + origin_.y, ToPixel(c)); }
void DC::SetPixelValue(int x, int y, Pixel v) { Plot(x + origin_.x, y + origin_.y, v); }
Color DC::GetPixel(int x, int y) const {
  // Reads the surface without regard to the clip, so pixels outside it can be read too.
  return ToColor(surface_->get(x + origin_.x, y + origin_.y));
}

void DC::PlotPen(int x, int y) {
  Pixel v = ToPixel(pen_.color);
  if (pen_.width <= 1) {
    Plot(x + origin_.x, y + origin_.y, v);
    return;
  }
  // A wide pen is a square of pen width pixels centred on the point.
  int lo = -(pen_.width / 2), hi = lo + pen_.width - 1;
  for (int dy = lo; dy <= hi; ++dy) HSpan(x + lo + origin_.x, x + hi + origin_.x, y + dy + origin_.y, v);
}

void DC::Line(int x1, int y1, int x2, int y2) {
  if (pen_.style == Pen::Null) return;
  ForEachLinePoint(x1, y1, x2, y2, [this](int x, int y) { PlotPen(x, y); });
}

void DC::LineTo(int x, int y) {
  if (pen_.style != Pen::Null && Point{x, y} != pos_) {
    // The line without its end point: draw it whole, then step back over the end.
    int dx = std::abs(x - pos_.x), dy = std::abs(y - pos_.y);
    // Each of the n steps plots before it moves, so the end point is left out; a following LineTo
    // plots it as its own start. In a chain of lines no joint is thus drawn twice by the stepping.
    int n = std::max(dx, dy);
    int sx = pos_.x > x ? -1 : 1, sy = pos_.y > y ? -1 : 1;
    int px = pos_.x, py = pos_.y;
    if (dx < dy) {
      int e = 2 * dx - dy;
      for (int i = 0; i < n; ++i) {
        PlotPen(px, py);
        if (e > 0) {
          px += sx;
          e += 2 * (dx - dy);
        } else {
          e += 2 * dx;
        }
        py += sy;
      }
    } else {
      // e decides when the minor axis steps too. From (0, 0) to (4, 2) it starts at 0 and the
      // points are (0, 0), (1, 0), (2, 1), (3, 1). The branch above is the same with the axes
      // swapped, for lines taller than wide.
      int e = 2 * dy - dx;
      for (int i = 0; i < n; ++i) {
        PlotPen(px, py);
        px += sx;
        if (e > 0) {
          py += sy;
          e += 2 * (dy - dx);
        } else {
          e += 2 * dy;
        }
      }
    }
  }
  // The position moves even with a null pen, which makes LineTo usable as a plain move.
  pos_ = {x, y};
}

// spans[i] is the inclusive column range of row top + i (logical). The brush
// fills every span; the pen draws the pixels of a span that its neighbours
// above or below do not cover, and both ends of every span.
void DC::DrawSpans(int top, std::span<const std::pair<int, int>> spans) {
  const int n = static_cast<int>(spans.size());
  const bool fill = brush_.style != Brush::Null, outline = pen_.style != Pen::Null;
  const Pixel fillValue = ToPixel(brush_.color), penValue = ToPixel(pen_.color);
  // Rows outside the shape cover nothing, so the first and last rows are outlined over their whole
  // length.
  auto covers = [&](int row, int x) {
    return row >= 0 && row < n && spans[row].first <= x && x <= spans[row].second;
  };
  for (int i = 0; i < n; ++i) {
    auto [a, b] = spans[static_cast<size_t>(i)];
    // A reversed range marks an empty row; covers() is false for it too, so the rows next to it
    // get a closed edge.
    if (a > b) continue;
    int y = top + i + origin_.y;
    if (fill) HSpan(a + origin_.x, b + origin_.x, y, fillValue);
    if (!outline) continue;
    for (int x = a; x <= b; ++x) {
      // The outline goes over the fill and is one pixel thick whatever the pen's width, as it uses
      // Plot and not PlotPen.
      if (x == a || x == b || !covers(i - 1, x) || !covers(i + 1, x)) Plot(x + origin_.x, y, penValue);
    }
  }
}

namespace {

// Inclusive column range of each row of the ellipse inscribed in a w x h box
// whose top-left is (0, 0); rows and columns sample pixel centres.
std::vector<std::pair<int, int>> EllipseSpans(int w, int h) {
  std::vector<std::pair<int, int>> spans(static_cast<size_t>(std::max(h, 0)));
  if (w <= 0 || h <= 0) return spans;
  const double a = w / 2.0, b = h / 2.0;
  for (int i = 0; i < h; ++i) {
    // For a 4 x 4 box, row 0 has dy = -0.75 and half about 1.32, giving columns 1 to 2; row 1 has
    // dy = -0.25 and half about 1.94, giving 0 to 3.
    double dy = (i + 0.5 - b) / b;
    double half = a * std::sqrt(std::max(0.0, 1.0 - dy * dy));
    int x0 = static_cast<int>(std::ceil(a - half - 0.5));
    int x1 = static_cast<int>(std::floor(a + half - 0.5));
    if (x0 > x1) {  // no pixel centre inside: keep the middle column(s) so the outline stays closed
      // Reached for even widths alone, as an odd width has a pixel centre on the axis. For w = 2
      // this gives columns 0 and 1.
      x0 = static_cast<int>(std::floor(a - 0.5));
      x1 = static_cast<int>(std::ceil(a - 0.5));
    }
    spans[static_cast<size_t>(i)] = {std::max(x0, 0), std::min(x1, w - 1)};
  }
  return spans;
}

}  // namespace

void DC::Rectangle(const Rect& r) {
  if (r.empty()) return;
  // Spans are inclusive and the rectangle's right edge is not, hence right - 1.
  std::vector<std::pair<int, int>> spans(static_cast<size_t>(r.height()), {r.left, r.right - 1});
  DrawSpans(r.top, spans);
}

void DC::Ellipse(const Rect& r) {
  if (r.empty()) return;
  auto spans = EllipseSpans(r.width(), r.height());
  for (auto& s : spans) s = {s.first + r.left, s.second + r.left};
  DrawSpans(r.top, spans);
}

void DC::RoundRect(const Rect& r, int cornerWidth, int cornerHeight) {
  if (r.empty()) return;
  int cw = std::clamp(cornerWidth, 0, r.width()), ch = std::clamp(cornerHeight, 0, r.height());
  // A corner less than 2 pixels wide or high has no half to curve.
  if (cw < 2 || ch < 2) {
    Rectangle(r);
    return;
  }
  auto corner = EllipseSpans(cw, ch);
  std::vector<std::pair<int, int>> spans(static_cast<size_t>(r.height()));
  for (int i = 0; i < r.height(); ++i) {
    // j is the row of the corner ellipse to follow, or -1 for the straight part between the
    // corners. With height 10 and ch 4, rows 0 and 1 take ellipse rows 0 and 1, rows 8 and 9 take
    // 2 and 3, and rows 2 to 7 have no indent. The left indent is mirrored on the right.
    int j = -1;
    if (i < ch / 2) j = i;
    else if (r.height() - 1 - i < ch / 2) j = ch - (r.height() - i);
    int indent = j < 0 ? 0 : corner[static_cast<size_t>(j)].first;
    spans[static_cast<size_t>(i)] = {r.left + indent, r.right - 1 - indent};
  }
  DrawSpans(r.top, spans);
}

void DC::FillRect(const Rect& r, Color c) {
  Pixel v = ToPixel(c);
  Rect d = r.offset(origin_.x, origin_.y);
  // The plat:: is needed: inside the class the plain name finds the member.
  for (const Rect& clip : clip_) plat::FillRect(*surface_, d, v, clip);
}

void DC::FrameRect(const Rect& r, Color c) {
  if (r.empty()) return;
  FillRect({r.left, r.top, r.right, r.top + 1}, c);
  FillRect({r.left, r.bottom - 1, r.right, r.bottom}, c);
  FillRect({r.left, r.top, r.left + 1, r.bottom}, c);
  FillRect({r.right - 1, r.top, r.right, r.bottom}, c);
}

void DC::DrawEdge(const Rect& r, Edge edge, bool mono) {
  using namespace syscolor;
  if (r.empty()) return;
  // Each ring: colour of the top and left sides, then of the bottom and right sides.
  auto ring = [&](const Rect& q, Color topLeft, Color bottomRight) {
    if (q.empty()) return;
    // The top and left sides stop one pixel short, so the top right and bottom left corners take
    // the bottomRight colour.
    FillRect({q.left, q.top, q.right - 1, q.top + 1}, topLeft);
    FillRect({q.left, q.top, q.left + 1, q.bottom - 1}, topLeft);
    FillRect({q.left, q.bottom - 1, q.right, q.bottom}, bottomRight);
    FillRect({q.right - 1, q.top, q.right, q.bottom}, bottomRight);
  };
  if (mono) {
    Color c = GetSysColor(kWindowFrame);
    ring(r, c, c);
    if (edge == Edge::Raised || edge == Edge::Sunken) ring({r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, c, c);
    return;
  }
  Color light = GetSysColor(kButtonHighlight), face = GetSysColor(kLight);
  Color shadow = GetSysColor(kButtonShadow), dark = GetSysColor(kDarkShadow);
  Rect inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  switch (edge) {
    case Edge::Raised:
      ring(r, face, dark);
      ring(inner, light, shadow);
      break;
    case Edge::Sunken:
      ring(r, shadow, light);
      ring(inner, dark, face);
      break;
    case Edge::RaisedOuter:
      ring(r, light, shadow);
      break;
    case Edge::SunkenOuter:
      ring(r, shadow, light);
      break;
  }
}

void DC::DrawFocusRect(const Rect& r) {
  if (r.empty()) return;
  // Every other pixel of the border, by the parity of x + y so corners join up.
  auto dot = [&](int x, int y) {
    if (((x + y) & 1) != 0) return;
    int dx = x + origin_.x, dy = y + origin_.y;
    for (const Rect& clip : clip_) {
      if (clip.contains({dx, dy})) {
        // Inverting the low 15 bits means that a second call with the same rectangle, origin and
        // clip restores the pixels. Each dot must therefore be flipped just once per call, hence
        // the return here.
        surface_->line(dy)[dx] ^= 0x7FFF;
        return;
      }
    }
  };
  for (int x = r.left; x < r.right; ++x) {
    dot(x, r.top);
    // In a rectangle one row high both edges are the same row, and a second flip would undo the
    // first. The column loop below guards against this likewise and skips the corner rows done
    // here.
    if (r.bottom - 1 != r.top) dot(x, r.bottom - 1);
  }
  for (int y = r.top + 1; y < r.bottom - 1; ++y) {
    dot(r.left, y);
    if (r.right - 1 != r.left) dot(r.right - 1, y);
  }
}

void DC::BitBlt(int x, int y, int w, int h, const Surface& src, int sx, int sy) {
  for (const Rect& clip : clip_) Blit(*surface_, x + origin_.x, y + origin_.y, src, sx, sy, w, h, clip);
}

void DC::BitBlt(int x, int y, int w, int h, const DC& src, int sx, int sy) {
  // The source position is logical in src, so its origin is added; its clip plays no part.
  BitBlt(x, y, w, h, src.surface(), sx + src.origin_.x, sy + src.origin_.y);
}

void DC::StretchBlt(int x, int y, int w, int h, const Surface& src, int sx, int sy, int sw, int sh) {
  for (const Rect& clip : clip_)
    StretchBlit(*surface_, x + origin_.x, y + origin_.y, w, h, src, sx, sy, sw, sh, clip);
}

void DC::StretchBlt(int x, int y, int w, int h, const DC& src, int sx, int sy, int sw, int sh) {
  StretchBlt(x, y, w, h, src.surface(), sx + src.origin_.x, sy + src.origin_.y, sw, sh);
}

void DC::TransparentBlt(int x, int y, int w, int h, const Surface& src, int sx, int sy, int sw, int sh,
                        Color key) {
  const Pixel k = ToPixel(key);
  for (const Rect& clip : clip_) {
    // Equal positive sizes need no scaling and take the plain copy; other sizes, zero or negative
    // ones too, go to StretchBlit.
    if (w == sw && h == sh && w > 0 && h > 0)
      Blit(*surface_, x + origin_.x, y + origin_.y, src, sx, sy, w, h, clip, k);
    else
      StretchBlit(*surface_, x + origin_.x, y + origin_.y, w, h, src, sx, sy, sw, sh, clip, k);
  }
}

void DC::TransparentBlt(int x, int y, int w, int h, const DC& src, int sx, int sy, int sw, int sh,
                        Color key) {
  TransparentBlt(x, y, w, h, src.surface(), sx + src.origin_.x, sy + src.origin_.y, sw, sh, key);
}

}  // namespace plat
