// Shared by the eclipse tests: Delta T as a published example used it, and
// the engine's state put back as the program starts.
#pragma once

#include "eclipse/eclipse_engine.h"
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

// The engine as at program start: fast flag set, no tables, empty cache.
inline void ResetEclipseEngine() {
  FreeSunTable();
  FreeMoonTable();
  EclipseSetFastEphemeris(1);
  EclipseEngine = EclipseEngineState{};
}

inline constexpr double kRadToArcsec = 206264.80624709636;
