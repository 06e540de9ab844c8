// The planet assistant's event list: full and new moons with their eclipses,
// oppositions and inferior conjunctions, and close pairs of planets, for a
// span from the assistant's date. Computation only; the list's rows and the
// detail band are drawn by planet_events_view.
#pragma once

#include <cstdint>

enum PlanetEventType : int32_t {
  kPlanetEventOpposition = 1,  // inferior conjunction for Mercury and Venus
  kPlanetEventConjunction = 2,
  kPlanetEventMoonPhase = 3,
  kPlanetEventLunarEclipse = 5,
  kPlanetEventSolarEclipse = 6,
};

struct PlanetEvent {
  int32_t body1;  // BodyId; 0 for moon phases and eclipses
  int32_t body2;  // second body of a conjunction (0 the Sun), else 0
  int32_t type;   // PlanetEventType
  float value;    // type 1 heliocentric angle, type 2 separation (degrees);
                  // type 3: 100 full, 0 new; types 5, 6: eclipse kind 1..4
  int32_t year, month, day, hour, minute;  // the instant, UT (shown on the site's clock)
};

inline constexpr int kPlanetEventCapacity = 100;
// Months of the span rows "1 month" .. "1 year".
inline constexpr int EventSpanMonths[4] = {1, 3, 6, 12};
// Days of the span row `span` (0..3) from a local date: to the same date so
// many months later, the day clamped to that month's length, so that months
// looked at from one date to the next give each day once.
int EventSpanDays(int year, int month, int day, int span);
// Eclipse kinds 1..4.
extern const char* const EclipseKindNames[5];

// The list: null until the first addition, then kPlanetEventCapacity records.
extern PlanetEvent* PlanetEvents;
extern int32_t PlanetEventCount;
// Set when an event was dropped because the list was full; cleared by
// FreePlanetEvents.
extern bool PlanetEventsTruncated;

// Adds one event, or merges it into an event of the same body1 (not 0),
// body2 and type that lies within 10 days anywhere in the list, which keeps
// the date of the smaller value. Moon phases and eclipses are never merged.
void AddPlanetEvent(int body1, int body2, int type, float value, int year, int month, int day, int hour,
                    int minute);
// An event's instant, found in UT, on the clock of a site gmtOffsetMinutes
// ahead of UT: the date and time the list shows.
void PlanetEventLocalTime(const PlanetEvent& e, int gmtOffsetMinutes, int* year, int* month, int* day, int* hour,
                          int* minute);
// Fills the list for spanDays from a local date: the full and new moons
// whose instants fall within the span from the date's local midnight, with
// their eclipses; then, in time order, the planets' events whose instants
// fall within it: each opposition and inferior conjunction, each least
// separation of Mercury or Venus from the Sun under 3 degrees at an inferior
// conjunction, and each least separation of two planets under 2 degrees.
// The planets are sampled at the local midnights (the site's GMT offset)
// from three days before the span to three days after it, so that what is
// listed does not hang on where the midnights fall: spans side by side list
// each event once. A pair's least the samples step over (a day over which
// the separation moves less than over the days either side, all one way)
// is looked for about that day. Every event's instant is UT. Adds to what
// the list holds.
void SearchPlanetEvents(int year, int month, int day, int spanDays);
// Whether an event passes the filter row (0 all, 1 conj., 2 moon, 3 opp.,
// 4 eclipses).
bool PlanetEventPasses(const PlanetEvent& e, int filter);
// Sort order: by type first when filter > 0, then date, hour and minute.
int ComparePlanetEvents(const PlanetEvent& a, const PlanetEvent& b, int filter);
// Sorts the list (stable) for the filter and returns how many events pass it.
int SortPlanetEventsFor(int filter);
// Index of the first event that passes the filter on a list sorted for it: 0
// for "All" or an empty list, the count when none passes.
int FirstPlanetEventOfFilter(int filter);
// Releases the list, its count and the truncation flag, sets the
// assistant's event filter to "All" and forgets what the list was the search
// of.
void FreePlanetEvents();
