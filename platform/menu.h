// Menus: popup menus tracked in a modal loop that returns the chosen
// command, and the temporary menu bar that the title menu puts over the top
// of the screen while it runs.
//
// A menu is a table of items: a text with a command, a separator (empty text,
// command 0) or a title with a submenu (the menu bar's popups). In texts "&&"
// shows one '&'; a single '&' (a mnemonic mark) is not shown.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/color.h"
#include "platform/window.h"

namespace plat {

struct MenuItem {
  std::string_view text;
  int command = 0;
  std::span<const MenuItem> popup = {};  // the submenu of a menu bar title
  bool separator() const { return text.empty() && command == 0 && popup.empty(); }
};
using Menu = std::span<const MenuItem>;

// The text as shown: "&&" becomes '&', other '&' marks go.
std::string MenuDisplayText(std::string_view text);

struct PopupResult {
  int command = 0;      // 0: dismissed without a choice
  Point dismissPoint;   // screen position of the stylus message that dismissed it
  bool byStylus = false;  // dismissed by a stylus press outside the menu (else by a key or quit)
};

// Shows the menu with its top-left at the screen point (moved to stay on the
// screen), owned by owner, and runs a modal loop: the stylus highlights items
// and lifting it on one chooses it; Up, Down, Return and Escape work too; a
// press outside the menu dismisses it. Other messages are dispatched meanwhile.
PopupResult TrackPopupMenu(Menu menu, Point screen, WindowId owner);

// --- the menu bar
struct MenuBarOptions {
  // Right edges of the title zones in design pixels, each scaled as
  // trunc(edge * dpi / 96); a zone too narrow for its title and 2 pixels
  // (scaled) each side grows to hold them and moves the zones after it right.
  // Without edges each zone is its title and 6 pixels each side.
  std::vector<int> zoneEdges;
  std::optional<Color> background;  // else the system menu colour
};

// A hidden top-level window over the top of the screen, the screen's width
// wide and MenuBarAllowance() high, showing the popups' titles; owned by owner.
WindowId CreateMenuBar(WindowId owner, Menu popups, const MenuBarOptions& options = {});
int MenuBarCount(WindowId bar);
Menu MenuBarPopup(WindowId bar, int index);  // empty when out of range
Rect MenuBarZone(WindowId bar, int index);   // client pixels; its bottom is the bar's height
// Shows title `index` highlighted (-1: none).
void MenuBarSetHot(WindowId bar, int index);
bool IsMenuBar(WindowId w);

}  // namespace plat
