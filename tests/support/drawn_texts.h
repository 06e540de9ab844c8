// Records every text the program draws while it lives (a watcher of the
// drawing layer), to ask afterwards where and how big a text was drawn.
#pragma once

#include <string>
#include <vector>

#include "platform/dc.h"
#include "platform/text.h"

class DrawnTexts {
 public:
  DrawnTexts() {
    before_ = plat::SetTextDrawWatcher([this](const plat::TextDraw& t) { draws_.push_back(t); });
  }
  ~DrawnTexts() { plat::SetTextDrawWatcher(before_); }
  DrawnTexts(const DrawnTexts&) = delete;
  DrawnTexts& operator=(const DrawnTexts&) = delete;

  void clear() { draws_.clear(); }
  const std::vector<plat::TextDraw>& draws() const { return draws_; }
  // The texts drawn over a rectangle of the screen (a control's), in the
  // order drawn, one drawn again straight after counted once.
  std::vector<std::string> Over(const plat::Rect& area) const {
    std::vector<std::string> out;
    for (const plat::TextDraw& t : draws_) {
      const std::string text = plat::U32ToUtf8(t.text);
      if (!plat::Intersect(t.ink, area).empty() && (out.empty() || out.back() != text)) out.push_back(text);
    }
    return out;
  }
  // The line height of the font of the last draw of exactly that text; -1
  // when it was not drawn.
  int LineHeight(const std::string& text) const {
    for (auto it = draws_.rbegin(); it != draws_.rend(); ++it)
      if (plat::U32ToUtf8(it->text) == text) return it->lineHeight;
    return -1;
  }

 private:
  std::vector<plat::TextDraw> draws_;
  plat::TextDrawWatcher before_;
};
