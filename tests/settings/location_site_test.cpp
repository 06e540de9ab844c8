// The observing site as the Location form edits it: stored sites, the checks
// of Ok, DayLight, the small picture's taps and the full map's geometry.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "records/preferences.h"
#include "services/location_site.h"

namespace {

// N is deduced from the array, so the bound always matches the field being filled, and a text too
// long for it is cut and still terminated. Passing a plain pointer does not compile.
template <size_t N>
void Put(char (&field)[N], const char* text) {
  std::snprintf(field, N, "%s", text);
}

// The code under test works on two globals, ObserverSite and LocationFormState, so every case
// starts from the same known site and clears both afterwards. Tests that loop over a table call
// SetUp again themselves, since gtest runs it only once per test.
class LocationSiteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clearing the whole record also clears its Saved slots and the DayLight state, which later
    // tests rely on when they expect a slot to be empty or the first SetDayLight(1) to add an
    // hour.
    ObserverSite = {};
    std::snprintf(ObserverSite.Name, sizeof ObserverSite.Name, "%s", "Rennes");
    ObserverSite.Latitude = 48.1f;
    // Longitude counts positive to the west: 1.8 is the value of the text "001:48:00 W" (1 +
    // 48/60).
    ObserverSite.Longitude = 1.8f;
    // Minutes, positive east of Greenwich, so the sign runs opposite to the longitude's.
    ObserverSite.GmtOffset = 60;
    ObserverSite.Temperature = 10;
    ObserverSite.Pressure = 1013;
    ObserverSite.Humidity = 50;
    LocationFormState = {};
  }
  void TearDown() override {
    ObserverSite = {};
    LocationFormState = {};
  }
  // Fields that all pass; a case changes one.
  static SiteFieldTexts Valid() {
    SiteFieldTexts t{};
    std::snprintf(t.name, sizeof t.name, "%s", "Home");
    std::snprintf(t.latitude, sizeof t.latitude, "%s", "48:06:00 N");
    std::snprintf(t.longitude, sizeof t.longitude, "%s", "001:48:00 W");
    std::snprintf(t.elevation, sizeof t.elevation, "%s", "30");
    std::snprintf(t.gmt, sizeof t.gmt, "%s", "60");
    std::snprintf(t.temperature, sizeof t.temperature, "%s", "12");
    std::snprintf(t.pressure, sizeof t.pressure, "%s", "1000");
    std::snprintf(t.humidity, sizeof t.humidity, "%s", "40");
    t.condition = 3;
    return t;
  }
};

}  // namespace

TEST_F(LocationSiteTest, EmptyStoredSiteIsNotLoadedButARealOneIs) {
  EXPECT_TRUE(SavedSiteEmpty(0));
  // A refused load must leave the current site alone, so the checks below look for the fixture's
  // own values.
  EXPECT_FALSE(LoadSavedSite(0));
  EXPECT_STREQ(ObserverSite.Name, "Rennes");
  EXPECT_FLOAT_EQ(ObserverSite.Latitude, 48.1f);
  EXPECT_EQ(ObserverSite.GmtOffset, 60);

  SavedSite& s = ObserverSite.Saved[1];
  // Latitude, longitude and GMT offset all stay zero in this slot, so zeros there cannot be the
  // test for an empty one.
  std::snprintf(s.Name, sizeof s.Name, "%s", "Equator");  // a real site at 0°, 0°
  s.GmtOffset = 0;
  s.Condition = 1;
  EXPECT_TRUE(LoadSavedSite(1));
  EXPECT_STREQ(ObserverSite.Name, "Equator");
  EXPECT_FLOAT_EQ(ObserverSite.Latitude, 0);
  // The fixture never sets CosLatitude. The load has to work it out from the new latitude, and cos
  // 0° is 1.
  EXPECT_FLOAT_EQ(ObserverSite.CosLatitude, 1);
  EXPECT_EQ(ObserverSite.GmtOffset, 0);
  EXPECT_EQ(ObserverSite.Pressure, 1013);  // weather stays
}

TEST_F(LocationSiteTest, EachFieldsRangeOnOk) {
  // Most rows sit on or next to a limit, so that a < swapped for a <= shows up. The setter changes
  // one field of a valid set, and refused is the kField bit expected back, or 0 when the save goes
  // through.
  struct Case {
    const char* name;
    void (*set)(SiteFieldTexts&, const char*);
    const char* text;
    unsigned refused;
  } cases[] = {
      {"elevation 31999", [](SiteFieldTexts& t, const char* s) { Put(t.elevation, s); }, "31999", 0},
      {"elevation 32000", [](SiteFieldTexts& t, const char* s) { Put(t.elevation, s); }, "32000", kFieldElevation},
      {"elevation -430", [](SiteFieldTexts& t, const char* s) { Put(t.elevation, s); }, "-430", 0},
      {"elevation -501", [](SiteFieldTexts& t, const char* s) { Put(t.elevation, s); }, "-501", kFieldElevation},
      {"pressure 1100", [](SiteFieldTexts& t, const char* s) { Put(t.pressure, s); }, "1100", 0},
      {"pressure 1101", [](SiteFieldTexts& t, const char* s) { Put(t.pressure, s); }, "1101", kFieldPressure},
      {"pressure 899", [](SiteFieldTexts& t, const char* s) { Put(t.pressure, s); }, "899", kFieldPressure},
      {"temperature -70", [](SiteFieldTexts& t, const char* s) { Put(t.temperature, s); }, "-70", 0},
      {"temperature 60", [](SiteFieldTexts& t, const char* s) { Put(t.temperature, s); }, "60", kFieldTemperature},
      {"humidity 99", [](SiteFieldTexts& t, const char* s) { Put(t.humidity, s); }, "99", 0},
      {"humidity 100", [](SiteFieldTexts& t, const char* s) { Put(t.humidity, s); }, "100", kFieldHumidity},
      {"GMT -1439", [](SiteFieldTexts& t, const char* s) { Put(t.gmt, s); }, "-1439", 0},
      {"GMT 1440", [](SiteFieldTexts& t, const char* s) { Put(t.gmt, s); }, "1440", kFieldGmt},
      {"latitude 91", [](SiteFieldTexts& t, const char* s) { Put(t.latitude, s); }, "91:00:00 N", kFieldLatitude},
      {"latitude 90 S", [](SiteFieldTexts& t, const char* s) { Put(t.latitude, s); }, "90:00:00 S", 0},
      {"longitude 181", [](SiteFieldTexts& t, const char* s) { Put(t.longitude, s); }, "181:00:00 E", kFieldLongitude},
  };
  for (const Case& c : cases) {
    // A passing row fills slot 0, and a refused row expects to find it empty: without this reset,
    // "elevation 32000" would see the site saved by "elevation 31999".
    SetUp();
    SiteFieldTexts t = Valid();
    c.set(t, c.text);
    EXPECT_EQ(SaveSiteFields(t, 0), c.refused) << c.name;
    // The stored site is written only when every field passed.
    EXPECT_EQ(SavedSiteEmpty(0), c.refused != 0) << c.name;
  }
}

// One refused field leaves the whole site as it was (no elevation of 0, no
// other field taken).
TEST_F(LocationSiteTest, ARefusedFieldLeavesTheSiteWhole) {
  SiteFieldTexts t = Valid();
  std::snprintf(t.elevation, sizeof t.elevation, "%s", "32000");
  // 9 alone would be in range, so it is the trailing letter that refuses it. With two bad fields,
  // the result must carry both bits, which shows that checking goes on after the first failure.
  std::snprintf(t.humidity, sizeof t.humidity, "%s", "9x");
  // A non-zero elevation makes a stray write of 0 visible in the comparison.
  ObserverSite.Elevation = 120;
  ObserverSiteRecord before{};
  // Copying raw bytes brings any padding along, so the memcmp below can differ only if the save
  // wrote something.
  std::memcpy(&before, &ObserverSite, sizeof before);
  EXPECT_EQ(SaveSiteFields(t, 0), kFieldElevation | kFieldHumidity);
  EXPECT_EQ(std::memcmp(&before, &ObserverSite, sizeof before), 0);
  EXPECT_TRUE(SavedSiteEmpty(0));
}

// The angle texts the site takes: "dd:mm:ss N" and the forms the fields show
// in the other angle formats; anything else, or beyond the range, is refused.
TEST_F(LocationSiteTest, AngleTextsOfTheAcceptedFormsOnly) {
  struct Case {
    const char* text;
    bool latitude;
    bool taken;
    double degrees;
  };
  // South and east come out negative. 48:07:30 is 48 + 7/60 + 30/3600 = 48.125, the same as 48°
  // 07.5'. The literals are split after \xB0 because a hex escape takes in all the hex digits that
  // follow, and would swallow the 07. Among the refused forms are a missing or wrong hemisphere
  // letter, a leading sign, 60 minutes or seconds, and a fraction before the last part.
  const Case cases[] = {
      {"48:07:30 N", true, true, 48.125},       {"48:07:30 n", true, true, 48.125},
      {"12:30:00 S", true, true, -12.5},        {" 48 07 30 N ", true, true, 48.125},
      {"48\xB0" "07'30 N", true, true, 48.125},  {"48\xB0" "07.5 N", true, true, 48.125},
      {"48.125 N", true, true, 48.125},         {"48 N", true, true, 48},
      {"90:00:00 S", true, true, -90},          {"001:48:00 W", false, true, 1.8},
      {"180:00:00 E", false, true, -180},       {"2:20:00 e", false, true, -2 - 1.0 / 3},
      {"", true, false, 0},                     {"abc", true, false, 0},
      {"x48", true, false, 0},                  {"1e9", true, false, 0},
      {"12abc", true, false, 0},                {"48:07:30", true, false, 0},
      {"48:07:30 W", true, false, 0},           {"48:07:30 N x", true, false, 0},
      {"91:00:00 N", true, false, 0},           {"90:00:01 N", true, false, 0},
      {"48:60:00 N", true, false, 0},           {"48:07:60 N", true, false, 0},
      {"48.5:07 N", true, false, 0},            {"-48:07:30 N", true, false, 0},
      {"181:00:00 W", false, false, 0},         {"001:48:00 N", false, false, 0},
  };
  for (const Case& c : cases) {
    // No angle can be 1234, so a parser that reports success without writing its result fails the
    // check on degrees.
    double value = 1234;
    const bool taken = c.latitude ? ParseSiteLatitude(c.text, &value) : ParseSiteLongitude(c.text, &value);
    EXPECT_EQ(taken, c.taken) << c.text;
    if (c.taken) {
      EXPECT_NEAR(value, c.degrees, 1e-9) << c.text;
    }
    // The form's field check has to agree with the parser on every text: 0 when it is taken, the
    // field's own bit when not.
    const unsigned bit = c.latitude ? kFieldLatitude : kFieldLongitude;
    EXPECT_EQ(CheckSiteField(bit, c.text, 0), c.taken ? 0u : bit) << c.text;
  }
}

// Whole numbers stand alone in their fields; with DayLight the GMT field's
// range is an hour lower, since the site adds the hour.
TEST_F(LocationSiteTest, WholeNumberFieldsAndTheirRanges) {
  struct Case {
    unsigned field;
    const char* text;
    int dayLight;
    bool taken;
  };
  // The GMT rows with DayLight follow from the sum staying within -1439 to 1439: 1379 + 60 = 1439
  // passes, 1380 + 60 = 1440 does not, and -1499 + 60 = -1439 passes. A leading plus and outer
  // blanks are accepted; an exponent or a blank after the sign is not.
  const Case cases[] = {
      {kFieldElevation, "0", 0, true},      {kFieldElevation, " 31999 ", 0, true}, {kFieldElevation, "32000", 0, false},
      {kFieldElevation, "-1", 0, true},     {kFieldElevation, "12a", 0, false},    {kFieldElevation, "", 0, false},
      {kFieldElevation, "-430", 0, true},   {kFieldElevation, "-500", 0, true},    {kFieldElevation, "-501", 0, false},
      {kFieldGmt, "-1439", 0, true},        {kFieldGmt, "+60", 0, true},           {kFieldGmt, "-99999", 0, false},
      {kFieldGmt, "1380", 1, false},        {kFieldGmt, "1379", 1, true},          {kFieldGmt, "-1499", 1, true},
      {kFieldTemperature, "-70", 0, true},  {kFieldTemperature, "60", 0, false},   {kFieldPressure, "1100", 0, true},
      {kFieldPressure, "1e3", 0, false},    {kFieldHumidity, "99", 0, true},       {kFieldHumidity, "- 5", 0, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CheckSiteField(c.field, c.text, c.dayLight), c.taken ? 0u : c.field) << c.text << " " << c.dayLight;
  // The message quotes the shifted limits, so it has to change together with the range that
  // CheckSiteField applies.
  EXPECT_STREQ(SiteFieldMessage(kFieldGmt, 1), "GMT (min): type whole minutes from -1499 to 1379 (DayLight adds 60).");
}

// A text that is the site's own text keeps the site's value, not the text's
// rounding: opening and Ok move nothing.
TEST_F(LocationSiteTest, UnchangedTextsKeepTheExactSite) {
  // These values carry more digits than the angle texts, so parsing the text back would give a
  // slightly different float. The checks below therefore use exact equality, not a tolerance.
  ObserverSite.Latitude = 48.1234567f;
  ObserverSite.Longitude = -2.3456789f;
  char latitude[16], longitude[16];
  SiteLatitudeText(latitude, 13, ObserverSite.Latitude);
  SiteLongitudeText(longitude, 13, ObserverSite.Longitude);
  SiteFieldTexts t = Valid();
  // The count is the size of the destination, so the local buffers must be at least as large as
  // the form's fields.
  std::memcpy(t.latitude, latitude, sizeof t.latitude);
  std::memcpy(t.longitude, longitude, sizeof t.longitude);
  ASSERT_EQ(SaveSiteFields(t, 1), 0u);
  EXPECT_EQ(ObserverSite.Latitude, 48.1234567f);
  EXPECT_EQ(ObserverSite.Longitude, -2.3456789f);
  EXPECT_EQ(ObserverSite.Saved[1].Latitude, 48.1234567f);
}

// The site's GmtOffset includes the DayLight hour while the form's field leaves it out, so a save
// adds 60 to the typed value: 60 becomes 120 in the slot.
TEST_F(LocationSiteTest, DayLightAddsAnHourThatOkKeeps) {
  SetDayLight(1);
  EXPECT_EQ(ObserverSite.GmtOffset, 120);
  SetDayLight(1);  // no change of state, no second hour
  EXPECT_EQ(ObserverSite.GmtOffset, 120);
  SiteFieldTexts t = Valid();  // the field shows the standard 60
  EXPECT_EQ(SaveSiteFields(t, 2), 0u);
  EXPECT_EQ(ObserverSite.Saved[2].GmtOffset, 120);
  EXPECT_EQ(ObserverSite.Saved[2].DayLight, 1);
  std::snprintf(t.gmt, sizeof t.gmt, "%s", "1400");  // 1460 with the hour
  EXPECT_EQ(SaveSiteFields(t, 1), kFieldGmt);
  EXPECT_TRUE(SavedSiteEmpty(1));
  // The refused 1400 left the site at 120, so taking the hour off brings back 60.
  SetDayLight(0);
  EXPECT_EQ(ObserverSite.GmtOffset, 60);
}

// The current site and the stored slots have name fields of different lengths. "Observatory" has
// 11 characters, so the slot's copy loses the final y, while the current name must not be cut
// along with it.
TEST_F(LocationSiteTest, ElevenCharacterNameStaysWholeStoredCopyHoldsTen) {
  SiteFieldTexts t = Valid();
  std::snprintf(t.name, sizeof t.name, "%s", "Observatory");
  ASSERT_EQ(SaveSiteFields(t, 0), 0u);
  EXPECT_STREQ(ObserverSite.Name, "Observatory");
  EXPECT_STREQ(ObserverSite.Saved[0].Name, "Observator");
}

TEST_F(LocationSiteTest, SetObserverLocationKeepsTheName) {
  // Longitude comes first, then latitude, then the GMT offset in minutes. The sine checked below
  // must follow the new latitude.
  SetObserverLocation(-2.35, 48.85, 60);
  EXPECT_STREQ(ObserverSite.Name, "Rennes");
  EXPECT_FLOAT_EQ(ObserverSite.Latitude, 48.85f);
  EXPECT_FLOAT_EQ(ObserverSite.Longitude, -2.35f);
  EXPECT_NEAR(ObserverSite.SinLatitude, std::sin(48.85 * M_PI / 180), 1e-6);
  EXPECT_EQ(ObserverSite.GmtOffset, 60);
}

TEST_F(LocationSiteTest, SmallMapTaps) {
  // At scale 1 a pixel is 1.5° and the centre is at (120, 84). So x = 71 gives (120 - 71) * 1.5 =
  // 73.5° west, and y = 24 gives (84 - 24) * 1.5 = 90° north. Scale 2 doubles the pixel
  // coordinates for the same place.
  struct Case {
    double scale;
    int x, y;
    double longitude, latitude;
    int gmt;
  } cases[] = {
      {1, 120, 84, 0, 0, 0},        // centre
      {1, 0, 84, 180, 0, -720},     // left edge: 180° W
      {2, 240, 168, 0, 0, 0},       // centre at density 2
      {1, 180, 24, -90, 90, 360},   // 90° E, north edge
      {1, 71, 84, 73.5, 0, -300},   // New York's meridian: the zone of 75° W
  };
  for (const Case& c : cases) {
    // Putting "Rennes" back each time means the name "User Tap" must come from this row's tap.
    SetUp();
    TapSmallMap(c.x, c.y, c.scale, c.scale);
    EXPECT_NEAR(ObserverSite.Longitude, c.longitude, 1e-4) << c.x;
    EXPECT_NEAR(ObserverSite.Latitude, c.latitude, 1e-4) << c.x;
    EXPECT_EQ(ObserverSite.GmtOffset, c.gmt) << c.x;
    EXPECT_STREQ(ObserverSite.Name, "User Tap");
    // SmallMapMark is the inverse of the tap: the place just set has to land on the very pixel
    // that was tapped.
    const SmallMapPoint mark = SmallMapMark(ObserverSite.Longitude, ObserverSite.Latitude, c.scale, c.scale);
    EXPECT_EQ(mark.x, c.x);
    EXPECT_EQ(mark.y, c.y);
  }
}

TEST_F(LocationSiteTest, ZoneGuesses) {
  // The guess is the nearest multiple of 15°, an hour for each, with the sign turned round. Halves
  // go away from zero: 7.5 gives -60 and -7.5 gives 60. For 21.933, 21.933 / 15 = 1.46 rounds to
  // 1, hence -60.
  struct Case {
    double longitude;
    int minutes;
  } cases[] = {{7.5, -60},  {-7.5, 60},    {180, -720},   {100, -420},   {-100, 420},
               {-180, 720}, {74.006, -300}, {21.933, -60}, {-2.35, 0},    {-151.22, 600}};
  for (const Case& c : cases) EXPECT_EQ(ZoneGuessMinutes(c.longitude), c.minutes) << c.longitude;
}

TEST_F(LocationSiteTest, MapCentringAndClamp) {
  WorldMapView view = CentredWorldMapView(0, 240, 274, 1.8, 48.1);
  // The whole picture is 2 * 1207 = 2414 pixels wide and starts at 180° W. Longitude 1.8 lies at
  // (180 - 1.8) * 2414 / 360, about 1195, which is moved to the middle of a 240-pixel map.
  EXPECT_EQ(view.offsetX, 120 - 1195);
  view = CentredWorldMapView(0, 240, 274, 0, 90);
  // Centring does not clamp: the pole is the picture's top row, so it lands at 274 / 2 with a
  // blank strip above. PlaceWorldHalvesAt then pulls the offset back to 0.
  EXPECT_EQ(view.offsetY, 137);
  PlaceWorldHalvesAt(&view.offsetX, &view.offsetY, 274);
  EXPECT_EQ(view.offsetY, 0);
  view.offsetY = -5000;
  PlaceWorldHalvesAt(&view.offsetX, &view.offsetY, 274);
  // At the other end the picture's last row stops at the bottom of the map.
  EXPECT_EQ(view.offsetY, 274 - 1207);
}

// Far drags in either direction keep both halves side by side and the offset
// within one turn of the picture.
TEST_F(LocationSiteTest, HalvesStayTogetherForAnyOffset) {
  // The offsets include values at or beside a half's width of 1207 and a full turn of 2414, where
  // a wrap is most easily one pixel out, and some many turns away.
  for (int offset : {-100000, -4000, -2415, -1500, -1207, -1, 0, 1, 1206, 1207, 2000, 2414, 9999}) {
    int offsetX = offset, offsetY = 0;
    const MapHalves h = PlaceWorldHalvesAt(&offsetX, &offsetY, 274);
    EXPECT_LT(std::abs(offsetX), 2415) << offset;
    // Either half may be on the left, but they must touch with neither gap nor overlap.
    EXPECT_EQ(std::abs(h.eastX - h.westX), 1207) << offset;
    // Some of the picture covers the map's left edge.
    EXPECT_LE(std::min(h.westX, h.eastX), 0) << offset;
    EXPECT_GE(std::max(h.westX, h.eastX) + 1207, 0) << offset;
  }
}

TEST_F(LocationSiteTest, MapTapAndDragThreshold) {
  LocationFormState.MapRect[0] = 0;
  LocationFormState.MapRect[1] = 24;
  LocationFormState.MapRect[2] = 240;
  LocationFormState.MapRect[3] = 274;
  LocationFormState.MapOffsetX = 100;
  LocationFormState.MapOffsetY = -500;
  // Going 100 pixels left of 180° W wraps round to the eastern side: 180 + 100 * 360 / 2414 - 360
  // is about -165.1. Vertically, the map's top of 24 and the offset of -500 cancel out, leaving
  // picture row 603.
  const MapPosition p = WorldMapPoint(0, 24 - 500 + 603, 24);  // 100 px left of the picture
  EXPECT_NEAR(p.longitude, -165.1, 0.05);
  EXPECT_NEAR(p.latitude, 90 - 603 * 180.0 / 1207, 1e-9);

  WorldMapPenDown(50, 50);
  EXPECT_FALSE(WorldMapPenMove(53, 50));
  EXPECT_TRUE(WorldMapPenUp(53, 50));  // 3 pixels: a tap
  WorldMapPenDown(50, 50);
  EXPECT_FALSE(WorldMapPenMove(54, 50));  // 4 pixels: starts the drag
  // The shift is measured from where the pen went down, not from where the drag began: 100 + (64 -
  // 50) = 114 and -500 + (45 - 50) = -505.
  EXPECT_TRUE(WorldMapPenMove(64, 45));
  EXPECT_EQ(LocationFormState.MapOffsetX, 114);
  EXPECT_EQ(LocationFormState.MapOffsetY, -505);
  // Once a drag has started, lifting the pen no longer counts as a tap.
  EXPECT_FALSE(WorldMapPenUp(64, 45));
}
