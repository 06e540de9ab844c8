/*
 * Turns the texts of a site form into angles and whole numbers, moves the site between
 * ObserverSite and its stored slots, and does the geometry of a small and a large world map. Typed
 * fields reach the site together, once all are accepted. Longitudes are west positive, so they
 * fall from left to right on both maps. The save and the DayLight switch keep the daylight hour
 * inside GmtOffset. The pen functions share the map offset and drag state in LocationFormState and
 * need a pen-down first.
 */
#include "services/location_site.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "compute/angle_format.h"
#include "compute/number_text.h"
#include "records/preferences.h"

LocationFormStateRecord LocationFormState;

namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
constexpr int kMinutesPerDayLight = 60;
// Metres: from below the lowest shore (the Dead Sea's, about -430 m) up.
constexpr int kLowestElevation = -500;
constexpr int kHighestElevation = 31999;

// Sine and cosine come from the float just stored, not from the double passed in, so the three
// values agree.
void SetLatitude(double latitude) {
  ObserverSite.Latitude = static_cast<float>(latitude);
  ObserverSite.SinLatitude = static_cast<float>(std::sin(ObserverSite.Latitude * kDegToRad));
  ObserverSite.CosLatitude = static_cast<float>(std::cos(ObserverSite.Latitude * kDegToRad));
}

// Digits with an optional fraction at *p; advances past them. False when no
// digit starts there.
bool ReadNumber(const char*& p, double* value, bool* whole) {
  const char* start = p;
  double v = 0;
  while (*p >= '0' && *p <= '9') v = v * 10 + (*p++ - '0');
  if (p == start) return false;
  *whole = true;
  if (*p == '.') {
    *whole = false;
    ++p;
    double scale = 0.1;
    const char* fraction = p;
    while (*p >= '0' && *p <= '9') v += (*p++ - '0') * scale, scale /= 10;
    if (p == fraction) return false;
  }
  *value = v;
  return true;
}

void SkipBlanks(const char*& p) {
  while (*p == ' ') ++p;
}

// One of the separators at *p (the degree sign in Windows-1252 or UTF-8);
// advances past it and the blanks after it.
bool SkipSeparator(const char*& p, std::initializer_list<const char*> separators) {
  for (const char* sep : separators) {
    const size_t n = std::strlen(sep);
    if (std::strncmp(p, sep, n) == 0) {
      p += n;
      SkipBlanks(p);
      return true;
    }
  }
  return false;
}

// The degree sign as a text entry may hand it over (UTF-8): taken on input,
// never drawn.
constexpr char kUtf8Degree[] = {'\xC2', '\xB0', '\0'};

// "dd:mm:ss H" and the forms the fields show in the other angle formats
// ("dd°mm'ss H", "dd°mm.m H", "dd.dddd H"): degrees, then optional minutes and
// seconds below 60, a fraction only on the last number, then the hemisphere
// letter (either case); at most `limit` degrees.
bool ReadSiteAngle(const char* text, char positive, char negative, double limit, double* degrees) {
  const char* p = text;
  SkipBlanks(p);
  double parts[3] = {0, 0, 0};
  bool whole = true;
  int count = 0;
  while (count < 3) {
    // A fraction ends the list: once a number had a point, whole is false and a further number is
    // refused, so 48.5:10 N fails.
    if (!whole || !ReadNumber(p, &parts[count], &whole)) return false;
    ++count;
    if (count == 3) break;
    // A separator counts only if a digit follows. In 48 N the blank is first taken as one, then N
    // ends the loop and the position goes back to just after 48.
    const char* afterNumber = p;
    const bool separated = count == 1 ? SkipSeparator(p, {":", "\xB0", kUtf8Degree, " "})
                                      : SkipSeparator(p, {":", "'", " "});
    if (!separated || !(*p >= '0' && *p <= '9')) {
      p = afterNumber;
      break;
    }
  }
  if (*p == '"' || *p == '\'') ++p;  // a closing seconds or minutes mark
  SkipBlanks(p);
  const char letter = static_cast<char>(*p >= 'a' && *p <= 'z' ? *p - 'a' + 'A' : *p);
  if (letter != positive && letter != negative) return false;
  ++p;
  SkipBlanks(p);
  if (*p != '\0') return false;
  if (parts[1] >= 60 || parts[2] >= 60) return false;
  // 48:07:30 N gives 48 + 7/60 + 30/3600 = 48.125. The limit is tested on this sum, so a latitude
  // of 90:00:00 passes and 90:00:01 does not.
  const double value = parts[0] + parts[1] / 60 + parts[2] / 3600;
  if (value > limit) return false;
  *degrees = letter == negative ? -value : value;
  return true;
}

void AngleText(char* out, size_t outSize, double value, const char* positive, const char* negative) {
  char angle[32];
  DMSToStr(angle, std::fabs(value), sizeof angle);
  // The angle is cut to leave room for the blank, the letter and the terminator: a size of 13
  // keeps at most 10 characters of it. Zero takes the positive letter.
  std::snprintf(out, outSize, "%.*s%s", static_cast<int>(outSize > 3 ? outSize - 3 : 0), angle,
                value >= 0 ? positive : negative);
}

// A whole number alone in its field (blanks around it), in [low, high].
bool ReadInt(const char* text, int low, int high, int* value) {
  const char* p = text;
  SkipBlanks(p);
  const bool minus = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  // Reading stops once v reaches 1000000, so long cannot overflow; digits left over then fail the
  // end-of-text test.
  long v = 0;
  const char* digits = p;
  while (*p >= '0' && *p <= '9' && v < 1000000) v = v * 10 + (*p++ - '0');
  if (p == digits) return false;
  SkipBlanks(p);
  if (*p != '\0') return false;
  if (minus) v = -v;
  if (v < low || v > high) return false;
  *value = static_cast<int>(v);
  return true;
}

// At most maxChars of src into dest, terminated.
void CopyName(char* dest, size_t destSize, const char* src, size_t maxChars) {
  size_t n = strnlen(src, maxChars);
  if (n >= destSize) n = destSize - 1;
  std::memmove(dest, src, n);
  std::memset(dest + n, 0, destSize - n);
}

}  // namespace

void SetObserverLocation(double longitude, double latitude, int gmtMinutes) {
  SetLatitude(latitude);
  ObserverSite.Longitude = static_cast<float>(longitude);
  ObserverSite.GmtOffset = static_cast<int16_t>(gmtMinutes);
}

int ZoneGuessMinutes(double longitude) {
  // The nearest zone meridian on both sides of Greenwich; half-way rounds
  // away from it.
  return 60 * static_cast<int>(std::lround(-longitude / 15));
}

// A slot outside 0..2 counts as empty, which also keeps LoadSavedSite from indexing with it.
bool SavedSiteEmpty(int slot) {
  if (slot < 0 || slot > 2) return true;
  const SavedSite& s = ObserverSite.Saved[slot];
  return s.Name[0] == '\0' && s.Latitude == 0 && s.Longitude == 0;
}

bool LoadSavedSite(int slot) {
  if (SavedSiteEmpty(slot)) return false;
  const SavedSite& s = ObserverSite.Saved[slot];
  CopyName(ObserverSite.Name, sizeof ObserverSite.Name, s.Name, 10);
  SetLatitude(s.Latitude);
  ObserverSite.Longitude = s.Longitude;
  // The offset is copied as a pair with DayLight, since it was stored with the daylight hour in
  // it; going through SetDayLight would shift it again.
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

bool ParseSiteLatitude(const char* text, double* latitude) { return ReadSiteAngle(text, 'N', 'S', 90, latitude); }

bool ParseSiteLongitude(const char* text, double* longitude) {
  return ReadSiteAngle(text, 'W', 'E', 180, longitude);
}

namespace {

// The current value when the text is its own text, else the text read.
bool ReadAngleField(const char* text, double current, void (*format)(char*, size_t, double),
                    bool (*parse)(const char*, double*), double* value) {
  char shown[16];
  // The size of 13 matches the fields of SiteFieldTexts, so an untouched text compares equal even
  // when cut. Parsing it instead would move the site by the text's rounding.
  format(shown, 13, current);
  if (std::strcmp(text, shown) == 0) {
    *value = current;
    return true;
  }
  return parse(text, value);
}

}  // namespace

bool ReadSiteLatitude(const char* text, double current, double* latitude) {
  return ReadAngleField(text, current, SiteLatitudeText, ParseSiteLatitude, latitude);
}

bool ReadSiteLongitude(const char* text, double current, double* longitude) {
  return ReadAngleField(text, current, SiteLongitudeText, ParseSiteLongitude, longitude);
}

// Checks one field and changes nothing. The ranges are repeated in SaveSiteFields and in the texts
// of SiteFieldMessage, so a limit must change in all three. A mix of bits matches no case and
// returns 0.
unsigned CheckSiteField(unsigned field, const char* text, int dayLight) {
  double angle = 0;
  int value = 0;
  switch (field) {
    case kFieldLatitude: return ParseSiteLatitude(text, &angle) ? 0 : field;
    case kFieldLongitude: return ParseSiteLongitude(text, &angle) ? 0 : field;
    case kFieldElevation: return ReadInt(text, kLowestElevation, kHighestElevation, &value) ? 0 : field;
    case kFieldGmt:
      // With DayLight on the typed range is -1499 to 1379; the 60 added at the save brings the
      // stored offset back within -1439 to 1439.
      return ReadInt(text, -1439 - (dayLight ? kMinutesPerDayLight : 0), 1439 - (dayLight ? kMinutesPerDayLight : 0),
                     &value)
                 ? 0
                 : field;
    case kFieldTemperature: return ReadInt(text, -70, 59, &value) ? 0 : field;
    case kFieldPressure: return ReadInt(text, 900, 1100, &value) ? 0 : field;
    case kFieldHumidity: return ReadInt(text, 0, 99, &value) ? 0 : field;
  }
  return 0;
}

const char* SiteFieldMessage(unsigned field, int dayLight) {
  switch (field) {
    case kFieldLatitude: return "Latitude: type dd:mm:ss N (or S), at most 90 degrees.";
    case kFieldLongitude: return "Longitude: type ddd:mm:ss W (or E), at most 180 degrees.";
    // Each message starts with its field's label on the form.
    case kFieldElevation: return "Elevation (m): type whole metres from -500 to 31999.";
    case kFieldGmt:
      return dayLight ? "GMT (min): type whole minutes from -1499 to 1379 (DayLight adds 60)."
                      : "GMT (min): type whole minutes from -1439 to 1439.";
    case kFieldTemperature: return "T\xB0 (\xB0" "C): type whole degrees from -70 to 59.";
    case kFieldPressure: return "P (mbar): type a whole number from 900 to 1100.";
    case kFieldHumidity: return "Humidity (in %): type a whole number from 0 to 99.";
  }
  return "";
}

unsigned SaveSiteFields(const SiteFieldTexts& t, int slot) {
  // Every field is checked before any is taken: a refusal leaves the site whole.
  unsigned refused = 0;
  double latitude = 0, longitude = 0;
  if (!ReadSiteLatitude(t.latitude, ObserverSite.Latitude, &latitude)) refused |= kFieldLatitude;
  if (!ReadSiteLongitude(t.longitude, ObserverSite.Longitude, &longitude)) refused |= kFieldLongitude;
  int elevation = 0, gmt = 0, temperature = 0, pressure = 0, humidity = 0;
  if (!ReadInt(t.elevation, kLowestElevation, kHighestElevation, &elevation)) refused |= kFieldElevation;
  // The field shows the standard offset; the site holds it with daylight saving.
  const int dayLight = ObserverSite.DayLight ? kMinutesPerDayLight : 0;
  if (!ReadInt(t.gmt, -1439 - dayLight, 1439 - dayLight, &gmt)) refused |= kFieldGmt;
  if (!ReadInt(t.temperature, -70, 59, &temperature)) refused |= kFieldTemperature;
  if (!ReadInt(t.pressure, 900, 1100, &pressure)) refused |= kFieldPressure;
  if (!ReadInt(t.humidity, 0, 99, &humidity)) refused |= kFieldHumidity;
  if (refused) return refused;

  // An untouched latitude comes back as exactly the stored value, so its sine and cosine are left
  // alone.
  if (latitude != ObserverSite.Latitude) SetLatitude(latitude);
  ObserverSite.Longitude = static_cast<float>(longitude);
  ObserverSite.Elevation = static_cast<int16_t>(elevation);
  ObserverSite.GmtOffset = static_cast<int16_t>(gmt + dayLight);
  ObserverSite.Temperature = static_cast<int16_t>(temperature);
  ObserverSite.Pressure = static_cast<int16_t>(pressure);
  ObserverSite.Humidity = static_cast<int16_t>(humidity);
  ObserverSite.Condition = static_cast<uint16_t>(t.condition < 0 ? 0 : t.condition);
  // The current name takes up to 11 characters but the stored copy up to 10, so a full-length name
  // may lose its last one when the slot is loaded back.
  CopyName(ObserverSite.Name, sizeof ObserverSite.Name, t.name, 11);

  if (slot < 0 || slot > 2) return 0;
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

// Calling this twice with the same state moves the offset only once, for example from 60 to 120;
// without the early return each call would add another hour.
void SetDayLight(int on) {
  const uint16_t state = on ? 1 : 0;
  if (state == ObserverSite.DayLight) return;
  ObserverSite.GmtOffset = static_cast<int16_t>(ObserverSite.GmtOffset + (state ? kMinutesPerDayLight : -kMinutesPerDayLight));
  ObserverSite.DayLight = state;
}

// w and h are half the picture's size, so 0, 0 falls in its middle. At scale 1, 90 west and 45
// north give x = 120 - 60 = 60 and y = 24 + 60 - 30 = 54.
SmallMapPoint SmallMapMark(double longitude, double latitude, double scaleX, double scaleY) {
  const int w = static_cast<int>(120 * scaleX), h = static_cast<int>(60 * scaleY);
  const int top = static_cast<int>(24 * scaleY);
  return {static_cast<int>(w - w * longitude / 180), static_cast<int>(top + h - h * latitude / 90)};
}

// The inverse of SmallMapMark: at scale 1 a tap at (60, 54) gives 90 west and 45 north. w, h and
// top must be computed as there, or the mark would land beside the tap.
void TapSmallMap(int x, int y, double scaleX, double scaleY) {
  const int w = static_cast<int>(120 * scaleX), h = static_cast<int>(60 * scaleY);
  const int top = static_cast<int>(24 * scaleY);
  const float longitude = static_cast<float>(x - w) * -180.0f / static_cast<float>(w);
  const float latitude = static_cast<float>(h + top - y) * 90.0f / static_cast<float>(h);
  SetObserverLocation(longitude, latitude, ZoneGuessMinutes(longitude));
  std::snprintf(ObserverSite.Name, sizeof ObserverSite.Name, "%s", "User Tap");
  LocationFormState.ChosenCity = -1;
}

// Takes the place's distance from the picture's left and top edges off the area's middle. For an
// area at 0 of 240 by 200 and the place 0, 0 that is 120 - 1207 = -1087 and 100 - 603 = -503. The
// result is not clamped; PlaceWorldHalvesAt does that.
WorldMapView CentredWorldMapView(int areaX, int areaWidth, int areaHeight, double longitude, double latitude) {
  return {(2 * areaX + areaWidth) / 2 - static_cast<int>((180 - longitude) * kWorldWidth / 360),
          areaHeight / 2 - static_cast<int>((90 - latitude) * kWorldHalf / 180)};
}

MapHalves PlaceWorldHalvesAt(int* offsetX, int* offsetY, int height) {
  if (*offsetY > 0) *offsetY = 0;
  // For an area taller than the picture this second limit wins and the bottom edges meet.
  if (*offsetY < height - kWorldHalf) *offsetY = height - kWorldHalf;
  const int r = *offsetX % kWorldWidth;  // truncates toward zero
  MapHalves halves{};
  // The picture repeats sideways, so the eastern half goes to the right of a western half that
  // starts left of the area, else to its left: r = -300 puts it at 907, r = 300 at -907.
  if (std::abs(r) < kWorldHalf) {
    halves.westX = r;
    halves.eastX = r < 0 ? r + kWorldHalf : r - kWorldHalf;
    *offsetX = r;
  } else {
    // The western half is out on one side and returns on the other: r = -1500 gives q = -293, east
    // at -293 and west at 914, which becomes the new offset.
    const int q = r % kWorldHalf;
    halves.westX = r < 0 ? q + kWorldHalf : q - kWorldHalf;
    halves.eastX = q;
    *offsetX = halves.westX;
  }
  return halves;
}

MapPosition WorldMapViewPoint(const WorldMapView& view, int x, int y) {
  double longitude = 180.0 - (x - view.offsetX) * 360.0 / kWorldWidth;
  // Left of the picture's edge the longitude passes 180 and wraps: with an offset of 300, x = 0
  // gives 224.7, hence -135.3, which is 135.3 east.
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
    // Up to 3 pixels on each axis still count as a tap. The move that starts the drag leaves PenX
    // and PenY at the pen-down point, so the next one covers the whole distance: down at 100, then
    // 105 and 107, shifts the map by 7.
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

// MapRect holds a width and a height, so its right and bottom edges are already outside.
bool WorldMapPenUp(int x, int y) {
  const LocationFormStateRecord& s = LocationFormState;
  const int* r = s.MapRect;
  return !s.Dragging && x >= r[0] && x < r[0] + r[2] && y >= r[1] && y < r[1] + r[3];
}
