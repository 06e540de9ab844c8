// Greatest eclipse, magnitude, obscuration and contacts of a solar eclipse
// for an observer, from the engine's topocentric Sun and Moon.
//
// Times are hours of the eclipse's UT date (they may fall below 0 or above
// 24); a phase that is absent has -1 in its field of beginning.
#pragma once

#include "eclipse/eclipse_instant.h"

// Steps of the contact searches (hours) and their bounds: a contact not found
// within the bound is -1.
inline constexpr double kPartialContactStep = 0.3;
inline constexpr int kPartialContactSteps = 40;
inline constexpr double kCentralContactStep = 0.03;
inline constexpr int kCentralContactSteps = 34;

// Fills magnitude, place, altitude, azimuth, greatest, the phases and the
// obscuration of `c` for the place (degrees, longitude positive west), starting
// from the UT date and time given (the list's greatest eclipse). Where the
// Sun is not eclipsed it shows "No Eclipse found!" and leaves the magnitude,
// obscuration and phase ends as they were (both beginnings -1).
void EclipseGreatestLocal(EclipseCircumstances* c, int year, int month, int day, int hour, int minute,
                          double latitude, double longitude);

// Magnitude and diameter ratio at the engine's place and UT hours; T0 = days
// from J2000.0 to 0 h UT / 36525. Leaves twice the separation, the separation
// in solar radii and the Sun's altitude and azimuth in the engine.
void EclipseMagnitudeAt(double T0, double* ratio, double* magnitude);

// Steps from the greatest eclipse by `step` hours until the magnitude falls
// below `threshold` (at most maxSteps steps) and returns the interpolated
// contact in UT hours, or -1 when none was found.
double EclipseContactSearch(double T0, double step, double threshold, int maxSteps, double* ratio);

// begins: the search with -step; ends: with +step.
void EclipseContacts(double* begins, double* ends, double T0, double step, double threshold, int maxSteps,
                     double* ratio);
