// The planet assistant's Charts view: one quantity of Mercury to Saturn over
// 383 days from the start of a month, with the month letters and the year
// line; it sets GraphDayScale for the graph cursor.
#pragma once

enum PlanetChartQuantity : int {
  kChartElongation = 0,
  kChartDiameter = 1,
  kChartMagnitude = 2,
  kChartPhase = 3,
  kChartAltitude = 4,
};

struct PlanetChartAxis {
  int minimum, maximum, step;
  const char* unit;
  int sampleSpacing;  // pixels between samples
};
extern const PlanetChartAxis PlanetChartAxes[5];

// Draws the chart for year/month and the quantity on the current draw
// target. A held arrow or page key leaves the curves unfinished.
void PlanetChartsView(int year, int month, int quantity);
