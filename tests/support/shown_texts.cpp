/*
 * Reads the screen's present pixels under each recorded text's ink rectangle and reports the texts
 * where every pixel equals the top-left one.
 */
#include "tests/support/shown_texts.h"

#include "platform/surface.h"
#include "platform/system.h"
#include "platform/text.h"

std::vector<std::string> TextsNotShown(const std::vector<plat::TextDraw>& texts, int* checked) {
  const plat::Surface& screen = plat::Screen();
  const plat::Rect all{0, 0, screen.width(), screen.height()};
  std::vector<std::string> unseen;
  int looked = 0;
  for (const plat::TextDraw& t : texts) {
    const plat::Rect on = plat::Intersect(t.ink, plat::Intersect(t.visible, all));
    // Clipping to the visible part and the screen must leave the ink unchanged, so a text cut by
    // one pixel is skipped and not counted.
    if (t.surface.width != screen.width() || t.surface.height != screen.height() || on != t.ink ||
        on.width() < 4 || on.height() < 4)
      continue;
    ++looked;
    bool lit = false;
    for (int y = on.top; y < on.bottom && !lit; ++y)
      for (int x = on.left; x < on.right && !lit; ++x) lit = screen.get(x, y) != screen.get(on.left, on.top);
    if (!lit) unseen.push_back(plat::U32ToUtf8(t.text));
  }
  if (checked) *checked = looked;
  return unseen;
}
