// The place and brightness of one record of the comet file: its working orbit
// filled from the elements, the geocentric place, and the magnitude by the
// comet law or, for a minor planet, the H, G system.
#pragma once

#include "catalog/feature_records.h"

struct CometPlace {
  float raHours = 0.0f;        // [0, 24), equinox of the year asked for
  float decDeg = 0.0f;
  float distanceAu = 0.0f;     // Delta, from the Earth
  float sunDistanceAu = 0.0f;  // r, from the Sun
  float elongationRad = 0.0f;
  float magnitude = 0.0f;
};

// Comets: m = H + 5 log10(delta) + 2.5 n log10(r); n = 0 is taken as 4.
double CometMagnitude(double h, double n, double r, double delta);

// Minor planets, H, G system (Bowell et al. 1989): m = H + 5 log10(r delta)
// - 2.5 log10((1 - G) phi1 + G phi2), the phase angle from r, delta and the
// Earth-Sun distance R; G = 0 is taken as 0.15.
double MinorPlanetMagnitude(double h, double g, double r, double delta, double earthSun);

// Fills record's working orbit and computes its place at jd (UT) for
// equinoxYear; the magnitude by the record's type (18 minor planet, any other
// a comet). False, place untouched, when the elements are damaged or the
// orbit cannot be solved.
bool ComputeCometPlace(CometRecord* record, double jd, int equinoxYear, CometPlace* place);
