// The solar-system bodies of the ephemerides and the record of a body's place
// that every body's routine fills.
#pragma once

#include <cstdint>

// Solar-system bodies of the ephemerides.
using BodyId = int32_t;
enum : BodyId {
  kBodySun = 0,
  kBodyMoon = 1,
  kBodyMercury = 2,
  kBodyVenus = 3,
  kBodyMars = 4,
  kBodyJupiter = 5,
  kBodySaturn = 6,
  kBodyUranus = 7,
  kBodyNeptune = 8,
  kBodyPluto = 9,
  kBodyEarth = 10,  // only in the fast planet positions
  kBodyEarthShadow = 13,
};

// What ComputeBodyPosition writes. Fields a body does not fill keep the
// caller's contents. The routines of the Sun, the Moon and the shadow write ra
// and dec in radians; the engine turns them into hours and degrees.
struct BodyPosition {
  double ra;                 // right ascension of date, hours [0, 24)
  double dec;                // declination of date, degrees
  double distance;           // from the Earth's centre, AU (shadow: the Moon's)
  double moonIllumination;   // 0..1, the Moon's phase formula on this place
  double magnitude;          // visual magnitude
  double illumination;       // illuminated fraction 0..1
  double diameter;           // arcminutes (shadow: umbra radius km / Moon AU)
  double bodyConstant;       // 3.0; 0.6 Uranus, Neptune; 0.1 Pluto
  double elongation;         // angle Sun-Earth-body, degrees 0..180
  double eclipticLongitude;  // of date, degrees [0, 360)
  double eclipticLatitude;   // of date, degrees
};
static_assert(sizeof(BodyPosition) == 11 * sizeof(double));
