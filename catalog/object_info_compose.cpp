#include "catalog/object_info_compose.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "catalog/catalog_lookup.h"
#include "catalog/constellations.h"
#include "catalog/difficulty_rating.h"
#include "catalog/info_panels.h"
#include "catalog/list_build.h"
#include "catalog/object_info_state.h"
#include "catalog/object_info_services.h"
#include "catalog/object_place.h"
#include "catalog/object_tables.h"
#include "catalog/rise_set_bar.h"
#include "catalog/selected_object.h"
#include "catalog/selection_list.h"
#include "catalog/visibility.h"
#include "compute/angle_format.h"
#include "compute/calendar.h"
#include "compute/number_text.h"
#include "platform/core/info.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "resources/ids.h"
#include "resources/object_info_template.h"
#include "shell/bitmaps.h"
#include "shell/color_scheme.h"
#include "shell/display_scale.h"
#include "shell/draw_primitives.h"
#include "shell/draw_target.h"
#include "shell/fields.h"
#include "shell/fonts.h"
#include "shell/form_state.h"

namespace {

const MeteorShower* ShowerOf(const ObjectRecord& rec) {
  // A user's own line of the shower type has no dates of the table's.
  return rec.Type == 29 && rec.Catalog == kCatMeteorShower && rec.Number >= 0 && rec.Number < kMeteorShowers
             ? &MeteorShowerTable[rec.Number]
             : nullptr;
}

double ShowerRating(const MeteorShower* shower) {
  switch (shower ? shower->Class : 0) {
    case 1: return 3.0;
    case 3: return 1.5;
    case 4: return 1.0;
    default: return 2.0;
  }
}

void EraseDesignRect(int x, int y, int w, int h, int s) {
  const Rect r{x * s, y * s, w * s, h * s};
  EraseRect(&r, 0);
}

// The sky view below the fields: portrait from y 204 to the bottom band,
// landscape right of x 230; nothing on a screen of the design size.
void DrawInfoSkyView(const ObjectRecord& rec, int s) {
  ObjectInfoStateRecord& st = ObjectInfoState;
  const int w = st.screenWidth, h = st.screenHeight, t = ScaledY(24);
  if (w <= 240 * s && h <= 240 * s) return;
  int zoom = 1;
  Rect r{};
  if (h > 240 * s) {
    r = {0, 204 * s, 240 * s, h - t - 204 * s};
  } else {
    r = {230 * s, t, w - 230 * s, h - t - ScaledY(22)};
    zoom = 3;
  }
  if (r.width <= 0 || r.height <= 0) return;
  st.starFieldRect = r;
  SelectionEntry& e = st.starFieldEntry;
  e = SelectionEntry{};
  e.SetName(rec.Name);
  e.SetObjectNumber(rec.Number);
  // Its catalogue and number choose its symbol: a body's by its number, a
  // user's own planet-type line a user object's.
  e.SetCatalogCode(static_cast<int16_t>(rec.Catalog));
  e.SetRecordIndex(static_cast<int16_t>(rec.Number));
  e.SetTypeIndex(static_cast<int16_t>(rec.Type));
  e.SetConstellation(static_cast<int16_t>(rec.Constellation));
  e.SetPosition(rec.Ra, rec.Dec);
  e.SetFrame(PlaceIsOfDate(rec) ? kFrameOfDate : kFrameJ2000);
  // A user object's magnitude may be any number; 99 stands for none.
  const double magnitude = std::isfinite(rec.Magnitude) ? std::clamp(rec.Magnitude, -99.0f, 99.0f) : 99.0f;
  e.SetMagnitude10(MagnitudeTenths(magnitude));
  const ObjectInfoServices& services = InfoServices();
  if (!services.drawStarField) return;
  if (!st.starField) {
    st.starField = CreateOffscreenDIB(r.width, r.height, 16, 0);
    if (!st.starField) ShowInfo("Not enough memory to draw this view.", "");
  }
  InfoStarFieldRequest request;
  request.entry = &e;
  const std::string name(rec.Name, strnlen(rec.Name, sizeof rec.Name));
  request.name = name.c_str();
  request.rect = r;
  request.surface = st.starField;
  request.zoom = zoom;
  services.drawStarField(request);
  if (services.selectSymbolBitmaps) services.selectSymbolBitmaps(0);
}

// Jupiter and Saturn on a portrait screen: their satellites below the fields
// instead of the sky view (the planet assistants draw them). False when the
// object gets the sky view.
bool DrawInfoPlanetView(const ObjectRecord& rec, int s, int year, int month, int day, int hour, int minute) {
  ObjectInfoStateRecord& st = ObjectInfoState;
  if (!RecordIsProgramBody(rec) || (rec.Number != 5 && rec.Number != 6) || st.screenHeight <= 240 * s) return false;
  const ObjectInfoServices& services = InfoServices();
  if (rec.Number == 5) {
    const Rect field = st.starFieldRect;
    if (field.width > 0 && field.height > 0) EraseRect(&field, 0);
    GetScreenSize(&st.screenWidth, &st.screenHeight);
    int32_t hours[3] = {}, minutes[3] = {};
    if (services.redSpotTransitTimes) services.redSpotTransitTimes(year, month, day, hours, minutes);
    const uint32_t oldText = SetDrawTextColor(0x0000FF);  // red, 0x00BBGGRR
    static constexpr char kLabel[] = "Red Spot Transit :";
    DrawTextAt(kLabel, static_cast<int>(sizeof kLabel - 1), 2 * s, 203 * s);
    int x = 85;
    for (int i = 0; i < 3; ++i) {
      char text[16];
      const int length = std::snprintf(text, sizeof text, "%02dh%02d", ((hours[i] % 24) + 24) % 24, minutes[i]);
      if (length <= 0) continue;
      DrawTextAt(text, length, x * s, 203 * s);
      x += 8 * length + 5;
    }
    SetDrawTextColor(oldText);
    if (services.drawGalileanMoons) services.drawGalileanMoons(st.screenWidth, 213 * s, year, month, day, hour, minute);
    return true;
  }
  const Rect band{0, 204 * s, st.screenWidth, st.screenHeight - 226 * s};
  if (band.width > 0 && band.height > 0) EraseRect(&band, 0);
  if (services.drawSaturnMoons) services.drawSaturnMoons(year, month, day, hour, minute, 0, 204 * s, st.screenWidth, 88 * s);
  return true;
}

}  // namespace

void ComposeObjectInfo(const ObjectRecord& rec) {
  ObjectInfoStateRecord& st = ObjectInfoState;
  const ObjectInfoServices& services = InfoServices();
  const int s = ScaleStep() > 0 ? ScaleStep() : 1;
  const plat::WindowId form = ActiveForm;
  if (form) SetDrawWindow(form, plat::GetDC(form));
  // Texts of the bars and the rating on the form's own background.
  struct TextBackground {
    uint32_t old = SetBackColor(GetBackColor());
    ~TextBackground() { SetBackColor(old); }
  } textBackground;
  // 1-2: the limit and the labels.
  const int aperture = GetApertureMm();
  const float limit = TelescopeLimitingMagnitude(aperture);
  const MeteorShower* shower = ShowerOf(rec);
  SetField(kCtlInfoSizeLabel, rec.Type == 30 ? "BV" : shower ? "Start" : "Size");
  SetField(kCtlInfoMagnitudeLabel, shower ? "Max" : "Magnitude");
  SetField(kCtlInfoEyepieceLabel, shower ? "End" : "Eyepiece");
  // 3: the rating. A shower's rating comes from its activity class; its
  // "magnitude" is a rate and is not held against the telescope's limit.
  const double focal = static_cast<double>(aperture) * GetFRatio();
  int32_t best = 0;
  double rating = 0;
  if (shower) {
    rating = ShowerRating(shower);
  } else {
    // A star is a point whatever size its record carries (none from the
    // chart's taps and lists): rated as the bright stars' pages size it.
    const bool point = rec.Type == 30 && !(rec.Size1 > 0);
    rating = VisibilityRating(aperture, focal, GetSkyQuality(), rec.Magnitude, point ? 0.1f : rec.Size1,
                              point ? 0.1f : rec.Size2, &best);
    if (st.tab == kInfoTabBrightStars || st.tab == kInfoTabConstellations) rating = 3.0;
  }
  const bool visible = shower || rec.Magnitude < limit;
  st.rating = visible && rating > 0 ? rating : 0.0;
  if (form) DrawDifficultyRating(form, kCtlInfoRating, st.rating);
  // 4: the date and time as shown.
  char text[64];
  int day = CurrentDay, month = CurrentMonth, year = CurrentYear;
  if (GetField(kCtlInfoDate, text, sizeof text)) StrToDate(text, &day, &month, &year);
  int hour = CurrentHour, minute = CurrentMinute, second = CurrentSecond;
  double nowHours = hour + minute / 60.0 + second / 3600.0;
  if (form) {
    if (!GetField(kCtlInfoTime, text, sizeof text) || !ParseSexagesimal(text, ':', &hour, &minute, &second)) return;
    nowHours = DecStrToDeg(text);
  }
  // 5: the months.
  DrawBestPeriodBar(100 * s, 188 * s, 130 * s, 15 * s, year, month, day, rec.Ra, rec.Dec);
  // 6: the place.
  const ShownPlace place = ObjectPlaceAt(rec, year, month, day, hour, minute, second);
  const double ra = place.ra, dec = place.dec, altitude = place.altitude, azimuth = place.azimuth;
  // The labels say whose place it is: the Earth's centre's or the site's.
  SetField(kCtlInfoRaLabel, RaLabelOf(place.topocentric));
  SetField(kCtlInfoDecLabel, DecLabelOf(place.topocentric));
  SetField(kCtlInfoRa, HMSToStr(text, ra, sizeof text));
  SetField(kCtlInfoDec, DMSToStr(text, dec, sizeof text));
  SetField(kCtlInfoAz, DMSToStr(text, azimuth, sizeof text));
  SetField(kCtlInfoAlt, DMSToStr(text, altitude, sizeof text));
  // 7: rise, transit and set.
  const InfoRiseSetTimes times = InfoRiseSet(rec, year, month, day);
  st.rise = times.rise;
  st.transit = times.transit;
  st.set = times.set;
  st.course = times.course;
  // 8: constellation, type and class.
  if (rec.Constellation >= 0 && rec.Constellation < kConstellationRows)
    SetField(kCtlInfoConstellation, ConstellationTable[rec.Constellation].Abbreviation);
  SetField(kCtlInfoType, rec.Type >= 0 && rec.Type < kObjectTypes ? ObjectTypeTable[rec.Type].Code : "");
  const bool noClass = rec.Type == 27 || rec.Type == 29 || rec.Type == 30 || st.tab == kInfoTabBrightStars ||
                       st.tab == kInfoTabComets || st.tab == kInfoTabConstellations;
  char classText[16] = " ";
  if (!noClass) ObjectClassToStr(classText, rec.ClassCode);
  SetField(kCtlInfoClass, classText);
  // 9: the symbol.
  if (form) {
    EraseDesignRect(110, 60, 12, 10, s);
    const int symbolType = SymbolTypeOf(rec);
    if (symbolType == 27) {
      if (s != 1) DrawIconStrip(rec.Number, 0, 118 * s, 65 * s);
    } else if (services.drawObjectSymbol) {
      if (s == 1)
        services.drawObjectSymbol(symbolType, rec.Number, 0, 115, 63);
      else
        services.drawObjectSymbol(symbolType, rec.Number, 0, 118 * s, 65 * s);
    }
  }
  // 10: the magnitude.
  if (shower)
    SetField(kCtlInfoMagnitude, DayMonthText(shower->PeakDay, shower->PeakMonth).c_str());
  else {
    MagnitudeToStr(text, rec.Magnitude, sizeof text);
    SetField(kCtlInfoMagnitude, text);
  }
  // 11: the hours up.
  DrawRiseSetBar(100 * s, 173 * s, 120 * s, 15 * s, static_cast<float>(nowHours), static_cast<float>(st.rise),
                 static_cast<float>(st.transit), static_cast<float>(st.set), times.course,
                 times.otherRise, times.otherSet);
  // 12: the eyepiece.
  std::string eyepiece = EyepieceText(focal, best);
  if (shower)
    eyepiece = DayMonthText(shower->LastDay, shower->LastMonth);
  else if (rec.Magnitude >= limit)
    eyepiece = "None";
  SetField(kCtlInfoEyepiece, eyepiece.c_str());
  // 13: the size.
  // A star's "size" is its B-V: none for a line that holds no colour index.
  if (shower)
    SetField(kCtlInfoSize, DayMonthText(shower->FirstDay, shower->FirstMonth).c_str());
  else
    SetField(kCtlInfoSize, rec.Type == 30 && !st.colourIndex ? "" : InfoSizeText(rec).c_str());
  // 14: Jupiter's or Saturn's satellites on a portrait screen, else the sky
  // view.
  if (form && st.objectValid && !DrawInfoPlanetView(rec, s, year, month, day, hour, minute)) DrawInfoSkyView(rec, s);
}

void FreeInfoStarField() {
  if (ObjectInfoState.starField) DeleteOffscreen(ObjectInfoState.starField);
  ObjectInfoState.starField = nullptr;
}

void ShowFieldHelp(int code, const ObjectRecord& rec) {
  std::string first, second;
  if (FieldHelpTexts(code, rec, &first, &second)) ShowInfo(first, second);
}
