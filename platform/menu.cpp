/*
 * Draws and runs popup menus, and draws a menu bar whose zones a caller can look up. Each menu
 * window is a plain window of one of two classes; its items and highlight live in a map keyed by
 * window, filled just after the window is created and erased on kDestroy. TrackPopupMenu runs its
 * own message loop until an item is chosen or the menu is dismissed, and returns the command
 * rather than sending it. The bar takes no presses itself: callers use MenuBarZone, MenuBarPopup
 * and MenuBarSetHot to find a title, fetch its menu and highlight it.
 */
#include "platform/menu.h"

#include <algorithm>

#include "platform/control_state.h"
#include "platform/core/diagnostics.h"
#include "platform/dialog.h"
#include "platform/font.h"
#include "platform/nesting.h"
#include "platform/syscolor.h"

namespace plat {

using detail::Scaled;

namespace {

constexpr std::string_view kPopupClass = "#popupmenu";
constexpr std::string_view kMenuBarClass = "#menubar";

int TextHeight() {
  auto f = DefaultFont();
  return f ? f->metrics().height : 12;
}
// Measures the text as drawn, without its markers. With no font it allows 6 pixels a byte of the
// raw text, so "&File" counts as 30.
int TextWidth(std::string_view s) {
  auto f = DefaultFont();
  return f ? f->TextWidth(Utf8ToU32(MenuDisplayText(s))) : static_cast<int>(s.size()) * 6;
}

// --- popup menus

struct PopupState {
  Menu menu;
  // Index into menu.items' order, -1 for none. ItemAt and NextItem give no separator, so Return
  // can take the hot item unchecked.
  int hot = -1;
};

detail::StateMap<PopupState>& Popups() {
  static detail::StateMap<PopupState> map;
  return map;
}

// Painting, hit testing and the window's height all rely on this one function, so they agree on
// where an item lies.
int ItemHeight(const MenuItem& item) { return item.separator() ? Scaled(7) : TextHeight() + Scaled(6); }

// Items are stacked inside a frame of one pixel, which is why y starts at 1 and TrackPopupMenu
// starts its height at 2. The index must be within the menu.
Rect ItemRect(WindowId w, const PopupState& s, int index) {
  int y = 1;
  for (int i = 0; i < index; ++i) y += ItemHeight(s.menu[static_cast<size_t>(i)]);
  return {1, y, GetClientRect(w).width() - 1, y + ItemHeight(s.menu[static_cast<size_t>(index)])};
}

// Gives -1 for a point outside the window, on the frame or on a separator, so callers need only
// test for a negative index.
int ItemAt(WindowId w, const PopupState& s, Point p) {
  if (!GetClientRect(w).contains(p)) return -1;
  for (int i = 0; i < static_cast<int>(s.menu.size()); ++i)
    if (ItemRect(w, s, i).contains(p)) return s.menu[static_cast<size_t>(i)].separator() ? -1 : i;
  return -1;
}

// Stylus moves within one item change nothing and so cause no repaint.
void SetHot(WindowId w, PopupState& s, int hot) {
  if (s.hot == hot) return;
  s.hot = hot;
  InvalidateRect(w, nullptr, false);
}

intptr_t PopupProc(WindowId w, uint32_t message, uintptr_t wp, intptr_t lp) {
  // Null until TrackPopupMenu has made the state, and again once kDestroy has erased it; painting
  // then draws only the empty frame.
  PopupState* s = Popups().Find(w);
  switch (message) {
    case msg::kDestroy:
      Popups().Erase(w);
      return 0;
    case msg::kEraseBackground:
      // kPaint fills the whole client area itself, so there is nothing to erase first.
      return 1;
    case msg::kPaint: {
      DC dc = BeginPaint(w);
      const Rect r = GetClientRect(w);
      dc.FillRect(r, GetSysColor(syscolor::kMenu));
      dc.FrameRect(r, GetSysColor(syscolor::kWindowFrame));
      for (int i = 0; s && i < static_cast<int>(s->menu.size()); ++i) {
        const MenuItem& item = s->menu[static_cast<size_t>(i)];
        const Rect ir = ItemRect(w, *s, i);
        if (item.separator()) {
          const int y = (ir.top + ir.bottom) / 2;
          dc.FillRect({ir.left + Scaled(2), y, ir.right - Scaled(2), y + 1}, GetSysColor(syscolor::kButtonShadow));
          continue;
        }
        const bool hot = i == s->hot;
        if (hot) dc.FillRect(ir, GetSysColor(syscolor::kHighlight));
        Rect tr{ir.left + Scaled(8), ir.top, ir.right - Scaled(4), ir.bottom};
        detail::DrawLabel(dc, MenuDisplayText(item.text), tr, text::kLeft,
                          GetSysColor(hot ? syscolor::kHighlightText : syscolor::kMenuText));
      }
      EndPaint(w);
      return 0;
    }
    default:
      return DefWindowProc(w, message, wp, lp);
  }
}

// Moves the highlight by step (1 or -1), wrapping round and passing over separators. Adding n
// keeps the remainder from going negative: from item 0 of 3, step -1 gives (0 - 1 + 3) % 3 = 2.
// With nothing hot, down starts at the first item and up at the last. The count of tries ends the
// search in a menu of separators alone, leaving the highlight as it was.
void NextItem(PopupState& s, WindowId w, int step) {
  const int n = static_cast<int>(s.menu.size());
  int i = s.hot;
  for (int tries = 0; tries < n; ++tries) {
    i = i < 0 ? (step > 0 ? 0 : n - 1) : (i + step + n) % n;
    if (!s.menu[static_cast<size_t>(i)].separator()) {
      SetHot(w, s, i);
      return;
    }
  }
}

// --- the menu bar

struct BarState {
  Menu popups;
  // One zone for each entry of popups, in the same order: painting uses a zone's index to find its
  // title.
  std::vector<Rect> zones;
  std::optional<Color> background;
  int hot = -1;
};

detail::StateMap<BarState>& Bars() {
  static detail::StateMap<BarState> map;
  return map;
}

intptr_t BarProc(WindowId w, uint32_t message, uintptr_t wp, intptr_t lp) {
  BarState* s = Bars().Find(w);
  switch (message) {
    case msg::kDestroy:
      Bars().Erase(w);
      return 0;
    case msg::kEraseBackground:
      return 1;
    case msg::kSize:
      // Only the bottoms follow a new height; the side edges stay as CreateMenuBar laid them out.
      if (s)
        for (Rect& z : s->zones) z.bottom = GetClientRect(w).height();
      return 0;
    case msg::kPaint: {
      DC dc = BeginPaint(w);
      const Rect r = GetClientRect(w);
      dc.FillRect(r, s && s->background ? *s->background : GetSysColor(syscolor::kMenu));
      dc.FillRect({r.left, r.top, r.right, r.top + 1}, GetSysColor(syscolor::kButtonShadow));
      for (int i = 0; s && i < static_cast<int>(s->zones.size()); ++i) {
        const Rect z = s->zones[static_cast<size_t>(i)];
        const bool hot = i == s->hot;
        // Starts one pixel down to leave the shadow line along the top visible.
        if (hot) dc.FillRect({z.left, z.top + 1, z.right, z.bottom}, GetSysColor(syscolor::kHighlight));
        // On a background of the caller's the titles are button captions: the
        // menu text colour may be too close to it (red on dark red at night).
        const int ink = hot ? syscolor::kHighlightText : s->background ? syscolor::kButtonText : syscolor::kMenuText;
        detail::DrawLabel(dc, MenuDisplayText(s->popups[static_cast<size_t>(i)].text), z, text::kCenter,
                          GetSysColor(ink));
      }
      EndPaint(w);
      return 0;
    }
    default:
      return DefWindowProc(w, message, wp, lp);
  }
}

// Called before each menu window is created, since Shutdown clears the registered classes.
void RegisterMenuClasses() {
  if (!IsWindowClassRegistered(kPopupClass)) RegisterWindowClass({std::string(kPopupClass), PopupProc});
  if (!IsWindowClassRegistered(kMenuBarClass)) RegisterWindowClass({std::string(kMenuBarClass), BarProc});
}

}  // namespace

// Drops single ampersands and turns a doubled one into one: "&Save && Exit" becomes "Save & Exit".
// One at the very end is dropped too.
std::string MenuDisplayText(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&') {
      if (i + 1 < text.size() && text[i + 1] == '&') {
        out.push_back('&');
        ++i;
      }
      continue;
    }
    out.push_back(text[i]);
  }
  return out;
}

PopupResult TrackPopupMenu(Menu menu, Point screen, WindowId owner) {
  PopupResult result;
  if (menu.empty()) return result;
  if (DrawingUnderWay()) {  // no nested loop inside a paint
    ProgramError("a popup menu asked for while a form draws");
    return result;
  }
  RegisterMenuClasses();
  int width = 0, height = 2;
  for (const MenuItem& item : menu) {
    width = std::max(width, TextWidth(item.text));
    height += ItemHeight(item);
  }
  width += Scaled(8) + Scaled(16);
  const Rect sb = Screen().bounds();
  // Shifts the menu to fit on the screen: 100 wide, asked for at x 300 on a screen of 320, it
  // opens at 220. The inner max keeps the upper bound from falling below 0, which std::clamp does
  // not allow; a menu too wide starts at 0.
  const int x = std::clamp(screen.x, 0, std::max(0, sb.width() - width));
  const int y = std::clamp(screen.y, 0, std::max(0, sb.height() - height));
  CreateParams cp;
  cp.className = std::string(kPopupClass);
  cp.owner = owner && IsWindow(owner) ? GetTopLevel(owner) : 0;
  cp.style = style::kNoActivate;
  cp.rect = Rect::FromSize(x, y, width, height);
  const WindowId w = CreateWindow(cp);
  if (!w) return result;
  PopupState& s = Popups().Make(w);
  // Set before the window shows, so that its first paint has the items.
  s.menu = menu;
  ShowWindow(w, true);
  BringWindowToTop(w);
  // Capture makes Route send all stylus input here, which is how a press outside the menu is
  // noticed.
  const WindowId oldCapture = SetCapture(w);
  (void)oldCapture;

  EnterNestedLoop();
  bool done = false;
  Message m;
  while (!done) {
    // False on a quit or a failed run. Both stay set, so the loops outside this one end as well,
    // and the result carries no command.
    if (!GetMessage(m)) break;
    // Looked up afresh for each message: one dispatched below may have destroyed the window and
    // its state with it.
    PopupState* st = Popups().Find(w);
    if (!st) break;
    const Point local = ScreenToClient(w, m.point);
    switch (m.message) {
      case msg::kLButtonDown:
      case msg::kLButtonDoubleClick:
        if (!GetClientRect(w).contains(local)) {
          // Kept in screen coordinates, so the caller can tell what the dismissing press hit; the
          // press itself is not passed on.
          result.dismissPoint = m.point;
          result.byStylus = true;
          done = true;
        } else {
          SetHot(w, *st, ItemAt(w, *st, local));
        }
        break;
      case msg::kMouseMove:
        SetHot(w, *st, ItemAt(w, *st, local));
        break;
      // The release chooses, not the press: the stylus may slide to another item first. Released
      // on a separator or outside, it leaves the menu open.
      case msg::kLButtonUp: {
        const int item = ItemAt(w, *st, local);
        if (item >= 0) {
          result.command = st->menu[static_cast<size_t>(item)].command;
          done = true;
        }
        break;
      }
      case msg::kKeyDown: {
        const int k = static_cast<int>(m.wparam);
        if (k == key::kUp) NextItem(*st, w, -1);
        else if (k == key::kDown) NextItem(*st, w, 1);
        // The chord that leaves a form closes the menu alone, as Escape does.
        else if (k == key::kEscape || (IsModalEscapeChord(m) && !IsKeyRepeat(m.lparam))) done = true;
        else if (k == key::kReturn && st->hot >= 0) {
          result.command = st->menu[static_cast<size_t>(st->hot)].command;
          done = true;
        }
        break;
      }
      // Keys are routed to the focus window, not to the menu, so these are swallowed here to keep
      // them from the form behind.
      case msg::kKeyUp:
      case msg::kChar:
      case msg::kMouseWheel:  // nothing under an open menu turns
      case msg::kRButtonDown:
      case msg::kRButtonUp:
        break;
      default:
        // Paints, timers and the rest still reach their windows while the menu is open.
        TranslateMessage(m);
        DispatchMessage(m);
        break;
    }
  }
  LeaveNestedLoop();
  if (GetCapture() == w) ReleaseCapture();
  DestroyWindow(w);
  return result;
}

WindowId CreateMenuBar(WindowId owner, Menu popups, const MenuBarOptions& options) {
  RegisterMenuClasses();
  const Rect sb = Screen().bounds();
  CreateParams cp;
  cp.className = std::string(kMenuBarClass);
  cp.owner = owner && IsWindow(owner) ? GetTopLevel(owner) : 0;
  cp.style = style::kNoActivate;
  const int height = MenuBarAllowance();
  cp.rect = {0, 0, sb.width(), height};
  const WindowId w = CreateWindow(cp);
  if (!w) return 0;
  BarState& s = Bars().Make(w);
  s.popups = popups;
  s.background = options.background;
  // Zones adjoin: each starts where the last ended. Given edges are distances from the bar's left,
  // not widths. At scale 1 with an edge of 60, a first title 50 wide ends at 60, while one 70 wide
  // ends at 74 and pushes the next zone along.
  int left = 0;
  for (size_t i = 0; i < popups.size(); ++i) {
    int right;
    if (i < options.zoneEdges.size()) {
      // The given edge, unless the title and a margin of 2 each side need more.
      right = std::max(left + TextWidth(popups[i].text) + Scaled(4),
                       static_cast<int>(options.zoneEdges[i] * DisplayScale()));
    } else {
      right = left + TextWidth(popups[i].text) + Scaled(12);
    }
    s.zones.push_back({left, 0, right, height});
    left = right;
  }
  return w;
}

int MenuBarCount(WindowId bar) {
  BarState* s = Bars().Find(bar);
  return s ? static_cast<int>(s->popups.size()) : 0;
}

// An unknown bar or an index out of range gives an empty menu, which TrackPopupMenu returns from
// at once.
Menu MenuBarPopup(WindowId bar, int index) {
  BarState* s = Bars().Find(bar);
  if (!s || index < 0 || index >= static_cast<int>(s->popups.size())) return {};
  return s->popups[static_cast<size_t>(index)].popup;
}

Rect MenuBarZone(WindowId bar, int index) {
  BarState* s = Bars().Find(bar);
  if (!s || index < 0 || index >= static_cast<int>(s->zones.size())) return {};
  return s->zones[static_cast<size_t>(index)];
}

// The index is not checked against the zones: one that matches none, such as -1, clears the
// highlight.
void MenuBarSetHot(WindowId bar, int index) {
  BarState* s = Bars().Find(bar);
  if (!s || s->hot == index) return;
  s->hot = index;
  InvalidateRect(bar, nullptr, false);
}

bool IsMenuBar(WindowId w) { return Bars().Find(w) != nullptr && IsWindow(w); }

}  // namespace plat
