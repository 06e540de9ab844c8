// A moment of local civil time as the ephemerides take it: the six integers
// that pass between parts. Fields out of range shift the instant (day 0 is the
// last day of the month before, second 60 the next minute).
#pragma once

struct CivilTime {
  int year, month, day, hour, minute, second;
};

// The UT Julian date of a local civil time in a zone gmtOffsetMinutes ahead
// of UT, on the Gregorian calendar carried back before 1582 (GregorianDayToJD).
double CivilTimeToJdUt(const CivilTime& local, int gmtOffsetMinutes);
