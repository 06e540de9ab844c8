/*
 * Holds the observing site's rules and the geometry of the Location form's two maps. The current
 * site lives in ObserverSite, with three saved slots inside it, and the form's map state in
 * LocationFormState. Longitudes are positive to the west throughout, so east is negative and x on
 * a map falls as longitude grows. Field texts are parsed, range checked and written to the site,
 * then copied to a slot. The large map is centred, placed and then hit tested from the same stored
 * offsets, and its pen calls must come in the order down, move, up.
 */
#include "settings/location_site.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "compute/angle_format.h"
#include "compute/number_text.h"
#include "records/preferences.h"

LocationFormStateRecord LocationFormState;

namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
constexpr int kMinutesPerDayLight = 60;

// The sine and cosine are taken from the float just stored, not from the double passed in, so the
// three fields agree. Writing Latitude directly would leave the other two stale.
void SetLatitude(double latitude) {
  ObserverSite.Latitude = static_cast<float>(latitude);
  ObserverSite.SinLatitude = static_cast<float>(std::sin(ObserverSite.Latitude * kDegToRad));
  ObserverSite.CosLatitude = static_cast<float>(std::cos(ObserverSite.Latitude * kDegToRad));
}

// Degrees from an angle text whose last letter gives the sign.
double SignedAngle(const char* text, size_t keep, char negative) {
  char head[16];
  std::snprintf(head, sizeof head, "%.*s", static_cast<int>(keep), text);
  double value = DMSStrToDeg(head);
  const size_t length = std::strlen(text);
  // The sign comes from the last character of the whole text, even when it lies beyond the part
  // kept for the number. Either case of the letter counts, so a 45 ending in S or s becomes -45.
  if (length > 0 && (text[length - 1] == negative || text[length - 1] == negative + ('a' - 'A'))) value = -value;
  return value;
}

// The angle is cut to outSize - 3 characters, which keeps room for the two-character suffix and
// the terminator: 13 leaves 10 for the angle. Zero takes the positive suffix.
void AngleText(char* out, size_t outSize, double value, const char* positive, const char* negative) {
  char angle[32];
  DMSToStr(angle, std::fabs(value), sizeof angle);
  std::snprintf(out, outSize, "%.*s%s", static_cast<int>(outSize > 3 ? outSize - 3 : 0), angle,
                value >= 0 ? positive : negative);
}

// "%d" of a field, true when it holds a number in [low, high].
bool ReadInt(const char* text, int low, int high, int* value) {
  *value = StrToInt(text);
  // The number is written even when it is out of range, so callers may use it only after true.
  return *value >= low && *value <= high;
}

// At most maxChars of src into dest, terminated.
void CopyName(char* dest, size_t destSize, const char* src, size_t maxChars) {
  size_t n = strnlen(src, maxChars);
  if (n >= destSize) n = destSize - 1;
  std::memmove(dest, src, n);
  // Zeroing the rest terminates the name and removes the tail of a longer previous one.
  std::memset(dest + n, 0, destSize - n);
}

}  // namespace

void SetObserverLocation(double longitude, double latitude, int gmtMinutes) {
  SetLatitude(latitude);
  ObserverSite.Longitude = static_cast<float>(longitude);
  ObserverSite.GmtOffset = static_cast<int16_t>(gmtMinutes);
}

// Minutes to add for the zone, negative to the west. East longitudes round to the nearest hour and
// west ones drop the fraction: -20 gives 60, 100 gives -360.
int ZoneGuessMinutes(double longitude) {
  const int hours = longitude < 0 ? static_cast<int>(-longitude / 15 + 0.5) : static_cast<int>(-longitude / 15);
  return 60 * hours;
}

// A slot is empty only without a name and with both coordinates zero, so a named site at 0, 0
// still counts. A slot out of range is reported empty, which keeps LoadSavedSite from indexing
// past the array.
bool SavedSiteEmpty(int slot) {
  if (slot < 0 || slot > 2) return true;
  const SavedSite& s = ObserverSite.Saved[slot];
  return s.Name[0] == '\0' && s.Latitude == 0 && s.Longitude == 0;
}

// Temperature, pressure and humidity are not part of a slot and keep their current values.
bool LoadSavedSite(int slot) {
  if (SavedSiteEmpty(slot)) return false;
  const SavedSite& s = ObserverSite.Saved[slot];
  CopyName(ObserverSite.Name, sizeof ObserverSite.Name, s.Name, 10);
  SetLatitude(s.Latitude);
  ObserverSite.Longitude = s.Longitude;
  ObserverSite.GmtOffset = s.GmtOffset;
  ObserverSite.DayLight = s.DayLight;
  ObserverSite.Elevation = s.Elevation;
  ObserverSite.Condition = s.Condition;
  return true;
}

void SiteLatitudeText(char* out, size_t outSize, double latitude) {
  AngleText(out, outSize, latitude, " N", " S");
}

void SiteLongitudeText(char* out, size_t outSize, double longitude) {
  AngleText(out, outSize, longitude, " W", " E");
}

bool ParseSiteLatitude(const char* text, double* latitude) {
  *latitude = SignedAngle(text, 10, 'S');
  return *latitude >= -90 && *latitude <= 90;
}

bool ParseSiteLongitude(const char* text, double* longitude) {
  *longitude = SignedAngle(text, 12, 'E');
  return *longitude >= -180 && *longitude <= 180;
}

unsigned SaveSiteFields(const SiteFieldTexts& t, int slot) {
  unsigned refused = 0;
  double angle = 0;
  if (ParseSiteLatitude(t.latitude, &angle)) SetLatitude(angle);
  else refused |= kFieldLatitude;
  if (ParseSiteLongitude(t.longitude, &angle)) ObserverSite.Longitude = static_cast<float>(angle);
  else refused |= kFieldLongitude;

  int value = 0;
  if (ReadInt(t.elevation, 0, 31999, &value)) ObserverSite.Elevation = static_cast<int16_t>(value);
  else refused |= kFieldElevation, ObserverSite.Elevation = 0;
  // The field shows the standard offset; the site holds it with daylight saving.
  value = StrToInt(t.gmt) + (ObserverSite.DayLight ? kMinutesPerDayLight : 0);
  // The range applies to the sum: with daylight saving on, a typed 1380 becomes 1440 and is
  // refused.
  if (value >= -1439 && value <= 1439) ObserverSite.GmtOffset = static_cast<int16_t>(value);
  else refused |= kFieldGmt;
  if (ReadInt(t.temperature, -70, 59, &value)) ObserverSite.Temperature = static_cast<int16_t>(value);
  else refused |= kFieldTemperature;
  if (ReadInt(t.pressure, 900, 1100, &value)) ObserverSite.Pressure = static_cast<int16_t>(value);
  else refused |= kFieldPressure;
  if (ReadInt(t.humidity, 0, 99, &value)) ObserverSite.Humidity = static_cast<int16_t>(value);
  else refused |= kFieldHumidity;

  ObserverSite.Condition = static_cast<uint16_t>(t.condition < 0 ? 0 : t.condition);
  CopyName(ObserverSite.Name, sizeof ObserverSite.Name, t.name, 11);

  // The slot is written only when no field was refused. The returned mask can carry several bits,
  // from which the form reports the lowest.
  if (refused || slot < 0 || slot > 2) return refused;
  SavedSite& s = ObserverSite.Saved[slot];
  CopyName(s.Name, sizeof s.Name, ObserverSite.Name, 10);
  s.Latitude = ObserverSite.Latitude;
  s.Longitude = ObserverSite.Longitude;
  s.GmtOffset = ObserverSite.GmtOffset;
  s.DayLight = ObserverSite.DayLight;
  s.Elevation = ObserverSite.Elevation;
  s.Condition = ObserverSite.Condition;
  return 0;
}

void SetDayLight(int on) {
  const uint16_t state = on ? 1 : 0;
  // Without this return, setting the same state twice would shift the offset by another hour.
  if (state == ObserverSite.DayLight) return;
  ObserverSite.GmtOffset = static_cast<int16_t>(ObserverSite.GmtOffset + (state ? kMinutesPerDayLight : -kMinutesPerDayLight));
  ObserverSite.DayLight = state;
}

// At scale 1 the picture is 240 by 120 with its top at 24, so longitude 90 and latitude 45 land at
// x 60, y 54.
SmallMapPoint SmallMapMark(double longitude, double latitude, double scaleX, double scaleY) {
  const int w = static_cast<int>(120 * scaleX), h = static_cast<int>(60 * scaleY);
  const int top = static_cast<int>(24 * scaleY);
  return {static_cast<int>(w - w * longitude / 180), static_cast<int>(top + h - h * latitude / 90)};
}

// The inverse of SmallMapMark: at scale 1, x 60 and y 54 give back 90 and 45.
void TapSmallMap(int x, int y, double scaleX, double scaleY) {
  const int w = static_cast<int>(120 * scaleX), h = static_cast<int>(60 * scaleY);
  const int top = static_cast<int>(24 * scaleY);
  const float longitude = static_cast<float>(x - w) * -180.0f / static_cast<float>(w);
  const float latitude = static_cast<float>(h + top - y) * 90.0f / static_cast<float>(h);
  SetObserverLocation(longitude, latitude, ZoneGuessMinutes(longitude));
  std::snprintf(ObserverSite.Name, sizeof ObserverSite.Name, "%s", "User Tap");
  // With no city chosen, the next LocationLoadSite turns to the selected slot.
  LocationFormState.ChosenCity = -1;
}

// The offsets say where the picture's top left corner goes so that the place falls in the middle
// of the area. offsetX counts from the form's left edge, but offsetY from the top of the area.
WorldMapView CentredWorldMapView(int areaX, int areaWidth, int areaHeight, double longitude, double latitude) {
  return {(2 * areaX + areaWidth) / 2 - static_cast<int>((180 - longitude) * kWorldWidth / 360),
          areaHeight / 2 - static_cast<int>((90 - latitude) * kWorldHalf / 180)};
}

void CentreWorldMap(double longitude, double latitude) {
  LocationFormStateRecord& s = LocationFormState;
  const WorldMapView v = CentredWorldMapView(s.MapRect[0], s.MapRect[2], s.MapRect[3], longitude, latitude);
  s.MapOffsetX = v.offsetX;
  s.MapOffsetY = v.offsetY;
  s.RecentreMap = 0;
}

MapHalves PlaceWorldHalvesAt(int* offsetX, int* offsetY, int height) {
  if (*offsetY > 0) *offsetY = 0;
  // This keeps the picture's bottom edge from rising above the area's. It runs last, so it wins
  // when the area is taller than the picture.
  if (*offsetY < height - kWorldHalf) *offsetY = height - kWorldHalf;
  const int r = *offsetX % kWorldWidth;  // truncates toward zero
  MapHalves halves{};
  // The two halves end up kWorldHalf apart, in whichever order fills the area from its left edge.
  // With r = 10 the west half is at 10 and the east half wraps to 10 - kWorldHalf.
  if (std::abs(r) < kWorldHalf) {
    halves.westX = r;
    halves.eastX = r < 0 ? r + kWorldHalf : r - kWorldHalf;
    *offsetX = r;
  } else {
    const int q = r % kWorldHalf;
    halves.westX = r < 0 ? q + kWorldHalf : q - kWorldHalf;
    halves.eastX = q;
    *offsetX = halves.westX;
  }
  return halves;
}

// The normalised offsets go back into the shared state, so WorldMapPoint measures a tap against
// the picture as placed.
MapHalves PlaceWorldHalves(int height) {
  LocationFormStateRecord& s = LocationFormState;
  return PlaceWorldHalvesAt(&s.MapOffsetX, &s.MapOffsetY, height);
}

MapPosition WorldMapViewPoint(const WorldMapView& view, int x, int y) {
  double longitude = 180.0 - (x - view.offsetX) * 360.0 / kWorldWidth;
  // A point left of the picture's origin belongs to the wrapped east side: a quarter turn left
  // gives 270, which becomes -90.
  if (longitude > 180) longitude -= 360;
  return {longitude, 90.0 - (y - view.offsetY) * 180.0 / kWorldHalf};
}

MapPosition WorldMapPoint(int x, int y, int formTop) {
  const LocationFormStateRecord& s = LocationFormState;
  return WorldMapViewPoint({s.MapOffsetX, s.MapOffsetY}, x, y - formTop);
}

void WorldMapPenDown(int x, int y) {
  LocationFormStateRecord& s = LocationFormState;
  s.PenX = s.PenDownX = x;
  s.PenY = s.PenDownY = y;
  s.Dragging = 0;
}

bool WorldMapPenMove(int x, int y) {
  LocationFormStateRecord& s = LocationFormState;
  if (!s.Dragging) {
    // Movement of up to 3 pixels still counts as a tap. PenX and PenY stay at the pen-down point
    // here, so the next move applies the whole distance: down at 100, then 104 and 106, shifts the
    // map by 6.
    if (std::abs(x - s.PenDownX) > 3 || std::abs(y - s.PenDownY) > 3) s.Dragging = 1;
    return false;
  }
  s.MapOffsetX += x - s.PenX;
  s.MapOffsetY += y - s.PenY;
  // Far drags: stay within one turn of the picture.
  s.MapOffsetX %= kWorldWidth;
  s.PenX = x, s.PenY = y;
  return true;
}

// True for a tap inside the map area, right and bottom edges excluded. Dragging is left set after
// a drag until the next WorldMapPenDown clears it.
bool WorldMapPenUp(int x, int y) {
  const LocationFormStateRecord& s = LocationFormState;
  const int* r = s.MapRect;
  return !s.Dragging && x >= r[0] && x < r[0] + r[2] && y >= r[1] && y < r[1] + r[3];
}
