// Internal helpers of the control and dialog code: per-window state kept
// beside the window (never in its user data) and small drawing helpers.
// Not for use outside platform/.
#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/dc.h"
#include "platform/system.h"
#include "platform/text.h"
#include "platform/window.h"

namespace plat::detail {

// State of one kind of control, by window; entries go with msg::kDestroy.
template <class T>
class StateMap {
 public:
  T* Find(WindowId w) {
    auto it = map_.find(w);
    return it == map_.end() ? nullptr : it->second.get();
  }
  T& Make(WindowId w) {
    auto& slot = map_[w];
    slot = std::make_unique<T>();
    return *slot;
  }
  void Erase(WindowId w) { map_.erase(w); }

 private:
  std::unordered_map<WindowId, std::unique_ptr<T>> map_;
};

// A length in design pixels at the display scale, rounded, at least 1 when n > 0.
inline int Scaled(int n) {
  int v = static_cast<int>(std::lround(n * DisplayScale()));
  return (n > 0 && v < 1) ? 1 : v;
}

inline int LineHeight(const DC& dc) { return dc.font() ? dc.font()->metrics().height : 12; }

// Draws text on one line in r, vertically centred, with the given alignment (text::k...).
inline void DrawLabel(DC& dc, std::string_view utf8, Rect r, uint32_t align, Color color) {
  dc.SetTextColor(color);
  dc.SetBackMode(BackMode::Transparent);
  dc.DrawText(Utf8ToU32(utf8), r, align | text::kVCenter | text::kSingleLine);
}

// A dotted frame in one colour (the focus mark): every other pixel of the outline.
inline void DrawDottedFrame(DC& dc, const Rect& r, Color color) {
  if (r.empty()) return;
  for (int x = r.left; x < r.right; x += 2) {
    dc.SetPixel(x, r.top, color);
    dc.SetPixel(x, r.bottom - 1, color);
  }
  for (int y = r.top; y < r.bottom; y += 2) {
    dc.SetPixel(r.left, y, color);
    dc.SetPixel(r.right - 1, y, color);
  }
}

}  // namespace plat::detail

namespace plat {
// The edit and list view files register their own window classes;
// RegisterControlClasses (button.cpp) calls them.
void RegisterEditClass();
void RegisterListViewClass();
}  // namespace plat
