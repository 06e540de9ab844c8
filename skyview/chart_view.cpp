/*
 * Holds the centre of the chart's view. Setting it also marks the view panned; reading it back can
 * add the chart rectangle kept in ChartFrame.
 */
#include "skyview/chart_view.h"

#include "skyview/chart_state.h"

ChartViewCentreRecord ChartViewCentre;

void SetChartViewCentre(float longitude, float latitude) {
  ChartViewCentre.longitude = longitude;
  ChartViewCentre.latitude = latitude;
  ChartViewCentre.panned = 1;
}

void GetChartViewCentre(float* longitude, float* latitude, ChartRect* rect) {
  if (longitude) *longitude = ChartViewCentre.longitude;
  if (latitude) *latitude = ChartViewCentre.latitude;
  if (rect) *rect = ChartFrame.chartRect;
}
