/*
 * Drives a two-page form built from a table of page callbacks, without a real form behind it. The
 * callbacks write codes into calls, so a test can tell which page was reached, with which item and
 * in what order. The form holds pointers to justOpened and dialog, and closing the window must
 * call the close callback and clear dialog through that pointer.
 */
#include "shell/paged_form.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/harness.h"
#include "platform/window.h"

namespace {

std::vector<int> calls;  // page * 10 + 1 draw, 2 drag, 3 lift

void Draw0(int32_t) { calls.push_back(1); }
// Item 3 is recorded as 11 + 100 * 3 = 311, so the page and the item can both be read from one
// number.
void Draw1(int32_t item) { calls.push_back(11 + 100 * item); }
int Drag1(int, int) { calls.push_back(12); return 1; }
int Lift1(int, int) { calls.push_back(13); return 1; }

// The first page has null drag and lift entries, for which PagedDrag and PagedLift must return 0.
const PagedFormPage kPages[] = {{"First", Draw0, nullptr, nullptr}, {"Second", Draw1, Drag1, Lift1}};

int closes = 0;
int Layout(plat::WindowId, int, int) { return 0; }
void Init() {}
void Close(plat::WindowId) { ++closes; }

int justOpened = 1;
plat::WindowId dialog = 0;
PagedForm form{1234, 1, 2, kPages, 2, Layout, Init, Close, &justOpened, &dialog};

TEST(PagedFormTest, PenAndDrawingGoToTheShownPageOnly) {
  calls.clear();
  DrawPagedPage(form, 1, 3);
  EXPECT_EQ(PagedDrag(form, 0, 5, 5), 0);  // the first page takes no drags
  EXPECT_EQ(PagedDrag(form, 1, 5, 5), 1);
  EXPECT_EQ(PagedLift(form, 0, 5, 5), 0);
  EXPECT_EQ(PagedLift(form, 1, 5, 5), 1);
  DrawPagedPage(form, 2, 0);  // past the table: nothing
  EXPECT_EQ(PagedDrag(form, -1, 5, 5), 0);
  EXPECT_EQ(calls, (std::vector<int>{311, 12, 13}));

  EXPECT_EQ(ChoosePage(form, 1, 0), PageChoice::kOther);
  EXPECT_EQ(ChoosePage(form, 1, 1), PageChoice::kSame);
  EXPECT_EQ(ChoosePage(form, 2, 1), PageChoice::kNone);
  EXPECT_EQ(ChoosePage(form, -1, 1), PageChoice::kNone);
}

TEST(PagedFormTest, ClosingTheWindowEndsTheFormOnceAndForgetsTheWindow) {
  plat::Harness harness;
  plat::RegisterWindowClass({"P", plat::DefWindowProc, plat::kWhite});
  const plat::WindowId w = plat::CreateWindow({"P", "", plat::style::kVisible, {0, 0, 240, 320}});
  dialog = w;
  closes = 0;
  // Starting at -1 shows that the 0 expected after kClose was written by the handler.
  intptr_t answer = -1;
  EXPECT_FALSE(PagedFormMessage(form, w, plat::msg::kCommand, plat::MakeCommandParam(77, 0), 0, &answer));
  EXPECT_TRUE(PagedFormMessage(form, w, plat::msg::kClose, 0, 0, &answer));
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(dialog, plat::WindowId{0});
  // Without an open form a redraw is the handler alone.
  EXPECT_EQ(PagedRedraw(form, PagedRedrawStyle{}, [] { return 7; }), 7);
}

}  // namespace
