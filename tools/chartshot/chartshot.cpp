/*
 * Draws a single sky chart, described by a set of options, into an offscreen 16-bit surface that
 * the caller receives. The drawing code takes its input from global state, so DrawChartShot first
 * clears what an earlier chart left behind, then writes the options into the preferences, site,
 * time, zoom and view centre before it draws. The order matters: preferences are settled before
 * colours and catalogues, and the catalogues are open before any target or list is looked up.
 * Because those globals are shared, two charts cannot be prepared side by side. A failure gives a
 * null surface and, if the caller passed a string, a message.
 */
#include "tools/chartshot/chartshot.h"

#include <strings.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/app.h"
#include "app/settings_defaults.h"
#include "catalog/catalog_lookup.h"
#include "catalog/catalog_set.h"
#include "catalog/constellation_lines.h"
#include "catalog/default_stars.h"
#include "catalog/object_place.h"
#include "catalog/object_record_codec.h"
#include "catalog/record_file.h"
#include "catalog/selection_list.h"
#include "chart/chart_draw.h"
#include "skyview/chart_labels.h"
#include "skyview/chart_list.h"
#include "skyview/chart_projection.h"
#include "skyview/chart_scope.h"
#include "skyview/chart_time.h"
#include "skyview/chart_view.h"
#include "skyview/projection_engine.h"
#include "skyview/star_layers.h"
#include "compute/calendar.h"
#include "records/preferences.h"
#include "shell/bitmaps.h"
#include "shell/color_scheme.h"
#include "shell/display_scale.h"
#include "shell/draw_target.h"
#include "shell/fonts.h"

namespace {
constexpr double kDegToRad = 0.017453292519943295;
constexpr double kRadToDeg = 57.29577951308232;

// Stops at the first unknown name, with the names before it already applied. An empty list or a
// trailing comma is accepted, but an empty item in the middle, as in "grid,,lines", counts as an
// unknown name.
bool SwitchOptions(const std::string& list, int on, std::string* error) {
  size_t start = 0;
  while (start < list.size()) {
    size_t end = list.find(',', start);
    if (end == std::string::npos) end = list.size();
    const std::string name = list.substr(start, end - start);
    if (!SwitchChartOption(name, on)) {
      if (error) *error = "no chart option \"" + name + "\"";
      return false;
    }
    start = end + 1;
  }
  return true;
}

// "M31", "HR2061": a catalogue prefix and a number the lookup takes directly.
bool FindTarget(const std::string& text, ObjectRecord* rec) {
  static const struct {
    const char* prefix;
    int code;
    // True where the lookup wants the 0-based row of a list rather than the catalogue number.
    bool byPosition;
  } kPrefixes[] = {{"HIP", 26, false}, {"HR", 28, false}, {"M", 40, true}, {"C", 9, true}};
  for (const auto& p : kPrefixes) {
    const size_t n = std::strlen(p.prefix);
    if (strncasecmp(text.c_str(), p.prefix, n) != 0) continue;
    char* end = nullptr;
    const long number = std::strtol(text.c_str() + n, &end, 10);
    // The number must run to the end of the text, so "M31x" matches nothing here and falls through
    // to false.
    if (end == text.c_str() + n || *end || number < 1 || number > 999999) continue;
    char name[32] = "", second[32] = "";
    // M31 therefore asks for row 30 of code 40, while HR2061 asks for 2061 unchanged.
    return GetCatalogObject(p.code, static_cast<int32_t>(p.byPosition ? number - 1 : number), rec, name, second, 1,
                            nullptr) != 0;
  }
  return false;
}

// Any name other than "messier" selects the ten rows of code 45. Needs the list's storage, so
// AllocSelectionList has to run first.
void FillList(const std::string& which) {
  SelectionListRecord& l = SelectionList;
  l.shownCount = 0;
  l.entryCount = 0;
  const bool messier = which == "messier";
  const int code = messier ? 40 : 45;
  const int count = messier ? 110 : 10;
  for (int i = 0; i < count; ++i) {
    ObjectRecord r{};
    char name[32] = "", second[32] = "";
    // Rows that cannot be looked up or added are skipped without leaving a gap, so shownCount may
    // end below count.
    if (!GetCatalogObject(code, i, &r, name, second, 1, nullptr)) continue;
    if (!AddSelectionEntry(i, messier ? kListMessier : kListBody, l.entries.data(), r)) continue;
    l.entries[static_cast<size_t>(l.shownCount)].SetName(name);
    ++l.shownCount;
  }
  l.entryCount = l.shownCount;
  // The entry after the last one is marked with -1, but only when the storage has room for it.
  if (static_cast<size_t>(l.entryCount) < l.entries.size())
    l.entries[static_cast<size_t>(l.entryCount)].SetObjectNumber(-1);
  FilterSelectionList(0, l.entries.data(), l.entryCount);
}
}  // namespace

// Options kept as Hide fields are stored inverted, so switching "grid" on clears HideGrid. For
// "stars0" to "stars2" the digit itself is the value and `on` plays no part. Returns false,
// changing nothing, for an unknown name.
bool SwitchChartOption(const std::string& name, int on) {
  PreferencesRecord& p = Preferences;
  if (name == "grid") p.HideGrid = !on;
  else if (name == "altazgrid") p.AltAzGrid = on;
  else if (name == "ecliptic") p.Ecliptic = on;
  else if (name == "telrad") p.Telrad = on;
  else if (name == "legend") p.StarsLegend = on;
  else if (name == "ccd") p.FovCcd = on;
  else if (name == "eyepiece") p.FovEyepiece = on;
  else if (name == "names") p.ConstNames = on;
  else if (name == "lines") p.ConstLines = on;
  else if (name == "infobar") p.HideInfoBar = !on;
  else if (name == "compass") p.HideCompass = !on;
  else if (name == "drilldown") p.ObjDrilldown = on;
  else if (name.size() == 6 && name.compare(0, 5, "stars") == 0 && name[5] >= '0' && name[5] <= '2')
    p.StarsShown = name[5] - '0';
  else return false;
  return true;
}

OffscreenWindow* DrawChartShot(const ChartShotOptions& o, std::string* error) {
  // A fresh start: the density-scaled zoom table, sprites and icons in the
  // colours of this drawing, the catalogues of this folder.
  CloseAllCatalogs();
  CurrentStarLevel = -1;
  ForgetDefaultStars();
  ForgetConstellationLines();
  ResetChartState();
  FreeStarSprites();
  FreeIconStrips();
  DeleteFonts();
  InitDisplayScaleFromDpi(o.dpi, o.dpi);
  SetProgramFolder(o.folder);
  InitPreferences();
  ObserverSiteRecord& site = ObserverSite;
  site.Latitude = o.latitude;
  site.Longitude = o.longitudeWest;
  site.GmtOffset = static_cast<int16_t>(o.gmtOffset);
  site.DayLight = 0;
  // The sine and cosine are stored beside the latitude and must be updated whenever it changes.
  site.SinLatitude = static_cast<float>(std::sin(o.latitude * kDegToRad));
  site.CosLatitude = static_cast<float>(std::cos(o.latitude * kDegToRad));
  PreferencesRecord& p = Preferences;
  p.ChartType = o.mode;
  p.NightMode = o.night;
  p.Background = o.background;
  p.CardCatalog = o.starFile;
  p.TimeUpdate = 1;  // keep the given time
  // The `off` list is applied second, so a switch named in both lists ends up off.
  if (!SwitchOptions(o.on, 1, error) || !SwitchOptions(o.off, 0, error)) return nullptr;
  InitColorScheme();
  ApplyNightColors(o.night);
  AllocStarBuffers();
  AllocSelectionList();
  // Only a negative result stops the drawing; a positive one is let through.
  if (OpenAllCatalogs() < 0) {  // a chart without its stars would mislead
    if (error) *error = "catalogue files missing in " + o.folder + "/data (scripts/build-data.sh builds them)";
    return nullptr;
  }
  LoadDefaultStars(0);
  LoadConstellationLines(p.ConstLineStyle);
  SetCurrentDateTime(o.year, o.month, o.day, o.hour, o.minute, 0);
  UpdateCurrentTime(1);
  ZoomIndex = o.zoom;
  HorizonZoomIndex = o.zoom;
  if (!o.list.empty()) FillList(o.list);
  SelectionList.currentRow = -1;

  ObjectRecord rec{};
  if (!o.target.empty()) {
    if (!FindTarget(o.target, &rec)) {
      if (error) *error = "no target \"" + o.target + "\"";
      return nullptr;
    }
    AddToChartList(&rec, -1);
  } else {
    // NaN marks a centre that was not given. A right ascension wins over an azimuth, and with
    // neither the chart falls back to the meridian.
    double ra = o.centreRa, dec = o.centreDec;
    if (std::isnan(ra) && !std::isnan(o.azimuth)) {
      AltAzToRaDec(ChartLst.hours, o.azimuth * kDegToRad, o.altitude * kDegToRad, &ra, &dec);
      // That is the place of date; the target and the view centre are J2000.
      ChartPlaceToJ2000(&ra, &dec);
    }
    if (std::isnan(ra)) {  // the meridian
      // Sidereal time equals the right ascension on the meridian. A declination equal to the
      // latitude then puts the centre at the zenith, while mode 1 takes the celestial equator.
      ra = ChartLst.hours;
      dec = o.mode == 1 ? 0.0 : o.latitude;
    }
    rec.Ra = static_cast<float>(ra);
    rec.Dec = static_cast<float>(dec);
    rec.Magnitude = 16.0f;
    SetChartTarget(&rec);
    // The star-field modes centre on the target's direction in their frame.
    SetSkyProjection(o.mode != 4, o.year, o.month, o.day, o.hour, o.minute, 0, 1);
    // The vector comes out in the frame just set by SetSkyProjection, so that call has to come
    // first.
    int32_t a = 0, b = 0, c = 0;
    RaDecToVector(HoursToFix(ra), DegreesToFix(dec), &a, &b, &c);
    double lon = std::atan2(double(a), double(b)) * kRadToDeg;
    // atan2 gives -180 to 180 degrees; this brings it to 0 to 360, so -90 becomes 270.
    if (lon < 0) lon += 360.0;
    ChartViewCentre.longitude = static_cast<float>(lon);
    // The components are fixed point with 24 fraction bits: c = 8388608 is 0.5, a latitude of 30
    // degrees.
    ChartViewCentre.latitude = static_cast<float>(std::asin(c / 16777216.0) * kRadToDeg);
  }
  // The orientation indicator shows what the previous drawing's title
  // computed: the place of this target, as after a first drawing.
  ChartTitlePlace& t = ChartTitleState;
  // Both branches above have filled rec, so this works for a bare centre as well as for a named
  // object.
  const ShownPlace place = ObjectPlaceAt(rec, o.year, o.month, o.day, o.hour, o.minute, 0);
  t.ra = place.ra;
  t.dec = place.dec;
  t.altitude = place.altitude;
  t.azimuth = place.azimuth;
  ChartFrame.width = o.width;
  ChartFrame.height = o.height;
  ChartFrame.lastCentred = -3;
  ChartFrame.listProjected = 0;
  ChartFrame.starsProjected = 0;

  OffscreenWindow* surface = CreateOffscreenDIB(o.width, o.height, 16, 0);
  if (!surface) {
    if (error) *error = "no surface";
    return nullptr;
  }
  SetDrawTarget(surface);
  // As in the chart form's drawing bracket: clips reset to the whole screen.
  DrawTarget.client = plat::Rect::FromSize(0, 0, o.width, o.height);
  DrawSkyChart();
  // Detached before returning, so that the global target does not keep pointing at a surface now
  // in the caller's hands.
  SetDrawTarget(nullptr);
  return surface;
}
