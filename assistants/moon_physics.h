// Where the Sun stands as seen from the Moon: the librations, the Sun's
// selenographic place and colongitude, its altitude over a lunar feature, the
// lunar sunrise and sunset there, and the features near the terminator.
// Meeus, Astronomical Algorithms (2nd ed.) ch. 53, with the mean elements of
// ch. 47 and the short nutation of ch. 22. Angles in degrees, times in Julian
// dates used as the caller gives them (the assistant passes UT).
#pragma once

#include <cstdint>

// Optical (l', b') and physical (l'', b'') librations for the ecliptic
// direction (lambda, beta). Always 1.
int MoonLibrations(double jd, double lambda, double beta, double* lOptical, double* bOptical,
                   double* lPhysical, double* bPhysical);

// The Sun's selenographic longitude l0 (-360, 360), latitude b0 and the
// colongitude c0 [0, 360). Always 1.
int SunSelenographic(double jd, double* l0, double* b0, double* c0);

// The Sun's altitude over the point (eta east longitude, beta north latitude).
double SunAltitudeAtFeature(double jd, double eta, double beta);

// Returned by the sunrise and sunset search when there is none to give: at
// the poles (|beta| >= 89.9) or when the iteration does not settle.
inline constexpr double kNoLunarSunEvent = 0.0;

// The Julian date at which the Sun's altitude at the feature passes zero,
// iterated from jd (rising 1: sunrise, 0: sunset). At most 50 steps of at
// most 15 days each; kNoLunarSunEvent when no crossing is found.
double FeatureSunriseSunset(double jd, double eta, double beta, int rising);
double FeatureSunrise(double jd, double eta, double beta);
double FeatureSunset(double jd, double eta, double beta);

// Writes the record numbers (first half of the feature file) of the features
// of at least minDiameterKm over which the Sun stands between 0 and
// altitudeLimitDeg, up to capacity of them; returns how many.
int CountFeaturesNearTerminator(double jd, uint32_t* indexes, int capacity, int minDiameterKm,
                                int altitudeLimitDeg);
