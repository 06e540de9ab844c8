#include "shell/popups.h"

#include <algorithm>
#include <string>

#include "platform/nesting.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/messages.h"
#include "platform/font.h"
#include "platform/system.h"
#include "platform/text.h"
#include "platform/core/diagnostics.h"
#include "platform/core/info.h"
#include "platform/window.h"
#include "resources/ids.h"
#include "shell/program_slips.h"
#include "shell/color_scheme.h"
#include "shell/bitmaps.h"
#include "shell/control_blocks.h"
#include "shell/display_scale.h"
#include "shell/draw_target.h"
#include "shell/fields.h"
#include "shell/fonts.h"
#include "shell/form_state.h"

namespace {

struct PopupData : ControlBlock {
  plat::WindowId dialog = 0, trigger = 0, list = 0;
  RowDrawFunc draw = nullptr;
  std::string label;  // narrow, at most 63 characters
  uint16_t icon = kBmpPopupArrowDay;
  uint16_t iconTransparent = 0, iconKey = 0;
  int16_t textStart = 0;
  uint16_t triggerId = 0, listId = 0;
  int16_t rows = 0, visibleRows = 0, rememberedRow = 0;
  int16_t openedRow = -1;  // the list's mark when it opened: what a dismissal keeps
  int16_t penDownInList = 0;
  int16_t rowHeight = 0;
  bool open = false;
};

struct ListData : ControlBlock {
  plat::WindowId dialog = 0, list = 0;
  uint16_t listId = 0;
  int16_t rows = 0, initialRow = 0;
};

plat::WindowId ActiveControl(int id) { return ControlOf(GetActiveForm(), id); }

void DiscardPending(uint32_t first, uint32_t last) {
  plat::Message m;
  while (plat::PeekMessage(m, 0, first, last, true)) {
  }
}

// The selection mark of a list window, with SetListSelection's rules.
int SetMark(plat::WindowId list, int row) {
  int mark = plat::ListViewMark(list);
  if (row == mark) return row;
  if (row == -1) {
    plat::ListViewSetSelected(list, -1, false);
    return -1;
  }
  int previous = plat::ListViewSetMark(list, row);
  plat::ListViewSetSelected(list, row, true);
  plat::ListViewEnsureVisible(list, row);
  plat::UpdateWindow(list);
  return previous;
}

// The icon's key: the low 16 bits widened as a signed number, white for the 0xFFFF that callers pass.
plat::Color IconKey(const PopupData& p) {
  int32_t widened = static_cast<int16_t>(p.iconKey);
  return static_cast<plat::Color>(widened) & 0xFFFFFF;
}

plat::Rect TextRect(const PopupData& p, const plat::Rect& client) {
  plat::Rect r = client;
  r.left += ScaledX(p.textStart);
  return r;
}

// A caption cut to the width it has: too long, it ends in an ellipsis. The
// advance of its last letter may stand a little past the width.
std::u32string CaptionIn(const plat::DC& dc, std::u32string text, int width) {
  if (dc.TextExtent(text).width <= width + ScaledX(3)) return text;
  while (!text.empty() && dc.TextExtent(text + U"\u2026").width > width) text.pop_back();
  return text + U"\u2026";
}

// The chosen row, the label or the callback's drawing in r.
void DrawChoice(PopupData& p, plat::DC& dc, plat::Rect r, int sel) {
  if (!p.label.empty()) {
    dc.DrawText(CaptionIn(dc, ToDrawText(p.label), r.width()), r,
                plat::text::kLeft | plat::text::kVCenter | plat::text::kSingleLine);
  } else if (p.draw) {
    DrawWindowScope scope(p.trigger, dc);
    Rect bounds = Rect::FromEdges(r);
    p.draw(static_cast<int16_t>(sel), &bounds, 0);
  } else if (sel >= 0) {
    std::string text = NarrowText(plat::ListViewText(p.list, sel));
    if (text.size() > 31) text.resize(31);
    dc.DrawText(CaptionIn(dc, ToDrawText(text), r.width()), r,
                plat::text::kLeft | plat::text::kVCenter | plat::text::kSingleLine);
  }
}

void PaintTrigger(PopupData& p) {
  plat::DC dc = plat::BeginPaint(p.trigger);
  plat::Rect client = plat::GetClientRect(p.trigger);
  plat::Color bg = SchemeBackground(), fg = SchemeForeground();
  dc.FillRect(client, bg);
  plat::Size icon;
  if (BitmapSize(p.icon, &icon)) {
    DrawWindowScope scope(p.trigger, dc);
    DrawControlBitmap(p.icon, 0, 0, p.iconTransparent != 0, IconKey(p));
    p.textStart = static_cast<int16_t>(icon.width + ScaledX(2));
  }
  int sel = plat::ListViewMark(p.list);
  plat::Rect r = TextRect(p, client);
  bool focused = plat::GetFocus() == p.trigger && sel >= 0;
  dc.SetTextColor(focused ? SchemeSelectedText() : fg);
  dc.SetBackColor(focused ? SchemeSelection() : bg);
  dc.SetBackMode(plat::BackMode::Opaque);
  DrawChoice(p, dc, r, sel);
  plat::EndPaint(p.trigger);
}

// The trigger while its list is open: the icon area marked once (day only),
// the highlighted row in the normal colours.
void PaintOpenTrigger(PopupData& p, bool first) {
  plat::DC dc = plat::BeginPaint(p.trigger);
  plat::Rect client = plat::GetClientRect(p.trigger);
  if (first && NightLevel() == 0) {
    plat::Rect iconArea{client.left, client.top, client.left + p.textStart - ScaledX(1), client.bottom};
    dc.DrawEdge(iconArea, plat::Edge::SunkenOuter);
  }
  plat::Rect r = TextRect(p, client);
  plat::Color bg = SchemeBackground();
  dc.FillRect(r, bg);
  dc.SetTextColor(SchemeForeground());
  dc.SetBackColor(bg);
  dc.SetBackMode(plat::BackMode::Opaque);
  DrawChoice(p, dc, r, plat::ListViewMark(p.list));
  plat::EndPaint(p.trigger);
}

bool InList(const PopupData& p, plat::WindowId w) {
  return w == p.list || (w && plat::GetParent(w) == p.list);
}

// The list's scroll bar lies inside its client area, right of the rows.
bool OnScrollBar(const PopupData& p, plat::Point screen) {
  if (!plat::ListViewHasScrollBar(p.list)) return false;
  plat::Point c = plat::ScreenToClient(p.list, screen);
  plat::Rect client = plat::GetClientRect(p.list);
  return client.contains(c) && c.x >= client.right - plat::ScrollBarWidth();
}

int RowAt(const PopupData& p, plat::Point screen) {
  plat::Point c = plat::ScreenToClient(p.list, screen);
  if (!plat::GetClientRect(p.list).contains(c) || OnScrollBar(p, screen)) return -1;
  return plat::ListViewHitTest(p.list, {ScaledX(5), c.y});
}

// Pen input that belongs to the list's own scroll bar (a tap on it, the
// thumb's drag): the list scrolls, and no row is touched.
bool ForScrollBar(const PopupData& p, const plat::Message& m) {
  if (plat::GetCapture() == p.list) return true;
  return m.message != plat::msg::kMouseMove && InList(p, m.window) && OnScrollBar(p, m.point);
}

void CloseList(PopupData& p) {
  plat::ShowWindow(p.list, false);
  plat::InvalidateRect(p.trigger, nullptr, true);
  p.open = false;
  // Nothing of the list stays behind: what it covered is painted now, and
  // the form's drawing reaches there again, before the choice is acted on.
  RefreshDrawWindow(p.dialog, false);
  plat::UpdateWindow(p.dialog);
  for (plat::WindowId c : plat::GetChildren(p.dialog))
    if (c != p.list) plat::UpdateWindow(c);
}

// Closed with nothing chosen: the mark goes back to the row the list opened
// on, since the form reads its value from the mark.
void DismissList(PopupData& p) {
  if (p.openedRow >= 0) {
    SetMark(p.list, p.openedRow);
  } else {
    // Opened on no row: none is marked again, whatever the keys marked.
    plat::ListViewSetSelected(p.list, -1, false);
    plat::ListViewSetMark(p.list, -1);
  }
  p.rememberedRow = p.openedRow;
  CloseList(p);
  DiscardPending(plat::msg::kMouseFirst, plat::msg::kMouseLast);
  plat::SetFocus(p.dialog);
}

// The highlighted row chosen: the list closes and the form is told.
void CloseWithChoice(PopupData& p) {
  p.label.clear();
  CloseList(p);
  plat::UpdateWindow(p.trigger);
  plat::PostMessage(p.dialog, plat::msg::kCommand, plat::MakeCommandParam(p.triggerId, p.listId), 0);
  DiscardPending(plat::msg::kMouseFirst, plat::msg::kMouseLast);
  plat::SetFocus(p.dialog);
}

// Return: the marked row chosen, as a pen lifted on it would choose it.
void ChooseMarked(PopupData& p) {
  int row = plat::ListViewMark(p.list);
  if (row < 0 || row >= plat::ListViewCount(p.list)) return;
  p.rememberedRow = static_cast<int16_t>(row);
  CloseWithChoice(p);
}

void StepSelection(PopupData& p, int step) {
  int sel = plat::ListViewMark(p.list);
  int last = plat::ListViewCount(p.list) - 1;
  int row = std::clamp(sel + step, 0, std::max(last, 0));
  SetMark(p.list, row);
}

// Rows shown at once by the open list: the step of Page Up and Page Down.
int PageRows(const PopupData& p) {
  return std::max(1, static_cast<int>(plat::SendMessage(p.list, plat::ctl::kLvGetPerPage)));
}

// The open list's own loop. Pen and key input is taken here and not
// dispatched, except the pen on the list's scroll bar; timers, paints and
// close requests go on, so the rest of the program stays alive.
void RunOpenList(std::shared_ptr<ControlBlock> hold) {
  auto& p = static_cast<PopupData&>(*hold);
  int tracked = -1;
  bool firstPaint = true;
  plat::Message m;
  while (p.open && plat::IsWindow(p.trigger) && plat::IsWindow(p.list) && plat::GetMessage(m)) {
    // The chord that leaves a form closes the open list alone, as Escape
    // does: one step a press.
    if (plat::IsModalEscapeChord(m)) {
      if (!plat::IsKeyRepeat(m.lparam)) DismissList(p);
      continue;
    }
    if (LoopAccelerators() && plat::TranslateAccelerator(0, *LoopAccelerators(), m)) continue;
    plat::TranslateMessage(m);
    const bool pen = m.message >= plat::msg::kMouseFirst && m.message <= plat::msg::kMouseLast;
    if (pen && ForScrollBar(p, m)) {
      plat::DispatchMessage(m);
      continue;
    }
    switch (m.message) {
      case plat::msg::kLButtonDown:
      case plat::msg::kLButtonDoubleClick:
        if (InList(p, m.window)) {
          int row = RowAt(p, m.point);
          if (row >= 0) {
            p.penDownInList = 1;
            p.rememberedRow = static_cast<int16_t>(row);
            SetMark(p.list, row);
            plat::InvalidateRect(p.trigger, nullptr, false);
            tracked = row;
          }
        } else {
          DismissList(p);
        }
        break;
      case plat::msg::kMouseMove: {
        int row = RowAt(p, m.point);
        if (row < 0) break;
        p.label.clear();
        if (row != tracked) {
          tracked = row;
          p.rememberedRow = static_cast<int16_t>(row);
          SetMark(p.list, row);
          plat::InvalidateRect(p.trigger, nullptr, false);
        }
        break;
      }
      case plat::msg::kLButtonUp:
        if (InList(p, m.window) && p.penDownInList) {
          plat::InvalidateRect(p.list, nullptr, false);
          plat::InvalidateRect(p.trigger, nullptr, false);
          if (RowAt(p, m.point) >= 0) CloseWithChoice(p);
        }
        break;
      case plat::msg::kKeyDown:
        switch (static_cast<int>(m.wparam)) {
          case plat::key::kUp: StepSelection(p, -1); break;
          case plat::key::kDown: StepSelection(p, +1); break;
          case plat::key::kPageUp: StepSelection(p, -PageRows(p)); break;
          case plat::key::kPageDown: StepSelection(p, +PageRows(p)); break;
          case plat::key::kReturn: ChooseMarked(p); break;
          case plat::key::kEscape: DismissList(p); break;
          default: break;
        }
        plat::InvalidateRect(p.trigger, nullptr, false);
        break;
      case plat::msg::kChar:
        if (int row = plat::ListViewNextRowStartingWith(p.list, static_cast<char32_t>(m.wparam)); row >= 0) {
          SetMark(p.list, row);
          plat::InvalidateRect(p.trigger, nullptr, false);
        }
        break;
      case plat::msg::kPaint:
        if (m.window == p.trigger) {
          PaintOpenTrigger(p, firstPaint);
          firstPaint = false;
        } else {
          plat::DispatchMessage(m);
        }
        break;
      case plat::msg::kTimer:
      case plat::msg::kClose:  // the window system's request to close the program
        plat::DispatchMessage(m);
        break;
      default:
        break;
    }
  }
  p.open = false;
}

// A list of text rows opens as wide as its widest row needs (its margins and
// scroll bar included), moved left where needed, never wider than its form:
// no row is cut at the list's right edge.
void FitListToRows(plat::WindowId list) {
  const plat::WindowId parent = plat::GetParent(list);
  const auto font = plat::DefaultFont();
  if (!parent || !font) return;
  int widest = 0;
  const int n = plat::ListViewCount(list);
  for (int row = 0; row < n; ++row) widest = std::max(widest, font->TextWidth(plat::Utf8ToU32(plat::ListViewText(list, row))));
  if (widest == 0) return;  // rows its owner draws
  const plat::Rect screen = plat::GetWindowRect(list);
  const plat::Rect client = plat::GetClientRect(list);
  const int frame = screen.width() - client.width();
  const int perPage = std::max(1, client.height() / std::max(1, plat::ListViewRowHeight(list)));
  const int scrollBar = n > perPage ? plat::ScrollBarWidth() : 0;
  // The text column is the client less 4 pixels and the scroll bar (as
  // InitPopup sets it); a row's text starts 2 scaled pixels in.
  const int need = widest + 2 * ScaledX(2) + 4 + frame + scrollBar;
  if (need > screen.width()) {
    const int room = plat::GetClientRect(parent).width();
    const plat::Point topLeft = plat::ScreenToClient(parent, {screen.left, screen.top});
    const int width = std::min(need, room);
    const int left = std::clamp(topLeft.x, 0, std::max(0, room - width));
    plat::MoveWindow(list, {left, topLeft.y, left + width, topLeft.y + screen.height()}, false);
  }
  // The column leaves room for a scroll bar only when one shows.
  const int column = plat::GetClientRect(list).width() - 4 - scrollBar;
  plat::SendMessage(list, plat::ctl::kLvSetColumnWidth, static_cast<uintptr_t>(std::max(column, 0)));
}

// A list that a form placed or sized past its form's edges moves back
// inside (shrunk only where it is larger than the form).
void KeepListInside(plat::WindowId list) {
  const plat::WindowId parent = plat::GetParent(list);
  if (!parent) return;
  const plat::Rect room = plat::GetClientRect(parent);
  const plat::Rect screen = plat::GetWindowRect(list);
  const plat::Point topLeft = plat::ScreenToClient(parent, {screen.left, screen.top});
  const int width = std::min(screen.width(), room.width()), height = std::min(screen.height(), room.height());
  const int left = std::clamp(topLeft.x, 0, room.width() - width);
  const int top = std::clamp(topLeft.y, 0, room.height() - height);
  if (left == topLeft.x && top == topLeft.y && width == screen.width() && height == screen.height()) return;
  plat::MoveWindow(list, {left, top, left + width, top + height}, false);
}

intptr_t OpenList(plat::WindowId w, PopupData& p, intptr_t lparam) {
  if (plat::ListViewCount(p.list) <= 0) return 0;
  if (plat::DrawingUnderWay()) {
    ProgramError("a popup list asked for while a form draws");
    return 0;
  }
  FitListToRows(p.list);
  KeepListInside(p.list);
  if (!plat::GetClientRect(w).contains({plat::ParamX(lparam), plat::ParamY(lparam)})) return 1;
  // The list opens on the row the trigger shows: the form sets it with
  // SetPopupList or SetListSelection after InitPopup's remembered row.
  int shown = plat::ListViewMark(p.list);
  if (shown >= 0 && shown < plat::ListViewCount(p.list)) p.rememberedRow = static_cast<int16_t>(shown);
  p.openedRow = p.rememberedRow;
  SetMark(p.list, p.rememberedRow);
  plat::ShowWindow(p.list, true);
  plat::BringWindowToTop(p.list);
  plat::SetFocus(p.list);
  p.penDownInList = 0;
  p.open = true;
  plat::InvalidateRect(w, nullptr, false);
  plat::ReleaseCapture();
  // The loop holds the block, whatever the form does meanwhile.
  plat::EnterNestedLoop();
  RunOpenList(SharedControlBlock(w));
  plat::LeaveNestedLoop();
  return 1;
}

}  // namespace

void InitPopup(plat::WindowId dialog, int triggerId, int listId, int rows, int visibleRows, int rememberedRow) {
  RegisterControlId(triggerId);
  plat::WindowId trigger = ControlOf(dialog, triggerId), list = ControlOf(dialog, listId);
  if (!trigger || !list) return;
  int rowH = ScaledX(1);
  {
    plat::DC dc = plat::GetDC(dialog);
    rowH += dc.TextExtent(U"Ap").height;
  }
  auto block = std::make_shared<PopupData>();
  PopupData& p = *block;
  p.id = triggerId;
  p.dialog = dialog;
  p.trigger = trigger;
  p.list = list;
  p.triggerId = static_cast<uint16_t>(triggerId);
  p.listId = static_cast<uint16_t>(listId);
  p.icon = NightLevel() != 0 ? kBmpPopupArrowNight : kBmpPopupArrowDay;
  p.rows = static_cast<int16_t>(rows < 0 ? plat::ListViewCount(list) : rows);
  bool scrollBar = visibleRows > 0;
  p.visibleRows = static_cast<int16_t>(visibleRows < 1 ? p.rows + 1 : visibleRows);
  p.rememberedRow = static_cast<int16_t>(rememberedRow);
  p.rowHeight = static_cast<int16_t>(rowH);
  AttachControlBlock(trigger, block, PopupProc);
  ShareControlBlock(list, block);

  plat::ListViewSetCount(list, p.rows);
  plat::ListViewSetScrollBar(list, true);  // every list longer than its box scrolls
  plat::SendMessage(list, plat::ctl::kLvSetBackColor, MenuColor());
  plat::SendMessage(list, plat::ctl::kLvSetTextBackColor, MenuColor());
  plat::SendMessage(list, plat::ctl::kLvSetTextColor, SchemeForeground());
  int column = plat::GetClientRect(list).width() - 4 - (scrollBar ? plat::ScrollBarWidth() : 0);
  plat::SendMessage(list, plat::ctl::kLvSetColumnWidth, static_cast<uintptr_t>(std::max(column, 0)));
  SetMark(list, rememberedRow);

  // Below the trigger; above the bottom band when the dialog ends first;
  // moved left when the list would leave the dialog on the right.
  plat::Rect d = plat::GetWindowRect(dialog), t = plat::GetWindowRect(trigger), l = plat::GetWindowRect(list);
  int height = p.visibleRows * rowH;
  int top = t.bottom;
  if (d.bottom < t.bottom + height) top = std::max(d.bottom - ScaledY(22) - height, 0);
  int left = t.left;
  if (left + l.width() > d.right) left = std::max(d.right - l.width(), d.left);
  plat::MoveWindow(list, plat::Rect::FromSize(left - d.left, top - d.top, l.width(), height), false);
  plat::ShowWindow(list, false);
}

intptr_t PopupProc(plat::WindowId w, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  auto* p = FindBlock<PopupData>(w);
  if (!p || p->trigger != w) return CallPrevious(w, message, wparam, lparam);
  switch (message) {
    case plat::msg::kPaint:
      PaintTrigger(*p);
      return 0;
    case plat::msg::kEraseBackground:
      return 1;
    case plat::msg::kKeyDown:
      if (wparam == static_cast<uintptr_t>(plat::key::kUp) || wparam == static_cast<uintptr_t>(plat::key::kDown)) {
        StepSelection(*p, wparam == static_cast<uintptr_t>(plat::key::kUp) ? -1 : +1);
        DiscardPending(plat::msg::kKeyFirst, plat::msg::kKeyLast);
        plat::InvalidateRect(w, nullptr, true);
        return 1;
      }
      return 0;  // Page Up, Page Down and the rest do nothing here
    case plat::msg::kLButtonDown:
    case plat::msg::kLButtonDoubleClick:
      return OpenList(w, *p, lparam);
    default:
      if (message >= plat::msg::kKeyFirst && message <= plat::msg::kKeyLast) return 0;
      return CallPrevious(w, message, wparam, lparam);
  }
}

void SetPopupIcon(plat::WindowId dialog, int triggerId, int bitmapId, int transparent, plat::Color color) {
  auto* p = FindBlock<PopupData>(ControlOf(dialog, triggerId));
  if (!p) return;
  p->icon = static_cast<uint16_t>(bitmapId);
  p->iconTransparent = static_cast<uint16_t>(transparent & 0xFF);
  p->iconKey = static_cast<uint16_t>(color & 0xFFFF);
}

int SetPopupDrawFunc(plat::WindowId dialog, int triggerId, RowDrawFunc draw) {
  auto* p = FindBlock<PopupData>(ControlOf(dialog, triggerId));
  if (!p) return 0;
  p->draw = draw;
  return 1;
}

void SetPopupList(int triggerId, int listId, int row) {
  plat::WindowId trigger = ActiveControl(triggerId);
  auto* p = FindBlock<PopupData>(trigger);
  if (!trigger) {
    ReportProgramSlip("no popup on the form to set:", triggerId);
    return;
  }
  if (p) p->label.clear();
  plat::InvalidateRect(trigger, nullptr, true);
  if (row != -1)
    SetListSelection(listId, row);
  else if (p)
    p->label.assign(1, ' ');  // as a char, not a literal: GCC 12 warns (-Wrestrict) on the literal at -O3
}

int SetPopupLabel(int triggerId, const char* text) {
  plat::WindowId trigger = ActiveControl(triggerId);
  if (!trigger) {
    ReportProgramSlip("no popup on the form to label:", triggerId);
    return 0;
  }
  if (auto* p = FindBlock<PopupData>(trigger)) {
    p->label = text ? (*text ? text : " ") : "";
    if (p->label.size() > static_cast<size_t>(kPopupLabelMax)) p->label.resize(kPopupLabelMax);
  }
  plat::InvalidateRect(trigger, nullptr, true);
  plat::UpdateWindow(trigger);
  return 1;
}

std::string FitPopupLabel(int triggerId, std::string head, const std::string& tail) {
  const plat::WindowId trigger = ActiveControl(triggerId);
  const PopupData* p = trigger ? FindBlock<PopupData>(trigger) : nullptr;
  const auto font = plat::DefaultFont();
  if (!p || !font) return head + tail;
  const int room = TextRect(*p, plat::GetClientRect(trigger)).width();
  const auto width = [&](const std::string& t) { return font->TextWidth(ToDrawText(t)); };
  if (width(head + tail) <= room) return head + tail;
  while (!head.empty() && width(head + "\x85" + tail) > room) head.pop_back();
  return head + "\x85" + tail;
}

void InitList(plat::WindowId dialog, int listId, int rows, int initialRow, int scrollBar) {
  RegisterControlId(listId);
  plat::WindowId list = ControlOf(dialog, listId);
  if (!list) return;
  auto block = std::make_shared<ListData>();
  block->id = listId;
  block->dialog = dialog;
  block->list = list;
  block->listId = static_cast<uint16_t>(listId);
  block->rows = static_cast<int16_t>(rows < 0 ? plat::ListViewCount(list) : rows);
  block->initialRow = static_cast<int16_t>(initialRow);
  AttachControlBlock(list, block, ListProc);
  plat::ListViewSetCount(list, block->rows);
  // A list set up without a scroll bar for a fixed count shows every row
  // whole when a row less high than the default lets them fit; any other
  // list longer than its box scrolls.
  const int height = plat::GetClientRect(list).height(), rowHeight = plat::ListViewRowHeight(list);
  if (!scrollBar && block->rows > 0 && block->rows * rowHeight > height &&
      height / block->rows >= rowHeight - std::max(1, ScaledY(1)))
    plat::ListViewSetRowHeight(list, height / block->rows);
  else
    plat::ListViewSetScrollBar(list, true);
  plat::SendMessage(list, plat::ctl::kLvSetBackColor, MenuColor());
  plat::SendMessage(list, plat::ctl::kLvSetTextBackColor, SchemeBackground());
  plat::SendMessage(list, plat::ctl::kLvSetTextColor, SchemeForeground());
  int column = plat::GetClientRect(list).width() - 4 - (scrollBar ? plat::ScrollBarWidth() : 0);
  plat::SendMessage(list, plat::ctl::kLvSetColumnWidth, static_cast<uintptr_t>(std::max(column, 0)));
  if (initialRow >= 0) SetMark(list, initialRow);
}

intptr_t ListProc(plat::WindowId w, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  auto* l = FindBlock<ListData>(w);
  if (!l) return CallPrevious(w, message, wparam, lparam);
  switch (message) {
    case plat::msg::kKeyDown: {
      const int key = static_cast<int>(wparam);
      const int page = std::max(1, static_cast<int>(plat::SendMessage(w, plat::ctl::kLvGetPerPage)));
      const int step = key == plat::key::kUp         ? -1
                       : key == plat::key::kDown     ? +1
                       : key == plat::key::kPageUp   ? -page
                       : key == plat::key::kPageDown ? +page
                                                     : 0;
      if (step != 0) {
        int sel = plat::ListViewMark(w);
        int row = std::clamp(sel + step, 0, std::max(plat::ListViewCount(w) - 1, 0));
        SetMark(w, row);
        plat::SendMessage(l->dialog, plat::msg::kCommand, plat::MakeCommandParam(l->listId), 0);
        // The keyboard's own repeats queued meanwhile would run on past the
        // release; presses the user made while the step drew are kept.
        plat::DropKeyRepeats();
        return 0;  // the selection has moved; the list's own step would move it twice
      }
      break;
    }
    case plat::msg::kChar:
      if (int row = plat::ListViewNextRowStartingWith(w, static_cast<char32_t>(wparam)); row >= 0) {
        SetMark(w, row);
        plat::SendMessage(l->dialog, plat::msg::kCommand, plat::MakeCommandParam(l->listId), 0);
        return 0;
      }
      break;
    case plat::msg::kLButtonDown:
    case plat::msg::kLButtonDoubleClick: {
      plat::WindowId dialog = l->dialog;
      uint16_t listId = l->listId;
      intptr_t result = CallPrevious(w, message, wparam, lparam);
      if (plat::IsWindow(w) && plat::ListViewHitTest(w, {plat::ParamX(lparam), plat::ParamY(lparam)}) >= 0)
        plat::SendMessage(dialog, plat::msg::kCommand, plat::MakeCommandParam(listId), 0);
      return result;
    }
    default:
      break;
  }
  return CallPrevious(w, message, wparam, lparam);
}

intptr_t AddListItem(plat::WindowId dialog, int listId, const char* text) {
  plat::WindowId list = ControlOf(dialog, listId);
  if (!text) return static_cast<intptr_t>(list);
  std::string narrow(text);
  if (narrow.size() > static_cast<size_t>(kListItemMax)) narrow.resize(kListItemMax);
  if (list) plat::ListViewInsert(list, 0, WidenText(narrow));
  return 0;
}

void SetListChoices(plat::WindowId list, const char* const* texts, int count) {
  if (!list) return;
  if (!texts) {
    plat::ListViewSetCount(list, count);
    return;
  }
  plat::ListViewSetCount(list, 0);
  for (int i = 0; i < count; ++i)
    plat::ListViewInsert(list, plat::ListViewCount(list), WidenText(texts[i] ? texts[i] : ""));
}

void SetListItemCount(plat::WindowId list, int count) { plat::ListViewSetCount(list, count); }
int16_t GetListRowCount(plat::WindowId list) { return static_cast<int16_t>(plat::ListViewCount(list)); }

void SelectListRow(plat::WindowId list, int row) {
  plat::ListViewSetMark(list, row);
  plat::ListViewSetSelected(list, row, true);
}

void MakeListRowVisible(plat::WindowId list, int row) { plat::ListViewEnsureVisible(list, row); }

int SetListHeight(int listId, int rows) {
  plat::WindowId form = GetActiveForm(), list = ControlOf(form, listId);
  if (!list) return 0;
  plat::Rect r = plat::GetWindowRect(list);
  plat::Point at = plat::ScreenToClient(form, {r.left, r.top});
  return plat::MoveWindow(list, plat::Rect::FromSize(at.x, at.y, r.width(), rows * 15), false) ? 1 : 0;
}

int GetListSelection(int listId) {
  plat::WindowId form = GetActiveForm();
  if (!form) {
    ReportProgramSlip("no form open to read the list of:", listId);
    return -1;
  }
  plat::WindowId list = ControlOf(form, listId);
  return list ? plat::ListViewMark(list) : -1;
}

int SetListSelection(int listId, int row) {
  plat::WindowId form = GetActiveForm();
  if (!form) {
    ReportProgramSlip("no form open to set the list of:", listId);
    return row;
  }
  plat::WindowId list = ControlOf(form, listId);
  return list ? SetMark(list, row) : row;
}

int AnswerRowName(intptr_t lparam, int listId, const std::function<std::string(int row)>& name) {
  auto* record = reinterpret_cast<plat::NotifyRecord*>(lparam);
  if (!record || record->id != (listId & 0xFFFF) || record->code != plat::ctl::kNotifyGetText || !record->text) return 0;
  *record->text = record->item >= 0 && name ? WidenText(name(record->item)) : std::string();
  return 1;
}

int WalkListByKey(plat::WindowId dialog, int listId, uint32_t message, uintptr_t wparam) {
  const bool page = message == plat::msg::kKeyDown &&
                    (wparam == static_cast<uintptr_t>(plat::key::kPageUp) ||
                     wparam == static_cast<uintptr_t>(plat::key::kPageDown));
  if (!page && message != plat::msg::kChar) return 0;
  plat::WindowId list = ControlOf(dialog, listId);
  if (!list || !plat::IsWindowVisible(list) || !FindBlock<ListData>(list)) return 0;
  const int before = plat::ListViewMark(list);
  plat::SendMessage(list, message, wparam, 0);  // the list's own rule, as when it has the focus
  return page || plat::ListViewMark(list) != before ? 1 : 0;
}

int DefaultListItemText(plat::WindowId, plat::NotifyRecord* record) {
  if (record && record->code == plat::ctl::kNotifyGetText && record->text)
    *record->text = "Item " + std::to_string(record->item);
  return 0;
}

void DrawListItem(plat::WindowId, plat::DrawItemRecord* record, RowDrawFunc draw) {
  if (!record || !record->dc) return;
  plat::DC& dc = *record->dc;
  bool selected = (record->state & plat::ctl::kItemSelected) != 0;
  dc.SetTextColor(selected ? SchemeSelectedText() : SchemeForeground());
  dc.FillRect(record->rect, selected ? SchemeSelection() : MenuColor());
  if (!draw) return;
  // Texts lie on the row's own colour, the selection's included.
  const plat::BackMode mode = dc.SetBackMode(plat::BackMode::Transparent);
  const int transparent = TransparentTextFlag;
  SetTransparentText(1);
  // The row draws on its own DC; the target in force before (the form, or an
  // offscreen picture of it) comes back after, so that drawing on the form
  // after a row was drawn (a picture saved under a viewer) never lands at
  // the list's top.
  PushDrawLevel();
  SetDrawWindow(record->control, dc);
  Rect bounds = Rect::FromEdges(record->rect);
  draw(static_cast<int16_t>(record->item & 0xFFFF), &bounds, selected ? 1 : 0);
  PopDrawLevel();
  SetTransparentText(transparent);
  dc.SetBackMode(mode);
}

void DrawNameRow(const char* name, int length, const Rect* bounds) {
  if (!name || !bounds) return;
  const int transparent = TransparentTextFlag;
  const int slot = FontSet(0);
  SetTransparentText(1);
  DrawTextAtCurrentFont(name, length, bounds->x + ScaledX(2), bounds->y);
  SetTransparentText(transparent);
  FontSet(slot);
}

int RedrawControl(plat::WindowId dialog, int id) {
  plat::WindowId c = ControlOf(dialog, id);
  if (!c) return 0;
  plat::InvalidateRect(c, nullptr, true);
  plat::UpdateWindow(c);
  return 1;
}

bool PopupIsOpen(plat::WindowId trigger) {
  auto* p = FindBlock<PopupData>(trigger);
  return p && p->open;
}

int PopupRowHeight(plat::WindowId trigger) {
  auto* p = FindBlock<PopupData>(trigger);
  return p ? p->rowHeight : 0;
}
