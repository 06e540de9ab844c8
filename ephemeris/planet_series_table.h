// Coefficients of the VSOP87D series of Mars, Jupiter and Saturn (heliocentric,
// ecliptic and equinox of date), cut to about an arcsecond.
#pragma once

#include "ephemeris/sun_series_table.h"

// Series by coordinate and power of tau (Julian millennia): l[k], b[k] and
// r[k] are multiplied by tau^k; a power without terms has count 0. Units as
// SeriesTerm's.
struct PlanetSeries {
  SeriesSpan l[4], b[4], r[4];
};

extern const PlanetSeries kMarsSeries;
extern const PlanetSeries kJupiterSeries;
extern const PlanetSeries kSaturnSeries;
