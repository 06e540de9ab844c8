// Dialog templates, modeless and modal dialogs, and the controls driven by
// scripted taps, keys and typing.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/dialog.h"
#include "platform/font.h"
#include "platform/syscolor.h"
#include "tests/platform_dialogs/rig.h"
#include "tests/platform_dialogs/sample_dialog.h"

using namespace plat;
using sample::CentreOf;

namespace {

TEST(DialogGeometry, DialogUnitsScaleWithTheDisplay) {
  struct Case {
    int dpi;
    int x, y, cx, cy;
    Rect expected;
  } cases[] = {
      {96, 4, 20, 40, 12, {7, 33, 77, 53}},      // 32.5 rounds up; 19.5 rounds to 20
      {96, 0, 0, 138, 100, {0, 0, 242, 163}},
      {192, 4, 20, 40, 12, {14, 65, 154, 104}},
      {144, 10, 10, 10, 10, {26, 24, 52, 48}},   // 26.25, 24.375
  };
  for (const Case& c : cases) {
    HarnessOptions o;
    o.dpi = c.dpi;
    Harness h(o);
    EXPECT_EQ(DialogUnitsToPixels(c.x, c.y, c.cx, c.cy), c.expected) << c.dpi << " dpi";
  }
}

TEST(DialogGeometry, FullScreenLeavesTheMenuBarAllowanceThatFormsAddBack) {
  struct Case {
    int dpi, width, height, allowance;
  } cases[] = {{96, 240, 320, 26}, {144, 360, 480, 39}, {192, 480, 640, 52}};
  for (const Case& c : cases) {
    sample::Seen seen;  // outlives the dialog
    HarnessOptions o{c.width, c.height, c.dpi};
    Harness h(o);
    EXPECT_EQ(MenuBarAllowance(), c.allowance);
    WindowId d = CreateDialog(sample::kTemplate, 0, sample::Recorder(seen));
    ASSERT_NE(d, 0u);
    EXPECT_EQ(GetWindowRect(d), (Rect{0, 0, c.width, c.height - c.allowance}));
    // What a form's initialisation does: client height plus the allowance.
    Rect r = GetClientRect(d);
    MoveWindow(d, {0, 0, r.width(), r.height() + MenuBarAllowance()}, true);
    EXPECT_EQ(GetWindowRect(d), Screen().bounds());
  }
}

TEST(Dialog, ModelessDialogBuildsItsControlsAndSendsInitWithTheParameter) {
  sample::Seen seen;  // outlives the dialogs
  Rig rig;
  WindowId d = CreateDialog(sample::kTemplate, 0, sample::Recorder(seen), 1234);
  ASSERT_NE(d, 0u);
  EXPECT_TRUE(IsDialog(d));
  EXPECT_EQ(seen.initParam, 1234);
  EXPECT_EQ(GetChildren(d).size(), sample::kItems.size());
  EXPECT_EQ(GetWindowRect(GetDialogItem(d, sample::kGo)), (Rect{7, 33, 77, 53}));
  EXPECT_EQ(GetDialogItem(d, sample::kGo + 65536), GetDialogItem(d, sample::kGo));  // ids modulo 65536
  EXPECT_EQ(GetDialogItemText(d, sample::kEdit), "Vega");
  EXPECT_FALSE(IsWindowVisible(GetDialogItem(d, sample::kMore)));
  EXPECT_TRUE(IsWindowVisible(GetDialogItem(d, sample::kGo)));
  EXPECT_EQ(GetActiveWindow(), d);
  rig.Settle();
  // The first paint draws the visible rows of the owner-drawn list.
  EXPECT_FALSE(seen.drawnRows.empty());
  EXPECT_EQ(seen.drawnRows.front(), 0);
  // Modeless: EndDialog destroys it.
  EXPECT_TRUE(EndDialog(d, 0));
  EXPECT_FALSE(IsWindow(d));
}

TEST(Buttons, TapsClickAndChangeChecksByKind) {
  struct Case {
    int id;
    int taps;
    int check;  // after the taps
  } cases[] = {
      {sample::kGrid, 1, ctl::kChecked},    {sample::kGrid, 2, ctl::kUnchecked},
      {sample::kLines, 2, ctl::kIndeterminate}, {sample::kLines, 3, ctl::kUnchecked},
      {sample::kNight, 2, ctl::kChecked},   // a radio button stays checked
  };
  for (const Case& c : cases) {
    sample::Seen seen;
    Rig rig;
    WindowId d = CreateDialog(sample::kTemplate, 0, sample::Recorder(seen));
    WindowId b = GetDialogItem(d, c.id);
    for (int i = 0; i < c.taps; ++i) rig.in().Tap(CentreOf(b).x, CentreOf(b).y);
    rig.Settle();
    EXPECT_EQ(GetButtonCheck(b), c.check) << c.id << " x" << c.taps;
    EXPECT_EQ(std::count(seen.commands.begin(), seen.commands.end(), static_cast<int>(MakeCommandParam(c.id, ctl::kClicked))),
              c.taps);
  }
}

TEST(Buttons, IndeterminateReadsAsUnchecked) {
  sample::Seen seen;  // outlives the dialogs
  Rig rig;
  WindowId d = CreateDialog(sample::kTemplate, 0, sample::Recorder(seen));
  WindowId lines = GetDialogItem(d, sample::kLines), grid = GetDialogItem(d, sample::kGrid);
  SetButtonCheck(lines, ctl::kIndeterminate);
  EXPECT_EQ(GetButtonCheck(lines), ctl::kIndeterminate);
  EXPECT_FALSE(IsButtonChecked(lines));
  SetButtonCheck(grid, ctl::kIndeterminate);  // a two-state box cannot be indeterminate
  EXPECT_TRUE(IsButtonChecked(grid));
}

TEST(Buttons, RadioGroupKeepsOneCheckedAndLiftingOutsideDoesNotClick) {
  sample::Seen seen;  // outlives the dialogs
  Rig rig;
  WindowId d = CreateDialog(sample::kTemplate, 0, sample::Recorder(seen));
  WindowId day = GetDialogItem(d, sample::kDay), night = GetDialogItem(d, sample::kNight);
  WindowId go = GetDialogItem(d, sample::kGo);
  rig.in().Tap(CentreOf(day).x, CentreOf(day).y);
  rig.in().Tap(CentreOf(night).x, CentreOf(night).y);
  // Down on Go, out and up elsewhere: no click; down, out and back in: a click.
  const Point g = CentreOf(go);
  rig.in().Drag({g, {g.x, g.y + 80}});
  rig.in().Drag({g, {g.x, g.y + 80}, g});
  rig.Settle();
  EXPECT_EQ(GetButtonCheck(day), ctl::kUnchecked);
  EXPECT_EQ(GetButtonCheck(night), ctl::kChecked);
  EXPECT_EQ(std::count(seen.commands.begin(), seen.commands.end(), static_cast<int>(MakeCommandParam(sample::kGo))), 1);
}

TEST(Buttons, PressedPushButtonShowsTheHighlightAndCheckBoxShowsItsTick) {
  sample::Seen seen;  // outlives the dialogs
  Rig rig;
  WindowId d = CreateDialog(sample::kTemplate, 0, sample::Recorder(seen));
  WindowId go = GetDialogItem(d, sample::kGo), grid = GetDialogItem(d, sample::kGrid);
  const Point g = CentreOf(go);
  const Rect gr = GetWindowRect(go);
  rig.in().Press(g.x, g.y);
  rig.Settle();
  EXPECT_TRUE(ScreenIs(gr.left + 2, gr.top + 2, GetSysColor(syscolor::kHighlight)));
  rig.in().Release(g.x, g.y);
  rig.Settle();
  EXPECT_TRUE(ScreenIs(gr.left + 2, gr.top + 2, GetSysColor(syscolor::kButtonFace)));
  EXPECT_TRUE(ScreenIs(gr.left, gr.top, GetSysColor(syscolor::kWindowFrame)));

  // The box is 13 pixels at the control's left; count ink pixels inside it.
  auto inkInBox = [&] {
    const Rect b = GetWindowRect(grid);
    const int top = b.top + (b.height() - 13) / 2;
    int n = 0;
    for (int y = top + 2; y < top + 11; ++y)
      for (int x = b.left + 2; x < b.left + 11; ++x) n += ScreenIs(x, y, GetSysColor(syscolor::kWindowText));
    return n;
  };
  EXPECT_EQ(inkInBox(), 0);
  rig.in().Tap(CentreOf(grid).x, CentreOf(grid).y);
  rig.Settle();
  EXPECT_GT(inkInBox(), 8);
}

TEST(Edits, TypingHonoursTheLimitAndEditingKeys) {
  sample::Seen seen;  // outlives the dialogs
  Rig rig;
  WindowId d = CreateDialog(sample::kTemplate, 0, sample::Recorder(seen));
  WindowId e = GetDialogItem(d, sample::kEdit);
  SetControlText(e, "");
  SetEditLimit(e, 4);  // a field of size 5 with its terminator
  rig.in().Tap(CentreOf(e).x, CentreOf(e).y);
  rig.in().Type("Deneb");
  rig.Settle();
  EXPECT_EQ(GetFocus(), e);
  EXPECT_EQ(GetWindowText(e), "Dene");
  rig.in().Key(key::kLeft);
  rig.in().Key(key::kBack);
  rig.in().Key(key::kHome);
  rig.in().Key(key::kDelete);
  rig.in().Type("x");
  rig.Settle();
  EXPECT_EQ(GetWindowText(e), "xee");
  EXPECT_EQ(GetEditCaret(e), 1);
  EXPECT_NE(std::find(seen.commands.begin(), seen.commands.end(),
                      static_cast<int>(MakeCommandParam(sample::kEdit, ctl::kEditChanged))),
            seen.commands.end());
}

// Text marked whole, as a one-line entry opens: a typed character replaces
// it (a full field's too), Backspace and Delete take it out, Left and Right
// unmark it and leave the caret at its start and end, Home and End, Up and
// Down (the only line's start and end) and a tap unmark it where they put
// the caret. While marked and focused it shows in
// the highlight colour.
TEST(Edits, MarkedTextIsReplacedByTypingAndLeftByMoves) {
  sample::Seen seen;  // outlives the dialogs
  Rig rig;
  WindowId d = CreateDialog(sample::kTemplate, 0, sample::Recorder(seen));
  WindowId e = GetDialogItem(d, sample::kEdit);
  SetEditLimit(e, 4);
  struct Case {
    const char* text;
    int key;  // 0: none, -1: a tap at the field's left end
    const char* typed;
    const char* after;
  };
  const Case cases[] = {
      {"120", 0, "-30", "-30"},      {"1234", 0, "9", "9"},         {"120", key::kBack, "", ""},
      {"120", key::kDelete, "5", "5"}, {"120", key::kLeft, "7", "7120"}, {"120", key::kRight, "7", "1207"},
      {"120", key::kHome, "7", "7120"}, {"120", key::kEnd, "78", "1207"}, {"120", -1, "7", "7120"},
      {"120", key::kUp, "7", "7120"},   {"120", key::kDown, "7", "1207"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.key) + " " + c.typed);
    SetControlText(e, c.text);
    SetFocus(e);
    SetEditSelection(e, 0, -1);
    EXPECT_EQ(GetEditSelection(e), (std::pair<int, int>{0, static_cast<int>(std::string(c.text).size())}));
    if (c.key == 0) {
      rig.Settle();
      const Rect r = GetWindowRect(e);
      int marked = 0;
      for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) marked += ScreenIs(x, y, GetSysColor(syscolor::kHighlight));
      EXPECT_GT(marked, 40);
    }
    if (c.key > 0) rig.in().Key(c.key);
    if (c.key < 0) {
      const Rect r = GetWindowRect(e);
      rig.in().Tap(r.left + 1, (r.top + r.bottom) / 2);
    }
    rig.in().Type(c.typed);
    rig.Settle();
    EXPECT_EQ(GetWindowText(e), c.after);
    const std::pair<int, int> none = GetEditSelection(e);
    EXPECT_EQ(none.first, none.second);
  }
}

TEST(Edits, CaretIsDrawnWhileFocusedAndMultiLineTakesReturn) {
  sample::Seen seen;  // outlives the dialogs
  Rig rig;
  seen.endOnOk = false;
  WindowId d = CreateDialog(sample::kTemplate, 0, sample::Recorder(seen));
  WindowId notes = GetDialogItem(d, sample::kNotes), name = GetDialogItem(d, sample::kEdit);
  SetControlText(notes, "ab");
  SetFocus(notes);
  rig.in().Key(key::kReturn);
  rig.in().Type("cd\n");
  rig.Settle();
  EXPECT_EQ(GetWindowText(notes), "ab\ncd\n");
  // The single-line field: its caret is a column of text colour after the text.
  SetControlText(name, "");
  SetFocus(name);
  rig.Settle();
  const Rect r = GetWindowRect(name);
  const int caretX = r.left + 2;
  EXPECT_TRUE(ScreenIs(caretX, (r.top + r.bottom) / 2, GetSysColor(syscolor::kWindowText)));
  SetFocus(d);
  rig.Settle();
  EXPECT_TRUE(ScreenIs(caretX, (r.top + r.bottom) / 2, GetSysColor(syscolor::kWindow)));
}

TEST(Edits, MultiLineWrapsAndScrollsToTheCaret) {
  sample::Seen seen;  // outlives the dialogs
  Rig rig;
  WindowId d = CreateDialog(sample::kTemplate, 0, sample::Recorder(seen));
  WindowId notes = GetDialogItem(d, sample::kNotes);
  SetControlText(notes, "Notes wrap at the blanks when a line is full, and the field scrolls down to the caret");
  SetFocus(notes);
  SetEditCaret(notes, 0);
  // Down moves through the wrapped lines; End at the last line reaches the end.
  for (int i = 0; i < 5; ++i) rig.in().Key(key::kDown);
  rig.in().Key(key::kEnd);
  rig.Settle();
  EXPECT_EQ(GetEditCaret(notes), static_cast<int>(GetWindowText(notes).size()));
  rig.in().Key(key::kUp);
  rig.in().Key(key::kHome);
  rig.Settle();
  const int lineStart = GetEditCaret(notes);
  EXPECT_GT(lineStart, 0);  // the text wrapped: the line above starts past the beginning
  EXPECT_EQ(GetWindowText(notes)[static_cast<size_t>(lineStart) - 1], ' ');
}

TEST(ListView, TapsSelectRowsAndNotifyTheParent) {
  sample::Seen seen;  // outlives the dialogs
  Rig rig;
  WindowId d = CreateDialog(sample::kTemplate, 0, sample::Recorder(seen));
  WindowId list = GetDialogItem(d, sample::kList);
  rig.Settle();
  const int rowH = ListViewRowHeight(list);
  EXPECT_EQ(rowH, DefaultFont()->metrics().height + 1);  // the text's line and one pixel at 96 dpi
  const Rect lr = GetWindowRect(list);
  rig.in().Tap(lr.left + 10, lr.top + 2 * rowH + 3);
  rig.Settle();
  EXPECT_EQ(ListViewSelected(list), 2);
  EXPECT_EQ(ListViewMark(list), 2);
  ASSERT_FALSE(seen.notes.empty());
  EXPECT_EQ(seen.notes.back().code, ctl::kNotifyClick);
  EXPECT_EQ(seen.notes.back().item, 2);
  EXPECT_EQ(seen.notes.back().id, sample::kList);
  // The row is drawn selected by the parent's draw-item handler.
  EXPECT_TRUE(ScreenIs(lr.left + 1, lr.top + 2 * rowH + 1, GetSysColor(syscolor::kHighlight)));
  EXPECT_TRUE(ScreenIs(lr.left + 1, lr.top + 1 * rowH + 1, GetSysColor(syscolor::kWindow)));

  // Keys move the selection and keep it in view.
  SetFocus(list);
  for (int i = 0; i < 8; ++i) rig.in().Key(key::kDown);
  rig.Settle();
  EXPECT_EQ(ListViewSelected(list), 10);
  EXPECT_LE(ListViewTop(list), 10);
  EXPECT_GT(ListViewTop(list) + 98 / rowH, 10);
}

// A row height of the owner's (owner-drawn rows with icons) holds for the
// drawing, the taps, the row rectangles and the page; 0 goes back to the text's.
TEST(ListView, OwnRowHeightForDrawingTapsAndPages) {
  sample::Seen seen;  // outlives the dialogs
  Rig rig;
  WindowId d = CreateDialog(sample::kTemplate, 0, sample::Recorder(seen));
  WindowId list = GetDialogItem(d, sample::kList);
  const int textRow = ListViewRowHeight(list);
  const int rowH = textRow + 9;
  ListViewSetRowHeight(list, rowH);
  rig.Settle();
  EXPECT_EQ(ListViewRowHeight(list), rowH);
  const Rect lr = GetWindowRect(list);
  EXPECT_EQ(static_cast<int>(SendMessage(list, ctl::kLvGetPerPage)), lr.height() / rowH);
  const Rect r2 = ListViewRowRect(list, 2);
  EXPECT_EQ(r2.top, 2 * rowH);
  EXPECT_EQ(r2.height(), rowH);
  EXPECT_EQ(ListViewHitTest(list, {5, 2 * rowH - 1}), 1);
  EXPECT_EQ(ListViewHitTest(list, {5, 2 * rowH}), 2);
  // A tap in the row's lower part, past where a text row would end, selects
  // it, and the whole row is drawn selected.
  rig.in().Tap(lr.left + 10, lr.top + 2 * rowH + rowH - 2);
  rig.Settle();
  EXPECT_EQ(ListViewSelected(list), 2);
  EXPECT_TRUE(ScreenIs(lr.left + 1, lr.top + 3 * rowH - 1, GetSysColor(syscolor::kHighlight)));
  EXPECT_TRUE(ScreenIs(lr.left + 1, lr.top + 3 * rowH + 1, GetSysColor(syscolor::kWindow)));
  ListViewSetRowHeight(list, 0);
  EXPECT_EQ(ListViewRowHeight(list), textRow);
}

TEST(ListView, SelectionMarkSurvivesClearingTheSelection) {
  sample::Seen seen;  // outlives the dialogs
  Rig rig;
  WindowId d = CreateDialog(sample::kTemplate, 0, sample::Recorder(seen));
  WindowId list = GetDialogItem(d, sample::kList);
  EXPECT_EQ(ListViewSetMark(list, 4), -1);
  ListViewSetSelected(list, 4, true);
  ListViewSetSelected(list, -1, false);
  EXPECT_EQ(ListViewSelected(list), -1);
  EXPECT_EQ(ListViewMark(list), 4);
  EXPECT_EQ(ListViewSetMark(list, 99), 4);  // past the last row: unchanged
  EXPECT_EQ(ListViewMark(list), 4);
}

TEST(ListView, HitTestEnsureVisibleAndScrollBar) {
  sample::Seen seen;  // outlives the dialogs
  Rig rig;
  WindowId d = CreateDialog(sample::kTemplate, 0, sample::Recorder(seen));
  WindowId list = GetDialogItem(d, sample::kList);
  const Rect lr = GetWindowRect(list);
  const int rowH = ListViewRowHeight(list);
  const int perPage = lr.height() / rowH;
  struct Hit {
    Point p;
    int row;
  } hits[] = {{{5, 1}, 0}, {{5, rowH}, 1}, {{5, perPage * rowH - 1}, perPage - 1}, {{lr.width() - 2, 5}, -1}};
  for (const Hit& h : hits) EXPECT_EQ(ListViewHitTest(list, h.p), h.row) << h.p.x << "," << h.p.y;

  ListViewEnsureVisible(list, 30);
  EXPECT_EQ(ListViewTop(list), 30 - perPage + 1);
  ListViewEnsureVisible(list, 2);
  EXPECT_EQ(ListViewTop(list), 2);
  EXPECT_EQ(ListViewHitTest(list, {5, 1}), 2);

  // The scroll bar: the down arrow scrolls a row, the track below the thumb a page.
  const int sx = lr.right - ScrollBarWidth() / 2;
  rig.in().Tap(sx, lr.bottom - 3);
  rig.Settle();
  EXPECT_EQ(ListViewTop(list), 3);
  rig.in().Tap(sx, lr.bottom - ScrollBarWidth() - 3);
  rig.Settle();
  EXPECT_EQ(ListViewTop(list), 3 + perPage);
  // Dragging the thumb to the bottom shows the last rows.
  const Rect track{lr.right - ScrollBarWidth(), lr.top + ScrollBarWidth(), lr.right, lr.bottom - ScrollBarWidth()};
  int thumbY = -1;
  for (int y = track.top; y < track.bottom && thumbY < 0; ++y)
    if (ScreenIs(sx, y, GetSysColor(syscolor::kButtonFace))) thumbY = y + 2;
  ASSERT_GE(thumbY, 0);
  rig.in().Drag({{sx, thumbY}, {sx, lr.bottom + 40}});
  rig.Settle();
  EXPECT_EQ(ListViewTop(list), 40 - perPage);
  // No scroll bar while every row fits.
  ListViewSetCount(list, 2);
  EXPECT_EQ(ListViewTop(list), 0);
  EXPECT_EQ(ListViewHitTest(list, {lr.width() - 2, 5}), 0);
}

TEST(ListView, StoredTextsInsertAtTheGivenRow) {
  Rig rig;
  static constexpr DialogItem items[] = {{kListViewClass, "", 30, 0, 0, 0, 100, 60}};
  DialogTemplate t{501, "", 0, 0, 0, 137, 100, items};
  WindowId d = CreateDialog(t, 0, [](WindowId, uint32_t, uintptr_t, intptr_t) -> intptr_t { return 0; });
  WindowId list = GetDialogItem(d, 30);
  for (const char* s : {"A", "B", "C"}) EXPECT_EQ(ListViewInsert(list, 0, s), 0);
  EXPECT_EQ(ListViewCount(list), 3);
  EXPECT_EQ(ListViewText(list, 0), "C");
  EXPECT_EQ(ListViewText(list, 2), "A");
  ListViewSetCount(list, 0);  // rows of a list with stored texts stay
  EXPECT_EQ(ListViewCount(list), 3);
  rig.Settle();
  // Row text is drawn: row 0 has dark (text) pixels on white.
  const Rect lr = GetWindowRect(list);
  bool ink = false;
  for (int y = lr.top; y < lr.top + 15; ++y)
    for (int x = lr.left; x < lr.left + 20; ++x) ink = ink || GreenOf(ScreenAt(x, y)) < 100;
  EXPECT_TRUE(ink);
}

TEST(Subclassing, EveryControlCanBeSubclassed) {
  sample::Seen seen;  // outlives the dialogs
  Rig rig;
  WindowId d = CreateDialog(sample::kTemplate, 0, sample::Recorder(seen));
  // Each subclass counts what it sees and passes everything on.
  const int ids[] = {sample::kName, sample::kEdit, sample::kGo, sample::kGrid, sample::kNotes, sample::kList};
  std::vector<int> paints(std::size(ids));
  for (size_t i = 0; i < std::size(ids); ++i) {
    WindowId c = GetDialogItem(d, ids[i]);
    auto previous = std::make_shared<WindowProc>();
    *previous = SetWindowProc(c, [previous, &paints, i](WindowId w, uint32_t m, uintptr_t wp, intptr_t lp) {
      if (m == msg::kPaint) ++paints[i];
      return (*previous)(w, m, wp, lp);
    });
    InvalidateRect(c, nullptr, true);
  }
  // An edit subclass that types upper case: the replaced procedure still edits.
  WindowId e = GetDialogItem(d, sample::kEdit);
  auto previous = std::make_shared<WindowProc>();
  *previous = SetWindowProc(e, [previous](WindowId w, uint32_t m, uintptr_t wp, intptr_t lp) {
    if (m == msg::kChar && wp >= 'a' && wp <= 'z') wp -= 32;
    return (*previous)(w, m, wp, lp);
  });
  SetControlText(e, "");
  rig.in().Tap(CentreOf(e).x, CentreOf(e).y);
  rig.in().Type("altair");
  rig.Settle();
  EXPECT_EQ(GetWindowText(e), "ALTAIR");
  for (size_t i = 0; i < std::size(ids); ++i) EXPECT_GE(paints[i], 1) << ids[i];
}

TEST(ModalDialog, NestedModalDialogsEndAndReturnTheirValues) {
  Rig rig;
  // The main window below: taps on it are dropped while a dialog is modal.
  int mainTaps = 0;
  RegisterWindowClass({"below", [&](WindowId w, uint32_t m, uintptr_t wp, intptr_t lp) -> intptr_t {
                         if (m == msg::kLButtonDown) ++mainTaps;
                         return DefWindowProc(w, m, wp, lp);
                       }, kWhite});
  CreateParams cp;
  cp.className = "below";
  cp.style = style::kVisible;
  cp.rect = {0, 0, 240, 320};
  WindowId below = CreateWindow(cp);

  static constexpr DialogItem innerItems[] = {{kButtonClass, "Five", 5, 0, 10, 10, 40, 12}};
  static constexpr DialogTemplate inner{601, "Inner", dlg::kCentered, 0, 0, 100, 40, innerItems};
  intptr_t innerResult = 0;
  sample::Seen seen;
  seen.endOnOk = false;
  auto record = sample::Recorder(seen);
  auto outerProc = [&](WindowId dlg, uint32_t m, uintptr_t wp, intptr_t lp) -> intptr_t {
    if (m == msg::kCommand && CommandId(wp) == sample::kGo) {
      innerResult = RunModalDialog(inner, dlg, [](WindowId in, uint32_t im, uintptr_t iwp, intptr_t) -> intptr_t {
        if (im == msg::kCommand && CommandId(iwp) == 5) return EndDialog(in, 5);
        return 0;
      });
      EndDialog(dlg, 100 + innerResult);
      return 1;
    }
    return record(dlg, m, wp, lp);
  };
  // Go opens the inner dialog; the tap on the bare main window is dropped;
  // Five ends the inner one, which ends the outer one.
  WindowId go = 0;
  bool innerTapped = false;
  rig.h.OnIdle([&] {
    if (go) {
      rig.in().Tap(CentreOf(go).x, CentreOf(go).y);
      rig.in().Tap(120, 315);
      go = 0;
      return true;
    }
    WindowId innerDialog = FindWindow("#dialog", "Inner");
    if (innerDialog && !innerTapped) {
      const Point five = CentreOf(GetDialogItem(innerDialog, 5));
      rig.in().Tap(five.x, five.y);
      innerTapped = true;
      return true;
    }
    return false;
  });
  const intptr_t result = RunModalDialog(sample::kTemplate, below, [&](WindowId dlg, uint32_t m, uintptr_t wp, intptr_t lp) {
    if (m == msg::kInitDialog) go = GetDialogItem(dlg, sample::kGo);
    return outerProc(dlg, m, wp, lp);
  });
  EXPECT_EQ(rig.h.failure(), "");
  EXPECT_EQ(innerResult, 5);
  EXPECT_EQ(result, 105);
  EXPECT_EQ(mainTaps, 0);
  EXPECT_FALSE(IsModalDialogRunning());
  EXPECT_EQ(GetActiveWindow(), below);
  EXPECT_EQ(GetTopLevelWindows(), std::vector<WindowId>{below});
}

TEST(ModalDialog, ReturnAndEscapeAnswerOkAndCancel) {
  // Escape cancels a dialog without a Cancel button too.
  static constexpr DialogItem okOnly[] = {{kButtonClass, "OK", kIdOk, ctl::kPushButton, 10, 10, 40, 12}};
  static constexpr DialogTemplate okOnlyTemplate{602, "OK only", dlg::kCentered, 0, 0, 100, 40, okOnly};
  for (const DialogTemplate* t : {&sample::kTemplate, &okOnlyTemplate}) {
    for (int k : {key::kReturn, key::kEscape}) {
      sample::Seen seen;
      Rig rig;
      rig.in().Key(k);
      const intptr_t r = RunModalDialog(*t, 0, sample::Recorder(seen));
      EXPECT_EQ(r, k == key::kReturn ? kIdOk : kIdCancel) << t->title;
    }
  }
}

TEST(ModalDialog, ADialogThatNeverEndsFailsAsADeadlock) {
  sample::Seen seen;  // outlives the dialogs
  Rig rig;
  seen.endOnOk = false;
  const intptr_t r = RunModalDialog(sample::kTemplate, 0, sample::Recorder(seen));
  EXPECT_EQ(r, -1);
  EXPECT_EQ(rig.h.failure(), "deadlock");
}

TEST(DialogTemplates, RegisteredTemplatesAreFoundById) {
  RegisterDialogTemplate(sample::kTemplate);
  ASSERT_NE(FindDialogTemplate(500), nullptr);
  EXPECT_EQ(FindDialogTemplate(500)->items.size(), sample::kItems.size());
  EXPECT_EQ(FindDialogTemplate(499), nullptr);
}

}  // namespace
