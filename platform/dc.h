// Device contexts: where drawing goes and with what.
//
// A DC draws on a surface through a clip: for a window, its visible part of
// the screen (parts covered by windows above it and by its own children are
// left out) narrowed by IntersectClip; for a plain surface, the whole surface.
// Coordinates are logical: (0, 0) is the window's client origin or the
// surface's top-left. Reading (the source of a blit, GetPixel) is limited only
// by the source surface's bounds, so a window DC reads what the screen shows.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/color.h"
#include "platform/font.h"
#include "platform/geometry.h"
#include "platform/surface.h"

namespace plat {

struct Pen {
  enum Style { Solid, Null };
  Style style = Solid;
  int width = 1;
  Color color = kBlack;
};

struct Brush {
  enum Style { Solid, Null };
  Style style = Solid;
  Color color = kWhite;
};

enum class BackMode { Opaque, Transparent };

// Edges of DrawEdge: raised (light above and left, dark below and right) or
// sunken, each with an outer and an inner line.
enum class Edge { Raised, Sunken, RaisedOuter, SunkenOuter };

// DrawText layout flags.
namespace text {
constexpr uint32_t kLeft = 0, kCenter = 1, kRight = 2;     // horizontal
constexpr uint32_t kTop = 0, kVCenter = 4, kBottom = 8;    // vertical, of the whole block
constexpr uint32_t kWordBreak = 16;    // break lines at blanks to fit the width
constexpr uint32_t kSingleLine = 32;   // line breaks are not honoured
constexpr uint32_t kNoClip = 64;       // draw outside the rectangle too
constexpr uint32_t kCalcRect = 128;    // only measure: the rectangle's bottom (and right) grow to fit
}  // namespace text

// One run of text a DC drew, in surface coordinates: what a watcher sees.
struct TextDraw {
  Size surface;   // the size of the surface drawn on
  std::u32string text;
  Rect ink;       // the glyphs' cells, before any clip
  Rect box;       // the rectangle it was laid out in; empty when drawn unclipped
  Rect visible;   // the bounds of what the DC may draw on
  int lineHeight = 0;  // the font's line height in pixels
};
using TextDrawWatcher = std::function<void(const TextDraw&)>;
// Installs a watcher of every text draw (tests); returns the one before.
TextDrawWatcher SetTextDrawWatcher(TextDrawWatcher watcher);

class DC {
 public:
  // A DC on a plain surface, clipped to it.
  explicit DC(Surface& surface);
  // A DC on part of a surface: logical (0, 0) lies at origin, drawing stays within visible.
  DC(Surface& surface, Point origin, Region visible);

  Surface& surface() const { return *surface_; }
  Point origin() const { return origin_; }

  // --- state; each setter returns the previous value
  Pen SetPen(const Pen& pen);
  Brush SetBrush(const Brush& brush);
  std::shared_ptr<const Font> SetFont(std::shared_ptr<const Font> font);  // null: the default font
  Color SetTextColor(Color c);
  Color SetBackColor(Color c);
  BackMode SetBackMode(BackMode mode);
  const Pen& pen() const { return pen_; }
  const Brush& brush() const { return brush_; }
  const Font* font() const { return font_.get(); }  // null only when no font file exists
  std::shared_ptr<const Font> fontHandle() const { return font_; }
  Color textColor() const { return textColor_; }
  Color backColor() const { return backColor_; }
  BackMode backMode() const { return backMode_; }

  // --- clip (logical coordinates)
  void IntersectClip(const Rect& r);
  void ResetClip();          // back to the visible area the DC was made with
  // A window's DC taken again where the window now lies and as much of it as
  // now shows (RefreshWindowDC); the clip set on it moves with it.
  void Reposition(Point origin, Region visible);
  Rect ClipBox() const;      // bounds of what can be drawn, logical

  // --- pixels and lines
  void SetPixel(int x, int y, Color c);
  void SetPixelValue(int x, int y, Pixel v);
  Color GetPixel(int x, int y) const;  // black outside the surface
  // A line with the pen, both end points included, stepped as the surface
  // line algorithm of the drawing code does (x-major when dx >= dy).
  void Line(int x1, int y1, int x2, int y2);
  void MoveTo(int x, int y) { pos_ = {x, y}; }
  void LineTo(int x, int y);  // from the current position, end point left out

  // --- shapes: the brush fills the inside, the pen draws the outline; the
  // shape covers r.left <= x < r.right, r.top <= y < r.bottom.
  void Rectangle(const Rect& r);
  void RoundRect(const Rect& r, int cornerWidth, int cornerHeight);
  void Ellipse(const Rect& r);
  void FillRect(const Rect& r, Color c);  // no outline
  void FrameRect(const Rect& r, Color c);
  void DrawEdge(const Rect& r, Edge edge, bool mono = false);
  // Dotted rectangle drawn by inverting pixels: drawing it twice restores them.
  void DrawFocusRect(const Rect& r);

  // --- copies; logical coordinates on both sides. A DC source reads its surface.
  void BitBlt(int x, int y, int w, int h, const Surface& src, int sx, int sy);
  void BitBlt(int x, int y, int w, int h, const DC& src, int sx, int sy);
  // Negative extents mirror (see StretchBlit in platform/surface.h).
  void StretchBlt(int x, int y, int w, int h, const Surface& src, int sx, int sy, int sw, int sh);
  void StretchBlt(int x, int y, int w, int h, const DC& src, int sx, int sy, int sw, int sh);
  // Leaves out source pixels of the key colour (compared as 5-5-5 pixels).
  void TransparentBlt(int x, int y, int w, int h, const Surface& src, int sx, int sy, int sw, int sh,
                      Color key);
  void TransparentBlt(int x, int y, int w, int h, const DC& src, int sx, int sy, int sw, int sh,
                      Color key);

  // --- text in the current font and text colour; with an opaque background
  // mode each line's cell is first filled with the back colour.
  Size TextExtent(std::u32string_view text) const;
  void TextOut(int x, int y, std::u32string_view text);  // (x, y) is the cell's top-left
  // Lays the text out in r; returns the height of the laid-out text.
  int DrawText(std::u32string_view text, Rect& r, uint32_t flags);

  // Clip rectangles in surface coordinates (for code that writes pixels itself).
  const std::vector<Rect>& clipRects() const { return clip_; }

 private:
  void UpdateClip();
  void Plot(int x, int y, Pixel v);  // device coordinates, clipped
  void PlotPen(int x, int y);        // logical, pen width
  void HSpan(int x0, int x1, int y, Pixel v);  // device, inclusive x1
  void DrawSpans(int top, std::span<const std::pair<int, int>> spans);
  void Glyphs(int x, int y, std::u32string_view text, const Rect& clip);

  Surface* surface_;
  Point origin_;
  Region visible_;
  std::optional<Rect> userClip_;  // device coordinates
  std::vector<Rect> clip_;        // visible_ narrowed by userClip_
  Pen pen_;
  Brush brush_;
  std::shared_ptr<const Font> font_;
  Color textColor_ = kBlack, backColor_ = kWhite;
  BackMode backMode_ = BackMode::Opaque;
  Point pos_;
};

}  // namespace plat
