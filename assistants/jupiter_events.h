// The "Events" page of the Jupiter form: the day's transits, shadow transits,
// eclipses and occultations of Io, Europa, Ganymede and Callisto, with the
// Sun's and Jupiter's rise, transit and set bars above the table. Times are
// local civil time of the site's GMT offset.
#pragma once

#include <cstdint>

#include "ephemeris/rise_set.h"

struct JupiterEvent {
  int32_t satellite;   // 0 Io .. 3 Callisto
  int32_t kind;        // GalileanPhenomenonCode 1..5
  int32_t startDay;    // day of month; 0 marks an empty record
  int32_t startHour, startMinute;
  int32_t endDay;
  // Local hours of the table's date: below 0 on the day before, from 24 on
  // the day after (startDay and endDay are those days' days of month).
  int32_t endHour, endMinute;
};
inline constexpr int kJupiterEventSlots = 20;  // one per satellite and kind
// How far an event's start and end are sought beyond the first and last
// sample that holds it (minutes).
inline constexpr int kEventSearchMinutes = 24 * 60;

// Fills satellite, kind and the start when the record is empty; always sets the end.
void RecordJupiterEvent(JupiterEvent* record, int satellite, int kind, int day, int hour, int minute);
// Start hour, start minute, end hour, end minute, each as the 16-bit a - b.
int CompareJupiterEvents(const JupiterEvent* a, const JupiterEvent* b);
// The phenomenon code of each satellite (index 0..3) at hour:minute of a local
// date (hours below 0 or from 24 run into the day before or after).
using GalileanCodesFunc = void (*)(int year, int month, int day, int hour, int minute, int gmtOffset,
                                   int32_t codes[4]);
void GalileanCodesAt(int year, int month, int day, int hour, int minute, int gmtOffset, int32_t codes[4]);
// Moves each start back and each end on, a minute at a time, to the first
// and last minute the satellite is in that state, across midnight either way
// (an event under way at 00:00 starts when it started, one under way at 24:00
// ends when it ends), then sorts by CompareJupiterEvents.
void RefineJupiterEvents(JupiterEvent table[kJupiterEventSlots], int year, int month, int day, int gmtOffset,
                         GalileanCodesFunc codes = GalileanCodesAt);
// Samples the day every 12 minutes (00:00 .. 24:00), records and refines: the
// table holds every event under way at some moment of the local date and the
// states that run on from one under way at 24:00 without a break, none that
// ends before 00:00.
void ComputeJupiterEvents(JupiterEvent table[kJupiterEventSlots], int year, int month, int day, int gmtOffset,
                          GalileanCodesFunc codes = GalileanCodesAt);

// The table of a date, computed when the date differs from the cached one
// (the site and the time do not count). `computations` counts the runs.
const JupiterEvent* JupiterEventsFor(int year, int month, int day);
int JupiterEventComputations();
void ForgetJupiterEvents();

// "Io", ... and "Transit", ...; "%02dh%02d" with the hour modulo 24, and
// "-1" or "+1" after a time of the day before or after the table's date.
const char* JupiterSatelliteName(int satellite);
const char* JupiterEventText(int kind);
void FormatEventTime(int hour, int minute, char* out, int size);

// Draws the page for PlanetFormDate on the current draw target; the form's
// date is left as it was. Screens at least 160 pixels high list ten rows and
// then say "Too many events to display".
void ListJupiterEvents();
// Rise, transit and set, local hours, of the Sun (0) or Jupiter (1) at the
// form's date, as the bars draw them: BodyRiseSetAtHorizon's, a way the day
// does not hold standing as the day's start (rise 0) or end (set 23.99).
RiseTransitSetTimes JupiterEventsBarTimes(int body);
