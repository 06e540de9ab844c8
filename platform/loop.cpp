// The message queue, the loop's waiting, timers, input routing and accelerators.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/clock.h"
#include "platform/core/diagnostics.h"
#include "platform/end_signals.h"
#include "platform/font.h"
#include "platform/nesting.h"
#include "platform/system_state.h"
#include "platform/window.h"

namespace plat {

using detail::Find;
using detail::S;
using detail::WindowRec;

namespace detail {

State& S() {
  static State state;
  return state;
}

void RemoveTimersOf(WindowId w) {
  auto& t = S().timers;
  t.erase(std::remove_if(t.begin(), t.end(), [w](const Timer& x) { return x.window == w; }), t.end());
}

}  // namespace detail

namespace {

constexpr uint64_t kDoubleTapMs = 500;
constexpr int kDoubleTapSlop = 4;
// A loop that keeps peeking at an empty queue is waiting for something:
// after this many empty looks the backend is asked for input or time.
constexpr int kEmptyPeeksBeforeIdle = 200;

bool InRange(uint32_t m, uint32_t first, uint32_t last) {
  return (first == 0 && last == 0) || (m >= first && m <= last);
}

bool WindowMatches(WindowId w, WindowId filter) {
  return filter == 0 || (w != 0 && detail::IsDescendantOrSelf(w, filter));
}

WindowRec* TopLevelOf(WindowRec* w) {
  while (w && w->parent) w = Find(w->parent);
  return w;
}

// Turns raw input into the message it would be now: stylus messages go to
// the capture window or the window under the stylus, keys to the focus.
bool Route(const detail::QueueEntry& e, Message& m) {
  const InputEvent& in = e.input;
  m.time = GetClock().Ticks();
  m.point = in.point;
  switch (in.type) {
    case InputEvent::MouseDown:
    case InputEvent::MouseUp:
    case InputEvent::MouseMove: {
      WindowId target = S().capture ? S().capture : WindowFromPoint(in.point);
      if (!target) return false;
      if (!IsWindowEnabled(target) && target != S().capture) return false;
      Point local = ScreenToClient(target, in.point);
      m.window = target;
      m.message = in.type == InputEvent::MouseDown ? msg::kLButtonDown
                  : in.type == InputEvent::MouseUp ? msg::kLButtonUp
                                                   : msg::kMouseMove;
      m.wparam = (in.type == InputEvent::MouseDown || (in.type == InputEvent::MouseMove && e.leftHeld)) ? kMouseLeft : 0;
      m.lparam = MakePointParam(local.x, local.y);
      return true;
    }
    case InputEvent::KeyDown:
    case InputEvent::KeyUp:
    case InputEvent::Text: {
      WindowId target = S().focus ? S().focus : S().active;
      if (!target) return false;
      m.window = target;
      if (in.type == InputEvent::Text) {
        m.message = msg::kChar;
        m.wparam = in.ch;
        m.lparam = 1;
      } else {
        m.message = in.type == InputEvent::KeyDown ? msg::kKeyDown : msg::kKeyUp;
        m.wparam = static_cast<uintptr_t>(in.key);
        m.lparam = MakeKeyParam(in.modifiers, in.repeat);
      }
      return true;
    }
    case InputEvent::Wheel: {
      // To the form (or box) under the pointer, whichever of its controls
      // is there: the form decides what a turn does.
      const WindowRec* top = TopLevelOf(Find(WindowFromPoint(in.point)));
      if (!top || !IsWindowEnabled(top->id) || in.wheel == 0) return false;
      const Point local = ScreenToClient(top->id, in.point);
      m.window = top->id;
      m.message = msg::kMouseWheel;
      m.wparam = WheelParam(in.wheel);
      m.lparam = MakePointParam(local.x, local.y);
      return true;
    }
    case InputEvent::Quit:
    case InputEvent::FocusOut:
    case InputEvent::FocusIn:
      return false;
  }
  return false;
}

// A key-down the keyboard's auto-repeat made for a key that was down before
// the form or the modal loop now taking the keys began (HoldOffHeldKeys):
// that key was meant for what went before. The key's release ends it.
bool StaleRepeat(const InputEvent& in) {
  if (in.key <= 0 || in.key >= key::kCount) return false;
  bool& heldOff = S().keysHeldOff[static_cast<size_t>(in.key)];
  if (in.type == InputEvent::KeyUp) heldOff = false;
  return in.type == InputEvent::KeyDown && in.repeat && heldOff;
}

bool IsPen(InputEvent::Type type) {
  return type == InputEvent::MouseDown || type == InputEvent::MouseUp || type == InputEvent::MouseMove;
}

bool NearInTimeAndPlace(const detail::State::Press& a, uint64_t time, Point point) {
  return time >= a.time && time - a.time <= kDoubleTapMs && std::abs(point.x - a.point.x) <= kDoubleTapSlop &&
         std::abs(point.y - a.point.y) <= kDoubleTapSlop;
}

// The second press of a double click whose first opened the form now in
// front: it may come after that form has shown. Only the first press looked
// at once the form shows may be it.
bool SecondPressOfOpening(const InputEvent& in) {
  if (!S().openingPress) return false;
  const bool second = NearInTimeAndPlace(*S().openingPress, in.time, in.point);
  S().openingPress.reset();
  return second;
}

// Stylus input that came before the screen showed the form now in front
// (DropPenInputUntilShown), or the second press of the double click that
// opened it, and the rest of a press dropped so.
bool StalePen(const detail::QueueEntry& e, bool asleep) {
  const bool early = asleep || S().penHeldOff || e.serial <= S().penBarrier;
  switch (e.input.type) {
    case InputEvent::MouseDown:
      S().droppingPress = early || SecondPressOfOpening(e.input);
      return S().droppingPress;
    case InputEvent::MouseMove: return early || (S().droppingPress && e.leftHeld);
    case InputEvent::MouseUp:
      if (!early && !S().droppingPress) return false;
      S().droppingPress = false;
      return true;
    default: return false;
  }
}

// A key press, typed character or wheel turn while the device sleeps
// (SleepUntilReleased), the sleep key's own repeats included. A release goes
// on: it starts nothing.
bool KeyWhileAsleep(const InputEvent& in, bool asleep) {
  return asleep && (in.type == InputEvent::KeyDown || in.type == InputEvent::Text || in.type == InputEvent::Wheel);
}

// The sleep key's release: what is queued after it comes to a device awake.
bool Wakes(const InputEvent& in) { return in.type == InputEvent::KeyUp && in.key == S().sleepKey; }

void Wake() {
  S().sleepKey = 0;
  S().wakePending = true;
  detail::HoldOffHeldKeys();
}

bool IsPowerKey(int key) {
  const std::vector<int>& keys = S().power.keys;
  return key > 0 && std::find(keys.begin(), keys.end(), key) != keys.end();
}

// A power key's press while awake: the sleep starts here, whichever loop looks.
bool FallsAsleep(const detail::QueueEntry& e, bool asleep) {
  if (asleep || e.input.type != InputEvent::KeyDown || !IsPowerKey(e.input.key)) return false;
  if (S().power.sleep) S().power.sleep();
  SleepUntilReleased(e.input.key);
  S().sleepSerial = e.serial;
  return true;
}

// The wake's own work, run where no fetch is under way.
void RunPendingWake() {
  if (!S().wakePending) return;
  S().wakePending = false;
  if (S().power.wake && !S().quit && S().failure.empty()) S().power.wake();
}

// Input that is the window system's own business, taken in its turn: the
// close request and the desktop's focus.
bool IsWindowSystemInput(InputEvent::Type type) {
  return type == InputEvent::Quit || type == InputEvent::FocusOut || type == InputEvent::FocusIn;
}

void TakeWindowSystemInput(const InputEvent& in) {
  // The sleep key's release will not come to a program without the keyboard.
  if (in.type != InputEvent::FocusIn) S().sleepKey = 0;
  if (in.type == InputEvent::FocusOut) {
    DeactivateProgram();
  } else if (in.type == InputEvent::FocusIn) {
    ReactivateProgram();
  } else if (S().mainWindow) {
    PostMessage(S().mainWindow, msg::kClose);
  } else {
    PostQuitMessage(0);
  }
}

// What taking a stylus press does besides delivering it: activation and double taps.
void TakeMouseDown(Message& m) {
  WindowRec* w = Find(m.window);
  if (!w) return;
  // A press on a window that a modal loop blocks is dropped by that loop; it
  // must not bring the window forward over the modal one either.
  if (detail::BlockingModal(m.window)) return;
  WindowRec* top = TopLevelOf(w);
  if (top && top->id != S().active && !(top->style & style::kNoActivate)) SetActiveWindow(top->id);
  if (!IsWindow(m.window)) return;
  const uint64_t now = m.time;
  if (w->doubleClicks && S().lastDownWindow == m.window && now - S().lastDownTime <= kDoubleTapMs &&
      std::abs(m.point.x - S().lastDownPoint.x) <= kDoubleTapSlop &&
      std::abs(m.point.y - S().lastDownPoint.y) <= kDoubleTapSlop) {
    m.message = msg::kLButtonDoubleClick;
    S().lastDownWindow = 0;
    return;
  }
  S().lastDownWindow = m.window;
  S().lastDownTime = now;
  S().lastDownPoint = m.point;
}

// Looks for a message; with remove, takes it. Posted messages and input
// first, in order; then paint; then the earliest due timer.
bool Fetch(Message& m, WindowId filter, uint32_t first, uint32_t last, bool remove) {
  auto& q = S().queue;
  // Whether the input looked at now came while the device slept: until the
  // sleep key's release in the queue, whichever message this look takes.
  bool asleep = S().sleepKey != 0;
  for (size_t i = 0; i < q.size(); ++i) {
    detail::QueueEntry& e = q[i];
    Message candidate;
    bool wakes = false;
    if (e.isInput) {
      if (IsWindowSystemInput(e.input.type)) {
        // Taken off the queue first: what it starts may run a loop of its own.
        const InputEvent input = e.input;
        q.erase(q.begin() + static_cast<std::ptrdiff_t>(i));
        TakeWindowSystemInput(input);
        return Fetch(m, filter, first, last, remove);
      }
      // Input queued before the sleep key's press (a look that took the
      // press left it) came to a device awake.
      const bool slept = asleep && e.serial > S().sleepSerial;
      if (FallsAsleep(e, slept)) {
        q.erase(q.begin() + static_cast<std::ptrdiff_t>(i));
        --i;
        asleep = true;
        continue;
      }
      wakes = slept && Wakes(e.input);
      // Stale input, input while asleep, or nobody to receive it: input into the void.
      if ((IsPen(e.input.type) && StalePen(e, slept)) || KeyWhileAsleep(e.input, slept) || StaleRepeat(e.input) ||
          !Route(e, candidate)) {
        q.erase(q.begin() + static_cast<std::ptrdiff_t>(i));
        --i;
        if (wakes) Wake();
        asleep = asleep && !wakes;
        continue;
      }
      asleep = asleep && !wakes;
    } else {
      candidate = e.message;
      if (candidate.window != 0 && !IsWindow(candidate.window)) {  // addressed to a window now gone
        q.erase(q.begin() + static_cast<std::ptrdiff_t>(i));
        --i;
        continue;
      }
    }
    if (!InRange(candidate.message, first, last) || !WindowMatches(candidate.window, filter)) continue;
    if (remove) {
      if (e.isInput && e.input.type == InputEvent::MouseDown)
        S().lastPress = detail::State::Press{e.input.time, e.input.point};
      if (wakes) Wake();
      q.erase(q.begin() + static_cast<std::ptrdiff_t>(i));
      if (candidate.message == msg::kLButtonDown) TakeMouseDown(candidate);
    }
    m = candidate;
    return true;
  }
  const uint64_t now = GetClock().Ticks();
  if (InRange(msg::kPaint, first, last)) {
    if (WindowRec* w = detail::NextWindowToPaint(filter)) {
      if (remove) {
        // Taking the message validates the window, so a loop that drops it cannot spin.
        w->painting = Union(w->painting, w->invalid);
        w->erasePainting = w->erasePainting || w->eraseInvalid;
        w->invalid = {};
        w->eraseInvalid = false;
      }
      m = Message{w->id, msg::kPaint, 0, 0, now, {}};
      return true;
    }
  }
  if (InRange(msg::kTimer, first, last)) {
    detail::Timer* due = nullptr;
    for (detail::Timer& t : S().timers)
      if (t.due <= now && WindowMatches(t.window, filter) && (!due || t.due < due->due)) due = &t;
    if (due) {
      m = Message{due->window, msg::kTimer, due->id, 0, now, {}};
      if (remove) {
        due->due = now + due->period;
        due->turn = ++S().timerTurns;
      }
      return true;
    }
  }
  return false;
}

std::optional<uint64_t> NextTimerDue(bool withWallClock) {
  std::optional<uint64_t> next;
  for (const detail::Timer& t : S().timers)
    if ((withWallClock || !t.wallClock) && (!next || t.due < *next)) next = t.due;
  return next;
}

// The screen is about to show the form that DropPenInputUntilShown waited
// for: stylus input that is waiting now came before it and goes nowhere;
// what comes later is meant for it.
void EndPenHold() {
  if (!S().penHeldOff) return;
  if (S().backend) S().backend->Poll();
  S().penBarrier = S().inputSerial;
  S().penHeldOff = false;
}

void PresentIfDrawn() {
  // A device context kept from before the last showing still draws: the
  // screen's own change count catches what the generation misses.
  const uint64_t changes = S().screen.changes();
  if (S().backend && (S().exposed || S().drawGeneration != S().presentedGeneration ||
                      changes != S().presentedChanges)) {
    EndPenHold();
    S().exposed = false;
    S().presentedGeneration = S().drawGeneration;
    S().presentedChanges = changes;
    S().backend->Present(S().screen);
  }
}

// Nothing to take: show the screen and let the backend bring input or time.
void Idle(bool polling = false) {
  // A press over and done with, all it started handled, opens no form.
  if (!S().keys[key::kLeftButton]) S().lastPress.reset();
  const uint64_t seen = S().inputSerial;
  PresentIfDrawn();
  EndPenHold();
  // Input taken in as the screen was shown is looked at before any wait.
  if (S().inputSerial != seen) return;
  if (!S().backend) {
    FailRun("deadlock");
    return;
  }
  Backend& b = *S().backend;
  const std::optional<uint64_t> due = NextTimerDue(!b.MakesItsOwnTime());
  if ((polling ? b.IdleWhilePolling(due) : b.Idle(due)) == IdleResult::Deadlock)
    FailRun("deadlock");
}

bool Stopped() { return S().quit || !S().failure.empty(); }

// Boxes still waiting when the run ends are not shown: their texts go to
// standard error, so that nothing is lost and nothing waits.
void DropDeferredBoxes() {
  for (const detail::DeferredBox& b : S().deferredBoxes)
    WriteDiagnostic(b.caption + ":", b.text);
  S().deferredBoxes.clear();
}

// A signal asking the program to end closes the main window as the window's
// own close button does: behind the input that came before it.
void TakeEndRequest() {
  if (TakeEndSignal() == 0) return;
  InputEvent e;
  e.type = InputEvent::Quit;
  PushInput(e);
}

}  // namespace

// --- life cycle

void Startup(const PlatformConfig& config, std::unique_ptr<Backend> backend) {
  Shutdown();
  S().config = config;
  S().screen = Surface(config.width, config.height, RowOrder::TopDown);
  S().backend = std::move(backend);
  SetDefaultFontHeight(-static_cast<int>(std::lround(12.0 * DisplayScale())));
}

void Shutdown() {
  detail::State& s = S();
  // Destroy top-level windows from the top down, with their procedures still in place.
  while (!s.topLevel.empty()) {
    WindowId w = s.topLevel.back();
    if (!DestroyWindow(w) || (s.topLevel.size() && s.topLevel.back() == w)) s.topLevel.pop_back();
  }
  s.windows.clear();
  s.classes.clear();
  s.queue.clear();
  s.timers.clear();
  s.focus = s.capture = s.active = s.mainWindow = s.deactivated = 0;
  s.quit = false;
  s.quitCode = 0;
  s.failure.clear();
  s.keys.fill(false);
  s.emptyPeeks = 0;
  s.inputSerial = s.penBarrier = 0;
  s.penHeldOff = s.droppingPress = s.exposed = false;
  s.lastDownWindow = 0;
  s.lastPress.reset();
  s.openingPress.reset();
  s.keysHeldOff.fill(false);
  s.sleepKey = 0;
  s.sleepSerial = 0;
  s.power = {};
  s.wakePending = false;
  s.modals.clear();
  DropDeferredBoxes();
  s.openBoxes.clear();
  s.showingDeferred = false;
  s.pendingDestroys = s.paintDepth = s.bracketDepth = 0;
  s.backend.reset();
  s.screen = Surface();
  s.drawGeneration = s.presentedGeneration = 0;
  s.presentedChanges = 0;
}

bool IsStarted() { return !S().screen.empty(); }
Surface& Screen() { return S().screen; }
int ScreenDpi() { return S().config.dpi > 0 ? S().config.dpi : 96; }
double DisplayScale() { return ScreenDpi() / 96.0; }
Backend* GetBackend() { return S().backend.get(); }
void SetMainWindow(WindowId w) { S().mainWindow = w; }
WindowId GetMainWindow() { return S().mainWindow; }

void PushInput(const InputEvent& e) {
  detail::QueueEntry entry;
  entry.isInput = true;
  entry.input = e;
  switch (e.type) {
    case InputEvent::MouseDown: S().keys[key::kLeftButton] = true; break;
    case InputEvent::MouseUp: S().keys[key::kLeftButton] = false; break;
    case InputEvent::KeyDown:
    case InputEvent::KeyUp:
      if (e.key > 0 && e.key < key::kCount) S().keys[static_cast<size_t>(e.key)] = e.type == InputEvent::KeyDown;
      break;
    // A window without the keyboard, or a program asked to end, hears no
    // release: a loop polling a held key must not wait for one.
    case InputEvent::FocusOut:
    case InputEvent::Quit: S().keys.fill(false); break;
    default: break;
  }
  if (entry.input.time == 0) entry.input.time = GetClock().Ticks();
  entry.leftHeld = S().keys[key::kLeftButton];
  entry.serial = ++S().inputSerial;
  S().queue.push_back(entry);
}

int DropKeyRepeats() {
  auto& q = S().queue;
  const auto before = q.size();
  q.erase(std::remove_if(q.begin(), q.end(),
                         [](const detail::QueueEntry& e) {
                           return e.isInput && e.input.type == InputEvent::KeyDown && e.input.repeat;
                         }),
          q.end());
  return static_cast<int>(before - q.size());
}

void DropPenInputUntilShown() {
  // The press being handled opens this form, and no other: a form opened
  // otherwise has none, while one that gives way to another before showing
  // hands its press on.
  if (S().lastPress)
    S().openingPress = S().lastPress;
  else if (!S().penHeldOff)
    S().openingPress.reset();
  S().lastPress.reset();
  S().penHeldOff = true;
  detail::HoldOffHeldKeys();
}

void SleepUntilReleased(int key) {
  if (key <= 0 || key >= key::kCount) return;
  S().sleepKey = key;
  S().sleepSerial = 0;  // the press already taken: all input queued came after it
  // The rest of a press under way goes nowhere; its window lets it go.
  S().droppingPress = S().droppingPress || S().keys[key::kLeftButton];
  if (S().capture) ReleaseCapture();
}

void SetPowerKeyHooks(PowerKeyHooks hooks) { S().power = std::move(hooks); }

bool PowerKeyDown() {
  for (int k : S().power.keys)
    if (IsKeyDown(k)) return true;
  return false;
}

void detail::HoldOffHeldKeys() {
  S().keysHeldOff = S().keys;
  S().keysHeldOff[key::kLeftButton] = false;
}

void ScreenExposed() { S().exposed = true; }

bool IsKeyDown(int k) {
  if (k <= 0 || k >= key::kCount) return false;
  // A loop polling the key dispatches nothing: take the end request and the
  // backend's waiting input here.
  TakeEndRequest();
  if (S().backend) S().backend->KeyStateRead(k);
  return !Stopped() && S().keys[static_cast<size_t>(k)];
}

// --- messages

bool PostMessage(WindowId w, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  if (w != 0 && !IsWindow(w)) return false;
  detail::QueueEntry e;
  e.message = Message{w, message, wparam, lparam, GetClock().Ticks(), {}};
  S().queue.push_back(e);
  return true;
}

intptr_t SendMessage(WindowId w, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  WindowRec* r = Find(w);
  if (!r) return 0;
  // Holding the procedure lets it replace itself while it runs; a window
  // destroyed meanwhile waits (DestroyWindow) until its calls have returned.
  std::shared_ptr<WindowProc> proc = r->proc;
  const bool paint = message == msg::kPaint;
  ++r->inProcedure;
  if (paint) ++S().paintDepth;
  const intptr_t result = (*proc)(w, message, wparam, lparam);
  if (paint) --S().paintDepth;
  if (WindowRec* again = Find(w)) --again->inProcedure;
  if (S().pendingDestroys > 0) detail::FinishPendingDestroys();
  return result;
}

void PostQuitMessage(int code) {
  if (!S().quit) S().quitCode = code;
  S().quit = true;
}
bool QuitPosted() { return S().quit; }

void ShowScreenNow() { PresentIfDrawn(); }
int QuitCode() { return S().quitCode; }

bool GetMessage(Message& m, WindowId w, uint32_t first, uint32_t last) {
  while (!Stopped()) {
    TakeEndRequest();
    // Boxes asked for inside a paint show now, outside it, before anything else.
    if (!S().deferredBoxes.empty() && !DrawingUnderWay() && !S().showingDeferred && S().showDeferredBoxes) {
      S().showDeferredBoxes();
      continue;
    }
    if (Fetch(m, w, first, last, true)) {
      S().emptyPeeks = 0;
      RunPendingWake();
      return true;
    }
    if (S().backend) S().backend->Poll();
    if (Fetch(m, w, first, last, true)) {
      S().emptyPeeks = 0;
      RunPendingWake();
      return true;
    }
    RunPendingWake();
    if (Stopped()) break;  // a quit that taking the input posted: nothing to wait for
    Idle();
  }
  DropDeferredBoxes();
  if (S().quit) m = Message{0, msg::kQuit, static_cast<uintptr_t>(S().quitCode), 0, GetClock().Ticks(), {}};
  return false;
}

bool PeekMessage(Message& m, WindowId w, uint32_t first, uint32_t last, bool remove) {
  if (!S().failure.empty()) return false;
  TakeEndRequest();
  if (Fetch(m, w, first, last, remove)) {
    S().emptyPeeks = 0;
    RunPendingWake();
    return true;
  }
  if (S().backend) S().backend->Poll();
  if (Fetch(m, w, first, last, remove)) {
    S().emptyPeeks = 0;
    RunPendingWake();
    return true;
  }
  RunPendingWake();
  if (++S().emptyPeeks >= kEmptyPeeksBeforeIdle && !S().quit) {
    S().emptyPeeks = 0;
    Idle(true);
  }
  return false;
}

bool TranslateMessage(const Message&) { return false; }

intptr_t DispatchMessage(const Message& m) {
  if (m.window == 0 || m.message == msg::kQuit) return 0;
  intptr_t result = SendMessage(m.window, m.message, m.wparam, m.lparam);
  if (m.message == msg::kPaint)
    if (WindowRec* r = Find(m.window)) r->painting = {};  // a paint handler that did not paint
  return result;
}

// --- timers

namespace {

bool ArmTimer(WindowId w, uint32_t id, uint32_t periodMs, bool wallClock) {
  if (!IsWindow(w)) return false;
  const uint32_t period = std::max<uint32_t>(periodMs, 1);
  const uint64_t due = GetClock().Ticks() + period;
  for (detail::Timer& t : S().timers) {
    if (t.window == w && t.id == id) {
      t.period = period;
      t.due = due;
      t.wallClock = wallClock;
      return true;
    }
  }
  detail::Timer t;
  t.window = w;
  t.id = id;
  t.period = period;
  t.due = due;
  t.wallClock = wallClock;
  S().timers.push_back(t);
  return true;
}

}  // namespace

bool SetTimer(WindowId w, uint32_t id, uint32_t periodMs) { return ArmTimer(w, id, periodMs, false); }

bool SetClockTimer(WindowId w, uint32_t id, uint32_t periodMs) { return ArmTimer(w, id, periodMs, true); }

bool KillTimer(WindowId w, uint32_t id) {
  auto& t = S().timers;
  auto it = std::find_if(t.begin(), t.end(), [&](const detail::Timer& x) { return x.window == w && x.id == id; });
  if (it == t.end()) return false;
  t.erase(it);
  return true;
}

uint64_t TimerTurns() { return S().timerTurns; }

bool EveryTimerFiredSince(uint64_t turn) {
  // A wall-clock timer fires on the real clock, which a script's run never
  // waits for: it does not keep the run going.
  return std::all_of(S().timers.begin(), S().timers.end(),
                     [turn](const detail::Timer& t) { return t.wallClock || t.turn > turn; });
}

// --- accelerators

bool TranslateAccelerator(WindowId target, const AcceleratorTable& table, const Message& m) {
  if (m.message != msg::kKeyDown) return false;
  const uint32_t mods = KeyModifiers(m.lparam);
  for (const Accelerator& a : table) {
    if (a.key == static_cast<int>(m.wparam) && a.modifiers == mods) {
      // One command a press: the keyboard's repeats of a held accelerator
      // are taken and do nothing.
      if (IsKeyRepeat(m.lparam)) return true;
      if (!target) {
        const WindowRec* top = TopLevelOf(Find(m.window));
        target = top ? top->id : m.window;
      }
      SendMessage(target, msg::kCommand, MakeCommandParam(a.command, kCommandFromAccelerator), 0);
      return true;
    }
  }
  return false;
}

int RunMessageLoop(const AcceleratorTable* table) {
  Message m;
  while (GetMessage(m)) {
    if (table && TranslateAccelerator(m.window, *table, m)) continue;
    TranslateMessage(m);
    DispatchMessage(m);
  }
  return QuitCode();
}

void FailRun(std::string why) {
  if (S().failure.empty()) S().failure = std::move(why);
}

const std::string& RunFailure() { return S().failure; }

}  // namespace plat
