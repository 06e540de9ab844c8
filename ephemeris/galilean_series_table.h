// The periodic terms of Lieske's E5 theory of the Galilean satellites as
// Meeus gives them (Astronomical Algorithms, 2nd ed., chapter 44, the
// higher-accuracy method).
#pragma once

#include <cstdint>

// The angles of the arguments, in the order of GalileanTerm::m: the mean
// longitudes l1..l4, the perijoves pi1..pi4, the nodes om1..om4, psi (the node
// of Jupiter's equator), PI (Jupiter's perihelion), G and G' (the mean
// anomalies of Jupiter and Saturn), PhiL (the libration of the inner three)
// and L, the satellite's own true longitude.
inline constexpr int kGalileanAngles = 18;

// amplitude * sin (longitude: degrees; latitude: tan B) or cos (radius: R/a
// - 1) of sum(m[k] angle[k]) + sigma * the satellite's longitude sum + phase
// (degrees).
struct GalileanTerm {
  double amplitude;
  int8_t m[kGalileanAngles];
  double sigma;
  double phase;
};

struct GalileanSpan {
  const GalileanTerm* terms;
  int count;
};

struct GalileanSeries {
  GalileanSpan longitude, latitude, radius;
};

// Io, Europa, Ganymede, Callisto.
extern const GalileanSeries kGalileanSeries[4];
