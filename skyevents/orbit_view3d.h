// The comet form's 3D orbit view: a fixed-point model of the Sun, the comet,
// the planets and the Earth for a date and zoom, and its drawing turned by
// three angles. A distance of d AU is d * 2^zoom pixels.
#pragma once

#include <cstdint>

#include "catalog/feature_records.h"
#include "shell/rect.h"

struct OffscreenWindow;

// Bodies: 0 Sun, 1 the comet (its name slot is "Moon"), 2 Mercury .. 9 Pluto,
// 10 Earth.
inline constexpr int kOrbitBodyCount = 11;
inline constexpr int kOrbitCometBody = 1;
extern const char* const OrbitBodyNames[kOrbitBodyCount];

struct OrbitBody {
  char name[32];
  int32_t matrix[9];   // FixOrbitMatrix of omega, Omega, i (Q24)
  int32_t pos[3];      // heliocentric ecliptic, AU with 12 + zoom fraction bits
  int32_t q;           // comet's perihelion distance, Q24
  int32_t focal;       // e * a * 2^12, centre of the ellipse to the Sun
  float earthDistance;  // AU, comet only
  float sunDistance;    // AU, comet only
  int32_t semiMajor;   // a * 2^zoom, whole pixels; 0 for orbits without axes
  int32_t semiMinor;   // a * sqrt(1 - e^2) * 2^zoom
  int32_t kind;        // comet: 0 e < 0.9, 1 0.9 <= e <= 1.1, 2 e > 1.1; others 0
  int32_t placed;      // 0: no comet, or a position beyond the fixed-point range
};

// The whole part of v when it fits a 32-bit integer; false (out 0) for NaN,
// infinities and values out of range.
bool OrbitFixInt(double v, int32_t* out);

// Builds the model for a local civil date and time (gmtOffset minutes, local
// minus UT) at zoom 1..7. comet may be null (the record could not be read):
// the planets are placed and the comet is not. A comet with damaged elements
// (q <= 0, e < 0, not finite) is not placed either.
void BuildOrbitModel(const CometRecord* comet, int year, int month, int day, int hour, int minute,
                     int gmtOffset, int zoom, OrbitBody bodies[kOrbitBodyCount]);

// Whether DrawOrbitView draws body k at all: orbits above 400 px are left
// out except the comet's, small ones (10 px or less, an ellipse) except the
// Sun's, and bodies that are not placed.
bool OrbitBodyDrawn(const OrbitBody& body, int k);

// End of axis k (0 x, 1 y, 2 z) of the tripod from its origin, pixels.
void OrbitAxisEnd(const int32_t view[9], int k, int* dx, int* dy);

// Draws the model into surface (null: the current target) inside rect, turned
// by the three angles (whole degrees), and copies rect to the previous target.
void DrawOrbitView(OffscreenWindow* surface, const Rect* rect, const OrbitBody* bodies, int count,
                   int angle1, int angle2, int angle3, int zoom);
void DrawOrbitEllipse(const int32_t R[9], int x0, int y0, int semiMajor, int semiMinor, int bracket,
                      int a1, int a2, int a3, uint32_t colourA, uint32_t colourB);
void DrawOrbitParabola(const int32_t R[9], int x0, int y0, int q, int bracket, int a1, int a2, int a3,
                       uint32_t colourA, uint32_t colourB);
void DrawOrbitAxes(const int32_t M[9], int x0, int y0, int length, int bracket, int a1, int a2, int a3,
                   uint32_t colourA, uint32_t colourB);
