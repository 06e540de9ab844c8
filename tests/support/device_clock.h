// The device clock held at a fixed local time for one test: a fake clock is
// installed while the object lives, the system clock again afterwards.
#pragma once

#include "platform/core/clock.h"

class DeviceClockAt {
 public:
  explicit DeviceClockAt(plat::DateTime now) : clock_(now) { plat::SetClock(&clock_); }
  ~DeviceClockAt() { plat::SetClock(nullptr); }
  DeviceClockAt(const DeviceClockAt&) = delete;
  DeviceClockAt& operator=(const DeviceClockAt&) = delete;

 private:
  plat::FakeClock clock_;
};
