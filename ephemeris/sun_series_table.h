// Coefficients of the Earth's VSOP87 series, as abridged by Meeus.
#pragma once

// One term A cos(B + nu T): A in 1e-8 rad (L, B) or 1e-8 AU (R), B in rad,
// nu in rad per Julian century (the published per-millennium value / 10).
struct SeriesTerm {
  double a, b, nu;
};

struct SeriesSpan {
  const SeriesTerm* terms;
  int count;
};

// L0..L5, B0, B1, R0..R4 in that order.
enum EarthSeriesIndex { kL0 = 0, kL1, kL2, kL3, kL4, kL5, kB0, kB1, kR0, kR1, kR2, kR3, kR4 };
extern const SeriesSpan kEarthSeries[13];
