// Brightness of the sky near the zenith and the naked-eye limiting magnitude,
// after Schaefer's model of the limits of vision, evaluated for the V band.
//
// Units: angles in degrees, right ascensions in hours, brightness in
// nanolamberts, surface brightness in magnitudes per square arcsecond.
// Longitudes are positive WEST; dates and times are local civil time.
#pragma once

#include <cstdint>

#include "compute/almanac_sun_moon.h"  // the Sun and Moon the model places
#include "compute/site.h"

// Inputs and outputs of one evaluation, in this order.
struct SkyBrightnessRecord {
  double objectAltitude;    // sky point, degrees (89)
  double objectAzimuth;     // degrees from north through east (180)
  double humidity;          // percent; the model uses 0..99
  double temperature;       // degrees C
  double latitude;          // degrees north
  double longitude;         // degrees WEST
  double gmtHours;          // whole hours of the GMT offset
  double elevation;         // metres
  double acuity;            // Snellen ratio, 1.0 for 10/10
  int32_t year, month, day, hour, minute, second;  // local date and time
  double age;               // observer's age, years
  double experience;        // 0 beginner, 5 hobbyist, 10 expert
  double moonIllumination;  // 0..1
  double moonDistance;      // Moon to sky point, degrees to a tenth
  double sunDistance;       // Sun to sky point, degrees to a tenth
  double extinctionCoefficient;  // magnitudes per airmass, to 0.01
  double extinction;        // at the sky point, magnitudes, to 0.01
  double moonMagnitude;     // after extinction; 50 when the Moon is down
  double sunMagnitude;      // after extinction; 50 when the Sun is down
  double skyMagnitude;      // total sky brightness
  double skyBrightness;     // total, nanolamberts
  double moonSkyMagnitude;  // moonlit part; -500 when the Moon is below the horizon
  double moonSkyBrightness; // moonlit part, nanolamberts; -500 likewise
  double limitingMagnitude;
  double limitingMagnitudeError;
};

// The observer as the model takes it.
struct SkyObserver {
  double acuity = 1.0;      // Snellen ratio, 1.0 for 10/10
  double ageYears = 35.0;
  double experience = 5.0;  // 0 beginner, 5 hobbyist, 10 expert
};

// The observer of the Vision, Age and Experience settings.
SkyObserver SkyObserverOf(const PreferencesRecord& preferences);

// The model for a site and observer at a local date and time (the site's GMT
// offset applies), the sky point at altitude 89, azimuth 180, less the light
// pollution of skyQuality (14, 19, 22, 24 or 29; see EvaluateSkyBrightness).
SkyBrightnessRecord SkyBrightnessAt(const Site& site, int skyQuality, const SkyObserver& observer,
                                    int year, int month, int day, int hour, int minute);

// Fills the record for the observing site and settings at the local date and
// time: SkyBrightnessAt for ObserverSite, its sky condition and the observer
// of Preferences.
void SkyBrightness(SkyBrightnessRecord* record, int year, int month, int day, int hour,
                   int minute);

// Evaluates the model from the record's inputs (every field up to experience)
// with the site's GMT offset in minutes and the sky-quality number of the
// site's sky condition (14, 19, 22, 24 or 29).
void EvaluateSkyBrightness(SkyBrightnessRecord* record, int gmtOffsetMinutes, int skyQuality);

// The age the Age popup row shows: 15, 25 ... 95 for rows 0..8.
int ObserverAgeYears(int ageRow);

// The larger (a when equal) and the smaller (a when equal).
double MaxDouble(double a, double b);
double MinDouble(double a, double b);
