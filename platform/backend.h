// The seam between the window system and what shows the screen and gives
// input: the SDL window for the user, the headless backend for tests and
// screenshots. Drawing code never sees a backend.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/geometry.h"
#include "platform/surface.h"

namespace plat {

struct InputEvent {
  // FocusOut and FocusIn: the desktop's focus left the program or came back.
  // Wheel: the mouse wheel turned at `point` by `wheel` notches.
  enum Type { MouseDown, MouseUp, MouseMove, KeyDown, KeyUp, Text, Quit, FocusOut, FocusIn, Wheel };
  Type type = MouseMove;
  Point point;            // screen pixels, for mouse events
  int key = 0;            // key code (platform/messages.h), for key events
  uint32_t modifiers = 0; // kModControl ..., for key events
  char32_t ch = 0;        // for Text
  bool repeat = false;    // a KeyDown made by the keyboard's own auto-repeat
  int wheel = 0;          // for Wheel: notches, positive away from the user
  // When it happened, in the program clock's ms (GetClock().Ticks()); 0:
  // when it was pushed.
  uint64_t time = 0;
};

// What the backend did while the window system had nothing to do.
enum class IdleResult {
  Continue,  // input was delivered, time passed or the idle hook acted: look again
  Deadlock,  // nothing can ever happen again (headless only)
};

class Backend {
 public:
  virtual ~Backend() = default;
  // Called when no message is waiting. Delivers input with PushInput, or
  // waits until the clock reaches `deadline` (the next timer) or input comes.
  virtual IdleResult Idle(std::optional<uint64_t> deadline) = 0;
  // The same for a loop that keeps peeking at an empty queue: it may be
  // watching the clock, so a backend that really waits should not wait long.
  virtual IdleResult IdleWhilePolling(std::optional<uint64_t> deadline) { return Idle(deadline); }
  // Whether the backend makes its own time (jumps its clock to the deadline
  // instead of waiting for it): wall-clock timers then give no deadline.
  virtual bool MakesItsOwnTime() const { return false; }
  // Delivers input that is already waiting, without blocking.
  virtual void Poll() {}
  // Shows the screen; called when the loop goes idle after drawing.
  virtual void Present(const Surface& /*screen*/) {}
  // Brings the real window in front of the desktop's other windows.
  virtual void Raise() {}
  // A loop reads the state of key (IsKeyDown) without taking messages.
  virtual void KeyStateRead(int /*key*/) { Poll(); }
};

}  // namespace plat
