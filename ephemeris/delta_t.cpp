/*
 * Reads the clock and the preference afresh on each call, so neither result is cached.
 */
#include "ephemeris/delta_t.h"

#include "platform/core/clock.h"
#include "records/preferences.h"

DeltaTSetting CurrentDeltaTSetting() {
  return {plat::GetClock().LocalTime().year, Preferences.CurrentDeltaT};
}

double DeltaT(int year, int month, int day) {
  return DeltaTFor(year, month, day, CurrentDeltaTSetting());
}
