// Text on a device context: measuring, single lines and laid-out blocks.
#include <algorithm>
#include <climits>
#include <string>

#include "platform/dc.h"

namespace plat {

namespace {

// Half the int range on each side keeps right minus left at exactly INT_MAX, so a width still fits
// in an int. Glyphs also compares its clip with this value to report that no layout rectangle
// applied.
constexpr Rect kNoClipRect{INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2};

TextDrawWatcher& Watcher() {
  static TextDrawWatcher watcher;
  return watcher;
}

// Mixes two 5-5-5 pixels by coverage a (0 to 255) of the foreground.
Pixel Blend(Pixel bg, Pixel fg, int a) {
  if (a >= 255) return fg;
  if (a <= 0) return bg;
  // Adding 127 before the division rounds to nearest: b = 0, f = 31 and a = 128 give (3968 + 127)
  // / 255 = 16, where truncation would give 15.
  auto mix = [a](int b, int f) { return (b * (255 - a) + f * a + 127) / 255; };
  int r = mix((bg >> 10) & 31, (fg >> 10) & 31);
  int g = mix((bg >> 5) & 31, (fg >> 5) & 31);
  int b = mix(bg & 31, fg & 31);
  return static_cast<Pixel>((r << 10) | (g << 5) | b);
}

// Splits text into lines that fit width (when wrapping), honouring line breaks
// unless single-line.
std::vector<std::u32string> LayOut(std::u32string_view text, const Font& font, int width, uint32_t flags) {
  std::vector<std::u32string> lines;
  std::u32string clean;
  for (char32_t c : text) {
    // Dropping carriage returns makes a CR LF pair count as one line break.
    if (c == U'\r') continue;
    clean.push_back((c == U'\n' && (flags & text::kSingleLine)) ? U' ' : c);
  }
  size_t start = 0;
  // A final line break leads to one more pass, so text ending in a break gets an empty last line,
  // and empty text still yields one line.
  while (true) {
    size_t nl = clean.find(U'\n', start);
    std::u32string para = clean.substr(start, nl == std::u32string::npos ? std::u32string::npos : nl - start);
    if (!(flags & text::kWordBreak) || (flags & text::kSingleLine)) {
      lines.push_back(para);
    } else {
      // Greedy: take words while they fit; a word wider than the line stands alone.
      std::u32string line;
      size_t i = 0;
      bool any = false;
      while (i < para.size()) {
        size_t j = i;
        while (j < para.size() && para[j] == U' ') ++j;
        size_t k = j;
        while (k < para.size() && para[k] != U' ') ++k;
        // The candidate includes the blanks before the word, so they count in the width. With
        // characters 10 pixels wide and a width of 50, "ab cd ef" keeps "ab cd" at exactly 50 and
        // moves "ef" down.
        std::u32string candidate = line + para.substr(i, k - i);
        if (!line.empty() && font.TextWidth(candidate) > width) {
          while (!line.empty() && line.back() == U' ') line.pop_back();
          lines.push_back(line);
          // Starts at j, not i, so the blanks at the break do not lead the new line.
          line = para.substr(j, k - j);
        } else {
          line = candidate;
        }
        any = true;
        i = k;
      }
      while (!line.empty() && line.back() == U' ') line.pop_back();
      if (any || para.empty()) lines.push_back(line);
    }
    if (nl == std::u32string::npos) break;
    start = nl + 1;
  }
  return lines;
}

}  // namespace

TextDrawWatcher SetTextDrawWatcher(TextDrawWatcher watcher) {
  // Passing an empty function turns watching off, because Glyphs tests for one before it reports.
  TextDrawWatcher before = std::move(Watcher());
  Watcher() = std::move(watcher);
  return before;
}

Size DC::TextExtent(std::u32string_view text) const {
  if (!font_) return {};
  return {font_->TextWidth(text), font_->metrics().height};
}

// Takes a logical cell position but a clip in surface coordinates. Both callers check font_ first,
// since it is dereferenced here without a test.
void DC::Glyphs(int x, int y, std::u32string_view text, const Rect& clip) {
  const Pixel fg = ToPixel(textColor_);
  const int baseline = y + origin_.y + font_->metrics().ascent;
  int penX = x + origin_.x;
  const bool watched = static_cast<bool>(Watcher());
  Rect ink{};
  for (char32_t c : text) {
    const Glyph& g = font_->glyph(c);
    // A glyph's top is measured upwards from the baseline: with an ascent of 12 and a top of 9,
    // the box starts 3 pixels below the cell's top.
    Rect box = Rect::FromSize(penX + g.left, baseline - g.top, g.width, g.height);
    if (watched && !box.empty()) ink = ink.empty() ? box : Union(ink, box);
    for (const Rect& vis : clip_) {
      Rect d = Intersect(Intersect(box, vis), clip);
      for (int py = d.top; py < d.bottom; ++py) {
        Pixel* row = surface_->line(py);
        // Coverage is indexed from the unclipped box, so a glyph cut at the top or left still
        // reads its own matching rows and columns.
        const uint8_t* cov = g.coverage.data() + static_cast<size_t>(py - box.top) * g.width;
        for (int px = d.left; px < d.right; ++px) row[px] = Blend(row[px], fg, cov[px - box.left]);
      }
    }
    penX += g.advance;
  }
  // Text without ink, such as blanks alone, is not reported; text that is clipped away entirely
  // still is.
  if (watched && !ink.empty()) {
    Rect visible{};
    for (const Rect& vis : clip_) visible = visible.empty() ? vis : Union(visible, vis);
    Watcher()({{surface_->width(), surface_->height()}, std::u32string(text), ink, clip == kNoClipRect ? Rect{} : clip, visible,
               font_->metrics().height});
  }
}

void DC::TextOut(int x, int y, std::u32string_view text) {
  if (!font_ || text.empty()) return;
  if (backMode_ == BackMode::Opaque) {
    Size s = TextExtent(text);
    FillRect(Rect::FromSize(x, y, s.width, s.height), backColor_);
  }
  Glyphs(x, y, text, kNoClipRect);
}

int DC::DrawText(std::u32string_view str, Rect& r, uint32_t flags) {
  if (!font_) return 0;
  auto lines = LayOut(str, *font_, r.width(), flags);
  const int lineHeight = font_->metrics().height;
  const int total = lineHeight * static_cast<int>(lines.size());
  if (flags & text::kCalcRect) {
    int widest = 0;
    for (const auto& line : lines) widest = std::max(widest, font_->TextWidth(line));
    // When wrapping, the right edge stays, as it is the width the lines were broken to.
    if (!(flags & text::kWordBreak)) r.right = r.left + widest;
    r.bottom = r.top + total;
    return total;
  }
  int y = r.top;
  // A block taller than the rectangle overflows evenly: height 40 and total 48 give an offset of
  // -4.
  if (flags & text::kVCenter) y = r.top + (r.height() - total) / 2;
  else if (flags & text::kBottom) y = r.bottom - total;
  const Rect clip = (flags & text::kNoClip) ? kNoClipRect : r.offset(origin_.x, origin_.y);
  for (const auto& line : lines) {
    const int w = font_->TextWidth(line);
    int x = r.left;
    if (flags & text::kCenter) x = r.left + (r.width() - w) / 2;
    else if (flags & text::kRight) x = r.right - w;
    if (backMode_ == BackMode::Opaque) {
      // Filled on the surface directly because the cell must also stay within the layout
      // rectangle, which the DC's own clip does not know.
      Rect cell = Intersect(Rect::FromSize(x, y, w, lineHeight).offset(origin_.x, origin_.y), clip);
      Pixel v = ToPixel(backColor_);
      for (const Rect& vis : clip_) plat::FillRect(*surface_, cell, v, vis);
    }
    Glyphs(x, y, line, clip);
    y += lineHeight;
  }
  return total;
}

}  // namespace plat
