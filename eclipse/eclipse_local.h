// Greatest eclipse, magnitude, obscuration and contacts of a solar eclipse
// for an observer, from the engine's topocentric Sun and Moon.
//
// Times are hours of the eclipse's UT date (they may fall below 0 or above
// 24); a phase that is absent has kEclipseNoTime in its field of beginning.
#pragma once

#include "eclipse/eclipse_instant.h"

// Steps of the contact searches (hours) and their bounds: a contact not found
// within the bound is kEclipseNoTime.
inline constexpr double kPartialContactStep = 0.3;
inline constexpr int kPartialContactSteps = 40;
inline constexpr double kCentralContactStep = 0.03;
inline constexpr int kCentralContactSteps = 34;
// A contact found between two steps is bisected to this width (0.05 s).
inline constexpr double kContactPrecisionHours = 0.05 / 3600.0;

// Fills magnitude, place, altitude, azimuth, greatest, the phases and the
// obscuration of `c` for the place (degrees, longitude positive west), starting
// from the UT date and time given (the list's greatest eclipse). Where the
// Sun is not eclipsed it shows "No Eclipse found!" and leaves the magnitude,
// obscuration and phase ends as they were (both beginnings kEclipseNoTime).
void EclipseGreatestLocal(EclipseCircumstances* c, int year, int month, int day, int hour, int minute,
                          double latitude, double longitude);

// An observer's time in hours of the eclipse's UT date (year, month, day) as
// a UT date and hours of that day in [0, 24), rounded to the second (so that
// 23:59:59.6 of the day before is 00:00:00 of the date). Returns the days
// from the eclipse's date (-1: the day before).
int EclipseTimeOnItsDay(int year, int month, int day, double hours, int* outYear, int* outMonth, int* outDay,
                        double* hoursOfDay);

// Altitude (degrees, of the centre, geometric) of the Sun seen from a place
// (latitude degrees north, longitude degrees west) at an observer's time in
// UT hours of the eclipse's UT date, as above.
double EclipseSunAltitude(int year, int month, int day, double hours, double latitude, double longitudeWest);

// The altitude (degrees) an observer reads of a geometric one: refracted by
// the standard atmosphere (10 C, 1010 mbar) as the other screens give it; no
// refraction more than a degree below the horizon.
double EclipseRefractedAltitude(double geometric);

// The Sun's altitude at and around the observer's contacts: the first and
// last contact's, refracted (kEclipseNoTime hours give none), and whether the Sun stands
// above the horizon (its upper limb, with refraction: -0.8333 degrees) at any
// moment of the partial phase, sampled every 5 minutes from first to last.
struct EclipseSunSeen {
  double atBegin = 0, atEnd = 0;  // degrees
  bool visible = false;
};
EclipseSunSeen EclipseSunSeenFrom(int year, int month, int day, double begins, double ends, double latitude,
                                  double longitudeWest);

// Magnitude and diameter ratio at the engine's place and UT hours; T0 = days
// from J2000.0 to 0 h UT / 36525. Leaves twice the separation, the separation
// in solar radii and the Sun's altitude and azimuth in the engine.
void EclipseMagnitudeAt(double T0, double* ratio, double* magnitude);

// Steps from the greatest eclipse by `step` hours until the magnitude less
// `ratioShare` times the diameters' ratio of the instant falls below
// `threshold` (at most maxSteps steps), bisects the last step and returns the
// contact in UT hours, or kEclipseNoTime when none was found. Partial phase:
// 0, 0; total: 1, 0; annular: 0, 1.
double EclipseContactSearch(double T0, double step, double threshold, double ratioShare, int maxSteps,
                            double* ratio);

// begins: the search with -step; ends: with +step.
void EclipseContacts(double* begins, double* ends, double T0, double step, double threshold, double ratioShare,
                     int maxSteps, double* ratio);
