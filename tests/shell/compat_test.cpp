/*
 * Checks the small system helpers of the shell: rectangle hits, clock and sleep, keys, pen, form
 * objects addressed by id, alerts and check boxes. The tests that touch the clock, input or
 * windows first construct a plat::Harness, then drive the helper and look at its result or at the
 * window and message queue behind it. Several cases hold the helpers to 16-bit habits, where ids
 * and sleep times lose their upper bits.
 */
#include "shell/compat.h"

#include <gtest/gtest.h>

#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/harness.h"
#include "platform/window.h"
#include "shell/device_utils.h"
#include "tests/support/info_recorder.h"

namespace {

TEST(Compat, PointInRectIsHalfOpen) {
  const Rect r{10, 10, 5, 5};
  struct Case {
    int x, y, inside;
  };
  // The rectangle covers 10 to 14 on both axes, since 10 + 5 = 15 is the first coordinate outside.
  // That is why (14, 14) hits while (15, 10) and (10, 15) miss.
  for (const Case& c : {Case{10, 10, 1}, Case{14, 14, 1}, Case{15, 10, 0}, Case{10, 15, 0}, Case{9, 12, 0},
                        Case{12, 9, 0}}) {
    EXPECT_EQ(PointInRect(c.x, c.y, &r), c.inside) << c.x << "," << c.y;
  }
  const Rect edge{2147483640, 0, 100, 1};  // would wrap in 32 bits
  EXPECT_EQ(PointInRect(2147483647, 0, &edge), 1);
}

TEST(Compat, SleepIsSixteenBitAndTicksComeFromTheClock) {
  plat::Harness h;
  const uint32_t start = GetTicks();
  struct Case {
    uint32_t ask, slept;
  };
  // The request is taken modulo 65536: 70000 - 65536 = 4464, and 65536 itself sleeps for nothing.
  for (const Case& c : {Case{70000, 4464}, Case{65536, 0}, Case{1500, 1500}}) {
    const uint32_t before = GetTicks();
    SleepMs(c.ask);
    EXPECT_EQ(GetTicks() - before, c.slept) << c.ask;
  }
  EXPECT_EQ(GetSeconds(), GetTicks() / 1000);
  EXPECT_GT(GetTicks(), start);
  EXPECT_EQ(TickRate(), 120);
}

TEST(Compat, LocalDateTimeAndKeys) {
  plat::Harness h({240, 320, 96, {2024, 12, 31, 23, 59, 58}});
  int y, mo, d, hh, mi, s;
  GetLocalDateTime(&y, &mo, &d, &hh, &mi, &s);
  EXPECT_EQ((std::vector<int>{y, mo, d, hh, mi, s}), (std::vector<int>{2024, 12, 31, 23, 59, 58}));

  EXPECT_EQ(IsKeyDown(plat::key::kUp), 0);
  EXPECT_EQ(ArrowKeyDown(), 0);
  plat::PushInput({plat::InputEvent::KeyDown, {}, plat::key::kPageDown});
  // A held key reads as 0x8000, not 1, so callers must test for nonzero. Page Down counts as an
  // arrow for ArrowKeyDown.
  EXPECT_EQ(IsKeyDown(plat::key::kPageDown), 0x8000);
  EXPECT_EQ(ArrowKeyDown(), 1);
  EXPECT_EQ(FlushKeyEvents(), 0);
  plat::Message m;
  // The last argument leaves messages in the queue, so this looks for leftover key messages
  // without taking one.
  EXPECT_FALSE(plat::PeekMessage(m, 0, plat::msg::kKeyFirst, plat::msg::kKeyLast, false));
  // The power key going down ends a hold on an arrow (a slew, a scroll):
  // the device sleeps.
  plat::SetPowerKeyHooks({{plat::key::kF1 + 11}, {}, {}});  // F12
  plat::PushInput({plat::InputEvent::KeyDown, {}, plat::key::kF1 + 11});
  EXPECT_EQ(ArrowKeyDown(), 0);
}

TEST(Compat, PenStateWithTheButtonUpLeavesThePointAlone) {
  plat::Harness h;
  // Odd starting values tell an untouched variable from a written one: down must change from 5 to
  // 0 while the point stays.
  uint16_t x = 77, y = 88;
  uint8_t down = 5;
  GetPenState(&x, &y, &down);
  EXPECT_EQ(down, 0);
  EXPECT_EQ(x, 77);
  EXPECT_EQ(y, 88);
}

TEST(Compat, ObjectsOfAFormByIdAndAlerts) {
  plat::Harness h;
  plat::RegisterWindowClass({"T", plat::DefWindowProc, plat::kWhite});
  const plat::WindowId dialog = plat::CreateWindow({"T", "", plat::style::kVisible, {0, 0, 240, 320}});
  const plat::WindowId control =
      plat::CreateWindow({"T", "", plat::style::kVisible, {10, 20, 60, 40}, dialog, 0, 1234});
  // The id is cut to 16 bits, so 1234 + 65536 finds control 1234. The index of an object is its
  // id.
  EXPECT_EQ(GetObjectPtr(dialog, 1234 + 65536), control);
  EXPECT_EQ(GetObjectIndex(dialog, 1234), 1234);
  Rect r{-1, -1, -1, -1};
  GetObjectBounds(dialog, 999, &r);  // missing: untouched
  EXPECT_EQ(r.x, -1);
  // Rect holds x, y, width and height, unlike the left, top, right and bottom given to
  // CreateWindow above.
  const Rect moved{5, 6, 30, 10};
  SetObjectBounds(dialog, 1234, &moved);
  GetObjectBounds(dialog, 1234, &r);
  EXPECT_EQ((std::vector<int>{r.x, r.y, r.width, r.height}), (std::vector<int>{5, 6, 30, 10}));
  HideObject(dialog, 999);
  EXPECT_TRUE(plat::IsWindowVisible(control));
  HideObject(dialog, 1234);
  EXPECT_FALSE(plat::IsWindowVisible(control));

  // The recorder must exist before the alert, because it collects the message examined below.
  InfoRecorder info;
  EXPECT_EQ(CustomAlert(7, "one", "two", "three"), 0);
  ASSERT_EQ(info.messages().size(), 1u);
  EXPECT_EQ(info.messages()[0].text1, "one");
  EXPECT_EQ(info.messages()[0].text2, "two");
  EXPECT_EQ(GetSystemPreference(0), 2);
  EXPECT_EQ(GetSystemPreference(3), 0);
}

TEST(Compat, ControlValuesOfCheckBoxes) {
  plat::Harness h;
  const plat::DialogItem items[] = {
      {plat::kButtonClass, "Two", 10, plat::ctl::kAutoCheckBox, 4, 4, 60, 12},
      {plat::kButtonClass, "Three", 11, plat::ctl::k3State, 4, 20, 60, 12},
  };
  const plat::DialogTemplate t{77, "", plat::dlg::kFullScreen, 0, 0, 0, 0, items};
  const plat::WindowId dialog = plat::CreateDialog(t, 0, [](plat::WindowId, uint32_t, uintptr_t, intptr_t) { return 0; });
  ASSERT_NE(dialog, 0u);
  EXPECT_EQ(GetControlValue(dialog, 10), 0);
  // Any nonzero value checks the box, and it reads back as 1, so the 5 is not kept.
  SetControlValue(dialog, 10, 5);
  EXPECT_EQ(GetControlValue(dialog, 10), 1);
  SetControlValue(dialog, 10, 0);
  EXPECT_EQ(GetControlValue(dialog, 10), 0);
  // An indeterminate box reads as 0, the same as an unchecked one or the missing id 99.
  plat::SetButtonCheck(GetObjectPtr(dialog, 11), plat::ctl::kIndeterminate);
  EXPECT_EQ(GetControlValue(dialog, 11), 0);
  EXPECT_EQ(GetControlValue(dialog, 99), 0);
}

}  // namespace
