// Draw records belong to the level that took them: a nested drawing scope or
// a modal loop takes a record of its own and puts the target back as it was,
// and the record an outer handler holds stays alive and unchanged.
#include <gtest/gtest.h>

#include "platform/dialog.h"
#include "platform/harness.h"
#include "platform/msgbox.h"
#include "platform/nesting.h"
#include "platform/window.h"
#include "shell/control_blocks.h"
#include "shell/draw_target.h"
#include "shell/messages.h"
#include "tests/shell/drawing_fixture.h"

namespace draw_levels_test {

// The window system's nested loops open draw levels as at the program's start.
class DrawLevelsTest : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    InstallDrawLevelHooks();
  }
};

// What a handler sees of the target: the record, its window and DC.
struct Seen {
  OffscreenWindow* record;
  plat::WindowId window;
  plat::DC* dc;
  bool operator==(const Seen&) const = default;
};
Seen Now() { return {GetDrawTarget(), DrawTarget.window, GetDrawDC()}; }

TEST_F(DrawLevelsTest, NestedScopesStackAndRestore) {
  plat::Surface screen(40, 30), a(10, 10), b(10, 10);
  OffscreenWindow* outer = SetDrawWindow(7, plat::DC(screen));
  const Seen before = Now();
  {
    DrawWindowScope first(8, plat::DC(a));
    EXPECT_TRUE(plat::DrawingUnderWay());
    EXPECT_EQ(DrawTarget.window, 8u);
    const Seen inFirst = Now();
    {
      DrawWindowScope second(9, plat::DC(b));
      EXPECT_EQ(DrawTarget.window, 9u);
      // A plain SetDrawWindow inside a scope takes the scope's record, not the outer one.
      SetDrawWindow(10, plat::DC(b));
      EXPECT_NE(GetDrawTarget(), outer);
      EXPECT_EQ(DrawLevelCount(), 3u);
    }
    EXPECT_EQ(Now(), inFirst);
  }
  EXPECT_EQ(Now(), before);
  EXPECT_FALSE(plat::DrawingUnderWay());
  EXPECT_EQ(DrawLevelCount(), 1u);
  // The outer record still draws where it drew.
  ASSERT_NE(outer->dc, nullptr);
  outer->dc->FillRect({0, 0, 40, 30}, plat::Rgb(255, 0, 0));
  EXPECT_EQ(screen.get(39, 29), plat::ToPixel(plat::Rgb(255, 0, 0)));
  // Taken again on the same level, the record is the same one.
  EXPECT_EQ(SetDrawWindow(11, plat::DC(screen)), outer);
}

// A surface deleted inside a level is not put back as the target when the level ends.
TEST_F(DrawLevelsTest, ASurfaceDeletedInsideALevelIsNotPutBack) {
  OffscreenWindow* s = CreateOffscreenDIB(8, 8, 16, 0);
  SetDrawTarget(s);
  PushDrawLevel();
  DeleteOffscreen(s);
  PopDrawLevel();
  EXPECT_EQ(GetDrawTarget(), nullptr);
  EXPECT_EQ(GetDrawDC(), nullptr);
}

// The chart's tap road: a handler takes the form's draw record, a box comes
// up, and the box's loop repaints the form's controls (which take the draw
// window, plainly and in scopes). When the box is answered the handler's
// record is the target again, alive, drawing on the form.
TEST_F(DrawLevelsTest, ARecordHeldAcrossABoxStaysTheHandlers) {
  plat::Harness h;
  const std::string cls = "drawlevels_control";
  plat::RegisterWindowClass({cls, [](plat::WindowId w, uint32_t m, uintptr_t wp, intptr_t lp) -> intptr_t {
                               if (m != plat::msg::kPaint) return plat::DefWindowProc(w, m, wp, lp);
                               plat::DC dc = plat::BeginPaint(w);
                               SetDrawWindow(w, dc);  // a paint that takes the draw window and keeps it
                               { DrawWindowScope scope(w, dc); }
                               plat::EndPaint(w);
                               return 0;
                             },
                             plat::kWhite});
  plat::CreateParams p;
  p.className = cls;
  p.style = plat::style::kVisible;
  p.rect = {0, 0, 240, 320};
  const plat::WindowId form = plat::CreateWindow(p);
  p.parent = form;
  p.rect = {10, 10, 60, 30};
  const plat::WindowId control = plat::CreateWindow(p);
  ASSERT_TRUE(form && control);
  h.RunUntil([&] { return !plat::GetUpdateRect(form, nullptr) && !plat::GetUpdateRect(control, nullptr); });

  OffscreenWindow* held = SetDrawWindow(form, plat::GetDC(form));
  const Seen before = Now();
  bool repainted = false, answered = false;
  h.OnIdle([&] {
    const plat::WindowId box = plat::FindWindow("#messagebox", "Information");
    if (!box || !plat::IsWindowVisible(box) || answered) return false;
    if (!repainted) {
      repainted = true;
      plat::InvalidateRect(control, nullptr, true);
      return true;
    }
    if (plat::GetUpdateRect(control, nullptr)) return false;
    answered = true;
    h.input().Key(plat::key::kReturn);
    return true;
  });
  EXPECT_EQ(plat::MessageBox(0, "A box over the chart", "Information", plat::mb::kOk), plat::kIdOk);
  EXPECT_TRUE(repainted);
  EXPECT_EQ(Now(), before);
  EXPECT_EQ(DrawLevelCount(), 1u);
  // The held record copies from the form as before the box (the sanitizer
  // build reports any use of a freed record here).
  SurfaceHolder copy(CreateOffscreen(20, 20, 16, 0));
  const Rect area{0, 0, 20, 20};
  EXPECT_EQ(CopyOffscreenRect(held, copy.s, &area, 0, 0, 0), 1);
  FreeDrawContext();
}

}  // namespace draw_levels_test
