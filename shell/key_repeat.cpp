#include "shell/key_repeat.h"

#include <algorithm>

#include "platform/core/clock.h"
#include "platform/system.h"

KeyRepeat::KeyRepeat(int key) : key_(key), due_(plat::GetClock().Ticks() + kKeyRepeatDelayMs) {}

bool KeyRepeat::Again() {
  for (;;) {
    if (plat::QuitPosted() || !plat::RunFailure().empty() || !plat::IsKeyDown(key_)) return false;
    const uint64_t now = plat::GetClock().Ticks();
    if (now >= due_) {
      // A step slower than the period takes the next at once, never a burst
      // of the ones it missed.
      due_ = std::max(due_ + kKeyRepeatPeriodMs, now);
      return true;
    }
    plat::GetClock().Sleep(static_cast<uint32_t>(std::min<uint64_t>(due_ - now, kKeyRepeatPollMs)));
  }
}
