#include "app/settings_defaults.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "compute/angles.h"
#include "compute/calendar.h"
#include "compute/sidereal.h"
#include "platform/core/clock.h"
#include "records/preferences.h"
#include "resources/ids.h"
#include "resources/preference_rows.h"
#include "shell/device_utils.h"

namespace {

// Kept when within lo..hi (both included), else the replacement. A NaN is
// never within.
template <typename T, typename R>
void Keep(T& value, R lo, R hi, R replacement) {
  if (!(value >= lo && value <= hi)) value = static_cast<T>(replacement);
}

void KeepWord(int word, int32_t lo, int32_t hi, int32_t replacement) {
  int32_t v = GetPreferencesWord(word);
  Keep(v, lo, hi, replacement);
  SetPreferencesWord(word, v);
}

void SetWords(int first, int last, int32_t value) {
  for (int w = first; w <= last; ++w) SetPreferencesWord(w, value);
}

// Metres: a site on the lowest shores (the Dead Sea's, about -430 m) keeps
// its elevation from one run to the next.
constexpr int16_t kLowestElevation = -500;

void InitSite() {
  ObserverSiteRecord& s = ObserverSite;
  std::snprintf(s.Name, sizeof s.Name, "%s", "None");
  s.Latitude = 48.1f;
  Keep(s.Latitude, -90.0f, 90.0f, -90.0f);
  s.Longitude = 1.8f;
  Keep(s.Longitude, -180.0f, 180.0f, -180.0f);
  s.SinLatitude = static_cast<float>(std::sin(s.Latitude * kDegToRad));
  s.CosLatitude = static_cast<float>(std::cos(s.Latitude * kDegToRad));
  Keep(s.Elevation, kLowestElevation, int16_t{9000}, int16_t{0});
  // Until the user picks a site, its clock is the system's: the offset of the
  // system's time zone at the device clock's time, daylight saving included.
  // Offsets reach +14 h, so the range is the stored sites' one.
  const plat::ZoneOffset zone = plat::SystemZoneOffset(plat::GetClock().LocalTime());
  s.GmtOffset = static_cast<int16_t>(std::clamp(zone.minutes, -1439, 1439));
  s.DayLight = zone.daylightSaving ? 1 : 0;
  s.Temperature = 10;
  s.Pressure = 1013;
  s.Humidity = 40;
  s.Condition = kCountry;
  for (SavedSite& saved : s.Saved) {
    saved.Name[sizeof saved.Name - 1] = '\0';
    Keep(saved.Latitude, -90.0f, 90.0f, -90.0f);
    Keep(saved.Longitude, -180.0f, 180.0f, -180.0f);
    saved.Condition = kCountry;
    Keep(saved.Elevation, kLowestElevation, int16_t{9000}, int16_t{0});
    // Stored sites now outlive the run: keep every offset the Location form
    // accepts, so a site at +13 h (daylight saving at +12 h) is not turned to -12 h.
    Keep(saved.GmtOffset, int16_t{-1439}, int16_t{1439}, int16_t{-720});
    Keep(saved.DayLight, uint16_t{0}, uint16_t{1}, uint16_t{0});
  }
}

}  // namespace

int InitPreferences() {
  InitSite();
  SimulationFlag = 1;

  PreferencesRecord& p = Preferences;
  p.ScopeDrive = 5;  // LX200
  KeepWord(1, 0, 9, 0);
  KeepWord(3, 0, 9, 0);
  p.RaFormat = p.DecFormat = 2;
  p.AlignMethod = 1;
  KeepWord(9, 0, 1, 0);
  KeepWord(10, 0, 3, 0);
  KeepWord(11, -32127, 32127, -32127);
  KeepWord(12, -32127, 32127, -32127);
  p.Diameter = 8;
  p.FRatio = 2;
  SetPreferencesWord(17, 0);
  KeepWord(18, 0, 10, 0);
  p.Experience = 1;
  p.Age = 2;
  p.Vision = 8;
  KeepWord(22, 0, 7, 0);
  p.TimeUpdate = 0;
  KeepWord(24, 0, 3, 0);
  p.StarColor = p.Background = 0;
  p.LineColor = 2;
  KeepWord(28, 0, 3, 0);
  KeepWord(29, 0, 17, 0);
  KeepWord(35, 0, 1, 0);
  p.GrsLongitude = 104.0f;
  Keep(p.CurrentDeltaT, 40.0f, 200.0f, 40.0f);
  // No value of the user's: the model's for the clock's year.
  if (p.CurrentDeltaT == 40.0f)
    p.CurrentDeltaT = static_cast<float>(DeltaTStartValue(plat::GetClock().LocalTime().year));
  p.ChartDrawState = 1;
  p.ObjNames = p.HideGrid = 0;
  KeepWord(43, 0, 1, 0);
  KeepWord(46, 0, 400, 0);
  KeepWord(47, 0, 1, 0);
  KeepWord(48, 0, 9, 0);
  KeepWord(49, 0, 20000, 0);
  KeepWord(50, 0, 20000, 0);
  KeepWord(51, 0, 10000, 0);
  KeepWord(52, 0, 10000, 0);
  KeepWord(53, 0, 20000, 0);
  // Star limits of zoom levels 5-9 and object limits of levels 0-9; the
  // words between them are unused.
  SetWords(54, 58, 2);
  SetWords(59, 64, 0);
  SetWords(65, 74, 3);
  SetPreferencesWord(75, 0);
  KeepWord(76, 0, 2, 0);
  KeepWord(115, 0, 6, 0);
  p.FontSize = 1;
  p.ChartType = 2;  // Whole Sky
  SetWords(118, 119, 0);
  SetWords(120, 124, 1);
  p.AlignPickMode = p.AltAzGrid = 0;
  p.Ecliptic = 1;
  p.TelradRadius[0] = 5;
  p.TelradRadius[1] = 20;
  p.TelradRadius[2] = 40;
  p.ShowGrid = 1;
  p.StarsAsPixel = 0;
  KeepWord(133, 0, 9, 0);

  int second = 0;
  GetLocalDateTime(&p.ExitDateTime[0], &p.ExitDateTime[1], &p.ExitDateTime[2], &p.ExitDateTime[3],
                   &p.ExitDateTime[4], &second);
  CurrentSecond = second;
  p.LastForm = kFormMainMenu;
  SetWords(140, 150, 0);
  // The saved two-star alignment (words 154-219) is kept: it is what the
  // next start offers to restore.
  p.ChartSavedState = 0;
  p.EncoderAltOffset = p.EncoderAzOffset = 0;
  std::snprintf(p.UserCatalogName, sizeof p.UserCatalogName, "%s", "orvinelle_user_catalog.pdb");
  p.HideToolBar = 0;
  p.ObjDrilldown = 1;
  KeepWord(238, 0, 1, 0);
  p.HideInfoBar = p.HideCompass = 0;
  KeepWord(242, 0, 1, 0);
  KeepWord(243, 0, 1, 0);
  return 1;
}

void KeepStoredChoices(const PreferencesRecord& stored) {
  // A stored word is taken back when it lies in 0..count-1.
  auto take = [](int32_t& word, int32_t storedWord, size_t count) {
    if (storedWord >= 0 && static_cast<size_t>(storedWord) < count) word = storedWord;
  };
  PreferencesRecord& p = Preferences;
  take(p.ScopeDrive, stored.ScopeDrive, kScopeDriveRows.size());
  take(p.AlignMethod, stored.AlignMethod, kAlignMethodRows.size());
  take(p.RaFormat, stored.RaFormat, kRaFormatRows.size());
  take(p.DecFormat, stored.DecFormat, kDecFormatRows.size());
  take(p.Experience, stored.Experience, kExperienceRows.size());
  take(p.Age, stored.Age, kAgeRows.size());
  take(p.Vision, stored.Vision, kVisionRows.size());
  take(p.Diameter, stored.Diameter, kDiameterRows.size());
  take(p.FRatio, stored.FRatio, kFRatioRows.size());
  take(p.StarColor, stored.StarColor, kStarColorRows.size());
  take(p.Background, stored.Background, kBackgroundRows.size());
  take(p.LineColor, stored.LineColor, kLineColorRows.size());
  take(p.ChartType, stored.ChartType, kChartTypeRows.size());
  take(p.FontSize, stored.FontSize, kFontSizeRows.size());
  for (size_t z = 0; z < kZoomStarRows.size(); ++z)
    take(p.StarLimit[z], stored.StarLimit[z], kZoomStarRows[z].size());
  for (size_t z = 0; z < kZoomObjectRows.size(); ++z)
    take(p.ObjectLimit[z], stored.ObjectLimit[z], kZoomObjectRows[z].size());
  for (size_t z = 0; z < std::size(p.ZoomView); ++z) take(p.ZoomView[z], stored.ZoomView[z], kZoomViewRows);
  // The check boxes of the chart page.
  for (int32_t PreferencesRecord::*flag :
       {&PreferencesRecord::ObjNames, &PreferencesRecord::HideGrid, &PreferencesRecord::StarsSymbols,
        &PreferencesRecord::ConstNames, &PreferencesRecord::ConstLines, &PreferencesRecord::MoreStars,
        &PreferencesRecord::MoreObjects, &PreferencesRecord::AltAzGrid, &PreferencesRecord::Ecliptic,
        &PreferencesRecord::ShowGrid, &PreferencesRecord::StarsAsPixel, &PreferencesRecord::HideToolBar,
        &PreferencesRecord::ObjDrilldown, &PreferencesRecord::HideInfoBar, &PreferencesRecord::HideCompass})
    take(p.*flag, stored.*flag, 2);
  // Telrad radii in tenths of a degree, 0 to 30 degrees as the page accepts.
  for (size_t i = 0; i < std::size(p.TelradRadius); ++i) take(p.TelradRadius[i], stored.TelradRadius[i], 301);
  if (stored.GrsLongitude >= 0.0f && stored.GrsLongitude <= 360.0f) p.GrsLongitude = stored.GrsLongitude;
}
