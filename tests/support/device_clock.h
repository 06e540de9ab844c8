// The device clock held at a fixed local time for one test: a fake clock is
// installed while the object lives, its ticks going on from the clock it
// replaces, which is put back afterwards.
#pragma once

#include "platform/core/clock.h"

class DeviceClockAt {
 public:
  explicit DeviceClockAt(plat::DateTime now) : previous_(plat::GetClock()), clock_(now, previous_.Ticks()) {
    plat::SetClock(&clock_);
  }
  ~DeviceClockAt() { plat::SetClock(&previous_); }
  DeviceClockAt(const DeviceClockAt&) = delete;
  DeviceClockAt& operator=(const DeviceClockAt&) = delete;

 private:
  plat::Clock& previous_;
  plat::FakeClock clock_;
};
