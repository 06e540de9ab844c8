// The observing site as the Location form edits it: the stored sites, the
// coordinate texts, the field checks and the world pictures' geometry. No
// drawing here; settings/location_form.* shows it.
#pragma once

#include <cstddef>
#include <cstdint>

struct OffscreenWindow;

struct LocationFormStateRecord {
  int SelectedSite = 0;  // 0..2, Site1..Site3, kept between openings
  int SiteLoaded = 0;
  int ChosenCity = -1;   // city list record, -1 for none
  int MapMode = 0;
  // The full world map (screen pixels).
  int MapRect[4] = {0, 0, 0, 0};  // x, y, width, height
  int MapOffsetX = 0, MapOffsetY = 0;
  int PenX = 0, PenY = 0, PenDownX = 0, PenDownY = 0;
  int Dragging = 0;
  int RecentreMap = -1;
  OffscreenWindow* MapSurface = nullptr;  // the screen's size; freed when the form closes
};
extern LocationFormStateRecord LocationFormState;

// Moves the site: longitude west positive, degrees; latitude with its sine
// and cosine; GmtOffset in minutes. The name and the other fields stay.
void SetObserverLocation(double longitude, double latitude, int gmtMinutes);

// The guessed zone in minutes for a west-positive longitude: the whole hour
// of the nearest zone meridian (15 degrees an hour).
int ZoneGuessMinutes(double longitude);

// A stored site is empty when it has no name and lies at 0°, 0°: never loaded.
bool SavedSiteEmpty(int slot);
// Copies stored site `slot` into the current site (temperature, pressure and
// humidity stay); false, changing nothing, for an empty slot.
bool LoadSavedSite(int slot);

// Latitude and longitude texts: "48°07'00 N" / "001°48'00 W" in the angle
// format of the preferences. Reading takes "dd:mm:ss N" and the forms the
// fields show in the other formats (minutes and seconds optional, below 60),
// with the hemisphere letter; 'S' and 'E' give negative degrees. False for any
// other text and beyond 90 (latitude) or 180 (longitude) degrees.
void SiteLatitudeText(char* out, size_t outSize, double latitude);
void SiteLongitudeText(char* out, size_t outSize, double longitude);
bool ParseSiteLatitude(const char* text, double* latitude);
bool ParseSiteLongitude(const char* text, double* longitude);
// The same, but a text that is the current value's own text gives the current
// value itself, not its rounding to the text's last digit.
bool ReadSiteLatitude(const char* text, double current, double* latitude);
bool ReadSiteLongitude(const char* text, double current, double* longitude);

// The fields as typed, for the checks of Ok.
struct SiteFieldTexts {
  char name[12];
  char latitude[13], longitude[13];
  char elevation[7], gmt[7], temperature[5], pressure[6], humidity[4];
  int condition;  // popup row, -1 for none
};
// Which fields were refused, one bit per field.
enum SiteFieldBit : unsigned {
  kFieldLatitude = 1u << 0,
  kFieldLongitude = 1u << 1,
  kFieldElevation = 1u << 2,
  kFieldGmt = 1u << 3,
  kFieldTemperature = 1u << 4,
  kFieldPressure = 1u << 5,
  kFieldHumidity = 1u << 6,
};
// The field's bit when the text is refused, 0 when it is taken. The whole
// numbers stand alone in their fields; the GMT field shows the standard
// offset, so with DayLight its range is an hour lower.
unsigned CheckSiteField(unsigned field, const char* text, int dayLight);
// What the refusal of a field says: the field's name and the form it takes.
const char* SiteFieldMessage(unsigned field, int dayLight);
// Checks every field first: with one refused, nothing changes and the refused
// fields' bits are returned. Otherwise the current site takes them all and
// stored site `slot` gets the site too; 0.
unsigned SaveSiteFields(const SiteFieldTexts& texts, int slot);

// The DayLight box: the offset gains or loses an hour when the state changes.
void SetDayLight(int on);

// The small world picture: 240 × 120 scaled pixels at y = trunc(24 × scaleY).
struct SmallMapPoint {
  int x, y;
};
SmallMapPoint SmallMapMark(double longitude, double latitude, double scaleX, double scaleY);
// A tap there: latitude, longitude, zone guess, name "User Tap".
void TapSmallMap(int x, int y, double scaleX, double scaleY);

// The full map: an equirectangular 2415 × 1207 picture in two 1207-wide halves.
inline constexpr int kWorldWidth = 2415;
inline constexpr int kWorldHalf = 1207;
struct MapHalves {
  int westX, eastX;  // left edges of 6015 and 6016 inside the map area
};
// Where the picture lies inside a map area: its left and top edges, in pixels
// from the area's corner.
struct WorldMapView {
  int offsetX = 0, offsetY = 0;
};
// The view that puts a west-positive longitude and a latitude at the centre
// of an area (areaX: the area's left edge on the form).
WorldMapView CentredWorldMapView(int areaX, int areaWidth, int areaHeight, double longitude, double latitude);
// Clamps the top edge's offset for a map area of that height, brings the left
// edge's offset within ±2415, and says where the two halves go.
MapHalves PlaceWorldHalvesAt(int* offsetX, int* offsetY, int height);
struct MapPosition {
  double longitude, latitude;  // west positive
};
// The place under area pixel (x, y), relative to the area's corner.
MapPosition WorldMapViewPoint(const WorldMapView& view, int x, int y);
// The point under form coordinates (x, y) of the Location form's map;
// formTop = trunc(24 × scaleY).
MapPosition WorldMapPoint(int x, int y, int formTop);
// Pen handling on the map: true from pen-up when it was a tap.
void WorldMapPenDown(int x, int y);
// True when the map moved (redraw).
bool WorldMapPenMove(int x, int y);
bool WorldMapPenUp(int x, int y);
