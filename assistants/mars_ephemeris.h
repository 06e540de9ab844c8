// Mars as a disc: the longitude of its central meridian, the planetocentric
// latitude of the Earth (De), the position angle of the north pole (P) and the
// places of Phobos and Deimos around the disc.
//
// Two independent computations:
//  1. MarsPhysicalEphemeris: Meeus, Astronomical Algorithms ch. 42, on the
//     full ephemeris place of Mars. It feeds the texts, the orientation
//     diagram and the globe.
//  2. MarsPosition: the low-precision series of Van Flandern and Pulkkinen
//     with a fixed pole rate. It feeds only the satellites box (the frame of
//     the rotating sprite and, through MarsMoonPositions, the moons).
// Both take Julian dates of UT; no Delta T is added anywhere here.
#pragma once

#include <cstdint>

// Filled by MarsPosition; six doubles in this order.
struct MarsPositionRecord {
  double centralMeridian;   // degrees [0, 360), west longitude of the CM
  double De;                // degrees, planetocentric latitude of the Earth
  double phaseAngle;        // degrees [0, 180], Sun-Mars-Earth
  double fromOpposition;    // degrees (-180, 180]: lambda(Mars) - lambda(Sun) - 180
  double distance;          // AU, Earth-Mars
  double P;                 // degrees [0, 360), position angle of the north pole
};
static_assert(sizeof(MarsPositionRecord) == 6 * sizeof(double));

// The geocentric place the physical ephemeris starts from.
struct MarsApparentPlace {
  double raHours, decDeg, distanceAU;
};
struct MarsDiscOrientation {
  double centralMeridian;  // degrees [0, 360]: exactly 360 stays 360
  double P;                // degrees [0, 360]
  double De;               // degrees
};
// Meeus ch. 42 from a geocentric place at jdUT (the light time comes from the
// distance).
MarsDiscOrientation MarsOrientationFromPlace(double jdUT, const MarsApparentPlace& place);

// For the local civil date and time at ObserverSite: Mars's place from
// ComputeBodyPosition with Preferences.Correction forced to 0 (geocentric) for
// the call and restored after it. diameter in arcminutes.
void MarsPhysicalEphemeris(int year, int month, int day, int hour, int minute, float* centralMeridian,
                           float* P, float* De, float* diameter);

// Van Flandern-Pulkkinen Sun and Mars, and the pole model; returns 1.
int MarsPosition(double jdUT, MarsPositionRecord* out);

// Phobos (index 0) and Deimos (1) around a disc of radius r0 pixels: offsets
// in pixels from the centre (x right, y as the drawing takes it) and flags,
// 1 drawn in front of or beside the disc, 0 hidden behind it.
void MarsMoonPositionsAt(double jdUT, const MarsPositionRecord& mars, double r0, double x[2],
                         double y[2], int32_t flags[2]);
// The same with r0 = 6 x the screen density.
void MarsMoonPositions(double jdUT, const MarsPositionRecord& mars, double x[2], double y[2],
                       int32_t flags[2]);

// Local civil date and time at ObserverSite to a Julian date of UT (second 0).
double MarsLocalToJD(int year, int month, int day, int hour, int minute);
