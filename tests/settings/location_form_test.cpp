// The Location form driven as a user would: Ok and DayLight through the
// fields, the full world map with its pen (tap, drag, far drags), and the city
// list form opened from List, a place chosen by key and brought back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "catalog/record_file.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "resources/ids.h"
#include "resources/preference_pages.h"
#include "services/serial_port.h"
#include "services/location_site.h"
#include "settings/world_map.h"
#include "shell/form_state.h"
#include "shell/popups.h"
#include "tests/settings/settings_fixture.h"
#include "tests/support/drawn_texts.h"
#include "tests/support/nmea_feeder.h"
#include "tests/support/odd_files.h"
#include "tests/support/serial_patience.h"

namespace {

struct Place {
  const char* region;
  const char* city;
  float latitude, eastLongitude;
  int minutes;
};

void Put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

// A city file as the builder writes it: the 16-byte header, 64-byte records.
void WriteCityFile(const std::filesystem::path& path, const std::vector<Place>& places) {
  std::vector<uint8_t> bytes(16 + 64 * places.size(), 0);
  Put32(bytes, 0, 1);
  Put32(bytes, 8, static_cast<uint32_t>(places.size()));
  Put32(bytes, 12, 64);
  for (size_t i = 0; i < places.size(); ++i) {
    const size_t at = 16 + 64 * i;
    std::strncpy(reinterpret_cast<char*>(&bytes[at]), places[i].region, 23);
    std::strncpy(reinterpret_cast<char*>(&bytes[at + 24]), places[i].city, 23);
    uint32_t f;
    std::memcpy(&f, &places[i].latitude, 4);
    Put32(bytes, at + 48, f);
    std::memcpy(&f, &places[i].eastLongitude, 4);
    Put32(bytes, at + 52, f);
    Put32(bytes, at + 56, static_cast<uint32_t>(places[i].minutes));
  }
  CatalogCheck check(bytes.data());
  check.Add(bytes.data() + 16, bytes.size() - 16);
  Put32(bytes, 4, check.value());
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                             static_cast<std::streamsize>(bytes.size()));
}

class LocationFormTest : public SettingsTest {
 protected:
  void TearDown() override {
    FreeWorldMapSurface();  // the form may still be open
    LocationFormState = {};
    SettingsTest::TearDown();
  }
  // A site other than the empty default, so that a change shows.
  void StartAt(float longitude, float latitude) {
    StartBare();
    ObserverSite.Longitude = longitude;
    ObserverSite.Latitude = latitude;
    ObserverSite.GmtOffset = 60;
    OpenForm(kFormLocation);
  }
  void Press(int id) {
    Post(OpenFormWindow, id);
    Settle();
  }
  // Whether the screen shows the control as its own paint of its text makes
  // it now (not an older text left on the screen).
  static bool ShowsItsText(plat::WindowId control) {
    const plat::Rect r = plat::GetWindowRect(control);
    const auto pixels = [&r] {
      std::vector<plat::Pixel> out;
      for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) out.push_back(plat::Screen().get(x, y));
      return out;
    };
    const std::vector<plat::Pixel> shown = pixels();
    plat::InvalidateRect(control, nullptr, false);
    plat::UpdateWindow(control);
    return pixels() == shown;
  }
  // Pen input at form pixels.
  plat::Point Screen(int x, int y) const { return plat::ClientToScreen(OpenFormWindow, {x, y}); }
  void Pen(const std::vector<plat::Point>& path) {
    std::vector<plat::Point> screen;
    for (const plat::Point& p : path) screen.push_back(Screen(p.x, p.y));
    harness_->input().Drag(screen);
    Settle();
  }
  static double Degrees(const std::string& text) {
    int d = 0, m = 0, s = 0;
    const bool negative = !text.empty() && text[0] == '-';
    std::sscanf(text.c_str() + (negative ? 1 : 0), "%d%*[^0-9]%d%*[^0-9]%d", &d, &m, &s);
    const double v = d + m / 60.0 + s / 3600.0;
    return negative ? -v : v;
  }
  // The city list's message among those shown (a bare program also misses
  // its star files).
  int CityMessages() const {
    int n = 0;
    for (const auto& m : info_->messages())
      n += m.text1 == "Could not retrieve orvinelle_location.ppc database.";
    return n;
  }
  const LocationFormStateRecord& S() const { return LocationFormState; }
};

}  // namespace

TEST_F(LocationFormTest, DayLightAndOkThroughTheForm) {
  StartAt(1.8f, 48.1f);
  ObserverSite.GmtOffset = 60;
  Type(kCtlLocGmt, "60");
  plat::SetButtonCheck(plat::GetDialogItem(OpenFormWindow, kCtlLocDayLight), plat::ctl::kChecked);
  Press(kCtlLocDayLight);
  EXPECT_EQ(ObserverSite.GmtOffset, 120);
  EXPECT_EQ(FieldText(kCtlLocGmt), "60");
  Type(kCtlLocName, "Observatory");  // 11 characters
  Type(kCtlLocElevation, "31999");
  Press(kCtlLocOk);
  EXPECT_EQ(ObserverSite.GmtOffset, 120);
  EXPECT_EQ(ObserverSite.Saved[0].GmtOffset, 120);
  EXPECT_EQ(ObserverSite.Saved[0].DayLight, 1);
  EXPECT_EQ(ObserverSite.Elevation, 31999);
  EXPECT_STREQ(ObserverSite.Name, "Observatory");
  EXPECT_STREQ(ObserverSite.Saved[0].Name, "Observator");
}

// A text the site cannot take is refused as it is typed: a message names the
// field and the form it takes, the field shows its text from before and the
// site does not move; Ok then stores the site as it stands.
TEST_F(LocationFormTest, RefusedFieldKeepsItsTextAndSaysWhy) {
  StartAt(1.8f, 48.1f);
  struct Case {
    int field;
    const char* text;
    const char* said;
  };
  const Case cases[] = {
      {kCtlLocLatitude, "", "Latitude: type dd:mm:ss N (or S), at most 90 degrees."},
      {kCtlLocLatitude, "abc", "Latitude: type dd:mm:ss N (or S), at most 90 degrees."},
      {kCtlLocLatitude, "x48", "Latitude: type dd:mm:ss N (or S), at most 90 degrees."},
      {kCtlLocLatitude, "1e9", "Latitude: type dd:mm:ss N (or S), at most 90 degrees."},
      {kCtlLocLatitude, "12abc", "Latitude: type dd:mm:ss N (or S), at most 90 degrees."},
      {kCtlLocLatitude, "91:00:00 N", "Latitude: type dd:mm:ss N (or S), at most 90 degrees."},
      {kCtlLocLatitude, "48:07:00 X", "Latitude: type dd:mm:ss N (or S), at most 90 degrees."},
      {kCtlLocLongitude, "181:00:00 E", "Longitude: type ddd:mm:ss W (or E), at most 180 degrees."},
      {kCtlLocLongitude, "1:48:00 N", "Longitude: type ddd:mm:ss W (or E), at most 180 degrees."},
      {kCtlLocElevation, "40000", "Elevation (m): type whole metres from -500 to 31999."},
      {kCtlLocElevation, "-501", "Elevation (m): type whole metres from -500 to 31999."},
      {kCtlLocGmt, "-9999", "GMT (min): type whole minutes from -1439 to 1439."},
      {kCtlLocGmt, "-1440", "GMT (min): type whole minutes from -1439 to 1439."},
      {kCtlLocGmt, "60m", "GMT (min): type whole minutes from -1439 to 1439."},
      {kCtlLocTemperature, "60", "T\xB0 (\xB0" "C): type whole degrees from -70 to 59."},
      {kCtlLocPressure, "899", "P (mbar): type a whole number from 900 to 1100."},
      {kCtlLocHumidity, "100", "Humidity (in %): type a whole number from 0 to 99."},
  };
  ObserverSiteRecord before{};
  std::memcpy(&before, &ObserverSite, sizeof before);
  for (const Case& c : cases) {
    const std::string shown = FieldText(c.field);
    info_->clear();
    Type(c.field, c.text);
    EXPECT_TRUE(Said(c.said)) << c.text;
    EXPECT_EQ(FieldText(c.field), shown) << c.text;
    EXPECT_EQ(std::memcmp(&before, &ObserverSite, sizeof before), 0) << c.text;
  }
  // Texts of the accepted forms are taken at once.
  Type(kCtlLocLatitude, "45:30:00 s");
  EXPECT_NEAR(ObserverSite.Latitude, -45.5, 1e-5);
  Type(kCtlLocLongitude, "2\xC2\xB0" "20'00 E");  // the degree sign as the entry gives it
  EXPECT_NEAR(ObserverSite.Longitude, -2 - 1.0 / 3, 1e-5);
  Type(kCtlLocGmt, "-1439");  // the whole range fits the entry
  EXPECT_EQ(FieldText(kCtlLocGmt), "-1439");
  Post(OpenFormWindow, kCtlLocOk);
  ASSERT_TRUE(RunUntilForm(kFormMainMenu));
  EXPECT_FALSE(SavedSiteEmpty(0));
  EXPECT_NEAR(ObserverSite.Saved[0].Latitude, -45.5, 1e-5);
  EXPECT_EQ(ObserverSite.Saved[0].GmtOffset, -1439);
}

// A refusal names its field in the words of the form's label beside it.
TEST_F(LocationFormTest, RefusalsNameTheFieldAsItsLabelDoes) {
  StartAt(1.8f, 48.1f);
  struct Case {
    int field, label;
    const char* text;
  };
  const Case cases[] = {
      {kCtlLocLatitude, kCtlLocLabels[0], "91:00:00 N"}, {kCtlLocLongitude, kCtlLocLabels[1], "x"},
      {kCtlLocElevation, kCtlLocLabels[3], "32000"},     {kCtlLocGmt, kCtlLocLabels[4], "1440"},
      {kCtlLocTemperature, kCtlLocLabels[5], "99"},      {kCtlLocPressure, kCtlLocLabels[6], "1"},
      {kCtlLocHumidity, kCtlLocLabels[7], "100"},
  };
  for (const Case& c : cases) {
    // The label as drawn (UTF-8), in the messages' own encoding.
    std::string label = plat::GetWindowText(Control(c.label));
    // (the degree sign's two bytes become its one: the lead byte goes)
    for (size_t at; (at = label.find("\xC2\xB0")) != std::string::npos;) label.erase(at, 1);
    info_->clear();
    Type(c.field, c.text);
    ASSERT_FALSE(info_->messages().empty()) << label;
    const std::string& said = info_->messages().back().text1;  // after the bare start's own
    EXPECT_EQ(said.rfind(label + ": ", 0), 0u) << said;
  }
}

// A site below sea level (the Dead Sea's shore) is taken, stored, and comes
// back whole at the next start.
TEST_F(LocationFormTest, SiteBelowSeaLevelSurvivesARestart) {
  StartAt(-35.5f, 31.5f);
  Type(kCtlLocName, "Dead Sea");
  Type(kCtlLocElevation, "-430");
  EXPECT_EQ(FieldText(kCtlLocElevation), "-430");
  Post(OpenFormWindow, kCtlLocOk);
  ASSERT_TRUE(RunUntilForm(kFormMainMenu));
  EXPECT_EQ(ObserverSite.Elevation, -430);
  EXPECT_EQ(ObserverSite.Saved[0].Elevation, -430);
  ASSERT_EQ(Quit(), 0);

  StartBare();
  EXPECT_STREQ(ObserverSite.Saved[0].Name, "Dead Sea");
  EXPECT_EQ(ObserverSite.Saved[0].Elevation, -430);
  OpenForm(kFormLocation);  // the first opening loads Site1
  EXPECT_EQ(ObserverSite.Elevation, -430);
  EXPECT_EQ(FieldText(kCtlLocElevation), "-430");
}

// Return in the site name's entry ends it as OK does: the name that reaches
// the main menu and the next start holds no line break.
TEST_F(LocationFormTest, ReturnEndsTheSiteNameEntry) {
  StartAt(1.8f, 48.1f);
  bool typed = false;
  harness_->OnIdle([&] {
    const plat::WindowId entry = DialogHolding(kCtlEditFieldText);
    if (typed || !entry || harness_->input().pendingSteps() > 0) return false;
    plat::SetDialogItemText(entry, kCtlEditFieldText, "");
    harness_->input().Type("Home");
    harness_->input().Key(plat::key::kReturn);
    typed = true;
    return true;
  });
  plat::PostMessage(OpenFormWindow, kMsgFieldTapped, static_cast<uintptr_t>(kCtlLocName));
  harness_->RunUntil(
      [&] { return typed && !DialogHolding(kCtlEditFieldText) && harness_->input().pendingSteps() == 0; });
  harness_->OnIdle({});
  Settle();
  EXPECT_FALSE(DialogHolding(kCtlEditFieldText));
  EXPECT_EQ(FieldText(kCtlLocName), "Home");
  Post(OpenFormWindow, kCtlLocOk);
  ASSERT_TRUE(RunUntilForm(kFormMainMenu));
  EXPECT_STREQ(ObserverSite.Name, "Home");
  ASSERT_EQ(Quit(), 0);
  StartBare();
  EXPECT_STREQ(ObserverSite.Saved[0].Name, "Home");
}

// The map opens centred on the site; its fields keep the site's own texts
// and zone until a tap, so Ok with no tap leaves the site exactly as it was.
TEST_F(LocationFormTest, MapEntersCentredOnTheSiteAndOkWithoutATapKeepsIt) {
  StartAt(1.8f, 48.1f);
  const std::string latitude = FieldText(kCtlLocLatitude), longitude = FieldText(kCtlLocLongitude);
  ObserverSite.Latitude = 48.1234567f;  // finer than the texts show
  ObserverSiteRecord before{};
  std::memcpy(&before, &ObserverSite, sizeof before);
  Press(kCtlLocMap);
  EXPECT_EQ(S().MapMode, 1);
  EXPECT_EQ(S().MapOffsetX, -1075);  // 120 − 1195 on a map 240 wide
  EXPECT_FALSE(plat::IsWindowVisible(plat::GetDialogItem(OpenFormWindow, kCtlLocLatitude)));
  EXPECT_EQ(FieldText(kCtlLocLatitude), latitude);
  EXPECT_EQ(FieldText(kCtlLocLongitude), longitude);
  EXPECT_EQ(FieldText(kCtlLocGmt), "60");
  Press(kCtlLocOk);  // the map's Ok: back to the fields
  EXPECT_EQ(S().MapMode, 0);
  EXPECT_EQ(std::memcmp(&before, &ObserverSite, sizeof before), 0);
  EXPECT_FLOAT_EQ(ObserverSite.Latitude, 48.1234567f);
}

TEST_F(LocationFormTest, PenOnTheMapTapsOrDrags) {
  StartAt(1.8f, 48.1f);
  Press(kCtlLocMap);
  const int offsetX = S().MapOffsetX, offsetY = S().MapOffsetY;
  // Three pixels of movement is still a tap: the fields take that point.
  Pen({{100, 150}, {103, 150}, {103, 150}});
  EXPECT_EQ(S().MapOffsetX, offsetX);
  EXPECT_EQ(S().PenX, 103);
  const std::string tapped = FieldText(kCtlLocLongitude);
  // Four pixels is a drag: the map moves and nothing is tapped.
  Pen({{100, 150}, {104, 150}, {140, 170}});
  // The move counts from the pen-down point.
  EXPECT_EQ(S().MapOffsetX, offsetX + 40);
  EXPECT_EQ(S().MapOffsetY, std::min(offsetY + 20, 0));
  EXPECT_EQ(FieldText(kCtlLocLongitude), tapped);
  // Far drags keep the picture's offset within one turn.
  for (int i = 0; i < 12; ++i) Pen({{10, 150}, {20, 150}, {230, 150}});
  EXPECT_LT(std::abs(S().MapOffsetX), 2415);
  for (int i = 0; i < 12; ++i) Pen({{230, 150}, {220, 150}, {10, 150}});
  EXPECT_LT(std::abs(S().MapOffsetX), 2415);
}

TEST_F(LocationFormTest, MapTapThenOkMovesTheSiteCancelDoesNot) {
  StartAt(1.8f, 48.1f);
  Press(kCtlLocMap);
  // The centre of Greenwich and the equator, on a view placed there.
  LocationFormState.MapOffsetX = 120 - 1207;
  LocationFormState.MapOffsetY = S().MapRect[3] / 2 - 603;
  Pen({{120, S().MapRect[1] + S().MapRect[3] / 2}, {120, S().MapRect[1] + S().MapRect[3] / 2}});
  EXPECT_NEAR(Degrees(FieldText(kCtlLocLongitude)), 0.0, 0.2);
  EXPECT_NEAR(Degrees(FieldText(kCtlLocLatitude)), 0.0, 0.2);
  Press(kCtlLocCancel);
  EXPECT_EQ(S().MapMode, 0);
  EXPECT_EQ(S().RecentreMap, -1);
  EXPECT_NEAR(ObserverSite.Longitude, 1.8, 1e-3);

  Press(kCtlLocMap);
  LocationFormState.MapOffsetX = 120 - 1207;
  LocationFormState.MapOffsetY = S().MapRect[3] / 2 - 603;
  Pen({{120, S().MapRect[1] + S().MapRect[3] / 2}, {120, S().MapRect[1] + S().MapRect[3] / 2}});
  Press(kCtlLocOk);
  EXPECT_EQ(S().MapMode, 0);
  EXPECT_EQ(plat::GetControlId(OpenFormWindow), static_cast<int>(kFormLocation));  // Ok on the map stays
  EXPECT_NEAR(ObserverSite.Longitude, 0.0, 0.2);
  EXPECT_NEAR(ObserverSite.Latitude, 0.0, 0.2);
  EXPECT_TRUE(plat::IsWindowVisible(plat::GetDialogItem(OpenFormWindow, kCtlLocLatitude)));
}

// Cancel puts back the site and the stored sites as the form found them,
// after a map tap taken by the map's Ok (which stores Site1), and the next
// start finds them so too.
TEST_F(LocationFormTest, CancelAfterAMapTapLeavesTheSiteAndTheStoredSites) {
  StartBare();
  ObserverSite.Longitude = 1.8f;
  ObserverSite.Latitude = 48.1f;
  ObserverSite.GmtOffset = 60;
  std::snprintf(ObserverSite.Name, sizeof ObserverSite.Name, "%s", "Rennes");
  SavedSite& site1 = ObserverSite.Saved[0];
  std::snprintf(site1.Name, sizeof site1.Name, "%s", "Rennes");
  site1.Latitude = 48.1f;
  site1.Longitude = 1.8f;
  site1.GmtOffset = 60;
  ObserverSiteRecord before{};
  std::memcpy(&before, &ObserverSite, sizeof before);
  OpenForm(kFormLocation);
  Press(kCtlLocMap);
  LocationFormState.MapOffsetX = 120 - 1207;  // Greenwich and the equator at the centre
  LocationFormState.MapOffsetY = S().MapRect[3] / 2 - 603;
  Pen({{120, S().MapRect[1] + S().MapRect[3] / 2}, {120, S().MapRect[1] + S().MapRect[3] / 2}});
  Press(kCtlLocOk);
  ASSERT_EQ(S().MapMode, 0);
  ASSERT_NEAR(ObserverSite.Latitude, 0.0, 0.2);  // the map's place, in Site1 too
  ASSERT_NEAR(ObserverSite.Saved[0].Latitude, 0.0, 0.2);
  Post(OpenFormWindow, kCtlLocCancel);
  ASSERT_TRUE(RunUntilForm(kFormMainMenu));
  EXPECT_EQ(std::memcmp(&before, &ObserverSite, sizeof before), 0);
  EXPECT_STREQ(ObserverSite.Saved[0].Name, "Rennes");
  // The settings file that the run leaves holds them too.
  Quit();
  harness_.reset();
  ResetProgramState();
  StartBare();
  EXPECT_FLOAT_EQ(ObserverSite.Saved[0].Latitude, 48.1f);
  EXPECT_FLOAT_EQ(ObserverSite.Latitude, 48.1f);
  EXPECT_FLOAT_EQ(ObserverSite.Longitude, 1.8f);
}

// A country name wider than its column ends before the city's column: the
// row reads as two words, not "Turks and Caicos IslaCockburn Town".
TEST_F(LocationFormTest, ALongCountryEndsBeforeItsCity) {
  for (const int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    harness_.reset();
    ResetProgramState();
    plat::HarnessOptions options;
    options.width = 240 * scale;
    options.height = 320 * scale;
    StartBare(options);
    WriteCityFile(home_ / "program" / "data" / "orvinelle_location.ppc",
                  {{"Turks and Caicos Islands", "Cockburn Town", 21.46f, -71.14f, -300},
                   {"France", "Paris", 48.85f, 2.35f, 60}});
    DrawnTexts texts;
    OpenForm(kFormLocation);
    Post(OpenFormWindow, kCtlLocList);
    ASSERT_TRUE(RunUntilForm(kFormLocationList));
    Settle();
    int countryRight = -1, cityLeft = -1, franceRight = -1;
    for (const plat::TextDraw& t : texts.draws()) {
      const std::string text = plat::U32ToUtf8(t.text);
      if (text.rfind("Turks", 0) == 0) countryRight = t.ink.right;
      if (text == "Cockburn Town") cityLeft = t.ink.left;
      if (text == "France") franceRight = t.ink.right;
    }
    ASSERT_GT(cityLeft, 0);
    ASSERT_GT(countryRight, 0);
    EXPECT_LT(countryRight, cityLeft) << "the country runs into the city";
    EXPECT_GT(franceRight, 0) << "a short country is drawn whole";
  }
}

TEST_F(LocationFormTest, CityChosenByKeyComesBackIntoTheSite) {
  StartBare();
  WriteCityFile(home_ / "program" / "data" / "orvinelle_location.ppc",
                {{"Australia", "Sydney", -33.9f, 151.2f, 600},
                 {"France", "Paris", 48.85f, 2.35f, 60},
                 {"New Zealand", "Christchurch City Centre", -43.5f, 172.6f, 720}});
  ObserverSite.DayLight = 1;
  ObserverSite.GmtOffset = 120;
  OpenForm(kFormLocation);
  Post(OpenFormWindow, kCtlLocList);
  ASSERT_TRUE(RunUntilForm(kFormLocationList));
  Settle();
  EXPECT_EQ(CityMessages(), 0);
  EXPECT_EQ(plat::ListViewCount(plat::GetDialogItem(OpenFormWindow, kCtlCityList)), 3);
  struct Step {
    int key, row;
    const char* latitudeEnd;
    const char* longitudeEnd;
  } steps[] = {{34, 2, " S", " E"}, {33, 0, " S", " E"}, {40, 1, " N", " E"}, {33, 0, " S", " E"}};
  for (const Step& s : steps) {
    plat::PostMessage(OpenFormWindow, plat::msg::kKeyDown, static_cast<uintptr_t>(s.key));
    Settle();
    EXPECT_EQ(S().ChosenCity, s.row) << s.key;
    EXPECT_TRUE(FieldText(kCtlCityLatitude).ends_with(s.latitudeEnd)) << FieldText(kCtlCityLatitude);
    EXPECT_TRUE(FieldText(kCtlCityLongitude).ends_with(s.longitudeEnd)) << FieldText(kCtlCityLongitude);
  }
  Post(OpenFormWindow, kCtlCityOk);
  ASSERT_TRUE(RunUntilForm(kFormLocation));
  Settle();
  EXPECT_STREQ(ObserverSite.Name, "Sydney");
  EXPECT_NEAR(ObserverSite.Longitude, -151.2, 1e-4);
  EXPECT_NEAR(ObserverSite.Latitude, -33.9, 1e-4);
  EXPECT_EQ(ObserverSite.GmtOffset, 660);
  EXPECT_EQ(FieldText(kCtlLocName), "Sydney");

  // The long name becomes 11 characters; Cancel drops the choice.
  Post(OpenFormWindow, kCtlLocList);
  ASSERT_TRUE(RunUntilForm(kFormLocationList));
  Settle();
  plat::PostMessage(OpenFormWindow, plat::msg::kKeyDown, 34);
  Settle();
  Post(OpenFormWindow, kCtlCityOk);
  ASSERT_TRUE(RunUntilForm(kFormLocation));
  Settle();
  EXPECT_STREQ(ObserverSite.Name, "Christchurc");
  Post(OpenFormWindow, kCtlLocList);
  ASSERT_TRUE(RunUntilForm(kFormLocationList));
  Settle();
  plat::PostMessage(OpenFormWindow, plat::msg::kKeyDown, 33);
  Settle();
  Post(OpenFormWindow, kCtlCityCancel);
  ASSERT_TRUE(RunUntilForm(kFormLocation));
  Settle();
  EXPECT_EQ(S().ChosenCity, -1);
}

// In the city list a typed letter moves to the next place whose country
// starts with it, and the place is chosen as the keys choose it; Cancel on
// the Location form then leaves the site as it was.
TEST_F(LocationFormTest, TypedLetterMovesToTheNextCountry) {
  StartBare();
  WriteCityFile(home_ / "program" / "data" / "orvinelle_location.ppc",
                {{"Australia", "Sydney", -33.9f, 151.2f, 600},
                 {"France", "Lyon", 45.76f, 4.84f, 60},
                 {"France", "Paris", 48.85f, 2.35f, 60},
                 {"Norway", "Oslo", 59.91f, 10.75f, 60},
                 {"New Zealand", "Wellington", -41.3f, 174.8f, 720}});
  ObserverSite.Latitude = 48.1f;
  ObserverSite.Longitude = 1.8f;
  ObserverSiteRecord before{};
  std::memcpy(&before, &ObserverSite, sizeof before);
  OpenForm(kFormLocation);
  Post(OpenFormWindow, kCtlLocList);
  ASSERT_TRUE(RunUntilForm(kFormLocationList));
  Settle();
  plat::SetFocus(plat::GetDialogItem(OpenFormWindow, kCtlCityList));
  struct Step {
    const char* typed;
    int row;
  } steps[] = {{"f", 1}, {"F", 2}, {"f", 1}, {"n", 3}, {"n", 4}, {"q", 4}, {"a", 0}};
  for (const Step& s : steps) {
    harness_->input().Type(s.typed);
    Settle();
    EXPECT_EQ(GetListSelection(kCtlCityList), s.row) << s.typed;
    EXPECT_EQ(S().ChosenCity, s.row) << s.typed;
  }
  Post(OpenFormWindow, kCtlCityOk);
  ASSERT_TRUE(RunUntilForm(kFormLocation));
  Settle();
  EXPECT_STREQ(ObserverSite.Name, "Sydney");
  Post(OpenFormWindow, kCtlLocCancel);
  ASSERT_TRUE(RunUntilForm(kFormMainMenu));
  EXPECT_EQ(std::memcmp(&before, &ObserverSite, sizeof before), 0);
}

// The list takes the keys as it opens, as after a tap on a row: it starts on
// the site's own place when that is one of the list's (shown, not chosen: OK
// keeps the site), else Down takes the first row; Page Down goes down by the
// rows shown (here past the last, so to it). Up, Down and letters did nothing
// before a tap, and Page Down went a row up.
TEST_F(LocationFormTest, CityListTakesTheKeysFromTheSitesPlace) {
  for (const bool listed : {true, false}) {
    SCOPED_TRACE(listed);
    StartBare();
    WriteCityFile(home_ / "program" / "data" / "orvinelle_location.ppc",
                  {{"Australia", "Sydney", -33.9f, 151.2f, 600},
                   {"France", "Lyon", 45.76f, 4.84f, 60},
                   {"France", "Paris", 48.85f, 2.35f, 60},
                   {"Norway", "Oslo", 59.91f, 10.75f, 60},
                   {"New Zealand", "Wellington", -41.3f, 174.8f, 720}});
    std::snprintf(ObserverSite.Name, sizeof ObserverSite.Name, "%s", listed ? "Paris" : "Elsewhere");
    ObserverSite.Latitude = 48.85f;
    ObserverSite.Longitude = -2.35f;
    OpenForm(kFormLocation);
    Post(OpenFormWindow, kCtlLocList);
    ASSERT_TRUE(RunUntilForm(kFormLocationList));
    Settle();
    const plat::WindowId list = plat::GetDialogItem(OpenFormWindow, kCtlCityList);
    EXPECT_EQ(plat::ListViewSelected(list), listed ? 2 : -1);
    EXPECT_EQ(S().ChosenCity, -1);
    const struct {
      int key;  // 0: type the letter
      const char* letter;
      int row;
    } steps[] = {{plat::key::kDown, "", listed ? 3 : 0}, {plat::key::kUp, "", listed ? 2 : 0},
                 {0, "n", 3},  {plat::key::kPageDown, "", 4}, {0, "a", 0}};
    for (const auto& step : steps) {
      if (step.key)
        harness_->input().Key(step.key);
      else
        harness_->input().Type(step.letter);
      Settle();
      EXPECT_EQ(plat::ListViewSelected(list), step.row) << step.key << step.letter;
      EXPECT_EQ(S().ChosenCity, step.row) << step.key << step.letter;
    }
    Post(OpenFormWindow, kCtlCityCancel);
    ASSERT_TRUE(RunUntilForm(kFormLocation));
    Settle();
    Quit();
  }
}

TEST_F(LocationFormTest, MissingCityFileSaysSoAndListsNothing) {
  StartBare();
  OpenForm(kFormLocation);
  Post(OpenFormWindow, kCtlLocList);
  ASSERT_TRUE(RunUntilForm(kFormLocationList));
  Settle();
  EXPECT_EQ(CityMessages(), 1);
  EXPECT_EQ(plat::ListViewCount(plat::GetDialogItem(OpenFormWindow, kCtlCityList)), 0);
  plat::PostMessage(OpenFormWindow, plat::msg::kKeyDown, 34);
  Settle();
  Post(OpenFormWindow, kCtlCityOk);
  ASSERT_TRUE(RunUntilForm(kFormLocation));
  EXPECT_EQ(S().ChosenCity, -1);
}

// The GPS button with a receiver at the far end of a pseudo-terminal, its
// bytes paced as at 4800 baud: a receiver without a fix leaves the fields and
// the site and says why; a GGA fix moves the site (4807.038 N is 48° 7.038′)
// and fills both fields, the name and the GMT offset staying.
TEST_F(LocationFormTest, GpsButtonReadsAReceiverOnAPseudoTerminal) {
  Deadline deadline(60);
  NmeaFeeder feeder;
  ASSERT_TRUE(feeder.ok());
  ::setenv("ORVINELLE_SERIAL", feeder.path().c_str(), 1);
  StartAt(1.8f, 48.1f);
  BuildPortList();
  Preferences.GpsPort = 1;
  Type(kCtlLocName, "Home");
  const std::string latitudeBefore = FieldText(kCtlLocLatitude), longitudeBefore = FieldText(kCtlLocLongitude);
  const auto block = [](const std::string& first) {
    std::string bytes = first;
    while (bytes.size() < 900) bytes += "$GPGSV,3,1,11,03,03,111,00,04,15,270,00,06,01,010,00,13,06,292,00*74\r\n";
    return bytes;
  };

  feeder.Feed(block("$GPGGA,123519,,,,,0,00,,,M,,M,,*6B\r\n"));
  Press(kCtlLocGps);
  feeder.Join();
  EXPECT_TRUE(Said("The GPS receiver has no fix yet."));
  EXPECT_EQ(FieldText(kCtlLocLatitude), latitudeBefore);
  EXPECT_EQ(FieldText(kCtlLocLongitude), longitudeBefore);
  EXPECT_NEAR(ObserverSite.Latitude, 48.1, 1e-4);
  EXPECT_NEAR(ObserverSite.Longitude, 1.8, 1e-4);

  const size_t said = info_->messages().size();
  feeder.Feed(block("$GNGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*59\r\n"));
  Press(kCtlLocGps);
  feeder.Join();
  EXPECT_EQ(info_->messages().size(), said);
  EXPECT_NEAR(ObserverSite.Latitude, 48.1172, 1e-4);
  EXPECT_NEAR(ObserverSite.Longitude, -11.5167, 1e-4);
  EXPECT_NEAR(ObserverSite.SinLatitude, std::sin(48.1172 * M_PI / 180), 1e-4);
  EXPECT_NEAR(Degrees(FieldText(kCtlLocLatitude)), 48.1172, 1.0 / 3600);
  EXPECT_NEAR(Degrees(FieldText(kCtlLocLongitude)), 11.5167, 1.0 / 3600);
  EXPECT_TRUE(FieldText(kCtlLocLongitude).ends_with(" E")) << FieldText(kCtlLocLongitude);
  EXPECT_EQ(FieldText(kCtlLocName), "Home");
  EXPECT_EQ(ObserverSite.GmtOffset, 60);
  EXPECT_EQ(S().SiteLoaded, 0);
  CloseSerialPort();
  ::unsetenv("ORVINELLE_SERIAL");
}

// The GPS button against receivers that fail: a fix whose latitude is 91°
// says that the receiver sent no place on the Earth (not "no fix", which
// would send the user outdoors), with the fields as received; a silent
// receiver leaves the form answering: its button reads "Cancel" while the port
// is read, and a tap on it or Escape ends the reading at once with nothing said.
// The fields and the site stay in every case.
TEST_F(LocationFormTest, GpsButtonNamesTheFaultAndCanBeCancelled) {
  Deadline deadline(60);
  NmeaFeeder feeder;
  ASSERT_TRUE(feeder.ok());
  ::setenv("ORVINELLE_SERIAL", feeder.path().c_str(), 1);
  StartAt(1.8f, 48.1f);
  BuildPortList();
  Preferences.GpsPort = 1;
  const std::string latitudeBefore = FieldText(kCtlLocLatitude), longitudeBefore = FieldText(kCtlLocLongitude);
  const auto unchanged = [&] {
    EXPECT_EQ(FieldText(kCtlLocLatitude), latitudeBefore);
    EXPECT_EQ(FieldText(kCtlLocLongitude), longitudeBefore);
    EXPECT_NEAR(ObserverSite.Latitude, 48.1, 1e-4);
    EXPECT_NEAR(ObserverSite.Longitude, 1.8, 1e-4);
  };

  std::string absurd = "$GPGGA,123519,9107.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*43\r\n";
  // 800 bytes, what one reading takes: nothing is left for the next.
  while (absurd.size() < 800) absurd += "$GPGSV,3,1,11,03,03,111,00,04,15,270,00,06,01,010,00,13,06,292,00*74\r\n";
  absurd.resize(800, '\n');
  feeder.Feed(absurd);
  const size_t before = info_->messages().size();
  Press(kCtlLocGps);
  feeder.Join();
  ASSERT_EQ(info_->messages().size(), before + 1);
  EXPECT_EQ(info_->messages().back().text1, "The GPS receiver sent a position that is no place on the Earth.");
  EXPECT_NE(info_->messages().back().text2.find("9107.038,N,01131.000,E"), std::string::npos)
      << info_->messages().back().text2;
  EXPECT_FALSE(Said("The GPS receiver has no fix yet."));
  unchanged();

  // From here the receiver is silent: the device's own time-outs.
  plat::SetSerialPatienceMs(0);
  struct Case {
    const char* name;
    bool tap;  // else Escape
  } cases[] = {{"tap on Cancel", true}, {"Escape", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t said = info_->messages().size();
    std::string caption;
    bool acted = false;
    // The receiver says nothing; the user acts while the port is read.
    plat::PostMessage(OpenFormWindow, plat::msg::kCommand, plat::MakeCommandParam(kCtlLocGps));
    Settle([&] {
      const plat::WindowId button = plat::GetDialogItem(OpenFormWindow, kCtlLocGps);
      if (acted || !button || plat::GetWindowText(button) != "Cancel") return;
      caption = plat::GetWindowText(button);
      acted = true;
      if (c.tap) {
        const plat::Rect r = plat::GetWindowRect(button);
        harness_->input().Tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
      } else {
        harness_->input().Key(plat::key::kEscape);
      }
    });
    EXPECT_TRUE(acted);
    EXPECT_EQ(caption, "Cancel");
    EXPECT_EQ(plat::GetWindowText(plat::GetDialogItem(OpenFormWindow, kCtlLocGps)), "GPS");
    EXPECT_TRUE(ShowsItsText(plat::GetDialogItem(OpenFormWindow, kCtlLocGps)));
    EXPECT_EQ(info_->messages().size(), said) << info_->messages().back().text1;
    EXPECT_EQ(GetCurrentFormId(), kFormLocation);
    unchanged();
  }
  // Not cancelled, the silent receiver is said to be silent.
  Press(kCtlLocGps);
  EXPECT_TRUE(Said("No data from the GPS receiver."));
  unchanged();
  CloseSerialPort();
  ::unsetenv("ORVINELLE_SERIAL");
}

// A tap on GPS with no GPS port chosen says so and names the preference row
// that chooses it (it said nothing), and the button reads GPS again on the
// screen (it kept showing "Cancel" until something else repainted it).
TEST_F(LocationFormTest, GpsWithNoPortSaysWhereToChooseItAndTheButtonReadsGpsAgain) {
  StartAt(1.8f, 48.1f);
  Preferences.GpsPort = 0;
  Settle();
  const plat::WindowId button = Control(kCtlLocGps);
  Tap(kCtlLocGps);
  ASSERT_EQ(info_->messages().size(), 1u);
  EXPECT_EQ(info_->messages()[0].text1, "No GPS port is chosen.");
  EXPECT_NE(info_->messages()[0].text2.find("GPS Port row of Preference 1/6"), std::string::npos)
      << info_->messages()[0].text2;
  EXPECT_EQ(plat::GetWindowText(button), "GPS");
  EXPECT_TRUE(ShowsItsText(button)) << "the button does not read GPS on the screen";
  EXPECT_NEAR(ObserverSite.Latitude, 48.1, 1e-4);
}

// A damaged city file lists nothing: the file's message once, no rows, and
// no message for each row the list would draw.
TEST_F(LocationFormTest, DamagedCityFileSaysSoAndListsNothing) {
  const std::vector<Place> places = {{"Australia", "Sydney", -33.9f, 151.2f, 600},
                                     {"France", "Paris", 48.85f, 2.35f, 60},
                                     {"New Zealand", "Auckland", -36.9f, 174.75f, 720}};
  struct Case {
    const char* name;
    void (*damage)(std::string&);
  } cases[] = {
      {"cut inside the last record", [](std::string& b) { b.resize(b.size() - 10); }},
      {"header only", [](std::string& b) { b.resize(16); }},
      {"count beyond the records", [](std::string& b) { b[8] = 100; }},
      {"records of 32 bytes", [](std::string& b) { b[12] = 32; }},
  };
  for (const Case& c : cases) {
    StartBare();
    const std::filesystem::path path = home_ / "program" / "data" / "orvinelle_location.ppc";
    WriteCityFile(path, places);
    std::string bytes;
    {
      std::ifstream in(path, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    c.damage(bytes);
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    OpenForm(kFormLocation);
    Post(OpenFormWindow, kCtlLocList);
    ASSERT_TRUE(RunUntilForm(kFormLocationList)) << c.name;
    Settle();
    EXPECT_EQ(CityMessages(), 1) << c.name;
    EXPECT_FALSE(Said("Could not retrieve record!")) << c.name;
    EXPECT_EQ(plat::ListViewCount(plat::GetDialogItem(OpenFormWindow, kCtlCityList)), 0) << c.name;
    Post(OpenFormWindow, kCtlCityOk);
    ASSERT_TRUE(RunUntilForm(kFormLocation)) << c.name;
    EXPECT_EQ(S().ChosenCity, -1) << c.name;
    Quit();
  }
}

// A record whose place is not on the globe (not a number, or beyond the
// poles or the date line) is never chosen: the site keeps its place.
TEST_F(LocationFormTest, RecordOffTheGlobeIsNotChosen) {
  const float nan = std::nanf("");
  struct Case {
    const char* name;
    float latitude, eastLongitude;
  } cases[] = {{"latitude not a number", nan, 2.35f},
               {"longitude not a number", 48.85f, nan},
               {"latitude beyond the pole", 95.0f, 2.35f},
               {"longitude beyond the date line", 48.85f, 200.0f}};
  for (const Case& c : cases) {
    StartBare();
    WriteCityFile(home_ / "program" / "data" / "orvinelle_location.ppc",
                  {{"Nowhere", "Damaged", c.latitude, c.eastLongitude, 60}});
    ObserverSite.Longitude = 1.8f;
    ObserverSite.Latitude = 48.1f;
    OpenForm(kFormLocation);
    Post(OpenFormWindow, kCtlLocList);
    ASSERT_TRUE(RunUntilForm(kFormLocationList)) << c.name;
    Settle();
    plat::PostMessage(OpenFormWindow, plat::msg::kKeyDown, 33);
    Settle();
    EXPECT_EQ(S().ChosenCity, -1) << c.name;
    Post(OpenFormWindow, kCtlCityOk);
    ASSERT_TRUE(RunUntilForm(kFormLocation)) << c.name;
    Settle();
    EXPECT_FLOAT_EQ(ObserverSite.Latitude, 48.1f) << c.name;
    EXPECT_FLOAT_EQ(ObserverSite.Longitude, 1.8f) << c.name;
    Quit();
  }
}

// Other maps place marks with WorldMapViewPixel and read taps with
// WorldMapViewPoint: a place and its pixel agree within a pixel, across the
// wrap and for views anywhere within a turn.
TEST(WorldMapView, PlaceAndPixelAgree) {
  struct Case {
    double longitude, latitude;
    int offsetX, offsetY;
  } cases[] = {{1.8, 48.1, -1075, -300}, {-151.2, -33.9, 0, 0},    {179.5, 10, -2400, -200},
               {-179.5, -60, 2000, -900}, {0, 0, -1207, -603},       {100, 89, 500, 0}};
  for (const Case& c : cases) {
    const WorldMapView view{c.offsetX, c.offsetY};
    int x = 0, y = 0;
    WorldMapViewPixel(view, c.longitude, c.latitude, &x, &y);
    EXPECT_GE(x, 0) << c.longitude;
    EXPECT_LT(x, kWorldWidth) << c.longitude;
    const MapPosition p = WorldMapViewPoint(view, x, y);
    double dl = std::fmod(p.longitude - c.longitude + 540.0, 360.0) - 180.0;
    EXPECT_NEAR(dl, 0.0, 360.0 / kWorldWidth) << c.longitude;
    EXPECT_NEAR(p.latitude, c.latitude, 180.0 / kWorldHalf) << c.latitude;
  }
}
