// The SiderealTech controller (18) at 19200 baud: axis positions in counts,
// the counts per turn read once per run ("XXU<E>", "XXV<E>"). X is the
// altitude (declination) axis, Y the azimuth (right ascension) axis.
#pragma once

#include <cstdint>

// Counts per turn; 0 until an open read both as 1 or more.
extern int32_t SiderealTechAltResolution;
extern int32_t SiderealTechAzResolution;

int SiderealTechOpen();
int SiderealTechClose();
int SiderealTechGetRaDec(double* ra, double* dec);
// Azimuth (0..360) and altitude axis readings, degrees.
int SiderealTechGetAxes(double* az, double* alt);
int SiderealTechGotoRaDec(double ra, double dec);
int SiderealTechSetSlewRate(int rate);
int SiderealTechMove(int direction);
// Stops both axes (a manual move and everything).
int SiderealTechStop(int direction);

// The decimal integer a reply carries from its second byte on ("X250000\r");
// false when there is none or it overflows 32 bits.
bool ParseSiderealTechInteger(const char* reply, int length, int32_t* value);
// Counts to degrees of a turn; the azimuth brought into 0..360.
double SiderealTechAzimuth(int32_t counts, int32_t resolution);
