// A moment of local civil time as the ephemerides take it: the six integers
// that pass between parts. Fields out of range shift the instant (day 0 is the
// last day of the month before, second 60 the next minute).
#pragma once

struct CivilTime {
  int year, month, day, hour, minute, second;
};
