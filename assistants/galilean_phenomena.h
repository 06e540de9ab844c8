// The Galilean satellites' phenomena for one instant: offsets from Jupiter's
// centre and a code per satellite, from the positions that draw them
// (jupiter_moons.h), so that the pictures, the time strips and the events
// table agree.
#pragma once

#include <cstdint>

#include "assistants/jupiter_moons.h"  // GalileanPhenomenonCode

// Entries 1..4 (Io..Callisto) of X, Y (radii of Jupiter, Y stretched so that
// the disc is the unit circle, each times sx or sy) and code are written at
// the UT Julian date; entry 0 is left alone.
void GalileanConfigurationAt(double jdUT, double X[5], double Y[5], int32_t code[5], int sx, int sy);
// The same at PlanetFormDate, local time of the site's GMT offset.
void GalileanConfiguration(double X[5], double Y[5], int32_t code[5], int sx, int sy);

double NormalizeDegrees(double x);  // [0, 360)
