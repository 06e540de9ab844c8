#include "shell/key_repeat.h"

#include <algorithm>

#include "platform/core/clock.h"
#include "platform/system.h"
#include "platform/window.h"
#include "shell/draw_target.h"
#include "shell/form_state.h"

KeyRepeat::KeyRepeat(int key, Pace pace)
    : key_(key),
      period_(pace == Glides ? kKeyGlidePeriodMs : kKeyRepeatPeriodMs),
      due_(plat::GetClock().Ticks() + (pace == Glides ? kKeyGlidePeriodMs : kKeyRepeatDelayMs)) {}

bool KeyRepeat::Again() {
  // The step just drawn shows while the key stays down, the fields and rows
  // it set with it: the hold dispatches no paints. Only the form's controls
  // paint here (the form itself is the step's to draw), on a draw level of
  // their own, so the step goes on drawing where it drew; a box asked for in
  // a control's paint waits until the hold is over.
  if (const plat::WindowId form = GetActiveForm()) {
    PushDrawLevel();
    for (plat::WindowId control : plat::GetChildren(form)) plat::UpdateWindow(control);
    PopDrawLevel();
  }
  plat::ShowScreenNow();
  // A look at the queue each step, as a loop waiting on input takes: after
  // many empty looks the window system lets the backend bring input in.
  plat::Message look;
  plat::PeekMessage(look, 0, plat::msg::kKeyFirst, plat::msg::kKeyLast, false);
  for (;;) {
    // The keyboard's own repeats of the held key are not steps; any other
    // key pressed meanwhile stays queued for the form.
    plat::DropKeyRepeats();
    // The power key's press ends the hold: the device sleeps with no step more.
    if (plat::QuitPosted() || !plat::RunFailure().empty() || !plat::IsKeyDown(key_) || plat::PowerKeyDown()) {
      plat::DropKeyRepeats();
      return false;
    }
    const uint64_t now = plat::GetClock().Ticks();
    if (now >= due_) {
      // A step slower than the period takes the next at once, never a burst
      // of the ones it missed.
      due_ = std::max(due_ + period_, now);
      return true;
    }
    plat::GetClock().Sleep(static_cast<uint32_t>(std::min<uint64_t>(due_ - now, kKeyRepeatPollMs)));
  }
}
