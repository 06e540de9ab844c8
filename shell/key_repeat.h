// The pace of what a held key does, the same on every form. A key that steps
// a value (a date, an hour, a cursor on a graph or a strip, a list's row)
// takes one step a press; held, the first repeat comes kKeyRepeatDelayMs
// after it, then one every kKeyRepeatPeriodMs. A key that moves a view (the
// chart's pan, the Moon map's scroll) glides: a step every kKeyGlidePeriodMs
// while it is down. The wait reads the key every kKeyRepeatPollMs of the
// program's clock, so a release ends it at once. The keyboard's own
// auto-repeat key-downs are dropped as it waits; other keys pressed during
// the hold stay queued and are taken after it. Each step's drawing shows as
// the wait begins, the active form's controls it changed (a date field) with
// it.
//
//   KeyRepeat repeat(key);
//   do { Step(); } while (repeat.Again());
#pragma once

#include <cstdint>

inline constexpr uint32_t kKeyRepeatDelayMs = 450;
inline constexpr uint32_t kKeyRepeatPeriodMs = 100;
inline constexpr uint32_t kKeyGlidePeriodMs = 40;
inline constexpr uint32_t kKeyRepeatPollMs = 10;

class KeyRepeat {
 public:
  enum Pace { Steps, Glides };
  // The key's code (plat::key); its press was the first step.
  explicit KeyRepeat(int key, Pace pace = Steps);
  // Waits for the next repeat: true when it is due with the key still down,
  // false as soon as the key is up or the program is ending.
  bool Again();

 private:
  int key_;
  uint32_t period_;
  uint64_t due_;
};
