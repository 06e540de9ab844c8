// What the sky chart writes for a star the user taps or picks, in the
// running program on the built catalogue files, at 240 x 320 and 480 x 640:
// the corner's altitude and azimuth, the bottom line's place in every chart
// mode and the object information's magnitude and rating, against ERFA and
// the Bright Star Catalogue the star files are built from
// (tests/reference/chart_readouts_erfa.py, tests/chart/data). The Correction
// setting is geocentric: the place written is the apparent place of date.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "catalog/default_stars.h"
#include "catalog/object_info_state.h"
#include "catalog/record_file.h"
#include "chart/chart_interaction.h"
#include "chart/sky_chart_form.h"
#include "compute/calendar.h"
#include "platform/dc.h"
#include "platform/system.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "resources/ids.h"
#include "resources/object_info_template.h"
#include "skyview/chart_labels.h"
#include "skyview/chart_state.h"
#include "skyview/star_field_labels.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "tests/support/drawn_texts.h"
#include "tests/support/field_value.h"
#include "tests/support/program_fixture.h"
#include "tests/support/reference_table.h"
#include "tests/support/script_run.h"

namespace fs = std::filesystem;

namespace {

// The apparent place: the program's reduction against ERFA's, 20"; the
// line writes whole seconds.
constexpr double kReadoutPlaceArcsec = 20.0;
// Altitude and azimuth of the Alt/Az grid's line: the chart's fixed-point
// rotation, 1'.
constexpr double kReadoutAltAzArcmin = 1.0;

double ReadoutArcsec(double ra1, double dec1, double ra2, double dec2) {
  const double r = M_PI / 180;
  const double c = std::sin(dec1 * r) * std::sin(dec2 * r) +
                   std::cos(dec1 * r) * std::cos(dec2 * r) * std::cos((ra1 - ra2) * 15 * r);
  return std::acos(std::fmin(1.0, c)) / r * 3600;
}

class ChartReadouts : public ProgramTest {
 protected:
  // The tests after these take the default stars as the loader leaves them.
  void TearDown() override {
    ProgramTest::TearDown();
    ForgetDefaultStars();
    DefaultStarList = {};
  }
  // The program on the built files at the site of the reference table,
  // 2027-03-15 22:00, the time kept as set.
  void StartAt(int scale) {
    scale_ = scale;
    SetProgramFolder(ORV_BUILD_DIR);
    plat::HarnessOptions options;
    options.width = 240 * scale;
    options.height = 320 * scale;
    options.dpi = 96 * scale;  // the largest whole scale, as the program lays out a window of that size
    options.start = {2027, 3, 15, 22, 0, 0};
    StartQuietly(options);
    ASSERT_FALSE(HasFatalFailure());
    ObserverSite.Latitude = 48.1f;
    ObserverSite.Longitude = 1.8f;
    ObserverSite.SinLatitude = static_cast<float>(std::sin(48.1 * M_PI / 180));
    ObserverSite.CosLatitude = static_cast<float>(std::cos(48.1 * M_PI / 180));
    ObserverSite.GmtOffset = 60;
    ObserverSite.Elevation = 0;
    Preferences.TimeUpdate = 1;
    Preferences.Correction = kGeocentric;
    Preferences.ChartType = 0;
    Preferences.AltAzGrid = 0;
    SetCurrentDateTime(2027, 3, 15, 22, 0, 0);
  }
  // A tap on a point of the chart (the form fills the screen).
  void TapChartPoint(int x, int y) {
    harness_->input().Tap(x, y);
    Settle();
  }
  // The chart at the zoom of 150 degrees.
  void OpenChart(int zoom = 1) {
    LastChartZoom() = zoom;
    Command(kCmdSkyChart);
    ASSERT_TRUE(GetCurrentFormId() == kFormSkyChart || RunUntilForm(kFormSkyChart));
    Settle();
  }
  // The gear's chart modes: Sky Map, Horizon View, Whole Sky, Visible Sky,
  // Equatorial Sky.
  void ChooseMode(int mode) {
    // The menu's own loop takes the second tap: both are queued at once.
    harness_->input().Tap(32 * scale_, 11 * scale_);
    harness_->input().Tap(60 * scale_, (108 + 16 * mode) * scale_);
    Settle();
    ASSERT_EQ(Preferences.ChartType, mode);
  }
  // The last text written over a rectangle of the info bar.
  static std::string LastOver(const DrawnTexts& texts, const Rect& r) {
    const std::vector<std::string> over = texts.Over(plat::Rect::FromSize(r.x, r.y, r.width, r.height));
    return over.empty() ? "" : over.back();
  }
  // The bottom line's two numbers: RA (hours) and Dec (degrees), or
  // altitude and azimuth (degrees).
  static bool TwoValues(const std::string& line, double* first, double* second) {
    static const std::regex kTwo(R"(^\s*(\S+)\s+(\S+)\s*$)");
    std::smatch m;
    if (!std::regex_match(line, m, kTwo)) return false;
    *first = SexagesimalFieldValue(m[1]);
    *second = SexagesimalFieldValue(m[2]);
    return true;
  }
  // The default star of an HR number, its screen point when it can be
  // tapped in the drawing shown (placed, not hidden, bright enough).
  static bool TappableStar(int hr, int* x, int* y) {
    const int i = FindDefaultStarByHr(hr);
    if (i < 0) return false;
    const DefaultStarRecord& s = DefaultStarList[static_cast<size_t>(i)];
    const ChartFrameRecord& f = ChartFrame;
    if (s.Flag != 0 || (s.Magnitude16 >> 4) > f.starLimitInt) return false;
    if (s.X < f.left + 20 || s.X > f.right - 40 || s.Y < f.top + 20 || s.Y > f.bottom - 60) return false;
    *x = s.X;
    *y = s.Y;
    return true;
  }
  // Taps the star, beside it when a star of the list before it is as near
  // (the first one near the pen wins); false when none of the taps chose it.
  bool TapStar(int hr, int x, int y) {
    static constexpr int kAside[][2] = {{0, 0}, {0, -5}, {0, 5}, {-5, 0}, {5, 0}, {-4, -4}, {4, -4}, {-4, 4}, {4, 4}};
    for (const auto& d : kAside) {
      TapChartPoint(x + d[0], y + d[1]);
      if (ChartTarget.Number == hr) return true;
    }
    return false;
  }
  std::string Field(int id) const {
    const plat::WindowId c = plat::FindChild(OpenFormWindow, id);
    return c ? plat::GetWindowText(c) : "";
  }
  int scale_ = 1;
};

// Sky Map: a tap on a bright star sets the corner to that star's altitude
// and azimuth at once (not the object chosen before), the bottom line to
// its apparent place, and the object information opened on it writes the
// catalogue's magnitude to a tenth and rates the star as it rates any star
// that bright.
TEST_F(ChartReadouts, SkyMapTapOnAStarGivesItsCornerPlaceMagnitudeAndRating) {
  if (!HaveBuiltCatalogues()) GTEST_SKIP() << "no catalogue files built";
  const ReferenceTable table(std::string(ORV_TEST_DATA) + "/chart_readouts.csv");
  for (int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    StartAt(scale);
    ASSERT_FALSE(HasFatalFailure());
    OpenChart();
    ASSERT_FALSE(HasFatalFailure());
    ChooseMode(0);
    int tapped = 0;
    for (const ReferenceTable::Row& r : table) {
      SCOPED_TRACE(r.text("name"));
      const int hr = static_cast<int>(r("hr"));
      int x = 0, y = 0;
      if (!TappableStar(hr, &x, &y)) continue;
      DrawnTexts texts;
      if (!TapStar(hr, x, y)) continue;
      ++tapped;
      // The corner: "%d°" of the azimuth (truncated), then of the altitude
      // (rounded down).
      std::vector<int> degrees;
      // (The indicator draws on a surface of its own, smaller than the screen.)
      static const std::regex kDegrees(R"(^(-?\d+)\xC2\xB0$)");
      for (const plat::TextDraw& t : texts.draws()) {
        const std::string s = plat::U32ToUtf8(t.text);
        std::smatch m;
        if (t.surface.width < plat::Screen().width() && std::regex_match(s, m, kDegrees))
          degrees.push_back(std::stoi(m[1]));
      }
      ASSERT_GE(degrees.size(), 2u);
      const int azimuth = degrees[degrees.size() - 2], altitude = degrees.back();
      EXPECT_LE(std::abs(altitude - static_cast<int>(std::floor(r("alt_obs")))), 1) << altitude;
      EXPECT_LE(std::abs(azimuth - static_cast<int>(r("az_obs"))), 1) << azimuth;
      // The bottom line: the apparent place of date.
      double ra = 0, dec = 0;
      const std::string line = LastOver(texts, ChartInfoBar.coordinates);
      ASSERT_TRUE(TwoValues(line, &ra, &dec)) << line;
      EXPECT_LT(ReadoutArcsec(ra, dec, r("ra_app_h"), r("dec_app_deg")), kReadoutPlaceArcsec) << line;
      // The object information on it ("?"), and back.
      ShowChartObjectInfo();
      ASSERT_TRUE(GetCurrentFormId() == kFormObjectInfo || RunUntilForm(kFormObjectInfo));
      Settle();
      const std::string magnitude = Field(kCtlInfoMagnitude);
      // The star files keep sixteenths of a magnitude: to a tenth, the
      // catalogue's value within their step.
      EXPECT_NEAR(std::atof(magnitude.c_str()), r("mag"), 0.05 + 1.0 / 32 + 1e-6) << magnitude;
      EXPECT_NE(magnitude.find('.'), std::string::npos) << magnitude;
      // Every star of the table is within reach of the default telescope.
      EXPECT_GT(ObjectInfoState.rating, 0.5) << "rated too faint";
      GotoForm(kFormSkyChart);
      ASSERT_TRUE(GetCurrentFormId() == kFormSkyChart || RunUntilForm(kFormSkyChart));
      Settle();
    }
    EXPECT_GE(tapped, 8);
    EXPECT_EQ(Quit(), 0);
  }
}

// The bottom line gives the chosen star's apparent place of date in every
// chart mode, drawn and after a tap on the star; with the Alt/Az grid the
// star-field modes give its altitude and azimuth, Equatorial Sky too.
TEST_F(ChartReadouts, BottomLineIsThePlaceOfDateInEveryModeAndTheAltAzWithTheGrid) {
  if (!HaveBuiltCatalogues()) GTEST_SKIP() << "no catalogue files built";
  const ReferenceTable table(std::string(ORV_TEST_DATA) + "/chart_readouts.csv");
  constexpr int kProcyon = 2943;
  const ReferenceTable::Row* star = nullptr;
  for (const ReferenceTable::Row& r : table)
    if (static_cast<int>(r("hr")) == kProcyon) star = &r;
  ASSERT_NE(star, nullptr);
  const ReferenceTable::Row& r = *star;
  for (int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    StartAt(scale);
    ASSERT_FALSE(HasFatalFailure());
    OpenChart();
    ASSERT_FALSE(HasFatalFailure());
    ChooseMode(0);
    int x = 0, y = 0;
    ASSERT_TRUE(TappableStar(kProcyon, &x, &y));
    ASSERT_TRUE(TapStar(kProcyon, x, y));
    for (int mode : {1, 2, 3, 4, 0}) {
      SCOPED_TRACE(mode);
      DrawnTexts texts;
      ChooseMode(mode);
      double ra = 0, dec = 0;
      std::string line = LastOver(texts, ChartInfoBar.coordinates);
      ASSERT_TRUE(TwoValues(line, &ra, &dec)) << line;
      EXPECT_LT(ReadoutArcsec(ra, dec, r("ra_app_h"), r("dec_app_deg")), kReadoutPlaceArcsec) << line;
      if (mode < 2) continue;
      // A tap on the star: the line the tap writes.
      texts.clear();
      TapChartPoint(ChartFrame.targetX, ChartFrame.targetY);
      ASSERT_EQ(ChartTarget.Number, kProcyon);
      line = LastOver(texts, ChartInfoBar.coordinates);
      ASSERT_TRUE(TwoValues(line, &ra, &dec)) << line;
      EXPECT_LT(ReadoutArcsec(ra, dec, r("ra_app_h"), r("dec_app_deg")), kReadoutPlaceArcsec) << line;
      // The Alt/Az grid ("Alt/Az Grid" of the chart settings), drawn anew
      // and tapped: altitude then azimuth.
      Preferences.AltAzGrid = 1;
      for (int step = 0; step < 2; ++step) {
        texts.clear();
        if (step == 0) ChooseMode(mode);
        else TapChartPoint(ChartFrame.targetX, ChartFrame.targetY);
        double altitude = 0, azimuth = 0;
        line = LastOver(texts, ChartInfoBar.coordinates);
        ASSERT_TRUE(TwoValues(line, &altitude, &azimuth)) << line;
        EXPECT_NEAR(altitude, r("alt_obs"), kReadoutAltAzArcmin / 60) << line;
        EXPECT_NEAR(std::remainder(azimuth - r("az_obs"), 360.0), 0.0, kReadoutAltAzArcmin / 60) << line;
      }
      // Kept beside the build for a look.
      const fs::path dir = fs::path(ORV_BUILD_DIR) / "screenshots" / "chart_readouts";
      fs::create_directories(dir);
      EXPECT_TRUE(harness_->SaveScreenshot(
          (dir / ("mode" + std::to_string(mode) + "_altaz_" + std::to_string(240 * scale) + ".png")).string()));
      Preferences.AltAzGrid = 0;
    }
    EXPECT_EQ(Quit(), 0);
  }
}

}  // namespace
