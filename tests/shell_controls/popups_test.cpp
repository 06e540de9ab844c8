/*
 * Drives drop-down popups (a trigger control with a list that opens from it) and plain lists
 * through scripted pen and key input, and checks the marked row, the scroll position and the
 * commands the form receives. The fixture builds a trigger with its list and turns row numbers
 * into screen points. The list opens and closes while Settle runs, so a test that must act on the
 * open list registers an idle handler first, then queues the tap on the trigger and calls Settle.
 * Such a handler returns true when it has queued more input and false when it has nothing to add.
 */
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/system.h"
#include "shell/fields.h"
#include "shell/popups.h"
#include "tests/shell_controls/fixture.h"

namespace {

constexpr int kTrigger = 400, kList = 401;

// MakePopup fills `trigger` and `list`, and the point helpers read them, so a test that creates
// its own list must assign `list` before it calls RowPoint.
class PopupTest : public ControlsTest {
 protected:
  // A trigger at (10, y) with its list below it, rows added last-first as the forms do.
  void MakePopup(int y, std::vector<const char*> rowsLastFirst, int visibleRows = -1, int remembered = 0) {
    trigger = AddChild(kTrigger, plat::Rect::FromSize(10, y, 120, 16));
    // The height of 40 and the visible style are only a start: after InitPopup the tests find the
    // list hidden and sized to its rows.
    list = plat::CreateWindow({std::string(plat::kListViewClass), "", plat::style::kVisible,
                               plat::Rect::FromSize(10, y + 16, 120, 40), form, 0, kList});
    // The rows go in before InitPopup, because the height it gives the list depends on how many
    // there are when no visible count is passed.
    for (const char* row : rowsLastFirst) AddListItem(form, kList, row);
    InitPopup(form, kTrigger, kList, -1, visibleRows, remembered);
    Settle();
  }
  // Screen centre of a row of the list as it lies now.
  plat::Point RowPoint(int row) {
    // The row's rectangle follows the scroll position, so a point taken before the list scrolls or
    // opens may lie on another row afterwards. Twenty pixels in from the left keeps the point
    // clear of a scroll bar on the right edge.
    plat::Rect r = plat::ListViewRowRect(list, row);
    return plat::ClientToScreen(list, {r.left + 20, (r.top + r.bottom) / 2});
  }
  // The trigger spans x 10 to 130 and is 16 high, so x 60 and 8 below its top land inside it.
  plat::Point TriggerPoint() { return {60, plat::GetWindowRect(trigger).top + 8}; }
  std::vector<uintptr_t> Commands() {
    std::vector<uintptr_t> out;
    for (const FormMessage& m : Received(plat::msg::kCommand)) out.push_back(m.wparam);
    return out;
  }

  plat::WindowId trigger = 0, list = 0;
};

// AddListItem puts a new row above the earlier ones, so A, B, C read C, B, A from the top;
// SetListChoices keeps the order of its array. Tests that add rows one by one therefore pass them
// last-first.
TEST_F(PopupTest, RowsAddedOneByOneShowInReverseOrder) {
  MakePopup(40, {"A", "B", "C"});
  std::vector<std::string> shown;
  for (int row = 0; row < plat::ListViewCount(list); ++row) shown.push_back(plat::ListViewText(list, row));
  EXPECT_EQ(shown, (std::vector<std::string>{"C", "B", "A"}));

  const char* const choices[] = {"A", "B", "C"};
  plat::WindowId plain = plat::CreateWindow({std::string(plat::kListViewClass), "", plat::style::kVisible,
                                             plat::Rect::FromSize(10, 200, 100, 60), form, 0, 500});
  SetListChoices(plain, choices, 3);
  EXPECT_EQ(plat::ListViewText(plain, 0), "A");
  EXPECT_EQ(plat::ListViewText(plain, 2), "C");
  EXPECT_EQ(GetListRowCount(plain), 3);
}

TEST_F(PopupTest, ListOpensBelowTheTriggerOrAboveTheBottomBand) {
  struct Case {
    int triggerY;
    bool below;
  };
  // With the trigger at 40 the list hangs from its lower edge, at 56. At 290 the trigger ends at
  // 306, already past the limit of 320 - 22 = 298, so the list is moved up until its bottom edge
  // sits on 298.
  for (const Case& c : {Case{40, true}, Case{290, false}}) {
    MakePopup(c.triggerY, {"A", "B", "C"});
    int rowH = PopupRowHeight(trigger);
    plat::Rect r = plat::GetWindowRect(list);
    EXPECT_EQ(r.height(), 4 * rowH);  // rows + 1 when no visible count is given
    if (c.below)
      EXPECT_EQ(r.top, c.triggerY + 16);
    else
      EXPECT_EQ(r.bottom, 320 - 22);
    EXPECT_FALSE(plat::IsWindowVisible(list));
    // The next case creates a trigger and a list with the same ids, so this pair is released and
    // destroyed first; otherwise a lookup by id could find the old windows.
    FreeControl(form, kTrigger);
    plat::DestroyWindow(trigger);
    plat::DestroyWindow(list);
  }
}

TEST_F(PopupTest, TapOnRowChoosesItAndNotifiesTriggerAndList) {
  MakePopup(40, {"A", "B", "C"});
  h.input().Tap(TriggerPoint().x, TriggerPoint().y);
  bool sawOpen = false;
  h.OnIdle([&] {
    // Idle moments also come before the list opens and after the tap is queued; the flag makes the
    // handler act once.
    if (!PopupIsOpen(trigger) || sawOpen) return false;
    sawOpen = true;
    EXPECT_TRUE(plat::IsWindowVisible(list));
    plat::Point row = RowPoint(1);
    h.input().Tap(row.x, row.y);
    return true;
  });
  Settle();
  EXPECT_TRUE(sawOpen);
  EXPECT_FALSE(PopupIsOpen(trigger));
  EXPECT_FALSE(plat::IsWindowVisible(list));
  // One choice gives exactly one command, whose parameter carries the trigger's id together with
  // the list's id. A plain list sends its own id alone.
  EXPECT_EQ(Commands(), (std::vector<uintptr_t>{plat::MakeCommandParam(kTrigger, kList)}));
  EXPECT_EQ(GetListSelection(kList), 1);
  EXPECT_TRUE(info.messages().empty());
}

TEST_F(PopupTest, OnlyPenDownAndUpInTheListChoose) {
  MakePopup(40, {"A", "B", "C"});
  int step = 0;
  h.OnIdle([&] {
    // Waiting for pendingSteps to reach 0 makes sure the whole drag has been delivered before its
    // effect is checked and the next step is queued.
    if (!PopupIsOpen(trigger) || h.input().pendingSteps() > 0 || step > 1) return false;
    plat::Point row = RowPoint(2);
    switch (step++) {
      case 0:  // pressed on a row, lifted outside: the list stays open
        h.input().Drag({row, {200, 300}});
        return true;
      case 1:
        EXPECT_TRUE(plat::IsWindowVisible(list));
        EXPECT_EQ(GetListSelection(kList), 2);  // the row touched is highlighted
        h.input().Tap(200, 300);                // a tap elsewhere closes it
        return true;
      default:
        return false;
    }
  });
  // The handler is already registered when this tap is delivered, since the steps above have to
  // run while the list is open.
  h.input().Tap(TriggerPoint().x, TriggerPoint().y);
  Settle();
  // Two steps prove that the list was still open after the drag; had the lift outside closed it,
  // the handler would have stopped at 1.
  EXPECT_EQ(step, 2);
  EXPECT_FALSE(PopupIsOpen(trigger));
  EXPECT_TRUE(Commands().empty());
}

TEST_F(PopupTest, ScrollBarOfAnOpenListScrollsAndChoosesNothing) {
  trigger = AddChild(kTrigger, plat::Rect::FromSize(10, 40, 120, 16));
  list = plat::CreateWindow({std::string(plat::kListViewClass), "", plat::style::kVisible | plat::ctl::kVScroll,
                             plat::Rect::FromSize(10, 56, 120, 40), form, 0, kList});
  // Added last-first, so the list reads A to J from the top and row 4 is E.
  for (const char* row : {"J", "I", "H", "G", "F", "E", "D", "C", "B", "A"}) AddListItem(form, kList, row);
  InitPopup(form, kTrigger, kList, -1, 3, 0);
  Settle();
  // The down arrow at the bottom of the bar, beside the last row shown.
  auto downArrow = [&] {
    // The bar lies inside the client rectangle, so two pixels in from its lower right corner is on
    // the arrow.
    plat::Rect c = plat::GetClientRect(list);
    return plat::ClientToScreen(list, {c.right - 2, c.bottom - 2});
  };
  int step = 0, topAfterTaps = -1;
  h.OnIdle([&] {
    if (!PopupIsOpen(trigger) || h.input().pendingSteps() > 0 || step > 2) return false;
    switch (step++) {
      case 0:
      case 1:
        h.input().Tap(downArrow().x, downArrow().y);
        return true;
      default: {
        // Each arrow tap scrolls one row, so two taps bring the top from 0 to 2 and the three rows
        // shown are 2, 3 and 4. Row 4 was out of view before, and its point can be taken only now.
        topAfterTaps = plat::ListViewTop(list);
        plat::Point row = RowPoint(4);  // now in view: a tap on it chooses it
        h.input().Tap(row.x, row.y);
        return true;
      }
    }
  });
  h.input().Tap(TriggerPoint().x, TriggerPoint().y);
  Settle();
  EXPECT_EQ(step, 3);
  EXPECT_EQ(topAfterTaps, 2);
  EXPECT_FALSE(PopupIsOpen(trigger));
  EXPECT_EQ(Commands(), (std::vector<uintptr_t>{plat::MakeCommandParam(kTrigger, kList)}));
  EXPECT_EQ(GetListSelection(kList), 4);
}

TEST_F(PopupTest, EmptyListOpensNothing) {
  MakePopup(40, {});
  h.input().Tap(TriggerPoint().x, TriggerPoint().y);
  Settle();
  EXPECT_FALSE(plat::IsWindowVisible(list));
  EXPECT_TRUE(Commands().empty());
}

TEST_F(PopupTest, TimersKeepRunningWhileTheListIsOpen) {
  MakePopup(40, {"A", "B"});
  // A period of 100 over a wait of 1000 leaves room for about ten ticks. Asking for at least five
  // tolerates some delay, yet fails if the open list holds the form's timers back.
  plat::SetTimer(form, 7, 100);
  bool waited = false;
  h.OnIdle([&] {
    if (!PopupIsOpen(trigger) || waited) return false;
    waited = true;
    h.input().Wait(1000);
    // The point lies right of the list, which ends at x 130, so this tap closes the list and lets
    // Settle finish.
    h.input().Tap(200, 300);
    return true;
  });
  h.input().Tap(TriggerPoint().x, TriggerPoint().y);
  Settle();
  plat::KillTimer(form, 7);
  EXPECT_TRUE(waited);
  EXPECT_GE(Received(plat::msg::kTimer).size(), 5u);
}

// The close request arrives while the list is open, and it must both end the list and destroy the
// form, without sending a choice on the way.
TEST_F(PopupTest, ClosingTheProgramWindowWhileTheListIsOpenIsNotLost) {
  MakePopup(40, {"A", "B"});
  bool closed = false;
  h.OnIdle([&] {
    if (!PopupIsOpen(trigger) || closed) return false;
    closed = true;
    h.input().Quit();  // the window system's close request for the main window
    return true;
  });
  h.input().Tap(TriggerPoint().x, TriggerPoint().y);
  Settle();
  EXPECT_TRUE(closed);
  EXPECT_FALSE(plat::IsWindow(form));
  EXPECT_TRUE(Commands().empty());
  EXPECT_EQ(h.failure(), "");
}

TEST_F(PopupTest, KeysOnTheTriggerStepWithinTheRows) {
  MakePopup(40, {"A", "B", "C"}, -1, 1);
  plat::SetFocus(trigger);
  struct Case {
    int key;
    int selection;
  };
  // Starting from row 1 of 0 to 2, Down goes to 2 and then stops there, the page keys leave the
  // mark alone, and Up goes to 1, to 0 and stops. Each case starts from the mark the one before it
  // left, so their order matters.
  const Case cases[] = {{plat::key::kDown, 2}, {plat::key::kDown, 2}, {plat::key::kPageUp, 2},
                        {plat::key::kPageDown, 2}, {plat::key::kUp, 1},  {plat::key::kUp, 0},
                        {plat::key::kUp, 0}};
  for (const Case& c : cases) {
    h.input().Key(c.key);
    Settle();
    EXPECT_EQ(GetListSelection(kList), c.selection) << "key " << c.key;
  }
  EXPECT_TRUE(Commands().empty());  // keys never choose
  EXPECT_EQ(plat::GetTopLevelWindows().size(), 1u);  // and Page Up / Down show no box
}

TEST_F(PopupTest, SelectionMarkAndLabel) {
  MakePopup(40, {"A", "B", "C", "D", "E"}, 3, 2);
  EXPECT_EQ(GetListSelection(kList), 2);
  // SetListSelection returns the row marked before the call. With -1 it returns -1 and moves
  // nothing, which is why the next call with 2 still reports 2, and the call with 4 reports 2 as
  // well.
  EXPECT_EQ(SetListSelection(kList, -1), -1);
  EXPECT_EQ(GetListSelection(kList), 2);  // the mark stays
  EXPECT_EQ(SetListSelection(kList, 2), 2);
  EXPECT_EQ(SetListSelection(kList, 4), 2);

  EXPECT_EQ(SetPopupLabel(kTrigger, ""), 1);
  SetPopupList(kTrigger, kList, 4);
  // As the row argument of SetPopupList, -1 keeps the present mark, here the 4 set just before.
  SetPopupList(kTrigger, kList, -1);
  EXPECT_EQ(GetListSelection(kList), 4);

  // Slips of the program go to standard error, never into a box.
  testing::internal::CaptureStderr();
  SetPopupList(999, kList, 0);
  SetPopupLabel(999, "x");
  // With no active form the list can't be looked up by id: reading gives -1 and setting hands back
  // the row it was given. The captured lines follow the order of the four calls.
  SetActiveForm(0);
  EXPECT_EQ(GetListSelection(kList), -1);
  EXPECT_EQ(SetListSelection(kList, 3), 3);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "orvinelle: no popup on the form to set: 999\n"
            "orvinelle: no popup on the form to label: 999\n"
            "orvinelle: no form open to read the list of: 401\n"
            "orvinelle: no form open to set the list of: 401\n");
  EXPECT_TRUE(info.messages().empty());
}

// The list opens on the row the trigger shows, however the form set it, and
// closing it with nothing chosen (a tap elsewhere, Escape) leaves the mark
// where it was, even after the pen or the keys moved it in the open list.
TEST_F(PopupTest, DismissedListKeepsTheRowTheTriggerShows) {
  enum class Set { kRemembered, kPopupList, kSelection, kTriggerKey };
  enum class Close { kTapElsewhere, kEscape };
  struct Case {
    Set set;
    Close close;
  };
  // Whichever way the trigger's row was set, it is 3 before the list opens, so one set of checks
  // serves all the cases.
  const Case cases[] = {{Set::kRemembered, Close::kTapElsewhere}, {Set::kPopupList, Close::kTapElsewhere},
                        {Set::kSelection, Close::kEscape},        {Set::kTriggerKey, Close::kEscape},
                        {Set::kPopupList, Close::kEscape}};
  for (const Case& c : cases) {
    // The trace number holds both choices: the tens digit is the way the row was set and the units
    // digit the way the list is closed, so 31 means trigger keys and Escape.
    SCOPED_TRACE(static_cast<int>(c.set) * 10 + static_cast<int>(c.close));
    MakePopup(40, {"E", "D", "C", "B", "A"}, -1, c.set == Set::kRemembered ? 3 : 0);
    switch (c.set) {
      case Set::kRemembered: break;
      case Set::kPopupList: SetPopupList(kTrigger, kList, 3); break;
      case Set::kSelection: SetListSelection(kList, 3); break;
      case Set::kTriggerKey:
        plat::SetFocus(trigger);
        for (int i = 0; i < 3; ++i) h.input().Key(plat::key::kDown);
        Settle();
        break;
    }
    ASSERT_EQ(GetListSelection(kList), 3);
    int openedOn = -1, step = 0;
    h.OnIdle([&] {
      if (!PopupIsOpen(trigger) || h.input().pendingSteps() > 0 || step > 1) return false;
      // The first idle moment reads the row the list opened on before anything can move it, then
      // queues the drag and the Down key together. The closing input waits for the next idle
      // moment, when both have taken effect.
      if (step++ == 0) {
        openedOn = GetListSelection(kList);
        plat::Point row = RowPoint(1);
        h.input().Drag({row, RowPoint(0), {200, 300}});  // the pen wanders, lifted outside
        h.input().Key(plat::key::kDown);
      } else if (c.close == Close::kEscape) {
        h.input().Key(plat::key::kEscape);
      } else {
        h.input().Tap(200, 300);
      }
      return true;
    });
    h.input().Tap(TriggerPoint().x, TriggerPoint().y);
    Settle();
    // The handler holds references to `openedOn` and `step`, which end with this pass of the loop,
    // so it must be removed before then.
    h.OnIdle({});
    EXPECT_EQ(openedOn, 3);
    EXPECT_FALSE(PopupIsOpen(trigger));
    EXPECT_FALSE(plat::IsWindowVisible(list));
    EXPECT_EQ(GetListSelection(kList), 3);
    EXPECT_TRUE(Commands().empty());
    FreeControl(form, kTrigger);
    plat::DestroyWindow(trigger);
    plat::DestroyWindow(list);
    received.clear();
  }
}

// Return chooses the marked row as a pen lifted on it would; after Escape the
// list is closed and a tap where a row was picks nothing.
TEST_F(PopupTest, ReturnChoosesTheMarkedRowEscapeCloses) {
  MakePopup(40, {"D", "C", "B", "A"});
  SetPopupList(kTrigger, kList, 1);
  // The tap and both keys are queued in one go. The keys reach the list once the tap has opened
  // it: Down moves the mark from 1 to 2 and Return chooses 2.
  h.input().Tap(TriggerPoint().x, TriggerPoint().y);
  h.input().Key(plat::key::kDown);
  h.input().Key(plat::key::kReturn);
  Settle();
  EXPECT_FALSE(PopupIsOpen(trigger));
  EXPECT_EQ(Commands(), (std::vector<uintptr_t>{plat::MakeCommandParam(kTrigger, kList)}));
  EXPECT_EQ(GetListSelection(kList), 2);

  received.clear();
  plat::Point rowZero{};
  h.OnIdle([&] {
    if (!PopupIsOpen(trigger) || h.input().pendingSteps() > 0) return false;
    // The point is taken while the list is open, to be tapped after it has closed. Up moves the
    // mark from 2 to 1, and Escape must put it back to 2.
    rowZero = RowPoint(0);
    h.input().Key(plat::key::kUp);
    h.input().Key(plat::key::kEscape);
    return true;
  });
  h.input().Tap(TriggerPoint().x, TriggerPoint().y);
  Settle();
  h.OnIdle({});
  EXPECT_FALSE(PopupIsOpen(trigger));
  h.input().Tap(rowZero.x, rowZero.y);  // where row 0 was shown
  Settle();
  EXPECT_TRUE(Commands().empty());
  EXPECT_EQ(GetListSelection(kList), 2);
  EXPECT_FALSE(plat::IsWindowVisible(list));
}

// A list longer than its box: Page Up and Down move by the rows shown, a
// typed letter to the next row starting with it (wrapping round, either case).
TEST_F(PopupTest, LongListPagesAndJumpsToTypedLetters) {
  trigger = AddChild(kTrigger, plat::Rect::FromSize(10, 40, 120, 16));
  list = plat::CreateWindow({std::string(plat::kListViewClass), "", plat::style::kVisible | plat::ctl::kVScroll,
                             plat::Rect::FromSize(10, 56, 120, 40), form, 0, kList});
  const char* const rows[] = {"Acamar",  "Achernar", "Adhara",    "Albireo",  "Alcor",      "Aldebaran", "Algol",
                              "Alkaid",  "Altair",   "Antares",   "Arcturus", "Bellatrix",  "Betelgeuse", "Canopus",
                              "Capella", "Castor",   "Deneb",     "Fomalhaut", "Mira",      "Pollux",    "Procyon",
                              "Regulus", "Rigel",    "Sirius",    "Spica",    "Vega",       "vindemiatrix", "Zaurak"};
  SetListChoices(list, rows, static_cast<int>(std::size(rows)));
  InitPopup(form, kTrigger, kList, -1, 6, 0);
  Settle();
  struct Step {
    int key;  // 0: the text is typed
    const char* text;
    int mark;
  };
  // With six rows shown, Page Down goes 0, 6, 12. From 25 a "V" finds the lower-case name at 26,
  // and another "v" wraps to 25. Letters without a match, "q" and "%", leave the mark where it is,
  // and paging stops at the ends: 27 stays 27, and Page Up from 1 gives 0.
  const Step steps[] = {{plat::key::kPageDown, "", 6}, {plat::key::kPageDown, "", 12}, {plat::key::kPageUp, "", 6},
                        {0, "v", 25},  {0, "V", 26},  {0, "v", 25},  {0, "z", 27}, {plat::key::kPageDown, "", 27},
                        {0, "a", 0},   {0, "q", 0},   {0, "a", 1},   {0, "%", 1},  {plat::key::kPageUp, "", 0},
                        {0, "m", 18}};
  std::vector<int> marks;
  bool visible = true;
  size_t sent = 0;
  h.OnIdle([&] {
    if (!PopupIsOpen(trigger) || h.input().pendingSteps() > 0) return false;
    // A step's result is read at the idle moment after it was sent. At the first one nothing has
    // been sent, so nothing is recorded; from then on `marks` trails `sent` by one until this
    // catches it up.
    if (sent > marks.size()) {
      marks.push_back(GetListSelection(kList));
      const int mark = marks.back(), top = plat::ListViewTop(list);
      visible = visible && mark >= top && mark < top + 6;
    }
    // After the last step's mark is recorded, Return chooses that row and closes the list. `sent`
    // then passes the number of steps, which keeps the table from being read beyond its end.
    if (sent == std::size(steps)) {
      h.input().Key(plat::key::kReturn);
      ++sent;
      return true;
    }
    if (sent > std::size(steps)) return false;
    const Step& s = steps[sent++];
    if (s.key)
      h.input().Key(s.key);
    else
      h.input().Type(s.text);
    return true;
  });
  h.input().Tap(TriggerPoint().x, TriggerPoint().y);
  Settle();
  h.OnIdle({});
  std::vector<int> expected;
  for (const Step& s : steps) expected.push_back(s.mark);
  EXPECT_EQ(marks, expected);
  EXPECT_TRUE(visible);  // the marked row is always in the box
  EXPECT_EQ(GetListSelection(kList), 18);
  EXPECT_EQ(Commands(), (std::vector<uintptr_t>{plat::MakeCommandParam(kTrigger, kList)}));
}

// A plain list takes Page Up, Page Down and typed letters as it takes the
// arrows, and tells its form each time.
TEST_F(PopupTest, PlainListPagesAndJumpsToTypedLetters) {
  plat::WindowId plain = plat::CreateWindow({std::string(plat::kListViewClass), "",
                                             plat::style::kVisible | plat::ctl::kVScroll,
                                             plat::Rect::FromSize(10, 100, 100, 60), form, 0, 600});
  const char* const rows[] = {"alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta",
                              "iota",  "kappa", "lambda", "mu",  "nu",      "xi",   "omicron", "pi"};
  SetListChoices(plain, rows, static_cast<int>(std::size(rows)));
  InitList(form, 600, -1, 0, 1);
  Settle();
  plat::SetFocus(plain);
  const int page = static_cast<int>(plat::SendMessage(plain, plat::ctl::kLvGetPerPage));
  // A page of more than one row tells Page Down from an arrow key, and fewer than eight keeps two
  // pages within the sixteen rows, at 14 or less.
  ASSERT_GT(page, 1);
  ASSERT_LT(page, 8);
  struct Step {
    int key;
    const char* text;
    int mark;
  };
  // If the page were 4, the marks would be 4, 8, 4, then 14 for "omicron", 4 for "epsilon" after
  // wrapping, 6 for "eta" and 10.
  const Step steps[] = {{plat::key::kPageDown, "", page},     {plat::key::kPageDown, "", 2 * page},
                        {plat::key::kPageUp, "", page},       {0, "o", 14},
                        {0, "E", 4},                          {0, "e", 6},
                        {plat::key::kPageDown, "", std::min(6 + page, 15)}};
  for (const Step& s : steps) {
    if (s.key)
      h.input().Key(s.key);
    else
      h.input().Type(s.text);
    Settle();
    EXPECT_EQ(GetListSelection(600), s.mark) << (s.key ? std::to_string(s.key) : s.text);
  }
  EXPECT_EQ(Commands().size(), std::size(steps));
}

TEST_F(PopupTest, PlainListNotifiesOnTapsAndArrowKeys) {
  plat::WindowId plain = plat::CreateWindow({std::string(plat::kListViewClass), "", plat::style::kVisible,
                                             plat::Rect::FromSize(10, 100, 100, 80), form, 0, 600});
  for (const char* row : {"c", "b", "a"}) AddListItem(form, 600, row);
  InitList(form, 600, -1, 0, 0);
  Settle();
  // RowPoint measures the window in `list`, so the plain list stands in for it here.
  list = plain;
  plat::Point row1 = RowPoint(1);
  h.input().Tap(row1.x, row1.y);
  Settle();
  EXPECT_EQ(GetListSelection(600), 1);
  for (int key : {plat::key::kDown, plat::key::kDown, plat::key::kUp}) h.input().Key(key);
  Settle();
  EXPECT_EQ(GetListSelection(600), 1);  // 2, then 2 again (last row), then 1
  // Four commands for one tap and three keys: the second Down counts too, though the mark was
  // already on the last row.
  EXPECT_EQ(Commands(), (std::vector<uintptr_t>(4, 600)));
}

}  // namespace
