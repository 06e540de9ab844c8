/*
 * Connects the object information to the chart, the telescope, the planet views and the date form
 * through one table of functions. Functions that already fit the table are entered directly; the
 * small adapters here supply fixed arguments or the current draw target for the rest.
 * DrawInfoStarField does more: it borrows the shared Preferences for one drawing and puts the
 * changed settings back afterwards.
 */
#include "app/object_info_services.h"

#include <cmath>

#include "assistants/jupiter_moons.h"
#include "assistants/planet_form.h"
#include "assistants/planet_views.h"
#include "assistants/red_spot.h"
#include "assistants/saturn_moons.h"
#include "catalog/catalog_files.h"
#include "catalog/selection_list.h"
#include "skyview/chart_choice.h"
#include "skyview/chart_colours.h"
#include "skyview/chart_labels.h"
#include "skyview/chart_list.h"
#include "skyview/chart_symbols.h"
#include "skyview/chart_time.h"
#include "skyview/projection_engine.h"
#include "skyview/star_field.h"
#include "skyview/star_layers.h"
#include "compute/calendar.h"
#include "records/preferences.h"
#include "scope/dispatcher.h"
#include "services/scope_seam.h"
#include "services/datetime_form.h"
#include "shell/draw_target.h"
#include "skyevents/orbit_state.h"

namespace {

void DrawSpriteHere(int zoom, int magnitudeClass, int colourCode, int x, int y) {
  // The draw target is asked for at each call, so the sprite goes to whichever target is current
  // then.
  DrawStarSprite(GetDrawTarget(), zoom, magnitudeClass, colourCode, x, y);
}

// Through the telescope seam, as the chart's goto, so that a test's mount
// stands behind every form's goto.
void GotoThroughSeam(double ra, double dec, int mode) {
  ScopeSeam.ScopeGoto(ra, dec, mode);
}

// Numbers other than 4, 5 and 6 select nothing and leave the earlier choice in place.
void SelectPlanet(int body) {
  if (body == 4) SelectMarsForm();
  if (body == 5) SelectJupiterForm();
  if (body == 6) SelectSaturnForm();
}

void DrawJupiterMoonsHere(int width, int y, int year, int month, int day, int hour, int minute) {
  DrawGalileanMoons(width, y, year, month, day, hour, minute, 1, 1);
}

void DrawSaturnMoonsHere(int year, int month, int day, int hour, int minute, int x, int y, int w, int h) {
  uint32_t colours[5];
  // The view colours are set before they are read into the array handed to the drawing.
  SetPlanetViewColors();
  GetPlanetViewColors(colours);
  // The call needs these arrays, but their contents are not used afterwards.
  double X[5], Y[5];
  int32_t state[5];
  DrawSaturnMoons(year, month, day, hour, minute, x, y, w, h, X, Y, state, 2, colours, 1, 1);
}

}  // namespace

bool DrawInfoStarField(const InfoStarFieldRequest& request) {
  // Leaves before any preference is changed, so there is nothing to restore.
  if (!DefaultStarSlot.File || !request.entry) return false;
  PreferencesRecord& p = Preferences;
  // These five settings are saved here and written back at the end. There is no return in between;
  // one added there would have to restore them too, or the user's chart would keep the values of
  // this small view.
  const int32_t chartType = p.ChartType, keyFlip = p.ChartKeyFlip, zoomView = p.ZoomView[2];
  const int32_t hideInfoBar = p.HideInfoBar, hideCompass = p.HideCompass;
  p.ChartType = 2;  // Whole Sky
  p.ChartKeyFlip = 0;
  p.ZoomView[2] = 0;
  p.HideInfoBar = 1;
  p.HideCompass = 1;
  // Set after the preferences are changed and before the vector is computed, so that both the
  // projection and the drawing work with the temporary settings.
  SetSkyProjection(1, CurrentYear, CurrentMonth, CurrentDay, CurrentHour, CurrentMinute, 0, 0);
  // The centre as frame longitude and altitude of the object's vector.
  SelectionEntry& e = *request.entry;
  int32_t x = 0, y = 0, z = 0;
  RaDecToVector(HoursToFix(e.Ra()), DegreesToFix(e.Dec()), &x, &y, &z, e.PlaceOfDate());
  constexpr double kDeg = 57.29577951308232;
  // The angle runs from the y axis towards x: x = 1, y = 0 gives 90 degrees, while x = -1, y = 0
  // gives -90, which becomes 270.
  double longitude = std::atan2(static_cast<double>(x), static_cast<double>(y)) * kDeg;
  if (longitude < 0) longitude += 360;
  // The vector's unit length is 16777216 (2 to the 24th), so z = 8388608 is a sine of 0.5 and an
  // altitude of 30 degrees. The clamp keeps a rounding excess beyond 1 from turning asin into NaN.
  const double altitude = std::asin(std::fmax(-1.0, std::fmin(1.0, z / 16777216.0))) * kDeg;
  // Works on the caller's entry itself, not on a copy, and comes after the coordinates have been
  // read from it.
  TransformObjectArray(&e, 1);
  DrawStarField(&e, 1, request.rect, request.surface, request.zoom, static_cast<float>(longitude),
                static_cast<float>(altitude), 0, request.name);
  p.ChartType = chartType;
  p.ChartKeyFlip = keyFlip;
  p.ZoomView[2] = zoomView;
  p.HideInfoBar = hideInfoBar;
  p.HideCompass = hideCompass;
  return true;
}

void BindObjectInfoServices() {
  // The table is filled locally and handed over in one call at the end, so a new service has to be
  // assigned before that call.
  ObjectInfoServices s;
  s.setChartTimeAndTarget = SetChartTimeAndTarget;
  s.addToChartList = AddToChartList;
  s.handChartEntry = HandChartEntry;
  s.updateCurrentTime = UpdateCurrentTime;
  s.invalidateChartCache = InvalidateChartCache;
  s.drawObjectSymbol = DrawObjectSymbol;
  s.drawStarSprite = DrawSpriteHere;
  s.brightStarName = BrightStarName;
  s.selectSymbolBitmaps = SelectSymbolBitmaps;
  s.drawStarField = DrawInfoStarField;
  s.scopeGoto = GotoThroughSeam;
  s.setOrbitComet = SetOrbitComet;
  s.setOrbitPage = SetOrbitPage;
  s.selectPlanetForm = SelectPlanet;
  s.redSpotTransitTimes = RedSpotTransitTimes;
  s.drawGalileanMoons = DrawJupiterMoonsHere;
  s.drawSaturnMoons = DrawSaturnMoonsHere;
  s.selectDateTime = SelectDateTime;
  SetObjectInfoServices(s);
}
