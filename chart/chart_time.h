// The charts' date and time: the program time kept to the device clock, the
// Moon state that follows it, and the date, time and centre a chart opens on.
#pragma once

struct ObjectRecord;

// Unless force is 1, does nothing when less than 300 s passed since its last
// run; otherwise brings CurrentDateTime to the device clock (automatic time
// update). Returns 1 when it ran.
int UpdateCurrentTime(int force);
// The Moon state the charts and assistants show, for a local date and hour.
void ComputeMoonState(int year, int month, int day, int hour);
// The charts' date and time and, given a record, the object (its RA in hours
// and Dec in degrees) the chart opens centred on.
void SetChartTimeAndTarget(const ObjectRecord* target, int year, int month, int day, int hour, int minute);
struct ChartTimeAndTarget {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
  bool centred = false;  // false: the chart keeps its own centre
  float ra = 0, dec = 0;
};
const ChartTimeAndTarget& ChartTarget();
