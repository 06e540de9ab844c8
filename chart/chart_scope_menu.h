// The chart's share of the telescope: the scope popup's rows, the goto of
// the target, centring on the scope, the pointing star and live tracking
// with the scope cross. Everything reaches the mount through ScopeSeam.
#pragma once

#include <cstdint>

struct ObjectRecord;

// Where the scope pointed at the last reading while tracking: the J2000
// place (RA hours, Dec degrees) the chart draws the cross at.
struct ScopePositionRecord {
  double ra = 0, dec = 0;
};
extern ScopePositionRecord ScopePosition;
// Blink phase of the cursor (0, 1) while the chart does not follow the scope.
extern int32_t CursorPhase;
// The "Stars" setting kept while tracking runs.
extern int32_t SavedStarsSetting;
// The form's timer 1: a period in ms, 0 stops it. Null: nothing to set.
extern void (*ChartSetTimer)(int32_t periodMs);

inline constexpr int kBmpTrackingIcon = 5084;

// Runs a row of the scope popup (0..8; any other does nothing).
void ScopeMenuRun(int row, ObjectRecord* target, int32_t* tracking);
// Writes the scope's position (its J2000 place, ScopeReadingJ2000) into
// target and centres the chart on it.
void CentreOnScope(ObjectRecord* target);
// Adds the chart target, where the scope now points, to the N-star correction.
void AddPointingStar();
