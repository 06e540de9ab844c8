// The pace of a step taken on a held key, the same on every form: a press is
// one step, the first repeat comes kKeyRepeatDelayMs after it, then one every
// kKeyRepeatPeriodMs while the key stays down. The wait reads the key every
// kKeyRepeatPollMs of the program's clock, so a release ends it at once.
//
//   KeyRepeat repeat(key);
//   do { Step(); } while (repeat.Again());
#pragma once

#include <cstdint>

inline constexpr uint32_t kKeyRepeatDelayMs = 450;
inline constexpr uint32_t kKeyRepeatPeriodMs = 100;
inline constexpr uint32_t kKeyRepeatPollMs = 10;

class KeyRepeat {
 public:
  // The key's code (plat::key); its press was the first step.
  explicit KeyRepeat(int key);
  // Waits for the next repeat: true when it is due with the key still down,
  // false as soon as the key is up or the program is ending.
  bool Again();

 private:
  int key_;
  uint64_t due_;
};
