// The centre of the chart's view: in modes 2 to 4 the star field's centre
// (longitude and latitude in degrees, in the frame DrawStarField takes); in
// modes 0 and 1 the RA (hours) and Dec (degrees) a shifted redraw left.
#pragma once

struct ChartRect;

struct ChartViewCentreRecord {
  float longitude = 0.0f, latitude = 0.0f;
};
extern ChartViewCentreRecord ChartViewCentre;

// Stores the centre and writes the same two values into ChartTarget's RA and Dec.
void SetChartViewCentre(float longitude, float latitude);
// Copies the centre and ChartFrame.chartRect; a null pointer is not written.
void GetChartViewCentre(float* longitude, float* latitude, ChartRect* rect = nullptr);
