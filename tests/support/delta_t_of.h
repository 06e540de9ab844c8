// Delta T held at a given value for one test, as a published example or a
// reference program used it.
#pragma once

#include "records/preferences.h"
#include "tests/support/device_clock.h"
#include "tests/support/saved_settings.h"

// DeltaT() of every date in `year` gives `seconds` while this lives: the
// user's value stands for the device clock's year.
class DeltaTOf {
 public:
  DeltaTOf(int year, double seconds) : clock_({year, 6, 15, 12, 0, 0}) {
    Preferences.CurrentDeltaT = static_cast<float>(seconds);
  }

 private:
  SavedSettings saved_;
  DeviceClockAt clock_;
};
