#include "platform/msgbox.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/control_state.h"
#include "platform/core/diagnostics.h"
#include "platform/core/files.h"
#include "platform/dialog.h"
#include "platform/font.h"
#include "platform/nesting.h"
#include "platform/system_state.h"
#include "platform/syscolor.h"

namespace plat {

using detail::Scaled;

namespace {

constexpr std::string_view kBoxClass = "#messagebox";

struct BoxState {
  std::string text;
  int captionHeight = 0;
  Rect textRect;
  bool done = false;
  int result = -1;
};

detail::StateMap<BoxState>& Boxes() {
  static detail::StateMap<BoxState> map;
  return map;
}

MessageBoxScript& Script() {
  static MessageBoxScript script;
  return script;
}

intptr_t BoxProc(WindowId w, uint32_t message, uintptr_t wp, intptr_t lp) {
  BoxState* s = Boxes().Find(w);
  switch (message) {
    case msg::kEraseBackground:
      return 1;
    case msg::kPaint: {
      DC dc = BeginPaint(w);
      const Rect r = GetClientRect(w);
      dc.FillRect(r, GetSysColor(syscolor::kWindow));
      if (s) {
        const Rect cap{r.left, r.top, r.right, r.top + s->captionHeight};
        dc.FillRect(cap, GetSysColor(syscolor::kActiveCaption));
        detail::DrawLabel(dc, GetWindowText(w), {cap.left + Scaled(4), cap.top, cap.right - Scaled(4), cap.bottom},
                          text::kLeft, GetSysColor(syscolor::kCaptionText));
        Rect tr = s->textRect;
        dc.SetTextColor(GetSysColor(syscolor::kWindowText));
        dc.SetBackMode(BackMode::Transparent);
        dc.DrawText(Utf8ToU32(s->text), tr, text::kWordBreak);
      }
      dc.FrameRect(r, GetSysColor(syscolor::kWindowFrame));
      EndPaint(w);
      return 0;
    }
    case msg::kCommand:
      if (s && CommandCode(wp) == ctl::kClicked) {
        s->result = CommandId(wp);
        s->done = true;
      }
      return 0;
    case msg::kClose:
      return 0;
    default:
      return DefWindowProc(w, message, wp, lp);
  }
}

// Breaks words wider than the line (long paths) so that word-wrapped
// drawing shows all of them: after the last slash that fits, else (a name
// longer than the line) where the line is full. Words that fit are left to
// the wrapping at blanks.
std::string BreakLongWords(const std::string& text, const Font* font, int width) {
  if (!font || width <= 0) return text;
  const std::u32string t = Utf8ToU32(text);
  std::u32string out, word;
  auto flush = [&] {
    size_t start = 0;
    while (start < word.size()) {
      size_t end = start + 1;  // at least one character a line
      while (end < word.size() && font->TextWidth(std::u32string_view(word).substr(start, end + 1 - start)) <= width)
        ++end;
      if (end < word.size()) {
        const size_t slash = word.rfind(U'/', end - 1);
        if (slash != std::u32string::npos && slash > start) end = slash + 1;
        out.append(word, start, end - start);
        out += U'\n';
      } else {
        out.append(word, start, end - start);
      }
      start = end;
    }
    word.clear();
  };
  for (char32_t c : t) {
    if (c == U' ' || c == U'\n') {
      flush();
      out += c;
    } else {
      word += c;
    }
  }
  flush();
  return U32ToUtf8(out);
}

}  // namespace

std::string MessageBoxText(std::string_view text) {
  std::u32string t = Utf8ToU32(text);
  if (t.size() > kMessageBoxTextLimit) t.resize(kMessageBoxTextLimit);
  return U32ToUtf8(t);
}

int MessageBoxAfterQuit(WindowId owner, std::string_view text, std::string_view caption) {
  detail::State& state = detail::S();
  if (!state.quit || !state.failure.empty()) return -1;
  const int code = state.quitCode;
  state.quit = false;
  const int result = MessageBox(owner, text, caption, mb::kOk);
  state.quit = true;
  state.quitCode = code;
  return result;
}

MessageBoxScript SetMessageBoxScript(MessageBoxScript script) { return std::exchange(Script(), std::move(script)); }

namespace {

// Shows the boxes asked for during paints, oldest first, one at a time; a
// box asked for again meanwhile is not shown twice.
void ShowDeferredBoxes() {
  detail::State& st = detail::S();
  if (st.showingDeferred) return;
  st.showingDeferred = true;
  while (!st.deferredBoxes.empty() && !st.quit && st.failure.empty()) {
    detail::DeferredBox b = std::move(st.deferredBoxes.front());
    st.deferredBoxes.erase(st.deferredBoxes.begin());
    MessageBox(b.owner && IsWindow(b.owner) ? b.owner : 0, b.text, b.caption, b.type);
  }
  st.showingDeferred = false;
}

// Keeps the box's text and caption as open while it shows.
class OpenBox {
 public:
  OpenBox(std::string text, std::string caption) { detail::S().openBoxes.emplace_back(std::move(text), std::move(caption)); }
  ~OpenBox() {
    auto& open = detail::S().openBoxes;
    if (!open.empty()) open.pop_back();
  }
  OpenBox(const OpenBox&) = delete;
  OpenBox& operator=(const OpenBox&) = delete;
};

}  // namespace

namespace {

// Makes the box window, hidden: the caption bar, the wrapped text and a row
// of buttons (Yes and No, or OK), centred on the screen. 0 when it cannot.
WindowId BuildBox(WindowId owner, const std::string& text, std::string_view caption, uint32_t type) {
  RegisterControlClasses();
  if (!IsWindowClassRegistered(kBoxClass)) RegisterWindowClass({std::string(kBoxClass), BoxProc});
  const Rect screen = Screen().bounds();
  const int margin = Scaled(8), pad = Scaled(6);
  const int width = std::max(Scaled(120), screen.width() - 2 * margin);
  auto font = DefaultFont();
  const int line = font ? font->metrics().height : 12;
  const int captionHeight = line + Scaled(6);
  const int buttonH = Scaled(20), buttonW = Scaled(56);
  Surface scratch(1, 1);
  DC measure(scratch);
  Rect tr{pad, captionHeight + pad, width - pad, captionHeight + pad};
  const std::string shown = BreakLongWords(text, font.get(), tr.width());
  measure.DrawText(Utf8ToU32(shown), tr, text::kWordBreak | text::kCalcRect);
  tr.right = width - pad;
  const int maxTextH = screen.height() - captionHeight - buttonH - 4 * pad;
  tr.bottom = std::min(std::max(tr.bottom, tr.top + line), tr.top + std::max(line, maxTextH));
  const int height = tr.bottom + pad + buttonH + pad;

  CreateParams cp;
  cp.className = std::string(kBoxClass);
  cp.text = std::string(caption);
  cp.owner = owner && IsWindow(owner) ? GetTopLevel(owner) : 0;
  cp.rect = Rect::FromSize((screen.width() - width) / 2, std::max(0, (screen.height() - height) / 2), width, height);
  const WindowId w = CreateWindow(cp);
  if (!w) return 0;
  BoxState& s = Boxes().Make(w);
  s.text = shown;
  s.captionHeight = captionHeight;
  s.textRect = tr;

  struct Button {
    const char* label;
    int id;
  };
  std::vector<Button> buttons;
  if (type == mb::kYesNo) buttons = {{"Yes", kIdYes}, {"No", kIdNo}};
  else buttons = {{"OK", kIdOk}};
  const int gap = Scaled(12);
  const int total = static_cast<int>(buttons.size()) * buttonW + static_cast<int>(buttons.size() - 1) * gap;
  int x = (width - total) / 2;
  for (const Button& b : buttons) {
    CreateParams bp;
    bp.className = std::string(kButtonClass);
    bp.text = b.label;
    bp.parent = w;
    bp.id = b.id;
    bp.style = style::kVisible | (b.id == buttons.front().id ? ctl::kDefPushButton : ctl::kPushButton);
    bp.rect = Rect::FromSize(x, height - pad - buttonH, buttonW, buttonH);
    CreateWindow(bp);
    x += buttonW + gap;
  }
  return w;
}

// Shows the built box, focus on its first button, and waits for an answer:
// Return presses the focused button, Escape answers with the last one.
int RunBox(WindowId w) {
  ShowWindow(w, true);
  const std::vector<WindowId> children = GetChildren(w);
  if (!children.empty()) SetFocus(children.front());
  const int last = children.empty() ? kIdOk : GetControlId(children.back());
  for (WindowId b : children) {
    auto previous = std::make_shared<WindowProc>(GetWindowProc(b));
    SetWindowProc(b, [previous, w, last](WindowId bw, uint32_t m, uintptr_t bwp, intptr_t blp) -> intptr_t {
      if (m == msg::kKeyDown && static_cast<int>(bwp) == key::kEscape) {
        if (BoxState* st = Boxes().Find(w)) {
          st->result = last;
          st->done = true;
        }
        return 1;
      }
      return (*previous)(bw, m, bwp, blp);
    });
  }
  const bool ok = RunModalLoop(w, [w] {
    BoxState* st = Boxes().Find(w);
    return !st || st->done || !IsWindow(w);
  });
  BoxState* st = Boxes().Find(w);
  const int result = ok && st && st->done ? st->result : -1;
  Boxes().Erase(w);
  if (IsWindow(w)) DestroyWindow(w);
  return result;
}

}  // namespace

int MessageBox(WindowId owner, std::string_view textIn, std::string_view caption, uint32_t type) {
  const std::string text = MessageBoxText(ShownPaths(std::string(textIn)));
  detail::State& state = detail::S();
  // Once the program is ending no box waits for an answer: the text goes to
  // standard error and a question counts as not asked.
  if (state.quit) {
    WriteDiagnostic(std::string(caption) + ":", text);
    return -1;
  }
  // The same box already open, or already waiting, is one box.
  const auto same = [&](const std::string& t, const std::string& c) { return t == text && c == caption; };
  for (const auto& [t, c] : state.openBoxes)
    if (same(t, c)) return type == mb::kYesNo ? kIdNo : kIdOk;
  // Inside a paint or a drawing bracket no modal loop runs: a notice waits
  // for the paint to end. A question there is the program's error (its
  // answer is needed now): it is not asked, and the caller takes No.
  if (DrawingUnderWay()) {
    if (type == mb::kYesNo) {
      ProgramError("a question asked while a form draws: " + text);
      return kIdNo;
    }
    bool queued = false;
    for (const detail::DeferredBox& b : state.deferredBoxes) queued = queued || same(b.text, b.caption);
    if (!queued) state.deferredBoxes.push_back({owner, text, std::string(caption), type});
    state.showDeferredBoxes = ShowDeferredBoxes;
    return kIdOk;
  }
  OpenBox open(text, std::string(caption));
  if (Script()) return Script()(text, caption, type);
  if (!IsStarted()) return -1;
  const WindowId w = BuildBox(owner, text, caption, type);
  return w ? RunBox(w) : -1;
}

}  // namespace plat
