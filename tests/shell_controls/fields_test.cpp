#include <cstring>

#include "platform/system.h"
#include "shell/bitmaps.h"
#include "shell/control_blocks.h"
#include "shell/fields.h"
#include "shell/icon_buttons.h"
#include "shell/title.h"
#include "tests/shell_controls/fixture.h"

namespace {

bool Dark(int x, int y) { return plat::Screen().get(x, y) != plat::ToPixel(plat::kWhite); }

TEST_F(ControlsTest, FieldRulingsFollowTheScale) {
  struct Case {
    double scaleY;
    int height;
    std::vector<int> lines;  // y of each ruling inside the field
  };
  const Case cases[] = {
      {1.0, 40, {14, 28}},  // n = 3; the third, at 42, lies outside
      {1.0, 10, {14}},      // a field lower than a line still counts one (outside it)
      {2.0, 60, {27, 54}},
  };
  for (const Case& c : cases) {
    DisplayScaleY = c.scaleY;
    plat::WindowId field = AddChild(300, plat::Rect::FromSize(10, 100, 100, c.height));
    InitField(form, 300, 0);
    plat::InvalidateRect(field, nullptr, true);
    Settle();
    for (int y = 0; y < c.height; ++y) {
      bool expected = std::find(c.lines.begin(), c.lines.end(), y) != c.lines.end();
      EXPECT_EQ(Dark(10, 100 + y), expected) << "scale " << c.scaleY << " y " << y;
    }
    FreeControl(form, 300);
    plat::DestroyWindow(field);
  }
}

TEST_F(ControlsTest, TapOnFieldSendsFieldTapUnlessTypedInPlace) {
  AddChild(301, plat::Rect::FromSize(10, 40, 80, 20));
  AddChild(302, plat::Rect::FromSize(10, 80, 80, 20));
  InitField(form, 301, 0);
  InitField(form, 302, 1);
  h.input().Tap(20, 50);
  h.input().Tap(20, 90);
  Settle();
  auto taps = Received(kMsgFieldTapped);
  ASSERT_EQ(taps.size(), 1u);
  EXPECT_EQ(taps[0].wparam, 301u);

  FreeControl(form, 301);  // the field no longer reaches the form layer
  h.input().Tap(20, 50);
  Settle();
  EXPECT_EQ(Received(kMsgFieldTapped).size(), 1u);
}

// A control destroyed without FreeControl, alone or with its dialog (as a
// quit ends a modal form), leaves the form layer: the registry no longer
// holds its id, and the id set up again belongs to the new control alone.
TEST_F(ControlsTest, ADestroyedControlIsForgotten) {
  struct Case {
    const char* what;
    void (*init)(plat::WindowId dialog, int id);
  };
  const Case cases[] = {
      {"field", [](plat::WindowId d, int id) { InitField(d, id, 0); }},
      {"label", [](plat::WindowId d, int id) { InitLabel(d, id); }},
      {"icon button", [](plat::WindowId d, int id) { InitButtonIcon(d, id, 5037, 0, 0); }},
  };
  const plat::Rect area = plat::Rect::FromSize(0, 30, 200, 100);
  const plat::Rect place = plat::Rect::FromSize(10, 10, 80, 20);  // (10, 40) on the screen
  auto control = [&](plat::WindowId dialog) {
    return plat::CreateWindow({"child", "", plat::style::kVisible, place, dialog, 0, 330});
  };
  for (const Case& c : cases) {
    for (const bool withDialog : {false, true}) {
      const std::string what = std::string(c.what) + (withDialog ? " with its dialog" : " alone");
      plat::WindowId dialog = AddChild(900, area, "form");
      const plat::WindowId gone = control(dialog);
      c.init(dialog, 330);
      ASSERT_TRUE(IsControlIdRegistered(330)) << what;
      plat::DestroyWindow(withDialog ? dialog : gone);
      EXPECT_FALSE(IsControlIdRegistered(330)) << what;
      EXPECT_EQ(FindControlBlock(gone), nullptr) << what;

      if (withDialog) dialog = AddChild(900, area, "form");
      const plat::WindowId fresh = control(dialog);
      c.init(dialog, 330);
      EXPECT_NE(FindControlBlock(fresh), nullptr) << what;
      FreeControl(dialog, 330);
      EXPECT_FALSE(IsControlIdRegistered(330)) << what;  // held once, by the new control
      plat::DestroyWindow(dialog);
    }
  }

  // A field set up again on a new dialog reports its taps to that dialog.
  const plat::WindowId first = AddChild(900, area, "form");
  control(first);
  InitField(first, 330, 0);
  plat::DestroyWindow(first);
  const plat::WindowId second = AddChild(900, area, "form");
  control(second);
  InitField(second, 330, 0);
  h.input().Tap(20, 50);
  Settle();
  const auto taps = Received(kMsgFieldTapped);
  ASSERT_EQ(taps.size(), 1u);
  EXPECT_EQ(taps[0].window, second);
  EXPECT_EQ(taps[0].wparam, 330u);
  FreeControl(second, 330);
  EXPECT_EQ(ControlRegistry.count, 0);
}

TEST_F(ControlsTest, SetFieldAndGetFieldKeepTheirLimits) {
  AddChild(310, plat::Rect::FromSize(0, 30, 100, 20));
  ASSERT_EQ(SetField(310, "123456"), 1);
  struct Case {
    int size;
    const char* expected;
  };
  for (const Case& c : {Case{5, "1234"}, Case{1, ""}, Case{7, "123456"}, Case{300, "123456"}}) {
    char out[300];
    std::memset(out, 'x', sizeof out);
    EXPECT_EQ(GetField(310, out, c.size), 1);
    EXPECT_STREQ(out, c.expected) << "size " << c.size;
  }

  std::string longText(600, 'a');
  SetField(310, longText.c_str());
  char out[256];
  GetField(310, out, 256);
  EXPECT_EQ(std::strlen(out), 255u);  // 511 kept, the copy cut to the buffer

  const char degrees[] = "12\xB0" "30'";  // Windows-1252 texts come back unchanged
  SetField(310, degrees);
  GetField(310, out, 256);
  EXPECT_STREQ(out, degrees);
}

TEST_F(ControlsTest, MissingFieldsReportFailure) {
  // A slip of the program: the developer reads it on standard error, the user sees no box.
  testing::internal::CaptureStderr();
  EXPECT_EQ(SetField(77, "x"), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "orvinelle: no field on the form to set: 77\n");
  EXPECT_TRUE(info.messages().empty());

  char out[8] = "zz";
  EXPECT_EQ(GetField(77, out, 8), 0);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(GetField(77, nullptr, 8), 0);

  SetActiveForm(0);
  EXPECT_EQ(SetField(77, "x"), 0);
  EXPECT_EQ(GetField(77, out, 8), 0);
  EXPECT_TRUE(info.messages().empty());  // without a form nothing is addressed
}

TEST_F(ControlsTest, TitleTabIsTextWidthPlusTwelveBy24) {
  plat::WindowId tab = AddChild(8001, plat::Rect::FromSize(0, 0, 50, 16));
  InitTitle(form, 8001, "Twilight");
  Settle();
  int textWidth = SlotFont(1)->TextWidth(U"Twilight");
  plat::Rect r = plat::GetWindowRect(tab);
  EXPECT_EQ(r, plat::Rect::FromSize(0, 0, textWidth + 12, 24));
  EXPECT_EQ(TitleTabWidth(tab), textWidth + 12);
  EXPECT_EQ(OpenFormWindow, form);
  EXPECT_EQ(GetActiveForm(), form);
  EXPECT_TRUE(IsControlIdRegistered(8001));

  // Corner diameter 16: the top-left corner is cut, the lower left edge is square.
  plat::Pixel selection = plat::ToPixel(SchemeSelection());
  EXPECT_NE(plat::Screen().get(0, 0), selection);
  EXPECT_EQ(plat::Screen().get(1, 23), selection);
  EXPECT_EQ(plat::Screen().get(textWidth + 10, 23), selection);
}

TEST_F(ControlsTest, SecondTitleClosesTheFormStillOpen) {
  plat::WindowId first = plat::CreateWindow({"form", "", plat::style::kVisible, plat::Rect::FromSize(0, 0, 240, 320)});
  InitTitle(first, -1, "First");
  EXPECT_EQ(OpenFormWindow, first);
  testing::internal::CaptureStderr();
  InitTitle(form, -1, "Second");
  EXPECT_NE(testing::internal::GetCapturedStderr().find("another was open"), std::string::npos);
  EXPECT_TRUE(info.messages().empty());
  EXPECT_FALSE(plat::IsWindow(first));
  EXPECT_EQ(OpenFormWindow, form);
}

TEST_F(ControlsTest, IconButtonClicksOnlyWhenReleasedInside) {
  plat::WindowId button = AddChild(5023, plat::Rect::FromSize(20, 40, 10, 10), "button");
  InitButtonIcon(form, 5023, 5037, 0, 0);
  plat::Size bitmap;
  ASSERT_TRUE(BitmapSize(5037, &bitmap));
  EXPECT_EQ(plat::GetWindowRect(button), plat::Rect::FromSize(20, 40, bitmap.width, bitmap.height));

  struct Case {
    std::vector<plat::Point> path;
    size_t clicks;
  };
  const Case cases[] = {
      {{{25, 45}, {25, 45}}, 1},              // a plain tap
      {{{25, 45}, {100, 200}}, 0},            // released outside
      {{{25, 45}, {100, 200}, {24, 44}}, 1},  // out and back in before release
  };
  for (const Case& c : cases) {
    received.clear();
    h.input().Drag(c.path);
    Settle();
    EXPECT_EQ(Received(plat::msg::kCommand).size(), c.clicks);
    EXPECT_FALSE(IconButtonPressed(button));
  }
}

TEST_F(ControlsTest, IconButtonShowsPressedWhileThePenIsInside) {
  plat::WindowId button = AddChild(5024, plat::Rect::FromSize(20, 40, 10, 10), "button");
  InitButtonIcon(form, 5024, 5031, 0, 0);
  h.input().Press(25, 45);
  Settle();
  EXPECT_TRUE(IconButtonPressed(button));
  h.input().MoveTo(200, 200);
  Settle();
  EXPECT_FALSE(IconButtonPressed(button));
  h.input().MoveTo(26, 46);
  Settle();
  EXPECT_TRUE(IconButtonPressed(button));
  h.input().Release(26, 46);
  Settle();
  EXPECT_FALSE(IconButtonPressed(button));
}

// What is missing is a slip of the program: said on standard error, no box.
TEST_F(ControlsTest, SetButtonIconReportsWhatIsMissingToTheDeveloper) {
  AddChild(5025, plat::Rect::FromSize(0, 40, 10, 10), "button");
  AddChild(5026, plat::Rect::FromSize(0, 60, 10, 10), "button");
  InitButtonIcon(form, 5025, 5035, 0, 0);
  ::testing::internal::CaptureStderr();
  SetButtonIcon(form, 9999, 5035, 0, 0);
  SetButtonIcon(form, 5026, 5035, 0, 0);
  SetButtonIcon(form, 5025, 1, 0, 0);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "orvinelle: no icon button on the form to set: 9999\n"
            "orvinelle: a control set as an icon button is none: 5026\n"
            "orvinelle: no picture 1 for the icon button 5025\n");
  EXPECT_TRUE(info.messages().empty());
}

TEST_F(ControlsTest, GetNextEventDescribesWithoutDispatching) {
  AddChild(320, plat::Rect::FromSize(10, 40, 80, 20));
  InitField(form, 320, 0);
  h.input().Key(plat::key::kPageUp);
  PenEvent e;
  while (e.type != kPenEventKey && h.failure().empty()) GetNextEvent(&e);
  EXPECT_EQ(e.type, kPenEventKey);
  EXPECT_EQ(e.keyCode, plat::key::kUp);

  h.input().Tap(20, 50);
  PenEvent down;
  while (down.type != kPenEventDown && h.failure().empty()) GetNextEvent(&down);
  EXPECT_EQ(down.penDown, 1);
  EXPECT_EQ(down.x, 10);
  EXPECT_EQ(down.y, 10);
  Settle();
  EXPECT_TRUE(Received(kMsgFieldTapped).empty());  // the field never saw the tap
}

}  // namespace
