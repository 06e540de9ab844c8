/*
 * Builds dialog windows from templates and runs them modeless or in a nested message loop. Build
 * creates the hidden window, records its procedure in a map keyed by window id, adds the controls
 * and sends the init message; the caller then shows it. DialogWindowProc offers messages to that
 * procedure first and falls back to default handling. For a modal dialog EndDialog only marks the
 * state as ended and hides the window; RunModalDialog notices this through its loop condition,
 * reads the result and destroys the window. A modal dialog's state therefore has to outlive its
 * window, while a modeless one's goes with it.
 */
#include "platform/dialog.h"

#include <cmath>
#include <map>
#include <utility>

#include "platform/control_state.h"
#include "platform/messages.h"
#include "platform/core/diagnostics.h"
#include "platform/syscolor.h"
#include "platform/nesting.h"
#include "platform/system_state.h"

namespace plat {

namespace {

constexpr std::string_view kDialogClass = "#dialog";

// The fields ended and result matter only for a modal dialog, where EndDialog sets them and
// RunModalDialog reads them.
struct DialogState {
  DialogProc proc;
  bool modal = false;
  bool ended = false;
  intptr_t result = 0;
};

detail::StateMap<DialogState>& Dialogs() {
  static detail::StateMap<DialogState> map;
  return map;
}

// Counts the modal loops now running, since one can start inside another.
int modalDepth = 0;

std::map<int, DialogTemplate>& Templates() {
  static std::map<int, DialogTemplate> map;
  return map;
}

intptr_t DefaultDialog(WindowId w, uint32_t message, uintptr_t wp, intptr_t lp) {
  switch (message) {
    case msg::kEraseBackground:
      // The first parameter carries a DC pointer; without one nothing is filled, yet the message
      // still counts as handled.
      if (wp) reinterpret_cast<DC*>(wp)->FillRect(GetClientRect(w), GetSysColor(syscolor::kStaticBack));
      return 1;
    case msg::kClose:
      // Closing only asks: the dialog stays open unless its procedure acts on the cancel command.
      SendMessage(w, msg::kCommand, MakeCommandParam(kIdCancel), 0);
      return 0;
    default:
      return DefWindowProc(w, message, wp, lp);
  }
}

// Messages that arrive before Build has stored the state find none and get the default handling.
intptr_t DialogWindowProc(WindowId w, uint32_t message, uintptr_t wp, intptr_t lp) {
  DialogState* s = Dialogs().Find(w);
  if (message == msg::kDestroy) {
    // The procedure hears of it before the state goes.
    DialogProc proc = s ? s->proc : DialogProc{};
    if (proc) proc(w, message, wp, lp);
    // A modal dialog keeps its state here, so that RunModalDialog can still read the result after
    // the window is gone.
    if (!(s && s->modal)) Dialogs().Erase(w);
    return 0;
  }
  if (s && s->proc) {
    DialogProc proc = s->proc;  // the procedure may end or destroy its own dialog
    if (intptr_t r = proc(w, message, wp, lp)) return r;
  }
  return DefaultDialog(w, message, wp, lp);
}

void RegisterDialogClass() {
  RegisterControlClasses();
  if (!IsWindowClassRegistered(kDialogClass)) RegisterWindowClass({std::string(kDialogClass), DialogWindowProc});
}

int Round(double v) { return static_cast<int>(std::lround(v)); }

// Makes the dialog window (hidden) and its controls, and sends the init message.
WindowId Build(const DialogTemplate& t, WindowId owner, DialogProc proc, intptr_t param, bool modal) {
  RegisterDialogClass();
  CreateParams cp;
  cp.className = std::string(kDialogClass);
  cp.text = std::string(t.title);
  cp.owner = owner;
  cp.id = t.id;
  // Kept hidden so that the controls exist and the init message has run before the dialog is
  // shown.
  cp.style = t.style & ~style::kVisible;
  cp.rect = DialogUnitsToPixels(t.x, t.y, t.cx, t.cy);
  if (t.style & dlg::kCentered) {
    const Rect screen = Screen().bounds();
    cp.rect = Rect::FromSize((screen.width() - cp.rect.width()) / 2, (screen.height() - cp.rect.height()) / 2,
                             cp.rect.width(), cp.rect.height());
  }
  const WindowId w = CreateWindow(cp);
  if (!w) return 0;
  // Stored before the controls are made, so whatever they send to the dialog while being created
  // already reaches its procedure.
  DialogState& s = Dialogs().Make(w);
  s.proc = std::move(proc);
  s.modal = modal;
  if (t.style & dlg::kFullScreen) InitDialogFullScreen(w);
  for (const DialogItem& item : t.items) {
    CreateParams c;
    c.className = std::string(item.className);
    c.text = std::string(item.text);
    c.parent = w;
    c.id = item.id;
    c.style = item.style & ~style::kVisible;
    if (!(item.style & ctl::kHidden) && !t.hiddenItems) c.style |= style::kVisible;
    c.rect = DialogUnitsToPixels(item.x, item.y, item.cx, item.cy);
    // One failed control abandons the whole dialog. The explicit erase is needed because the
    // destroy message leaves a modal dialog's state in place.
    if (!CreateWindow(c)) {
      DestroyWindow(w);
      Dialogs().Erase(w);
      return 0;
    }
  }
  SendMessage(w, msg::kInitDialog, 0, param);
  // The procedure may have destroyed the window during its init message, for instance through
  // EndDialog on a modeless dialog. A modal one that was ended there still exists and is returned.
  if (!IsWindow(w)) {
    Dialogs().Erase(w);
    return 0;
  }
  return w;
}

// Climbs the chain of owners, so a box owned by the dialog, or by another box the dialog owns,
// still receives input.
bool IsInside(WindowId w, WindowId modal) {
  for (WindowId top = GetTopLevel(w); top; top = GetOwner(top))
    if (top == modal) return true;
  return false;
}

bool IsInput(uint32_t m) {
  return (m >= msg::kKeyFirst && m <= msg::kKeyLast) || (m >= msg::kMouseFirst && m <= msg::kMouseLast) ||
         m == msg::kMouseWheel;
}

// An edit that has the one-line flag as well as the multi-line flag does not keep Return.
bool FocusWantsReturn(WindowId modal) {
  const WindowId f = GetFocus();
  return f && f != modal && GetClassName(f) == kEditClass &&
         (GetStyle(f) & (ctl::kMultiLine | ctl::kOneLine)) == ctl::kMultiLine;
}

}  // namespace

// Position and size are rounded separately, so neighbours can differ by a pixel: at scale 1, x = 3
// with cx = 3 ends at 5 + 5 = 10, while x = 6 starts at 11.
Rect DialogUnitsToPixels(int x, int y, int cx, int cy) {
  const double s = DisplayScale();
  return Rect::FromSize(Round(x * 7.0 / 4.0 * s), Round(y * 13.0 / 8.0 * s), Round(cx * 7.0 / 4.0 * s),
                        Round(cy * 13.0 / 8.0 * s));
}

int MenuBarAllowance() { return static_cast<int>(26 * DisplayScale()); }

void InitDialogFullScreen(WindowId dialog) {
  const Rect screen = Screen().bounds();
  MoveWindow(dialog, {0, 0, screen.width(), screen.height() - MenuBarAllowance()}, true);
}

WindowId CreateDialog(const DialogTemplate& t, WindowId owner, DialogProc proc, intptr_t param) {
  const WindowId w = Build(t, owner, std::move(proc), param, false);
  if (w) ShowWindow(w, true);
  return w;
}

namespace {
AcceleratorTable modalEscapeChords;
}  // namespace

// Modifiers must match exactly, so a chord pressed with an additional modifier is not taken.
bool IsModalEscapeChord(const Message& m) {
  if (m.message != msg::kKeyDown) return false;
  const uint32_t mods = KeyModifiers(m.lparam);
  for (const Accelerator& a : modalEscapeChords)
    if (a.key == static_cast<int>(m.wparam) && a.modifiers == mods) return true;
  return false;
}

void SetModalEscapeChords(AcceleratorTable chords) { modalEscapeChords = std::move(chords); }

bool RunModalLoop(WindowId modal, const std::function<bool()>& done) {
  // No modal loop inside a paint or a drawing bracket: its repaints would
  // run the drawing that is under way again, and its input could close what
  // that drawing still uses.
  if (DrawingUnderWay()) {
    ProgramError("a modal loop asked for while a form draws");
    return false;
  }
  EnterNestedLoop();
  ++modalDepth;
  detail::BeginModal(modal);
  Message m;
  bool ok = true;
  // The condition is tested before the first wait, so a dialog ended during its init message
  // returns without needing another message.
  while (!done()) {
    if (!GetMessage(m)) {
      ok = false;
      break;
    }
    // Only input is dropped; other messages for outside windows are still dispatched, so those
    // windows go on working behind the modal one.
    if (IsInput(m.message) && !IsInside(m.window, modal)) continue;
    if (m.message == msg::kKeyDown && IsInside(m.window, modal)) {
      if (IsModalEscapeChord(m)) {
        // Without this, holding the chord down could close several nested dialogs in turn.
        if (IsKeyRepeat(m.lparam)) continue;  // one step a press
        m.wparam = static_cast<uintptr_t>(key::kEscape);
        m.lparam &= ~(intptr_t{7} << 16);  // Escape alone, as the boxes' buttons read it
      }
      // Read after the rewrite above, so a chord takes the Escape branch below.
      const int k = static_cast<int>(m.wparam);
      if (k == key::kReturn && !FocusWantsReturn(modal) && GetDialogItem(modal, kIdOk) &&
          GetClassName(GetFocus()) != kButtonClass) {
        SendMessage(modal, msg::kCommand, MakeCommandParam(kIdOk), static_cast<intptr_t>(GetDialogItem(modal, kIdOk)));
        continue;
      }
      if (k == key::kEscape && (GetDialogItem(modal, kIdCancel) || IsDialog(modal))) {
        SendMessage(modal, msg::kCommand, MakeCommandParam(kIdCancel),
                    static_cast<intptr_t>(GetDialogItem(modal, kIdCancel)));
        continue;
      }
    }
    TranslateMessage(m);
    DispatchMessage(m);
  }
  // Undoes the three entry steps in reverse order, also when the run has quit.
  detail::EndModal(modal);
  --modalDepth;
  LeaveNestedLoop();
  return ok;
}

intptr_t RunModalDialog(const DialogTemplate& t, WindowId owner, DialogProc proc, intptr_t param) {
  // Refused before it is built: its initialisation would run inside the
  // drawing that is under way.
  if (DrawingUnderWay()) {
    ProgramError("a modal dialog asked for while a form draws");
    return -1;
  }
  const WindowId w = Build(t, owner, std::move(proc), param, true);
  if (!w) return -1;
  DialogState* s = Dialogs().Find(w);
  if (!s->ended) ShowWindow(w, true);
  // Looks the state up afresh on each test, and only while the window exists.
  const bool ok = RunModalLoop(w, [&] { return !IsWindow(w) || Dialogs().Find(w)->ended; });
  s = Dialogs().Find(w);
  // A window destroyed without EndDialog gives -1; one destroyed after EndDialog still gives its
  // result.
  const intptr_t result = s && s->ended ? s->result : -1;
  if (s) s->modal = false;  // its state now goes with the window
  if (IsWindow(w)) DestroyWindow(w);
  Dialogs().Erase(w);
  // The owner may have been destroyed or hidden during the run, so it is checked again before
  // activation.
  if (owner && IsWindow(owner) && IsWindowVisible(owner)) SetActiveWindow(owner);
  return ok ? result : -1;
}

// For a modal dialog this returns with the window still alive, so the calling procedure can finish
// its work. A modeless dialog is destroyed at once and the result is ignored.
bool EndDialog(WindowId dialog, intptr_t result) {
  DialogState* s = Dialogs().Find(dialog);
  if (!s) return false;
  if (!s->modal) return DestroyWindow(dialog);
  s->ended = true;
  s->result = result;
  ShowWindow(dialog, false);
  return true;
}

// Both tests are needed, because a modal dialog's state can outlast its window.
bool IsDialog(WindowId w) { return Dialogs().Find(w) != nullptr && IsWindow(w); }
bool IsModalDialogRunning() { return modalDepth > 0; }

// The mask keeps the low 16 bits: 65537 finds control 1.
WindowId GetDialogItem(WindowId dialog, int id) { return FindChild(dialog, id & 0xFFFF); }

bool SetDialogItemText(WindowId dialog, int id, std::string text) {
  WindowId c = GetDialogItem(dialog, id);
  if (!c) return false;
  SetControlText(c, std::move(text));
  return true;
}

std::string GetDialogItemText(WindowId dialog, int id) { return GetWindowText(GetDialogItem(dialog, id)); }

// The stored copy still refers to the caller's title and item array through views, so those must
// stay alive as long as the template is used.
void RegisterDialogTemplate(const DialogTemplate& t) { Templates()[t.id] = t; }

// The pointer stays valid when other templates are added; registering the same id again overwrites
// what it points to.
const DialogTemplate* FindDialogTemplate(int id) {
  auto it = Templates().find(id);
  return it == Templates().end() ? nullptr : &it->second;
}

}  // namespace plat
