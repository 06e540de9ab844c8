// Transits of Jupiter's Great Red Spot across the central meridian, from the
// spot's System II longitude (Preferences.GrsLongitude), the "Red Spot" page
// that lists them and the "Adjust" fit of the longitude to an observed time.
#pragma once

#include <cstdint>

// System II rotation, degrees per day; one turn in 9.9279 hours.
inline constexpr double kSystemIIRate = 870.27;

// Jupiter's System II central meridian at a UT Julian date (no Delta T),
// degrees in [0, 360).
double JupiterCentralMeridianII(double jdUT);
// The three transits following the local midnight whose UT Julian date is
// given, for a spot longitude: hours and minutes from that midnight, each
// the transit's instant to the nearest minute (one instant reads the same
// from the midnights either side of it), the first the first whose minute is
// not before the midnight.
void RedSpotTransitsAfter(double jdMidnightUT, double grsLongitude, int32_t hours[3], int32_t minutes[3]);
// The setting in [0, 360); a setting that is not a number reads as 104.
double RedSpotLongitude();

// The first three transits after the local midnight of the date (site's GMT
// offset, current GRS longitude).
void RedSpotTransitTimes(int32_t year, int32_t month, int32_t day, int32_t hours[3], int32_t minutes[3]);

struct RedSpotFit {
  bool matched = false;  // a transit of the date lay within an hour of the entered time
  float longitude = 0;   // the fitted longitude (the start when not matched)
  int steps = 0;         // 0.2 degree steps tried
};
// Fits the longitude, from `start`, so that a transit of the local date falls
// at the entered hour and minute: steps of 0.2 degrees up while the
// difference shrinks, then down; at most 1800 steps each way, the longitude
// kept in [0, 360).
RedSpotFit FitRedSpotLongitude(int year, int month, int day, int hour, int minute, float start);

// The "Red Spot" page for PlanetFormDate on the current draw target.
void ListRedSpotTransits();
// "Adjust": asks for the observed transit's date and time, fits the setting
// and says what it became.
void SetRedSpotLongitude();
