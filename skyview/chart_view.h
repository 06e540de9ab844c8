// The centre of the chart's view: in modes 2 to 4 the star field's centre
// (longitude and latitude in degrees, in the frame DrawStarField takes); in
// modes 0 and 1 the RA (hours) and Dec (degrees) a pan left at the centre.
// The view is the chart's own: moving it never changes the object the user
// chose (chart_choice.h).
#pragma once

#include <cstdint>

struct ChartRect;

struct ChartViewCentreRecord {
  float longitude = 0.0f, latitude = 0.0f;
  // 1 once a pan, a view direction or a followed scope moved the view off
  // the chosen object: the drawing then centres here. A new choice clears it.
  int32_t panned = 0;
};
extern ChartViewCentreRecord ChartViewCentre;

// Stores the centre and marks the view panned.
void SetChartViewCentre(float longitude, float latitude);
// Copies the centre and ChartFrame.chartRect; a null pointer is not written.
void GetChartViewCentre(float* longitude, float* latitude, ChartRect* rect = nullptr);
