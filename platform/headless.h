// The headless backend: no display, a fake clock and scripted input.
//
// Each time the program has nothing to do, the backend first gives the idle
// hook a chance to act (a test acting inside whatever loop is running), then
// delivers the next scripted step, then moves the fake clock to the next
// timer. With none of these left the run is a deadlock, unless a finishing
// action was set (the program's --screenshot run ends that way).
#pragma once

#include <deque>
#include <optional>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "platform/core/clock.h"

namespace plat {

class HeadlessBackend final : public Backend {
 public:
  explicit HeadlessBackend(FakeClock& clock) : clock_(clock) {}

  // --- scripted input, delivered one step per idle moment
  void Press(int x, int y);
  void MoveTo(int x, int y);
  void Release(int x, int y);
  void Tap(int x, int y);
  // The mouse wheel turned at a point: notches, positive away from the user.
  void Wheel(int x, int y, int notches);
  // Presses at the first point, moves through the others, releases at the last.
  void Drag(const std::vector<Point>& path);
  // A key press and release; with modifiers, their keys are held around it.
  void Key(int key, uint32_t modifiers = 0);
  // UTF-8 text as typed: letters, digits and blanks press their keys too.
  void Type(std::string_view text);
  // Presses key and keeps it down for `reads` reads of its state (IsKeyDown),
  // since a loop that polls a held key takes no input meanwhile; released at
  // the next read after them, or when the program goes idle first.
  // With `also`, that key goes down at the held key's read number `alsoAt`
  // (from 1) and stays down, as a `keydown` would leave it: a key pressed
  // while the loop steps on the held one.
  void Hold(int key, int reads, int also = 0, int alsoAt = 0);
  // Any input as it stands, a key's up or down alone or a key-down the
  // keyboard's auto-repeat made (InputEvent::repeat) among them.
  void Input(const InputEvent& event);
  // Lets ms of fake time pass (timers fire meanwhile).
  void Wait(uint32_t ms);
  void Screenshot(std::string path);
  void Quit();
  // The desktop's focus leaving the program and coming back.
  void FocusOut();
  void FocusIn();
  // Reads a script file: one step per line (docs/running.md, --script); false with a
  // message naming the line on a bad line.
  // A line longer than kMaxScriptLine bytes is refused.
  static constexpr size_t kMaxScriptLine = 4096;
  // The file is opened without waiting and read through polls that an end
  // signal counted after endSignalsSince ends (platform/core/end_waits.h):
  // a named pipe no one writes to, or a silent writer, never holds the
  // start. False then too, the signal left for the caller to take.
  bool LoadScript(const std::string& path, std::string* error);
  bool LoadScript(const std::string& path, std::string* error, unsigned endSignalsSince);
  bool ParseScriptLine(std::string_view line, std::string* error);

  // The hook returns true when it did something (posted, typed, closed ...).
  void SetIdleHook(std::function<bool()> hook) { hook_ = std::move(hook); }
  // Runs once when the script is done and nothing else is left but timers
  // that repeat (each has fired since the last step); a run still going when
  // they have fired again after it is a deadlock.
  void SetWhenDone(std::function<void()> done) {
    whenDone_ = std::move(done);
    endsWhenDone_ = true;
  }
  size_t pendingSteps() const { return steps_.size(); }
  int presents() const { return presents_; }
  const std::string& scriptError() const { return scriptError_; }

  IdleResult Idle(std::optional<uint64_t> deadline) override;
  // A loop that steps on a held key looks at the queue between its reads:
  // the key stays down while it is still read.
  IdleResult IdleWhilePolling(std::optional<uint64_t> deadline) override;
  bool MakesItsOwnTime() const override { return true; }
  void KeyStateRead(int key) override;
  void Present(const Surface&) override { ++presents_; }

 private:
  struct Step {
    enum Kind { Input, Wait, Screenshot, Hold } kind = Input;
    InputEvent event;
    uint32_t ms = 0;  // Wait: milliseconds; Hold: reads
    int also = 0;     // Hold: a key pressed during it, at read number alsoAt
    uint32_t alsoAt = 0;
    std::string path;
  };
  void Deliver(std::optional<uint64_t> deadline);
  void ReleaseHeld();

  FakeClock& clock_;
  std::deque<Step> steps_;
  std::optional<uint64_t> waitUntil_;
  std::function<bool()> hook_;
  std::function<void()> whenDone_;
  bool endsWhenDone_ = false;
  std::optional<uint64_t> doneAtTurn_;  // TimerTurns() when the script or the finishing action was done
  // Timers that keep re-arming each other before their turn still let the run end.
  static constexpr int kMaxTurnsAfterScript = 10000;
  int turnsSinceDone_ = 0;
  int presents_ = 0;
  std::string scriptError_;
  int heldKey_ = 0;  // the key of a Hold step still down
  uint32_t heldReads_ = 0;
  int alsoKey_ = 0;          // pressed when heldReads_ comes down to alsoLeft_
  uint32_t alsoLeft_ = 0;
  bool heldReadSinceIdle_ = false;  // the held key was read since the loop last went idle
};

}  // namespace plat
