// The polar finder: dial layout, the next-day carry, the marker's direction
// and radius, the hour angle against ERFA, and form 2470 keeping its time.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "compute/number_text.h"
#include "platform/color.h"
#include "platform/harness.h"
#include "records/preferences.h"
#include "resources/ids.h"
#include "resources/scope_templates.h"
#include "scope/polar_finder.h"
#include "scope/polar_form.h"
#include "shell/color_scheme.h"
#include "shell/display_scale.h"
#include "shell/forms.h"
#include "tests/scope/scope_forms_fixture.h"
#include "tests/support/reference_table.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

class PolarLayout : public ::testing::Test {
 protected:
  void SetUp() override { InitDisplayScaleFromDpi(96, 96); }
  void TearDown() override { InitDisplayScaleFromDpi(96, 96); }
};

TEST_F(PolarLayout, DialsSitWhereTheDesignPutsThem) {
  struct Case {
    double dpi;
    int width, height, count, r;
    int centres[4][2];
  };
  const Case cases[] = {
      {96, 240, 320, 4, 60, {{60, 97}, {180, 97}, {60, 232}, {180, 232}}},
      {192, 480, 640, 4, 120, {{120, 194}, {360, 194}, {120, 464}, {360, 464}}},
      {96, 320, 240, 2, 60, {{100, 97}, {220, 97}}},  // landscape: one row
      {192, 640, 480, 2, 120, {{200, 194}, {440, 194}}},
  };
  for (const Case& c : cases) {
    InitDisplayScaleFromDpi(c.dpi, c.dpi);
    const PolarFinderLayout l = ComputePolarFinderLayout(2026, 4, 5, 21, 0, 0.0, 0, c.width, c.height);
    ASSERT_EQ(l.count, c.count) << c.width << "x" << c.height;
    for (int i = 0; i < c.count; ++i) {
      EXPECT_EQ(l.dials[i].r, c.r);
      EXPECT_EQ(l.dials[i].cx, c.centres[i][0]) << c.width << " dial " << i;
      EXPECT_EQ(l.dials[i].cy, c.centres[i][1]) << c.width << " dial " << i;
    }
  }
}

TEST_F(PolarLayout, HalfHoursCarryIntoTheNextDay) {
  const PolarFinderLayout l = ComputePolarFinderLayout(2026, 4, 5, 23, 45, 2.35, 120, 240, 320);
  const int expected[4][3] = {{5, 23, 45}, {6, 0, 15}, {6, 0, 45}, {6, 1, 15}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(l.dials[i].day, expected[i][0]) << i;
    EXPECT_EQ(l.dials[i].hour, expected[i][1]) << i;
    EXPECT_EQ(l.dials[i].minute, expected[i][2]) << i;
  }
  char label[16];
  std::snprintf(label, sizeof label, "%02dh%02d", l.dials[1].hour, l.dials[1].minute);
  EXPECT_STREQ(label, "00h15");
  // The second dial is computed for the next day, not for 00:15 of the same day.
  const PolarFinderLayout next = ComputePolarFinderLayout(2026, 4, 6, 0, 15, 2.35, 120, 240, 320);
  // (Within 4 s: the apparent place is computed once, for the first dial;
  // the same day's 00:15 would be 4 minutes of sidereal time away.)
  EXPECT_NEAR(l.dials[1].hourAngleH, next.dials[0].hourAngleH, 1e-3);
}

// The minute of a day whose first dial has its hour angle nearest `target`.
PolarFinderLayout NearestHourAngle(double target) {
  PolarFinderLayout best;
  double bestError = 1e9;
  for (int minute = 0; minute < 1440; ++minute) {
    const PolarFinderLayout l = ComputePolarFinderLayout(2026, 4, 5, minute / 60, minute % 60, 0.0, 0, 480, 640);
    const double e = std::fabs(l.dials[0].hourAngleH - target);
    if (e < bestError) bestError = e, best = l;
  }
  return best;
}

TEST_F(PolarLayout, MarkerStandsBelowAtZeroHoursAndRightAtSix) {
  InitDisplayScaleFromDpi(192, 192);
  struct Case {
    double hourAngle;
    int sx, sy;  // sign of the marker's offset from the centre (screen y down)
  };
  for (const Case c : {Case{0.0, 0, 1}, Case{6.0, 1, 0}, Case{-6.0, -1, 0}, Case{12.0, 0, -1}}) {
    const PolarFinderLayout l = NearestHourAngle(c.hourAngle > 11.9 ? 11.99 : c.hourAngle);
    const PolarFinderDial& d = l.dials[0];
    const int dx = d.markX - d.cx, dy = d.markY - d.cy;
    const int along = c.sx ? dx * c.sx : dy * c.sy, across = c.sx ? dy : dx;
    EXPECT_GT(along, 60) << c.hourAngle;
    EXPECT_LE(std::abs(across), 2) << c.hourAngle;  // within a minute of hour angle
  }
}

TEST_F(PolarLayout, HourAngleAndMarkerRadiusAgreeWithErfa) {
  InitDisplayScaleFromDpi(192, 192);
  const ReferenceTable table("polar_hour_angle.csv");
  WorstError hourAngle("Polaris hour angle", "s"), radius("marker radius", "px");
  for (const auto& row : table) {
    const PolarFinderLayout l = ComputePolarFinderLayout(
        static_cast<int>(row("year")), static_cast<int>(row("month")), static_cast<int>(row("day")),
        static_cast<int>(row("hour")), static_cast<int>(row("minute")), row("lon_west_deg"),
        static_cast<int>(row("gmt_offset_min")), 480, 640);
    double e = (l.dials[0].hourAngleH - row("hour_angle_h")) * 3600.0;
    e -= 86400.0 * std::round(e / 86400.0);
    hourAngle.Add(std::fabs(e), row.index());
    EXPECT_LT(std::fabs(e), 2.0) << "row " << row.index();
    EXPECT_NEAR(l.decDeg, row("dec_app_deg"), 1.0 / 3600.0) << "row " << row.index();
    // The marker's distance from the centre follows Polaris's polar distance.
    const PolarFinderDial& d = l.dials[0];
    const double expected = (d.r - 6) * (90.0 - row("dec_app_deg")) / (90.0 - 89.2640888889);
    const double got = std::hypot(d.markX - d.cx, d.markY - d.cy);
    radius.Add(std::fabs(got - expected), row.index());
    EXPECT_NEAR(got, expected, 1.5) << "row " << row.index();
  }
  hourAngle.Report();
  radius.Report();
}

TEST_F(PolarLayout, MarkerMovesInsideTheRingAsPolarisNearsThePole) {
  EXPECT_NEAR(PolarFinderScale(89.2640888889), 1.0, 1e-12);
  EXPECT_LT(PolarFinderScale(89.43), 0.8);  // about 2040
  EXPECT_GT(PolarFinderScale(89.0), 1.0);
}

// --- form 2470

class PolarForm : public ScopeFormTest {};

std::string DateText(int day, int month, int year) {
  char text[32];
  DateToStr(text, day, month, year, sizeof text);
  return text;
}

TEST_F(PolarForm, FirstOpeningTakesTheClockAndLaterOnesKeepTheChosenTime) {
  PolarAssistantDateTime[0] = -10;
  StartQuietly();  // the device clock reads 2007-03-26 21:00
  OpenForm(kFormPolarAssistant);
  EXPECT_EQ(FieldText(kCtlPolarDate), DateText(26, 3, 2007));
  EXPECT_EQ(FieldText(kCtlPolarTime), "21:00");
  // The user picks 23:45 (as the date form hands it back) and leaves.
  PolarAssistantDateTime[3] = 23, PolarAssistantDateTime[4] = 45;
  OpenForm(kFormMainMenu);
  harness_->clock().Advance(3'600'000);
  OpenForm(kFormPolarAssistant);
  EXPECT_EQ(FieldText(kCtlPolarTime), "23:45");
  // The clock button takes the device's time again.
  Press(kCtlPolarClock);
  EXPECT_EQ(FieldText(kCtlPolarTime), "22:00");
  Quit();
}

TEST_F(PolarForm, ScreenshotsAndNightColours) {
  struct Size {
    int width, height, dpi;
  };
  for (const Size size : {Size{240, 320, 96}, Size{480, 640, 192}}) {
    for (int night : {0, 1}) {
      plat::HarnessOptions options;
      options.width = size.width, options.height = size.height, options.dpi = size.dpi;
      PolarAssistantDateTime[0] = -10;
      StartQuietly(options);
      Preferences.NightMode = night;
      ApplyNightColors(night);
      OpenForm(kFormPolarAssistant);
      Shot("polar_2470_" + std::to_string(size.width) + (night ? "_night" : "_day") + ".png");
      const int s = size.dpi / 96;
      const plat::Color fill = night ? plat::kBlack : plat::kWhite;
      const plat::Color line = night ? plat::Rgb(97, 0, 0) : plat::Rgb(255, 0, 0);
      // The dials end above the bottom row: on its rows, between the back
      // button and the date, no line of a dial.
      const plat::Rect back = plat::GetWindowRect(Control(kCtlPolarBack));
      const plat::Rect date = plat::GetWindowRect(Control(kCtlPolarDate));
      int crossing = 0;
      for (int y = back.top; y < back.bottom; ++y)
        for (int x = back.right; x < date.left; ++x) crossing += plat::Screen().get(x, y) == plat::ToPixel(line);
      EXPECT_EQ(crossing, 0) << size.width << " night " << night;
      // Inside the first inner disc, between two diameters: the fill colour;
      // a point on the horizontal diameter: the line colour.
      const PolarFinderLayout layout = ComputePolarFinderLayout(
          PolarAssistantDateTime[0], PolarAssistantDateTime[1], PolarAssistantDateTime[2], PolarAssistantDateTime[3],
          PolarAssistantDateTime[4], 0.0, 0, size.width, size.height, back.top - 1);
      const int cx = layout.dials[0].cx, cy = layout.dials[0].cy;
      EXPECT_LT(layout.dials[3].cy + layout.dials[3].r, back.top);
      const int ix = cx + static_cast<int>(25 * s * std::cos(7.5 * kPi / 180));
      const int iy = cy - static_cast<int>(25 * s * std::sin(7.5 * kPi / 180));
      EXPECT_EQ(plat::Screen().get(ix, iy), plat::ToPixel(fill)) << size.width << " night " << night;
      EXPECT_EQ(plat::Screen().get(cx - 20 * s, cy), plat::ToPixel(line)) << size.width << " night " << night;
      ApplyNightColors(0);
      Quit();
    }
  }
}

}  // namespace
