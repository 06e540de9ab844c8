// Object symbols of every chart (the Moon in the phase of chart_moon.h),
// outline ellipses, the target marker and the scope cross.
#pragma once

#include <cstdint>

inline constexpr int kBmpSatellite = 3995;
inline constexpr int kBmpTargetMarker = 1686, kBmpTargetMarkerWhite = 1687;
inline constexpr int kBmpScopeCross = 1688, kBmpScopeCrossWhite = 1689;

// The symbol of an object type centred at (x, y) on the draw target: icon
// cells of the chart strip, planet icons, the Moon in its phase, the
// satellite and meteor bitmaps; constellations (14) and single stars (30)
// draw nothing. Returns 1.
int DrawObjectSymbol(int type, int number, int unused, int x, int y);
// The Moon in its phase in the box (x, y, width, height).
void DrawMoonPhase(int width, int height, int x, int y);
// Outline ellipse of semi-axes a, b (pixels) turned by angleDeg, 21 segments;
// signX / signY mirror it. Axes above four times the screen diagonal, or not
// finite, draw nothing.
void DrawEllipse(int x, int y, float a, float b, float angleDeg, int signX, int signY);
// The sky chart's target marker centred at (x, y); colour is not used.
void DrawScopeMarker(uint32_t colour, int x, int y);
// The scope position cross of live tracking centred at (x, y).
void DrawScopeCross(uint32_t colour, int x, int y);
// Largest radius or semi-axis (pixels) worth drawing: four screen diagonals.
double MaxDrawnRadius();
