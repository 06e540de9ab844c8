// Popup menus and the menu bar, driven by scripted taps and keys.
#include <gtest/gtest.h>

#include <array>

#include "platform/dialog.h"
#include "platform/font.h"
#include "platform/menu.h"
#include "platform/syscolor.h"
#include "tests/platform_dialogs/rig.h"

using namespace plat;

namespace {

constexpr std::array<MenuItem, 5> kTools = {{
    {"Wizard", 1011}, {"NightMode", 1036}, {"", 0}, {"Comets&&Asteroids", 1028}, {"&Quit", 1035}}};
constexpr std::array<MenuItem, 2> kAssistants = {{{"Finder", 1014}, {"Moon", 1008}}};
constexpr std::array<MenuItem, 2> kSettings = {{{"Preferences", 1001}, {"Location", 1002}}};
constexpr std::array<MenuItem, 3> kBar = {{{"Tools", 0, kTools}, {"Assistants", 0, kAssistants}, {"Settings", 0, kSettings}}};

TEST(Menu, DisplayTextUndoublesAmpersandsAndDropsMarks) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"Comets&&Asteroids", "Comets&Asteroids"}, {"&Quit", "Quit"}, {"Day&&&Night", "Day&Night"}, {"&", ""}};
  for (const Case& c : cases) EXPECT_EQ(MenuDisplayText(c.in), c.out) << c.in;
}

// The middle of an item of kTools shown at y = 50: items are a text line plus
// 6 pixels high, a separator 7, inside a 1-pixel frame.
int ItemY(int item) {
  const int row = DefaultFont()->metrics().height + 6;
  int y = 50 + 1;
  for (int i = 0; i < item; ++i) y += kTools[static_cast<size_t>(i)].separator() ? 7 : row;
  return y + (kTools[static_cast<size_t>(item)].separator() ? 3 : row / 2);
}

// Keys go to the focused window: a window under the menu to hold the focus.
WindowId MakeForm() {
  RegisterWindowClass({"form", DefWindowProc, kWhite});
  CreateParams cp;
  cp.className = "form";
  cp.style = style::kVisible;
  cp.rect = {0, 0, 240, 320};
  return CreateWindow(cp);
}

TEST(Menu, StylusChoosesByLiftingOnAnItem) {
  struct Case {
    const char* what;
    std::vector<int> path;  // items under the stylus: down on the first, up on the last; -1 outside
    int command;
  } cases[] = {
      {"tap", {1}, 1036},
      {"drag over the items", {0, 1, 3}, 1028},
      {"lift on the separator, then tap outside", {2, -1}, 0},
      {"tap outside", {-1}, 0},
  };
  for (const Case& c : cases) {
    Rig rig;
    std::vector<Point> path;
    for (int item : c.path) path.push_back(item < 0 ? Point{200, 300} : Point{30, ItemY(item)});
    if (c.path.size() == 2 && c.path[1] < 0) {
      rig.in().Tap(path[0].x, path[0].y);
      rig.in().Tap(200, 300);
    } else {
      rig.in().Drag(path);
    }
    const PopupResult r = TrackPopupMenu(kTools, {10, 50}, 0);
    EXPECT_EQ(r.command, c.command) << c.what;
    EXPECT_EQ(rig.h.failure(), "") << c.what;
    if (c.command == 0) {
      EXPECT_TRUE(r.byStylus) << c.what;
      EXPECT_EQ(r.dismissPoint, (Point{200, 300})) << c.what;
    }
    EXPECT_TRUE(GetTopLevelWindows().empty()) << c.what;
  }
}

TEST(Menu, KeysMoveOverSeparatorsAndChoose) {
  Rig rig;
  MakeForm();
  for (int k : {key::kDown, key::kDown, key::kDown, key::kReturn}) rig.in().Key(k);
  EXPECT_EQ(TrackPopupMenu(kTools, {10, 50}, 0).command, 1028);  // Wizard, NightMode, (separator), Comets
  rig.in().Key(key::kEscape);
  EXPECT_EQ(TrackPopupMenu(kTools, {10, 50}, 0).command, 0);
}

TEST(Menu, HighlightFollowsTheStylusAndMenuStaysOnScreen) {
  Rig rig;
  bool checked = false;
  rig.in().Press(30, ItemY(1));
  rig.h.OnIdle([&] {
    if (checked || rig.in().pendingSteps() > 0) return false;
    checked = true;
    // NightMode is highlighted, Wizard is not (left of their texts); the frame is at the popup's left.
    EXPECT_TRUE(ScreenIs(15, ItemY(1), GetSysColor(syscolor::kHighlight)));
    EXPECT_TRUE(ScreenIs(15, ItemY(0), GetSysColor(syscolor::kMenu)));
    EXPECT_TRUE(ScreenIs(10, ItemY(0), GetSysColor(syscolor::kWindowFrame)));
    rig.in().Release(30, ItemY(1));
    return true;
  });
  EXPECT_EQ(TrackPopupMenu(kTools, {10, 50}, 0).command, 1036);
  EXPECT_TRUE(checked);
  // Asked for at the bottom right corner, the menu moves up and left onto the screen.
  rig.in().Key(key::kEscape);
  bool inside = false;
  rig.h.OnIdle([&] {
    if (inside) return false;
    for (WindowId t : GetTopLevelWindows()) {
      const Rect r = GetWindowRect(t);
      inside = r.right <= 240 && r.bottom <= 320 && r.left >= 0 && r.top >= 0;
    }
    return false;
  });
  TrackPopupMenu(kTools, {230, 310}, 0);
  EXPECT_TRUE(inside);
}

TEST(MenuBar, ZonesScaleWithTheDisplayAndSpanTheBar) {
  // Short titles keep the given edges.
  constexpr std::array<MenuItem, 3> kShort = {{{"T", 0, kTools}, {"A", 0, kAssistants}, {"S", 0, kSettings}}};
  struct Case {
    int dpi;
    std::vector<Rect> zones;
  } cases[] = {
      {96, {{0, 0, 38, 26}, {38, 0, 98, 26}, {98, 0, 138, 26}}},
      {192, {{0, 0, 76, 52}, {76, 0, 196, 52}, {196, 0, 276, 52}}},
  };
  for (const Case& c : cases) {
    HarnessOptions o{240 * c.dpi / 96, 320 * c.dpi / 96, c.dpi};
    Rig rig(o);
    MenuBarOptions opt;
    opt.zoneEdges = {38, 98, 138};
    WindowId bar = CreateMenuBar(0, kShort, opt);
    ASSERT_TRUE(IsMenuBar(bar));
    EXPECT_EQ(GetWindowRect(bar), (Rect{0, 0, o.width, MenuBarAllowance()}));
    EXPECT_FALSE(IsWindowVisible(bar));
    EXPECT_EQ(MenuBarCount(bar), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(MenuBarZone(bar, i), c.zones[static_cast<size_t>(i)]) << c.dpi << " " << i;
    // A title wider than its zone widens it and moves the next zones right.
    constexpr std::array<MenuItem, 3> kLong = {{{"T", 0, kTools}, {"Assistants and more", 0, kAssistants},
                                                {"S", 0, kSettings}}};
    const WindowId wide = CreateMenuBar(0, kLong, opt);
    const int s = c.dpi / 96;
    const int text = DefaultFont()->TextWidth(U"Assistants and more");
    EXPECT_EQ(MenuBarZone(wide, 0), c.zones[0]);
    EXPECT_EQ(MenuBarZone(wide, 1).right, 38 * s + text + 4 * s);
    EXPECT_EQ(MenuBarZone(wide, 2).left, MenuBarZone(wide, 1).right);
    EXPECT_EQ(MenuBarZone(wide, 2).width(), DefaultFont()->TextWidth(U"S") + 4 * s);
    EXPECT_EQ(MenuBarPopup(bar, 1).size(), kAssistants.size());
    EXPECT_TRUE(MenuBarPopup(bar, 3).empty());
    // Moving the bar to a smaller height takes the zones' bottoms along.
    MoveWindow(bar, {0, 0, o.width, MenuBarAllowance() - 2}, false);
    EXPECT_EQ(MenuBarZone(bar, 0).bottom, MenuBarAllowance() - 2);
  }
}

TEST(MenuBar, TitleMenuFlowOpensAPopupUnderItsZoneAndIsRemovedAfterwards) {
  Rig rig;
  WindowId form = MakeForm();
  MenuBarOptions opt;
  opt.zoneEdges = {38, 98, 138};
  opt.background = Rgb(120, 0, 0);
  WindowId bar = CreateMenuBar(form, kBar, opt);
  ShowWindow(bar, true);
  MenuBarSetHot(bar, 1);
  rig.Settle();
  EXPECT_TRUE(ScreenIs(200, 10, Rgb(120, 0, 0)));
  EXPECT_TRUE(ScreenIs(40, 10, GetSysColor(syscolor::kHighlight)));
  EXPECT_EQ(GetActiveWindow(), form);  // the bar does not take the activation
  // The second popup opens at its zone's bottom-left; lifting on "Moon" chooses it.
  const Rect z = MenuBarZone(bar, 1);
  const int row = DefaultFont()->metrics().height + 6;
  rig.in().Tap(z.left + 20, z.bottom + 1 + row + row / 2);
  const PopupResult r = TrackPopupMenu(MenuBarPopup(bar, 1), {z.left, z.bottom}, form);
  EXPECT_EQ(r.command, 1008);
  DestroyWindow(bar);
  rig.Settle();
  EXPECT_EQ(GetTopLevelWindows(), std::vector<WindowId>{form});
  EXPECT_TRUE(ScreenIs(200, 10, kWhite));  // the form shows again where the bar was
}

}  // namespace
