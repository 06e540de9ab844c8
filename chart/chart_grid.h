// The line work of the Sky Map and the Horizon View, drawn before the stars:
// the equatorial grid with the zenith mark and the horizon circle, the
// altitude-azimuth grid with its compass letters, the ecliptic, and the
// constellation figures with their names. Positions go through the chart
// projection (chart_projection.h) and ChartFrame.
#pragma once

#include <cstdint>

// Sky Map. lst hours; the Dec labels go on the hour line of targetRaHours and
// the hour labels on the target's Dec row (zoom 3 and closer, else 0h / 0 deg);
// rows every decStepDeg between the horizon's limits (latitude +- 90), 24
// hour lines; hour lines 0 and 12 and the equator in highlightColour.
// Below zoom 10 also the zenith mark and the horizon circle, "Hide Grid" or
// not; "Alt/Az Grid" draws altitude circles instead of the equatorial grid.
void DrawEquatorialGrid(float lst, int32_t targetRaHours, int32_t targetDecDeg, int zoom, uint32_t gridColour,
                        uint32_t highlightColour, int raStepHours, int decStepDeg, int left, int right, int top,
                        int bottom);
// Horizon View: azimuth ticks with "%d°" labels and compass letters along the
// top, altitude lines every step; scale is the Q16 chart scale, (centreX,
// centreY) the pixel of azimuth 0, altitude 0. Nothing with "Hide Grid".
void DrawAltAzGrid(int zoom, uint32_t gridColour, uint32_t letterColour, uint32_t labelColour, int32_t scale,
                   int32_t centreX, int32_t centreY, int spare);
// The ecliptic in chords of at most 10 degrees of longitude (about 20 pixels
// when zoomed in), drawn down to the horizon; in the Horizon View a chord
// that crosses the azimuth seam is drawn on both sides of it.
void DrawEcliptic(float lst, uint32_t colour, int left, int right);
// A line of the Horizon View, whose x repeats every |wrap| pixels (360
// degrees of azimuth): from a to b's copy nearest a, and from a's copy
// nearest b to b when they differ. wrap 0 draws a plain line.
void DrawWrappedLine(int ax, int ay, int bx, int by, int wrap);
// The mean obliquity of J2000 (23.43929 degrees) in radians: the chart's
// ecliptic line does not follow its drift of about 47 arcseconds a century.
double EclipticObliquityRad();
// Figure lines between the default stars' pixels (PlaceDefaultStars ran
// first), skipped while shifted; at zoom 0..2 their end stars as sprites;
// the 3-letter names on screens above density 1.
void DrawConstellationFigures(float lst, uint32_t namesColour, uint32_t lineColour, int left, int right, int top,
                              int bottom, int shifted, int zoom);

// The Dec rows of the equatorial grid at a latitude (whole degrees): rows
// from firstRow down while >= lastLimit, every decStep degrees.
void EquatorialGridRows(int latitudeDeg, int decStep, int* firstRow, int* lastLimit);
// Grid step in degrees for an extent in pixels: 30, 20, 10, 5 or 1.
int AltAzGridStep(int extent, double pixelsPerDegree);
// Degrees between the Horizon View's azimuth labels: the smallest of 1, 2,
// 5, 10, 15, 30, 45 and 90 that is at least minimumStep and leaves labelSpan
// pixels between two lines; 90 when none does.
int AzimuthLabelStep(double pixelsPerDegree, int labelSpan, int minimumStep);
// What the last DrawAltAzGrid wrote along its top: the step and each label's
// horizontal extent (compass letter included), left to right.
struct HorizonAxisRecord {
  static constexpr int kMax = 64;
  int step = 0, count = 0;
  int left[kMax] = {}, right[kMax] = {};
};
extern HorizonAxisRecord HorizonAxis;
// An azimuth of the Horizon View's axis as its label shows it, 0..359.
int AzimuthLabelDegrees(int a);
