// Edit fields: single-line (scrolls sideways to keep the caret in view) and
// multi-line (wraps at blanks, scrolls down), with a character limit, a
// caret, typed input and the editing keys.
#include <algorithm>

#include "platform/control_state.h"
#include "platform/controls.h"
#include "platform/font.h"
#include "platform/syscolor.h"

namespace plat {

using detail::Scaled;

namespace {

// Raising it past 65535 would let indices overflow the 16-bit halves in which ctl::kGetSelection
// packs the marked range.
constexpr int kDefaultLimit = 30000;

struct Line {
  size_t start = 0, end = 0;  // [start, end) of the text; a break after it is not part of it
};

// The text is UTF-32, so caret, anchor and limit count code points, not bytes. Caret and anchor
// stay within 0..text.size(); when they are equal, nothing is marked. The window's own UTF-8 text
// is a second copy that Changed brings up to date.
struct EditState {
  std::u32string text;
  size_t caret = 0;
  size_t anchor = 0;  // the marked text runs between it and the caret
  int limit = kDefaultLimit;
  int scrollX = 0;   // single-line: pixels scrolled left
  int topLine = 0;   // multi-line: first line shown
};

// One state per edit window, made at msg::kCreate and erased at msg::kDestroy.
detail::StateMap<EditState>& Edits() {
  static detail::StateMap<EditState> map;
  return map;
}

bool Multi(WindowId w) { return (GetStyle(w) & ctl::kMultiLine) != 0; }
// A line break may enter the text: a multi-line edit that is no one-line box.
bool TakesReturn(WindowId w) { return (GetStyle(w) & (ctl::kMultiLine | ctl::kOneLine)) == ctl::kMultiLine; }

std::shared_ptr<const Font> EditFont() { return DefaultFont(); }

int Pad() { return Scaled(2); }

// Only a multi-line edit is padded above and below; Paint centres the one line of the other kind
// in the full height.
Rect TextArea(WindowId w) {
  Rect r = GetClientRect(w);
  const int p = Pad();
  return {r.left + p, r.top + (Multi(w) ? p : 0), r.right - p, r.bottom - (Multi(w) ? p : 0)};
}

// Without a font each character counts as 6 pixels, so layout and caret movement still work.
int Width(const Font* f, std::u32string_view s) { return f ? f->TextWidth(s) : static_cast<int>(s.size()) * 6; }

// Lines of a multi-line edit: paragraphs at '\n', wrapped greedily at blanks
// (a word wider than the line is cut where it overflows).
std::vector<Line> EditLayOut(const std::u32string& t, const Font* f, int width, bool multi) {
  // The result holds at least one line, even for empty text; callers index it without checking.
  std::vector<Line> lines;
  if (!multi) {
    lines.push_back({0, t.size()});
    return lines;
  }
  size_t start = 0;
  // Each pass lays out one paragraph. "ab\n" gives {0,2} and {3,3}, so a trailing break yields an
  // empty line for the caret to stand on.
  while (true) {
    size_t nl = t.find(U'\n', start);
    const size_t pend = nl == std::u32string::npos ? t.size() : nl;
    size_t ls = start;
    while (true) {
      // A single character wider than the line is accepted as it is, since it cannot be split
      // further.
      if (Width(f, std::u32string_view(t).substr(ls, pend - ls)) <= width || pend - ls <= 1) {
        lines.push_back({ls, pend});
        break;
      }
      // The longest prefix that fits, broken after its last blank when it has one.
      size_t fit = ls + 1;
      while (fit < pend && Width(f, std::u32string_view(t).substr(ls, fit + 1 - ls)) <= width) ++fit;
      // With 6-pixel characters and a width of 30, "abc defg" fits 5 characters; the scan back
      // finds the blank at index 3, so brk is 4 and the lines are {0,4} and {4,8}. The blank stays
      // on the upper line. Without a blank, brk stays at fit.
      size_t brk = fit;
      for (size_t i = fit; i > ls; --i)
        if (t[i - 1] == U' ') {
          brk = i;
          break;
        }
      lines.push_back({ls, brk});
      // brk is at least ls + 1, so each round moves forward and the loop ends.
      ls = brk;
    }
    if (nl == std::u32string::npos) break;
    start = nl + 1;
  }
  return lines;
}

struct Layout {
  std::vector<Line> lines;
  int lineHeight = 12;
};

// Laid out afresh on each call, so the result fits the current text and window size; it goes stale
// once either changes.
Layout Measure(WindowId w, const EditState& s) {
  auto font = EditFont();
  Layout l;
  l.lines = EditLayOut(s.text, font.get(), std::max(1, TextArea(w).width()), Multi(w));
  l.lineHeight = font ? font->metrics().height : 12;
  return l;
}

// The line holding the caret: the last line that starts at or before it.
size_t CaretLine(const Layout& l, size_t caret) {
  size_t found = 0;
  for (size_t i = 0; i < l.lines.size(); ++i)
    if (l.lines[i].start <= caret) found = i;
  return found;
}

int XOf(const EditState& s, const Line& line, size_t index) {
  auto font = EditFont();
  // An index past the line's end counts as its end. One before line.start must not be passed: the
  // unsigned subtraction would wrap around.
  return Width(font.get(), std::u32string_view(s.text).substr(line.start, std::min(index, line.end) - line.start));
}

// The index in the line nearest to x pixels from the line's start.
size_t IndexAt(const EditState& s, const Line& line, int x) {
  // A tie keeps the earlier index: with 10-pixel characters, x = 15 is 5 away from both 1 and 2
  // and gives 1. A negative x gives the line's start.
  size_t best = line.start;
  int bestDist = std::abs(x);
  for (size_t i = line.start + 1; i <= line.end; ++i) {
    int d = std::abs(XOf(s, line, i) - x);
    if (d < bestDist) {
      bestDist = d;
      best = i;
    }
  }
  return best;
}

// Scrolls so the caret shows.
void KeepCaretVisible(WindowId w, EditState& s) {
  const Layout l = Measure(w, s);
  const Rect area = TextArea(w);
  if (Multi(w)) {
    const int rows = std::max(1, area.height() / std::max(1, l.lineHeight));
    const int line = static_cast<int>(CaretLine(l, s.caret));
    if (line < s.topLine) s.topLine = line;
    if (line >= s.topLine + rows) s.topLine = line - rows + 1;
  } else {
    // In an area 100 wide, a caret at 150 sets scrollX to 51 and so stands on the last pixel
    // column, 99. Moving back to 40, left of the view, sets scrollX to 40 - 33 = 7, which leaves
    // some text visible before the caret.
    const int x = XOf(s, l.lines[0], s.caret);
    if (x - s.scrollX > area.width() - 1) s.scrollX = x - area.width() + 1;
    if (x < s.scrollX) s.scrollX = std::max(0, x - area.width() / 3);
  }
}

// Runs after each edit made by typing or keys. The parent is told last, when the window text
// already matches the state, so its handler can read the new text.
void Changed(WindowId w, EditState& s) {
  SetWindowText(w, U32ToUtf8(s.text));
  KeepCaretVisible(w, s);
  InvalidateRect(w, nullptr, false);
  if (WindowId parent = GetParent(w))
    SendMessage(parent, msg::kCommand, MakeCommandParam(GetControlId(w), ctl::kEditChanged), static_cast<intptr_t>(w));
}

size_t MarkStart(const EditState& s) { return std::min(s.anchor, s.caret); }
size_t MarkEnd(const EditState& s) { return std::max(s.anchor, s.caret); }
bool Marked(const EditState& s) { return s.anchor != s.caret; }

// Sets the anchor along with the caret, which drops any mark. Positions past the end are clamped,
// so callers may pass caret + 1 unchecked.
void MoveCaret(WindowId w, EditState& s, size_t to) {
  s.caret = s.anchor = std::min(to, s.text.size());
  KeepCaretVisible(w, s);
  InvalidateRect(w, nullptr, false);
}

// Takes the marked text out, the caret where it was; the caller says Changed.
void EraseMarked(EditState& s) {
  const size_t start = MarkStart(s);
  s.text.erase(start, MarkEnd(s) - start);
  s.caret = s.anchor = start;
}

void Insert(WindowId w, EditState& s, char32_t c) {
  if (GetStyle(w) & ctl::kReadOnly) return;
  // Remembered here because EraseMarked makes Marked false.
  const bool marked = Marked(s);
  if (marked) EraseMarked(s);
  // The mark is taken out before the limit is tested, so typing over marked text works in a full
  // field: at limit 5, "abcde" with "bc" marked becomes "axde". If the text is still at the limit,
  // the character is dropped, but the erasure must be reported.
  if (static_cast<int>(s.text.size()) >= s.limit) {
    if (marked) Changed(w, s);
    return;
  }
  s.text.insert(s.text.begin() + static_cast<std::ptrdiff_t>(s.caret), c);
  s.anchor = ++s.caret;
  Changed(w, s);
}

void Paint(WindowId w, EditState& s) {
  DC dc = BeginPaint(w);
  const Rect r = GetClientRect(w);
  dc.FillRect(r, GetSysColor(syscolor::kWindow));
  const Rect area = TextArea(w);
  dc.IntersectClip(area);
  dc.SetTextColor(GetSysColor(IsWindowEnabled(w) ? syscolor::kWindowText : syscolor::kGrayText));
  dc.SetBackMode(BackMode::Transparent);
  const Layout l = Measure(w, s);
  const size_t caretLine = CaretLine(l, s.caret);
  const bool focused = GetFocus() == w;
  for (size_t i = 0; i < l.lines.size(); ++i) {
    int y, x = area.left;
    if (Multi(w)) {
      y = area.top + (static_cast<int>(i) - s.topLine) * l.lineHeight;
      // Lines wholly above or below the area are skipped; partly visible ones are drawn and
      // clipped.
      if (y + l.lineHeight <= area.top || y >= area.bottom) continue;
    } else {
      y = area.top + (area.height() - l.lineHeight) / 2;
      x -= s.scrollX;
    }
    const Line& line = l.lines[i];
    dc.TextOut(x, y, std::u32string_view(s.text).substr(line.start, line.end - line.start));
    // The marked part of the line, shown while the field has the keyboard.
    const size_t from = std::max(MarkStart(s), line.start), to = std::min(MarkEnd(s), line.end);
    // The whole line is already drawn; the marked piece is painted over it in the highlight
    // colours, then the text colour is put back for the lines that follow. from < to fails for
    // lines the mark does not touch.
    if (focused && Marked(s) && from < to) {
      const int left = x + XOf(s, line, from), right = x + XOf(s, line, to);
      dc.FillRect({left, y, right, y + l.lineHeight}, GetSysColor(syscolor::kHighlight));
      dc.SetTextColor(GetSysColor(syscolor::kHighlightText));
      dc.TextOut(left, y, std::u32string_view(s.text).substr(from, to - from));
      dc.SetTextColor(GetSysColor(IsWindowEnabled(w) ? syscolor::kWindowText : syscolor::kGrayText));
    }
    // The caret is part of the painted picture, so whatever moves it or changes the focus has to
    // invalidate the window.
    if (focused && i == caretLine && !Marked(s)) {
      const int cx = x + XOf(s, line, s.caret);
      dc.FillRect({cx, y, cx + 1, y + l.lineHeight}, GetSysColor(syscolor::kWindowText));
    }
  }
  // The frame runs along the client edge, outside the text area, and would be cut off by the clip.
  dc.ResetClip();
  if (GetStyle(w) & ctl::kBorder) dc.FrameRect(r, GetSysColor(syscolor::kWindowFrame));
  EndPaint(w);
}

// Returns whether the key belongs to the edit, even if it changed nothing, as with Backspace in a
// read-only field; EditProc passes this on as 1 or 0.
bool Key(WindowId w, EditState& s, int k) {
  const bool readOnly = (GetStyle(w) & ctl::kReadOnly) != 0;
  // Backspace and Delete take the marked text out whole.
  if ((k == key::kBack || k == key::kDelete) && Marked(s)) {
    if (!readOnly) {
      EraseMarked(s);
      Changed(w, s);
    }
    return true;
  }
  switch (k) {
    // With text marked, Left and Right go to its start and end.
    case key::kLeft:
      if (Marked(s))
        MoveCaret(w, s, MarkStart(s));
      else if (s.caret > 0)
        MoveCaret(w, s, s.caret - 1);
      return true;
    case key::kRight:
      MoveCaret(w, s, Marked(s) ? MarkEnd(s) : s.caret + 1);
      return true;
    // Up on the first line goes to its start, Down on the last to its end
    // (a one-line box's only line is both), the mark let go as Home and End do.
    case key::kUp:
    case key::kDown: {
      const Layout l = Measure(w, s);
      const size_t line = CaretLine(l, s.caret);
      // Clamped to the first and last line, so next equals line exactly when there is no line to
      // move to.
      const size_t next = k == key::kUp ? (line == 0 ? line : line - 1) : std::min(line + 1, l.lines.size() - 1);
      // The target is the index nearest the caret's present pixel position. No earlier column is
      // remembered, so passing through a short line moves the caret left for good.
      if (next != line)
        MoveCaret(w, s, IndexAt(s, l.lines[next], XOf(s, l.lines[line], s.caret)));
      else
        MoveCaret(w, s, k == key::kUp ? l.lines[line].start : l.lines[line].end);
      return true;
    }
    case key::kHome:
    case key::kEnd: {
      const Layout l = Measure(w, s);
      const Line& line = l.lines[CaretLine(l, s.caret)];
      MoveCaret(w, s, k == key::kHome ? line.start : line.end);
      return true;
    }
    case key::kBack:
      if (!readOnly && s.caret > 0) {
        // The caret steps back first, so it names the character to remove; it is unsigned, hence
        // the test for 0 above.
        s.text.erase(--s.caret, 1);
        s.anchor = s.caret;
        Changed(w, s);
      }
      return true;
    case key::kDelete:
      if (!readOnly && s.caret < s.text.size()) {
        s.text.erase(s.caret, 1);
        Changed(w, s);
      }
      return true;
    case key::kReturn:
      if (!TakesReturn(w)) return false;
      Insert(w, s, U'\n');
      return true;
    default:
      return false;
  }
}

intptr_t EditProc(WindowId w, uint32_t message, uintptr_t wp, intptr_t lp) {
  // Null before msg::kCreate has made the state, so the cases below test it before use.
  EditState* s = Edits().Find(w);
  switch (message) {
    case msg::kCreate: {
      EditState& n = Edits().Make(w);
      n.text = Utf8ToU32(GetWindowText(w));
      n.caret = n.anchor = n.text.size();
      return 0;
    }
    case msg::kDestroy:
      Edits().Erase(w);
      return 0;
    case msg::kEraseBackground:
      // Paint fills the whole client area itself, so no separate erasing is needed.
      return 1;
    case msg::kPaint:
      if (s) Paint(w, *s);
      else DefWindowProc(w, message, wp, lp);
      return 0;
    case msg::kLButtonDown:
    case msg::kLButtonDoubleClick: {
      SetFocus(w);
      if (!s) return 0;
      const Layout l = Measure(w, *s);
      const Rect area = TextArea(w);
      size_t line = 0;
      int x = ParamX(lp) - area.left;
      if (Multi(w)) {
        // The row counts from the first line shown. A click below the text is clamped to the last
        // line.
        int row = s->topLine + (ParamY(lp) - area.top) / std::max(1, l.lineHeight);
        line = static_cast<size_t>(std::clamp(row, 0, static_cast<int>(l.lines.size()) - 1));
      } else {
        x += s->scrollX;
      }
      MoveCaret(w, *s, IndexAt(*s, l.lines[line], x));
      return 0;
    }
    case msg::kKeyDown:
      return s && Key(w, *s, static_cast<int>(wp)) ? 1 : 0;
    case msg::kChar: {
      if (!s) return 0;
      const char32_t c = static_cast<char32_t>(wp);
      if (c == 8) return Key(w, *s, key::kBack) ? 1 : 0;  // a backspace typed as a character
      if (c == U'\r' || c == U'\n') {
        if (TakesReturn(w)) Insert(w, *s, U'\n');
        return TakesReturn(w) ? 1 : 0;
      }
      if (c < 0x20 || c == 0x7F || c > 0x10FFFF) return 0;
      Insert(w, *s, c);
      return 1;
    }
    case msg::kSetFocus:
    case msg::kKillFocus:
    case msg::kSize:
      // A new size changes the wrapping and the visible area, so the scroll position is worked out
      // again.
      if (s) KeepCaretVisible(w, *s);
      InvalidateRect(w, nullptr, false);
      return 0;
    case ctl::kTextChanged:
      if (s) {
        // Here the window text is the source: it is read into the state, cut to the limit and
        // written back so that both copies agree. The parent gets no ctl::kEditChanged for it.
        s->text = Utf8ToU32(GetWindowText(w));
        if (static_cast<int>(s->text.size()) > s->limit) s->text.resize(static_cast<size_t>(s->limit));
        SetWindowText(w, U32ToUtf8(s->text));
        s->caret = s->anchor = s->text.size();
        s->scrollX = 0;
        s->topLine = 0;
        KeepCaretVisible(w, *s);
      }
      InvalidateRect(w, nullptr, false);
      return 0;
    case ctl::kSetLimit:
      // Text already longer than a new limit is not cut here; the limit is applied by later
      // insertions and by ctl::kTextChanged.
      if (s) s->limit = wp == 0 || wp > static_cast<uintptr_t>(kDefaultLimit) ? kDefaultLimit : static_cast<int>(wp);
      return 0;
    case ctl::kGetLimit:
      return s ? s->limit : 0;
    case ctl::kSetCaret:
      if (s) MoveCaret(w, *s, static_cast<size_t>(wp));
      return 0;
    case ctl::kGetCaret:
      return s ? static_cast<intptr_t>(s->caret) : 0;
    case ctl::kSetSelection:
      if (s) {
        const size_t size = s->text.size();
        s->anchor = std::min(static_cast<size_t>(wp), size);
        // A negative end means the end of the text. The caret goes to the end given, so it may lie
        // before the anchor; MarkStart and MarkEnd put the two in order.
        s->caret = lp < 0 ? size : std::min(static_cast<size_t>(lp), size);
        KeepCaretVisible(w, *s);
        InvalidateRect(w, nullptr, false);
      }
      return 0;
    case ctl::kGetSelection:
      // Start in the low 16 bits, end above them: 3 and 7 give 3 + 7 * 65536 = 458755, which
      // GetEditSelection splits again.
      return s ? static_cast<intptr_t>(MarkStart(*s) | (MarkEnd(*s) << 16)) : 0;
    default:
      return DefWindowProc(w, message, wp, lp);
  }
}

}  // namespace

void RegisterEditClass() {
  if (!IsWindowClassRegistered(kEditClass)) RegisterWindowClass({std::string(kEditClass), EditProc});
}

void SetEditLimit(WindowId edit, int characters) {
  // A negative count becomes 0, which the handler takes as the default limit.
  SendMessage(edit, ctl::kSetLimit, static_cast<uintptr_t>(std::max(0, characters)));
}
int GetEditCaret(WindowId edit) { return static_cast<int>(SendMessage(edit, ctl::kGetCaret)); }
void SetEditCaret(WindowId edit, int index) { SendMessage(edit, ctl::kSetCaret, static_cast<uintptr_t>(std::max(0, index))); }
void SetEditSelection(WindowId edit, int start, int end) {
  SendMessage(edit, ctl::kSetSelection, static_cast<uintptr_t>(std::max(0, start)), end < 0 ? -1 : end);
}
std::pair<int, int> GetEditSelection(WindowId edit) {
  const intptr_t marked = SendMessage(edit, ctl::kGetSelection);
  return {static_cast<int>(marked & 0xFFFF), static_cast<int>((marked >> 16) & 0xFFFF)};
}

}  // namespace plat
