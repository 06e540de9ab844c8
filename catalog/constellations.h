// Constellation names and label places, the boundary table of 1875, and the
// search for the constellation that holds a position.
#pragma once

#include <cstdint>

struct ConstellationRow {
  char Abbreviation[4];
  char Genitive[28];
  int32_t LabelRa;   // hours x 1000
  int32_t LabelDec;  // degrees x 100
};

// Rows 0 to 88 in the order of the abbreviations; row 11 repeats Cancer and
// nothing refers to it (Cancer is row 22).
inline constexpr int kConstellationRows = 89;
extern const ConstellationRow ConstellationTable[kConstellationRows];

// One row of N. G. Roman's table (1987): the right-ascension range in
// seconds of time and the lower declination in arcseconds, B1875.0.
struct ConstellationBoundary {
  int32_t RaLow, RaHigh, DecLow;
  int32_t Constellation;  // ConstellationTable row
};
inline constexpr int kConstellationBoundaryRows = 357;
// In the published order, by falling lower declination.
extern const ConstellationBoundary ConstellationBoundaryTable[kConstellationBoundaryRows];

// Julian date of B1875.0, the equinox of the boundaries.
inline constexpr double kB1875JulianDate = 2405889.25855;

// The constellation (0 to 88) of a position given in hours and degrees for
// the equinox of the Julian date jd; -1 when no row holds it (the pole of
// 1875 itself) or when an input is not finite. A point on a lower boundary
// belongs to the row below.
int FindConstellation(double raHours, double decDegrees, double jd);
