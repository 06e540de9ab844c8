/*
 * Keeps the view centre and ChartTarget's position in step: a new centre overwrites Ra and Dec but
 * leaves the record's other fields, while the rectangle is read from ChartFrame.
 */
#include "chart/chart_view.h"

#include "catalog/object_record_codec.h"
#include "chart/chart_state.h"

ChartViewCentreRecord ChartViewCentre;

void SetChartViewCentre(float longitude, float latitude) {
  ChartViewCentre.longitude = longitude;
  ChartViewCentre.latitude = latitude;
  ChartTarget.Ra = longitude;
  ChartTarget.Dec = latitude;
}

void GetChartViewCentre(float* longitude, float* latitude, ChartRect* rect) {
  if (longitude) *longitude = ChartViewCentre.longitude;
  if (latitude) *latitude = ChartViewCentre.latitude;
  if (rect) *rect = ChartFrame.chartRect;
}
