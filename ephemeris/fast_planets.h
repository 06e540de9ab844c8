// Single-precision Keplerian positions of the major planets for views that
// draw many of them: geocentric right ascension and declination plus one of
// three kinds of plotting coordinates. Pure ellipses from JPL's approximate
// elements for 1800-2050, no perturbations: a few hundredths of a degree for
// the inner planets, up to 0.25 degree for Saturn. The Earth's slot gives the
// Sun for the planet assistant's views.
#pragma once

// Pixel frame of the planet assistant's ecliptic strip; mode 0 of
// FastPlanetPositions maps RA and Dec into it.
struct PlanetStripFrame {
  int x0 = 0;        // left edge, pixels
  int y0 = 0;        // top edge, pixels
  int width = 240;   // pixels for 24 hours of RA
  int height = 80;   // pixels; the strip's middle row is declination 0
};
extern PlanetStripFrame PlanetStripView;

// Body numbers: 2 Mercury .. 9 Pluto, 10 the Earth's slot, which carries the
// Sun as seen from the Earth.
inline constexpr int kFastFirstBody = 2;
inline constexpr int kFastEarthSlot = 10;
inline constexpr int kFastBodySlots = 11;

// Places bodies first..last (clamped to 2..10) for a local civil date and time
// (the site's GMT offset gives UT; no Delta T). radec[2b] receives the RA of
// body b in hours [0, 24), radec[2b+1] its declination in degrees, both
// geometric, ecliptic and equinox of J2000. xyz[3b..3b+2] receives, by mode:
//   0  strip pixel (x, y) in PlanetStripView; the third value untouched
//   1  scaled heliocentric plot (-sY, -sX, -s a e), s the body's plot scale
//   2  heliocentric ecliptic (X, Y, Z), AU
// In modes 1 and 2 the Earth's triple (xyz[30..32]) is always written after
// the loop: (-40.5 Y, -40.5 X, 0) or (X, Y, 0). Arrays hold 11 slots.
// Valid 1900-03-01 to 2100-02-28 (the day count has no century rule).
void FastPlanetPositions(int year, int month, int day, int hour, int minute, float* xyz, float* radec,
                         int mode, int first, int last);

// The same with the GMT offset (minutes, local time minus UT) and the strip's
// frame (mode 0) as arguments.
void FastPlanetPositionsAt(int year, int month, int day, int hour, int minute, int gmtOffsetMinutes,
                           const PlanetStripFrame& frame, float* xyz, float* radec, int mode, int first,
                           int last);
