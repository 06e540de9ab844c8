// The star field with the built catalogue files: the Whole Sky (horizon
// frame) and the Equatorial Sky around Orion for 2024-01-15 21:00 at the
// default site, at 240 x 320 and 480 x 640, by day and at night, written to
// screenshots/star_field/ to be looked at; Betelgeuse and Rigel
// land where SkyToScreen puts them and can be picked there.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "catalog/catalog_files.h"
#include "catalog/catalog_set.h"
#include "catalog/constellation_lines.h"
#include "catalog/default_stars.h"
#include "catalog/selection_list.h"
#include "skyview/chart_time.h"
#include "skyview/projection_engine.h"
#include "skyview/star_field.h"
#include "skyview/star_field_labels.h"
#include "skyview/star_field_pick.h"
#include "skyview/star_layers.h"
#include "compute/fixed_trig.h"
#include "platform/core/files.h"
#include "platform/image.h"
#include "records/preferences.h"
#include "shell/bitmaps.h"
#include "shell/color_scheme.h"
#include "shell/display_scale.h"
#include "shell/draw_target.h"
#include "shell/fonts.h"
#include "shell/shared_buffers.h"
#include "tests/support/info_recorder.h"

namespace fs = std::filesystem;

namespace {

// Draws eight views of the sky into an offscreen surface, saves each as a PNG and then checks the
// result through the same projection and picking code a tap would use. For each shot, Screen
// prepares scale, colours and surface, SetSkyProjection fixes time and frame, and DrawStarField
// draws. Only then are star places and picks tested, because they must agree with the chart just
// drawn. The settings, site, projection and buffers are globals, so the fixture sets them up and
// clears them again.
const std::string kShotData = std::string(ORV_BUILD_DIR) + "/data";

class StarFieldShots : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::is_regular_file(kShotData + "/orvinelle_default_stars.ppc"))
        << "run scripts/build-data.sh " << ORV_BUILD_DIR << " first";
    CloseAllCatalogs();
    ForgetDefaultStars();
    ForgetConstellationLines();
    // Whole structs are cleared before single fields are set; done later, this would wipe the site
    // and the options below.
    Preferences = {};
    ObserverSite = {};
    ResetChartState();
    SetProgramFolder(ORV_BUILD_DIR);
    ObserverSite.Latitude = 48.1f;
    ObserverSite.Longitude = 1.8f;
    ObserverSite.GmtOffset = 60;
    // Sine and cosine are stored beside the latitude, so all three must change together.
    // 57.2957795 is degrees per radian.
    ObserverSite.SinLatitude = std::sin(48.1f / 57.2957795f);
    ObserverSite.CosLatitude = std::cos(48.1f / 57.2957795f);
    Preferences.ConstLines = 1;
    Preferences.ConstNames = 1;
    Preferences.StarsSymbols = 1;
    Preferences.Ecliptic = 1;
    Preferences.MoreStars = 1;
    Preferences.CardCatalog = 4;
    Preferences.StarLimit[1] = 3;  // zoom 6: stars to 7 from the star file
    ASSERT_EQ(OpenAllCatalogs(), 0);
    // The globals own both buffers until TearDown resets them.
    StarBuffer = std::make_unique<int32_t[]>(kStarBufferWords);
    ObjectBuffer = std::make_unique<int16_t[]>(kObjectBufferShorts);
    LoadDefaultStars(0);
  }
  void TearDown() override {
    // The draw target is detached first so that it doesn't refer to the surface deleted next.
    // surface_ is still null if SetUp failed before any shot.
    SetDrawTarget(nullptr);
    if (surface_) DeleteOffscreen(surface_);
    FreeStarSprites();
    DeleteFonts();
    StarBuffer.reset();
    ObjectBuffer.reset();
    CloseAllCatalogs();
    ForgetDefaultStars();
    ForgetConstellationLines();
    SetBitmapFolder("");
    Preferences = {};
    ObserverSite = {};
    ResetChartState();
    ProjectionState = {};
  }
  // Prepares one shot. The night setting is stored before the colour scheme is initialised, and
  // sprites from the previous shot are freed because size and colours may have changed. The
  // fixture owns the surface, so the old one is deleted before its pointer is replaced.
  void Screen(int w, int h, int dpi, int night) {
    InitDisplayScaleFromDpi(dpi, dpi);
    Preferences.NightMode = night;
    InitColorScheme();
    FreeStarSprites();
    if (surface_) DeleteOffscreen(surface_);
    surface_ = CreateOffscreenDIB(w, h, 16, 0);
    SetDrawTarget(surface_);
    DrawTarget.client = plat::Rect::FromSize(0, 0, w, h);
  }
  std::string Save(const std::string& name) const {
    const fs::path dir = fs::path(ORV_BUILD_DIR) / "screenshots" / "star_field";
    fs::create_directories(dir);
    const std::string path = (dir / name).string();
    // EXPECT rather than ASSERT, since a fatal assertion can't be used in a function that returns
    // a value.
    EXPECT_TRUE(plat::SavePng(*surface_->bitmap, path)) << path;
    return path;
  }
  // Counts distinct pixel values over the whole surface; a frame filled with one colour gives 1.
  size_t Colours() const {
    std::set<plat::Pixel> seen;
    const plat::Surface& s = *surface_->bitmap;
    for (int y = 0; y < s.height(); ++y)
      for (int x = 0; x < s.width(); ++x) seen.insert(s.get(x, y));
    return seen.size();
  }
  OffscreenWindow* surface_ = nullptr;
  InfoRecorder info_;
};

TEST_F(StarFieldShots, OrionInTheWholeAndEquatorialSky) {
  struct Shot {
    int w, h, dpi, night, chartType, zoom;
    const char* name;
  } shots[] = {
      {240, 320, 96, 0, 2, 2, "whole_sky_240_day.png"},     {240, 320, 96, 1, 2, 2, "whole_sky_240_night.png"},
      {480, 640, 192, 0, 2, 2, "whole_sky_480_day.png"},    {480, 640, 192, 1, 2, 2, "whole_sky_480_night.png"},
      {240, 320, 96, 0, 4, 6, "equatorial_240_day.png"},    {240, 320, 96, 1, 4, 6, "equatorial_240_night.png"},
      {480, 640, 192, 0, 4, 6, "equatorial_480_day.png"},   {480, 640, 192, 1, 4, 6, "equatorial_480_night.png"},
  };
  // Right ascension in hours, then declination in degrees: Rigel's 5.242298 is 5h14m32.3s.
  const double betelgeuse[2] = {5.919529, 7.407064}, rigel[2] = {5.242298, -8.201640};
  for (const Shot& s : shots) {
    SCOPED_TRACE(s.name);
    Screen(s.w, s.h, s.dpi, s.night);
    Preferences.ChartType = s.chartType;
    const int rotate = s.chartType == 4 ? 0 : 1;
    SetSkyProjection(rotate, 2024, 1, 15, 21, 0, 0, 1);
    // The centre: Orion's belt in the frame of the vectors.
    int32_t v[3];
    RaDecToVector(HoursToFix(5.6), DegreesToFix(-1.0), &v[0], &v[1], &v[2]);
    // Longitude runs from the second axis towards the first. The third component is the sine of
    // the latitude times 2^24, so 8388608 would mean 0.5, or 30 degrees.
    const double lon = std::atan2(static_cast<double>(v[0]), static_cast<double>(v[1])) * 57.29577951308232;
    const double lat = std::asin(v[2] / 16777216.0) * 57.29577951308232;
    const Rect rect{0, 0, s.w, s.h};
    // atan2 gives -180 to 180 degrees; negative values are moved up a full turn, so -90 becomes
    // 270.
    DrawStarField(nullptr, 0, rect, nullptr, s.zoom, static_cast<float>(lon < 0 ? lon + 360 : lon),
                  static_cast<float>(lat), 1);
    Save(s.name);
    // Catches a blank or nearly blank picture, which would still save without error.
    EXPECT_GT(Colours(), 8u);
    if (s.zoom == 6) {
      EXPECT_GT(StarBufferCount(), 100);
    }
    // Betelgeuse is drawn where SkyToScreen puts it, and a tap there names it.
    for (const double* star : {betelgeuse, rigel}) {
      int32_t x = 0, y = 0;
      ASSERT_EQ(SkyToScreen(HoursToFix(star[0]), DegreesToFix(star[1]), &x, &y), 1);
      ASSERT_GE(x, 0);
      ASSERT_LT(x, s.w);
      ASSERT_GE(y, 0);
      ASSERT_LT(y, s.h);
      // The result is an index into DefaultStarList, so a negative value must stop the test before
      // it is used below.
      const int hit = HitTestDefaultStars(rect, x, y, 1);
      ASSERT_GE(hit, 0);
      const DefaultStarRecord& r = DefaultStarList[static_cast<std::size_t>(hit)];
      // 0.01 h is 36 seconds of RA, or 0.15 degrees at the equator: enough to tell which star was
      // picked, not to measure its catalogue place.
      EXPECT_NEAR(r.Ra / kFixPerHour, star[0], 0.01);
      EXPECT_NEAR(r.Dec / kFixPerDegree, star[1], 0.1);
    }
  }
  // The streamed text is evaluated only when the check fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(info_.messages().empty()) << info_.messages().front().text1;
}

}  // namespace
