// The scope forms' star field through the drawer the program installs, on
// the built catalogues: a Whole Sky field centred on the requested place
// whatever the chart's own settings, which come back unchanged; the compass
// dials only when asked.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/scope_star_field.h"
#include "catalog/catalog_files.h"
#include "catalog/catalog_set.h"
#include "catalog/constellation_lines.h"
#include "catalog/default_stars.h"
#include "catalog/selection_list.h"
#include "platform/core/clock.h"
#include "platform/core/files.h"
#include "skyview/chart_time.h"
#include "skyview/projection_engine.h"
#include "skyview/star_field.h"
#include "skyview/star_field_pick.h"
#include "compute/calendar.h"
#include "records/preferences.h"
#include "shell/color_scheme.h"
#include "shell/display_scale.h"
#include "shell/draw_target.h"
#include "shell/fonts.h"
#include "tests/support/info_recorder.h"

namespace {

// Each test clears the global state and opens the catalogues, makes an off-screen 16-bit screen,
// fills a request and lets DrawScopeStarField draw it through the installed drawer. The checks
// then read what the draw left in globals: ProjectionState and StarFieldView keep the field's
// values, so ScreenToSky can turn the centre pixel back into a place, while Preferences must hold
// its old values again. Pixels are compared only for the compass. Screen has to run before each
// request, since it sets both the scale that ScaledY uses and the draw target.
constexpr double kScopeFieldRad = 57.29577951308232;
// FixAngle counts radians in steps of 2^-24, so dividing by this gives radians ready for sin and
// cos.
constexpr double kScopeFieldQ24 = 16777216.0;

class ScopeStarField : public ::testing::Test {
 protected:
  void SetUp() override {
    // The catalogues and the chart state are globals that outlive a test in the same process, so
    // they are cleared here as well as in TearDown.
    CloseAllCatalogs();
    ForgetDefaultStars();
    ForgetConstellationLines();
    Preferences = {};
    ObserverSite = {};
    ResetChartState();
    SetProgramFolder(ORV_BUILD_DIR);
    // A fatal failure here skips the test body but still runs TearDown, which therefore has to
    // cope with screen_ being null.
    ASSERT_EQ(OpenAllCatalogs(), 0) << "run scripts/build-data.sh first";
    ProjectionState = {};
    StarFieldView = {};
    ObserverSite.Latitude = 48.1f;
    ObserverSite.Longitude = 1.8f;
    ObserverSite.GmtOffset = 60;
    // The site stores the sine and cosine beside the latitude, so a test that moves the site has
    // to set all three.
    ObserverSite.SinLatitude = static_cast<float>(std::sin(48.1 / kScopeFieldRad));
    ObserverSite.CosLatitude = static_cast<float>(std::cos(48.1 / kScopeFieldRad));
    CurrentYear = 2024, CurrentMonth = 1, CurrentDay = 15, CurrentHour = 21, CurrentMinute = 0, CurrentSecond = 0;
    SetScopeStarFieldDrawer(DrawScopeFormStarField);
  }
  void TearDown() override {
    SetScopeStarFieldDrawer(nullptr);
    SetDrawTarget(nullptr);
    FreeScopeStarFieldSurface(&kept_);
    if (screen_) DeleteOffscreen(screen_);
    DeleteFonts();
    ProjectionState = {};
    StarFieldView = {};
    Preferences = {};
    ObserverSite = {};
    ResetChartState();
    CloseAllCatalogs();
    ForgetDefaultStars();
    ForgetConstellationLines();
  }
  void Screen(int width, int height, int dpi) {
    InitDisplayScaleFromDpi(dpi, dpi);
    InitColorScheme();
    // The kept surface belongs to the previous screen size. Dropping it makes the next draw start
    // without one.
    FreeScopeStarFieldSurface(&kept_);
    if (screen_) DeleteOffscreen(screen_);
    screen_ = CreateOffscreenDIB(width, height, 16, 0);
    SetDrawTarget(screen_);
    DrawTarget.client = plat::Rect::FromSize(0, 0, width, height);
  }
  // Row by row from the top, so the pixel at x, y has index y * width + x.
  std::vector<plat::Pixel> Pixels() const {
    std::vector<plat::Pixel> all;
    const plat::Surface& s = *screen_->bitmap;
    for (int y = 0; y < s.height(); ++y)
      for (int x = 0; x < s.width(); ++x) all.push_back(s.get(x, y));
    return all;
  }
  OffscreenWindow* screen_ = nullptr;
  OffscreenWindow* kept_ = nullptr;
  InfoRecorder info_;
};

TEST_F(ScopeStarField, CentresOnThePlaceAndRestoresTheChartSettings) {
  struct Case {
    int width, height, dpi;
    double raHours, decDeg;  // Betelgeuse, and a place near the pole
    int typeIndex;
  } cases[] = {
      {240, 320, 96, 5.919529, 7.407064, 1},
      {480, 640, 192, 5.919529, 7.407064, 30},
      {240, 320, 96, 2.530301, 89.264109, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " " << c.decDeg << " type " << c.typeIndex);
    Screen(c.width, c.height, c.dpi);
    // The chart's own settings, none of them the field's.
    Preferences.ChartType = 4;
    Preferences.ChartKeyFlip = 1;
    Preferences.ZoomView[2] = 3;
    Preferences.HideInfoBar = 0;
    Preferences.HideCompass = 1;
    // A copy by value, taken after the odd settings are made and before the draw that may change
    // them.
    const PreferencesRecord before = Preferences;
    ScopeStarFieldRequest field;
    field.raHours = c.raHours;
    field.decDeg = c.decDeg;
    field.typeIndex = c.typeIndex;
    field.rect = {0, ScaledY(24), c.width, c.height - ScaledY(107)};
    ASSERT_TRUE(DrawScopeStarField(field, &kept_));
    ASSERT_NE(kept_, nullptr);
    EXPECT_EQ(Preferences.ChartType, before.ChartType);
    EXPECT_EQ(Preferences.ChartKeyFlip, before.ChartKeyFlip);
    EXPECT_EQ(Preferences.ZoomView[2], before.ZoomView[2]);
    EXPECT_EQ(Preferences.HideInfoBar, before.HideInfoBar);
    EXPECT_EQ(Preferences.HideCompass, before.HideCompass);
    EXPECT_EQ(ProjectionState.rotate, 1);
    // Whole-number halves: with a rect of 0, 24, 240, 213 the centre is x = 120 and y = 24 + 106 =
    // 130.
    EXPECT_EQ(StarFieldView.centreX, field.rect.x + field.rect.width / 2);
    EXPECT_EQ(StarFieldView.centreY, field.rect.y + field.rect.height / 2);
    // The centre pixel taken back to the sky is the place (J2000) within two
    // pixels' angle, the Whole Sky's scale unflipped.
    EXPECT_GT(StarFieldView.scaleX, 0);
    EXPECT_GT(StarFieldView.scaleY, 0);
    FixAngle ra = 0, dec = 0;
    ScreenToSky(StarFieldView.centreX, StarFieldView.centreY, &ra, &dec);
    // The view's width on the tangent plane, 2 tan(fov / 2), is shared among dpi / 48 * 80 pixels:
    // 160 at 96 dpi and 320 at 192.
    const double pixelAngle = 2.0 * std::tan(GetZoomFovDeg(4) / 2 / kScopeFieldRad) / (c.dpi / 48.0 * 80);
    // The law of cosines gives the true angle between the two places. Comparing right ascensions
    // alone would mislead near the pole: at 89.26 degrees one hour of it, 15 degrees, is only
    // about 0.19 degrees on the sky.
    const double cosSep = std::sin(dec / kScopeFieldQ24) * std::sin(c.decDeg / kScopeFieldRad) +
                          std::cos(dec / kScopeFieldQ24) * std::cos(c.decDeg / kScopeFieldRad) *
                              std::cos(ra / kScopeFieldQ24 - c.raHours * 15 / kScopeFieldRad);
    // Rounding can lift the cosine just above 1, where acos gives NaN and the comparison would
    // fail.
    EXPECT_LT(std::acos(std::fmin(1.0, cosSep)), 2 * pixelAngle);
  }
  // The streamed text is evaluated only on failure, when there is a first message to read.
  EXPECT_TRUE(info_.messages().empty()) << info_.messages().front().text1;
}

TEST_F(ScopeStarField, CompassOnlyWhenAskedAndNothingWithoutADrawer) {
  Screen(240, 320, 96);
  ScopeStarFieldRequest field;
  field.raHours = 5.6;
  field.decDeg = -1.0;
  field.rect = {0, 24, 240, 213};
  std::vector<plat::Pixel> shown, hidden;
  // The dials are drawn first and hidden second on the same screen, so the second draw must also
  // paint over them for the pictures to differ.
  for (const int hide : {0, 1}) {
    field.hideCompass = hide;
    ASSERT_TRUE(DrawScopeStarField(field, &kept_));
    (hide ? hidden : shown) = Pixels();
  }
  // The dials sit in the bottom left corner of the field.
  int cornerChanges = 0;
  // Rows 177 to 236 and columns 0 to 79, 4800 pixels in all.
  for (int y = 24 + 213 - 60; y < 24 + 213; ++y)
    for (int x = 0; x < 80; ++x)
      if (shown[static_cast<size_t>(y * 240 + x)] != hidden[static_cast<size_t>(y * 240 + x)]) ++cornerChanges;
  EXPECT_GT(cornerChanges, 20);

  // Without a drawer nothing is drawn nor made; without the star catalogue
  // the drawer draws nothing (the form erases the area).
  SetScopeStarFieldDrawer(nullptr);
  // A fresh null pointer, because kept_ already holds the surface of the draws above and could not
  // show that none was made.
  OffscreenWindow* none = nullptr;
  EXPECT_FALSE(DrawScopeStarField(field, &none));
  EXPECT_EQ(none, nullptr);
  // The drawer goes back in first, so that the last refusal comes from the closed catalogues.
  SetScopeStarFieldDrawer(DrawScopeFormStarField);
  CloseAllCatalogs();
  EXPECT_FALSE(DrawScopeStarField(field, &kept_));
}

// The scope control's field of a mount's reading: the place of date the
// goto sent (ERFA's observed place of Betelgeuse, refracted, at Paris in 2026
// and 2100, tests/chart/data/chart_roads.csv) is centred where the star
// stands, its J2000 place, within 3'. Taken as J2000 it stood 22' off, 1.4
// degrees in 2100.
TEST_F(ScopeStarField, AMountsReadingIsCentredOnTheStarItPointsAt) {
  std::ifstream in(std::string(ORV_SOURCE_DIR) + "/tests/chart/data/chart_roads.csv");
  std::string line;
  int checked = 0;
  while (std::getline(in, line)) {
    if (line.rfind("mount,", 0) != 0) continue;
    // With blanks for commas the stream operator splits the fields. An empty field would shift all
    // those after it.
    for (char& c : line)
      if (c == ',') c = ' ';
    std::istringstream f(line);
    std::string kind, name;
    int hip = 0, y = 0, mo = 0, d = 0, h = 0, mi = 0;
    double readRa = 0, readDec = 0, bRa = 0, bDec = 0, alt = 0, az = 0, ra2000 = 0, dec2000 = 0;
    // The fields in the file's column order; bRa to az are read only to reach the J2000 place at
    // the end.
    f >> kind >> name >> hip >> y >> mo >> d >> h >> mi >> readRa >> readDec >> bRa >> bDec >> alt >> az >> ra2000 >>
        dec2000;
    SCOPED_TRACE(name + " " + std::to_string(y));
    ObserverSite.Latitude = 48.8566f;
    // Longitude counts positive to the west, so Paris, east of Greenwich, is negative.
    ObserverSite.Longitude = -2.3522f;
    ObserverSite.SinLatitude = static_cast<float>(std::sin(48.8566 / kScopeFieldRad));
    ObserverSite.CosLatitude = static_cast<float>(std::cos(48.8566 / kScopeFieldRad));
    ObserverSite.Temperature = 10;
    ObserverSite.Pressure = 1010;
    plat::FakeClock clock(plat::DateTime{y, mo, d, h, mi, 0});
    plat::SetClock(&clock);
    // The same moment as the clock above, so both sources of time agree.
    CurrentYear = y, CurrentMonth = mo, CurrentDay = d, CurrentHour = h, CurrentMinute = mi, CurrentSecond = 0;
    Screen(240, 320, 96);
    ScopeStarFieldRequest field;
    field.raHours = readRa;
    field.decDeg = readDec;
    // The first test leaves the frame at its default and expects its J2000 place back; here the
    // reading has to be converted before it is centred.
    field.frame = kFrameOfDate;
    field.rect = {0, 24, 240, 213};
    ASSERT_TRUE(DrawScopeStarField(field, &kept_));
    FixAngle ra = 0, dec = 0;
    ScreenToSky(StarFieldView.centreX, StarFieldView.centreY, &ra, &dec);
    const double cosSep = std::sin(dec / kScopeFieldQ24) * std::sin(dec2000 / kScopeFieldRad) +
                          std::cos(dec / kScopeFieldQ24) * std::cos(dec2000 / kScopeFieldRad) *
                              std::cos(ra / kScopeFieldQ24 - ra2000 * 15 / kScopeFieldRad);
    // 0.05 degrees is 3'. An error of 22' is about 0.37 degrees and fails.
    EXPECT_LT(std::acos(std::fmin(1.0, cosSep)) * kScopeFieldRad, 0.05);
    plat::SetClock(nullptr);
    ++checked;
  }
  // Also catches a missing file or renamed rows, with which the loop would check nothing and pass.
  EXPECT_EQ(checked, 2);
}

}  // namespace
