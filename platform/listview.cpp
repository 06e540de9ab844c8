// The list view: one column of rows without a header, stored texts or a
// virtual row count, owner-drawn rows, one selected row and a selection
// mark, and a vertical scroll bar while the rows overflow.
#include <algorithm>
#include <optional>

#include "platform/control_state.h"
#include "platform/controls.h"
#include "platform/font.h"
#include "platform/syscolor.h"

namespace plat {

using detail::Scaled;

namespace {

// Keeps what one list remembers between messages. ListProc finds this record by window and hands
// it to the helpers, which work out page size, scroll limit and thumb place from it afresh each
// time, so no derived value can go stale. selected and mark are separate: keys and presses on a
// row move both, while the set messages change one alone, and only selected is painted. Both are
// row numbers or -1, and whatever shortens the list has to bring them and top back into range.
struct ListState {
  std::vector<std::string> items;
  int virtualCount = 0;
  int selected = -1;  // the one selected row
  int mark = -1;      // selection mark
  int top = 0;        // first row shown
  int columnWidth = -1;  // -1: the list's width
  // Tested as greater than zero in RowHeight, so 0 puts the height back to one worked out from the
  // font.
  int rowHeight = 0;     // pixels; 0: the default below
  std::optional<Color> back, text, textBack;
  bool scrolls = false;  // a scroll bar while rows overflow, as kVScroll gives
  // Scroll bar dragging.
  bool draggingThumb = false;
  // Pixels from the thumb's top to where it was pressed; it has a meaning only while draggingThumb
  // is set.
  int dragOffset = 0;
};

// One map serves all lists, built on first use. A window's entry exists from its kCreate to its
// kDestroy, so Find gives null outside that span and callers have to check it.
detail::StateMap<ListState>& Lists() {
  static detail::StateMap<ListState> map;
  return map;
}

bool Virtual(WindowId w) { return (GetStyle(w) & ctl::kOwnerData) != 0; }

// The row count that ranges are checked against: for a virtual list the stored items play no part,
// whatever they hold.
int Count(WindowId w, const ListState& s) {
  return Virtual(w) ? s.virtualCount : static_cast<int>(s.items.size());
}

// A row holds the text's line and one scaled pixel (DisplayScale truncated,
// at least 1), unless the owner set a height of its own.
int RowHeight(const ListState& s) {
  if (s.rowHeight > 0) return s.rowHeight;
  auto f = DefaultFont();
  // With no default font a line counts as 12 pixels, so the default row is at least 13 high. Other
  // methods divide by this height, so it must not become 0.
  const int text = f ? f->metrics().height : 12;
  return text + std::max(1, static_cast<int>(DisplayScale()));
}

// Counts whole rows only: 100 pixels of 16-pixel rows give 6, though painting shows part of a
// seventh. At least 1, so that paging still moves in a window lower than one row.
int PerPage(WindowId w, const ListState& s) { return std::max(1, GetClientRect(w).height() / RowHeight(s)); }

// Depends on the client height and not on the width, so taking the bar's width from the rows
// cannot change the answer.
bool HasScrollBar(WindowId w, const ListState& s) {
  return (s.scrolls || (GetStyle(w) & ctl::kVScroll)) && Count(w, s) > PerPage(w, s);
}

Rect RowsArea(WindowId w, const ListState& s) {
  Rect r = GetClientRect(w);
  if (HasScrollBar(w, s)) r.right -= ScrollBarWidth();
  return r;
}

// The top row that puts the last row at the end of a full page: 20 rows with 6 to a page give 14.
// It is 0 when all rows fit.
int MaxTop(WindowId w, const ListState& s) { return std::max(0, Count(w, s) - PerPage(w, s)); }

// Scrolling goes through here, which keeps top from 0 to MaxTop. Callers may pass any row, and may
// pass the present top just to have it clamped after the count or a height has changed; then it
// repaints only if top moved.
void SetTop(WindowId w, ListState& s, int top) {
  top = std::clamp(top, 0, MaxTop(w, s));
  if (top == s.top) return;
  s.top = top;
  InvalidateRect(w, nullptr, false);
}

// Scrolls as little as is needed. With top 3 and 5 rows to a page, row 9 gives top 5, which shows
// rows 5 to 9; a row above the top becomes the top. A row out of range is ignored.
void EnsureVisible(WindowId w, ListState& s, int row) {
  if (row < 0 || row >= Count(w, s)) return;
  const int page = PerPage(w, s);
  if (row < s.top) SetTop(w, s, row);
  else if (row >= s.top + page) SetTop(w, s, row - page + 1);
}

int HitTest(WindowId w, const ListState& s, Point p) {
  const Rect rows = RowsArea(w, s);
  // Points on the scroll bar or outside the client area end here, so the division below never sees
  // a negative offset.
  if (!rows.contains(p)) return -1;
  // With 16-pixel rows and top 4, a point 35 pixels down is in row 4 + 2 = 6. The empty space
  // under the last row gives a number past the count, hence -1.
  const int row = s.top + (p.y - rows.top) / RowHeight(s);
  return row < Count(w, s) ? row : -1;
}

// Not limited to the rows in view: with top 5 and 16-pixel rows, row 3 gets a rectangle that
// starts 32 pixels above the area.
Rect RowRect(WindowId w, const ListState& s, int row) {
  const Rect rows = RowsArea(w, s);
  const int y = rows.top + (row - s.top) * RowHeight(s);
  return {rows.left, y, rows.right, y + RowHeight(s)};
}

// The record lives on this stack frame and goes by pointer, so the parent may use it only while it
// handles the message. A list without a parent tells no one.
void Notify(WindowId w, int code, int item, Point p = {}) {
  WindowId parent = GetParent(w);
  if (!parent) return;
  NotifyRecord n;
  n.from = w;
  n.id = GetControlId(w);
  n.code = code;
  n.item = item;
  n.point = p;
  SendMessage(parent, msg::kNotify, static_cast<uintptr_t>(n.id), reinterpret_cast<intptr_t>(&n));
}

// A virtual list owns no texts: the parent is asked for each one and writes it through n.text into
// the local string. A row out of range, or a parent that writes nothing, gives an empty text.
std::string RowText(WindowId w, const ListState& s, int row) {
  if (!Virtual(w)) return row >= 0 && row < static_cast<int>(s.items.size()) ? s.items[static_cast<size_t>(row)] : "";
  std::string text;
  WindowId parent = GetParent(w);
  if (parent && row >= 0 && row < s.virtualCount) {
    NotifyRecord n;
    n.from = w;
    n.id = GetControlId(w);
    n.code = ctl::kNotifyGetText;
    n.item = row;
    n.text = &text;
    SendMessage(parent, msg::kNotify, static_cast<uintptr_t>(n.id), reinterpret_cast<intptr_t>(&n));
  }
  return text;
}

// --- scroll bar: an arrow box at each end, the track between, a thumb on it.
struct ScrollParts {
  Rect bar, up, down, track, thumb;
};

// Painting, taps and dragging all take their geometry from here, so what is drawn is also what is
// hit.
ScrollParts Parts(WindowId w, const ListState& s) {
  ScrollParts p;
  const Rect c = GetClientRect(w);
  const int sw = ScrollBarWidth();
  p.bar = {c.right - sw, c.top, c.right, c.bottom};
  // In a low list the arrows shrink to a third of the height each, which leaves a track between
  // them: 30 pixels high with a 16-pixel bar gives arrows of 10 and a track of 10.
  const int arrow = std::min(sw, c.height() / 3);
  p.up = {p.bar.left, c.top, c.right, c.top + arrow};
  p.down = {p.bar.left, c.bottom - arrow, c.right, c.bottom};
  p.track = {p.bar.left, p.up.bottom, c.right, p.down.top};
  const int count = std::max(1, Count(w, s)), page = PerPage(w, s);
  // The thumb's share of the track is the page's share of the rows, but no less than a size that
  // can still be grabbed. A track of 100 with 50 rows and 10 to a page gives 20, if the minimum is
  // not larger.
  const int len = std::max(Scaled(8), p.track.height() * page / count);
  const int range = std::max(0, p.track.height() - len);
  // At least 1, as it is divided by below and MaxTop is 0 when all rows fit.
  const int maxTop = std::max(1, MaxTop(w, s));
  // Continuing that example, range is 80 and maxTop 40, so top 20 puts the thumb 40 pixels down
  // the track.
  const int y = p.track.top + range * s.top / maxTop;
  // Cut at the track's end, since the minimum length can exceed a very short track.
  p.thumb = {p.bar.left, y, c.right, std::min(y + len, p.track.bottom)};
  return p;
}

void DrawArrow(DC& dc, const Rect& r, bool up) {
  dc.FillRect(r, GetSysColor(syscolor::kButtonFace));
  dc.FrameRect(r, GetSysColor(syscolor::kButtonShadow));
  const Color ink = GetSysColor(syscolor::kButtonText);
  const int half = std::max(2, r.width() / 4);
  const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  // One line per step, each two pixels wider than the last: half 4 gives widths 1, 3, 5 and 7.
  // They run downward from the tip for the up arrow and upward for the down arrow.
  for (int i = 0; i < half; ++i) {
    const int y = up ? cy - half / 2 + i : cy + half / 2 - i;
    dc.FillRect({cx - i, y, cx + i + 1, y + 1}, ink);
  }
}

void PaintScrollBar(DC& dc, WindowId w, const ListState& s) {
  const ScrollParts p = Parts(w, s);
  dc.FillRect(p.track, GetSysColor(syscolor::kScrollBar));
  DrawArrow(dc, p.up, true);
  DrawArrow(dc, p.down, false);
  dc.FillRect(p.thumb, GetSysColor(syscolor::kButtonFace));
  dc.FrameRect(p.thumb, GetSysColor(syscolor::kButtonShadow));
}

// A tap on the scroll bar: a row per arrow, a page per tap on the track, or the thumb's drag starts.
void ScrollBarTap(WindowId w, ListState& s, Point pt) {
  const ScrollParts p = Parts(w, s);
  if (p.up.contains(pt)) SetTop(w, s, s.top - 1);
  else if (p.down.contains(pt)) SetTop(w, s, s.top + 1);
  else if (p.thumb.contains(pt)) {
    // The capture keeps the moves coming while the pointer is off the list. The offset keeps the
    // grabbed spot under the pointer: a thumb at 40 pressed at 47 stands at 53 once the pointer is
    // at 60.
    s.draggingThumb = true;
    s.dragOffset = pt.y - p.thumb.top;
    SetCapture(w);
  } else if (pt.y < p.thumb.top) SetTop(w, s, s.top - PerPage(w, s));
  else SetTop(w, s, s.top + PerPage(w, s));
}

void DragThumb(WindowId w, ListState& s, int y) {
  const ScrollParts p = Parts(w, s);
  // The reverse of the placing in Parts, using the thumb's real height; at least 1 because it is
  // the divisor below.
  const int range = std::max(1, p.track.height() - p.thumb.height());
  const int pos = std::clamp(y - s.dragOffset - p.track.top, 0, range);
  // Half the range is added to round to the nearest row: with range 80 and MaxTop 40, position 41
  // gives 1680 / 80 = 21, where plain division would give 20.
  SetTop(w, s, (pos * MaxTop(w, s) + range / 2) / range);
}

void ListviewPaint(WindowId w, ListState& s) {
  DC dc = BeginPaint(w);
  const Rect rows = RowsArea(w, s);
  const Color back = s.back ? *s.back : GetSysColor(syscolor::kWindow);
  const Color textColor = s.text ? *s.text : GetSysColor(syscolor::kWindowText);
  const Color textBack = s.textBack ? *s.textBack : back;
  const bool ownerDraw = (GetStyle(w) & ctl::kOwnerDraw) != 0;
  const int count = Count(w, s), height = RowHeight(s);
  // The column limits the highlight, the text and its background, but not the press: HitTest takes
  // the full width of the row.
  const int colRight = s.columnWidth >= 0 ? std::min(rows.right, rows.left + s.columnWidth) : rows.right;
  int y = rows.top;
  // Runs until the area is filled, so a last row that fits only in part is drawn too, though
  // PerPage does not count it.
  for (int row = s.top; row < count && y < rows.bottom; ++row, y += height) {
    const Rect rr{rows.left, y, rows.right, y + height};
    const bool sel = row == s.selected;
    if (ownerDraw) {
      // The parent draws through this same DC, so it is clipped to its row first, and the clip is
      // reset before the next row.
      dc.IntersectClip(rr);
      DrawItemRecord d;
      d.control = w;
      d.controlId = GetControlId(w);
      d.item = row;
      d.state = (sel ? ctl::kItemSelected : 0) | (sel && GetFocus() == w ? ctl::kItemFocus : 0);
      d.rect = rr;
      d.dc = &dc;
      dc.FillRect(rr, back);
      if (WindowId parent = GetParent(w))
        SendMessage(parent, msg::kDrawItem, static_cast<uintptr_t>(d.controlId), reinterpret_cast<intptr_t>(&d));
      dc.ResetClip();
      continue;
    }
    dc.FillRect(rr, back);
    Rect tr{rr.left + Scaled(2), rr.top, colRight, rr.bottom};
    if (sel) {
      dc.FillRect({rr.left, rr.top, colRight, rr.bottom}, GetSysColor(syscolor::kHighlight));
    } else if (textBack != back) {
      dc.FillRect({rr.left, rr.top, colRight, rr.bottom}, textBack);
    }
    // Clipped so that a long text cannot run past the column.
    dc.IntersectClip({rr.left, rr.top, colRight, rr.bottom});
    detail::DrawLabel(dc, RowText(w, s, row), tr, text::kLeft,
                      sel ? GetSysColor(syscolor::kHighlightText) : textColor);
    dc.ResetClip();
  }
  // The paint itself covers what the rows leave free, as kEraseBackground clears nothing.
  if (y < rows.bottom) dc.FillRect({rows.left, y, rows.right, rows.bottom}, back);
  if (HasScrollBar(w, s)) PaintScrollBar(dc, w, s);
  if (GetStyle(w) & ctl::kBorder) dc.FrameRect(GetClientRect(w), GetSysColor(syscolor::kWindowFrame));
  EndPaint(w);
}

// Selects one row (or none with -1) and repaints what changed.
void Select(WindowId w, ListState& s, int row) {
  if (row == s.selected) return;
  // Leaves the mark alone and tells no one: callers that act for the user call Notify themselves,
  // so a selection set by message stays silent.
  s.selected = row;
  InvalidateRect(w, nullptr, false);
}

// Folds ASCII letters only; other characters pass unchanged.
char32_t FoldLetter(char32_t c) { return c >= U'a' && c <= U'z' ? c - U'a' + U'A' : c; }

// The first row after `from` (wrapping round) whose text starts with the
// letter or digit, case folded; -1 when none does.
int NextRowStartingWith(WindowId w, const ListState& s, int from, char32_t typed) {
  typed = FoldLetter(typed);
  if (!((typed >= U'A' && typed <= U'Z') || (typed >= U'0' && typed <= U'9'))) return -1;
  const int count = Count(w, s);
  // From -1 the search begins at row 0.
  from = std::max(from, -1);
  // The start row comes last: from 2 of 5 rows the order is 3, 4, 0, 1, 2, so a sole match finds
  // itself again. An empty list skips the loop, and with it the division by a count of 0. In a
  // virtual list each step asks the parent for a text.
  for (int i = 1; i <= count; ++i) {
    const int row = (from + i) % count;
    const std::string text = RowText(w, s, row);
    const size_t first = text.find_first_not_of(' ');
    // Leading spaces are skipped. The byte is widened as unsigned, so one of a multibyte character
    // stays above the ASCII range and matches nothing.
    if (first != std::string::npos && FoldLetter(static_cast<unsigned char>(text[first])) == typed) return row;
  }
  return -1;
}

// A key moved the mark to `to`: shown, selected and told to the parent.
void MoveByKey(WindowId w, ListState& s, int to) {
  // The state is complete before the parent hears of it, so a parent that queries the list from
  // its handler gets the new row. A key that leads to the row already selected sends nothing.
  s.mark = to;
  EnsureVisible(w, s, to);
  if (to != s.selected) {
    Select(w, s, to);
    Notify(w, ctl::kNotifySelection, to);
  }
}

intptr_t ListProc(WindowId w, uint32_t message, uintptr_t wp, intptr_t lp) {
  ListState* s = Lists().Find(w);
  // Messages before kCreate or after kDestroy have no state to work on. kCreate itself passes with
  // s null, so its case must not use s.
  if (!s && message != msg::kCreate) return DefWindowProc(w, message, wp, lp);
  // Goes through the signed type so that a -1 sent by the wrappers as an unsigned value arrives as
  // -1 again.
  const int row = static_cast<int>(static_cast<intptr_t>(wp));
  switch (message) {
    case msg::kCreate:
      Lists().Make(w);
      return 0;
    case msg::kDestroy:
      Lists().Erase(w);
      return 0;
    case msg::kEraseBackground:
      return 1;
    case msg::kPaint:
      ListviewPaint(w, *s);
      return 0;
    case msg::kSize:
      // A taller window lowers MaxTop: at top 14 of 20 rows, growing from 6 to 10 rows a page
      // moves top to 10.
      SetTop(w, *s, s->top);
      InvalidateRect(w, nullptr, false);
      return 0;
    case msg::kLButtonDown:
    case msg::kLButtonDoubleClick: {
      const Point p{ParamX(lp), ParamY(lp)};
      SetFocus(w);
      // Tested before the rows, so a press on the bar neither selects a row nor reaches the parent
      // as a click.
      if (HasScrollBar(w, *s) && Parts(w, *s).bar.contains(p)) {
        ScrollBarTap(w, *s, p);
        return 0;
      }
      const int hit = HitTest(w, *s, p);
      if (hit >= 0) {
        s->mark = hit;
        if (hit != s->selected) {
          Select(w, *s, hit);
          Notify(w, ctl::kNotifySelection, hit, p);
        }
      }
      // Sent for each press off the bar, after any change of selection, and with -1 when no row
      // was hit; such a press keeps the selection.
      Notify(w, ctl::kNotifyClick, hit, p);
      return 0;
    }
    case msg::kMouseMove:
      if (s->draggingThumb) DragThumb(w, *s, ParamY(lp));
      return 0;
    case msg::kLButtonUp:
      if (s->draggingThumb) {
        s->draggingThumb = false;
        // Released only if still this window's, so that a capture taken by another window
        // meanwhile is left to it.
        if (GetCapture() == w) ReleaseCapture();
      }
      return 0;
    case msg::kCaptureChanged:
      // Losing the capture ends the drag, as the button's release may then never arrive here.
      s->draggingThumb = false;
      return 0;
    case msg::kKeyDown: {
      const int k = static_cast<int>(wp);
      const int count = Count(w, *s);
      // Without rows, count - 1 below would be -1 and no row could be moved to.
      if (count == 0) return 0;
      // May be -1 when neither is set; then Up and Down both lead to row 0.
      const int from = s->selected >= 0 ? s->selected : s->mark;
      // With no row chosen a page moves from the top row shown.
      const int pageFrom = from >= 0 ? from : s->top;
      int to = from;
      if (k == key::kUp) to = std::max(from - 1, 0);
      else if (k == key::kDown) to = std::min(from + 1, count - 1);
      else if (k == key::kPageUp) to = std::max(pageFrom - PerPage(w, *s), 0);
      else if (k == key::kPageDown) to = std::min(pageFrom + PerPage(w, *s), count - 1);
      else return 0;
      MoveByKey(w, *s, std::max(to, 0));
      return 1;
    }
    case msg::kChar: {
      // A typed letter: the next row whose text starts with it.
      const int to = NextRowStartingWith(w, *s, s->selected >= 0 ? s->selected : s->mark, static_cast<char32_t>(wp));
      if (to < 0) return 0;
      MoveByKey(w, *s, to);
      return 1;
    }
    case msg::kSetFocus:
    case msg::kKillFocus:
      InvalidateRect(w, nullptr, false);
      return 0;
    case ctl::kLvGetCount:
      return Count(w, *s);
    case ctl::kLvSetCount:
      if (Virtual(w)) {
        // Fewer rows drop a selection or mark past the new end: going from 10 rows to 4 clears a
        // selected row 7. Lists with stored texts ignore the message.
        s->virtualCount = std::max(0, row);
        if (s->selected >= s->virtualCount) s->selected = -1;
        if (s->mark >= s->virtualCount) s->mark = -1;
        SetTop(w, *s, s->top);
        InvalidateRect(w, nullptr, false);
      }
      return 1;
    case ctl::kLvInsertItem: {
      if (Virtual(w) || !lp) return -1;
      // A negative position inserts first, one past the end appends.
      const int at = std::clamp(row, 0, static_cast<int>(s->items.size()));
      s->items.insert(s->items.begin() + at, *reinterpret_cast<const std::string*>(lp));
      // Keeps selection and mark on the same text: with row 3 selected, inserting at 1 or at 3
      // makes it row 4.
      if (s->selected >= at) ++s->selected;
      if (s->mark >= at) ++s->mark;
      InvalidateRect(w, nullptr, false);
      return at;
    }
    case ctl::kLvDeleteAll:
      s->items.clear();
      s->virtualCount = 0;
      s->selected = s->mark = -1;
      s->top = 0;
      InvalidateRect(w, nullptr, false);
      return 1;
    case ctl::kLvGetText:
      if (lp) *reinterpret_cast<std::string*>(lp) = RowText(w, *s, row);
      return 1;
    case ctl::kLvSetText:
      if (Virtual(w) || !lp || row < 0 || row >= static_cast<int>(s->items.size())) return 0;
      s->items[static_cast<size_t>(row)] = *reinterpret_cast<const std::string*>(lp);
      InvalidateRect(w, nullptr, false);
      return 1;
    case ctl::kLvGetMark:
      return s->mark;
    case ctl::kLvSetMark: {
      const int old = s->mark;
      // -1 clears the mark and a row out of range leaves it as it was. Either way the answer is
      // the mark from before, and nothing is repainted because the mark is not drawn.
      s->mark = row >= -1 && row < Count(w, *s) ? row : s->mark;
      return old;
    }
    case ctl::kLvSetSelected:
      // A negative row with lp 0 clears any selection. A valid row with lp 0 clears it only if
      // that row is the selected one.
      if (row < 0) {
        if (lp == 0) Select(w, *s, -1);
      } else if (row < Count(w, *s)) {
        if (lp) Select(w, *s, row);
        else if (s->selected == row) Select(w, *s, -1);
      }
      return 1;
    case ctl::kLvGetSelected:
      return s->selected;
    case ctl::kLvEnsureVisible:
      EnsureVisible(w, *s, row);
      return 1;
    case ctl::kLvHitTest:
      return HitTest(w, *s, {ParamX(lp), ParamY(lp)});
    case ctl::kLvGetTop:
      return s->top;
    case ctl::kLvGetPerPage:
      return PerPage(w, *s);
    case ctl::kLvSetColumnWidth:
      // Any negative width stands for the list's own, since the readers test for >= 0.
      s->columnWidth = static_cast<int>(wp);
      InvalidateRect(w, nullptr, false);
      return 1;
    case ctl::kLvGetColumnWidth:
      return s->columnWidth >= 0 ? s->columnWidth : RowsArea(w, *s).width();
    case ctl::kLvGetRowRect:
      if (lp) *reinterpret_cast<Rect*>(lp) = RowRect(w, *s, row);
      return 1;
    case ctl::kLvSetBackColor:
      s->back = static_cast<Color>(wp);
      InvalidateRect(w, nullptr, false);
      return 1;
    case ctl::kLvSetTextColor:
      s->text = static_cast<Color>(wp);
      InvalidateRect(w, nullptr, false);
      return 1;
    case ctl::kLvSetTextBackColor:
      s->textBack = static_cast<Color>(wp);
      InvalidateRect(w, nullptr, false);
      return 1;
    case ctl::kLvScroll:
      SetTop(w, *s, s->top + row);
      return 1;
    case ctl::kLvGetRowHeight:
      return RowHeight(*s);
    case ctl::kLvSetRowHeight:
      s->rowHeight = std::max(0, row);
      // Another height changes how many rows fit and so MaxTop; top has to be clamped again.
      SetTop(w, *s, s->top);
      InvalidateRect(w, nullptr, false);
      return 1;
    case ctl::kLvSetScrollBar:
      s->scrolls = wp != 0;
      InvalidateRect(w, nullptr, false);
      return 1;
    case ctl::kLvHasScrollBar:
      return HasScrollBar(w, *s) ? 1 : 0;
    default:
      return DefWindowProc(w, message, wp, lp);
  }
}

}  // namespace

void RegisterListViewClass() {
  // The check makes repeated calls harmless.
  if (!IsWindowClassRegistered(kListViewClass)) RegisterWindowClass({std::string(kListViewClass), ListProc});
}

int ListViewCount(WindowId list) { return static_cast<int>(SendMessage(list, ctl::kLvGetCount)); }
void ListViewSetCount(WindowId list, int count) { SendMessage(list, ctl::kLvSetCount, static_cast<uintptr_t>(count)); }
int ListViewInsert(WindowId list, int index, const std::string& text) {
  return static_cast<int>(
      SendMessage(list, ctl::kLvInsertItem, static_cast<uintptr_t>(index), reinterpret_cast<intptr_t>(&text)));
}
std::string ListViewText(WindowId list, int row) {
  std::string out;
  // The list writes into out during the call; it stays empty for a row that does not exist.
  SendMessage(list, ctl::kLvGetText, static_cast<uintptr_t>(row), reinterpret_cast<intptr_t>(&out));
  return out;
}
int ListViewMark(WindowId list) { return static_cast<int>(SendMessage(list, ctl::kLvGetMark)); }
// Reads the state directly instead of sending a message, and starts from the mark, where a typed
// letter starts from the selected row if there is one. It only finds the row: moving to it is left
// to the caller.
int ListViewNextRowStartingWith(WindowId list, char32_t typed) {
  ListState* s = Lists().Find(list);
  if (!s) return -1;
  return NextRowStartingWith(list, *s, s->mark, typed);
}
int ListViewSetMark(WindowId list, int row) {
  return static_cast<int>(SendMessage(list, ctl::kLvSetMark, static_cast<uintptr_t>(row)));
}
void ListViewSetSelected(WindowId list, int row, bool selected) {
  SendMessage(list, ctl::kLvSetSelected, static_cast<uintptr_t>(row), selected ? 1 : 0);
}
int ListViewSelected(WindowId list) { return static_cast<int>(SendMessage(list, ctl::kLvGetSelected)); }
void ListViewEnsureVisible(WindowId list, int row) {
  SendMessage(list, ctl::kLvEnsureVisible, static_cast<uintptr_t>(row));
}
int ListViewHitTest(WindowId list, Point client) {
  return static_cast<int>(SendMessage(list, ctl::kLvHitTest, 0, MakePointParam(client.x, client.y)));
}
int ListViewTop(WindowId list) { return static_cast<int>(SendMessage(list, ctl::kLvGetTop)); }
int ListViewRowHeight(WindowId list) { return static_cast<int>(SendMessage(list, ctl::kLvGetRowHeight)); }
void ListViewSetRowHeight(WindowId list, int pixels) {
  SendMessage(list, ctl::kLvSetRowHeight, static_cast<uintptr_t>(std::max(0, pixels)));
}
void ListViewSetScrollBar(WindowId list, bool on) { SendMessage(list, ctl::kLvSetScrollBar, on ? 1 : 0); }
bool ListViewHasScrollBar(WindowId list) { return SendMessage(list, ctl::kLvHasScrollBar) != 0; }
Rect ListViewRowRect(WindowId list, int row) {
  Rect r;
  SendMessage(list, ctl::kLvGetRowRect, static_cast<uintptr_t>(row), reinterpret_cast<intptr_t>(&r));
  return r;
}

}  // namespace plat
