/*
 * Draws a scope form's star field by borrowing the sky chart's renderer. The chart settings live
 * in the shared Preferences record, so the function saves five fields, overrides them around the
 * drawing and puts them back. In between, the request's place becomes both the view's centre and
 * the single entry marked on the chart.
 */
#include "app/scope_star_field.h"

#include <cmath>

#include "catalog/catalog_files.h"
#include "catalog/selection_list.h"
#include "skyview/projection_engine.h"
#include "skyview/star_field.h"
#include "compute/calendar.h"
#include "records/preferences.h"
#include "services/scope_seam.h"
#include "shell/device_utils.h"

bool DrawScopeFormStarField(const ScopeStarFieldRequest& request) {
  if (!DefaultStarSlot.File) return false;
  PreferencesRecord& p = Preferences;
  const int32_t chartType = p.ChartType, keyFlip = p.ChartKeyFlip, zoomView = p.ZoomView[2];
  const int32_t hideInfoBar = p.HideInfoBar, hideCompass = p.HideCompass;
  p.ChartType = 2;  // Whole Sky
  p.ChartKeyFlip = 0;
  p.ZoomView[2] = 0;
  int year = CurrentYear, month = CurrentMonth, day = CurrentDay, hour = CurrentHour, minute = CurrentMinute;
  if (request.atDeviceClock) {
    int second = 0;
    GetLocalDateTime(&year, &month, &day, &hour, &minute, &second);
  }
  SetSkyProjection(1, year, month, day, hour, minute, 0, 0);
  // A mount's reading is drawn where the catalogue place it points at is.
  double ra = 0, dec = 0;
  ScopeReadingJ2000(ScopeReading{request.raHours, request.decDeg, request.frame}, &ra, &dec);
  // The centre as frame longitude and altitude of the place's vector.
  int32_t x = 0, y = 0, z = 0;
  RaDecToVector(HoursToFix(ra), DegreesToFix(dec), &x, &y, &z);
  constexpr double kDeg = 57.29577951308232;
  // With x as the first argument the angle runs from the y axis towards x: x = -1, y = 0 gives
  // -90, which becomes 270.
  double longitude = std::atan2(static_cast<double>(x), static_cast<double>(y)) * kDeg;
  if (longitude < 0) longitude += 360;
  // Components are scaled by 2^24, so z = 8388608 is a sine of 0.5, or 30 degrees. The clamp stops
  // a ratio just past 1 from making asin return NaN.
  const double altitude = std::asin(std::fmax(-1.0, std::fmin(1.0, z / 16777216.0))) * kDeg;
  SelectionEntry mark{};
  mark.SetName("");
  mark.SetTypeIndex(static_cast<int16_t>(request.typeIndex));
  mark.SetPosition(static_cast<float>(ra), static_cast<float>(dec));
  mark.SetFrame(kFrameJ2000);  // as the centre above
  mark.SetMagnitude10(1);
  TransformObjectArray(&mark, 1);
  p.HideInfoBar = 1;
  p.HideCompass = request.hideCompass;
  DrawStarField(&mark, 1, request.rect, request.surface, request.zoom, static_cast<float>(longitude),
                static_cast<float>(altitude), 0);
  // The only early return comes before the first change, so it has nothing to restore.
  p.ChartType = chartType;
  p.ChartKeyFlip = keyFlip;
  p.ZoomView[2] = zoomView;
  p.HideInfoBar = hideInfoBar;
  p.HideCompass = hideCompass;
  return true;
}
