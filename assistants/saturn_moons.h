// Saturn's ring tilt and five satellites (Enceladus, Tethys, Dione, Rhea,
// Titan) on circular orbits, from mean elements counted from 1900.0 with one
// equation of the centre; the satellites view and the ring view.
#pragma once

#include <cstdint>

struct SaturnView {
  double B = 0;          // tilt of the rings toward the Earth, degrees (north positive)
  double U = 0;          // the Earth's longitude in the ring plane, radians
  double theta[5] = {};  // satellites' angles from the Earth's direction, radians
  int32_t ox[5] = {}, oy[5] = {};  // offsets from Saturn's centre, pixels (orientation applied)
  int32_t state[5] = {};           // 0 in front of Saturn, 5 behind
};

// At a UT Julian date (65 s are added for the theory's time), with k = 3.52685
// pixels per Saturn radius times `density` and the orientation signs.
void SaturnViewAt(double jdUT, int density, int flipX, int flipY, SaturnView* out);

// Column 0..9 of the ring picture for a tilt in degrees, and its row: 0 (the
// picture's upper row) when B > 0, else 15, swapped when flipY < 0.
int SaturnRingColumn(double tiltDeg);
int SaturnRingRow(double tiltDeg, int flipY);
// truncate(+-1.5 * density * |B|), the time strip's plotted tilt.
int32_t SaturnTiltOffset(double tiltDeg, int density);
// "Tilt %d.%d°" of |B| (whole degrees and tenths, truncated).
void SaturnTiltText(double tiltDeg, char* out, int size);

// Mode 0 store the offsets and states, 2 store them and draw the satellites
// view, 4 store the tilt and draw the ring view, others store the tilt.
// Dates are local civil time; the arrays are filled only when all are given.
void DrawSaturnMoons(int year, int month, int day, int hour, int minute, int x, int y, int w, int h, double X[5],
                     double Y[5], int32_t state[5], int mode, const uint32_t colours[5], int flipX, int flipY);
