// Shared by the eclipse tests: Delta T as a published example used it, and
// the engine's state put back as the program starts.
#pragma once

#include "eclipse/eclipse_engine.h"
#include "records/preferences.h"
#include "tests/support/delta_t_of.h"

// The engine as at program start: fast flag set, no tables, empty cache.
inline void ResetEclipseEngine() {
  FreeSunTable();
  FreeMoonTable();
  EclipseSetFastEphemeris(1);
  EclipseEngine = EclipseEngineState{};
}

inline constexpr double kRadToArcsec = 206264.80624709636;
