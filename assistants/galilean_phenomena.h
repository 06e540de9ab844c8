// The Galilean satellites' phenomena for one instant: offsets from Jupiter's
// centre and a code per satellite, from the positions that draw them
// (jupiter_moons.h), so that the pictures, the time strips and the events
// table agree.
#pragma once

#include <cstdint>

// 0 nothing; 1 in front and on the disc (transit); 2 as 1 with its shadow
// also on the disc; 3 the shadow on the disc without the satellite; 4 in
// Jupiter's shadow (eclipse); 5 behind the disc (occultation).
enum GalileanPhenomenonCode : int32_t {
  kPhenomenonNone = 0,
  kPhenomenonTransit = 1,
  kPhenomenonTransitShadow = 2,
  kPhenomenonShadow = 3,
  kPhenomenonEclipse = 4,
  kPhenomenonOccultation = 5,
};

// Entries 1..4 (Io..Callisto) of X, Y (radii of Jupiter, Y stretched so that
// the disc is the unit circle, each times sx or sy) and code are written at
// the UT Julian date; entry 0 is left alone.
void GalileanConfigurationAt(double jdUT, double X[5], double Y[5], int32_t code[5], int sx, int sy);
// The same at PlanetFormDate, local time of the site's GMT offset.
void GalileanConfiguration(double X[5], double Y[5], int32_t code[5], int sx, int sy);

double NormalizeDegrees(double x);  // [0, 360)
