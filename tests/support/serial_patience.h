// Serial time-outs for tests whose device is a simulator at the other end of
// a pseudo-terminal: on a busy machine its thread or process may wait
// seconds for a CPU, which no device does, so the tests' reads wait for it.
// Tests of the time-outs themselves keep the device's own (a patience of 0).
#pragma once

#include <cstdint>

#include "platform/serial.h"

// ms: far beyond a wait for a CPU; a read that reaches it lost its device.
inline constexpr uint32_t kSimulatorPatienceMs = 20000;

// Holds a patience while it lives, then puts back the one before.
class SerialPatience {
 public:
  explicit SerialPatience(uint32_t ms = kSimulatorPatienceMs) : before_(plat::SetSerialPatienceMs(ms)) {}
  ~SerialPatience() { plat::SetSerialPatienceMs(before_); }
  SerialPatience(const SerialPatience&) = delete;
  SerialPatience& operator=(const SerialPatience&) = delete;

 private:
  uint32_t before_;
};
