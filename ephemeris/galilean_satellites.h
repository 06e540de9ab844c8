// Jupiter's four large satellites from Lieske's E5 theory as Meeus gives it
// (Astronomical Algorithms, 2nd ed., chapter 44, the higher-accuracy
// method), Jupiter from its VSOP87D series, and what is seen of them from
// the Earth's centre: their offsets from Jupiter's disc and the phenomena of
// each satellite's centre. Each body is taken where it was when the light
// seen at the instant left it; the satellites' shadows fall along the
// sunlight as it reaches the moving Jupiter.
#pragma once

// Satellite 0 Io .. 3 Callisto.
struct GalileanSky {
  // In Jupiter's equatorial radii at Jupiter's distance: x toward the west,
  // y toward Jupiter's north along its projected axis, z away from the Earth.
  double x[4] = {}, y[4] = {}, z[4] = {};
  // The centre of the satellite's shadow on the disc, likewise, when shadow
  // is set; else the satellite's own offsets.
  double shadowX[4] = {}, shadowY[4] = {};
  // The disc's outline is x^2 + (stretch y)^2 = 1: the equatorial radius over
  // the apparent polar one.
  double stretch = 1;
  // The centre seen against the disc; its shadow on the half of the disc
  // that faces the Earth; in Jupiter's shadow and not hidden; hidden behind
  // the disc.
  bool transit[4] = {}, shadow[4] = {}, eclipse[4] = {}, occultation[4] = {};
};

// The configuration seen from the Earth's centre at the instant jdTT (Julian
// date, TT).
void GalileanSkyAt(double jdTT, GalileanSky* out);

// The satellites' places from Jupiter's centre at the instant jdTT (no light
// time), in Jupiter's equatorial radii (E5's unit, 71410 km), ecliptic and
// mean equinox of date; and Jupiter's north pole as a unit vector.
void GalileanPlaces(double jdTT, double places[4][3], double pole[3]);
